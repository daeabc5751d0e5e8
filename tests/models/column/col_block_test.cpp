// The staged column made by host code: the worked example's structure, the
// record it keeps, and destruction.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "col_fixture.h"
#include "host/flowsheet.h"
#include "host/kesthost_test.h"
#include "kestlink/record.h"
#include "models/column/col.h"

namespace {

namespace rec = kest::rec;
using kesthost::Store;
using kesttest::ColumnTest;

// Fixture with no members of its own: it inherits the shared column setup, the error-unit reader
// `err()` and the 1-based array readers.
class ColumnBlock : public ColumnTest {};

// Components methane and ethane: the host abbreviates them CH4 and C2H6.
TEST_F(ColumnBlock, WorkedExampleVariablesEquationsPortsAndLetters) {
  // The counts are asserted before creation so that a wrong layout stops here and not inside the
  // long list comparisons below.
  kesthost::ColumnArgs a = kesthost::column_make(worked());
  ASSERT_EQ(a.nvar, 96);
  ASSERT_EQ(a.neqn, 82);
  // A zero handle means the creation was refused, and the failure message then prints the host
  // history and the error unit's text.
  const int64_t b = kesttest::create_column(a);
  ASSERT_NE(b, 0) << history() << err();
  // Creation writes the variable count back into both copy fields; a refused creation leaves them
  // at -1.
  EXPECT_EQ(a.nvar_copy1, 96);
  EXPECT_EQ(a.nvar_copy2, 96);
  EXPECT_EQ(err(), "");  // no warning, no count box

  // The whole name, type, port-code and letter lists, section by section.
  std::vector<std::string> names;
  std::vector<int64_t> types, ports;
  std::string letters;
  // Appends one expected variable to all four lists at once, so index k in each list describes the
  // same variable.
  const auto add = [&](const std::string& name, int64_t t, int64_t p, char l) {
    names.push_back(name);
    types.push_back(t);
    ports.push_back(p);
    letters += l;
  };
  // A stream: moles, temp, pres, enth, mvol and the two fractions.
  const auto stream = [&](const std::string& base, int64_t p, char first, char rest) {
    // Gives seven variables per stream; only the first one (moles) takes `first`, so
    // stream("LDRW_1", -102, 'N', 'B') yields one 'N' followed by six 'B'.
    const std::pair<const char*, int64_t> q[] = {{"MOLES", 11}, {"TEMP", 22}, {"PRES", 20},
                                                 {"ENTH", 39},  {"MVOL", 43}, {"CH4", 85},
                                                 {"C2H6", 85}};
    for (std::size_t i = 0; i < std::size(q); ++i)
      add(base + "_" + q[i].first, q[i].second, p, i == 0 ? first : rest);
  };
  // The sections follow the block's own order and add up to 7 + 1 + 7 + 3 + (1 + 7) × 2 + 5 + 3 ×
  // 19 = 96.
  stream("FEED_2", 101, 'N', 'N');
  add("REFL_MASS", 10, 0, 'B');
  stream("REFL", -104, 'B', 'B');
  add("REFL_SUBCOOLING", 31, 0, 'N');
  add("REFL_RATIO_EXTERNAL", 44, 0, 'N');
  add("REFL_RATIO_INTERNAL", 44, 0, 'B');
  add("LDRW_1_MASS", 10, 0, 'B');
  stream("LDRW_1", -102, 'N', 'B');
  add("LDRW_3_MASS", 10, 0, 'B');
  stream("LDRW_3", -103, 'B', 'B');
  add("TR_1_PRES", 20, 5, 'N');
  add("TR_3_PRES", 20, 0, 'B');
  add("TR_1_3_DP", 75, 0, 'N');
  add("TR_1_COOLER", 13, 0, 'B');
  add("TR_3_HEATER", 13, 0, 'B');
  // Each stage holds one vapour fraction plus, for each phase, moles and eight more variables,
  // which makes 19 per stage.
  for (const std::string stage : {"1", "2", "3"}) {
    const std::string base = "TR_" + stage;
    add(base + "_VAPOR_FRACTION", 44, 0, 'B');
    for (const std::string phase : {"V", "L"}) {
      // Stage 1's vapour flow and the last stage's liquid flow are specified.
      const bool fixed = (stage == "1" && phase == "V") || (stage == "3" && phase == "L");
      const std::string pb = base + "_" + phase;
      add(pb + "_MOLES", 11, 0, fixed ? 'N' : 'B');
      const std::pair<const char*, int64_t> q[] = {{"TEMP", 22},   {"PRES", 20},   {"ENTH", 39},
                                                   {"CH4", 85},    {"C2H6", 85},   {"SUM", 44},
                                                   {"CH4_FUG", 44}, {"C2H6_FUG", 44}};
      for (const auto& [name, t] : q) add(pb + "_" + name, t, 0, 'B');
    }
  }
  ASSERT_EQ(names.size(), 96u);
  std::vector<std::string> got_names;
  std::vector<int64_t> got_types, got_ports;
  std::string got_letters;
  // The readers index k − 1, so block variables are numbered from 1 to 96.
  for (int64_t k = 1; k <= 96; ++k) {
    got_names.push_back(var_name(b, k));
    got_types.push_back(type(b, k));
    got_ports.push_back(port(b, k));
    got_letters += letter(b, k);
  }
  // Whole vectors are compared, so a shifted or missing section shows up in the printed lists.
  EXPECT_EQ(got_names, names);
  EXPECT_EQ(got_types, types);
  EXPECT_EQ(got_ports, ports);
  EXPECT_EQ(got_letters, letters);
  // 14 specified variables, one per missing equation.
  EXPECT_EQ(std::count(letters.begin(), letters.end(), 'N'), 96 - 82);

  const std::vector<std::string> eqns = {
      "Refl mass", "Refl moles", "Refl temperature", "Refl pressure", "Refl molar enthalpy",
      "Refl molar volume", "Refl CH4", "Refl C2H6", "Refl ratio external", "Refl ratio internal",
      "Ldrw 1 mass", "Ldrw 1 temperature"};
  // eqn_name is 1-based, hence k + 1; streaming k names the entry that failed.
  for (std::size_t k = 0; k < eqns.size(); ++k) EXPECT_EQ(eqn_name(b, k + 1), eqns[k]) << k;
  EXPECT_EQ(eqn_name(b, 25), "Tr 3 pressure");
  EXPECT_EQ(eqn_name(b, 26), "Tr 1 V moles");
  // The expected text keeps the inner blanks between the component and "fug", so this also checks
  // the width of the name field.
  EXPECT_EQ(eqn_name(b, 33), "Tr 1 V CH4          fug");
  EXPECT_EQ(eqn_name(b, 44), "Tr 1 Vapor-Liquid equilibrium");
  // Equation 82 equals neqn, so the list must end with stage 3's equilibrium.
  EXPECT_EQ(eqn_name(b, 82), "Tr 3 Vapor-Liquid equilibrium");

  // Five ports, grouped, the zone's own index.
  EXPECT_EQ(rec::word(b, rec::kPortCount), 5);
  EXPECT_NE(rec::word(b, rec::kRowPtr), 0);
  EXPECT_EQ(rec::word(b, 22), 6);
  // Words 62 and 63 are expected to hold the block's own handle.
  EXPECT_EQ(rec::word(b, 62), b);
  EXPECT_EQ(rec::word(b, 63), b);
  EXPECT_EQ(rec::word(b, 64), 0);
  EXPECT_EQ(rec::word(b, 76), 0);
  // The block is released by hand because the fixture's teardown does not destroy it.
  kesttest::destroy_block(b);
}

}  // namespace

