// The staged column's host routines of the reference host: the count check,
// the choice of fixed variables, the non-zero pattern, the names of a feed's own
// flash and the recorded pre-solve, residual and Jacobian evaluations.
#include <algorithm>
#include <cstdio>
#include <cctype>
#include <cstring>
#include <string>

#include "eval_recorder.h"
#include "host/kesthost_column.h"
#include "host/kesthost_sizing.h"
#include "host/kesthost_test.h"
#include "host/quodms.h"
#include "host/tavsolv.h"
#include "host/wikest.h"
#include "kesttext/fixed_text.h"

namespace {

// One-shot flag that makes the next SARQ_COLSPEC call report one error and then clears itself.
bool g_colspec_fail = false;

// The column's widths, whatever lengths arrive.
constexpr int64_t kAbbr = 32, kName = 65, kAnnotation = 30, kStream = 32, kWaterName = 8;

// Writes the whole string with its length, so no terminator is needed.
void line(int64_t unit, const std::string& text) {
  SARQ_WRITELN(unit, text.data(), static_cast<int64_t>(text.size()));
}

// A count difference in a box on the error unit.
void count_box(int64_t unit, const std::string& name, const char* what, int64_t counted,
               int64_t expected) {
  // The blank lines before and after set the box apart from surrounding output.
  line(unit, "");
  line(unit, "     +------------------- COUNT CHECK --------------------+");
  line(unit, "     Block " + name + ": " + std::to_string(counted) + " " + what + " made, " +
                 std::to_string(expected) + " expected.");
  line(unit, "     +----------------------------------------------------+");
  line(unit, "");
}

// Reads only the lowest bit of the first byte of the logical word.
bool truth(const void* logical) {
  return (*static_cast<const unsigned char*>(logical) & 1) != 0;
}

int64_t ival(const void* p) { return *static_cast<const int64_t*>(p); }
const int64_t* iptr(const void* p) { return static_cast<const int64_t*>(p); }

// Entries left in the character-store allocation that holds `at`, in
// elements of `width` characters; 0 when no live allocation holds it.
int64_t room(const char* at, int64_t width) {
  // For example, an allocation at offset 100 of size 650 holding position 230, with width 65,
  // leaves (750 − 230) / 65 = 8 entries. An address at or before cb0 gives 0.
  const auto p = reinterpret_cast<uintptr_t>(at);
  const auto base = reinterpret_cast<uintptr_t>(cb0);
  int64_t offset = 0, size = 0;
  if (at == nullptr || p <= base) return 0;
  const auto position = static_cast<int64_t>(p - base);
  if (!kesthost::store_allocation_at(kesthost::Store::Char, position, &offset, &size)) return 0;
  return (offset + size - position) / width;
}

// The closed flash of a feed with its own flash (the host's counting).
kesthost::Counts feed_flash(int64_t nc, const int64_t* ids, int64_t phase, int64_t option7) {
  // The seventh option carries option7; every other option is 0.
  int64_t options[100] = {};
  options[6] = option7;
  kesthost::FlashArgs f;
  // Counted as one substream of nc components, with max_comp equal to nc.
  f.nsub = 1;
  f.ncomp = &nc;
  f.comp_ids = ids;
  f.max_comp = nc;
  f.phase = phase;
  f.options = options;
  return kesthost::flash_counts(f);
}

// Writes `text` into a fixed-width field, upper-cased with inner blanks
// turned into underscores (the form of a variable name).
void put_name(char* field, int64_t width, const std::string& text) {
  // For example, " feed 1 flash var 2 " becomes FEED_1_FLASH_VAR_2 after trimming.
  std::string t(kest::text::trim(text));
  for (char& ch : t) ch = ch == ' ' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  kest::text::put(field, width, t);
}

// The column configuration from the 53-item data list.
kesthost::ColumnConfig config_of(const void* const* d) {
  // d[k] is data item k + 1, and items not read here keep the ColumnConfig defaults.
  kesthost::ColumnConfig c;
  c.stages = ival(d[0]);
  c.nc = ival(d[1]);
  c.comp_ids = iptr(d[2]);
  c.thermo = iptr(d[3]);
  c.phase = ival(d[4]);
  c.water = ival(d[5]);
  c.feed_heads = iptr(d[9]);
  c.feeds = iptr(d[10]);
  c.vap_header = iptr(d[12]);
  c.vap_draws = iptr(d[13]);
  c.liq_header = iptr(d[15]);
  c.liq_draws = iptr(d[16]);
  c.first_water = iptr(d[18]);
  c.water_draws = iptr(d[19]);
  c.pressure_count = ival(d[22]);
  c.heater_count = ival(d[24]);
  c.coolers = iptr(d[25]);
  c.cooler_count = ival(d[26]);
  c.first_pa = iptr(d[27]);
  c.pumparounds = iptr(d[28]);
  c.murphree = iptr(d[30]);
  c.murphree_count = ival(d[31]);
  c.vap_thermal = iptr(d[32]);
  c.liq_thermal = iptr(d[34]);
  c.vol_flag = ival(d[43]);
  c.feed_dp = ival(d[50]);
  c.options = iptr(d[51]);
  c.norm_h = truth(d[52]);
  return c;
}

// The record of a column evaluation: the scalar items (logical words as
// they arrive) and every item's address.
kesthost::EvalCall column_call(const char* name, const void* const* d) {
  kesthost::EvalCall c{name, {}, {}};
  // These item numbers are 1-based and read as 64-bit integers. A logical item is recorded as its
  // raw word.
  for (int k : {1, 2, 5, 6, 7, 8, 9, 12, 15, 18, 21, 23, 25, 27, 30, 32, 34, 36, 37, 44, 51, 53})
    c.scalars.push_back(ival(d[k - 1]));
  for (int k = 0; k < 53; ++k) c.arrays.push_back(d[k]);
  // Items 40 to 43 are read as doubles.
  for (int k = 40; k <= 43; ++k) c.reals.push_back(*static_cast<const double*>(d[k - 1]));
  return c;
}

// Expects the enclosing parameter list to name the 53 data items c1 .. c53.
#define KEST_COL_DATA_ARRAY                                                                     \
  const void* d[53] = {c1,  c2,  c3,  c4,  c5,  c6,  c7,  c8,  c9,  c10, c11, c12, c13, c14,   \
                       c15, c16, c17, c18, c19, c20, c21, c22, c23, c24, c25, c26, c27, c28,   \
                       c29, c30, c31, c32, c33, c34, c35, c36, c37, c38, c39, c40, c41, c42,   \
                       c43, c44, c45, c46, c47, c48, c49, c50, c51, c52, c53}

}  // namespace

