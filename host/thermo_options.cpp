// Start-up and property-system services of the model-equation library.
#include <cstdio>
#include <string>

#include "host/kesthost_test.h"
#include "host/wikest.h"

namespace {
struct ThermoState {
  int64_t kestinit_status = 0;
  bool thermop_fail = false;
};
ThermoState& ts() {
  static auto* s = new ThermoState;
  return *s;
}

std::string address(const void* p) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%p", p);
  return buf;
}
}  // namespace

KESTHOST_C void SARQ_KESTINIT(int64_t& status) {
  kesthost::call_log_add("SARQ_KESTINIT", std::to_string(status));
  status = ts().kestinit_status;
}

KESTHOST_C void KEST_SET_VELLUX(const int64_t& on, int64_t& property_handle) {
  kesthost::call_log_add("KEST_SET_VELLUX", std::to_string(on) + " " + std::to_string(property_handle));
}

KESTHOST_C void KEST_RESET_VELLUX(int64_t& property_handle, int64_t* thermo_record,
                                  int64_t* option_record, int64_t& std_unit, int64_t& err_unit,
                                  int64_t& status, const int64_t& mode) {
  kesthost::call_log_add("KEST_RESET_VELLUX",
                         std::to_string(property_handle) + " " + address(thermo_record) + " " +
                             address(option_record) + " " + std::to_string(std_unit) + " " +
                             std::to_string(err_unit) + " " + std::to_string(status) + " " +
                             std::to_string(mode));
}

namespace kesthost {
void set_kestinit_status(int64_t status) { ts().kestinit_status = status; }
void thermop_force_failure(bool fail) { ts().thermop_fail = fail; }
}  // namespace kesthost
