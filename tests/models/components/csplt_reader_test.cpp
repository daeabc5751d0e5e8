// The component splitter's configuration file, read through a whole
// creation: the items a good file gives the record, and the box and count of
// each fault.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "csplt_fixture.h"
#include "host/kesthost_test.h"
#include "host/wikest.h"
#include "kestlink/record.h"
#include "support/destroy_block.h"

namespace {

namespace rec = kest::rec;

class CspltReader : public cspltest::CspltTest {
 protected:
  static int64_t at(int64_t b, int word, int64_t i) { return rec::ielem(rec::word(b, word), i); }
};

const std::string kHead = "MODEL TYPE = CSPLIT\nOUTLET STREAMS = 2\n";
const std::string kFeed = "STREAM COMPONENTS = PROPANE NBUTANE NPENTANE\n";

int64_t unit_code(const char* name) {
  char work[16];
  int64_t code = 0, status = 0;
  SARQ_EUCDEF(name, work, code, status, static_cast<int64_t>(std::string(name).size()), 16);
  return code;
}

// Only the model type, the outlet count and the feed: both outlets take the
// feed list, every component is distributed, the ranges span the list.
TEST_F(CspltReader, MinimalFile) {
  const int64_t b = create("CS1", kHead + kFeed);
  ASSERT_NE(b, 0) << err();
  EXPECT_EQ(rec::word(b, 63), 2);   // nout
  EXPECT_EQ(rec::word(b, 93), 2);   // maxout
  for (int64_t k = 1; k <= 2; ++k) {
    EXPECT_EQ(at(b, 66, 2 * k + 1), 3) << k;               // outlet count
    EXPECT_EQ(at(b, 67, 2 * rec::word(b, 94) * k + 1), cspltest::comp("PROPANE")) << k;
    EXPECT_EQ(at(b, 70, k), 0) << k;                       // phase
    EXPECT_EQ(at(b, 74, k), 3) << k;                       // ndist
    EXPECT_EQ(at(b, 69, 75 * k + 13), 1) << k;             // first position
    EXPECT_EQ(at(b, 69, 75 * k + 14), 3) << k;             // last position
  }
  for (int64_t j = 1; j <= 3; ++j) EXPECT_EQ(at(b, 81, j), 2);
  EXPECT_EQ(rec::word(b, 83), unit_code("LB/H"));
  EXPECT_EQ(rec::delem(rec::word(b, 88), 1), 0.0);
  EXPECT_EQ(rec::word(b, 86), 1);
  EXPECT_EQ(err(), "");
  kesttest::destroy_block(b);
}

// Outlet 0's list is the feed's; the own lists, phases and ranges of the
// outlets; free water at water's place in each outlet's own list.
TEST_F(CspltReader, OwnListsRangesAndFreeWater) {
  const int64_t b = create(
      "CS2", "MODEL TYPE = cspl\nOUTLET STREAMS = 2\nFREE WATER PHASE = yes\n"
             "OUTLET STREAM 0 COMPONENTS = METHANE WATER PROPANE NBUTANE\n"
             "OUTLET STREAM 1 COMPONENTS = WATER PROPANE NBUTANE\n"
             "OUTLET STREAM 2 COMPONENTS = METHANE PROPANE\n"
             "OUTLET STREAM 1 LAST DISTRIBUTING COMPONENT = PROPANE\n"
             "OUTLET STREAM 1 PHASE = 2PHASE\nOUTLET STREAM 2 PHASE = MIXED\n");
  ASSERT_NE(b, 0) << err();
  EXPECT_EQ(at(b, 66, 1), 4);
  EXPECT_EQ(at(b, 71, 1), 1);  // water first in outlet 1's list
  EXPECT_EQ(at(b, 71, 2), 0);  // outlet 2 has none
  EXPECT_EQ(at(b, 74, 1), 1);  // PROPANE is the only shared component
  EXPECT_EQ(at(b, 74, 2), 1);
  EXPECT_EQ(at(b, 69, 75 + 13), 1);
  EXPECT_EQ(at(b, 69, 75 + 14), 2);
  EXPECT_EQ(at(b, 69, 150 + 14), 2);
  kesttest::destroy_block(b);
}

struct Fault {
  const char* what;
  std::string text;
  std::vector<std::string> lines;  // in the error output
};

// Each fault: no block, the box with its lines, the read failure on the
// history device.
TEST_F(CspltReader, Faults) {
  const std::string range = "  Valid indices are 1 to 99 (0 for COMPONENTS).";
  const std::vector<Fault> faults = {
      {"model type", "MODEL TYPE = COMPONENT SPLITTER\nOUTLET STREAMS = 2\n" + kFeed,
       {"  The model type is specified as \"COMPONENT SPLITTER\" ",
        "  but a COMPONENT SPLITTER model was called."}},
      {"phase index", "MODEL TYPE = CSPLIT\nOUTLET STREAMS = 3\nOUTLET STREAM 4 PHASE = VAPOR\n" + kFeed,
       {"  The OUTLET STREAM PHASE index on line      3",
        "  exceeds the maximum number of streams (  3)."}},
      {"extra phase",
       "MODEL TYPE = CSPLIT\nOUTLET STREAMS = 3\nOUTLET STREAM 4 PHASE = VAPOR\n"
       "OUTLET STREAM 4 COMPONENTS = PROPANE\n" + kFeed,
       {"  Outlet stream    4 phase was specified, however ",
        "  this exceeds the number of streams specified (   3)"}},
      {"phase name", kHead + "OUTLET STREAM 1 PHASE = SOLID\n" + kFeed,
       {"  Invalid OUTLET STREAM PHASE specification on line      3",
        "  Valid options are VAPOR, LIQUID, 2PHASE, MIXED "}},
      {"not in feed", kHead + kFeed + "OUTLET STREAM 2 COMPONENTS = PROPANE ETHANE\n",
       {"  is not in the inlet stream component list."}},
      {"unknown name", kHead + "STREAM COMPONENTS = PROPANE UNOBTAINIUM\n",
       {"  Invalid component name \"UNOBTAINIUM\" specified.",
        "  Check the SARQ users manual for valid components "}},
      {"repeat", kHead + "STREAM COMPONENTS = PROPANE NBUTANE PROPANE\n",
       {"  as components  1 and  3."}},
      {"first not listed",
       kHead + kFeed + "OUTLET STREAM 1 COMPONENTS = PROPANE NBUTANE\n"
                       "OUTLET STREAM 1 FIRST DISTRIBUTING COMPONENT = NPENTANE\n",
       {"  The FIRST DISTRIBUTING COMPONENT for stream     1"}},
      {"unknown first", kHead + kFeed + "OUTLET STREAM 1 FIRST DISTRIBUTING COMPONENT = XX\n",
       {"  FIRST DISTRIBUTING COMPONENT on line     4", "  is not a valid component."}},
      {"order",
       kHead + kFeed + "OUTLET STREAM 1 FIRST DISTRIBUTING COMPONENT = NPENTANE\n"
                       "OUTLET STREAM 1 LAST DISTRIBUTING COMPONENT = PROPANE\n",
       {"  is listed before the FIRST DISTRIBUTING COMPONENT"}},
      {"free water", kHead + kFeed + "FREE WATER PHASE = maybe\n",
       {"  Invalid FREE WATER PHASE option on line      4"}},
      {"no outlets", "MODEL TYPE = CSPLIT\n" + kFeed,
       {"  The number of outlet streams specified (   0) "}},
      {"no feed", kHead, {"  The Components for the inlet stream  "}},
      {"unknown statement", kHead + kFeed + "SPLIT EVERYTHING = YES\n",
       {"  Invalid keywords identified on line      4"}},
      {"index 0", kHead + kFeed + "OUTLET STREAM 0 PHASE = VAPOR\n", {range}},
      {"index -1", kHead + kFeed + "OUTLET STREAM -1 COMPONENTS = PROPANE\n", {range}},
      {"index 100", kHead + kFeed + "OUTLET STREAM 100 FIRST DISTRIBUTING COMPONENT = PROPANE\n",
       {range}},
      {"index 12345", kHead + kFeed + "OUTLET STREAM 12345 COMPONENTS = PROPANE\n", {range}},
      {"outlet count 100", "MODEL TYPE = CSPLIT\nOUTLET STREAMS = 100\n" + kFeed, {range}},
  };
  for (const Fault& f : faults) {
    SCOPED_TRACE(f.what);
    kesthost::config_err_clear();
    kesthost::history_clear();
    EXPECT_EQ(create("BAD", f.text), 0);
    for (const std::string& line : f.lines)
      EXPECT_NE(err().find(line), std::string::npos) << line << "\n" << err();
    EXPECT_NE(history().find("Error while reading the CFG file."), std::string::npos);
  }
}

// Statements wrong in both passes are boxed twice and counted once; a file
// with Windows line ends reads like any other.
TEST_F(CspltReader, BothPassesAndLineEnds) {
  EXPECT_EQ(create("TWICE", "MODEL TYPE = SPLITTER\nOUTLET STREAMS = 2\n" + kFeed), 0);
  const std::string e = err();
  const std::string box = "but a COMPONENT SPLITTER model was called.";
  const auto first = e.find(box);
  ASSERT_NE(first, std::string::npos);
  EXPECT_NE(e.find(box, first + 1), std::string::npos);
  kesthost::config_err_clear();
  const int64_t b = create("CRLF", "MODEL TYPE = CSPLIT\r\nOUTLET STREAMS = 2\r\n"
                                   "STREAM COMPONENTS = PROPANE NBUTANE\r\n");
  ASSERT_NE(b, 0) << err();
  EXPECT_EQ(rec::word(b, 63), 2);
  kesttest::destroy_block(b);
}

}  // namespace
