// The flange's structure: the inlet stream in one convention, the pressure
// and enthalpy changes, the outlet stream in the other convention and, for a
// NUVAREL inlet of form FLOW with a flashing outlet, an embedded flash.
#include <algorithm>
#include <array>
#include <string>

#include "host/quodms.h"
#include "host/tavsolv.h"
#include "host/wikest.h"
#include "kesttext/fixed_text.h"
#include "models/common/builder.h"
#include "models/common/flash_names.h"
#include "models/common/flash_places.h"
#include "models/streams/flange.h"

namespace kest::flange {

// Assigns each variable a 1-based position for the given mode. The count n is clamped at zero, v
// is reduced to 0 or 1 so it can be added as an offset, and any mode other than -1, 2 or -2
// becomes 1. For example, mode 1 with n = 3 puts the KEST stream at 1..5 with fractions from 6,
// the deltas at 9 and 10, the NUVAREL component flows from 11, then flow 14, enth 15, pres 16 and
// temp 17, so nvar is 17.
Layout layout(int64_t mode, int64_t n, int64_t v) {
  Layout l;
  l.n = std::max<int64_t>(n, 0);
  n = l.n;
  l.v = v != 0 ? 1 : 0;
  l.mode = (mode == -1 || mode == 2 || mode == -2) ? mode : 1;
  const auto kest_stream = [&](int64_t first) {
    l.k_moles = first;
    l.k_temp = first + 1;
    l.k_pres = first + 2;
    l.k_enth = first + 3;
    l.k_mvol = first + 4;
    l.k_first = first + 5;
  };
  const auto fraction_stream = [&](int64_t first) {
    l.u_flow = first;
    l.u_temp = first + 1;
    l.u_pres = first + 2;
    l.u_enth = first + 3;
    l.u_mvol = first + 4;
    l.u_first = first + 5;
  };
  switch (l.mode) {
    case 1:
      kest_stream(1);
      // In modes 1 and -1, the KEST inlet fills positions 1..n+5, so the two deltas follow it
      // directly.
      l.d_pres = n + 6;
      l.d_enth = n + 7;
      l.u_first = n + 8;
      // The flow form lists the component flows first and puts flow, enth, pres and temp after
      // them, so nvar ends on the temperature at 2n+11.
      l.u_flow = 2 * n + 8;
      l.u_enth = 2 * n + 9;
      l.u_pres = 2 * n + 10;
      l.u_temp = 2 * n + 11;
      l.nvar = 2 * n + 11;
      break;
    case -1:
      kest_stream(1);
      l.d_pres = n + 6;
      l.d_enth = n + 7;
      // The fraction form starts at n+8, so its fractions end at n+13+n-1 = 2n+12, which is nvar.
      fraction_stream(n + 8);
      l.nvar = 2 * n + 12;
      break;
    case 2: {
      // Mode 2's NUVAREL inlet has component flows, flow, enth and pres but no temperature, so
      // u_temp is not assigned here.
      l.u_first = 1;
      l.u_flow = n + 1;
      l.u_enth = n + 2;
      l.u_pres = n + 3;
      l.d_pres = n + 4;
      l.d_enth = n + 5;
      l.mass = n + 6;
      // The volume variable exists only when v is 1. The KEST outlet then shifts by v, and its
      // last fraction lands on nvar = 2n+11+v.
      l.volume = l.v ? n + 7 : 0;
      kest_stream(n + 7 + l.v);
      l.nvar = 2 * n + 11 + l.v;
      break;
    }
    default: {  // -2
      fraction_stream(1);
      l.d_pres = n + 6;
      l.d_enth = n + 7;
      l.mass = n + 8;
      l.volume = l.v ? n + 9 : 0;
      // As in mode 2, the KEST outlet follows mass and the optional volume, and its last fraction
      // lands on 2n+13+v.
      kest_stream(n + 9 + l.v);
      l.nvar = 2 * n + 13 + l.v;
      break;
    }
  }
  return l;
}

namespace {

using build::Builder;
using build::NzAttr;

// kText is the width of a component abbreviation slot and of the padded phase and prefix texts.
// kNameWidth is the width of a variable name field. The two table constants size the flash namer's
// 15 slots of 40 characters.
constexpr int64_t kText = 32;
constexpr int64_t kNameWidth = 65;
constexpr int64_t kTableWidth = 40;
constexpr int64_t kTableEntries = 15;
// The two leading flags of a non-zero: T is all bits set.
constexpr NzAttr TT{-1, -1, 1, 0};
constexpr NzAttr FT{0, -1, 1, 0};
constexpr NzAttr FF{0, 0, 1, 0};

// Type codes for moles, temp, pres, enth and mvol, in the order kest_vars and the fraction form of
// nuvarel_vars name them.
constexpr int64_t kStreamTypes[5] = {11, 22, 20, 39, 43};

// The build's inputs as nuv_flange_build received them. names must be writable because
// SARQ_COMPABBR fills it in run.
struct Input {
  char* names;  // abbreviations after SARQ_COMPABBR
  int64_t n;
  const int64_t* ids;
  int64_t* thermo;
  int64_t phase, free_water, volume_unit, mode;
  const int64_t* options;
  const char* model;
  int64_t report_unit, message_unit;
};

// A 16-character unit label.
std::string label(std::string_view s) { return text::fit(s, 16); }

// nvar_, neqn_ and nnz_ are declared before b_, so they are initialized before the Builder is
// constructed with them. l_ comes after and is computed last.
class FlangeBuilder {
 public:
  // A positive volume unit turns on the KEST volume variable and its equation.
  FlangeBuilder(const build::Arrays& a, const build::Limits& lim, const Input& in)
      : a_(a), lim_(lim), in_(in), b_(a, lim, nvar_, neqn_, nnz_),
        l_(layout(in.mode, in.n, in.volume_unit > 0 ? 1 : 0)) {}

