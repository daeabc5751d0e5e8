// The packed-column pressure-drop structure builder.
#include <algorithm>
#include <string>

#include "models/column/dp_common.h"
#include "models/column/pacdp.h"
#include "models/common/builder.h"

namespace kest::pacdp {

// Negative counts are clamped to 0 and b is 2n + 10. With n = 3, b = 16 and group = 44. A dumped
// bed (type 1) gives nvar = 16 + 27 + 1 = 44. Any other type, 0 included, gives 47.
Layout layout(int64_t n, int64_t packing_type) {
  Layout l;
  l.n = std::max<int64_t>(n, 0);
  l.dumped = packing_type == kDumped;
  l.b = 2 * l.n + 10;
  l.group = l.b + 28;
  l.nvar = l.b + 27 + (l.dumped ? 1 : 4);
  return l;
}

namespace {

// Physical types of the packed variables beside the shared ones.
constexpr int64_t kTypeInverseLength = 67;
constexpr int64_t kTypeDropPerLength = 74;

using dp::Var;

}  // namespace
}  // namespace kest::pacdp

using namespace kest;
using namespace kest::pacdp;

extern "C" void nuv_pacdp_build(
    const char*, const char*, const char*, char* names, const int64_t& count, const int64_t* ids,
    const int64_t& packing_type, const int64_t&, const int64_t&, const int64_t&, const int64_t&,
    const int64_t&, const int64_t&, const int64_t&, const int64_t&, const int64_t*,
    const int64_t& nvar, const int64_t& neqn, const int64_t& nnz, double* init, double* lower,
    double* upper, double* aux, int64_t* nz_vars, int64_t* nz_eqns, char* var_names,
    char* eqn_names, char* class_letters, char* spec_letters, int64_t* port_codes,
    char* spec_quals, int64_t* var_types, const int64_t&, const int64_t& err_unit,
    int64_t& errors, int64_t, int64_t, int64_t, int64_t, int64_t, int64_t, int64_t, int64_t,
    int64_t) {
  // The solve scales are not the builder's: it gets no array for them.
  const build::Arrays arrays{init,      lower,        upper,         aux,          nullptr,
                             nz_vars,   nz_eqns,      var_names,     eqn_names,    class_letters,
                             spec_letters, port_codes, spec_quals,   var_types};
  // Negative sizes become zero, so the builder then has no room to write.
  const build::Limits limits{std::max<int64_t>(nvar, 0), std::max<int64_t>(neqn, 0),
                             std::max<int64_t>(nnz, 0)};
  // The builder advances these variable, equation and non-zero counts as it adds entries.
  int64_t nv = 0, ne = 0, nz = 0;
  build::Builder b(arrays, limits, nv, ne, nz);
  const Layout L = layout(count, packing_type);
  // The stream part comes first and its base s.b anchors every packed position below. The header
  // states that names is overwritten with the component abbreviations.
  const dp::StreamPart s = dp::stream_part(b, names, L.n, ids, errors);
  const int64_t B = s.b;

  // Packed bed, b+15 to b+27, then the packing group.
  const Var packed[] = {
      {"Total Pressure Drop", 'B', build::kTypePressureDrop},
      {"DP per Unit Height", 'B', kTypeDropPerLength},
      {"Column Diameter", 'N', dp::kTypeLength},
      {"Packed Height", 'N', dp::kTypeLength},
      {"Packing Type", 'N', build::kTypeDimensionless},
      {"Packing Factor", 'N', kTypeInverseLength},
      {"Specific Surface Area", 'N', kTypeInverseLength},
      {"Void Fraction", 'N', build::kTypeDimensionless},
      {"Packing Material", 'N', build::kTypeDimensionless},
      {"Flow Parameter", 'B', build::kTypeDimensionless},
      {"Capacity Parameter", 'B', build::kTypeNone},
      {"C-Factor", 'B', dp::kTypeVelocity},
      {"GPM per Unit Area", 'B', build::kTypeNone},
  };
  const Var dumped[] = {{"Packing Diameter", 'N', dp::kTypeLength}};
  const Var structured[] = {
      {"Crimp Height", 'N', dp::kTypeLength},
      {"Crimp Base", 'N', dp::kTypeLength},
      {"Crimp Side", 'N', dp::kTypeLength},
      {"Crimp Angle", 'N', build::kTypeNone},
  };
  // Variables are appended in array order, so each packed entry at index i lands at B + 15 + i.
  const auto add = [&](std::span<const Var> group) { dp::add_variables(b, group); };
  add(packed);
  // The total pressure drop (B + 15) is given port code 3.
  b.port(B + 15, 3);
  // Only type 1 takes the single packing diameter; every other value takes the four crimp
  // variables, matching layout().
  if (L.dumped)
    add(dumped);
  else
    add(structured);

  // Positions.
  const int64_t vap_moles = 1, liq_moles = s.n + 6;
  // These offsets must follow the packed array order. For example, Packing Factor is index 5,
  // giving B + 20, and Flow Parameter is index 9, giving B + 24. Reordering the array without
  // changing these offsets wires equations to the wrong variables.
  const int64_t dvv = B + 2, dvr = B + 3, dvw = B + 4, dlv = B + 6, dlr = B + 7, dlw = B + 8,
                dlmu = B + 9;
  const int64_t total = B + 15, per_height = B + 16, diameter = B + 17, height = B + 18,
                packing_factor = B + 20, flow = B + 24, capacity = B + 25, cfactor = B + 26,
                gpm = B + 27;
  using dp::kP1;
  using dp::kP4;
  const auto eq = [&](std::string_view name, std::initializer_list<dp::Nz> nzs) {
    dp::equation(b, name, nzs);
  };
  // Each equation's non-zeroes list the variable it defines first, followed by the variables it
  // depends on.
  eq("Total Pressure Drop", {{kP1, total}, {kP4, per_height}, {kP4, height}});
  eq("Flow Parameter", {{kP4, flow}, {kP4, liq_moles}, {kP4, vap_moles}, {kP4, dlr},
                        {kP4, dvr}, {kP4, dlw}, {kP4, dvw}});
  eq("Capacity Parameter", {{kP4, capacity}, {kP4, vap_moles}, {kP4, dvv}, {kP4, diameter},
                            {kP4, dlr}, {kP4, dvr}, {kP4, dlmu}, {kP4, packing_factor}});
  eq("C-Factor", {{kP4, cfactor}, {kP4, vap_moles}, {kP4, dvv}, {kP4, diameter}, {kP4, dvr},
                  {kP4, dlr}});
  eq("GPM per Unit Area", {{kP4, gpm}, {kP4, liq_moles}, {kP4, dlv}, {kP4, diameter}});
  // The six equations refer to none of the packing group's variables and none of Packing Type,
  // Specific Surface Area, Void Fraction or Packing Material.
  eq("Pressure Drop Gradient", {{kP1, per_height}, {kP4, flow}, {kP4, capacity}});
  // This runs after every equation has been added.
  dp::equation_initials(b, neqn);
  // The builder's final counts are compared with the nvar, neqn and nnz handed in. A mismatch adds
  // 1 to errors.
  dp::count_check(b, nvar, neqn, nnz, err_unit, errors);
}
