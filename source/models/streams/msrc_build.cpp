// The multiple-source structure: the selector switch, the values of every
// source and the outputs that follow the selected one; one equation per
// output.
#include <algorithm>
#include <string>
#include <vector>

#include "host/wikest.h"
#include "kesttext/fixed_text.h"
#include "models/common/builder.h"
#include "models/common/common.h"
#include "models/common/stream_vars.h"
#include "models/streams/msrc.h"

namespace kest::msrc {
namespace {

using build::Builder;

constexpr int64_t kText = 32;
// Width of the fixed-width name slots handed to SARQ_INQ_SSNAME; the substream name is read back
// from the whole slot.
constexpr int64_t kSubName = 16;

// The host's arguments as the builder reads them. The pointers are borrowed for one build call,
// and every text is a fixed-width, unterminated field that `text::str` cuts out.
struct BuildInput {
  int64_t kind, nsub, subset;
  const int64_t* counts;
  const int64_t* ids;
  int64_t max_comp, ni, ns, input_cap;
  const char* input_descs;
  const char* output_descs;
  const char* source_names;
  const char* outlet_name;
  const int64_t* options;
  int64_t message_unit;

  // When options word 30 is non-zero, the given source and outlet names replace the generated ones
  // (STRM_j, OUTLET, HEAT_j and the like).
  bool given() const { return options[30] != 0; }
  std::string input_desc(int64_t k, int64_t j) const {
    // Input k of source j, both counted from 1. The list is source-major, with input_cap slots per
    // source. With input_cap 4, k 2 and j 3, the element is 2*4+2 = 10, starting at 9*kDescWidth.
    return text::str(input_descs + ((j - 1) * input_cap + k - 1) * kDescWidth, kDescWidth);
  }
  std::string output_desc(int64_t k) const {
    return text::str(output_descs + (k - 1) * kDescWidth, kDescWidth);
  }
  std::string source_name(int64_t j) const {
    return text::str(source_names + (j - 1) * kGivenNameWidth, kGivenNameWidth);
  }
  std::string outlet() const { return text::str(outlet_name, kGivenNameWidth); }
};

// Written by NUV_INT2STR: the digits without blanks.
std::string digits(int64_t n) {
  // NUV_INT2STR reports the length it wrote. It is clamped to the buffer, so a length outside
  // 0..16 never reads past `t`. For example, digits(12) gives "12".
  char t[16];
  int64_t len = 0;
  NUV_INT2STR(n, t, len, sizeof t);
  return std::string(t, static_cast<std::size_t>(std::clamp<int64_t>(len, 0, sizeof t)));
}

// A text cut to a width (the fixed-width prefix of the stream names).
std::string cut(const std::string& s, std::size_t n) { return s.substr(0, std::min(n, s.size())); }

// Variable 1 is the selector. By input, each input k owns ns+1 consecutive variables: its sources,
// then its output. With ns 2 and ni 2 the sources are 2,3 and 5,6, and the outputs are 4 and 7. By
// source, the sources fill 2..5 source by source and the outputs are 6 and 7. Either way the count
// is (ns+1)*ni+1, as sizes_of expects.
void scalar_variables(Builder& b, const BuildInput& in) {
  const int64_t ns = in.ns, ni = in.ni;
  for (int64_t k = 1; k <= ni; ++k) {
    for (int64_t j = 1; j <= ns; ++j) {
      const int64_t v = in.kind == kByInput ? (ns + 1) * (k - 1) + 1 + j : 1 + (j - 1) * ni + k;
      b.name_variable(v, in.input_desc(k, j), build::kTypeNone);
      // Source j goes to port j+1, and every output goes to port ns+2. Port 1 stays with the
      // selector.
      b.port(v, j + 1);
    }
    const int64_t out = in.kind == kByInput ? (ns + 1) * k + 1 : 1 + ns * ni + k;
    b.name_variable(out, in.output_desc(k), build::kTypeNone);
    b.spec(out, 'B');
    b.port(out, ns + 2);
  }
}

// Each source, then the outlet, takes the next n variables after nvar. Here n is the stream length
// SARQ_INQ_LSTREAM derives from the substream counts. Their spec and port are marked before
// nuv_stream_vars names them from position nvar.
void stream_variables(Builder& b, int64_t& nvar, const BuildInput& in) {
  const int64_t zero = 0, one = 1;
  const auto place = [&](const std::string& prefix, char letter, int64_t code) {
    int64_t n = 0;
    SARQ_INQ_LSTREAM(in.nsub, in.counts, zero, zero, n);
    for (int64_t v = nvar + 1; v <= nvar + n; ++v) {
      // 'N' is already the preset spec, so source variables keep it and only the outlet's
      // variables become 'B'.
      if (letter != 'N') b.spec(v, letter);
      b.port(v, code);
    }
    // nuv_stream_vars reads the prefix as a kText-wide field, so it is padded or cut to exactly
    // that width. 65 is the name element width used for the presets as well.
    const std::string p = text::fit(prefix, kText);
    nuv_stream_vars(in.nsub, one, in.subset, p.data(), in.counts, in.ids, in.max_comp, zero,
                    zero, nvar, b.arrays().var_names, b.arrays().var_types, kText, 65);
  };
  for (int64_t j = 1; j <= in.ns; ++j)
    place(in.given() ? cut(in.source_name(j), kText) : "STRM_" + digits(j), 'N', 101 + j);
  place(in.given() ? cut(in.outlet(), kText) : "OUTLET", 'B', -(in.ns + 102));
}

// Source j is variable j+1 and the outlet is ns+2, the same slots and ports scheme as the scalar
// kinds, offset by 200.
void energy_variables(Builder& b, const BuildInput& in) {
  const bool heat = in.kind == kHeat;
  const std::string word = heat ? "HEAT" : "WORK";
  const int64_t type = heat ? 13 : 19;
  for (int64_t j = 1; j <= in.ns; ++j) {
    const int64_t v = 1 + j;
    b.name_variable(v, in.given() ? in.source_name(j) + "_" + word : word + "_" + digits(j), type);
    b.port(v, 201 + j);
  }
  const int64_t out = in.ns + 2;
  b.name_variable(out, in.given() ? in.outlet() + "_" + word : "OUTLET_" + word, type);
  b.spec(out, 'B');
  b.port(out, -(in.ns + 202));
}

// Kind 3's equation names: per substream with components, the five stream
// quantities and one per component.
void stream_equation_names(Builder& b, int64_t& neq, const BuildInput& in, int64_t& errors) {
  // The outlet base is cut to 16 characters before the substream and component parts are added.
  const std::string base = in.given() ? cut(in.outlet(), 16) : "OUTLET";
  // A negative maximum counts as 0. It is also the row stride of `ids`: substream s's ids start at
  // (s-1)*limit.
  const int64_t limit = std::max<int64_t>(in.max_comp, 0);
  for (int64_t s = 1; s <= in.nsub; ++s) {
    const int64_t count = in.counts[s - 1];
    // A substream without components gets no equation names.
    if (count < 1) continue;
    char sub[kSubName];
    SARQ_INQ_SSNAME(in.subset, s, sub, kSubName);
    const std::string name = text::str(sub, kSubName);
    // The MIXED substream leaves its own name out. For another substream named X, the names read
    // "OUTLET X_MOLE_RATE" and so on.
    const std::string prefix = name == "MIXED" ? base + " " : base + " " + name + "_";
    // The abbreviations of the substream's components; the list holds the
    // count asked even when that exceeds the maximum given.
    std::vector<char> abbr(static_cast<std::size_t>(std::max(limit, count) * kText), ' ');
    SARQ_COMPABBR(count, in.ids + (s - 1) * limit, abbr.data(), errors, kText);
    for (const char* q : {"MOLE_RATE", "TEMPERATURE", "PRESSURE", "ENTHALPY", "MOLAR_VOLUME"})
      b.name_equation(++neq, prefix + q);
    // Each substream with count c adds 5+c names. The abbreviations are cut to 12 characters.
    for (int64_t c = 1; c <= count; ++c)
      b.name_equation(++neq,
                      prefix + cut(text::str(abbr.data() + (c - 1) * kText, kText), 12));
  }
}

// The equation numbering here is local and starts at 1. Kinds that match no case name no
// equations.
void equation_names(Builder& b, const BuildInput& in, int64_t& errors) {
  int64_t neq = 0;
  switch (in.kind) {
    case kByInput:
    case kBySource:
      for (int64_t k = 1; k <= in.ni; ++k) b.name_equation(++neq, in.output_desc(k));
      break;
    case kMaterial: stream_equation_names(b, neq, in, errors); break;
    case kHeat:
    case kWork: {
      const std::string word = in.kind == kHeat ? "HEAT" : "WORK";
      b.name_equation(++neq, in.given() ? in.outlet() + "_" + word : "OUTLET_" + word);
      break;
    }
    default: break;
  }
}

// Every equation gets ns+2 entries: the selector, each source and the output. With the numbering
// of scalar_variables this gives (ns+2)*ni entries in all, the nnz that sizes_of reserves.
void pattern(Builder& b, int64_t& neq, const BuildInput& in) {
  // Kinds outside the range kByInput..kWork add no entries.
  if (in.kind < kByInput || in.kind > kWork) return;
  const int64_t ns = in.ns, ni = in.ni;
  for (int64_t k = 1; k <= ni; ++k) {
    ++neq;  // before the equation's first non-zero
    b.nz(build::kNzB, neq, 1);
    for (int64_t j = 1; j <= ns; ++j)
      b.nz(build::kNzB, neq, in.kind == kByInput ? (ns + 1) * (k - 1) + 1 + j : 1 + k + (j - 1) * ni);
    b.nz(build::kNzB, neq, in.kind == kByInput ? (ns + 1) * k + 1 : 1 + k + ns * ni);
  }
}

void structure(const BuildInput& in, const build::Arrays& a, const build::Limits& lim,
               int64_t& errors) {
  // The builder holds these three counters by reference, so the helpers and the final check see
  // the same running counts.
  int64_t nvar = 0, neq = 0, nnz = 0;
  Builder b(a, lim, nvar, neq, nnz);
  // Presets of the variables only: equation names, initial values and solve
  // scales stay as they are.
  for (int64_t v = 0; v < lim.vars; ++v) {
    a.class_letters[v] = build::kClassPreset;
    a.lower[v] = build::kLowerPreset;
    a.upper[v] = build::kUpperPreset;
    a.spec_letters[v] = 'N';
    a.spec_quals[v] = ' ';
    a.aux[v] = build::kAuxPreset;
    a.port_codes[v] = 0;
    text::put_element(a.var_names, v + 1, 65, "");
    a.var_types[v] = build::kTypeNone;
  }
  // The selector must be variable 1. The numbering formulas in scalar_variables and pattern assume
  // it.
  nvar = b.variable("SELECTOR SWITCH", build::kTypeDimensionless);
  b.port(nvar, 1);
  switch (in.kind) {
    case kByInput:
    case kBySource: scalar_variables(b, in); break;
    case kMaterial: stream_variables(b, nvar, in); break;
    case kHeat:
    case kWork: energy_variables(b, in); break;
    default: break;
  }
  equation_names(b, in, errors);
  // Both counters restart so that pattern numbers equations from 1 and nnz counts only its own
  // entries.
  neq = 0;
  nnz = 0;
  pattern(b, neq, in);
  // The variables are placed, not counted: the check shows nvar both sides.
  nvar = lim.vars;
  build::CheckOptions co;
  co.unit = in.message_unit;
  // The variable count is not compared.
  co.compare_vars = false;
  co.box.indent = 4;
  co.box.leading_empty = true;
  co.box.trailing_empty = 2;
  build::self_check(b, {lim.vars, lim.eqns, lim.nz}, co, errors);
}

}  // namespace

bool sizes_of(int64_t ns, int64_t ni, Sizes& s) {
  int64_t p = 0;
  // ns+2 is checked first, so ns+1 below cannot overflow. Negative counts are refused.
  if (ns < 0 || ni < 0 || __builtin_add_overflow(ns, 2, &p)) return false;
  // nvar = (ns+1)*ni+1, nnz = (ns+2)*ni and neq = ni. With ns 2 and ni 2 this gives 7 variables, 8
  // non-zeros and 2 equations.
  if (__builtin_mul_overflow(ns + 1, ni, &s.nvar) || __builtin_add_overflow(s.nvar, 1, &s.nvar))
    return false;
  if (__builtin_mul_overflow(p, ni, &s.nnz)) return false;
  s.neq = ni;
  return true;
}

}  // namespace kest::msrc

