// The tray pressure-drop configuration file: statements to items, unit codes
// and boxes.
#include <cmath>
#include <string>

#include "models/column/tradp_fixture.h"

namespace kesttest {
namespace {

// Metres in one foot. Metric inputs are divided by it, or by its square for areas, because length
// items end in feet and area items in square feet.
constexpr double kFt = 0.3048;

class TradpReader : public TradpTest {
 protected:
  // pass is handed to TradpItems::read unchanged, and callers here keep it at 2.
  TradpItems read(const std::string& text, int64_t pass = 2) {
    // Each call overwrites the same TDP.CFG, so a case never sees an earlier case's statements.
    tree_.write("TDP.CFG", "MODEL TYPE = TRAY DP\nTRAY TYPE = VALVE\n" + text);
    TradpItems it;
    it.read(tree_.dir(), "TDP", pass);
    return it;
  }
};

// One statement: the item it sets, the value and unit code it ends with and
// the error count.
struct UnitCase {
  const char* statement;
  int item;
  double value;
  const char* code;
  // Expected error count: 0 for a clean statement, 2 when a unit of the wrong class is given.
  int64_t errors;
};

TEST_F(TradpReader, NumbersWithUnitsEndInInternalUnits) {
  // Each metric value is converted to the item's internal unit, for example 3 IN is 3 / 12 = 0.25
  // FT and 304.8 MM is 0.3048 M, which is 1 FT.
  const UnitCase cases[] = {
      {"TRAY DIAMETER = 1.5", 14, 1.5, "FT", 0},
      {"TRAY DIAMETER (M) = 1.5", 14, 1.5 / kFt, "FT", 0},
      {"WEIR HEIGHT (IN) = 3", 16, 0.25, "FT", 0},
      {"MEAN FLOW PATH (MM) = 304.8", 15, 1.0, "FT", 0},
      {"ACTIVE AREA = 3", 22, 3.0, "FT2", 0},
      {"HOLE AREA (M2) = 1", 19, 1.0 / (kFt * kFt), "FT2", 0},
      {"VALVE MASS (KG) = 1", 23, 1.0 / 0.45359237, "LB", 0},
      {"DOWNCOMER AREA (M2) = 2", 35, 2.0 / (kFt * kFt), "FT2", 0},
      // A unit of another class: one box, counted twice (the reader and the
      // host's failed conversion); the value is kept as read.
      {"TRAY DIAMETER (FT2) = 1.5", 14, 1.5, "FT", 2},
  };
  for (const UnitCase& c : cases) {
    SCOPED_TRACE(c.statement);
    // Reset before every case so the empty-message check below sees nothing left from the previous
    // statement.
    kesthost::units_clear();
    TradpItems it = read(std::string(c.statement) + "\n");
    // The tolerance is relative, so the same check works for values near 1 and for values near 10.
    EXPECT_NEAR(it.item(c.item), c.value, 1e-12 * c.value);
    // The stored unit code is always the internal one, even when the statement named M, IN or KG.
    EXPECT_EQ(it.unit_code(c.item), unit_code(c.code));
    EXPECT_EQ(it.errors, c.errors);
    const std::string e = err();
    if (c.errors == 0) {
      EXPECT_EQ(e, "");
    } else {
      EXPECT_NE(e.find("  Invalid keywords identified on line      3\n"), std::string::npos);
      EXPECT_NE(e.find("  in field \"" + std::string(c.statement) + "\"\n"), std::string::npos);
      // A second "Invalid keywords" would mean two boxes, yet the count is 2, so one box is
      // counted twice.
      EXPECT_EQ(e.find("Invalid keywords", e.find("Invalid keywords") + 1), std::string::npos);
    }
  }
  // Exactly: a value without unit is not taken through another unit.
  EXPECT_EQ(read("TRAY DIAMETER = 1.5\n").item(14), 1.5);
}

TEST_F(TradpReader, NumberBoxesNameTheLabel) {
  // Two values and a non-numeric word are both refused with the same reader box.
  for (const char* statement : {"WEIR HEIGHT = 1 2", "WEIR HEIGHT = abc"}) {
    SCOPED_TRACE(statement);
    kesthost::units_clear();
    // Cleared so the check on config_err_text below can only pass through this statement.
    kesthost::config_err_clear();
    const TradpItems it = read(std::string(statement) + "\n");
    // The host boxes the second value or the word, the reader its own.
    EXPECT_EQ(it.errors, 1);
    const std::string e = err();
    EXPECT_NE(e.find("     +---------------------- ERROR ---------------------+\n\n"
                     "       Reading \"TDP\" configuration file.\n\n"
                     "       Invalid number of \"WEIR HEIGHT\" values or non-numeric\n\n"
                     "       on line      3.  One numeric value expected.\n"),
              std::string::npos)
        << e;
    EXPECT_FALSE(kesthost::config_err_text().empty());
  }
  // A fractional pass count is also refused, and its box names the NUMBER OF PASSES label.
  TradpItems passes = read("NUMBER OF PASSES = 2.5\n");
  EXPECT_EQ(passes.errors, 1);
  EXPECT_NE(err().find("\"NUMBER OF PASSES\""), std::string::npos);
}

struct OptionCase {
  const char* statement;
  int64_t TradpItems::*item;
  int64_t value;
  int64_t errors;
};

TEST_F(TradpReader, OptionsDecodeOnTheirFirstLetters) {
  // Matching ignores case. SQUARE and RECTANGULAR both decode to 2, and RISER PATTERN sets the
  // same member as HOLE PATTERN. HEX leaves 0 with an error, while any DOWNCOMER CALC answer other
  // than Y or yes, or no answer at all, quietly gives 0.
  const OptionCase cases[] = {
      {"TRAY TYPE = bubble cap", &TradpItems::tray_type, 3, 0},
      {"TRAY TYPE = Sieve", &TradpItems::tray_type, 2, 0},
      {"HOLE PATTERN = SQUARE", &TradpItems::pattern, 2, 0},
      {"HOLE PATTERN = RECTANGULAR", &TradpItems::pattern, 2, 0},
      {"RISER PATTERN = TRIANGULAR", &TradpItems::pattern, 1, 0},
      {"HOLE PATTERN = HEX", &TradpItems::pattern, 0, 1},
      {"DOWNCOMER CALC = Y", &TradpItems::dcalc, 1, 0},
      {"DOWNCOMER CALC = yes", &TradpItems::dcalc, 1, 0},
      {"DOWNCOMER CALC = NO", &TradpItems::dcalc, 0, 0},
      {"DOWNCOMER CALC = maybe", &TradpItems::dcalc, 0, 0},
      {"DOWNCOMER CALC", &TradpItems::dcalc, 0, 0},
      {"HYDRAULIC GRADIENT CALC = NO", &TradpItems::gcalc, 0, 0},
  };
  for (const OptionCase& c : cases) {
    SCOPED_TRACE(c.statement);
    TradpItems it = read(std::string(c.statement) + "\n");
    // Pointer to member, so one loop can check tray_type, pattern, dcalc and gcalc.
    EXPECT_EQ(it.*c.item, c.value);
    EXPECT_EQ(it.errors, c.errors);
  }
  kesthost::units_clear();
  tree_.write("T2.CFG", "MODEL TYPE = TRAY DP\nTRAY TYPE = tunnel\n");
  TradpItems tunnel;
  tunnel.read(tree_.dir(), "T2");
  EXPECT_EQ(tunnel.errors, 1);
  // An unknown tray type leaves the member at 0 instead of choosing a type.
  EXPECT_EQ(tunnel.tray_type, 0);
  EXPECT_NE(err().find("       Invalid TRAY TYPE option on line      2.\n\n"
                       "       Valid option are VALVE, SIEVE or BUBBLE CAP.\n"),
            std::string::npos);
}

// Only bubble-cap trays get a hydraulic gradient by default, and an explicit NO still overrides
// that.
TEST_F(TradpReader, GradientDefaultFollowsTheTrayType) {
  const struct {
    const char* type_line;
    int64_t type, gradient;
  } cases[] = {{"TRAY TYPE = BUBBLE CAP\n", 3, 1},
               {"TRAY TYPE = VALVE\n", 1, 0},
               {"TRAY TYPE = SIEVE\n", 2, 0},
               // No TRAY TYPE: laid out as sieve trays, so no gradient.
               {"", 2, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type_line);
    // The model line reads only TRAY here, and no error is counted for it.
    tree_.write("G.CFG", std::string("MODEL TYPE = TRAY\n") + c.type_line);
    TradpItems it;
    it.read(tree_.dir(), "G");
    EXPECT_EQ(it.errors, 0);
    EXPECT_EQ(it.tray_type, c.type);
    EXPECT_EQ(it.gcalc, c.gradient);
  }
  TradpItems bubble_no = read("TRAY TYPE = BUBBLE CAP\nHYDRAULIC GRADIENT CALC = NO\n");
  EXPECT_EQ(bubble_no.gcalc, 0);
}

TEST_F(TradpReader, ComponentsAndTheirRepeats) {
  // ids holds each position's number in the component list, so ETHANE METHANE gives 2 then 1.
  TradpItems ok = read("STREAM COMPONENTS = ETHANE METHANE\n");
  EXPECT_EQ(ok.count, 2);
  EXPECT_EQ(ok.ids[0], 2);
  EXPECT_EQ(ok.ids[1], 1);
  EXPECT_EQ(ok.ids[2], 0);  // positions up to the maximum start at 0

  kesthost::units_clear();
  // Five known names, so ETHANE repeated at positions 2 and 5 is the only fault in the next file.
  ASSERT_TRUE(kesthost::components_use({"METHANE", "ETHANE", "PROPANE", "NBUTANE", "WATER"}));
  TradpItems twice = read("STREAM COMPONENTS = METHANE ETHANE PROPANE NBUTANE ETHANE\n");
  EXPECT_EQ(twice.errors, 1);
  EXPECT_NE(err().find("       Component \"ETHANE\" specified more than once \n"
                       "       as components  2 and  5.\n"),
            std::string::npos)
      << err();

  // After an earlier error no repeat is looked for.
  kesthost::units_clear();
  // The bad WEIR HEIGHT is the single error, and the METHANE repeat goes unreported.
  TradpItems earlier = read("WEIR HEIGHT = x\nSTREAM COMPONENTS = METHANE METHANE\n");
  EXPECT_EQ(earlier.errors, 1);
  EXPECT_EQ(err().find("more than once"), std::string::npos);

  kesthost::units_clear();
  TradpItems unknown = read("STREAM COMPONENTS = METHANE UNOBTAINIUM\n");
  EXPECT_EQ(unknown.errors, 1);
  EXPECT_NE(err().find("       Invalid component name \"UNOBTAINIUM\" specified.\n"
                       "       Check the SARQ property file for valid components \n"
                       "       and correct spellings.\n"),
            std::string::npos);
}

TEST_F(TradpReader, ModelTypeAndUnknownStatementsQuoteTheLine) {
  tree_.write("MT.CFG", "MODEL TYPE = packed bed\nFROBNICATE = 3\nTITLE = Tray section\n");
  TradpItems it;
  it.read(tree_.dir(), "MT");
  EXPECT_EQ(it.errors, 2);
  const std::string e = err();
  EXPECT_NE(e.find("       The model type is specified as \"MODEL TYPE = packed bed\" \n"
                   "       but a TRAY DP model was called.\n"),
            std::string::npos);
  EXPECT_NE(e.find("       Invalid keywords identified on line      2\n"
                   "       in field \"FROBNICATE = 3\"\n"
                   "       Check the SARQ manual for valid keywords.\n"),
            std::string::npos);
  // The generic reader took the title.
  EXPECT_EQ(kest::text::str(it.title, 80), "Tray section");
}

TEST_F(TradpReader, ThermodynamicReaderIsAskedFirst) {
  // With this set, the thermodynamic reader claims the TITLE line first, so the tray reader never
  // stores it.
  kesthost::thermcfg_takes_title(true);
  TradpItems it = read("TITLE = Tray section\n");
  EXPECT_EQ(it.errors, 0);
  EXPECT_EQ(it.thermo[73], 3);  // the thermodynamic reader kept the line
  EXPECT_EQ(kest::text::str(it.title, 80), "");
  // The three options every tray block's properties need.
  EXPECT_EQ(it.thermo[70], 75);
  EXPECT_EQ(it.thermo[71], 1);
  EXPECT_EQ(it.thermo[72], 1);
}

// Without the file, only the opening error is counted, and every item keeps its preset: gcalc
// stays -1, values stay 0, and unit codes stay internal.
TEST_F(TradpReader, MissingFileLeavesDefaults) {
  TradpItems it;
  it.read(tree_.dir(), "NOFILE");
  EXPECT_EQ(it.errors, 1);
  EXPECT_NE(err().find("       Opening \"NOFILE\" configuration file.\n"), std::string::npos);
  EXPECT_EQ(it.gcalc, -1);
  EXPECT_EQ(it.tray_type, 0);
  EXPECT_EQ(it.item(14), 0.0);
  EXPECT_EQ(it.unit_code(22), unit_code("FT2"));
  EXPECT_EQ(it.unit_code(23), unit_code("LB"));
  // The generic reader's preset replaced the "FULL" set before it.
  EXPECT_EQ(kest::text::str(it.option_text, 8), "");
  // No configuration unit is left open after the failed open.
  EXPECT_EQ(kesthost::config_open_units(), 0);
}

// Reading stops once the error count passes 100, so the TRAY DIAMETER line after 120 bad lines is
// never reached.
TEST_F(TradpReader, TheHundredAndFirstErrorEndsTheLoop) {
  std::string text;
  for (int i = 0; i < 120; ++i) text += "WEIR HEIGHT = x\n";
  text += "TRAY DIAMETER = 7\n";
  TradpItems it = read(text);
  EXPECT_EQ(it.errors, 101);
  EXPECT_EQ(it.item(14), 0.0);  // never reached
  EXPECT_EQ(kesthost::config_open_units(), 0);
}

TEST_F(TradpReader, ConversionFactors) {
  TradpItems it = read("TRAY DIAMETER (M) = 2\n");
  ASSERT_EQ(it.errors, 0);
  // Short alias matching the factor indices used below.
  TradpItems& x = it;
  // Each unit against its own definition: 1, except the head in feet, whose
  // exponent 2 leaves one power of its scale.
  for (int k : {37, 38, 39, 41, 42, 43, 44, 45}) EXPECT_DOUBLE_EQ(x.factor(k), 1.0) << k;
  EXPECT_DOUBLE_EQ(x.factor(40), kFt);
  // Geometry: every code ended as its internal unit's.
  for (int k = 46; k <= 60; ++k) EXPECT_DOUBLE_EQ(x.factor(k), 1.0) << k;
  for (int k = 64; k <= 66; ++k) EXPECT_DOUBLE_EQ(x.factor(k), 1.0) << k;
  EXPECT_EQ(x.factor(61), 1.0);
  EXPECT_EQ(x.factor(62), 1.0);
  // GPM per FT3/H.
  EXPECT_NEAR(x.factor(63), 7.480519480519481 / 60.0, 1e-12);
}

}  // namespace
}  // namespace kesttest
