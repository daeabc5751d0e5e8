// The curve-based compressor's structure: presets, the host's positions, the
// inlet mixer, the compressor's own variables and equations, the outlet
// flash, the path sections, the name fix and the count check.
#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "host/wikest.h"
#include "kesttext/fixed_text.h"
#include "models/common/builder.h"
#include "models/common/common.h"
#include "models/common/imix1.h"
#include "models/compressor/compr.h"
#include "models/compressor/compr_names.h"

namespace kest::compr {
namespace {

// Copies the curve record's 8 words into e[1] to e[8], so 1-based word numbers index directly;
// e[0] stays 0. A curve counts as present when word 1 is positive.
struct Curve {
  int64_t e[9] = {};
  explicit Curve(const int64_t* r) {
    for (int k = 1; k <= 8; ++k) e[k] = r[k - 1];
  }
  bool on() const { return e[1] > 0; }
};

// The quantity word of the head-type curve: the word, the length its
// variable names use and the type of its expected and offset variables. A
// quantity outside 1-6 has a blank word of length 0 and type 0.
struct Quantity {
  std::string word;
  int64_t len = 0, type = 0;
};
// Word 3 of the head curve selects the quantity. Example: 6 gives DELTA_PRES with length 7, so its
// variable names use "DELTA_P".
Quantity quantity_of(int64_t e3) {
  switch (e3) {
    case 1: return {"HEAD", 4, 33};
    case 2: return {"HEADC", 5, 44};
    case 3: return {"POWER", 5, 19};
    case 4: return {"PRES", 4, 20};
    case 5: return {"PRES_RATIO", 10, 44};
    case 6: return {"DELTA_PRES", 7, 75};
    default: return {};
  }
}

// The digit of a coefficient number: one character, "*" from 10.
std::string digit(int64_t i) { return i >= 0 && i <= 9 ? std::string(1, char('0' + i)) : "*"; }

// The host writes the digits into a 24-character field, and the blanks around them are trimmed.
std::string number(int64_t v) {
  char digits[24];
  int64_t width = 0;
  NUV_INT2STR(v, digits, width, sizeof digits);
  return std::string(text::trim(text::view(digits, sizeof digits)));
}

// Coefficient names of a head-type or efficiency curve from `first`; the
// last position named (first - 1 when none).
int64_t coefficient_names(const Target& t, const Curve& c, int64_t first, const std::string& W,
                          const int64_t* curve_numbers, const std::string& B, int64_t bl) {
  // A zero first position means the curve has no coefficient positions. The function returns 0
  // rather than first - 1.
  if (first == 0) return 0;
  int64_t at = first - 1;
  // Form 1 names word-5 coefficients "W C1" onward. Form 2 names 4 per curve, with a "CURVE n"
  // prefix when word 7 exceeds 1, plus FANEXP when word 5 is 5. Example: word 7 = 2, word 5 = 5
  // and curves 7 and 9 give 9 names.
  if (c.e[1] == 1) {
    for (int64_t i = 1; i <= c.e[5]; ++i) t.var(++at, named(B, bl, W + " C" + digit(i)), 0);
  } else if (c.e[1] == 2) {
    if (c.e[7] == 1) {
      for (int64_t i = 1; i <= 4; ++i) t.var(++at, named(B, bl, W + " C" + digit(i)), 0);
    } else if (c.e[7] > 1) {
      for (int64_t k = 1; k <= c.e[7]; ++k)
        for (int64_t i = 1; i <= 4; ++i)
          t.var(++at,
                named(B, bl, "CURVE " + number(curve_numbers[k - 1]) + " " + W + " C" + digit(i)),
                0);
    }
    if (c.e[5] == 5) t.var(++at, named(B, bl, W + " FANEXP"), 0);
  }
  return at;
}

// The count of coefficient positions named above.
int64_t coefficient_count(const Curve& c) {
  if (c.e[1] == 1) return std::max<int64_t>(c.e[5], 0);
  // Must agree with coefficient_names. Example: form 2 with word 7 = 2 and word 5 = 5 gives 4 × 2
  // + 1 = 9. Form 3 or any other form gives 0.
  if (c.e[1] == 2) return (c.e[7] >= 1 ? 4 * c.e[7] : 0) + (c.e[5] == 5 ? 1 : 0);
  return 0;
}

// The non-zeroes of an expected head-type or efficiency equation after its
// first one.
void curve_tail(const Target& t, const Curve& c, int64_t coef, int64_t option_b) {
  // Form 1 adds X(39) and X(48) before the coefficients. Forms 2 and 3 add the coefficients first,
  // then X(48) or X(17) depending on word 2, then the speed positions. An option_b of 3 or more
  // adds X(2) and X(3).
  const int64_t e2 = c.e[2], e6 = c.e[6], e7 = c.e[7];
  if (c.e[1] == 1) {
    t.nzs({X(39), X(48)});
    t.run(coef, coefficient_count(c));
  } else if (c.e[1] == 2 || c.e[1] == 3) {
    t.run(coef, coefficient_count(c));
    t.nz((e2 == 1 || e2 == 2 || e2 == 3) ? X(48) : X(17));
    if (e2 == 2 || e2 == 3 || e6 == 1 || e7 > 1) {
      t.nz(X(39));
      if (e6 == 1)
        t.nz(X(40));
      else if (e7 > 1)
        t.run(X(40), e7);
    }
    if (e2 == 3) t.nz(X(41));
    if (option_b >= 3) t.nzs({X(2), X(3)});
  }
}

// The word-2 tail in `rest` applies to forms 2 and 3 only. Form 3 always includes X(39) and a run
// from X(40) whose length is the value at X(37).
void surge_tail(const Target& t, const Curve& c, int64_t option_b) {
  const int64_t e2 = c.e[2], e5 = c.e[5], e6 = c.e[6];
  const auto rest = [&] {
    if (e2 == 3) {
      t.nz(X(41));
    } else if (e2 == 4) {
      t.nzs({X(13), X(5)});
      if (option_b >= 3) t.nzs({X(2), X(3)});
    }
  };
  if (c.e[1] == 1) {
    t.nz(X(39));
    t.run(X(53), e5);
  } else if (c.e[1] == 2) {
    if (e5 == 1) t.nz(X(53));
    if (e2 == 2 || e2 == 3 || e6 == 1) {
      t.nz(X(39));
      if (e6 == 1) t.nz(X(40));
    }
    rest();
  } else if (c.e[1] == 3) {
    t.nz(X(39));
    t.run(X(40), X(37));
    t.run(X(53), e5);
    rest();
  }
}

// Removes the first character of names from..to (65 wide).
void strip_first(char* names, int64_t from, int64_t to) {
  // Names are 1-based and kVarWidth wide. Each is shifted left by one character and blank-filled
  // at the end. A `from` below 1 starts at 1, and to < from changes nothing.
  for (int64_t k = std::max<int64_t>(from, 1); k <= to; ++k) {
    char* n = names + (k - 1) * kVarWidth;
    std::memmove(n, n + 1, kVarWidth - 1);
    n[kVarWidth - 1] = ' ';
  }
}

}  // namespace
}  // namespace kest::compr

