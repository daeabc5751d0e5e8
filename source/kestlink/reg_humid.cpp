// The relative-humidity block's registration group.
#include "kestlink/reg_group.h"
#include "models/analyzer/humid.h"

namespace kest::reg {
// Full group with init installed: words 60 and 61 both get wrappers bound to the humid routines.
inline constexpr Group kHumid{"humid", &nuv_humid_create_cfg, &nuv_humid_destroy,
                              InitWord::Install, &nuv_humid_init, &nuv_humid_mdl};
using HumidEntries = Entries<kHumid>;
}  // namespace kest::reg

// Reference entry. A zero block gives the humid message and changes nothing.
KEST_EXPORT void NUV_HUMID_REG_MTHDS_F(const int64_t& block) {
  kest::reg::HumidEntries::install(block);
}
// Value entry; it runs the same install as the reference one.
KEST_EXPORT void nuv_humid_reg_mthds(int64_t block) { kest::reg::HumidEntries::install(block); }
// create gets both lengths from strlen, and the block index it set comes back.
KEST_EXPORT int64_t nuv_humid_create_c(char* dir, char* model, int64_t value) {
  return kest::reg::HumidEntries::create_c(dir, model, value);
}
