// Component-list services of the analyzer's configuration: components by
// formula, orders by boiling point, sorting of reals and the stream's list
// with air merged in.
#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "components.h"
#include "host/kesthost_test.h"
#include "host/wikest.h"
#include "kesttext/fixed_text.h"

namespace t = kest::text;
namespace comp = kesthost::comp;

namespace {

// Set by spcidx2_hide_formula; while non-empty, SARQ_SPCIDX2 reports 0 for a formula equal to it
// (ignoring case), even when such a component exists.
std::string g_hidden_formula;

bool formula_is(const comp::Component* c, std::string_view formula) {
  return c != nullptr && t::iequals(c->formula, formula);
}

// Returns the 1-based position of the first id whose component's formula matches ignoring case, or
// 0; an id that comp::by_id does not resolve never matches.
int64_t position_of(int64_t count, const int64_t* ids, std::string_view formula) {
  for (int64_t k = 1; k <= count; ++k)
    if (formula_is(comp::by_id(ids[k - 1]), formula)) return k;
  return 0;
}

}  // namespace

namespace kesthost {
KESTHOST_API void spcidx2_hide_formula(const std::string& formula) { g_hidden_formula = formula; }
}  // namespace kesthost

KESTHOST_C void SARQ_SPCIDX(const int64_t& count, const int64_t* ids, const char* formula,
                            int64_t& position, int64_t formula_len) {
  position = position_of(count, ids, t::trim(t::view(formula, formula_len)));
}

KESTHOST_C void SARQ_SPCIDX2(const int64_t& count, const int64_t* ids, const char* formula,
                             int64_t& position, int64_t formula_len) {
  const std::string_view f = t::trim(t::view(formula, formula_len));
  position = 0;
  if (!g_hidden_formula.empty() && t::iequals(g_hidden_formula, f)) return;
  position = position_of(count, ids, f);
  if (position != 0) return;
  // Not in the given list, so the whole component table is searched, and a hit is negated to tell
  // it from a list position: component 7 gives -7.
  for (int64_t id = 1; id <= comp::count(); ++id)
    if (formula_is(comp::by_id(id), f)) {
      position = -id;
      return;
    }
}

KESTHOST_C void SARQ_ANLZRSRT(const double* nbp, int64_t* order, const int64_t& count) {
  if (count < 1) return;
  std::vector<int64_t> k(static_cast<std::size_t>(count));
  std::iota(k.begin(), k.end(), int64_t{1});
  // Stable, so equal boiling points keep their input order: nbp {300, 250, 300} gives order {2, 1,
  // 3}.
  std::stable_sort(k.begin(), k.end(),
                   [&](int64_t a, int64_t b) { return nbp[a - 1] < nbp[b - 1]; });
  std::copy(k.begin(), k.end(), order);
}

KESTHOST_C void SARQ_DBLESORT(double* values, const int64_t& count) {
  if (count > 1) std::sort(values, values + count);
}

KESTHOST_C void SARQ_AIRMERG(const int64_t& count, const int64_t* ids, const int64_t& nair,
                             const int64_t* air_idx, int64_t& merged, int64_t* list_b,
                             int64_t* list_a) {
  const auto air_position = [&](int64_t id) -> int64_t {
    for (int64_t a = 1; a <= nair; ++a)
      if (air_idx[a - 1] == id) return a;
    return 0;
  };
  // Air components absent from ids come first (list_b holding their air position), then every id
  // (list_b its air position or 0). For ids {5, 9} and air {9, 4}: list_a {4, 5, 9}, list_b {2, 0,
  // 1}, merged 3.
  merged = 0;
  for (int64_t a = 1; a <= nair; ++a) {
    // Clamping keeps a negative count from forming a reversed range.
    if (std::find(ids, ids + std::max<int64_t>(count, 0), air_idx[a - 1]) !=
        ids + std::max<int64_t>(count, 0))
      continue;
    list_a[merged] = air_idx[a - 1];
    list_b[merged] = a;
    ++merged;
  }
  for (int64_t k = 0; k < count; ++k) {
    list_a[merged] = ids[k];
    list_b[merged] = air_position(ids[k]);
    ++merged;
  }
}
