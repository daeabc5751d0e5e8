// The utility block's structure: per consumer its duty, usage, cost and
// carbon dioxide, the totals, heating value and prices, the emission factor
// and the composition, then the equations and their non-zeroes.
#include <algorithm>
#include <string>
#include <vector>

#include "host/quodms.h"
#include "host/vellblk.h"
#include "host/wikest.h"
#include "host/wiqutility.h"
#include "kesttext/fixed_text.h"
#include "models/common/builder.h"
#include "models/common/common.h"
#include "models/economics/utility.h"

namespace kest::utility {
namespace {

constexpr int64_t kNameWidth = 65;
constexpr int64_t kConsumerWidth = 60;   // of a consumer's name in the variables
constexpr int64_t kIdentifierFrom = 10;  // DMS_INT2CS's identifier starts after these
constexpr int64_t kIdentifierWidth = 55;
constexpr int64_t kLargestNumberName = 9999;

// The consumer's name as the host gives it, at most 60 characters; a blank
// one becomes the consumer's number (a number of five digits or more stays
// blank).
std::string consumer_name(int64_t handle, int64_t j) {
  char name[kNameWidth];
  double spec = 0.0;
  UTLUTL_INQ_SPEC2(handle, j - 1, spec, name, kNameWidth);
  std::string s(text::view(name, kNameWidth).substr(0, kConsumerWidth));
  if (s.empty() && j <= kLargestNumberName) s = std::to_string(j);
  return s;
}

// An equation number as NUV_INT2STR writes it: at most three digits, "***"
// from 1000 on.
std::string number_text(int64_t k) {
  char digits[8];
  int64_t count = 0;
  NUV_INT2STR(k, digits, count, sizeof digits);
  return std::string(text::view(digits, sizeof digits));
}

// The host's identifier of component k, from its two packed words; blank
// when the host holds no identifiers.
std::string component_identifier(int64_t k) {
  const int64_t at = DMS_IPOFF4[1];
  char text[kNameWidth];
  DMS_INT2CS(at != 0 ? &ib0[at + 2 * k - 2] : nullptr, text, kNameWidth);
  return std::string(
      text::view(text + kIdentifierFrom, kNameWidth - kIdentifierFrom).substr(0, kIdentifierWidth));
}

const char* basis_prefix(int64_t basis) {
  if (basis == 2) return "MASS_";
  if (basis == 3) return "STDV_";
  return "MOLE_";
}

}  // namespace
}  // namespace kest::utility

using namespace kest;
using namespace kest::utility;

