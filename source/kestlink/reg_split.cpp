// The splitter's registration group.
#include "kestlink/reg_group.h"
#include "models/streams/split.h"

namespace kest::reg {
// Binds the split routines. Registration installs destroy_c, init_c and mdl_c.
inline constexpr Group kSplit{"split", &nuv_split_create_cfg, &nuv_split_destroy,
                              InitWord::Install, &nuv_split_init, &nuv_split_mdl};
using SplitEntries = Entries<kSplit>;
}  // namespace kest::reg

// Reference entry; a zero block prints the split message and returns.
KEST_EXPORT void NUV_SPLIT_REG_MTHDS_F(const int64_t& block) {
  kest::reg::SplitEntries::install(block);
}
// Same install by value; the destroy slot is skipped when word 17 is null.
KEST_EXPORT void nuv_split_reg_mthds(int64_t block) { kest::reg::SplitEntries::install(block); }
// Returns the block index that create wrote, or 0 if it wrote none.
KEST_EXPORT int64_t nuv_split_create_c(char* dir, char* model, int64_t value) {
  return kest::reg::SplitEntries::create_c(dir, model, value);
}
