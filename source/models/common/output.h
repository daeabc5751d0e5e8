// Lines to the host's output units.
#pragma once
#include <cstdint>
#include <string_view>

namespace kest::out {

void line(int64_t unit, std::string_view text);

}  // namespace kest::out
