// The extent-of-reaction registration group.
#include "kestlink/reg_group.h"
#include "models/reactor/xnt.h"

namespace kest::reg {
// The extent-of-reaction group binds its keyword to its create, destroy, init and model routines.
inline constexpr Group kXnt{"xnt", &nuv_xnt_create_cfg, &nuv_xnt_destroy, InitWord::Install,
                            &nuv_xnt_init, &nuv_xnt_mdl};
using XntEntries = Entries<kXnt>;
}  // namespace kest::reg

// The upper-case entry takes the block by reference and does the same install as the by-value
// entry below.
KEST_EXPORT void NUV_XNT_REG_MTHDS_F(const int64_t& block) { kest::reg::XntEntries::install(block); }
KEST_EXPORT void nuv_xnt_reg_mthds(int64_t block) { kest::reg::XntEntries::install(block); }
KEST_EXPORT int64_t nuv_xnt_create_c(char* dir, char* model, int64_t value) {
  return kest::reg::XntEntries::create_c(dir, model, value);
}
