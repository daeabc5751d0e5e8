// The measurement block's registration group.
#include "kestlink/reg_group.h"
#include "models/economics/meas.h"

namespace kest::reg {
// Binds the meas routines. Registration installs destroy, init and model wrappers.
inline constexpr Group kMeas{"meas", &nuv_meas_create_cfg, &nuv_meas_destroy, InitWord::Install,
                             &nuv_meas_init, &nuv_meas_mdl};
using MeasEntries = Entries<kMeas>;
}  // namespace kest::reg

// Block 0 skips registration after printing two lines to the history device.
KEST_EXPORT void NUV_MEAS_REG_MTHDS_F(const int64_t& block) {
  kest::reg::MeasEntries::install(block);
}
// Install order: destroy slot first, then word 60, then word 61.
KEST_EXPORT void nuv_meas_reg_mthds(int64_t block) { kest::reg::MeasEntries::install(block); }
// The value is handed to create by reference through a local copy. Both texts need terminators for
// strlen.
KEST_EXPORT int64_t nuv_meas_create_c(char* dir, char* model, int64_t value) {
  return kest::reg::MeasEntries::create_c(dir, model, value);
}
