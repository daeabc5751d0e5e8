// The pump's structure: the closed formulation (one inlet, one outlet, the
// compact pump equations) or the open one (inlet mixer, substreams, curves,
// NPSH section with its bubble-point flash, work streams, outlet flash).
// Every variable sits where the host's position table puts it.
#include <algorithm>
#include <string>
#include <string_view>

#include "host/quodms.h"
#include "host/wikest.h"
#include "kesttext/fixed_text.h"
#include "models/common/builder.h"
#include "models/common/imix1.h"
#include "models/common/stream_vars.h"
#include "models/flash/flash.h"
#include "models/machines/pump.h"

namespace kest::pump {
namespace {

using build::Builder;
using build::NzAttr;

// The pump's four non-zero codes.
constexpr NzAttr kA = build::kNzB;  // 0, 0, 1, 0
// The pump's letters do not follow the builder's: kA is build::kNzB and kB is build::kNzA.
constexpr NzAttr kB = build::kNzA;  // 0, -1, 1, 0
constexpr NzAttr kC = build::kNzC;  // -1, -1, 1, 0
constexpr NzAttr kD = build::kNzE;  // -1, -1, 3, 0

// Width of one variable name. It is passed as the length of var_names to the stream, mixer and
// flash builders.
constexpr int64_t kVarWidth = 65;

// The configuration of one build, as the arguments came.
struct Input {
  // nss is clamped to at least 0 when Input is filled. handle is the stream class that is passed
  // on to the host calls.
  int64_t nss, handle;
  char* abbr;
  const int64_t* ncomp;
  const int64_t* ids;
  const int64_t* mix_counts;
  const int64_t* mix_ids;
  int64_t nc;
  // Not const because bubble_point changes word 2 for the bubble-point flash and then puts it
  // back.
  int64_t* thermo;
  int64_t phase, water, chem, chem_rec, setting;
  int64_t eff_basis, eff_form, head_basis, head_form;
  int64_t npsh, bp_phase, bp_water, npshr_basis, npshr_form;
  // Each is compared with DMS_RGLOB[1] to tell whether it was given.
  double area, static_head;
  int64_t ref, speed;
  const char* inlet_names;
  const char* outlet_names;
  int64_t outlet_count;
  const char* work_names;
  const char* work_outlet;
  const int64_t* options;