  void run(int64_t& errors);

 private:
  // Component i is 1-based. Its abbreviation is the i-th kText-wide slot of names with the blanks
  // trimmed; abbr12 instead pads or cuts it to 12 characters.
  std::string abbr(int64_t i) const {
    return std::string(text::trim(text::view(in_.names + (i - 1) * kText, kText)));
  }
  std::string abbr12(int64_t i) const { return text::fit(text::view(in_.names + (i - 1) * kText, kText), 12); }
  // Variable names are upper-cased with their blanks turned into bars.
  void var(int64_t v, const std::string& name, int64_t type) {
    b_.name_variable(v, text::upper(name), type);
    // The blank-to-bar rewrite touches the stored name only when v lies within the sized variable
    // array.
    if (v >= 1 && v <= lim_.vars) SARQ_BLNK2BAR(a_.var_names + (v - 1) * kNameWidth, kNameWidth);
  }
  void kest_vars();
  void nuvarel_vars();
  void letters_and_ports();
  void equations();
  void flash_section();
  int64_t eq(const std::string& name) { return b_.equation(name); }
  void nz(const NzAttr& a, int64_t e, int64_t v) { b_.nz(a, e, v); }
  // Option numbers are 1-based, so opt(7) reads options[6].
  int64_t opt(int k) const { return in_.options[k - 1]; }

