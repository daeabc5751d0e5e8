#include "models/flash/flash_outlets.h"

#include <algorithm>
#include <string>

#include "host/quodms.h"
#include "host/wikest.h"
#include "models/flash/flash_internal.h"

namespace kest::flash {

namespace {

using namespace detail;
using kest::build::kNzA;
using kest::build::kNzB;

enum Phase { kVap = 0, kLiq = 1, kWat = 2 };
// Quantities of a phase or outlet block, from its MOLES word.
enum Q { kMoles = 0, kTemp = 1, kPres = 2, kEnth = 3, kMvol = 4, kComp = 5, kNone = -1 };

constexpr int kPhaseWord[3] = {14, 25, 47};
constexpr int kOutletWord[3] = {60, 68, 76};  // MASS and VOLUME just before
// Fractions: vapour in liquid, liquid in vapour, water in vapour, water in
// liquid, solids in vapour.
constexpr int kFvl = 82, kFlv = 83, kFwv = 84, kFwl = 85, kFsv = 87;

class Outlets {
 public:
  Outlets(const OutletArgs& a, char* eqn_names, int64_t* nz_vars, int64_t* nz_eqns,
          int64_t& neqn, int64_t& nnz)
      : a_(a),
        w_(nullptr, nullptr, nullptr, nullptr, eqn_names, nz_vars, nz_eqns, neqn, nnz),
        bases_(flow_bases(a.mass_flag, a.vol_flag)),
        free_water_(a.water_comp > 0) {
    // Without chemistry no salts, whatever an earlier flash left in the table.
    if (a.chem_flag != 0) {
      salts_ = std::max<int64_t>(0, CHEMISTRY_IDX[5]);
      salt_list_ = CHEMISTRY_IDX[7];
    }
  }

  void build(int ph, const std::string& name) {
    for (s_ = 1; s_ <= a_.nsub; ++s_) {
      const int64_t n = a_.ncomp[s_ - 1];
      if (n == 0) continue;
      o_ = substream_offset(s_, a_.ncomp, bases_);
      ow_ = (free_water_ && s_ >= 2) ? o_ - (a_.ncomp[0] - 1) : o_;
      const std::string ss = substream_name(a_.strm_class, s_, 16);
      prefix_ = trimmed(name) + " " + (ss == "MIXED" ? std::string() : ss + "_");
      const Abbrevs abbr(n, &a_.comp_ids[(s_ - 1) * a_.max_comp], std::max(a_.max_comp, n));
      if (ph == kWat)
        water(n, abbr);
      else
        vapour_or_liquid(ph, n, abbr);
    }
  }

 private:
  int64_t offset(int ph) const { return ph == kWat ? ow_ : o_; }
  // Phase ph's quantity q (component m).
  int64_t P(int ph, int q, int64_t m = 1) const {
    return at(kPhaseWord[ph] + q, offset(ph) + (q == kComp ? m - 1 : 0));
  }
  int64_t X(int ph, int q, int64_t m = 1) const {
    return at(kOutletWord[ph] + q, offset(ph) + (q == kComp ? m - 1 : 0));
  }
  int64_t X_mass(int ph) const { return at(kOutletWord[ph] - 2, offset(ph)); }
  int64_t X_volume(int ph) const { return at(kOutletWord[ph] - 1, offset(ph)); }

  int64_t eq(const std::string& quantity) { return w_.equation(prefix_ + quantity); }
  void nz(int64_t e, int64_t v) { w_.nz(kNzB, e, v); }
  void nz(int64_t e, std::initializer_list<int64_t> vs) { w_.nz(kNzB, e, vs); }

  // The fraction of option `opt` that acts in this substream (0: none).
  int64_t fraction(int f, int64_t opt) const {
    if (opt == 1 && s_ == 1) return at(f);
    if (opt >= 2) return at(f, s_ - 1);
    return 0;
  }
  // Option 1 acts in the first substream only, 2 in every one (one fraction
  // each, as laid out); a negative option sends the whole phase.
  bool acts(int64_t opt) const { return opt < 0 || (opt == 1 && s_ == 1) || opt >= 2; }

  // Whether phase ph's slot holds a block for this substream. A vapour or
  // liquid slot that the phase code lacks keeps only its first block; past it
  // lie the flash's other variables, so a further substream has nothing of
  // that phase to take.
  bool has_block(int ph) const {
    if (s_ == 1 || ph == kWat) return true;
    return (ph == kVap ? SARQ_ISVAPOR(a_.phase) : SARQ_ISLIQUID(a_.phase)) != 0;
  }

