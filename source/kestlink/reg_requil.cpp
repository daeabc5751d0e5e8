// The equilibrium reactor's registration group: made by host code only (no
// create wrapper), no init callback (word 60 is left as it is).
#include "kestlink/reg_group.h"
#include "models/reactor/requil.h"

namespace kest::reg {
inline constexpr Group kRequil{"requil", nullptr, &nuv_requil_destroy, InitWord::Leave, nullptr,
                               &nuv_requil_mdl};
using RequilEntries = Entries<kRequil>;
}  // namespace kest::reg

KEST_EXPORT void NUV_REQUIL_REG_MTHDS_F(const int64_t& block) {
  kest::reg::RequilEntries::install(block);
}
KEST_EXPORT void nuv_requil_reg_mthds(int64_t block) { kest::reg::RequilEntries::install(block); }
