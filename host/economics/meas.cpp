// Measurement blocks in the reference host: the sizing from the equation list
// and the recorded residual, Jacobian and report routines. The variable order
// is the block's own: the data-source selector first when there are two or
// more sources, then per measurement its plant values (one per source), the
// plant-calculated value (p = 1), the calculated value, the bias, the
// multiplier (h = 1) and, with an error kind, the weight and the error.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "eval_recorder.h"
#include "host/kesthost_test.h"
#include "host/tavsolv.h"
#include "host/wikest.h"
#include "kesttext/fixed_text.h"

namespace {

using kesthost::EvalCall;

// Offsets added only to SARQ_MEASNMZ's neq and nnz. They start at 0 and persist until
// meas_nmz_offset changes them.
int64_t g_eqn_offset = 0;
int64_t g_nz_offset = 0;

struct Sizes {
  int64_t nvar = 0, neq = 0, nnz = 0;
};

// Per measurement: s plant values, p plant-calculated, calc and bias, h multiplier, and weight
// plus error with a kind. Non-zeroes: the bias row has s + 2 + h, the plant row 2, and the error
// row s + 3. Example m 1, s 2, h 1, p 1, kind 1 gives nvar 9, neq 3, nnz 12.
Sizes sizes(int64_t m, int64_t s, int64_t h, int64_t p, const int64_t* kinds) {
  Sizes z;
  z.nvar = s >= 2 ? 1 : 0;
  for (int64_t i = 1; i <= m; ++i) {
    // A null kinds table means no measurement has an error kind.
    const int64_t e = kinds != nullptr && kinds[i - 1] > 0 ? 1 : 0;
    z.nvar += s + p + 2 + h + 2 * e;
    z.neq += 1 + p + e;
    z.nnz += s + 2 + h + 2 * p + e * (s + 3);
  }
  return z;
}

// Positions (from 1) of one measurement's variables.
struct Place {
  int64_t first_plant = 0, plant_calc = 0, calc = 0, bias = 0, mult = 0, weight = 0, error = 0;
};

// The measurements' places in order, and the block's equation rows.
struct Layout {
  int64_t m, s, h, p;
  const int64_t* kinds;
  std::vector<Place> places;

  Layout(int64_t m_, int64_t s_, int64_t h_, int64_t p_, const int64_t* k)
      : m(m_), s(s_), h(h_), p(p_), kinds(k) {
    // Position 1 is the selector whenever s is 2 or more. Example s 2, p 1, h 1, kind 1: plant
    // 2..3, plant_calc 4, calc 5, bias 6, mult 7, weight 8, error 9.
    int64_t next = s >= 2 ? 2 : 1;
    for (int64_t i = 1; i <= m; ++i) {
      Place c;
      c.first_plant = next;
      next += s;
      // Absent variables keep position 0 from Place's defaults.
      if (p == 1) c.plant_calc = next++;
      c.calc = next++;
      c.bias = next++;
      if (h == 1) c.mult = next++;
      if (kind(i) > 0) {
        c.weight = next++;
        c.error = next++;
      }
      places.push_back(c);
    }
  }
  int64_t kind(int64_t i) const { return kinds != nullptr ? kinds[i - 1] : 0; }
};

struct Conversion {
  const int64_t* plant_index;
  const int64_t* model_index;
  const double* a;
  const double* b;