using namespace kest;

// Directory, model, title, source capacity and the trailing length arguments are taken but not
// read.
extern "C" void nuv_msrc_build(
    const char*, const char*, const char*, const int64_t& kind, const int64_t& nsub,
    const int64_t& subset, const int64_t* counts, const int64_t* ids, const int64_t& max_comp,
    const int64_t& ni, const int64_t& ns, const int64_t& input_cap, const int64_t&,
    const char* input_descs, const char* output_descs, const char* source_names,
    const char* outlet_name, const int64_t* options, const int64_t& nvar, const int64_t& neq,
    const int64_t& nnz, double* init, double* lower, double* upper, double* aux,
    double* scales, int64_t* nz_vars, int64_t* nz_eqns, char* var_names, char* eqn_names,
    char* class_letters, char* spec_letters, int64_t* port_codes, char* spec_quals,
    int64_t* var_types, const int64_t&, const int64_t& message_unit, int64_t& errors, int64_t,
    int64_t, int64_t, int64_t, int64_t, int64_t, int64_t, int64_t, int64_t, int64_t, int64_t,
    int64_t) {
  const msrc::BuildInput in{.kind = kind,
                            .nsub = nsub,
                            .subset = subset,
                            .counts = counts,
                            .ids = ids,
                            .max_comp = max_comp,
                            .ni = ni,
                            .ns = ns,
                            .input_cap = input_cap,
                            .input_descs = input_descs,
                            .output_descs = output_descs,
                            .source_names = source_names,
                            .outlet_name = outlet_name,
                            .options = options,
                            .message_unit = message_unit};
  // The initializer is positional, so the order must match build::Arrays field for field.
  const build::Arrays arrays{init,      lower,         upper,        aux,        scales,
                             nz_vars,   nz_eqns,       var_names,    eqn_names,  class_letters,
                             spec_letters, port_codes, spec_quals,   var_types};
  msrc::structure(in, arrays, {nvar, neq, nnz}, errors);
}
