// One exchanger side: inlet (mixed from several feeds or not), outlet, heat
// streams, temperature change and pressure drop, saturation point, duties,
// the outlet flash, the equations tying them together and the side's zones.
// Every position comes from the host's side index record.
#include <algorithm>
#include <string>

#include "host/htxch_sides.h"
#include "host/wikest.h"
#include "kesttext/fixed_text.h"
#include "models/common/builder.h"
#include "models/common/common.h"
#include "models/common/imix1.h"
#include "models/common/output.h"
#include "models/common/stream_vars.h"
#include "models/flash/flash.h"
#include "models/heat/htxch_build.h"

namespace kest::htxch {
namespace {

using build::Builder;
using build::NzAttr;

// Short names for the nonzero attribute codes passed to b.nz.
constexpr NzAttr kA = build::kNzA;
constexpr NzAttr kB = build::kNzB;
constexpr NzAttr kC = build::kNzC;
constexpr NzAttr kD = build::kNzE;  // -1, -1, 3, 0

// Names are composed in a 32-character text.
constexpr int64_t kNameCut = 32;
// The width of each variable and equation name entry, passed to the host builders.
constexpr int64_t kVarWidth = 65;

// Position k from the host's side index record. Every variable position below is read through it.
int64_t W(int k) { return HTXCH_BOTH_IDX[k]; }

// Names longer than 32 characters are cut, for example a 40-character name keeps its first 32.
std::string cut(std::string s) {
  if (static_cast<int64_t>(s.size()) > kNameCut) s.resize(kNameCut);
  return s;
}

std::string trimmed(const char* t, int64_t len) { return text::str(t, len); }

// The substream's host name (16 characters), trailing blanks dropped.
std::string ss_name(int64_t ss_ids, int64_t k, int64_t width = 16) {
  char name[16];
  SARQ_INQ_SSNAME(ss_ids, k, name, width);
  return text::str(name, width);
}

// A port code outside its class would read as a port of another kind:
// material codes stay within 101..199, heat codes within 201..299 (either
// sign), plain codes below 100.
enum class PortClass { Material, Heat, Plain };
// Only the magnitude's upper bound is tested. For example, -250 passes as Heat and 310 fails. Any
// code, including 0, passes below 100 for every class.
bool in_class(int64_t code, PortClass c) {
  const int64_t m = code < 0 ? -code : code;
  switch (c) {
    case PortClass::Material: return m <= 199;
    case PortClass::Heat: return m <= 299;
    case PortClass::Plain: return m < 100;
  }
  return true;
}

}  // namespace

// Stops at the first code outside its class. It writes one message and adds one error, and later
// pairs go unchecked.
bool ports_in_class(const char* routine, std::initializer_list<std::pair<int64_t, int>> codes,
                    int64_t& errors) {
  for (const auto& [code, cls] : codes)
    if (!in_class(code, static_cast<PortClass>(cls))) {
      out::history(routine, "port code out of its class");
      ++errors;
      return false;
    }
  return true;
}

void build_side(SideArgs& s) {
  const build::Arrays a{s.scale,      s.lower,     s.upper,        s.aux,
                        s.scale,      s.nz_var,    s.nz_eq,        s.var_names,
                        s.eq_names,   s.class_letter, s.spec_letter, s.port_code,
                        s.qualifier,  s.phys_type};
  // Positions come from W, so the builder's own variable counter is thrown away. The equation and
  // nonzero counters advance through s.ieq and s.innz.
  int64_t nvar_unused = 0;
  Builder b(a, build::current_limits(), nvar_unused, s.ieq, s.innz);
  const int64_t* opts = s.options;
  const auto opt = [&](int k) { return opts[k - 1]; };
  // Negative substream or component counts are treated as 0.
  const int64_t nss = std::max<int64_t>(s.nss, 0);
  const auto n = [&](int64_t k) { return std::max<int64_t>(s.ncomp[k - 1], 0); };
  const std::string side = trimmed(s.side_name, s.side_name_len);
  const std::string out = trimmed(s.out_name, s.out_name_len);
  // Po is the outlet name plus a blank. q prefixes the total names.
  const std::string Po = out + " ";
  const std::string q = out + "_TOTAL_";
  const std::string Ps = trimmed(s.sat_name, s.sat_name_len) + " ";
  const auto p = [&](int64_t k) {
    const std::string ss = ss_name(s.ss_ids, k);
    // The MIXED substream takes the plain outlet prefix. Another substream, for example "CI",
    // gives OUT_CI_ for outlet OUT.
    return ss == "MIXED" ? Po : out + "_" + ss + "_";
  };
  const auto name = [&](int64_t v, const std::string& t, int64_t type) {
    b.name_variable(v, cut(t), type);
  };
  const auto eqn = [&](const std::string& t) { return b.equation(cut(t)); };

  // 1. Entry.
  int64_t eq_h = 0, eq_v = 0;
  // The count after the nss substream counts. Its ids are row nss + 1 of complist.
  const int64_t nsol = std::max<int64_t>(s.ncomp[nss], 0);
  const int64_t* solid_ids = s.complist + nss * s.maxcomp;
  int64_t fph = 0, fchem = 0;
  SARQ_HTXCHPHASE(s.phase, s.free_water, s.chem_flag, s.chem_rec, s.sh_sc, fph, fchem);
  const bool out_true = SARQ_ISTRUE(fph, fchem) != 0;
  const bool cfg_true = SARQ_ISTRUE(s.phase, s.chem_flag) != 0;
  // When true, the mole-rate and component equations refer to W(112) and W(117) instead of W(36)
  // and W(41).
  const bool alt_inlet = s.sh_sc == 2 && cfg_true && !out_true;
  // Remembers the position before the mixer, to tell afterwards how far it advanced.
  const int64_t entry = s.ivar;

  // 2. Inlet mixer and inlet port.
  const int64_t one = 1;
  nuv_imix1_build(s.ivar, s.ieq, s.innz, &HTXCH_BOTH_IDX[30], s.nss, s.ss_ids, one, s.in_ncomp,
                  s.in_complist, s.maxcomp, s.thermo, s.options, s.inlet_names, s.abbrev,
                  s.iport, s.var_names, s.phys_type, s.scale, s.spec_letter, s.port_code,
                  s.eq_names, s.nz_var, s.nz_eq, s.ierr, s.inlet_names_len, s.abbrev_len,
                  kVarWidth, 1, kVarWidth);
  // The mixer took more than one position, so several feeds are mixed. The inlet code is then
  // plain k0 + 1; otherwise it is the material inlet code.
  const bool mixed = s.ivar > entry + 1;
  const int64_t k0 = s.iport;
  s.iport = k0 + 1;
  const int64_t in_code = mixed ? k0 + 1 : build::material_inlet(k0 + 1);
  const auto mark_in = [&](int64_t from, int64_t count) {
    for (int64_t v = from; v < from + count; ++v) {
      b.spec(v, 'N');
      b.port(v, in_code);
    }
  };
  // Each present substream has n + 5 inlet variables. Example: n(1) = 3 marks 8 from W(50).
  if (n(1) > 0) mark_in(W(50), n(1) + 5);
  {
    // Later substreams follow the first one's block at W(30). Example: n(1) = 3 starts substream 2
    // at W(30) + 8.
    int64_t at = W(30) + n(1) + 5;
    for (int64_t k = 2; k <= nss; ++k) {
      if (n(k) == 0) continue;
      mark_in(at, n(k) + 5);
      at += n(k) + 5;
    }
  }

  // 3. Outlet port.
  const int64_t out_code = s.out_is_port == 1 ? build::material_outlet(k0 + 2) : k0 + 2;
  {
    int64_t at = W(80);
    for (int64_t k = 1; k <= nss; ++k) {
      if (n(k) == 0) continue;
      // Each substream's first one or two outlet positions get no port. The second is skipped only
      // with volume. Example: n = 4 and vol_flag 1 skip 2 positions and mark 9.
      at += 1 + (s.vol_flag > 0 ? 1 : 0);
      for (int64_t v = at; v < at + n(k) + 5; ++v) b.port(v, out_code);
      at += n(k) + 5;
    }
  }

  // 4. Port counter and heat ports.
  const int64_t zone_port = k0 + 3;
  // After the inlet and outlet ports (and the zone port, with zones), the counter moves on by the
  // outlet's phase count.
  s.iport = s.zones != 0 ? k0 + 3 : k0 + 2;
  s.iport += SARQ_NPHASE(fph, s.free_water);
  // Heat port codes start at 200 + 11 or higher.
  const int64_t heat_base = std::max<int64_t>(11, s.iport + 1);
  {
    constexpr int M = 0, Hc = 1, P = 2;
    // A 0 code skips its pair. Only the highest heat code (the net heat outlet's) is checked.
    // Example: heat_base 11 and 3 heat streams check 215.
    ports_in_class("nuv_htxch_build_side",
                   {{in_code, mixed ? P : M},
                    {out_code, s.out_is_port == 1 ? M : P},
                    {s.zones != 0 ? zone_port : 0, P},
                    {opt(30) == 1 ? 200 + heat_base + opt(11) + 1 : 0, Hc}},
                   s.ierr);
  }
  if (opt(30) == 1) {
    const int64_t base = heat_base;
    // Heat stream h gets 200 + base + h. The net heat outlet gets the next code, negated.
    for (int64_t h = 1; h <= opt(11); ++h) b.port(W(56) + h - 1, 200 + base + h);
    if (opt(12) > 0) b.port(W(99), -(200 + base + opt(11) + 1));
  }

  // 5. Inlet stream.
  const int64_t zero = 0;
  {
    // The counter is set one before the block's first position.
    int64_t counter = W(30) - 1;
    nuv_stream_vars(s.nss, one, s.ss_ids, s.side_name, s.ncomp, s.complist, s.maxcomp, zero, zero,
                    counter, s.var_names, s.phys_type, s.side_name_len, kVarWidth);
    // True-species inlet names go at W(50).
    if (SARQ_ISTRUE(opt(22), opt(24)) != 0) {
      char prefix[kNameCut];
      text::put(prefix, kNameCut, side + "_TRUE");
      counter = W(50) - 1;
      nuv_stream_vars(one, one, s.ss_ids, prefix, s.ncomp, s.complist, s.maxcomp, zero, zero,
                      counter, s.var_names, s.phys_type, kNameCut, kVarWidth);
    }
  }

  // 6. Heat streams.
  if (opt(30) == 1)
    for (int64_t h = 1; h <= opt(11); ++h) {
      std::string t;
      if (opt(31) == 0) {
        char digits[3];
        int64_t nd = 0;
        NUV_INT2STR(h, digits, nd, 3);
        // Without names, heat streams are numbered. Example: side HOT and h = 12 give "HOT HEAT
        // 12". The digit count is clamped to 0 to 3.
        t = side + " HEAT " + std::string(digits, static_cast<size_t>(std::clamp<int64_t>(nd, 0, 3)));
      } else {
        // heat_names holds fixed-width entries of heat_names_len characters each.
        t = trimmed(s.heat_names + (h - 1) * s.heat_names_len, s.heat_names_len) + " HEAT";
      }
      name(W(56) + h - 1, t, 13);
    }

  // 7. Outlet stream.
  {
    int64_t counter = W(60) - 1;
    char prefix[kNameCut];
    text::put(prefix, kNameCut, out);
    nuv_stream_vars(s.nss, one, s.ss_ids, prefix, s.ncomp, s.complist, s.maxcomp, one,
                    s.vol_flag, counter, s.var_names, s.phys_type, kNameCut, kVarWidth);
    if (out_true) {
      text::put(prefix, kNameCut, out + "_TRUE");
      counter = W(80) - 1;
      nuv_stream_vars(s.nss, one, s.ss_ids, prefix, s.ncomp, s.complist, s.maxcomp, one,
                      s.vol_flag, counter, s.var_names, s.phys_type, kNameCut, kVarWidth);
    }
  }

  // 8. Substream standard volumes and mole weights.
  for (int64_t k = 1; k <= nss; ++k) {
    if (n(k) == 0) continue;
    // Standard volume variables only exist when option 10 is 1.
    if (opt(10) == 1) name(W(62) + k - 1, p(k) + "STDVOL", 12);
    name(W(69) + k - 1, p(k) + "MOLE_WT", 44);
  }

  // 9. Totals.
  if (nss > 1) {
    // Duty basis 1 needs both the mass and mole totals, whatever the flow basis.
    if (s.flow_basis == 1 || s.duty_basis == 1) name(W(57), q + "MASS", 10);
    if (s.flow_basis == 2 || s.duty_basis == 1) name(W(59), q + "MOLES", 11);
    if (s.flow_basis == 3) name(W(58), q + "STDVOL", 12);
  }

  // 10. Temperature change and pressure drop.
  {
    const bool named = opt(31) == 1;
    // Named streams with short names drop the outlet prefix.
    const std::string pre = named && s.short_names != 0 ? "" : Po;
    name(W(96), pre + (named ? "Delta Temp" : "Delta T"), 31);
    b.spec(W(96), 'N');
    name(W(97), pre + (named ? "PDrop" : "Delta P"), 75);
    b.spec(W(97), 'N');
    // The parameter keeps the physical type already in its entry, or 0 without a type array.
    if (s.dp_param == 1)
      b.name_variable(W(98), cut(pre + (named ? "PDrop param" : "Delta P param")),
                      s.phys_type ? s.phys_type[W(98) - 1] : 0);
  }

  // 11. Net heat outlet.
  if (opt(30) == 1 && opt(12) > 0)
    name(W(99), (opt(31) == 0 ? std::string("Outlet") : trimmed(s.net_heat_name, s.net_heat_name_len)) +
                    " HEAT", 13);

  // 12. Saturation point.
  const std::string deg = s.sh_sc == 1 ? "Deg subcool" : "Deg superheat";
  // sh_sc 1 names subcooling, and any other positive value names superheat.
  if (s.sh_sc > 0) {
    name(W(101), Po + deg, 31);
    name(W(102), Ps + "TEMP", 22);
    name(W(103), Ps + "PRES", 20);
    name(W(104), Ps + "ENTH", 39);
    name(W(105), Ps + "MVOL", 43);
    if (cfg_true) {
      char prefix[kNameCut];
      text::put(prefix, kNameCut, Ps + "TRUE");
      int64_t counter = W(106) - 1;
      nuv_stream_vars(one, one, s.ss_ids, prefix, s.ncomp, s.complist, s.maxcomp, zero, zero,
                      counter, s.var_names, s.phys_type, kNameCut, kVarWidth);
    }
  }

  // 13. Net duty.
  if (opt(30) == 1 && opt(11) > 0 && opt(12) > 0) name(W(119), "NET DUTY", 13);

  // 14. Mass and mole duty.
  if (s.duty_basis == 1) {
    name(W(120), s.short_names != 0 ? "MASS DUTY" : side + " MASS DUTY", 40);
    name(W(121), s.short_names != 0 ? "MOLE DUTY" : side + " MOLE DUTY", 39);
  }

  // 15. Outlet stream equations.
  const auto hx1 = [&](int64_t k) {
    // Called before each substream's W reads. W values such as W(70) and W(73) are read after it
    // for substream k.
    SARQ_HX1IDX1(k, s.nss, s.ss_ids, s.vol_flag, s.ncomp, s.complist, s.maxcomp);
  };
  for (int64_t k = 1; k <= nss; ++k) {
    const int64_t nk = n(k);
    if (nk == 0) continue;
    hx1(k);
    // Fills abbrev with the nk component abbreviations of substream k, abbrev_len characters each.
    SARQ_COMPABBR(nk, s.complist + (k - 1) * s.maxcomp, s.abbrev, s.ierr, s.abbrev_len);
    const bool is_mixed = ss_name(s.ss_ids, k) == "MIXED";
    // Only the MIXED substream is tested with the outlet phase. Others are tested with -4.
    const int64_t x = is_mixed ? fph : -4;
    const std::string pk = p(k);
    int64_t e = eqn(pk + "MASS_RATE");
    b.nz(kA, e, W(70));
    b.nz(kB, e, W(73));
    b.nz(kB, e, W(79));
    if (s.vol_flag > 0) {
      e = eqn(pk + "VOLUME_RATE");
      b.nz(kA, e, W(71));
      b.nz(kB, e, W(73));
      b.nz(kB, e, W(77));
    }
    e = eqn(pk + "MOLE_RATE");
    b.nz(kC, e, W(73));
    b.nz(kC, e, alt_inlet ? W(112) : W(36));
    // Only substreams after the first get temperature and pressure equations.
    if (k > 1) {
      e = eqn(pk + "TEMPERATURE");
      b.nz(kC, e, W(64));
      b.nz(kC, e, W(74));
      e = eqn(pk + "PRESSURE");
      b.nz(kC, e, W(65));
      b.nz(kC, e, W(75));
    }
    const bool flashed = SARQ_ISFLASH(x, s.free_water, fchem) != 0;
    // The MIXED substream's enthalpy and molar volume equations are kept for the solids and flash
    // builders. When flashed, the equation is named here but gets no entries.
    const auto property = [&](const char* word, int own, int64_t& kept) {
      const int64_t pe = eqn(pk + word);
      if (is_mixed) kept = pe;
      if (flashed) return;
      b.nz(kB, pe, W(74));
      b.nz(kB, pe, W(75));
      b.nz(kA, pe, W(own));
      for (int64_t i = 1; i <= nk; ++i) b.nz(kB, pe, W(78) + i - 1);
    };
    property("ENTHALPY", 76, eq_h);
    property("MOLAR_VOLUME", 77, eq_v);
    for (int64_t i = 1; i <= nk; ++i) {
      e = eqn(pk + trimmed(s.abbrev + (i - 1) * s.abbrev_len, s.abbrev_len));
      b.nz(kD, e, W(78) + i - 1);
      b.nz(kD, e, (alt_inlet ? W(117) : W(41)) + i - 1);
    }
  }

  // 16. Mole weights.
  for (int64_t k = 1; k <= nss; ++k) {
    const int64_t nk = n(k);
    if (nk == 0) continue;
    hx1(k);
    if (opt(10) == 1) {
      const int64_t e = eqn(p(k) + "STDVOL");
      b.nz(kA, e, W(72));
      b.nz(kB, e, W(73));
      for (int64_t i = 1; i <= nk; ++i) b.nz(kC, e, W(78) + i - 1);
    }
    const int64_t e = eqn(p(k) + "MOLE_WEIGHT");
    b.nz(kC, e, W(79));
    for (int64_t i = 1; i <= nk; ++i) b.nz(kC, e, W(78) + i - 1);
  }

  // 17. Totals.
  if (nss > 1) {
    // Each total ties its own variable to the matching variable of every present substream.
    const auto total = [&](const char* word, int own, int per) {
      const int64_t e = eqn(q + word);
      b.nz(kA, e, W(own));
      for (int64_t k = 1; k <= nss; ++k) {
        if (n(k) == 0) continue;
        hx1(k);
        b.nz(kA, e, W(per));
      }
    };
    if (s.flow_basis == 1 || s.duty_basis == 1) total("MASS_RATE", 57, 70);
    if (s.flow_basis == 2 || s.duty_basis == 1) total("MOLE_RATE", 59, 73);
    if (s.flow_basis == 3) total("STDVOL", 58, 72);
  }

  // 18. Side balances.
  {
    int64_t e = eqn(Po + "TEMPERATURE");
    b.nz(kA, e, W(29));
    for (int64_t k = 1; k <= nss; ++k) {
      if (n(k) == 0) continue;
      hx1(k);
      for (int w : {36, 39, 73, 76}) b.nz(kB, e, W(w));
    }
    e = eqn(Po + "PRESSURE");
    for (int w : {32, 65, 97}) b.nz(kC, e, W(w));
    e = eqn(Po + "Delta temperature");
    for (int w : {31, 64, 96}) b.nz(kC, e, W(w));
    if (s.dp_param == 1) {
      e = eqn(Po + "Delta pressure");
      b.nz(kA, e, W(97));
      b.nz(kB, e, W(98));
      for (int64_t k = 1; k <= nss; ++k) {
        if (n(k) == 0) continue;
        hx1(k);
        for (int w : {73, 40, 77, 79}) b.nz(kB, e, W(w));
      }
    }
    // A heat stream balance exists when there is at least one heat stream or a net heat outlet.
    if (opt(30) == 1 && (opt(11) > 0 || opt(12) > 0)) {
      e = eqn(Po + "Heat stream balance");
      for (int64_t h = 1; h <= opt(11); ++h) b.nz(kA, e, W(56) + h - 1);
      b.nz(kA, e, W(29));
      if (opt(12) > 0) b.nz(kA, e, W(99));
    }
  }

  // 19. Inert solids.
  if (nsol > 0) {
    // With a mixed inlet, the solids get only a pair of entries on the kept equations. Otherwise
    // the full solids structure is built.
    if (mixed) {
      nuv_nz_pair(s.innz, s.chem_flag, eq_h, eq_v, s.nz_var, s.nz_eq, W(43), W(46), W(47),
                  W(42));
    } else {
      nuv_solid_build(s.ivar, s.ieq, s.innz, s.nss, s.ss_ids, s.out_name, s.ncomp, s.complist,
                      s.maxcomp, *s.thermo, s.phase, s.free_water, s.chem_flag, one, s.vol_flag,
                      eq_h, eq_v, s.var_names, s.phys_type, s.spec_letter, s.port_code,
                      s.eq_names, s.nz_var, s.nz_eq, W(30), W(31), W(32), W(66), W(67), W(35),
                      W(43), W(44), W(45), W(46), W(47), W(48), W(49), W(42), s.out_name_len,
                      kVarWidth, 1, kVarWidth);
    }
  }

  // 20. Outlet flash.
  static const int64_t kZero = 0;
  if (SARQ_ISFLASH(fph, s.free_water, fchem) != 0) {
    // The counters are reset so the flash builder numbers its phase ports and variables from their
    // places.
    s.iport = s.zones != 0 ? k0 + 3 : k0 + 2;
    s.ivar = W(100) - 1;
    const int64_t o15 = opt(15), o16 = opt(16), o20 = opt(20), o17 = opt(17), o18 = opt(18);
    // The opposite of out_is_port: 1 when the outlet is not a port.
    const int64_t ports_flag = s.out_is_port == 1 ? 0 : 1;
    const char* const* ph = s.phase_names;
    // Phase names are passed liquid, vapour, water, then liquid-eq, vapour-eq, water-eq.
    nuv_flash_build(s.ivar, s.ieq, s.innz, s.nss, s.ss_ids, s.ncomp, s.complist, s.maxcomp,
                    nsol, solid_ids, s.thermo, fph, s.free_water, fchem, s.chem_rec, s.iport,
                    one, s.vol_flag, s.options, kZero, o15, o16, o20, o17, o18, kZero, eq_h,
                    eq_v, s.out_name, ph[1], ph[0], ph[2], ph[4], ph[3], ph[5], s.var_names,
                    s.phys_type, s.scale, s.spec_letter, s.port_code, ports_flag, s.eq_names,
                    s.nz_var, s.nz_eq, W(63), W(64), W(65), W(66), W(67), W(68), W(80), W(81),
                    W(82), W(83), W(84), W(85), W(86), W(87), W(42), W(43), W(46), W(47),
                    W(48), s.out_name_len, s.phase_names_len[1], s.phase_names_len[0],
                    s.phase_names_len[2], s.phase_names_len[4], s.phase_names_len[3],
                    s.phase_names_len[5], kVarWidth, 1, kVarWidth);
  }

  // 21. Saturation equations.
  if (s.sh_sc > 0) {
    int64_t e = eqn(Po + deg);
    for (int w : {102, 64, 101}) b.nz(kC, e, W(w));
    e = eqn(Ps + "PRESSURE");
    b.nz(kD, e, W(103));
    b.nz(kD, e, W(65));
    // eq_h and eq_v now name the saturation equations, which the saturation flash receives.
    eq_h = eqn(Ps + "ENTHALPY");
    eq_v = eqn(Ps + "MOLAR_VOLUME");

    // 22. Saturation flash.
    s.ivar = W(118) - 1;
    // The saturation flash gets port -1 and a zero port flag.
    int64_t port = -1;
    const char* const* ph = s.phase_names;
    const char* const* sp = s.sat_phase_names;
    // 9, 9 and 11 are the widths of the saturation phase names, which the export receives without
    // lengths.
    nuv_flash_build(s.ivar, s.ieq, s.innz, one, kZero, s.ncomp, s.complist, s.maxcomp, nsol,
                    solid_ids, s.thermo, s.phase, s.free_water, s.chem_flag, s.chem_rec, port,
                    kZero, s.vol_flag, s.options, kZero, kZero, kZero, kZero, kZero, kZero,
                    kZero, eq_h, eq_v, s.sat_name, sp[1], sp[0], sp[2], ph[4], ph[3], ph[5],
                    s.var_names, s.phys_type, s.scale, s.spec_letter, s.port_code, kZero,
                    s.eq_names, s.nz_var, s.nz_eq, W(50), W(102), W(103), W(104), W(105),
                    W(55), W(106), W(106), W(106), W(107), W(108), W(109), W(110), W(111),
                    W(42), W(43), W(46), W(47), W(48), s.sat_name_len, 9, 9, 11,
                    s.phase_names_len[4], s.phase_names_len[3], s.phase_names_len[5],
                    kVarWidth, 1, kVarWidth);
  }

  // 23. Net duty.
  if (opt(30) == 1 && opt(11) > 0 && opt(12) > 0) {
    const int64_t e = eqn("Net Duty");
    b.nz(kC, e, W(99));
    b.nz(kC, e, W(119));
  }

  // 24. Mass and mole duty.
  if (s.duty_basis == 1) {
    int64_t e = eqn(s.short_names != 0 ? "Mass Duty" : side + " Mass Duty");
    for (int w : {120, 57, 29}) b.nz(kC, e, W(w));
    e = eqn(s.short_names != 0 ? "Mole Duty" : side + " Mole Duty");
    for (int w : {121, 59, 29}) b.nz(kC, e, W(w));
  }

  // 25. Zones.
  if (s.zones != 0) {
    // The zones start at W(122).
    s.ivar = W(122) - 1;
    build_side_zones(s, zone_port);
  }
  // Adds the writes this builder skipped to those already counted in s.
  s.skipped += b.skipped();
}

}  // namespace kest::htxch