namespace kesthost {
// Arms the one-shot failure for the next SARQ_COLSPEC call.
void colspec_fail_next(bool fail) { g_colspec_fail = fail; }
}  // namespace kesthost

// ---- structure ------------------------------------------------------------------------

KESTHOST_C void SARQ_NVARCHK(const char* name, const int64_t& kind, const int64_t& counted,
                             const int64_t& expected, const int64_t& std_unit,
                             const int64_t& err_unit, int64_t& errors, int64_t name_len) {
  // Logs every call, including those whose counts agree.
  kesthost::call_log_add("SARQ_NVARCHK", std::to_string(kind) + " " + std::to_string(counted) +
                                             " " + std::to_string(expected) + " " +
                                             std::to_string(std_unit));
  // Matching counts leave errors unchanged and write nothing.
  if (counted == expected) return;
  count_box(err_unit, std::string(kest::text::trim(kest::text::str(name, name_len))), "variables", counted,
            expected);
  errors += 1;
}

KESTHOST_C void SARQ_COLSPEC(
    const void* a3, const void*, const void*, const void*, const void*, const void*, const void*,
    const void* a10, const void*, const void*, const void*, const void*, const void*, const void*,
    const void*, const void*, const void*, const void*, const void*, const void*, const void*,
    const void*, const void*, const void*, const void*, const void*, const void*, const void*,
    const void*, const void*, const void*, const void*, const void*, const void*, const void*,
    const void*, const void*, const void*, const void*, const void*, const void*, const void*,
    const void*, const void*, const void*, const void*, const void*, const void*, const void*,
    const void*, const void* a58, char*, const int64_t&, const int64_t&, int64_t& errors,
    int64_t) {
  // Logs only items a3, a10 and a58; the other arguments are ignored.
  kesthost::call_log_add("SARQ_COLSPEC", std::to_string(ival(a3)) + " " +
                                             std::to_string(ival(a10)) + " " +
                                             std::to_string(ival(a58)));
  // The flag is cleared before reporting, so only one call fails per arming.
  if (g_colspec_fail) {
    g_colspec_fail = false;
    errors += 1;
  }
}

