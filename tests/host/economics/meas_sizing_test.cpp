// The measurement block's host sizing against a count made here from its
// variable and equation lists: per measurement the plant values of every
// source, the plant-calculated value, the calculated value, the bias, the
// multiplier, the weight and error of a weighted error; the bias equation,
// the plant calculation and the error equation with the entries each touches.
#include <gtest/gtest.h>

#include <vector>

#include "host/wikest.h"

namespace {

struct Counts {
  int64_t vars = 0, eqns = 0, nnz = 0;
};

Counts expected(int64_t sources, int64_t mult, int64_t plant, const std::vector<int64_t>& kinds) {
  Counts c;
  if (sources >= 2) c.vars += 1;  // the data-source selector, in no equation
  for (const int64_t kind : kinds) {
    const bool error = kind > 0;
    c.vars += sources + (plant ? 1 : 0) + 1 + 1 + (mult ? 1 : 0) + (error ? 2 : 0);
    // Bias: the plant values, the calculated value, the bias, the multiplier.
    c.eqns += 1;
    c.nnz += sources + 1 + 1 + (mult ? 1 : 0);
    if (plant) {  // plant-calculated value and calculated value
      c.eqns += 1;
      c.nnz += 2;
    }
    if (error) {  // the plant values, calculated value, weight and error
      c.eqns += 1;
      c.nnz += sources + 3;
    }
  }
  return c;
}

TEST(MeasSizing, HostCountsAgreeWithTheVariableAndEquationLists) {
  struct Row {
    int64_t sources, mult, plant;
    std::vector<int64_t> kinds;
  };
  const Row rows[] = {
      {1, 1, 0, {0}},          // the one-measurement example: four variables
      {1, 0, 0, {0, 0}},
      {2, 1, 1, {1, 2}},
      {3, 0, 1, {0, 2, 1}},
      {4, 1, 1, {2}},
      {1, 0, 0, {1, 1, 0, 2}},
      {2, 0, 0, {-1, 0, 3}},   // only kinds above 0 have an error
      {12, 1, 1, {1, 0}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "sources " << r.sources << " mult " << r.mult
                                    << " plant " << r.plant << " measurements "
                                    << r.kinds.size());
    const Counts want = expected(r.sources, r.mult, r.plant, r.kinds);
    Counts got;
    SARQ_MEASNMZ(static_cast<int64_t>(r.kinds.size()), r.sources, r.mult, r.plant,
                 r.kinds.data(), got.vars, got.eqns, got.nnz);
    EXPECT_EQ(got.vars, want.vars);
    EXPECT_EQ(got.eqns, want.eqns);
    EXPECT_EQ(got.nnz, want.nnz);
  }
}

}  // namespace
