// The control valve's registration group.
#include "kestlink/reg_group.h"
#include "models/machines/valve.h"

namespace kest::reg {
// Entries<kValve> builds the install entries and the create entry from this group.
inline constexpr Group kValve{"valve", &nuv_valve_create_cfg, &nuv_valve_destroy,
                              InitWord::Install, &nuv_valve_init, &nuv_valve_mdl};
using ValveEntries = Entries<kValve>;
}  // namespace kest::reg

KEST_EXPORT void NUV_VALVE_REG_MTHDS_F(const int64_t& block) {
  kest::reg::ValveEntries::install(block);
}
KEST_EXPORT void nuv_valve_reg_mthds(int64_t block) { kest::reg::ValveEntries::install(block); }
// C entry for creation: dir, model and value pass through unchanged, and the block handle from the
// group's create path is returned.
KEST_EXPORT int64_t nuv_valve_create_c(char* dir, char* model, int64_t value) {
  return kest::reg::ValveEntries::create_c(dir, model, value);
}
