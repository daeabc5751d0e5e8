// Centrifugal compressor evaluation and initialisation services of the
// reference host: the recorded residual, Jacobian and report routines, and
// the stage and power-loss routines of the block's init.
//
// The stage routine finds its own range from its arguments, by the same
// stage table the sizing counts with (not from the library's layout).
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "ccomp_internal.h"
#include "eval_recorder.h"
#include "recorders.h"
#include "host/kesthost_test.h"
#include "host/tavsolv.h"
#include "host/wikest.h"
#include "kesttext/fixed_text.h"

namespace {

using kesthost::EvalCall;
using kesthost::ccomp::curve_count;
using kesthost::ccomp::surge_count;

// Clamps a negative count to zero.
int64_t nonneg(int64_t v) { return v > 0 ? v : 0; }

// Every argument by position: arrays[i] is argument i + 1's address, scalars[i]
// the value behind it for a value word (0 for an array).
struct ByPosition {
  // arrays and scalars grow together, one entry per argument, so index i in both always refers to
  // argument i + 1.
  EvalCall call;
  explicit ByPosition(const char* name) { call.name = name; }
  void array(const void* p) {
    call.arrays.push_back(p);
    call.scalars.push_back(0);
  }
  // Records the argument's address as well as its value at the time of the call.
  void value(const int64_t& v) {
    call.arrays.push_back(&v);
    call.scalars.push_back(v);
  }
  // A flag area: its address and its first word.
  void first_word(const int64_t* p) {
    call.arrays.push_back(p);
    // A null flag area is recorded as address null with word 0.
    call.scalars.push_back(p != nullptr ? p[0] : 0);
  }
  // A text length, after the arguments.
  void length(int64_t n) {
    // A null address with the length as its value, which marks the entry as a hidden text length.
    call.arrays.push_back(nullptr);
    call.scalars.push_back(n);
  }
};

// Equations of a block for the arguments the evaluation received.
int64_t equations_of(const int64_t* stage_ncomp, int64_t nstage, int64_t ncase,
                     const int64_t* stage_nint, const int64_t* outlet_dest,
                     const int64_t* equal_head, const int64_t* equal_eff,
                     const int64_t* case_nstage, int64_t max_head, const int64_t* head_form,
                     int64_t max_eff, const int64_t* eff_form, int64_t max_surge,
                     const int64_t* surge_form, int64_t max_ploss, const int64_t* ploss_form,
                     const int64_t* options) {
  // Counts links the way the check's result2 and result3 do, so the sizing gets link counts rather
  // than tables.
  int64_t heads = 0, effs = 0;
  for (int64_t s = 0; s < nonneg(nstage); ++s) {
    if (equal_head[s] > 0) ++heads;
    if (equal_eff[s] > 0) ++effs;
  }
  int64_t nvar = 0, neqn = 0, nnz = 0;
  SARQ_CCOMPNMZ(stage_ncomp, nstage, ncase, stage_nint, outlet_dest, heads, effs, case_nstage,
                max_head, head_form, max_eff, eff_form, max_surge, surge_form, max_ploss,
                ploss_form, options, nvar, neqn, nnz);
  // Only the equation count is used. The non-zero offset never changes it.
  return neqn;
}

// ---- stage and power-loss routines ----------------------------------------------

std::vector<kesthost::StageiniCall>& stage_log() {
  // Function-local statics, so the logs exist from their first use. They keep their entries across
  // calls until ccomp_records_clear empties them.
  static std::vector<kesthost::StageiniCall> log;
  return log;
}
std::vector<kesthost::PlossCall>& ploss_log() {
  static std::vector<kesthost::PlossCall> log;
  return log;
}
// One-shot switches: the next stage or power-loss call fails, and that call turns its switch off
// again.
bool g_stage_fail = false;
bool g_ploss_fail = false;

// Where a stage's values lie, from its own counts (offsets from 0).
struct StageRange {
  // Offsets count from 0 within the stage's values. A value of -1 means the stage has no such
  // part, which is the case whenever p is 0.
  int64_t base_speed = -1, coefs = -1, ncoefs = 0, inlet = 0, length = 0;
};

// Uses the same w, o, p and b rules as SARQ_CCOMPNMZ, so length always equals that routine's
// per-stage variable count.
StageRange stage_range(int64_t n, int64_t N, const int64_t* options, int64_t surge_form,
                       int64_t head_form, int64_t eff_form, int64_t max_surge, int64_t max_head,
                       int64_t max_eff) {
  const int64_t w = options ? nonneg(options[12]) : 0;
  const int64_t o = options && options[13] >= 1 ? 1 : 0;
  const int64_t p = options && options[29] == 1 ? 1 : 0;
  const int64_t b = (w >= 1 && o == 1) ? 1 : 0;
  const int64_t coef = surge_count(surge_form, max_surge) + curve_count(head_form, max_head) +
                       curve_count(eff_form, max_eff);
  StageRange r;
  // Seven power terms, the work streams, eleven volume, head and efficiency
  // terms, then (with p) base speed, diameter and the coefficients.
  const int64_t after_terms = 18 + w + o + b;
  if (p == 1) {
    // For example, w = 2 and o = 1 give b = 1 and after_terms = 22. Base speed is at 22, diameter
    // at 23, and the coefficients start at 24.
    r.base_speed = after_terms;
    r.coefs = after_terms + 2;
    r.ncoefs = coef;
  }
  // With null options and n = 2, N = 3: the inlet is at 20 and the length is 32 + 4 + 24 = 60.
  r.inlet = 20 + w + o + b + p * (3 + coef);
  r.length = 32 + 2 * nonneg(n) + 8 * nonneg(N) + w + o + b + p * (3 + coef);
  return r;
}

}  // namespace

