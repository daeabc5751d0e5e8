// Per-phase property groups on an embedded flash entry: heat capacities for
// the heat-capacity ratio ("CPRR", "CPRA") or one named property (entropy,
// "ENTR"), per phase and per chemistry species, and their mixture.
#include <string>
#include <vector>

#include "host/quodms.h"
#include "host/wikest.h"
#include "kesttext/fixed_text.h"
#include "models/compressor/compr.h"
#include "models/compressor/compr_names.h"

using namespace kest;
using namespace kest::compr;

// Appends this entry's variables after the incoming nvar and its equations to the host's tables;
// on return nvar holds the mixture variable, which is the last number used.
extern "C" void nuv_compr_build_cpratio(
    const int64_t& entry_start, int64_t& nvar, int64_t& neqn, int64_t& nnz, const int64_t& nc,
    const int64_t* options, const char* keyword, const int64_t& phase, const int64_t& water,
    const int64_t& chem, const int64_t& chem_rec, const int64_t& x1, const int64_t& x2,
    const int64_t& x3, const int64_t& x4, const int64_t& x5, const int64_t& x6,
    const int64_t& x7, const int64_t& x8, const char* names, const char* prefix,
    const int64_t& prefix_len, char* var_names, char*, int64_t* var_types, char* eqn_names,
    int64_t* nz_vars, int64_t* nz_eqns, const int64_t& moles, const int64_t& temp,
    const int64_t& pres, int64_t keyword_len, int64_t names_len, int64_t prefix_text_len,
    int64_t, int64_t, int64_t) {
  int64_t start = entry_start;
  const int64_t one = 1, zero = 0;
  // The FLASHENT_IDX positions read on the next line come from this call, so it must run first.
  SARQ_FLASHENT_IDX(start, one, zero, &nc, phase, water, chem, chem_rec, options, x1, x2, x3, x4,
                    x5, x6, x7, x8);
  const int64_t f14 = FLASHENT_IDX[14], f19 = FLASHENT_IDX[19], f25 = FLASHENT_IDX[25],
                f30 = FLASHENT_IDX[30], f39 = FLASHENT_IDX[39], f47 = FLASHENT_IDX[47],
                f52 = FLASHENT_IDX[52];
  // Without chemistry the species count is forced to zero, so no species groups are reserved
  // below.
  if (chem != 0)
    SARQ_INQ_CHEMISTRY(chem_rec, &nc);
  else
    CHEMISTRY_IDX[5] = 0;
  // A negative species count is treated as zero.
  const int64_t S = chem != 0 ? std::max<int64_t>(CHEMISTRY_IDX[5], 0) : 0;
  // When there is no index table, species s takes name row s directly.
  const int64_t* species_index =
      S > 0 && CHEMISTRY_IDX[7] != 0 ? &ib0[CHEMISTRY_IDX[7]] : nullptr;

  // A three-phase entry (phase 3) labels its liquid and water groups as a first and second liquid.
  const std::string vap = "Vap", liq = phase == 3 ? "Liq1" : "Liq",
                    wat = phase == 3 ? "Liq2" : "Wat";
  const std::string kw(text::view(keyword, keyword_len));
  // m is the number of properties per group: two (CP and CV) for "CPRR", one for any other
  // keyword.
  const int64_t m = kw == "CPRR" ? 2 : 1;
  std::vector<std::string> props;
  std::string mixture;
  if (kw == "CPRR") {
    props = {"CP", "CV"};
    mixture = "CP_RATIO";
  } else if (kw == "CPRA") {
    props = {"CP"};
    mixture = "CP_RATIO";
  } else {
    // Any keyword other than the two ratio keywords becomes the single property name, cut to at
    // most 16 characters.
    props = {std::string(text::view(keyword, std::min<int64_t>(keyword_len, 16)))};
    mixture = props[0];
  }

  const Target t{var_names, eqn_names, var_types, nz_vars, nz_eqns, neqn, nnz};
  const std::string pre(prefix, static_cast<std::size_t>(std::max<int64_t>(prefix_text_len, 0)));
  const int64_t plen = prefix_len < 1 ? 0 : prefix_len;

  // Groups, in position order.
  struct Group {
    std::string label;
    int64_t first;
    int kind;  // 0 vapour, 1 liquid, 2 water / second liquid, 3 species
    int64_t species;
  };
  std::vector<Group> groups;
  // Each reserved group takes m consecutive variable numbers, starting one past the last number
  // used. For example, with nvar 10, "CPRR" and both vapour and liquid groups, vapour takes 11 and
  // 12 and liquid takes 13 and 14.
  int64_t next = nvar;
  const auto reserve = [&](std::string label, int kind, int64_t s) {
    groups.push_back({std::move(label), next + 1, kind, s});
    next += m;
  };
  if (SARQ_ISVAPOR(phase) != 0) reserve(vap, 0, 0);
  if (SARQ_ISLIQUID(phase) != 0) reserve(liq, 1, 0);
  if (water == 1 || phase == 3) reserve(wat, 2, 0);
  for (int64_t s = 1; s <= S; ++s) {
    const int64_t k = species_index ? species_index[s - 1] : s;
    // Name rows are names_len characters apart, and only the first 16 characters are kept,
    // trimmed.
    const std::string n(text::trim(text::view(names + (k - 1) * names_len,
                                              std::min<int64_t>(names_len, 16))));
    reserve(n, 3, s);
  }
  // The mixture variable takes the first number after all groups; in the example above it is 15.
  const int64_t mix = ++next;

  const auto name_of = [&](const Group& g, int64_t j) {
    return named(pre, plen, g.label + " " + props[j]);
  };
  for (const Group& g : groups)
    for (int64_t j = 0; j < m; ++j) t.var(g.first + j, name_of(g, j), 41);
  // The mixture variable is typed 44 when it is a ratio and 41 otherwise, the same type as the
  // group properties.
  t.var(mix, named(pre, plen, mixture), mixture == "CP_RATIO" ? 44 : 41);

  // Phase equations come first. Each depends on its own variable, temperature, pressure and nc
  // flash positions for its phase. The water group of an entry that is not three-phase gets no
  // flash run.
  for (const Group& g : groups) {
    if (g.kind == 3) continue;
    for (int64_t j = 0; j < m; ++j) {
      t.eq(name_of(g, j));
      t.nzs({g.first + j, temp, pres});
      if (g.kind == 0) t.run(f19, nc);
      if (g.kind == 1) t.run(f30, nc);
      // The third group of a three-phase entry is its second liquid.
      if (g.kind == 2 && phase == 3) t.run(f52, nc);
    }
  }
  // Species equations follow the phase equations and depend only on their own variable,
  // temperature and pressure.
  for (const Group& g : groups) {
    if (g.kind != 3) continue;
    for (int64_t j = 0; j < m; ++j) {
      t.eq(name_of(g, j));
      t.nzs({g.first + j, temp, pres});
    }
  }
  // The mixture equation depends on the mixture variable, moles, each group's m variables and that
  // group's flash position. Species s uses position f39 + s - 1.
  t.eq(named(pre, plen, mixture));
  t.nzs({mix, moles});
  for (const Group& g : groups) {
    t.run(g.first, m);
    if (g.kind == 0) t.nz(f14);
    if (g.kind == 1) t.nz(f25);
    if (g.kind == 2) t.nz(f47);
    if (g.kind == 3) t.nz(f39 + g.species - 1);
  }
  nvar = mix;
}