extern "C" void nuv_utility_build(
    const int64_t& data_id1, const int64_t& data_id2, const int64_t& n_in,
    const int64_t& co2_option, const int64_t& basis, const int64_t& usage_type, const int64_t*,
    const int64_t& nvar, const int64_t& neq, const int64_t& nnz, double* values, double* lower,
    double* upper, double* aux, int64_t* nz_vars, int64_t* nz_eqns, char* var_names,
    char* eqn_names, char* class_letters, char* spec_letters, int64_t* port_codes,
    char* spec_quals, int64_t* var_types, const int64_t&, const int64_t& err_unit,
    int64_t& errors, int64_t, int64_t, int64_t, int64_t, int64_t) {
  const build::Arrays a{values,       lower,      upper,      aux,       nullptr,
                        nz_vars,      nz_eqns,    var_names,  eqn_names, class_letters,
                        spec_letters, port_codes, spec_quals, var_types};
  const build::Limits lim{std::max<int64_t>(nvar, 0), std::max<int64_t>(neq, 0),
                          std::max<int64_t>(nnz, 0)};
  int64_t made_vars = 0, made_eqns = 0, made_nz = 0;
  build::Builder b(a, lim, made_vars, made_eqns, made_nz);

  const char blank16[16 + 1] = "                ", blank18[18 + 1] = "                  ";
  const int64_t handle = VELLBLK_GET_BLOCK_BEAD_F(data_id1, data_id2, blank16, blank18, 16, 18);
  b.preset('B');

  const int64_t n = std::max<int64_t>(n_in, 0);
  const bool co2 = co2_option == 1 || co2_option == 2;
  const int64_t ncomp = co2_option == 2 ? std::max<int64_t>(DMS_NCOMP(), 0) : 0;
  // Variable positions, in list order.
  const auto duty = [](int64_t k) { return k; };
  const auto usage = [n](int64_t k) { return n + k; };
  const int64_t total_usage = 2 * n + 1, heating_value = 2 * n + 2, price_mass = 2 * n + 3,
                price_energy = 2 * n + 4, total_cost = 3 * n + 5, co2_factor = 3 * n + 6,
                efficiency = 3 * n + 7, co2_rate = 4 * n + 8;
  const auto cost = [n](int64_t k) { return 2 * n + 4 + k; };
  const auto co2_of = [n](int64_t k) { return 3 * n + 7 + k; };
  const auto fraction = [n](int64_t k) { return 4 * n + 8 + k; };

  int64_t generation_type = 0;
  UTLUTL_INQ_GENTYPE(handle, generation_type);
  const bool generated = generation_type == kGeneratedUtility;
  const int64_t usage_kind = generated ? 13 : usage_type;

  std::vector<std::string> names(static_cast<std::size_t>(n));
  for (int64_t j = 1; j <= n; ++j) {
    const std::string name = consumer_name(handle, j);
    names[static_cast<std::size_t>(j - 1)] = name;
    b.name_variable(duty(j), "DUTY_" + name, 13);
    b.spec(duty(j), 'N');
    b.name_variable(usage(j), "USAGE_" + name.substr(0, 59), usage_kind);
    b.name_variable(cost(j), "COST_" + name, 119);
    if (co2) b.name_variable(co2_of(j), "CO2_" + name.substr(0, 61), 10);
  }

  b.name_variable(total_usage, "TOTAL_USAGE", usage_kind);
  b.name_variable(heating_value, "H_C_VALUE", generated ? 0 : 40);
  b.spec(heating_value, 'N');
  int64_t price_type = 0;
  UTLUTL_INQ_PRICETYPE(handle, price_type);
  const bool by_mass = price_type == kPricedByMass;
  b.name_variable(price_mass, "PRICE_MASS", generated ? 48 : 29);
  b.spec(price_mass, by_mass ? 'N' : 'B');
  b.name_variable(price_energy, "PRICE_ENERGY", generated ? 48 : 30);
  b.spec(price_energy, by_mass ? 'B' : 'N');
  b.name_variable(total_cost, "TOTAL_COST", 119);
  if (co2) {
    b.name_variable(co2_factor, "CO2FACTOR", 129);
    b.spec(co2_factor, co2_option == 1 ? 'N' : 'B');
    b.name_variable(efficiency, "EFFICIENCY", 0);
    b.spec(efficiency, 'N');
    b.name_variable(co2_rate, "CO2RATE", 10);
  }
  const std::string prefix = std::string(basis_prefix(basis)) + "FRAC_";
  for (int64_t k = 1; k <= ncomp; ++k) {
    b.name_variable(fraction(k), prefix + component_identifier(k), build::kTypeMoleFraction);
    b.spec(fraction(k), 'N');
  }

  // Equations, named in order.
  for (int64_t k = 1; k <= n; ++k) b.equation("USAGE " + number_text(k));
  const int64_t total_usage_eq = b.equation("TOTAL_USAGE");
  const int64_t price_eq = b.equation("PRICE_CONVERT");
  for (int64_t k = 1; k <= n; ++k) b.equation("COST " + number_text(k));
  const int64_t total_cost_eq = b.equation("TOTAL_COST");
  int64_t total_co2_eq = 0, factor_eq = 0;
  if (co2) {
    for (int64_t k = 1; k <= n; ++k) b.equation("CO2" + number_text(k));
    total_co2_eq = b.equation("TOTCO2");
  }
  if (co2_option == 2) factor_eq = b.equation("EM_FACTOR");

  // Non-zeroes in the order of the equations: the terms, then the total.
  const auto term = [&](int64_t e, int64_t v) { b.nz(build::kNzE, e, v); };
  const auto total = [&](int64_t e, int64_t v) { b.nz(build::kNzC, e, v); };
  for (int64_t k = 1; k <= n; ++k)
    for (int64_t v : {duty(k), usage(k), heating_value}) term(k, v);
  for (int64_t k = 1; k <= n; ++k) term(total_usage_eq, usage(k));
  total(total_usage_eq, total_usage);
  for (int64_t v : {heating_value, price_mass, price_energy}) total(price_eq, v);
  for (int64_t k = 1; k <= n; ++k)
    for (int64_t v : {cost(k), duty(k), price_energy}) term(price_eq + k, v);
  for (int64_t k = 1; k <= n; ++k) term(total_cost_eq, cost(k));
  total(total_cost_eq, total_cost);
  if (co2) {
    for (int64_t k = 1; k <= n; ++k)
      for (int64_t v : {co2_of(k), duty(k), efficiency, co2_factor}) term(total_cost_eq + k, v);
    for (int64_t k = 1; k <= n; ++k) term(total_co2_eq, co2_of(k));
    total(total_co2_eq, co2_rate);
  }
  if (co2_option == 2) {
    for (int64_t k = 1; k <= ncomp; ++k) term(factor_eq, fraction(k));
    total(factor_eq, co2_factor);
  }

  build::CheckOptions co;
  co.unit = err_unit;
  // Variables are placed, not counted: the sized count shows on both sides,
  // unless a name fell past the arrays' end.
  co.compare_vars = false;
  co.list_on_mismatch = false;
  co.box.trailing_empty = 2;
  build::self_check(b, {lim.vars, lim.eqns, lim.nz}, co, errors);
}
