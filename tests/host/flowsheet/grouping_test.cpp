#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include "host/kesthost_test.h"
#include "host/tavsolv.h"
#include "host/wikest.h"

namespace {

struct Pattern {
  int64_t neq, nvar;
  std::vector<std::pair<int64_t, int64_t>> nz;  // (equation, variable)
};

struct Grouped {
  std::vector<int64_t> eqns, vars, groups, row, col;
  int64_t count = -1, info = -1;
};

Grouped group(const Pattern& p, int64_t work_shortfall = 0) {
  Grouped g;
  for (auto [e, v] : p.nz) {
    g.eqns.push_back(e);
    g.vars.push_back(v);
  }
  const int64_t nnz = static_cast<int64_t>(p.nz.size());
  int64_t len = 0, a = 0, b = 0, c = 0, err = 0;
  const int64_t mode = 1, unit = 6;
  SARQ_MDLPTR(mode, p.nvar, p.neq, nnz, unit, unit, len, a, b, c, err);
  EXPECT_EQ(err, 0);
  len -= work_shortfall;
  std::vector<int64_t> work(static_cast<size_t>(len) + 1);
  g.groups.assign(static_cast<size_t>(p.nvar) + 1, -7);
  g.row.assign(static_cast<size_t>(p.neq) + 1, -7);
  g.col.assign(static_cast<size_t>(p.nvar) + 2, -7);
  g.eqns.push_back(0);
  g.vars.push_back(0);
  const int64_t lower = 0;
  SARQ_GROUP(p.neq, p.nvar, nnz, g.eqns.data(), g.vars.data(), g.groups.data(), g.count, lower,
             g.info, g.row.data(), g.col.data(), work.data(), len);
  g.eqns.pop_back();
  g.vars.pop_back();
  return g;
}

TEST(HostGrouping, ColouringSeparatesVariablesOfOneEquationAndCoversAll) {
  const Pattern patterns[] = {
      {3, 4, {{1, 1}, {1, 2}, {2, 2}, {2, 3}, {3, 3}, {3, 4}}},          // chain
      {2, 4, {{2, 4}, {1, 1}, {2, 1}, {1, 2}, {1, 3}, {2, 2}}},          // dense rows, unsorted
      {3, 5, {{1, 1}, {2, 2}, {3, 3}}},                                   // diagonal, variables 4, 5 free
      {1, 3, {{1, 3}, {1, 2}, {1, 1}}},                                   // one full row
  };
  for (const auto& p : patterns) {
    const Grouped g = group(p);
    ASSERT_EQ(g.info, 1);
    // Every variable has a group within 1..count.
    for (int64_t j = 0; j < p.nvar; ++j) {
      EXPECT_GE(g.groups[j], 1);
      EXPECT_LE(g.groups[j], g.count);
    }
    // No group holds two variables of one equation.
    for (int64_t i = 1; i <= p.neq; ++i) {
      std::set<int64_t> seen;
      for (int64_t k = g.row[i - 1]; k < g.row[i]; ++k) {
        EXPECT_EQ(g.eqns[k - 1], i);
        EXPECT_TRUE(seen.insert(g.groups[g.vars[k - 1] - 1]).second) << "equation " << i;
      }
    }
    EXPECT_EQ(g.row[p.neq], static_cast<int64_t>(p.nz.size()) + 1);
    EXPECT_EQ(g.col[0], 1);
    EXPECT_EQ(g.col[p.nvar], g.row[p.neq]);
  }
}

TEST(HostGrouping, SortIsStableAndGreedyGroupsAreSmallest) {
  const Grouped g = group({2, 3, {{2, 3}, {1, 2}, {2, 1}, {1, 1}}});
  ASSERT_EQ(g.info, 1);
  EXPECT_EQ(g.eqns, (std::vector<int64_t>{1, 1, 2, 2}));
  EXPECT_EQ(g.vars, (std::vector<int64_t>{2, 1, 3, 1}));  // order within an equation kept
  EXPECT_EQ(g.row, (std::vector<int64_t>{1, 3, 5}));
  EXPECT_EQ((std::vector<int64_t>(g.col.begin(), g.col.begin() + 4)), (std::vector<int64_t>{1, 3, 4, 5}));
  // 1 takes group 1, 2 shares equation 1 with 1: group 2; 3 shares equation 2 with 1: group 2.
  EXPECT_EQ((std::vector<int64_t>(g.groups.begin(), g.groups.begin() + 3)), (std::vector<int64_t>{1, 2, 2}));
  EXPECT_EQ(g.count, 2);
}

TEST(HostGrouping, GreedyGroupsPastAHundredAndTwentyEight) {
  // Equation 1 holds variables 1..130, equation 2 variables 100..200 (and 150
  // twice): 1..130 take groups 1..130; 131..200 share only equation 2, where
  // 100..130 hold 100..130, so they take 1..70 in turn.
  Pattern p{2, 200, {}};
  for (int64_t v = 200; v >= 100; --v) p.nz.push_back({2, v});
  p.nz.push_back({2, 150});
  for (int64_t v = 1; v <= 130; ++v) p.nz.push_back({1, v});
  const Grouped g = group(p);
  ASSERT_EQ(g.info, 1);
  for (int64_t v = 1; v <= 200; ++v)
    EXPECT_EQ(g.groups[static_cast<size_t>(v - 1)], v <= 130 ? v : v - 130) << v;
  EXPECT_EQ(g.count, 130);
  EXPECT_EQ(kesthost::group_duplicates(), 1);
}

// The smallest group free of every equation of the variable, variable by
// variable, found the plain way.
std::vector<int64_t> plain_greedy(const Pattern& p) {
  std::vector<std::set<int64_t>> eqns_of(static_cast<size_t>(p.nvar) + 1);
  for (auto [e, v] : p.nz) eqns_of[static_cast<size_t>(v)].insert(e);
  std::vector<std::set<int64_t>> held(static_cast<size_t>(p.neq) + 1);
  std::vector<int64_t> groups;
  for (int64_t v = 1; v <= p.nvar; ++v) {
    int64_t g = 1;
    auto taken = [&](int64_t c) {
      for (int64_t e : eqns_of[static_cast<size_t>(v)])
        if (held[static_cast<size_t>(e)].count(c) != 0) return true;
      return false;
    };
    while (taken(g)) ++g;
    for (int64_t e : eqns_of[static_cast<size_t>(v)]) held[static_cast<size_t>(e)].insert(g);
    groups.push_back(g);
  }
  return groups;
}

// Run with the scratch indexes the counts allow (32 bits here) and again
// with 64-bit ones, the form very large structures take.
class HostGroupingWidths : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override { kesthost::group_wide_indexes(GetParam()); }
  void TearDown() override { kesthost::group_wide_indexes(false); }
};

