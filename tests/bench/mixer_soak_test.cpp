// A host process that builds flowsheets all day: a mid-size mixer made by host
// code and destroyed, many times over, must keep using the same store memory.
#include <gtest/gtest.h>

#include <cstdio>

#include "../../bench/mixer_case.h"
#include "host/kesthost_test.h"
#include "host/nuvmalloc.h"
#include "support/host_fixture.h"

namespace {

using kesthost::Store;

class MixerSoak : public kest::test::HostTest {
 protected:
  void TearDown() override {
    kesthost::store_never_reuse(false);
    HostTest::TearDown();
  }

  // One creation and destruction; false when no block came back.
  bool round() {
    const int64_t block = mixer_.create();
    if (block == 0) return false;
    kestbench::destroy(block);
    kestbench::forget_host_records();
    return true;
  }

  struct Marks {
    int64_t words, chars;
  };
  static Marks marks() {
    return {kesthost::store_high_water(Store::Int), kesthost::store_high_water(Store::Char)};
  }

  kestbench::PseudoComponents pseudo_{40};
  kestbench::MixerCase mixer_{20, 40};
};

TEST_F(MixerSoak, StoreHighWaterMarkStaysFlatAfterTheFirstRound) {
  ASSERT_TRUE(pseudo_.use(mixer_.components()));
  const int64_t live = kesthost::store_live_total();
  ASSERT_TRUE(round()) << history();

  // What each round would take of the reservation if nothing were reused:
  // with reuse off every request takes fresh positions, so two probes made
  // before and after a round lie that far apart.
  kesthost::store_never_reuse(true);
  const int64_t one = 1;
  const int64_t words0 = NUV_IMALLOC(one), chars0 = NUV_CMALLOC(one);
  ASSERT_TRUE(round());
  const int64_t words1 = NUV_IMALLOC(one), chars1 = NUV_CMALLOC(one);
  kesthost::store_never_reuse(false);
  for (int64_t o : {words0, words1}) NUV_IFREE(o);
  for (int64_t o : {chars0, chars1}) NUV_CFREE(o);
  const int64_t word_bytes = 8 * (words1 - words0 - 1);
  const int64_t char_bytes = chars1 - chars0 - 8;
  ASSERT_GT(word_bytes, 0);
  ASSERT_GT(char_bytes, 0);

  ASSERT_TRUE(round());
  const Marks first = marks();
  constexpr int kRounds = 500;
  int made = 0;
  for (int r = 0; r < kRounds; ++r) made += round() ? 1 : 0;
  EXPECT_EQ(made, kRounds);
  const Marks last = marks();
  EXPECT_EQ(last.words, first.words);
  EXPECT_EQ(last.chars, first.chars);
  EXPECT_EQ(kesthost::store_live_total(), live);
  std::printf("%d rounds: never reusing, they would have taken %.1f MB of words and %.1f MB of "
              "characters; the high-water mark stayed at %lld words, %lld characters\n",
              kRounds, kRounds * word_bytes / 1e6, kRounds * char_bytes / 1e6,
              static_cast<long long>(last.words), static_cast<long long>(last.chars));
}

}  // namespace
