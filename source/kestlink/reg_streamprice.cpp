// The stream-price block's registration group: no create wrapper (type 25
// keeps the generic path; host code creates the block).
#include "kestlink/reg_group.h"
#include "models/economics/streamprice.h"

namespace kest::reg {
inline constexpr Group kStreamPrice{"streamprice", nullptr, &nuv_streamprice_destroy,
                                    InitWord::Install, &nuv_streamprice_init,
                                    &nuv_streamprice_mdl};
using StreamPriceEntries = Entries<kStreamPrice>;
}  // namespace kest::reg

KEST_EXPORT void NUV_STREAMPRICE_REG_MTHDS_F(const int64_t& block) {
  kest::reg::StreamPriceEntries::install(block);
}
KEST_EXPORT void nuv_streamprice_reg_mthds(int64_t block) {
  kest::reg::StreamPriceEntries::install(block);
}