namespace kesthost {
// Returns a copy, so later calls do not change what the caller already holds.
KESTHOST_API std::vector<StageiniCall> stagini_calls() { return stage_log(); }
KESTHOST_API void stagini_fail_next(bool fail) { g_stage_fail = fail; }
KESTHOST_API std::vector<PlossCall> ploss_calls() { return ploss_log(); }
KESTHOST_API void ploss_fail_next(bool fail) { g_ploss_fail = fail; }
// Also turns off both fail switches. ccomp_records_clear on its own only empties the logs.
KESTHOST_API void ccomp_init_calls_clear() {
  detail::ccomp_records_clear();
  g_stage_fail = g_ploss_fail = false;
}
}  // namespace kesthost

namespace kesthost::detail {
void ccomp_records_clear() {
  stage_log().clear();
  ploss_log().clear();
}
}  // namespace kesthost::detail

// Records every argument in order. If the recorder lets the call through, it then fills one
// residual per equation the sizing counts, with residual i (from 0) set to 0.5 * (i + 1), which
// gives 0.5, 1.0, 1.5 and so on.
KESTHOST_C void SARQ_CCOMPRES(
    const char* id, const double* values, double* residuals, const double* unit_factors,
    const int64_t* stage_thermo, const int64_t& nstage, const int64_t& ncase,
    const int64_t* case_nstage, const int64_t* case_stages, const int64_t* stage_nint,
    const int64_t* stage_ncomp, const int64_t* ploss_form, const double* ploss_coef,
    const int64_t* comp_index, const int64_t& ncomp, const int64_t& thermo_len,
    const double* diameter, const int64_t* head_form, const double* head_coef,
    const int64_t* poly_form, const double* poly_coef, const int64_t* surge_form,
    const double* surge_coef, const double* ploss_factor, const double* surge_factor,
    const double* head_factor, const double* poly_factor, const int64_t* speed_option,
    const double* base_speed, int64_t* flags, double* s1, double* s2, double* s3, double* s4,
    double* s5, double* s6, int64_t* a1, int64_t* a2, int64_t* a3, int64_t* a4, int64_t* a5,
    int64_t* a6, int64_t* a7, int64_t* a8, int64_t* a9, int64_t* a10, int64_t* a11, int64_t* a12,
    int64_t* a13, int64_t* a14, int64_t* a15, int64_t* a16, int64_t* a17, int64_t* a18,
    int64_t* a19, int64_t* b, int64_t* c, int64_t* d, int64_t* e, const int64_t* outlet_dest,
    const int64_t* equal_head, const int64_t* equal_eff, const int64_t& nst, const int64_t& ncs,
    const int64_t& max_head, const int64_t& max_eff, const int64_t& max_surge,
    const int64_t& max_ploss, const int64_t* options, const int64_t& mu1, const int64_t& mu2,
    int64_t& status, int64_t id_len) {
  ByPosition log("SARQ_CCOMPRES");
  for (const void* p : {static_cast<const void*>(id), static_cast<const void*>(values),
                        static_cast<const void*>(residuals), static_cast<const void*>(unit_factors),
                        static_cast<const void*>(stage_thermo)})
    log.array(p);
  log.value(nstage);
  log.value(ncase);
  for (const void* p : {static_cast<const void*>(case_nstage),
                        static_cast<const void*>(case_stages), static_cast<const void*>(stage_nint),
                        static_cast<const void*>(stage_ncomp), static_cast<const void*>(ploss_form),
                        static_cast<const void*>(ploss_coef), static_cast<const void*>(comp_index)})
    log.array(p);
  log.value(ncomp);
  log.value(thermo_len);
  for (const void* p :
       {static_cast<const void*>(diameter), static_cast<const void*>(head_form),
        static_cast<const void*>(head_coef), static_cast<const void*>(poly_form),
        static_cast<const void*>(poly_coef), static_cast<const void*>(surge_form),
        static_cast<const void*>(surge_coef), static_cast<const void*>(ploss_factor),
        static_cast<const void*>(surge_factor), static_cast<const void*>(head_factor),
        static_cast<const void*>(poly_factor), static_cast<const void*>(speed_option),
        static_cast<const void*>(base_speed)})
    log.array(p);
  // Only the first word of the flag area is kept with the record.
  log.first_word(flags);
  for (const void* p : {s1, s2, s3, s4, s5, s6}) log.array(p);
  for (const int64_t* p : {a1,  a2,  a3,  a4,  a5,  a6,  a7,  a8, a9, a10, a11, a12,
                           a13, a14, a15, a16, a17, a18, a19, b,  c,  d,   e})
    log.array(p);
  for (const int64_t* p : {outlet_dest, equal_head, equal_eff}) log.array(p);
  for (const int64_t* v : {&nst, &ncs, &max_head, &max_eff, &max_surge, &max_ploss}) log.value(*v);
  log.array(options);
  log.value(mu1);
  log.value(mu2);
  // status is recorded with the value it had on entry, before record gets the chance to change it.
  log.value(status);
  log.length(id_len);
  // When record returns false, neither the residuals nor the flag word are touched.
  if (!kesthost::eval::record(std::move(log.call), status)) return;
  // poly_form fills equations_of's efficiency-form slot.
  const int64_t rows = equations_of(stage_ncomp, nstage, ncase, stage_nint, outlet_dest, equal_head,
                                    equal_eff, case_nstage, max_head, head_form, max_eff, poly_form,
                                    max_surge, surge_form, max_ploss, ploss_form, options);
  for (int64_t i = 0; i < rows; ++i) residuals[i] = 0.5 * static_cast<double>(i + 1);
  // The residuals have taken the request's flag.
  if (flags != nullptr) flags[0] = 0;
  // Reports how many values were written.
  kesthost::eval::written(rows);
}

