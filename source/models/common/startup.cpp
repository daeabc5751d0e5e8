// Library defaults of the thermodynamic option record and the start-up and
// shut-down of the property system.
#include <cstring>

#include "host/tavsolv.h"
#include "host/wikest.h"
#include "models/common/common.h"
#include "models/common/units.h"

namespace {

struct UnitSetting {
  const char* keyword;
  const char* unit;
};

// SI units the library's own defaults ask for.
constexpr UnitSetting kSiUnits[] = {
    {"TEMP UNIT", "K"},           {"PRES UNIT", "PA"},        {"MOLA VOLU UNIT", "M3/KMOL"},
    {"ENTH UNIT", "J/KMOL"},      {"ENTR UNIT", "J/KMOL K"},
};

constexpr int64_t kThermoRecordWords = 75;

int64_t len(const char* s) { return static_cast<int64_t>(std::strlen(s)); }

}  // namespace

KEST_EXPORT void NUV_THERMCFG(int64_t* record, const int64_t& length, int64_t& status) {
  // Handed to the host with every unit setting; the host may keep state in it
  // from one call to the next.
  static int64_t work = 0;
  for (int64_t k = 1; k <= length; ++k) record[k - 1] = -1;
  record[0] = 2;
  record[60] = 1;
  static const char kRoutine[] = "NUV_THERMCFG";
  const int64_t zero = 0;
  for (const UnitSetting& u : kSiUnits)
    SARQ_THERMOP(kRoutine, zero, u.keyword, work, u.unit, record, status, len(kRoutine),
                 len(u.keyword), len(u.unit));
}

KEST_EXPORT void NUV_UPPINI(int64_t& property_handle, int64_t* thermo_record,
                            int64_t* option_record, int64_t& std_unit, int64_t& err_unit,
                            int64_t& status, const int64_t& mode) {
  if (mode == 2) {
    KEST_RESET_VELLUX(property_handle, thermo_record, option_record, std_unit, err_unit, status,
                      mode);
    return;
  }
  if (mode != 1) return;
  std_unit = SARQ_INT("STD", 3);
  err_unit = SARQ_INT("ERR", 3);
  status = 0;
  SARQ_KESTINIT(status);
  if (status != 0) return;
  // The default units stay installed until the property system is shut down.
  const int64_t install = 1;
  int64_t units_error = 0;
  KESTBLK_SETDEFAULTUNITS_F(install, units_error);
  const int64_t on = 1;
  KEST_SET_VELLUX(on, property_handle);
  const int64_t words = kThermoRecordWords;
  NUV_THERMCFG(thermo_record, words, status);
  if (status != 0) return;
  char text1[4], text2[4], text3[4];
  NUV_GENCFG(text1, text2, text3, option_record, status, 4, 4, 4);
}
