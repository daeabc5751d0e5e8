// An exchanger side's zone section: the zone points along its duty (inlet
// end, interior points with their flashes, outlet end), the dew and bubble
// points, and the links of each interior point's duty to the other side or
// to its neighbours.
#include <algorithm>
#include <string>

#include "host/htxch_sides.h"
#include "host/wikest.h"
#include "kesttext/fixed_text.h"
#include "models/common/builder.h"
#include "models/common/common.h"
#include "models/common/stream_vars.h"
#include "models/flash/flash.h"
#include "models/heat/htxch.h"
#include "models/heat/htxch_build.h"

namespace kest::htxch {
namespace {

using build::Builder;

// Names a side's zone variables and writes the equation names and nonzero pattern of its zone
// section into the model arrays through a Builder. Every position comes from the host index tables
// read by W and Z, which SARQ_HTXCH_INQ_ZONE loads first. Point variables are numbered on from
// s.ivar, and dew and bubble variables are placed at fixed W positions. Equations follow point by
// point: the end points tie to W(31) and W(32) or W(64) and W(65), and interior points get duty
// links, temperature, pressure and property equations, plus a flash when the phase needs one. Dew
// and bubble equations and flashes come last. The counters return through SideArgs, and with
// short_names 0 every new name gets the side name as a prefix.
constexpr build::NzAttr kA = build::kNzA;
// Zone names are composed in 16-character texts.
constexpr int64_t kZoneText = 16, kPhaseText = 40, kVarWidth = 65;

// k counts from 0 into the host tables; the result is a variable position.
int64_t W(int k) { return HTXCH_BOTH_IDX[k]; }
int64_t Z(int k) { return HTXCH_ZONE_IDX[k]; }

// For example, "PT_12_SOLID_ENTHALPY" becomes "PT_12_SOLID_ENTH".
std::string cut16(std::string s) {
  if (static_cast<int64_t>(s.size()) > kZoneText) s.resize(kZoneText);
  return s;
}

std::string number(int64_t k) {
  char digits[3];
  int64_t nd = 0;
  NUV_INT2STR(k, digits, nd, 3);
  // Clamping the digit count keeps the text inside the 3-character buffer.
  return std::string(digits, static_cast<size_t>(std::clamp<int64_t>(nd, 0, 3)));
}

}  // namespace

void build_side_zones(SideArgs& s, int64_t zone_port) {
  // The Builder's variable count is not used; counter tracks the variable positions instead.
  int64_t nvar_unused = 0;
  int64_t ieq = s.ieq, innz = s.innz;
  const build::Arrays a{s.scale,      s.lower,     s.upper,        s.aux,
                        s.scale,      s.nz_var,    s.nz_eq,        s.var_names,
                        s.eq_names,   s.class_letter, s.spec_letter, s.port_code,
                        s.qualifier,  s.phys_type};
  Builder b(a, build::current_limits(), nvar_unused, ieq, innz);
  const int64_t nss = std::max<int64_t>(s.nss, 0);
  // n(k) is the component count of substream k, counting from 1, with negatives taken as 0.
  const auto n = [&](int64_t k) { return std::max<int64_t>(s.ncomp[k - 1], 0); };
  const auto ss = [&](int64_t j) {
    char name[8];
    SARQ_INQ_SSNAME(s.ss_ids, j, name, 8);
    return text::str(name, 8);
  };
  // The substream part of a name: none for "MIXED".
  const auto part = [&](int64_t j) {
    const std::string t = ss(j);
    return t == "MIXED" ? std::string() : t + "_";
  };
  const auto name = [&](int64_t v, const std::string& t, int64_t type) {
    b.name_variable(v, cut16(t), type);
  };
  const auto eqn = [&](const std::string& t) { return b.equation(cut16(t)); };
  const auto pt = [&](int64_t k) { return "PT_" + number(k) + "_"; };
  const auto hx1 = [&](int64_t j) {
    SARQ_HX1IDX1(j, s.nss, s.ss_ids, s.vol_flag, s.ncomp, s.complist, s.maxcomp);
  };
  const auto zone1 = [&](int64_t j) {
    SARQ_HX1_ZONE_IDX1(j, s.nss, s.ncomp, s.complist, s.maxcomp);
  };

  // 1. Entry.
  SARQ_HTXCH_INQ_ZONE(s.zones);
  const int64_t npts = Z(4);
  const int64_t entry_ivar = s.ivar, entry_ieq = s.ieq;
  // Holds the last variable position named so far; the dew and bubble steps may move it back or
  // forward.
  int64_t counter = s.ivar;
  const bool truesp = SARQ_ISTRUE(s.phase, s.chem_flag) != 0;
  const int64_t zero = 0, one = 1;

  // 2. Zone point variables.
  for (int64_t k = 1; k <= npts; ++k) {
    // Only duty and temperature variables are assigned to zone_port.
    name(++counter, pt(k) + "DUTY", 13);
    b.port(counter, zone_port);
  }
  for (int64_t k = 1; k <= npts; ++k) {
    name(++counter, pt(k) + "TEMP", 22);
    b.port(counter, zone_port);
  }
  for (int64_t k = 1; k <= npts; ++k) name(++counter, pt(k) + "PRES", 20);
  // There is one enthalpy (type 39) and one molar-volume (type 43) variable per point, per
  // substream that has components.
  for (const char* word : {"ENTH", "MVOL"})
    for (int64_t k = 1; k <= npts; ++k)
      for (int64_t j = 1; j <= nss; ++j)
        if (n(j) > 0) name(++counter, pt(k) + part(j) + word, word[0] == 'E' ? 39 : 43);

  // 3. Interior true species.
  const auto true_vars = [&](const std::string& prefix) {
    char text16[kZoneText];
    text::put(text16, kZoneText, prefix);
    nuv_stream_vars(one, one, zero, text16, s.ncomp, s.complist, s.maxcomp, zero, zero, counter,
                    s.var_names, s.phys_type, kZoneText, kVarWidth);
  };
  if (truesp) {
    // True-species variables restart at W(128) and cover only the interior points 2..npts-1.
    counter = W(128) - 1;
    for (int64_t k = 2; k <= npts - 1; ++k) true_vars("PT_" + number(k) + "_TRUE");
  }

  // 4-5. Dew and bubble point.
  const int64_t D = W(153), B = W(167);
  const auto point_vars = [&](const char* tag, int base) {
    name(W(base), std::string(tag) + "_TEMP", 22);
    name(W(base + 1), std::string(tag) + "_PRES", 20);
    int64_t at = W(base + 2);
    for (int64_t j = 1; j <= nss; ++j)
      if (n(j) > 0) name(at++, std::string(tag) + "_" + part(j) + "ENTH", 39);
    at = W(base + 3);
    for (int64_t j = 1; j <= nss; ++j)
      if (n(j) > 0) name(at++, std::string(tag) + "_" + part(j) + "MVOL", 43);
    // Never lowers counter, so earlier names stay inside the range that gets the prefix.
    counter = std::max(counter, at - 1);
    if (truesp) {
      counter = W(base + 6) - 1;
      true_vars(std::string(tag) + "_TRUE");
    }
  };
  if (D > 0) point_vars("DEW", 154);
  if (B > 0) point_vars("BUB", 168);

  // 6. The last position named.
  s.ivar = counter;

  // K and Q of this side.
  int64_t K = 0, Q = 0;
  // When index 77 of the hot table is positive, K is that position and Q is index 89; otherwise K
  // is index 89 and Q is 0. Side 2 does the same with cold indices 90 and 78.
  if (s.side_no == 1) {
    K = HTXCH_HOT_IDX[77] > 0 ? HTXCH_HOT_IDX[77] : HTXCH_HOT_IDX[89];
    Q = HTXCH_HOT_IDX[77] > 0 ? HTXCH_HOT_IDX[89] : 0;
  } else {
    K = HTXCH_COLD_IDX[90] > 0 ? HTXCH_COLD_IDX[90] : HTXCH_COLD_IDX[78];
    Q = HTXCH_COLD_IDX[90] > 0 ? HTXCH_COLD_IDX[78] : 0;
  }
  const auto Pd = [&](int64_t m) { return W(123) + m - 1; };
  // For each substream, hx1 and zone1 run before that substream's W positions are read.
  const auto point_links = [&](int64_t e, int per) {
    b.nz(kA, e, W(29));
    for (int64_t j = 1; j <= nss; ++j) {
      if (n(j) == 0) continue;
      hx1(j);
      zone1(j);
      for (int w : {39, 36, per}) b.nz(kA, e, W(w));
    }
  };

  // The flash of a point, a dew or a bubble point.
  int64_t zone_eq_h = 0, zone_eq_v = 0;
  // The solid count is the entry after the last substream, and the solid ids follow nss rows of
  // complist.
  const int64_t nsol = std::max<int64_t>(s.ncomp[nss], 0);
  const int64_t* solid_ids = s.complist + nss * s.maxcomp;
  const auto flash = [&](const std::string& prefix, const std::string& tag,
                         std::initializer_list<int> words) {
    char pre[kZoneText];
    text::put(pre, kZoneText, prefix);
    char liq[kPhaseText], vap[kPhaseText], wat[kPhaseText];
    // Phase code 3 names the two liquids LIQ1 and LIQ2 instead of LIQ and WAT.
    text::put(liq, kPhaseText, tag + (s.phase == 3 ? "_LIQ1" : "_LIQ"));
    text::put(vap, kPhaseText, tag + "_VAP");
    text::put(wat, kPhaseText, tag + (s.phase == 3 ? "_LIQ2" : "_WAT"));
    // Both callers pass exactly 19 words, one for each slot of w.
    int64_t w[19];
    std::transform(words.begin(), words.end(), w, [](int k) { return W(k); });
    int64_t port = -1;
    static const int64_t kZero = 0;
    nuv_flash_build(s.ivar, ieq, innz, one, kZero, s.ncomp, s.complist, s.maxcomp, nsol,
                    solid_ids, s.thermo, s.phase, s.free_water, s.chem_flag, s.chem_rec, port,
                    kZero, s.vol_flag, s.options, kZero, kZero, kZero, kZero, kZero, kZero,
                    kZero, zone_eq_h, zone_eq_v, pre, liq, vap, wat, liq, vap, wat, s.var_names,
                    s.phys_type, s.scale, s.spec_letter, s.port_code, kZero, s.eq_names,
                    s.nz_var, s.nz_eq, w[0], w[1], w[2], w[3], w[4], w[5], w[6], w[7], w[8],
                    w[9], w[10], w[11], w[12], w[13], w[14], w[15], w[16], w[17], w[18],
                    kZoneText, kPhaseText, kPhaseText, kPhaseText, kPhaseText, kPhaseText,
                    kPhaseText, kVarWidth, 1, kVarWidth);
  };

  // 7-8. Zone point equations.
  const bool flashed = SARQ_ISFLASH(s.phase, s.free_water, s.chem_flag) != 0;
  for (int64_t k = 1; k <= npts; ++k) {
    SARQ_HX1_ZONE_IDX(k, s.nss, s.ncomp, s.complist, s.maxcomp, s.phase, s.chem_flag);
    const std::string p = pt(k);
    // last requires k > 1, so a single point is treated only as the first point.
    const bool first = k == 1, last = k == npts && k > 1;
    if (first || last) {
      int64_t e = eqn(p + "Duty");
      b.nz(kA, e, W(134));
      // Only the last point's duty also takes W(29).
      if (last) b.nz(kA, e, W(29));
      e = eqn(p + "TEMPERATURE");
      b.nz(kA, e, W(136));
      b.nz(kA, e, first ? W(31) : W(64));
      e = eqn(p + "PRESSURE");
      b.nz(kA, e, W(137));
      b.nz(kA, e, first ? W(32) : W(65));
      for (int64_t j = 1; j <= nss; ++j) {
        if (n(j) == 0) continue;
        hx1(j);
        zone1(j);
        e = eqn(p + part(j) + "ENTHALPY");
        b.nz(kA, e, W(142));
        b.nz(kA, e, first ? W(39) : W(76));
        e = eqn(p + part(j) + "MOLAR_VOLUME");
        b.nz(kA, e, W(143));
        b.nz(kA, e, first ? W(40) : W(77));
      }
      continue;
    }
    // An interior point: its duty and the links of step 8.
    int64_t e = eqn(p + "Duty");
    b.nz(kA, e, W(134));
    if (Z(1) == 0) {
      if (k == D) {
        point_links(e, 158);
      } else if (k == B) {
        point_links(e, 172);
      } else {
        // zone_opt 1 numbers the points from the other end; with npts 5, point 2 is matched as 4.
        const int64_t kk = s.zone_opt == 1 ? npts - k + 1 : k;
        if (s.side_no == 1) {
          if (kk == Z(8)) b.nz(kA, e, HTXCH_COLD_IDX[65] + Z(8) - 1);
          else if (kk == Z(9)) b.nz(kA, e, HTXCH_COLD_IDX[65] + Z(9) - 1);
        } else {
          if (kk == Z(6)) b.nz(kA, e, HTXCH_HOT_IDX[64] + Z(6) - 1);
          else if (kk == Z(7)) b.nz(kA, e, HTXCH_HOT_IDX[64] + Z(7) - 1);
        }
        if (s.zone_opt == 1) b.nz(kA, e, W(29));
      }
    } else if (D == 0 && B == 0) {
      b.nz(kA, e, W(29));
    } else if (k == D) {
      point_links(e, 158);
    } else if (k == B) {
      point_links(e, 172);
    } else if (k < K) {
      b.nz(kA, e, Pd(K));
    } else if (k == K) {
      if (Q > 0 && Q < k) {
        b.nz(kA, e, Pd(Q));
        b.nz(kA, e, W(29));
      }
    } else if (k > K && k < Q) {
      b.nz(kA, e, Pd(K));
      b.nz(kA, e, Pd(Q));
    } else if (Q > 0 && k > Q) {
      b.nz(kA, e, Pd(Q));
      b.nz(kA, e, W(29));
    } else if (Q == 0) {
      b.nz(kA, e, Pd(K));
      b.nz(kA, e, W(29));
    }
    e = eqn(p + "TEMPERATURE");
    b.nz(kA, e, W(134));
    for (int64_t j = 1; j <= nss; ++j) {
      if (n(j) == 0) continue;
      hx1(j);
      zone1(j);
      for (int w : {142, 39, 36}) b.nz(kA, e, W(w));
    }
    e = eqn(p + "PRESSURE");
    for (int w : {137, 32, 65, 134, 29}) b.nz(kA, e, W(w));
    // Reset for each point, so a point whose substreams are all open passes 0 to its flash.
    zone_eq_h = 0;
    zone_eq_v = 0;
    for (int64_t j = 1; j <= nss; ++j) {
      if (n(j) == 0) continue;
      zone1(j);
      const bool mixed = ss(j) == "MIXED";
      // An open property equation gets its own nonzeros. Otherwise its number is kept in zone_eq_h
      // or zone_eq_v, which the flash build receives; when several substreams are not open, the
      // last one's number is kept.
      const bool open = SARQ_ISFLASH(mixed ? s.phase : -4, s.free_water, s.chem_flag) == 0;
      const auto property = [&](const char* word, int own, int64_t& kept) {
        const int64_t pe = eqn(p + part(j) + word);
        if (!open) {
          kept = pe;
          return;
        }
        b.nz(kA, pe, W(own));
        b.nz(kA, pe, W(136));
        b.nz(kA, pe, W(137));
        for (int64_t i = 1; i <= n(j); ++i) b.nz(kA, pe, W(144) + i - 1);
      };
      property("ENTHALPY", 142, zone_eq_h);
      property("MOLAR_VOLUME", 143, zone_eq_v);
    }
    if (flashed) {
      // Point k's flash variables start at W(151) plus (k-2) blocks of W(152), so point 2 starts
      // at W(151).
      s.ivar = W(151) + (k - 2) * W(152) - 1;
      flash("PT_" + number(k), "PT_" + number(k),
            {135, 136, 137, 138, 139, 140, 145, 145, 145, 146, 147, 148, 149, 150, 42, 43, 46, 47,
             48});
    }
  }

  // 9-10. Dew and bubble point equations and flashes.
  const auto point_eqs = [&](const char* tag, int64_t at, int base, int own_h, int last_word) {
    const std::string t = std::string(tag) + " ";
    int64_t e = eqn(t + "PRESSURE");
    b.nz(kA, e, W(base + 1));
    b.nz(kA, e, W(125) + at - 1);
    zone_eq_h = eqn(t + "ENTHALPY");
    zone_eq_v = eqn(t + "MOLAR_VOLUME");
    // Starts at substream 2; the first substream's properties use the zone_eq_h and zone_eq_v
    // equations created just above.
    for (int64_t j = 2; j <= nss; ++j) {
      if (n(j) == 0) continue;
      zone1(j);
      const std::string sn = ss(j);
      for (int w : {own_h, own_h + 1}) {
        e = eqn(t + sn + (w == own_h ? "_ENTHALPY" : "_MOLAR_VOLUME"));
        b.nz(kA, e, W(w));
        b.nz(kA, e, W(base));
        b.nz(kA, e, W(base + 1));
        for (int64_t i = 1; i <= n(j); ++i) b.nz(kA, e, W(144) + i - 1);
      }
    }
    // The flash's variables are placed from W(last_word) onward.
    s.ivar = W(last_word) - 1;
    const int tr = base + 6;
    flash(tag, tag,
          {135, base, base + 1, base + 2, base + 3, 140, tr, tr, tr, tr + 1, tr + 2, tr + 3,
           tr + 4, tr + 5, 42, 43, 46, 47, 48});
  };
  if (D > 0) point_eqs("DEW", D, 154, 158, 166);
  if (B > 0) point_eqs("BUB", B, 168, 172, 180);

  // 11. Counters back, and the side's prefix.
  s.ieq = ieq;
  s.innz = innz;
  s.skipped += b.skipped();
  // Renames only entries added by this call, and only up to the current limits, so "PT_1_DUTY"
  // becomes the side name, a space and then "PT_1_DUTY", within 65 characters.
  if (s.short_names == 0) {
    const std::string side = text::str(s.side_name, s.side_name_len) + " ";
    const build::Limits lim = build::current_limits();
    for (int64_t v = entry_ivar + 1; v <= s.ivar && v <= lim.vars; ++v) {
      char* at = s.var_names + (v - 1) * kVarWidth;
      text::put(at, kVarWidth, side + text::str(at, kVarWidth));
    }
    for (int64_t e = entry_ieq + 1; e <= s.ieq && e <= lim.eqns; ++e) {
      char* at = s.eq_names + (e - 1) * kVarWidth;
      text::put(at, kVarWidth, side + text::str(at, kVarWidth));
    }
  }
}

}  // namespace kest::htxch

