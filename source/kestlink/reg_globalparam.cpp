// The global-parameter block's registration group: no type keyword, no
// create wrapper (host code creates it).
#include "kestlink/reg_group.h"
#include "models/economics/globalparam.h"

namespace kest::reg {
inline constexpr Group kGlobalParam{"globalparam", nullptr, &nuv_globalparam_destroy,
                                    InitWord::Install, &nuv_globalparam_init,
                                    &nuv_globalparam_mdl};
using GlobalParamEntries = Entries<kGlobalParam>;
}  // namespace kest::reg

KEST_EXPORT void NUV_GLOBALPARAM_REG_MTHDS_F(const int64_t& block) {
  kest::reg::GlobalParamEntries::install(block);
}
KEST_EXPORT void nuv_globalparam_reg_mthds(int64_t block) {
  kest::reg::GlobalParamEntries::install(block);
}
