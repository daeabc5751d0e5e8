// The analyzer's configuration loader: the sizing protocol around the
// configuration reader and the lists it needs in the host's typed store.
#include "models/analyzer/anlzr_loader.h"

#include <algorithm>
#include <cstring>

#include "host/nuvmalloc.h"
#include "kesttext/fixed_text.h"
#include "kestlink/record.h"
#include "models/common/common.h"

namespace kest::anlzr {

// Every text field starts filled with spaces rather than NULs, so each one begins blank-padded.
Config::Config() {
  std::memset(directory, ' ', sizeof directory);
  std::memset(model, ' ', sizeof model);
  std::memset(title, ' ', sizeof title);
  std::memset(comp_units_text, ' ', sizeof comp_units_text);
  std::memset(thermo_text, ' ', sizeof thermo_text);
  std::memset(gen_text, ' ', sizeof gen_text);
}

// The placeholder SUM and RATIO name text starts blank, like the lists that chars() hands out.
Loader::Loader() { std::memset(dummy_text_, ' ', sizeof dummy_text_); }

Loader::~Loader() { release(); }

// A request for 0 or fewer elements still gets one. A zero offset is the store's refusal: refused_
// is set and stays set until load() clears it, and nothing is recorded. Otherwise the offset is
// kept in items_ for free_items(), and the pointer is to element 1 of a zero-filled list.
int64_t* Loader::ints(int64_t n) {
  const int64_t count = std::max<int64_t>(n, 1);
  const int64_t off = NUV_IMALLOC(count);
  if (off == 0) {
    refused_ = true;
    return nullptr;
  }
  items_.push_back({off, Kind::Int});
  int64_t* p = &rec::ielem(off, 1);
  std::fill_n(p, count, 0);
  return p;
}

double* Loader::reals(int64_t n) {
  const int64_t count = std::max<int64_t>(n, 1);
  const int64_t off = NUV_DMALLOC(count);
  if (off == 0) {
    refused_ = true;
    return nullptr;
  }
  items_.push_back({off, Kind::Real});
  double* p = &rec::delem(off, 1);
  std::fill_n(p, count, 0.0);
  return p;
}

// Same protocol as ints(), but the characters are filled with spaces.
char* Loader::chars(int64_t n) {
  const int64_t count = std::max<int64_t>(n, 1);
  const int64_t off = NUV_CMALLOC(count);
  if (off == 0) {
    refused_ = true;
    return nullptr;
  }
  items_.push_back({off, Kind::Char});
  char* p = &rec::celem(off, 1);
  std::fill_n(p, count, ' ');
  return p;
}

// Frees the newest item first and stops when only the first `from` items remain, so items recorded
// before a mark survive. Each item goes back through the free routine that matches its kind.
void Loader::free_items(std::size_t from) {
  while (items_.size() > from) {
    const Item it = items_.back();
    items_.pop_back();
    switch (it.kind) {
      case Kind::Int:
        NUV_IFREE(it.offset);
        break;
      case Kind::Real:
        NUV_DFREE(it.offset);
        break;
      case Kind::Char:
        NUV_CFREE(it.offset);
        break;
    }
  }
}

// After freeing, every list pointer in the configuration is nulled so that none points into freed
// storage. Counts, capacities and scalars read from the file are kept.
void Loader::release() {
  free_items(0);
  Config& c = c_;
  for (int64_t** p : {&c.sub_ncomp, &c.comp_idx, &c.comp_order, &c.rvp_list_a, &c.rvp_list_b,
                      &c.flashpt_class, &c.visc_sw, &c.visc_units, &c.surf_sw, &c.surf_units,
                      &c.tcond_sw, &c.tcond_units, &c.tbp_sw, &c.d2887_sw, &c.d86_sw,
                      &c.d1160_sw, &c.spgr_sw, &c.api_sw, &c.density_sw, &c.hhv_sw, &c.lhv_sw,
                      &c.volat_sw, &c.rvp_sw, &c.flashpt_sw, &c.sum_ptr, &c.sum_comps,
                      &c.ratio_ptr, &c.ratio_split, &c.ratio_comps})
    *p = nullptr;
  for (double** p : {&c.comp_mw, &c.comp_sg, &c.comp_lmv, &c.comp_nbp, &c.tbp_cuts,
                     &c.d2887_cuts, &c.d86_cuts, &c.d1160_cuts})
    *p = nullptr;
  c.comp_names = c.name_work = c.sum_names = c.ratio_names = nullptr;
}

// The lists whose sizes do not depend on the file.
bool Loader::allocate_fixed() {
  // A refusal does not stop the later requests, and the refused list stays null. The single check
  // of refused_ at the end reports any refusal. comp_idx and comp_names take two entries per
  // component, and the RVP lists get kAirCount extra places.
  Config& c = c_;
  const int64_t n = c.nmax;
  c.sub_ncomp = ints(2);
  c.comp_idx = ints(2 * n);
  c.comp_order = ints(n);
  c.rvp_list_a = ints(n + kAirCount);
  c.rvp_list_b = ints(n + kAirCount);
  c.flashpt_class = ints(n);
  for (int64_t** sw : {&c.visc_sw, &c.visc_units, &c.surf_sw, &c.surf_units, &c.tcond_sw,
                       &c.tcond_units, &c.tbp_sw, &c.d2887_sw, &c.d86_sw, &c.d1160_sw,
                       &c.spgr_sw, &c.api_sw, &c.density_sw, &c.hhv_sw, &c.lhv_sw, &c.volat_sw,
                       &c.rvp_sw, &c.flashpt_sw})
    *sw = ints(kSwitchWords);
  c.comp_mw = reals(n);
  c.comp_sg = reals(n);
  c.comp_lmv = reals(n);
  c.comp_nbp = reals(n);
  c.comp_names = chars(2 * n * kCompNameWidth);
  c.name_work = chars(n * kCompNameWidth);
  return !refused_;
}

// cut_cap is stored first so that the next read is told the capacity of the four cut lists it
// receives.
bool Loader::allocate_cuts(int64_t cap) {
  Config& c = c_;
  c.cut_cap = cap;
  c.tbp_cuts = reals(cap);
  c.d2887_cuts = reals(cap);
  c.d86_cuts = reals(cap);
  c.d1160_cuts = reals(cap);
  return !refused_;
}

// The pass is stored before the call so the reader receives it. The last two trailing lengths
// depend on the pass: kGroupNameWidth on pass 1, and 1 otherwise.
void Loader::read(int64_t pass) {
  Config& c = c_;
  c.pass = pass;
  const int64_t one = 1;
  nuv_anlzr_read_cfg(
      c.directory, c.model, c.title, c.pass, c.comp_names, c.sub_ncomp, c.comp_idx, c.comp_order,
      c.nmax, c.thermo_len, c.thermo_opts, c.phase, c.free_water, c.thermchk_flag, c.ext_flash,
      c.comp_units, c.comp_units_text, c.mass_flow_unit, c.vol_flow_unit, c.density_unit,
      c.hv_unit, c.volat_type, c.mass_flow_factor, c.vol_flow_factor, c.density_factor,
      c.hv_factor, c.comp_units_factor, c.thermo_text, c.gen_text, c.comp_mw, c.comp_sg,
      c.comp_lmv, c.comp_nbp, c.spgr_sw, c.api_sw, c.density_sw, c.hhv_sw, c.lhv_sw, c.volat_sw,
      c.rvp_sw, c.rvp_ncomp, c.rvp_list_a, c.rvp_list_b, c.nair, c.air_idx, c.air_frac,
      c.flashpt_sw, c.flashpt_class, c.nsum, c.sum_ptr, c.sum_comps, c.sum_names, c.sum_cap,
      c.sum_ncomp_cap, c.nratio, c.ratio_ptr, c.ratio_split, c.ratio_comps, c.ratio_names,
      c.ratio_cap, c.ratio_ncomp_cap, c.tbp_sw, c.d2887_sw, c.d86_sw, c.d1160_sw, c.d86_cracking,
      c.tbp_unit, c.d2887_unit, c.d86_unit, c.d1160_unit, c.rvp_unit, c.water_idx, c.cut_cap,
      c.tbp_cuts, c.tbp_ncut, c.d2887_cuts, c.d2887_ncut, c.d86_cuts, c.d86_ncut, c.d86_method,
      c.d1160_cuts, c.d1160_ncut, c.assay_opt, c.end_points, c.bp_tol, c.assay_method,
      c.interp_order, c.interp_window, c.visc_sw, c.visc_units, c.surf_sw, c.surf_units,
      c.tcond_sw, c.tcond_units, c.real_opt, c.options, c.options_len, c.std_unit, c.err_unit,
      c.errors, 48, 32, 80, one, kUnitsTextWidth, 80, 8,
      pass == 1 ? kGroupNameWidth : one, pass == 1 ? kGroupNameWidth : one);
}

// The steps run in this order: reset, fixed lists, sizing reads, lists sized from those reads,
// value read. Releasing first lets a Loader be loaded again.
bool Loader::load(const char* directory, const char* model, int64_t std_unit,
                  int64_t err_unit) {
  release();
  caps_.clear();
  refused_ = false;
  c_ = Config();
  Config& c = c_;
  // NUL-ended buffers of 48 and 32 bytes, as the create routine is handed.
  text::put(c.directory, 48, text::view(directory, 48));
  text::put(c.model, 32, text::view(model, 32));
  c.std_unit = std_unit;
  c.err_unit = err_unit;
  // A negative component maximum is clamped to 0, and each list request below then gets one
  // element.
  c.nmax = std::max<int64_t>(NUV_MAXCOMP(), 0);
  c.errors = 0;
  if (!allocate_fixed()) {
    c.errors += 1;
    release();
    return false;
  }

  // Sizing reads: the capacity grows until a read leaves a spare place.
  c.sum_ptr = c.sum_comps = c.ratio_ptr = c.ratio_split = c.ratio_comps = &dummy_int_;
  c.sum_names = c.ratio_names = dummy_text_;
  c.sum_cap = c.ratio_cap = 0;
  int64_t cap = kFirstCutCap;
  for (;;) {
    const std::size_t mark = items_.size();
    if (!allocate_cuts(cap)) {
      c.errors += 1;
      release();
      return false;
    }
    caps_.push_back(cap);
    read(1);
    // Each sizing read's cut lists are freed at once and their pointers are cleared; only the cut
    // counts are kept.
    free_items(mark);
    c.tbp_cuts = c.d2887_cuts = c.d86_cuts = c.d1160_cuts = nullptr;
    // m is the longest of the four cut counts, floored at 1. Only m < cap ends the loop. With cap
    // 10, a longest count of 7 sets cap to 7, while a count of 10 retries with 10 + kCutCapStep.
    const int64_t m = std::max({int64_t{1}, c.tbp_ncut, c.d2887_ncut, c.d86_ncut, c.d1160_ncut});
    if (m < cap) {
      cap = m;
      break;
    }
    cap += kCutCapStep;
  }

  // The value read, on lists sized by the sizing reads.
  c.sum_cap = std::max<int64_t>(1, c.nsum);
  c.ratio_cap = std::max<int64_t>(1, c.nratio);
  c.sum_ncomp_cap = std::max<int64_t>(1, c.sum_ncomp_cap);
  c.ratio_ncomp_cap = std::max<int64_t>(1, c.ratio_ncomp_cap);
  c.sum_comps = ints(c.sum_ncomp_cap);
  c.sum_ptr = ints(c.sum_cap);
  c.ratio_comps = ints(c.ratio_ncomp_cap);
  c.ratio_ptr = ints(c.ratio_cap);
  c.ratio_split = ints(c.ratio_cap);
  c.sum_names = chars(c.sum_cap * kGroupNameWidth);
  c.ratio_names = chars(c.ratio_cap * kGroupNameWidth);
  // A refusal above short-circuits the cut allocation. Either way, one error is counted,
  // everything is freed, and pass 2 never runs.
  if (refused_ || !allocate_cuts(cap)) {
    c.errors += 1;
    release();
    return false;
  }
  read(2);
  return c.errors == 0;
}

}  // namespace kest::anlzr
