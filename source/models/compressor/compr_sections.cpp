// The compressor's path sections: the design point, the isentropic, the
// polytropic and the pseudo-polytropic paths and the interval
// (compressibility-averaging) path. Each names variables at the host's
// positions and appends its equations and non-zeroes.
#include <string>

#include "host/wikest.h"
#include "kesttext/fixed_text.h"
#include "models/common/common.h"
#include "models/compressor/compr.h"
#include "models/compressor/compr_names.h"

namespace kest::compr {
namespace {

// These are the types of the five state variables true_set names, in state-name order. The codes
// 22, 20, 39 and 43 are also given elsewhere here to temperature, pressure, enthalpy and molar
// volume variables.
constexpr int64_t kStateTypes[5] = {11, 22, 20, 39, 43};

// The shared arguments of a section.
struct Sec {
  int64_t nc;
  const int64_t* ids;
  int64_t NC;
  int64_t* thermo;
  const int64_t* options;
  int64_t phase, water, chem, rec;
  // Component abbreviations, one every kNameWidth characters, of which comp reads the first 12.
  const char* abbr;
  const char* state_names;
  // Block, inlet and outlet name prefixes, copied by make at fixed lengths of 32, 16 and 32
  // characters.
  std::string B, I, O;
  // Used prefix lengths handed to named; below 1 the prefix is left out.
  int64_t bl, il, ol;
  double* init;
  char* spec_letters;
  int64_t* port_codes;
  // Holds neqn and nnz by reference, so every copy of a Sec and every section writes into the
  // caller's counters.
  Target t;

