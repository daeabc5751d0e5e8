// The staged column's registration group: made by host code only (no type
// keyword, no create wrapper), no init callback (word 60 left as it is).
#include "kestlink/reg_group.h"
#include "models/column/col.h"

namespace kest::reg {
inline constexpr Group kCol{"col", nullptr, &nuv_col_destroy, InitWord::Leave, nullptr,
                            &nuv_col_mdl};
using ColEntries = Entries<kCol>;
}  // namespace kest::reg

KEST_EXPORT void NUV_COL_REG_MTHDS_F(const int64_t& block) {
  kest::reg::ColEntries::install(block);
}
KEST_EXPORT void nuv_col_reg_mthds(int64_t block) { kest::reg::ColEntries::install(block); }
