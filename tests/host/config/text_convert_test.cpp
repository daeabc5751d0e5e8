#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "host/tavsolv.h"
#include "host/wikest.h"

namespace {

int64_t atoi_of(const char* s) { return SARQ_ATOI(s, static_cast<int64_t>(std::strlen(s))); }
double atod_of(const char* s) { return SARQ_ATOD(s, static_cast<int64_t>(std::strlen(s))); }

TEST(TextConvert, AtoiTakesSignAndLeadingDigits) {
  struct Case {
    const char* text;
    int64_t want;
  };
  const Case cases[] = {
      {"  42  ", 42},
      {"2.5", 2},
      {"-17", -17},
      {"+ 1 2", 12},
      {"abc", 0},
      {"-", 0},
      {"", 0},
      {"12abc", 12},
      {"99999999999999999999999", std::numeric_limits<int64_t>::max()},
      {"-9223372036854775808", std::numeric_limits<int64_t>::min()},
      {"-99999999999999999999999", std::numeric_limits<int64_t>::min()},
  };
  for (const auto& c : cases) EXPECT_EQ(atoi_of(c.text), c.want) << c.text;
  EXPECT_EQ(SARQ_ATOI("7\0" "5", 3), 7);  // a fixed-width text ends at its NUL
}

TEST(TextConvert, AtodTakesDExponentAndRejectsOtherText) {
  struct Case {
    const char* text;
    double want;
  };
  const Case cases[] = {
      {" 1.5D3 ", 1500.0}, {"2.5e-1", 0.25}, {"-3", -3.0},  {".5", 0.5},  {"1 000.5", 1000.5},
      {"1.5x", 0.0},       {"inf", 0.0},     {"nan", 0.0},  {"1e999", 0.0}, {"0x10", 0.0},
      {"", 0.0},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(atod_of(c.text), c.want) << c.text;
}

TEST(TextConvert, CaseCopiesAndLength) {
  char out[8];
  SARQ_UPPER(out, "mix-1b", 8, 6);
  EXPECT_EQ(std::string(out, 8), "MIX-1B  ");
  SARQ_LOWER(out, "ABCDEFGHIJ", 8, 10);  // cut to the result
  EXPECT_EQ(std::string(out, 8), "abcdefgh");
  char same[6] = {'a', 'b', ' ', 'c', ' ', ' '};
  SARQ_UPPER(same, same, 6, 6);
  EXPECT_EQ(std::string(same, 6), "AB C  ");
  EXPECT_EQ(SARQ_STRLEN("AB C   ", 7), 4);
  EXPECT_EQ(SARQ_STRLEN("AB\0CD", 5), 2);
  EXPECT_EQ(SARQ_STRLEN("    ", 4), 0);
}

TEST(TextConvert, PatternPositionAndNextBlank) {
  // Widths are the fields' own: blanks or a NUL may pad either text.
  struct Case {
    const char* text;
    int64_t text_len;
    const char* pattern;
    int64_t pattern_len;
    int64_t qindex;  // where the pattern begins
    int64_t from;
    int64_t nextb;  // first blank at or after from
  };
  const Case cases[] = {
      {"FEED STREAM ", 12, "FEED", 4, 1, 1, 5},      // pattern at the start
      {"FEED STREAM ", 12, "REAM  ", 6, 8, 5, 5},    // at the end; a blank at from itself
      {"FEED STREAM ", 12, "AM S", 4, 0, 6, 0},      // absent; no blank after the last word
      {"AB CD", 5, "AB CDE", 6, 0, 0, 3},            // longer than the text; from below 1
      {"AB CD", 5, "B C", 3, 2, 4, 0},               // an inner blank is part of the pattern
      {"          ", 10, "A", 1, 0, 1, 0},           // blank text
      {"AB CD", 5, "   ", 3, 0, 1, 3},               // a blank pattern is found nowhere
      {"AB\0CD EF", 8, "CD", 2, 0, 1, 0},            // the text ends at its NUL
      {"ABAB AB", 7, "AB", 2, 1, 9, 0},              // first occurrence; from past the end
      {"X Y", 3, "Y\0Z", 3, 3, 2, 2},                // the pattern ends at its NUL
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SARQ_QINDEX(c.text, c.pattern, c.text_len, c.pattern_len), c.qindex)
        << c.text << " / " << c.pattern;
    EXPECT_EQ(SARQ_NEXTB(c.text, c.from, c.text_len), c.nextb) << c.text << " from " << c.from;
  }
}

TEST(TextConvert, PhaseWords) {
  struct Case {
    const char* word;
    int64_t phase;
  };
  const Case valid[] = {{"VAPOR", 1},          {"vapour", 1}, {"Liquid", -1}, {"VL", 0},
                        {"vapor-liquid", 0},   {"LL", -2},    {"LIQUID-LIQUID", -2},
                        {"  vll  ", 3},        {"None", 2},   {"2PHASE", 0},  {"mixed", 0}};
  for (const auto& c : valid) {
    int64_t phase = 99, status = 0;
    SARQ_GETPHASE(c.word, phase, status, static_cast<int64_t>(std::strlen(c.word)));
    EXPECT_EQ(phase, c.phase) << c.word;
    EXPECT_EQ(status, 0) << c.word;
  }
  for (const char* bad : {"VAP", "SOLID", "", "V L"}) {
    int64_t phase = 99, status = 3;
    SARQ_GETPHASE(bad, phase, status, static_cast<int64_t>(std::strlen(bad)));
    EXPECT_EQ(phase, 99) << bad;
    EXPECT_EQ(status, 4) << bad;
  }
}

}  // namespace
