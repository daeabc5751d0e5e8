// The kettle-bundle area sub-model of the reference host's equation library.
//
// A kettle reboiler's tube bundle is partly submerged: the covered share of
// its area follows from measured liquid levels. With N measured levels the
// sub-model holds, at consecutive positions from the first free one:
//
//   Total Area, Covered Area, Uncovered Area, Aeration Parameter, Diameter
//   (or Length) of Bundle, Level Top of Bundle, Level Bottom of Bundle,
//   Level Span, Meas Level 1..N, Height Ratio 1..N, Level Bias i_j for every
//   pair i < j (ordered by i, then j)
//
// that is 8 + 2N + N(N-1)/2 variables, and these equations, each with the
// variables it depends on (the first one is the variable it settles):
//
//   Heat Transfer Area (area modes 1 and 2 only): Area, and Total Area
//       (mode 1) or Covered Area (mode 2)
//   Covered Area:   Covered, Total, Aeration, Height Ratio 1 (when N >= 1)
//   Uncovered Area: Uncovered, Total, Covered
//   Level Span:     Bottom, Top, Span, the diameter or length
//   Height Ratio i: Ratio i, Meas Level i, Top, Span, the diameter or length
//   Level Bias i_j: Bias i_j, Meas Level i, Meas Level j
//
// that is 3 + N + N(N-1)/2 equations (+1 in area modes 1 and 2) and
// (2 in modes 1, 2) + 3 + (1 when N >= 1) + 3 + 4 + 5N + 3 N(N-1)/2
// non-zeroes. The sizing below is written from these lists.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "config_internal.h"
#include "host/kesthost_test.h"
#include "host/wikest.h"
#include "kesttext/fixed_text.h"
#include "layout_internal.h"

namespace t = kest::text;

namespace {

int64_t g_amax_nz_offset = 0;

int64_t pairs(int64_t n) { return n * (n - 1) / 2; }
bool area_equation(int64_t mode) { return mode == 1 || mode == 2; }

}  // namespace

namespace kesthost {
KESTHOST_API void amax_nmz_offset(int64_t delta) { g_amax_nz_offset = delta; }
}  // namespace kesthost

KESTHOST_C void SARQ_AMAXINIT(int64_t& bundle_flag, int64_t& bundle_opt, int64_t& area_mode,
                              int64_t& dim_kind, int64_t& nlevels) {
  bundle_flag = 0;
  bundle_opt = 0;
  area_mode = 0;
  dim_kind = 1;
  nlevels = 0;
}

KESTHOST_C void SARQ_AMAXCFG(const char* model, const int64_t& model_length, int64_t& handled,
                             const char* line, const int64_t& line_length, const int64_t& line_no,
                             const int64_t&, const int64_t&, const int64_t& value_first,
                             const int64_t& value_last, const char* words, int64_t& bundle_flag,
                             int64_t& area_mode, int64_t& dim_kind, int64_t& nlevels,
                             int64_t& bundle_opt, const int64_t&, const int64_t& err_unit,
                             int64_t& errors, int64_t model_len, int64_t line_len,
                             int64_t words_len) {
  const auto word = [&](int64_t k) { return t::view(words + (k - 1) * words_len, words_len); };
  const std::string_view value = t::trim_left(
      kesthost::cfg::value_text(line, line_length, line_len, value_first, value_last));
  const std::string_view name = t::view(model, std::clamp<int64_t>(model_length, 0, model_len));
  const auto refuse = [&](const std::string& what, const std::string& valid) {
    errors += 1;
    kesthost::cfg::write_box_to(err_unit, t::BoxAction::Reading, name,
                                {"  Invalid " + what + kesthost::cfg::on_line(line_no),
                                 kesthost::cfg::field_line(line, line_length, line_len), valid});
  };
  const auto upper4 = [&] {
    std::string v(value.substr(0, std::min<std::size_t>(4, value.size())));
    for (char& c : v) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return v;
  };
  const auto integer = [&](int64_t& item, const std::string& what, int64_t low, int64_t high,
                           const std::string& valid) {
    int64_t v = 0;
    if (kesthost::cfg::parse_integer(value, v) && v >= low && v <= high)
      item = v;
    else
      refuse(what, valid);
  };

  if (word(1) == "KETT" && word(2) == "BUND" && word(3).empty()) {
    handled |= 1;
    const std::string v = upper4();
    if (!v.empty() && v[0] == 'Y')
      bundle_flag = 1;
    else if (!v.empty() && v[0] == 'N')
      bundle_flag = 0;
    else
      refuse("KETTLE BUNDLE option", "  Valid options are YES or NO.");
  } else if (word(1) == "BUND" && word(2) == "AREA" && word(3) == "MODE") {
    handled |= 1;
    integer(area_mode, "BUNDLE AREA MODE", 0, 2, "  Valid modes are 0, 1 and 2.");
  } else if (word(1) == "BUND" && word(2) == "DIME" && word(3).empty()) {
    handled |= 1;
    const std::string v = upper4();
    if (v == "DIAM")
      dim_kind = 1;
    else if (v == "LENG")
      dim_kind = 2;
    else
      refuse("BUNDLE DIMENSION", "  Valid dimensions are DIAMETER and LENGTH.");
  } else if (word(1) == "MEAS" && word(2) == "LEVE" && word(3).empty()) {
    handled |= 1;
    // The count is taken as written; the block decides how many it supports.
    integer(nlevels, "MEASURED LEVELS", INT64_MIN, INT64_MAX, "  The value must be an integer.");
  } else if (word(1) == "BUND" && word(2) == "OPTI" && word(3).empty()) {
    handled |= 1;
    integer(bundle_opt, "BUNDLE OPTION", INT64_MIN, INT64_MAX, "  The value must be an integer.");
  }
}

