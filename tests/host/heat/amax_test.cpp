// The reference host's kettle-bundle sub-model, mean temperature difference
// and covered fraction: positions, counts and pattern agree with each other,
// and the formulas at their edges.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>
#include <vector>

#include "host/kesthost_test.h"
#include "host/wikest.h"

namespace {

// For every count and area mode: the positions are consecutive and unique
// and end at the last one the sizing counts; the appender records exactly
// the equations and non-zeroes the sizing counts, each within the bundle
// (or on Area) and each equation's first variable a different one.
TEST(AmaxHost, PositionsPatternAndSizingAgree) {
  for (int64_t n : {0, 1, 2, 3, 9}) {
    for (int64_t mode : {0, 1, 2}) {
      SCOPED_TRACE("N " + std::to_string(n) + ", mode " + std::to_string(mode));
      int64_t nvar = 0, neqn = 0, nnz = 0;
      SARQ_AMAXNMZ(n, nvar, neqn, nnz, mode);
      const int64_t first = 11, area = 9;
      int64_t p[11] = {}, last = 0, errors = 0;
      SARQ_AMAXIDX(first, n, p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8], p[9], p[10],
                   last, errors);
      EXPECT_EQ(errors, 0);
      EXPECT_EQ(last - first + 1, nvar);
      for (int k = 0; k < 8; ++k) EXPECT_EQ(p[k], first + k);
      EXPECT_EQ(p[9], p[8] + n);
      EXPECT_EQ(p[10], p[9] + n);

      std::vector<int64_t> vars(static_cast<std::size_t>(nnz) + 5, 0),
          eqns(static_cast<std::size_t>(nnz) + 5, 0);
      int64_t e = 0, z = 0;
      SARQ_AMAXAS(mode, 1, n, e, z, vars.data(), eqns.data(), area, p[0], p[1], p[2],
                  p[3], p[4], p[5], p[6], p[7], p[8], p[9], p[10], 0, 0, errors);
      EXPECT_EQ(e, neqn);
      EXPECT_EQ(z, nnz);
      std::set<int64_t> defined;
      int64_t previous = 0;
      for (int64_t k = 0; k < nnz; ++k) {
        const int64_t v = vars[static_cast<std::size_t>(k)], q = eqns[static_cast<std::size_t>(k)];
        EXPECT_TRUE(v == area || (v >= first && v <= last)) << v;
        if (q != previous) defined.insert(v);
        previous = q;
      }
      EXPECT_EQ(static_cast<int64_t>(defined.size()), neqn);
    }
  }
}

TEST(AmaxHost, NegativeLevelCountIsAnError) {
  int64_t p[11] = {}, last = 0, errors = 0;
  SARQ_AMAXIDX(11, -2, p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8], p[9], p[10], last,
               errors);
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(last, 18);
}

// The covered share: a circular segment by diameter, the ratio itself by
// length; outside 0..1 clamped with the status raised.
TEST(AmaxHost, CoveredFraction) {
  struct Case {
    double ratio;
    int64_t kind;
    double fraction;
    int64_t status;
  };
  const double pi = std::numbers::pi;
  const Case cases[] = {{0.0, 1, 0.0, 0},
                        {1.0, 1, 1.0, 0},
                        {0.5, 1, 0.5, 0},
                        // A quarter-diameter segment: (2π/3 - sin 2π/3) / 2π.
                        {0.25, 1, (2 * pi / 3 - std::sin(2 * pi / 3)) / (2 * pi), 0},
                        {0.3, 2, 0.3, 0},
                        {1.5, 1, 1.0, 1},
                        {-0.2, 2, 0.0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ratio);
    double f = -1.0;
    int64_t status = 0;
    SARQ_FCTCVRD(c.ratio, f, 0, c.kind, 0, 0, status);
    EXPECT_NEAR(f, c.fraction, 1e-12);
    EXPECT_EQ(status, c.status);
  }
}

TEST(AmaxHost, MeanTemperatureDifference) {
  struct Case {
    int64_t method;
    double dt1, dt2, lmtd;
  };
  const Case cases[] = {{1, 160.0, 120.0, 40.0 / std::log(160.0 / 120.0)},
                        {1, 50.0, 50.0, 50.0},
                        {-1, 160.0, 120.0, 140.0},
                        {1, 0.0, 120.0, 0.0},
                        {-1, 160.0, -5.0, 0.0}};
  for (const Case& c : cases) {
    double lmtd = -1.0;
    SARQ_LMTD(c.method, c.dt1, c.dt2, lmtd);
    EXPECT_DOUBLE_EQ(lmtd, c.lmtd) << c.method << " " << c.dt1 << " " << c.dt2;
  }
}

// The coefficient names written with blanks belong to the coefficient class:
// Rankine and Fahrenheit coefficients convert alike.
TEST(AmaxHost, CoefficientUnitsWithBlanks) {
  int64_t from = 0, to = 0, status = 0;
  double si = 0.0, back = 0.0;
  SARQ_EUC("BTU/H FT2 F", "W/M2 K", from, to, 1.0, si, status, 11, 6);
  EXPECT_EQ(status, 0);
  EXPECT_NEAR(si, 5.678263, 1e-5);
  SARQ_EUC("W/M2-K", "BTU/H FT2 R", from, to, si, back, status, 6, 11);
  EXPECT_NEAR(back, 1.0, 1e-12);
  SARQ_EUC("BTU/H FT2 R", "FT2", from, to, 1.0, back, status, 11, 3);
  EXPECT_EQ(status, 1);
}

}  // namespace
