// The multiple source: its configuration file, the structure of every kind,
// both creation routes and their failures, the model routine and the init.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/kesthost_test.h"
#include "host/nuvblk.h"
#include "host/quodms.h"
#include "host/tavsolv.h"
#include "host/wikest.h"
#include "kesttext/fixed_text.h"
#include "kestlink/record.h"
#include "models/streams/msrc.h"
#include "support/allocation_sweep.h"
#include "support/destroy_block.h"
#include "support/family_block.h"
#include "support/file_block.h"
#include "support/mixer_block.h"
#include "support/msrc_args.h"

namespace {

namespace rec = kest::rec;
using kesttest::BlockView;
using kesttest::MsrcArgs;

// Fixture helpers for the tests below. `expect_clean` compares the store's live total and the live
// block count with the `live_` and `blocks_` values inherited from MixerHostTest. A test that
// calls it after destroying or refusing its blocks therefore proves that no allocation or block
// was left behind.
class Msrc : public kesttest::MixerHostTest {
 protected:
  // Creates a block of type "eomsrc" named `model` from configuration text. The tests treat the
  // returned handle as 0 whenever the file is refused.
  int64_t file(const std::string& model, const std::string& text) {
    return kesttest::create_from_file(tree_, "eomsrc", model, text);
  }
  // Returns the text written to error unit "err" 3. The refusal tests search this text for their
  // reason lines, and several clear the unit first so that older messages cannot match.
  static std::string err() { return kesthost::unit_text(SARQ_INT("err", 3)); }
  void expect_clean(const std::string& where) const {
    EXPECT_EQ(kesthost::store_live_total(), live_) << where;
    EXPECT_EQ(kesthost::blocks_live(), blocks_) << where;
  }
};

const std::string kHead = "MODEL TYPE = MULTIPLE SOURCE\n";
const std::string kThreeByTwo = kHead + "NUMBER OF DATA SOURCES = 3\nNUMBER OF INPUTS = 2\n";

// Descriptions lie back to back, 30 characters each, in the character array whose handle is in
// record word `word`. Description k therefore starts at offset 30*(k-1), so k = 3 starts at
// character 60.
std::string desc(int64_t b, int word, int64_t k) {
  return kest::text::str(rec::carray(b, word) + 30 * (k - 1), 30);
}

// ---- the file --------------------------------------------------------------

TEST_F(Msrc, FileWithoutDescriptionsGetsTheDefaults) {
  // Every sizing below follows from 3 sources and 2 inputs.
  const int64_t b = file("THREE", kThreeByTwo);
  ASSERT_NE(b, 0) << history() << err();
  EXPECT_EQ(kesthost::store_allocation_size(kesthost::Store::Int, b), 76);
  EXPECT_EQ(rec::word(b, rec::kModel), 19);
  // There are 9 variables: 1 selector, 3 × 2 source values and 2 outputs.
  EXPECT_EQ(rec::word(b, rec::kNumVars), 9);
  EXPECT_EQ(rec::word(b, rec::kNumEqns), 2);
  // Each of the 2 equations touches the selector, its 3 sources and its output, which gives 2 × 5
  // = 10 nonzeros.
  EXPECT_EQ(rec::word(b, rec::kNumNz), 10);
  // In the stream-grouping test this word is 2, so 1 is the value a file gets when it has no DATA
  // GROUPING line.
  EXPECT_EQ(rec::word(b, 70), 1);
  EXPECT_EQ(rec::word(b, 74), 2);
  EXPECT_EQ(rec::word(b, 75), 3);
  // The material test finds the handed substream set in word 64. The file route hands none, so the
  // word stays 0.
  EXPECT_EQ(rec::word(b, 64), 0);
  // The character array holds 6 input descriptions of 30 characters each: 3 sources × 2 inputs ×
  // 30 = 180.
  EXPECT_EQ(kesthost::store_allocation_size(kesthost::Store::Char, rec::word(b, 71)), 180);
  // The source runs in the outer loop and the input in the inner one, so index (j-1)*2+i keeps all
  // inputs of one source together. For example, source 2, input 1 is description 3.
  for (int64_t j = 1; j <= 3; ++j)
    for (int64_t i = 1; i <= 2; ++i)
      EXPECT_EQ(desc(b, 71, (j - 1) * 2 + i),
                "Input " + std::to_string(i) + " Src " + std::to_string(j));
  EXPECT_EQ(desc(b, 72, 2), "Output 2");
  // Kind 1: the group of input 1 is variables 2-4, its output 5.
  const BlockView v{b};
  EXPECT_EQ(v.var_name(1), "SELECTOR SWITCH");
  EXPECT_EQ(v.var_name(3), "Input 1 Src 2");
  EXPECT_EQ(v.var_name(5), "Output 1");
  EXPECT_EQ(v.eqn_name(2), "Output 2");
  // Only checks that an init callback is stored in the record; its effect is tested by the init
  // tests at the end.
  EXPECT_EQ(rec::word(b, rec::kInitCb) != 0, true);
  kesttest::destroy_block(b);
  expect_clean("defaults");
}

TEST_F(Msrc, StreamGroupingDescribesEverySourceAndTheOutlet) {
  const int64_t b = file("STRM", kHead +
                                     "NUMBER OF DATA SOURCES = 2\nNUMBER OF INPUTS = 2\n"
                                     "DATA GROUPING = STREAM\n"
                                     "STREAM COMPONENTS = METHANE ETHANE PROPANE NBUTANE\n"
                                     "SOURCE STREAM 2 DESCRIPTION = Plant\n"
                                     "OUTPUT STREAM DESCRIPTION = Best\n"
                                     "OUTPUT 1 DESCRIPTION = replaced\n");
  ASSERT_NE(b, 0) << history() << err();
  // Each source has 9 items: moles, temp, pres, enth and mvol, plus the four listed components.
  // This is why source 2's descriptions start at index 10.
  EXPECT_EQ(rec::word(b, 69), 9);
  EXPECT_EQ(rec::word(b, 70), 2);
  const std::vector<std::string> want = {"Plant moles", "Plant temp", "Plant pres",
                                         "Plant enth",  "Plant mvol", "Plant METHANE",
                                         "Plant ETHANE", "Plant PROPANE", "Plant NBUTANE"};
  for (int64_t k = 1; k <= 9; ++k) EXPECT_EQ(desc(b, 71, 9 + k), want[k - 1]) << k;
  // Source 1 has no description line, so its items take the default prefix "Source 1".
  EXPECT_EQ(desc(b, 71, 1), "Source 1 moles");
  // The outlet keeps the OUTPUT STREAM prefix "Best" even though an OUTPUT 1 line follows, so
  // under stream grouping that line does not replace output 1's text.
  EXPECT_EQ(desc(b, 72, 1), "Best moles");
  EXPECT_EQ(desc(b, 72, 9), "Best NBUTANE");
  kesttest::destroy_block(b);
  expect_clean("stream grouping");
}

TEST_F(Msrc, SourceNumberOfAnInputDescriptionRaisesTheCapacityOnlyAfterTheCount) {
  // The 40-character description shows truncation: only 30 characters are kept.
  const std::string line = "INPUT 1 SOURCE 4 DESCRIPTION = " + std::string(40, 'x') + "\n";
  // After the count: capacity 4, count 3, the description kept at 30.
  const int64_t b = file("AFTER", kThreeByTwo + line);
  ASSERT_NE(b, 0) << history() << err();
  EXPECT_EQ(rec::word(b, 68), 3);
  EXPECT_EQ(rec::word(b, 75), 4);
  // Input 1 of source 4 is description (4-1)*2+1 = 7, which is beyond the 6 that 3 sources would
  // hold. That is why the capacity, word 75, had to grow to 4 while the count, word 68, stays 3.
  EXPECT_EQ(desc(b, 71, 3 * 2 + 1), std::string(30, 'x'));
  kesttest::destroy_block(b);
  // Before it: the count sets the capacity to 3, and source 4 is beyond it.
  EXPECT_EQ(file("BEFORE", kHead + line + "NUMBER OF DATA SOURCES = 3\nNUMBER OF INPUTS = 2\n"), 0);
  EXPECT_NE(err().find("  INPUT DATA DESCRIPTION source number on line     2\n"),
            std::string::npos)
      << err();
  EXPECT_NE(err().find("  The maximum number of sources is:     3\n"), std::string::npos);
  expect_clean("source capacity");
}

// Every kind of reading error: no block, the lowered history lines, the
// units back and nothing left.
TEST_F(Msrc, EveryReadingErrorRefusesTheFile) {
  // Each case is a file with a single fault, paired with a fragment of the reason text expected in
  // the error unit.
  struct Case {
    std::string text, reason;
  };
  const std::string base = kThreeByTwo;
  const std::vector<Case> cases = {
      {"MODEL TYPE = MIXER\n", "  but a Multiple Source model was called."},
      {kHead + "NUMBER OF DATA SOURCES = 5\nNUMBER OF DATA SOURCES = 3\nNUMBER OF INPUTS = 2\n",
       "  The maximum input value is:      3"},
      {kHead + "NUMBER OF DATA SOURCES = 0\nNUMBER OF INPUTS = 2\n",
       "  Invalid NUMBER OF DATA SOURCES on line      2"},
      {kHead + "NUMBER OF DATA SOURCES = 3\nNUMBER OF INPUTS = 5\nNUMBER OF INPUTS = 2\n",
       "  The maximum number of inputs is:      2"},
      {kHead + "NUMBER OF DATA SOURCES = 3\nNUMBER OF INPUTS = 0\n",
       "  The number must be a positive integer."},
      {base + "DATA GROUPING = sideways\n", "  in field \"SIDEWAYS\"."},
      {base + "SOURCE STREAM 7 DESCRIPTION = x\n",
       "  Invalid SOURCE STREAM DESCRIPTION number on line     4"},
      {base + "SOURCE STREAM 0 DESCRIPTION = x\n", "  The number must be a positive integer."},
      {base + "INPUT 9 SOURCE 1 DESCRIPTION = x\n", "  The maximum number of input is:     2"},
      {base + "INPUT 0 SOURCE 1 DESCRIPTION = x\n",
       "  The number of input must be a positive integer."},
      {base + "INPUT 1 SOURCE 0 DESCRIPTION = x\n",
       "  The number of sources must be a positive integer."},
      {base + "OUTPUT 9 DESCRIPTION = x\n", "  The maximum number of outputs is:     2"},
      {base + "OUTPUT 0 DESCRIPTION = x\n", "  OUTPUT DATA DESCRIPTION number on line     4"},
      {kHead + "NUMBER OF DATA SOURCES = 1\nNUMBER OF INPUTS = 2\n",
       "  a minimum of 2 data sources must be specified"},
      {kHead + "NUMBER OF DATA SOURCES = 3\n", "  a minimum of 1 data input must be specified"},
      {base + "FROBNICATE = 1\n", "Invalid keywords identified"},
      {base + "STREAM COMPONENTS = NOSUCHTHING\n", "Invalid component name \"NOSUCHTHING\""},
      {base + "STREAM COMPONENTS = METHANE ETHANE METHANE\n", "  as components  1 and  3."},
  };
  // History and the error unit are cleared per case, so a reason found here can only come from
  // this file. `expect_clean` then shows that even a refusal frees everything.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    kesthost::history_clear();
    kesthost::unit_clear(SARQ_INT("err", 3));
    EXPECT_EQ(file("BAD", c.text), 0);
    EXPECT_NE(err().find(c.reason), std::string::npos) << err();
    EXPECT_NE(history().find("!! nuv_msrc_create_cfg:\n   error while reading the cfg file.\n"),
              std::string::npos)
        << history();
    expect_clean(c.reason);
  }
}

