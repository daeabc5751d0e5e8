// Creation and destruction of mixer blocks on both routes: what the record
// keeps, and that every failure after the record exists leaves nothing.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "host/kesthost_test.h"
#include "host/tavsolv.h"
#include "host/wikest.h"
#include "kestlink/kestblk.h"
#include "kestlink/record.h"
#include "support/allocation_sweep.h"
#include "support/mixer_block.h"

namespace {

namespace rec = kest::rec;
using kesthost::Store;
using kesttest::comp_id;
using kesttest::MixerArgs;

class MixerCreate : public kesttest::MixerHostTest {
 protected:
  static int64_t size_of(int64_t offset) { return kesthost::store_allocation_size(Store::Int, offset); }
};

const char* kThreeInlets =
    "MODEL TYPE = MIXER\nINLET STREAMS = 3\nOUTLET PHASE = VAPOR\n"
    "STREAM COMPONENTS = METHANE ETHANE\n";

TEST_F(MixerCreate, FileWithThreeInletsFillsTheModelZone) {
  const int64_t b = from_file("THREE", kThreeInlets);
  ASSERT_NE(b, 0) << history();
  EXPECT_EQ(rec::word(b, 22), 3);
  EXPECT_EQ(size_of(b), 87);
  // The directory is stored once the block is made (upper-cased on the way).
  std::string dir = tree_.dir();
  for (char& ch : dir) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  EXPECT_EQ(std::string(rec::carray(b, rec::kDir), dir.size()), dir);
  const int64_t expect[][2] = {{63, 1}, {64, 0}, {65, 3}, {71, 0}, {72, 0}, {84, 3}, {85, 5}, {86, 0}};
  for (const auto& w : expect) EXPECT_EQ(rec::word(b, static_cast<int>(w[0])), w[1]) << w[0];
  ASSERT_EQ(size_of(rec::word(b, 66)), 8);
  for (int64_t i = 1; i <= 8; ++i) EXPECT_EQ(rec::ielem(rec::word(b, 66), i), i % 2 ? 2 : 0) << i;
  EXPECT_EQ(size_of(rec::word(b, 67)), 8 * 5);
  EXPECT_EQ(size_of(rec::word(b, 68)), 75);
  EXPECT_EQ(size_of(rec::word(b, 76)), 1);
  EXPECT_EQ(rec::ielem(rec::word(b, 76), 1), 0);
  EXPECT_EQ(kesthost::store_allocation_size(Store::Char, rec::word(b, 77)), 8);
  EXPECT_EQ(kesthost::store_allocation_size(Store::Char, rec::word(b, 78)), 80);
  for (int k : {81, 82, 83}) EXPECT_EQ(kesthost::store_allocation_size(Store::Real, rec::word(b, k)), 1);
  kesttest::destroy_block(b);
}

TEST_F(MixerCreate, HostCodeRecordSizeAndCopies) {
  struct Case {
    int64_t words, strm_class, max_stream;
    int64_t expect_words;
  };
  const Case cases[] = {{50, 0, 0, 87}, {120, 0, 0, 120}, {87, 1, 0, 87}, {87, 2, 0, 87},
                        {87, 0, 3, 87}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words * 100 + c.strm_class * 10 + c.max_stream);
    MixerArgs a;
    a.words = c.words;
    a.strm_class = c.strm_class;
    a.max_stream = c.max_stream;
    a.lists({{comp_id("METHANE")}, {comp_id("METHANE"), comp_id("ETHANE")}},
            {comp_id("METHANE"), comp_id("ETHANE")});
    const int64_t b = a.create();
    ASSERT_NE(b, 0) << history();
    EXPECT_EQ(size_of(b), c.expect_words);
    const int64_t slots = 2 * ((c.max_stream > 0 ? c.max_stream : 2) + 1);
    EXPECT_EQ(rec::word(b, 84), c.max_stream > 0 ? c.max_stream : 2);
    EXPECT_EQ(size_of(rec::word(b, 66)), slots);
    if (c.strm_class != 0)
      EXPECT_EQ(rec::word(b, 67), 0);  // a heat or work mixer keeps no ids
    else
      EXPECT_EQ(size_of(rec::word(b, 67)), a.limit * slots);
    EXPECT_EQ(rec::ielem(rec::word(b, 76), 1), c.strm_class);
    kesttest::destroy_block(b);
    EXPECT_EQ(kesthost::store_live_total(), live_);
  }
}

