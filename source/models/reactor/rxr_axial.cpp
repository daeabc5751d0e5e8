/*
 * Names the variables and equations of a reactor split into segments along its axis, each segment
 * having its intervals plus one points. A template of P per-point variable names, at positions R +
 * 1 to R + P, is copied to every point with an "[i,j]" suffix. The reactor-wide names follow, and
 * then the equations in this order: inlet, initial, one copy of the general equations per
 * interval, outlet, and the connections between segments. Both counts are checked against the
 * builder's sizes before the sparsity output is written.
 */
#include "models/reactor/rxr_axial.h"

#include <algorithm>

#include "kesttext/fixed_text.h"

namespace kest::rxr {

namespace {
// The width of every name element in the name arrays.
constexpr int64_t kName = 65;
constexpr int64_t kMaxSegments = 24;

// Segments are clamped to the range 0 to 24.
int64_t segment_count(const AxialShape& s) { return std::clamp<int64_t>(s.S, 0, kMaxSegments); }
int64_t intervals_of(const AxialShape& s, int64_t i) {
  // Without an intervals array, every segment has zero intervals.
  return s.intervals != nullptr ? std::max<int64_t>(s.intervals[i - 1], 0) : 0;
}

void overwrite(char* field, size_t at, const std::string& s) {
  std::copy(s.begin(), s.end(), field + at);
}
}  // namespace

int64_t AxialShape::intervals_total() const {
  int64_t total = 0;
  for (int64_t i = 1; i <= segment_count(*this); ++i) total += intervals_of(*this, i);
  return total;
}
// For example, S = 2 with intervals {3, 1} gives a total of 4 and 6 points: (1,1..4) and (2,1..2).
int64_t AxialShape::points() const { return intervals_total() + segment_count(*this); }

// A two-digit segment index starts one column earlier, so "[12,3]" at 16 and "[2,3]" at 17 both
// end at column 21.
void variable_suffix(char* field, int64_t segments, int64_t i, int64_t j) {
  if (segments >= 10)
    overwrite(field, 16, "[" + text::int_field(i, 2) + "," + text::int_field(j, 1) + "]");
  else
    overwrite(field, 17, "[" + text::int_field(i, 1) + "," + text::int_field(j, 1) + "]");
}

void equation_suffix(char* field, int64_t i, int64_t j) {
  overwrite(field, 25, "[" + text::int_field(i, 3) + "," + text::int_field(j, 1) + "]");
}

void name_axial(const Inputs& in, Namer& n, const AxialLists& lists, const AxialShape& shape,
                bool plain_strlen) {
  const auto& a = n.arrays();
  const int64_t P = std::max<int64_t>(shape.P, 0), R = std::max<int64_t>(shape.R, 0);
  const int64_t S = segment_count(shape), T = shape.points();
  n.preset();

  // The template is point [1,1]; each point is a copy of it with its suffix.
  n.var_count() = R;
  for (const Item& it : lists.point) n.var(it);
  // Points from the last to the first, so that the template itself is
  // rewritten last.
  std::vector<std::pair<int64_t, int64_t>> points;
  for (int64_t i = 1; i <= S; ++i)
    for (int64_t j = 1; j <= intervals_of(shape, i) + 1; ++j) points.push_back({i, j});
  for (int64_t p = T; p >= 1; --p) {
    const auto [i, j] = points[static_cast<size_t>(p - 1)];
    // This marks the first point of every segment after the first, except when that point is the
    // last point T.
    const bool segment_start = i >= 2 && j == 1 && p != T;
    for (int64_t k = 1; k <= P; ++k) {
      const int64_t src = R + k, dst = R + (p - 1) * P + k;
      if (src > n.nvar() || dst > n.nvar()) {
        n.builder().name_variable(dst, "", 0);  // counted, not written
        continue;
      }
      char name[kName];
      std::copy(text::element(a.var_names, src, kName),
                text::element(a.var_names, src, kName) + kName, name);
      variable_suffix(name, S, i, j);
      const char spec = a.spec_letters[src - 1];
      const int64_t type = a.var_types[src - 1];
      n.builder().name_variable(dst, std::string_view(name, kName), type);
      // A spec of 'N' becomes 'B' at those segment starts, and every other spec is copied as it
      // stands.
      n.builder().spec(dst, spec == 'N' && segment_start ? 'B' : spec);
    }
  }
  // Reactor-wide names from position 1; more than R land on the first
  // point's positions.
  n.var_count() = 0;
  for (const Item& it : lists.wide) n.var(it);
  // For example, R = 3, T = 6 and P = 4 give 27 filled positions.
  const int64_t filled = R + T * P;
  count_check(in.err_unit, true, n.nvar(), filled);
  normalise(a.var_names, n.nvar(), plain_strlen);

  // Equations.
  n.eq_count() = 0;
  for (const auto& e : lists.inlet) n.eq(e);
  for (const auto& e : lists.initial) {
    const int64_t at = n.eq(e);
    if (at <= n.neq()) equation_suffix(text::element(a.eqn_names, at, kName), 1, 1);
  }
  const int64_t total = shape.intervals_total();
  // With no intervals at all, no general equations are named.
  if (total > 0) {
    const int64_t g0 = n.eq_count();
    for (const auto& e : lists.general) n.eq(e);
    const int64_t g = n.eq_count() - g0;
    std::vector<std::pair<int64_t, int64_t>> copies;
    for (int64_t i = 1; i <= S; ++i)
      for (int64_t j = 2; j <= intervals_of(shape, i) + 1; ++j) copies.push_back({i, j});
    // Copy c = 1 has dst equal to src, so going backwards rewrites the template last, after every
    // other copy has read it.
    for (int64_t c = static_cast<int64_t>(copies.size()); c >= 1; --c) {
      const auto [i, j] = copies[static_cast<size_t>(c - 1)];
      for (int64_t k = 1; k <= g; ++k) {
        const int64_t src = g0 + k, dst = g0 + (c - 1) * g + k;
        if (src > n.neq() || dst > n.neq()) {
          n.eq_at(dst, "");  // counted, not written
          continue;
        }
        char name[kName];
        std::copy(text::element(a.eqn_names, src, kName),
                  text::element(a.eqn_names, src, kName) + kName, name);
        equation_suffix(name, i, j);
        n.eq_at(dst, std::string_view(name, kName));
      }
    }
    // The copies number exactly `total`, so the count is set to cover all of them, including slots
    // that were counted but not written.
    n.eq_count() = g0 + g * total;
  }
  for (const auto& e : lists.outlet) n.eq(e);
  // This adds P * (S - 1) connection equations, for example 8 for P = 4 and S = 3.
  for (int64_t k = 1; k <= P; ++k)
    for (int64_t g = 1; g <= S - 1; ++g)
      n.eq("Cxn Eq Var" + text::int_field(k, 4) + ": Spline " + text::int_field(g, 3) + "-> " +
           text::int_field(g + 1, 3));
  count_check(in.err_unit, false, n.neq(), n.eq_count());
  sparsity_output(in, n);
}

}  // namespace kest::rxr
