// The splitter: its configuration file, both structure forms, creation on
// both routes with what each failure leaves, the model routine and the
// starting values.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "host/flowsheet.h"
#include "host/kesthost_test.h"
#include "host/nuvmalloc.h"
#include "host/wikest.h"
#include "kestlink/kestblk.h"
#include "kestlink/record.h"
#include "models/streams/split.h"
#include "support/english_units.h"
#include "support/family_block.h"
#include "support/allocation_sweep.h"
#include "support/file_block.h"
#include "support/mixer_block.h"
#include "support/split_args.h"

namespace {

namespace rec = kest::rec;
using kesttest::BlockView;
using kesttest::comp_id;
using kesttest::SplitArgs;

class Split : public kesttest::MixerHostTest {
 protected:
  void TearDown() override {
    // Resets the sizing offset before the base teardown, since
    // SizingOneShortFailsWithBoxAndLeavesNothing sets it to -1 and a skewed offset left behind
    // would make every later creation fail.
    kesthost::split_nmz_offset(0);
    MixerHostTest::TearDown();
  }
  // Builds a block on the file route from `text`, written into `tree_` under `model`. Returns 0
  // when creation is refused, which is why the tests compare the result with 0.
  int64_t file(const std::string& model, const std::string& text) {
    return kesttest::create_from_file(tree_, "eosplit", model, text);
  }
  // The host-code argument set that most tests start from: `outlets` outlets and a single
  // substream list of methane, ethane and propane.
  static SplitArgs three(int64_t outlets = 3) {
    SplitArgs a;
    a.outlets = outlets;
    a.lists({{comp_id("METHANE"), comp_id("ETHANE"), comp_id("PROPANE")}});
    return a;
  }
  // Every line of `lines` in the error unit's text (box lines are indented).
  static bool boxed(const std::string& lines) {
    // The text is read fresh on each call. Tests that look for one case's message clear the error
    // unit first.
    const std::string err = kesthost::config_err_text();
    std::size_t from = 0;
    // Splits `lines` on '\n' and searches each piece anywhere in the text, so the pieces' order is
    // not checked. For "a\nb", find gives 1, so "a" is taken and `from` becomes 2. Then find gives
    // npos, min gives 3, "b" is taken and `from` becomes 4, which ends the loop.
    while (from <= lines.size()) {
      const std::size_t end = std::min(lines.find('\n', from), lines.size());
      const std::string line = lines.substr(from, end - from);
      // Empty pieces, such as those from a trailing '\n' or from "\n\n" in a message, are skipped
      // rather than searched.
      if (!line.empty() && err.find(line) == std::string::npos) return false;
      from = end + 1;
    }
    return true;
  }
  // Compares the live store total and block count with `live_` and `blocks_`, which the base
  // fixture holds. Any allocation left behind by a failed or destroyed block shows up here.
  void expect_nothing_left() {
    EXPECT_EQ(kesthost::store_live_total(), live_);
    EXPECT_EQ(kesthost::blocks_live(), blocks_);
  }
};

// The three-outlet, three-component configuration that the file, failure and model-routine tests
// share.
const char* kThree =
    "MODEL TYPE = SPLITTER\nOUTLET STREAMS = 3\nSTREAM COMPONENTS = METHANE ETHANE PROPANE\n";

TEST_F(Split, FileSplitterWithThreeOutlets) {
  const int64_t b = file("THREE", kThree);
  ASSERT_NE(b, 0) << history();
  const BlockView v{b};
  EXPECT_EQ(rec::word(b, 22), 2);
  EXPECT_EQ(kesthost::store_allocation_size(kesthost::Store::Int, b), 91);
  // Inlet: 8 stream variables with port 101 and letter N.
  for (int64_t p = 1; p <= 8; ++p) {
    EXPECT_EQ(v.port(p), 101) << p;
    EXPECT_EQ(v.spec(p), 'N') << p;
  }
  for (int k = 2; k <= 4; ++k) {
    const std::string root = "STRM_" + std::to_string(k);
    const int64_t mass = v.var(root + " MASS");
    ASSERT_NE(mass, 0) << root;
    EXPECT_EQ(v.type(mass), 10);
    for (int64_t p = mass + 1; p <= mass + 8; ++p) EXPECT_EQ(v.port(p), -(100 + k)) << p;
    const int64_t ratio = v.var(root + " ratio");
    // The ratio directly follows the outlet's MASS and its eight stream variables, hence mass + 9.
    ASSERT_EQ(ratio, mass + 9);
    EXPECT_EQ(v.port(ratio), 3 + k);
    // Only the last outlet's ratio is letter 'B'; the earlier ratios stay 'N'.
    EXPECT_EQ(v.spec(ratio), k == 4 ? 'B' : 'N');
  }
  // The whole lists: the inlet, then per outlet its mass, its stream and its
  // ratio (a plain number: the material form gives it no type).
  const kesttest::FamilyView f{b};
  // The stream layout used throughout: MOLES, TEMP, PRES, ENTH, MVOL, then one fraction per
  // component. Types are paired by position.
  const std::vector<std::string> quantities = {"MOLES", "TEMP", "PRES", "ENTH",
                                               "MVOL",  "CH4",  "C2H6", "C3H8"};
  const std::vector<int64_t> stream_types = {11, 22, 20, 39, 43, 85, 85, 85};
  std::vector<std::string> var_names;
  std::vector<int64_t> types, ports;
  for (std::size_t q = 0; q < quantities.size(); ++q) {
    var_names.push_back("Inlet_" + quantities[q]);
    types.push_back(stream_types[q]);
    ports.push_back(101);
  }
  // Expected total: 8 inlet variables plus 3 outlets × (mass + 8 + ratio) = 38 names, each with a
  // type and a port code. A mass has port 0 and a ratio has port 3+k.
  for (int k = 2; k <= 4; ++k) {
    const std::string root = "STRM_" + std::to_string(k);
    var_names.push_back(root + " MASS");
    types.push_back(10);
    ports.push_back(0);
    for (std::size_t q = 0; q < quantities.size(); ++q) {
      var_names.push_back(root + "_" + quantities[q]);
      types.push_back(stream_types[q]);
      ports.push_back(-(100 + k));
    }
    var_names.push_back(root + " ratio");
    types.push_back(0);
    ports.push_back(3 + k);
  }
  EXPECT_EQ(f.var_names(), var_names);
  EXPECT_EQ(f.phys_types(), types);
  EXPECT_EQ(f.port_codes(), ports);
  const auto names = v.eqn_names();
  ASSERT_FALSE(names.empty());
  EXPECT_EQ(names.back(), "Total mole balance");
  // With ratios, the mole balance touches only the three ratio variables and no flows.
  EXPECT_EQ(v.nz_of(v.eqn("Total mole balance")),
            (std::vector<int64_t>{v.var("STRM_2 ratio"), v.var("STRM_3 ratio"),
                                  v.var("STRM_4 ratio")}));
  // Per outlet: MASS_RATE, MOLE_RATE, four state equations, three components.
  EXPECT_EQ(rec::word(b, rec::kNumEqns), 3 * 9 + 1);
  EXPECT_NE(v.eqn("STRM_2 MOLE_RATE"), 0);
  kesttest::destroy_block(b);
}

TEST_F(Split, FileSplitterFormsByTable) {
  struct Case {
    const char* text;
    int64_t vars, eqns;
    const char* present;  // a variable the form has
    const char* absent;   // one it has not
  };
  // Variable counts with two components (7 stream variables). One outlet: 7 + (mass + 7 + scale
  // factor) = 16. No ratios: 7 + 3×8 = 31 variables and 3×7 + 1 = 22 equations. Volume and
  // standard volume: 7 + 2×(mass, volume, stdvol, 7, ratio) = 29.
  const Case cases[] = {
      // One outlet: "Outlet", its scale factor free, no mole balance.
      {"OUTLET STREAMS = 1\nSTREAM COMPONENTS = METHANE ETHANE\n", 7 + 9, 8, "Outlet scale factor",
       "Outlet ratio"},
      // No ratios: no ratio variables, no MOLE_RATE equations.
      {"OUTLET STREAMS = 3\nSPLIT RATIO = NO\nSTREAM COMPONENTS = METHANE ETHANE\n", 7 + 3 * 8,
       3 * 7 + 1, "STRM_4 MASS", "STRM_2 ratio"},
      // Volume and standard volume flows.
      {"OUTLET STREAMS = 2\nVOLUME FLOW UNITS = CFM\nOPTION 10 = 1\n"
       "STREAM COMPONENTS = METHANE ETHANE\n",
       7 + 2 * 11, 2 * 10 + 1, "STRM_3 STDVOL", "STRM_3 TOTAL_MOLES"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Each case's text follows the shared MODEL TYPE line.
    const int64_t b = file("FORM", std::string("MODEL TYPE = SPLITTER\n") + c.text);
    ASSERT_NE(b, 0) << history() << kesthost::config_err_text();
    const BlockView v{b};
    EXPECT_EQ(rec::word(b, rec::kNumVars), c.vars);
    EXPECT_EQ(rec::word(b, rec::kNumEqns), c.eqns);
    // Checks that the form was chosen: one variable that only this form has is found, and one it
    // lacks reads 0.
    EXPECT_NE(v.var(c.present), 0);
    EXPECT_EQ(v.var(c.absent), 0);
    kesttest::destroy_block(b);
  }
}

TEST_F(Split, RatioNoBalanceTouchesInletAndOutletMoles) {
  // Without ratios the balance is written on mole flows instead of ratios.
  const int64_t b = file("NORAT",
                         "MODEL TYPE = SPLITTER\nOUTLET STREAMS = 2\nSPLIT RATIO = NO\n"
                         "STREAM COMPONENTS = METHANE ETHANE\n");
  ASSERT_NE(b, 0) << history();
  const BlockView v{b};
  // Variable 1 is the inlet's MOLES, and each outlet's MOLES sits right after its MASS. With two
  // components, STRM_2 MASS is 8 (moles 9) and STRM_3 MASS is 16 (moles 17).
  EXPECT_EQ(v.nz_of(v.eqn("Total mole balance")),
            (std::vector<int64_t>{1, v.var("STRM_2 MASS") + 1, v.var("STRM_3 MASS") + 1}));
  kesttest::destroy_block(b);
}

TEST_F(Split, ReaderEdgeCases) {
  struct Case {
    const char* text;
    bool made;
    const char* message;  // in the error unit's text, or ""
  };
  const Case cases[] = {
      {"STREAM COMPONENTS = METHANE\n", false,
       "  The number of outlet streams specified (   0) \n"
       "  for a splitter model is must be greater than 0."},
      {"OUTLET STREAMS = 1\nSPLIT RATIO = NO\nSTREAM COMPONENTS = METHANE\n", false,
       "  \"SPLIT FRACTION = YES\" must be used when there\n"
       "  is only one outlet stream for a splitter model"},
      {"OUTLET STREAMS = 1\nSPLIT RATIO = YES\nSTREAM COMPONENTS = METHANE\n", true, ""},
      {"OUTLET STREAMS = 2\nSPLIT RATIO = yes\nSTREAM COMPONENTS = METHANE\n", true, ""},
      {"OUTLET STREAMS = 2\nSPLIT RATIO = T\nSTREAM COMPONENTS = METHANE\n", false,
       "  Invalid SPLIT FRACTION option on line      3\n  in field \"SPLIT RATIO = T\".\n\n"
       "  Valid options are YES or NO."},
      {"OUTLET STREAMS = 2\nSPLITTER MODE = dupl\nSTREAM COMPONENTS = METHANE\n", true, ""},
      {"OUTLET STREAMS = 2\nSPLITTER MODE = DUP\nSTREAM COMPONENTS = METHANE\n", false,
       "  Invalid splitter mode \"DUP\" specified."},
      {"OUTLET STREAMS = 2\nMASS FLOW UNITS = CFM\nSTREAM COMPONENTS = METHANE\n", false,
       "  Invalid MASS FLOW UNITS specified on line      3"},
      {"OUTLET STREAMS = 2\nSTREAM COMPONENTS = METHANE ETHNE METHANE\n", false,
       "  Invalid component name \"ETHNE\" specified."},
      {"OUTLET STREAMS = 2\nSTREAM COMPONENTS = METHANE METHANE METHANE\n", false,
       "  as components  1 and  2.\n"},
      {"OUTLET STREAMS = 2\nSPLIT RATIO FOO = YES\nSTREAM COMPONENTS = METHANE\n", false,
       "  Invalid keywords identified on line      3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Clearing before each case keeps an earlier case's box from satisfying this case's search.
    kesthost::config_err_clear();
    const int64_t b = file("EDGE", std::string("MODEL TYPE = Splitter\n") + c.text);
    EXPECT_EQ(b != 0, c.made) << kesthost::config_err_text();
    // An empty message means the text is not checked, for cases that succeed.
    if (*c.message) {
      EXPECT_TRUE(boxed(c.message)) << kesthost::config_err_text();
    }
    if (b != 0) kesttest::destroy_block(b);
  }
  // Three repeats of one component: two boxes; a misspelt name hides repeats.
  kesthost::config_err_clear();
  EXPECT_EQ(file("REP", "MODEL TYPE = SPLITTER\nOUTLET STREAMS = 2\n"
                        "STREAM COMPONENTS = METHANE METHANE METHANE\n"),
            0);
  EXPECT_TRUE(boxed("  as components  1 and  2.\n  as components  2 and  3."));
  kesthost::config_err_clear();
  // When a name is unknown, no repeat box is written, even though METHANE appears twice.
  EXPECT_EQ(file("MIS", "MODEL TYPE = SPLITTER\nOUTLET STREAMS = 2\n"
                        "STREAM COMPONENTS = METHANE ETHNE METHANE\n"),
            0);
  EXPECT_EQ(kesthost::config_err_text().find("more than once"), std::string::npos);
  kesthost::config_err_clear();
  // A file whose model type is MIXER is refused by the splitter reader. The creator then adds its
  // own line to the history.
  EXPECT_EQ(file("MIX", "MODEL TYPE = MIXER\nOUTLET STREAMS = 2\nSTREAM COMPONENTS = METHANE\n"),
            0);
  EXPECT_TRUE(boxed("  The model type is specified as \"MIXER\" \n"
                    "  but a SPLITTER model was called."));
  EXPECT_NE(history().find("!! nuv_split_create_cfg:\n   Error while reading the CFG file."),
            std::string::npos);
  expect_nothing_left();
}

TEST_F(Split, ReaderDefaultsAndUnits) {
  // Output buffers for the reader. The outputs are preset to values such as 9 and 7, so a field
  // the reader leaves alone can be told from one it writes.
  char title[80], general[8];
  char names[5 * 32];
  int64_t ids[5], options[100] = {}, vector[5] = {7, 7, 7, 7, 7};
  int64_t outlets = 9, ncomp = 0, mass_unit = 9, volume_unit = 9, errors = 0;
  double mf = 9, vf = 9;
  tree_.write("DEF.CFG", "MODEL TYPE = SPLITTER\nOUTLET STREAMS = 2\n"
                         "STREAM COMPONENTS = METHANE ETHANE\n");
  std::string dir = tree_.dir();
  const int64_t pass = 2, limit = 5, hundred = 100, su = 6, eu = 6;
  // Calls the reader directly rather than through the creator, so its outputs can be checked
  // before any block is built.
  nuv_split_read_cfg(dir.data(), "DEF", title, pass, outlets, names, ncomp, ids, limit,
                     mass_unit, volume_unit, mf, vf, vector, general, options, hundred, su, eu,
                     errors, static_cast<int64_t>(dir.size()), 3, 80, 1, 8);
  EXPECT_EQ(errors, 0) << kesthost::config_err_text();
  EXPECT_EQ(outlets, 2);
  EXPECT_EQ(ncomp, 2);
  EXPECT_GT(mass_unit, 0);  // "LB/H"
  EXPECT_GT(mf, 0.0);
  // With no VOLUME FLOW UNITS statement, both the volume unit and its factor come back as 0. The
  // mass unit and factor get a default.
  EXPECT_EQ(volume_unit, 0);
  EXPECT_EQ(vf, 0.0);
  // Elements 1, 2, 4, 5 preset; element 3 not the reader's.
  EXPECT_EQ((std::vector<int64_t>(vector, vector + 5)), (std::vector<int64_t>{1, 0, 7, 1, 0}));
}

TEST_F(Split, HeatSplitterWithTwoOutletsAndRatios) {
  // Element 1 of `vector` set to 1 selects the heat form, and option 28 gives one inlet.
  SplitArgs a = three(2);
  a.vector[1] = 1;
  a.option(28) = 1;
  const int64_t b = a.create();
  ASSERT_NE(b, 0) << history();
  const BlockView v{b};
  const std::vector<std::string> names = {"Inlet Heat", "Heat 1 Flow", "Heat 1 Ratio",
                                          "Heat 2 Flow", "Heat 2 Ratio"};
  // Inlet heat has port 201, and outlet flows have -202 and -203, following the stream form's
  // -(100+k). The ratios take ports 4 and 5.
  const int64_t ports[] = {201, -202, 4, -203, 5};
  for (int64_t k = 1; k <= 5; ++k) {
    EXPECT_EQ(v.var_name(k), names[static_cast<std::size_t>(k - 1)]);
    EXPECT_EQ(v.port(k), ports[k - 1]);
  }
  EXPECT_EQ(v.spec(1), 'N');
  EXPECT_EQ(v.spec(3), 'N');  // code 1: the ratio is given
  EXPECT_EQ(v.eqn_names(),
            (std::vector<std::string>{"Heat 1 Flow", "Heat 2 Flow", "Heat  Ratio Summation"}));
  // The first flow equation ties the inlet heat (1), the outlet flow (2) and its ratio (3). The
  // summation (equation 3) touches only the two ratios, 3 and 5.
  EXPECT_EQ(v.nz_of(1), (std::vector<int64_t>{1, 2, 3}));
  EXPECT_EQ(v.nz_of(3), (std::vector<int64_t>{3, 5}));
  EXPECT_EQ(rec::word(b, 67), 0);
  EXPECT_EQ(rec::word(b, 84), 0);
  kesttest::destroy_block(b);
}

// The heat or work builder leaves the host's table at its total inlet
// (element 9) and the last outlet's flow (43) and ratio (49).
TEST_F(Split, HeatOrWorkBuilderKeepsItsPositionsInTheHostTable) {
  struct Case {
    int64_t cls, inlets;
    bool ratios;
    int64_t total, flow, ratio;
  };
  // Heat with three inlets: variables 1–3 are the inlets, 4 is the total, and the outlets follow
  // as flow/ratio pairs 5, 6, 7, 8, so the last flow is 7 and its ratio 8. Work with one inlet and
  // no ratios: total 1, flows 2 and 3, and no ratio.
  const Case cases[] = {
      {1, 3, true, 4, 4 + 3, 4 + 4},
      {2, 1, false, 1, 1 + 2, -1},
  };
  for (const Case& c : cases) {
    // The trace label joins class and inlet count, for example 13 or 21.
    SCOPED_TRACE(c.cls * 10 + c.inlets);
    // Filling with -1 lets the test see an element the builder never writes, as element 49 in the
    // case without ratios.
    std::fill(std::begin(SPLIT_IDX), std::end(SPLIT_IDX), -1);
    SplitArgs a = three(2);
    a.vector[1] = c.cls;
    a.vector[3] = c.ratios ? 1 : 0;
    a.option(28) = c.inlets;
    const int64_t b = a.create();
    ASSERT_NE(b, 0) << history();
    EXPECT_EQ(SPLIT_IDX[9], c.total);
    EXPECT_EQ(SPLIT_IDX[43], c.flow);
    EXPECT_EQ(SPLIT_IDX[49], c.ratio);
    kesttest::destroy_block(b);
  }
}

// Every form below is sized by the host and built by the library: a block
// is made only when both agree.
TEST_F(Split, SizingAndBuilderAgree) {
  const int64_t c1 = comp_id("METHANE"), c2 = comp_id("ETHANE"), c3 = comp_id("PROPANE");
  struct Case {
    const char* name;
    void (*shape)(SplitArgs&);
  };
  // Captureless lambdas convert to the `shape` function pointer. Each one edits a default
  // SplitArgs before the component list is set.
  const Case cases[] = {
      {"one outlet", [](SplitArgs& a) { a.outlets = 1; }},
      {"two outlets", [](SplitArgs& a) { a.outlets = 2; }},
      {"no ratios", [](SplitArgs& a) { a.vector[3] = 0; }},
      {"volume and stdvol", [](SplitArgs& a) { a.volume_unit = 1; a.option(10) = 1; }},
      {"heat, 3 inlets", [](SplitArgs& a) { a.vector[1] = 1; a.option(28) = 3; }},
      {"heat, 1 inlet, no ratios",
       [](SplitArgs& a) { a.vector[1] = 1; a.option(28) = 1; a.vector[3] = 0; }},
      {"work, 3 inlets, no ratios",
       [](SplitArgs& a) { a.vector[1] = 2; a.option(28) = 3; a.vector[3] = 0; }},
      {"work, no ratios", [](SplitArgs& a) { a.vector[1] = 2; a.option(28) = 1; a.vector[3] = 0; }},
      {"work, 1 inlet, ratios", [](SplitArgs& a) { a.vector[1] = 2; a.option(28) = 1; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh default per case, so no shape carries into the next.
    SplitArgs a;
    c.shape(a);
    a.lists({{c1, c2, c3}});
    const int64_t b = a.create();
    EXPECT_NE(b, 0) << history() << kesthost::config_err_text();
    if (b != 0) kesttest::destroy_block(b);
  }
  // Each split code, with ranks that make lower-ranked outlets.
  for (int64_t code : {2, 3, 5, 6, 9, 10, 13, 14, 17, 18, 20}) {
    SCOPED_TRACE(code);
    SplitArgs a;
    a.outlets = 3;
    a.volume_unit = 1;
    a.option(10) = 1;
    a.lists({{c1, c2, c3}});
    a.codes = {code, 2, code};
    a.ranks = {3, -1, 2};
    a.order = {2, -3, 1};
    const int64_t b = a.create();
    EXPECT_NE(b, 0) << history();
    if (b != 0) kesttest::destroy_block(b);
  }
  // Checked once after both loops, so any block left behind by any case shows here.
  expect_nothing_left();
}

TEST_F(Split, KeyComponentGroups) {
  const int64_t c1 = comp_id("METHANE"), c2 = comp_id("ETHANE"), c3 = comp_id("PROPANE");
  // The first outlet uses code 8, with key number 2 in group 1. Group 1 has two members,
  // components 2 and 3, starting at position 1 of the member list.
  SplitArgs a;
  a.outlets = 2;
  a.lists({{c1, c2, c3}});
  a.codes = {8, 1};
  a.key_numbers = {2, 0};
  a.key_groups = {1, 0};
  a.group_count = 1;
  a.member_count = 2;
  a.member_counts = {2};
  a.starts = {1};
  a.member_data = {0, 0};
  a.members = {2, 3};
  const int64_t b = a.create();
  ASSERT_NE(b, 0) << history();
  const BlockView v{b};
  const int64_t key = v.var("STRM_2 KEY_2 mole");
  ASSERT_NE(key, 0);
  EXPECT_EQ(v.spec(key), 'N');
  const int64_t e = v.eqn("STRM_2 KEY_2 Mole");
  ASSERT_NE(e, 0);
  const int64_t moles = v.var("STRM_2 MASS") + 1;
  // The key equation touches its own variable, the outlet's MOLES, and the inlet fractions of the
  // members. Member k is inlet variable 5 + k, so members 2 and 3 give 7 and 8.
  EXPECT_EQ(v.nz_of(e), (std::vector<int64_t>{key, moles, 7, 8}));
  kesttest::destroy_block(b);
  // A group reaching past the member list: no block, nothing left.
  a.member_counts = {3};
  EXPECT_EQ(a.create(), 0);
  expect_nothing_left();
}

TEST_F(Split, SizingOneShortFailsWithBoxAndLeavesNothing) {
  // Makes the host's sizing one non-zero short of what the builder produces. The mismatch must
  // refuse creation and write a box.
  kesthost::split_nmz_offset(-1);
  SplitArgs a = three();
  EXPECT_EQ(a.create(), 0);
  const std::string err = kesthost::config_err_text();
  EXPECT_NE(err.find("Sparsity generated does not match the calculated"), std::string::npos) << err;
  expect_nothing_left();
}

TEST_F(Split, RefusalsAndHandedObjects) {
  // 49 outlets with ratios fit the ratio ports (up to 99); 50 do not.
  SplitArgs a = three(49);
  int64_t b = a.create();
  EXPECT_NE(b, 0) << history();
  if (b != 0) kesttest::destroy_block(b);
  // With 50 outlets, the substream set handed in must still be released even though creation is
  // refused.
  a = three(50);
  a.subset = kesthost::substream_set_create(0);
  ASSERT_NE(a.subset, 0);
  EXPECT_EQ(a.create(), 0);
  EXPECT_NE(history().find("!! nuv_split_base_create:\n   outlet count or class out of range."),
            std::string::npos)
      << history();
  expect_nothing_left();  // the handed set is released
  // A mixer section of more inlets than the mixer-inlet tables hold: refused
  // the same way. (The reference host's reader takes no OPTION 21 from a
  // file.)
  kesthost::history_clear();
  a = three();
  // Option 21 turns on a mixer section, and option 28 asks for three inlets, which the mixer-inlet
  // tables cannot hold.
  a.option(21) = 1;
  a.option(28) = 3;
  a.subset = kesthost::substream_set_create(0);
  EXPECT_EQ(a.create(), 0);
  EXPECT_NE(history().find("!! nuv_split_base_create:\n   mixer inlet count out of range.\n"),
            std::string::npos)
      << history();
  expect_nothing_left();
}

// Every allocation made to fail in turn (the shared sweep), on the file
// route and on host code, which hands over a substream set and, with word
// 24, a chemistry record: no block, nothing live, no port, and the port
// failure is reported.
TEST_F(Split, EveryAllocationFailureLeavesNothing) {
  // Shared between the setup lambdas, which fill it, and the create lambdas, which use it.
  SplitArgs handed;
  // Returns a setup lambda. It captures `chemistry` by value because the lambda runs after
  // `host_code` has returned. With chemistry, option 24 set to 1 hands a zeroed four-word record
  // named by option 25 to the block.
  const auto host_code = [&](bool chemistry) {
    return [&, chemistry] {
      handed = three();
      handed.subset = kesthost::substream_set_create(0);
      if (!chemistry) return;
      handed.option(24) = 1;
      handed.option(25) = NUV_IMALLOC(4);
      for (int64_t i = 1; i <= 4; ++i) rec::ielem(handed.option(25), i) = 0;
    };
  };
  // Each route is run once per failing allocation by the shared sweep. Every failure must leave no
  // block and nothing live, and the port failure must produce the given history line.
  kesttest::sweep_routes({{"file", {}, [&] { return file("THREE", kThree); }},
                          {"host code", host_code(false), [&] { return handed.create(); }},
                          {"host code, chemistry owned", host_code(true),
                           [&] { return handed.create(); }}},
                         299, "!! nuv_split_base_create:\n   Error while creating ports.\n");
  expect_nothing_left();
}

TEST_F(Split, GroupingFailureLeavesNothing) {
  // Grouping is made to fail after the reorder, on the file route and on the host route with a
  // handed set. Both refuse, and neither leaves anything behind.
  kesthost::group_fail_after_reorder(true);
  EXPECT_EQ(file("THREE", kThree), 0);
  SplitArgs a = three();
  a.subset = kesthost::substream_set_create(0);
  EXPECT_EQ(a.create(), 0);
  EXPECT_NE(history().find("!! nuv_split_base_create:\n   Error while grouping non-zeroes.\n"),
            std::string::npos);
  expect_nothing_left();
}

TEST_F(Split, ChemistryIsTheBlocksOnlyWithWord24) {
  // Word 25 names a record, word 24 = 0: the block does not own it.
  SplitArgs a = three();
  // The record is allocated before `before` is read, so it counts in both totals. After the
  // destroy it must still be live, then the test frees it itself.
  int64_t chem = NUV_IMALLOC(4);
  a.option(25) = chem;
  const int64_t before = kesthost::store_live_total();
  int64_t b = a.create();
  ASSERT_NE(b, 0);
  kesttest::destroy_block(b);
  EXPECT_EQ(kesthost::store_live_total(), before);
  NUV_IFREE(chem);
}

// With word 24 set the block owns the chemistry record word 25 names: it
// goes on a refusal, a failed grouping and the destroy alike.
TEST_F(Split, ChemistryRecordOwnedWithWord24GoesOnEveryPath) {
  struct Case {
    const char* name;
    int64_t outlets;
    bool group_fails;
    bool made;
  };
  const Case cases[] = {
      {"refused", 50, false, false},
      {"grouping fails", 3, true, false},
      {"made and destroyed", 3, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SplitArgs a = three(c.outlets);
    a.option(24) = 1;
    a.option(25) = NUV_IMALLOC(4);
    ASSERT_NE(a.option(25), 0);
    for (int64_t i = 1; i <= 4; ++i) rec::ielem(a.option(25), i) = 0;
    // The failure is switched on only around `create`, so that destroy and the next case run
    // normally.
    kesthost::group_fail_after_reorder(c.group_fails);
    const int64_t b = a.create();
    kesthost::group_fail_after_reorder(false);
    EXPECT_EQ(b != 0, c.made) << history();
    if (b != 0) kesttest::destroy_block(b);
    // Checked per case, so each path—refusal, failed grouping and destroy—must release the owned
    // record.
    expect_nothing_left();
  }
}

TEST_F(Split, ModelRoutineModes) {
  const int64_t b = file("MDL", kThree);
  ASSERT_NE(b, 0);
  kesthost::Flowsheet fs;
  fs.add(b);
  ASSERT_EQ(fs.place(), 0);
  // The variable, equation and non-zero counts are read from block words 23 to 25 and passed as
  // the routine's sizes.
  int64_t block = b, nv = rec::word(b, 23), ne = rec::word(b, 24), nz = rec::word(b, 25);
  std::vector<double> values(static_cast<std::size_t>(nv), 1.0), res(static_cast<std::size_t>(ne));
  int64_t ng = 0, ws = 0, flag = 0, error = 0;
  for (int64_t mode : {2, 5, 7}) {
    SCOPED_TRACE(mode);
    kesthost::eval_calls_clear();
    // The next evaluation fails. Mode 5 keeps its mode and reports no error, while modes 2 and 7
    // return mode -1 with error 1. Each call stores its mode in options element 9.
    kesthost::eval_fail_next();
    int64_t m = mode;
    error = 0;
    nuv_split_mdl(block, nv, ne, nz, values.data(), res.data(), nullptr, nullptr, nullptr, ng,
                  nullptr, nullptr, ws, &flag, m, &error);
    ASSERT_EQ(kesthost::eval_calls().size(), 1u);
    EXPECT_EQ(m, mode == 5 ? 5 : -1);
    EXPECT_EQ(error, mode == 5 ? 0 : 1);
    EXPECT_EQ(rec::ielem(rec::word(b, rec::kOptions), 9), mode);
  }
  kesthost::eval_calls_clear();
  // Mode 10 makes no evaluation. The residual request that follows makes exactly one, to
  // SARQ_SPLITRES, which writes all `ne` values.
  int64_t m = 10;
  nuv_split_mdl(block, nv, ne, nz, values.data(), res.data(), nullptr, nullptr, nullptr, ng,
                nullptr, nullptr, ws, &flag, m, &error);
  EXPECT_TRUE(kesthost::eval_calls().empty());
  EXPECT_EQ(fs.request(kesthost::Step::Res, b), 0);
  ASSERT_EQ(kesthost::eval_calls().size(), 1u);
  EXPECT_EQ(kesthost::eval_calls()[0].name, "SARQ_SPLITRES");
  EXPECT_EQ(kesthost::eval_calls()[0].written, ne);
  EXPECT_EQ(fs.request(kesthost::Step::Jac, b), 0);
  EXPECT_EQ(fs.request(kesthost::Step::Report, b), 0);
  fs.destroy_blocks();
}

// Each outlet starts as the inlet with its share of the flow; its mass,
// volume and standard volume in the block's own units, which the reader's
// factors take from the file's statements: the library's (LB/H, CFM) and a
// metric pair (KG/H, M3/H) give the same flows in their units.
TEST_F(Split, StartingValues) {
  // Kilograms per pound, and cubic metres per cubic foot.
  constexpr double kLb = 0.45359237, kFt3 = 0.3048 * 0.3048 * 0.3048;
  struct Case {
    const char* text;
    double moles, ratio;
    int64_t flows;           // values ahead of the moles: mass [, volume [, standard volume]]
    bool ratios;
    // Defaults: the block's units equal the library's, LB/H, and CFM, where one ft3/h is 1/60 CFM.
    double lb = 1.0;         // one lb/h in the block's mass flow unit
    double ft3 = 1.0 / 60;   // one ft3/h in its volume flow unit
  };
  // Thirty moles split three ways gives 10 each with ratio 1/3. DUPLICATE gives every outlet the
  // full 30 with ratio 1. SPLIT RATIO = NO has no ratio variable.
  const Case cases[] = {
      {"OUTLET STREAMS = 3\n", 10.0, 1.0 / 3.0, 1, true},
      {"OUTLET STREAMS = 3\nSPLITTER MODE = DUPLICATE\n", 30.0, 1.0, 1, true},
      {"OUTLET STREAMS = 3\nSPLIT RATIO = NO\n", 10.0, 0.0, 1, false},
      {"OUTLET STREAMS = 3\nVOLUME FLOW UNITS = CFM\nOPTION 10 = 1\n", 10.0, 1.0 / 3.0, 3,
       true},
      {"OUTLET STREAMS = 3\nMASS FLOW UNITS = KG/H\nVOLUME FLOW UNITS = M3/H\nOPTION 10 = 1\n",
       10.0, 1.0 / 3.0, 3, true, kLb, kFt3},
      {"OUTLET STREAMS = 3\nMASS FLOW UNITS = KG/H\nVOLUME FLOW UNITS = M3/H\n"
       "SPLITTER MODE = DUPLICATE\n",
       30.0, 1.0, 2, true, kLb, kFt3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const int64_t b = file("INI", std::string("MODEL TYPE = SPLITTER\n") + c.text +
                                      "STREAM COMPONENTS = METHANE ETHANE\n");
    ASSERT_NE(b, 0) << history();
    const int64_t nv = rec::word(b, rec::kNumVars);
    // Per outlet: the flows, then 7 stream variables (two components), then the ratio if present.
    // The first case gives 1 + 7 + 1 = 9, so nv = 7 + 27 = 34.
    const int64_t stride = c.flows + 7 + (c.ratios ? 1 : 0);
    ASSERT_EQ(nv, 7 + 3 * stride);
    // The inlet is MOLES 30, TEMP 300, PRES 2, ENTH -5, MVOL 0.5 and fractions 0.25 and 0.75.
    // Every other entry is -7, so anything the init leaves untouched fails the checks.
    std::vector<double> v(static_cast<std::size_t>(nv), -7.0);
    v[0] = 30.0;
    v[1] = 300.0;
    v[2] = 2.0;
    v[3] = -5.0;
    v[4] = 0.5;
    v[5] = 0.25;
    v[6] = 0.75;
    // The init in the library's units, as the host calls it.
    const kesttest::EnglishUnits english;
    double mw = 0.0, sv = 0.0;  // LB/LBMOL, FT3/LBMOL
    // Molecular weight and standard molar volume of the inlet composition, computed from the
    // fractions at v[5]. They give the expected mass and standard volume.
    SARQ_STREAMMW(2, rec::iarray(b, kest::split::kIds), &v[5], mw);
    SARQ_STDMVOL(2, rec::iarray(b, kest::split::kIds), &v[5], sv);
    ASSERT_GT(mw, 16.0);
    ASSERT_GT(sv, 0.0);
    // The value array the host hands over during initialisation.
    const int64_t held = rec::word(b, rec::kInit);
    const int64_t values = NUV_DMALLOC(nv);
    ASSERT_NE(values, 0);
    rec::word(b, rec::kInit) = values;
    double* init = rec::darray(b, rec::kInit);
    std::copy(v.begin(), v.end(), init);
    int64_t block = b, mode = 0, status = 9;
    nuv_split_init(block, mode, status);
    EXPECT_EQ(status, 0);
    for (int64_t k = 0; k < 3; ++k) {
      const int64_t a = 7 + k * stride;  // the outlet's MASS, from 0
      // Mass is moles × weight in lb/h, scaled to the block's unit. For KG/H that is mw × 10 ×
      // 0.45359237 per outlet.
      EXPECT_NEAR(init[a], mw * c.moles * c.lb, 1e-12 * mw * c.moles) << "mass";
      if (c.flows >= 2) {
        // Volume is moles × MVOL in ft3/h, scaled. In the first volume case, 10 × 0.5 = 5 ft3/h,
        // which is 5/60 CFM.
        EXPECT_NEAR(init[a + 1], c.moles * 0.5 * c.ft3, 1e-12 * c.moles) << "volume";
      }
      if (c.flows >= 3) {
        EXPECT_NEAR(init[a + 2], c.moles * sv * c.ft3, 1e-12 * c.moles * sv) << "standard volume";
      }
      // From MOLES, offset 1 is TEMP, 4 is MVOL, 6 is the second fraction and 7 is the ratio. All
      // of them are copied from the inlet except the ratio.
      const int64_t m = a + c.flows;     // moles right after the flows
      EXPECT_DOUBLE_EQ(init[m], c.moles);
      EXPECT_DOUBLE_EQ(init[m + 1], 300.0);
      EXPECT_DOUBLE_EQ(init[m + 4], 0.5);
      EXPECT_DOUBLE_EQ(init[m + 6], 0.75);
      if (c.ratios) {
        EXPECT_DOUBLE_EQ(init[m + 7], c.ratio);
      }
    }
    rec::word(b, rec::kInit) = held;
    int64_t off = values;
    NUV_DFREE(off);
    kesttest::destroy_block(b);
  }
}

}  // namespace
