// The stream duplicator's registration group (no create wrapper: host code
// creates duplicators through NUV_DUPL_BASE_CREATE).
#include "kestlink/reg_group.h"
#include "models/streams/dupl.h"

namespace kest::reg {
inline constexpr Group kDupl{"dupl", nullptr, &nuv_dupl_destroy, InitWord::Install,
                             &nuv_dupl_init, &nuv_dupl_mdl};
using DuplEntries = Entries<kDupl>;
}  // namespace kest::reg

KEST_EXPORT void NUV_DUPL_REG_MTHDS_F(const int64_t& block) {
  kest::reg::DuplEntries::install(block);
}
KEST_EXPORT void nuv_dupl_reg_mthds(int64_t block) { kest::reg::DuplEntries::install(block); }
