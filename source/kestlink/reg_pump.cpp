// The pump's registration group: made by host code only (no create wrapper),
// no init callback (word 60 is left as it is).
#include "kestlink/reg_group.h"
#include "models/machines/pump.h"

namespace kest::reg {
inline constexpr Group kPump{"pump", nullptr, &nuv_pump_destroy, InitWord::Leave, nullptr,
                             &nuv_pump_mdl};
using PumpEntries = Entries<kPump>;
}  // namespace kest::reg

KEST_EXPORT void NUV_PUMP_REG_MTHDS_F(const int64_t& block) {
  kest::reg::PumpEntries::install(block);
}
KEST_EXPORT void nuv_pump_reg_mthds(int64_t block) { kest::reg::PumpEntries::install(block); }
