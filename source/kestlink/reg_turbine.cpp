// The turbine's registration group.
#include "kestlink/reg_group.h"
#include "models/machines/turbine.h"

namespace kest::reg {
// The turbine group uses the install init word, like the other groups, and names a create routine,
// so a create entry is exported below.
inline constexpr Group kTurbine{"turbine", &nuv_turbine_create_cfg, &nuv_turbine_destroy,
                                InitWord::Install, &nuv_turbine_init, &nuv_turbine_mdl};
using TurbineEntries = Entries<kTurbine>;
}  // namespace kest::reg

KEST_EXPORT void NUV_TURBINE_REG_MTHDS_F(const int64_t& block) {
  kest::reg::TurbineEntries::install(block);
}
KEST_EXPORT void nuv_turbine_reg_mthds(int64_t block) { kest::reg::TurbineEntries::install(block); }
// Returns whatever TurbineEntries::create_c yields for this directory, model and value.
KEST_EXPORT int64_t nuv_turbine_create_c(char* dir, char* model, int64_t value) {
  return kest::reg::TurbineEntries::create_c(dir, model, value);
}
