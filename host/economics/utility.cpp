// The utility block's data, sizing and evaluation in the reference host: the
// utilities the block-data inquiry finds, their inquiries, and the utility
// equations (usage, price conversion, costs and emissions).
#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "eval_recorder.h"
#include "eval_rows.h"
#include "host/kesthost_test.h"
#include "host/nuvmalloc.h"
#include "host/quodms.h"
#include "host/vellblk.h"
#include "host/wikest.h"
#include "host/wiqutility.h"

namespace {

using kesthost::EvalCall;

// The utilities' tables live in the typed store, where the leak counts and
// the allocation-failure switch see them. Each utility is an integer record
// (its handle) of kWords words, its consumer names a character array of
// kNameWidth characters per consumer; the host keeps only the list of
// records to search.
constexpr int64_t kWords = 6;
// Word offsets inside one record: the two identifiers, generation type, price type, consumer
// count, and the cb0 offset of the names.
constexpr int64_t kId1 = 0, kId2 = 1, kGeneration = 2, kPrice = 3, kCount = 4, kNames = 5;
// Each consumer name takes exactly this many characters; longer names are cut.
constexpr int64_t kNameWidth = 65;

// records holds each utility's ib0 handle in insertion order. nmz_offset is added to the nnz that
// SARQ_UTILITYNMZ reports.
struct Utilities {
  std::vector<int64_t> records;
  int64_t nmz_offset = 0;
};

// Function-local static shared by all the routines here; utility_clear empties it.
Utilities& utilities() {
  static Utilities u;
  return u;
}

bool known(int64_t handle) {
  const auto& r = utilities().records;
  // Handle 0 never matches, since it also stands for "not found" and for a failed allocation.
  return handle != 0 && std::find(r.begin(), r.end(), handle) != r.end();
}

int64_t find_utility(int64_t id1, int64_t id2) {
  for (int64_t r : utilities().records)
    if (ib0[r + kId1] == id1 && ib0[r + kId2] == id2) return r;
  return 0;
}

// The consumer names in the store, blank-padded to kNameWidth each; 0 when
// the store refuses them.
int64_t names_of(const std::vector<std::string>& consumers) {
  const int64_t n = static_cast<int64_t>(consumers.size());
  // At least one slot is allocated, so an empty consumer list still gets a non-zero offset. Two
  // consumers take 130 characters.
  const int64_t chars = std::max<int64_t>(n, 1) * kNameWidth;
  const int64_t off = NUV_CMALLOC(chars);
  // A 0 offset from the allocator reports refusal, and is passed on as 0.
  if (off == 0) return 0;
  char* text = cb0 + off;
  std::memset(text, ' ', static_cast<std::size_t>(chars));
  for (int64_t j = 0; j < n; ++j) {
    const std::string& c = consumers[static_cast<std::size_t>(j)];
    std::memcpy(text + j * kNameWidth, c.data(),
                std::min<std::size_t>(c.size(), static_cast<std::size_t>(kNameWidth)));
  }
  return off;
}

// Null text or a non-positive length gives an empty string; the text is taken as len characters,
// not up to a terminator.
std::string text_of(const char* text, int64_t len) {
  return text == nullptr || len <= 0 ? std::string() : std::string(text, static_cast<std::size_t>(len));
}

// Positions (from 1) of the variables and equations of a utility block of
// n consumers, as its sizing lists them.
struct Layout {
  // n counts consumers; emits is set for options 1 and 2, and only option 2 uses components.
  int64_t n = 0, option = 0, ncomp = 0;
  bool emits = false;
  int64_t nvar = 0, neq = 0, nnz = 0;