  // Options are numbered from 1: opt(22) reads options[21].
  int64_t opt(int k) const { return options[k - 1]; }
  std::string b(std::string_view s) const { return named(B, bl, s); }
  std::string i(std::string_view s) const { return named(I, il, s); }
  std::string o(std::string_view s) const { return named(O, ol, s); }
  // k is 1-based: state(2) reads characters 16 to 31 and trims them.
  std::string state(int k) const {
    return std::string(text::trim(text::view(state_names + (k - 1) * 16, 16)));
  }
  std::string comp(int64_t k) const {
    return std::string(text::view(abbr + (k - 1) * kNameWidth, 12));
  }
  bool is_true() const { return SARQ_ISTRUE(phase, chem) != 0; }
  bool flashed() const { return SARQ_ISFLASH(phase, water, chem) != 0; }
  // A true-species set of five state variables and the components.
  void true_set(int64_t first, const std::string& prefix, int64_t len,
                std::string_view label) const {
    // States go at first to first+4 and components follow. With first = 100 and nc = 3, the states
    // take 100 to 104 and the components 105 to 107.
    for (int k = 0; k < 5; ++k)
      t.var(first + k, named(prefix, len, std::string(label) + state(k + 1)), kStateTypes[k]);
    for (int64_t k = 1; k <= nc; ++k)
      t.var(first + 4 + k, named(prefix, len, std::string(label) + comp(k)), 85);
  }
  // An "ENTR" (or other keyword) section on a flash entry.
  void groups(int64_t entry_start, int64_t counter, const char* keyword, int64_t kphase,
              int64_t kwater, int64_t kchem, int64_t krec, const int64_t (&x)[8],
              const std::string& prefix, int64_t moles, int64_t temp, int64_t pres) const {
    // The keyword is padded or cut to 6 characters. plen is the prefix's trimmed length plus one,
    // and the prefix's full size is passed as well.
    int64_t nv = counter;
    const std::string kw = text::fit(keyword, 6);
    const int64_t plen = static_cast<int64_t>(text::trim(prefix).size()) + 1;
    nuv_compr_build_cpratio(entry_start, nv, t.neqn, t.nnz, nc, options, kw.data(), kphase,
                            kwater, kchem, krec, x[0], x[1], x[2], x[3], x[4], x[5], x[6], x[7],
                            abbr, prefix.data(), plen, t.var_names, spec_letters, t.var_types,
                            t.eqn_names, t.nz_vars, t.nz_eqns, moles, temp, pres, 6, kNameWidth,
                            static_cast<int64_t>(prefix.size()), kVarWidth, 1, kVarWidth);
  }
  // A flash entry with the isentropic entry's arguments.
  FlashCall entry(int64_t start, std::string main, int64_t main_width, std::string liq,
                  std::string vap, std::string wat, int64_t h, int64_t v, int64_t kphase,
                  int64_t kwater, int64_t kchem, int64_t krec) const {
    // Value-initialised so extras and pos start at zero; callers fill pos after this returns.
    FlashCall f{};
    f.entry_start = start;
    f.nc = nc;
    f.ids = ids;
    f.NC = NC;
    f.thermo = thermo;
    f.options = options;
    f.phase = kphase;
    f.water = kwater;
    f.chem = kchem;
    f.chem_rec = krec;
    f.ports = -1;
    f.h_eqn = h;
    f.v_eqn = v;
    f.main = std::move(main);
    f.main_width = main_width;
    f.liq = liq;
    f.vap = vap;
    f.wat = wat;
    // The equation-name texts reuse the liquid, vapour and water texts.
    f.leq = liq;
    f.veq = vap;
    f.wat = wat;
    f.weq = wat;
    f.outlet_ports = 0;
    return f;
  }
  void run_flash(const FlashCall& f) const { flash(f, t, init, spec_letters, port_codes); }
};

// Passed as the eight extras by every groups call here except the polytropic outlet one.
constexpr int64_t kNoExtras[8] = {0, 0, 0, 0, 0, 0, 0, 0};

// Reads exactly 32, 16 and 32 characters from the three prefix pointers, whatever blen, ilen and
// olen say.
Sec make(int64_t nc, const int64_t* ids, int64_t NC, int64_t* thermo, const int64_t* options,
         int64_t phase, int64_t water, int64_t chem, int64_t rec, const char* abbr,
         const char* state_names, const char* bpre, int64_t blen, const char* ipre, int64_t ilen,
         const char* opre, int64_t olen, double* init, char* var_names, char* eqn_names,
         char* spec_letters, int64_t* port_codes, int64_t* var_types, int64_t& neqn,
         int64_t& nnz, int64_t* nz_vars, int64_t* nz_eqns) {
  return Sec{nc,
             ids,
             NC,
             thermo,
             options,
             phase,
             water,
             chem,
             rec,
             abbr,
             state_names,
             std::string(bpre, 32),
             std::string(ipre, 16),
             std::string(opre, 32),
             blen,
             ilen,
             olen,
             init,
             spec_letters,
             port_codes,
             Target{var_names, eqn_names, var_types, nz_vars, nz_eqns, neqn, nnz}};
}

// Uses the parameter names the section heads and tails declare, so each entry point must keep
// those names for this to compile.
#define KEST_COMPR_MAKE                                                                       \
  make(nc, ids, NC, thermo, options, phase, water, chem, chem_rec, abbr, state_names, bpre,   \
       blen, ipre, ilen, opre, olen, init, var_names, eqn_names, spec_letters, port_codes,    \
       var_types, neqn, nnz, nz_vars, nz_eqns)

// The inlet entropy: its own equation, or the "ENTR" groups on the inlet
// flash entry.
void inlet_entropy(const Sec& s) {
  // With X(16) below 2, the entropy gets its own equation on the entropy variable, two inlet
  // positions and nc component positions. Otherwise the groups are built on the inlet flash entry
  // from inlet settings options 22 to 25.
  if (X(16) < 2) {
    s.t.eq(s.i("Entr"));
    s.t.nzs({X(72), X(2), X(3)});
    s.t.run(X(6), s.nc);
  } else {
    // Start and counter are passed one below their stored positions.
    s.groups(X(15) - 1, X(71) - 1, "ENTR", s.opt(22), s.opt(23), s.opt(24), s.opt(25),
             kNoExtras, s.I, X(7), X(2), X(3));
  }
}

// The isentropic flash entry and its entropy groups.
void isen_entry(const Sec& s, int64_t h, int64_t v) {
  const std::string B = std::string(text::trim(s.B.substr(0, static_cast<std::size_t>(s.bl))));
  // With phase 3 the two liquid texts become LIQ1 and LIQ2 instead of LIQ and WAT.
  const std::string liq = s.phase == 3 ? "ISEN_LIQ1" : "ISEN_LIQ";
  const std::string wat = s.phase == 3 ? "ISEN_LIQ2" : "ISEN_WAT";
  FlashCall f = s.entry(X(83) - 1, s.b("ISEN"), 16, s.b(liq), s.b("ISEN_VAP"), s.b(wat), h, v,
                        s.phase, s.water, s.chem, s.rec);
  // Nineteen flash positions: slot 14 is always 0, and three slots share the isentropic true set's
  // start X(74).
  const int64_t p[19] = {X(24), X(73), X(20), X(80), X(81), X(29), X(74), X(74), X(74), X(75),
                         X(76), X(77), X(78), X(79), 0,     X(18), X(21), X(22), X(23)};
  std::copy(std::begin(p), std::end(p), f.pos);
  s.run_flash(f);
  // The ENTR groups run after the flash on the same entry start, with X(74), X(73) and X(20) as
  // moles, temperature and pressure.
  s.groups(X(83) - 1, X(84) - 1, "ENTR", s.phase, s.water, s.chem, s.rec, kNoExtras,
           s.b("ISEN"), X(74), X(73), X(20));
}

// The last equations every path but the interval one shares after the
// actual enthalpy difference's.
void closing(const Sec& s, int64_t diff, bool with_true) {
  // Only the isentropic path passes with_true, which adds X(7) and X(24) to the outlet enthalpy
  // equation.
  s.t.eq(s.b("Delta Enth Act"));
  s.t.nzs({X(87), diff, X(61)});
  s.t.eq(s.o("Enth"));
  s.t.nzs({X(27), X(10), X(87)});
  if (with_true) s.t.nzs({X(7), X(24)});
}

}  // namespace
}  // namespace kest::compr

