/*
 * Passes text to the host's output routines: a unit is looked up by name, then plain lines, boxed
 * messages or two-line history notes are written to it, each line handed over with its length
 * rather than a terminator.
 */
#include "models/common/output.h"

#include <cstring>
#include <string>

#include "host/tavsolv.h"
#include "host/zelkutils.h"

namespace kest::out {

int64_t unit_of(const char* name) {
  // The name's length is taken without its terminating NUL.
  return SARQ_INT(name, static_cast<int64_t>(std::strlen(name)));
}

void line(int64_t unit, std::string_view text) {
  SARQ_WRITELN(unit, text.data(), static_cast<int64_t>(text.size()));
}

void box(int64_t unit, text::BoxKind kind, const std::vector<std::string>& body, int indent) {
  for (const auto& l : text::message_box_lines(kind, body, indent)) line(unit, l);
}

void history(std::string_view routine, std::string_view reason) {
  const std::string head = "!! " + std::string(routine) + ":";
  const std::string body = "   " + std::string(reason);
  NUVHIS_WRITELN(head.data(), static_cast<int64_t>(head.size()));
  NUVHIS_WRITELN(body.data(), static_cast<int64_t>(body.size()));
}

}  // namespace kest::out
