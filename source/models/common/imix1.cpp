#include "models/common/imix1.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "host/wikest.h"
#include "kesttext/fixed_text.h"
#include "models/common/builder.h"
#include "models/common/common.h"
#include "models/common/stream_vars.h"
#include "models/flash/flash.h"

namespace {

using kest::build::Builder;
using kest::build::NzAttr;

// Attribute words of the mixer's non-zeroes.
constexpr NzAttr kA{-1, -1, 1, 0};  // flows, temperatures and pressures
constexpr NzAttr kB{0, 0, 1, 0};    // plain terms
constexpr NzAttr kC{0, -1, 1, 0};   // the quantity an equation defines

constexpr int64_t kInletNameWidth = 32;
constexpr int64_t kAbbrWidth = 32;
constexpr int64_t kAbbrEqnWidth = 12;   // abbreviations as they enter equation names
constexpr int64_t kSubstreamWidth = 8;  // substream names as asked for here
constexpr int64_t kNameWidth = 65;
constexpr int64_t kPhaseNameWidth = 12;
constexpr std::string_view kSection = "Inlet";

int64_t idx(int w) { return IMIX1_IDX[w]; }

void select(int64_t k, int64_t s) { SARQ_IMIX1IDX1(k, s); }

// A term of an equation. A layout word of 0 (a variable the host has no
// position for) records nothing: the count then falls short and the block's
// self-check reports it.
void term(Builder& b, const NzAttr& attr, int64_t e, int64_t v) {
  if (v > 0) b.nz(attr, e, v);
}

// The component table: rows are substreams (plus the solid row), columns the
// inlets and then the mixed stream.
struct Table {
  int64_t rows, max_comp;
  const int64_t* ncomp;
  const int64_t* comp_ids;

  int64_t count(int64_t s, int64_t m) const { return ncomp[(s - 1) + (m - 1) * rows]; }
  const int64_t* count_column(int64_t m) const { return ncomp + (m - 1) * rows; }
  const int64_t* id_column(int64_t m) const { return comp_ids + (m - 1) * rows * max_comp; }
  // Identifiers of substream s in stream m.
  const int64_t* ids(int64_t s, int64_t m) const { return id_column(m) + (s - 1) * max_comp; }
};

// The six phase names of the inlet flash, in the order the flash builder
// takes them: liquid, vapour, water, then the same three phases.
std::array<std::string, 6> phase_names(int64_t phase) {
  std::array<std::string_view, 6> n;
  if (phase == 3)
    n = {"Inlet_Liq1", "Inlet_Vap", "Inlet_Liq2", "Inlet_Leq1", "Inlet_Veq", "Inlet_Leq2"};
  else if (phase == -2)
    n = {"Inlet_Liq2", "Inlet_Liq1", "Inlet_Wat", "Inlet_Leq2", "Inlet_Leq1", "Inlet_Weq"};
  else
    n = {"Inlet_Liq", "Inlet_Vap", "Inlet_Wat", "Inlet_Leq", "Inlet_Veq", "Inlet_Weq"};
  std::array<std::string, 6> out;
  for (std::size_t i = 0; i < n.size(); ++i) out[i] = kest::text::fit(n[i], kPhaseNameWidth);
  return out;
}

}  // namespace

