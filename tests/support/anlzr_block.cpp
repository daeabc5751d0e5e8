/*
 * Creates an analyzer block through the host entry NUV_ANLZR_BASE_CREATE, from a loaded Config and
 * a HostRoute that sets the substream count, component count and user properties. `var_names`
 * reads a block's variable names back in the host's display form, and `var` looks a name up in
 * that list.
 */
#include "support/anlzr_block.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "host/kesthost_test.h"
#include "kesttext/fixed_text.h"
#include "kestlink/record.h"
#include "models/analyzer/anlzr_export.h"

namespace anlzrtest {

int64_t base_create(const kest::anlzr::Config& c, const HostRoute& h) {
  // `nmax` is at least 1 so every sized vector has room; slots counts the substreams plus one.
  const int64_t nmax = std::max<int64_t>(c.nmax, 1), slots = h.nsubs + 1;
  // A negative first_count means the config's own count of the first substream is used.
  const int64_t n = h.first_count >= 0 ? h.first_count : c.sub_ncomp[0];
  // The count and id arrays always get at least two slots, even with zero substreams.
  std::vector<int64_t> sub_ncomp(static_cast<std::size_t>(std::max<int64_t>(slots, 2)), 0);
  std::vector<int64_t> ids(static_cast<std::size_t>(std::max<int64_t>(slots, 2) * nmax), 0);
  std::vector<double> mw(static_cast<std::size_t>(std::max<int64_t>(h.nsubs, 1) * nmax), 0.0);
  std::vector<double> lmv = mw;
  // Every substream gets the same count `n` and copies of the config's first c.nmax ids, molecular
  // weights and liquid molar volumes. The extra slot stays zero.
  for (int64_t s = 0; s < h.nsubs; ++s) {
    sub_ncomp[static_cast<std::size_t>(s)] = n;
    for (int64_t i = 0; i < c.nmax; ++i) {
      ids[static_cast<std::size_t>(s * nmax + i)] = c.comp_idx[i];
      mw[static_cast<std::size_t>(s * nmax + i)] = c.comp_mw[i];
      lmv[static_cast<std::size_t>(s * nmax + i)] = c.comp_lmv[i];
    }
  }
  const int64_t nupp = static_cast<int64_t>(h.upp_ids.size());
  const std::size_t users = static_cast<std::size_t>(std::max<int64_t>(nupp, 1));
  // Every user property is given the set name "SETA" and the property name "PROP"; each list_d
  // entry is -1 and each list_e entry 44.
  std::vector<int64_t> upp_ids(users, 0), pairs_a(2 * users, 0), pairs_b(2 * users, 0),
      list_d(users, -1), list_e(users, 44);
  for (std::size_t i = 0; i < h.upp_ids.size(); ++i) {
    upp_ids[i] = h.upp_ids[i];
    kesthost::upp_words("SETA", &pairs_a[2 * i]);
    kesthost::upp_words("PROP", &pairs_b[2 * i]);
  }
  const int64_t aux[2] = {0, 0}, nmax2 = 2 * c.nmax, chem_flag = 0;
  char prefix[32];
  // The name prefix is 32 blanks.
  std::memset(prefix, ' ', sizeof prefix);
  char dir[48], model[32];
  kest::text::put(dir, 48, "");
  kest::text::put(model, 32, "HOSTANLZR");
  std::vector<char> names(static_cast<std::size_t>(2 * nmax * 32), ' ');
  std::vector<char> work(static_cast<std::size_t>(nmax * 32), ' ');
  int64_t block = 0;
  NUV_ANLZR_BASE_CREATE(
      h.nslots, dir, model, c.title, aux, h.nsubs, h.stream_class, sub_ncomp.data(), ids.data(),
      c.comp_order, c.nmax, names.data(), nmax2, const_cast<int64_t*>(c.thermo_opts), c.phase,
      c.free_water, chem_flag, h.chem_rec, c.options, c.thermchk_flag, c.ext_flash,
      c.thermo_text, c.gen_text, prefix, c.sum_cap, c.sum_ncomp_cap, c.ratio_cap,
      c.ratio_ncomp_cap, c.cut_cap, mw.data(), c.comp_sg, lmv.data(), c.comp_nbp, c.comp_units,
      c.comp_units_text, c.comp_units_factor, c.mass_flow_unit, c.mass_flow_factor,
      c.vol_flow_unit, c.vol_flow_factor, c.spgr_sw, c.api_sw, c.density_sw, c.density_unit,
      c.density_factor, c.hhv_sw, c.lhv_sw, c.hv_unit, c.hv_factor, c.visc_sw, c.visc_units,
      c.surf_sw, c.surf_units, c.tcond_sw, c.tcond_units, c.flashpt_sw, c.flashpt_class,
      c.rvp_sw, c.rvp_unit, c.rvp_ncomp, c.rvp_list_a, work.data(), c.rvp_list_b, c.nair,
      c.air_idx, c.air_frac, c.volat_sw, c.volat_type, c.nsum, c.sum_ptr, c.sum_comps,
      c.sum_names, c.nratio, c.ratio_ptr, c.ratio_comps, c.ratio_names, c.ratio_split, c.tbp_sw,
      c.tbp_unit, c.tbp_ncut, c.tbp_cuts, c.end_points, c.d2887_sw, c.d2887_unit, c.d2887_ncut,
      c.d2887_cuts, c.d86_sw, c.d86_unit, c.d86_ncut, c.d86_cuts, c.d86_method, c.d86_cracking,
      c.d1160_sw, c.d1160_unit, c.d1160_ncut, c.d1160_cuts, c.assay_opt, c.water_idx, c.bp_tol,
      c.assay_method, c.interp_order, c.interp_window, nupp, upp_ids.data(), pairs_a.data(),
      pairs_b.data(), list_d.data(), list_e.data(), c.real_opt, block, 48, 32, 80, 32, 80, 8, 32,
      16, 32, 16, 16);
  // `block` starts at 0 and is returned as the create call left it.
  return block;
}

std::vector<std::string> var_names(int64_t block) {
  namespace rec = kest::rec;
  // Entry 0 is empty, so an index equals the 1-based variable number.
  std::vector<std::string> out(1);
  const int64_t nvar = rec::word(block, rec::kNumVars);
  for (int64_t v = 1; v <= nvar; ++v) {
    // Variable `v` starts at character 65 × (v − 1) + 1 of the names array and is trimmed before
    // conversion.
    const std::string raw(kest::text::trim(
        kest::text::view(&rec::celem(rec::word(block, rec::kVarNames), 65 * (v - 1) + 1), 65)));
    // As the host shows it: upper case, each run of blanks one underscore.
    std::string name;
    // For example, the trimmed raw name "Mole  frac ch4" becomes "MOLE_FRAC_CH4": runs of blanks
    // collapse to one underscore and letters are upper-cased.
    for (char ch : raw) {
      if (ch == ' ') {
        if (name.empty() || name.back() != '_') name += '_';
      } else {
        name += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
      }
    }
    out.push_back(name);
  }
  return out;
}

// The name must be given in display form; the result is 0 when no variable has that name.
int64_t var(int64_t block, const std::string& name) {
  const std::vector<std::string> names = var_names(block);
  for (std::size_t v = 1; v < names.size(); ++v)
    if (names[v] == name) return static_cast<int64_t>(v);
  return 0;
}

}  // namespace anlzrtest
