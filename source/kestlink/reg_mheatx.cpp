// The multi-stream heat exchanger's registration group: no creation from a
// file (host code creates it), no initialisation callback.
#include "kestlink/reg_group.h"
#include "models/heat/mheatx.h"

namespace kest::reg {
inline constexpr Group kMheatx{"mheatx", nullptr, &nuv_mheatx_destroy, InitWord::Leave, nullptr,
                               &nuv_mheatx_mdl};
using MheatxEntries = Entries<kMheatx>;
}  // namespace kest::reg

KEST_EXPORT void NUV_MHEATX_REG_MTHDS_F(const int64_t& block) {
  kest::reg::MheatxEntries::install(block);
}
KEST_EXPORT void nuv_mheatx_reg_mthds(int64_t block) { kest::reg::MheatxEntries::install(block); }