// Recomputes the column's counts from the arguments, reports an equation mismatch and writes a
// placeholder pattern of at most nnz entries.
KESTHOST_C void SARQ_COLSPR(
    const char* name, const int64_t* options, const int64_t& nc, const int64_t* comp_ids,
    const int64_t* thermo, const int64_t& phase, const int64_t& water, const int64_t& stages,
    const int64_t* feed_heads, const int64_t* feeds, const int64_t&, const int64_t* vap_header,
    const int64_t* vap_draws, const int64_t&, const int64_t* liq_header,
    const int64_t* liq_draws, const int64_t&, const int64_t* first_water,
    const int64_t* water_draws, const int64_t&, const int64_t*, const int64_t& heater_count,
    const int64_t* coolers, const int64_t& cooler_count, const int64_t* first_pa,
    const int64_t* pumparounds, const int64_t&, const int64_t*, const int64_t& pressure_count,
    const int64_t* murphree, const int64_t& murphree_count, const int64_t* vap_thermal,
    const int64_t&, const int64_t* liq_thermal, const int64_t&, const int64_t&,
    const int64_t& feed_dp, const int64_t& vol_flag, const int64_t& s1, const int64_t& s2,
    const int64_t& s3, const int64_t& s4, const int64_t& s6, const int64_t& s5,
    const int64_t& neqn, const int64_t& nnz, int64_t* nz_vars, int64_t* nz_eqns,
    const int64_t& norm_h, const int64_t&, const int64_t& err_unit, int64_t& errors,
    int64_t name_len) {
  kesthost::call_log_add("SARQ_COLSPR", std::to_string(s1) + " " + std::to_string(s2) + " " +
                                            std::to_string(s3) + " " + std::to_string(s4) + " " +
                                            std::to_string(s6) + " " + std::to_string(s5) + " " +
                                            std::to_string(neqn) + " " + std::to_string(nnz));
  kesthost::ColumnConfig c;
  c.nc = nc;
  c.comp_ids = comp_ids;
  c.thermo = thermo;
  c.options = options;
  c.phase = phase;
  c.water = water;
  c.stages = stages;
  c.feed_heads = feed_heads;
  c.feeds = feeds;
  c.vap_header = vap_header;
  c.vap_draws = vap_draws;
  c.liq_header = liq_header;
  c.liq_draws = liq_draws;
  c.first_water = first_water;
  c.water_draws = water_draws;
  c.heater_count = heater_count;
  c.cooler_count = cooler_count;
  c.pressure_count = pressure_count;
  c.coolers = coolers;
  c.first_pa = first_pa;
  c.pumparounds = pumparounds;
  c.murphree = murphree;
  c.murphree_count = murphree_count;
  c.vap_thermal = vap_thermal;
  c.liq_thermal = liq_thermal;
  c.feed_dp = feed_dp;
  c.vol_flag = vol_flag;
  // Read through truth, so only the low bit of the word's first byte counts.
  c.norm_h = truth(&norm_h);
  const kesthost::ColumnCounts counts = kesthost::column_counts(c);
  // A mismatch is reported but does not stop the pattern being written.
  if (counts.equations != neqn) {
    count_box(err_unit, std::string(kest::text::trim(kest::text::str(name, name_len))), "equations",
              counts.equations, neqn);
    errors += 1;
  }
  // The pattern over the counts recomputed, kept inside the equations given.
  const int64_t nv = counts.variables, ne = std::min(counts.equations, neqn);
  int64_t k = 0;
  // Entries beyond nnz are dropped silently.
  const auto add = [&](int64_t e, int64_t v) {
    if (k >= nnz) return;
    nz_eqns[k] = e;
    nz_vars[k] = v;
    ++k;
  };
  // Pairs the diagonal first, then puts the remaining variables on the last equation, then the
  // remaining equations on the last variable. For example, nv = 5 and ne = 3 give (1,1), (2,2),
  // (3,3), (3,4) and (3,5).
  const int64_t m = std::min(nv, ne);
  for (int64_t e = 1; e <= m; ++e) add(e, e);
  for (int64_t v = m + 1; v <= nv && ne >= 1; ++v) add(ne, v);
  for (int64_t e = m + 1; e <= ne && nv >= 1; ++e) add(e, nv);
}

