// Stream blocks of every form: the host's sizing (written from the equation
// list) and the builder agree, so the creation succeeds without a mismatch
// box; a sizing that is off fails the creation and leaves nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/kesthost_test.h"
#include "host/tavsolv.h"
#include "host/wikest.h"
#include "kestlink/record.h"
#include "support/listing_text.h"
#include "support/mixer_block.h"
#include "support/stream_args.h"
#include "support/host_fixture.h"

namespace {

namespace rec = kest::rec;

// The component list installed by the fixture's SetUp. A component's id is its 1-based position
// here.
const std::vector<std::string> kComponents = {"METHANE", "ETHANE", "PROPANE", "WATER",
                                              "CO2",     "NACL",   "SAND"};
// Gives 0 for a name not in the list; for example, PROPANE gives 3 and SAND gives 7.
int64_t id(const std::string& name) {
  const auto it = std::find(kComponents.begin(), kComponents.end(), name);
  return it == kComponents.end() ? 0 : static_cast<int64_t>(it - kComponents.begin()) + 1;
}
// Keeps the order of names, so each substream's id list follows the order in which the case lists
// its components.
std::vector<int64_t> ids(const std::vector<std::string>& names) {
  std::vector<int64_t> out;
  for (const auto& n : names) out.push_back(id(n));
  return out;
}

// One stream form. The defaults are a phase 1 (vapour) stream with one substream of three
// components and composition code 1. thermo13 and thermo14 go to thermo[12] and thermo[13], and
// stay -1 unless a case sets them.
struct Case {
  const char* what;
  int64_t phase = 1;
  int64_t free_water = 0;  // position of water in the first substream
  int64_t pass = 0, norm = 0;
  int64_t code = 1;  // composition unit code of every substream
  // kind 0 is a material stream, 1 a heat stream and 2 a work stream. A non-zero chem gives the
  // block a chemistry record.
  int64_t option10 = 0, kind = 0, chem = 0;
  std::vector<std::string> classes = {};  // substream names; empty: no substream set
  std::vector<std::vector<std::string>> substreams = {{"METHANE", "ETHANE", "PROPANE"}};
  std::vector<std::string> solids = {};
  int64_t thermo13 = -1, thermo14 = -1;
};

class StreamForms : public kest::test::HostTest, public ::testing::WithParamInterface<Case> {
 protected:
  void SetUp() override {
    kesthost::chemistry_builtin();  // kept for the run, not the block's
    HostTest::SetUp();
    // The cases refer to components by these names, so the test aborts if the host does not accept
    // the list.
    ASSERT_TRUE(kesthost::components_use(kComponents));
    // Clears the unit texts so that the error unit read after creation holds only this test's
    // output.
    kesthost::units_clear();
  }
  // Undoes the host-wide settings that SetUp and the tests change: the non-zero offset, the
  // component list and the stream classes. Later tests then see the host's defaults.
  void TearDown() override {
    kesthost::stream_nmz_offset(0);
    kesthost::components_use_all();
    kesthost::stream_classes_reset();
    HostTest::TearDown();
  }
};

// Turns a case into creation arguments. There is one substream per class name, and at least one.
// For example, the three-class case gets three composition unit codes and three "Unit" texts.
kesttest::StreamArgs args_of(const Case& c) {
  kesttest::StreamArgs a;
  a.nsub = std::max<int64_t>(1, static_cast<int64_t>(c.classes.size()));
  a.phase = c.phase;
  a.free_water = c.free_water;
  a.pass_through = c.pass;
  a.normalise = c.norm;
  a.option(10) = c.option10;
  a.chem_flag = c.chem;
  a.thermo[12] = c.thermo13;
  a.thermo[13] = c.thermo14;
  for (const auto& s : c.substreams) a.substreams.push_back(ids(s));
  a.solids = ids(c.solids);
  a.comp_units.assign(static_cast<std::size_t>(a.nsub), c.code);
  a.unit_texts.assign(static_cast<std::size_t>(a.nsub), "Unit");
  // A substream set is made only when the case names classes or a non-material kind. The class
  // argument is 0 when there are no names, as in neither heat nor work case here.
  if (!c.classes.empty() || c.kind != 0)
    a.subset = kesthost::substream_set_create(
        c.classes.empty() ? 0 : kesthost::stream_class_add(c.classes), c.kind);
  if (c.chem) a.chem_rec = kesthost::chemistry_record_create(kesthost::chemistry_builtin());
  return a;
}

TEST_P(StreamForms, SizingAndBuilderAgree) {
  const Case& c = GetParam();
  kesttest::StreamArgs a = args_of(c);
  const int64_t b = a.create();
  // The error unit's text is read before the assertions so that a failed creation can print it.
  const std::string err = kesthost::unit_text(SARQ_INT("err", 3));
  ASSERT_NE(b, 0) << history() << err;
  EXPECT_EQ(a.errors, 0);
  // The sparsity mismatch box is absent, so the host's sizing and the builder agree on the
  // non-zero count.
  EXPECT_EQ(err.find("Sparsity generated"), std::string::npos) << err;
  EXPECT_EQ(a.strm_class, c.kind);
  // Word 95 of the record holds the same kind the substream set was created with.
  EXPECT_EQ(rec::word(b, 95), c.kind);
  // Every variable is named and every equation has a name.
  const kesttest::BlockView v{b};
  for (int64_t k = 1; k <= rec::word(b, rec::kNumVars); ++k)
    EXPECT_FALSE(v.var_name(k).empty()) << "variable " << k;
  for (int64_t e = 1; e <= rec::word(b, rec::kNumEqns); ++e)
    EXPECT_FALSE(v.eqn_name(e).empty()) << "equation " << e;
  kesttest::destroy_block(b);
}

// One non-zero short in the sizing: no block and nothing left; for a
// material stream the listing and the box on the error channel and one error
// (a heat stream's sizing then asks for -1 non-zeroes, which the record
// refuses).
TEST_P(StreamForms, SizingOneShortFailsCleanly) {
  const Case& c = GetParam();
  kesttest::StreamArgs a = args_of(c);
  // Makes the host's sizing one non-zero short. It is reset straight after the create so that
  // nothing else in the test runs with the offset.
  kesthost::stream_nmz_offset(-1);
  const int64_t b = a.create();
  kesthost::stream_nmz_offset(0);
  const std::string err = kesthost::unit_text(SARQ_INT("err", 3));
  EXPECT_EQ(b, 0);
  // Besides returning 0, the failed create leaves no live block.
  EXPECT_EQ(kesthost::blocks_live(), 0);
  // Heat and work streams stop here because they write no listing or box.
  if (c.kind != 0) return;
  EXPECT_EQ(a.errors, 1);
  EXPECT_NE(err.find("NUMBER OF NONZEROES"), std::string::npos);
  EXPECT_NE(err.find("Sparsity generated does not match"), std::string::npos);
  // The box ends with two empty lines.
  EXPECT_NE(err.find("+--------------------------------------------------+\n\n\n"),
            std::string::npos);
}

const std::vector<std::string> kThree = {"METHANE", "ETHANE", "PROPANE"};

// Each test's name is its case's what text. gtest allows only letters, digits and underscores in
// names, and names must be unique.
INSTANTIATE_TEST_SUITE_P(
    Table, StreamForms,
    ::testing::Values(
        Case{.what = "heat", .kind = 1, .classes = {"MIXED"}},
        Case{.what = "work", .kind = 2, .classes = {"MIXED"}},
        Case{.what = "vapour"},
        Case{.what = "liquid, one component", .phase = -1, .substreams = {{"PROPANE"}}},
        Case{.what = "pass-through", .phase = -1, .pass = 1},
        Case{.what = "pass-through, normalised", .phase = -1, .pass = 1, .norm = 1},
        Case{.what = "code 2", .code = 2}, Case{.what = "code 3", .code = 3},
        Case{.what = "code 4", .code = 4}, Case{.what = "code 5", .code = 5},
        Case{.what = "code 6", .code = 6}, Case{.what = "code 7", .code = 7},
        Case{.what = "code 8", .code = 8}, Case{.what = "code 9", .code = 9},
        Case{.what = "code 10", .code = 10}, Case{.what = "code 11", .code = 11},
        Case{.what = "code 12", .code = 12},
        Case{.what = "pass-through, code 5", .pass = 1, .code = 5},
        Case{.what = "pass-through, normalised, code 10", .pass = 1, .norm = 1, .code = 10},
        Case{.what = "pass-through, code 12, option 10", .pass = 1, .code = 12, .option10 = 1},
        Case{.what = "option 10", .option10 = 1},
        Case{.what = "VL flash", .phase = 0},
        Case{.what = "VL flash, crossed range", .phase = 0, .thermo13 = 3, .thermo14 = 1},
        Case{.what = "VL flash, word 13 above n", .phase = 0, .thermo13 = 5, .thermo14 = 3},
        Case{.what = "VL flash, free water second", .phase = 0, .free_water = 2,
             .substreams = {{"METHANE", "WATER", "PROPANE"}}},
        Case{.what = "LL flash", .phase = -2},
        Case{.what = "LL flash, free water", .phase = -2, .free_water = 2,
             .substreams = {{"PROPANE", "WATER"}}},
        Case{.what = "liquid with free water", .phase = -1, .free_water = 2,
             .substreams = {{"PROPANE", "WATER"}}},
        Case{.what = "phase 3", .phase = 3},
        Case{.what = "phase 3, free water", .phase = 3, .free_water = 2,
             .substreams = {{"METHANE", "WATER", "PROPANE"}}},
        Case{.what = "two substreams, one named, one empty", .phase = 0,
             .classes = {"MIXED", "CISOLID", "EMPTY"},
             .substreams = {kThree, {"SAND", "NACL"}, {}}},
        Case{.what = "two substreams, pass-through", .phase = -1, .pass = 1,
             .classes = {"MIXED", "CISOLID"}, .substreams = {kThree, {"SAND"}}},
        Case{.what = "solid part", .phase = 0, .substreams = {{"METHANE", "ETHANE", "SAND"}},
             .solids = {"SAND"}},
        Case{.what = "solid part outside the stream", .phase = -1, .solids = {"SAND"}},
        Case{.what = "true species", .phase = -1, .chem = 1,
             .substreams = {{"CO2", "WATER", "NACL", "METHANE"}}}),
    [](const ::testing::TestParamInfo<Case>& i) {
      // Replaces every other character with an underscore; for example, "VL flash, word 13 above
      // n" becomes "VL_flash__word_13_above_n".
      std::string n = i.param.what;
      for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

}  // namespace