// Records every argument in order, the same way SARQ_CCOMPRES does, then fills one Jacobian value
// per stored non-zero.
KESTHOST_C void SARQ_CCOMPJAC(
    const char* id, const int64_t& nvar, const int64_t& neqn, const double* values,
    const double* residuals, double* jacobian, const int64_t* row_ptr, const int64_t* columns,
    const int64_t& ngroups, const int64_t* groups, int64_t& z, double* work,
    const int64_t& work_size, const int64_t& twenty, const double* unit_factors,
    const int64_t* stage_thermo, const int64_t& nstage, const int64_t& ncase,
    const int64_t* case_nstage, const int64_t* case_stages, const int64_t* stage_nint,
    const int64_t* stage_ncomp, const int64_t* ploss_form, const double* ploss_coef,
    const double* ploss_factor, const int64_t* comp_index, const int64_t& ncomp,
    const int64_t& thermo_len, const double* diameter, const int64_t* head_form,
    const double* head_coef, const double* head_factor, const int64_t* poly_form,
    const double* poly_coef, const double* poly_factor, const int64_t* surge_form,
    const double* surge_coef, const double* surge_factor, const int64_t* speed_option,
    const double* base_speed, int64_t* flags, double* s1, double* s2, double* s3, double* s4,
    double* s5, double* s6, int64_t* a1, int64_t* a2, int64_t* a3, int64_t* a4, int64_t* a5,
    int64_t* a6, int64_t* a7, int64_t* a8, int64_t* a9, int64_t* a10, int64_t* a11, int64_t* a12,
    int64_t* a13, int64_t* a14, int64_t* a15, int64_t* a16, int64_t* a17, int64_t* a18,
    int64_t* a19, int64_t* b, int64_t* c, int64_t* d, int64_t* e, const int64_t* outlet_dest,
    const int64_t* equal_head, const int64_t* equal_eff, const int64_t& nst, const int64_t& ncs,
    const int64_t& max_head, const int64_t& max_eff, const int64_t& max_surge,
    const int64_t& max_ploss, const int64_t* options, const int64_t& mu1, const int64_t& mu2,
    int64_t& status, int64_t id_len) {
  ByPosition log("SARQ_CCOMPJAC");
  log.array(id);
  log.value(nvar);
  log.value(neqn);
  for (const void* p : {static_cast<const void*>(values), static_cast<const void*>(residuals),
                        static_cast<const void*>(jacobian), static_cast<const void*>(row_ptr),
                        static_cast<const void*>(columns)})
    log.array(p);
  log.value(ngroups);
  log.array(groups);
  log.value(z);
  log.array(work);
  log.value(work_size);
  log.value(twenty);
  log.array(unit_factors);
  log.array(stage_thermo);
  log.value(nstage);
  log.value(ncase);
  for (const void* p :
       {static_cast<const void*>(case_nstage), static_cast<const void*>(case_stages),
        static_cast<const void*>(stage_nint), static_cast<const void*>(stage_ncomp),
        static_cast<const void*>(ploss_form), static_cast<const void*>(ploss_coef),
        static_cast<const void*>(ploss_factor), static_cast<const void*>(comp_index)})
    log.array(p);
  log.value(ncomp);
  log.value(thermo_len);
  for (const void* p :
       {static_cast<const void*>(diameter), static_cast<const void*>(head_form),
        static_cast<const void*>(head_coef), static_cast<const void*>(head_factor),
        static_cast<const void*>(poly_form), static_cast<const void*>(poly_coef),
        static_cast<const void*>(poly_factor), static_cast<const void*>(surge_form),
        static_cast<const void*>(surge_coef), static_cast<const void*>(surge_factor),
        static_cast<const void*>(speed_option), static_cast<const void*>(base_speed)})
    log.array(p);
  log.first_word(flags);
  for (const void* p : {s1, s2, s3, s4, s5, s6}) log.array(p);
  for (const int64_t* p : {a1,  a2,  a3,  a4,  a5,  a6,  a7,  a8, a9, a10, a11, a12,
                           a13, a14, a15, a16, a17, a18, a19, b,  c,  d,   e})
    log.array(p);
  for (const int64_t* p : {outlet_dest, equal_head, equal_eff}) log.array(p);
  for (const int64_t* v : {&nst, &ncs, &max_head, &max_eff, &max_surge, &max_ploss}) log.value(*v);
  log.array(options);
  log.value(mu1);
  log.value(mu2);
  log.value(status);
  log.length(id_len);
  if (!kesthost::eval::record(std::move(log.call), status)) return;
  // One value per non-zero the row pointers span (pointers from 1).
  const int64_t n = (row_ptr && neqn > 0) ? row_ptr[neqn] - row_ptr[0] : 0;
  // With row pointers running from 1 to 11, there are 10 values, from 1.0 up to 3.25.
  for (int64_t k = 0; k < n; ++k) jacobian[k] = 1.0 + 0.25 * static_cast<double>(k);
  kesthost::eval::written(n);
}