namespace {

// The end-to-end run: the worked example and a 30-stage column placed in a
// flowsheet, every request answered with flag 0, nothing left after destroy.
TEST_F(ColumnBlock, FlowsheetRunsBothColumns) {
  // The worked three-stage column runs next to a 30-stage, four-component column with two feeds
  // and liquid draws on stages 15 and 30.
  kesthost::ColumnArgs small = kesthost::column_make(worked());
  kesthost::ColumnDesc d;
  d.stages = 30;
  d.comp_ids = {1, 2, 3, 4};
  d.feeds = {{12, 1, 1}, {20, 1, 0}};
  d.coolers = {1};
  d.heaters = {30};
  d.vapour = {{1, 1}};
  d.liquid = {{15, 1}, {30, 1}};
  d.vap_budget = 1;
  d.liq_budget = 1;
  d.pressures = {1, 30};
  d.water = 0;
  kesthost::ColumnArgs large = kesthost::column_make(d);
  const int64_t b1 = kesttest::create_column(small);
  const int64_t b2 = kesttest::create_column(large);
  ASSERT_NE(b1, 0) << history() << err();
  ASSERT_NE(b2, 0) << history() << err();
  EXPECT_EQ(err(), "");
  kesthost::Flowsheet fs;
  fs.add(b1);
  fs.add(b2);
  // Both blocks must be added before place(), and place() must succeed before any request is sent.
  EXPECT_EQ(fs.place(), 0);
  // Each step goes to every block in this order, and each call must return 0.
  for (auto step : {kesthost::Step::PreSolve, kesthost::Step::Res, kesthost::Step::Jac,
                    kesthost::Step::Report})
    EXPECT_EQ(fs.request_all(step), 0);
  // The per-request log also catches an error flag set by a single block.
  for (const kesthost::StepRecord& r : fs.log()) EXPECT_EQ(r.error, 0);
  fs.destroy_blocks();
}

}  // namespace
