/*
 * Switches the shared unit and property records between the host's current set and the library's
 * default set. Mode 1 copies unit words 2-32 and property words 1-9 into file-level save areas. It
 * then overwrites each of those unit words with the word 31 places further on, sets property word
 * 1 to a fixed selector and loads property words 2-9 from eight unit classes. Mode 2 copies the
 * saved words back. Because there is one save area, a second install before a restore overwrites
 * the first saved set.
 */
#include "models/common/units.h"

#include "host/wikest.h"
#include "host/zelkutils.h"

namespace {
constexpr int kFirstUnit = 2;
constexpr int kDefaultShift = 31;
constexpr int64_t kDefaultSelector = 2;
// Unit classes whose default units the property settings take, in the order
// of property words 2-9.
constexpr int kPropertyClasses[8] = {2, 3, 8, 12, 16, 29, 30, 31};

// The one save area of the mode switch; it must survive between the two calls.
int64_t g_unit_save[kest::units::kUnitWords];
int64_t g_prop_save[kest::units::kPropertyWords];
}  // namespace

void kestblk_units_install(int64_t* unit_save, int64_t* prop_save, int64_t& error) {
  for (int k = 0; k < kest::units::kUnitWords; ++k) {
    unit_save[k] = SARQ_UNITSDEF[kFirstUnit + k];
    SARQ_UNITSDEF[kFirstUnit + k] = SARQ_UNITSDEF[kFirstUnit + k + kDefaultShift];
  }
  for (int k = 0; k < kest::units::kPropertyWords; ++k) prop_save[k] = SARQ_PROPDEF[1 + k];
  SARQ_PROPDEF[1] = kDefaultSelector;
  // This runs after the unit loop, so the property words take the default units just installed,
  // not the host's current ones.
  for (int k = 0; k < 8; ++k) SARQ_PROPDEF[2 + k] = SARQ_UNITSDEF[kPropertyClasses[k]];
  error = 0;
}

void kestblk_units_restore(const int64_t* unit_save, const int64_t* prop_save, int64_t& error) {
  for (int k = 0; k < kest::units::kUnitWords; ++k) SARQ_UNITSDEF[kFirstUnit + k] = unit_save[k];
  for (int k = 0; k < kest::units::kPropertyWords; ++k) SARQ_PROPDEF[1 + k] = prop_save[k];
  error = 0;
}

KEST_EXPORT void KESTBLK_SETDEFAULTUNITS_F(const int64_t& mode, int64_t& error) {
  if (mode == 1) {
    kestblk_units_install(g_unit_save, g_prop_save, error);
  } else if (mode == 2) {
    kestblk_units_restore(g_unit_save, g_prop_save, error);
  } else {
    static constexpr char kWho[] = "!! KESTBLK_SetDefaultUnits:";
    static constexpr char kWhy[] = "   Bad argument";
    NUVHIS_WRITELN(kWho, sizeof(kWho) - 1);
    NUVHIS_WRITELN(kWhy, sizeof(kWhy) - 1);
    error = 1;
  }
}
