// The per-phase property section alone, on plain arrays: the groups each
// keyword and phase setting gives, their names, types and non-zeroes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/kesthost_test.h"
#include "host/wikest.h"
#include "kesttext/fixed_text.h"
#include "models/common/common.h"
#include "models/compressor/compr.h"
#include "support/host_fixture.h"

namespace {

class Cpratio : public kest::test::HostTest {
 protected:
  // The host's built-in chemistry is set up before the base fixture, and the five components are
  // then selected; the abbreviations in run follow the same order.
  void SetUp() override {
    kesthost::chemistry_builtin();
    HostTest::SetUp();
    ASSERT_TRUE(kesthost::components_use({"METHANE", "ETHANE", "PROPANE", "NBUTANE", "WATER"}));
  }
  void TearDown() override {
    kesthost::chemistry_clear();
    kesthost::components_use_all();
    HostTest::TearDown();
  }
};

// vars, eqns and types cover only the positions this section adds, from first to mixture; nz
// keeps, per equation, the 1-based variable positions in the order the builder wrote them.
struct Section {
  std::vector<std::string> vars, eqns;
  std::vector<int64_t> types;
  std::vector<std::vector<int64_t>> nz;  // per equation, variable positions
  int64_t mixture = 0, first = 0;
};

// SARQ_FLASHENT_IDX gives the count of variables that come before the section, and the builder
// appends after them into fixed-width arrays. The results are read back from position first
// onward, and the non-zeroes are grouped by their equation numbers.
Section run(const char* keyword, int64_t phase, int64_t water, int64_t chem, int64_t rec,
        int64_t nc = 3) {
  constexpr int64_t kMax = 400;
  // Each name or equation row is 65 characters wide, and every letter starts as 'B'.
  std::vector<char> names(kMax * 65, ' '), eqns(kMax * 65, ' '), spec(kMax, 'B');
  std::vector<int64_t> types(kMax, 0), nz_vars(4 * kMax, 0), nz_eqns(4 * kMax, 0);
  std::vector<char> abbr(5 * 32, ' ');
  const char* comps[5] = {"C1", "C2", "C3", "NC4", "H2O"};
  // Each abbreviation takes a 32-character slot, numbered from 1.
  for (int k = 0; k < 5; ++k) kest::text::put_element(abbr.data(), k + 1, 32, comps[k]);
  int64_t options[100] = {};
  int64_t start = 0;
  const int64_t one = 1, zero = 0;
  SARQ_FLASHENT_IDX(start, one, zero, &nc, phase, water, chem, rec, options, zero, zero, zero,
                    zero, zero, zero, zero, zero);
  Section r;
  r.first = start + 1;
  // nvar starts at the preceding count, so the builder numbers its variables from first; equation
  // and non-zero counts start at zero, so they cover this section only.
  int64_t nvar = start, neqn = 0, nnz = 0;
  const std::string kw = kest::text::fit(keyword, 6);
  // A length of 2 takes "P" and one blank, giving names such as "P Vap CP".
  const std::string prefix = kest::text::fit("P", 16);
  // Moles, temperature and pressure sit at positions 1, 2 and 3; the test checks these in the
  // non-zero lists.
  const int64_t plen = 2, moles = 1, temp = 2, pres = 3;
  nuv_compr_build_cpratio(zero, nvar, neqn, nnz, nc, options, kw.data(), phase, water, chem, rec,
                          zero, zero, zero, zero, zero, zero, zero, zero, abbr.data(),
                          prefix.data(), plen, names.data(), spec.data(), types.data(),
                          eqns.data(), nz_vars.data(), nz_eqns.data(), moles, temp, pres, 6, 32,
                          16, 65, 1, 65);
  // After the build, nvar is the last variable, which is the mixture property.
  r.mixture = nvar;
  for (int64_t v = r.first; v <= nvar; ++v) {
    r.vars.emplace_back(kest::text::view(names.data() + (v - 1) * 65, 65));
    r.types.push_back(types[v - 1]);
  }
  r.nz.resize(neqn);
  for (int64_t e = 1; e <= neqn; ++e)
    r.eqns.emplace_back(kest::text::view(eqns.data() + (e - 1) * 65, 65));
  // nz_eqns holds 1-based equation numbers, so each entry goes to row nz_eqns - 1.
  for (int64_t k = 1; k <= nnz; ++k) r.nz[nz_eqns[k - 1] - 1].push_back(nz_vars[k - 1]);
  return r;
}

TEST_F(Cpratio, GroupsOfEachKeywordAndPhaseSetting) {
  struct Case {
    const char* keyword;
    int64_t phase, water;
    std::vector<std::string> vars;
    std::vector<int64_t> types;
    std::vector<std::size_t> nz_counts;
  };
  const Case cases[] = {
      {"CPRR", 0, 0, {"P Vap CP", "P Vap CV", "P Liq CP", "P Liq CV", "P CP_RATIO"},
       {41, 41, 41, 41, 44}, {6, 6, 6, 6, 8}},
      {"CPRA", 1, 0, {"P Vap CP", "P CP_RATIO"}, {41, 44}, {6, 4}},
      {"ENTR", 3, 0, {"P Vap ENTR", "P Liq1 ENTR", "P Liq2 ENTR", "P ENTR"}, {41, 41, 41, 41},
       {6, 6, 6, 8}},
      {"ENTR", -1, 1, {"P Liq ENTR", "P Wat ENTR", "P ENTR"}, {41, 41, 41}, {6, 3, 6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.keyword) + " " + std::to_string(c.phase));
    const Section r = run(c.keyword, c.phase, c.water, 0, 0);
    EXPECT_EQ(r.vars, c.vars);
    // Each equation carries the name of the variable it defines.
    EXPECT_EQ(r.eqns, c.vars);
    EXPECT_EQ(r.types, c.types);
    ASSERT_EQ(r.nz.size(), c.nz_counts.size());
    for (std::size_t e = 0; e < r.nz.size(); ++e) EXPECT_EQ(r.nz[e].size(), c.nz_counts[e]) << e;
    // Every group equation starts on its variable, then temperature and
    // pressure; the mixture starts on itself and the moles.
    for (std::size_t e = 0; e + 1 < r.nz.size(); ++e) {
      EXPECT_EQ(r.nz[e][0], r.first + static_cast<int64_t>(e));
      EXPECT_EQ(r.nz[e][1], 2);
      EXPECT_EQ(r.nz[e][2], 3);
    }
    EXPECT_EQ(r.nz.back()[0], r.mixture);
    EXPECT_EQ(r.nz.back()[1], 1);
  }
}

TEST_F(Cpratio, ChemistrySpeciesGetGroupsOnlyWithTheFlag) {
  const int64_t rec = kesthost::chemistry_record_create(kesthost::chemistry_builtin());
  ASSERT_NE(rec, 0);
  // Four components match the built-in chemistry, so nc is overridden here.
  const int64_t nc = 4;  // the built-in chemistry's component count
  const Section off = run("ENTR", -1, 0, 0, rec, nc);
  EXPECT_EQ(off.vars.size(), 2u);
  int64_t n = nc;
  SARQ_INQ_CHEMISTRY(rec, &n);
  // CHEMISTRY_IDX[5], filled by the inquiry, is used as the species count S.
  const int64_t S = CHEMISTRY_IDX[5];
  ASSERT_GT(S, 0);
  const Section on = run("ENTR", -1, 0, 1, rec, nc);
  EXPECT_EQ(static_cast<int64_t>(on.vars.size()), 2 + S);
  // A species equation has the variable, temperature and pressure; the
  // mixture equation two more per species.
  for (int64_t s = 1; s <= S; ++s) EXPECT_EQ(on.nz[s].size(), 3u);
  EXPECT_EQ(static_cast<int64_t>(on.nz.back().size()), 4 + 2 * S);
  int64_t h = rec;
  // The record is released only after both runs have used it.
  NUV_FREE_CHEMISTRY(h);
}

}  // namespace
