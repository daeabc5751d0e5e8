// The measurement block's structure: variables, equations and non-zeroes.
#include <algorithm>
#include <string>
#include <vector>

#include "host/tavsolv.h"
#include "host/wikest.h"
#include "kesttext/fixed_text.h"
#include "models/common/builder.h"
#include "models/economics/meas.h"

namespace kest::meas {
namespace {

// Port codes of a single-measurement, single-source block.
constexpr int64_t kPortPlant = 2, kPortBias = 3, kPortMult = 4;
// The bridge makes generic ports from codes 1 to 99 only.
constexpr int64_t kLastPortCode = 99;

// A variable name: cut to 65, upper-cased, inner blanks to underscores.
std::string variable_name(const std::string& text) {
  // The buffer is exactly 65 characters with no terminator, and n never exceeds 65, so a longer
  // text is cut and neither buffer is read or written past its end.
  char name[kNameWidth];
  const auto n = static_cast<int64_t>(std::min<std::size_t>(text.size(), kNameWidth));
  SARQ_UPPER(name, text.data(), kNameWidth, n);
  SARQ_BLNK2BAR(name, kNameWidth);
  // The result always keeps the full 65-character width, padding included; the measurement loop
  // relies on that width when it overwrites the last character.
  return std::string(name, kNameWidth);
}

// Read-only view of the per-source description and tagname tables of m measurements and s sources,
// each element 16 characters.
struct Tables {
  int64_t m, s;
  const char* descriptions;
  const char* tagnames;

  std::string field(const char* table, int64_t i, int64_t src) const {
    // Elements count from 1: for m = 3, measurement 2 of source 2 is element (2 - 1) * 3 + 2 = 5,
    // which starts at character 64.
    return text::str(table + ((src - 1) * m + i - 1) * kTextWidth, kTextWidth);
  }
  // The name stem of measurement i and source src: its tagname in a block of
  // several measurements, else its description (at least one character).
  std::string stem(int64_t i, int64_t src) const {
    const std::string tag = field(tagnames, i, src);
    // A tagname is used only when there are two or more measurements; a single measurement is
    // named by its description even when a tagname is given.
    if (!tag.empty() && m >= 2) return tag;
    const std::string d = field(descriptions, i, src);
    // A blank description becomes one blank, so the suffixes still follow a separator.
    return d.empty() ? std::string(" ") : d;
  }
};

}  // namespace
}  // namespace kest::meas

using namespace kest;
using namespace kest::meas;

