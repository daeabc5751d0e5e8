// The calculator's registration group.
#include "kestlink/reg_group.h"
#include "models/economics/math.h"

namespace kest::reg {
// Full group: create, destroy, init and model routines, with init installed and no extra slot.
inline constexpr Group kMath{"math", &nuv_math_create_cfg, &nuv_math_destroy, InitWord::Install,
                             &nuv_math_init, &nuv_math_mdl};
using MathEntries = Entries<kMath>;
}  // namespace kest::reg

// Takes the block by reference; it has the same effect as the value form.
KEST_EXPORT void NUV_MATH_REG_MTHDS_F(const int64_t& block) {
  kest::reg::MathEntries::install(block);
}
// Writes destroy_c to NUV_SLOT_DESTROY when word 17 is non-null, init_c to word 60 and mdl_c to
// word 61.
KEST_EXPORT void nuv_math_reg_mthds(int64_t block) { kest::reg::MathEntries::install(block); }
// Returns 0 when create leaves the block index untouched.
KEST_EXPORT int64_t nuv_math_create_c(char* dir, char* model, int64_t value) {
  return kest::reg::MathEntries::create_c(dir, model, value);
}