using namespace kest;
using namespace kest::compr;

extern "C" void nuv_compr_build(
    const char*, const int64_t&, const int64_t& a, const int64_t& b, const int64_t& c,
    const int64_t& d, const int64_t& nc, char* abbr, const int64_t* ids, const int64_t& NC,
    const int64_t&, const int64_t&, const int64_t&, const int64_t&, const int64_t&,
    const int64_t* head_rec, const int64_t* eff_rec, const int64_t* surge_rec,
    const int64_t* ploss_rec, const int64_t* curve_numbers, const int64_t* mix1,
    const int64_t* mix2, int64_t* thermo, const int64_t* options, const int64_t& phase,
    const int64_t& water, const int64_t& chem, const int64_t& chem_rec, const char* inlet_name,
    const char* outlet_names, const int64_t& outlet_count, const char* work_names,
    char* work_outlet_name, int64_t& vs, int64_t& es, int64_t& zs, const int64_t& NV,
    const int64_t& NE, const int64_t& NZ, double* init, double* lower, double* upper,
    double* aux, double* scales, int64_t* nz_vars, int64_t* nz_eqns, char* var_names,
    char* eqn_names, char* class_letters, char* spec_letters, int64_t* port_codes,
    char* quals, int64_t* var_types, const int64_t&, const int64_t& err_unit, int64_t& errors,
    int64_t, int64_t, int64_t, int64_t, int64_t, int64_t, int64_t, int64_t, int64_t, int64_t,
    int64_t) {
  // opt is 1-based: opt(31) reads options[30].
  const auto opt = [&](int k) { return options[k - 1]; };
  // The block's starting positions are kept. vs, es and zs are advanced only at the very end, by
  // the declared sizes.
  const int64_t VS = vs, ES = es, ZS = zs;
  // The count returned here is discarded. The one taken at the end is added to `errors`.
  take_skips();

  // 1. Presets over the block's own range.
  const build::Arrays arrays{init,         lower,        upper,      aux,
                             scales,       nz_vars,      nz_eqns,    var_names,
                             eqn_names,    class_letters, spec_letters, port_codes,
                             quals,        var_types};
  const build::Limits lim = build::current_limits();
  // Presets stop at the stored limits, so positions past lim.vars or lim.eqns are never written.
  for (int64_t v = VS + 1; v <= VS + NV && v <= lim.vars; ++v) {
    lower[v - 1] = build::kLowerPreset;
    upper[v - 1] = build::kUpperPreset;
    aux[v - 1] = build::kAuxPreset;
    quals[v - 1] = ' ';
    class_letters[v - 1] = 'S';
    spec_letters[v - 1] = 'B';
    text::put_element(var_names, v, kVarWidth, "");
    var_types[v - 1] = 0;
    port_codes[v - 1] = 0;
  }
  for (int64_t e = ES + 1; e <= ES + NE && e <= lim.eqns; ++e)
    text::put_element(eqn_names, e, kVarWidth, "");

  // 2. Positions.
  const Curve head(head_rec), eff(eff_rec), surge(surge_rec), ploss(ploss_rec);
  int64_t nwi = 0, nwo = 0;
  SARQ_COMPRIDX(VS, thermo, options, phase, water, chem, chem_rec, nwi, nwo, nc, ids, NC, mix1,
                mix2, a, b, c, d, head_rec, eff_rec, surge_rec, ploss_rec);
  // A negative work-inlet count is treated as none.
  nwi = std::max<int64_t>(nwi, 0);

  // 3. The inlet mixer.
  int64_t mv = VS, me = ES, mz = ZS, ports = 0;
  {
    const int64_t one = 1, zero = 0;
    // The mixer advances mv, me and mz from the block start. The amounts it added become MV and
    // ME, and its port count seeds the numbering below.
    nuv_imix1_build(mv, me, mz, &COMPR_IDX[1], one, zero, zero, mix1, mix2, NC, thermo, options,
                    inlet_name, abbr, ports, var_names, var_types, init, spec_letters,
                    port_codes, eqn_names, nz_vars, nz_eqns, errors, kNameWidth, kNameWidth,
                    kVarWidth, 1, kVarWidth);
  }
  const int64_t MV = mv - VS, ME = me - ES;
  // Equation and non-zero counting continues from where the mixer stopped.
  int64_t neqn = me, nnz = mz;
  const Target t{var_names, eqn_names, var_types, nz_vars, nz_eqns, neqn, nnz};

  // 4. Tables, abbreviations and prefixes.
  char state[10 * 16], eq_state[10 * 16];
  const char* short_names[10] = {"moles", "temp", "pres", "enth", "mvol", "", "mass", "volume", "", ""};
  const char* long_names[10] = {"moles", "temperature", "pressure", "molar enthalpy",
                                "molar volume", "", "mass", "volume", "", ""};
  // Both tables have 10 entries of 16 characters; entries 5, 8 and 9 are blank. The first five
  // short names also end each stream variable's name.
  for (int k = 0; k < 10; ++k) {
    text::put(state + 16 * k, 16, short_names[k]);
    text::put(eq_state + 16 * k, 16, long_names[k]);
  }
  SARQ_COMPABBR(nc, ids, abbr, errors, kNameWidth);
  const auto name32 = [](const char* list, int64_t k) {
    return std::string(text::view(list + (k - 1) * kNameWidth, kNameWidth));
  };
  const std::string B = "_";
  const int64_t bl = 1;
  std::string I = "_In", O = "_Out";
  // Option 31 switches to stream-based prefixes. The inlet is "_Inlet" when a mixer is present,
  // otherwise the single inlet's name. The outlet uses its stream name only when there is exactly
  // one outlet.
  if (opt(31) == 1) {
    I = MV > 0 ? "_Inlet" : "_" + name32(inlet_name, 1);
    O = outlet_count == 1 ? "_" + name32(outlet_names, 1) : "_Outlet";
  }
  I = text::fit(I, 16);
  O = text::fit(O, 32);
  // Each length is the trimmed prefix plus 1. Example: "_In" gives il = 4 and "_Out" gives ol = 5.
  const int64_t il = static_cast<int64_t>(text::trim(I).size()) + 1;
  const int64_t ol = static_cast<int64_t>(text::trim(O).size()) + 1;
  const auto bn = [&](std::string_view s) { return named(B, bl, s); };
  const auto in = [&](std::string_view s) { return named(I, il, s); };
  const auto on = [&](std::string_view s) { return named(O, ol, s); };
  // Component abbreviations are 32 wide, but only their first 12 characters go into names.
  const auto comp = [&](int64_t k) { return std::string(text::view(abbr + (k - 1) * kNameWidth, 12)); };
  const auto var = [&](int64_t v, const std::string& n, int64_t type, bool param = false) {
    t.var(v, n, type);
    // Parameters get spec letter 'N' in place of the preset 'B', and only within the stored
    // limits.
    if (param && v > 0 && v <= lim.vars) spec_letters[v - 1] = 'N';
  };
  const auto port = [&](int64_t v, int64_t code) {
    // A position of 0 is ignored silently. A nonzero position past the limits is counted as a
    // skip, and skips end up in `errors`.
    if (v > 0 && v <= lim.vars) port_codes[v - 1] = code;
    else if (v != 0) note_skip();
  };

  // 5. Ports of the inlet and the single outlet.
  int64_t k = ports + 1;
  // A zero first position means the true inlet is absent, so no ports are set.
  for (int64_t v = X(7); v != 0 && v <= X(12) + nc - 1; ++v) port(v, 100 + k);
  if (outlet_count == 1) {
    ++k;
    for (int64_t v = X(24); v != 0 && v <= X(29) + nc - 1; ++v) port(v, -(100 + k));
  }

  // 6. Variables.
  const int64_t types[5] = {11, 22, 20, 39, 43};
  const bool true_in = SARQ_ISTRUE(opt(22), opt(24)) != 0;
  const bool true_out = SARQ_ISTRUE(phase, chem) != 0;
  const auto stream = [&](int64_t first, const std::string& label, bool param,
                          const std::function<std::string(std::string_view)>& pre) {
    for (int j = 0; j < 5; ++j)
      var(first + j, pre(label + short_names[j]), types[j], param);
    for (int64_t j = 1; j <= nc; ++j) var(first + 4 + j, pre(label + comp(j)), 85, param);
  };
  const std::function<std::string(std::string_view)> fin = in, fon = on;
  // The plain inlet variables are parameters only when there is no mixer to compute them.
  stream(X(1), "", MV == 0, fin);
  if (true_in) stream(X(7), "True ", false, fin);
  var(X(13), in("Mole Wt"), 44);
  var(X(17), on("mass"), 10);
  stream(X(18), "", false, fon);
  if (true_out) stream(X(24), "True ", false, fon);
  // With option 31 off, work inlets are named "WORK_IN 1" onward; otherwise each uses its trimmed
  // stream name plus " Work".
  for (int64_t i = 1; i <= nwi; ++i) {
    const std::string n =
        opt(31) == 0 ? "WORK_IN " + number(i)
                     : std::string(text::trim(name32(work_names, i))) + " Work";
    var(X(33) + i - 1, bn(n), 19);
    port(X(33) + i - 1, 200 + ++k);
  }
  if (nwo > 0) {
    std::string n = "WORK_OUT";
    if (opt(31) != 0) {
      // The caller's buffer itself is rewritten, so the caller also sees "NET1" afterwards.
      if (text::trim(name32(work_outlet_name, 1)) == "NET") text::put(work_outlet_name, kNameWidth, "NET1");
      n = std::string(text::trim(name32(work_outlet_name, 1))) + " Work";
    }
    var(X(34), bn(n), 19);
    port(X(34), -(200 + ++k));
  }
  var(X(35), bn("NET_WORK"), 19);
  if (X(36) > 0) var(X(39), bn("Speed"), 28, true);
  if (X(37) == 1) var(X(40), bn("BASE SPEED"), 28, true);
  // Several curves give one speed variable per curve, from X(40) on, named by the curve numbers.
  if (X(37) > 1)
    for (int64_t cc = 1; cc <= X(37); ++cc)
      var(X(40) + cc - 1, bn("CURVE " + number(curve_numbers[cc - 1]) + " SPEED"), 28, true);
  if (X(38) > 0) var(X(41), bn("EFFECTIVE WHEEL DIAM"), 17, true);
  var(X(42), bn("Brake Power"), 19);
  var(X(43), bn("Gas Power"), 19);
  var(X(44), bn("Mech Efficiency"), 44);
  var(X(45), bn("Temp Ratio"), 44);
  var(X(46), bn("Pres Ratio"), 44);
  var(X(47), bn(opt(31) == 1 ? "DELTA_PRES" : "DELTA_P"), 75);
  var(X(48), in("Vol"), 12);
  if (surge.on()) {
    var(X(49), bn("Surge Vol Act"), 12);
    var(X(50), bn("Surge Vol exp"), 12);
    var(X(51), bn("Surge Vol Offset"), 12, true);
    var(X(52), bn("Surge Vol Mult"), 44, true);
    // Forms 1 and 2 number the surge coefficients "C1" onward. Form 3 names each one by its curve
    // number.
    for (int64_t i = 1; i <= surge.e[5]; ++i) {
      const std::string n = surge.e[1] == 1 || surge.e[1] == 2
                                ? "SURGE VOL C" + digit(i)
                                : "CURVE " + number(curve_numbers[i - 1]) + " SURGE VOL";
      var(X(53) + i - 1, bn(n), 0, true);
    }
    var(X(54), bn("Surge Margin pct"), 44);
  }
  var(X(55), bn("Head act"), 33);
  if (head.e[3] == 2) var(X(56), bn("HeadC act"), 44);
  const Quantity q = quantity_of(head.e[3]);
  // The quantity word is cut to its name length, so DELTA_PRES gives "DELTA_P" here, while the
  // equation names below use the full word.
  const std::string W = q.word.substr(0, static_cast<std::size_t>(q.len));
  if (head.on()) {
    var(X(57), bn(W + " exp"), q.type);
    var(X(58), bn(W + " Offset"), q.type, true);
    var(X(59), bn(W + " Mult"), 44, true);
    const int64_t last = coefficient_names(t, head, X(60), W, curve_numbers, B, bl);
    // Every named head coefficient becomes a parameter. The loop never runs when X(60) is 0.
    for (int64_t v = X(60); v != 0 && v <= last && v <= lim.vars; ++v) spec_letters[v - 1] = 'N';
  }
  // Actual efficiency is a parameter only when there is no efficiency curve to determine it.
  var(X(61), bn("Efficiency act"), 44, !eff.on());
  if (eff.on()) {
    var(X(62), bn("Efficiency exp"), 44);
    var(X(63), bn("Efficiency Offset"), 44, true);
    var(X(64), bn("Efficiency Mult"), 44, true);
    const int64_t last = coefficient_names(t, eff, X(65), "Efficiency", curve_numbers, B, bl);
    for (int64_t v = X(65); v != 0 && v <= last && v <= lim.vars; ++v) spec_letters[v - 1] = 'N';
  }
  // Tracks the highest of the block's own variables. The count check reports last_power - VS as
  // the variable count.
  int64_t last_power = X(66);
  var(X(66), bn("Power Loss act"), 19);
  if (ploss.on()) {
    var(X(67), bn("Power Loss exp"), 19);
    var(X(68), bn("Power Loss Offset"), 19, true);
    var(X(69), bn("Power Loss Mult"), 44, true);
    last_power = X(69);
    for (int64_t i = 1; i <= ploss.e[5]; ++i) {
      var(X(70) + i - 1, bn("Power Loss C" + digit(i)), 0, true);
      last_power = X(70) + i - 1;
    }
  }

  // 7. Equations.
  const bool flash_out = SARQ_ISFLASH(phase, water, chem) != 0;
  t.eq(in("Mole Wt"));
  // The mole-weight equation takes its components from the true outlet block when one exists,
  // otherwise from the plain outlet block.
  t.run(true_out ? X(12) : X(29), nc);
  t.nz(X(13));
  t.eq(on("mass"));
  t.nzs({true_out ? X(7) : X(24), X(13), X(17)});
  t.eq(on("moles"));
  t.nzs({X(7), X(18)});
  for (int64_t j = 1; j <= nc; ++j) {
    t.eq(on(comp(j)));
    t.nzs({X(12) + j - 1, X(23) + j - 1});
  }
  // The temperature and volume equations get non-zeroes here only without an outlet flash. Their
  // equation numbers are handed to the flash call.
  const int64_t h_eqn = t.eq(on("Temp"));
  if (!flash_out) {
    t.nzs({X(21), X(19), X(20)});
    t.run(X(23), nc);
  }
  const int64_t v_eqn = t.eq(on("Mvol"));
  if (!flash_out) {
    t.nzs({X(22), X(19), X(20)});
    t.run(X(23), nc);
  }
  if (nwi > 0 || nwo > 0) {
    // The work-stream balance exists only when there is any work inlet or outlet. It is written
    // through a copy of t whose flag is 0.
    Target w = t;
    w.flag = 0;
    w.eq(bn("Work Stream Balance"));
    w.nz(X(42));
    w.run(X(33), nwi);
    if (nwo > 0) w.nz(X(34));
  }
  {
    Target w = t;
    w.flag = 0;
    w.eq(bn("Net Work"));
    w.nz(X(42));
    w.run(X(33), nwi);
    w.nz(X(35));
  }
  t.eq(in("Vol"));
  t.nzs({X(48), X(1), X(5)});
  if (surge.on()) {
    t.eq(bn("Expected Surge Volume"));
    t.nz(X(50));
    // option_b is the caller's `b`. Values of 3 and above add the X(2) and X(3) terms.
    surge_tail(t, surge, b);
    t.eq(bn("Actual Surge Volume"));
    t.nzs({X(49), X(50), X(51), X(52)});
    t.eq(bn("Surge Margin"));
    t.nzs({X(48), X(49), X(54)});
  }
  t.eq(bn("Temp Ratio"));
  t.nzs({X(45), X(2), X(19)});
  t.eq(bn("Pres Ratio"));
  t.nzs({X(46), X(3), X(20)});
  t.eq(bn("DELTA_PRES"));
  t.nzs({X(20), X(3), X(47)});
  const std::string W16 = text::fit(q.word, 16);
  if (head.on()) {
    t.eq(bn("Expected " + W16));
    t.nz(X(57));
    curve_tail(t, head, X(60), b);
    t.eq(bn("Actual " + W16));
    // Indexed by head quantity 1 to 6 (entry 0 unused). Example: quantity 3 puts X(42), brake
    // power, into the actual-value equation.
    const int actual[7] = {0, 55, 56, 42, 20, 46, 47};
    if (head.e[3] >= 1 && head.e[3] <= 6) t.nz(X(actual[head.e[3]]));
    t.nzs({X(57), X(58), X(59)});
  }
  // The head-coefficient equation exists only for quantity 2, which is the case that also created
  // HeadC act.
  if (head.e[3] == 2) {
    t.eq(bn("Actual Head Coeff"));
    t.nzs({X(55), X(56), X(39), X(41)});
  }
  if (eff.on()) {
    t.eq(bn("Expected Efficiency"));
    t.nz(X(62));
    curve_tail(t, eff, X(65), b);
    t.eq(bn("Actual Efficiency"));
    t.nzs({X(61), X(62), X(63), X(64)});
  }
  if (ploss.on()) {
    t.eq(bn("Expected Power Loss"));
    t.nzs({X(67), X(39), X(48)});
    t.run(X(70), ploss.e[5]);
    t.eq(bn("Actual Power Loss"));
    t.nzs({X(66), X(67), X(68), X(69)});
  }
  t.eq(bn("Brake Power"));
  t.nzs({X(42), X(43), X(44)});
  t.eq(bn("Power Loss"));
  t.nzs({X(42), X(43), X(66)});

  // 8. The outlet flash.
  if (flash_out) {
    const std::string P = std::string(text::trim(O));
    std::string vap = P + " VAP", liq = P + " LIQ", wat = P + " WAT";
    const std::string veq = P + " VEQ", leq = P + " LEQ", weq = P + " WEQ";
    // Phase -2 renames the vapour and liquid products LIQ1 and LIQ2. Phase 3 renames the liquid
    // and water products LIQ1 and LIQ2.
    if (phase == -2) {
      vap = P + " LIQ1";
      liq = P + " LIQ2";
    } else if (phase == 3) {
      liq = P + " LIQ1";
      wat = P + " LIQ2";
    }
    // With two named outlets, the first names the vapour. The second names the water product when
    // phase or water is nonzero, otherwise the liquid.
    if (opt(31) == 1 && outlet_count == 2) {
      vap = name32(outlet_names, 1);
      (phase != 0 || water != 0 ? wat : liq) = name32(outlet_names, 2);
    }
    FlashCall f{};
    f.entry_start = X(31) - 1;
    f.nc = nc;
    f.ids = ids;
    f.NC = NC;
    f.thermo = thermo;
    f.options = options;
    f.phase = phase;
    f.water = water;
    f.chem = chem;
    f.chem_rec = chem_rec;
    f.ports = k;
    // The first two extras are 0; then come options 15, 16, 19, 17, 18 and 20, in that order.
    const int64_t x[8] = {0, 0, opt(15), opt(16), opt(19), opt(17), opt(18), opt(20)};
    std::copy(std::begin(x), std::end(x), f.extras);
    f.h_eqn = h_eqn;
    f.v_eqn = v_eqn;
    f.main = O;
    f.main_width = 32;
    f.liq = liq;
    f.vap = vap;
    f.wat = wat;
    f.leq = leq;
    f.veq = veq;
    f.weq = weq;
    f.outlet_ports = outlet_count == 2 ? 1 : 0;
    // There are 19 positions in a fixed order. Slots 7 to 9 all repeat X(24), and slot 15 is 0.
    const int64_t p[19] = {X(18), X(19), X(20), X(21), X(22), X(23), X(24), X(24), X(24), X(25),
                           X(26), X(27), X(28), X(29), 0,     X(18), X(21), X(22), X(23)};
    std::copy(std::begin(p), std::end(p), f.pos);
    flash(f, t, init, spec_letters, port_codes);
  }

  // 9. The path sections.
  {
    const int64_t w = kNameWidth;
#define KEST_SECTION_TAIL_ARGS                                                                  \
  abbr, state, eq_state, Bw.data(), bl, I.data(), il, O.data(), ol, init, lower, upper, aux,     \
      scales, var_names, eqn_names, class_letters, spec_letters, port_codes, quals, var_types, \
      neqn, nnz, nz_vars, nz_eqns, w, 16, 16, 32, 16, 32, 65, 65, 1, 1, 1
    // The sections read the block prefix at its full width.
    const std::string Bw = text::fit(B, 32);
    // The design section depends only on b == 2. At most one of the other four is chosen, by a.
    if (b == 2)
      nuv_compr_build_design(nc, ids, NC, thermo, options, phase, water, chem, chem_rec, types,
                             KEST_SECTION_TAIL_ARGS);
    if (a == 3 || a == 4)
      nuv_compr_build_isen(nc, ids, NC, thermo, options, phase, water, chem, chem_rec, b, types,
                           KEST_SECTION_TAIL_ARGS);
    if (a == 2 || a == 6 || a == 8)
      nuv_compr_build_poly(nc, ids, NC, thermo, options, phase, water, chem, chem_rec, a, c,
                           KEST_SECTION_TAIL_ARGS);
    if (a == 5 || a == 7)
      nuv_compr_build_pseudo(nc, ids, NC, thermo, options, phase, water, chem, chem_rec, a,
                             types, KEST_SECTION_TAIL_ARGS);
    if (a == 9 || a == 10)
      nuv_compr_build_zavg(nc, ids, NC, d, thermo, options, phase, water, chem, chem_rec, types,
                           KEST_SECTION_TAIL_ARGS);
#undef KEST_SECTION_TAIL_ARGS
  }

  // 10. The block prefix off every name after the mixer's.
  strip_first(var_names, VS + MV + 1, std::min(VS + NV, lim.vars));
  strip_first(eqn_names, ES + ME + 1, std::min(ES + NE, lim.eqns));

  // 11. The count check: equations and non-zeroes.
  if (nnz - ZS != NZ || neqn - ES != NE) {
    build::Structure st{NV, neqn - ES, nnz - ZS, var_names, port_codes, eqn_names, nz_eqns,
                        nz_vars};
    st.stored = lim;
    build::dump_sparsity(st, err_unit);
    build::BoxLayout box;
    box.leading_empty = true;
    box.trailing_empty = 1;
    build::mismatch_box(err_unit, {last_power - VS, neqn - ES, nnz - ZS}, {NV, NE, NZ}, box);
    ++errors;
  }
  {
    // What the shared builders tallied without an error argument.
    int64_t cv = NV, ce = NE, cn = NZ;
    // The shared check works on copies of the declared sizes and adds its own findings to
    // `errors`.
    build::Builder collect(arrays, lim, cv, ce, cn);
    build::CheckOptions co;
    co.unit = err_unit;
    co.listing = false;
    build::self_check(collect, {NV, NE, NZ}, co, errors);
  }
  errors += take_skips();
  // The caller's starts always advance by the declared sizes, even when the counts above differed.
  vs = VS + NV;
  es = ES + NE;
  zs = ZS + NZ;
}
