// The pieces the equilibrium formulations share: name forms, the range, the
// key, the record-word override; and a names-only build.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "models/flash/flash_equilibrium.h"
#include "std_support.h"

namespace kest::test {
namespace {

using namespace kest::flash::eq;

TEST(FlashEquilibriumNames, FormsOfFlashAndPhaseNames) {
  // Fixed-width texts end at their first NUL and lose trailing blanks; phase
  // names are trimmed on both sides and cut at 48.
  const char flash[] = "  F1  \0garbage";
  EXPECT_EQ(FlashNames(flash, sizeof flash - 1)("water fraction"), "F1 water fraction");
  EXPECT_EQ(FlashNames("      ", 6)("water fraction"), "water fraction");
  const char buffer[] = "  VAP \0XX";
  const PhaseNames vap(buffer, sizeof buffer - 1);
  EXPECT_EQ(vap("sum"), "VAP sum");
  EXPECT_EQ(vap.fugacity_variable("ORTHO-DIMETHYLBENZENE"), "VAP ORTHO-DIMETHYLBENZENE fug");
  EXPECT_EQ(vap.fugacity_equation("ORTHO-DIMETHYLBENZENE"), "VAP ORTHO-DIMETH fug");
  EXPECT_EQ(vap.fugacity_equation("H2O"), "VAP H2O          fug");
  EXPECT_EQ(vap.component_equation("H2O"), "VAP H2O" + std::string(29, ' '));
  // The buffer as handed in (up to its NUL), for the stream-variable names.
  EXPECT_EQ(std::string(vap.buffer(), 48), "  VAP" + std::string(43, ' '));
  const PhaseNames blank("", 0);
  EXPECT_EQ(blank("MOLE_RATE"), " MOLE_RATE");
  const std::string long_name(60, 'L');
  EXPECT_EQ(PhaseNames(long_name.data(), 60)("sum"), std::string(48, 'L') + " sum");
}

TEST(FlashEquilibriumRange, ThermoWordsOptionFourAndSides) {
  struct Row {
    int64_t opt4, w13, w14, n;
    int64_t first, last;
    const char* sides;
  };
  const Row rows[] = {{0, -1, -1, 3, 1, -1, "AAA"},  {3, -1, -1, 3, 1, 3, "III"},
                      {0, 2, 2, 3, 2, 2, "BIA"},     {0, 0, 9, 3, 1, 3, "III"},
                      {0, 3, 1, 4, 3, 1, "BBAA"},    {4, 2, 3, 3, 2, 3, "BII"}};
  for (const Row& r : rows) {
    int64_t thermo[100] = {};
    thermo[12] = r.w13;
    thermo[13] = r.w14;
    const EquilibriumRange range = equilibrium_range(thermo, r.opt4, r.n);
    SCOPED_TRACE(r.sides);
    EXPECT_EQ(range.first, r.first);
    EXPECT_EQ(range.last, r.last);
    std::string sides;
    for (int64_t i = 1; i <= r.n; ++i) {
      const Side s = range.side(i);
      sides += s == Side::Below ? 'B' : (s == Side::Inside ? 'I' : 'A');
    }
    EXPECT_EQ(sides, r.sides);
  }
  EXPECT_EQ(key_component(-3), 3);
  EXPECT_EQ(key_component(0), 0);
}

TEST(FlashEquilibriumOverride, RecordWordComesBackOnEveryWayOut) {
  int64_t rec[20] = {};
  rec[13] = 7;
  {
    const RecordWordOverride o(rec, 14, 5);
    EXPECT_EQ(rec[13], 5);
  }
  EXPECT_EQ(rec[13], 7);
  try {
    const RecordWordOverride o(rec, 14, 5);
    throw std::runtime_error("submodel failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(rec[13], 7);
  const RecordWordOverride none(nullptr, 14, 5);  // no record: nothing to do
}

class StdNamesOnly : public StdFlashTest {};

// A negative equation counter asks for names only: the variables are named,
// no equation, non-zero or submodel call is made and the counters stay.
TEST_F(StdNamesOnly, NegativeEquationCounterNamesVariablesOnly) {
  for (int64_t phase : {0, -1, 3}) {
    SCOPED_TRACE(phase);
    FlashConfig c = config(phase, phase == -1 ? kWaterIndex : 0);
    c.neqn_start = -1;
    kesthost::submodel_log_clear();
    const FlashResult r = run_flash(c);
    ASSERT_TRUE(r.check_ok) << r.messages;
    EXPECT_EQ(r.neqn, -1);
    EXPECT_EQ(r.nnz, 0);
    EXPECT_TRUE(kesthost::submodel_log().empty());
    EXPECT_NE(r.var("LIQ sum"), 0);
  }
}

}  // namespace
}  // namespace kest::test
