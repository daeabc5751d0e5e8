/*
 * Tests SARQ_BLNK2BAR, which replaces each blank between words of a name with an underscore, in
 * place, within the given length. Leading and trailing blanks, and everything after a NUL, are
 * left unchanged.
 */
#include <gtest/gtest.h>

#include <string>

#include "host/wikest.h"

using namespace std::string_literals;

namespace {

TEST(BlankToBar, OnlyInnerBlanksBecomeUnderscores) {
  struct Case {
    std::string text, expected;
  } cases[] = {
      {"  VAP MOLES   ", "  VAP_MOLES   "},
      {"A  B", "A__B"},
      {"HC VAPOR FRACTION", "HC_VAPOR_FRACTION"},
      {"ABC", "ABC"},
      {"    ", "    "},
      {" X ", " X "},
      // The name ends at a NUL: what follows is not the name's.
      {"A B\0C D"s, "A_B\0C D"s},
      {"A \0 B"s, "A \0 B"s},
  };
  for (const Case& k : cases) {
    // The "# #" suffix lies past the given length, so it must come back with its blank intact.
    std::string buffer = k.text + "# #";
    SARQ_BLNK2BAR(buffer.data(), static_cast<int64_t>(k.text.size()));
    EXPECT_EQ(buffer, k.expected + "# #") << k.text;
  }
}

TEST(BlankToBar, ShortenedLengthLimitsTheChange) {
  std::string buffer = "A B C";
  SARQ_BLNK2BAR(buffer.data(), 3);
  EXPECT_EQ(buffer, "A_B C");
  // A zero length and a null pointer both change nothing and raise no failure.
  SARQ_BLNK2BAR(buffer.data(), 0);
  SARQ_BLNK2BAR(nullptr, 5);
  EXPECT_EQ(buffer, "A_B C");
}

}  // namespace
