// The tier-rate block's registration group.
#include "kestlink/reg_group.h"
#include "models/economics/tier.h"

namespace kest::reg {
// Binds the keyword "tier" to its create, destroy, init and model routines; Entries<kTier> builds
// both install entries and the create entry below from this one constant.
inline constexpr Group kTier{"tier", &nuv_tier_create_cfg, &nuv_tier_destroy, InitWord::Install,
                             &nuv_tier_init, &nuv_tier_mdl};
using TierEntries = Entries<kTier>;
}  // namespace kest::reg

KEST_EXPORT void NUV_TIER_REG_MTHDS_F(const int64_t& block) {
  kest::reg::TierEntries::install(block);
}
KEST_EXPORT void nuv_tier_reg_mthds(int64_t block) { kest::reg::TierEntries::install(block); }
// C entry for creation: dir, model and value go unchanged to the group's create path, and its
// block handle comes back.
KEST_EXPORT int64_t nuv_tier_create_c(char* dir, char* model, int64_t value) {
  return kest::reg::TierEntries::create_c(dir, model, value);
}
