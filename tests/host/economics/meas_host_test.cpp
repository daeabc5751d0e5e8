// The host's parenthesis reader split into several fields, as the
// measurement reader reads "(i,s)".
#include <gtest/gtest.h>

#include <string>

#include "host/tavsolv.h"
#include "kesttext/fixed_text.h"

namespace {

TEST(ParenthesisFields, SplitAtCommasEachTrimmedAMissingItemBlank) {
  struct Case {
    const char* line;
    int64_t fields;
    const char* first;
    const char* second;
    int64_t errors;
  };
  const Case cases[] = {
      {"TAGNAME (3,2) = X", 2, "3", "2", 0},
      {"TAGNAME (3) = X", 2, "3", "", 0},
      {"TAGNAME ( 3 , 2 ) = X", 2, "3", "2", 0},
      {"TAGNAME (3,) = X", 2, "3", "", 0},
      {"TAGNAME (,2) = X", 2, "", "2", 0},
      {"TAGNAME = X", 2, "", "", 0},
      // Items past the fields are not read; a long item is cut and counted.
      {"TAGNAME (1,2,3) = X", 2, "1", "2", 0},
      {"TAGNAME (1234,5) = X", 2, "123", "5", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const std::string line = kest::text::fit(c.line, 80);
    const std::size_t open = line.find('('), close = line.find(')');
    // first is the 1-based position just after '(' and last the 1-based position just before ')'.
    // With no parenthesis both are 0 and both fields stay blank.
    const int64_t first = open == std::string::npos ? 0 : static_cast<int64_t>(open) + 2;
    const int64_t last = close == std::string::npos ? 0 : static_cast<int64_t>(close);
    // A width of 3 makes "1234" cut to "123", counted as one error.
    const int64_t width = c.errors > 0 ? 3 : 16;
    char text[2 * 16 + 1];
    // The '#' after the two fields shows any write past them.
    text[2 * width] = '#';
    int64_t errors = 0;
    SARQ_RDPAREN(line.data(), 1, first, last, text, c.fields, errors, 80, width);
    EXPECT_EQ(kest::text::str(text, width), c.first);
    EXPECT_EQ(kest::text::str(text + width, width), c.second);
    EXPECT_EQ(text[2 * width], '#');
    EXPECT_EQ(errors, c.errors);
  }
}

}  // namespace
