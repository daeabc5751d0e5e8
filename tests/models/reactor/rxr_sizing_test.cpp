// The reactor library's sizes of the four kinetic reactor models against
// counts made here from their lists of names: the reactor-wide items, the
// point block repeated over every point of every spline segment, and the
// inlet, point, outlet and connection equations, with every condition of the
// options, reactions, variable stoichiometry and user model. Each row is one
// configuration as a user writes it; the library reads and sizes it.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "rxr_case.h"

namespace {

using kesttest::rxr::run_text;

// Elements C, H, O, N, S present in a component (bits 1, 2, 4, 8, 16).
const std::map<std::string, int> kElements = {
    {"METHANE", 1 | 2}, {"O2", 4}, {"CO2", 1 | 4}, {"H2O", 2 | 4},
    {"CO", 1 | 4},      {"H2", 2}, {"N2", 8},      {"H2S", 2 | 16}};

struct Reaction {
  std::string name;
  int64_t w2, w3, w5, w7, w8, w10, w24;
  std::vector<std::string> reactants, products;
};

struct Config {
  int64_t model = 0, heat = 0, catalyst = 0, basis = 261, particles = 0;
  int64_t k1 = 0, k9 = 0, k10 = 0, k13 = 0, k14 = 0;
  std::vector<std::string> comps;
  std::vector<Reaction> rxns;
  std::vector<std::pair<std::string, int64_t>> varstoich;  // reaction, product groups
  int64_t groups = 0;
  std::map<int64_t, int64_t> user;  // user-model record words
  std::vector<int64_t> segments = {2};