KESTHOST_C void SARQ_AMAXNMZ(const int64_t& nlevels, int64_t& nvar, int64_t& neqn, int64_t& nnz,
                             const int64_t& area_mode) {
  const int64_t n = std::max<int64_t>(nlevels, 0);
  nvar += 8 + 2 * n + pairs(n);
  neqn += 3 + n + pairs(n) + (area_equation(area_mode) ? 1 : 0);
  nnz += (area_equation(area_mode) ? 2 : 0) + (3 + (n >= 1 ? 1 : 0)) + 3 + 4 + 5 * n +
         3 * pairs(n) + g_amax_nz_offset;
}

KESTHOST_C void SARQ_AMAXIDX(const int64_t& first, const int64_t& nlevels, int64_t& total,
                             int64_t& covered, int64_t& uncovered, int64_t& aeration,
                             int64_t& dimension, int64_t& top, int64_t& bottom, int64_t& span,
                             int64_t& meas1, int64_t& ratio1, int64_t& bias1, int64_t& last,
                             int64_t& errors) {
  int64_t n = nlevels;
  if (n < 0) {
    errors += 1;
    n = 0;
  }
  total = first;
  covered = first + 1;
  uncovered = first + 2;
  aeration = first + 3;
  dimension = first + 4;
  top = first + 5;
  bottom = first + 6;
  span = first + 7;
  meas1 = first + 8;
  ratio1 = meas1 + n;
  bias1 = ratio1 + n;
  last = bias1 + pairs(n) - 1;
}

KESTHOST_C void SARQ_AMAXAS(const int64_t& area_mode, const int64_t&, const int64_t& nlevels,
                            int64_t& neqn, int64_t& nnz, int64_t* nz_vars, int64_t* nz_eqns,
                            const int64_t& area, const int64_t& total, const int64_t& covered,
                            const int64_t& uncovered, const int64_t& aeration,
                            const int64_t& dimension, const int64_t& top, const int64_t& bottom,
                            const int64_t& span, const int64_t& meas1, const int64_t& ratio1,
                            const int64_t& bias1, const int64_t&, const int64_t&,
                            int64_t& errors) {
  int64_t n = nlevels;
  if (n < 0) {
    errors += 1;
    n = 0;
  }
  const auto equation = [&](std::initializer_list<int64_t> vars) {
    ++neqn;
    for (int64_t v : vars)
      kesthost::detail::record_nonzero("SARQ_AMAXAS", 0, 0, 1, 0, neqn, nnz, nz_eqns, nz_vars, v);
  };
  if (area_mode == 1) equation({area, total});
  if (area_mode == 2) equation({area, covered});
  if (n >= 1)
    equation({covered, total, aeration, ratio1});
  else
    equation({covered, total, aeration});
  equation({uncovered, total, covered});
  equation({bottom, top, span, dimension});
  for (int64_t i = 0; i < n; ++i) equation({ratio1 + i, meas1 + i, top, span, dimension});
  int64_t bias = bias1;
  for (int64_t i = 0; i < n; ++i)
    for (int64_t j = i + 1; j < n; ++j) equation({bias++, meas1 + i, meas1 + j});
}

// The covered share of the bundle's area for a liquid height ratio h (height
// of liquid above the bundle's bottom over its size). A bundle sized by its
// diameter is a circle seen end-on: the covered share is the area of the
// circular segment of height h·D over the circle's area. A bundle sized by
// its length covers in proportion. The option is not used by this host.
KESTHOST_C void SARQ_FCTCVRD(const double& ratio, double& fraction, const int64_t&,
                             const int64_t& dim_kind, const int64_t&, const int64_t&,
                             int64_t& status) {
  double h = ratio;
  if (!(h >= 0.0 && h <= 1.0)) {
    status += 1;
    h = std::isnan(h) ? 0.0 : std::clamp(h, 0.0, 1.0);
  }
  if (dim_kind != 1) {
    fraction = h;
    return;
  }
  // Segment of a unit-diameter circle: angle theta = 2 acos(1 - 2h).
  const double theta = 2.0 * std::acos(1.0 - 2.0 * h);
  fraction = (theta - std::sin(theta)) / (2.0 * std::numbers::pi);
}