  // k counts from 1, so opt(30) reads options[29].
  int64_t opt(int k) const { return options[k - 1]; }
  // Negative counts read as 0, so loops over the components of an empty substream run zero times.
  int64_t A(int64_t k) const { return std::max<int64_t>(ncomp[k - 1], 0); }
  // The component ids of substream k, in rows of nc ids each. Row nss + 1, at in.ids + nss * nc,
  // is the one the inert solid calls use.
  const int64_t* list(int64_t k) const { return ids + (k - 1) * nc; }
};

// The position of element e in PUMP_IDX. A 0 marks an absent group, which Pb then skips.
int64_t P(int e) { return PUMP_IDX[e]; }

// Text k of a list of 32-character names, trimmed.
std::string name_of(const char* list, int64_t k) {
  // Names are 32 characters apart and are counted from 1.
  return std::string(text::trim(text::view(list + (k - 1) * kNameWidth, kNameWidth)));
}

// A prefix followed by a word: the trimmed prefix, a blank, the word.
std::string join(std::string_view prefix, std::string_view w) {
  // For example, join("Outlet  ", "MASS_RATE") gives "Outlet MASS_RATE".
  return std::string(text::trim(prefix)) + " " + std::string(w);
}

// Working data of one build. The stage flag starts at 0 in every build, so
// the solid section never sees what an earlier build left.
struct State {
  // These defaults are used unless setup_names replaces them.
  std::string p_in = "Inlet", p_out = "Outlet";
  std::string vap = "Vap", liq = "Liq", wat = "Wat", veq = "Veq", leq = "Leq", weq = "Weq";
  std::string bp_vap = "BP Vap", bp_liq = "BP Liq", bp_wat = "BP Wat", bp_prefix = "BP Inlet";
  // Equation numbers of the first substream's enthalpy and molar-volume equations. They are kept
  // for the solid section and the outlet flash.
  int64_t h_eqn = 0, v_eqn = 0;
  int64_t stage = 0;
  // Running port count. open sets it step by step before handing out the codes that follow from
  // it.
  int64_t ports = 0;
  // The layout's position word: the solid section's running position.
  int64_t position = 0;
};

// The builder layer with the pump's rule for absent groups: a position of 0
// is neither written nor counted.
struct Pb {
  Builder& b;
  // Each member drops a call whose position is 0, so optional groups need no checks at the call
  // site.
  void nz(const NzAttr& c, int64_t e, int64_t v) {
    if (v != 0) b.nz(c, e, v);
  }
  int64_t eq(std::string_view name) { return b.equation(name); }
  int64_t eq(std::string_view name, const NzAttr& c, std::initializer_list<int64_t> vars) {
    const int64_t e = b.equation(name);
    for (int64_t v : vars) nz(c, e, v);
    return e;
  }
  void var(int64_t v, std::string_view name, int64_t type) {
    if (v != 0) b.name_variable(v, name, type);
  }
  void spec(int64_t v, char c) {
    if (v != 0) b.spec(v, c);
  }
  void port(int64_t v, int64_t code) {
    if (v != 0) b.port(v, code);
  }
};

// Settles the phase and stream names before any variable or equation is named.
void setup_names(const Input& in, State& s) {
  // Phase -2 relabels vapour and liquid as Liq1 and Liq2. Phase 3 relabels liquid and water
  // instead. The bubble-point names follow bp_phase the same way.
  if (in.phase == -2) {
    s.vap = "Liq1";
    s.liq = "Liq2";
    s.veq = "Leq1";
    s.leq = "Leq2";
  } else if (in.phase == 3) {
    s.liq = "Liq1";
    s.wat = "Liq2";
    s.leq = "Leq1";
    s.weq = "Leq2";
  }
  if (in.bp_phase == -2) {
    s.bp_vap = "BP Liq1";
    s.bp_liq = "BP Liq2";
  } else if (in.bp_phase == 3) {
    s.bp_liq = "BP Liq1";
    s.bp_wat = "BP Liq2";
  }
  // With option 31 set, user names replace the defaults. For example, a single outlet named P1
  // gives p_out "P1" and vap "P1 Vap".
  if (in.opt(31) == 1) {
    if (in.outlet_count == 1) {
      s.p_out = name_of(in.outlet_names, 1);
      s.vap = join(s.p_out, s.vap);
      s.liq = join(s.p_out, s.liq);
      s.wat = join(s.p_out, s.wat);
    } else if (in.phase == -2 || (in.phase == 0 && in.water == 0)) {
      s.vap = name_of(in.outlet_names, 1);
      s.liq = name_of(in.outlet_names, 2);
    } else {
      s.vap = join("Outlet", s.vap);
      s.liq = name_of(in.outlet_names, 1);
      s.wat = name_of(in.outlet_names, 2);
    }
    // The equation-side names always take p_out, which is still "Outlet" unless a single outlet
    // was named.
    s.veq = join(s.p_out, s.veq);
    s.leq = join(s.p_out, s.leq);
    s.weq = join(s.p_out, s.weq);
  }
}

void stream_vars(const Input& in, Builder& b, int64_t nsub, int64_t handle, const std::string& prefix,
                 int64_t mass, int64_t first_position) {
  // An absent group gets no names.
  if (first_position == 0) return;
  // The running position starts one before the group's first variable.
  int64_t v = first_position - 1;
  const int64_t one = 1;
  nuv_stream_vars(nsub, one, handle, prefix.data(), in.ncomp, in.ids, in.nc, mass, mass, v,
                  b.arrays().var_names, b.arrays().var_types, static_cast<int64_t>(prefix.size()),
                  kVarWidth);
}

// ---- closed formulation -----------------------------------------------------------

void closed(const Input& in, State& s, Builder& b) {
  Pb p{b};
  const int64_t a1 = in.A(1);
  int64_t status = 0;
  // Fills abbr with the abbreviations of substream 1's a1 components. They name the component
  // equations below.
  SARQ_COMPABBR(a1, in.list(1), in.abbr, status, kNameWidth);
  stream_vars(in, b, 1, 0, "Inlet", 0, P(1));
  // The inlet group is a1 + 5 variables starting at P(1). For example, a1 = 3 covers P(1) to P(1)
  // + 7, and each of them gets port 101 and letter 'N'.
  for (int64_t v = P(1); v < P(1) + a1 + 5; ++v) {
    p.port(v, 101);
    p.spec(v, 'N');
  }
  stream_vars(in, b, 1, 0, s.p_out, 1, P(31));
  // Outlet port -102 goes on the a1 + 5 variables starting at P(33).
  for (int64_t v = P(33); v < P(33) + a1 + 5; ++v) p.port(v, -102);

  p.var(P(47), join(s.p_out, "MOLE_WT"), 44);
  p.var(P(56), "Delta TEMP", 31);
  p.var(P(57), "Delta PRES", 75);
  p.var(P(59), "Speed", 28);
  p.spec(P(59), 'N');
  p.port(P(59), 3);
  p.var(P(61), "Impeller Diameter", 17);
  p.spec(P(61), 'N');
  p.var(P(67), "Efficiency", 0);
  p.var(P(68), "Efficiency param", 0);
  p.spec(P(68), 'N');
  p.var(P(75), "HEAD", 33);
  p.var(P(76), "HEAD_PARAM", 33);
  p.spec(P(76), 'N');
  p.var(P(97), "POWER", 19);
  p.port(P(97), 4);

  const std::string& o = s.p_out;
  // Non-zeros are added one by one here because the equation mixes codes.
  int64_t e = p.eq(join(o, "MASS_RATE"));
  p.nz(kB, e, P(31));
  p.nz(kA, e, P(33));
  p.nz(kA, e, P(47));
  e = p.eq(join(o, "VOLUME_RATE"));
  p.nz(kB, e, P(32));
  p.nz(kA, e, P(33));
  p.nz(kA, e, P(37));
  p.eq(join(o, "MOLE_RATE"), kD, {P(1), P(33)});
  e = p.eq(join(o, "TEMPERATURE"), kA, {P(33), P(36), P(1), P(4)});
  p.nz(kB, e, P(97));
  p.eq(join(o, "PRESSURE"), kC, {P(35), P(57), P(3)});
  // Each property equation links temperature P(34), pressure P(35) and the a1 composition
  // variables to its own variable P(own), which takes kB.
  const auto property = [&](std::string_view w, int own) {
    const int64_t q = p.eq(join(o, w), kA, {P(34), P(35)});
    p.nz(kB, q, P(own));
    for (int64_t i = 1; i <= a1; ++i) p.nz(kA, q, P(38) + i - 1);
  };
  property("ENTHALPY", 36);
  property("MOLAR_VOLUME", 37);
  // Each equation is named by the first 12 characters of its component's abbreviation.
  for (int64_t i = 1; i <= a1; ++i)
    p.eq(join(o, text::view(in.abbr + (i - 1) * kNameWidth, 12)), kD,
         {P(38) + i - 1, P(6) + i - 1});
  e = p.eq(join(o, "MOLE_WEIGHT"), kC, {P(47)});
  for (int64_t i = 1; i <= a1; ++i) p.nz(kC, e, P(38) + i - 1);
  p.eq("Delta TEMPERATURE", kC, {P(34), P(2), P(56)});
  p.eq("Delta PRESSURE", kA, {P(32), P(57), P(67), P(97)});
  e = p.eq("Efficiency pct", kB, {P(67), P(68)});
  for (int64_t v : {P(32), P(59)}) p.nz(kA, e, v);
  e = p.eq("HEAD", kB, {P(75), P(76)});
  for (int64_t v : {P(32), P(59), P(61)}) p.nz(kA, e, v);
  p.eq("POWER", kA, {P(31), P(67), P(75), P(97)});
}

// ---- open formulation ---------------------------------------------------------------

void bubble_point(const Input& in, State& s, Builder& b, int64_t& neqn, int64_t& nnz) {
  // Word 2 of thermo is saved here and restored at the end, whatever the flash builder does with
  // it in between.
  const int64_t kept = in.thermo[1];
  in.thermo[1] = 4;
  // The flash's variables start at P(87).
  int64_t running = P(87) - 1;
  // Stage 0 for this flash; the outlet flash uses 1.
  s.stage = 0;
  const int64_t zero = 0, one = 1, neg = 0;
  // Both equations are made before the flash so that their numbers h and v can be handed to it.
  const int64_t h = b.equation("BP_ENTH");
  const int64_t v = b.equation("BP_MVOL");
  const int64_t max_comp = in.A(1);
  // The count of the inert solid list, which is the row after the nss substreams.
  const int64_t nsolid = in.A(in.nss + 1);
  // Each text is cut or padded to 8 characters to match the 8s passed as its length.
  const std::string pre = text::fit(s.bp_prefix, 8), liq = text::fit(s.bp_liq, 8),
                    vap = text::fit(s.bp_vap, 8), wat = text::fit(s.bp_wat, 8);
  const auto& a = b.arrays();
  nuv_flash_build(running, neqn, nnz, one, zero, in.ncomp, in.ids, max_comp, nsolid,
                  in.ids + in.nss * in.nc, in.thermo, in.bp_phase, in.bp_water, in.chem,
                  in.chem_rec, s.ports, s.stage, in.setting, in.options, zero, zero, zero, zero,
                  zero, zero, zero, h, v, pre.data(), liq.data(), vap.data(), wat.data(),
                  liq.data(), vap.data(), wat.data(), a.var_names, a.var_types, a.init,
                  a.spec_letters, a.port_codes, neg, a.eqn_names, a.nz_vars, a.nz_eqns, P(21),
                  P(22), P(84), P(85), P(86), P(26), P(88), P(88), P(88), P(89), P(90), P(91),
                  P(92), P(93), P(13), P(14), P(17), P(18), P(19), 8, 8, 8, 8, 8, 8, 8,
                  kVarWidth, 1, kVarWidth);
  in.thermo[1] = kept;
}

// Builds in the order ports, names, equations, solids, outlet flash. The ports come first because
// each step's codes are counted from s.ports as the previous step left it.
void open(const Input& in, State& s, Builder& b, int64_t& nvar, int64_t& neqn, int64_t& nnz) {
  Pb p{b};
  const auto& a = b.arrays();

  // 1. The inlet mixer.
  int64_t mixer = 0;
  // The mixer builder advances the port count from 0.
  s.ports = 0;
  int64_t status = 0;
  {
    const int64_t one = 1;
    nuv_imix1_build(nvar, neqn, nnz, &PUMP_IDX[1], in.nss, in.handle, one, in.mix_counts,
                    in.mix_ids, in.nc, in.thermo, in.options, in.inlet_names, in.abbr, s.ports,
                    a.var_names, a.var_types, a.init, a.spec_letters, a.port_codes, a.eqn_names,
                    a.nz_vars, a.nz_eqns, status, kNameWidth, kNameWidth, kVarWidth, 1, kVarWidth);
    // A non-zero option 21 means a mixer sits before the inlet.
    mixer = in.opt(21) != 0 ? 1 : 0;
  }
  const int64_t m0 = s.ports;

  // 2-3. The inlet's port and letters.
  const int64_t c_in = mixer ? m0 + 1 : m0 + 101;
  // With m0 = 2, c_in is 3 with a mixer and 103 without one.
  s.ports = m0 + 1;
  // The loop stops at once when P(21) is 0.
  for (int64_t v = P(21); v != 0 && v < P(21) + in.A(1) + 5; ++v) {
    p.spec(v, 'N');
    p.port(v, c_in);
  }
  {
    // Substream 1's block is skipped. Later substreams follow one another, each A(k) + 5 long, and
    // empty ones take no room.
    int64_t first = P(1) + (in.A(1) > 0 ? in.A(1) + 5 : 0);
    for (int64_t k = 2; k <= in.nss; ++k) {
      if (in.A(k) <= 0) continue;
      for (int64_t v = first; v < first + in.A(k) + 5; ++v) {
        p.spec(v, 'N');
        p.port(v, c_in);
      }
      first += in.A(k) + 5;
    }
  }

  // 4. The outlet's port.
  const int64_t n_out = m0 + 2;
  // For example, m0 = 2 gives n_out = 4, so c_out is -104 for a single outlet and 4 otherwise.
  s.ports = n_out;
  const int64_t c_out = in.outlet_count == 1 ? -(100 + n_out) : n_out;
  {
    int64_t at = P(48);
    for (int64_t k = 1; k <= in.nss; ++k) {
      if (in.A(k) <= 0) continue;
      // The two variables before each substream's block take no port.
      at += 2;
      for (int64_t v = at; v < at + in.A(k) + 5; ++v) p.port(v, c_out);
      at += in.A(k) + 5;
    }
  }

  // 5. Speed, brake and work ports.
  s.ports = n_out + SARQ_NPHASE(in.phase, in.water);
  // After n_out there is one port per outlet phase, as counted by SARQ_NPHASE.
  int64_t brake = 0;
  // A speed port is added only when the speed switch is 0. For example, s.ports = 6 gives speed 7
  // and brake 8; otherwise brake is 7.
  if (in.speed == 0) {
    const int64_t speed = s.ports + 1;
    p.port(P(59), speed);
    brake = speed + 1;
  } else {
    brake = s.ports + 1;
  }
  p.port(P(97), brake);
  s.ports = brake;
  const int64_t w = std::max<int64_t>(in.opt(13), 0);
  // For example, brake 8 and two work streams give codes 209 and 210.
  for (int64_t i = 1; i <= w; ++i) p.port(P(28) + i - 1, 200 + brake + i);
  s.ports = brake + w;
  const bool o = in.opt(14) > 0;
  if (o) {
    s.ports += 1;
    // Outlet work takes the next port, negated and offset by 200.
    p.port(P(29), -(200 + s.ports));
  }

  // 6. Names.
  const bool named = in.opt(31) != 0;
  // With a mixer, the inlet keeps the name "Inlet".
  if (named && !mixer) s.p_in = name_of(in.inlet_names, 1);
  stream_vars(in, b, in.nss, in.handle, s.p_in, 0, P(1));
  if (SARQ_ISTRUE(in.opt(22), in.opt(24)) != 0)
    stream_vars(in, b, 1, in.handle, text::fit(join(s.p_in, "TRUE"), kNameWidth), 0, P(21));
  p.var(P(27), join(s.p_in, "VOLUME"), 12);
  for (int64_t i = 1; i <= w; ++i) {
    // Unnamed work streams are WORK 1 to WORK 9, then WORK * from the tenth on.
    const std::string n = named ? join(name_of(in.work_names, i), "Work")
                                : std::string("WORK ") + (i < 10 ? char('0' + i) : '*');
    p.var(P(28) + i - 1, n, 19);
  }
  if (o) p.var(P(29), named ? join(name_of(in.work_outlet, 1), "Work") : "OUTLET WORK", 19);
  p.var(P(30), "NET WORK", 19);
  stream_vars(in, b, in.nss, in.handle, s.p_out, 1, P(31));
  if (SARQ_ISTRUE(in.phase, in.chem) != 0)
    stream_vars(in, b, in.nss, in.handle, text::fit(join(s.p_out, "TRUE"), kNameWidth), 1, P(48));
  p.var(P(47), join(s.p_out, "MOLE_WT"), 44);
  p.var(P(56), "Delta TEMP", 31);
  p.var(P(57), "Delta PRES", 75);
  p.var(P(58), "PRATIO", 44);
  const bool s0 = in.speed == 0, r = in.ref == 1;
  const bool e = in.eff_form != 0, h = in.head_form != 0, q = in.npshr_form != 0;
  const bool n = in.npsh != 0;
  // Names the variable and marks it 'N' only when cond holds.
  const auto named_n = [&](int el, std::string_view name, int64_t type, bool cond) {
    if (!cond) return;
    p.var(P(el), name, type);
    p.spec(P(el), 'N');
  };
  named_n(59, "Operating Speed", 28, s0);
  named_n(60, "Reference Speed", 28, s0 && r);
  named_n(61, "Impeller Diameter", 17, s0);
  for (int i = 1; i <= 4; ++i)
    named_n(61 + i, "ECOEF " + std::to_string(i), 0, s0 && in.eff_form == 1);
  named_n(66, "EFFICIENCY_EXPONENT", 44, s0 && e && r);
  p.var(P(67), "Efficiency", 44);
  named_n(68, "Efficiency param", 44, e);
  named_n(69, "Driver Efficiency", 44, true);
  for (int i = 1; i <= 4; ++i)
    named_n(69 + i, "HCOEF " + std::to_string(i), 0, s0 && in.head_form == 1);
  named_n(74, "HEAD_EXPONENT", 44, s0 && h && r);
  p.var(P(75), "HEAD", 33);
  named_n(76, "HEAD_PARAM", 33, h);
  for (int i = 1; i <= 4; ++i) named_n(76 + i, "NCOEF " + std::to_string(i), 0, in.npshr_form == 1);
  if (q) p.var(P(81), "NPSHR", 33);
  // A suction area or static head equal to this global counts as not given, and its variable and
  // non-zero are left out.
  const double not_given = DMS_RGLOB[1];
  const bool area = n && in.area != not_given, head0 = n && in.static_head != not_given;
  if (area) p.var(P(82), "SUCTION_AREA", 1);
  if (head0) p.var(P(83), "STATIC_HEAD", 33);
  if (n) {
    p.var(P(84), "INLET BUBBLE POINT PRESSURE", 20);
    p.var(P(85), "BP ENTH", 39);
    p.var(P(86), "BP MVOL", 43);
    if (SARQ_ISTRUE(in.bp_phase, in.chem) != 0) {
      const std::string t = text::fit("BP TRUE", kNameWidth);
      // The bubble-point true-composition block starts at P(88).
      int64_t v = P(88) - 1;
      const int64_t one = 1, zero = 0;
      nuv_stream_vars(one, one, zero, t.data(), in.ncomp, in.ids, in.nc, zero, zero, v,
                      a.var_names, a.var_types, kNameWidth, kVarWidth);
    }
    p.var(P(94), "NPSHA", 33);
    if (q) p.var(P(95), "NPSH_DIFF", 33);
  }
  p.var(P(96), "POWER_ELEC", 19);
  p.var(P(97), "POWER_BRAKE", 19);
  p.var(P(98), "POWER_FLUID", 19);

  // 7. Equations.
  p.eq(join(s.p_in, "VOLUME_RATE"), kB, {P(27)});
  {
    // b.neqn() is taken as the equation just made, the inlet VOLUME_RATE.
    const int64_t eq = b.neqn();
    p.nz(kA, eq, P(1));
    p.nz(kA, eq, P(5));
  }
  for (int64_t k = 1; k <= in.nss; ++k) {
    char ss[16];
    SARQ_INQ_SSNAME(in.handle, k, ss, 16);
    // Called for each k before P is read in this pass, and again in the enthalpy balance loop
    // below.
    SARQ_PUMPIDX1(k, in.nss, in.handle, in.ncomp, in.ids, in.nc);
    const int64_t ak = in.A(k);
    if (ak <= 0) continue;
    SARQ_COMPABBR(ak, in.list(k), in.abbr, status, kNameWidth);
    const std::string ssname(text::trim(text::view(ss, 16)));
    // The prefix is "Outlet " for MIXED and otherwise has the form "Outlet_X_" for a substream
    // named X.
    const bool is_mixed = ssname == "MIXED";
    const std::string prefix = is_mixed ? std::string(text::trim(s.p_out)) + " "
                                        : std::string(text::trim(s.p_out)) + "_" + ssname + "_";
    // Non-mixed substreams pass -4 as their phase code to SARQ_ISFLASH.
    const int64_t code = is_mixed ? in.phase : -4;
    const auto comps = [&](const NzAttr& c, int64_t eq) {
      for (int64_t i = 1; i <= ak; ++i) p.nz(c, eq, P(46) + i - 1);
    };
    int64_t eq = p.eq(prefix + "MASS_RATE", kB, {P(39)});
    p.nz(kA, eq, P(41));
    comps(kA, eq);
    eq = p.eq(prefix + "VOLUME_RATE", kB, {P(40)});
    p.nz(kA, eq, P(41));
    p.nz(kA, eq, P(45));
    p.eq(prefix + "MOLE_RATE", kD, {P(7), P(41)});
    if (k >= 2) {
      p.eq(prefix + "TEMPERATURE", kC, {P(42), P(34)});
      p.eq(prefix + "PRESSURE", kC, {P(43), P(35)});
    }
    // A flashed substream's property equations get names only; their non-zeros are left to the
    // flash.
    const bool flashed = SARQ_ISFLASH(code, in.water, in.chem) != 0;
    const auto property = [&](std::string_view w, int own, int64_t& kept) {
      const int64_t q2 = p.eq(prefix + std::string(w));
      // Only substream 1's equation numbers are kept.
      if (k == 1) kept = q2;
      if (flashed) return;
      p.nz(kA, q2, P(42));
      p.nz(kA, q2, P(43));
      p.nz(kB, q2, P(own));
      comps(kA, q2);
    };
    property("ENTHALPY", 44, s.h_eqn);
    property("MOLAR_VOLUME", 45, s.v_eqn);
    for (int64_t i = 1; i <= ak; ++i)
      p.eq(prefix + std::string(text::view(in.abbr + (i - 1) * kNameWidth, 12)), kD,
           {P(46) + i - 1, P(12) + i - 1});
  }
  {
    const int64_t eq = p.eq(join(s.p_out, "MOLE_WEIGHT"), kC, {P(47)});
    for (int64_t i = 1; i <= in.A(1); ++i) p.nz(kC, eq, P(38) + i - 1);
  }
  {
    const int64_t eq = p.eq("ENTHALPY_BALANCE", kB, {P(97)});
    for (int64_t k = 1; k <= in.nss; ++k) {
      SARQ_PUMPIDX1(k, in.nss, in.handle, in.ncomp, in.ids, in.nc);
      if (in.A(k) <= 0) continue;
      // Adds four non-zeros for each non-empty substream.
      for (int el : {41, 44, 7, 10}) p.nz(kA, eq, P(el));
    }
  }
  p.eq("DELTA_PRESSURE", kC, {P(35), P(57), P(3)});
  p.eq("DELTA_TEMPERATURE", kC, {P(34), P(2), P(56)});
  p.eq("POWER_FLUID", kA, {P(27), P(57), P(98)});
  p.eq("PRESSURE_RATIO", kA, {P(3), P(35), P(58)});
  // Basis 1 reads the flow from P(31); any other basis reads it from P(27).
  const auto flow = [&](int64_t basis) { return basis == 1 ? P(31) : P(27); };
  if (e) {
    const int64_t eq = p.eq("EFFICIENCY_CURVE", kB, {P(67), P(68)});
    for (int64_t v : {flow(in.eff_basis), P(59), P(61)}) p.nz(kA, eq, v);
    if (in.eff_form == 1)
      for (int el = 62; el <= 65; ++el) p.nz(kA, eq, P(el));
    if (r) {
      p.nz(kA, eq, P(60));
      p.nz(kA, eq, P(66));
    }
  }
  if (h) {
    const int64_t eq = p.eq("HEAD_CURVE", kB, {P(75), P(76)});
    for (int64_t v : {flow(in.head_basis), P(59), P(61)}) p.nz(kA, eq, v);
    if (r) {
      p.nz(kA, eq, P(60));
      p.nz(kA, eq, P(74));
    }
    if (in.head_form == 1)
      for (int el = 70; el <= 73; ++el) p.nz(kA, eq, P(el));
  }
  if (q) {
    const int64_t eq =
        p.eq("NPSH_REQUIRED_CURVE", kA, {P(81), flow(in.npshr_basis), P(59), P(61)});
    if (r) {
      p.nz(kA, eq, P(60));
      p.nz(kA, eq, P(74));
    }
    if (in.npshr_form == 1)
      for (int el = 77; el <= 80; ++el) p.nz(kA, eq, P(el));
  }
  if (n) {
    // The bubble point is built before NPSH_AVAILABLE, which uses its pressure P(84).
    bubble_point(in, s, b, neqn, nnz);
    const int64_t eq = p.eq("NPSH_AVAILABLE", kA, {P(94), P(3), P(84), P(5), P(47)});
    if (area) {
      p.nz(kA, eq, P(82));
      p.nz(kA, eq, P(27));
    }
    if (head0) p.nz(kA, eq, P(83));
    if (q) p.eq("NPSH_DIFFERENCE", kA, {P(94), P(81), P(95)});
  }
  p.eq("POWER_ELECTRICAL", kA, {P(97), P(69), P(96)});
  p.eq("POWER_BRAKE", kA, {P(97), P(67), P(98)});
  p.eq("HEAD", kA, {P(31), P(75), P(98)});
  {
    const int64_t eq = p.eq("POWER_NET_WORK", kA, {P(96), P(30)});
    for (int64_t i = 1; i <= w; ++i) p.nz(kA, eq, P(28) + i - 1);
  }
  if (o) p.eq("POWER_OUTLET_WORK", kA, {P(30), P(29)});

  // r. Inert solids.
  if (in.A(in.nss + 1) > 0) {
    // With a mixer, only a pair of non-zeros is added against the kept equations. Without one, the
    // solid section is built from s.position.
    if (mixer) {
      nuv_nz_pair(nnz, in.chem, s.h_eqn, s.v_eqn, a.nz_vars, a.nz_eqns, P(14), P(17), P(18),
                  P(13));
    } else {
      const int64_t zero = 0;
      const std::string pre = s.p_out;
      nuv_solid_build(s.position, neqn, nnz, in.nss, in.handle, pre.data(), in.ncomp, in.ids,
                      in.nc, in.thermo[0], in.phase, in.water, in.chem, s.stage, in.setting,
                      s.h_eqn, s.v_eqn, a.var_names, a.var_types, a.spec_letters, &zero,
                      a.eqn_names, a.nz_vars, a.nz_eqns, P(1), P(2), P(3), P(36), P(37), P(6),
                      P(14), P(15), P(16), P(17), P(18), P(19), P(20), P(13),
                      static_cast<int64_t>(pre.size()), kVarWidth, 1, kVarWidth);
    }
  }

  // s. The outlet flash.
  if (SARQ_ISFLASH(in.phase, in.water, in.chem) != 0) {
    // The flash counts its ports again from n_out and runs as stage 1.
    s.ports = n_out;
    int64_t running = P(99) - 1;
    s.stage = 1;
    // neg is 1 whenever the outlet count is not 1.
    const int64_t neg = in.outlet_count != 1 ? 1 : 0, zero = 0;
    const auto L = [](const std::string& t) { return static_cast<int64_t>(t.size()); };
    nuv_flash_build(running, neqn, nnz, in.nss, in.handle, in.ncomp, in.ids, in.nc,
                    in.A(in.nss + 1), in.ids + in.nss * in.nc, in.thermo, in.phase, in.water,
                    in.chem, in.chem_rec, s.ports, s.stage, in.setting, in.options, zero,
                    in.opt(15), in.opt(16), in.opt(19), in.opt(17), in.opt(18), in.opt(20),
                    s.h_eqn, s.v_eqn, s.p_out.data(), s.liq.data(), s.vap.data(), s.wat.data(),
                    s.leq.data(), s.veq.data(), s.weq.data(), a.var_names, a.var_types, a.init,
                    a.spec_letters, a.port_codes, neg, a.eqn_names, a.nz_vars, a.nz_eqns, P(33),
                    P(34), P(35), P(36), P(37), P(38), P(48), P(49), P(50), P(51), P(52), P(53),
                    P(54), P(55), P(13), P(14), P(17), P(18), P(19), L(s.p_out), L(s.liq),
                    L(s.vap), L(s.wat), L(s.leq), L(s.veq), L(s.weq), kVarWidth, 1, kVarWidth);
  }
}

}  // namespace
}  // namespace kest::pump

