// The centrifugal compressor's loader: sizing readings until the stage and
// case tables leave a spare place, then the value reading into tables of
// exactly the sizes found.
#include <algorithm>
#include <cstring>

#include "host/nuvmalloc.h"
#include "kesttext/fixed_text.h"
#include "kestlink/record.h"
#include "models/common/common.h"
#include "models/compressor/ccomp.h"

namespace kest::ccomp {

// Frees in reverse allocation order, using the kind recorded with each offset so the matching host
// free routine is used. The table set is then reset to its default-constructed state.
void Loader::release() {
  for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
    switch (it->second) {
      case Kind::Int: NUV_IFREE(it->first); break;
      case Kind::Real: NUV_DFREE(it->first); break;
      case Kind::Char: NUV_CFREE(it->first); break;
    }
  }
  items_.clear();
  t = Tables{};
}

// Every table zero-filled (names blank), whether or not the reader presets
// it: the untouched ones reach the record and loop bounds.
bool Loader::allocate(int64_t S, int64_t C) {
  // Releasing first means a repeated allocate never holds two sets at once. refused_ starts false
  // so only this round's refusals count.
  release();
  refused_ = false;
  const auto ints = [&](int64_t n) -> int64_t* {
    // At least one element is requested, so a zero or negative size still gets an area. A returned
    // offset of 0 is taken as a refusal.
    const int64_t off = NUV_IMALLOC(std::max<int64_t>(n, 1));
    if (off == 0) {
      refused_ = true;
      return nullptr;
    }
    items_.push_back({off, Kind::Int});
    // Host areas are addressed 1-based by offset, so the usable pointer is that of element 1.
    int64_t* p = &rec::ielem(off, 1);
    std::fill_n(p, std::max<int64_t>(n, 1), 0);
    return p;
  };
  const auto reals = [&](int64_t n) -> double* {
    const int64_t off = NUV_DMALLOC(std::max<int64_t>(n, 1));
    if (off == 0) {
      refused_ = true;
      return nullptr;
    }
    items_.push_back({off, Kind::Real});
    double* p = &rec::delem(off, 1);
    std::fill_n(p, std::max<int64_t>(n, 1), 0.0);
    return p;
  };
  const auto chars = [&](int64_t n) -> char* {
    const int64_t off = NUV_CMALLOC(std::max<int64_t>(n, 1));
    if (off == 0) {
      refused_ = true;
      return nullptr;
    }
    items_.push_back({off, Kind::Char});
    char* p = &rec::celem(off, 1);
    std::fill_n(p, std::max<int64_t>(n, 1), ' ');
    return p;
  };
  // Per-case tables that the reader strides by NST rows get the larger size.
  const int64_t R = std::max(S, C), N = ncomp;
  const auto all = [&] {
    t.case_nstage = ints(C);
    t.case_stages = ints(S * C);
    t.stage_ncomp = ints(S);
    t.stage_comp_names = chars(kNameWidth * N * S);
    t.default_comp_names = chars(kNameWidth * N);
    t.stage_comp_index = ints(N * S);
    t.default_comp_index = ints(N);
    t.stage_nint = ints(S);
    t.case_ploss_form = ints(C);
    t.case_ploss_coef = reals(kMaxPloss * C);
    t.stage_diameter = reals(S);
    t.stage_head_form = ints(S);
    t.stage_head_coef = reals(kMaxHead * S);
    t.stage_poly_form = ints(S);
    t.stage_poly_coef = reals(kMaxEff * S);
    t.stage_surge_form = ints(S);
    t.stage_surge_coef = reals(kMaxSurge * S);
    t.case_ploss_factor = reals(kMaxPloss * C);
    t.stage_surge_factor = reals(kMaxSurge * S);
    t.stage_head_factor = reals(kMaxHead * S);
    t.stage_poly_factor = reals(kMaxEff * S);
    t.stage_speed_option = ints(S);
    t.stage_base_speed = reals(S);
    t.stage_list = ints(S);
    t.stage_outlet_dest = ints(S);
    t.stage_equal_head_next = ints(S);
    t.stage_equal_eff_next = ints(S);
    t.unit_factors = reals(kUnitFactors);
    t.stage_thermo = ints(kThermoWords * S);
    t.spare = ints(kThermoWords);
    // Range tables 0 to 4 are sized by stages. Tables 5 and 6 are sized by R, because the reader
    // strides them by NST rows.
    for (int k = 0; k < 7; ++k) {
      const int64_t rows = k >= 5 ? R : S;
      t.ranges[k] = reals(2 * rows);
      t.range_units[k] = ints(rows);
    }
    t.stage_base_speed_unit = ints(S);
    t.ploss_source = ints(C);
    t.surge_source = ints(S);
    t.head_source = ints(S);
    t.poly_source = ints(S);
    t.default_ploss_coef = reals(6);
    t.default_head_coef = reals(12);
    t.default_poly_coef = reals(12);
    t.default_surge_coef = reals(kMaxSurge);
    t.case_ploss_units = ints(3 * R);
    t.stage_surge_units = ints(2 * S);
    t.stage_poly_units = ints(3 * S);
    t.stage_head_units = ints(3 * S);
  };
  // Every table is attempted even after a refusal, since each lambda returns nullptr and carries
  // on. Any refusal then releases all the areas that did succeed, and the call reports false.
  all();
  if (!refused_) return true;
  release();
  return false;
}

