// The gain model's registration group.
#include "kestlink/reg_group.h"
#include "models/economics/lyx.h"

namespace kest::reg {
// Install mode binds nuv_lyx_init, through init_c, as the init callback in word 60.
inline constexpr Group kLyx{"lyx", &nuv_lyx_create_cfg, &nuv_lyx_destroy, InitWord::Install,
                            &nuv_lyx_init, &nuv_lyx_mdl};
using LyxEntries = Entries<kLyx>;
}  // namespace kest::reg

// Reference form; a zero block prints the lyx message and returns.
KEST_EXPORT void NUV_LYX_REG_MTHDS_F(const int64_t& block) {
  kest::reg::LyxEntries::install(block);
}
// Value form of the same install.
KEST_EXPORT void nuv_lyx_reg_mthds(int64_t block) { kest::reg::LyxEntries::install(block); }
// Returns the block index create stored, starting from 0.
KEST_EXPORT int64_t nuv_lyx_create_c(char* dir, char* model, int64_t value) {
  return kest::reg::LyxEntries::create_c(dir, model, value);
}
