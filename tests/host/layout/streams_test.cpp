#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/kesthost_test.h"
#include "host/nuvmalloc.h"
#include "host/quodms.h"
#include "host/wikest.h"

namespace {

std::string padded(const std::string& s, size_t width) {
  std::string out = s.substr(0, width);
  out.resize(width, ' ');
  return out;
}

class StreamClasses : public ::testing::Test {
 protected:
  void TearDown() override { kesthost::stream_classes_reset(); }

  // The substream name at the given width, checking that exactly that many
  // characters were written.
  static std::string ask(int64_t cls, int64_t substream, int64_t width) {
    std::string buffer(static_cast<size_t>(width) + 4, '#');
    SARQ_INQ_SSNAME(cls, substream, buffer.data(), width);
    EXPECT_EQ(buffer.substr(static_cast<size_t>(width)), "####") << "wrote past the width";
    return buffer.substr(0, static_cast<size_t>(width));
  }
};

TEST_F(StreamClasses, NamesComeBackAtExactlyTheWidthAsked) {
  const std::string long_name = "CONVENTIONAL_SOLIDS_PSD1";
  ASSERT_EQ(long_name.size(), 24u);
  struct Case {
    int64_t cls, substream, width;
    std::string name;
  } cases[] = {
      {0, 1, 16, "MIXED"},   {1, 1, 8, "MIXED"},     {2, 1, 24, "MIXED"},
      {2, 2, 8, "CISOLID"},  {2, 2, 16, "CISOLID"},  {2, 2, 32, "CISOLID"},
      {3, 2, 24, long_name}, {3, 2, 32, long_name},  {3, 2, 16, long_name},
      {3, 2, 8, long_name},  {2, 2, 4, "CISOLID"},   {3, 1, 8, "MIXED"},
      // Unknown substreams and classes: blanks.
      {0, 2, 16, ""},        {2, 0, 16, ""},         {2, 3, 8, ""},
      {99, 1, 16, ""},       {-1, 1, 16, ""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "class " << k.cls << " substream " << k.substream
                                    << " width " << k.width);
    EXPECT_EQ(ask(k.cls, k.substream, k.width), padded(k.name, static_cast<size_t>(k.width)));
  }
}

TEST_F(StreamClasses, AWidthBelowOneWritesNothing) {
  std::string buffer(4, '#');
  SARQ_INQ_SSNAME(2, 2, buffer.data(), 0);
  SARQ_INQ_SSNAME(2, 2, buffer.data(), -8);
  SARQ_INQ_SSNAME(2, 2, nullptr, 16);
  EXPECT_EQ(buffer, "####");
}

TEST_F(StreamClasses, TestsAddClassesAfterTheBuiltInOnesAndDropThemAgain) {
  const int64_t a = kesthost::stream_class_add({"MIXED", "NC", "CIPSD"});
  const int64_t b = kesthost::stream_class_add({"SOLIDS"});
  EXPECT_EQ(a, 4);
  EXPECT_EQ(b, 5);
  EXPECT_EQ(ask(a, 3, 8), "CIPSD   ");
  EXPECT_EQ(ask(b, 1, 8), "SOLIDS  ");
  kesthost::stream_classes_reset();
  EXPECT_EQ(ask(a, 3, 8), std::string(8, ' '));
  EXPECT_EQ(ask(2, 2, 8), "CISOLID ");
  EXPECT_EQ(kesthost::stream_class_add({"MIXED"}), 4);
}

TEST_F(StreamClasses, ASubstreamSetInTheStoreAnswersForItsClassWhileLive) {
  const int64_t live = kesthost::store_live(kesthost::Store::Int);
  const int64_t set = kesthost::substream_set_create(2);
  ASSERT_NE(set, 0);
  EXPECT_GE(set, kesthost::store_guard_words());  // never taken for a class number
  EXPECT_EQ(ib0[set], 2);                         // its number of substreams
  EXPECT_EQ(ask(set, 1, 8), "MIXED   ");
  EXPECT_EQ(ask(set, 2, 8), "CISOLID ");
  EXPECT_EQ(ask(set, 3, 8), std::string(8, ' '));
  // Released by the block that took it over: no longer a substream set.
  NUV_IFREE(set);
  EXPECT_EQ(kesthost::store_live(kesthost::Store::Int), live);
  EXPECT_EQ(ask(set, 1, 8), std::string(8, ' '));
  // Nor is a later array the store makes on the released range, whatever it
  // holds (the store hands the range out again after any smaller free range).
  std::vector<int64_t> later;
  const int64_t two = 2;
  while (later.size() < 8 && (later.empty() || later.back() != set)) later.push_back(NUV_IMALLOC(two));
  ASSERT_EQ(later.back(), set);
  ib0[set] = 2;
  ib0[set + 1] = 2;
  EXPECT_EQ(ask(set, 1, 8), std::string(8, ' '));
  for (int64_t o : later) NUV_IFREE(o);
  // An unknown class gives no set and allocates nothing.
  EXPECT_EQ(kesthost::substream_set_create(99), 0);
  EXPECT_EQ(kesthost::substream_set_create(-1), 0);
  EXPECT_EQ(kesthost::store_live(kesthost::Store::Int), live);
}

TEST(StreamLength, CountsTheBlocksOfSubstreamsWithComponents) {
  // Substream 2 has no components and adds nothing; a negative count counts
  // as present with no component variables.
  const int64_t ncomp[] = {3, 0, 2, -1};
  // Switch 1 asks for a mixer inlet's whole block: its pressure drop follows
  // the substreams.
  struct Case {
    int64_t n, drop, basis, expected;
  } cases[] = {
      {0, 0, 0, 0},
      {-1, 0, 2, 0},
      {1, 0, 0, 8},
      {2, 0, 0, 8},
      {3, 0, 0, 8 + 7},
      {3, 0, 1, 9 + 8},
      {3, 0, 2, 10 + 9},
      {4, 0, 0, 8 + 7 + 5},
      {1, 1, 0, 8 + 1},
      {4, 1, 0, 8 + 7 + 5 + 1},
  };
  for (const Case& k : cases) {
    int64_t out = -123;
    SARQ_INQ_LSTREAM(k.n, ncomp, k.drop, k.basis, out);
    EXPECT_EQ(out, k.expected) << "n " << k.n << " switch " << k.drop << " basis " << k.basis;
  }
}

}  // namespace