  build::Arrays a_;
  build::Limits lim_;
  Input in_;
  // These running counts are shared by the Builder, flash_section and the host checks in run.
  int64_t nvar_ = 0, neqn_ = 0, nnz_ = 0;
  Builder b_;
  Layout l_;
  // The equation numbers of KEST enthalpy and molar volume, kept by equations in mode 2 so that
  // SARQ_FLASHAS can add their terms.
  int64_t h_eqn_ = 0, v_eqn_ = 0;
  // Counts flash sections that did not fit the arrays. run adds it to errors.
  int64_t flash_skipped_ = 0;
};

void FlangeBuilder::kest_vars() {
  const char* q[5] = {"moles", "temp", "pres", "enth", "mvol"};
  const int64_t first[5] = {l_.k_moles, l_.k_temp, l_.k_pres, l_.k_enth, l_.k_mvol};
  for (int k = 0; k < 5; ++k) var(first[k], std::string("KEST ") + q[k], kStreamTypes[k]);
  for (int64_t i = 1; i <= l_.n; ++i) var(l_.k_frac(i), "KEST " + abbr12(i), 85);
}

void FlangeBuilder::nuvarel_vars() {
  // Modes 1 and 2 carry the NUVAREL stream as component flows. Modes -1 and -2 carry it as a total
  // flow plus fractions of type 85.
  const bool flow_form = l_.mode == 1 || l_.mode == 2;
  if (flow_form) {
    for (int64_t i = 1; i <= l_.n; ++i) var(l_.u_comp(i), "NUVAREL " + abbr(i) + " flow", 11);
    var(l_.u_flow, "NUVAREL flow", 11);
    var(l_.u_enth, "NUVAREL enth", 39);
    var(l_.u_pres, "NUVAREL pres", 20);
    // Mode 2's layout gives the stream no temperature, and this test leaves the variable unnamed
    // when its position is zero.
    if (l_.u_temp) var(l_.u_temp, "NUVAREL temp", 22);
  } else {
    const char* q[5] = {"flow", "temp", "pres", "enth", "mvol"};
    const int64_t first[5] = {l_.u_flow, l_.u_temp, l_.u_pres, l_.u_enth, l_.u_mvol};
    for (int k = 0; k < 5; ++k) var(first[k], std::string("NUVAREL ") + q[k], kStreamTypes[k]);
    for (int64_t i = 1; i <= l_.n; ++i) var(l_.u_comp(i), "NUVAREL " + abbr(i), 85);
  }
}

// Inlet variables get spec letter 'N' and the inlet port, and so do the two deltas' letters.
// Outlet variables get only the outlet port. In modes 2 and -2 the mass and volume variables lie
// between the inlet and outlet ranges, so they receive neither.
void FlangeBuilder::letters_and_ports() {
  const int64_t n = l_.n;
  // The inlet stream's positions, then the outlet's.
  int64_t in_first = 0, in_last = 0, out_first = 0, out_last = 0;
  switch (l_.mode) {
    case 1: in_first = 1; in_last = n + 5; out_first = n + 8; out_last = 2 * n + 11; break;
    case -1: in_first = 1; in_last = n + 5; out_first = n + 8; out_last = 2 * n + 12; break;
    // In mode 2 the inlet ends at u_pres (n+3), because that stream has no temperature or molar
    // volume.
    case 2: in_first = 1; in_last = n + 3; out_first = l_.k_moles; out_last = l_.k_frac(n); break;
    default: in_first = 1; in_last = n + 5; out_first = l_.k_moles; out_last = l_.k_frac(n); break;
  }
  const int64_t in_port = l_.mode == 2 ? 301 : build::material_inlet(1);
  const int64_t out_port = l_.mode == 1 ? -302 : build::material_outlet(2);
  for (int64_t v = in_first; v <= in_last; ++v) {
    b_.spec(v, 'N');
    b_.port(v, in_port);
  }
  b_.spec(l_.d_pres, 'N');
  b_.spec(l_.d_enth, 'N');
  for (int64_t v = out_first; v <= out_last; ++v) b_.port(v, out_port);
}

// Each equation is named first and then given its non-zeroes. Balances mark every term TT. The
// equations tying a stream variable to KEST moles and fractions mark the first term FT and the
// rest FF.
void FlangeBuilder::equations() {
  const int64_t n = l_.n;
  const Layout& l = l_;
  switch (l.mode) {
    case 1: {
      // One equation per component links the NUVAREL component flow with the KEST moles and that
      // component's fraction.
      for (int64_t i = 1; i <= n; ++i) {
        const int64_t e = eq("NUVAREL " + abbr12(i) + " " + label("kmol/s"));
        nz(FT, e, l.u_comp(i));
        nz(FF, e, l.k_moles);
        nz(FF, e, l.k_frac(i));
      }
      int64_t e = eq("NUVAREL moles " + label("kmol/s"));
      nz(TT, e, l.u_flow);
      nz(TT, e, l.k_moles);
      e = eq("NUVAREL enthalpy " + label("j/kmol"));
      // The outlet enthalpy, the inlet enthalpy and d_enth share one equation; d_pres does the
      // same for pressure below.
      for (int64_t v : {l.u_enth, l.k_enth, l.d_enth}) nz(TT, e, v);
      e = eq("NUVAREL pressure " + label("Pa"));
      for (int64_t v : {l.u_pres, l.k_pres, l.d_pres}) nz(TT, e, v);
      e = eq("NUVAREL temperature " + label("deg K"));
      for (int64_t v : {l.u_temp, l.k_temp}) nz(TT, e, v);
      return;
    }
    case -1: {
      int64_t e = eq("NUVAREL moles " + label("kmol/s"));
      for (int64_t v : {l.u_flow, l.k_moles}) nz(TT, e, v);
      e = eq("NUVAREL temperature " + label("deg K"));
      for (int64_t v : {l.u_temp, l.k_temp}) nz(TT, e, v);
      e = eq("NUVAREL pressure " + label("Pa"));
      for (int64_t v : {l.u_pres, l.k_pres, l.d_pres}) nz(TT, e, v);
      e = eq("NUVAREL enthalpy " + label("j/kmol"));
      for (int64_t v : {l.u_enth, l.k_enth, l.d_enth}) nz(TT, e, v);
      // The prefix text cut to the label's width.
      e = eq("NUVAREL molar volume " + label("KEST"));
      for (int64_t v : {l.u_mvol, l.k_mvol}) nz(TT, e, v);
      for (int64_t i = 1; i <= n; ++i) {
        e = eq("NUVAREL " + abbr12(i));
        nz(FT, e, l.u_comp(i));
        nz(FF, e, l.k_frac(i));
      }
      return;
    }
    default:
      break;
  }
  // Modes 2 and -2: the KEST outlet's mass and volume, then the balances.
  int64_t e = eq("KEST mass");
  // The mass equation involves the mass variable, KEST moles and every fraction.
  nz(FT, e, l.mass);
  nz(FF, e, l.k_moles);
  for (int64_t i = 1; i <= n; ++i) nz(FF, e, l.k_frac(i));
  // The volume equation exists only when the layout gave a volume variable.
  if (l.v) {
    e = eq("KEST volume");
    nz(FT, e, l.volume);
    nz(FF, e, l.k_moles);
    nz(FF, e, l.k_mvol);
  }
  e = eq("KEST moles");
  for (int64_t v : {l.u_flow, l.k_moles}) nz(TT, e, v);
  // Mode -2 maps each fraction-form quantity directly onto its KEST counterpart, plus one equation
  // per component fraction.
  if (l.mode == -2) {
    e = eq("KEST temperature");
    for (int64_t v : {l.u_temp, l.k_temp}) nz(TT, e, v);
    e = eq("KEST pressure");
    for (int64_t v : {l.u_pres, l.k_pres, l.d_pres}) nz(TT, e, v);
    e = eq("KEST enthalpy");
    for (int64_t v : {l.u_enth, l.k_enth, l.d_enth}) nz(TT, e, v);
    e = eq("KEST molar volume");
    for (int64_t v : {l.u_mvol, l.k_mvol}) nz(TT, e, v);
    for (int64_t i = 1; i <= n; ++i) {
      e = eq("KEST " + abbr12(i));
      nz(FT, e, l.u_comp(i));
      nz(FF, e, l.k_frac(i));
    }
    return;
  }
  // Mode 2: the NUVAREL inlet has no temperature; the "temperature"
  // equation balances the enthalpies.
  const bool flash = has_flash(l.mode, in_.phase);
  e = eq("KEST temperature");
  for (int64_t v : {l.u_enth, l.k_enth, l.d_enth}) nz(TT, e, v);
  e = eq("KEST pressure");
  for (int64_t v : {l.u_pres, l.k_pres, l.d_pres}) nz(TT, e, v);
  // Each property equation is always created and its number stored in kept. With a flash it gets
  // no terms here, because SARQ_FLASHAS adds them using h_eqn_ and v_eqn_. Without a flash, the
  // property depends on KEST temp, pres and every fraction.
  const auto property = [&](const char* name, int64_t own, int64_t& kept) {
    kept = eq(name);
    if (flash) return;  // its terms are the flash's
    nz(FF, kept, l.k_temp);
    nz(FF, kept, l.k_pres);
    nz(FT, kept, own);
    for (int64_t i = 1; i <= n; ++i) nz(FF, kept, l.k_frac(i));
  };
  property("KEST enthalpy", l.k_enth, h_eqn_);
  property("KEST molar volume", l.k_mvol, v_eqn_);
  // Component equations link each NUVAREL component flow with KEST moles and the matching
  // fraction.
  for (int64_t i = 1; i <= n; ++i) {
    e = eq("KEST " + abbr12(i));
    nz(FT, e, l.u_comp(i));
    nz(FF, e, l.k_moles);
    nz(FF, e, l.k_frac(i));
  }
}

// The flash namer names the section after the KEST outlet; SARQ_FLASHAS then
// adds the non-zeroes of the enthalpy and molar-volume equations and of the
// flash equations.
void FlangeBuilder::flash_section() {
  // The flash variables start right after the structure's last variable. The Murphree variable,
  // when option 7 is 1, takes position x and moves y one on. For example, with nvar 17, x is 18
  // and y is 19, or y is 18 without Murphree.
  const int64_t n = l_.n;
  const bool murphree = opt(7) == 1;
  const bool water = in_.free_water > 0;
  const int64_t x = l_.nvar + 1;
  const int64_t y = x + (murphree ? 1 : 0);
  const init::FlashPlaces f = init::flash_places_at(x, n, 0, 0, murphree, water);
  const int64_t last = f.last;
  // For example, n = 3 with free water gives 4·3+13+9 = 34 flash equations.
  const int64_t flash_eqns = 4 * n + 13 + (water ? 9 : 0);
  // A section that does not fit the sized arrays is not written: counted.
  if (last > lim_.vars || neqn_ + flash_eqns > lim_.eqns) {
    flash_skipped_ += 1;
    nvar_ = last;
    neqn_ += flash_eqns;
    return;
  }
  nvar_ = last;
  // Writable per-call copies of the two 15-entry tables (entry 6 is the
  // namer's work slot).
  std::string vparts(static_cast<std::size_t>(kTableWidth * kTableEntries), ' ');
  std::string eparts = vparts;
  const auto put = [](std::string& t, int k, std::string_view s) {
    text::put(t.data() + (k - 1) * kTableWidth, kTableWidth, s);
  };
  // Variable slots 1–5, 7, 8 and 11 are filled, and equation slots 1–5 and 7–10. Slot 6 of each
  // stays blank.
  int k = 1;
  for (const char* s : {"moles", "temp", "pres", "enth", "mvol"}) put(vparts, k++, s);
  put(vparts, 7, "mass");
  put(vparts, 8, "volume");
  put(vparts, 11, "flow");
  k = 1;
  for (const char* s : {"moles", "temperature", "pressure", "enthalpy", "molar volume"})
    put(eparts, k++, s);
  k = 7;
  for (const char* s : {"mass", "volume", "mole wt", "Z"}) put(eparts, k++, s);
  const std::string prefix = text::fit("KEST", kText);
  // Phase -2 names the two flash phases Liq1 and Liq2 instead of Vap and Liq.
  const bool ll = in_.phase == -2;
  const std::string vap = text::fit(ll ? "Liq1" : "Vap", kText);
  const std::string liq = text::fit(ll ? "Liq2" : "Liq", kText);
  const std::string wat = text::fit("Wat", kText);
  // The namer's equation numbering starts from the current equation count.
  int64_t port = 2, named = neqn_;
  const int64_t outlet = 0, nvar = lim_.vars, opt7 = opt(7);
  // Without free water, every water position handed on is 0.
  const auto W = [&](int64_t p) { return water ? p : int64_t{0}; };
  nuv_flash_names(nvar, n, in_.phase, in_.free_water, opt7, port, named, in_.names,
                  vparts.data(), eparts.data(), prefix.data(), liq.data(), vap.data(), wat.data(),
                  a_.port_codes, outlet, a_.spec_letters, a_.var_names, a_.eqn_names, x, y,
                  a_.var_types, f.a.moles(), f.a.temp(), f.a.pres(), f.a.enth(), f.a.mvol(),
                  f.a.comp(), f.sum_a, f.fug_a, f.b.moles(), f.b.temp(), f.b.pres(), f.b.enth(),
                  f.b.mvol(), f.b.comp(), f.sum_b, f.fug_b, W(f.water.moles()),
                  W(f.water.temp()), W(f.water.pres()), W(f.water.enth()), W(f.water.mvol()),
                  W(f.water.comp()), W(f.water_fraction), W(f.water_vp), W(f.hc_fraction),
                  kText, kTableWidth, kTableWidth, kText, kText, kText, kText, 1, kNameWidth,
                  kNameWidth);
  // Without a Murphree variable the position handed on is 0: the phase
  // fraction would otherwise stand twice in the equilibrium equation.
  const int64_t w8 = murphree ? y : 0;
  const int64_t opt29 = opt(29), opt4 = opt(4);
  // The flash routine receives the kept enthalpy and volume equation numbers, the running equation
  // and non-zero counts, the KEST outlet positions and the flash places.
  SARQ_FLASHAS(&n, in_.ids, in_.thermo, in_.phase, in_.free_water, opt7, opt29, opt4, h_eqn_,
               v_eqn_, neqn_, nnz_, a_.nz_vars, a_.nz_eqns, l_.k_moles, l_.k_temp, l_.k_pres,
               l_.k_enth, l_.k_mvol, l_.k_first, x, w8, f.a.moles(), f.a.temp(), f.a.pres(),
               f.a.enth(), f.a.mvol(), f.a.comp(), f.sum_a, f.fug_a, f.b.moles(), f.b.temp(),
               f.b.pres(), f.b.enth(), f.b.mvol(), f.b.comp(), f.sum_b, f.fug_b,
               W(f.water.moles()), W(f.water.temp()), W(f.water.pres()), W(f.water.enth()),
               W(f.water.mvol()), W(f.water.comp()), W(f.water_fraction), W(f.water_vp),
               W(f.hc_fraction));
}

void FlangeBuilder::run(int64_t& errors) {
  b_.preset('B');
  int64_t status = 0;
  // SARQ_COMPABBR fills in_.names, which abbr and abbr12 read, and its status adds to errors.
  SARQ_COMPABBR(l_.n, in_.ids, in_.names, status, kText);
  errors += status;
  letters_and_ports();
  kest_vars();
  nuvarel_vars();
  var(l_.d_pres, "Delta pres", build::kTypePressureDrop);
  var(l_.d_enth, "Delta enth", build::kTypeMolarEnthalpy);
  if (l_.mass) var(l_.mass, "KEST mass", build::kTypeMassFlow);
  if (l_.volume) var(l_.volume, "KEST volume", build::kTypeVolumeFlow);
  // flash_section, when it runs, overwrites this with the flash's last position.
  nvar_ = l_.nvar;
  equations();
  if (has_flash(l_.mode, in_.phase)) flash_section();

  const int64_t two = 2, model_len = kText;
  SARQ_MEQNCHK(in_.model, two, neqn_, lim_.eqns, in_.report_unit, in_.message_unit, errors,
               model_len);
  SARQ_NZCHK(in_.model, two, nnz_, lim_.nz, in_.report_unit, in_.message_unit, errors,
             model_len);
  // The host compares equations and non-zeroes only: writes skipped past the
  // arrays (variables and equations; the host skips non-zeroes itself) fail
  // the build as well.
  errors += b_.skipped() + flash_skipped_;
  // The built variable count must equal the sized count exactly, or the build fails.
  if (nvar_ != lim_.vars) errors += 1;
  // The structure listing on request (debug word 62).
  if (DMS_DBGOUT[62] == 1) {
    build::Structure s{nvar_, neqn_, nnz_, a_.var_names, a_.port_codes, a_.eqn_names,
                       a_.nz_eqns, a_.nz_vars};
    s.stored = lim_;
    build::dump_sparsity(s, in_.message_unit);
  }
}

}  // namespace
}  // namespace kest::flange

