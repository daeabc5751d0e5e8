// A small stand-in for the external furnace model: the four routines the
// furnace proxies find by name, each of the one call-by-name type. It is built
// as a library of its own (what `kestrun --model-lib` loads) and into the
// proxy tests' program, which registers the routines with the host.
//
// Its block: three variables (fired duty, coil outlet temperature, coil
// conversion), one equation
//   DUTY BALANCE:  duty - 2 temperature - 3 conversion = 0
// with a non-zero for each variable, and one port, the heat inlet of the
// fired duty. The creation reads nothing.
#include <cstdio>
#include <cstring>

#include "host/quodms.h"
#include "host/tavsolv.h"
#include "host/wikest.h"
#include "kestlink/kestblk.h"
#include "kestlink/record.h"
#include "models/common/common.h"
#include "models/reactor/spyro.h"

#define FURNACE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

namespace rec = kest::rec;

constexpr int kArgs = 80;
constexpr int64_t kVars = 3, kEqns = 1;
constexpr int64_t kWords = rec::kMinWords;
constexpr double kCoef[kVars] = {1.0, -2.0, -3.0};
constexpr double kStart[kVars] = {70.0, 20.0, 10.0};

struct Var {
  const char* name;
  int64_t type;
  int64_t port;
  char spec;
};
constexpr Var kVarList[kVars] = {
    {"FIRED DUTY", 13, 201, 'N'},
    {"COIL OUTLET TEMP", 22, 0, 'N'},
    {"COIL CONVERSION", 0, 0, 'N'},
};

// The arguments each routine got last: create, init, model, destroy; and the
// value the last creation was handed.
intptr_t g_seen[4][kArgs];
int64_t g_create_value = 0;

void keep(int routine, const intptr_t* args) {
  std::memcpy(g_seen[routine], args, sizeof g_seen[routine]);
}

template <class T>
T* ptr(intptr_t a) {
  return reinterpret_cast<T*>(a);
}

void put_name(int64_t array, int64_t j, const char* name) {
  char* field = &rec::celem(array, (j - 1) * rec::kNameWidth + 1);
  std::memset(field, ' ', rec::kNameWidth);
  std::memcpy(field, name, std::strlen(name));
}

// The block's names, bounds, letters, types and ports.
void describe(int64_t b) {
  for (int64_t j = 1; j <= kVars; ++j) {
    const Var& v = kVarList[j - 1];
    put_name(rec::word(b, rec::kVarNames), j, v.name);
    rec::delem(rec::word(b, rec::kLower), j) = -1e20;
    rec::delem(rec::word(b, rec::kUpper), j) = 1e20;
    rec::celem(rec::word(b, rec::kSpec), j) = v.spec;
    rec::celem(rec::word(b, rec::kSpecQual), j) = ' ';
    rec::celem(rec::word(b, rec::kClass), j) = ' ';
    rec::ielem(rec::word(b, rec::kPhysType), j) = v.type;
    rec::ielem(rec::word(b, rec::kPort), j) = v.port;
  }
  put_name(rec::word(b, rec::kEqnNames), 1, "DUTY BALANCE");
}

}  // namespace

// Arguments seen last by routine 0 (create), 1 (init), 2 (model), 3 (destroy).
FURNACE_EXPORT const intptr_t* furnace_model_seen(int routine) { return g_seen[routine]; }
FURNACE_EXPORT int64_t furnace_model_create_value() { return g_create_value; }

