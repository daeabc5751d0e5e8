// The flange's registration group.
#include "kestlink/reg_group.h"
#include "models/streams/flange.h"

namespace kest::reg {
// extra_slot stays at its default of -1, so only the destroy slot of the method table changes.
inline constexpr Group kFlange{"flange", &nuv_flange_create_cfg, &nuv_flange_destroy,
                               InitWord::Install, &nuv_flange_init, &nuv_flange_mdl};
using FlangeEntries = Entries<kFlange>;
}  // namespace kest::reg

// Reference entry; it forwards the block value to install.
KEST_EXPORT void NUV_FLANGE_REG_MTHDS_F(const int64_t& block) {
  kest::reg::FlangeEntries::install(block);
}
// Word 61 ends up holding mdl_c, which passes the model's scalars as local copies.
KEST_EXPORT void nuv_flange_reg_mthds(int64_t block) { kest::reg::FlangeEntries::install(block); }
// Returns the block index create wrote into its zero-initialised local.
KEST_EXPORT int64_t nuv_flange_create_c(char* dir, char* model, int64_t value) {
  return kest::reg::FlangeEntries::create_c(dir, model, value);
}
