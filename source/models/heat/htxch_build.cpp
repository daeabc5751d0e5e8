// The two-stream heat exchanger's structure: presets, the hot and the cold
// side, the duty, the exchanger's own variables and equations, its zones and
// regions, and the comparison of the counts with the host's sizing.
#include <algorithm>
#include <array>
#include <string>

#include "host/htxch_sides.h"
#include "host/quodms.h"
#include "host/wikest.h"
#include "kesttext/fixed_text.h"
#include "models/common/builder.h"
#include "models/heat/htxch.h"
#include "models/heat/htxch_build.h"

namespace kest::htxch {
namespace {

using build::Builder;
using build::NzAttr;

// Short aliases for the builder's three nonzero attributes; each nz and equation call below takes
// one of them as its attribute argument.
constexpr NzAttr kA = build::kNzA;
constexpr NzAttr kB = build::kNzB;
constexpr NzAttr kC = build::kNzC;

// Widths of the working texts in Texts; the same values go to build_side as the text lengths, so a
// Texts array and its passed length always agree.
constexpr int64_t kInletWidth = 40, kOutWidth = 32, kSatWidth = 8, kPhaseWidth = 40;

// The nine phase-state pairs of one U per pair, eight characters each.
constexpr std::array<const char*, 9> kPairs = {"L_L     ", "VL_L    ", "V_L     ",
                                               "L_VL    ", "VL_VL   ", "V_VL    ",
                                               "L_V     ", "VL_V    ", "V_V     "};

// Looks up entry k of the host's exchanger-wide index table, with k used as given and not shifted
// by one; the results serve below as variable numbers for names, letters and nonzeros.
int64_t W(int k) { return HTXCH_BOTH_IDX[k]; }
int64_t H(int k) { return HTXCH_HOT_IDX[k]; }
int64_t C(int k) { return HTXCH_COLD_IDX[k]; }

// One side's configuration as the builder receives it.
struct SideIn {
  // Each member points at the caller's argument and owns nothing; the pointed-to values are read
  // through the whole build.
  const int64_t* nss;
  const int64_t* ss_ids;
  const int64_t* ncomp;
  const int64_t* complist;
  const int64_t* maxcomp;
  const int64_t* options;
  int64_t* thermo;
  const int64_t* phase;
  const int64_t* free_water;
  const int64_t* chem_flag;
  const int64_t* chem_rec;
  const int64_t* vol_flag;
  const int64_t* sh_sc;
  const int64_t* dp_param;
  const char* inlet_names;
  const char* out_names;
  const int64_t* out_is_port;
  const char* heat_names;
  const char* net_heat_name;
  int64_t inlet_len, out_len, heat_len, net_len;

