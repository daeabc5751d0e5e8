// The analyzer's registration group.
#include "kestlink/reg_group.h"
#include "models/analyzer/anlzr.h"

namespace kest::reg {
// Install mode: registration writes init_c into word 60. No extra method slot is set.
inline constexpr Group kAnlzr{"anlzr", &nuv_anlzr_create_cfg, &nuv_anlzr_destroy,
                              InitWord::Install, &nuv_anlzr_init, &nuv_anlzr_mdl};
using AnlzrEntries = Entries<kAnlzr>;
}  // namespace kest::reg

// Reference form of the registration. A zero block only prints a message.
KEST_EXPORT void NUV_ANLZR_REG_MTHDS_F(const int64_t& block) {
  kest::reg::AnlzrEntries::install(block);
}
KEST_EXPORT void nuv_anlzr_reg_mthds(int64_t block) { kest::reg::AnlzrEntries::install(block); }
// Returns the block index the create routine wrote, or 0 if it wrote none.
KEST_EXPORT int64_t nuv_anlzr_create_c(char* dir, char* model, int64_t value) {
  return kest::reg::AnlzrEntries::create_c(dir, model, value);
}
