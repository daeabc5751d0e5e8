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
struct ThermoState {
  int64_t kestinit_status = 0;
  bool thermop_fail = false;
};

// Option rows of SARQ_THERMOP that take a value of their own rather than a
// unit: the count of the initialisation and the two liquid transport
// properties. Record words 71-73.
struct OptionRow {
  const char* keyword;
  int word;
  bool yes_no;  // "Yes"/"No" (1/0); otherwise a whole number
};
constexpr OptionRow kOptionRows[] = {
    {"Initialize", 71, false},
    {"Calculate Viscosity", 72, true},
    {"Calculate Surface Tension", 73, true},
};

// The value of an option row; false when the text is none.
bool option_value(const OptionRow& row, std::string_view text, int64_t& value) {
  namespace t = kest::text;
  const std::string v = t::upper(t::trim(text));
  if (row.yes_no) {
    if (v == "YES" || v == "NO") {
      value = v == "YES" ? 1 : 0;
      return true;
    }
    return false;
  }
  if (v.empty()) return false;
  int64_t n = 0;
  for (char c : v) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + (c - '0');
  }
  value = n;
  return true;
}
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
  const std::string_view kw = kest::text::trim(keyword);
  for (const UnitStatement& s : kStatements)
    if (kest::text::iequals(kw, s.keyword)) return &s;
  return nullptr;
}

// Blanks inside a unit text may stand for the table's dashes ("J/KMOL K" for
// "J/KMOL-K").
int64_t unit_code_for(const UnitStatement& statement, std::string_view unit) {
  std::string u = kest::text::upper(kest::text::trim(unit));
  int64_t code = kesthost::unit_code(u.c_str());
  if (code == 0) {
    for (char& c : u)
      if (c == ' ') c = '-';
    code = kesthost::unit_code(u.c_str());
  }
  return kesthost::unit_class(code) == statement.unit_class ? code : 0;
}

}  // namespace kesthost::thermo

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
  namespace t = kest::text;
  const std::string_view kw = t::trim(t::view(keyword, keyword_len));
  const std::string_view u = t::trim(t::view(unit, unit_len));
  kesthost::call_log_add("SARQ_THERMOP", std::string(t::view(routine, routine_len)) + "|" +
                                             std::string(kw) + "|" + std::string(u));
  // "Thermo Properties": the property set the block asks for, as bits in
  // word 74 (Z 1, V 2, H 4, FUG 8, S 16, CP/CV 32); an unknown property adds
  // 1 to status.
  if (t::iequals(kw, "Thermo Properties")) {
    if (ts().thermop_fail) {
      ++status;
      return;
    }
    constexpr std::pair<std::string_view, int64_t> kBits[] = {
        {"Z", 1}, {"V", 2}, {"H", 4}, {"FUG", 8}, {"S", 16}, {"CP/CV", 32}};
    int64_t bits = 0;
    std::string_view rest = u;
    while (!rest.empty()) {
      const std::size_t comma = rest.find(',');
      const std::string_view item = t::trim(rest.substr(0, comma));
      rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
      if (item.empty()) continue;
      bool known = false;
      for (const auto& [name, bit] : kBits)
        if (t::iequals(item, name)) {
          bits |= bit;
          known = true;
        }
      if (!known) {
        ++status;
        return;
      }
    }
    record[73] = (record[73] > 0 ? record[73] : 0) | bits;
    return;
  }

  for (const OptionRow& row : kOptionRows) {
    if (!t::iequals(kw, row.keyword)) continue;
    int64_t value = 0;
    if (ts().thermop_fail || !option_value(row, u, value)) {
      ++status;
      return;
    }
    record[row.word - 1] = value;
    return;
  }
  const kesthost::thermo::UnitStatement* found = kesthost::thermo::unit_statement(kw);
  const int64_t code = found ? kesthost::thermo::unit_code_for(*found, u) : 0;
  if (ts().thermop_fail || code == 0) {
    ++status;
    return;
  }
  record[found->word - 1] = code;
}

namespace kesthost {
void set_kestinit_status(int64_t status) { ts().kestinit_status = status; }
void thermop_force_failure(bool fail) { ts().thermop_fail = fail; }
}  // namespace kesthost
