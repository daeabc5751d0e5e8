// Releasing a two-stream exchanger block: every owned handle once, shared
// handles once, an absent side's chemistry records too, the zone record
// with its real array, partly filled records, and block 0.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/kesthost_test.h"
#include "host/nuvmalloc.h"
#include "kestlink/kestblk.h"
#include "kestlink/record.h"
#include "models/heat/htxch.h"
#include "support/host_fixture.h"

namespace {

using kest::rec::word;
using namespace kest::htxch;

class HtxchDestroy : public kest::test::HostTest {
 protected:
  void SetUp() override {
    // The built-in chemistry's arrays live for the whole run.
    kesthost::chemistry_builtin();
    HostTest::SetUp();
  }
  // A bare record of the exchanger's size: the zone words all 0.
  static int64_t record() {
    const std::string name(32, ' ');
    const int64_t words = kRecordWords, none = 0;
    const int64_t block = KESTBLK_BASE_CREATE_F(words, name.data(), none, none, none, 32);
    EXPECT_NE(block, 0);
    return block;
  }
  static int64_t ints(int64_t n, int64_t fill = 0) {
    const int64_t o = NUV_IMALLOC(n);
    for (int64_t i = 1; i <= n; ++i) kest::rec::ielem(o, i) = fill;
    return o;
  }
  // One side's words: counts (element 1 `present`), lists, option and
  // thermo copies (the option copy holding `option_chem`), chemistry
  // record, substream set, text and real copies.
  static void side(int64_t block, int base, int64_t present, int64_t option_chem,
                   int64_t chem, int64_t set) {
    const int d = base - kHotNss;
    word(block, kHotSsIds + d) = set;
    word(block, kHotNcomp + d) = ints(2, present);
    word(block, kHotComplist + d) = ints(4);
    word(block, kHotOptions + d) = ints(100);
    kest::rec::ielem(word(block, kHotOptions + d), kOptionChemRec) = option_chem;
    word(block, kHotThermo + d) = ints(75);
    word(block, kHotChemRec + d) = chem;
    word(block, kHotText + d) = NUV_CMALLOC(80);
    word(block, kHotEvalReal1 + d) = NUV_DMALLOC(1);
  }
  static void exchanger(int64_t block, int64_t zones) {
    for (int k : {kHotEvalReal2, kHotEvalReal3, kHotEvalReal4, kColdEvalReal2, kColdEvalReal3,
                  kColdEvalReal4, kXchEvalReal1, kXchEvalReal2, kXchEvalReal3})
      word(block, k) = NUV_DMALLOC(1);
    word(block, kXchText) = NUV_CMALLOC(8);
    word(block, kInNcomp) = ints(6);
    word(block, kInComplist) = ints(12);
    word(block, kZoneRec) = zones;
  }
  static int64_t chem() {
    const int64_t r = kesthost::chemistry_record_create(kesthost::chemistry_builtin());
    EXPECT_NE(r, 0);
    return r;
  }
  static int64_t zone_record(bool with_reals) {
    const int64_t z = ints(40);
    if (with_reals) kest::rec::ielem(z, kZoneReals) = NUV_DMALLOC(12);
    return z;
  }
};

// The host test's teardown fails on anything left live or freed twice.
TEST_F(HtxchDestroy, EveryOwnedHandleOnceOnEveryLayout) {
  struct Case {
    const char* what;
    bool hot_present, cold_present, shared_set, shared_chem, zones, zone_reals;
  };
  const std::vector<Case> cases = {
      {"both sides, own handles, zones with reals", true, true, false, false, true, true},
      {"one substream set for both sides", true, true, true, false, true, false},
      {"one chemistry record in all four words", true, true, false, true, false, false},
      {"hot side only: the cold side's records too", true, false, false, false, false, false},
      {"cold side only", false, true, false, false, true, true},
  };
  const int64_t live = kesthost::store_live_total();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int64_t block = record();
    const int64_t hot_set = kesthost::substream_set_create(1);
    const int64_t cold_set = c.shared_set ? hot_set : kesthost::substream_set_create(1);
    const int64_t shared = c.shared_chem ? chem() : 0;
    const auto one = [&] { return c.shared_chem ? shared : chem(); };
    side(block, kHotNss, c.hot_present ? 2 : 0, one(), one(), hot_set);
    side(block, kColdNss, c.cold_present ? 3 : 0, one(), one(), cold_set);
    exchanger(block, c.zones ? zone_record(c.zone_reals) : 0);
    nuv_htxch_destroy(block);
    EXPECT_NE(block, 0);  // the argument is left as it was
    EXPECT_EQ(kesthost::store_live_total(), live);
  }
}

TEST_F(HtxchDestroy, PartlyFilledRecordAndBlockZero) {
  // A clean-up right after the record exists: only 0 words, nothing read
  // through them.
  const int64_t live = kesthost::store_live_total();
  int64_t block = record();
  word(block, kHotChemRec) = chem();
  word(block, kHotNcomp) = ints(2, 1);
  nuv_htxch_destroy(block);
  EXPECT_EQ(kesthost::store_live_total(), live);

  int64_t none = 0;
  const int64_t before = kesthost::store_live_total();
  nuv_htxch_destroy(none);
  EXPECT_EQ(kesthost::store_live_total(), before);
}

}  // namespace
