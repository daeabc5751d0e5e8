// A centrifugal compressor of s stages in one case, each fed by the one
// before it, with d generated pseudo-components and N intervals per stage,
// made from a configuration file in a scratch directory through the factory
// path.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "bench_case.h"
#include "file_case.h"

namespace kestbench {

inline std::string ccomp_text(int64_t stages, int64_t components, int64_t intervals,
                              const std::vector<std::string>& names) {
  std::string text = "MODEL TYPE = CCOMP\nNUMBER OF STAGES = " + std::to_string(stages) +
                     "\nINTERVALS = " + std::to_string(intervals) + "\n";
  for (int64_t s = 1; s < stages; ++s)
    text += "STAGE " + std::to_string(s) + " OUTLET DESTINATION STAGE = " + std::to_string(s + 1) +
            "\n";
  return text +
         "CORRELATION BASE SPEED = 9000\nHEAD CORRELATION FORM = POLY\n"
         "HEAD COEFFICIENTS = 1.0 0.1 0.01 0.001 0.0 0.0 0.0 0.0\n"
         "POLYTROPIC EFFICIENCY CORRELATION FORM = FAN\n"
         "POLYTROPIC EFFICIENCY COEFFICIENTS = 80 1 0.1 0.01\n"
         "SURGE VOLUME CORRELATION FORM = CONSTANT\nSURGE VOLUME COEFFICIENTS = 1000\n"
         "POWER LOSS CORRELATION = CONSTANT\nPOWER LOSS COEFFICIENTS = 10\nSPEED = 9000\n" +
         component_statement(components, names);
}

class CcompCase : public FileCase {
 public:
  CcompCase(int64_t stages, int64_t components, int64_t intervals,
            const std::vector<std::string>& names)
      : FileCase("eocompr", "CCOMP", ccomp_text(stages, components, intervals, names), components) {
  }
};

}  // namespace kestbench
