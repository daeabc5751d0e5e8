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
#include <cstring>

#include "host/kesthost_test.h"
#include "host/wikest.h"

namespace {

struct UnitClass {
  int cls;
  const char* quantity;
  const char* english;
  const char* si;
};

constexpr int kFirstClass = 2;
constexpr int kLastClass = 32;
constexpr int kDefaultShift = 31;

constexpr UnitClass kClasses[] = {
    {2, "TEMPERATURE", "F", "K"},
    {3, "PRESSURE", "PSIA", "PA"},
    {4, "TEMPERATURE DIFFERENCE", "DELTA F", "DELTA K"},
    {5, "PRESSURE DIFFERENCE", "PSI", "N/M2"},
    {6, "MOLE FLOW", "LBMOL/H", "KMOL/S"},
    {7, "MASS FLOW", "LB/H", "KG/S"},
    {8, "MOLAR ENTHALPY", "BTU/LBMOL", "J/KMOL"},
    {9, "MASS ENTHALPY", "BTU/LB", "J/KG"},
    {10, "DUTY", "MM BTU/H", "W"},
    {11, "MOLAR VOLUME", "FT3/LBMOL", "M3/KMOL"},
    {12, "MOLAR ENTROPY", "BTU/LBMOL-R", "J/KMOL-K"},
    {13, "MASS DENSITY", "LB/FT3", "KG/M3"},
    {14, "VOLUME FLOW", "CFM", "M3/S"},
    {15, "STANDARD LIQUID VOLUME FLOW", "BBL/D", "STD M3/S"},
    {16, "MOLECULAR WEIGHT", "LB/LBMOL", "KG/KMOL"},
    {17, "LENGTH", "FT", "M"},
    {18, "AREA", "FT2", "M2"},
    {19, "VOLUME", "FT3", "M3"},
    {20, "TIME", "H", "S"},
    {21, "POWER", "HP", "KW"},
    {22, "HEAT TRANSFER COEFFICIENT", "BTU/H-FT2-F", "W/M2-K"},
    {23, "UA", "BTU/H-F", "W/K"},
    {24, "VISCOSITY", "CP", "PA-S"},
    {25, "THERMAL CONDUCTIVITY", "BTU/H-FT-F", "W/M-K"},
    {26, "SURFACE TENSION", "DYNE/CM", "N/M"},
    {27, "VELOCITY", "FT/S", "M/S"},
    {28, "ROTATIONAL SPEED", "RPM", "RPM"},
    {29, "MASS HEAT CAPACITY", "BTU/LB-F", "J/KG-K"},
    {30, "MOLAR DENSITY", "LBMOL/FT3", "KMOL/M3"},
    {31, "MASS VOLUME", "FT3/LB", "M3/KG"},
    {32, "FRACTION", "FRAC", "FRAC"},
};
static_assert(sizeof(kClasses) / sizeof(kClasses[0]) == kLastClass - kFirstClass + 1);

// Classes whose units the property system works in (property words 2-9).
constexpr int kPropertyClasses[8] = {2, 3, 8, 12, 16, 29, 30, 31};

int64_t english_code(const UnitClass& c) { return c.cls * 100 + 1; }
int64_t si_code(const UnitClass& c) {
  return std::strcmp(c.english, c.si) == 0 ? english_code(c) : c.cls * 100 + 2;
}

// Selector values of property word 1.
constexpr int64_t kHostSet = 1;

}  // namespace

extern "C" {
KESTHOST_API int64_t SARQ_UNITSDEF[64] = {};
KESTHOST_API int64_t SARQ_PROPDEF[10] = {};
}

namespace kesthost {

void units_reset() {
  SARQ_UNITSDEF[0] = 0;
  SARQ_UNITSDEF[1] = 0;
  for (const UnitClass& c : kClasses) {
    SARQ_UNITSDEF[c.cls] = si_code(c);
    SARQ_UNITSDEF[c.cls + kDefaultShift] = english_code(c);
  }
  SARQ_PROPDEF[0] = 0;
  SARQ_PROPDEF[1] = kHostSet;
  for (int k = 0; k < 8; ++k) SARQ_PROPDEF[k + 2] = SARQ_UNITSDEF[kPropertyClasses[k]];
}

int64_t unit_code(const char* name) {
  if (name == nullptr) return 0;
  for (const UnitClass& c : kClasses) {
    if (std::strcmp(c.english, name) == 0) return english_code(c);
    if (std::strcmp(c.si, name) == 0) return si_code(c);
  }
  return 0;
}

const char* unit_name(int64_t code) {
  for (const UnitClass& c : kClasses) {
    if (english_code(c) == code) return c.english;
    if (si_code(c) == code) return c.si;
  }
  return nullptr;
}

int64_t unit_class(int64_t code) {
  for (const UnitClass& c : kClasses)
    if (english_code(c) == code || si_code(c) == code) return c.cls;
  return 0;
}

}  // namespace kesthost

namespace {
[[maybe_unused]] const bool kUnitsReady = (kesthost::units_reset(), true);
}