using namespace kest;
using namespace kest::compr;

// Variables are named first, then equations are appended. The order of the eq calls fixes each
// equation's number, so inserting one shifts every later number, including the flash's h and v
// equations.
extern "C" void nuv_compr_build_isen(KEST_COMPR_SECTION_HEAD, const int64_t&, const int64_t*,
                                     KEST_COMPR_SECTION_TAIL) {
  const Sec s = KEST_COMPR_MAKE;
  (void)abbr_width;
  const bool T = s.is_true(), F = s.flashed();
  // Named only when X(16) is 1, while inlet_entropy adds its own equation for any X(16) below 2.
  if (X(16) == 1) s.t.var(X(72), s.i("Entr"), 41);
  s.t.var(X(73), s.b("Isen Temp"), 22);
  if (T) s.true_set(X(74), s.B, s.bl, "Isen True ");
  // Without flash, the entropy and enthalpy get direct equations; with flash, the enthalpy and
  // molar volume come from a flash entry.
  if (!F) {
    s.t.var(X(85), s.b("Isen Entr"), 41);
    s.t.var(X(80), s.b("Isen Enth"), 39);
  } else {
    s.t.var(X(80), s.b("Isen Enth"), 39);
    s.t.var(X(81), s.b("Isen Mvol"), 43);
  }
  s.t.var(X(86), s.b("Isen Delta Enth"), 39);
  s.t.var(X(87), s.b("Delta Enth Act"), 39);

  inlet_entropy(s);
  s.t.eq(s.b("Isen Temp"));
  s.t.nzs({X(85), X(72)});
  if (T) s.t.nzs({X(74), X(7)});
  if (!F) {
    s.t.eq(s.b("Isen Entr"));
    s.t.nzs({X(85), X(73), X(20)});
    s.t.run(X(23), s.nc);
    s.t.eq(s.b("Isen Enth"));
    s.t.nzs({X(80), X(73), X(20)});
    s.t.run(X(23), s.nc);
  } else {
    // Both equations are numbered and named here before the entry, which receives the numbers as
    // its h and v equations.
    const int64_t h = s.t.eq(s.b("Isen Enth"));
    const int64_t v = s.t.eq(s.b("Isen Mvol"));
    isen_entry(s, h, v);
  }
  s.t.eq(s.b("Isen Delta Enth"));
  s.t.nzs({X(86), X(10), X(77)});
  if (T) s.t.nzs({X(74), X(7)});
  closing(s, X(86), T);
  s.t.eq(s.b("Gas Power"));
  // The power equation uses X(7) for true species and X(24) otherwise.
  s.t.nzs({X(43), T ? X(7) : X(24), X(87)});
  s.t.eq(s.b("Head Act"));
  s.t.nzs({X(43), X(61), X(55), X(17)});
}