  // The first component count of the side; a side with a value above 0 is built, and a 0 on either
  // side selects short names.
  int64_t count1() const { return ncomp[0]; }
  // Options are numbered from 1, so opt(31) reads options[30].
  int64_t opt(int k) const { return options[k - 1]; }
};

// The working texts of a side.
struct Texts {
  char inlet[kInletWidth];
  char outlet[kOutWidth];
  char sat[kSatWidth];
  char phase[6][kPhaseWidth];      // vapour, liquid, water, vapour-eq, liquid-eq, water-eq
  char sat_phase[3][kPhaseWidth];  // vapour, liquid, water
};

// Element k, counted from 1, of an array of fixed-width texts; for example k = 2 with width 40
// starts at character 40.
std::string element(const char* t, int64_t k, int64_t width) {
  return text::str(t + (k - 1) * width, width);
}

// Chooses a side's names in one of three ways. Named (option 31 is 1) takes names from the caller.
// Single (not named, other side absent, option 30 is 1) uses plain words. Otherwise the H_ or C_
// prefix is used, e.g. a hot side beside a present cold side gets "H_in", "H_out" and "H_Vap".
void texts_of(const SideIn& s, bool hot, int64_t other_count1, int64_t fph, Texts& t) {
  const bool named = s.opt(31) == 1;
  const bool single = !named && other_count1 == 0 && s.opt(30) == 1;
  const bool other = other_count1 != 0;
  const std::string hc = hot ? "H_" : "C_";
  std::string inlet, outlet, sat;
  if (named) {
    // The inlet takes the first caller inlet name only when option 28 is 1.
    inlet = s.opt(28) == 1 ? element(s.inlet_names, 1, s.inlet_len) : "Inlet";
    // A port outlet keeps its given name; otherwise the word says which side only when the other
    // side is present.
    outlet = *s.out_is_port == 1 ? element(s.out_names, 1, s.out_len)
             : other              ? (hot ? "Hot_Outlet" : "Cold_Outlet")
                                  : "Outlet";
  } else if (single) {
    inlet = "Inlet";
    outlet = "Out";
  } else {
    inlet = hot ? "H_in" : "C_in";
    outlet = hot ? "H_out" : "C_out";
  }
  const int64_t sh = *s.sh_sc;
  if (hot) {
    // The hot side uses Dew only for sh_sc 2, while the cold side below uses Bub only for sh_sc 1,
    // so any other value gives Bub on hot and Dew on cold.
    const std::string word = sh == 2 ? "Dew" : "Bub";
    if (named) sat = (other ? "H_" : "") + word;
    else if (single) sat = word;
    else sat = (s.opt(30) == 1 && sh == 2) ? "H_Dew" : "H_Bub";
  } else {
    const std::string word = sh == 1 ? "Bub" : "Dew";
    if (named) sat = (other ? "C_" : "") + word;
    else if (single) sat = word;
    else sat = (s.opt(30) == 1 && sh == 1) ? "C_Bub" : "C_Dew";
  }
  std::array<std::string, 6> ph = {"Vap", "Liq", "Wat", "Veq", "Leq", "Weq"};
  // The phase code from the host renames the liquid slots: code 3 makes the second and third names
  // Liq1/Liq2, code -2 makes the first two Liq1/Liq2, with the equilibrium names following suit.
  if (fph == 3) {
    ph[1] = "Liq1"; ph[2] = "Liq2"; ph[4] = "Leq1"; ph[5] = "Leq2";
  } else if (fph == -2) {
    ph[0] = "Liq1"; ph[1] = "Liq2"; ph[3] = "Leq1"; ph[4] = "Leq2";
  }
  if (!named && !single)
    for (auto& p : ph) p = hc + p;
  if (named) {
    const std::string o = text::str(outlet.data(), kOutWidth);
    if (*s.out_is_port == 1) {
      for (int i = 0; i < 3; ++i) ph[i] = o + " " + ph[i];
    } else if (fph == -2 || (fph == 0 && *s.free_water == 0)) {
      ph[0] = element(s.out_names, 1, s.out_len);
      ph[1] = element(s.out_names, 2, s.out_len);
    } else {
      ph[0] = o + " " + ph[0];
      ph[1] = element(s.out_names, 1, s.out_len);
      ph[2] = element(s.out_names, 2, s.out_len);
    }
    // Named sides always prefix the three equilibrium names with the outlet text.
    for (int i = 3; i < 6; ++i) ph[i] = o + " " + ph[i];
  }
  std::array<std::string, 3> sp = {"Vap", "Liq", "Wat"};
  // The saturation names use the side's own phase value, not the host's phase code that drives the
  // names above.
  if (*s.phase == 3) {
    sp[1] = "Liq1"; sp[2] = "Liq2";
  } else if (*s.phase == -2) {
    sp[0] = "Liq1"; sp[1] = "Liq2";
  }
  text::put(t.inlet, kInletWidth, inlet);
  text::put(t.outlet, kOutWidth, outlet);
  text::put(t.sat, kSatWidth, sat);
  // Read back from t.sat so each saturation phase name starts with the 8-character padded
  // saturation text.
  const std::string satp = text::str(t.sat, kSatWidth);
  for (int i = 0; i < 6; ++i) text::put(t.phase[i], kPhaseWidth, ph[i]);
  for (int i = 0; i < 3; ++i) text::put(t.sat_phase[i], kPhaseWidth, satp + " " + sp[i]);
}

// Exchanger-wide options, plus the inlet component arrays that both sides receive.
struct Exchanger {
  int64_t duty_basis, flow_dir, ft_method, zone_rec, u_method, hot_flow_basis, cold_flow_basis;
  const int64_t* in_ncomp;
  const int64_t* in_complist;
};

}  // namespace

// The sides, the duty and the exchanger's own structure; false when the
// builders wrote outside the block.
int64_t build_exchanger(const SideIn& hot, const SideIn& cold, const Exchanger& x,
                        const build::Arrays& a, const build::Limits& lim, char* abbrev,
                        int64_t abbrev_len, int64_t& ieq, int64_t& innz, int64_t& ierr) {
  int64_t nvar_unused = 0;
  // The builder's variable counter goes to a local that is never read, because variables here are
  // named by index rather than appended.
  Builder b(a, lim, nvar_unused, ieq, innz);
  // 1. Presets.
  b.preset('B');
  // Blanks the qualifier of every variable 1..lim.vars before any side writes.
  for (int64_t i = 1; i <= lim.vars; ++i) b.qualifier(i, ' ');
  // Equation and nonzero counts restart at zero after the presets so the sides and the duty number
  // from 1.
  ieq = 0;
  innz = 0;

  // 2. Layout.
  const int64_t hc1 = hot.count1(), cc1 = cold.count1();
  // Short names are used whenever either side has a zero first count.
  const int64_t short_names = (hc1 == 0 || cc1 == 0) ? 1 : 0;
  const int64_t zero = 0;
  SARQ_HTXCHIDX(zero, *hot.nss, *hot.ss_ids, hot.ncomp, hot.complist, *hot.maxcomp, hot.options,
                hot.thermo, *hot.phase, *hot.free_water, *hot.chem_flag, *hot.chem_rec,
                *hot.vol_flag, *hot.sh_sc, *hot.dp_param, *cold.nss, *cold.ss_ids, cold.ncomp,
                cold.complist, *cold.maxcomp, cold.options, cold.thermo, *cold.phase,
                *cold.free_water, *cold.chem_flag, *cold.chem_rec, *cold.vol_flag, *cold.sh_sc,
                *cold.dp_param, x.in_ncomp, *hot.maxcomp, x.in_complist, x.duty_basis,
                x.zone_rec, x.ft_method, x.u_method, x.hot_flow_basis, x.cold_flow_basis);

  // 3-4. Sides.
  int64_t ivar = 0, iport = 0, skipped = 0;
  // Builds one side: the host returns the phase code used for naming, then texts are chosen, and
  // variable numbering starts at 0 for hot or just before the cold table's first entry, so the
  // first placed variable lands on C(1).
  const auto side = [&](const SideIn& s, bool hot_side, int64_t other1, int64_t flow_basis) {
    int64_t fph = 0, fchem = 0;
    SARQ_HTXCHPHASE(*s.phase, *s.free_water, *s.chem_flag, *s.chem_rec, *s.sh_sc, fph, fchem);
    Texts t;
    texts_of(s, hot_side, other1, fph, t);
    // Side numbers are 1 for hot and -1 for cold.
    const int64_t side_no = hot_side ? 1 : -1;
    ivar = hot_side ? 0 : C(1) - 1;
    SARQ_HTXCH_COPY_COMMON(side_no);
    SideArgs sa{.ivar = ivar,
                .iport = iport,
                .ieq = ieq,
                .innz = innz,
                .abbrev = abbrev,
                .abbrev_len = abbrev_len,
                .side_name = t.inlet,
                .side_name_len = kInletWidth,
                .out_name = t.outlet,
                .out_name_len = kOutWidth,
                .phase_names = {t.phase[0], t.phase[1], t.phase[2], t.phase[3], t.phase[4],
                                t.phase[5]},
                .phase_names_len = {kPhaseWidth, kPhaseWidth, kPhaseWidth, kPhaseWidth,
                                    kPhaseWidth, kPhaseWidth},
                .inlet_names = s.inlet_names,
                .inlet_names_len = s.inlet_len,
                .heat_names = s.heat_names,
                .heat_names_len = s.heat_len,
                .net_heat_name = s.net_heat_name,
                .net_heat_name_len = s.net_len,
                .out_is_port = *s.out_is_port,
                .sat_name = t.sat,
                .sat_name_len = kSatWidth,
                .sat_phase_names = {t.sat_phase[0], t.sat_phase[1], t.sat_phase[2]},
                .nss = *s.nss,
                .ss_ids = *s.ss_ids,
                .ncomp = s.ncomp,
                .complist = s.complist,
                .in_ncomp = x.in_ncomp,
                .in_complist = x.in_complist,
                .maxcomp = *s.maxcomp,
                .thermo = s.thermo,
                .phase = *s.phase,
                .free_water = *s.free_water,
                .chem_flag = *s.chem_flag,
                .chem_rec = *s.chem_rec,
                .vol_flag = *s.vol_flag,
                .options = s.options,
                .short_names = short_names,
                .sh_sc = *s.sh_sc,
                .dp_param = *s.dp_param,
                .side_no = side_no,
                .duty_basis = x.duty_basis,
                .zone_opt = x.flow_dir,
                .zones = x.zone_rec,
                .flow_basis = flow_basis,
                .lower = a.lower,
                .upper = a.upper,
                .aux = a.aux,
                .scale = a.init,
                .nz_var = a.nz_vars,
                .nz_eq = a.nz_eqns,
                .var_names = a.var_names,
                .eq_names = a.eqn_names,
                .class_letter = a.class_letters,
                .spec_letter = a.spec_letters,
                .port_code = a.port_codes,
                .qualifier = a.spec_quals,
                .phys_type = a.var_types,
                .ierr = ierr};
    build_side(sa);
    // Keeps out-of-block writes reported by build_side for the return value.
    skipped += sa.skipped;
  };
  // A side with a zero or negative first count gets no structure at all.
  if (hc1 > 0) side(hot, true, cc1, x.hot_flow_basis);
  if (cc1 > 0) {
    // A hot mixer's feeds may have taken codes past 6: the cold side's start
    // after them.
    iport = std::max<int64_t>(6, iport);
    side(cold, false, hc1, x.cold_flow_basis);
  }

  // 5. Duty.
  b.name_variable(W(29), "Duty", 13);
  // The duty port code is at least 11 and past every code the sides took; iport 6 gives 11, iport
  // 14 gives 15.
  const int64_t c = std::max<int64_t>(iport + 1, 11);
  iport = c;
  const bool both = hc1 > 0 && cc1 > 0;
  // The duty's code: plain between two sides, a heat code for one alone.
  ports_in_class("nuv_htxch_build", {{c, 2}, {hc1 > 0 && cc1 > 0 ? 0 : 200 + c, 1}}, ierr);
  // With both sides, the duty uses the plain code, and the two side heat variables H(43) and C(44)
  // are marked 'B'.
  if (both) {
    b.port(W(29), c);
    b.spec(H(43), 'B');
    b.spec(C(44), 'B');
  } else if ((hc1 > 0 && cc1 == 0) || (hc1 < 0 && cc1 == 0)) {
    // A lone hot side without option 30 gets the negated heat code, e.g. -211 for c = 11; the lone
    // cold side below gets +211.
    b.port(W(29), hot.opt(30) == 0 ? -(200 + c) : c);
  } else if (hc1 == 0) {
    b.port(W(29), cold.opt(30) == 0 ? 200 + c : c);
  }

  // The exchanger's own letters, variables, equations and zones exist only when both sides are
  // present.
  if (both) {
    const bool o30 = hot.opt(30) == 1, o31 = hot.opt(31) == 1, c30 = cold.opt(30) == 1;
    const bool ft = x.ft_method == 1;
    const int64_t u = x.u_method;
    // 6. Fixed-variable letters.
    if (o30) b.spec(W(1), 'B');
    // Every exchanger variable from W(2) to the duty starts as 'B'; the later calls overwrite
    // chosen ones with 'N', so their order matters.
    for (int64_t v = W(2); v <= W(29); ++v) b.spec(v, 'B');
    b.spec(W(17), 'N');
    if (o30) {
      b.spec(W(14), 'N');
      b.spec(W(18), 'N');
      b.spec(ft ? W(8) : W(5), 'N');
    } else if (ft) {
      b.spec(W(14), 'N');
      b.spec(W(8), 'N');
    } else {
      b.spec(W(14), 'N');
    }
    // U method 3 turns U back to 'B' and instead marks U ref and both exponents 'N'.
    if (u == 3) {
      b.spec(W(14), 'B');
      for (int k : {16, 19, 21}) b.spec(W(k), 'N');
    }

    // 7. Variables.
    if (o30) {
      b.name_variable(W(1), "Hot Cold outlet appr temp", 31);
      b.name_variable(W(2), o31 ? "Hot Inlet appr temp" : "H In appr temp", 31);
      b.name_variable(W(3), o31 ? "Hot Outlet appr temp" : "H Out appr temp", 31);
    } else {
      b.name_variable(W(2), "Left appr temp", 31);
      b.name_variable(W(3), "Right appr temp", 31);
    }
    if (ft) {
      constexpr std::array<const char*, 8> names = {
          "HEAT CAPACITY RATIO", "OVERALL THERMAL EFF", "NUM SHELLS", "INT CALC 1",
          "UNIT THERMAL EFF",    "INT CALC 2",          "INT CALC 3", "INT CALC 4"};
      for (int k = 6; k <= 13; ++k) b.name_variable(W(k), names[k - 6], 44);
    }
    if (o30) b.name_variable(W(5), "FT", 44);
    b.name_variable(W(4), "LMTD", 31);
    if (o30) b.name_variable(W(18), "UA", 50);
    b.name_variable(W(14), "U", 16);
    if (u == 4)
      for (int64_t k = 1; k <= 9; ++k)
        b.name_variable(W(15) + k - 1, std::string("U_") + kPairs[k - 1], 16);
    b.name_variable(W(17), "Area", 1);
    if (u >= 1 && u <= 3)
      b.name_variable(W(16), "U ref", o30 ? 16 : a.var_types ? a.var_types[W(16) - 1] : 0);
    const auto flow_name = [](const char* side_word, int64_t basis) {
      return std::string(side_word) + (basis == 1   ? " Ref Mass Flow"
                                       : basis == 2 ? " Ref Mole Flow"
                                                    : " Ref StdVol Flow");
    };
    // Reference flow types follow the basis: 1 gives 10, 2 gives 11, anything else 12, matching
    // the names from flow_name.
    const auto flow_type = [](int64_t basis) { return basis == 1 ? 10 : basis == 2 ? 11 : 12; };
    // Re-passes the type already stored for W(k), so a renamed exponent keeps its type; 0 when no
    // type array was given.
    const auto keep_type = [&](int k) { return a.var_types ? a.var_types[W(k) - 1] : 0; };
    if (u == 1 || u == 3) {
      b.name_variable(W(19), "Hot U exp", keep_type(19));
      if (o30)
        b.name_variable(W(20), flow_name("Hot", x.hot_flow_basis), flow_type(x.hot_flow_basis));
    }
    if (u == 2 || u == 3) {
      b.name_variable(W(21), "Cold U exp", keep_type(21));
      if (c30)
        b.name_variable(W(22), flow_name("Cold", x.cold_flow_basis),
                        flow_type(x.cold_flow_basis));
    }

    // 8. Equations.
    const bool co = x.flow_dir == 2;
    if (o30) b.equation("Outlet appr temp", kC, {W(1), H(29), C(30)});
    b.equation("Left appr temp", kC, {W(2), H(2), co ? C(3) : C(30)});
    b.equation("Right appr temp", kC, {W(3), H(29), co ? C(30) : C(3)});
    if (ft) {
      // Built without a variable list so each nonzero can take its own attribute: A for the ratio,
      // C for both side heats.
      int64_t e = b.equation("Heat capacity ratio");
      b.nz(kA, e, W(6));
      b.nz(kC, e, H(43));
      b.nz(kC, e, C(44));
      b.equation("Overall thermal effectiveness", kA, {W(7), C(44), C(3), H(2)});
      b.equation("Internal calculation 1", kA, {W(9), W(6), W(7), W(8)});
      b.equation("Unit thermal effectiveness", kA, {W(10), W(9), W(6)});
      b.equation("Internal calculation 2", kA, {W(11), W(6)});
      b.equation("Internal calculation 3", kA, {W(12), W(10), W(6)});
      b.equation("Internal calculation 4", kA, {W(13), W(11), W(10), W(6)});
      b.equation("LMTD correction factor", kA, {W(5), W(11), W(12), W(13), W(6)});
    }
    // The single LMTD equation exists only without a zone record; with zones, step 9 builds the
    // zone structure instead, while the Duty equation still refers to W(4).
    if (x.zone_rec == 0) {
      const int64_t e = b.equation("LMTD", kB, {W(2), W(3), W(4)});
      if (o30) b.nz(kB, e, W(5));
    }
    if (o30) {
      const int64_t e = b.equation("UA");
      b.nz(kA, e, W(18));
      b.nz(kB, e, W(14));
      b.nz(kB, e, W(17));
    }
    {
      const int64_t e = b.equation("Duty");
      b.nz(kA, e, W(29));
      for (int k : {4, 14, 17}) b.nz(kB, e, W(k));
    }
    if (u >= 1 && u <= 3) {
      const int64_t e = b.equation("Heat transfer coef", kB, {W(16), W(14)});
      if (u == 1 || u == 3) {
        const int64_t hb = x.hot_flow_basis;
        // The hot flow variable follows the basis: 1 gives H(22), 2 gives H(24), else H(23); the
        // cold side below maps 1, 2 and else to C(23), C(25), C(24).
        b.nz(kB, e, hb == 1 ? H(22) : hb == 2 ? H(24) : H(23));
        b.nz(kB, e, W(19));
        if (o30) b.nz(kB, e, W(20));
      }
      if (u == 2 || u == 3) {
        const int64_t cb = x.cold_flow_basis;
        b.nz(kB, e, cb == 1 ? C(23) : cb == 2 ? C(25) : C(24));
        b.nz(kB, e, W(21));
        if (c30) b.nz(kB, e, W(22));
      }
    }

    // 9. Zones.
    if (x.zone_rec != 0) {
      // Zone variables are numbered from W(23) onward; build_zones advances ivar, ieq and innz.
      ivar = W(23) - 1;
      skipped += build_zones(ivar, ieq, innz, x.flow_dir, x.zone_rec, a, lim);
    }
  }
  // Sum of out-of-block writes from both sides, the zones and this builder; any value above 0
  // means the block was overrun.
  return skipped + b.skipped();
}

}  // namespace kest::htxch

