/*
 * Exercises the configuration-file reader through a test model's reader and checks both the filled
 * TestItems and the host's error text, byte for byte. Each Frame test starts with the error text
 * cleared and only METHANE, WATER and PROPANE selected, so names such as FOO and NOPE count as
 * unknown components. SetUp copies the fixtures into a short scratch tree before any read. The
 * expected error text is assembled from head, box and kFoot in the order the reader reports
 * errors. TearDown selects all components again and fails the test if any configuration unit is
 * still open.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "host/kesthost_test.h"
#include "host/tavsolv.h"
#include "host/wikest.h"
#include "kesttext/fixed_text.h"
#include "support/cfg_test_reader.h"
#include "support/temp_tree.h"

namespace {

using kesttest::TestItems;

// Source-tree fixture directory holding the GOOD, ERRORS, DUP and MISSING cases; SetUp copies all
// of it into the scratch tree, and the tests read only from that copy.
const std::string kFixtures = std::string(KEST_SOURCE_DIR) + "/tests/models/streams/fixtures/";

// Top border, a blank line, then the verb and the quoted model name; head("Opening", "MISSING")
// yields the line ending in Opening "MISSING" configuration file. Opening and closing failures are
// a bare head plus kFoot, with no reasons.
std::string head(const char* verb, const char* model) {
  return std::string("\n     +---------------------- ERROR ---------------------+\n\n       ") + verb +
         " \"" + model + "\" configuration file.\n";
}
const std::string kFoot = "\n     +--------------------------------------------------+\n";

// Builds a Reading box: head, one blank line, each reason on its own line after five blanks, then
// kFoot. The reasons keep their own two leading blanks and any trailing blank, because the
// reader's text is compared exactly.
std::string box(const char* model, std::initializer_list<const char*> reasons) {
  std::string s = head("Reading", model) + "\n";
  for (const char* r : reasons) s += std::string("     ") + r + "\n";
  return s + kFoot;
}

class Frame : public ::testing::Test {
 protected:
  void SetUp() override {
    // Cleared first so err() holds only the boxes written by the current test.
    kesthost::config_err_clear();
    ASSERT_TRUE(kesthost::components_use({"METHANE", "WATER", "PROPANE"}));
    // Directories are 48 characters: the fixtures are read from a short scratch copy.
    std::filesystem::copy(kFixtures, fixtures_.root(), std::filesystem::copy_options::recursive);
  }
  // Runs after every test, so a read that leaves a unit open on an error path fails the test that
  // did it.
  void TearDown() override {
    kesthost::components_use_all();
    EXPECT_EQ(kesthost::config_open_units(), 0);
  }
  // Pass 2 is the full read; tests pass 1 only to check what is skipped. Both the standard and the
  // error unit are unit 3.
  void read(TestItems& t, const std::string& dir, const std::string& model, int64_t pass = 2) {
    kesttest::read_test_cfg(t, dir, model, pass, SARQ_INT("STD", 3), SARQ_INT("ERR", 3));
  }
  static std::string err() { return kesthost::config_err_text(); }
  std::string fixtures() const { return fixtures_.dir(); }

  kesttest::TempTree fixtures_;
};

// The GOOD fixture has one statement of each kind and must read with no error and no box. The
// after-file check runs exactly once.
TEST_F(Frame, ReadsEveryKindOfStatement) {
  TestItems t;
  read(t, fixtures(), "GOOD");
  EXPECT_EQ(t.errors, 0);
  EXPECT_EQ(err(), "");
  EXPECT_EQ(kest::text::str(t.title, 80), "Frame fixture");
  EXPECT_TRUE(t.flag);  // YELLOW: only the first letter counts
  EXPECT_EQ(t.method, "GAUS");
  EXPECT_EQ(t.size, 3);
  EXPECT_DOUBLE_EQ(t.temperature, 150.0);
  int64_t st = 0, kgh = 0, lbft3 = 0;
  char work[16];
  // Unit codes are taken from SARQ_EUCDEF on the same texts rather than written as numbers; 4 and
  // 6 are the lengths of "KG/H" and "LB/FT3", and 16 is the size of work.
  SARQ_EUCDEF("KG/H", work, kgh, st, 4, 16);
  SARQ_EUCDEF("LB/FT3", work, lbft3, st, 6, 16);
  EXPECT_EQ(t.mass_unit, kgh);
  EXPECT_EQ(t.density_unit, lbft3);
  ASSERT_EQ(t.name_count, 3);
  EXPECT_EQ((std::vector<int64_t>(t.ids, t.ids + 3)), (std::vector<int64_t>{1, 2, 3}));
  ASSERT_EQ(t.value_count, 3);
  EXPECT_DOUBLE_EQ(t.values[2], -30.0);
  EXPECT_EQ(t.options[6], 2);
  EXPECT_EQ(t.thermo[0], 2);
  EXPECT_EQ(t.thermo[1], -1);  // preset
  EXPECT_EQ(t.after_file_calls, 1);
}

// Pass 1 sets the size, reads the name list and checks the model type, but ignores the unknown
// statement, the bad FLAG option and component lookup. The second read over the same items reports
// 4 errors (type, unknown statement, FLAG option, NOPE), not 1 + 4, so the count is not carried
// over between reads.
TEST_F(Frame, PassOneReadsSizesOnlyAndIsSilentAboutUnknownStatements) {
  kesttest::TempTree tree;
  tree.write("P.CFG", "MODEL TYPE = PUMP\nNO SUCH THING = 1\nFLAG OPTION = OK\nNUMBER OF ITEMS = 4\n"
                      "COMPONENTS = METHANE NOPE\n");
  TestItems t;
  read(t, tree.dir(), "P", 1);
  EXPECT_EQ(t.size, 4);
  EXPECT_EQ(t.name_count, 2);  // lists are read in every pass ...
  EXPECT_EQ(t.ids[1], 0);      // ... components looked up only in pass 2
  EXPECT_EQ(t.errors, 1);      // the model type is checked in every pass
  const std::string type_box = box("P", {"  The model type is specified as \"PUMP\" ",
                                         "  but a TEST model was called."});
  EXPECT_EQ(err(), type_box);
  kesthost::config_err_clear();
  read(t, tree.dir(), "P", 2);
  EXPECT_EQ(t.errors, 4);
}

// A reader that hands unknown statements over in pass 1 too, with a model
// type prefix ending in a blank: the bare word is a whole value, a longer
// word is another type.
TEST_F(Frame, UnknownStatementsInPassOneAndPrefixesEndingInABlank) {
  // Starts from a copy of the test reader's description. Pass 1 hands unknown statements over as
  // well, so both passes must produce the same boxes. "te" and "  Te st" match the prefix "TE "
  // and draw only the unknown-statement box. "TEST" has no blank after "TE", so it is rejected as
  // another model type.
  kest::cfg::Description d = kesttest::test_reader::description();
  d.unknown_in_pass1 = true;
  d.type_prefixes = {"TE "};
  kesttest::TempTree tree;
  const std::string unknown =
      box("U", {"  Invalid keywords identified on line      2", "  in field \"NO SUCH THING = 1\"",
                "  Check the SARQ manual for valid keywords."});
  struct Case {
    const char* type;
    std::string boxes;
  };
  const Case cases[] = {
      {"te", unknown},
      {"  Te st", unknown},
      {"TEST", box("U", {"  The model type is specified as \"TEST\" ", "  but a TEST model was called."}) +
                   unknown},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    tree.write("U.CFG", std::string("MODEL TYPE = ") + c.type + "\nNO SUCH THING = 1\n");
    for (int64_t pass : {1, 2}) {
      kesthost::config_err_clear();
      TestItems t;
      kesttest::read_test_cfg(t, tree.dir(), "U", pass, SARQ_INT("STD", 3), SARQ_INT("ERR", 3), &d);
      EXPECT_EQ(err(), c.boxes) << "pass " << pass;
    }
  }
}

// The ERRORS fixture has five faulty statements, and the boxes must appear in file order. The
// unknown-keyword box quotes its field without a trailing period, while the FLAG and unit boxes
// end theirs with one. A rejected FLAG leaves flag false, and a rejected unit leaves mass_unit at
// 0.
TEST_F(Frame, BoxesOfEachStatementErrorByteForByte) {
  TestItems t;
  read(t, fixtures(), "ERRORS");
  EXPECT_EQ(t.errors, 5);
  EXPECT_FALSE(t.flag);  // left as it was
  EXPECT_EQ(t.mass_unit, 0);
  const std::string want =
      box("ERRORS", {"  The model type is specified as \"PUMP\" ", "  but a TEST model was called."}) +
      box("ERRORS", {"  Invalid FLAG option on line      2", "  in field \"FLAG OPTION = OK\".",
                     "  Valid options are YES or NO."}) +
      box("ERRORS", {"  Invalid keywords identified on line      3",
                     "  in field \"TEMPERATURE SCALE = 5\"",
                     "  Check the SARQ manual for valid keywords."}) +
      box("ERRORS", {"  Invalid component name \"FOO\" specified.",
                     "  Check the SARQ property file for valid components ",
                     "  and correct spellings."}) +
      box("ERRORS", {"  Invalid MASS FLOW UNITS specified on line      5",
                     "  in field \"MASS FLOW UNITS = CFM\".",
                     "  Check the SARQ manual for valid units."});
  EXPECT_EQ(err(), want);
}

TEST_F(Frame, DuplicateComponentsInTwoAndFourColumns) {
  // dup_width sets the width of the component indices in the duplicate message. The same DUP
  // fixture is read at widths 2 and 4, and both times it gives two boxes.
  for (int width : {2, 4}) {
    kesthost::config_err_clear();
    TestItems t;
    t.dup_width = width;
    read(t, fixtures(), "DUP");
    EXPECT_EQ(t.errors, 2);
    const std::string i1 = kest::text::int_field(1, width), i2 = kest::text::int_field(2, width),
                      i3 = kest::text::int_field(3, width);
    const std::string l1 = "  as components " + i1 + " and " + i2 + ".";
    const std::string l2 = "  as components " + i2 + " and " + i3 + ".";
    EXPECT_EQ(err(), box("DUP", {"  Component \"WATER\" specified more than once ", l1.c_str()}) +
                         box("DUP", {"  Component \"H2O\" specified more than once ", l2.c_str()}));
  }
}

// A missing file gives one error and a bare Opening box, and the after-file checks are skipped.
// With the next close forced to fail, the otherwise clean GOOD read reports just a Closing box and
// a single error.
TEST_F(Frame, OpeningAndClosingFailures) {
  TestItems t;
  read(t, fixtures(), "MISSING");
  EXPECT_EQ(t.errors, 1);
  EXPECT_EQ(t.after_file_calls, 0);  // no end-of-file checks without a file
  EXPECT_EQ(err(), head("Opening", "MISSING") + kFoot);

  kesthost::config_err_clear();
  kesthost::config_fail_next_close();
  TestItems c;
  read(c, fixtures(), "GOOD");
  EXPECT_EQ(c.errors, 1);  // a close failure alone fails the read
  EXPECT_EQ(err(), head("Closing", "GOOD") + kFoot);
}

TEST_F(Frame, DirectoryNamingTheFileOrEndingInASeparator) {
  // Directories are 48 characters: a short scratch tree holds the file.
  kesttest::TempTree tree;
  // The file exists only as m/a.cfg. The cases check which forms of the directory text reach it.
  tree.write("m/a.cfg", "NUMBER OF ITEMS = 1\n");
  const std::string dir = tree.root().string() + "/m";
  struct Case {
    std::string directory;
    std::string model;
    int64_t errors;
  };
  const Case cases[] = {
      {dir + "/A.CFG", "WHATEVER", 0},          // the directory text is the file's path
      {dir + "\\", "A", 0},                     // backslash ends a directory too
      {dir, "A", 1},                            // no separator: a path, and not a file
  };
  for (const auto& c : cases) {
    TestItems t;
    read(t, c.directory, c.model);
    EXPECT_EQ(t.errors, c.errors) << c.directory;
  }
}

// At 100 unknown statements the read goes on to the final NUMBER OF ITEMS and the size is 9. At
// 101 it stops after the 101st error, the size stays 0, and the after-file check still runs once
// in both cases.
TEST_F(Frame, HundredErrorsGoOnAndTheHundredAndFirstStops) {
  for (int bad : {100, 101}) {
    kesttest::TempTree tree;
    std::string text;
    for (int k = 0; k < bad; ++k) text += "UNKNOWN STATEMENT = " + std::to_string(k) + "\n";
    text += "NUMBER OF ITEMS = 9\n";
    tree.write("M.CFG", text);
    TestItems t;
    read(t, tree.dir(), "M");
    EXPECT_EQ(t.errors, bad);
    EXPECT_EQ(t.size, bad == 100 ? 9 : 0) << bad;
    EXPECT_EQ(t.after_file_calls, 1);
  }
}

// The 99 unknown statements plus NOPE1 make 100 errors, and NOPE1 still gets its box. NOPE2 is the
// 101st error: it is counted without a box and the read stops, so NOPE3 and NUMBER OF ITEMS are
// never reached.
TEST_F(Frame, ComponentStatusBeyondTheLimitStopsMidList) {
  kesttest::TempTree tree;
  std::string text;
  for (int k = 0; k < 99; ++k) text += "UNKNOWN = " + std::to_string(k) + "\n";
  text += "COMPONENTS = METHANE NOPE1 NOPE2 NOPE3\nNUMBER OF ITEMS = 9\n";
  tree.write("C.CFG", text);
  TestItems t;
  read(t, tree.dir(), "C");
  EXPECT_EQ(t.errors, 101);
  EXPECT_EQ(t.ids[3], 0);  // NOPE3 never looked up
  EXPECT_EQ(t.size, 0);
  const std::string e = err();
  EXPECT_NE(e.find("\"NOPE1\""), std::string::npos);
  EXPECT_EQ(e.find("\"NOPE2\""), std::string::npos);  // the 101st error has no box
}

TEST_F(Frame, RowsNeedingBlankWordsRejectLongerStatements) {
  kesttest::TempTree tree;
  // (TEMPERATURE UNIT would be taken by the host's thermodynamic statements.)
  tree.write("R.CFG", "TEMPERATURE = 5\nTEMPERATURE RISE = 7\nNUMBER OF ITEMS EXTRA = 2\n");
  TestItems t;
  read(t, tree.dir(), "R");
  EXPECT_DOUBLE_EQ(t.temperature, 5.0);
  EXPECT_EQ(t.size, 2);  // a three-word row accepts any fourth word
  EXPECT_EQ(t.errors, 1);
  EXPECT_NE(err().find("Invalid keywords identified on line      2"), std::string::npos);
}

// Each failure adds a history entry: "!! name:" on one line, then the message indented three
// blanks. Passing true gives the lower-case message.
TEST(CreateReport, HistoryLines) {
  kesthost::history_clear();
  kest::cfg::report_read_failure("nuv_anlzr_create_cfg");
  kest::cfg::report_read_failure("nuv_msrc_create_cfg", true);
  EXPECT_EQ(kesthost::history_text(),
            "!! nuv_anlzr_create_cfg:\n   Error while reading the CFG file.\n"
            "!! nuv_msrc_create_cfg:\n   error while reading the cfg file.\n");
}

}  // namespace
