/*
 * Builds the lines of the boxed error that configuration readers report: a blank line, the
 * indented top rule, a blank, the action line quoting the file name, optionally a blank and the
 * reasons, then a blank and the indented bottom rule.
 */
#include "kestlink/error_box.h"

namespace kest::text {

namespace {
constexpr std::string_view kIndent = "     ";
constexpr std::string_view kTop = "+---------------------- ERROR ---------------------+";
constexpr std::string_view kBottom = "+--------------------------------------------------+";

// Reading is both its own case and the fallback for any value outside the three named actions.
std::string_view verb(BoxAction action) {
  switch (action) {
    case BoxAction::Opening:
      return "Opening";
    case BoxAction::Closing:
      return "Closing";
    case BoxAction::Reading:
      break;
  }
  return "Reading";
}
}  // namespace

std::vector<std::string> error_box_lines(BoxAction action, std::string_view name,
                                         const std::vector<std::string>& reasons) {
  std::vector<std::string> lines;
  lines.emplace_back();
  lines.push_back(std::string(kIndent) + std::string(kTop));
  lines.emplace_back();
  lines.push_back(std::string(kIndent) + "  " + std::string(verb(action)) + " \"" +
                  std::string(name) + "\" configuration file.");
  // With no reasons the box is six lines; two reasons make nine (one blank line plus one line per
  // reason).
  if (!reasons.empty()) {
    lines.emplace_back();
    for (const auto& r : reasons) lines.push_back(std::string(kIndent) + r);
  }
  lines.emplace_back();
  lines.push_back(std::string(kIndent) + std::string(kBottom));
  return lines;
}

}  // namespace kest::text
