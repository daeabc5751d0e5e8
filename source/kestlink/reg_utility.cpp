// The utility block's registration group: no create wrapper (type 24 keeps
// the generic path; host code creates the block).
#include "kestlink/reg_group.h"
#include "models/economics/utility.h"

namespace kest::reg {
inline constexpr Group kUtility{"utility", nullptr, &nuv_utility_destroy, InitWord::Install,
                                &nuv_utility_init, &nuv_utility_mdl};
using UtilityEntries = Entries<kUtility>;
}  // namespace kest::reg

KEST_EXPORT void NUV_UTILITY_REG_MTHDS_F(const int64_t& block) {
  kest::reg::UtilityEntries::install(block);
}
KEST_EXPORT void nuv_utility_reg_mthds(int64_t block) { kest::reg::UtilityEntries::install(block); }