  // A value of measurement i in model units into plant units.
  double to_plant(int64_t i, double v) const {
    // With both unit indices positive, SARQ_EUCX converts v, and its status is ignored; otherwise
    // the linear factors apply.
    const int64_t pu = plant_index[i - 1], mu = model_index[i - 1];
    if (pu > 0 && mu > 0) {
      double r = v;
      int64_t status = 0;
      SARQ_EUCX(mu, pu, v, r, status);
      return r;
    }
    return a[i - 1] * v + b[i - 1];
  }
  // The change over a unit step, used as the conversion's derivative. Example a = 2, b = 3 gives 5
  // - 3 = 2.
  double slope(int64_t i) const { return to_plant(i, 1.0) - to_plant(i, 0.0); }
};

// The source the solve compares with: variable 1 rounded into 1..s.
int64_t selected(const Layout& l, const double* x) {
  if (l.s < 2) return 1;
  const double v = std::round(x[0]);
  // The negated test also sends NaN to source 1. Example s 3: 2.6 rounds to 3, and 7 is capped at
  // 3.
  if (!(v >= 1.0)) return 1;
  return v > static_cast<double>(l.s) ? l.s : static_cast<int64_t>(v);
}

// One equation row: its residual and its derivative by variable.
struct Row {
  int64_t i = 0;   // measurement
  int kind = 0;    // 0 bias, 1 plant calculation, 2 error
};

// Per measurement: bias row, then plant row when p is 1, then error row with a kind. f and the
// Jacobian rows follow this order.
std::vector<Row> rows(const Layout& l) {
  std::vector<Row> r;
  for (int64_t i = 1; i <= l.m; ++i) {
    r.push_back({i, 0});
    if (l.p == 1) r.push_back({i, 1});
    if (l.kind(i) > 0) r.push_back({i, 2});
  }
  return r;
}

double residual(const Layout& l, const Conversion& c, const double* x, const Row& row) {
  const Place& at = l.places[static_cast<std::size_t>(row.i - 1)];
  // The selected source's 1-based position minus one more for the 0-based index, hence -2.
  const double plant = x[at.first_plant + selected(l, x) - 2];
  const double model = c.to_plant(row.i, x[at.calc - 1]);
  switch (row.kind) {
    case 0:
      // Plant value minus multiplier times converted calc minus bias.
      return plant - (l.h == 1 ? x[at.mult - 1] : 1.0) * model - x[at.bias - 1];
    case 1:
      return x[at.plant_calc - 1] - model;
    default: {
      const double d = plant - model;
      // Kind 2 weights the squared deviation; any other positive kind weights it as is.
      return x[at.error - 1] - x[at.weight - 1] * (l.kind(row.i) == 2 ? d * d : d);
    }
  }
}

double derivative(const Layout& l, const Conversion& c, const double* x, const Row& row,
                  int64_t v) {
  const Place& at = l.places[static_cast<std::size_t>(row.i - 1)];
  // The 1-based position of the selected plant value. Other sources' columns get 0.
  const int64_t chosen = at.first_plant + selected(l, x) - 1;
  const double slope = c.slope(row.i);
  const double mult = l.h == 1 ? x[at.mult - 1] : 1.0;
  switch (row.kind) {
    case 0:
      if (v == chosen) return 1.0;
      if (v == at.calc) return -mult * slope;
      if (v == at.bias) return -1.0;
      // The multiplier's derivative is minus the converted calc.
      if (l.h == 1 && v == at.mult) return -c.to_plant(row.i, x[at.calc - 1]);
      return 0.0;
    case 1:
      if (v == at.plant_calc) return 1.0;
      if (v == at.calc) return -slope;
      return 0.0;
    default: {
      const double d = x[chosen - 1] - c.to_plant(row.i, x[at.calc - 1]);
      const bool squared = l.kind(row.i) == 2;
      const double w = x[at.weight - 1];
      const double dd = squared ? 2.0 * d : 1.0;  // d(term)/d(d)
      if (v == at.error) return 1.0;
      if (v == at.weight) return -(squared ? d * d : d);
      if (v == chosen) return -w * dd;
      // d falls by slope per unit of calc, so the sign flips to +w dd slope.
      if (v == at.calc) return w * dd * slope;
      return 0.0;
    }
  }
}

}  // namespace

// nvar comes straight from the sizing; neq and nnz also carry the offsets set by meas_nmz_offset.
KESTHOST_C void SARQ_MEASNMZ(const int64_t& m, const int64_t& s, const int64_t& h,
                             const int64_t& p, const int64_t* kinds, int64_t& nvar, int64_t& neq,
                             int64_t& nnz) {
  const Sizes z = sizes(m, s, h, p, kinds);
  nvar = z.nvar;
  neq = z.neq + g_eqn_offset;
  nnz = z.nnz + g_nz_offset;
}

namespace kesthost {
// The offsets persist across calls; passing 0, 0 restores the plain sizes.
KESTHOST_API void meas_nmz_offset(int64_t eqns, int64_t nz) {
  g_eqn_offset = eqns;
  g_nz_offset = nz;
}
}  // namespace kesthost

KESTHOST_C void SARQ_MEASRES(const char* id, const double* x, double* f, const int64_t& m,
                             const int64_t& s, const int64_t& h, const int64_t& p,
                             const int64_t* kinds, const int64_t* plant_index,
                             const int64_t* model_index, const double* factor_a,
                             const double* factor_b, const int64_t* options, const int64_t& mu1,
                             const int64_t& mu2, int64_t& status, int64_t) {
  EvalCall c{"SARQ_MEASRES",
             {m, s, h, p, mu1, mu2},
             {id, x, f, kinds, plant_index, model_index, factor_a, factor_b, options}};
  if (!kesthost::eval::record(std::move(c), status)) return;
  const Layout l(m, s, h, p, kinds);
  const Conversion conv{plant_index, model_index, factor_a, factor_b};
  const std::vector<Row> r = rows(l);
  const int64_t neq = sizes(m, s, h, p, kinds).neq;
  // Bounded by both the sized count and the row list, so f never gets more entries than there are
  // rows.
  for (int64_t k = 0; k < neq && k < static_cast<int64_t>(r.size()); ++k)
    f[k] = residual(l, conv, x, r[static_cast<std::size_t>(k)]);
  kesthost::eval::written(neq);
}

