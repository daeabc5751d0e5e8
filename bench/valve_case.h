// A vapour-liquid control valve of d generated pseudo-components with a
// recovery table (outlet flash and vapour-pressure flash), made from a
// configuration file in a scratch directory through the factory path.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "bench_case.h"
#include "file_case.h"

namespace kestbench {

class ValveCase : public FileCase {
 public:
  // `names`: the pseudo-components' names; the first `components` are used.
  ValveCase(int64_t components, const std::vector<std::string>& names)
      : FileCase("eovalve", "VALVE",
                 "MODEL TYPE = VALVE\nOUTLET PHASE = VL\n"
                 "LIQUID PRESSURE RECOVERY FACTOR (FL) = 0.9 0 0.88 30 0.85 60 0.8 100\n" +
                     component_statement(components, names),
                 components) {}
};

}  // namespace kestbench