// The model-type box comes from both passes; the repeat box from pass 2 only.
TEST_F(Msrc, BoxesOfBothPassesAndOfPassTwo) {
  EXPECT_EQ(file("TYPE", "MODEL TYPE = MIXER\n" + kThreeByTwo.substr(kHead.size())), 0);
  const std::string type = "  but a Multiple Source model was called.";
  // A second search that starts one character past the first hit finds the mismatch text again,
  // which proves it was reported twice.
  const auto first = err().find(type);
  ASSERT_NE(first, std::string::npos);
  EXPECT_NE(err().find(type, first + 1), std::string::npos);
  kesthost::unit_clear(SARQ_INT("err", 3));
  EXPECT_EQ(file("DUP", kThreeByTwo + "STREAM COMPONENTS = METHANE METHANE\n"), 0);
  const std::string dup = "specified more than once";
  const auto once = err().find(dup);
  ASSERT_NE(once, std::string::npos);
  // Here the second search finds nothing, so the duplicate component is reported only once.
  EXPECT_EQ(err().find(dup, once + 1), std::string::npos);
}

TEST_F(Msrc, HugeInputCountIsARefusedAllocation) {
  // With 10^15 inputs the structure's size cannot be allocated. The refusal goes to the history
  // rather than the error unit, and nothing stays live.
  EXPECT_EQ(file("HUGE", kHead + "NUMBER OF DATA SOURCES = 3\nNUMBER OF INPUTS = 1000000000000000\n"), 0);
  EXPECT_NE(history().find("!! nuv_msrc_create_cfg:\n   Unable to allocate the data structure\n"),
            std::string::npos)
      << history();
  expect_clean("huge");
}

