/*
 * Checks the exact lines that error_box_lines and message_box_lines produce: a leading blank, a
 * top rule naming the box kind, the action line, the reasons and a bottom rule, with blank lines
 * between them. The expected boxes are written out in full, so any change in spacing, indent or
 * rule length fails a test.
 */
#include <gtest/gtest.h>

#include "kesttext/error_box.h"

namespace {

using kest::text::BoxAction;
using kest::text::error_box_lines;

// Each reason gets five columns of margin ahead of its own two leading blanks and keeps its
// trailing blank.
TEST(ErrorBox, ReadingBoxWithReasonsKeepsTheirTrailingBlanks) {
  const std::vector<std::string> want = {
      "",
      "     +---------------------- ERROR ---------------------+",
      "",
      "       Reading \"MIX1\" configuration file.",
      "",
      "       The model type is specified as \"PUMP\" ",
      "       but a MIXER model was called.",
      "",
      "     +--------------------------------------------------+",
  };
  EXPECT_EQ(error_box_lines(BoxAction::Reading, "MIX1",
                            {"  The model type is specified as \"PUMP\" ",
                             "  but a MIXER model was called."}),
            want);
}

// A reader may line the Reading line up with reasons of its own indentation.
TEST(ErrorBox, ReadingLineIndentation) {
  // lines[3] is the action line, coming after the blank, the top rule and another blank; indent
  // adds that many blanks after the five-column margin.
  for (int indent : {0, 1, 2}) {
    const auto lines =
        error_box_lines(BoxAction::Reading, "A", {"x"}, kest::text::BoxKind::Error, indent);
    EXPECT_EQ(lines[3], "     " + std::string(static_cast<std::size_t>(indent), ' ') +
                            "Reading \"A\" configuration file.");
  }
}

TEST(ErrorBox, OpenAndCloseBoxesHaveNoReasonBlock) {
  // With no reasons the box has six lines: a blank, the top rule, a blank, the action line, a
  // blank and the bottom rule.
  for (auto [action, verb] : {std::pair{BoxAction::Opening, "Opening"},
                              std::pair{BoxAction::Closing, "Closing"}}) {
    const auto lines = error_box_lines(action, "F", {});
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[3], std::string("       ") + verb + " \"F\" configuration file.");
    EXPECT_EQ(lines[4], "");
    EXPECT_EQ(lines[5], "     +--------------------------------------------------+");
  }
}

// An information box differs only in its top rule; an empty reason line
// stays empty.
TEST(ErrorBox, InformationBoxHasItsOwnTopRule) {
  const std::vector<std::string> want = {
      "",
      "     +----------------- INFORMATION --------------------+",
      "",
      "       Reading \"M\" configuration file.",
      "",
      "       measurement   1.",
      "",
      "       User conversion factors will be used.",
      "",
      "     +--------------------------------------------------+",
  };
  EXPECT_EQ(error_box_lines(BoxAction::Reading, "M",
                            {"  measurement   1.", "", "  User conversion factors will be used."},
                            kest::text::BoxKind::Information),
            want);
}

TEST(ErrorBox, ExtraDashesLengthenOnlyTheTopRule) {
  const std::vector<std::string> want = {
      "",
      "     +---------------------- ERROR ----------------------+",
      "",
      "       one",
      "",
      "     +--------------------------------------------------+",
  };
  // With 1 as the last argument, one more dash appears after ERROR while the bottom rule keeps its
  // length; with no action line, the reason directly follows the blank under the top rule.
  EXPECT_EQ(kest::text::message_box_lines(kest::text::BoxKind::Error, {"  one"}, 5, -1, 1), want);
}

}  // namespace