// ---- a feed's own flash -----------------------------------------------------------------

KESTHOST_C void SARQ_FLASHEQN(const int64_t& nc, const int64_t& phase, const int64_t& flash_option,
                              const int64_t& option7, int64_t& counter, const char*, const char*,
                              const char*, const char* f_name, const char*, const char*,
                              const char*, char* eqn_names, int64_t, int64_t, int64_t, int64_t,
                              int64_t, int64_t, int64_t, int64_t) {
  // Logs the counter as it stands on entry.
  kesthost::call_log_add("SARQ_FLASHEQN", std::to_string(nc) + " " + std::to_string(phase) +
                                              " " + std::to_string(flash_option) + " " +
                                              std::to_string(option7) + " " +
                                              std::to_string(counter));
  // Component ids do not enter the count, so null is passed.
  const int64_t count = feed_flash(nc, nullptr, phase, option7).equations;
  // counter is the 1-based slot of the last named equation, and it may not pass the room left in
  // the character store.
  const int64_t limit = room(eqn_names, kName);
  const std::string base(kest::text::trim(kest::text::str(f_name, kStream)));
  for (int64_t i = 1; i <= count; ++i) {
    // Stops without naming the remaining equations once the store is full.
    if (counter >= limit) return;
    ++counter;
    kest::text::put(eqn_names + kName * (counter - 1), kName,
                    base + " flash eqn " + std::to_string(i));
  }
}

// Appends the variables of a column feed's own flash after the counter (a6):
// names from the flash stream names, letter B, annotations; the counter
// stops at the variable count (a18).
void column_feed_flash_vars(void* a1, void* a2, void* a4, void* a6, void* a10, void* a13,
                            void* a15, void* a16, void* a17, void* a18) {
  // All arguments arrive as untyped addresses. The counter is a 64-bit integer that is advanced in
  // place.
  const int64_t nc = ival(a1), phase = ival(a2), option7 = ival(a4), nvar = ival(a18);
  int64_t& counter = *static_cast<int64_t*>(a6);
  // A counter already at the variable count leaves everything untouched and logs nothing.
  if (counter >= nvar) return;
  // The F and W stream names as the column hands them (32 and 8 wide).
  kesthost::call_log_add("SARQ_FLASHVAR",
                         "[" + std::string(static_cast<const char*>(a10), kStream) + "][" +
                             std::string(static_cast<const char*>(a13), kWaterName) + "]");
  // Component ids do not enter the count, so null is passed.
  const int64_t count = feed_flash(nc, nullptr, phase, option7).variables;
  const std::string base(
      kest::text::trim(kest::text::str(static_cast<const char*>(a10), kStream)));
  auto* letters = static_cast<char*>(a15);
  auto* names = static_cast<char*>(a16);
  auto* notes = static_cast<char*>(a17);
  // Stops at whichever comes first, the flash's variable count or nvar.
  for (int64_t i = 1; i <= count && counter < nvar; ++i) {
    ++counter;
    // Each appended variable takes the single letter B at its own index.
    letters[counter - 1] = 'B';
    put_name(names + kName * (counter - 1), kName, base + " flash var " + std::to_string(i));
    kest::text::put(notes + kAnnotation * (counter - 1), kAnnotation,
                    "FLASH VARIABLE " + std::to_string(i));
  }
  (void)kAbbr;
}

