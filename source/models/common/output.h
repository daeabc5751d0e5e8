// Lines to the host's output units.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kesttext/error_box.h"

namespace kest::out {

void line(int64_t unit, std::string_view text);

// The host's number of a named output unit ("std", "err").
int64_t unit_of(const char* name);

// A boxed ERROR or WARNING message (layout in kesttext/error_box.h).
void box(int64_t unit, text::BoxKind kind, const std::vector<std::string>& body, int indent = 5);

// A message of the common routines on the history device: "!! <routine>:"
// and "   <reason>", two lines.
void history(std::string_view routine, std::string_view reason);

}  // namespace kest::out