KESTHOST_C void SARQ_MEASJAC(const char* id, const int64_t& nvar, const int64_t& neq,
                             const double* x, const double* f, double* bj, const int64_t* row_ptr,
                             const int64_t* columns, const int64_t& ngroups,
                             const int64_t* groups, int64_t& work_flag, double* work,
                             const int64_t& work_size, const int64_t& m, const int64_t& s,
                             const int64_t& h, const int64_t& p, const int64_t* kinds,
                             const int64_t* plant_index, const int64_t* model_index,
                             const double* factor_a, const double* factor_b,
                             const int64_t* options, const int64_t& mu1, const int64_t& mu2,
                             int64_t& status, int64_t) {
  EvalCall c{"SARQ_MEASJAC",
             {nvar, neq, ngroups, work_flag, work_size, m, s, h, p, mu1, mu2},
             {id, x, f, bj, row_ptr, columns, groups, work, kinds, plant_index, model_index,
              factor_a, factor_b, options}};
  if (!kesthost::eval::record(std::move(c), status)) return;
  const Layout l(m, s, h, p, kinds);
  const Conversion conv{plant_index, model_index, factor_a, factor_b};
  const std::vector<Row> r = rows(l);
  // Row j's non-zeroes are row_ptr[j - 1] .. row_ptr[j] - 1 (from 1).
  int64_t n = 0;
  if (row_ptr != nullptr) {
    // Rows beyond the built row list are left unwritten in bj.
    const int64_t rows_known = std::min<int64_t>(neq, static_cast<int64_t>(r.size()));
    for (int64_t j = 1; j <= rows_known; ++j)
      for (int64_t k = row_ptr[j - 1]; k < row_ptr[j]; ++k) {
        // Each listed non-zero gets the analytic derivative of row j by its column.
        bj[k - 1] = derivative(l, conv, x, r[static_cast<std::size_t>(j - 1)], columns[k - 1]);
        ++n;
      }
  }
  kesthost::eval::written(n);
}

KESTHOST_C void SARQ_MEASRPT(const char* id, const char* title, const double* x, const int64_t& m,
                             const int64_t& s, const char* descriptions, const char* tagnames,
                             const char* plant_units, const char* model_units, const int64_t& h,
                             const int64_t& p, const int64_t* kinds, const char* general_text,
                             const int64_t& mu1, const int64_t& report_unit, const int64_t& mu2,
                             int64_t& status, int64_t id_len, int64_t, int64_t desc_len,
                             int64_t tag_len, int64_t plant_len, int64_t model_len, int64_t) {
  EvalCall c{"SARQ_MEASRPT",
             {m, s, h, p, mu1, report_unit, mu2, status},
             {id, title, x, descriptions, tagnames, plant_units, model_units, kinds,
              general_text}};
  int64_t own = 0;
  if (!kesthost::eval::record(std::move(c), own)) {
    status = own;
    return;
  }
  namespace t = kest::text;
  const Layout l(m, s, h, p, kinds);
  const std::string block = t::str(id, id_len);
  // Counts value lines only.
  int64_t lines = 0;
  const auto put = [&](const std::string& what, const std::string& unit, int64_t v) {
    char line[200];
    const int len = std::snprintf(line, sizeof line, " %s %-28s %4lld = %14.6g %s", block.c_str(),
                                  what.c_str(), static_cast<long long>(v), x[v - 1],
                                  unit.c_str());
    SARQ_WRITELN(report_unit, line, std::min<int64_t>(len, static_cast<int64_t>(sizeof line) - 1));
    ++lines;
  };
  if (s >= 2) put("Data source", "", 1);
  for (int64_t i = 1; i <= m; ++i) {
    const Place& at = l.places[static_cast<std::size_t>(i - 1)];
    // Source 1 of the per-source tables: element i.
    const std::string desc = t::str(descriptions + (i - 1) * desc_len, desc_len);
    const std::string tag = t::str(tagnames + (i - 1) * tag_len, tag_len);
    const std::string plant_unit = t::str(plant_units + (i - 1) * plant_len, plant_len);
    const std::string model_unit = t::str(model_units + (i - 1) * model_len, model_len);
    // The tag is appended in parentheses only when t::str gives a non-empty string.
    const std::string stem = desc + (tag.empty() ? "" : " (" + tag + ")");
    for (int64_t k = 1; k <= s; ++k)
      put(stem + " meas " + std::to_string(k), plant_unit, at.first_plant + k - 1);
    if (p == 1) put(stem + " plant", plant_unit, at.plant_calc);
    put(stem + " calc", model_unit, at.calc);
    put(stem + " bias", plant_unit, at.bias);
    if (h == 1) put(stem + " mult", "", at.mult);
    if (l.kind(i) > 0) {
      put(stem + " weight", "", at.weight);
      put(stem + " error", "", at.error);
    }
  }
  // Reports the count of lines written.
  kesthost::eval::written(lines);
}