  std::string text() const {
    std::string t = "MODEL " + std::to_string(model) + "\nHEAT MODE " + std::to_string(heat) +
                    "\nCATALYST " + std::to_string(catalyst) + "\nBASIS " +
                    std::to_string(basis) + "\nPARTICLES " + std::to_string(particles) +
                    "\nKINETICS " + std::to_string(k1) + " " + std::to_string(k9) + " " +
                    std::to_string(k10) + " " + std::to_string(k13) + " " + std::to_string(k14) +
                    "\nCOMPONENTS";
    for (const auto& c : comps) t += " " + c;
    t += "\n";
    for (const Reaction& r : rxns) {
      t += "REACTION " + r.name;
      for (int64_t w : {r.w2, r.w3, r.w5, r.w7, r.w8, r.w10, r.w24}) t += " " + std::to_string(w);
      t += " :";
      for (const auto& c : r.reactants) t += " " + c;
      t += " >";
      for (const auto& c : r.products) t += " " + c;
      t += "\n";
    }
    for (const auto& [rxn, m] : varstoich) t += "VARSTOICH " + rxn + " " + std::to_string(m) + "\n";
    for (int64_t g = 1; g <= groups; ++g) t += "GROUP G" + std::to_string(g) + "\n";
    for (const auto& [w, v] : user) t += "USER " + std::to_string(w) + " " + std::to_string(v) + "\n";
    if (!user.empty()) {
      // Names enough for every list.
      t += "USERVAR";
      for (int k = 1; k <= 12; ++k) t += " UV" + std::to_string(k);
      t += "\nUSERPORT";
      for (int k = 1; k <= 12; ++k) t += " UP" + std::to_string(k);
      t += "\nUSEREQN";
      for (int k = 1; k <= 12; ++k) t += " UE" + std::to_string(k);
      t += "\n";
    }
    if (segments.empty()) return t;
    t += "SEGMENTS";
    for (int64_t n : segments) t += " " + std::to_string(n);
    return t + "\n";
  }
};

struct Counts {
  int64_t nvar = 0, neq = 0;
};

int64_t word(const Config& c, int64_t w) {
  const auto it = c.user.find(w);
  return it == c.user.end() ? 0 : it->second;
}

Counts expected(const Config& c) {
  const int64_t nc = static_cast<int64_t>(c.comps.size());
  const int64_t nr = static_cast<int64_t>(c.rxns.size());
  const int64_t B = c.basis >= 261 && c.basis <= 264;

  // Per-reaction and per-component kinetic items.
  int64_t kfwd = 0, keq = 0, rate = 0, nparam = 0, reversible = 0;
  for (const Reaction& r : c.rxns) {
    kfwd += r.w10 > 0;
    keq += c.k1 == 1 && r.w5 != 0 && r.w10 > 0;
    rate += r.w8 > 0;
    nparam += r.w7 == 2;
    reversible += r.w5 != 0;
  }
  const int64_t conc = c.k10 != 71 ? nc : 0, ngen = c.k9 > 0 ? nc : 0;
  const int64_t kinetic = conc + kfwd + keq + rate + ngen;  // variables and equations alike
  const int64_t params =
      1 + c.groups + (c.k13 == 132 ? 1 + 2 * nr : 2 * nr) + nparam + 5 * reversible;

  // Variable stoichiometry: coefficients and product groups; atom balances
  // per element present among the reactants, or the group sum and one per
  // product.
  int64_t vs_vars = 0, vs_eqns = 0;
  for (const auto& [name, m] : c.varstoich) {
    const Reaction* r = nullptr;
    for (const Reaction& x : c.rxns)
      if (x.name == name) r = &x;
    const int64_t nR = static_cast<int64_t>(r->reactants.size());
    const int64_t nP = static_cast<int64_t>(r->products.size());
    if (r->w2 != 601) vs_vars += nR;
    vs_vars += nP;
    if (r->w2 == 601) {
      vs_vars += m;
      vs_eqns += 1 + nP;
    } else if (r->w2 == 411) {
      int elements = 0;
      for (const auto& comp : r->reactants) elements |= kElements.at(comp);
      vs_eqns += __builtin_popcount(static_cast<unsigned>(elements));
    }
  }

  // User model: variables, port variables and equations of the common set,
  // the groups and the reactions with user kinetics.
  int64_t uvars = 0, uports = 0, ueqns = 0;
  if (const int64_t G = word(c, 1); G != 0) {
    uvars = word(c, 2);
    uports = word(c, 5);
    ueqns = word(c, 8);
    for (int64_t k = 1; k <= G; ++k) {
      uvars += word(c, 10 * k + 6);
      uports += word(c, 10 * k + 7);
      ueqns += word(c, 10 * k + 8);
    }
    for (const Reaction& r : c.rxns) {
      if (r.w24 != 242) continue;
      uvars += word(c, 10 * r.w3 + 3);
      uports += word(c, 10 * r.w3 + 4);
      ueqns += word(c, 10 * r.w3 + 5);
    }
  }

  Counts out;
  if (c.model == 54) {  // stirred tank: one flat list
    out.nvar = 2 * (5 + nc + 2 + B * nc) + 2 + (c.particles == 1 ? 2 : 0) + params + vs_vars +
               kinetic + uvars + uports + 2;
    out.neq = 4 + 2 * B * nc + vs_eqns + 2 + kinetic + ueqns + 1 + nc + 3;
    return out;
  }

  const int64_t S = static_cast<int64_t>(c.segments.size());
  int64_t intervals = 0;
  for (int64_t n : c.segments) intervals += n;
  const int64_t T = intervals + S;
  int64_t R = 0, P = 0, inlet = 0, first = 0, general = 0, outlet = 0;
  const int64_t h41 = c.heat == 41, h42 = c.heat == 42, h43 = c.heat == 43;
  if (c.model == 57) {  // trickle bed
    const int64_t heat = h41 * 7 + h42 * 7 + h43 * 17;
    R = 2 * (nc + 7) + 3 + 1 + 2 + 3 + 5 + 3 + 1 + heat + params + vs_vars + uports;
    P = 8 + B * nc + 18 + 5 * nc + kinetic + uvars + 13 * h43 + 5;
    inlet = 9 + (1 - h42) + B * nc + h43 + vs_eqns;
    const int64_t phases = 2 + 5 + nc + 1 + nc + 5 + nc + 1 + nc + 1 + kinetic + ueqns;
    first = phases + nc + 4 + (h41 * 1 + h42 * 2 + h43 * 12) + 3;
    general = phases + 1 + 2 * nc + 4 + 1 + (h41 + h42 + h43 * 13) + 2 + 6;
    outlet = nc + 14 + h43;
  } else if (c.model == 58) {  // fluidised bed: bubble and emulsion phases
    R = 2 * (nc + 7) + 34 + params + vs_vars + uports;
    const int64_t phase_items = kinetic + uvars;
    P = 38 + 3 * B * nc + 2 * phase_items;
    inlet = 17 + 2 * B * nc + vs_eqns;
    first = 6 + 2 * (kinetic + ueqns) + nc + 24;
    general = 6 + 2 * (kinetic + ueqns) + 3 + 3 * nc + 29;
    outlet = nc + 15;
  } else {  // plug-flow tube
    const int64_t cat = c.catalyst == 2, hc = h43 || cat;
    const int64_t m51 = c.model == 51, m52 = c.model == 52, m56 = c.model == 56;
    R = 2 * (nc + 7) + 7 + 3 + 5 + (m51 * 2 + m52 * 6 + m56 * 4) + h43 + cat +
        (h41 * 7 + h42 * 7 + h43 * 16) + params + vs_vars + uports;
    P = 20 + B * nc + 16 * h43 + 3 * hc + (m52 || m56) + 2 * (m51 || m52) + 4 * cat + kinetic +
        uvars;
    inlet = 9 + (1 - h42) + B * nc + h43 + vs_eqns;
    const int64_t common = kinetic + ueqns + 3 * hc + 3 * h43 + (m52 || m56) + 2 * (m51 || m52) +
                           4 * cat;
    first = 12 + common + (h41 * 1 + h42 * 2 + h43 * 12);
    general = 19 + nc + common + (h41 + h42 + h43 * 13);
    outlet = nc + 15 + h43;
  }
  out.nvar = R + T * P;
  out.neq = inlet + first + intervals * general + outlet + P * (S - 1);
  return out;
}

Reaction plain(const std::string& name, std::vector<std::string> in, std::vector<std::string> out,
               int64_t reversible = 0) {
  return {name, 0, 0, reversible, 0, 1, 1, 0, std::move(in), std::move(out)};
}

// Reactions of every kind: an atom-balance reaction with an N parameter, a
// product-group reaction with user kinetics, a plain reversible one, and one
// without rate or forward constant.
Config chemistry(Config c) {
  c.comps = {"METHANE", "O2", "CO2", "H2O", "H2S"};
  c.rxns = {{"R1", 411, 0, 1, 2, 1, 1, 0, {"METHANE", "O2", "H2S"}, {"CO2", "H2O"}},
            {"R2", 601, 1, 0, 0, 1, 0, 242, {"CO2", "H2O"}, {"METHANE", "O2"}},
            plain("R3", {"H2O"}, {"METHANE"}, 1),
            {"R4", 0, 0, 0, 0, 0, 0, 0, {"CO2"}, {"O2"}}};
  c.varstoich = {{"R1", 0}, {"R2", 3}, {"R3", 0}};
  c.groups = 2;
  c.user = {{1, 2}, {2, 2}, {5, 1}, {8, 1}, {10, 1}, {13, 1}, {14, 1}, {15, 1},
            {16, 2}, {17, 1}, {18, 1}, {26, 1}, {27, 0}, {28, 1}};
  return c;
}

Config with(int64_t model, int64_t heat, int64_t catalyst, int64_t basis,
            std::vector<int64_t> kin, std::vector<int64_t> segments, bool chem) {
  Config c;
  c.model = model;
  c.heat = heat;
  c.catalyst = catalyst;
  c.basis = basis;
  c.k1 = kin[0];
  c.k9 = kin[1];
  c.k10 = kin[2];
  c.k13 = kin[3];
  c.k14 = kin[4];
  c.segments = std::move(segments);
  if (chem) return chemistry(c);
  c.comps = {"METHANE", "H2O", "CO", "H2"};
  c.rxns = {plain("SMR", {"METHANE", "H2O"}, {"CO", "H2"}, 1)};
  return c;
}

TEST(RxrSizing, LibraryCountsAgreeWithTheListsOfNames) {
  std::vector<Config> rows = {
      // Plug-flow tube: every tube model, heat mode and catalyst switch.
      with(51, 43, 0, 261, {1, 1, 0, 0, 0}, {2, 3}, false),
      with(51, 41, 2, 262, {1, 0, 0, 132, 265}, {1}, true),
      with(52, 42, 0, 263, {0, 1, 71, 0, 0}, {2, 0, 1}, true),
      with(56, 43, 2, 264, {1, 1, 0, 132, 0}, {3}, true),
      with(53, 0, 0, 999, {0, 0, 71, 0, 0}, {0}, false),
      with(0, 42, 2, 261, {1, 1, 0, 0, 0}, {1, 1, 1, 1, 1, 1, 1, 1, 1, 2}, true),
      // Trickle bed.
      with(57, 41, 0, 261, {1, 1, 0, 0, 0}, {2, 2}, true),
      with(57, 42, 0, 264, {0, 0, 71, 132, 0}, {1}, false),
      with(57, 43, 2, 0, {1, 1, 0, 0, 265}, {3, 0, 1}, true),
      // Fluidised bed.
      with(58, 0, 0, 264, {0, 0, 0, 0, 0}, {2}, false),
      with(58, 43, 2, 262, {1, 1, 0, 132, 265}, {1, 2}, true),
      with(58, 0, 0, 999, {1, 0, 71, 0, 0}, {0}, true),
      // Stirred tank.
      with(54, 42, 0, 262, {0, 0, 71, 0, 0}, {}, false),
      with(54, 0, 0, 261, {1, 1, 0, 132, 265}, {}, true),
      with(54, 41, 0, 999, {1, 1, 0, 0, 0}, {}, true),
  };
  Config particles = with(54, 0, 0, 263, {1, 0, 0, 0, 0}, {}, true);
  particles.particles = 1;
  rows.push_back(particles);
  Config single = with(54, 0, 0, 262, {0, 0, 71, 0, 0}, {}, false);
  single.comps = {"H2O"};
  single.rxns.clear();
  rows.push_back(single);  // the water tank: 23 variables, 13 equations
  for (const Config& c : rows) {
    const std::string text = c.text();
    SCOPED_TRACE(text);
    const auto run = run_text(text);
    ASSERT_TRUE(run.r.sized) << run.r.problem << run.err;
    const Counts want = expected(c);
    EXPECT_EQ(run.r.nvar, want.nvar);
    EXPECT_EQ(run.r.neq, want.neq);
  }
  EXPECT_EQ(expected(single).nvar, 23);
  EXPECT_EQ(expected(single).neq, 13);
}

}  // namespace
