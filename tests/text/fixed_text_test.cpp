#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "kesttext/fixed_text.h"

namespace {

struct LengthCase {
  const char* field;
  int width;
  const char* text;
};

TEST(FixedText, EndsAtFirstNulThenDropsTrailingBlanks) {
  const LengthCase cases[] = {
      {"ABC     ", 8, "ABC"},  {"AB C  ", 6, "AB C"}, {"  AB", 4, "  AB"},
      {"AB\0CD   ", 8, "AB"},  {"AB \0   ", 8, "AB"},  {"        ", 8, ""},
      {"ABCDEFGH", 4, "ABCD"}, {"\0\0\0\0", 4, ""},
      // Wider than a word: the NUL in the second word, right at its start,
      // in none (the field cut at its width), blanks a word long.
      {"ABCDEFGHIJ\0LMNOP", 16, "ABCDEFGHIJ"}, {"ABCDEFGH\0IJKLMNO", 16, "ABCDEFGH"},
      {"ABCDEFGHIJKLMNOPQ", 16, "ABCDEFGHIJKLMNOP"}, {"ABC             X", 16, "ABC"},
      {"ABCDEFGHIJKLMNO\0", 16, "ABCDEFGHIJKLMNO"},
  };
  for (const auto& c : cases) EXPECT_EQ(kest::text::str(c.field, c.width), c.text) << c.field;
  EXPECT_EQ(kest::text::str(nullptr, 8), "");
}

TEST(FixedText, NulFreePrefixFindsTheFirstNulInAnyByteOfAWord) {
  // A NUL at each position of a 24-byte run in turn, and none at all.
  for (size_t at = 0; at <= 24; ++at) {
    std::string run(24, '\x80');  // bytes with the high bit set must not pass for a NUL
    if (at < run.size()) run[at] = '\0';
    EXPECT_EQ(kest::text::nul_free_prefix(run.data(), run.size()), at) << at;
    EXPECT_EQ(kest::text::nul_free_prefix(run.data(), 5), std::min<size_t>(at, 5)) << at;
  }
}

TEST(FixedText, PutCutsAndPadsElementsInPlace) {
  char buf[3 * 5 + 1];
  std::memset(buf, 'x', sizeof buf);
  kest::text::put_element(buf, 1, 5, "AB");
  kest::text::put_element(buf, 2, 5, "ABCDEFG");
  kest::text::put_element(buf, 3, 5, "");
  EXPECT_EQ(std::string(buf, 15), "AB   ABCDE     ");
  EXPECT_EQ(buf[15], 'x');
  // An empty view without data blank-fills as well.
  char small[5] = {'x', 'x', 'x', 'x', 'x'};
  kest::text::put(small, 3, std::string_view{});
  EXPECT_EQ(std::string(small, 5), "   xx");
}

TEST(FixedText, CopyCstrTerminatesWithinTheBuffer) {
  char buf[4];
  kest::text::copy_cstr(buf, sizeof buf, "ABCDEF");
  EXPECT_STREQ(buf, "ABC");
  kest::text::copy_cstr(buf, sizeof buf, std::string_view{});
  EXPECT_STREQ(buf, "");
  EXPECT_EQ(kest::text::trim_left("  A B "), "A B ");
}

TEST(FixedText, TrimDropsBlanksOnBothSidesOnly) {
  EXPECT_EQ(kest::text::trim("  A B  "), "A B");
  EXPECT_EQ(kest::text::trim("A"), "A");
  EXPECT_EQ(kest::text::trim("    "), "");
  EXPECT_EQ(kest::text::trim(""), "");
  EXPECT_EQ(kest::text::trim("\tA\t"), "\tA\t");  // blanks only, not other white space
}

TEST(FixedText, FitAndIntegerFields) {
  EXPECT_EQ(kest::text::fit("AB", 4), "AB  ");
  EXPECT_EQ(kest::text::fit("ABCDEF", 4), "ABCD");
  EXPECT_EQ(kest::text::fit("AB", 0), "");
  const struct {
    int64_t value;
    int width;
    const char* text;
  } cases[] = {{7, 4, "   7"}, {9999, 4, "9999"}, {10000, 4, "****"}, {-999, 4, "-999"},
               {-1000, 4, "****"}, {0, 1, "0"}, {12, 7, "     12"}};
  for (const auto& c : cases) EXPECT_EQ(kest::text::int_field(c.value, c.width), c.text) << c.value;
}

TEST(FixedText, IntegerFieldsAndCase) {
  EXPECT_EQ(kest::text::int_field(7, 6), "     7");
  EXPECT_EQ(kest::text::int_field(-12, 3), "-12");
  // A number too wide for its field fills it with asterisks, never spills.
  EXPECT_EQ(kest::text::int_field(1234, 2), "**");
  EXPECT_EQ(kest::text::int_field(12345, 4), "****");
  EXPECT_EQ(kest::text::upper("kg/m3 a-Z"), "KG/M3 A-Z");
  EXPECT_EQ(kest::text::lower("KG/M3"), "kg/m3");
  EXPECT_TRUE(kest::text::iequals("j/Kmol", "J/KMOL"));
  EXPECT_FALSE(kest::text::iequals("J/KMOL", "J/KMOL "));
}

}  // namespace
