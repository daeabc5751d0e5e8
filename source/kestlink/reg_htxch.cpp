// The two-stream heat exchanger's registration group: no creation from a
// file (host code creates it), no initialisation callback.
#include "kestlink/reg_group.h"
#include "models/heat/htxch.h"

namespace kest::reg {
inline constexpr Group kHtxch{"htxch", nullptr, &nuv_htxch_destroy, InitWord::Leave, nullptr,
                              &nuv_htxch_mdl};
using HtxchEntries = Entries<kHtxch>;
}  // namespace kest::reg

KEST_EXPORT void NUV_HTXCH_REG_MTHDS_F(const int64_t& block) {
  kest::reg::HtxchEntries::install(block);
}
KEST_EXPORT void nuv_htxch_reg_mthds(int64_t block) { kest::reg::HtxchEntries::install(block); }