using namespace kest;

// Sets up the names and the position table, builds one formulation through the builder, then
// checks the counts it reached against those expected.
extern "C" void nuv_pump_build(
    const int64_t& nss, const int64_t& strm_class, char* abbr, const int64_t* ncomp,
    const int64_t* comp_ids, const int64_t* mix_counts, const int64_t* mix_ids,
    const int64_t& nc, int64_t* thermo, const int64_t& phase, const int64_t& free_water,
    const int64_t& chem_flag, const int64_t& chem_rec, const int64_t&, const int64_t& setting,
    const int64_t&, const int64_t&, const int64_t&, const int64_t&, const int64_t& eff_basis,
    const int64_t& eff_form, const int64_t& head_basis, const int64_t& head_form,
    const int64_t& npsh_switch, const int64_t& bp_phase, const int64_t& bp_water,
    const int64_t& npshr_basis, const int64_t& npshr_form, const double& suction_area,
    const double& static_head, const int64_t& ref_switch, const int64_t& speed_switch,
    const char* inlet_names, const char* outlet_names, const int64_t& outlet_count,
    const char* work_names, const char* work_outlet_name, const int64_t* options,
    const int64_t& nvar, const int64_t& neqn, const int64_t& nnz, double* init, double* lower,
    double* upper, double* aux, double* scales, int64_t* nz_vars, int64_t* nz_eqns,
    char* var_names, char* eqn_names, char* class_letters, char* spec_letters,
    int64_t* port_codes, char* spec_quals, int64_t* var_types, const int64_t&,
    const int64_t& err_unit, int64_t& errors, int64_t, int64_t, int64_t, int64_t, int64_t,
    int64_t, int64_t, int64_t, int64_t, int64_t) {
  using namespace kest::pump;
  // A negative nss becomes 0.
  const Input in{.nss = std::max<int64_t>(nss, 0),
                 .handle = strm_class,
                 .abbr = abbr,
                 .ncomp = ncomp,
                 .ids = comp_ids,
                 .mix_counts = mix_counts,
                 .mix_ids = mix_ids,
                 .nc = nc,
                 .thermo = thermo,
                 .phase = phase,
                 .water = free_water,
                 .chem = chem_flag,
                 .chem_rec = chem_rec,
                 .setting = setting,
                 .eff_basis = eff_basis,
                 .eff_form = eff_form,
                 .head_basis = head_basis,
                 .head_form = head_form,
                 .npsh = npsh_switch,
                 .bp_phase = bp_phase,
                 .bp_water = bp_water,
                 .npshr_basis = npshr_basis,
                 .npshr_form = npshr_form,
                 .area = suction_area,
                 .static_head = static_head,
                 .ref = ref_switch,
                 .speed = speed_switch,
                 .inlet_names = inlet_names,
                 .outlet_names = outlet_names,
                 .outlet_count = outlet_count,
                 .work_names = work_names,
                 .work_outlet = work_outlet_name,
                 .options = options};
  const build::Arrays arrays{init,      lower,         upper,        aux,        scales,
                             nz_vars,   nz_eqns,       var_names,    eqn_names,  class_letters,
                             spec_letters, port_codes, spec_quals,   var_types};
  const build::Limits lim{nvar, neqn, nnz};
  // The counts the builder reaches. open also passes them to the mixer and flash builders.
  int64_t cv = 0, ce = 0, cn = 0;
  Builder b(arrays, lim, cv, ce, cn);
  b.preset('B');
  State s;
  setup_names(in, s);
  // Runs before either formulation, since every P call reads PUMP_IDX. s.position starts at 0.
  SARQ_PUMPIDX(s.position, in.nss, in.handle, in.ncomp, in.mix_counts, in.mix_ids, in.nc,
               in.thermo, in.phase, in.water, in.chem, in.chem_rec, in.options, in.setting,
               in.ref, in.speed, in.eff_form, in.head_form, in.npshr_form, in.npsh, in.bp_phase,
               in.bp_water, in.area, in.static_head);
  if (in.opt(30) == 0)
    closed(in, s, b);
  else
    open(in, s, b, cv, ce, cn);

  build::CheckOptions co;
  co.unit = err_unit;
  co.compare_vars = false;
  co.box.leading_empty = true;
  co.box.trailing_empty = 2;
  // Read before self_check.
  const int64_t skipped = b.skipped();
  const bool ok = build::self_check(b, {nvar, neqn, nnz}, co, errors);
  // A build that passes the check but skipped writes still gets a box with the reached equation
  // and non-zero counts, and it adds one error.
  if (ok && skipped > 0) {
    build::mismatch_box(err_unit, {nvar, ce, cn}, {nvar, neqn, nnz}, co.box);
    ++errors;
  }
}
