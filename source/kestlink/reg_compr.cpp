// The curve-based compressor's registration group: made by host code only
// (no create wrapper), no init callback (word 60 := 0).
#include "kestlink/reg_group.h"
#include "models/compressor/compr.h"

namespace kest::reg {
inline constexpr Group kCompr{"compr", nullptr, &nuv_compr_destroy, InitWord::Zero, nullptr,
                              &nuv_compr_mdl};
using ComprEntries = Entries<kCompr>;
}  // namespace kest::reg

KEST_EXPORT void NUV_COMPR_REG_MTHDS_F(const int64_t& block) {
  kest::reg::ComprEntries::install(block);
}
KEST_EXPORT void nuv_compr_reg_mthds(int64_t block) { kest::reg::ComprEntries::install(block); }