  Layout(int64_t consumers, int64_t opt, int64_t components)
      : n(std::max<int64_t>(consumers, 0)), option(opt), emits(opt == 1 || opt == 2) {
    ncomp = opt == 2 ? std::max<int64_t>(components, 0) : 0;
    // c adds the emission part and o2 adds the emission-factor equation; both are 0 or 1.
    const int64_t c = emits ? 1 : 0, o2 = opt == 2 ? 1 : 0;
    // With n = 2 and option 0, the sizes are 11, 7 and 21; option 2 with 3 components gives 19, 11
    // and 36, matching SARQ_UTILITYNMZ when it sees the same component count.
    nvar = 3 * n + 5 + c * (n + 3) + ncomp;
    neq = 2 * n + 3 + c * (n + 1) + o2;
    nnz = 8 * n + 5 + c * (5 * n + 1) + o2 * (ncomp + 1);
  }
  // Variables run DUTY 1..n, USAGE n+1..2n, then the totals, heating value and the two prices up
  // to 2n+4, then COST.
  int64_t duty(int64_t k) const { return k; }
  int64_t usage(int64_t k) const { return n + k; }
  int64_t total_usage() const { return 2 * n + 1; }
  int64_t heating_value() const { return 2 * n + 2; }
  int64_t price_mass() const { return 2 * n + 3; }
  int64_t price_energy() const { return 2 * n + 4; }
  int64_t cost(int64_t k) const { return 2 * n + 4 + k; }
  int64_t total_cost() const { return 3 * n + 5; }
  // Emission variables come only after TOTAL_COST, at 3n+6 onward, so dropping them leaves earlier
  // positions unchanged.
  int64_t co2_factor() const { return 3 * n + 6; }
  int64_t efficiency() const { return 3 * n + 7; }
  int64_t co2(int64_t k) const { return 3 * n + 7 + k; }
  int64_t co2_rate() const { return 4 * n + 8; }
  int64_t fraction(int64_t k) const { return 4 * n + 8 + k; }
  // Equations.
  int64_t usage_eq(int64_t k) const { return k; }
  // Equations follow the same idea: one usage equation per consumer, the usage total, the price,
  // per-consumer cost, cost total, then the emission equations.
  int64_t total_usage_eq() const { return n + 1; }
  int64_t price_eq() const { return n + 2; }
  int64_t cost_eq(int64_t k) const { return n + 2 + k; }
  int64_t total_cost_eq() const { return 2 * n + 3; }
  int64_t co2_eq(int64_t k) const { return 2 * n + 3 + k; }
  int64_t total_co2_eq() const { return 3 * n + 4; }
  int64_t factor_eq() const { return 3 * n + 5; }
};

using kesthost::eval::Row;

// Emission factor of component k on the composition's basis.
double basis_factor(int64_t basis, double factor, const double* mole_weights,
                    const double* std_volumes, int64_t k) {
  // Basis 2 takes the factor as given. Basis 3 scales it by mole weight over standard volume, and
  // a zero volume gives 0. Any other basis scales it by the mole weight alone.
  if (basis == 2) return factor;
  const double mw = mole_weights != nullptr ? mole_weights[k - 1] : 0.0;
  if (basis == 3) {
    const double v = std_volumes != nullptr ? std_volumes[k - 1] : 0.0;
    return v != 0.0 ? factor * mw / v : 0.0;
  }
  return factor * mw;
}

// The rows of one evaluation into r (its storage reused), with or without
// their derivatives.
void rows(std::vector<Row>& r, bool derivatives, const Layout& l, const double* x, int64_t basis,
          const double* mole_weights, const double* std_volumes, const double* factors) {
  // One fresh row per equation; each row's derivative store gets the derivatives flag.
  r.assign(static_cast<std::size_t>(l.neq), Row{});
  for (Row& w : r) w.d.keep = derivatives;
  const auto v = [&](int64_t p) { return x[p - 1]; };
  const auto row = [&](int64_t e) -> Row& { return r[static_cast<std::size_t>(e - 1)]; };
  // product a b less c, with its derivatives
  const auto product = [&](Row& w, int64_t a, int64_t b, int64_t c) {
    // Derivatives are added rather than set, so a variable named twice gets its slopes summed.
    w.value = v(a) * v(b) - v(c);
    w.d[a] += v(b);
    w.d[b] += v(a);
    w.d[c] -= 1.0;
  };
  const auto total = [&](Row& w, int64_t total_var, auto term) {
    // Sum of the n term variables less the total variable.
    w.value = -v(total_var);
    w.d[total_var] = -1.0;
    for (int64_t k = 1; k <= l.n; ++k) {
      w.value += v(term(k));
      w.d[term(k)] = 1.0;
    }
  };
  for (int64_t k = 1; k <= l.n; ++k) {
    // USAGE k times H_C_VALUE less DUTY k.
    product(row(l.usage_eq(k)), l.usage(k), l.heating_value(), l.duty(k));
    // COST k - DUTY k PRICE_ENERGY
    Row& c = row(l.cost_eq(k));
    product(c, l.duty(k), l.price_energy(), l.cost(k));
    // The product form gives DUTY PRICE_ENERGY - COST; the value and every slope are flipped so
    // that the row reads COST - DUTY PRICE_ENERGY.
    c.value = -c.value;
    for (auto& [var, d] : c.d) d = -d;
  }
  total(row(l.total_usage_eq()), l.total_usage(), [&](int64_t k) { return l.usage(k); });
  total(row(l.total_cost_eq()), l.total_cost(), [&](int64_t k) { return l.cost(k); });
  // PRICE_MASS - PRICE_ENERGY H_C_VALUE
  Row& p = row(l.price_eq());
  // Flipped the same way to give PRICE_MASS - PRICE_ENERGY H_C_VALUE.
  product(p, l.price_energy(), l.heating_value(), l.price_mass());
  p.value = -p.value;
  for (auto& [var, d] : p.d) d = -d;
  // Options other than 1 and 2 stop here, leaving exactly the neq = 2n + 3 rows the layout
  // counted.
  if (!l.emits) return;
  for (int64_t k = 1; k <= l.n; ++k) {
    // CO2 k EFFICIENCY - DUTY k CO2FACTOR
    Row& w = row(l.co2_eq(k));
    // The efficiency divides the emissions, so CO2 k EFFICIENCY equals DUTY k CO2FACTOR at a
    // solution.
    w.value = v(l.co2(k)) * v(l.efficiency()) - v(l.duty(k)) * v(l.co2_factor());
    w.d[l.co2(k)] = v(l.efficiency());
    w.d[l.efficiency()] = v(l.co2(k));
    w.d[l.duty(k)] = -v(l.co2_factor());
    w.d[l.co2_factor()] = -v(l.duty(k));
  }
  total(row(l.total_co2_eq()), l.co2_rate(), [&](int64_t k) { return l.co2(k); });
  // Only option 2 ties CO2FACTOR to the composition.
  if (l.option != 2) return;
  Row& f = row(l.factor_eq());
  // The sum of each component's emission factor times its fraction, less CO2FACTOR; missing
  // factors count as 0.
  f.value = -v(l.co2_factor());
  f.d[l.co2_factor()] = -1.0;
  for (int64_t k = 1; k <= l.ncomp; ++k) {
    const double e = factors != nullptr
                         ? basis_factor(basis, factors[k - 1], mole_weights, std_volumes, k)
                         : 0.0;
    f.value += e * v(l.fraction(k));
    f.d[l.fraction(k)] = e;
  }
  return;
}

}  // namespace