// Records every argument in order, then writes one line with the block name, the stage count and
// values[0] as the speed.
KESTHOST_C void SARQ_CCOMPRPT(const char* id, const char* title, const int64_t* stage_ncomp,
                              const int64_t& nstage, const int64_t* stage_nint,
                              const int64_t& volflow_unit, const int64_t& massflow_unit,
                              const int64_t& power_unit, const int64_t& speed_unit,
                              const int64_t& head_unit, int64_t* a, const double* values,
                              const int64_t* speed_option, const double* base_speed,
                              const double* head_speed_range, const double* head_volume_range,
                              const double* poly_speed_range, const double* poly_volume_range,
                              const double* surge_speed_range, const double* ploss_speed_range,
                              const double* ploss_volume_range, const char* general_text,
                              const int64_t& mu1, const int64_t& report_unit, int64_t& status,
                              int64_t id_len, int64_t title_len, int64_t general_len) {
  ByPosition log("SARQ_CCOMPRPT");
  log.array(id);
  log.array(title);
  log.array(stage_ncomp);
  log.value(nstage);
  log.array(stage_nint);
  for (const int64_t* v : {&volflow_unit, &massflow_unit, &power_unit, &speed_unit, &head_unit})
    log.value(*v);
  log.array(a);
  log.array(values);
  log.array(speed_option);
  log.array(base_speed);
  for (const double* p : {head_speed_range, head_volume_range, poly_speed_range, poly_volume_range,
                          surge_speed_range, ploss_speed_range, ploss_volume_range})
    log.array(p);
  log.array(general_text);
  log.value(mu1);
  log.value(report_unit);
  log.value(status);
  log.length(id_len);
  log.length(title_len);
  log.length(general_len);
  if (!kesthost::eval::record(std::move(log.call), status)) return;
  const std::string block = kest::text::str(id, id_len);
  char line[128];
  // snprintf returns the length it would have written, which can be more than the buffer holds.
  // The min below cuts it to the 127 characters actually stored.
  const int len =
      std::snprintf(line, sizeof line, " %s centrifugal compressor: %lld stages, speed %14.6g",
                    block.c_str(), static_cast<long long>(nstage), values ? values[0] : 0.0);
  SARQ_WRITELN(report_unit, line, std::min<int64_t>(len, static_cast<int64_t>(sizeof line) - 1));
  kesthost::eval::written(1);
}

