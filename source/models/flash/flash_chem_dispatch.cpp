// The flash builder's call of a chemistry formulation: the chemistry's words
// and arrays from the host's table, each in its formulation's argument order.
#include <vector>

#include "host/quodms.h"
#include "host/wikest.h"
#include "models/flash/flash_chem.h"

namespace kest::flash::detail {

// True for the five variants that chemistry_variant's switch handles; any other variant would
// reach its default branch and build nothing.
bool is_chemistry(Variant v) {
  return v == Variant::ChemLiquid || v == Variant::ChemVapour || v == Variant::ChemVapLiq ||
         v == Variant::ChemLiqLiq || v == Variant::ChemThreePhase;
}

void chemistry_variant(Variant v, const ChemistryArgs& a) {
  // A negative component count is clamped to 0, so the class fallback below is sized n + 1 rather
  // than from a negative value cast to size_t.
  const int64_t n = a.ncomp > 0 ? a.ncomp : 0;
  // Store arrays of the table; an offset of 0 (no chemistry known) is never
  // followed: the class codes then read as 0 and the lists stay unused.
  std::vector<int64_t> no_classes(static_cast<std::size_t>(n) + 1, 0);
  // Single zeros for the pointer fallbacks below: an absent key or salt list reads 0, and an
  // absent coefficient table reads 0.0 at its first element.
  const int64_t zero = 0;
  const double no_coef = 0.0;
  // Word 6 of the index table locates the class codes in ib0. Without it, n + 1 zeros are used, so
  // for ncomp 3 all four entries give class 0.
  const int64_t* classes = CHEMISTRY_IDX[6] ? &ib0[CHEMISTRY_IDX[6]] : no_classes.data();
  const int64_t* salt_comps = CHEMISTRY_IDX[7] ? &ib0[CHEMISTRY_IDX[7]] : &zero;
  const int64_t* keys = CHEMISTRY_IDX[11] ? &ib0[CHEMISTRY_IDX[11]] : &zero;
  const double* coef = CHEMISTRY_IDX[15] ? &b0[CHEMISTRY_IDX[15]] : &no_coef;
  // Words 1 to 4 go where the builders take nr, na, nb and nc, and word 5 is the vapour builder's
  // salt count.
  const int64_t* w = CHEMISTRY_IDX;
  const int64_t ncomp = a.ncomp;
  // These are the trailing length arguments: kBuf for each phase-name buffer, then 65, 1, 65, the
  // same lengths section passes for var_names, spec_letters and eqn_names.
  constexpr int64_t kBuf = kBufWidth, kName = 65;
  const Feed& f = a.feed;
  const Solids& s = a.sol;
  const Inlet& in = a.in;
  const ChemArrays& x = a.arrays;
  switch (v) {
    case Variant::ChemVapLiq:
    case Variant::ChemLiquid: {
      // Both builders take the same argument list; the liquid-only builder ignores vap_buf and its
      // length.
      auto* fn = v == Variant::ChemVapLiq ? &nuv_flash_build_vle_chem : &nuv_flash_build_l_chem;
      fn(a.neqn, a.nnz, ncomp, a.comp_ids, classes, a.nsolid, a.thermo_rec, a.phase, w[1], w[2],
         w[3], w[4], keys, coef, a.opt35, a.mass_flag, a.vol_flag, a.opt32, a.opt4, a.h_eqn,
         a.v_eqn, a.flash_name, a.liq_buf.data(), a.vap_buf.data(), x.var_names, x.var_types,
         x.var_init, x.spec_letters, x.eqn_names, x.nz_vars, x.nz_eqns, f.moles, f.temp, f.pres,
         f.enth, f.mvol, f.comp, s.frac, s.moles, s.enth, s.mvol, in.mass, in.volume, in.moles,
         in.temp, in.pres, in.enth, in.mvol, in.comp, a.flash_name_len, kBuf, kBuf, kName, 1,
         kName);
      break;
    }
    case Variant::ChemLiqLiq:
      // Differs from the two-phase call only by opt33x after classes, which the builder receives
      // as its key component.
      nuv_flash_build_lle_chem(
          a.neqn, a.nnz, ncomp, a.comp_ids, classes, a.opt33x, a.nsolid, a.thermo_rec, a.phase,
          w[1], w[2], w[3], w[4], keys, coef, a.opt35, a.mass_flag, a.vol_flag, a.opt32, a.opt4,
          a.h_eqn, a.v_eqn, a.flash_name, a.liq_buf.data(), a.vap_buf.data(), x.var_names,
          x.var_types, x.var_init, x.spec_letters, x.eqn_names, x.nz_vars, x.nz_eqns, f.moles,
          f.temp, f.pres, f.enth, f.mvol, f.comp, s.frac, s.moles, s.enth, s.mvol, in.mass,
          in.volume, in.moles, in.temp, in.pres, in.enth, in.mvol, in.comp, a.flash_name_len,
          kBuf, kBuf, kName, 1, kName);
      break;
    case Variant::ChemThreePhase:
      // Adds the water buffer after the vapour one, and a third kBuf width among the trailing
      // lengths.
      nuv_flash_build_vlle_chem(
          a.neqn, a.nnz, ncomp, a.comp_ids, classes, a.opt33x, a.nsolid, a.thermo_rec, a.phase,
          w[1], w[2], w[3], w[4], keys, coef, a.opt35, a.mass_flag, a.vol_flag, a.opt32, a.opt4,
          a.h_eqn, a.v_eqn, a.flash_name, a.liq_buf.data(), a.vap_buf.data(), a.wat_buf.data(),
          x.var_names, x.var_types, x.var_init, x.spec_letters, x.eqn_names, x.nz_vars,
          x.nz_eqns, f.moles, f.temp, f.pres, f.enth, f.mvol, f.comp, s.frac, s.moles, s.enth,
          s.mvol, in.mass, in.volume, in.moles, in.temp, in.pres, in.enth, in.mvol, in.comp,
          a.flash_name_len, kBuf, kBuf, kBuf, kName, 1, kName);
      break;
    case Variant::ChemVapour:
      // A shorter list with no reactions, solids, inlet or options; word 5 and salt_comps describe
      // the salts instead.
      nuv_flash_build_v_chem(a.neqn, a.nnz, ncomp, a.comp_ids, classes, w[5], salt_comps,
                             a.mass_flag, a.vol_flag, a.h_eqn, a.v_eqn, a.flash_name,
                             a.liq_buf.data(), a.vap_buf.data(), x.var_names, x.var_types,
                             x.var_init, x.spec_letters, x.eqn_names, x.nz_vars, x.nz_eqns,
                             f.moles, f.temp, f.pres, f.enth, f.mvol, f.comp, a.flash_name_len,
                             kBuf, kBuf, kName, 1, kName);
      break;
    default: break;
  }
}

}  // namespace kest::flash::detail
