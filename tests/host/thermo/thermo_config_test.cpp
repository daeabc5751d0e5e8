/*
 * Tests the configuration-file handling of the thermo record, a 75-word array in which -1 marks a
 * word not yet set. SARQ_THERMCFG gets one parsed statement at a time through the thermcfg helper
 * and either takes it, storing a method, count, start-up value, property set or unit, or leaves it
 * for other readers. A bad value still counts as taken, raises the errors counter and appends a
 * boxed message to the host's error text. SARQ_THERMCHK then runs over a component list, filling
 * unset words, placing free water and reporting whether the setup holds. Each test clears the
 * error text first, so its checks see only its own messages.
 */
#include <gtest/gtest.h>

#include <array>

#include "host/kesthost_test.h"
#include "host/wikest.h"
#include "support/statements.h"

namespace {

// Inputs and outputs of one SARQ_THERMCHK call: words carries the given non-volatile count in and
// record words 13 and 14 out, free_water the request in and water's list position out, check 1 or
// 0 for the result.
struct Check {
  std::array<int64_t, 75> thermo;
  int64_t words[2] = {0, 0};
  int64_t free_water = 0;
  int64_t check = -9;
  int64_t errors = 0;

  // All 75 words start at -1, the unset mark that the check fills in.
  Check() { thermo.fill(-1); }
  void run(std::vector<int64_t> ids) {
    SARQ_THERMCHK("MIX1", "", static_cast<int64_t>(ids.size()), ids.data(), thermo.data(), 0,
                  free_water, words, check, 6, 7, errors, 4, 32);
  }
};

class ThermoCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    kesthost::config_err_clear();
    // Limits the components to four, so id 1 is METHANE, 2 WATER, 3 PROPANE and 4 NACL; TearDown
    // restores the full list for later tests.
    ASSERT_TRUE(kesthost::components_use({"METHANE", "WATER", "PROPANE", "NACL"}));
  }
  void TearDown() override { kesthost::components_use_all(); }
};

TEST_F(ThermoCheck, FillsUnsetWordsAndPlacesFreeWater) {
  Check c;
  c.thermo[0] = 7;  // a method the file gave stays
  c.words[0] = 1;   // one non-volatile component given
  c.free_water = 1;
  // Three ids with one non-volatile give word 14 the value 3 - 1 = 2, and free_water comes back as
  // 2, water's position in the list.
  c.run({1, 2, 4});  // water listed second
  EXPECT_EQ(c.thermo[0], 7);
  EXPECT_EQ(c.thermo[60], 1);
  EXPECT_EQ(c.thermo[12], 1);
  EXPECT_EQ(c.thermo[13], 2);  // 3 listed, 1 non-volatile
  EXPECT_EQ(c.thermo[1], -1);  // other words untouched
  EXPECT_EQ(c.free_water, 2);
  EXPECT_EQ(c.check, 1);
  EXPECT_EQ(c.errors, 0);
  EXPECT_EQ(kesthost::config_err_text(), "");

  Check plain;
  plain.thermo[12] = 3;
  plain.run({1, 3});
  // With no method set, word 1 becomes 2, the same code that "THERMO METHOD = ideal" stores in the
  // configuration tests.
  EXPECT_EQ(plain.thermo[0], 2);
  EXPECT_EQ(plain.thermo[12], 3);
  EXPECT_EQ(plain.thermo[13], 2);
  EXPECT_EQ(plain.free_water, 0);  // no free water asked: nothing looked up
  EXPECT_EQ(plain.check, 1);
  // The two words come back holding record words 13 and 14.
  EXPECT_EQ(c.words[0], 1);
  EXPECT_EQ(c.words[1], 2);
  EXPECT_EQ(plain.words[0], 3);
  EXPECT_EQ(plain.words[1], 2);
}

TEST_F(ThermoCheck, FreeWaterWithoutWaterIsAnError) {
  Check c;
  c.free_water = 1;
  // errors starts at 2 to show the call adds one to it; check becomes 0 and free_water keeps the
  // request of 1.
  c.errors = 2;
  c.run({1, 3});
  EXPECT_EQ(c.errors, 3);
  EXPECT_EQ(c.free_water, 1);
  EXPECT_EQ(c.check, 0);
  EXPECT_EQ(kesthost::config_err_text(),
            "\n     +---------------------- ERROR ---------------------+\n\n"
            "       Reading \"MIX1\" configuration file.\n\n"
            "       Free water is requested but WATER is not\n"
            "       in the component list.\n\n"
            "     +--------------------------------------------------+\n");
}

}  // namespace