extern "C" void nuv_compr_build_pseudo(KEST_COMPR_SECTION_HEAD, const int64_t& option_a,
                                       const int64_t*, KEST_COMPR_SECTION_TAIL) {
  const Sec s = KEST_COMPR_MAKE;
  (void)abbr_width;
  const bool T = s.is_true(), F = s.flashed();
  // option_a 5 adds the polytropic ratio and exponent, and makes the enthalpy difference use
  // X(126) in place of X(124).
  const bool five = option_a == 5;
  if (X(16) == 1) s.t.var(X(72), s.i("Entr"), 41);
  s.t.var(X(73), s.b("Isen Temp"), 22);
  if (T) s.true_set(X(74), s.B, s.bl, "Isen True ");
  if (!F) s.t.var(X(85), s.b("Isen Entr"), 41);
  s.t.var(X(80), s.b("Isen Enth"), 39);
  s.t.var(X(81), s.b("Isen Mvol"), 43);
  s.t.var(X(123), s.b("Pseudo Poly Ratio"), 44);
  s.t.var(X(124), s.b("Pseudo Poly Exp"), 44);
  if (five) {
    s.t.var(X(125), s.b("Poly Ratio"), 44);
    s.t.var(X(126), s.b("Poly Exp"), 44);
  }
  s.t.var(X(127), s.b("Factor"), 44);
  s.t.var(X(128), s.b("Poly Delta Enth"), 39);
  s.t.var(X(87), s.b("Delta Enth Act"), 39);

  inlet_entropy(s);
  s.t.eq(s.b("Isen Temp"));
  s.t.nzs({X(85), X(72)});
  if (!F) {
    // Without flash, three equations share one non-zero pattern: their own variable, X(73), X(20)
    // and nc positions from X(23).
    for (auto [w, n] : {std::pair{85, "Isen Entr"}, {80, "Isen Enth"}, {81, "Isen Mvol"}}) {
      s.t.eq(s.b(n));
      s.t.nzs({X(w), X(73), X(20)});
      s.t.run(X(23), s.nc);
    }
  } else {
    const int64_t h = s.t.eq(s.b("Isen Enth"));
    const int64_t v = s.t.eq(s.b("Isen Mvol"));
    isen_entry(s, h, v);
  }
  s.t.eq(s.b("Pseudo Poly Ratio"));
  s.t.nzs({X(123), X(11), X(78), X(3), X(20)});
  s.t.eq(s.b("Pseudo Poly Exp"));
  s.t.nzs({X(124), X(123)});
  if (five) {
    s.t.eq(s.b("Poly Ratio"));
    s.t.nzs({X(125), X(11), X(28), X(3), X(20)});
    s.t.eq(s.b("Poly Exp"));
    s.t.nzs({X(126), X(125)});
  }
  s.t.eq(s.b("Factor"));
  s.t.nzs({X(127), X(11), X(78), X(3), X(20), X(124), X(10), X(77)});
  s.t.eq(s.b("Poly Delta Enth"));
  s.t.nzs({X(128), X(3), X(11), X(127), X(20), five ? X(126) : X(124)});
  closing(s, X(128), false);
  s.t.eq(s.b("Gas Power"));
  s.t.nzs({X(43), X(87), X(24)});
  s.t.eq(s.b("Head Act"));
  s.t.nzs({X(43), X(61), X(55), X(17)});
}