// Logs the call first, so a call made to fail still shows up in the log. On success it fills the
// stage: the inlet block, the base speed pair and the coefficient span are kept as given, and
// every other word gets stage + (j + 1)/1000. It then sets the first three words, scales the
// coefficients and writes the outlet block.
KESTHOST_C void SARQ_STAGINI(
    const char*, const int64_t& stage, double* values, const double& speed, const int64_t& max_head,
    const double* head_coef, const double* head_factor, double*, const int64_t& max_surge,
    const double* surge_coef, const double* surge_factor, double*, const int64_t& max_eff,
    const double* eff_coef, const double* eff_factor, double*, const int64_t& nint,
    const int64_t& ncomp, const double&, const int64_t*, const int64_t* options, const int64_t*,
    const int64_t&, const int64_t&, const int64_t&, const int64_t&, const int64_t&,
    const int64_t& surge_form, const double&, const int64_t& head_form, const int64_t& eff_form,
    double*, double*, double*, double*, const int64_t&, const int64_t&, int64_t& error, int64_t) {
  const StageRange r = stage_range(ncomp, nint, options, surge_form, head_form, eff_form, max_surge,
                                   max_head, max_eff);
  stage_log().push_back({stage, speed, values, r.length});
  // A failing call adds one to error and leaves values unchanged.
  if (g_stage_fail) {
    g_stage_fail = false;
    error += 1;
    return;
  }
  // The inlet and outlet stream blocks are each n + 5 words long.
  const int64_t n = nonneg(ncomp), block = n + 5;
  const auto outside = [&](int64_t j) {
    if (j >= r.inlet && j < r.inlet + block) return false;
    if (r.base_speed >= 0 && (j == r.base_speed || j == r.base_speed + 1)) return false;
    if (r.coefs >= 0 && j >= r.coefs && j < r.coefs + r.ncoefs) return false;
    return true;
  };
  const auto k = static_cast<double>(stage);
  for (int64_t j = 0; j < r.length; ++j)
    if (outside(j)) values[j] = k + static_cast<double>(j + 1) / 1000.0;
  // Stage 2 gives 210 and 168 here, so values[2] becomes 0.8.
  values[0] = 100.0 * k + 10.0;
  values[1] = 80.0 * k + 8.0;
  values[2] = values[1] / values[0];
  // The coefficients go in the order surge, head, efficiency, the same order stage_range adds up
  // their counts. A zero factor leaves its coefficient unscaled.
  if (r.coefs >= 0) {
    int64_t at = r.coefs;
    const auto coefs = [&](int64_t count, const double* coef, const double* factor) {
      for (int64_t j = 0; j < count; ++j, ++at)
        values[at] = factor[j] != 0.0 ? coef[j] / factor[j] : coef[j];
    };
    coefs(surge_count(surge_form, max_surge), surge_coef, surge_factor);
    coefs(curve_count(head_form, max_head), head_coef, head_factor);
    coefs(curve_count(eff_form, max_eff), eff_coef, eff_factor);
  }
  // The outlet block is the last block words of the stage. With a length of 60 and a block of 7,
  // words 53 to 59 get words 20 to 26 plus the stage number.
  const int64_t outlet = r.length - block;
  for (int64_t j = 0; j < block; ++j) values[outlet + j] = values[r.inlet + j] + k;
}

// Logs every call. A failing call adds one to error and logs the loss as it came in. Otherwise the
// loss is 10 * form plus the first five coefficients plus volume/100 plus speed/1000; for example,
// form 1 with coefficients summing to 0.5, volume 200 and speed 3000 gives 15.5.
KESTHOST_C void SARQ_PLOSS(const char*, const int64_t& case_number, const int64_t& form,
                           const double* coefs, const double& volume, const double& speed,
                           double& loss, const int64_t&, const int64_t&, int64_t& error, int64_t) {
  kesthost::PlossCall call{case_number, form, volume, speed, loss};
  if (g_ploss_fail) {
    g_ploss_fail = false;
    error += 1;
    ploss_log().push_back(call);
    return;
  }
  double sum = 0.0;
  // Reads five coefficients whatever the form, so coefs must hold at least five values.
  for (int j = 0; j < 5; ++j) sum += coefs[j];
  loss = 10.0 * static_cast<double>(form) + sum + volume / 100.0 + speed / 1000.0;
  call.loss = loss;
  ploss_log().push_back(call);
}
