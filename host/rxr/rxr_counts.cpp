// Sizes of the four reactor models, row by row of their variable and
// equation tables, each row counted under its condition.
#include <algorithm>

#include "rxr_common.h"

namespace kestrxr {

namespace {
// Reads word w, counted from 1, of a record holding room words. A null record or a w outside
// 1..room reads as 0, so an unset record acts like one filled with zeroes.
int64_t word(const int64_t* rec, int64_t room, int64_t w) {
  return rec && w >= 1 && w <= room ? rec[w - 1] : 0;
}

// The counts every model's sizes share. kinetic() is the per-point total of the five kinetic
// items.
struct Counts {
  int64_t params = 0;  // kinetic parameters
  int64_t conc = 0, kfwd = 0, keq = 0, rate = 0, ngen = 0;
  int64_t user_vars = 0, user_ports = 0, user_eqns = 0;
  int64_t kinetic() const { return conc + kfwd + keq + rate + ngen; }
};

Counts count(const Config& c) {
  Counts k;
  // The loop runs zero times for a negative nr and never past 900.
  const int64_t nr = std::clamp<int64_t>(c.nr, 0, 900);
  // Reads word w of reaction r's 24-word record; with no reaction records every word reads 0.
  auto rx = [&](int64_t r, int w) { return c.rxn ? c.rxn[(r - 1) * kRxnWords + (w - 1)] : 0; };
  int64_t n_param = 0, reversible = 0;
  for (int64_t r = 1; r <= nr; ++r) {
    if (rx(r, 7) == 2) ++n_param;
    if (rx(r, 5) != 0) ++reversible;
    if (rx(r, 10) > 0) ++k.kfwd;
    if (rx(r, 10) > 0 && rx(r, 5) != 0 && word(c.kopt, 16, 1) == 1) ++k.keq;
    if (rx(r, 8) > 0) ++k.rate;
  }
  // Worked case: na 2, nr 3, kopt word 13 not 132, one reaction with word 7 equal to 2, and two
  // with word 5 non-zero give 1 + 2 + 6 + 0 + 1 + 10 = 20.
  k.params = 1 + c.na + 2 * nr + (word(c.kopt, 16, 13) == 132 ? 1 : 0) + n_param + 5 * reversible;
  if (word(c.kopt, 16, 10) != 71) k.conc = c.nc;
  if (word(c.kopt, 16, 9) > 0) k.ngen = c.nc;
  const int64_t groups = word(c.user, kUserWords, 1);
  // User items count only when the first user word is non-zero. They start from words 2, 5 and 8,
  // and each group up to 40 adds its words 10g+6, 10g+7 and 10g+8.
  if (groups != 0) {
    k.user_vars = word(c.user, kUserWords, 2);
    k.user_ports = word(c.user, kUserWords, 5);
    k.user_eqns = word(c.user, kUserWords, 8);
    for (int64_t g = 1; g <= std::min<int64_t>(groups, 40); ++g) {
      k.user_vars += word(c.user, kUserWords, 10 * g + 6);
      k.user_ports += word(c.user, kUserWords, 10 * g + 7);
      k.user_eqns += word(c.user, kUserWords, 10 * g + 8);
    }
    for (int64_t r = 1; r <= nr; ++r) {
      const int64_t g = rx(r, 3);
      // Only reactions whose word 24 is 242 and whose word 3 names a group in 1..min(groups, 40)
      // add that group's words 10g+3 to 10g+5.
      if (rx(r, 24) != 242 || g < 1 || g > std::min<int64_t>(groups, 40)) continue;
      k.user_vars += word(c.user, kUserWords, 10 * g + 3);
      k.user_ports += word(c.user, kUserWords, 10 * g + 4);
      k.user_eqns += word(c.user, kUserWords, 10 * g + 5);
    }
  }
  return k;
}
}  // namespace

// Fills only the fields of the chosen model and leaves the rest 0. The tubular models set wide
// through outlet, and Cstr sets nvar and neq.
Sizes sizes(Model m, const Config& c) {
  const Counts k = count(c);
  const int64_t nc = c.nc;
  const int64_t heat = word(c.ropt, 40, 4), model = word(c.ropt, 40, 5);
  const int64_t basis = word(c.ropt, 40, 26);
  // ropt word 26 in 261..264 makes bnc equal to nc; any other value makes it 0.
  const int64_t bnc = basis >= 261 && basis <= 264 ? nc : 0;  // composition items
  const bool cat = word(c.ropt, 40, 14) == 2;
  // These are kept as 0 or 1 integers so they can multiply straight into the row counts.
  const int64_t h41 = heat == 41, h42 = heat == 42, h43 = heat == 43;
  // nc 3 gives 2 * (5 + 3 + 2) = 20.
  const int64_t ends = 2 * (5 + nc + 2);  // inlet and outlet streams
  const int64_t tail = k.params + c.stoich_vars + k.user_ports;
  const int64_t kin_eqns = k.kinetic() + k.user_eqns;
  Sizes s;
  switch (m) {
    case Model::Pfr: {
      const int64_t hc = h43 || cat, rep = model == 52 || model == 56,
                    ke = model == 51 || model == 52;
      // The model word adds 2, 6 or 4 for models 51, 52 and 56, and nothing for any other value.
      s.wide = ends + 15 +
               (model == 51   ? 2
                : model == 52 ? 6
                : model == 56 ? 4
                              : 0) +
               h43 + cat + 7 * h41 + 7 * h42 + 16 * h43 + tail;
      s.point = 8 + bnc + 1 + 3 + h43 + 2 * hc + 2 + rep + 2 * ke + hc + 2 * h43 + 3 * cat +
                k.kinetic() + k.user_vars + cat + 1 + 13 * h43 + 5;
      s.inlet = 1 + (heat != 42) + 3 + bnc + 5 + h43 + c.stoich_eqns;
      s.initial = 2 + kin_eqns + 1 + 4 + 2 * hc + h43 + 2 + rep + 2 * ke + hc + 2 * h43 + h41 +
                  2 * h42 + 12 * h43 + 4 * cat + 3;
      s.general = 2 + kin_eqns + 2 + nc + 4 + 2 * hc + h43 + 2 + rep + 2 * ke + hc + 2 * h43 + 1 +
                  h41 + h42 + 13 * h43 + 2 + 4 * cat + 6;
      s.outlet = 5 + nc + 9 + 1 + h43;
      break;
    }
    case Model::Tbr:
      s.wide = ends + 14 + 4 + 7 * h41 + 7 * h42 + 17 * h43 + tail;
      s.point = 8 + bnc + 1 + 2 * (5 + 2 * nc + 1) + nc + 1 + 4 + k.kinetic() + k.user_vars +
                13 * h43 + 5;
      s.inlet = 1 + (heat != 42) + 3 + bnc + 5 + h43 + c.stoich_eqns;
      s.initial = 2 + 2 * (5 + 2 * nc + 1) + 1 + kin_eqns + nc + 4 + h41 + 2 * h42 + 12 * h43 + 3;
      s.general =
          2 + 2 * (5 + 2 * nc + 1) + 1 + kin_eqns + 1 + 2 * nc + 4 + 1 + h41 + h42 + 13 * h43 + 8;
      s.outlet = 5 + nc + 9 + h43;
      break;
    case Model::Bfb:
      s.wide = ends + 34 + tail;
      s.point = 8 + bnc + 14 + 2 * (5 + bnc + 2 + k.kinetic() + k.user_vars) + 2;
      s.inlet = 5 + bnc + 9 + bnc + 3 + c.stoich_eqns;
      s.initial = 6 + 2 * kin_eqns + nc + 24;
      s.general = 6 + 2 * kin_eqns + 3 + 3 * nc + 29;
      s.outlet = 5 + nc + 10;
      break;
    case Model::Cstr:
      // ropt word 30 equal to 1 adds two more variables.
      s.nvar = 2 * (5 + nc + 2 + bnc) + 2 + 2 * (word(c.ropt, 40, 30) == 1) + tail + k.kinetic() +
               k.user_vars + 2;
      s.neq = 4 + 2 * bnc + c.stoich_eqns + 2 + kin_eqns + 1 + nc + 3;
      break;
  }
  return s;
}

}  // namespace kestrxr
