// The tray pressure-drop registration group.
#include "kestlink/reg_group.h"
#include "models/column/tradp.h"

namespace kest::reg {
// Entries<kTradp> derives every entry below from this group, so changing a routine here changes
// the install and create entries together.
inline constexpr Group kTradp{"tradp", &nuv_tradp_create_cfg, &nuv_tradp_destroy,
                              InitWord::Install, &nuv_tradp_init, &nuv_tradp_mdl};
using TradpEntries = Entries<kTradp>;
}  // namespace kest::reg

// The upper-case entry takes the block by reference, while the lower-case one below takes it by
// value; both install the same group.
KEST_EXPORT void NUV_TRADP_REG_MTHDS_F(const int64_t& block) {
  kest::reg::TradpEntries::install(block);
}
KEST_EXPORT void nuv_tradp_reg_mthds(int64_t block) { kest::reg::TradpEntries::install(block); }
KEST_EXPORT int64_t nuv_tradp_create_c(char* dir, char* model, int64_t value) {
  return kest::reg::TradpEntries::create_c(dir, model, value);
}