namespace kesthost {
int64_t utility_add(int64_t id1, int64_t id2, const UtilityData& data) {
  // The names are stored first, so refusal leaves the list and any existing record unchanged, and
  // returns 0.
  const int64_t names = names_of(data.consumers);
  if (names == 0) return 0;
  int64_t r = find_utility(id1, id2);
  // A new identifier pair gets a fresh record of kWords words, and its handle is added to the
  // search list.
  if (r == 0) {
    r = NUV_IMALLOC(kWords);
    if (r == 0) {
      // If the record cannot be allocated, the names already taken are given back, so nothing
      // leaks.
      NUV_CFREE(names);
      return 0;
    }
    ib0[r + kId1] = id1;
    ib0[r + kId2] = id2;
    utilities().records.push_back(r);
  } else {
    NUV_CFREE(ib0[r + kNames]);  // the same identifiers: the new data replace the old
  }
  // The record fields are written for new and replaced utilities alike.
  ib0[r + kGeneration] = data.generation_type;
  ib0[r + kPrice] = data.price_type;
  ib0[r + kCount] = static_cast<int64_t>(data.consumers.size());
  ib0[r + kNames] = names;
  return r;
}
void utility_clear() {
  // Each record's names and then the record itself are freed before the list is emptied.
  for (int64_t r : utilities().records) {
    NUV_CFREE(ib0[r + kNames]);
    NUV_IFREE(r);
  }
  utilities().records.clear();
}
// Replaces the earlier offset rather than adding to it.
void utility_nmz_offset(int64_t delta) { utilities().nmz_offset = delta; }
}  // namespace kesthost