extern "C" void nuv_imix1_build(
    int64_t& nvar, int64_t& neqn, int64_t& nnz, const int64_t* layout, const int64_t& nsub,
    const int64_t& strm_class, const int64_t& solid_flag, const int64_t* ncomp,
    const int64_t* comp_ids, const int64_t& max_comp, int64_t* thermo_rec,
    const int64_t* options, const char* inlet_names, char* abbr_area, int64_t& port_count,
    char* var_names, int64_t* var_types, double* var_init, char* spec_letters,
    int64_t* port_codes, char* eqn_names, int64_t* nz_vars, int64_t* nz_eqns,
    int64_t& abbr_status, int64_t /*inlet_names_len*/, int64_t /*abbr_area_len*/,
    int64_t /*var_names_len*/, int64_t /*spec_letters_len*/, int64_t /*eqn_names_len*/) {
  auto opt = [&](int k) { return options[k - 1]; };
  if (opt(21) == 0) return;

  // ---- set-up
  const int64_t phase = opt(22), water_comp = opt(23), chem_flag = opt(24), chem_id = opt(25);
  const int64_t inlets = std::max<int64_t>(opt(28), 0);
  const bool named = opt(31) != 0;
  const int64_t mixed = inlets + 1;  // column of the mixed stream
  const int64_t rows = std::max<int64_t>(nsub, 0) + (solid_flag == 1 ? 1 : 0);
  const Table t{rows, max_comp, ncomp, comp_ids};
  int64_t nsolid = solid_flag == 1 ? std::max<int64_t>(t.count(nsub + 1, mixed), 0) : 0;
  int64_t h_eqn = 0, v_eqn = 0;

  SARQ_IMIX1IDX(nvar, layout, options, nsub, strm_class, solid_flag, ncomp, comp_ids, max_comp);

  kest::build::Arrays arrays{};
  arrays.var_names = var_names;
  arrays.var_types = var_types;
  arrays.init = var_init;
  arrays.spec_letters = spec_letters;
  arrays.port_codes = port_codes;
  arrays.eqn_names = eqn_names;
  arrays.nz_vars = nz_vars;
  arrays.nz_eqns = nz_eqns;
  int64_t e_count = neqn, nz_count = nnz;
  Builder b(arrays, kest::build::current_limits(), nvar, e_count, nz_count);

  // The name of inlet k in two forms: as the variables' prefix, and as the
  // pressure equations write it (a two-column number when unnamed).
  auto inlet_name = [&](int64_t k) {
    if (named) return std::string(kest::text::view(inlet_names + (k - 1) * kInletNameWidth,
                                                   kInletNameWidth));
    char digits[8];
    int64_t width = 0;
    NUV_INT2STR(k, digits, width, sizeof digits);
    return std::string(kSection) + " " + std::string(kest::text::view(digits, sizeof digits));
  };
  auto pressure_name = [&](int64_t k) {
    if (named) return inlet_name(k);
    return std::string(kSection) + kest::text::int_field(k, 2);
  };

  // ---- the inlets' variables
  const int64_t one = 1, off = 0;
  for (int64_t k = 1; k <= inlets; ++k) {
    select(k, 1);
    const std::string name = inlet_name(k);
    const std::string prefix = kest::text::fit(name, kInletNameWidth);
    int64_t v = idx(2) - 1;
    nuv_stream_vars(nsub, one, strm_class, prefix.data(), t.count_column(k), t.id_column(k),
                    max_comp, off, off, v, var_names, var_types, kInletNameWidth, kNameWidth);

    const int64_t code = kest::build::material_inlet(++port_count);
    for (int64_t p = std::max<int64_t>(idx(2), 1); p < idx(8); ++p) {
      b.spec(p, 'N');
      b.port(p, code);
    }
    b.name_variable(idx(8), name + (named ? " PDrop" : " DP"), kest::build::kTypePressureDrop);
    if (k == 1) b.spec(idx(8), 'N');
  }
  int64_t last = inlets > 0 ? idx(8) : nvar;
  if (inlets > 1) {
    b.name_variable(idx(35), "Min Inlet Pres", kest::build::kTypePressure);
    b.name_variable(idx(36), std::string(kSection) + " PDrop", kest::build::kTypePressureDrop);
    last = idx(36);
  }
  nvar = last;

  // ---- the mixing equations, per substream
  for (int64_t s = 1; s <= nsub; ++s) {
    char ss_buf[kSubstreamWidth];
    SARQ_INQ_SSNAME(strm_class, s, ss_buf, kSubstreamWidth);
    const std::string_view ss_name = kest::text::view(ss_buf, kSubstreamWidth);
    const bool is_mixed = ss_name == "MIXED";
    const int64_t flash_code = is_mixed ? phase : -4;
    const std::string prefix =
        is_mixed ? std::string("Inlet_") : "Inlet_" + std::string(ss_name) + "_";

    const int64_t cm = t.count(s, mixed);
    const int64_t* mixed_ids = t.ids(s, mixed);
    std::string local_area;
    char* area = abbr_area;
    if (area == nullptr) {
      local_area.assign(static_cast<std::size_t>(std::max<int64_t>(cm, 1) * kAbbrWidth), ' ');
      area = local_area.data();
    }
    SARQ_COMPABBR(cm, mixed_ids, area, abbr_status, kAbbrWidth);
    select(0, s);

    int64_t e = b.equation(prefix + "MOLE_RATE");
    term(b, kA, e, idx(29));
    for (int64_t m = 1; m <= inlets; ++m) {
      if (t.count(s, m) <= 0) continue;
      select(m, s);
      term(b, kA, e, idx(2));
    }

    if (s > 1) {
      e = b.equation(prefix + "TEMPERATURE");
      term(b, kA, e, idx(10));
      term(b, kA, e, idx(30));
      e = b.equation(prefix + "PRESSURE");
      term(b, kA, e, idx(11));
      term(b, kA, e, idx(31));
    }

    // Enthalpy and molar volume of the mixed substream; a flashed substream
    // leaves them to the flash, which adds its terms to these equations.
    const bool flashed = (SARQ_ISFLASH(flash_code, water_comp, chem_flag) & 1) != 0;
    const auto property = [&](std::string_view quantity, int w) {
      const int64_t eq = b.equation(prefix + std::string(quantity));
      if (!flashed) {
        term(b, kB, eq, idx(30));
        term(b, kB, eq, idx(31));
        term(b, kC, eq, idx(w));
        for (int64_t j = 0; j < cm; ++j) term(b, kB, eq, idx(34) + j);
      }
      return eq;
    };
    e = property("ENTHALPY", 32);
    if (is_mixed) h_eqn = e;
    e = property("MOLAR_VOLUME", 33);
    if (is_mixed) v_eqn = e;

    // One balance per mixed component, over the inlets that carry it.
    for (int64_t c = 1; c <= cm; ++c) {
      const std::string_view abbr = kest::text::view(area + (c - 1) * kAbbrWidth, kAbbrEqnWidth);
      e = b.equation(prefix + std::string(abbr));
      term(b, kB, e, idx(29));
      term(b, kB, e, idx(34) + c - 1);
      for (int64_t m = 1; m <= inlets; ++m) {
        const int64_t n = t.count(s, m);
        if (n <= 0) continue;
        select(m, s);
        const int64_t* ids = t.ids(s, m);
        for (int64_t q = 1; q <= n; ++q) {
          if (ids[q - 1] != mixed_ids[c - 1]) continue;
          term(b, kB, e, idx(2));
          term(b, kB, e, idx(7) + q - 1);
        }
      }
    }
  }

  // ---- balances
  int64_t e = b.equation(std::string(kSection) + " Enthalpy balance");
  for (int64_t s = 1; s <= nsub; ++s) {
    select(0, s);
    term(b, kB, e, idx(29));
    term(b, kB, e, idx(32));
    for (int64_t m = 1; m <= inlets; ++m) {
      if (t.count(s, m) <= 0) continue;
      select(m, s);
      term(b, kB, e, idx(2));
      term(b, kB, e, idx(5));
    }
  }
  // Word 31 stays at the last mixed substream selected above.
  for (int64_t l = 1; l <= inlets; ++l) {
    e = b.equation(pressure_name(l) + " PRESSURE");
    select(l, 1);
    term(b, kA, e, idx(4));
    term(b, kA, e, idx(8));
    term(b, kA, e, idx(31));
  }
  if (inlets > 1) {
    e = b.equation("Minimum Inlet Pressure");
    term(b, kC, e, idx(35));
    for (int64_t l = 1; l <= inlets; ++l) {
      select(l, 1);
      term(b, kA, e, idx(4));
    }
    e = b.equation("Pressure balance");
    term(b, kB, e, idx(11));
    term(b, kB, e, idx(35));
    term(b, kB, e, idx(36));
  }

  // ---- the mixed stream's solids
  const std::string section = kest::text::fit(kSection, 8);
  if (nsolid > 0) {
    const int64_t unused = 0, inquiry = 0;
    nuv_solid_build(unused, e_count, nz_count, nsub, strm_class, section.data(),
                    t.count_column(mixed), t.id_column(mixed), max_comp, unused, unused, unused,
                    chem_flag, inquiry, inquiry, h_eqn, v_eqn, var_names, var_types,
                    spec_letters, &unused, eqn_names, nz_vars, nz_eqns, idx(9), idx(10), idx(11),
                    unused, unused, idx(14), idx(16), idx(17), idx(18), idx(19), idx(20),
                    idx(21), idx(22), idx(15), 8, kNameWidth, 1, kNameWidth);
  }

  // ---- the flash of the mixed feed
  if ((SARQ_ISFLASH(phase, water_comp, chem_flag) & 1) != 0) {
    const std::array<std::string, 6> n = phase_names(phase);
    const int64_t single = 1, no_class = 0, none = 0;
    // Positions from the layout, held as the flash builder's arguments.
    const int64_t f9 = idx(9), f10 = idx(10), f11 = idx(11), f12 = idx(12), f13 = idx(13),
                  f14 = idx(14), i23 = idx(23), i24 = idx(24), i25 = idx(25), i26 = idx(26),
                  i27 = idx(27), i28 = idx(28), s15 = idx(15), s16 = idx(16), s19 = idx(19),
                  s20 = idx(20), s21 = idx(21);
    nuv_flash_build(nvar, e_count, nz_count, single, no_class, t.count_column(mixed),
                    t.id_column(mixed), max_comp, nsolid, nsolid > 0 ? t.ids(nsub + 1, mixed) : nullptr, thermo_rec,
                    phase, water_comp, chem_flag, chem_id, port_count, none, none, options, none,
                    none, none, none, none, none, none, h_eqn, v_eqn, section.data(),
                    n[0].data(), n[1].data(), n[2].data(), n[3].data(), n[4].data(),
                    n[5].data(), var_names, var_types, var_init, spec_letters, port_codes, none,
                    eqn_names, nz_vars, nz_eqns, f9, f10, f11, f12, f13, f14, i23, i23, i23, i24,
                    i25, i26, i27, i28, s15, s16, s19, s20, s21, 8, kPhaseNameWidth,
                    kPhaseNameWidth, kPhaseNameWidth, kPhaseNameWidth, kPhaseNameWidth,
                    kPhaseNameWidth, kNameWidth, 1, kNameWidth);
  }

  neqn = e_count;
  nnz = nz_count;
}
