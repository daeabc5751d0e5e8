/*
 * Tests the generic configuration reader. Generic holds an 80-character title, an 8-character text
 * and a 100-word option record, all filled by SARQ_GENINIT, and take() passes one parsed statement
 * to SARQ_GENCFG under the file name "MIX1". A statement that is not taken is left for other
 * readers without any fault. A statement that is taken but refused leaves the record unchanged,
 * adds one error and writes a boxed message.
 */
#include <gtest/gtest.h>

#include <array>

#include "host/kesthost_test.h"
#include "host/wikest.h"
#include "kesttext/fixed_text.h"
#include "support/statements.h"

namespace {

using kesttest::Statement;
using kesttest::StatementFile;

struct Generic {
  char title[80];
  char text[8];
  // The 101st word is preset to -5 and must still hold it after the calls, which shows nothing was
  // written past the 100 words.
  std::array<int64_t, 101> options{};  // 100 words and a guard
  int64_t errors = 0;

  Generic() {
    options.fill(-5);
    SARQ_GENINIT(title, text, options.data(), 100, 80, 8);
  }

  // SARQ_GENCFG on a statement; returns the taken flag.
  int64_t take(const Statement& s) {
    int64_t taken = 0;
    SARQ_GENCFG("MIX1", 4, taken, s.line, s.line_length, s.line_no, s.paren_first, s.paren_last,
                s.value_first, s.value_last, s.words, title, text, options.data(), 6, 7, errors,
                32, 80, 4, 80, 8);
    return taken;
  }
};

TEST(GenericConfig, InitGivesTheGeneralDefaults) {
  Generic g;
  EXPECT_EQ(std::string(g.title, 80), std::string(80, ' '));
  EXPECT_EQ(std::string(g.text, 8), std::string(8, ' '));
  for (int w = 1; w <= 100; ++w) {
    // The defaults are 1 in words 1, 5, 6 and 8 and in words 26 to 29, and 0 everywhere else.
    const bool one = w == 1 || w == 5 || w == 6 || w == 8 || (w >= 26 && w <= 29);
    EXPECT_EQ(g.options[w - 1], one ? 1 : 0) << "word " << w;
  }
  EXPECT_EQ(g.options[100], -5);  // nothing past the record's length
}

TEST(GenericConfig, TakesTitleTextAndOptionWords) {
  kesthost::config_err_clear();
  StatementFile f(
      "TITLE =    Feed mixer, (east)\n"
      "Option Text = abc\n"
      "OPTION 7 = 3\n"
      "OPTION 100 = -2\n"
      "TITLE PAGE = x\n"
      "OPTION X = 1\n"
      "OPTION 7 EXTRA = 1\n"
      "MODEL TYPE = MIXER\n");
  Generic g;
  // The title's leading blanks are trimmed, while its comma and parentheses are kept as written.
  // OPTION n sets the 1-based word n, so OPTION 7 lands in options[6].
  EXPECT_EQ(g.take(f.next(3)), 1);
  EXPECT_EQ(g.take(f.next(3)), 1);
  EXPECT_EQ(g.take(f.next(3)), 1);
  EXPECT_EQ(g.take(f.next(3)), 1);
  // TITLE PAGE, OPTION X, OPTION 7 EXTRA and MODEL TYPE are not taken, and they raise no error
  // either.
  for (int k = 0; k < 4; ++k) EXPECT_EQ(g.take(f.next(3)), 0) << "statement " << k + 5;
  EXPECT_EQ(kest::text::str(g.title, 80), "Feed mixer, (east)");
  EXPECT_EQ(std::string(g.text, 8), "abc     ");
  EXPECT_EQ(g.options[6], 3);
  EXPECT_EQ(g.options[99], -2);
  EXPECT_EQ(g.errors, 0);
  EXPECT_EQ(kesthost::config_err_text(), "");
}

TEST(GenericConfig, RefusedOptionsAreTakenButLeaveTheRecord) {
  kesthost::config_err_clear();
  StatementFile f(
      "OPTION 25 = 7\n"
      "OPTION 21 = 1\n"
      "OPTION 24 = 1\n"
      "OPTION 31 = 1\n"
      "OPTION 0 = 1\n"
      "OPTION 12345 = 1\n"
      "OPTION 3 = many\n");
  Generic g;
  const auto before = g.options;
  // Each of the seven is taken, so no other reader handles it, yet each leaves the record as it
  // was and adds one error. Options 25, 21, 24 and 31 are refused for a file, 0 and 1234 fall out
  // of range, and "many" is also refused.
  for (int k = 0; k < 7; ++k) EXPECT_EQ(g.take(f.next(3)), 1);
  EXPECT_EQ(g.options, before);
  EXPECT_EQ(g.errors, 7);
  const std::string err = kesthost::config_err_text();
  EXPECT_NE(err.find("       Option 25 cannot be set in a configuration file on line      1\n"
                     "       in field \"OPTION 25 = 7\".\n"),
            std::string::npos);
  // The second word is cut to four characters: OPTION 12345 is option 1234.
  EXPECT_NE(err.find("Option number 1234 out of range 1 to 100 on line      6"), std::string::npos);
  EXPECT_NE(err.find("       Reading \"MIX1\" configuration file.\n"), std::string::npos);
}

}  // namespace
