// Lines to the host's output units.
#pragma once
#include <cstdint>
#include <string_view>

namespace kest::out {

void line(int64_t unit, std::string_view text);

// A message of the common routines on the history device: "!! <routine>:"
// and "   <reason>", two lines.
void history(std::string_view routine, std::string_view reason);

}  // namespace kest::out
