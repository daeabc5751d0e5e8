// The staged column made by host code: the worked example's structure, the
// record it keeps, and destruction.
#include <gtest/gtest.h>

#include <string>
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

class ColumnBlock : public ColumnTest {};

// Components methane and ethane: the host abbreviates them CH4 and C2H6.
TEST_F(ColumnBlock, WorkedExampleVariablesEquationsPortsAndLetters) {
  kesthost::ColumnArgs a = kesthost::column_make(worked());
  ASSERT_EQ(a.nvar, 96);
  ASSERT_EQ(a.neqn, 82);
  const int64_t b = kesttest::create_column(a);
  ASSERT_NE(b, 0) << history() << err();
  EXPECT_EQ(a.nvar_copy1, 96);
  EXPECT_EQ(a.nvar_copy2, 96);
  EXPECT_EQ(err(), "");  // no warning, no count box

  struct Row {
    int64_t pos;
    const char* name;
    int64_t type, port;
    char letter;
  };
  const Row rows[] = {
      {1, "FEED_2_MOLES", 11, 101, 'N'},     {2, "FEED_2_TEMP", 22, 101, 'N'},
      {3, "FEED_2_PRES", 20, 101, 'N'},      {4, "FEED_2_ENTH", 39, 101, 'N'},
      {5, "FEED_2_MVOL", 43, 101, 'N'},      {6, "FEED_2_CH4", 85, 101, 'N'},
      {7, "FEED_2_C2H6", 85, 101, 'N'},        {8, "REFL_MASS", 10, 0, 'B'},
      {9, "REFL_MOLES", 11, -104, 'B'},      {15, "REFL_C2H6", 85, -104, 'B'},
      {16, "REFL_SUBCOOLING", 31, 0, 'N'},   {17, "REFL_RATIO_EXTERNAL", 44, 0, 'N'},
      {18, "REFL_RATIO_INTERNAL", 44, 0, 'B'}, {19, "LDRW_1_MASS", 10, 0, 'B'},
      {20, "LDRW_1_MOLES", 11, -102, 'N'},   {26, "LDRW_1_C2H6", 85, -102, 'B'},
      {27, "LDRW_3_MASS", 10, 0, 'B'},       {28, "LDRW_3_MOLES", 11, -103, 'B'},
      {34, "LDRW_3_C2H6", 85, -103, 'B'},      {35, "TR_1_PRES", 20, 5, 'N'},
      {36, "TR_3_PRES", 20, 0, 'B'},         {37, "TR_1_3_DP", 75, 0, 'N'},
      {38, "TR_1_COOLER", 13, 0, 'B'},       {39, "TR_3_HEATER", 13, 0, 'B'},
      {40, "TR_1_VAPOR_FRACTION", 44, 0, 'B'}, {41, "TR_1_V_MOLES", 11, 0, 'N'},
      {46, "TR_1_V_C2H6", 85, 0, 'B'},         {47, "TR_1_V_SUM", 44, 0, 'B'},
      {48, "TR_1_V_CH4_FUG", 44, 0, 'B'},     {50, "TR_1_L_MOLES", 11, 0, 'B'},
      {58, "TR_1_L_C2H6_FUG", 44, 0, 'B'},     {59, "TR_2_VAPOR_FRACTION", 44, 0, 'B'},
      {78, "TR_3_VAPOR_FRACTION", 44, 0, 'B'}, {88, "TR_3_L_MOLES", 11, 0, 'N'},
      {96, "TR_3_L_C2H6_FUG", 44, 0, 'B'},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(var_name(b, r.pos), r.name) << r.pos;
    EXPECT_EQ(type(b, r.pos), r.type) << r.pos;
    EXPECT_EQ(port(b, r.pos), r.port) << r.pos;
    EXPECT_EQ(letter(b, r.pos), r.letter) << r.pos;
  }
  // 14 specified variables, one per missing equation.
  int64_t specified = 0;
  for (int64_t k = 1; k <= 96; ++k) specified += letter(b, k) == 'N' ? 1 : 0;
  EXPECT_EQ(specified, 96 - 82);

  const std::vector<std::string> eqns = {
      "Refl mass", "Refl moles", "Refl temperature", "Refl pressure", "Refl molar enthalpy",
      "Refl molar volume", "Refl CH4", "Refl C2H6", "Refl ratio external", "Refl ratio internal",
      "Ldrw 1 mass", "Ldrw 1 temperature"};
  for (std::size_t k = 0; k < eqns.size(); ++k) EXPECT_EQ(eqn_name(b, k + 1), eqns[k]) << k;
  EXPECT_EQ(eqn_name(b, 25), "Tr 3 pressure");
  EXPECT_EQ(eqn_name(b, 26), "Tr 1 V moles");
  EXPECT_EQ(eqn_name(b, 33), "Tr 1 V CH4          fug");
  EXPECT_EQ(eqn_name(b, 44), "Tr 1 Vapor-Liquid equilibrium");
  EXPECT_EQ(eqn_name(b, 82), "Tr 3 Vapor-Liquid equilibrium");

  // Five ports, grouped, the zone's own index.
  EXPECT_EQ(rec::word(b, rec::kPortCount), 5);
  EXPECT_NE(rec::word(b, rec::kRowPtr), 0);
  EXPECT_EQ(rec::word(b, 22), 6);
  EXPECT_EQ(rec::word(b, 62), b);
  EXPECT_EQ(rec::word(b, 63), b);
  EXPECT_EQ(rec::word(b, 64), 0);
  EXPECT_EQ(rec::word(b, 76), 0);
  kesttest::destroy_block(b);
}

}  // namespace

namespace {

// The end-to-end run: the worked example and a 30-stage column placed in a
// flowsheet, every request answered with flag 0, nothing left after destroy.
TEST_F(ColumnBlock, FlowsheetRunsBothColumns) {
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
  EXPECT_EQ(fs.place(), 0);
  for (auto step : {kesthost::Step::PreSolve, kesthost::Step::Res, kesthost::Step::Jac,
                    kesthost::Step::Report})
    EXPECT_EQ(fs.request_all(step), 0);
  for (const kesthost::StepRecord& r : fs.log()) EXPECT_EQ(r.error, 0);
  fs.destroy_blocks();
}

}  // namespace