extern "C" void nuv_compr_build_poly(KEST_COMPR_SECTION_HEAD, const int64_t& option_a,
                                     const int64_t& option_c, KEST_COMPR_SECTION_TAIL) {
  const Sec s = KEST_COMPR_MAKE;
  (void)abbr_width;
  // option_a 8 labels the exponent and enthalpy difference Isen; any other value labels them Poly.
  const std::string L = option_a == 8 ? "Isen " : "Poly ";
  // Either sign of 2 averages the inlet and outlet Cp ratios. The sign alone chooses the groups
  // keyword: CPRA when negative, CPRR otherwise.
  const bool two = option_c == 2 || option_c == -2;
  const char* kw = option_c < 0 ? "CPRA" : "CPRR";
  if (X(16) == 1) s.t.var(X(118), s.i("Cp Ratio"), 44);
  if (two && X(32) == 1) s.t.var(X(120), s.o("Cp Ratio"), 44);
  if (two) s.t.var(X(121), s.b("Avg Cp Ratio"), 44);
  s.t.var(X(122), s.b(L + "Exponent"), 44);
  s.t.var(X(86), s.b(L + "Delta Enth"), 39);
  s.t.var(X(87), s.b("Delta Enth Act"), 39);

  // Same split as inlet_entropy: a direct equation for X(16) below 2, else groups on the inlet
  // flash entry.
  if (X(16) < 2) {
    s.t.eq(s.i("Cp Ratio"));
    s.t.nzs({X(118), X(2), X(3)});
    s.t.run(X(12), s.nc);
  } else {
    s.groups(X(15) - 1, X(117) - 1, kw, s.opt(22), s.opt(23), s.opt(24), s.opt(25), kNoExtras,
             s.I, X(7), X(2), X(3));
  }
  if (two) {
    if (X(32) < 2) {
      s.t.eq(s.o("Cp Ratio"));
      s.t.nzs({X(120), X(19), X(20)});
      s.t.run(X(23), s.nc);
    } else {
      // Extras come from options 15, 16, 19, 17, 18 and 20 in that order, with the first two left
      // 0.
      const int64_t x[8] = {0, 0, s.opt(15), s.opt(16), s.opt(19), s.opt(17), s.opt(18), s.opt(20)};
      s.groups(X(31) - 1, X(119) - 1, kw, s.phase, s.water, s.chem, s.rec, x, s.O, X(24), X(19),
               X(20));
    }
    s.t.eq(s.b("Avg Cp Ratio"));
    s.t.nzs({X(118), X(120), X(121)});
  }
  s.t.eq(s.b(L + "Exponent"));
  s.t.nzs({X(122), two ? X(121) : X(118)});
  // Only option_a 2 or 6 adds X(61) to the exponent equation.
  if (option_a == 2 || option_a == 6) s.t.nz(X(61));
  s.t.eq(s.b(L + "Delta Enth"));
  s.t.nzs({X(86), X(3), X(11), X(122), X(20)});
  // Averaging also brings X(28) and X(45) into the enthalpy-difference equation.
  if (two) s.t.nzs({X(28), X(45)});
  closing(s, X(86), false);
  s.t.eq(s.b("Gas Power"));
  s.t.nzs({X(43), X(87), X(24)});
  s.t.eq(s.b("Head Act"));
  s.t.nzs({X(43), X(61), X(55), X(17)});
}

