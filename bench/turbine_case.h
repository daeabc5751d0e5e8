// A turbine of d generated pseudo-components with a vapour-liquid exhaust,
// power multiplier, pressure drop and ratio and Murphree efficiency (the
// largest layout), made from a configuration file in a scratch directory
// through the factory path.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "bench_case.h"
#include "file_case.h"

namespace kestbench {

class TurbineCase : public FileCase {
 public:
  // `names`: the pseudo-components' names; the first `components` are used.
  TurbineCase(int64_t components, const std::vector<std::string>& names)
      : FileCase("eoturbin", "TURBINE",
                 "MODEL TYPE = TURBINE\nOUTLET PHASE = VL\nOPTION 7 = 1\n"
                 "POWER MULTIPLIER = YES\nDELTA PRESSURE = YES\nPRESSURE RATIO = YES\n"
                 "POWER COEFFICIENTS = 100.0, 2.0, 0.0, 0.0\n" +
                     component_statement(components, names),
                 components) {}
};

}  // namespace kestbench