TEST_F(Msrc, NinetySevenSourcesAndNoMore) {
  MsrcArgs a;
  a.kind = 4;
  a.ni = 1;
  a.ns = 97;
  const int64_t b = a.create();
  ASSERT_NE(b, 0) << history() << err();
  // In the heat kind, source j takes port 201+j and the outlet takes -(202+ns). Variable 99 = 1 +
  // 97 + 1 is the outlet, so its port is -(97+202) = -299.
  EXPECT_EQ(BlockView{b}.port(99), -(97 + 202));
  kesttest::destroy_block(b);
  // Both creation routes refuse a 98th source: host code with a substream set here, and the file
  // route just below.
  a.ns = 98;
  a.subset = kesthost::substream_set_create(1);
  EXPECT_EQ(a.create(), 0);
  EXPECT_NE(history().find("!! nuv_msrc_base_create:\n   more than 97 data sources.\n"),
            std::string::npos);
  std::string many = kHead + "NUMBER OF DATA SOURCES = 98\nNUMBER OF INPUTS = 1\n";
  EXPECT_EQ(file("MANY", many), 0);
  EXPECT_NE(history().find("!! nuv_msrc_create_cfg:\n   more than 97 data sources.\n"),
            std::string::npos);
  expect_clean("98 sources");
}