using kest::htxch::SideArgs;

// The trailing unnamed lengths, and the first argument, go unused.
extern "C" void nuv_htxch_build_side(
    const int64_t&, int64_t& ivar, int64_t& iport, int64_t& ieq, int64_t& innz, char* abbrev,
    const char* side_name, const char* out_name, const char* vap, const char* liq,
    const char* wat, const char* veq, const char* leq, const char* weq,
    const char* inlet_names, const char* heat_names, const char* net_heat_name,
    const int64_t& out_is_port, const char* sat_name, const char* sat_vap, const char* sat_liq,
    const char* sat_wat, const int64_t& nss, const int64_t& ss_ids, const int64_t* ncomp,
    const int64_t* complist, const int64_t* in_ncomp, const int64_t* in_complist,
    const int64_t& maxcomp, int64_t* thermo, const int64_t& phase, const int64_t& free_water,
    const int64_t& chem_flag, const int64_t& chem_rec, const int64_t& vol_flag,
    const int64_t* options, const int64_t& short_names, const int64_t& sh_sc,
    const int64_t& dp_param, const int64_t& side_no, const int64_t& duty_basis,
    const int64_t& zone_opt, const int64_t& zones, const int64_t& flow_basis, double* lower,
    double* upper, double* aux, double* scale, int64_t* nz_var, int64_t* nz_eq,
    char* var_names, char* eq_names, char* class_letter, char* spec_letter, int64_t* port_code,
    char* qualifier, int64_t* phys_type, int64_t& ierr, int64_t abbrev_len,
    int64_t side_name_len, int64_t out_name_len, int64_t vap_len, int64_t liq_len,
    int64_t wat_len, int64_t veq_len, int64_t leq_len, int64_t weq_len,
    int64_t inlet_names_len, int64_t heat_names_len, int64_t net_heat_name_len,
    int64_t sat_name_len, int64_t, int64_t, int64_t, int64_t, int64_t, int64_t, int64_t,
    int64_t) {
  SideArgs s{.ivar = ivar,
             .iport = iport,
             .ieq = ieq,
             .innz = innz,
             .abbrev = abbrev,
             .abbrev_len = abbrev_len,
             .side_name = side_name,
             .side_name_len = side_name_len,
             .out_name = out_name,
             .out_name_len = out_name_len,
             .phase_names = {vap, liq, wat, veq, leq, weq},
             .phase_names_len = {vap_len, liq_len, wat_len, veq_len, leq_len, weq_len},
             .inlet_names = inlet_names,
             .inlet_names_len = inlet_names_len,
             .heat_names = heat_names,
             .heat_names_len = heat_names_len,
             .net_heat_name = net_heat_name,
             .net_heat_name_len = net_heat_name_len,
             .out_is_port = out_is_port,
             .sat_name = sat_name,
             .sat_name_len = sat_name_len,
             .sat_phase_names = {sat_vap, sat_liq, sat_wat},
             .nss = nss,
             .ss_ids = ss_ids,
             .ncomp = ncomp,
             .complist = complist,
             .in_ncomp = in_ncomp,
             .in_complist = in_complist,
             .maxcomp = maxcomp,
             .thermo = thermo,
             .phase = phase,
             .free_water = free_water,
             .chem_flag = chem_flag,
             .chem_rec = chem_rec,
             .vol_flag = vol_flag,
             .options = options,
             .short_names = short_names,
             .sh_sc = sh_sc,
             .dp_param = dp_param,
             .side_no = side_no,
             .duty_basis = duty_basis,
             .zone_opt = zone_opt,
             .zones = zones,
             .flow_basis = flow_basis,
             .lower = lower,
             .upper = upper,
             .aux = aux,
             .scale = scale,
             .nz_var = nz_var,
             .nz_eq = nz_eq,
             .var_names = var_names,
             .eq_names = eq_names,
             .class_letter = class_letter,
             .spec_letter = spec_letter,
             .port_code = port_code,
             .qualifier = qualifier,
             .phys_type = phys_type,
             .ierr = ierr};
  // Every counter in s refers to the caller's variables, so ivar, iport, ieq, innz and ierr return
  // updated.
  kest::htxch::build_side(s);
}
