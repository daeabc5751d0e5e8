// The connector's registration group: made by host code only (no create
// wrapper), no init callback (word 60 is left as it is).
#include "kestlink/reg_group.h"
#include "models/streams/clchng.h"

namespace kest::reg {
inline constexpr Group kClchng{"clchng", nullptr, &nuv_clchng_destroy, InitWord::Leave, nullptr,
                               &nuv_clchng_mdl};
using ClchngEntries = Entries<kClchng>;
}  // namespace kest::reg

KEST_EXPORT void NUV_CLCHNG_REG_MTHDS_F(const int64_t& block) {
  kest::reg::ClchngEntries::install(block);
}
KEST_EXPORT void nuv_clchng_reg_mthds(int64_t block) { kest::reg::ClchngEntries::install(block); }
