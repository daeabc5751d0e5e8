// The mixer's configuration file as the factory path reads it: what reaches
// the block record, and the exact boxes of every fault.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/kesthost_test.h"
#include "host/flowsheet.h"
#include "host/tavsolv.h"
#include "host/wikest.h"
#include "kestlink/kestblk.h"
#include "kestlink/record.h"
#include "support/mixer_block.h"

namespace {

namespace rec = kest::rec;
using kesthost::Store;

// One boxed reading error as the error channel receives it.
std::string box(const std::string& model, const std::vector<std::string>& reasons) {
  std::string s = "\n     +---------------------- ERROR ---------------------+\n\n       Reading \"" +
                  model + "\" configuration file.\n\n";
  for (const std::string& r : reasons) s += "     " + r + "\n";
  return s + "\n     +--------------------------------------------------+\n";
}

class MixerReader : public kesttest::MixerHostTest {
 protected:
  int64_t create(const std::string& model, const std::string& text) { return from_file(model, text); }
  static std::string err() { return kesthost::config_err_text(); }
  // Element i of the integer copy in model-zone word k, and its size.
  static int64_t copy_elem(int64_t b, int k, int64_t i) { return rec::ielem(rec::word(b, k), i); }
  static int64_t copy_size(int64_t b, int k) {
    return kesthost::store_allocation_size(Store::Int, rec::word(b, k));
  }
};

const char* kHead = "MODEL TYPE = MIXER\n";

// Files the reader rejects: exactly these boxes, in this order, and no block.
TEST_F(MixerReader, FaultsGiveTheirExactBoxesAndNoBlock) {
  struct Case {
    const char* model;
    std::string text;
    std::vector<std::vector<std::string>> boxes;
  };
  const std::string stream0 = "  The stream number specified (   0) ";
  const auto six = [](const std::string& first, const std::string& line, const std::string& stmt) {
    return std::vector<std::string>{first,
                                    "  on line " + line,
                                    "  in field \"" + stmt + "\".",
                                    "  for the mixer model is greater than the ",
                                    "  maximum number of streams (   1) ",
                                    "  Run REDIZIVI to increase the number of inlet streams."};
  };
  const Case cases[] = {
      {"NOINLETS", std::string(kHead) + "STREAM COMPONENTS = METHANE\n",
       {{"  The number of inlet streams specified (   0) ",
         "  for a mixer model is must be greater than 1."}}},
      // Only the first four letters of the value count, in both passes.
      {"WRONGTYPE", "MODEL TYPE = splitter\nINLET STREAMS = 1\nSTREAM COMPONENTS = METHANE\n",
       {{"  The model type is specified as \"SPLITTER\" ", "  but a MIXER model was called."},
        {"  The model type is specified as \"SPLITTER\" ", "  but a MIXER model was called."}}},
      {"STREAMZERO",
       std::string(kHead) + "INLET STREAMS = 1\nSTREAM 0 COMPONENTS = ETHANE\n"
                            "STREAM COMPONENTS = METHANE\n",
       {six(stream0, "     3", "STREAM 0 COMPONENTS = ETHANE")}},
      // A continued list of a stream number below 1: its continuation line is
      // taken with it (no invalid-keyword box for it), and the default list
      // read before keeps its count.
      {"STREAMNEG",
       std::string(kHead) + "INLET STREAMS = 1\nSTREAM COMPONENTS = METHANE\n"
                            "STREAM -1 COMPONENTS = ETHANE PROPANE &\n  NBUTANE WATER\n",
       {six("  The stream number specified (  -1) ", "     4",
            "STREAM -1 COMPONENTS = ETHANE PROPANE &")}},
      {"DUPLICATE", std::string(kHead) + "INLET STREAMS = 1\n"
                                         "STREAM COMPONENTS = METHANE ETHANE PROPANE ETHANE\n",
       {{"  Component \"ETHANE\" specified more than once ", "  as components    2 and    4."}}},
      {"INLETCOMP",
       std::string(kHead) + "INLET STREAMS = 2\nSTREAM 1 COMPONENTS = METHANE\n"
                            "STREAM 2 COMPONENTS = METHANE PROPANE\n"
                            "OUTLET STREAM COMPONENTS = METHANE\n",
       {{"  Component \"PROPANE\" is specified in stream   2", "  but not in the outlet stream."}}},
      {"NOINLETLIST",
       std::string(kHead) + "INLET STREAMS = 2\nSTREAM 1 COMPONENTS = METHANE\n"
                            "OUTLET STREAM COMPONENTS = METHANE\n",
       {{"  The Components for inlet stream  (   2) ", "  have not been specified."}}},
      // Without an outlet list the inlet's components are in no outlet.
      {"NOOUTLETLIST", std::string(kHead) + "INLET STREAMS = 1\nSTREAM 1 COMPONENTS = METHANE\n",
       {{"  The Components for the outlet stream  ", "  have not been specified."},
        {"  Component \"METHANE\" is specified in stream   1", "  but not in the outlet stream."}}},
      {"BADUNITS",
       std::string(kHead) + "INLET STREAMS = 1\nMASS FLOW UNITS = FT3/LBMOL\n"
                            "VOLUME FLOW UNITS = LB/H\nSTREAM COMPONENTS = METHANE\n",
       {{"  Invalid MASS FLOW UNITS specified on line      3",
         "  in field \"MASS FLOW UNITS = FT3/LBMOL\".", "  Check the SARQ manual for valid units."},
        {"  Invalid VOLUME FLOW UNITS specified on line      4",
         "  in field \"VOLUME FLOW UNITS = LB/H\".", "  Check the SARQ manual for valid units."}}},
      {"BADWORDS",
       std::string(kHead) + "INLET STREAMS = 1\nOUTLET PHASE = PLASMA\nFREE WATER PHASE = MAYBE\n"
                            "EXTENDED FLASH ALGORITHM = 2\nENTHALPY BALANCE = NONE\n"
                            "FOO BAR = 1\nSTREAM COMPONENTS = METHANE\n",
       {{"  Invalid OUTLET PHASE specification on line      3",
         "  in field \"OUTLET PHASE = PLASMA\".", "  Check the SARQ manual for valid options."},
        {"  Invalid FREE WATER PHASE option on line      4",
         "  in field \"FREE WATER PHASE = MAYBE\".", "  Valid options are YES or NO."},
        {"  Invalid EXTENDED FLASH ALGORITHM option on line      5",
         "  in field \"EXTENDED FLASH ALGORITHM = 2\".", "  Valid options are YES or NO."},
        {"  Invalid ENTHALPY BALANCE option on line      6",
         "  in field \"ENTHALPY BALANCE = NONE\".", "  Valid options are LOSS or GAIN."},
        {"  Invalid keywords identified on line      7", "  in field \"FOO BAR = 1\"",
         "  Check the SARQ manual for valid keywords."}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    kesthost::config_err_clear();
    kesthost::history_clear();
    EXPECT_EQ(create(c.model, c.text), 0);
    std::string expected;
    for (const auto& reasons : c.boxes) expected += box(c.model, reasons);
    EXPECT_EQ(err(), expected);
    EXPECT_NE(history().find("!! nuv_mixer_create_cfg:\n   Error while reading the CFG file.\n"),
              std::string::npos)
        << history();
  }
  EXPECT_EQ(kesthost::config_open_units(), 0);
}

// The component-load status is added as it comes: with a status of 5 the
// error count passes the limit of 100 at the 21st unknown name, which then
// gets no box and ends the reading; with 1 every unknown name is boxed. After
// an unknown name no list is searched for duplicates.
TEST_F(MixerReader, LoadStatusIsAddedAndStopsDuplicateSearches) {
  std::string text = std::string(kHead) + "INLET STREAMS = 1\n";
  for (int line = 0; line < 5; ++line) {
    text += "STREAM COMPONENTS =";
    for (int i = 1; i <= 5; ++i) text += " X" + std::to_string(5 * line + i);
    text += "\n";
  }
  text += "STREAM 1 COMPONENTS = METHANE METHANE\nOUTLET STREAM COMPONENTS = ETHANE ETHANE\n";
  const std::string invalid = "  Invalid component name \"";
  for (int64_t status : {1, 5}) {
    SCOPED_TRACE(status);
    kesthost::compload_unknown_status(status);
    kesthost::config_err_clear();
    EXPECT_EQ(create("LOADSTATUS", text), 0);
    int64_t boxes = 0;
    for (auto p = err().find(invalid); p != std::string::npos; p = err().find(invalid, p + 1))
      ++boxes;
    EXPECT_EQ(boxes, status == 1 ? 25 : 20);
    EXPECT_NE(err().find(invalid + "X20\" specified."), std::string::npos);
    EXPECT_EQ(err().find(invalid + "X21\" specified.") != std::string::npos, status == 1);
    EXPECT_EQ(err().find("specified more than once"), std::string::npos) << err();
  }
}

TEST_F(MixerReader, FlashWithOneInletTakesTheDefaultListTwice) {
  const int64_t b = create("FLASH", "MODEL TYPE = FLASH\nINLET STREAMS = 1\nOUTLET PHASE = VL\n"
                                    "STREAM COMPONENTS = METHANE ETHANE PROPANE\n");
  ASSERT_NE(b, 0) << history() << err();
  EXPECT_EQ(err(), "");
  EXPECT_EQ(rec::word(b, 65), 1);
  EXPECT_EQ(rec::word(b, 84), 1);
  ASSERT_EQ(copy_size(b, 66), 4);
  for (int64_t i : {1, 3}) EXPECT_EQ(copy_elem(b, 66, i), 3);
  for (int64_t i : {2, 4}) EXPECT_EQ(copy_elem(b, 66, i), 0);
  const int64_t limit = rec::word(b, 85);
  for (int64_t c = 1; c <= 3; ++c) {
    EXPECT_NE(copy_elem(b, 67, c), 0);
    EXPECT_EQ(copy_elem(b, 67, 2 * limit + c), copy_elem(b, 67, c));
  }
  kesttest::destroy_block(b);
}

// A stream number above the inlet count raises M: the outlet list moves to
// slot M + 1, the record keeps (M + 1) slots of counts and ids, and the block
// is built and evaluated on that layout.
TEST_F(MixerReader, StreamNumberAboveTheInletCount) {
  const int64_t b = create("MAXSTREAM", std::string(kHead) + "INLET STREAMS = 2\n"
                                        "OUTLET PHASE = VAPOR\n"
                                        "STREAM COMPONENTS = METHANE ETHANE\n"
                                        "STREAM 3 COMPONENTS = PROPANE NBUTANE WATER\n");
  ASSERT_NE(b, 0) << history() << err() << kesthost::unit_text(SARQ_INT("err", 3));
  EXPECT_EQ(err(), "");  // slot 3 is read but not checked against the outlet
  EXPECT_EQ(rec::word(b, 65), 2);
  EXPECT_EQ(rec::word(b, 84), 3);
  const int64_t limit = rec::word(b, 85);
  EXPECT_EQ(copy_size(b, 66), 2 * 4);
  EXPECT_EQ(copy_size(b, 67), limit * 2 * 4);
  const int64_t counts[] = {2, 0, 2, 0, 3, 0, 2, 0};
  for (int64_t i = 1; i <= 8; ++i) EXPECT_EQ(copy_elem(b, 66, i), counts[i - 1]) << i;
  EXPECT_EQ(copy_elem(b, 67, 2 * limit * 2 + 1), kesttest::comp_id("PROPANE"));
  EXPECT_EQ(copy_elem(b, 67, 2 * limit * 3 + 2), kesttest::comp_id("ETHANE"));
  const kesttest::BlockView v{b};
  EXPECT_EQ(v.port(v.var("Prod_MOLES")), -103);
  EXPECT_EQ(v.var("Prod_C3H8"), 0);

  kesthost::Flowsheet fs;
  fs.add(b);
  fs.set_id(b, "M1");
  ASSERT_EQ(fs.place(), 0);
  // The vapour outlet's properties need a positive temperature and pressure.
  fs.preset_values(1.0);
  kesthost::eval_calls_clear();
  for (auto step : {kesthost::Step::Initialize, kesthost::Step::Res, kesthost::Step::Jac})
    EXPECT_EQ(fs.request(step, b), 0);
  fs.destroy_blocks();
}

TEST_F(MixerReader, StreamNumberIsReadFromFourCharacters) {
  const int64_t b = create("BIGSTREAM", std::string(kHead) + "INLET STREAMS = 1\n"
                                        "OUTLET PHASE = VAPOR\n"
                                        "STREAM COMPONENTS = METHANE\n"
                                        "STREAM 12345 COMPONENTS = ETHANE PROPANE\n");
  ASSERT_NE(b, 0) << history() << err();
  EXPECT_EQ(rec::word(b, 84), 1234);
  EXPECT_EQ(copy_size(b, 66), 2 * 1235);
  EXPECT_EQ(copy_elem(b, 66, 2 * 1233 + 1), 2);  // slot 1234
  EXPECT_EQ(copy_elem(b, 66, 2 * 1234 + 1), 1);  // the outlet, slot 1235
  kesttest::destroy_block(b);
}

// An inlet count beyond the highest stream number a statement can name
// (up to one too large for any integer) sizes nothing: the file is refused.
TEST_F(MixerReader, InletCountBeyondEveryStreamNumberIsRefused) {
  for (const std::string& count : {std::string("10000"), std::string(60, '4')}) {
    SCOPED_TRACE(count);
    kesthost::history_clear();
    kesthost::units_clear();
    const int64_t b = create("MANYIN", std::string(kHead) + "INLET STREAMS = " + count + "\n"
                                           "OUTLET PHASE = VAPOR\n"
                                           "STREAM COMPONENTS = METHANE\n"
                                           "OUTLET STREAM COMPONENTS = METHANE\n");
    EXPECT_EQ(b, 0);
    if (b != 0) kesttest::destroy_block(b);
    const std::string box = kesthost::unit_text(SARQ_INT("err", 3));
    EXPECT_NE(box.find("  maximum number of streams (9999) "), std::string::npos) << box;
    EXPECT_NE(history().find("!! nuv_mixer_create_cfg:\n   Error while reading the CFG file.\n"),
              std::string::npos)
        << history();
  }
}

// Values of the file as the record keeps them: first letters of YES/NO
// words, four of LOSS/GAIN, and the unit defaults.
TEST_F(MixerReader, ValuesAndDefaultsReachTheRecord) {
  struct Case {
    const char* model;
    const char* lines;
    int64_t free_water, sign, extended;
    const char* mass_unit;
    const char* volume_unit;  // null: none
  };
  const Case cases[] = {
      {"DEFAULTS", "", 0, -1, 1, "LB/H", nullptr},
      {"WORDS",
       "FREE WATER PHASE = YELLOW\nENTHALPY BALANCE = GAINS\nEXTENDED FLASH ALGORITHM = NOPE\n", 2,
       1, 0, "LB/H", nullptr},
      {"UNITS", "MASS FLOW UNITS = KG/H\nVOLUME FLOW UNITS = CFM\nENTHALPY BALANCE = LOSSY\n", 0, -1,
       1, "KG/H", "CFM"},
      {"LBH", "MASS FLOW UNITS = LB/H\n", 0, -1, 1, "LB/H", nullptr},
  };
  double lbh_factor = 0.0, duty = 0.0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    const int64_t b = create(c.model, std::string(kHead) + "INLET STREAMS = 2\n" + c.lines +
                                          "STREAM COMPONENTS = METHANE WATER\n");
    ASSERT_NE(b, 0) << history() << err();
    EXPECT_EQ(rec::word(b, 70), c.free_water);  // water's position once checked
    EXPECT_EQ(rec::word(b, 75), c.sign);
    EXPECT_EQ(rec::word(b, 74), c.extended);
    EXPECT_EQ(rec::word(b, 79), kesthost::unit_code(c.mass_unit));
    EXPECT_EQ(rec::word(b, 80), c.volume_unit ? kesthost::unit_code(c.volume_unit) : 0);
    const double mass = rec::delem(rec::word(b, 81), 1), volume = rec::delem(rec::word(b, 82), 1);
    EXPECT_GT(mass, 0.0);
    if (c.volume_unit)
      EXPECT_GT(volume, 0.0);
    else
      EXPECT_EQ(volume, 0.0);
    if (std::string(c.mass_unit) == "LB/H") {
      if (lbh_factor == 0.0) lbh_factor = mass;
      EXPECT_EQ(mass, lbh_factor);  // no statement: the factor of LB/H
    } else {
      EXPECT_NE(mass, lbh_factor);
    }
    const double d = rec::delem(rec::word(b, 83), 1);
    EXPECT_GT(d, 0.0);
    if (duty == 0.0) duty = d;
    EXPECT_EQ(d, duty);  // the duty factor does not depend on the file's units
    kesttest::destroy_block(b);
  }
}

}  // namespace

namespace {

// Files at the edges of the lists: each makes a block or fails with its
// boxes, and never touches anything outside the lists.
TEST_F(MixerReader, ListEdges) {
  struct Case {
    const char* model;
    const char* lines;
    bool block;
    const char* box_text;  // a text of the expected box, or null
  };
  const Case cases[] = {
      {"TOOMANY", "INLET STREAMS = 1\nSTREAM COMPONENTS = METHANE ETHANE PROPANE NBUTANE WATER ETHANE\n",
       false, nullptr},
      {"EMPTYLIST", "INLET STREAMS = 2\nSTREAM COMPONENTS = METHANE\nSTREAM 2 COMPONENTS =\n", true,
       nullptr},
      {"OUTLETFIRST",
       "OUTLET STREAM COMPONENTS = METHANE ETHANE\nSTREAM 3 COMPONENTS = ETHANE\n"
       "INLET STREAMS = 3\nSTREAM COMPONENTS = METHANE\n",
       true, nullptr},
      {"LISTPERLINE", "INLET STREAMS = 1\nSTREAM COMPONENTS = METHANE &\n ETHANE &\n PROPANE\n", true,
       nullptr},
      {"UNTERMINATED", "INLET STREAMS = 1\nSTREAM COMPONENTS = METHANE &\n", false, nullptr},
      {"NONUMBER", "INLET STREAMS = 1\nSTREAM COMPONENTS = METHANE\nSTREAM ONE COMPONENTS = ETHANE\n",
       false, "  The stream number specified (   0) "},
      {"NEGINLETS", "INLET STREAMS = -2\nSTREAM COMPONENTS = METHANE\n", false,
       "  The number of inlet streams specified (  -2) "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    kesthost::config_err_clear();
    const int64_t b = create(c.model, std::string(kHead) + "OUTLET PHASE = VAPOR\n" + c.lines);
    EXPECT_EQ(b != 0, c.block) << err() << history();
    if (c.box_text) {
      EXPECT_NE(err().find(c.box_text), std::string::npos) << err();
    }
    if (b != 0) {
      EXPECT_EQ(err(), "");
      kesttest::destroy_block(b);
    }
    EXPECT_EQ(kesthost::store_live_total(), live_);
  }
  EXPECT_EQ(kesthost::config_open_units(), 0);
}

}  // namespace

namespace {

// A failing start-up of the host's model-equation library ends each pass
// before the file is opened: no box at all, no block, the units restored.
TEST_F(MixerReader, FailedStartUpReadsNothing) {
  struct Reset {
    ~Reset() { kesthost::set_kestinit_status(0); }
  } reset;
  kesthost::set_kestinit_status(1);
  kesthost::call_log_clear();
  EXPECT_EQ(create("STARTUP", std::string(kHead) + "INLET STREAMS = 1\nENTHALPY BALANCE = NONE\n"
                                                   "STREAM COMPONENTS = METHANE\n"),
            0);
  EXPECT_EQ(err(), "");
  EXPECT_NE(history().find("!! nuv_mixer_create_cfg:\n   Error while reading the CFG file.\n"),
            std::string::npos);
  int64_t starts = 0;
  for (const auto& c : kesthost::call_log()) starts += c.name == "SARQ_KESTINIT";
  EXPECT_EQ(starts, 2);  // once per pass
  EXPECT_EQ(kesthost::config_open_units(), 0);
}

}  // namespace
