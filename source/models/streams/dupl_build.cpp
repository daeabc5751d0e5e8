// The stream duplicator's structure: the inlet, the outlet copies with their
// optional factors, and one equation per copied quantity.
#include <algorithm>
#include <string>

#include "host/wikest.h"
#include "kesttext/fixed_text.h"
#include "models/common/builder.h"
#include "models/common/stream_vars.h"
#include "models/streams/dupl.h"

namespace kest::dupl {
namespace {

using build::Builder;
using build::NzAttr;

// FF and FT differ only in their second field, 0 against -1. FT marks the inlet in energy
// equations and the x[2], x[3] and x[5]-based entries in material equations.
constexpr NzAttr FF{0, 0, 1, 0};
constexpr NzAttr FT{0, -1, 1, 0};
// Names are read and written 32 characters wide, but list entries sit kNameWidth apart.
constexpr int64_t kText = 32;

// The creation arguments the two structure builders read.
struct Input {
  int64_t nsub, subset, outlets;
  const int64_t* counts;
  const int64_t* ids;
  int64_t limit, volume_unit;
  const int64_t* options;
  const int64_t* vector;
  const char* inlet_name;
  const char* outlet_names;
};

std::string name_at(const char* list, int64_t k, int64_t width) {
  // k counts from 1 and entries are kNameWidth apart, of which only width characters are read and
  // then trimmed. For example, k 3 starts at offset 84.
  return std::string(text::trim(text::view(list + (k - 1) * kNameWidth, width)));
}

void energy(Builder& b, const Input& in) {
  // vector[1] is nonzero here, since nuv_dupl_build calls energy only then. A value of 1 makes
  // heat (type 13) and anything else work (type 19).
  const bool heat = in.vector[1] == 1;
  const std::string w = heat ? "Heat" : "Work";
  const int64_t type = heat ? 13 : 19;
  // options[30] nonzero takes names from inlet_name and outlet_names instead of defaults.
  const bool given = in.options[30] != 0;
  const bool factors = in.vector[2] == 2;
  const int64_t n = in.outlets;
  const std::string root = given ? name_at(in.inlet_name, 1, kText) : "Inlet";
  // The first variable made, so the index formula in the equation loop takes the inlet as variable
  // 1.
  const int64_t inlet = b.variable(root + " " + w, type);
  b.port(inlet, build::energy_inlet(1));
  b.spec(inlet, 'N');
  // Equation names carry no "_" suffix, and without given names they number from 2 even when n is
  // 1.
  const auto outlet_name = [&](int64_t k) {
    if (given) return name_at(in.outlet_names, k, kText);
    return w + " " + std::to_string(k + 1);
  };
  for (int64_t k = 1; k <= n; ++k) {
    std::string name;
    // For example, with no names given, n 1 gives "Outlet_Heat", and n 3 gives "Heat 2", "Heat 3"
    // and "Heat 4".
    if (given)
      name = text::fit(name_at(in.outlet_names, k, kText) + "_" + w, kText);
    else if (n == 1)
      name = "Outlet_" + w;
    else
      name = w + " " + std::to_string(k + 1);
    const int64_t v = b.variable(std::string(text::trim(name)), type);
    b.port(v, build::energy_outlet(1 + k));
    if (!factors) continue;
    // A factor is a plain number: it keeps the preset type 0.
    const int64_t f = b.variable("Factor", build::kTypeNone);
    // Factor ports come after the outlets, at n + k + 1. For example, n 3 gives ports 5, 6 and 7.
    b.port(f, n + k + 1);
    // Every factor except the last gets spec 'N'.
    if (k < n) b.spec(f, 'N');
  }
  for (int64_t k = 1; k <= n; ++k) {
    // Outlets follow the inlet, each followed by its factor when there are factors. For example,
    // with factors and k 3, v is 6 and its factor is 7.
    const int64_t v = 1 + (k - 1) * (factors ? 2 : 1) + 1;
    const int64_t e = b.equation(outlet_name(k));
    b.nz(FF, e, v);
    b.nz(FT, e, inlet);
    if (factors) b.nz(FF, e, v + 1);
  }
}

// nvar is the builder's variable counter; nuv_stream_vars advances it.
void material(Builder& b, int64_t& nvar, const Input& in, char* comp_names) {
  const bool given = in.options[30] != 0;
  const bool factors = in.vector[2] == 2;
  const int64_t n = in.outlets;
  const bool volume = in.volume_unit > 0;
  // Negative counts count as 0. ids(s) points at the s-th block of limit ids.
  const auto c = [&](int64_t s) { return std::max<int64_t>(in.counts[s - 1], 0); };
  const auto ids = [&](int64_t s) { return in.ids + in.limit * (s - 1); };
  const std::string root = given ? name_at(in.inlet_name, 1, kText) : "Inlet";
  const int64_t zero = 0, one = 1, vol = volume ? 1 : 0;
  nuv_stream_vars(in.nsub, one, in.subset, root.data(), in.counts, in.ids, in.limit, zero,
                  in.volume_unit, nvar, b.arrays().var_names, b.arrays().var_types,
                  static_cast<int64_t>(root.size()), 65);
  // Every variable made so far belongs to the inlet, on port 1.
  for (int64_t p = 1; p <= nvar; ++p) b.port(p, build::material_inlet(1));
  // Given outlet names are read only 16 characters wide. The defaults are "Outlet" for one outlet,
  // otherwise "Strm 2", "Strm 3" and so on.
  const auto outlet_root = [&](int64_t k) {
    if (given) return name_at(in.outlet_names, k, 16);
    return n == 1 ? std::string("Outlet") : "Strm " + std::to_string(k + 1);
  };
  const auto substream = [&](int64_t s) {
    char name[16];
    SARQ_INQ_SSNAME(in.subset, s, name, 16);
    return text::str(name, 16);
  };
  for (int64_t k = 1; k <= n; ++k) {
    const std::string r = outlet_root(k);
    for (int64_t s = 1; s <= in.nsub; ++s) {
      // Empty substreams are skipped here and in the equation loop alike, so the equations follow
      // the variables made.
      if (c(s) == 0) continue;
      int64_t status = 0;
      SARQ_COMPABBR(c(s), ids(s), comp_names, status, kText);
      nuv_stream_vars(one, s, in.subset, r.data(), in.counts, in.ids, in.limit, one, vol, nvar,
                      b.arrays().var_names, b.arrays().var_types,
                      static_cast<int64_t>(r.size()), 65);
      // Marks the last c(s) + 5 variables, which are the ones just made. For example, c(s) 3 marks
      // nvar - 7 through nvar, eight positions.
      for (int64_t p = nvar - c(s) - 4; p <= nvar; ++p) b.port(p, build::material_outlet(1 + k));
    }
    if (factors) {
      // One factor per outlet after all its substreams, on the same ports and specs as in energy.
      const int64_t f = b.variable("Factor", build::kTypeNone);
      b.port(f, n + k + 1);
      if (k < n) b.spec(f, 'N');
    }
  }
  static constexpr const char* kState[5] = {"MOLE_RATE", "TEMPERATURE", "PRESSURE", "ENTHALPY",
                                            "MOLAR_VOLUME"};
  for (int64_t k = 1; k <= n; ++k) {
    const std::string r = outlet_root(k);
    for (int64_t s = 1; s <= in.nsub; ++s) {
      if (c(s) == 0) continue;
      const int64_t zero_word = 0;
      // DUPL_IDX then holds the positions for outlet k and substream s that the entries below are
      // built from.
      SARQ_DUPLIDX(zero_word, k, s, in.nsub, in.subset, in.outlets, in.counts, in.volume_unit);
      const int64_t* x = DUPL_IDX;
      const std::string ss = substream(s);
      // A MIXED or blank substream adds no name. For example, r "Strm 2" gives "Strm 2 " for MIXED
      // and "Strm 2 S2_" for substream S2.
      const std::string p = ss == "MIXED" || ss.empty() ? r + " " : r + " " + ss + "_";
      int64_t status = 0;
      SARQ_COMPABBR(c(s), ids(s), comp_names, status, kText);
      int64_t e = b.equation(p + "MASS_RATE");
      b.nz(FT, e, x[2]);
      b.nz(FF, e, x[5]);
      // The mass-rate equation also touches c(s) positions starting at x[10].
      for (int64_t j = 0; j < c(s); ++j) b.nz(FF, e, x[10] + j);
      // The volume-rate equation exists only when volume_unit is positive, matching the volume
      // flag given to nuv_stream_vars.
      if (volume) {
        e = b.equation(p + "VOLUME_RATE");
        b.nz(FT, e, x[3]);
        b.nz(FF, e, x[5]);
        b.nz(FF, e, x[9]);
      }
      // There are five state equations, then one per component. For example, c(s) 3 gives 8
      // equations.
      for (int64_t i = 1; i <= c(s) + 5; ++i) {
        const std::string q = i <= 5 ? kState[i - 1]
                                     : text::str(comp_names + (i - 6) * kText, 12);
        e = b.equation(p + q);
        b.nz(FF, e, x[1] + i - 1);
        b.nz(FT, e, x[5] + i - 1);
        // Only the MOLE_RATE equation takes the factor.
        if (i == 1 && factors) b.nz(FF, e, x[11]);
      }
    }
  }
}

}  // namespace
}  // namespace kest::dupl