// ---- evaluation -------------------------------------------------------------------------

KESTHOST_C void SARQ_COLFUG(const char* id, const double* x, double* f, SARQ_COL_DATA_PARAMS,
                            const int64_t& switch_a, const int64_t& switch_b,
                            const int64_t& std_unit, const int64_t& err_unit, int64_t& status,
                            int64_t) {
  // Only records the call. No residuals are written, and the record's result is left unchecked.
  KEST_COL_DATA_ARRAY;
  kesthost::EvalCall c = column_call("SARQ_COLFUG", d);
  // Scalars are appended after the data items, and id, x and f are put in front of the 53 data
  // addresses.
  c.scalars.insert(c.scalars.end(), {switch_a, switch_b, std_unit, err_unit, status});
  c.arrays.insert(c.arrays.begin(), {id, x, f});
  kesthost::eval::record(std::move(c), status);
}

// After a successful record, residual i is set to 0.25 × (i + 1) over the equation count
// recomputed from the data items.
KESTHOST_C void SARQ_COLRES(const char* id, const double* x, double* f, SARQ_COL_DATA_PARAMS,
                            const int64_t& std_unit, const int64_t& err_unit, int64_t& status,
                            int64_t) {
  KEST_COL_DATA_ARRAY;
  kesthost::EvalCall c = column_call("SARQ_COLRES", d);
  c.scalars.insert(c.scalars.end(), {std_unit, err_unit});
  c.arrays.insert(c.arrays.begin(), {id, x, f});
  if (!kesthost::eval::record(std::move(c), status)) return;
  const int64_t neqn = kesthost::column_counts(config_of(d)).equations;
  for (int64_t i = 0; i < neqn; ++i) f[i] = 0.25 * static_cast<double>(i + 1);
  kesthost::eval::written(neqn);
}

// Records the first word of flag_area as a scalar. Then writes 1.0 + 0.5 × k for each non-zero the
// row pointers span, and nothing without row pointers or equations.
KESTHOST_C void SARQ_COLJACA(const char* id, const int64_t& nvar, const int64_t& neqn,
                             const double* x, const double* f, double* bj, const int64_t* row_ptr,
                             const int64_t* columns, const int64_t& ngroups,
                             const int64_t* groups, int64_t* flag_area, double* work,
                             const int64_t& work_size, const int64_t& twenty, SARQ_COL_DATA_PARAMS,
                             const int64_t& std_unit, const int64_t& err_unit, int64_t& status,
                             int64_t) {
  KEST_COL_DATA_ARRAY;
  kesthost::EvalCall c = column_call("SARQ_COLJACA", d);
  c.scalars.insert(c.scalars.end(),
                   {nvar, neqn, ngroups, flag_area[0], work_size, twenty, std_unit, err_unit});
  c.arrays.insert(c.arrays.begin(), {id, x, f, bj, row_ptr, columns, groups, flag_area, work});
  if (!kesthost::eval::record(std::move(c), status)) return;
  const int64_t count = (row_ptr && neqn > 0) ? row_ptr[neqn] - row_ptr[0] : 0;
  for (int64_t k = 0; k < count; ++k) bj[k] = 1.0 + 0.5 * static_cast<double>(k);
  kesthost::eval::written(count);
}
