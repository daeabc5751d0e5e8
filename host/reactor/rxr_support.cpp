// Services for the kinetic reactor's naming routines: the pause after a
// count mismatch (counted, never waiting) and the sparsity profile and
// report (recorded, one line per call on the unit).
#include "host/rxr_support.h"

#include <string>

#include "host/kesthost_test.h"
#include "host/tavsolv.h"

namespace {
int64_t g_pauses = 0;

void line(int64_t unit, const std::string& text) {
  SARQ_WRITELN(unit, text.data(), static_cast<int64_t>(text.size()));
}
}  // namespace

namespace kesthost {
KESTHOST_API int64_t pause_calls() { return g_pauses; }
KESTHOST_API void pause_calls_clear() { g_pauses = 0; }
}  // namespace kesthost

KESTHOST_C void SARQ_PAUSE() {
  ++g_pauses;
  kesthost::call_log_add("SARQ_PAUSE", "");
}

KESTHOST_C void SARQ_SPRPROF(const int64_t*, const int64_t*, const char*, const char*,
                             const int64_t& unit, int64_t var_names_len, int64_t eqn_names_len) {
  const std::string args =
      "widths " + std::to_string(var_names_len) + " " + std::to_string(eqn_names_len);
  kesthost::call_log_add("SARQ_SPRPROF", args);
  line(unit, " Sparsity profile: " + args);
}

KESTHOST_C void SARQ_SPRRPT(const int64_t& unit, const int64_t& nvar, const int64_t& neq,
                            const int64_t& nnz, const int64_t*, const int64_t*, const int64_t& full,
                            const char*, const char*, int64_t var_names_len,
                            int64_t eqn_names_len) {
  const std::string args = "nvar " + std::to_string(nvar) + " neq " + std::to_string(neq) +
                           " nnz " + std::to_string(nnz) + " full " + std::to_string(full) +
                           " widths " + std::to_string(var_names_len) + " " +
                           std::to_string(eqn_names_len);
  kesthost::call_log_add("SARQ_SPRRPT", args);
  line(unit, " Sparsity report: " + args);
}
