// The kinetic reactor's registration group. Besides the three callbacks it
// replaces the host's variable set-up (method-table slot 1) with one that
// also puts the creation's initial values into the host's value list.
#include <algorithm>

#include "host/nuvblk.h"
#include "host/quodms.h"
#include "host/zelkutils.h"
#include "kestlink/reg_group.h"
#include "models/reactor/rxr.h"

// Variable set-up of a kinetic reactor block: the bridge's own, then the
// word-43 initial values copied over the block's host values (never more
// than the block's variables, nothing without a value vector or an array).
static void nuv_rxr_ini_c(int64_t block, int64_t* error) {
  namespace rec = kest::rec;
  KESTBLK_Ini(block, error);
  if (block == 0) return;
  const int64_t first = rec::word32(block, rec::kVarFirst);
  const int64_t n = std::min<int64_t>(rec::word32(block, rec::kVarLast) - first + 1,
                                      rec::word(block, rec::kNumVars));
  const int64_t init = rec::word(block, rec::kInit);
  if (n < 1 || init == 0) return;
  NuvVarList* list = blk_inq_matrix_varlst(block);
  double* values = list != nullptr ? nuvvarlst_vec_value(list) : nullptr;
  if (values == nullptr) return;
  for (int64_t j = 1; j <= n; ++j) values[first + j - 2] = rec::delem(init, j);
}

namespace kest::reg {
// Not constexpr: the set-up entry is stored as the method table's type.
inline const Group kRxr{"rxr",
                        &nuv_rxr_create_cfg,
                        &nuv_rxr_destroy,
                        InitWord::Install,
                        &nuv_rxr_init,
                        &nuv_rxr_mdl,
                        NUV_SLOT_INI,
                        reinterpret_cast<nuv_method_t>(&nuv_rxr_ini_c)};
using RxrEntries = Entries<kRxr>;
}  // namespace kest::reg

KEST_EXPORT void NUV_RXR_REG_MTHDS_F(const int64_t& block) {
  kest::reg::RxrEntries::install(block);
}
KEST_EXPORT void nuv_rxr_reg_mthds(int64_t block) { kest::reg::RxrEntries::install(block); }
KEST_EXPORT int64_t nuv_rxr_create_c(char* dir, char* model, int64_t value) {
  return kest::reg::RxrEntries::create_c(dir, model, value);
}