FURNACE_EXPORT void NUV_SPYRO_CREATE_CFG(DMS_CALL_PARAMS(a)) {
  const intptr_t args[kArgs] = {DMS_CALL_NAMES(a)};
  keep(0, args);
  const char* dir = ptr<const char>(args[0]);
  const char* model = ptr<const char>(args[1]);
  g_create_value = *ptr<const int64_t>(args[2]);
  int64_t& block_out = *ptr<int64_t>(args[3]);
  const int64_t dir_width = args[4], model_width = args[5];

  const int64_t words = kWords, nvars = kVars, neqns = kEqns, nnz = kVars;
  const int64_t b = KESTBLK_BASE_CREATE_F(words, model, nvars, neqns, nnz, model_width);
  if (b == 0) return;
  describe(b);
  char title[80];
  std::memset(title, ' ', sizeof title);
  std::memcpy(title, "SPYRO TEST FURNACE", 18);
  int64_t options[100] = {};
  options[5] = 1;  // non-zeroes in row order after grouping
  int64_t errors = 0;
  NUV_BLDCMN(b, title, dir, options, errors, sizeof title, dir_width);
  NUV_SPYRO_REG_MTHDS_F(b);
  int64_t count = 0;
  for (int64_t j = 1; j <= kVars; ++j)
    SARQ_NEXT_NZ(0, 0, 1, 0, 1, count, rec::iarray(b, rec::kNzEqn), rec::iarray(b, rec::kNzVar),
                 j);
  if (errors == 0) NUV_SARQGROUP(b, errors);
  if (errors == 0 && KESTBLK_CREATEPORTS_F(b) == 0) ++errors;
  if (errors != 0) {
    KESTBLK_BASE_DESTROY_F(b);
    return;
  }
  block_out = b;
}

FURNACE_EXPORT void NUV_SPYROMAK(DMS_CALL_PARAMS(a)) {
  const intptr_t args[kArgs] = {DMS_CALL_NAMES(a)};
  keep(1, args);
  const int64_t b = *ptr<int64_t>(args[0]);
  // While an initialisation runs, word 43 is the position of the block's first
  // value in the host's values.
  const int64_t base = rec::word(b, rec::kInit);
  if (base == 0) {
    *ptr<int64_t>(args[2]) = 1;
    return;
  }
  for (int64_t j = 1; j <= kVars; ++j) rec::delem(base, j) = kStart[j - 1];
}

FURNACE_EXPORT void NUV_SPYRO(DMS_CALL_PARAMS(a)) {
  const intptr_t args[kArgs] = {DMS_CALL_NAMES(a)};
  keep(2, args);
  const int64_t nnz = *ptr<int64_t>(args[3]);
  const double* x = ptr<double>(args[4]);
  double* f = ptr<double>(args[5]);
  double* jac = ptr<double>(args[6]);
  const int64_t* nz_var = ptr<int64_t>(args[8]);
  const int64_t mode = *ptr<int64_t>(args[14]);
  int64_t* error = ptr<int64_t>(args[15]);
  if (mode == 2 || mode == 5) {
    if (x == nullptr || (mode == 2 && f == nullptr)) {
      if (error) *error = 1;
      return;
    }
    double r = 0.0;
    for (int64_t j = 0; j < kVars; ++j) r += kCoef[j] * x[j];
    if (mode == 2) {
      f[0] = r;
    } else {
      char text[80];
      const int n = std::snprintf(text, sizeof text, " SPYRO TEST FURNACE  DUTY BALANCE %.6g", r);
      const int64_t unit = SARQ_INT("STD", 3);
      SARQ_WRITELN(unit, text, n);
    }
  } else if (mode == 7) {
    if (jac == nullptr || nz_var == nullptr) {
      if (error) *error = 1;
      return;
    }
    for (int64_t k = 0; k < nnz; ++k) {
      const int64_t v = nz_var[k];
      jac[k] = v >= 1 && v <= kVars ? kCoef[v - 1] : 0.0;
    }
  }
}

FURNACE_EXPORT void NUV_SPYRO_DESTROY(DMS_CALL_PARAMS(a)) {
  const intptr_t args[kArgs] = {DMS_CALL_NAMES(a)};
  keep(3, args);
  KESTBLK_BASE_DESTROY_F(*ptr<int64_t>(args[0]));
}
