// The UA-times-MTD configuration file: the items each statement sets, the
// exact boxes of every fault, the hand-over to the host's bundle and generic
// readers, the error limit and the two conversion factors.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "host/kesthost_test.h"
#include "host/tavsolv.h"
#include "kesttext/fixed_text.h"
#include "models/heat/uamtd.h"
#include "support/lyx_block.h"
#include "uamtd_fixture.h"

namespace {

using kesttest::reading_box;

struct Read {
  kest::uamtd::Items items;
  int64_t errors = 0;
  std::string title;
  std::vector<int64_t> options = std::vector<int64_t>(100, 0);
};

class UamtdReader : public uamtdtest::UamtdTest {
 protected:
  // One pass-2 (or pass-1) read of <model>.CFG holding `text`; the items
  // start from values no statement or default gives, so that what the
  // reader leaves alone shows.
  Read read(const std::string& model, const std::string& text, int64_t pass = 2) {
    if (!text.empty()) tree_.write(model + ".CFG", text);
    Read r;
    r.items = {.flow_dir = -7, .ht_method = -7, .bundle_flag = -7, .bundle_opt = -7,
               .area_mode = -7, .dim_kind = -7, .nlevels = -7, .ua_factor = -7.0,
               .rad_factor = -7.0};
    const std::string dir = kest::text::fit(tree_.dir(), 48), name = kest::text::fit(model, 32);
    char title[80], general[8];
    kest::uamtd::Items& c = r.items;
    nuv_uamtd_read_cfg(dir.data(), name.data(), title, pass, c.flow_dir, c.ht_method,
                       c.bundle_flag, c.area_mode, c.bundle_opt, c.dim_kind, c.nlevels, general,
                       c.ua_factor, c.rad_factor, r.options.data(), 100, SARQ_INT("std", 3),
                       SARQ_INT("err", 3), r.errors, 48, 32, 80, 8);
    r.title = kest::text::str(title, 80);
    return r;
  }
};

const std::vector<std::string> kMethods = {"  Valid methods are RIGOROUS LMTD,     ",
                                           "                    APPROXIMATE LMTD,  ",
                                           "                    RADIANT "};

std::vector<std::string> method_box(const std::string& statement, int line,
                                    const std::string& field) {
  std::vector<std::string> r = {
      "  Invalid " + statement + " specified on line " + kest::text::int_field(line, 6),
      "  in field \"" + field + "\"", ""};
  r.insert(r.end(), kMethods.begin(), kMethods.end());
  return r;
}

// Accepted files: the items each statement sets and the defaults the others
// keep (the host's bundle defaults included).
TEST_F(UamtdReader, StatementsSetTheirItems) {
  struct Case {
    const char* model;
    std::string text;
    int64_t flow, method, bundle, area_mode, dim_kind, levels, bundle_opt;
  };
  const Case cases[] = {
      {"PLAIN", "MODEL TYPE = UAMTD\n", 1, 1, 0, 0, 1, 0, 0},
      {"NOTYPE", "TITLE = no model type\n", 1, 1, 0, 0, 1, 0, 0},
      {"COCUR", "MODEL TYPE = UAMTD\nFLOW = COCURRENT\n", 2, 1, 0, 0, 1, 0, 0},
      {"COUNTER", "FLOW = COCURRENT\nFLOW = COUNTER\n", 1, 1, 0, 0, 1, 0, 0},
      {"LMTDRAD", "LMTD METHOD = RADIANT\n", 1, 2, 0, 0, 1, 0, 0},
      {"HTRAD", "HEAT TRANSFER METHOD = RADIANT\n", 1, 2, 0, 0, 1, 0, 0},
      {"LOWER", "LMTD METHOD =   approximate lmtd\n", 1, -1, 0, 0, 1, 0, 0},
      {"LATER", "HEAT TRANSFER METHOD = RADIANT\nLMTD METHOD = RIGOROUS LMTD\n", 1, 1, 0, 0, 1,
       0, 0},
      {"KETTLE",
       "KETTLE BUNDLE = YES\nBUNDLE AREA MODE = 2\nBUNDLE DIMENSION = LENGTH\n"
       "MEASURED LEVELS = 3\nBUNDLE OPTION = 4\n",
       1, 1, 1, 2, 2, 3, 4},
      // The block decides how many levels it supports, not the reader.
      {"TEN", "KETTLE BUNDLE = YES\nMEASURED LEVELS = 10\n", 1, 1, 1, 0, 1, 10, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    kesthost::config_err_clear();
    const Read r = read(c.model, c.text);
    EXPECT_EQ(r.errors, 0);
    EXPECT_EQ(err(), "");
    EXPECT_EQ(r.items.flow_dir, c.flow);
    EXPECT_EQ(r.items.ht_method, c.method);
    EXPECT_EQ(r.items.bundle_flag, c.bundle);
    EXPECT_EQ(r.items.area_mode, c.area_mode);
    EXPECT_EQ(r.items.dim_kind, c.dim_kind);
    EXPECT_EQ(r.items.nlevels, c.levels);
    EXPECT_EQ(r.items.bundle_opt, c.bundle_opt);
  }
  EXPECT_EQ(kesthost::config_open_units(), 0);
}

// Generic statements reach the host's generic reader (after the bundle
// reader has declined them).
TEST_F(UamtdReader, GenericStatementsReachTheGenericReader) {
  const Read r = read("GEN", "MODEL TYPE = UAMTD\nTITLE = Reboiler E-101\nOPTION 30 = 1\n");
  EXPECT_EQ(r.errors, 0);
  EXPECT_EQ(r.title, "Reboiler E-101");
  EXPECT_EQ(r.options[29], 1);
}

// The factors in the default set: U in BTU/H FT2 R times A in FT2 times a
// difference in R is BTU/H, a millionth of MM BTU/H; a radiant flux in W/M2
// over FT2 is W times 0.3048^2, in MM BTU/H. The factors are worked out
// whatever the error count, but only in pass 2.
TEST_F(UamtdReader, FactorsConvertIntoMillionBtuPerHour) {
  const double btu_per_hour = 1055.05585262 / 3600.0;  // W
  const double rad = 0.3048 * 0.3048 / (1e6 * btu_per_hour);
  for (const char* text : {"MODEL TYPE = UAMTD\n", "MODEL TYPE = UAMTD\nFLOW = SIDEWAYS\n"}) {
    SCOPED_TRACE(text);
    const Read r = read("FACTORS", text);
    EXPECT_NEAR(r.items.ua_factor, 1e-6, 1e-15);
    EXPECT_NEAR(r.items.rad_factor, rad, rad * 1e-9);
  }
  const Read p1 = read("FACTORS", "MODEL TYPE = UAMTD\nFLOW = SIDEWAYS\n", 1);
  EXPECT_EQ(p1.errors, 0) << "pass 1 applies no FLOW statement";
  EXPECT_EQ(p1.items.ua_factor, -7.0);
  EXPECT_EQ(p1.items.rad_factor, -7.0);
  EXPECT_EQ(p1.items.flow_dir, 1);
}

// Faults: exactly these boxes, in this order; the item keeps its value and
// reading goes on.
TEST_F(UamtdReader, FaultsGiveTheirExactBoxes) {
  struct Case {
    const char* model;
    std::string text;
    std::vector<std::vector<std::string>> boxes;
    int64_t flow, method;
  };
  const Case cases[] = {
      {"PARALLEL",
       "FLOW = COCURRENT\nFLOW = PARALLEL\n",
       {{"  Invalid FLOW direction specified on line      2", "  in field \"FLOW = PARALLEL\"",
         "", "  Valid flows are COUNTERCURRENT and COCURRENT."}},
       2, 1},
      // Not the FLOW statement: its second word is not blank, and neither
      // host reader takes it.
      {"DIRECTION",
       "FLOW DIRECTION = COCURRENT\n",
       {{"  Invalid keywords identified on line      1",
         "  in field \"FLOW DIRECTION = COCURRENT\"",
         "  Check the SARQ manual for valid keywords."}},
       1, 1},
      {"LMTDBAD",
       "LMTD METHOD = RADIANT\nLMTD METHOD = LOG MEAN\n",
       {method_box("LMTD METHOD", 2, "LMTD METHOD = LOG MEAN")},
       1, 2},
      {"HTBAD",
       "HEAT TRANSFER METHOD = CONVECTIVE\n",
       {method_box("HEAT TRANSFER METHOD", 1, "HEAT TRANSFER METHOD = CONVECTIVE")},
       1, 1},
      {"HTXCH",
       "MODEL TYPE = htxch\nFLOW = COCURRENT\n",
       {{"  The model type is specified as \"HTXCH\" ", "  but a UAMTD model was called."}},
       2, 1},
      // The bundle reader's own fault: its box, counted once.
      {"BUNDLEBAD",
       "KETTLE BUNDLE = PERHAPS\n",
       {{"  Invalid KETTLE BUNDLE option on line      1",
         "  in field \"KETTLE BUNDLE = PERHAPS\".", "  Valid options are YES or NO."}},
       1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    kesthost::config_err_clear();
    const Read r = read(c.model, c.text);
    std::string expected;
    for (const auto& reasons : c.boxes) expected += reading_box(c.model, reasons);
    // An empty reason line is an empty line of the box.
    for (std::size_t at; (at = expected.find("\n     \n")) != std::string::npos;)
      expected.replace(at, 7, "\n\n");
    EXPECT_EQ(err(), expected);
    EXPECT_EQ(r.errors, static_cast<int64_t>(c.boxes.size()));
    EXPECT_EQ(r.items.flow_dir, c.flow);
    EXPECT_EQ(r.items.ht_method, c.method);
  }
}

// More than 100 errors end the reading: the statement after the 101st
// error is not processed, and the file is closed all the same.
TEST_F(UamtdReader, ReadingStopsAfterTheHundredAndFirstError) {
  std::string text;
  for (int i = 0; i < 101; ++i) text += "BOGUS STATEMENT = 1\n";
  text += "FLOW = COCURRENT\n";
  const Read r = read("MANY", text);
  EXPECT_EQ(r.errors, 101);
  EXPECT_EQ(r.items.flow_dir, 1);
  EXPECT_EQ(kesthost::config_open_units(), 0);
}

// A missing file: the opening box alone, no factors; a failing equation
// library: nothing at all, not even the defaults.
TEST_F(UamtdReader, OpeningAndLibraryFailuresEndTheReader) {
  const Read missing = read("MISSING", "");
  EXPECT_EQ(missing.errors, 1);
  EXPECT_EQ(err(), "\n     +---------------------- ERROR ---------------------+\n\n"
                   "       Opening \"MISSING\" configuration file.\n\n"
                   "     +--------------------------------------------------+\n");
  EXPECT_EQ(missing.items.flow_dir, 1);
  EXPECT_EQ(missing.items.ua_factor, -7.0);

  kesthost::config_err_clear();
  kesthost::set_kestinit_status(1);
  const Read failed = read("PLAIN", "MODEL TYPE = UAMTD\n");
  EXPECT_NE(failed.errors, 0);
  EXPECT_EQ(failed.items.flow_dir, -7);
  EXPECT_EQ(failed.items.bundle_flag, -7);
  EXPECT_EQ(err(), "");
}

}  // namespace
