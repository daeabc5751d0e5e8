// The relative-humidity structure builder on scratch records: names,
// letters, ports, types and the non-zero pattern for each place of water,
// and the self-check against sizes that do not fit.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "host/kesthost_sizing.h"
#include "host/kesthost_test.h"
#include "host/tavsolv.h"
#include "humid_fixture.h"
#include "kesttext/fixed_text.h"
#include "kestlink/record.h"
#include "models/analyzer/humid.h"
#include "support/scratch_block.h"

namespace {

namespace rec = kest::rec;
using humidtest::comp_id;
using kesttest::ScratchBlock;
using NzList = std::vector<std::pair<int64_t, int64_t>>;

class HumidBuild : public humidtest::HumidTest {
 protected:
  // Builds into a scratch record sized from the equation list, handing the
  // builder the given sizes (the sized ones when 0).
  struct Built {
    int64_t errors = 0;
    std::vector<std::string> names;  // the work list afterwards
  };
  static Built build(const ScratchBlock& s, const std::vector<const char*>& comps, int64_t water,
                     int64_t nvar, int64_t neqn, int64_t nnz) {
    const auto n = static_cast<int64_t>(comps.size());
    std::vector<int64_t> ids;
    for (const char* c : comps) ids.push_back(comp_id(c));
    std::vector<char> names(32 * comps.size(), '?');
    const int64_t options[100] = {};
    const int64_t su = SARQ_INT("std", 3), eu = SARQ_INT("err", 3);
    Built out;
    const auto d = [&](int k) { return rec::darray(s.index(), k); };
    const auto i = [&](int k) { return rec::iarray(s.index(), k); };
    const auto c = [&](int k) { return rec::carray(s.index(), k); };
    nuv_humid_build("DIR", "MODEL", "WORK", names.data(), n, ids.data(), water, options, nvar,
                    neqn, nnz, d(43), d(27), d(29), d(31), i(36), i(37), c(45), c(46), c(49),
                    c(48), i(50), c(47), i(56), su, eu, out.errors, 48, 32, 80, 32, 65, 65, 1,
                    1, 1);
    for (int64_t k = 0; k < n; ++k) out.names.push_back(kest::text::str(&names[32 * k], 32));
    return out;
  }
  static std::string err() { return kesthost::unit_text(SARQ_INT("err", 3)); }
};

struct Sized {
  ScratchBlock s;
  explicit Sized(int64_t n)
      : s(kesthost::humid_counts(n).variables, kesthost::humid_counts(n).equations,
          kesthost::humid_counts(n).nonzeros) {}
};

// n = 2 and 3 with water first, second and last: the whole structure.
TEST_F(HumidBuild, StructureForEveryPlaceOfWater) {
  struct Case {
    std::vector<const char*> comps;
    int64_t water;
    std::vector<std::string> fractions;
  };
  const Case cases[] = {
      {{"WATER", "NITROGEN"}, 1, {"H2O", "N2"}},
      {{"NITROGEN", "WATER"}, 2, {"N2", "H2O"}},
      {{"WATER", "NITROGEN", "OXYGEN"}, 1, {"H2O", "N2", "O2"}},
      {{"NITROGEN", "WATER", "OXYGEN"}, 2, {"N2", "H2O", "O2"}},
      {{"NITROGEN", "OXYGEN", "WATER"}, 3, {"N2", "O2", "H2O"}},
  };
  for (const Case& c : cases) {
    const auto n = static_cast<int64_t>(c.comps.size());
    SCOPED_TRACE(testing::Message() << "n " << n << " water " << c.water);
    Sized z(n);
    const kesthost::Counts k = kesthost::humid_counts(n);
    const Built b = build(z.s, c.comps, c.water, k.variables, k.equations, k.nonzeros);
    EXPECT_EQ(b.errors, 0);
    EXPECT_EQ(err(), "");
    EXPECT_EQ(b.names, c.fractions);  // the work list holds the abbreviations

    const humidtest::Structure st{z.s.index()};
    std::vector<std::string> vars = {"MASS", "MOLES", "TEMP", "PRES", "ENTH", "MVOL"};
    vars.insert(vars.end(), c.fractions.begin(), c.fractions.end());
    vars.insert(vars.end(), {"REL_HUMIDITY", "VAPOR_PRES", "MOLE_WT"});
    std::vector<int64_t> types = {10, 11, 22, 20, 39, 43};
    types.insert(types.end(), static_cast<std::size_t>(n), 85);
    types.insert(types.end(), {0, 20, 44});
    for (int64_t v = 1; v <= k.variables; ++v) {
      SCOPED_TRACE(v);
      EXPECT_EQ(st.var_name(v), vars[static_cast<std::size_t>(v - 1)]);
      EXPECT_EQ(st.type(v), types[static_cast<std::size_t>(v - 1)]);
      const bool stream = v >= 2 && v <= 6 + n;
      EXPECT_EQ(st.spec(v), stream ? 'N' : 'B');
      EXPECT_EQ(st.port(v), stream ? 101 : 0);
      EXPECT_EQ(rec::delem(z.s.word(rec::kLower), v), -1e20);
      EXPECT_EQ(rec::delem(z.s.word(rec::kUpper), v), 1e20);
      EXPECT_EQ(rec::delem(z.s.word(rec::kReal31), v), 2e20);
      EXPECT_EQ(rec::celem(z.s.word(rec::kClass), v), 'S');
      EXPECT_EQ(rec::celem(z.s.word(rec::kSpecQual), v), ' ');
    }
    const std::string water_name = c.fractions[static_cast<std::size_t>(c.water - 1)];
    EXPECT_EQ(st.eqn_name(1), "Mass");
    EXPECT_EQ(st.eqn_name(2), "Rel humidity pct");
    EXPECT_EQ(st.eqn_name(3), water_name + " vapor pres");
    EXPECT_EQ(st.eqn_name(4), "Mole wt");

    NzList expected = {{1, 1},          {1, 2},     {1, n + 9}, {2, n + 7},
                       {2, n + 8},      {2, 4},     {2, c.water + 6},
                       {3, n + 8},      {3, 3},     {3, 4},     {4, n + 9}};
    for (int64_t i = 1; i <= n; ++i) expected.emplace_back(4, 6 + i);
    EXPECT_EQ(st.nonzeros(), expected);
  }
}

// Component variables take the first 12 characters of the abbreviation; the
// water equation keeps the whole abbreviation.
TEST_F(HumidBuild, LongAbbreviationIsCutForTheVariableOnly) {
  ASSERT_TRUE(kesthost::components_use({"OXYLENE", "WATER", "NITROGEN"}));
  Sized z(3);
  const Built b = build(z.s, {"OXYLENE", "WATER", "NITROGEN"}, 2, 12, 4, 14);
  EXPECT_EQ(b.errors, 0);
  const humidtest::Structure st{z.s.index()};
  EXPECT_EQ(st.var_name(7), "ORTHO-DIMETH");
  EXPECT_EQ(b.names[0], "ORTHO-DIMETHYLBENZENE");
}

// Equation names keep the case of the water abbreviation but its first
// letter; variable names are upper-cased.
TEST_F(HumidBuild, LowerCaseWaterAbbreviation) {
  ASSERT_TRUE(kesthost::components_add_copy("WATER", "LOWWATER", "h2o"));
  ASSERT_TRUE(kesthost::components_use({"NITROGEN", "LOWWATER"}));
  Sized z(2);
  const Built b = build(z.s, {"NITROGEN", "LOWWATER"}, 2, 11, 4, 13);
  EXPECT_EQ(b.errors, 0);
  const humidtest::Structure st{z.s.index()};
  EXPECT_EQ(st.var_name(8), "H2O");
  EXPECT_EQ(st.eqn_name(3), "H2o vapor pres");
  EXPECT_EQ(b.names[1], "H2o");
}

// Sizes that do not fit the structure: one error, the box on the error unit,
// nothing written past the lists the sizes give.
TEST_F(HumidBuild, SelfCheckAgainstSizesThatDoNotFit) {
  struct Case {
    const char* what;
    int64_t neqn, nnz;
    std::string eq_line, nz_line;
  };
  const Case cases[] = {
      {"one non-zero short", 4, 12, "        Equations =       4 should be       4",
       "        Nonzeros  =      13 should be      12"},
      {"five equations", 5, 13, "        Equations =       4 should be       5",
       "        Nonzeros  =      13 should be      13"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    kesthost::units_clear();
    Sized z(2);
    for (int k : {rec::kNzVar, rec::kNzEqn})
      for (int64_t i : {13, 14}) rec::ielem(z.s.word(k), i) = -7;
    const Built b = build(z.s, {"NITROGEN", "WATER"}, 2, 11, c.neqn, c.nnz);
    EXPECT_EQ(b.errors, 1);
    const std::string m = "     ";
    const std::string box = "\n" + m + "+---------------------- ERROR ---------------------+\n\n" + m +
                            "  Sparsity generated does not match the calculated  \n" + m +
                            "  sizes:                                   \n\n" + m +
                            "        Variables =      11 should be      11\n" + m + c.eq_line +
                            "\n" + m + c.nz_line + "\n\n" + m +
                            "  Action : Contact Morvane for assistance. \n\n" + m +
                            "+--------------------------------------------------+\n\n";
    EXPECT_EQ(err(), box);
    // The spare element after the sized lists is untouched, and with one
    // non-zero short so is the last one of the real lists.
    for (int k : {rec::kNzVar, rec::kNzEqn}) EXPECT_EQ(rec::ielem(z.s.word(k), 14), -7);
    if (c.nnz == 12) {
      for (int k : {rec::kNzVar, rec::kNzEqn}) EXPECT_EQ(rec::ielem(z.s.word(k), 13), -7);
    }
  }
}

}  // namespace