extern "C" void nuv_meas_build(const char*, const char*, const char*, const int64_t& count,
                               const int64_t& sources, const int64_t& multiplier,
                               const int64_t& plant_calc, const int64_t* kinds, const char*,
                               const char*, const char* descriptions, const char* tagnames,
                               const int64_t*, const int64_t& nvar, const int64_t& neq,
                               const int64_t& nnz, double* values, double* lower, double* upper,
                               double* aux, int64_t* nz_vars, int64_t* nz_eqns, char* var_names,
                               char* eqn_names, char* class_letters, char* spec_letters,
                               int64_t* port_codes, char* spec_quals, int64_t* var_types,
                               const int64_t&, const int64_t& err_unit, int64_t& errors, int64_t,
                               int64_t, int64_t, int64_t, int64_t, int64_t, int64_t, int64_t,
                               int64_t, int64_t, int64_t, int64_t) {
  // No solve scales and no initial values are written.
  const build::Arrays a{values,       lower,      upper,         aux,        nullptr,
                        nz_vars,      nz_eqns,    var_names,     eqn_names,  class_letters,
                        spec_letters, port_codes, spec_quals,    var_types};
  // Negative sizes count as zero, so the builder is never given a negative limit.
  const build::Limits lim{std::max<int64_t>(nvar, 0), std::max<int64_t>(neq, 0),
                          std::max<int64_t>(nnz, 0)};
  int64_t made_vars = 0, made_eqns = 0, made_nz = 0;
  build::Builder b(a, lim, made_vars, made_eqns, made_nz);
  b.preset('N');

  // A count or source number below one builds no measurement variables or equations, because the
  // loops below do not run.
  const int64_t m = std::max<int64_t>(count, 0), s = std::max<int64_t>(sources, 0);
  const bool h = multiplier == 1, p = plant_calc == 1;
  // Only in this case do the plant value, bias and multiplier get the fixed port codes 2, 3 and 4.
  const bool single = s == 1 && m == 1;
  const Tables t{m, s, descriptions, tagnames};

  // With several sources, the selector is the first variable made, ahead of every measurement
  // variable.
  if (s >= 2) b.variable(variable_name("Data source"), 0);  // the selector, in no equation

  // Holds the current measurement's source variables; it is overwritten for each measurement and
  // used by both its bias and error equations.
  std::vector<int64_t> plants(static_cast<std::size_t>(s));
  for (int64_t i = 1; i <= m; ++i) {
    // Apart from the source values, every variable and equation of measurement i is named from
    // source 1's stem.
    const std::string stem = t.stem(i, 1);
    const auto var = [&](const std::string& suffix, char spec, int64_t port) {
      const int64_t v = b.variable(variable_name(stem + suffix), 0);
      b.spec(v, spec);
      b.port(v, port);
      return v;
    };
    for (int64_t src = 1; src <= s; ++src) {
      std::string name = t.stem(i, src) + " meas";
      if (s >= 2) name += " " + std::to_string(src);
      std::string n = variable_name(name);
      // This overwrites the last of the 65 characters, so a long name loses its final character to
      // the marker.
      n[kNameWidth - 1] = '*';
      const int64_t v = b.variable(n, 0);
      b.spec(v, s >= 2 ? 'N' : 'O');
      if (s == 1) b.class_letter(v, 'R');
      b.port(v, single ? kPortPlant : 0);
      plants[static_cast<std::size_t>(src - 1)] = v;
    }
    const int64_t pcalc = p ? var(" plant", 'B', 0) : 0;
    // The calculated value takes the measurement number as its port code up to 99; measurement 100
    // gets 0, which means no port.
    const int64_t calc = var(" calc", s >= 2 ? 'B' : 'N', i <= kLastPortCode ? i : 0);
    const int64_t bias = var(" bias", s >= 2 ? 'N' : 'P', single ? kPortBias : 0);
    const int64_t mult = h ? var(" mult", 'N', single ? kPortMult : 0) : 0;
    // kinds must hold at least m entries. Any positive kind adds a weight and an error variable;
    // zero or a negative kind adds neither.
    const int64_t kind = kinds[i - 1];
    const int64_t weight = kind > 0 ? var(" weight", 'N', 0) : 0;
    const int64_t error = kind > 0 ? var(" error", 'B', 0) : 0;

    const auto equation = [&](const std::string& suffix) {
      return b.equation(text::upper(stem + suffix));
    };
    const int64_t eb = equation(" bias calculation");
    for (int64_t v : plants) b.nz(build::kNzB, eb, v);
    b.nz(build::kNzB, eb, calc);
    b.nz(build::kNzA, eb, bias);
    if (h) b.nz(build::kNzB, eb, mult);
    if (p) {
      const int64_t ep = equation(" plant calculation");
      b.nz(build::kNzB, ep, pcalc);
      b.nz(build::kNzB, ep, calc);
    }
    if (kind > 0) {
      // Kind 1 gives a weighted error; every other positive kind, 2 or higher, gives a squared
      // error.
      const int64_t ee = equation(kind == 1 ? " weighted error" : " squared error");
      for (int64_t v : plants) b.nz(build::kNzB, ee, v);
      b.nz(build::kNzB, ee, calc);
      b.nz(build::kNzB, ee, weight);
      b.nz(build::kNzA, ee, error);
    }
  }

  build::CheckOptions co;
  co.unit = err_unit;
  // The sized variable count is shown twice, unless names were dropped past
  // the arrays' end: that is reported like any mismatch.
  co.compare_vars = b.nvar() > lim.vars;
  co.list_on_mismatch = false;
  // The counts the builder made are compared with the sized limits, and any mismatch is reported
  // on the error unit.
  build::self_check(b, {lim.vars, lim.eqns, lim.nz}, co, errors);
}