KESTHOST_C int64_t VELLBLK_GET_BLOCK_BEAD_F(const int64_t& id1, const int64_t& id2,
                                            const char* text16, const char* text18,
                                            int64_t text16_len, int64_t text18_len) {
  // Both texts are only logged; the lookup uses just the two identifiers.
  kesthost::call_log_add("VELLBLK_GET_BLOCK_BEAD_F",
                         std::to_string(id1) + " " + std::to_string(id2) + " [" +
                             text_of(text16, text16_len) + "] [" + text_of(text18, text18_len) +
                             "]");
  // Returns the record handle, or 0 when no utility has these identifiers.
  return find_utility(id1, id2);
}

KESTHOST_C void UTLUTL_INQ_GENTYPE(const int64_t& handle, int64_t& generation_type) {
  kesthost::call_log_add("UTLUTL_INQ_GENTYPE", std::to_string(handle));
  // An unknown handle gives generation type 0.
  generation_type = known(handle) ? ib0[handle + kGeneration] : 0;
}

KESTHOST_C void UTLUTL_INQ_PRICETYPE(const int64_t& handle, int64_t& price_type) {
  kesthost::call_log_add("UTLUTL_INQ_PRICETYPE", std::to_string(handle));
  // An unknown handle gives price type 0.
  price_type = known(handle) ? ib0[handle + kPrice] : 0;
}

KESTHOST_C void UTLUTL_INQ_SPEC2(const int64_t& handle, const int64_t& consumer, double& spec,
                                 char* name, int64_t name_len) {
  kesthost::call_log_add("UTLUTL_INQ_SPEC2", std::to_string(handle) + " " + std::to_string(consumer));
  // spec is always returned as 0; only the name is looked up.
  spec = 0.0;
  if (name == nullptr || name_len <= 0) return;
  std::memset(name, ' ', static_cast<std::size_t>(name_len));
  // Consumers are counted from 0 here; out-of-range or unknown ones leave the name blank.
  if (!known(handle) || consumer < 0 || consumer >= ib0[handle + kCount]) return;
  const char* text = cb0 + ib0[handle + kNames] + consumer * kNameWidth;
  // A field shorter than 65 characters gets a cut name; a longer one keeps blank padding after it.
  std::memcpy(name, text, static_cast<std::size_t>(std::min(name_len, kNameWidth)));
}

KESTHOST_C void SARQ_UTILITYNMZ(const int64_t*, const int64_t& n, int64_t& nvar, int64_t& neq,
                                int64_t& nnz, const int64_t& option) {
  const int64_t c = option == 1 || option == 2 ? 1 : 0, o2 = option == 2 ? 1 : 0;
  // The component count comes from DMS_NCOMP here, while evaluation takes its ncomp argument.
  const int64_t nc = option == 2 ? DMS_NCOMP() : 0;
  nvar = 3 * n + 5 + c * (n + 3) + nc;
  neq = 2 * n + 3 + c * (n + 1) + o2;
  // n is used as given here, whereas Layout clamps it to 0 or more.
  nnz = 8 * n + 5 + c * (5 * n + 1) + o2 * (nc + 1) + utilities().nmz_offset;
}

