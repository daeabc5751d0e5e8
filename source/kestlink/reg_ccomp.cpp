// The centrifugal compressor's registration group.
#include "kestlink/reg_group.h"
#include "models/compressor/ccomp.h"

namespace kest::reg {
// Registration fills the destroy slot when word 17 holds a table, and fills words 60 and 61.
inline constexpr Group kCcomp{"ccomp",           &nuv_ccomp_create_cfg, &nuv_ccomp_destroy,
                              InitWord::Install, &nuv_ccomp_init,       &nuv_ccomp_mdl};
using CcompEntries = Entries<kCcomp>;
}  // namespace kest::reg

KEST_EXPORT void NUV_CCOMP_REG_MTHDS_F(const int64_t& block) {
  kest::reg::CcompEntries::install(block);
}
// By-value twin of the reference entry above; both run the same install.
KEST_EXPORT void nuv_ccomp_reg_mthds(int64_t block) { kest::reg::CcompEntries::install(block); }
// Both texts must be terminated, because strlen measures them before create runs.
KEST_EXPORT int64_t nuv_ccomp_create_c(char* dir, char* model, int64_t value) {
  return kest::reg::CcompEntries::create_c(dir, model, value);
}
