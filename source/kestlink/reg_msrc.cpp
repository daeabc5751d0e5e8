// The multiple source's registration group.
#include "kestlink/reg_group.h"
#include "models/streams/msrc.h"

namespace kest::reg {
// Full group for msrc: create, destroy, init and model, with init installed.
inline constexpr Group kMsrc{"msrc", &nuv_msrc_create_cfg, &nuv_msrc_destroy, InitWord::Install,
                             &nuv_msrc_init, &nuv_msrc_mdl};
using MsrcEntries = Entries<kMsrc>;
}  // namespace kest::reg

// Reference form; it forwards the block value to install.
KEST_EXPORT void NUV_MSRC_REG_MTHDS_F(const int64_t& block) {
  kest::reg::MsrcEntries::install(block);
}
// Value form; word 61 always gets mdl_c unless the block is 0.
KEST_EXPORT void nuv_msrc_reg_mthds(int64_t block) { kest::reg::MsrcEntries::install(block); }
// Returns what create wrote as the block index, starting at 0.
KEST_EXPORT int64_t nuv_msrc_create_c(char* dir, char* model, int64_t value) {
  return kest::reg::MsrcEntries::create_c(dir, model, value);
}