TEST_F(Msrc, RecordWordsAskedAreAMinimumOf76) {
  // A record asked for with fewer than 76 words still gets 76, while 90 words is kept as asked.
  for (const auto& [asked, made] : {std::pair<int64_t, int64_t>{40, 76}, {90, 90}}) {
    MsrcArgs a;
    a.words = asked;
    const int64_t b = a.create();
    ASSERT_NE(b, 0);
    EXPECT_EQ(kesthost::store_allocation_size(kesthost::Store::Int, b), made);
    kesttest::destroy_block(b);
  }
  expect_clean("record words");
}

// ---- the structure ------------------------------------------------------------

TEST_F(Msrc, ScalarKindsLayAndTieTheirVariables) {
  struct Case {
    int64_t kind;
    std::vector<int64_t> ports;
    std::string specs;
    std::vector<int64_t> eq1, eq2;
    std::vector<std::string> names;
  };
  // Kind 1 lays out each input's sources and then its output, so ports 2,3,4 repeat per input.
  // Kind 2 lists every input of source 1, then of source 2, then all outputs. In both kinds only
  // the outputs have spec 'B'.
  const Case cases[] = {
      {1, {1, 2, 3, 4, 2, 3, 4}, "NNNBNNB", {1, 2, 3, 4}, {1, 5, 6, 7},
       {"SELECTOR SWITCH", "I1S1", "I1S2", "O1", "I2S1", "I2S2", "O2"}},
      {2, {1, 2, 2, 3, 3, 4, 4}, "NNNNNBB", {1, 2, 4, 6}, {1, 3, 5, 7},
       {"SELECTOR SWITCH", "I1S1", "I2S1", "I1S2", "I2S2", "O1", "O2"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    MsrcArgs a;
    a.kind = c.kind;
    const int64_t b = a.create();
    ASSERT_NE(b, 0) << history() << err();
    const BlockView v{b};
    ASSERT_EQ(rec::word(b, rec::kNumVars), 7);
    for (int64_t k = 1; k <= 7; ++k) {
      EXPECT_EQ(v.port(k), c.ports[k - 1]) << k;
      EXPECT_EQ(v.spec(k), c.specs[k - 1]) << k;
    }
    // Only the selector carries a physical type (44); the scalar data stay untyped, as the next
    // check shows.
    EXPECT_EQ(v.type(1), 44);
    // The whole lists: the switch, then the scalar data, untyped.
    const kesttest::FamilyView f{b};
    EXPECT_EQ(f.var_names(), c.names);
    EXPECT_EQ(f.phys_types(), (std::vector<int64_t>{44, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(f.port_codes(), c.ports);
    EXPECT_EQ(v.var_name(c.kind == 1 ? 4 : 6), "O1");
    EXPECT_EQ(v.var_name(c.kind == 1 ? 5 : 3), c.kind == 1 ? "I2S1" : "I2S1");
    // Each equation's nonzeros are the selector, that input's value at each source and its output.
    // In kind 2 this gives {1,2,4,6} for input 1.
    EXPECT_EQ(v.nz_of(1), c.eq1);
    EXPECT_EQ(v.nz_of(2), c.eq2);
    EXPECT_EQ(v.eqn_name(1), "O1");
    kesttest::destroy_block(b);
  }
  expect_clean("scalar kinds");
}

TEST_F(Msrc, HeatAndWorkKindsNameByNumberOrByGivenNames) {
  MsrcArgs heat;
  heat.kind = 4;
  heat.ns = 3;
  heat.ni = 1;
  const int64_t h = heat.create();
  ASSERT_NE(h, 0) << history() << err();
  const BlockView v{h};
  // There are 5 variables and 5 nonzeros: the selector, 3 heats and the outlet, all in the single
  // equation.
  EXPECT_EQ(rec::word(h, rec::kNumVars), 5);
  EXPECT_EQ(rec::word(h, rec::kNumNz), 5);
  for (int64_t j = 1; j <= 3; ++j) {
    EXPECT_EQ(v.var_name(1 + j), "HEAT_" + std::to_string(j));
    EXPECT_EQ(v.port(1 + j), 201 + j);
    EXPECT_EQ(v.type(1 + j), 13);
  }
  EXPECT_EQ(v.var_name(5), "OUTLET_HEAT");
  EXPECT_EQ(v.port(5), -205);
  EXPECT_EQ(v.spec(5), 'B');
  EXPECT_EQ(v.eqn_name(1), "OUTLET_HEAT");
  EXPECT_EQ(v.nz_of(1), (std::vector<int64_t>{1, 2, 3, 4, 5}));
  const kesttest::FamilyView f{h};
  EXPECT_EQ(f.var_names(), (std::vector<std::string>{"SELECTOR SWITCH", "HEAT_1", "HEAT_2",
                                                     "HEAT_3", "OUTLET_HEAT"}));
  EXPECT_EQ(f.phys_types(), (std::vector<int64_t>{44, 13, 13, 13, 13}));
  EXPECT_EQ(f.port_codes(), (std::vector<int64_t>{1, 202, 203, 204, -205}));
  kesttest::destroy_block(h);

  MsrcArgs work;
  work.kind = 5;
  work.ni = 1;
  work.options[30] = 1;
  const int64_t w = work.create();
  ASSERT_NE(w, 0) << history() << err();
  const BlockView u{w};
  EXPECT_EQ(u.var_name(2), "SRC1_WORK");
  EXPECT_EQ(u.var_name(4), "OUT_WORK");
  // In the work kind the outlet has type 19, where the heat kind uses 13.
  EXPECT_EQ(u.type(4), 19);
  EXPECT_EQ(u.eqn_name(1), "OUT_WORK");
  kesttest::destroy_block(w);
  expect_clean("heat and work");
}

// Material streams of two substreams (the second named): the equations of
// MIXED carry no substream name, the others do; a substream without
// components has none.
TEST_F(Msrc, MaterialKindNamesEquationsBySubstream) {
  const int64_t two = kesthost::stream_class_add({"MIXED", "CISOLID"});
  const int64_t methane = kesttest::comp_id("METHANE"), ethane = kesttest::comp_id("ETHANE");
  MsrcArgs a;
  // `streams` sets `ni` from the component lists. MIXED with two components gives 7 items and
  // CISOLID with one gives 6, so 7 + 6 = 13. With CISOLID empty, MIXED's 6 alone remain.
  a.streams({{methane, ethane}, {ethane}}, two);
  EXPECT_EQ(a.ni, 13);
  const int64_t b = a.create();
  ASSERT_NE(b, 0) << history() << err();
  const BlockView v{b};
  EXPECT_EQ(v.eqn_name(1), "OUTLET MOLE_RATE");
  EXPECT_EQ(v.eqn_name(6), "OUTLET CH4");
  // Equation 8 is the first after MIXED's 7, so it carries the substream name, while MIXED's own
  // equations do not.
  EXPECT_EQ(v.eqn_name(8), "OUTLET CISOLID_MOLE_RATE");
  EXPECT_EQ(v.port(2), 102);
  // With 2 sources of 13 items each, variables 2 to 27 are the sources, so variable 28 opens the
  // outlet.
  EXPECT_EQ(v.port(1 + 2 * 13 + 1), -104);
  EXPECT_EQ(v.spec(1 + 2 * 13 + 1), 'B');
  EXPECT_EQ(rec::word(b, 64), a.subset);
  kesttest::destroy_block(b);

  MsrcArgs empty;
  empty.streams({{methane}, {}}, two);
  EXPECT_EQ(empty.ni, 6);
  const int64_t e = empty.create();
  ASSERT_NE(e, 0) << history() << err();
  EXPECT_EQ(BlockView{e}.eqn_name(6), "OUTLET CH4");
  kesttest::destroy_block(e);
  kesthost::stream_classes_reset();
  expect_clean("material");
}

// A kind outside 1-5 names the selector only: the check fails, shows nvar
// on both sides, and the block is not made.
TEST_F(Msrc, UnknownKindFailsTheCheckWithTheBox) {
  MsrcArgs a;
  a.kind = 7;
  EXPECT_EQ(a.create(), 0);
  // If no box border is present, `find` gives npos, `min` clamps it to the text's size and the
  // substring is empty. The assertion just below then reports the missing box instead of the code
  // throwing.
  const std::string box = err().substr(std::min(err().size(), err().find("\n    +----")));
  ASSERT_FALSE(box.empty()) << err();
  // Only the variable count matches the sizing. Kind 7 lays out 7 variables but makes none of the
  // 2 equations or 8 nonzeros.
  EXPECT_NE(box.find("\n            Variables =       7 should be       7\n"), std::string::npos)
      << box;
  EXPECT_NE(box.find("\n            Equations =       0 should be       2\n"), std::string::npos);
  EXPECT_NE(box.find("\n            Nonzeros  =       0 should be       8\n"), std::string::npos);
  EXPECT_NE(box.find("\n      Action : Contact Morvane for assistance."), std::string::npos);
  EXPECT_EQ(box.substr(box.size() - 3), "\n\n\n");
  EXPECT_NE(err().find("NUMBER OF NONZEROES"), std::string::npos);
  // The NUMBER OF NONZEROES message is written before the box.
  EXPECT_LT(err().find("NUMBER OF NONZEROES"), err().find("\n    +----"));
  expect_clean("kind 7");
}

// ---- failures of the creation -------------------------------------------------

// Every allocation made to fail in turn (the shared sweep) on the file
// route and on host code, for material streams in a handed substream set
// and for the heat kind.
TEST_F(Msrc, EveryAllocationFailureLeavesNothing) {
  const int64_t two = kesthost::stream_class_add({"MIXED", "CISOLID"});
  MsrcArgs handed;
  // Each route is given as a name, a setup and a creation. The setup rebuilds `handed` from
  // scratch before each attempt, so a failed try cannot pass its arguments on to the next.
  kesttest::sweep_routes(
      {{"file", {}, [&] { return file("THREE", kThreeByTwo); }},
       {"host code, material",
        [&] {
          handed = MsrcArgs{};
          handed.streams({{kesttest::comp_id("METHANE")}, {}}, two);
        },
        [&] { return handed.create(); }},
       {"host code, heat",
        [&] {
          handed = MsrcArgs{};
          handed.kind = 4;
          handed.ns = 3;
          handed.ni = 1;
        },
        [&] { return handed.create(); }}},
      199, "!! nuv_msrc_base_create:\n   error while creating ports.\n");
  kesthost::stream_classes_reset();
  expect_clean("allocations");
}

TEST_F(Msrc, GroupingFailureLeavesNothing) {
  // The grouping failure is armed before each of the two creations, file and host code, and
  // disarmed at the end so that it cannot reach later code.
  kesthost::group_fail_after_reorder(true);
  EXPECT_EQ(file("THREE", kThreeByTwo), 0);
  kesthost::group_fail_after_reorder(true);
  MsrcArgs a;
  a.subset = kesthost::substream_set_create(1);
  EXPECT_EQ(a.create(), 0);
  kesthost::group_fail_after_reorder(false);
  expect_clean("grouping");
}

// ---- model routine and init ----------------------------------------------------

TEST_F(Msrc, ModelRoutineCallsOneRoutinePerModeAndReportsFailure) {
  MsrcArgs a;
  a.options[4] = 1;
  const int64_t b = a.create();
  ASSERT_NE(b, 0);
  // In the kind-1 layout, x holds the selector 2, then input 1's sources 10 and 20 with output 0,
  // then input 2's sources 30 and 40 with output 0. The residuals start at 9.0 so that a write is
  // visible.
  std::vector<double> x = {2, 10, 20, 0, 30, 40, 0}, r(2, 9.0), jac(8, 0.0), work(20, 0.0);
  int64_t nv = 7, ne = 2, nz = 8, groups = 1, wsize = 20, flag = 0, error = 0;
  int64_t* rows = rec::iarray(b, rec::kRowPtr);
  int64_t* cols = rec::iarray(b, rec::kNzVar);
  int64_t* grp = rec::iarray(b, rec::kGroup);
  struct Case {
    int64_t mode;
    bool fail;
    int64_t mode_after, error_after;
    const char* routine;
  };
  // A failing residual or Jacobian routine sets mode to -1 and error to 1. A failing report
  // routine leaves both alone, and mode 10 calls no routine at all.
  const Case cases[] = {{2, false, 2, 0, "SARQ_MSRCRES"}, {2, true, -1, 1, "SARQ_MSRCRES"},
                        {7, true, -1, 1, "SARQ_MSRCJAC"}, {5, true, 5, 0, "SARQ_MSRCRPT"},
                        {10, false, 10, 0, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    kesthost::eval_calls_clear();
    kesthost::eval_fail_next(c.fail);
    int64_t mode = c.mode, blk = b;
    error = 0;
    // The flag starts at -5 so the check below proves that every mode sets it to 1.
    flag = -5;
    nuv_msrc_mdl(blk, nv, ne, nz, x.data(), r.data(), jac.data(), rows, cols, groups, grp,
                 work.data(), wsize, &flag, mode, &error);
    kesthost::eval_fail_next(false);
    EXPECT_EQ(mode, c.mode_after);
    EXPECT_EQ(error, c.error_after);
    EXPECT_EQ(flag, 1);
    const auto calls = kesthost::eval_calls();
    ASSERT_EQ(calls.size(), c.routine ? 1u : 0u);
    if (c.routine) {
      EXPECT_EQ(calls[0].name, c.routine);
    }
  }
  // The residuals follow the selected source (source 2: outputs 0 - 20 and
  // 0 - 40 ... with the kind-1 layout).
  int64_t mode = 2, blk = b;
  nuv_msrc_mdl(blk, nv, ne, nz, x.data(), r.data(), jac.data(), rows, cols, groups, grp,
               work.data(), wsize, &flag, mode, &error);
  // The selector picks source 2, so each residual is the output minus that source's value: 0-20
  // and 0-40.
  EXPECT_EQ(r, (std::vector<double>{0 - 20, 0 - 40}));
  kesttest::destroy_block(b);
}

TEST_F(Msrc, InitSelectsTheFirstSourceForTheScalarKinds) {
  struct Case {
    int64_t kind;
    std::vector<double> after;
  };
  const std::vector<double> before = {0, 2, 3, 4, 5, 6, 7};
  // Init sets the selector to 1 and copies source 1's value into each output. In kind 1, variables
  // 4 and 7 take 2 and 5; in kind 2, outputs 6 and 7 take 2 and 3. The heat kind is left untouched
  // but still gets status 0.
  const Case cases[] = {{1, {1, 2, 3, 2, 5, 6, 5}},
                        {2, {1, 2, 3, 4, 5, 2, 3}},
                        {4, before}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    MsrcArgs a;
    a.kind = c.kind;
    if (c.kind == 4) {
      a.ns = 5;
      a.ni = 1;
    }
    const int64_t b = a.create();
    ASSERT_NE(b, 0);
    double* x = rec::darray(b, rec::kInit);
    std::copy(before.begin(), before.end(), x);
    int64_t blk = b, mode = 1, status = 7;
    nuv_msrc_init(blk, mode, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(std::vector<double>(x, x + 7), c.after);
    kesttest::destroy_block(b);
  }
  // NI = 0: the selector alone; nothing past the block's one value.
  std::vector<double> one = {0, 42};
  int64_t status = 0;
  // With NI = 0 only the selector is set to 1, and the value after it keeps 42.
  nuv_msrc_init_work(1, one.data(), 0, 2, 0, 0, "", 1, nullptr, 0, 0, status, 1);
  EXPECT_EQ(one, (std::vector<double>{1, 42}));
}

}  // namespace
