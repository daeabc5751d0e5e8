// The packed-column pressure-drop registration group.
#include "kestlink/reg_group.h"
#include "models/column/pacdp.h"

namespace kest::reg {
// Install mode binds all four pacdp routines and leaves the extra slot unused.
inline constexpr Group kPacdp{"pacdp", &nuv_pacdp_create_cfg, &nuv_pacdp_destroy,
                              InitWord::Install, &nuv_pacdp_init, &nuv_pacdp_mdl};
using PacdpEntries = Entries<kPacdp>;
}  // namespace kest::reg

// Takes the block by reference. Index 0 prints the pacdp error and stops.
KEST_EXPORT void NUV_PACDP_REG_MTHDS_F(const int64_t& block) {
  kest::reg::PacdpEntries::install(block);
}
// By-value entry. It writes the destroy slot, init word 60 and model word 61.
KEST_EXPORT void nuv_pacdp_reg_mthds(int64_t block) { kest::reg::PacdpEntries::install(block); }
// dir and model lengths come from strlen, so both must be terminated before the call.
KEST_EXPORT int64_t nuv_pacdp_create_c(char* dir, char* model, int64_t value) {
  return kest::reg::PacdpEntries::create_c(dir, model, value);
}
