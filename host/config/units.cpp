// Unit records of the reference host's model-equation library.
//
// Every unit class has one code in the English engineering set (the library's
// default set: the conversion factors of the model families presume it) and
// one in the SI set, which the host starts with as its current set. A unit's
// code is 100 x its class + 1 (English) or + 2 (SI); where both sets use the
// same unit the class has a single code. The class number is also the word of
// the unit record that holds the class's current code.
//
// This table is the one place that knows unit codes; conversion scales and
// further units of a class belong here too.
#include <cmath>
#include <cstring>
#include <string>

#include "config_internal.h"
#include "kesttext/fixed_text.h"

#include "host/kesthost_test.h"
#include "host/wikest.h"

namespace {

// Which default set a unit belongs to.
enum Set : int { kOther = 0, kEnglish = 1, kSi = 2, kBoth = 3 };

// One unit: its class, name, code and the scale and offset that take a value
// in it to the coherent SI unit of its class (si = value * scale + offset).
// A second row with the same code is another name of the same unit.
struct Unit {
  int cls;
  const char* name;
  int64_t code;
  int set;
  double scale;
  double offset;
};

constexpr int kFirstClass = 2;
constexpr int kLastClass = 32;
constexpr int kDefaultShift = 31;

constexpr double kLb = 0.45359237;         // kg
constexpr double kFt = 0.3048;             // m
constexpr double kFt3 = kFt * kFt * kFt;   // m3
constexpr double kBtu = 2326.0 * kLb;      // J (international table)
constexpr double kRankine = 5.0 / 9.0;     // K
constexpr double kPsi = 6894.757293168361; // Pa
constexpr double kHour = 3600.0;           // s
constexpr double kLbf = kLb * 9.80665;     // N
constexpr double kIn = 0.0254;             // m

// Mass: a class outside the unit set (words 2-32 of SARQ_UNITSDEF).
constexpr int kMassClass = 34;

// Codes: 100 x class + 1 for the English unit, + 2 for the SI one (one code
// where both sets use the same unit), + 3 and up for further units.
constexpr Unit kUnits[] = {
    {2, "F", 201, kEnglish, kRankine, 459.67 * kRankine},
    {2, "K", 202, kSi, 1.0, 0.0},
    {2, "C", 203, kOther, 1.0, 273.15},
    {2, "R", 204, kOther, kRankine, 0.0},
    {3, "PSIA", 301, kEnglish, kPsi, 0.0},
    {3, "PA", 302, kSi, 1.0, 0.0},
    {3, "KPA", 303, kOther, 1e3, 0.0},
    {3, "BAR", 304, kOther, 1e5, 0.0},
    {3, "ATM", 305, kOther, 101325.0, 0.0},
    {4, "DELTA F", 401, kEnglish, kRankine, 0.0},
    {4, "DELTA K", 402, kSi, 1.0, 0.0},
    {5, "PSI", 501, kEnglish, kPsi, 0.0},
    {5, "N/M2", 502, kSi, 1.0, 0.0},
    {6, "LBMOL/H", 601, kEnglish, kLb / kHour, 0.0},
    {6, "KMOL/S", 602, kSi, 1.0, 0.0},
    {6, "KMOL/H", 603, kOther, 1.0 / kHour, 0.0},
    {6, "MOL/S", 604, kOther, 1e-3, 0.0},
    {6, "M LBMOL/H", 605, kOther, 1e3 * kLb / kHour, 0.0},
    {7, "LB/H", 701, kEnglish, kLb / kHour, 0.0},
    {7, "KG/S", 702, kSi, 1.0, 0.0},
    {7, "KG/H", 703, kOther, 1.0 / kHour, 0.0},
    {7, "M LB/H", 704, kOther, 1e3 * kLb / kHour, 0.0},
    {8, "BTU/LBMOL", 801, kEnglish, kBtu / kLb, 0.0},
    {8, "J/KMOL", 802, kSi, 1.0, 0.0},
    {8, "M BTU/LBMOL", 803, kOther, 1e3 * kBtu / kLb, 0.0},
    {9, "BTU/LB", 901, kEnglish, kBtu / kLb, 0.0},
    {9, "J/KG", 902, kSi, 1.0, 0.0},
    {10, "MM BTU/H", 1001, kEnglish, 1e6 * kBtu / kHour, 0.0},
    {10, "W", 1002, kSi, 1.0, 0.0},
    {11, "FT3/LBMOL", 1101, kEnglish, kFt3 / kLb, 0.0},
    {11, "M3/KMOL", 1102, kSi, 1.0, 0.0},
    {12, "BTU/LBMOL-R", 1201, kEnglish, kBtu / kLb / kRankine, 0.0},
    {12, "J/KMOL-K", 1202, kSi, 1.0, 0.0},
    {12, "J/KMOL K", 1202, kOther, 1.0, 0.0},
    {13, "LB/FT3", 1301, kEnglish, kLb / kFt3, 0.0},
    {13, "KG/M3", 1302, kSi, 1.0, 0.0},
    {14, "CFM", 1401, kEnglish, kFt3 / 60.0, 0.0},
    {14, "M3/S", 1402, kSi, 1.0, 0.0},
    {14, "FT3/H", 1403, kOther, kFt3 / kHour, 0.0},
    {14, "GPM", 1405, kOther, 231.0 * kIn * kIn * kIn / 60.0, 0.0},
    {14, "M3/H", 1404, kOther, 1.0 / kHour, 0.0},
    {14, "M CFM", 1406, kOther, 1e3 * kFt3 / 60.0, 0.0},
    {15, "BBL/D", 1501, kEnglish, 42.0 * 231.0 * 0.0254 * 0.0254 * 0.0254 / 86400.0, 0.0},
    {15, "STD M3/S", 1502, kSi, 1.0, 0.0},
    {16, "LB/LBMOL", 1601, kEnglish, 1.0, 0.0},
    {16, "KG/KMOL", 1602, kSi, 1.0, 0.0},
    {17, "FT", 1701, kEnglish, kFt, 0.0},
    {17, "M", 1702, kSi, 1.0, 0.0},
    {17, "IN", 1703, kOther, kIn, 0.0},
    {17, "MM", 1704, kOther, 1e-3, 0.0},
    // A head in feet (energy per unit mass over g): a length at FT's scale.
    {17, "FT LBF/LBM", 1705, kOther, kFt, 0.0},
    {18, "FT2", 1801, kEnglish, kFt * kFt, 0.0},
    {18, "M2", 1802, kSi, 1.0, 0.0},
    {19, "FT3", 1901, kEnglish, kFt3, 0.0},
    {19, "M3", 1902, kSi, 1.0, 0.0},
    {20, "H", 2001, kEnglish, kHour, 0.0},
    {20, "S", 2002, kSi, 1.0, 0.0},
    {21, "HP", 2101, kEnglish, 745.6998715822702, 0.0},
    {21, "KW", 2102, kSi, 1e3, 0.0},
    {22, "BTU/H-FT2-F", 2201, kEnglish, kBtu / kHour / (kFt * kFt) / kRankine, 0.0},
    {22, "W/M2-K", 2202, kSi, 1.0, 0.0},
    // The same coefficients as written with blanks; a Rankine and a Fahrenheit
    // degree are the same size in a difference.
    {22, "BTU/H FT2 F", 2201, kOther, kBtu / kHour / (kFt * kFt) / kRankine, 0.0},
    {22, "BTU/H FT2 R", 2201, kOther, kBtu / kHour / (kFt * kFt) / kRankine, 0.0},
    {22, "W/M2 K", 2202, kOther, 1.0, 0.0},
    {23, "BTU/H-F", 2301, kEnglish, kBtu / kHour / kRankine, 0.0},
    {23, "W/K", 2302, kSi, 1.0, 0.0},
    {24, "CP", 2401, kEnglish, 1e-3, 0.0},
    {24, "PA-S", 2402, kSi, 1.0, 0.0},
    {25, "BTU/H-FT-F", 2501, kEnglish, kBtu / kHour / kFt / kRankine, 0.0},
    {25, "W/M-K", 2502, kSi, 1.0, 0.0},
    // Written with blanks and Rankine degrees: the same size in a gradient.
    {25, "BTU/H FT R", 2501, kOther, kBtu / kHour / kFt / kRankine, 0.0},
    {26, "DYNE/CM", 2601, kEnglish, 1e-3, 0.0},
    {26, "N/M", 2602, kSi, 1.0, 0.0},
    {26, "DYN/CM", 2601, kOther, 1e-3, 0.0},
    {27, "FT/S", 2701, kEnglish, kFt, 0.0},
    {27, "M/S", 2702, kSi, 1.0, 0.0},
    // Rotational speed counts revolutions, not radians: a torque is then
    // power / (2 pi x speed).
    {28, "RPM", 2801, kBoth, 1.0 / 60.0, 0.0},
    {28, "RPS", 2803, kOther, 1.0, 0.0},
    {28, "MRPM", 2804, kOther, 1e3 / 60.0, 0.0},
    {29, "BTU/LB-F", 2901, kEnglish, kBtu / kLb / kRankine, 0.0},
    {29, "J/KG-K", 2902, kSi, 1.0, 0.0},
    {30, "LBMOL/FT3", 3001, kEnglish, kLb / kFt3, 0.0},
    {30, "KMOL/M3", 3002, kSi, 1.0, 0.0},
    {31, "FT3/LB", 3101, kEnglish, kFt3 / kLb, 0.0},
    {31, "M3/KG", 3102, kSi, 1.0, 0.0},
    {32, "FRAC", 3201, kBoth, 1.0, 0.0},
    // Classes past the unit set (kLastClass): no word of SARQ_UNITSDEF, no
    // default-set switch; their units are named and converted only.
    {33, "FT LBF", 3301, kEnglish, kFt * kLbf, 0.0},
    {33, "N M", 3302, kSi, 1.0, 0.0},
    {kMassClass, "LB", 3401, kOther, kLb, 0.0},
    {kMassClass, "KG", 3402, kOther, 1.0, 0.0},
};

// A unit by name, any case, blanks around it ignored. The composition words
// of the stream reports are no units and are not found.
const Unit* by_name(std::string_view name) {
  const std::string_view n = kest::text::trim_left(name);
  for (const Unit& u : kUnits)
    if (kest::text::iequals(u.name, n)) return &u;
  return nullptr;
}

const Unit* by_code(int64_t code) {
  for (const Unit& u : kUnits)
    if (u.code == code) return &u;
  return nullptr;
}

// The code of the class's unit in a default set.
int64_t set_code(int cls, int set) {
  for (const Unit& u : kUnits)
    if (u.cls == cls && (u.set & set) != 0) return u.code;
  return 0;
}

// Classes whose units the property system works in (property words 2-9).
constexpr int kPropertyClasses[8] = {2, 3, 8, 12, 16, 29, 30, 31};

// Selector values of property word 1.
constexpr int64_t kHostSet = 1;

// Set by the test switch unit_index_fail: SARQ_EUCINDEX then knows no unit.
bool g_index_fails = false;

}  // namespace

