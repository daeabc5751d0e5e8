// Start-up, thermodynamic option and property-system services of the
// model-equation library.
#include <cctype>
#include <cstdio>
#include <string>

#include "host/kesthost_test.h"
#include "host/wikest.h"
#include "kesttext/fixed_text.h"
#include "thermo_units.h"

namespace {
// kestinit_status is what SARQ_KESTINIT hands back; thermop_fail makes every later SARQ_THERMOP
// call fail.
struct ThermoState {
  int64_t kestinit_status = 0;
  bool thermop_fail = false;
};
// Allocated once and never deleted; the two kesthost setters at the end write this state.
ThermoState& ts() {
  static auto* s = new ThermoState;
  return *s;
}

// Formats a pointer with %p for the call log, so records are logged by address, not contents.
std::string address(const void* p) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%p", p);
  return buf;
}
}  // namespace

namespace kesthost::thermo {
namespace {
// Record words 66-70 are read by nothing in the library; the host keeps the
// chosen units there.
constexpr UnitStatement kStatements[] = {
    {"TEMP UNIT", 66, 2, "temperature"},
    {"PRES UNIT", 67, 3, "pressure"},
    {"MOLA VOLU UNIT", 68, 11, "molar volume"},
    {"ENTH UNIT", 69, 8, "molar enthalpy"},
    {"ENTR UNIT", 70, 12, "molar entropy"},
};
}  // namespace

const UnitStatement* unit_statement(std::string_view keyword) {
  // Only surrounding blanks are trimmed, so a keyword with a doubled inner blank such as "TEMP
  // UNIT" matches nothing.
  const std::string_view kw = kest::text::trim(keyword);
  for (const UnitStatement& s : kStatements)
    if (kest::text::iequals(kw, s.keyword)) return &s;
  return nullptr;
}

// Blanks inside a unit text may stand for the table's dashes ("J/KMOL K" for
// "J/KMOL-K").
int64_t unit_code_for(const UnitStatement& statement, std::string_view unit) {
  // Tries the exact upper-cased text first, then with blanks turned into dashes: "j/kmol k" fails
  // as "J/KMOL K", then gives 1202 as "J/KMOL-K".
  std::string u = kest::text::upper(kest::text::trim(unit));
  int64_t code = kesthost::unit_code(u.c_str());
  if (code == 0) {
    for (char& c : u)
      if (c == ' ') c = '-';
    code = kesthost::unit_code(u.c_str());
  }
  // The class check rejects a valid unit of the wrong kind: "PA" for TEMP UNIT has class 3, not 2,
  // so the result is 0.
  return kesthost::unit_class(code) == statement.unit_class ? code : 0;
}

}  // namespace kesthost::thermo

KESTHOST_C void SARQ_KESTINIT(int64_t& status) {
  kesthost::call_log_add("SARQ_KESTINIT", std::to_string(status));
  // The incoming value is logged, then replaced by the configured status, which is 0 unless
  // set_kestinit_status changed it.
  status = ts().kestinit_status;
}

KESTHOST_C void KEST_SET_VELLUX(const int64_t& on, int64_t& property_handle) {
  // Only logs its arguments; property_handle is left unchanged.
  kesthost::call_log_add("KEST_SET_VELLUX", std::to_string(on) + " " + std::to_string(property_handle));
}

KESTHOST_C void KEST_RESET_VELLUX(int64_t& property_handle, int64_t* thermo_record,
                                  int64_t* option_record, int64_t& std_unit, int64_t& err_unit,
                                  int64_t& status, const int64_t& mode) {
  // Only logs its arguments; none of the outputs is written.
  kesthost::call_log_add("KEST_RESET_VELLUX",
                         std::to_string(property_handle) + " " + address(thermo_record) + " " +
                             address(option_record) + " " + std::to_string(std_unit) + " " +
                             std::to_string(err_unit) + " " + std::to_string(status) + " " +
                             std::to_string(mode));
}

KESTHOST_C void SARQ_THERMOP(const char* routine, const int64_t& /*zero*/, const char* keyword,
                             int64_t& /*work*/, const char* unit, int64_t* record, int64_t& status,
                             int64_t routine_len, int64_t keyword_len, int64_t unit_len) {
  namespace t = kest::text;
  const std::string_view kw = t::trim(t::view(keyword, keyword_len));
  const std::string_view u = t::trim(t::view(unit, unit_len));
  kesthost::call_log_add("SARQ_THERMOP", std::string(t::view(routine, routine_len)) + "|" +
                                             std::string(kw) + "|" + std::string(u));
  if (ts().thermop_fail) {
    // status is incremented, never reset, so it carries failures from earlier calls; a forced
    // failure writes nothing to the record.
    ++status;
    return;
  }
  // "Initialize": the first <count> words of the record cleared (the count
  // right-aligned in the unit text). "Thermo Properties": the property set
  // the block asks for, as bits in word 72 (Z 1, V 2, H 4, FUG 8, S 16,
  // CP/CV 32); an unknown property adds 1 to status.
  if (t::iequals(kw, "Initialize")) {
    int64_t count = 0;
    for (char ch : u) {
      // After trimming, any non-digit fails the call, a sign included; an empty unit gives count 0
      // and clears nothing.
      if (ch < '0' || ch > '9') {
        ++status;
        return;
      }
      count = count * 10 + (ch - '0');
    }
    // At most 75 words are cleared: "10" clears words 1 to 10.
    for (int64_t k = 0; k < count && k < 75; ++k) record[k] = 0;
    return;
  }
  if (t::iequals(kw, "Thermo Properties")) {
    constexpr std::pair<std::string_view, int64_t> kBits[] = {
        {"Z", 1}, {"V", 2}, {"H", 4}, {"FUG", 8}, {"S", 16}, {"CP/CV", 32}};
    int64_t bits = 0;
    std::string_view rest = u;
    while (!rest.empty()) {
      const std::size_t comma = rest.find(',');
      const std::string_view item = t::trim(rest.substr(0, comma));
      rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
      // Empty items are skipped, so "Z,,H" is accepted.
      if (item.empty()) continue;
      bool known = false;
      for (const auto& [name, bit] : kBits)
        if (t::iequals(item, name)) {
          bits |= bit;
          known = true;
        }
      // An unknown item fails the whole call before any bit is stored, so earlier items in the
      // same text are lost too.
      if (!known) {
        ++status;
        return;
      }
    }
    // Bits are OR-ed in, so earlier requests stay: "Z, H, S" adds 1|4|16 = 21 to word 72.
    record[71] |= bits;
    return;
  }
  const kesthost::thermo::UnitStatement* found = kesthost::thermo::unit_statement(kw);
  const int64_t code = found ? kesthost::thermo::unit_code_for(*found, u) : 0;
  // An unknown keyword or a unit outside the statement's class fails the call the same way.
  if (ts().thermop_fail || code == 0) {
    ++status;
    return;
  }
  // The code goes to the statement's word counted from 1: "PRES UNIT" with "PA" puts 302 in
  // record[66].
  record[found->word - 1] = code;
}

namespace kesthost {
void set_kestinit_status(int64_t status) { ts().kestinit_status = status; }
void thermop_force_failure(bool fail) { ts().thermop_fail = fail; }
}  // namespace kesthost
