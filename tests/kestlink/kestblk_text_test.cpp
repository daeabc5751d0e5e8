/*
 * Tests the conversions between fixed-width, blank-padded texts and NUL-terminated strings.
 * kestblk_fstr_to_cstr returns the field itself when it holds a NUL, a trimmed copy when it does
 * not, and nullptr for no text. kestblk_fstr_release frees only a copy. Worked buffers check
 * trimming, terminating at a length and padding back into a field.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "kestlink/kestblk.h"

namespace {

TEST(FixedToNulTerminated, TerminatedTextIsUsedAsItIs) {
  char field[48];
  std::memset(field, ' ', sizeof field);
  std::memcpy(field, "ABC ", 4);
  // A NUL at byte 20 of the 48 makes the field a terminated text, so it is returned as is.
  field[20] = '\0';
  const char* c = kestblk_fstr_to_cstr(field, 48);
  EXPECT_EQ(c, field);  // no copy
  kestblk_fstr_release(field, c);  // and nothing freed
}

TEST(FixedToNulTerminated, UnterminatedTextIsCopiedWithoutTrailingBlanks) {
  const std::string field = "  ABC DEF" + std::string(39, ' ');
  const char* c = kestblk_fstr_to_cstr(field.data(), 48);
  ASSERT_NE(c, nullptr);
  EXPECT_NE(c, field.data());
  EXPECT_STREQ(c, "  ABC DEF");
  kestblk_fstr_release(field.data(), c);

  // Length 0 gives an empty copy rather than nullptr, and that copy must still be released.
  const char* empty = kestblk_fstr_to_cstr(field.data(), 0);
  ASSERT_NE(empty, nullptr);
  EXPECT_STREQ(empty, "");
  kestblk_fstr_release(field.data(), empty);
}

TEST(FixedToNulTerminated, FourLeadingNulsAreNoText) {
  // At length 8 four leading NULs mean no text, as does a null pointer.
  const char none[8] = {0, 0, 0, 0, 'A', 'B', 'C', 'D'};
  EXPECT_EQ(kestblk_fstr_to_cstr(none, 8), nullptr);
  EXPECT_EQ(kestblk_fstr_to_cstr(nullptr, 8), nullptr);
  // Shorter than four bytes: a NUL inside is simply a terminated text.
  EXPECT_EQ(kestblk_fstr_to_cstr(none, 3), none);
  kestblk_fstr_release(none, nullptr);
}

TEST(TextHelpers, TrimTerminateAndPad) {
  char t[16] = "AB  ";
  kestblk_trim_blanks(t);
  EXPECT_STREQ(t, "AB");

  char u[8] = {'X', 'Y', 'Z', 'W', 0, 0, 0, 0};
  // Terminating at length 2 writes a NUL after the first two bytes.
  kestblk_fstr_terminate(u, 2);
  EXPECT_STREQ(u, "XY");

  struct Case {
    int64_t size;
    std::string after;  // the 10 bytes of the buffer afterwards
    int64_t padded;
  };
  const Case cases[] = {
      {8, std::string("AB\0XXXXXX\0", 10), 2},  // no size known: untouched
      {3, std::string("AB\0XXXXXX\0", 10), 2},  // exactly fits: untouched
      {10, std::string("AB       \0", 10), 9},  // padded to size - 1
  };
  for (const Case& c : cases) {
    char buf[10];
    std::memcpy(buf, "AB\0XXXXXX\0", 10);
    int64_t len = -1, padded = -1;
    // With size 10 the text "AB" is blank-padded to 9 bytes and the last byte stays NUL. In all
    // three cases len is the text length 2.
    kestblk_cstr_to_fstr(buf, c.size, &len, &padded);
    EXPECT_EQ(std::string(buf, 10), c.after) << c.size;
    EXPECT_EQ(len, 2);
    EXPECT_EQ(padded, c.padded) << c.size;
  }
}

}  // namespace