extern "C" {
KESTHOST_API int64_t SARQ_UNITSDEF[64] = {};
KESTHOST_API int64_t SARQ_PROPDEF[10] = {};
}

namespace kesthost {

void unit_index_fail(bool fail) { g_index_fails = fail; }

void units_reset() {
  g_index_fails = false;
  SARQ_UNITSDEF[0] = 0;
  SARQ_UNITSDEF[1] = 0;
  for (int cls = kFirstClass; cls <= kLastClass; ++cls) {
    SARQ_UNITSDEF[cls] = set_code(cls, kSi);
    SARQ_UNITSDEF[cls + kDefaultShift] = set_code(cls, kEnglish);
  }
  SARQ_PROPDEF[0] = 0;
  SARQ_PROPDEF[1] = kHostSet;
  for (int k = 0; k < 8; ++k) SARQ_PROPDEF[k + 2] = SARQ_UNITSDEF[kPropertyClasses[k]];
}

int64_t unit_code(const char* name) {
  if (name == nullptr) return 0;
  for (const Unit& u : kUnits)
    if (std::strcmp(u.name, name) == 0) return u.code;
  return 0;
}

const char* unit_name(int64_t code) {
  const Unit* u = by_code(code);
  return u ? u->name : nullptr;
}

int64_t unit_class(int64_t code) {
  const Unit* u = by_code(code);
  return u ? u->cls : 0;
}

}  // namespace kesthost