  // Phase Y fed in by option opt with fraction f: Y MOLES, Y q, the fraction.
  // Y's own terms only where its slot has this substream's block.
  void feed(int64_t e, int ph, int64_t opt, int f, int q, int64_t m = 1) {
    if (!acts(opt)) return;
    if (has_block(ph)) {
      nz(e, P(ph, kMoles));
      // The free-water phase's first block holds the water alone.
      const bool water_comp_ok = a_.phase == 3 || s_ >= 2;
      if (q != kNone && !(q == kComp && ph == kWat && !water_comp_ok)) nz(e, P(ph, q, m));
    }
    if (opt > 0) nz(e, fraction(f, opt));
  }
  void drain(int64_t e, int f, int64_t opt) { nz(e, fraction(f, opt)); }

  int64_t salt_component(int64_t k) const {
    return salt_list_ != 0 ? ib0[salt_list_ + k - 1] : 0;
  }
  int64_t salt(int word_of_salts, int64_t k) const { return at(word_of_salts, k - 1); }
  // Every salt's mole flow and, for ENTHALPY and MOLAR_VOLUME, its quantity.
  void salts(int64_t e, int q) {
    for (int64_t k = 1; k <= salts_; ++k) {
      nz(e, salt(39, k));
      if (q == kEnth) nz(e, salt(40, k));
      if (q == kMvol) nz(e, salt(41, k));
    }
  }
  void inert(int64_t e, int q) {
    if (a_.nsolid <= 0) return;
    nz(e, a_.sol_moles);
    if (q == kEnth) nz(e, a_.sol_enth);
    if (q == kMvol) nz(e, a_.sol_mvol);
  }
  // Salts of component m (after F_sv when with_fsv), else the inert solids
  // that are this component.
  void solid_component(int64_t e, int64_t m, bool with_fsv) {
    bool matched = false;
    for (int64_t k = 1; k <= salts_; ++k) {
      if (salt_component(k) != m) continue;
      matched = true;
      if (with_fsv) nz(e, at(kFsv));
      nz(e, salt(39, k));
    }
    if (matched || a_.nsolid <= 0) return;
    const int64_t id = a_.comp_ids[(s_ - 1) * a_.max_comp + m - 1];
    if (SARQ_COMP_TYPE(id) != 5) return;
    for (int64_t j = 1; j <= a_.nsolid; ++j)
      if (a_.solid_ids[j - 1] == id) nz(e, {a_.sol_moles, shifted(a_.sol_comp, j - 1)});
  }

  void flow_bases_equations(int ph, int64_t n, const kest::build::NzAttr& moles_attr,
                            bool single_water) {
    if (a_.mass_flag > 0) {
      const int64_t e = eq("MASS_RATE");
      w_.nz(kNzA, e, X_mass(ph));
      w_.nz(moles_attr, e, X(ph, kMoles));
      if (single_water)
        nz(e, at(81));
      else
        for (int64_t m = 1; m <= n; ++m) nz(e, X(ph, kComp, m));
    }
    if (a_.mass_flag > 0 && a_.vol_flag > 0) {
      const int64_t e = eq("VOLUME_RATE");
      w_.nz(kNzA, e, X_volume(ph));
      w_.nz(moles_attr, e, X(ph, kMoles));
      w_.nz(moles_attr, e, X(ph, kMvol));
    }
  }

  void state_equations(int ph) {
    nz(eq("TEMPERATURE"), {X(ph, kTemp), P(ph, kTemp)});
    nz(eq("PRESSURE"), {X(ph, kPres), P(ph, kPres)});
  }

  // ---- vapour outlet ----
  void vapour_terms(int64_t e, int q, int64_t m = 1) {
    feed(e, kLiq, a_.ent_liq_vap, kFlv, q, m);
    drain(e, kFvl, a_.ent_vap_liq);
    feed(e, kWat, a_.ent_wat_vap, kFwv, q, m);
    if (a_.ent_sol_vap != 1 || s_ != 1) return;
    if (q == kComp) {
      for (int64_t k = 1; k <= salts_; ++k)
        if (salt_component(k) == m) nz(e, {at(kFsv), salt(39, k)});
      return;
    }
    nz(e, at(kFsv));
    salts(e, q);
  }