using kest::htxch::SideIn;

// The exported entry: wraps the flat arguments into the side, exchanger, array and limit records,
// builds, then checks the counts against the host's sizing; unnamed arguments are ignored.
extern "C" void nuv_htxch_build(
    const char*, const char*, const char*, char* abbrev, const int64_t& hot_nss,
    const int64_t& hot_ss_ids, const int64_t* hot_ncomp, const int64_t* hot_complist,
    const int64_t& hot_maxcomp, const int64_t* hot_options, int64_t* hot_thermo,
    const int64_t& hot_phase, const int64_t& hot_free_water, const int64_t& hot_chem_flag,
    const int64_t& hot_chem_rec, const int64_t& hot_vol_flag, const int64_t& hot_sh_sc,
    const int64_t& hot_dp_param, const char* hot_inlet_names, const char* hot_out_names,
    const int64_t& hot_out_is_port, const char* hot_heat_names, const char* hot_net_heat_name,
    const int64_t& cold_nss, const int64_t& cold_ss_ids, const int64_t* cold_ncomp,
    const int64_t* cold_complist, const int64_t& cold_maxcomp, const int64_t* cold_options,
    int64_t* cold_thermo, const int64_t& cold_phase, const int64_t& cold_free_water,
    const int64_t& cold_chem_flag, const int64_t& cold_chem_rec, const int64_t& cold_vol_flag,
    const int64_t& cold_sh_sc, const int64_t& cold_dp_param, const char* cold_inlet_names,
    const char* cold_out_names, const int64_t& cold_out_is_port, const char* cold_heat_names,
    const char* cold_net_heat_name, const int64_t& duty_basis, const int64_t& flow_dir,
    const int64_t& ft_method, const int64_t& zone_rec, const int64_t& u_method,
    const int64_t& hot_flow_basis, const int64_t& cold_flow_basis, const int64_t* in_ncomp,
    const int64_t* in_complist, const int64_t&, const int64_t& nvar, const int64_t& neq,
    const int64_t& nnz, double* init, double* lower, double* upper, double* aux,
    double* scales, int64_t* nz_var, int64_t* nz_eq, char* var_names, char* eq_names,
    char* class_letters, char* spec_letters, int64_t* port_codes, char* qualifiers,
    int64_t* phys_types, const int64_t&, const int64_t& err_unit, int64_t& ierr, int64_t,
    int64_t, int64_t, int64_t abbrev_len, int64_t hot_inlet_len, int64_t hot_out_len,
    int64_t hot_heat_len, int64_t hot_net_len, int64_t cold_inlet_len, int64_t cold_out_len,
    int64_t cold_heat_len, int64_t cold_net_len, int64_t, int64_t, int64_t, int64_t, int64_t) {
  using namespace kest;
  // Brace order must follow SideIn's member order exactly, pointers to the single values first,
  // then the four text lengths.
  const SideIn hot{&hot_nss,        &hot_ss_ids,     hot_ncomp,         hot_complist,
                   &hot_maxcomp,    hot_options,     hot_thermo,        &hot_phase,
                   &hot_free_water, &hot_chem_flag,  &hot_chem_rec,     &hot_vol_flag,
                   &hot_sh_sc,      &hot_dp_param,   hot_inlet_names,   hot_out_names,
                   &hot_out_is_port, hot_heat_names, hot_net_heat_name, hot_inlet_len,
                   hot_out_len,     hot_heat_len,    hot_net_len};
  const SideIn cold{&cold_nss,        &cold_ss_ids,     cold_ncomp,         cold_complist,
                    &cold_maxcomp,    cold_options,     cold_thermo,        &cold_phase,
                    &cold_free_water, &cold_chem_flag,  &cold_chem_rec,     &cold_vol_flag,
                    &cold_sh_sc,      &cold_dp_param,   cold_inlet_names,   cold_out_names,
                    &cold_out_is_port, cold_heat_names, cold_net_heat_name, cold_inlet_len,
                    cold_out_len,     cold_heat_len,    cold_net_len};
  const htxch::Exchanger x{duty_basis,     flow_dir,        ft_method, zone_rec,
                           u_method,       hot_flow_basis,  cold_flow_basis,
                           in_ncomp,       in_complist};
  const build::Arrays a{init,      lower,     upper,         aux,          scales,
                        nz_var,    nz_eq,     var_names,     eq_names,     class_letters,
                        spec_letters, port_codes, qualifiers, phys_types};
  const build::Limits lim{nvar, neq, nnz};
  int64_t ieq = 0, innz = 0;
  const int64_t skipped = htxch::build_exchanger(hot, cold, x, a, lim, abbrev, abbrev_len, ieq,
                                                 innz, ierr);
  // 10. Count check: variables are placed by the host and not compared.
  int64_t v = nvar;
  // A second builder over the same arrays, used only to hand the counts just reached to
  // self_check.
  build::Builder counted(a, lim, v, ieq, innz);
  build::CheckOptions options;
  options.unit = err_unit;
  options.debug_word = 62;
  options.compare_vars = false;
  const build::Counts expected{nvar, neq, nnz};
  const bool fine = build::self_check(counted, expected, options, ierr);
  // A build can overrun the arrays and still end with the right counts; that case is also reported
  // as a mismatch and adds one error.
  if (fine && skipped > 0) {
    // Writes outside the block with the counts right: reported as a mismatch.
    build::mismatch_box(err_unit, {nvar, ieq, innz}, expected, options.box);
    ++ierr;
  }
}