INSTANTIATE_TEST_SUITE_P(Indexes, HostGroupingWidths, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Wide" : "Narrow"; });

TEST_P(HostGroupingWidths, GroupsMatchThePlainGreedyColouringOnMixedPatterns) {
  // Dense rows next to sparse ones, so sets fill whole words (and grow past
  // one, two and four words) while other equations stay nearly empty.
  const auto by_equation = [](auto x, auto y) { return x.first < y.first; };
  uint64_t state = 12345;
  auto next = [&](int64_t n) {
    state = state * 6364136223846793005u + 1442695040888963407u;
    return static_cast<int64_t>((state >> 33) % static_cast<uint64_t>(n));
  };
  for (const auto& [neq, nvar, dense] : {std::tuple<int64_t, int64_t, int64_t>{5, 70, 1},
                                        {20, 300, 2},
                                        {40, 600, 3},
                                        {3, 129, 0}}) {
    Pattern p{neq, nvar, {}};
    for (int64_t e = 1; e <= dense; ++e)
      for (int64_t v = e; v <= nvar; v += e) p.nz.push_back({e, v});
    for (int64_t k = 0; k < 3 * nvar; ++k) p.nz.push_back({1 + next(neq), 1 + next(nvar)});
    const Grouped g = group(p);
    ASSERT_EQ(g.info, 1);
    const std::vector<int64_t> expected = plain_greedy(p);
    EXPECT_EQ(std::vector<int64_t>(g.groups.begin(), g.groups.begin() + nvar), expected)
        << neq << " x " << nvar;
    // Column pointers step by each variable's entries, repeated pairs too.
    std::vector<int64_t> col(static_cast<size_t>(nvar) + 1, 0);
    col[0] = 1;
    for (auto [e, v] : p.nz) ++col[static_cast<size_t>(v)];
    for (size_t j = 1; j < col.size(); ++j) col[j] += col[j - 1];
    EXPECT_EQ(std::vector<int64_t>(g.col.begin(), g.col.begin() + nvar + 1), col);

    // Handed over already in equation order (as builders mostly record),
    // the lists come back as they were; in equation order but for a few
    // entries recorded last (as a builder adds terms to earlier equations
    // after the rest), they come back sorted stably. Either way with the
    // pointers and groups of the shuffled lists.
    Pattern in_order = p;
    std::stable_sort(in_order.nz.begin(), in_order.nz.end(), by_equation);
    Pattern late{neq, nvar, {}};
    std::vector<std::pair<int64_t, int64_t>> moved;
    for (size_t k = 0; k < in_order.nz.size(); ++k)
      (k % 40 == 7 ? moved : late.nz).push_back(in_order.nz[k]);
    late.nz.insert(late.nz.end(), moved.begin(), moved.end());
    for (const Pattern* handed : {&in_order, &late}) {
      SCOPED_TRACE(handed == &late ? "late entries" : "in order");
      Pattern resorted = *handed;
      std::stable_sort(resorted.nz.begin(), resorted.nz.end(), by_equation);
      const Grouped s = group(*handed);
      ASSERT_EQ(s.info, 1);
      for (size_t k = 0; k < resorted.nz.size(); ++k) {
        ASSERT_EQ(s.eqns[k], resorted.nz[k].first) << k;
        ASSERT_EQ(s.vars[k], resorted.nz[k].second) << k;
      }
      EXPECT_EQ(s.row, g.row);
      EXPECT_EQ(s.col, g.col);
      EXPECT_EQ(s.groups, g.groups);
      EXPECT_EQ(s.count, g.count);
    }
    const Grouped ordered = group(in_order);
    EXPECT_EQ(ordered.eqns, g.eqns);
    EXPECT_EQ(ordered.vars, g.vars);
  }
}

TEST(HostGrouping, VariablesInNoEquationTakeGroupOne) {
  // Variables 2 and 4 have no entry: one between others, one at the end.
  const Pattern p{2, 4, {{1, 1}, {2, 1}, {1, 3}}};
  const Grouped g = group(p);
  ASSERT_EQ(g.info, 1);
  EXPECT_EQ(std::vector<int64_t>(g.groups.begin(), g.groups.begin() + 4),
            (std::vector<int64_t>{1, 1, 2, 1}));
  EXPECT_EQ(g.count, 2);
  EXPECT_EQ(std::vector<int64_t>(g.col.begin(), g.col.begin() + 5),
            (std::vector<int64_t>{1, 3, 3, 4, 4}));
}

TEST(HostGrouping, BadInputLeavesListsUntouched) {
  const Pattern bad[] = {{2, 2, {{1, 1}, {3, 2}}}, {2, 2, {{2, 1}, {0, 2}}}, {2, 2, {{2, 3}, {1, 1}}}};
  for (const auto& p : bad) {
    const Grouped g = group(p);
    EXPECT_NE(g.info, 1);
    EXPECT_EQ(g.eqns[0], p.nz[0].first);
    EXPECT_EQ(g.vars[1], p.nz[1].second);
  }
  const Grouped short_work = group({2, 2, {{2, 1}, {1, 2}}}, 1);
  EXPECT_NE(short_work.info, 1);
  EXPECT_EQ(short_work.eqns, (std::vector<int64_t>{2, 1}));
}

TEST_P(HostGroupingWidths, DuplicatesAreAcceptedAndCounted) {
  const Grouped g = group({1, 2, {{1, 1}, {1, 2}, {1, 1}, {1, 1}}});
  EXPECT_EQ(g.info, 1);
  EXPECT_EQ(kesthost::group_duplicates(), 2);
}

TEST(HostGrouping, FailureHookReordersThenFails) {
  kesthost::group_fail_after_reorder(true);
  const Grouped g = group({2, 1, {{2, 1}, {1, 1}}});
  kesthost::group_fail_after_reorder(false);
  EXPECT_NE(g.info, 1);
  EXPECT_EQ(g.eqns, (std::vector<int64_t>{1, 2}));
}

TEST(HostGrouping, LayoutRefusesOtherModesAndNegativeCounts) {
  int64_t len = -1, a, b, c, err = 0;
  const int64_t two = 2, one = 1, three = 3, minus = -1, unit = 6;
  SARQ_MDLPTR(two, three, three, three, unit, unit, len, a, b, c, err);
  EXPECT_EQ(err, 1);
  SARQ_MDLPTR(one, minus, three, three, unit, unit, len, a, b, c, err);
  EXPECT_EQ(err, 1);
  SARQ_MDLPTR(one, three, two, three, unit, unit, len, a, b, c, err);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(len, 2 * 3 + 2 * 3 + 2 + 16);
}

TEST(HostStructureCheck, PointerArraysMustStartAtOneRiseAndAgree) {
  const struct {
    std::vector<int64_t> row, col;
    int64_t status;
  } cases[] = {
      {{1, 3, 5}, {1, 2, 4, 5}, 0},  {{1, 1, 1}, {1, 1, 1, 1}, 0}, {{0, 3, 5}, {1, 2, 4, 5}, 1},
      {{1, 3, 5}, {2, 2, 4, 5}, 1},  {{1, 4, 3}, {1, 2, 3, 3}, 1}, {{1, 3, 5}, {1, 2, 4, 6}, 1},
  };
  const int64_t neq = 2, nvar = 3;
  for (const auto& c : cases) {
    int64_t status = -1;
    SARQ_SPSCHK(nvar, neq, c.row.data(), c.col.data(), nullptr, nullptr, nullptr, status, 1, 1, 1);
    EXPECT_EQ(status, c.status);
  }
  kesthost::spschk_force_failure(true);
  int64_t status = 0;
  SARQ_SPSCHK(nvar, neq, cases[0].row.data(), cases[0].col.data(), nullptr, nullptr, nullptr, status, 1, 1, 1);
  kesthost::spschk_force_failure(false);
  EXPECT_EQ(status, 1);
}

}  // namespace