KESTHOST_C void SARQ_UTILITYRES(const char* id, const double* x, double* f, const int64_t& ncomp,
                                const double* mole_weights, const double* std_volumes,
                                const double* emission_factors, const int64_t& n,
                                const int64_t& option, const int64_t& basis, const double& real1,
                                const double& real2, const int64_t& int1, const int64_t& int2,
                                const int64_t* options, const int64_t& word64,
                                const int64_t& mu1, const int64_t& mu2, int64_t& error,
                                int64_t) {
  // real1 and real2 are recorded as reals.
  EvalCall c{"SARQ_UTILITYRES",
             {ncomp, n, option, basis, int1, int2, word64, mu1, mu2},
             {id, x, f, mole_weights, std_volumes, emission_factors, options},
             0,
             {real1, real2}};
  // When the recorder declines the call, f is left as it was.
  if (!kesthost::eval::record(std::move(c), error)) return;
  const Layout l(n, option, ncomp);
  // Kept between requests, so a request of a large block takes no memory.
  static std::vector<Row> r;
  // Residuals only; f must hold at least neq values.
  rows(r, false, l, x, basis, mole_weights, std_volumes, emission_factors);
  for (std::size_t e = 0; e < r.size(); ++e) f[e] = r[e].value;
  kesthost::eval::written(l.neq);
}

KESTHOST_C void SARQ_UTILITYJAC(const char* id, const int64_t& nvar, const int64_t& neq,
                                const double* x, const double* f, const int64_t& ncomp,
                                const double* mole_weights, const double* std_volumes,
                                const double* emission_factors, double* bj,
                                const int64_t* row_ptr, const int64_t* columns,
                                const int64_t& ngroups, const int64_t* groups,
                                int64_t& zero_flag, double* work, const int64_t& work_size,
                                const int64_t& constant, const int64_t& n, const int64_t& option,
                                const int64_t& basis, const double& real1, const double& real2,
                                const int64_t& int1, const int64_t& int2, const int64_t* options,
                                const int64_t& word64, const int64_t& mu1, const int64_t& mu2,
                                int64_t& error, int64_t) {
  EvalCall c{"SARQ_UTILITYJAC",
             {nvar, neq, ngroups, zero_flag, work_size, constant, ncomp, n, option, basis, int1,
              int2, word64, mu1, mu2},
             {id, x, f, mole_weights, std_volumes, emission_factors, bj, row_ptr, columns, groups,
              work, options},
             0,
             {real1, real2}};
  if (!kesthost::eval::record(std::move(c), error)) return;
  // Built fresh on each call, with the same sizes as the residual routine.
  const Layout l(n, option, ncomp);
  std::vector<Row> r;
  rows(r, true, l, x, basis, mole_weights, std_volumes, emission_factors);
  int64_t written = 0;
  // Same compressed row pattern from 1 as the stream-price Jacobian; rows past the block's
  // equation count are skipped, and a null row_ptr writes nothing.
  if (row_ptr != nullptr)
    for (int64_t j = 1; j <= std::min(neq, l.neq); ++j) {
      const Row& row = r[static_cast<std::size_t>(j - 1)];
      for (int64_t k = row_ptr[j - 1]; k < row_ptr[j]; ++k) {
        const auto it = row.d.find(columns[k - 1]);
        // A pattern column the equation does not involve is written as 0.
        bj[k - 1] = it == row.d.end() ? 0.0 : it->second;
        ++written;
      }
    }
  // Reports the number of entries actually written.
  kesthost::eval::written(written);
}