// Builds two design states: the inlet one under options 22 to 25 and the block one under the
// block's settings. Each is built by direct equations or by a flash entry with ENTR groups, and
// the two are then tied together.
extern "C" void nuv_compr_build_design(KEST_COMPR_SECTION_HEAD, const int64_t*,
                                       KEST_COMPR_SECTION_TAIL) {
  const Sec s = KEST_COMPR_MAKE;
  (void)abbr_width;
  // The first design state follows the inlet settings throughout.
  const int64_t p1 = s.opt(22), w1 = s.opt(23), c1 = s.opt(24), r1 = s.opt(25);
  const bool T1 = SARQ_ISTRUE(p1, c1) != 0, T2 = s.is_true();
  s.t.var(X(88), s.i("Design Temp"), 22);
  s.t.var(X(89), s.i("Design Pres"), 20);
  s.t.var(X(90), s.i("Design Enth"), 39);
  s.t.var(X(91), s.i("Design Mvol"), 43);
  if (T1) s.true_set(X(92), s.I, s.il, "Design True ");
  if (X(16) == 1) s.t.var(X(101), s.i("Design Entr"), 41);
  s.t.var(X(102), s.b("Design Temp"), 22);
  s.t.var(X(103), s.b("Design Pres"), 20);
  s.t.var(X(110), s.b("Design Enth"), 39);
  s.t.var(X(111), s.b("Design Mvol"), 43);
  if (T2) s.true_set(X(104), s.B, s.bl, "Design True ");
  if (X(32) == 1) s.t.var(X(115), s.b("Design Entr"), 41);
  s.t.var(X(116), s.b("Design Delta Enth"), 39);

  // The main text is DESIGN after the prefix cut to bl or il, passed 40 wide. The groups use that
  // text as their prefix and start at the flash entry's start.
  const auto design_entry = [&](const std::string& P, int64_t start, int64_t groups_at,
                                int64_t ph, int64_t wa, int64_t ch, int64_t re,
                                const int64_t (&pos)[19], int64_t moles, int64_t temp,
                                int64_t pres, int64_t h, int64_t v) {
    const std::string liq = ph == 3 ? "DESIGN_LIQ1" : "DESIGN_LIQ";
    const std::string wat = ph == 3 ? "DESIGN_LIQ2" : "DESIGN_WAT";
    const std::string main = named(P, P == s.B ? s.bl : s.il, "DESIGN");
    const int64_t len = P == s.B ? s.bl : s.il;
    FlashCall f = s.entry(start, main, 40, named(P, len, liq), named(P, len, "DESIGN_VAP"),
                          named(P, len, wat), h, v, ph, wa, ch, re);
    std::copy(std::begin(pos), std::end(pos), f.pos);
    s.run_flash(f);
    s.groups(start, groups_at - 1, "ENTR", ph, wa, ch, re, kNoExtras, main, moles, temp, pres);
  };

  if (X(16) < 2) {
    // The entropy equation is appended for any X(16) below 2, including 0, where X(101) was not
    // named.
    for (auto [w, n] : {std::pair{90, "Design Enth"}, {91, "Design Mvol"}, {101, "Design Entr"}}) {
      s.t.eq(s.i(n));
      s.t.nzs({X(w), X(88), X(89)});
      s.t.run(X(6), s.nc);
    }
  } else {
    const int64_t h = s.t.eq(s.i("Design Enth"));
    const int64_t v = s.t.eq(s.i("Design Mvol"));
    const int64_t pos[19] = {X(7),  X(88), X(89), X(90), X(91), X(12), X(92), X(92), X(92), X(93),
                             X(94), X(95), X(96), X(97), 0,     X(18), X(21), X(22), X(23)};
    // The entry starts at X(99) - 1, and X(100) is passed as the groups counter, which
    // design_entry lowers by one.
    design_entry(s.I, X(99) - 1, X(100), p1, w1, c1, r1, pos, X(92), X(88), X(89), h, v);
  }
  // Couples the block design entropy X(115) to the inlet design entropy X(101).
  s.t.eq(s.b("Design Temp"));
  s.t.nzs({X(115), X(101)});
  if (X(32) < 2) {
    for (auto [w, n] : {std::pair{110, "Design Enth"}, {111, "Design Mvol"}, {115, "Design Entr"}}) {
      s.t.eq(s.b(n));
      s.t.nzs({X(w), X(102), X(103)});
      s.t.run(X(23), s.nc);
    }
  } else {
    const int64_t h = s.t.eq(s.b("Design Enth"));
    const int64_t v = s.t.eq(s.b("Design Mvol"));
    const int64_t pos[19] = {X(24),  X(102), X(103), X(110), X(111), X(29), X(104),
                             X(104), X(104), X(105), X(106), X(107), X(108), X(109),
                             0,      X(18),  X(21),  X(22),  X(23)};
    design_entry(s.B, X(113) - 1, X(114), s.phase, s.water, s.chem, s.rec, pos, X(104), X(102),
                 X(103), h, v);
  }
  // The design enthalpy difference joins inlet X(90) and block X(110); the multiplier equation
  // then links it with X(86).
  s.t.eq(s.b("Design Delta Enth"));
  s.t.nzs({X(116), X(90), X(110)});
  s.t.eq(s.b("Head Curve Multiplier"));
  s.t.nzs({X(59), X(86), X(116)});
}