namespace {
[[maybe_unused]] const bool kUnitsReady = (kesthost::units_reset(), true);
}

KESTHOST_C void SARQ_EUCDEF(const char* name, char* work, int64_t& code, int64_t& status,
                            int64_t name_len, int64_t work_len) {
  const Unit* u = by_name(kest::text::view(name, name_len));
  if (u == nullptr) {
    status += 1;
    return;
  }
  code = u->code;
  kest::text::put(work, work_len, by_code(u->code)->name);
}

KESTHOST_C void SARQ_EUCINDEX(const char* name, int64_t& code, int64_t& status, int64_t name_len) {
  const Unit* u = g_index_fails ? nullptr : by_name(kest::text::view(name, name_len));
  if (u == nullptr)
    status += 1;
  else
    code = u->code;
}

KESTHOST_C void SARQ_EUCCLASS(const int64_t& code, int64_t& cls, int64_t& status) {
  const Unit* u = by_code(code);
  if (u == nullptr)
    status += 1;
  else
    cls = u->cls;
}

KESTHOST_C void SARQ_EUCUNIT(const int64_t& code, char* name, int64_t& status, int64_t name_len) {
  const Unit* u = by_code(code);
  if (u == nullptr) status += 1;
  kest::text::put(name, name_len, u ? u->name : "");
}

