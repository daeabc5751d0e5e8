// The multi-stream heat exchanger's structure: presets, one exchanger side
// per material stream with its own duty, the outlet temperature connections,
// the heat streams, the duty totals and, with duty intervals, the composite
// curves, interpolated duties, approach temperatures and interval UA; then
// the comparison of the counts with the host's sizing.
#include <algorithm>
#include <string>
#include <vector>

#include "host/htxch_sides.h"
#include "host/wikest.h"
#include "kesttext/fixed_text.h"
#include "models/common/builder.h"
#include "models/common/common.h"
#include "models/heat/htxch_build.h"
#include "models/heat/mheatx.h"

namespace kest::mheatx {
namespace {

using build::Builder;

constexpr build::NzAttr kC = build::kNzC;
constexpr int64_t kShort = 16, kOutWidth = 32, kPhaseWidth = 40, kAbbrevWidth = 32;
// These physical-type codes match the zone builder's: 13 for duties, 31 for temperature
// differences and 50 for UA.
constexpr int64_t kTypeHeat = 13, kTypeTemp = 22, kTypeDiff = 31, kTypeDimless = 44,
                  kTypeUA = 50;

// The stream loop copies W(29), W(123), W(124) and W(64) into Stream right after each stream's
// index call, and later sections read those copies, not W.
int64_t W(int k) { return HTXCH_BOTH_IDX[k]; }
int64_t X(int k) { return MHEATX_IDX[k]; }

std::string num(int64_t k) {
  char digits[8];
  int64_t n = 0;
  // The digit count is clamped to the eight-byte buffer before the string is built.
  NUV_INT2STR(k, digits, n, static_cast<int64_t>(sizeof digits));
  return std::string(digits, static_cast<size_t>(std::clamp<int64_t>(n, 0, 8)));
}

// Element k (from 1) of a list of fixed-width names, trailing blanks dropped.
std::string element(const char* list, int64_t k, int64_t width) {
  // For example, with width 32 and k = 3 the name starts 64 bytes into the list.
  return text::str(list + (k - 1) * width, width);
}

// Per-stream arrays are indexed m - 1. ncomp has ss_dim + 1 words per stream, complist has (ss_dim
// + 1) * maxcomp, options has 100 and thermo has 75; N counts material streams, H heat streams and
// n intervals.
struct Config {
  int64_t N, side_sign;
  const int64_t* outlet_split;
  int64_t H;
  const int64_t* heat_sign;
  int64_t hot_own, cold_own;
  const int64_t* nss;
  const int64_t* ss_ids;
  int64_t ss_dim;
  const int64_t* ncomp;
  const int64_t* complist;
  int64_t maxcomp;
  const int64_t* options;
  int64_t* thermo;
  const int64_t* phase;
  const int64_t* free_water;
  const int64_t* chem_flag;
  const int64_t* chem_rec;
  int64_t zones;
  const int64_t* dp_param;
  int64_t n, reverse_heat;
  const char* stream_names;
  const char* outlet_names;
  const char* heat_names;
  const char* net_heat_names;
  const char* curve_names;
  int64_t stream_len, outlet_len, heat_len, net_len, curve_len;
};

// What the build keeps of each material stream.
struct Stream {
  // Variable positions of stream m, captured while its index words are current.
  int64_t duty = 0, pt_duty = 0, pt_temp = 0, out_temp = 0;
};

// The phase-stream texts, the short and the outlet name of stream m.
struct SideTexts {
  char short_name[kShort];
  char outlet[kOutWidth];
  char phase[6][kPhaseWidth];
};

// Phase code 3 renames entries 1, 2, 4 and 5 to the Liq1/Liq2 and Leq1/Leq2 forms, and -2 renames
// entries 0, 1, 3 and 4. Entries 3..5 always get the outlet prefix.
SideTexts side_texts(const Config& c, int64_t m, int64_t mode) {
  SideTexts t;
  // The short name is cut to 16 characters, or to stream_len if that is smaller.
  const std::string short_name = text::str(c.stream_names + (m - 1) * c.stream_len,
                                           std::min<int64_t>(kShort, c.stream_len));
  const int64_t ph = c.phase[m - 1];
  std::string p[6] = {"Vap", "Liq", "Wat", "Veq", "Leq", "Weq"};
  if (ph == 3) {
    p[1] = "Liq1"; p[2] = "Liq2"; p[4] = "Leq1"; p[5] = "Leq2";
  } else if (ph == -2) {
    p[0] = "Liq1"; p[1] = "Liq2"; p[3] = "Leq1"; p[4] = "Leq2";
  }
  std::string outlet;
  if (mode == 1) {
    outlet = element(c.outlet_names, m, c.outlet_len);
    // Without an outlet split, the given outlet name prefixes the first three suffixes.
    for (int i = 0; i < 3; ++i) p[i] = outlet + " " + p[i];
  } else {
    outlet = short_name + "_Outlet";
    // With a split, the two outlet names come from elements m and N + m, e.g. N = 4, m = 2 takes 2
    // and 6. Phase -2, or 0 without free water, places them in entries 0 and 1 and leaves entry 2
    // as its suffix.
    if (ph == -2 || (ph == 0 && c.free_water[m - 1] == 0)) {
      p[0] = element(c.outlet_names, m, c.outlet_len);
      p[1] = element(c.outlet_names, c.N + m, c.outlet_len);
    } else {
      p[0] = outlet + " " + p[0];
      p[1] = element(c.outlet_names, m, c.outlet_len);
      p[2] = element(c.outlet_names, c.N + m, c.outlet_len);
    }
  }
  for (int i = 3; i < 6; ++i) p[i] = outlet + " " + p[i];
  text::put(t.short_name, kShort, short_name);
  text::put(t.outlet, kOutWidth, outlet);
  for (int i = 0; i < 6; ++i) text::put(t.phase[i], kPhaseWidth, p[i]);
  return t;
}

// The structure; the writes skipped outside the block.
int64_t build(const Config& c, const build::Arrays& a, const build::Limits& lim, int64_t& ieq,
              int64_t& innz, int64_t& ierr) {
  int64_t nvar_unused = 0;
  // Variables are not counted by this builder: it gets a local counter, and positions come from
  // the index calls and the side builder.
  Builder b(a, lim, nvar_unused, ieq, innz);
  // 1. Presets (solve scales are left alone).
  b.preset('N');
  // The counters are zeroed after the preset, so equation and nonzero counts start from zero.
  ieq = 0;
  innz = 0;
  // pos runs through the index calls for all streams, and iport numbers ports across material
  // sides and heat streams.
  int64_t pos = 0, iport = 0, skipped = 0;

  // Negative counts are treated as zero, and n intervals have P = n + 1 points.
  const int64_t N = std::max<int64_t>(c.N, 0), H = std::max<int64_t>(c.H, 0);
  const int64_t n = std::max<int64_t>(c.n, 0), P = n + 1;
  // Slot 0 stays unused so stream m can be read as streams[m].
  std::vector<Stream> streams(static_cast<size_t>(N) + 1);
  // The buffer holds at least one abbreviation even when maxcomp is 0.
  std::vector<char> abbrev(static_cast<size_t>(std::max<int64_t>(c.maxcomp, 1) * kAbbrevWidth),
                           ' ');
  char sat_name[kShort];
  char sat_phase[3][kPhaseWidth];
  text::put(sat_name, kShort, "");
  for (auto& s : sat_phase) text::put(s, kPhaseWidth, "   ");
  const int64_t zero_words[2] = {0, 0};
  const int64_t rows = c.ss_dim + 1;

  // 2. The material streams, each one side and its duty.
  for (int64_t m = 1; m <= N; ++m) {
    const size_t i = static_cast<size_t>(m - 1);
    // For example, with ss_dim 1, maxcomp 10 and m = 3, the slices start at ncomp + 4, complist +
    // 40, options + 200 and thermo + 150.
    const int64_t* ncomp = c.ncomp + (m - 1) * rows;
    const int64_t* complist = c.complist + (m - 1) * rows * c.maxcomp;
    const int64_t* options = c.options + (m - 1) * kOptionWords;
    int64_t* thermo = c.thermo + (m - 1) * kThermoWords;
    // ivar keeps the position from before the index call for this stream.
    int64_t ivar = pos;
    SARQ_MHEATXIDX(pos, c.nss[i], c.ss_ids[i], ncomp, complist, c.maxcomp, options, thermo,
                   c.phase[i], c.free_water[i], c.chem_flag[i], c.chem_rec[i], c.zones,
                   c.dp_param[i]);
    Stream& st = streams[static_cast<size_t>(m)];
    st.duty = W(29);
    st.pt_duty = W(123);
    st.pt_temp = W(124);
    // Stream m is built as mode 2 when it has an outlet split, otherwise mode 1; the mode also
    // sets out_is_port.
    const int64_t mode = c.outlet_split[i] != 0 ? 2 : 1;
    SideTexts t = side_texts(c, m, mode);
    // Each side gets the same fixed choices (side 1, duty basis 1, zone option 1, volume flag 1)
    // and zero inlet component counts from zero_words.
    htxch::SideArgs sa{.ivar = ivar,
                       .iport = iport,
                       .ieq = ieq,
                       .innz = innz,
                       .abbrev = abbrev.data(),
                       .abbrev_len = kAbbrevWidth,
                       .side_name = t.short_name,
                       .side_name_len = kShort,
                       .out_name = t.outlet,
                       .out_name_len = kOutWidth,
                       .phase_names = {t.phase[0], t.phase[1], t.phase[2], t.phase[3],
                                       t.phase[4], t.phase[5]},
                       .phase_names_len = {kPhaseWidth, kPhaseWidth, kPhaseWidth, kPhaseWidth,
                                           kPhaseWidth, kPhaseWidth},
                       .inlet_names = c.stream_names + (m - 1) * c.stream_len,
                       .inlet_names_len = c.stream_len,
                       .heat_names = c.heat_names + (m - 1) * c.heat_len,
                       .heat_names_len = c.heat_len,
                       .net_heat_name = c.net_heat_names + (m - 1) * c.net_len,
                       .net_heat_name_len = c.net_len,
                       .out_is_port = mode,
                       .sat_name = sat_name,
                       .sat_name_len = kShort,
                       .sat_phase_names = {sat_phase[0], sat_phase[1], sat_phase[2]},
                       .nss = c.nss[i],
                       .ss_ids = c.ss_ids[i],
                       .ncomp = ncomp,
                       .complist = complist,
                       .in_ncomp = &zero_words[0],
                       .in_complist = &zero_words[1],
                       .maxcomp = c.maxcomp,
                       .thermo = thermo,
                       .phase = c.phase[i],
                       .free_water = c.free_water[i],
                       .chem_flag = c.chem_flag[i],
                       .chem_rec = c.chem_rec[i],
                       .vol_flag = 1,
                       .options = options,
                       .short_names = 0,
                       .sh_sc = 0,
                       .dp_param = c.dp_param[i],
                       .side_no = 1,
                       .duty_basis = 1,
                       .zone_opt = 1,
                       .zones = c.zones,
                       .flow_basis = 0,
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
    htxch::build_side(sa);
    // Writes the side builder skipped are added to this builder's own count in the return value.
    skipped += sa.skipped;
    const std::string short_name = text::str(t.short_name, kShort);
    const std::string outlet = text::str(t.outlet, kOutWidth);
    b.name_variable(st.duty, short_name + "_DUTY", kTypeHeat);
    st.out_temp = W(64);
    // Every outlet temperature after the first is tied to stream 1's, so N streams give N - 1
    // connection equations.
    if (m >= 2)
      b.equation(outlet + "_TEMP_CXN", kC, {st.out_temp, streams[1].out_temp});
  }

  // 3. The exchanger's own positions.
  SARQ_MHEATXIDX1(pos, c.N, c.H, c.n);

  // 4. Heat streams: one heat port each, after every material port.
  bool ports_ok = true;
  for (int64_t k = 1; k <= H; ++k) {
    const int64_t v = X(1) + k - 1;
    b.name_variable(v, element(c.heat_names, k, c.heat_len) + " HEAT", kTypeHeat);
    // The port code is 201 plus the running port count, which then advances by one per heat
    // stream.
    const int64_t code = 201 + iport;
    ++iport;
    // After the first failed class check no further check is made, but every port is still
    // assigned.
    if (ports_ok) ports_ok = htxch::ports_in_class("nuv_mheatx_build", {{code, 1}}, ierr);
    b.port(v, code);
  }

  // 5. Duty totals and leakage.
  const auto duty_eq = [&](const char* name, int64_t total, int64_t sign) {
    const int64_t e = b.equation(name);
    b.nz(kC, e, total);
    for (int64_t k = 1; k <= H; ++k)
      if (c.heat_sign[k - 1] == sign) b.nz(kC, e, X(1) + k - 1);
    if (c.side_sign == sign)
      for (int64_t m = 1; m <= N; ++m) b.nz(kC, e, streams[static_cast<size_t>(m)].duty);
  };
  b.name_variable(X(3), "HOT DUTY", kTypeHeat);
  b.spec(X(3), 'B');
  duty_eq("Hot Duty", X(3), 1);
  b.name_variable(X(2), "COLD_DUTY", kTypeHeat);
  b.spec(X(2), 'B');
  duty_eq("Cold Duty", X(2), -1);
  b.name_variable(X(4), "LEAK_DUTY", kTypeHeat);
  b.name_variable(X(5), "FRAC_LEAK", kTypeDimless);
  // With side_sign 1 the leakage equation uses the cold total, otherwise the hot one.
  b.equation("Duty Leakage", kC, {X(5), X(4), c.side_sign == 1 ? X(2) : X(3)});
  b.equation("Overall Energy Balance", kC, {X(3), X(2), X(4)});

  // The curve section is built only for n >= 1; with n = 0 the build stops after the energy
  // balance.
  if (n >= 1) {
    // Positions of the curve section.
    const auto hot_t = [&](int64_t k) { return X(16) + k - 1; };
    const auto cold_t = [&](int64_t k) { return X(17) + k - 1; };
    const auto appr = [&](int64_t k) { return X(18) + k - 1; };
    // Each heat stream has 2P words from X(11), its P duties then its P temperatures; for example,
    // with P = 4 and h = 2 the duties are X(11) + 8..11 and the temperatures X(11) + 12..15.
    const auto curve_duty = [&](int64_t h, int64_t i) { return X(11) + (h - 1) * 2 * P + i - 1; };
    const auto curve_temp = [&](int64_t h, int64_t i) { return curve_duty(h, i) + P; };
    // Only interior points k = 2..P-1 have slots, P - 2 per stream; for example, P = 5, s = 2, k =
    // 2 gives X(w) + 3.
    const auto family = [&](int w, int64_t s, int64_t k) {
      return X(w) + (s - 1) * (P - 2) + (k - 2);
    };
    const auto own_duty = [&](int64_t m, int64_t j) {
      return streams[static_cast<size_t>(m)].pt_duty + j - 1;
    };
    const auto own_temp = [&](int64_t m, int64_t j) {
      return streams[static_cast<size_t>(m)].pt_temp + j - 1;
    };
    const auto reversed = [&](int64_t h) {
      // A heat stream is read end-to-start only when reverse_heat is 1 and its sign differs from
      // the material side's.
      return c.reverse_heat == 1 && c.heat_sign[h - 1] != c.side_sign;
    };

    // 7. Overall figures.
    b.name_variable(X(7), "Min Appr Temp", kTypeDiff);
    {
      const int64_t e = b.equation("MIN APPR TEMP");
      b.nz(kC, e, X(7));
      // The minimum approach equation lists all P point approach temperatures.
      for (int64_t k = 1; k <= P; ++k) b.nz(kC, e, appr(k));
    }
    b.name_variable(X(8), "LMTD", kTypeDiff);
    b.equation("LMTD", kC, {X(8), X(6), X(3), X(2)});
    b.name_variable(X(6), "UA", kTypeUA);
    // The exchanger UA is linked to the cumulative UA of the last interval, X(21) + n - 1.
    b.equation("UA", kC, {X(6), X(21) + n - 1});
    b.name_variable(X(9), "Hot NTU", kTypeDimless);
    // Each NTU uses the UA, that side's total duty and the side's temperatures at points 1 and P.
    b.equation("Hot NTU", kC, {X(9), X(6), X(3), hot_t(1), hot_t(P)});
    b.name_variable(X(10), "Cold NTU", kTypeDimless);
    b.equation("Cold NTU", kC, {X(10), X(6), X(2), cold_t(1), cold_t(P)});

    // 8. Heat-stream curves: one plain port per stream for its 2P points.
    for (int64_t h = 1; h <= H; ++h) {
      // The port count advances before use, so each curve port follows the heat ports; all 2P
      // points of the stream share it.
      ++iport;
      if (ports_ok) ports_ok = htxch::ports_in_class("nuv_mheatx_build", {{iport, 2}}, ierr);
      const std::string curve = element(c.curve_names, h, c.curve_len);
      for (int64_t i = 1; i <= P; ++i) {
        b.name_variable(curve_duty(h, i), curve + " PT_" + num(i) + "_Duty", kTypeHeat);
        b.port(curve_duty(h, i), iport);
      }
      for (int64_t i = 1; i <= P; ++i) {
        b.name_variable(curve_temp(h, i), curve + " PT_" + num(i) + "_Temp", kTypeTemp);
        b.port(curve_temp(h, i), iport);
      }
    }

    // 9. Interpolated duties at the interior points.
    const auto tail = [&](int64_t e, auto duty, auto temp) {
      // Every duty and temperature pair of a curve, j = 1..P, is appended to the equation.
      for (int64_t j = 1; j <= P; ++j) {
        b.nz(kC, e, duty(j));
        b.nz(kC, e, temp(j));
      }
    };
    for (int64_t m = 1; m <= N; ++m) {
      const std::string stream = element(c.stream_names, m, c.stream_len);
      for (int64_t k = 2; k <= P - 1; ++k)
        b.name_variable(family(12, m, k), stream + " INTERP_PT_" + num(k) + "_DUTY", kTypeHeat);
    }
    for (int64_t m = 1; m <= N; ++m) {
      const std::string stream = element(c.stream_names, m, c.stream_len);
      for (int64_t k = 2; k <= P - 1; ++k) {
        const int64_t e = b.equation(stream + " INTERP_PT_" + num(k) + "_DUTY");
        b.nz(kC, e, family(12, m, k));
        // When the material side supplies its own points, each interior duty links only the
        // stream's own duty at k; otherwise it links the side's composite temperature at k and all
        // of the stream's points.
        const bool own = (c.side_sign == 1 && c.hot_own == 1) ||
                         (c.side_sign == -1 && c.cold_own == 1);
        if (own) {
          b.nz(kC, e, own_duty(m, k));
          continue;
        }
        b.nz(kC, e, c.side_sign == 1 ? hot_t(k) : cold_t(k));
        tail(e, [&](int64_t j) { return own_duty(m, j); },
             [&](int64_t j) { return own_temp(m, j); });
      }
    }
    for (int64_t h = 1; h <= H; ++h) {
      const std::string curve = element(c.curve_names, h, c.curve_len);
      for (int64_t k = 2; k <= P - 1; ++k)
        b.name_variable(family(14, h, k), curve + " INTERP_PT_" + num(k) + "_DUTY", kTypeHeat);
    }
    for (int64_t h = 1; h <= H; ++h) {
      const std::string curve = element(c.curve_names, h, c.curve_len);
      const int64_t sign = c.heat_sign[h - 1];
      for (int64_t k = 2; k <= P - 1; ++k) {
        const int64_t e = b.equation(curve + " INTERP_PT_" + num(k) + "_DUTY");
        b.nz(kC, e, family(14, h, k));
        if ((sign == 1 && c.hot_own == 1) || (sign == -1 && c.cold_own == 1)) {
          // A reversed curve is read from the far end, e.g. P = 5, k = 2 uses point 4.
          b.nz(kC, e, curve_duty(h, reversed(h) ? P + 1 - k : k));
          continue;
        }
        b.nz(kC, e, sign == 1 ? hot_t(k) : cold_t(k));
        tail(e, [&](int64_t j) { return curve_duty(h, j); },
             [&](int64_t j) { return curve_temp(h, j); });
      }
    }
    for (int64_t m = 1; m <= N; ++m) {
      const std::string stream = element(c.stream_names, m, c.stream_len);
      for (int64_t k = 2; k <= P - 1; ++k)
        b.name_variable(family(13, m, k), stream + " INTERP_BOUND_PT_" + num(k) + "_DUTY",
                        kTypeHeat);
    }
    for (int64_t m = 1; m <= N; ++m) {
      const std::string stream = element(c.stream_names, m, c.stream_len);
      for (int64_t k = 2; k <= P - 1; ++k)
        b.equation(stream + " INTERP_BOUND_PT_" + num(k) + "_DUTY", kC,
                   {family(13, m, k), family(12, m, k), own_duty(m, P)});
    }
    for (int64_t h = 1; h <= H; ++h) {
      const std::string curve = element(c.curve_names, h, c.curve_len);
      for (int64_t k = 2; k <= P - 1; ++k)
        b.name_variable(family(15, h, k), curve + " INTERP_BOUND_PT_" + num(k) + "_DUTY",
                        kTypeHeat);
    }
    for (int64_t h = 1; h <= H; ++h) {
      const std::string curve = element(c.curve_names, h, c.curve_len);
      for (int64_t k = 2; k <= P - 1; ++k)
        b.equation(curve + " INTERP_BOUND_PT_" + num(k) + "_DUTY", kC,
                   {family(15, h, k), family(14, h, k), curve_duty(h, P)});
    }

    // 10. Composite temperatures, hot side then cold side.
    const auto composite = [&](const std::string& tag, int64_t sign, int64_t own,
                               int64_t total, auto temp) {
      // With own points, each composite temperature copies material stream 1's point, or else the
      // first heat stream of that sign; if neither exists the equation holds only the composite
      // temperature.
      for (int64_t k = 1; k <= P; ++k)
        b.name_variable(temp(k), tag + "_PT_" + num(k) + "_Temp", kTypeTemp);
      const bool material = c.side_sign == sign;
      if (own == 1) {
        int64_t first_heat = 0;
        for (int64_t h = 1; h <= H && first_heat == 0; ++h)
          if (c.heat_sign[h - 1] == sign) first_heat = h;
        for (int64_t k = 1; k <= P; ++k) {
          const int64_t e = b.equation(tag + "_PT_" + num(k) + "_TEMP");
          b.nz(kC, e, temp(k));
          if (material) b.nz(kC, e, own_temp(1, k));
          else if (first_heat > 0)
            b.nz(kC, e, curve_temp(first_heat, c.reverse_heat == 1 ? P + 1 - k : k));
        }
        return;
      }
      // Only heat-supplied sides swap ends, so material points are never read reversed.
      const bool swap = !material && c.reverse_heat == 1;
      const auto end = [&](int64_t k, int64_t point) {
        const int64_t e = b.equation(tag + "_PT_" + num(k) + "_TEMP");
        b.nz(kC, e, temp(k));
        if (material)
          for (int64_t m = 1; m <= N; ++m) b.nz(kC, e, own_temp(m, point));
        for (int64_t h = 1; h <= H; ++h)
          if (c.heat_sign[h - 1] == sign) b.nz(kC, e, curve_temp(h, point));
      };
      // End points link every contributor's temperature at that end; interior points link the
      // side's total and each contributor's bounded duty.
      end(1, swap ? P : 1);
      for (int64_t k = 2; k <= P - 1; ++k) {
        const int64_t e = b.equation(tag + "_PT_" + num(k) + "_TEMP");
        b.nz(kC, e, total);
        if (material)
          for (int64_t m = 1; m <= N; ++m) b.nz(kC, e, family(13, m, k));
        for (int64_t h = 1; h <= H; ++h)
          if (c.heat_sign[h - 1] == sign) b.nz(kC, e, family(15, h, k));
      }
      end(P, swap ? 1 : P);
    };
    composite("HOT", 1, c.hot_own, X(3), hot_t);
    composite("COLD", -1, c.cold_own, X(2), cold_t);

    // 11. Points and intervals.
    const auto at = [&](int w, int64_t k) { return X(w) + k - 1; };
    for (int64_t k = 1; k <= P; ++k)
      b.name_variable(appr(k), "PT_" + num(k - 1) + "_APPR_TEMP", kTypeDiff);
    // Each point's approach temperature links the hot and cold composite temperatures at the same
    // point.
    for (int64_t k = 1; k <= P; ++k)
      b.equation("PT_" + num(k) + "_APPR_TEMP", kC, {appr(k), hot_t(k), cold_t(k)});
    for (int64_t k = 1; k <= n; ++k) b.name_variable(at(19, k), "PT_" + num(k) + "_LMTD", kTypeDiff);
    for (int64_t k = 1; k <= n; ++k)
      b.equation("PT_" + num(k) + "_LMTD", kC, {at(19, k), appr(k + 1), appr(k)});
    for (int64_t k = 1; k <= n; ++k)
      b.name_variable(at(20, k), "PT_" + num(k) + "_INC_UA", kTypeUA);
    for (int64_t k = 1; k <= n; ++k)
      b.equation("PT_" + num(k) + "_INC_UA", kC, {at(20, k), at(19, k), at(22, k)});
    for (int64_t k = 1; k <= n; ++k) b.name_variable(at(21, k), "PT_" + num(k) + "_UA", kTypeUA);
    for (int64_t k = 1; k <= n; ++k) {
      // Cumulative UA: interval k adds its increment to interval k - 1's, and the first has no
      // predecessor.
      const int64_t e = b.equation("PT_" + num(k) + "_UA", kC, {at(21, k), at(20, k)});
      if (k > 1) b.nz(kC, e, at(21, k - 1));
    }
    for (int64_t k = 1; k <= n; ++k)
      b.name_variable(at(22, k), "PT_" + num(k) + "_INC_DUTY", kTypeHeat);
    for (int64_t k = 1; k <= n; ++k)
      b.equation("PT_" + num(k) + "_INC_DUTY", kC, {at(22, k), X(3), X(2)});
    for (int64_t k = 1; k <= n; ++k)
      b.name_variable(at(23, k), "PT_" + num(k) + "_Duty", kTypeHeat);
    for (int64_t k = 1; k <= n; ++k) {
      // Cumulative duties are built the same way as cumulative UA.
      const int64_t e = b.equation("PT_" + num(k) + "_DUTY", kC, {at(23, k), at(22, k)});
      if (k > 1) b.nz(kC, e, at(23, k - 1));
    }
  }
  // The return value is the side builders' skipped writes plus this builder's.
  return skipped + b.skipped();
}

}  // namespace
}  // namespace kest::mheatx

extern "C" void nuv_mheatx_build(
    const int64_t& nstream, const int64_t& side_sign, const int64_t* outlet_split,
    const int64_t& nheat, const int64_t* heat_sign, const int64_t& hot_own_points,
    const int64_t& cold_own_points, const int64_t* nss, const int64_t* ss_ids,
    const int64_t& ss_dim, const int64_t* ncomp, const int64_t* complist,
    const int64_t& maxcomp, const int64_t* options, int64_t* thermo, const int64_t* phase,
    const int64_t* free_water, const int64_t* chem_flag, const int64_t* chem_rec,
    const int64_t& zones, const int64_t* dp_param, const int64_t& nint,
    const int64_t& reverse_heat, const char* stream_names, const char* outlet_names,
    const char* heat_names, const char* net_heat_names, const char* curve_names,
    const int64_t& nvar, const int64_t& neqn, const int64_t& nnz, double* init, double* lower,
    double* upper, double* aux, double* scales, int64_t* nz_var, int64_t* nz_eq,
    char* var_names, char* eq_names, char* class_letters, char* spec_letters,
    int64_t* port_codes, char* qualifiers, int64_t* phys_types, const int64_t&,
    const int64_t& err_unit, int64_t& ierr, int64_t stream_names_len, int64_t outlet_names_len,
    int64_t heat_names_len, int64_t net_heat_names_len, int64_t curve_names_len, int64_t,
    int64_t, int64_t, int64_t, int64_t) {
  using namespace kest;
  // The initialiser is positional, so its order must match the Config fields.
  const mheatx::Config c{nstream,          side_sign,       outlet_split,
                         nheat,            heat_sign,       hot_own_points,
                         cold_own_points,  nss,             ss_ids,
                         ss_dim,           ncomp,           complist,
                         maxcomp,          options,         thermo,
                         phase,            free_water,      chem_flag,
                         chem_rec,         zones,           dp_param,
                         nint,             reverse_heat,    stream_names,
                         outlet_names,     heat_names,      net_heat_names,
                         curve_names,      stream_names_len, outlet_names_len,
                         heat_names_len,   net_heat_names_len, curve_names_len};
  const build::Arrays a{init,         lower,        upper,      aux,        scales,
                        nz_var,       nz_eq,        var_names,  eq_names,   class_letters,
                        spec_letters, port_codes,   qualifiers, phys_types};
  const build::Limits lim{nvar, neqn, nnz};
  int64_t ieq = 0, innz = 0;
  const int64_t skipped = mheatx::build(c, a, lim, ieq, innz, ierr);
  // 12. Count check: variables are placed by the host and not compared.
  int64_t v = nvar;
  // The check uses a fresh builder over the same arrays, seeded with nvar and the counts the build
  // left; variables are excluded from the comparison.
  build::Builder counted(a, lim, v, ieq, innz);
  build::CheckOptions options_check;
  options_check.unit = err_unit;
  options_check.debug_word = 62;
  options_check.compare_vars = false;
  const build::Counts expected{nvar, neqn, nnz};
  const bool fine = build::self_check(counted, expected, options_check, ierr);
  // A count check that passes while writes were skipped still raises ierr, through the mismatch
  // box.
  if (fine && skipped > 0) {
    // Writes outside the block with the counts right: reported as a mismatch.
    build::mismatch_box(err_unit, {nvar, ieq, innz}, expected, options_check.box);
    ++ierr;
  }
}
