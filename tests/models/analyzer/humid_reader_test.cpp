// The relative-humidity block's configuration file through the factory path:
// what reaches the record, and the exact boxes of every fault.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/kesthost_test.h"
#include "host/wikest.h"
#include "humid_fixture.h"
#include "kestlink/kestblk.h"
#include "kestlink/record.h"
#include "models/analyzer/humid.h"
#include "support/destroy_block.h"

namespace {

namespace rec = kest::rec;
using humidtest::comp_id;
using humidtest::reading_box;

class HumidReader : public humidtest::HumidTest {};

const std::vector<std::string> kTypeBox = {"  The model type is specified as \"HUMIDITY\" ",
                                           "  but a RELATIVE HUMIDITY model was called."};
const std::vector<std::string> kOneBox = {"  More than one component must be specified for the ",
                                          "  relative humidity calculation."};
const std::vector<std::string> kWaterBox = {"  Water must be in the component list for the ",
                                            "  relative humidity calculation."};

// Files the reader rejects: exactly these boxes, in this order, one pair of
// history lines, and no block.
TEST_F(HumidReader, FaultsGiveTheirExactBoxesAndNoBlock) {
  struct Case {
    const char* model;
    std::string text;
    std::vector<std::vector<std::string>> boxes;
  };
  const Case cases[] = {
      {"TYPE", "MODEL TYPE = HUMIDITY\nSTREAM COMPONENTS = NITROGEN WATER\n", {kTypeBox}},
      {"ONLYWATER", "MODEL TYPE = RELATIVE HUMIDITY\nSTREAM COMPONENTS = WATER\n", {kOneBox}},
      {"NOCOMP", "MODEL TYPE = RELATIVE HUMIDITY\n", {kWaterBox}},
      {"TYPENOWATER", "MODEL TYPE = HUMIDITY\nSTREAM COMPONENTS = NITROGEN OXYGEN\n",
       {kTypeBox, kWaterBox}},
      {"DUPLICATE", "MODEL TYPE = RELATIVE HUMIDITY\nSTREAM COMPONENTS = NITROGEN WATER NITROGEN\n",
       {{"  Component \"NITROGEN\" specified more than once ", "  as components  1 and  3."}}},
      // An error counted before the list ends the duplicate search.
      {"DUPAFTERERR", "MODEL TYPE = HUMIDITY\nSTREAM COMPONENTS = NITROGEN WATER NITROGEN\n",
       {kTypeBox}},
      {"UNKNOWN", "MODEL TYPE = RELATIVE HUMIDITY\nSTREAM COMPONENTS = NITROGEN WATER XENON WATER\n",
       {{"  Invalid component name \"XENON\" specified.",
         "  Check the SARQ property file for valid components ", "  and correct spellings."}}},
      // Not the PHASE row (a third word where it requires none), and no host
      // reader takes it.
      {"PHASETYPE",
       "MODEL TYPE = RELATIVE HUMIDITY\nPHASE TYPE = VAPOR\nSTREAM COMPONENTS = NITROGEN WATER\n",
       {{"  Invalid keywords identified on line      2", "  in field \"PHASE TYPE = VAPOR\"",
         "  Check the SARQ manual for valid keywords."}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    kesthost::config_err_clear();
    kesthost::history_clear();
    EXPECT_EQ(create(c.model, c.text), 0);
    std::string expected;
    for (const auto& reasons : c.boxes) expected += reading_box(c.model, reasons);
    EXPECT_EQ(err(), expected);
    EXPECT_NE(history().find("Model: " + std::string(c.model) + " From:"), std::string::npos);
    EXPECT_EQ(history().substr(history().find("!! nuv")),
              "!! nuv_humid_create_cfg:\n   Error while reading the CFG file.\n");
  }
  EXPECT_EQ(kesthost::config_open_units(), 0);
}

// Accepted files: the type on its first four letters in any case, PHASE with
// any value, generic and thermodynamic statements handed to the host.
TEST_F(HumidReader, AcceptedFilesFillTheRecord) {
  struct Case {
    const char* model;
    std::string text;
    int64_t n, water;
  };
  const Case cases[] = {
      {"LOWER", "MODEL TYPE = relative humidity\nSTREAM COMPONENTS = NITROGEN WATER OXYGEN\n", 3, 2},
      {"PHASE", "MODEL TYPE = RELAXED\nPHASE = PLASMA\nSTREAM COMPONENTS = WATER NITROGEN\n", 2, 1},
      {"HOST",
       "TITLE = Wet air\nOPTION TEXT = DRYER\nOPTION 6 = 1\nTHERMO METHOD = IDEAL\n"
       "STREAM COMPONENTS = OXYGEN NITROGEN WATER\n",
       3, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    const int64_t b = create(c.model, c.text);
    ASSERT_NE(b, 0) << history() << err();
    EXPECT_EQ(err(), "");
    EXPECT_EQ(rec::word(b, kest::humid::kCount), c.n);
    EXPECT_EQ(rec::word(b, kest::humid::kWater), c.water);
    // The thermodynamic record is completed after the file.
    const int64_t* thermo = rec::iarray(b, kest::humid::kThermo);
    EXPECT_EQ(thermo[2 - 1], 4);
    EXPECT_EQ(thermo[13 - 1], 1);
    EXPECT_EQ(thermo[14 - 1], c.n);
    EXPECT_EQ(thermo[29 - 1], 0);
    kesttest::destroy_block(b);
  }
  const int64_t b = create("HOST2",
                           "TITLE = Wet air\nOPTION TEXT = DRYER\nOPTION 6 = 1\n"
                           "THERMO METHOD = IDEAL\nSTREAM COMPONENTS = OXYGEN WATER\n");
  ASSERT_NE(b, 0);
  EXPECT_EQ(std::string(rec::carray(b, rec::kTitle), 7), "Wet air");
  EXPECT_EQ(std::string(rec::carray(b, kest::humid::kGeneralText), 8), "DRYER   ");
  EXPECT_EQ(rec::ielem(rec::word(b, rec::kOptions), 6), 1);
  EXPECT_EQ(rec::ielem(rec::word(b, kest::humid::kThermo), 1), 2);
  EXPECT_EQ(rec::ielem(rec::word(b, kest::humid::kIds), 1), comp_id("OXYGEN"));
  EXPECT_EQ(rec::ielem(rec::word(b, kest::humid::kIds), 2), comp_id("WATER"));
  kesttest::destroy_block(b);
}

// 101 unrecognised statements stop the loop; the list after them is never
// read, but the checks after the file still run and add the water box.
TEST_F(HumidReader, TooManyErrorsStopTheLoopButNotTheChecks) {
  std::string text = "MODEL TYPE = RELATIVE HUMIDITY\n";
  for (int i = 0; i < 101; ++i) text += "FOO BAR = 1\n";
  text += "STREAM COMPONENTS = NITROGEN WATER\n";
  EXPECT_EQ(create("MANY", text), 0);
  std::string expected;
  for (int i = 0; i < 101; ++i) {
    const std::string line = std::to_string(i + 2);
    expected += reading_box("MANY", {"  Invalid keywords identified on line " +
                                         std::string(6 - line.size(), ' ') + line,
                                     "  in field \"FOO BAR = 1\"",
                                     "  Check the SARQ manual for valid keywords."});
  }
  expected += reading_box("MANY", kWaterBox);
  EXPECT_EQ(err(), expected);
}

// A component status that takes the count above 100 stops the reading inside
// the list (no box for that name, no later statement), and the checks after
// the file still run.
TEST_F(HumidReader, LoadStatusAboveTheLimitStopsInsideTheList) {
  kesthost::compload_unknown_status(60);
  EXPECT_EQ(create("STOP", "MODEL TYPE = RELATIVE HUMIDITY\n"
                           "STREAM COMPONENTS = XENON NITROGEN ARGON WATER\nFOO BAR = 1\n"),
            0);
  EXPECT_EQ(err(), reading_box("STOP", {"  Invalid component name \"XENON\" specified.",
                                        "  Check the SARQ property file for valid components ",
                                        "  and correct spellings."}) +
                       reading_box("STOP", kWaterBox));
  EXPECT_EQ(kesthost::config_open_units(), 0);
}

// Opening and closing failures: their own boxes; after a failed open nothing
// of the file is checked, after a failed close everything is.
TEST_F(HumidReader, OpenAndCloseFailures) {
  char keyword[] = "eohumid";
  EXPECT_EQ(KESTBLK_Create(keyword, "ABSENT", tree_.dir().c_str()), 0);
  EXPECT_EQ(err(),
            "\n     +---------------------- ERROR ---------------------+\n\n"
            "       Opening \"ABSENT\" configuration file.\n"
            "\n     +--------------------------------------------------+\n");
  EXPECT_NE(history().find("!! nuv_humid_create_cfg:\n   Error while reading the CFG file.\n"),
            std::string::npos);

  kesthost::config_err_clear();
  kesthost::config_fail_next_close();
  EXPECT_EQ(create("CLOSE", "MODEL TYPE = RELATIVE HUMIDITY\nSTREAM COMPONENTS = WATER\n"), 0);
  EXPECT_EQ(err(),
            "\n     +---------------------- ERROR ---------------------+\n\n"
            "       Closing \"CLOSE\" configuration file.\n"
            "\n     +--------------------------------------------------+\n" +
                reading_box("CLOSE", kOneBox));
  EXPECT_EQ(kesthost::config_open_units(), 0);
}

}  // namespace
