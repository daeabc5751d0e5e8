// The reference host's component-splitter sizing and layout: the counts of
// the simplest configuration from its closed formulas, and the layout as a
// pure function of the arguments.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "host/wikest.h"
#include "support/csplt_args.h"

namespace {

using kesttest::CspltArgs;

struct Sized {
  int64_t nvar = 0, neqn = 0, nnz = 0;
};

Sized size(const CspltArgs& a) {
  Sized s;
  SARQ_CSPLTNMZ(a.options.data(), a.thermo.data(), a.phase.data(), a.free_water.data(),
                a.chem_flag.data(), a.chem_rec.data(), a.nout, a.nss, a.stream_class,
                a.counts.data(), a.lists.data(), a.ncmax, a.dist_type.data(), a.ndist.data(),
                a.has_flow.data(), a.has_mass.data(), a.ss_spec.data(), a.volume_unit, s.nvar,
                s.neqn, s.nnz, a.flow_basis.data(), a.mass_frac.data(), a.has_ss.data());
  return s;
}

// Outlet k's layout after the feed's; the index table as it stands.
std::vector<int64_t> layout(const CspltArgs& a, int64_t k, int64_t& count) {
  const int64_t per = a.nss + 1;
  count = 0;
  const int64_t zero = 0;
  SARQ_CSPLTIDX(count, zero, a.nss, a.stream_class, a.counts.data(), a.lists.data(),
                a.in_counts.data(), a.in_lists.data(), a.ncmax, a.thermo.data(), a.phase[0],
                a.free_water[0], a.chem_flag[0], a.chem_rec[0], a.options.data(), a.volume_unit,
                a.ndist[0], a.has_flow[0], a.has_mass[0], a.has_ss[0], a.flow_basis.data(),
                a.mass_frac.data(), a.ss_spec.data(), a.counts.data(), a.lists.data());
  for (int64_t q = 1; q <= k; ++q) {
    const int64_t p = q - 1;
    SARQ_CSPLTIDX(count, q, a.nss, a.stream_class, a.counts.data() + per * q,
                  a.lists.data() + a.ncmax * per * q, a.in_counts.data(), a.in_lists.data(),
                  a.ncmax, a.thermo.data() + 75 * q, a.phase[p], a.free_water[p],
                  a.chem_flag[p], a.chem_rec[p], a.options.data(), a.volume_unit, a.ndist[p],
                  a.has_flow[p], a.has_mass[p], a.has_ss[p],
                  a.flow_basis.data() + a.ncmax * a.nss * p,
                  a.mass_frac.data() + a.ncmax * a.nss * p, a.ss_spec.data() + a.nss * p,
                  a.counts.data(), a.lists.data());
  }
  return std::vector<int64_t>(std::begin(CSPLT_IDX), std::end(CSPLT_IDX));
}

// n + 6 + sum(8 + V + n_k + d_k) variables, sum(6 + V + n_k) + 1 + D
// equations, sum(18 + 8 n_k + 3V + 3 d_k) + 3 non-zeroes, over outlets that
// list all n, with and without a volume unit.
TEST(CspltHost, SimplestCountsFromTheFormulas) {
  for (int64_t nout : {1, 2, 3})
    for (int64_t n : {1, 3, 7})
      for (int64_t V : {0, 1}) {
        CspltArgs a = kesttest::csplt_spread(nout, n);
        a.volume_unit = V;
        const int64_t d = nout > 1 ? n : 0, D = nout > 1 ? n : 0;
        const Sized s = size(a);
        SCOPED_TRACE(testing::Message() << nout << " x " << n << " V " << V);
        EXPECT_EQ(s.nvar, n + 6 + nout * (8 + V + n + d));
        EXPECT_EQ(s.neqn, nout * (6 + V + n) + 1 + D);
        EXPECT_EQ(s.nnz, nout * (18 + 8 * n + 3 * V + 3 * d) + 3);
      }
}

// The option words' additions: one temperature for all outlets (2 terms per
// further outlet), heat streams with two inlets and an outlet heat (four
// variables, the balance's four terms and Net Duty's two), Net Duty's
// variable alone without option word 30.
TEST(CspltHost, OptionWordsAdd) {
  const CspltArgs base = kesttest::csplt_spread(3, 2);
  const Sized s0 = size(base);
  CspltArgs a = base;
  a.options[52] = 1;
  Sized s = size(a);
  EXPECT_EQ(s.neqn - s0.neqn, 2);
  EXPECT_EQ(s.nnz - s0.nnz, 4);
  a = base;
  a.options[29] = 1;
  a.options[10] = 2;
  a.options[11] = 1;
  s = size(a);
  EXPECT_EQ(s.nvar - s0.nvar, 4);  // Heat 1, Heat 2, Net Duty, Outlet Heat
  EXPECT_EQ(s.neqn - s0.neqn, 2);
  EXPECT_EQ(s.nnz - s0.nnz, 6);
  a.options[29] = 0;
  s = size(a);
  EXPECT_EQ(s.nvar - s0.nvar, 1);
  EXPECT_EQ(s.neqn, s0.neqn);
}

// The same arguments give the same table whatever was laid out before; the
// simplest outlet's words are the positions the starting values assume.
TEST(CspltHost, LayoutIsAPureFunctionOfItsArguments) {
  CspltArgs a = kesttest::csplt_spread(2, 3);
  a.volume_unit = 1;
  int64_t c1 = 0, c2 = 0;
  const std::vector<int64_t> second = layout(a, 2, c2);
  const std::vector<int64_t> first = layout(a, 1, c1);
  EXPECT_EQ(layout(a, 2, c2), second);
  EXPECT_EQ(layout(a, 1, c1), first);
  const int64_t n = 3, b = n + 6, q = b + 2;
  EXPECT_EQ(first[1], 1);
  EXPECT_EQ(first[7], 1);
  EXPECT_EQ(first[23], b);
  EXPECT_EQ(first[31], b);
  EXPECT_EQ(first[32], b + 1);
  EXPECT_EQ(first[33], q);
  EXPECT_EQ(first[26], q + 1);
  EXPECT_EQ(first[38], q + 5);
  EXPECT_EQ(first[47], q + 5 + n);
  EXPECT_EQ(first[48], q + 6 + n);
  EXPECT_EQ(first[52], q + 7 + n);
  EXPECT_EQ(c1, q + 6 + n + n);
  EXPECT_EQ(second[23], c1 + 1);
  // The count after the last outlet is the position before Heat Duty.
  EXPECT_EQ(c2 + 1, size(a).nvar);
}

}  // namespace
