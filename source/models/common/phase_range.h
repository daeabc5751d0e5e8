// The components present in both phases of a flash: words 13 and 14 of the
// thermodynamic option record. Components before the first appear only in
// the vapour, those after the last only in the liquid.
#pragma once
#include <algorithm>
#include <cstdint>

namespace kest::thermo {

struct PhaseRange {
  int64_t first;  // 1 .. nc + 1
  int64_t last;   // 0 .. nc
};

// The words stay -1 until the thermodynamic check fills them: the range is
// kept inside the list of nc components, an unfilled last word meaning the
// whole list.
inline PhaseRange both_phase_range(const int64_t* thermo, int64_t nc) {
  const int64_t first = std::clamp<int64_t>(thermo[12], 1, std::max<int64_t>(nc, 0) + 1);
  const int64_t last = thermo[13] < 1 ? nc : std::min(thermo[13], nc);
  return {first, std::max<int64_t>(last, 0)};
}

}  // namespace kest::thermo
