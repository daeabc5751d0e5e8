// The component splitter's registration group (the family's routines are
// named csplt).
#include "kestlink/reg_group.h"
#include "models/components/csplt.h"

namespace kest::reg {
// The message word is csplit, while the bound routines are the csplt ones. No extra slot is used.
inline constexpr Group kCsplit{"csplit", &nuv_csplt_create_cfg, &nuv_csplt_destroy,
                               InitWord::Install, &nuv_csplt_init, &nuv_csplt_mdl};
using CsplitEntries = Entries<kCsplit>;
}  // namespace kest::reg

// A block index of 0 prints the csplit error line and returns before any word is written.
KEST_EXPORT void NUV_CSPLIT_REG_MTHDS_F(const int64_t& block) {
  kest::reg::CsplitEntries::install(block);
}
// Same install by value. The destroy slot is set only when word 17 holds a table.
KEST_EXPORT void nuv_csplit_reg_mthds(int64_t block) { kest::reg::CsplitEntries::install(block); }
// A create that sets no block index returns 0 here.
KEST_EXPORT int64_t nuv_csplit_create_c(char* dir, char* model, int64_t value) {
  return kest::reg::CsplitEntries::create_c(dir, model, value);
}
