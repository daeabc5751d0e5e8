// The centrifugal compressor's structure: the machine's speed and total
// brake power, each stage's power, volume, head and efficiency terms with its
// inlet, compression path and outlet, the cases' power-loss coefficients;
// then the equations stage by stage, the cases' power losses and the
// connections between stages, and the count check.
#include <algorithm>
#include <string>
#include <vector>

#include "host/tavsolv.h"
#include "host/wikest.h"
#include "host/zelkutils.h"
#include "kesttext/fixed_text.h"
#include "models/common/builder.h"
#include "models/compressor/ccomp.h"

namespace kest::ccomp {
namespace {

// Width of every variable-name slot. var_name builds the string from the whole buffer, so each
// name it returns holds exactly kName characters, and each var_names element is written with this
// width.
constexpr int64_t kName = 65;
// Component abbreviations used in variable and equation names are cut to at most this many
// characters, or to the host's name width if that is smaller.
constexpr int64_t kAbbr = 12;
// Port codes 1 and 2 lie below both the stream range (101 to 199) and the work range (201 to 299)
// that Ports::fit checks, so the machine-level ports cannot collide with any stage's codes.
constexpr int64_t kSpeedPort = 1;
constexpr int64_t kPowerPort = 2;

// A variable name: upper-cased, blanks to underscores.
std::string var_name(const std::string& pieces) {
  // The pieces go into a fixed-width buffer first, because the upper-casing and blank-replacing
  // routines work on kName-wide character arrays rather than on std::string.
  char composed[kName];
  text::put(composed, kName, pieces);
  char name[kName];
  SARQ_UPPER(name, composed, kName, kName);
  SARQ_BLNK2BAR(name, kName);
  // Returns the full buffer rather than stopping at the text's end, so names stay a uniform width.
  return std::string(name, kName);
}

std::string num(int64_t v) { return std::to_string(v); }
// Two-wide numeric field, used for stage and interval numbers inside equation names such as the
// stream connection names.
std::string two(int64_t v) { return text::int_field(v, 2); }

// Writes a fixed header line and then the reason to the history. Lengths are passed explicitly
// because a string_view need not end in a null character.
void history(std::string_view reason) {
  static constexpr std::string_view kHead = "!! nuv_ccomp_build:";
  NUVHIS_WRITELN(kHead.data(), static_cast<int64_t>(kHead.size()));
  NUVHIS_WRITELN(reason.data(), static_cast<int64_t>(reason.size()));
}

// Stream and work port codes of stage s; all of them must stay in their
// classes' ranges, or the block gets none.
struct Ports {
  // nstage picks the numbering scheme, w is the count of work inlets per stage, and work_out says
  // whether each stage also has a work outlet.
  int64_t nstage, w;
  bool work_out;
  // With up to nine stages the code is 100 + 10s + 1 (stage 3 gives 131). With more stages it is
  // 101 + 2s (stage 12 gives 125), which keeps codes under 199 up to stage 49.
  int64_t inlet(int64_t s) const { return nstage <= 9 ? 100 + 10 * s + 1 : 101 + 2 * s; }
  // Outlets carry the stream code one above the inlet, negated: stage 3 of a small block gives
  // -132, and stage 12 of a larger one gives -126.
  int64_t outlet(int64_t s) const { return nstage <= 9 ? -(100 + 10 * s + 2) : -(102 + 2 * s); }
  // Work inlet k of stage s is 202 + 10s + k, so stage 1's first inlet is 213. Stage 10 would
  // already give 303, which is outside the work range.
  int64_t work_in(int64_t s, int64_t k) const { return 200 + 10 * s + 2 + k; }
  // Negated and placed just after the last work inlet: for stage 2 with w = 1 the inlet is 223 and
  // the outlet is -224.
  int64_t work_outlet(int64_t s) const { return -(200 + 10 * s + 3 + w); }
  // Checks every code by absolute value. Work codes are checked only when the stage has work
  // inlets or a work outlet, so a block with none may have more than nine stages.
  bool fit() const {
    const auto stream = [](int64_t c) { return std::abs(c) >= 101 && std::abs(c) <= 199; };
    const auto work = [](int64_t c) { return std::abs(c) >= 201 && std::abs(c) <= 299; };
    for (int64_t s = 1; s <= nstage; ++s) {
      if (!stream(inlet(s)) || !stream(outlet(s))) return false;
      for (int64_t k = 1; k <= w; ++k)
        if (!work(work_in(s, k))) return false;
      if (work_out && !work(work_outlet(s))) return false;
    }
    return true;
  }
};

}  // namespace
}  // namespace kest::ccomp