void Loader::read(int64_t pass, const char* directory, const char* model, int64_t std_unit,
                  int64_t err_unit) {
  const int64_t thermo_len = kThermoWords, mh = kMaxHead, me = kMaxEff, ms = kMaxSurge,
                mp = kMaxPloss, option_words = 100;
  // nst and ncs go in as the table sizes and come back holding the counts the reader found. load
  // depends on this between passes.
  nuv_ccomp_read_cfg(
      directory, model, title, pass, nstage, ncase, t.case_nstage, t.case_stages, ncomp,
      thermo_len, t.stage_ncomp, t.stage_comp_names, t.default_comp_names, t.stage_comp_index,
      t.default_comp_index, volflow_unit, massflow_unit, power_unit, speed_unit, head_unit,
      t.stage_nint, t.case_ploss_form, t.case_ploss_coef, t.stage_diameter, t.stage_head_form,
      t.stage_head_coef, t.stage_poly_form, t.stage_poly_coef, t.stage_surge_form,
      t.stage_surge_coef, t.case_ploss_factor, t.stage_surge_factor, t.stage_head_factor,
      t.stage_poly_factor, t.stage_speed_option, t.stage_base_speed, t.stage_list,
      t.stage_outlet_dest, t.stage_equal_head_next, t.stage_equal_eff_next, result1, result2,
      result3, t.unit_factors, t.stage_thermo, t.spare, init_speed, cp_cv_ratio, t.ranges[0],
      t.ranges[1], t.ranges[2], t.ranges[3], t.ranges[4], t.ranges[5], t.ranges[6],
      t.range_units[0], t.range_units[1], t.range_units[2], t.range_units[3], t.range_units[4],
      t.range_units[5], t.range_units[6], t.stage_base_speed_unit, t.ploss_source,
      t.surge_source, t.head_source, t.poly_source, t.default_ploss_coef, t.default_head_coef,
      t.default_poly_coef, t.default_surge_coef, nst, ncs, max_nint, mh, me, ms, mp,
      t.case_ploss_units, t.stage_surge_units, t.stage_poly_units, t.stage_head_units,
      general_text, options, option_words, std_unit, err_unit, errors, 48, 32, 80, 1, 1, 8);
}

bool Loader::load(const char* directory, const char* model, int64_t std_unit,
                  int64_t err_unit) {
  release();
  sizing.clear();
  errors = 0;
  // A negative component maximum from the host is treated as 0, which leaves the name and index
  // tables at their 1-element minimum.
  ncomp = std::max<int64_t>(NUV_MAXCOMP(), 0);
  std::memset(title, ' ', sizeof title);
  std::memset(general_text, ' ', sizeof general_text);
  std::fill(std::begin(options), std::end(options), 0);
  char dir[48], name[32];
  text::put(dir, 48, text::view(directory, 48));
  text::put(name, 32, text::view(model, 32));

  // Sizing starts at 2 stages and 2 cases and only grows until the reader's counts fit.
  int64_t S = 2, C = 2;
  for (;;) {
    if (!allocate(S, C)) {
      errors += 1;
      return false;
    }
    sizing.push_back({S, C});
    nst = S;
    ncs = C;
    // The first pass only reports counts. Its tables are released at once, and the next round
    // allocates afresh.
    read(1, dir, name, std_unit, err_unit);
    release();
    // Counts below 1 are treated as 1, so the loop always ends with at least one stage and one
    // case.
    const int64_t s1 = std::max<int64_t>(nst, 1), c1 = std::max<int64_t>(ncs, 1);
    // The loop stops only when both counts leave a spare place. Example: sizes 2/2 and reported
    // counts 3/1 give 4/2 for the next round; counts 3/1 again then fit, and S = 3, C = 1.
    if (s1 < S && c1 < C) {
      S = s1;
      C = c1;
      break;
    }
    // Each count that filled its table grows to one past what was found. The next pass can then
    // show whether that count was complete.
    if (s1 >= S) S = s1 + 1;
    if (c1 >= C) C = c1 + 1;
  }
  // Every per-case table strided by NST rows must hold every case.
  S = std::max(S, C);
  // An allocation failure at the final sizes counts as one error, and nothing is read.
  if (!allocate(S, C)) {
    errors += 1;
    return false;
  }
  nst = S;
  ncs = C;
  // The second pass fills tables of the sizes just found. The load succeeds only if the reader
  // left `errors` at 0.
  read(2, dir, name, std_unit, err_unit);
  return errors == 0;
}

}  // namespace kest::ccomp
