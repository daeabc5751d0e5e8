/*
 * Exercises small shared helpers: integer-to-text formatting, the component count read from
 * SARQ_CMPNAME, the work size and release of a chemistry record kept in the integer store, and the
 * framed title banner. Each test drives one helper through its edge cases, then checks the output
 * text, the host state or the store's live total.
 */
#include <gtest/gtest.h>

#include <string>

#include "host/kesthost_test.h"
#include "host/nuvmalloc.h"
#include "host/quodms.h"
#include "host/wikest.h"
#include "models/common/common.h"

namespace {

// The digits are left-aligned in a five-character field and padded with blanks; four or more
// digits come out as three asterisks with a count of 3.
TEST(Int2Str, DigitsMovedToTheStart) {
  const struct {
    int64_t n;
    const char* text;
    int64_t digits;
  } cases[] = {{7, "7    ", 1}, {0, "0    ", 1}, {42, "42   ", 2}, {10, "10   ", 2},
               {999, "999  ", 3}, {100, "100  ", 3}, {1000, "***  ", 3}, {123456, "***  ", 3}};
  for (const auto& c : cases) {
    char text[5];
    int64_t digits = -1;
    NUV_INT2STR(c.n, text, digits, 5);
    EXPECT_EQ(std::string(text, 5), c.text) << c.n;
    EXPECT_EQ(digits, c.digits) << c.n;
  }
}

TEST(MaxComp, ComponentCountAtLeastOne) {
  // SARQ_CMPNAME is host state, so word 1 is saved here and put back after the loop.
  const int64_t saved = SARQ_CMPNAME[1];
  for (auto [count, expected] : {std::pair<int64_t, int64_t>{0, 1}, {-2, 1}, {1, 1}, {12, 12}}) {
    SARQ_CMPNAME[1] = count;
    EXPECT_EQ(NUV_MAXCOMP(), expected) << count;
  }
  SARQ_CMPNAME[1] = saved;
}

TEST(ChemistryRecord, WorkSizeAndRelease) {
  const int64_t six = 6, zero = 0, one = 1, n = 4;
  const int64_t rec = NUV_IMALLOC_AND_INIT(six, zero);
  ib0[rec + 1] = 5;  // element 2
  ib0[rec + 5] = 3;  // element 6
  int64_t length = -1;
  nuv_chem_work_size(one, rec, n, length);
  // Element 6 is 3, element 2 is 5 and n is 4, so 3*5 + 2*(3+4) = 29. A first argument of 0, or a
  // record of 0, gives 1.
  EXPECT_EQ(length, 3 * 5 + 2 * (3 + 4));
  nuv_chem_work_size(zero, rec, n, length);
  EXPECT_EQ(length, 1);
  nuv_chem_work_size(one, zero, n, length);
  EXPECT_EQ(length, 1);

  // Element 1 = 0: only the record goes.
  const int64_t live = kesthost::store_live_total();
  int64_t handle = rec;
  NUV_FREE_CHEMISTRY(handle);
  EXPECT_EQ(handle, 0);
  EXPECT_EQ(kesthost::store_live_total(), live - 1);
  NUV_FREE_CHEMISTRY(handle);  // 0: nothing
  EXPECT_EQ(kesthost::store_live_total(), live - 1);

  // With a real array, both go.
  int64_t rec2 = NUV_IMALLOC_AND_INIT(six, zero);
  // Element 1 now holds a real-store offset, so the release frees that array as well as the
  // record.
  ib0[rec2] = NUV_DMALLOC(n);
  const int64_t before = kesthost::store_live_total();
  NUV_FREE_CHEMISTRY(rec2);
  EXPECT_EQ(rec2, 0);
  EXPECT_EQ(kesthost::store_live_total(), before - 2);
}

TEST(BoxBanner, FrameAndCentredTitle) {
  char lines[5 * 80];
  const int64_t five = 5, twenty = 20;
  const std::string title = "ABCDEFGHIJKLMNOPQRST";
  nuv_box_banner(title.data(), lines, five, twenty, 20, 80);
  auto line = [&](int j) { return std::string(lines + (j - 1) * 80, 80); };
  const std::string edge = " " + std::string(78, '+') + " ";
  EXPECT_EQ(line(1), edge);
  EXPECT_EQ(line(5), edge);
  const std::string side = " +" + std::string(76, ' ') + "+ ";
  EXPECT_EQ(line(2), side);
  EXPECT_EQ(line(4), side);
  std::string expected = side;
  // A 20-character title in 80 columns is centred from index 29: (80 - 20)/2 = 30, counted as a
  // column from 1.
  expected.replace(29, 20, title);  // columns 30 to 49
  EXPECT_EQ(line(3), expected);

  // A title longer than 74 is cut to 74, from column 3.
  const std::string long_title(90, 'T');
  const int64_t ninety = 90, three = 3;
  nuv_box_banner(long_title.data(), lines, three, ninety, 90, 80);
  EXPECT_EQ(line(2).substr(2, 74), std::string(74, 'T'));
  EXPECT_EQ(line(2).substr(0, 2), " +");
}

}  // namespace
