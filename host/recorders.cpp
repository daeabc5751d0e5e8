// Clearing every call recorder at once, for a process that makes block after
// block (benchmarks, fuzz targets).
#include "host/kesthost_test.h"
#include "recorders.h"

namespace kesthost {

KESTHOST_API void recorders_clear() {
  history_clear();
  units_clear();
  call_log_clear();
  eval_calls_clear();
  nz_log_clear();
  compindx_clear();
  submodel_log_clear();
  detail::block_records_clear();
  detail::ccomp_records_clear();
  dupname_clear();
  u3_calls_clear();
  flashvar_clear();
  dp_gradient_calls_clear();
  xflash_calls_clear();
}

}  // namespace kesthost
