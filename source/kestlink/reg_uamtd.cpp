// The UA-times-MTD block's registration group.
#include "kestlink/reg_group.h"
#include "models/heat/uamtd.h"

namespace kest::reg {
// All four routines of the UA-times-MTD block are bound here, so the entries below call nothing
// directly.
inline constexpr Group kUamtd{"uamtd", &nuv_uamtd_create_cfg, &nuv_uamtd_destroy,
                              InitWord::Install, &nuv_uamtd_init, &nuv_uamtd_mdl};
using UamtdEntries = Entries<kUamtd>;
}  // namespace kest::reg

KEST_EXPORT void NUV_UAMTD_REG_MTHDS_F(const int64_t& block) {
  kest::reg::UamtdEntries::install(block);
}
KEST_EXPORT void nuv_uamtd_reg_mthds(int64_t block) { kest::reg::UamtdEntries::install(block); }
// Forwards dir, model and value unchanged to the group's create path and returns its block handle.
KEST_EXPORT int64_t nuv_uamtd_create_c(char* dir, char* model, int64_t value) {
  return kest::reg::UamtdEntries::create_c(dir, model, value);
}
