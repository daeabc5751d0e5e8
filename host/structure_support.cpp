// Small services shared by the host's layout, submodel and sizing routines.
#include <algorithm>
#include <string>

#include "host/wikest.h"
#include "layout_internal.h"
#include "kestlink/fixed_text.h"

namespace kesthost::detail {

Range thermo_range(const int64_t* thermo_rec, int64_t n) {
  const int64_t w13 = word(thermo_rec, 13, -1);
  const int64_t w14 = word(thermo_rec, 14, -1);
  return Range{std::max<int64_t>(1, w13), std::min<int64_t>(n, w14)};
}

std::string substream_name(int64_t strm_class, int64_t s) {
  char buf[32];
  SARQ_INQ_SSNAME(strm_class, s, buf, sizeof buf);
  return std::string(kest::text::trim(kest::text::view(buf, sizeof buf)));
}

}  // namespace kesthost::detail