// option_d gives n intervals with n - 1 intermediate states between inlet and outlet. With n below
// 1 the loops are empty, but the inlet, outlet and total equations still appear.
extern "C" void nuv_compr_build_zavg(const int64_t& nc, const int64_t* ids, const int64_t& NC,
                                     const int64_t& option_d, int64_t* thermo,
                                     const int64_t* options, const int64_t& phase,
                                     const int64_t& water, const int64_t& chem,
                                     const int64_t& chem_rec, const int64_t*,
                                     KEST_COMPR_SECTION_TAIL) {
  const Sec s = KEST_COMPR_MAKE;
  (void)abbr_width;
  const int64_t n = option_d;
  const bool T = s.is_true(), F = s.flashed();
  // A label is Int, the digits from NUV_INT2STR and a space, fitted to 10 characters. lb trims it
  // and adds the text after the block prefix.
  const auto label = [](int64_t i) {
    char digits[8];
    int64_t width = 0;
    NUV_INT2STR(i, digits, width, sizeof digits);
    return text::fit("Int " + std::string(text::view(digits, sizeof digits)) + " ", 10);
  };
  const auto lb = [&](int64_t i, std::string_view what) {
    return s.b(std::string(text::trim(label(i))) + " " + std::string(what));
  };
  for (int64_t i = 1; i <= n - 1; ++i) {
    s.t.var(X(129) + i - 1, lb(i, "Out Temp"), 22);
    s.t.var(X(130) + i - 1, lb(i, "Out Pres"), 20);
    s.t.var(X(131) + i - 1, lb(i, "Out Enth"), 39);
    if (F) s.t.var(X(132) + i - 1, lb(i, "Out Mvol"), 43);
  }
  for (int64_t i = 1; i <= n; ++i) s.t.var(X(133) + i - 1, lb(i, "Delta Enth"), 39);
  s.t.var(X(134), s.b("Delta Enth"), 39);
  // Z and Z_Temp run n + 1 long: the inlet sits at X(135) and X(136), and interval i's outlet at
  // offset i.
  s.t.var(X(135), s.b("Int 1 In Z"), 44);
  for (int64_t i = 1; i <= n; ++i) s.t.var(X(135) + i, lb(i, "Out Z"), 44);
  s.t.var(X(136), s.b("Int 1 In Z_Temp"), 44);
  for (int64_t i = 1; i <= n; ++i) s.t.var(X(136) + i, lb(i, "Out Z_Temp"), 44);
  for (int64_t i = 1; i <= n; ++i) {
    s.t.var(X(137) + i - 1, lb(i, "Z_Temp_Avg"), 44);
    s.t.var(X(138) + i - 1, lb(i, "Head"), 33);
  }
  // Each interval's true set spans nc + 5 positions: with X(139) = 200 and nc = 3, interval 2
  // starts at 208. An X(139) of 0 yields 0 for every interval.
  const auto t_of = [&](int64_t i) { return X(139) == 0 ? 0 : X(139) + (s.nc + 5) * (i - 1); };
  if (T)
    for (int64_t i = 1; i <= n - 1; ++i) {
      const std::string pre = named(s.B, s.bl, std::string(text::trim(label(i))) + " ");
      s.true_set(t_of(i), pre, static_cast<int64_t>(pre.size()), "True ");
    }

  s.t.eq(s.i("Z"));
  s.t.nzs({X(2), X(3), X(5), X(135)});
  s.t.eq(s.i("Z_Temp"));
  s.t.nzs({X(2), X(135), X(136)});
  // Intermediate outlets only; the last interval's outlet is the block outlet.
  for (int64_t i = 1; i <= n - 1; ++i) {
    const int64_t Ti = X(129) + i - 1, Pi = X(130) + i - 1, Hi = X(131) + i - 1,
                  Vi = F ? X(132) + i - 1 : 0;
    if (!F) {
      s.t.eq(lb(i, "Out Enth"));
      s.t.run(X(6), s.nc);
      s.t.nzs({Pi, Ti, Hi});
      s.t.eq(lb(i, "Z"));
      s.t.run(X(6), s.nc);
      s.t.nzs({Pi, Ti, X(135) + i});
    } else {
      const int64_t h = s.t.eq(lb(i, "Out Enth"));
      const int64_t v = s.t.eq(lb(i, "Out Mvol"));
      const std::string P = std::string(text::trim(label(i))) + " ";
      std::string vap = P + "VAP", liq = P + "LIQ", wat = P + "WAT";
      // Phase -2 renames vapour and liquid to LIQ1 and LIQ2; phase 3 renames liquid and water
      // instead.
      if (s.phase == -2) {
        vap = P + "LIQ1";
        liq = P + "LIQ2";
      } else if (s.phase == 3) {
        liq = P + "LIQ1";
        wat = P + "LIQ2";
      }
      // Entries sit X(140) apart from X(141) - 1: X(141) = 500, X(140) = 40 and i = 3 give a start
      // of 579.
      FlashCall f = s.entry(X(141) - 1 + (i - 1) * X(140), s.b(P), 16, s.b(liq), s.b(vap),
                            s.b(wat), h, v, s.phase, s.water, s.chem, s.rec);
      const int64_t ti = t_of(i);
      // Offsets into the true set stay 0 when there is none, so those positions remain absent.
      const auto tt = [&](int64_t k) { return ti == 0 ? 0 : ti + k; };
      const int64_t p[19] = {X(18), Ti,    Pi,    Hi,    Vi,    X(6),  ti,    ti,    ti,   tt(1),
                             tt(2), tt(3), tt(4), tt(5), 0,     X(18), X(21), X(22), X(23)};
      std::copy(std::begin(p), std::end(p), f.pos);
      s.run_flash(f);
      s.t.eq(lb(i, "Z"));
      s.t.nzs({Pi, Ti, Vi, X(135) + i});
    }
    s.t.eq(lb(i, "Out_Z_Temp"));
    s.t.nzs({Ti, X(135) + i, X(136) + i});
  }
  s.t.eq(s.o("Z"));
  s.t.nzs({X(19), X(20), X(22), X(135) + n});
  s.t.eq(s.o("Z_Temp"));
  s.t.nzs({X(135) + n, X(136) + n, X(19)});
  for (int64_t i = 1; i <= n; ++i) {
    // Interval i runs from the previous intermediate state to its own, with the block inlet
    // X(4)/X(3) first and the outlet X(21)/X(20) last. For n = 3, i = 2 uses X(131) in and X(131)
    // + 1 out.
    const int64_t h_in = i == 1 ? X(4) : X(131) + i - 2, h_out = i == n ? X(21) : X(131) + i - 1;
    const int64_t p_in = i == 1 ? X(3) : X(130) + i - 2, p_out = i == n ? X(20) : X(130) + i - 1;
    s.t.eq(lb(i, "Delta Enth"));
    s.t.nzs({h_in, h_out, X(133) + i - 1});
    s.t.eq(lb(i, "Z_Temp_Avg"));
    s.t.nzs({X(136) + i - 1, X(136) + i, X(137) + i - 1});
    s.t.eq(lb(i, "Head"));
    s.t.nzs({X(13), p_in, p_out, X(137) + i - 1, X(138) + i - 1});
    s.t.eq(lb(i, "Efficiency"));
    s.t.nzs({X(61), X(13), X(133) + i - 1, X(138) + i - 1});
  }
  // Each intermediate pressure equation also takes the previous intermediate pressure, except the
  // first, which has only the inlet X(3).
  for (int64_t i = 1; i <= n - 1; ++i) {
    s.t.eq(lb(i, "Delta Pres"));
    s.t.nz(X(3));
    if (i != 1) s.t.nz(X(130) + i - 2);
    s.t.nzs({X(130) + i - 1, X(20)});
  }
  // The actual head and the total enthalpy difference each sum n consecutive interval positions
  // through run.
  s.t.eq(s.b("Head Act"));
  s.t.nz(X(55));
  s.t.run(X(138), n);
  s.t.eq(s.b("Delta Enth"));
  s.t.nz(X(134));
  s.t.run(X(133), n);
  s.t.eq(s.b("Gas Power"));
  s.t.nzs({X(43), X(55), X(61), X(17)});
}