namespace {

// Hands a statement to SARQ_THERMCFG as a three-word reader does; returns the
// taken flag.
int64_t thermcfg(const kesttest::Statement& s, std::array<int64_t, 75>& thermo, int64_t* words,
                 int64_t& errors) {
  char text[16];
  int64_t taken = 0;
  SARQ_THERMCFG("MIX1", taken, s.line, s.line_length, s.line_no, s.paren_first, s.paren_last,
                s.value_first, s.value_last, s.words, s.words + 4, s.words + 8, thermo.data(),
                words, text, 6, 7, errors, 4, 80, 4, 4, 4, 16);
  return taken;
}

TEST(ThermoConfig, TakesMethodAndComponentCounts) {
  kesthost::config_err_clear();
  kesttest::StatementFile f(
      "THERMO METHOD = ideal\n"
      "NONCONDENSABLE COMPONENTS = 2\n"
      "NONVOLATILE COMPONENTS = 1\n"
      "THERMO METHOD = SRK\n"
      "NONCONDENSABLE COMPONENTS = -1\n"
      "THERMO METHOD EXTRA = IDEAL\n"
      "NONCONDENSABLE = 1\n");
  std::array<int64_t, 75> thermo;
  thermo.fill(-1);
  int64_t words[2] = {0, 0};
  int64_t errors = 0;
  std::vector<int64_t> taken;
  for (int k = 0; k < 7; ++k) taken.push_back(thermcfg(f.next(3), thermo, words, errors));
  // The first five lines are taken, including the rejected SRK and -1, while "THERMO METHOD EXTRA"
  // and a bare "NONCONDENSABLE" match no keyword and are left for other readers.
  EXPECT_EQ(taken, (std::vector<int64_t>{1, 1, 1, 1, 1, 0, 0}));
  // The rejected SRK leaves ideal's code 2 in word 1, the rejected -1 leaves the 3 that the count
  // of 2 stored in word 13, and these two rejections make errors 2.
  EXPECT_EQ(thermo[0], 2);
  EXPECT_EQ(thermo[12], 3);
  EXPECT_EQ(words[0], 1);
  EXPECT_EQ(errors, 2);
  const std::string err = kesthost::config_err_text();
  EXPECT_NE(err.find("       Invalid THERMO METHOD on line      4\n"
                     "       in field \"THERMO METHOD = SRK\".\n"
                     "       Valid methods are IDEAL.\n"),
            std::string::npos);
}

// The start-up count and the property set a file gives land where the
// library's SARQ_THERMOP calls put them (words 71 and 74); a bad value is one
// error with its box and changes nothing.
TEST(ThermoConfig, InitializeAndThermoPropertiesStatements) {
  kesthost::config_err_clear();
  kesttest::StatementFile f(
      "INITIALIZE = 75\n"
      "THERMO PROPERTIES = Z, V, H, FUG\n"
      "INITIALIZE = many\n"
      "THERMO PROPERTIES = Z, COLOUR\n");
  std::array<int64_t, 75> thermo;
  thermo.fill(-1);
  int64_t words[2] = {0, 0};
  int64_t errors = 0;
  std::vector<int64_t> taken;
  for (int k = 0; k < 4; ++k) taken.push_back(thermcfg(f.next(3), thermo, words, errors));
  EXPECT_EQ(taken, (std::vector<int64_t>{1, 1, 1, 1}));
  // Word 71 holds the count 75 and word 74 a bit set, Z, V, H and FUG giving 1, 2, 4 and 8; the
  // bad "many" and the unknown COLOUR each add one error and change neither word.
  EXPECT_EQ(thermo[70], 75);
  EXPECT_EQ(thermo[73], 1 | 2 | 4 | 8);
  EXPECT_EQ(errors, 2);
  const std::string err = kesthost::config_err_text();
  EXPECT_NE(err.find("       Invalid INITIALIZE on line      3\n"
                     "       in field \"INITIALIZE = many\".\n"
                     "       The value must be a count of 0 or more.\n"),
            std::string::npos)
      << err;
  EXPECT_NE(err.find("       Invalid THERMO PROPERTIES on line      4\n"), std::string::npos);
}

// A configuration file's unit statements land where SARQ_THERMOP puts the
// library's defaults, through the same keywords and units.
TEST(ThermoConfig, UnitStatementsShareTheThermoOptionTable) {
  struct Case {
    const char* statement;
    int64_t taken;
    const char* keyword;  // as SARQ_THERMOP is called with it
    const char* unit;     // the unit the record word must then hold; null: error
  };
  // TEMPERATURE and MOLAR VOLUME reach the same keywords as TEMP and MOLA VOLU, and lower case,
  // padding blanks and a space in place of a hyphen still name the library's unit.
  const Case cases[] = {
      {"TEMP UNIT = c", 1, "TEMP UNIT", "C"},
      {"TEMPERATURE UNIT = R", 1, "TEMP UNIT", "R"},
      {"PRES UNIT =  bar  ", 1, "PRES UNIT", "BAR"},
      {"MOLAR VOLUME UNIT = FT3/LBMOL", 1, "MOLA VOLU UNIT", "FT3/LBMOL"},
      {"ENTH UNIT = BTU/LBMOL", 1, "ENTH UNIT", "BTU/LBMOL"},
      {"ENTR UNIT = J/KMOL K", 1, "ENTR UNIT", "J/KMOL-K"},
      {"TEMP UNIT = PA", 1, "TEMP UNIT", nullptr},     // a unit of another class
      {"PRES UNIT = FURLONG", 1, "PRES UNIT", nullptr},
      {"ENTH UNIT", 1, "ENTH UNIT", nullptr},          // no unit at all
      {"TEMP UNIT EXTRA = K", 0, "TEMP UNIT", nullptr},  // not a unit statement
      {"MOLA VOLU = M3/KMOL", 0, "MOLA VOLU UNIT", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    kesthost::config_err_clear();
    kesttest::StatementFile f(std::string(c.statement) + "\n");
    const kesttest::Statement s = f.next(3);
    std::array<int64_t, 75> from_file;
    from_file.fill(-1);
    // Both arrays start equal, so they stay equal only if the statement writes the same word with
    // the same code as SARQ_THERMOP.
    std::array<int64_t, 75> from_options = from_file;
    int64_t words[2] = {0, 0};
    int64_t errors = 0;
    const int64_t taken = thermcfg(s, from_file, words, errors);
    EXPECT_EQ(taken, c.taken);
    if (c.unit != nullptr) {
      int64_t zero = 0, work = 0, status = 0;
      const std::string unit(c.unit);
      // The last three arguments are the lengths of "T", the keyword and the unit.
      SARQ_THERMOP("T", zero, c.keyword, work, unit.data(), from_options.data(), status, 1,
                   static_cast<int64_t>(std::string(c.keyword).size()),
                   static_cast<int64_t>(unit.size()));
      ASSERT_EQ(status, 0);
      EXPECT_EQ(from_file, from_options);  // the same word, the same code
      EXPECT_EQ(errors, 0);
      EXPECT_EQ(kesthost::config_err_text(), "");
    } else {
      std::array<int64_t, 75> untouched;
      untouched.fill(-1);
      EXPECT_EQ(from_file, untouched);
      // A rejected unit statement is taken and adds one error with a message, while a statement
      // not taken leaves errors at 0 and the text empty.
      EXPECT_EQ(errors, c.taken);
      EXPECT_EQ(kesthost::config_err_text().empty(), c.taken == 0);
    }
  }
}

TEST(ThermoConfig, WrongUnitIsBoxedWithTheStatementsClass) {
  kesthost::config_err_clear();
  kesttest::StatementFile f("\nMOLA VOLU UNIT = K\n");
  const kesttest::Statement s = f.next(3);
  std::array<int64_t, 75> thermo;
  thermo.fill(-1);
  int64_t words[2] = {0, 0};
  int64_t errors = 4;
  EXPECT_EQ(thermcfg(s, thermo, words, errors), 1);
  EXPECT_EQ(errors, 5);
  EXPECT_EQ(kesthost::config_err_text(),
            "\n     +---------------------- ERROR ---------------------+\n\n"
            "       Reading \"MIX1\" configuration file.\n\n"
            "       Invalid MOLA VOLU UNIT on line      2\n"
            "       in field \"MOLA VOLU UNIT = K\".\n"
            "       The unit must be a molar volume unit.\n\n"
            "     +--------------------------------------------------+\n");
}

}  // namespace