using namespace kest;
using namespace kest::ccomp;

extern "C" void nuv_ccomp_build(
    const char*, const char*, const char*, const int64_t& nstage, const int64_t* stage_nint,
    int64_t* inlet_pos, int64_t* outlet_pos, const int64_t* stage_outlet_dest,
    const int64_t* stage_equal_head_next, const int64_t* stage_equal_eff_next,
    char* stage_comp_names, const int64_t* stage_ncomp, const int64_t* stage_comp_index,
    const int64_t& ncomp, int64_t* ploss_exp_pos, int64_t* in_vol_pos, const int64_t& ncase,
    const int64_t* case_stages, const int64_t* case_nstage, const int64_t&, const int64_t&,
    const int64_t&, const int64_t&, const int64_t&, const int64_t& nst, const int64_t&,
    const int64_t* head_form, const int64_t&, const int64_t* poly_form, const int64_t&,
    const int64_t* surge_form, const int64_t&, const int64_t* ploss_form, const int64_t&,
    int64_t* base_speed_pos, int64_t* head_offset_pos, int64_t* head_mult_pos,
    int64_t* eff_offset_pos, int64_t* eff_mult_pos, const int64_t*, const int64_t* options,
    const int64_t& nvar, const int64_t& neqn, const int64_t& nnz, double* init, double* lower,
    double* upper, double* aux, int64_t* nz_vars, int64_t* nz_eqns, char* var_names,
    char* eqn_names, char* class_letters, char* spec_letters, int64_t* port_codes,
    char* spec_quals, int64_t* var_types, const int64_t&, const int64_t& err_unit,
    int64_t& errors, int64_t, int64_t, int64_t, int64_t names_len, int64_t, int64_t, int64_t,
    int64_t, int64_t) {
  const build::Arrays a{init,       lower,        upper,      aux,          nullptr,
                        nz_vars,    nz_eqns,      var_names,  eqn_names,    class_letters,
                        spec_letters, port_codes, spec_quals, var_types};
  // Negative limits from the caller are treated as zero, so the builder never indexes arrays with
  // a negative size.
  const build::Limits lim{std::max<int64_t>(nvar, 0), std::max<int64_t>(neqn, 0),
                          std::max<int64_t>(nnz, 0)};
  // The builder advances these counters as it adds variables, equations and nonzeros, and
  // self_check at the end compares them with the limits.
  int64_t made_vars = 0, made_eqns = 0, made_nz = 0;
  build::Builder b(a, lim, made_vars, made_eqns, made_nz);
  // 'B' is the preset spec letter. That is why add() below calls spec only for other letters.
  b.preset('B');
  // Every name slot up to the limit is blanked first, so slots the builder does not reach still
  // hold a defined name.
  for (int64_t v = 1; v <= lim.vars; ++v) text::put_element(var_names, v, kName, "");

  const int64_t ns = std::max<int64_t>(nstage, 0);
  const int64_t nc = std::max<int64_t>(ncase, 0);
  const int64_t stride = std::max<int64_t>(nst, 0);
  const int64_t width = std::max<int64_t>(ncomp, 0);
  // A zero or negative names_len falls back to the default name width.
  const int64_t name_w = names_len > 0 ? names_len : kNameWidth;
  // Coefficient variables are wanted only when option 30 (index 29) is exactly 1. A null options
  // array turns coefficients, work inlets and the work outlet off.
  const bool coefs = options && options[29] == 1;
  const Ports ports{ns, options ? std::max<int64_t>(options[12], 0) : 0,
                    options && options[13] >= 1};
  const bool with_ports = ports.fit();
  // On a code out of range the block still gets all its variables and equations, but with no port
  // codes at all, plus one history line and one error.
  if (!with_ports) {
    history("   Port code out of range");
    errors += 1;
  }
  const auto port = [&](int64_t v, int64_t code) {
    if (with_ports) b.port(v, code);
  };
  const auto stage_ok = [&](int64_t s) { return s >= 1 && s <= ns; };

  // ---- variables ------------------------------------------------------------------
  const int64_t speed = b.variable(var_name("Speed"), 28);
  b.spec(speed, 'N');
  port(speed, kSpeedPort);
  const int64_t total_power = b.variable(var_name("Total Brake Power"), 19);
  port(total_power, kPowerPort);

  // first[s] is the index of stage s's first variable. Slot 0 is unused so stage numbers index it
  // directly.
  std::vector<int64_t> first(static_cast<std::size_t>(ns) + 1, 0);
  std::vector<StageLayout> layouts(static_cast<std::size_t>(ns) + 1);
  std::vector<std::vector<std::string>> abbr(static_cast<std::size_t>(ns) + 1);
  for (int64_t s = 1; s <= ns; ++s) {
    const StageShape sh =
        stage_shape(s, stage_ncomp, stage_nint, options, surge_form, head_form, poly_form);
    const StageLayout l = stage_layout(sh);
    layouts[static_cast<std::size_t>(s)] = l;
    // The abbreviation call sees at most ncomp components, since each stage's rows in the index
    // and name arrays are only width entries long.
    const int64_t n = std::min(sh.n, width), N = sh.N;
    // Names are stored stage by stage, width slots of name_w characters each.
    char* names = stage_comp_names + (s - 1) * width * name_w;
    SARQ_COMPABBR(n, stage_comp_index + (s - 1) * width, names, errors, name_w);
    auto& texts = abbr[static_cast<std::size_t>(s)];
    // One text per component of the shape. Entries beyond n get empty text, so with sh.n = 6 and
    // width = 4 the last two component variables are named only by their prefix.
    for (int64_t c = 0; c < sh.n; ++c)
      texts.emplace_back(c < n ? text::view(names + c * name_w, std::min(name_w, kAbbr)) : "");

    const std::string pre = "Stg " + num(s) + " ";
    // The default letter 'B' leaves the preset spec, and code 0 adds no port.
    const auto add = [&](const std::string& pieces, int64_t type, char letter = 'B',
                         int64_t code = 0) {
      const int64_t v = b.variable(var_name(pre + pieces), type);
      if (letter != 'B') b.spec(v, letter);
      if (code != 0) port(v, code);
      return v;
    };
    const auto interval = [&](int64_t i) { return "Int " + num(i) + " "; };
    // The equation section addresses each variable as first[s] plus a StageLayout offset. The
    // order of the add calls below must therefore match stage_layout, or equations will point at
    // the wrong variables.
    first[static_cast<std::size_t>(s)] = b.nvar() + 1;
    add("Brake Power", 19);
    add("Gas Power", 19);
    add("Power Efficiency", 44);
    add("Power Loss act", 19);
    // The absolute index is kept because the case power-loss equations address this variable after
    // the stage loop.
    ploss_exp_pos[s - 1] = add("Power Loss exp", 19);
    add("Power Loss Offset", 19, 'N');
    add("Power Loss Mult", 44, 'N');
    for (int64_t k = 1; k <= sh.w; ++k) add("WORK_IN " + num(k), 19, 'B', ports.work_in(s, k));
    if (sh.work_out) add("WORK_OUT", 19, 'B', ports.work_outlet(s));
    // A net-work variable exists only when the stage has both a work outlet and at least one work
    // inlet.
    if (sh.work_out && sh.w >= 1) add("WORK_NET", 19);
    // The inlet volume, the offsets and multipliers, and the base speed are recorded by absolute
    // index for the case equations and the equal-head and equal-efficiency links further down.
    in_vol_pos[s - 1] = add("In Vol", 12);
    add("Surge Vol", 12);
    add("Surge Margin pct", 44);
    add("Head act", 33);
    add("Head exp", 33);
    head_offset_pos[s - 1] = add("Head Offset", 33, 'N');
    head_mult_pos[s - 1] = add("Head Mult", 44, 'N');
    add("Poly Eff act", 44);
    add("Poly Eff exp", 44);
    eff_offset_pos[s - 1] = add("Poly Eff Offset", 44, 'N');
    eff_mult_pos[s - 1] = add("Poly Eff Mult", 44, 'N');
    if (sh.coefs) {
      base_speed_pos[s - 1] = add("BASE SPEED", 28, 'N');
      add("EFFECTIVE WHEEL DIAM", 17, 'N');
      // Coefficient counts come from the layout, which derives them from the stage's correlation
      // forms.
      for (int64_t k = 1; k <= l.nsurgec; ++k) add("SURGEC " + num(k), 0, 'N');
      for (int64_t k = 1; k <= l.nheadc; ++k) add("HEADC " + num(k), 0, 'N');
      for (int64_t k = 1; k <= l.npolyc; ++k) add("POLYC " + num(k), 0, 'N');
    }
    add("Temperature Ratio", 44);
    add("Compression Ratio", 44);
    if (sh.coefs) add("DELTA_P", 75);
    // Five state variables per stream, with kStateType giving each one's type by the same index.
    static constexpr const char* kState[5] = {"moles", "temp", "pres", "enth", "mvol"};
    static constexpr int64_t kStateType[5] = {11, 22, 20, 39, 43};
    for (int k = 0; k < 5; ++k) {
      const int64_t v = add(std::string("I ") + kState[k], kStateType[k], 'N', ports.inlet(s));
      // inlet_pos holds the inlet moles index. The stream connections later use inlet_pos + k - 1
      // for k up to 5 + ncomp, which relies on the five states and the component variables being
      // consecutive, as these loops make them.
      if (k == 0) inlet_pos[s - 1] = v;
    }
    for (const auto& t : texts) add("I " + t, 85, 'N', ports.inlet(s));
    add("Mole Wt", 44);
    // Only N - 1 intermediate boundaries get their own T, P and H, because the last interval ends
    // at the stage outlet. With N = 5 this gives four of each, but five Delta H values.
    for (int64_t i = 1; i < N; ++i) add(interval(i) + "Out T", 22);
    for (int64_t i = 1; i < N; ++i) add(interval(i) + "Out P", 20);
    for (int64_t i = 1; i < N; ++i) add(interval(i) + "Out H", 39);
    for (int64_t i = 1; i <= N; ++i) add(interval(i) + "Delta H", 39);
    add("Total Delta H", 39);
    add("Int 1 In  Z", 44);
    for (int64_t i = 1; i <= N; ++i) add(interval(i) + "Out Z", 44);
    add("Int 1 In Z_T", 44);
    for (int64_t i = 1; i <= N; ++i) add(interval(i) + "Out Z_T", 44);
    for (int64_t i = 1; i <= N; ++i) add(interval(i) + "Z_T", 44);
    for (int64_t i = 1; i <= N; ++i) add(interval(i) + "Head", 33);
    add("O mass", 10);
    for (int k = 0; k < 5; ++k) {
      // Outlet states keep spec 'B' while inlet states are 'N'. A connected stage's inlet is
      // switched to 'B' further down.
      const int64_t v = add(std::string("O ") + kState[k], kStateType[k], 'B', ports.outlet(s));
      if (k == 0) outlet_pos[s - 1] = v;
    }
    for (const auto& t : texts) add("O " + t, 85, 'B', ports.outlet(s));
  }
  // case_first[c] is the first POWERC variable of case c. It is filled only when coefficients are
  // on, and slot 0 is unused.
  std::vector<int64_t> case_first(static_cast<std::size_t>(nc) + 1, 0);
  if (coefs) {
    for (int64_t c = 1; c <= nc; ++c) {
      case_first[static_cast<std::size_t>(c)] = b.nvar() + 1;
      for (int64_t k = 1; k <= ploss_coefs(ploss_form[c - 1]); ++k)
        b.spec(b.variable(var_name("Case " + num(c) + " POWERC " + num(k)), 0), 'N');
    }
  }

  // ---- equations ------------------------------------------------------------------
  const build::NzAttr& A = build::kNzA;
  // One equation ties the total brake power to each stage's brake power.
  std::vector<int64_t> e1 = {total_power};
  for (int64_t s = 1; s <= ns; ++s)
    e1.push_back(first[static_cast<std::size_t>(s)] + layouts[static_cast<std::size_t>(s)].brake_power);
  {
    const int64_t e = b.equation("Total brake power");
    for (int64_t v : e1) b.nz(A, e, v);
  }
  for (int64_t s = 1; s <= ns; ++s) {
    const StageLayout& l = layouts[static_cast<std::size_t>(s)];
    const int64_t f = first[static_cast<std::size_t>(s)];
    const auto at = [&](int64_t offset, int64_t k = 0) { return f + offset + k; };
    const auto& texts = abbr[static_cast<std::size_t>(s)];
    // n is the stage's component count from its shape, including components whose names were cut.
    const int64_t n = static_cast<int64_t>(texts.size());
    const int64_t N = std::max<int64_t>(stage_nint[s - 1], 0);
    const int64_t w = ports.w;
    const std::string pre = "Stg " + num(s) + " ";
    // eq passes the variable list straight to the builder, while eq_list adds each variable as a
    // separate nonzero. Both prefix the stage text to the name.
    const auto eq = [&](const std::string& pieces, std::initializer_list<int64_t> vars,
                        const build::NzAttr& attr = build::kNzA) {
      return b.equation(pre + pieces, attr, vars);
    };
    const auto eq_list = [&](const std::string& pieces, const std::vector<int64_t>& vars,
                             const build::NzAttr& attr = build::kNzA) {
      const int64_t e = b.equation(pre + pieces);
      for (int64_t v : vars) b.nz(attr, e, v);
    };
    const int64_t I = at(l.inlet), O = at(l.outlet);
    const int64_t I_temp = I + 1, I_pres = I + 2, I_enth = I + 3, I_mvol = I + 4;
    const int64_t O_temp = O + 1, O_pres = O + 2, O_enth = O + 3, O_mvol = O + 4;
    const int64_t mw = at(l.mole_wt), o_mass = at(l.o_mass);
    // Builds a list of head, then every inlet component variable, then tail. This is how the
    // property equations depend on the stage's composition.
    const auto comps = [&](std::vector<int64_t> head, std::initializer_list<int64_t> tail) {
      std::vector<int64_t> v = std::move(head);
      for (int64_t c = 0; c < n; ++c) v.push_back(at(l.inlet_comps, c));
      v.insert(v.end(), tail);
      return v;
    };
    const auto OutT = [&](int64_t i) { return at(l.out_t, i - 1); };
    const auto OutP = [&](int64_t i) { return at(l.out_p, i - 1); };
    const auto OutH = [&](int64_t i) { return at(l.out_h, i - 1); };
    const auto DH = [&](int64_t i) { return at(l.delta_h, i - 1); };
    const auto OutZ = [&](int64_t i) { return at(l.out_z, i - 1); };
    const auto OutZT = [&](int64_t i) { return at(l.out_zt, i - 1); };
    const auto ZT = [&](int64_t i) { return at(l.z_t, i - 1); };
    const auto Hd = [&](int64_t i) { return at(l.head, i - 1); };

    // One equation per component links its inlet and outlet variables, named by the component's
    // abbreviation.
    for (int64_t c = 0; c < n; ++c)
      eq(texts[static_cast<std::size_t>(c)], {at(l.inlet_comps, c), at(l.outlet_comps, c)});
    eq("mass", {I, mw, o_mass});
    eq("moles", {I, O});
    eq_list("Molecular Weight", comps({}, {mw}));
    eq("Suction Volume", {at(l.in_vol), I, I_temp, I_pres, at(l.in_z)});
    eq("Polytropic Efficiency", {at(l.gas_power), at(l.head_act), at(l.eff_act), o_mass});
    eq("Gas Power Efficiency", {at(l.brake_power), at(l.gas_power), at(l.power_eff)});
    eq("Gas Power", {at(l.brake_power), at(l.gas_power), at(l.ploss_act)});
    eq("Power Loss", {at(l.ploss_act), at(l.ploss_exp), at(l.ploss_offset), at(l.ploss_mult)});
    // A negative layout offset marks an absent variable, so the work balance exists only when the
    // stage has a work inlet or outlet. It uses the second nonzero attribute set.
    if (l.work_in >= 0 || l.work_out >= 0) {
      std::vector<int64_t> v = {at(l.brake_power)};
      for (int64_t k = 0; k < w; ++k) v.push_back(at(l.work_in, k));
      if (l.work_out >= 0) v.push_back(at(l.work_out));
      eq_list("Work Stream Balance", v, build::kNzB);
    }
    if (l.work_net >= 0) eq("Net Work", {at(l.work_out), at(l.work_net)}, build::kNzB);
    // With coefficients on, the diameter, base speed and count coefficients come before the tail.
    // Otherwise only the tail variables take part.
    const auto with_coefs = [&](int64_t coef_at, int64_t count,
                                std::initializer_list<int64_t> tail) {
      std::vector<int64_t> v;
      if (coefs) {
        v = {at(l.diameter), at(l.base_speed)};
        for (int64_t k = 0; k < count; ++k) v.push_back(at(coef_at, k));
      }
      v.insert(v.end(), tail);
      return v;
    };
    eq_list("Surge Volume", with_coefs(l.surgec, l.nsurgec, {speed, at(l.surge_vol)}));
    eq("Surge Margin", {at(l.in_vol), at(l.surge_vol), at(l.surge_margin)});
    eq("Temperature Ratio", {at(l.temp_ratio), I_temp, O_temp});
    eq("Compression Ratio", {at(l.comp_ratio), I_pres, O_pres});
    if (coefs) eq("DELTA_P", {O_pres, I_pres, at(l.delta_p)});
    eq("Input Z", {I_temp, I_pres, I_mvol, at(l.in_z)});
    eq("Input Z_T", {I_temp, at(l.in_z), at(l.in_zt)});
    const auto inter = [&](int64_t i) { return "Inter" + two(i) + " "; };
    // The enthalpy, Z and Z_T equations are written only for the N - 1 intermediate boundaries.
    // The stage outlet gets its own set right after.
    for (int64_t i = 1; i < N; ++i) {
      eq_list(inter(i) + "Enthalpy Out", comps({}, {OutP(i), OutH(i), OutT(i)}));
      eq_list(inter(i) + "Z", comps({}, {OutP(i), OutT(i), OutZ(i)}));
      eq(inter(i) + "Z_T", {OutT(i), OutZ(i), OutZT(i)});
    }
    eq_list("Output Enthalpy", comps({}, {O_temp, O_pres, O_enth}));
    eq_list("Output Z", comps({}, {OutZ(N), O_temp, O_pres}));
    eq("Output Z_T", {OutZ(N), OutZT(N), O_temp});
    eq_list("Output Molar Volume", comps({}, {O_temp, O_pres, O_mvol}));
    const auto intp = [&](int64_t i) { return "Int" + two(i) + " "; };
    // Interval 1 starts from the inlet states, intervals 2 to N - 1 run between consecutive
    // boundaries, and interval N ends at the outlet. With N = 1 only the first branch runs, using
    // boundary 1.
    for (int64_t i = 1; i <= N; ++i) {
      const std::string p = intp(i);
      if (i == 1) {
        eq(p + "Enthaply", {I_enth, OutH(1), DH(1)});
        eq(p + "Z_T", {at(l.in_zt), OutZT(1), ZT(1)});
        eq(p + "Head", {I_pres, mw, OutP(1), ZT(1), Hd(1)});
      } else if (i < N) {
        eq(p + "Enthaply", {OutH(i - 1), OutH(i), DH(i)});
        eq(p + "__Z_T", {OutZT(i - 1), OutZT(i), ZT(i)});
        eq(p + "Head", {mw, OutP(i - 1), OutP(i), ZT(i), Hd(i)});
      } else {
        eq(p + "Enthalpy", {OutH(N - 1), DH(N), O_enth});
        eq(p + "Z_T__", {OutZT(N - 1), OutZT(N), ZT(N)});
        eq(p + "Head", {mw, OutP(N - 1), ZT(N), Hd(N), O_pres});
      }
      eq(p + "Polytropic Efficiency", {at(l.eff_act), mw, DH(i), Hd(i)});
    }
    // Each intermediate pressure ties to the inlet and outlet pressures. Past the first it also
    // ties to the previous boundary's pressure.
    for (int64_t i = 1; i < N; ++i) {
      if (i == 1)
        eq(intp(i) + "Pressure", {I_pres, OutP(1), O_pres});
      else
        eq(intp(i) + "Pressure", {I_pres, OutP(i - 1), OutP(i), O_pres});
    }
    {
      std::vector<int64_t> v = {at(l.head_act)};
      for (int64_t i = 1; i <= N; ++i) v.push_back(Hd(i));
      eq_list("Sum of head across int", v);
    }
    {
      std::vector<int64_t> v;
      for (int64_t i = 1; i <= N; ++i) v.push_back(DH(i));
      v.push_back(at(l.total_dh));
      eq_list("Total delta enthalpy", v);
    }
    eq_list("Effective Head", with_coefs(l.headc, l.nheadc, {speed, at(l.in_vol), at(l.head_exp)}));
    eq("Actual Head", {at(l.head_act), at(l.head_exp), at(l.head_offset), at(l.head_mult)});
    eq_list("Expected Polytropic Efficiency",
            with_coefs(l.polyc, l.npolyc, {speed, at(l.in_vol), at(l.eff_exp)}));
    eq("Actual Polytropic Efficiency",
       {at(l.eff_act), at(l.eff_exp), at(l.eff_offset), at(l.eff_mult)});
  }

  // Stage numbers that name no stage of the block are refused here as well
  // as by the host's check: they have no positions to address.
  const auto refuse = [&](std::string_view reason) {
    history(reason);
    errors += 1;
  };
  for (int64_t c = 1; c <= nc; ++c) {
    // The listed count is clamped to the row width, so a case never reads past its stride of stage
    // numbers.
    const int64_t listed = std::clamp<int64_t>(case_nstage[c - 1], 0, stride);
    const int64_t* list = case_stages + (c - 1) * stride;
    for (int64_t j = 1; j <= listed; ++j) {
      const int64_t s = list[j - 1];
      // Every entry needs both its own stage and the case's first stage to be valid. If the first
      // listed stage is bad, each entry of that case is refused: three entries give three errors.
      if (!stage_ok(s) || !stage_ok(list[0])) {
        refuse("   Stage reference out of range");
        continue;
      }
      const int64_t e =
          b.equation("Case " + text::int_field(c, 4) + " Stg " + text::int_field(j, 4) +
                     " Pwr Loss");
      b.nz(A, e, speed);
      // Every power-loss equation of a case uses the inlet volume of the case's first listed
      // stage, together with the listed stage's own expected power loss.
      b.nz(A, e, in_vol_pos[list[0] - 1]);
      b.nz(A, e, ploss_exp_pos[s - 1]);
      if (coefs) {
        b.nz(A, e, base_speed_pos[s - 1]);
        for (int64_t k = 0; k < ploss_coefs(ploss_form[c - 1]); ++k)
          b.nz(A, e, case_first[static_cast<std::size_t>(c)] + k);
      }
    }
  }
  for (int64_t s = 1; s <= ns; ++s) {
    const std::string from = "Stg" + two(s) + " to ";
    const int64_t d = stage_outlet_dest[s - 1];
    // A positive destination must name a stage with the same component count. Zero or negative
    // means the outlet is not connected.
    if (d > 0 && !stage_ok(d)) {
      refuse("   Stage reference out of range");
    } else if (d > 0 && std::max<int64_t>(stage_ncomp[d - 1], 0) !=
                            std::max<int64_t>(stage_ncomp[s - 1], 0)) {
      refuse("   Connected stages differ in components");
    } else if (d > 0) {
      // One equation per state and component variable pairs outlet and inlet at the same offset.
      // With three components this gives eight equations, named from "Strm Cxn 01" to "Strm Cxn
      // 08".
      const int64_t count = 5 + std::max<int64_t>(stage_ncomp[s - 1], 0);
      for (int64_t k = 1; k <= count; ++k) {
        const int64_t e = b.equation(from + two(d) + " Strm Cxn " + two(k));
        b.nz(A, e, outlet_pos[s - 1] + k - 1);
        b.nz(A, e, inlet_pos[d - 1] + k - 1);
      }
      // The destination's inlet variables lose their 'N' spec, because the connection now fixes
      // them.
      for (int64_t k = 1; k <= count; ++k) b.spec(inlet_pos[d - 1] + k - 1, 'B');
    }
    const auto link = [&](int64_t p, const char* offset_text, const char* mult_text,
                          const int64_t* offset_pos, const int64_t* mult_pos) {
      // A link entry of zero or less means no partner. Otherwise two equations tie this stage's
      // offset and multiplier to those of stage p, and p's own values are switched to 'B'.
      if (p <= 0) return;
      if (!stage_ok(p)) {
        refuse("   Stage reference out of range");
        return;
      }
      const int64_t e1 = b.equation(from + two(p) + " " + offset_text);
      b.nz(A, e1, offset_pos[s - 1]);
      b.nz(A, e1, offset_pos[p - 1]);
      const int64_t e2 = b.equation(from + two(p) + " " + mult_text);
      b.nz(A, e2, mult_pos[s - 1]);
      b.nz(A, e2, mult_pos[p - 1]);
      b.spec(offset_pos[p - 1], 'B');
      b.spec(mult_pos[p - 1], 'B');
    };
    link(stage_equal_head_next[s - 1], "Head Offset Cxn", "Head Mult Cxn", head_offset_pos,
         head_mult_pos);
    link(stage_equal_eff_next[s - 1], "Poly Eff Offset Cxn", "Poly Eff Mult Cxn",
         eff_offset_pos, eff_mult_pos);
  }

  // The final check compares the built counts with the limits. Variable comparison and all
  // listings are turned off.
  build::CheckOptions co;
  co.unit = err_unit;
  co.compare_vars = false;
  co.list_on_mismatch = false;
  co.listing = false;
  build::self_check(b, {lim.vars, lim.eqns, lim.nz}, co, errors);
}
