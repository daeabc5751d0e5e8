// The furnace's registration group: its create wrapper and callbacks go to the
// proxies of the external furnace model. Nothing in the library calls the
// registration: the external model's creation does.
#include "kestlink/reg_group.h"
#include "models/reactor/spyro.h"

namespace kest::reg {
inline constexpr Group kSpyro{"spyro", &nuv_spyro_create_cfg_proxy, &nuv_spyro_destroy_proxy,
                              InitWord::Install, &nuv_spyro_init_proxy, &nuv_spyro_mdl_proxy};
using SpyroEntries = Entries<kSpyro>;
}  // namespace kest::reg

KEST_EXPORT void NUV_SPYRO_REG_MTHDS_F(const int64_t& block) {
  kest::reg::SpyroEntries::install(block);
}
KEST_EXPORT void nuv_spyro_reg_mthds(int64_t block) { kest::reg::SpyroEntries::install(block); }
KEST_EXPORT int64_t nuv_spyro_create_c(char* dir, char* model, int64_t value) {
  return kest::reg::SpyroEntries::create_c(dir, model, value);
}