// Every allocation from the record on is made to fail in turn: no failure
// leaves a block or a live allocation, the units are back, and the port
// failure is reported under the base create's name on both routes.
TEST_F(MixerCreate, EveryAllocationFailureLeavesNothing) {
  tree_.write("THREE.CFG", kThreeInlets);
  const auto by_file = [&] { return from_file("THREE", kThreeInlets); };
  const auto by_host = [&] { return two_inlets().create(); };
  for (int route = 0; route < 2; ++route) {
    SCOPED_TRACE(route == 0 ? "file" : "host code");
    bool ports_seen = false;
    const int64_t k = kesttest::sweep_allocation_failures(
        [&] { return route == 0 ? by_file() : by_host(); }, 199, [&](int64_t) {
          if (history().find("!! nuv_mixer_base_create:\n   Error while creating ports.\n") !=
              std::string::npos)
            ports_seen = true;
        });
    EXPECT_LT(k, 200);
    EXPECT_TRUE(ports_seen);
  }
}

TEST_F(MixerCreate, GroupingFailureLeavesNothing) {
  kesthost::group_fail_after_reorder(true);
  const int64_t by_file = from_file("THREE", kThreeInlets);
  EXPECT_EQ(by_file, 0);
  EXPECT_EQ(kesthost::store_live_total(), live_);
  const int64_t by_host = two_inlets().create();
  EXPECT_EQ(by_host, 0);
  EXPECT_EQ(kesthost::store_live_total(), live_);
  const std::string line = "!! nuv_mixer_base_create:\n   Error while grouping non-zeroes.\n";
  const auto first = history().find(line);
  ASSERT_NE(first, std::string::npos) << history();
  EXPECT_NE(history().find(line, first + 1), std::string::npos);
}

TEST_F(MixerCreate, DestroyOfBlockZeroDoesNothing) {
  const int64_t b = two_inlets().create();
  ASSERT_NE(b, 0) << history();
  auto* table = rec::pointer_word<nuv_method_t>(b, rec::kMethods);
  const int64_t live = kesthost::store_live_total();
  kesthost::history_clear();
  reinterpret_cast<kest_destroy_callback_t>(table[NUV_SLOT_DESTROY])(0);
  EXPECT_EQ(kesthost::store_live_total(), live);
  EXPECT_EQ(kesthost::blocks_live(), blocks_ + 1);
  EXPECT_EQ(history(), "");
  kesttest::destroy_block(b);
}

// Chemistry and a solid part by host code: a block whose counts agree, or
// a clean failure; never a leak.
TEST_F(MixerCreate, ChemistryAndSolidFormsFailCleanlyOrBuild) {
  struct Case {
    const char* what;
    int64_t chem_flag, phase, solid;
  };
  const Case cases[] = {{"chemistry vapour", 1, 1, 0}, {"chemistry VL", 1, 0, 0},
                        {"solid part", 0, 1, 1},        {"solid part VL", 0, 0, 1},
                        {"both", 1, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    kesthost::units_clear();
    MixerArgs a = two_inlets();
    a.chem_flag = c.chem_flag;
    a.phase = c.phase;
    if (c.solid) {
      // The outlet slot's solid position (position 2 of slot 3).
      a.counts[5] = 1;
      a.ids[static_cast<std::size_t>(a.limit * 5)] = comp_id("NBUTANE");
    }
    const int64_t b = a.create();
    if (b != 0) {
      EXPECT_EQ(kesthost::unit_text(SARQ_INT("err", 3)).find("ERROR"), std::string::npos);
      kesttest::destroy_block(b);
    }
    EXPECT_EQ(kesthost::store_live_total(), live_);
    EXPECT_EQ(kesthost::blocks_live(), blocks_);
  }
}

}  // namespace

namespace {

// The block name of the host-code route ends at its first NUL, then loses
// its trailing blanks; the base create leaves the units as they were.
TEST_F(MixerCreate, HostCodeNameAndUnits) {
  const std::string names[][2] = {{std::string("HOSTMIX\0JUNK", 12), "HOSTMIX"},
                                  {"TRAIL   ", "TRAIL"},
                                  {"PLAIN", "PLAIN"}};
  for (const auto& n : names) {
    MixerArgs a = two_inlets();
    a.model = n[0];
    const std::vector<int64_t> units(std::begin(SARQ_UNITSDEF), std::end(SARQ_UNITSDEF));
    const int64_t b = a.create();
    ASSERT_NE(b, 0) << history();
    EXPECT_EQ(std::vector<int64_t>(std::begin(SARQ_UNITSDEF), std::end(SARQ_UNITSDEF)), units);
    EXPECT_STREQ(rec::pointer_word<char>(b, rec::kName), n[1].c_str());
    kesttest::destroy_block(b);
  }
}

}  // namespace