extern "C" void nuv_htxch_build_side_zones(
    int64_t& ivar, int64_t& ieq, int64_t& innz, const int64_t& zone_port, char* abbrev,
    const char* side_name, const int64_t& nss, const int64_t& ss_ids, const int64_t* ncomp,
    const int64_t* complist, const int64_t& maxcomp, int64_t* thermo, const int64_t& phase,
    const int64_t& free_water, const int64_t& chem_flag, const int64_t& chem_rec,
    const int64_t& vol_flag, const int64_t* options, const int64_t& short_names,
    const int64_t& side_no, const int64_t& zone_opt, const int64_t& zones, char* var_names,
    char* spec_letter, int64_t* port_code, int64_t* phys_type, double* scale, char* eq_names,
    int64_t* nz_var, int64_t* nz_eq, int64_t abbrev_len, int64_t side_name_len, int64_t,
    int64_t, int64_t) {
  int64_t iport = 0, ierr = 0;
  // Fields this build does not read are zero or null; iport and ierr are locals whose values are
  // discarded.
  kest::htxch::SideArgs s{.ivar = ivar,
                          .iport = iport,
                          .ieq = ieq,
                          .innz = innz,
                          .abbrev = abbrev,
                          .abbrev_len = abbrev_len,
                          .side_name = side_name,
                          .side_name_len = side_name_len,
                          .out_name = nullptr,
                          .out_name_len = 0,
                          .phase_names = {},
                          .phase_names_len = {},
                          .inlet_names = nullptr,
                          .inlet_names_len = 0,
                          .heat_names = nullptr,
                          .heat_names_len = 0,
                          .net_heat_name = nullptr,
                          .net_heat_name_len = 0,
                          .out_is_port = 0,
                          .sat_name = nullptr,
                          .sat_name_len = 0,
                          .sat_phase_names = {},
                          .nss = nss,
                          .ss_ids = ss_ids,
                          .ncomp = ncomp,
                          .complist = complist,
                          .in_ncomp = nullptr,
                          .in_complist = nullptr,
                          .maxcomp = maxcomp,
                          .thermo = thermo,
                          .phase = phase,
                          .free_water = free_water,
                          .chem_flag = chem_flag,
                          .chem_rec = chem_rec,
                          .vol_flag = vol_flag,
                          .options = options,
                          .short_names = short_names,
                          .sh_sc = 0,
                          .dp_param = 0,
                          .side_no = side_no,
                          .duty_basis = 0,
                          .zone_opt = zone_opt,
                          .zones = zones,
                          .flow_basis = 0,
                          .lower = nullptr,
                          .upper = nullptr,
                          .aux = nullptr,
                          .scale = scale,
                          .nz_var = nz_var,
                          .nz_eq = nz_eq,
                          .var_names = var_names,
                          .eq_names = eq_names,
                          .class_letter = nullptr,
                          .spec_letter = spec_letter,
                          .port_code = port_code,
                          .qualifier = nullptr,
                          .phys_type = phys_type,
                          .ierr = ierr};
  kest::htxch::build_side_zones(s, zone_port);
}