using namespace kest;

// Unnamed parameters, such as directory, block name, title, mass unit, std unit and all lengths,
// are not read.
extern "C" void nuv_dupl_build(
    const char*, const char*, const char*, char* comp_names, const int64_t& nsub,
    const int64_t& subset, const int64_t& outlets, const int64_t* counts, const int64_t* ids,
    const int64_t& limit, const int64_t&, const int64_t& volume_unit, const int64_t* options,
    const int64_t* vector, const char* inlet_name, const char* outlet_names, const int64_t& nvar,
    const int64_t& neqn, const int64_t& nnz, double* init, double* lower, double* upper,
    double* aux, int64_t* nz_vars, int64_t* nz_eqns, char* var_names, char* eqn_names,
    char* class_letters, char* spec_letters, int64_t* port_codes, char* spec_quals,
    int64_t* var_types, const int64_t&, const int64_t& err_unit, int64_t& errors, int64_t,
    int64_t, int64_t, int64_t, int64_t, int64_t, int64_t, int64_t, int64_t, int64_t, int64_t) {
  const dupl::Input in{nsub,   subset,      outlets,    counts,     ids,         limit,
                       volume_unit, options, vector, inlet_name, outlet_names};
  // No scale array is handed to the builder.
  const build::Arrays arrays{init,      lower,         upper,        aux,        nullptr,
                             nz_vars,   nz_eqns,       var_names,    eqn_names,  class_letters,
                             spec_letters, port_codes, spec_quals,   var_types};
  const build::Limits lim{nvar, neqn, nnz};
  int64_t made_vars = 0, made_eqns = 0, made_nz = 0;
  build::Builder b(arrays, lim, made_vars, made_eqns, made_nz);
  // Preset 'B' is set before any variable is made, so every variable starts with it.
  b.preset('B');
  if (vector[1] != 0)
    dupl::energy(b, in);
  else
    dupl::material(b, made_vars, in, comp_names);
  // Self-check compares against the sizes passed in and adds any failure to errors.
  build::CheckOptions co;
  co.unit = err_unit;
  co.compare_vars = false;
  co.box.leading_empty = false;
  co.box.trailing_empty = 0;
  build::self_check(b, {nvar, neqn, nnz}, co, errors);
}
