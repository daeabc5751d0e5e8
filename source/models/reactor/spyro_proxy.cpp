// The furnace proxies. Each keeps three words between calls: the handle of the
// external routine, whether it was looked up, and the word whose address
// stands in every argument position it does not fill. A routine is looked up
// on the first call and again only when the host clears bit 0 of the proxy's
// re-initialisation word, so a missing routine is reported on every call in
// between.
#include "models/reactor/spyro.h"

#include <initializer_list>
#include <string_view>

#include "host/ferexec.h"
#include "host/quodms.h"
#include "models/common/output.h"

namespace {

namespace sp = kest::spyro;

struct Kept {
  int64_t handle;
  int32_t looked_up;  // a logical: 0 false, all bits true
  int64_t fill;
};

struct Role {
  std::string_view name;
  int reinit_word;
  std::string_view missing;
};

constexpr Role kCreate{sp::kCreateName, sp::kCreateWord, " SPYRO CREATE_CFG NOT FOUND "};
constexpr Role kInit{sp::kInitName, sp::kInitWord, " SPYRO MAK NOT FOUND "};
constexpr Role kModel{sp::kModelName, sp::kModelWord, " SPYRO NOT FOUND "};
constexpr Role kDestroy{sp::kDestroyName, sp::kDestroyWord, " SPYRO DESTROY NOT FOUND "};

constexpr int32_t kAllBits = ~int32_t{0};
constexpr int kArgs = 80;

// Looks the routine up when due; false, with the role's message on the error
// channel, when there is none.
bool routine_ready(Kept& kept, const Role& role) {
  const int64_t err = kest::out::unit_of("ERR");
  int32_t& reinit = FEREXEC_REINIT[role.reinit_word - 1];
  if (kept.looked_up == 0 || (reinit & 1) == 0) {
    DMS_FPFNDC(kept.handle, role.name.data(), static_cast<int64_t>(role.name.size()));
    kept.looked_up = kAllBits;
    reinit = kAllBits;
  }
  if (kept.handle == 0) {
    kest::out::line(err, role.missing);
    return false;
  }
  return true;
}

intptr_t address(const void* p) { return reinterpret_cast<intptr_t>(p); }

// Calls the routine with `head` first, `tail` last and the fill-in word's
// address in every position between.
void call(Kept& kept, std::initializer_list<intptr_t> head,
          std::initializer_list<intptr_t> tail = {}) {
  intptr_t args[kArgs];
  const intptr_t fill = address(&kept.fill);
  for (intptr_t& a : args) a = fill;
  int k = 0;
  for (intptr_t a : head) args[k++] = a;
  k = kArgs - static_cast<int>(tail.size());
  for (intptr_t a : tail) args[k++] = a;
  DMS_DOCALL(kept.handle, DMS_CALL_ELEMENTS(args));
}

}  // namespace

extern "C" void nuv_spyro_create_cfg_proxy(char* dir, char* model, int64_t& value,
                                           int64_t& block, int64_t /*dir_len*/,
                                           int64_t /*model_len*/) {
  static Kept kept{};
  DMS_EOSPYRO = 1;
  if (!routine_ready(kept, kCreate)) return;
  call(kept,
       {address(dir), address(model), address(&value), address(&block), sp::kDirWidth,
        sp::kModelWidth},
       {sp::kDirWidth, sp::kModelWidth});
}

extern "C" void nuv_spyro_init_proxy(int64_t& block, int64_t& mode, int64_t& error) {
  static Kept kept{};
  if (!routine_ready(kept, kInit)) {
    // Nothing was initialised: the request must not look successful.
    error = 1;
    return;
  }
  call(kept, {address(&block), address(&mode), address(&error)});
}

extern "C" void nuv_spyro_mdl_proxy(int64_t& block, int64_t& nvars, int64_t& neqns,
                                    int64_t& nnz, double* values, double* residuals,
                                    double* jacobian, int64_t* row_ptr, int64_t* nz_var,
                                    int64_t& ngroups, int64_t* groups, double* work,
                                    int64_t& work_size, int64_t* flag, int64_t& mode,
                                    int64_t* error) {
  static Kept kept{};
  if (!routine_ready(kept, kModel)) {
    // Residuals and Jacobian values that were never written must reach the
    // host as a failure; the mode alone stays in the caller's copy.
    if ((mode == 2 || mode == 7) && error != nullptr) *error = 1;
    mode = -1;
    return;
  }
  call(kept, {address(&block), address(&nvars), address(&neqns), address(&nnz),
              address(values), address(residuals), address(jacobian), address(row_ptr),
              address(nz_var), address(&ngroups), address(groups), address(work),
              address(&work_size), address(flag), address(&mode), address(error)});
}

extern "C" void nuv_spyro_destroy_proxy(int64_t& block) {
  static Kept kept{};
  if (!routine_ready(kept, kDestroy)) return;
  call(kept, {address(&block)});
}