KESTHOST_C void SARQ_EUCCONV(const int64_t* codes, const int64_t* flags, const int64_t& count,
                             double& factor, int64_t& /*work*/, const int64_t& /*std_unit*/,
                             const int64_t& err_unit, int64_t& errors) {
  double f = 1.0;
  for (int64_t k = 0; k < count; ++k) {
    const Unit* u = by_code(codes[k]);
    if (u == nullptr) {
      errors += 1;
      kesthost::cfg::write_box_to(err_unit, kest::text::BoxAction::Reading,
                                  kesthost::cfg::current_name(),
                                  {"  Unknown unit code " + std::to_string(codes[k]) +
                                   " in a unit conversion."});
      return;
    }
    // The flag is the unit's exponent, 0 standing for -1.
    const int64_t exponent = flags[k] == 0 ? -1 : flags[k];
    if (exponent == 1)
      f = f * u->scale;
    else if (exponent == -1)
      f = f / u->scale;
    else
      f = f * std::pow(u->scale, static_cast<double>(exponent));
  }
  factor = f;
}

namespace {

// Classes that measure one quantity apart from their names: shaft power
// (HP, KW) and heat duty (MM BTU/H, W) are both watts.
bool one_dimension(const Unit& a, const Unit& b) {
  constexpr int64_t kDuty = 10, kPower = 21;
  return a.cls == b.cls || (a.cls == kDuty && b.cls == kPower) ||
         (a.cls == kPower && b.cls == kDuty);
}

}  // namespace

KESTHOST_C void SARQ_EUCX(const int64_t& from, const int64_t& to, const double& value,
                          double& result, int64_t& status) {
  const Unit* a = by_code(from);
  const Unit* b = by_code(to);
  if (a == nullptr || b == nullptr || !one_dimension(*a, *b)) {
    status += 1;
    return;
  }
  if (from == to) {  // no round trip through SI for a unit into itself
    result = value;
    return;
  }
  result = (value * a->scale + a->offset - b->offset) / b->scale;
}

KESTHOST_C void SARQ_EUC(const char* from, const char* to, int64_t& from_code, int64_t& to_code,
                         const double& value, double& result, int64_t& status, int64_t from_len,
                         int64_t to_len) {
  // Specific gravity into API gravity: no scale of one class, a formula; a
  // gravity not above 0 has none.
  if (kest::text::iequals(kest::text::trim(kest::text::view(from, from_len)), "SPGR") &&
      kest::text::iequals(kest::text::trim(kest::text::view(to, to_len)), "API")) {
    if (!(value > 0.0)) {
      status += 1;
      return;
    }
    result = 141.5 / value - 131.5;
    return;
  }
  const Unit* a = by_name(kest::text::view(from, from_len));
  const Unit* b = by_name(kest::text::view(to, to_len));
  if (a == nullptr || b == nullptr || a->cls != b->cls) {
    status += 1;
    return;
  }
  from_code = a->code;
  to_code = b->code;
  if (a->code == b->code) {  // no round trip through SI for a unit into itself
    result = value;
    return;
  }
  result = (value * a->scale + a->offset - b->offset) / b->scale;
}
