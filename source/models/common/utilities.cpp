// Small shared utilities: component count, counters as text, the chemistry
// work size and release, and a framed banner.
#include <algorithm>
#include <string>

#include "host/nuvmalloc.h"
#include "host/quodms.h"
#include "host/wikest.h"
#include "kesttext/fixed_text.h"
#include "models/common/common.h"

// Returns word 1 of SARQ_CMPNAME when it is positive, else 1, so a caller that sizes arrays from
// it never gets a zero or negative size.
KEST_EXPORT int64_t NUV_MAXCOMP() { return SARQ_CMPNAME[1] > 0 ? SARQ_CMPNAME[1] : 1; }

KEST_EXPORT void NUV_INT2STR(const int64_t& number, char* text, int64_t& digits, int64_t text_len) {
  // The number in a three-column field, then its digits moved to the start.
  const std::string field = kest::text::int_field(number, 3);
  std::string kept;
  // 7 gives the field "  7", which keeps from column 3 to give "7" with digits 1. 42 keeps "42".
  // Any other value keeps the field without its leading blanks.
  if (number >= 0 && number < 10)
    kept = field.substr(2);
  else if (number >= 10 && number < 100)
    kept = field.substr(1);
  else
    kept = std::string(kest::text::trim_left(field));  // 100..999, "***", or negative
  digits = static_cast<int64_t>(kept.size());
  kest::text::put(text, text_len, kept);
}

extern "C" void nuv_chem_work_size(const int64_t& chemistry_flag, const int64_t& record,
                                   const int64_t& n, int64_t& length) {
  // With no chemistry flag or no record, the length is 1, so a work array sized from it is never
  // empty.
  if (chemistry_flag == 0 || record == 0) {
    length = 1;
    return;
  }
  // Record words +1 = 4 and +5 = 3 with n = 2 give 3*4 + 2*(3+2) = 22.
  length = 3 * ib0[record + 1] + 2 * (ib0[record + 5] + n);
}

KEST_EXPORT void NUV_FREE_CHEMISTRY(int64_t& record) {
  if (record == 0) return;
  int64_t& reals = ib0[record];  // element 1
  // The reals offset is zeroed after release and the record reference is set to 0 afterwards, so a
  // repeated call on the same record returns at once.
  if (reals != 0) {
    NUV_DFREE(reals);
    reals = 0;
  }
  NUV_IFREE(record);
  record = 0;
}

extern "C" void nuv_box_banner(const char* title, char* lines, const int64_t& line_count,
                               const int64_t& title_length, int64_t title_len,
                               int64_t /*lines_len*/) {
  constexpr int64_t kWidth = 80;
  const int64_t n = line_count;
  if (lines == nullptr || n < 1) return;
  for (int64_t j = 1; j <= n; ++j) {
    char* line = kest::text::element(lines, j, kWidth);
    kest::text::put(line, kWidth, "");
    if (j == 1 || j == n) {
      std::fill(line + 1, line + 79, '+');  // columns 2 to 79
    } else {
      line[1] = '+';
      line[78] = '+';
    }
  }
  // The length is the smaller of the two given lengths, clamped to 0..74 so the title fits between
  // the border columns.
  const int64_t len = std::clamp<int64_t>(std::min(title_length, title_len), 0, 74);
  if (title == nullptr || len == 0) return;
  const int64_t column = (kWidth - len) / 2;
  char* line = kest::text::element(lines, n / 2 + 1, kWidth);
  std::copy(title, title + len, line + column - 1);
}
