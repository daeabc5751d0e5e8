// The global-parameter block's structure: one named variable per parameter
// of the host's table, in table order.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "host/quodms.h"
#include "host/wiqosutl.h"
#include "models/common/builder.h"
#include "models/economics/globalparam.h"

namespace kest::globalparam {
namespace {

// Store positions of the host's data area 3 and of the parameter record.
constexpr int64_t kArea = 3;
constexpr int64_t kRecordHandleAt = 95;
constexpr int64_t kTableHandleAt = 11;

// The table base, or 0 when the host cannot locate it (no position 0 is read).
int64_t table_base() {
  const int64_t b = DMS_LOCATI(kArea);
  if (b == 0) return 0;
  int64_t r = 0, c = 0, d = 0;
  DMS_LOCATM(ib0[b + kRecordHandleAt], r, c, d);
  if (r == 0) return 0;
  return DMS_LOCATI(ib0[r + kTableHandleAt]);
}

}  // namespace
}  // namespace kest::globalparam

using namespace kest;

extern "C" void nuv_globalparam_build(const int64_t&, const int64_t&, const int64_t& nvar,
                                      const int64_t&, const int64_t&, double*, double* lower,
                                      double* upper, double* aux, int64_t*, int64_t*,
                                      int64_t* port_codes, int64_t* var_types, char* var_names,
                                      char*, char* class_letters, char* spec_letters,
                                      char* spec_quals, const int64_t&, const int64_t&,
                                      int64_t& errors, const char*, const char*, const char*,
                                      const char*, const int64_t*, const int64_t&,
                                      const double&, int64_t, int64_t, int64_t, int64_t, int64_t,
                                      int64_t, int64_t, int64_t, int64_t) {
  const int64_t v = std::max<int64_t>(nvar, 0);
  for (int64_t i = 0; i < v; ++i) {
    lower[i] = build::kLowerPreset;
    upper[i] = build::kUpperPreset;
    aux[i] = build::kAuxPreset;
    var_types[i] = build::kTypeNone;
    port_codes[i] = 0;
    class_letters[i] = build::kClassPreset;
    spec_letters[i] = 'B';
    spec_quals[i] = ' ';
  }
  if (v == 0) return;
  const int64_t e = globalparam::table_base();
  // Without the table no variable can be named: the block is not made.
  if (e == 0) {
    errors += 1;
    return;
  }
  const int64_t length = ib0[e];
  for (int64_t i = 1; i <= v; ++i) {
    // "PARAMETER_" and the number right-justified in 10 columns, packed.
    constexpr int64_t width = 80;
    char buffer[width];
    std::memset(buffer, ' ', sizeof buffer);
    char number[32];
    const int n = std::snprintf(number, sizeof number, "PARAMETER_%10lld",
                                static_cast<long long>(ib0[e + 2 + (i - 1) * length]));
    std::memcpy(buffer, number, static_cast<std::size_t>(std::clamp(n, 0, 31)));
    UU_PCKCHR(width, buffer, width);
    std::memcpy(var_names + 65 * (i - 1), buffer, 65);
    var_types[i - 1] = ib0[e + i * length];
  }
}
