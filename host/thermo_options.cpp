// Start-up, thermodynamic option and property-system services of the
// model-equation library.
#include <cctype>
#include <cstdio>
#include <string>

#include "host/kesthost_test.h"
#include "host/wikest.h"
#include "text.h"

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
struct Keyword {
  const char* name;
  int word;       // record word that receives the unit's code
  int64_t unit_class;
};

// Record words 66-70 are read by nothing in the library; the host keeps the
// chosen units there.
constexpr Keyword kKeywords[] = {
    {"TEMP UNIT", 66, 2},  {"PRES UNIT", 67, 3}, {"MOLA VOLU UNIT", 68, 11},
    {"ENTH UNIT", 69, 8},  {"ENTR UNIT", 70, 12},
};

// The code of a unit text; blanks inside it may stand for the table's dashes
// ("J/KMOL K" for "J/KMOL-K").
int64_t code_of(std::string unit) {
  for (char& c : unit) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (const int64_t code = kesthost::unit_code(unit.c_str())) return code;
  for (char& c : unit)
    if (c == ' ') c = '-';
  return kesthost::unit_code(unit.c_str());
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

KESTHOST_C void SARQ_THERMOP(const char* routine, const int64_t& /*zero*/, const char* keyword,
                             int64_t& /*work*/, const char* unit, int64_t* record, int64_t& status,
                             int64_t routine_len, int64_t keyword_len, int64_t unit_len) {
  const std::string kw(kesthost::text::trim(kesthost::text::view(keyword, keyword_len)));
  const std::string u(kesthost::text::trim(kesthost::text::view(unit, unit_len)));
  kesthost::call_log_add("SARQ_THERMOP", std::string(kesthost::text::view(routine, routine_len)) +
                                             "|" + kw + "|" + u);
  const Keyword* found = nullptr;
  for (const Keyword& k : kKeywords)
    if (kesthost::text::iequal(kw, k.name)) found = &k;
  const int64_t code = code_of(u);
  if (ts().thermop_fail || found == nullptr || code == 0 ||
      kesthost::unit_class(code) != found->unit_class) {
    ++status;
    return;
  }
  record[found->word - 1] = code;
}

namespace kesthost {
void set_kestinit_status(int64_t status) { ts().kestinit_status = status; }
void thermop_force_failure(bool fail) { ts().thermop_fail = fail; }
}  // namespace kesthost
