// The factors a stream family's file reader derives from its flow units, for
// the host's evaluation routines: the heat factor (MM BTU/H per LBMOL/H times
// BTU/LBMOL), the mass flow factor (the mass flow unit per LBMOL/H) and the
// volume flow factor (the volume flow unit per LBMOL/H times FT3/LBMOL; 0
// without a volume flow unit).
#pragma once
#include <cstdint>

namespace kest::cfg {

void flow_factors(int64_t mass_unit, int64_t volume_unit, double& mass_factor,
                  double& volume_factor, double& heat_factor, int64_t std_unit,
                  int64_t err_unit, int64_t& errors);

}  // namespace kest::cfg