  // ---- liquid outlet ----
  void liquid_terms(int64_t e, int q, int64_t m = 1) {
    drain(e, kFlv, a_.ent_liq_vap);
    feed(e, kVap, a_.ent_vap_liq, kFvl, q, m);
    feed(e, kWat, a_.ent_wat_liq, kFwl, q, m);
    if (a_.ent_wat_liq < 0) drain(e, kFwv, a_.ent_wat_vap);
    if ((a_.sol_outlet != -1 && a_.sol_outlet != 1) || s_ != 1) return;
    if (q == kComp) {
      solid_component(e, m, a_.ent_sol_vap > 0);
      return;
    }
    if (a_.ent_sol_vap == 1) nz(e, at(kFsv));
    salts(e, q);
    inert(e, q);
  }

  // The vapour and the liquid outlet: the same equations, each with the
  // terms of what enters and leaves it. The vapour MASS_RATE and VOLUME_RATE
  // take their mole flow and molar volume plain.
  void vapour_or_liquid(int ph, int64_t n, const Abbrevs& abbr) {
    auto terms = [&](int64_t e, int q, int64_t m) {
      if (ph == kVap)
        vapour_terms(e, q, m);
      else
        liquid_terms(e, q, m);
    };
    flow_bases_equations(ph, n, ph == kVap ? kNzB : kNzA, false);
    int64_t e = eq("MOLE_RATE");
    nz(e, {X(ph, kMoles), P(ph, kMoles)});
    terms(e, kNone, 1);
    state_equations(ph);
    for (int q : {kEnth, kMvol}) {
      e = eq(q == kEnth ? "ENTHALPY" : "MOLAR_VOLUME");
      nz(e, {X(ph, kMoles), X(ph, q), P(ph, kMoles), P(ph, q)});
      terms(e, q, 1);
    }
    for (int64_t m = 1; m <= n; ++m) {
      e = w_.equation(prefix_ + std::string(abbr[m]));
      nz(e, {X(ph, kMoles), X(ph, kComp, m), P(ph, kMoles), P(ph, kComp, m)});
      terms(e, kComp, m);
    }
  }

  // ---- water outlet ----
  void water(int64_t n, const Abbrevs& abbr) {
    const bool single = free_water_ && s_ == 1;
    const bool solids = a_.sol_outlet == -2 && s_ == 1;
    flow_bases_equations(kWat, n, kNzA, single);
    int64_t e = eq("MOLE_RATE");
    nz(e, {X(kWat, kMoles), P(kWat, kMoles)});
    drain(e, kFwv, a_.ent_wat_vap);
    drain(e, kFwl, a_.ent_wat_liq);
    if (solids) {
      salts(e, kMoles);
      inert(e, kMoles);
    }
    state_equations(kWat);
    for (int q : {kEnth, kMvol}) {
      e = eq(q == kEnth ? "ENTHALPY" : "MOLAR_VOLUME");
      if (!solids) {
        nz(e, {X(kWat, q), P(kWat, q)});
        continue;
      }
      nz(e, {X(kWat, kMoles), X(kWat, q), P(kWat, kMoles), P(kWat, q)});
      drain(e, kFwv, a_.ent_wat_vap);
      drain(e, kFwl, a_.ent_wat_liq);
      salts(e, q);
      inert(e, q);
    }
    if (single) {
      nz(eq(" MF"), {at(81), at(52)});
      return;
    }
    for (int64_t m = 1; m <= n; ++m) {
      e = w_.equation(prefix_ + std::string(abbr[m]));
      if (!solids) {
        nz(e, {X(kWat, kComp, m), P(kWat, kComp, m)});
        continue;
      }
      nz(e, {X(kWat, kMoles), X(kWat, kComp, m), P(kWat, kMoles), P(kWat, kComp, m)});
      drain(e, kFwv, a_.ent_wat_vap);
      drain(e, kFwl, a_.ent_wat_liq);
      solid_component(e, m, false);
    }
  }

  const OutletArgs& a_;
  Writer w_;
  int64_t bases_;
  bool free_water_;
  int64_t salts_ = 0;
  int64_t salt_list_ = 0;
  int64_t s_ = 1, o_ = 0, ow_ = 0;
  std::string prefix_;
};

}  // namespace

void outlet_equations(const OutletArgs& a, const OutletNames& names, char* eqn_names,
                      int64_t* nz_vars, int64_t* nz_eqns, int64_t& neqn, int64_t& nnz) {
  if (neqn < 0) return;
  Outlets out(a, eqn_names, nz_vars, nz_eqns, neqn, nnz);
  if (word(1) & 1) out.build(kVap, names.vap);
  if (word(3) & 1) out.build(kLiq, names.liq);
  if (word(2) & 1) out.build(kWat, names.wat);
}

}  // namespace kest::flash
