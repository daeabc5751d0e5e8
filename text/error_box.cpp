/*
 * Builds boxed messages as lists of plain strings. message_box_lines lays out the box: an empty
 * line, the top border, an empty line, the indented body, an empty line and the bottom border.
 * error_box_lines forms a configuration reader's body, an action line followed by its reasons, and
 * hands it to message_box_lines with the default indent and fixed borders.
 */
#include "kesttext/error_box.h"

namespace kest::text {

namespace {
constexpr std::string_view kErrorTop = "+---------------------- ERROR ---------------------+";
constexpr std::string_view kWarningTop = "+------------------- WARNING ----------------------+";
constexpr std::string_view kReadingWarningTop = "+--------------------- WARNING --------------------+";
constexpr std::string_view kInformationTop =
    "+----------------- INFORMATION --------------------+";
constexpr std::string_view kBottom = "+--------------------------------------------------+";

// Reading is also the fallback: it breaks out of the switch, as any unlisted value would, to the
// return below.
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

std::vector<std::string> message_box_lines(BoxKind kind, const std::vector<std::string>& body,
                                           int indent, int left_dashes, int extra_dashes) {
  // A negative indent counts as none.
  const std::string pad(static_cast<std::size_t>(indent < 0 ? 0 : indent), ' ');
  const auto indented = [&](std::string_view text) { return pad + std::string(text); };
  std::vector<std::string> lines;
  lines.emplace_back();
  // The width between the corner pluses, which a top border built from left_dashes keeps.
  const std::size_t inner = kBottom.size() - 2;
  std::string_view word;
  switch (kind) {
    case BoxKind::Error: word = " ERROR "; break;
    case BoxKind::Warning:
    case BoxKind::ReadingWarning: word = " WARNING "; break;
    case BoxKind::Information: word = " INFORMATION "; break;
  }
  // The word is placed only when it fits. For example, left_dashes 3 with " ERROR " (7 characters)
  // leaves inner - 10 dashes on the right. A negative count, or one that would run past the width,
  // falls back to the kind's fixed border.
  if (left_dashes >= 0 && static_cast<std::size_t>(left_dashes) + word.size() <= inner) {
    const auto left = static_cast<std::size_t>(left_dashes);
    lines.push_back(indented("+" + std::string(left, '-') + std::string(word) +
                             std::string(inner - left - word.size(), '-') + "+"));
  } else {
    switch (kind) {
      case BoxKind::Warning:
        lines.push_back(indented(kWarningTop));
        break;
      case BoxKind::ReadingWarning:
        lines.push_back(indented(kReadingWarningTop));
        break;
      case BoxKind::Information:
        lines.push_back(indented(kInformationTop));
        break;
      case BoxKind::Error:
        lines.push_back(indented(kErrorTop));
        break;
    }
  }
  // The dashes go just before the closing plus, so the top border ends up wider than the bottom
  // one.
  if (extra_dashes > 0)
    lines.back().insert(lines.back().size() - 1, static_cast<std::size_t>(extra_dashes), '-');
  lines.emplace_back();
  // Empty body lines get no indent, so they carry no trailing blanks.
  for (const auto& b : body) lines.push_back(b.empty() ? std::string() : indented(b));
  lines.emplace_back();
  lines.push_back(indented(kBottom));
  return lines;
}

std::vector<std::string> error_box_lines(BoxAction action, std::string_view name,
                                         const std::vector<std::string>& reasons,
                                         BoxKind kind, int reading_indent) {
  std::vector<std::string> body;
  body.push_back(std::string(static_cast<std::size_t>(reading_indent < 0 ? 0 : reading_indent), ' ') +
                 std::string(verb(action)) + " \"" + std::string(name) +
                 "\" configuration file.");
  // Without reasons, the empty line that would separate them is left out as well.
  if (!reasons.empty()) {
    body.emplace_back();
    body.insert(body.end(), reasons.begin(), reasons.end());
  }
  return message_box_lines(kind, body);
}

}  // namespace kest::text
