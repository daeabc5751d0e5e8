/*
 * Turns an AnalyzerArgs into the padded arrays the analyzer routines take, sizes the analyzer with
 * SARQ_ANLZRNMZ and creates a base block of those sizes plus any extras. It then runs
 * nuv_anlzr_build into the block and copies the names, letters, port codes, types and logged
 * non-zeroes into an AnalyzerBuild before destroying the block. `prepare` supplies the defaults
 * for empty inputs and gives every array passed to the routines at least one element. `args_of`
 * goes the other way: it turns a loaded Config with one substream into AnalyzerArgs that can go
 * through the same build.
 */
#include "support/anlzr_args.h"

#include <algorithm>

#include "host/kesthost_test.h"
#include "host/wikest.h"
#include "kestlink/kestblk.h"
#include "kestlink/record.h"
#include "kesttext/fixed_text.h"
#include "models/analyzer/anlzr_build.h"
#include "models/analyzer/anlzr_config.h"
#include "models/common/builder.h"
#include "models/common/common.h"

namespace kest::test {

namespace {

// Packs the strings into one blank-filled buffer of fixed-width elements numbered from 1. An empty
// list still yields one blank element, so the buffer is never zero-length.
std::vector<char> texts(const std::vector<std::string>& v, int64_t width) {
  std::vector<char> out(static_cast<size_t>(std::max<size_t>(v.size(), 1) * width), ' ');
  for (size_t i = 0; i < v.size(); ++i)
    kest::text::put_element(out.data(), static_cast<int64_t>(i + 1), width, v[i]);
  return out;
}

// An empty vector gains one value-initialised element, so its data() always points at storage. The
// true count is passed to the routines separately, taken from the caller's original vectors.
template <class T>
std::vector<T> at_least_one(std::vector<T> v) {
  if (v.empty()) v.push_back(T{});
  return v;
}

// Everything the builder and the sizing read, laid out as they take it.
struct Prepared {
  int64_t nmax = 1;
  std::vector<int64_t> sub_ncomp, comp_idx, thermo;
  std::vector<int64_t> rvp_list_a, rvp_list_b, flashpt_class;
  std::vector<int64_t> sum_ptr, sum_comps, ratio_ptr, ratio_comps;
  std::vector<char> sum_names, ratio_names;
  std::vector<double> tbp_cuts, d2887_cuts, d86_cuts, d1160_cuts;
  std::vector<int64_t> upp_ids, upp_pairs_a, upp_pairs_b, upp_list_d, upp_list_e;
  std::vector<int64_t> upp_work_a, upp_work_b;
  std::vector<char> comp_names, name_work;
  char units_text[16], name_prefix[32];
};

Prepared prepare(const AnalyzerArgs& a) {
  Prepared p;
  // One slot per substream plus the extra one, matching the length AnalyzerArgs gives sub_ncomp.
  const int64_t slots = a.nsubs + 1;
  p.sub_ncomp = a.sub_ncomp;
  // The counts are padded with 0 or cut to `slots`, and `nmax` becomes the largest count, never
  // below 1.
  p.sub_ncomp.resize(static_cast<size_t>(slots), 0);
  for (int64_t n : p.sub_ncomp) p.nmax = std::max(p.nmax, n);
  p.comp_idx = a.comp_idx;
  // Default layout: row `s` is `nmax` wide and holds 1..n_s followed by zeros. For example,
  // sub_ncomp {3, 0} gives nmax 3 and comp_idx {1, 2, 3, 0, 0, 0}.
  if (p.comp_idx.empty()) {
    p.comp_idx.assign(static_cast<size_t>(p.nmax * slots), 0);
    for (int64_t s = 0; s < slots; ++s)
      for (int64_t i = 0; i < p.sub_ncomp[static_cast<size_t>(s)]; ++i)
        p.comp_idx[static_cast<size_t>(s * p.nmax + i)] = i + 1;
  } else {
    // A supplied comp_idx sets `nmax` from its own size over the slots, overriding the largest
    // count. For example, 10 entries over 2 slots give nmax 5.
    p.nmax = std::max<int64_t>(1, static_cast<int64_t>(p.comp_idx.size()) / slots);
  }
  p.thermo = a.thermo;
  if (p.thermo.empty()) {
    p.thermo.assign(75, 0);
    p.thermo[12] = -1;
    p.thermo[13] = -1;
  }
  p.rvp_list_a = at_least_one(a.rvp_list_a);
  p.rvp_list_b = at_least_one(a.rvp_list_b);
  p.flashpt_class = a.flashpt_class;
  // One class per component column, padded with 0 up to `nmax`.
  p.flashpt_class.resize(static_cast<size_t>(p.nmax), 0);
  p.sum_ptr = at_least_one(a.sum_ptr);
  p.sum_comps = at_least_one(a.sum_comps);
  p.ratio_ptr = at_least_one(a.ratio_ptr);
  p.ratio_comps = at_least_one(a.ratio_comps);
  p.sum_names = texts(a.sum_names, 16);
  p.ratio_names = texts(a.ratio_names, 16);
  p.tbp_cuts = at_least_one(a.tbp_cuts);
  p.d2887_cuts = at_least_one(a.d2887_cuts);
  p.d86_cuts = at_least_one(a.d86_cuts);
  p.d1160_cuts = at_least_one(a.d1160_cuts);
  const size_t nupp = a.upp_ids.size();
  p.upp_ids = at_least_one(a.upp_ids);
  // Each user property takes two words per name, filled by upp_words. A property without a set or
  // property name gets the words for an empty string.
  p.upp_pairs_a.assign(2 * std::max<size_t>(nupp, 1), 0);
  p.upp_pairs_b.assign(2 * std::max<size_t>(nupp, 1), 0);
  for (size_t i = 0; i < nupp; ++i) {
    kesthost::upp_words(i < a.upp_sets.size() ? a.upp_sets[i] : "", &p.upp_pairs_a[2 * i]);
    kesthost::upp_words(i < a.upp_names.size() ? a.upp_names[i] : "", &p.upp_pairs_b[2 * i]);
  }
  p.upp_list_d = a.upp_list_d;
  // Unset substream entries default to -1 and unset physical types to 0.
  p.upp_list_d.resize(std::max<size_t>(nupp, 1), -1);
  p.upp_list_e = a.upp_list_e;
  p.upp_list_e.resize(std::max<size_t>(nupp, 1), 0);
  p.upp_work_a.assign(std::max<size_t>(nupp, 1), 0);
  // The second work array holds 90 words per property per substream, with both counts at least 1.
  p.upp_work_b.assign(std::max<size_t>(nupp, 1) * static_cast<size_t>(std::max<int64_t>(a.nsubs, 1)) * 90, 0);
  // Component names are 32 characters each, 2 × nmax of them; the name work area holds nmax + 3 of
  // them.
  p.comp_names.assign(static_cast<size_t>(p.nmax * 2 * 32), ' ');
  p.name_work.assign(static_cast<size_t>((p.nmax + 3) * 32), ' ');
  kest::text::put(p.units_text, 16, a.units_text);
  kest::text::put(p.name_prefix, 32, a.name_prefix);
  return p;
}

int64_t count_of(const std::vector<double>& cuts) { return static_cast<int64_t>(cuts.size()); }

}  // namespace

// A linear search from index 1, because entry 0 is a placeholder; 0 therefore means not found.
// `eqn` works the same way.
int64_t AnalyzerBuild::var(const std::string& name) const {
  for (size_t v = 1; v < var_names.size(); ++v)
    if (var_names[v] == name) return static_cast<int64_t>(v);
  return 0;
}

int64_t AnalyzerBuild::eqn(const std::string& name) const {
  for (size_t e = 1; e < eqn_names.size(); ++e)
    if (eqn_names[e] == name) return static_cast<int64_t>(e);
  return 0;
}

// Copies of every logged non-zero of equation `e`, in log order; an unknown `e` gives an empty
// list.
std::vector<AnalyzerNz> AnalyzerBuild::nz_of(int64_t e) const {
  std::vector<AnalyzerNz> out;
  for (const AnalyzerNz& z : nz)
    if (z.eqn == e) out.push_back(z);
  return out;
}

AnalyzerBuild build_analyzer(const AnalyzerArgs& a) {
  Prepared p = prepare(a);
  AnalyzerBuild r;
  const int64_t nupp = static_cast<int64_t>(a.upp_ids.size());
  const int64_t nsum = static_cast<int64_t>(a.sum_names.size());
  const int64_t nratio = static_cast<int64_t>(a.ratio_names.size());
  const int64_t tbp_n = count_of(a.tbp_cuts), d86_n = count_of(a.d86_cuts),
                d1160_n = count_of(a.d1160_cuts), d2887_n = count_of(a.d2887_cuts);
  int64_t size_errors = 0;
  // The sizing fills r.nvar, r.neqn and r.nnz; these stay in `r` as the host's sizes.
  SARQ_ANLZRNMZ(a.nsubs, a.stream_class, p.sub_ncomp.data(), p.comp_idx.data(), p.nmax,
                p.thermo.data(), a.phase, a.free_water, a.chem_flag, a.chem_rec,
                a.options.data(), a.water_idx, a.comp_units, a.spgr.data(), a.api.data(),
                a.density.data(), a.hhv.data(), a.lhv.data(), a.volat.data(), nsum,
                p.sum_ptr.data(), nratio, p.ratio_ptr.data(), p.ratio_comps.data(),
                a.rvp.data(), a.rvp_ncomp, p.rvp_list_b.data(), a.nair, a.flashpt.data(),
                p.flashpt_class.data(), a.tbp.data(), a.d86.data(), a.d1160.data(),
                a.d2887.data(), tbp_n, d86_n, d1160_n, d2887_n, a.visc.data(), a.surf.data(),
                a.tcond.data(), nupp, p.upp_ids.data(), p.upp_pairs_a.data(),
                p.upp_list_d.data(), p.upp_work_a.data(), p.upp_work_b.data(), r.nvar, r.neqn,
                r.nnz, size_errors);

  // The extras enlarge only the block and the build's limits, not r's sizes. Tests can therefore
  // compare what was made against what was sized.
  const int64_t sized_eqns = r.neqn + a.extra_eqns, sized_nz = r.nnz + a.extra_nz;
  const int64_t block =
      KESTBLK_BASE_CREATE_F(kest::rec::kMinWords, "ANLZR", r.nvar, sized_eqns, sized_nz, 5);
  // If the create fails, `r` keeps the host's sizes but `created` stays false and no names,
  // messages or non-zeroes are filled.
  if (block == 0) return r;
  r.created = true;
  const build::Arrays arr = build::arrays_of(block);
  const build::Limits lim = build::limits_of(block);
  // The block is made current and the non-zero log and overflow count are reset, so afterwards
  // they hold only this build's non-zeroes. Clearing the message unit likewise leaves `messages`
  // with only this build's output.
  build::set_current_block(block);
  kesthost::nz_log_clear();
  kesthost::nz_overflow_reset();
  int64_t report = 0, msg1 = 0, msg2 = 0;
  nuv_get_luns(report, msg1, msg2);
  kesthost::unit_clear(msg1);

  char dir[48], model[32], title[80];
  kest::text::put(dir, 48, "");
  kest::text::put(model, 32, "ANLZR");
  kest::text::put(title, 80, "");
  const int64_t zero = 0;
  // The message unit `msg1` is passed for both message arguments, so all the build's listing and
  // error text lands in the one unit read back below.
  nuv_anlzr_build(
      dir, model, title, p.comp_names.data(), p.name_work.data(), a.nsubs, a.stream_class,
      p.sub_ncomp.data(), p.comp_idx.data(), p.nmax, p.thermo.data(), a.phase, a.free_water,
      a.chem_flag, a.chem_rec, a.comp_units, p.units_text, zero, zero, zero, zero, a.volat_type,
      a.spgr.data(), a.api.data(), a.density.data(), a.hhv.data(), a.lhv.data(),
      a.volat.data(), a.rvp.data(), a.rvp_ncomp, p.rvp_list_a.data(), p.rvp_list_b.data(),
      a.nair, a.flashpt.data(), p.flashpt_class.data(), nsum, p.sum_ptr.data(),
      p.sum_comps.data(), p.sum_names.data(), nratio, p.ratio_ptr.data(), p.ratio_comps.data(),
      p.ratio_names.data(), a.tbp.data(), a.d2887.data(), a.d86.data(), a.d1160.data(), zero,
      zero, zero, zero, zero, a.water_idx, p.tbp_cuts.data(), tbp_n, p.d2887_cuts.data(),
      d2887_n, p.d86_cuts.data(), d86_n, p.d1160_cuts.data(), d1160_n, a.visc.data(),
      a.visc.data(), a.surf.data(), a.surf.data(), a.tcond.data(), a.tcond.data(), nupp,
      p.upp_ids.data(), p.upp_pairs_a.data(), p.upp_pairs_b.data(), p.upp_list_d.data(),
      p.upp_work_a.data(), p.upp_work_b.data(), p.upp_list_e.data(), a.options.data(),
      p.name_prefix, r.nvar, sized_eqns, sized_nz, arr.init, arr.lower, arr.upper, arr.aux,
      arr.scales, arr.nz_vars, arr.nz_eqns, arr.var_names, arr.eqn_names, arr.class_letters,
      arr.spec_letters, arr.port_codes, arr.spec_quals, arr.var_types, msg1, msg1, r.errors, 48,
      32, 80, 32, 32, 16, 16, 16, 32, 1, 1, 1, 1, 1);
  r.messages = kesthost::unit_text(msg1);
  // ANLZR_IDX is copied right after the build and before the block is released.
  std::copy(std::begin(ANLZR_IDX), std::end(ANLZR_IDX), r.idx.begin());

  // Each list gets a placeholder at index 0, so a vector index equals the 1-based variable number.
  r.var_names.assign(1, "");
  r.spec.assign(1, ' ');
  r.class_letters.assign(1, ' ');
  r.ports.assign(1, 0);
  r.types.assign(1, 0);
  // The loop is bounded by the block's own variable limit, not by r.nvar, and reads names as
  // 65-character elements.
  for (int64_t i = 1; i <= lim.vars; ++i) {
    r.var_names.emplace_back(kest::text::view(kest::text::element(arr.var_names, i, 65), 65));
    r.spec.push_back(arr.spec_letters[i - 1]);
    r.class_letters.push_back(arr.class_letters[i - 1]);
    r.ports.push_back(arr.port_codes[i - 1]);
    r.types.push_back(arr.var_types[i - 1]);
  }
  r.eqn_names.assign(1, "");
  for (int64_t i = 1; i <= lim.eqns; ++i)
    r.eqn_names.emplace_back(kest::text::view(kest::text::element(arr.eqn_names, i, 65), 65));
  // `made_eqns` is the highest equation number in the log, and `made_nz` is the number of logged
  // entries.
  for (const kesthost::NzLogEntry& z : kesthost::nz_log()) {
    r.nz.push_back(AnalyzerNz{z.eqn, z.var, z.a1, z.a2, z.a4, z.origin, z.written});
    r.made_eqns = std::max(r.made_eqns, z.eqn);
  }
  r.made_nz = static_cast<int64_t>(r.nz.size());
  r.overflow = kesthost::nz_overflow_count();
  // The current block is reset to 0 before the destroy, so nothing is left pointing at a released
  // block.
  build::set_current_block(0);
  KESTBLK_BASE_DESTROY_F(block);
  return r;
}

AnalyzerArgs args_of(const kest::anlzr::Config& c) {
  AnalyzerArgs a;
  a.nsubs = 1;
  // Only the first substream is taken; a null sub_ncomp means zero components.
  const int64_t n = c.sub_ncomp ? c.sub_ncomp[0] : 0;
  a.sub_ncomp = {n, 0};
  // Two rows of `max(nmax, 1)` slots, matching nsubs 1 plus the extra slot. Only the first `n`
  // entries come from the config; `prepare` later derives nmax back as size / 2.
  a.comp_idx.assign(static_cast<size_t>(2 * std::max<int64_t>(c.nmax, 1)), 0);
  for (int64_t i = 0; i < n; ++i) a.comp_idx[static_cast<size_t>(i)] = c.comp_idx[i];
  a.thermo.assign(c.thermo_opts, c.thermo_opts + kest::anlzr::kThermoWords);
  a.phase = c.phase, a.free_water = c.free_water, a.comp_units = c.comp_units;
  a.units_text = kest::text::str(c.comp_units_text, kest::anlzr::kUnitsTextWidth);
  a.volat_type = c.volat_type;
  // Copies four switch words; a null pointer leaves all four at zero.
  const auto sw = [](const int64_t* s) {
    Switches out{};
    if (s) std::copy(s, s + 4, out.begin());
    return out;
  };
  a.spgr = sw(c.spgr_sw), a.api = sw(c.api_sw), a.density = sw(c.density_sw);
  a.hhv = sw(c.hhv_sw), a.lhv = sw(c.lhv_sw), a.volat = sw(c.volat_sw), a.rvp = sw(c.rvp_sw);
  a.flashpt = sw(c.flashpt_sw), a.tbp = sw(c.tbp_sw), a.d2887 = sw(c.d2887_sw);
  a.d86 = sw(c.d86_sw), a.d1160 = sw(c.d1160_sw), a.visc = sw(c.visc_sw);
  a.surf = sw(c.surf_sw), a.tcond = sw(c.tcond_sw);
  a.rvp_ncomp = c.rvp_ncomp;
  if (c.rvp_list_a) a.rvp_list_a.assign(c.rvp_list_a, c.rvp_list_a + std::max<int64_t>(c.rvp_ncomp, 0));
  if (c.rvp_list_b) a.rvp_list_b.assign(c.rvp_list_b, c.rvp_list_b + std::max<int64_t>(c.rvp_ncomp, 0));
  a.nair = c.nair;
  if (c.flashpt_class) a.flashpt_class.assign(c.flashpt_class, c.flashpt_class + std::max<int64_t>(n, 0));
  // sum_comps is one flat list, and `at` walks it taking sum_ptr[k] entries for statement k. For
  // example, ptr {2, 1} gives the first statement comps[0..1] and the second comps[2]. Ratios
  // follow the same scheme.
  int64_t at = 0;
  for (int64_t k = 0; k < c.nsum; ++k) {
    a.sum_ptr.push_back(c.sum_ptr[k]);
    a.sum_names.push_back(kest::text::str(c.sum_names + k * 16, 16));
    for (int64_t m = 0; m < c.sum_ptr[k]; ++m) a.sum_comps.push_back(c.sum_comps[at++]);
  }
  at = 0;
  for (int64_t k = 0; k < c.nratio; ++k) {
    a.ratio_ptr.push_back(c.ratio_ptr[k]);
    a.ratio_names.push_back(kest::text::str(c.ratio_names + k * 16, 16));
    for (int64_t m = 0; m < c.ratio_ptr[k]; ++m) a.ratio_comps.push_back(c.ratio_comps[at++]);
  }
  // A null array or a negative count gives an empty cut list, which `prepare` later pads to one
  // element.
  const auto cuts = [](const double* v, int64_t k) {
    return v ? std::vector<double>(v, v + std::max<int64_t>(k, 0)) : std::vector<double>{};
  };
  a.tbp_cuts = cuts(c.tbp_cuts, c.tbp_ncut), a.d2887_cuts = cuts(c.d2887_cuts, c.d2887_ncut);
  a.d86_cuts = cuts(c.d86_cuts, c.d86_ncut), a.d1160_cuts = cuts(c.d1160_cuts, c.d1160_ncut);
  a.water_idx = c.water_idx;
  // Exactly 100 option words are copied from the config.
  std::copy(c.options, c.options + 100, a.options.begin());
  return a;
}

}  // namespace kest::test
