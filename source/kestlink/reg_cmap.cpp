// The component mapper's registration group.
#include "kestlink/reg_group.h"
#include "models/components/cmap.h"

namespace kest::reg {
// Install mode: word 60 gets this group's init_c and word 61 its mdl_c.
inline constexpr Group kCmap{"cmap", &nuv_cmap_create_cfg, &nuv_cmap_destroy, InitWord::Install,
                             &nuv_cmap_init, &nuv_cmap_mdl};
using CmapEntries = Entries<kCmap>;
}  // namespace kest::reg

// Takes the block by reference. Block 0 is reported and left unregistered.
KEST_EXPORT void NUV_CMAP_REG_MTHDS_F(const int64_t& block) {
  kest::reg::CmapEntries::install(block);
}
KEST_EXPORT void nuv_cmap_reg_mthds(int64_t block) { kest::reg::CmapEntries::install(block); }
// dir and model are measured before create runs and re-terminated at those lengths afterwards.
KEST_EXPORT int64_t nuv_cmap_create_c(char* dir, char* model, int64_t value) {
  return kest::reg::CmapEntries::create_c(dir, model, value);
}