using namespace kest;

// The C entry point. Parameters without names are not read. The counts nvar, neqn and nnz are the
// capacities of the caller's arrays.
extern "C" void nuv_flange_build(
    const char*, const char* model, const char*, char* comp_names, const int64_t& n,
    const int64_t* ids, int64_t* thermo, const int64_t& phase, const int64_t& free_water,
    const int64_t&, const int64_t& volume_unit, const int64_t& mode, const int64_t* options,
    const int64_t& nvar, const int64_t& neqn, const int64_t& nnz, double* init, double* lower,
    double* upper, double* aux, double* scales, int64_t* nz_vars, int64_t* nz_eqns,
    char* var_names, char* eqn_names, char* class_letters, char* spec_letters,
    int64_t* port_codes, char* spec_quals, int64_t* var_types, const int64_t& report_unit,
    const int64_t& message_unit, int64_t& errors, int64_t, int64_t, int64_t, int64_t, int64_t,
    int64_t, int64_t, int64_t, int64_t) {
  // A negative component count is treated as zero.
  const flange::Input in{.names = comp_names,
                         .n = std::max<int64_t>(n, 0),
                         .ids = ids,
                         .thermo = thermo,
                         .phase = phase,
                         .free_water = free_water,
                         .volume_unit = volume_unit,
                         .mode = mode,
                         .options = options,
                         .model = model,
                         .report_unit = report_unit,
                         .message_unit = message_unit};
  const build::Arrays arrays{init,      lower,         upper,        aux,        scales,
                             nz_vars,   nz_eqns,       var_names,    eqn_names,  class_letters,
                             spec_letters, port_codes, spec_quals,   var_types};
  flange::FlangeBuilder b(arrays, {nvar, neqn, nnz}, in);
  b.run(errors);
}
