// Per-component constants for the model library (molecular weight, specific
// gravity, standard liquid molar volume, normal boiling point), the standard
// molar volume of a mixture and the phase fractions of a flash section.
#include <algorithm>
#include <string>

#include "components.h"
#include "host/kesthost_test.h"
#include "host/wikest.h"

namespace {

namespace comp = kesthost::comp;

// Calls to go before one fails: 1 fails the next, 0 none.
int64_t g_fail_in = 0;

// Density of water at 60 F, kg/m3: the reference of specific gravities.
constexpr double kWater60F = 999.0;

// A value in SI converted to the unit in force for a unit class.
double from_si(const char* si, int cls, double v) {
  double r = v;
  int64_t status = 0;
  SARQ_EUCX(kesthost::unit_code(si), SARQ_UNITSDEF[cls], v, r, status);
  return r;
}

double gravity(const comp::Component& c) {
  return c.vliq > 0.0 ? c.mw / c.vliq / kWater60F : 0.0;
}
double liquid_volume(const comp::Component& c) {
  return c.vliq > 0.0 ? from_si("M3/KMOL", 11, c.vliq) : 0.0;
}
// Normal boiling points go out in R whatever the unit set in force: the
// model families convert them from R themselves.
double boiling_point(const comp::Component& c) {
  double r = 0.0;
  int64_t status = 0;
  if (c.tb > 0.0) SARQ_EUCX(kesthost::unit_code("K"), kesthost::unit_code("R"), c.tb, r, status);
  return r;
}

// One constant per id; an unknown id or a constant of 0 counts one error.
template <class F>
void fill(const char* routine, int64_t count, const int64_t* ids, double* list, int64_t& errors,
          F constant) {
  kesthost::call_log_add(routine, std::to_string(count));
  if (g_fail_in > 0 && --g_fail_in == 0) errors += 1;
  for (int64_t i = 0; i < count; ++i) {
    const comp::Component* c = comp::by_id(ids[i]);
    list[i] = c != nullptr ? constant(*c) : 0.0;
    if (list[i] == 0.0) errors += 1;
  }
}

}  // namespace

namespace kesthost {
KESTHOST_API void compdata_fail_next(bool fail) { g_fail_in = fail ? 1 : 0; }
KESTHOST_API void compdata_fail_at(int64_t k) { g_fail_in = k > 0 ? k : 0; }
}  // namespace kesthost

KESTHOST_C void SARQ_COMPMW(const int64_t& count, const int64_t* ids, double* list,
                            int64_t& errors) {
  fill("SARQ_COMPMW", count, ids, list, errors, [](const comp::Component& c) { return c.mw; });
}

KESTHOST_C void SARQ_COMPSPGR(const int64_t& count, const int64_t* ids, double* list,
                              int64_t& errors) {
  fill("SARQ_COMPSPGR", count, ids, list, errors, gravity);
}

KESTHOST_C void SARQ_COMPLMV(const int64_t& count, const int64_t* ids, double* list,
                             int64_t& errors) {
  fill("SARQ_COMPLMV", count, ids, list, errors, liquid_volume);
}

KESTHOST_C void SARQ_COMPNBP(const int64_t& count, const int64_t* ids, double* list,
                             int64_t& errors) {
  fill("SARQ_COMPNBP", count, ids, list, errors, boiling_point);
}

KESTHOST_C void SARQ_STDMVOL(const int64_t& count, const int64_t* ids, const double* x,
                             double& v) {
  v = 0.0;
  for (int64_t i = 0; i < count; ++i)
    if (const comp::Component* c = comp::by_id(ids[i])) v += x[i] * liquid_volume(*c);
}

KESTHOST_C void SARQ_FLASHAB1(const int64_t&, const int64_t& free_water, const double* values,
                              double& vapour_fraction, double& water_fraction) {
  vapour_fraction = std::clamp(values[0], 0.0, 1.0);
  water_fraction = free_water >= 1 ? values[1] : 0.0;
}
