// The tier-rate block from its configuration file: reading, structure,
// creation failures, the model routine and the init entry.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/kesthost_test.h"
#include "host/tavsolv.h"
#include "kestlink/kestblk.h"
#include "kestlink/record.h"
#include "kesttext/fixed_text.h"
#include "models/common/common.h"
#include "models/economics/tier.h"
#include "support/allocation_sweep.h"
#include "support/destroy_block.h"
#include "support/english_units.h"
#include "support/family_block.h"

namespace {

namespace rec = kest::rec;
using kesttest::FamilyView;
using Nz = std::pair<int64_t, int64_t>;

// Three tier rates give a total, three rates and two limits, so six variables and three equations.
// The first equation has 4 non-zeroes, the second 4 and the last 3, so 11 in all: the sizes
// TierModel passes to the model routine.
const char* kThree = "MODEL TYPE = TIER\nTIER RATES = 3\n";

// Each test here makes its blocks through from_file of the base fixture. Afterwards it compares
// the store and block counts with live_ and blocks_ to show that nothing of the creation is left.
class Tier : public kesttest::FamilyHostTest {
 protected:
  Tier() : FamilyHostTest("eotier") {}
  // The whole of what messages() must hold after a refused file, compared as a string so that no
  // further line may follow the creation's two.
  const std::string read_failure = "!! nuv_tier_create_cfg:\n   Error while reading the CFG file.\n";
};

// Tier rates, limits and ports are numbered in file order. Equation 1 ties the total to every
// rate, and equation j ties rate j to the total and to the limits on either side of it.
TEST_F(Tier, TwoAndElevenTierRatesInTheirOrder) {
  // Two tier rates: the smallest block, made under the host's own unit set
  // and under the English one alike (the block carries no unit; from_file
  // checks that the set found is put back).
  for (bool english : {false, true}) {
    // Names the pass in any failure message, since both passes run the same checks.
    SCOPED_TRACE(english ? "English" : "own units");
    std::optional<kesttest::EnglishUnits> units;
    // The optional is engaged only on the second pass, so the same creation runs once under each
    // unit set.
    if (english) units.emplace();
    const int64_t b = from_file("TWO", "MODEL TYPE = TIER\nTIER RATES = 2\n");
    ASSERT_NE(b, 0) << history() << err();
    const FamilyView v{b};
    EXPECT_EQ(v.var_names(), (std::vector<std::string>{"TOTAL_RATE", "TIER_RATE_1", "TIER_RATE_2",
                                                       "TIER_LIMIT_1"}));
    // One letter per variable in var_names order: the total and the limit share one letter, and
    // the two rates share the other.
    EXPECT_EQ(v.spec_letters(), "NBBN");
    // Ports 1 to n+1 go to the total and the rates in order. The limits get code 0, meaning no
    // port.
    EXPECT_EQ(v.port_codes(), (std::vector<int64_t>{1, 2, 3, 0}));
    EXPECT_EQ(v.phys_types(), std::vector<int64_t>(4, 0));
    EXPECT_EQ(v.eqn_names(), (std::vector<std::string>{"Tier rate 1", "Tier rate 2"}));
    // Equation 1 lists the total, then both rates. Equation 2 lists rate 2 first, then the total
    // and limit 1. It has no upper limit because it is the last tier.
    EXPECT_EQ(v.nonzeroes(), (std::vector<Nz>{{1, 1}, {1, 2}, {1, 3}, {2, 3}, {2, 1}, {2, 4}}));
    // Word 22 holds 16 for two tier rates; only the value is checked here.
    EXPECT_EQ(rec::word(b, 22), 16);
    // One limit fewer than tier rates: two rates give one limit, eleven give ten.
    EXPECT_EQ(rec::word(b, kest::tier::kLimitCount), 1);
    EXPECT_EQ(rec::word(b, kest::tier::kSmoothed), 0);
    // With no SMOOTHED FACTOR statement the factor holds 0.01, and smoothing stays off.
    EXPECT_EQ(rec::darray(b, kest::tier::kFactor)[0], 0.01);
    // Two tier rates give twice as many variables: the total, two rates and one limit.
    EXPECT_EQ(rec::word(b, rec::kNumVars), 4);
    kesttest::destroy_block(b);
  }

  // Eleven: names in two digits from 10, ports 1 to 12, 22 / 11 / 51.
  kesthost::nz_log_clear();
  // The model type is given as the word tiered and the option as lower-case yes, and the reader
  // accepts both.
  const int64_t b = from_file("ELEVEN",
                              "MODEL TYPE = tiered\nTIER RATES = 11\nSMOOTHED TIER = yes\n"
                              "SMOOTHED FACTOR = 0.05\nOPTION TEXT = TARIFF\n");
  ASSERT_NE(b, 0) << history() << err();
  const FamilyView v{b};
  const auto names = v.var_names();
  // Eleven rates: the total, 11 rates and 10 limits make 22 variables.
  ASSERT_EQ(names.size(), 22u);
  EXPECT_EQ(names[10], "TIER_RATE_10");
  EXPECT_EQ(names[11], "TIER_RATE_11");
  EXPECT_EQ(names[12], "TIER_LIMIT_1");
  EXPECT_EQ(names[21], "TIER_LIMIT_10");
  const auto ports = v.port_codes();
  // The total and the 11 rates take ports 1 to 12, and the ten limits take 0.
  for (int64_t k = 1; k <= 22; ++k)
    EXPECT_EQ(ports[static_cast<std::size_t>(k - 1)], k <= 12 ? k : 0) << k;
  EXPECT_EQ(v.phys_types(), std::vector<int64_t>(22, 0));
  EXPECT_EQ(v.eqn_names().back(), "Tier rate 11");
  const auto nz = v.nonzeroes();
  // The first equation has 12 entries, the total and 11 rates. The nine middle equations have 4
  // each and the last has 3: 12 + 36 + 3 = 51.
  ASSERT_EQ(nz.size(), 51u);
  EXPECT_EQ(rec::word(b, rec::kNumEqns), 11);
  // The last equation has no upper limit: tier rate 11, total, limit 10.
  EXPECT_EQ(std::vector<Nz>(nz.end() - 3, nz.end()), (std::vector<Nz>{{11, 12}, {11, 1}, {11, 22}}));
  // Every non-zero of the creation is logged with the same four flags, whatever the equation or
  // variable.
  for (const auto& e : kesthost::nz_log())
    EXPECT_EQ((std::vector<int64_t>{e.a1, e.a2, e.a3, e.a4}), (std::vector<int64_t>{0, 0, 1, 0}));
  EXPECT_EQ(rec::word(b, kest::tier::kSmoothed), 1);
  EXPECT_EQ(rec::darray(b, kest::tier::kFactor)[0], 0.05);
  // The option text is read back in a zone of 8 characters, padded with blanks.
  EXPECT_EQ(v.zone_text(kest::tier::kGeneralText, 8), "TARIFF  ");
  kesttest::destroy_block(b);
  // Destroying the block must bring the store back to its count from before the test.
  EXPECT_EQ(kesthost::store_live_total(), live_);
}

// Files the reader refuses: the box of each, the creation's two lines, no
// block and nothing left behind.
TEST_F(Tier, RefusedFilesMakeNoBlock) {
  // The reasons a count below 2 gives, shared by four cases.
  const std::vector<std::string> too_few = {"  The number of TIER RATES specified must be ",
                                            "  greater than 1. "};
  struct Case {
    const char* model;
    std::string text;
    std::vector<std::string> reasons;
  };
  // Each case names its own model, so that the box it produces can be told apart.
  const Case cases[] = {
      {"ONE", "MODEL TYPE = TIER\nTIER RATES = 1\n", too_few},
      {"ZERO", "MODEL TYPE = TIER\nTIER RATES = 0\n", too_few},
      {"NEG", "MODEL TYPE = TIER\nTIER RATES = -1\n", too_few},
      // Without the statement the count of an earlier creation is not reused.
      {"NONE", "MODEL TYPE = TIER\nSMOOTHED TIER = NO\n", too_few},
      {"MANY", "MODEL TYPE = TIER\nTIER RATES = 99\n",
       {"  The number of TIER RATES specified must be ", "  less than 99. "}},
      {"TYPE", "MODEL TYPE = RATE\nTIER RATES = 3\n",
       {"  The model type is specified as \"RATE\" ", "  but a TIER model was called."}},
      {"SMOOTH", "MODEL TYPE = TIER\nTIER RATES = 3\nSMOOTHED TIER = maybe\n",
       {"  Invalid SMOOTHED TIER option on line      3",
        "  in field \"SMOOTHED TIER = maybe\".", "  Valid options are YES or NO."}},
      {"FACTOR", "MODEL TYPE = TIER\nTIER RATES = 3\nSMOOTHED FACTOR = small\n",
       {"  Invalid SMOOTHED FACTOR value on line      3",
        "  in field \"SMOOTHED FACTOR = small\".", "  Please enter a value real number."}},
      {"UNKNOWN", "MODEL TYPE = TIER\nTIER RATE COUNT = 3\nTIER RATES = 3\n",
       {"  Invalid keywords identified on line      2", "  in field \"TIER RATE COUNT = 3\"",
        "  Check the SARQ manual for valid keywords."}},
  };
  // A good block first, so that a count left over would be at hand.
  const int64_t good = from_file("GOOD", kThree);
  // Made and destroyed first so that a stale count of 3 would be there to be reused wrongly.
  ASSERT_NE(good, 0);
  kesttest::destroy_block(good);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    // Both logs are cleared per case, so that err() and history() hold only this case's output.
    kesthost::history_clear();
    kesthost::config_err_clear();
    EXPECT_EQ(from_file(c.model, c.text), 0);
    // reading_box frames the model's reasons as the reader prints them. The box is searched for in
    // err() rather than matched whole.
    EXPECT_NE(err().find(kesttest::reading_box(c.model, c.reasons)), std::string::npos) << err();
    EXPECT_EQ(messages(), read_failure);
    // A refused file must release whatever the reader had taken, in both the store and the block
    // count.
    EXPECT_EQ(kesthost::store_live_total(), live_);
    EXPECT_EQ(kesthost::blocks_live(), blocks_);
  }
}

// Every statement is read before the creation gives up: both errors boxed.
TEST_F(Tier, AllErrorsOfTheFileAreReported) {
  EXPECT_EQ(from_file("BOTH", "MODEL TYPE = TIER\nFOO BAR = 1\nTIER RATES = 1\n"), 0);
  const std::string e = err();
  EXPECT_NE(e.find("Invalid keywords identified on line      2"), std::string::npos) << e;
  EXPECT_NE(e.find("greater than 1. "), std::string::npos) << e;
}

// Every allocation of the creation failed in turn: no block, nothing left,
// the unit set as before (from_file checks it), and the lines of the step
// that failed, the ports included.
TEST_F(Tier, EveryAllocationFailedInTurnLeavesNothing) {
  bool ports_seen = false;
  // The creation runs with its allocations refused in turn, at most 199 of them, and the callback
  // runs after each refused attempt. The returned count must stay under 200 and be more than 4.
  const int64_t k = kesttest::sweep_allocation_failures(
      [&] { return from_file("ALLOC", kThree); }, 199, [&](int64_t) {
        // Any one failed step may be the port creation; the test asks only that some attempt
        // reached it.
        if (messages().find("!! nuv_tier_base_create:\n   Error while creating ports.\n") !=
            std::string::npos)
          ports_seen = true;
      });
  EXPECT_LT(k, 200);
  EXPECT_GT(k, 4);
  EXPECT_TRUE(ports_seen);
}

// The grouping fails after the reorder: the creation returns no block and writes no message, yet
// every allocation is released.
TEST_F(Tier, FailedGroupingReleasesTheBlockQuietly) {
  kesthost::group_fail_after_reorder(true);
  EXPECT_EQ(from_file("GROUP", kThree), 0);
  EXPECT_EQ(messages(), "");
  EXPECT_EQ(kesthost::store_live_total(), live_);
}

TEST_F(Tier, InitReportsOnlyWhetherAValueBaseIsThere) {
  const int64_t b = from_file("INIT", kThree);
  ASSERT_NE(b, 0);
  // The first six initial values, one per variable of a three-rate block, set to 2.5 so that any
  // change would show.
  double* values = rec::darray(b, rec::kInit);
  std::fill_n(values, 6, 2.5);
  int64_t block = b, mode = 3, status = 7;
  // With a value base present, init returns status 0 and writes none of the values.
  nuv_tier_init(block, mode, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(std::vector<double>(values, values + 6), std::vector<double>(6, 2.5));
  // The base is cleared only for the second call and put back before destroy_block, so that the
  // real base is released.
  const int64_t base = rec::word(b, rec::kInit);
  rec::word(b, rec::kInit) = 0;
  nuv_tier_init(block, mode, status);
  EXPECT_EQ(status, 1);
  rec::word(b, rec::kInit) = base;
  kesttest::destroy_block(b);
  // Destroying a zero block must write nothing to the history.
  int64_t zero = 0;
  kesthost::history_clear();
  nuv_tier_destroy(zero);
  EXPECT_EQ(history(), "");
}

// The builder on arrays of its own sized one short: the box alone, one
// error, nothing written past the counts.
TEST_F(Tier, BuilderSelfCheckBoxesACountOneShort) {
  struct Case {
    const char* what;
    int64_t nvar, neq, nnz;
    // Each case sizes one count one short of the 6 variables, 3 equations and 11 non-zeroes that
    // two limits need.
    std::vector<int64_t> shown;  // variables made/expected, equations, non-zeroes
  };
  // Two tier limits: 6 variables, 3 equations, 11 non-zeroes.
  const Case cases[] = {
      {"equations", 6, 2, 11, {6, 6, 3, 2, 11, 11}},
      {"non-zeroes", 6, 3, 10, {6, 6, 3, 3, 11, 10}},
      {"variables", 5, 3, 11, {6, 5, 3, 3, 11, 11}},
  };
  // The same unit serves both unit arguments of the builder. It is cleared per case, so that
  // unit_text holds only that case's box.
  const int64_t unit = SARQ_INT("err", 3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    kesthost::unit_clear(unit);
    // Every array has one slot more than the largest count, 7 variables or 12 non-zeroes. The
    // slots are pre-filled with -7 or '#' so that a write past the given count can be seen.
    std::vector<double> values(7, 0), lower(7, 0), upper(7, 0), aux(7, 0);
    std::vector<int64_t> nz_vars(12, -7), nz_eqns(12, -7), ports(7, 0), types(7, 0);
    std::string names(65 * 7, '#'), eqns(65 * 4, '#'), cls(7, '#'), spec(7, '#'), qual(7, '#');
    int64_t errors = 0;
    const int64_t two = 2;
    // The fixed texts' lengths, 48, 32 and 80, are passed at the end of the call with the
    // 65-character name lengths and the three one-character lengths.
    char dir[48], model[32], title[80];
    nuv_tier_build(dir, model, title, two, nullptr, c.nvar, c.neq, c.nnz, values.data(),
                   lower.data(), upper.data(), aux.data(), nz_vars.data(), nz_eqns.data(),
                   names.data(), eqns.data(), cls.data(), spec.data(), ports.data(), qual.data(),
                   types.data(), unit, unit, errors, 48, 32, 80, 65, 65, 1, 1, 1);
    EXPECT_EQ(errors, 1);
    // One line of the box: the count made, then the given one, each in a field of width 7. The
    // non-zero case gives "Nonzeros  =      11 should be      10".
    const auto pair = [&](const char* label, int64_t m, int64_t e) {
      return std::string("             ") + label + kest::text::int_field(m, 7) + " should be " +
             kest::text::int_field(e, 7) + "\n";
    };
    const std::string box =
        "\n     +---------------------- ERROR ---------------------+\n\n"
        "       Sparsity generated does not match the calculated  \n"
        "       sizes:                                   \n\n" +
        pair("Variables = ", c.shown[0], c.shown[1]) + pair("Equations = ", c.shown[2], c.shown[3]) +
        pair("Nonzeros  = ", c.shown[4], c.shown[5]) +
        "\n       Action : Contact Morvane for assistance. \n\n"
        "     +--------------------------------------------------+\n\n\n";
    EXPECT_EQ(kesthost::unit_text(unit), box);
    // The slot just past each given count keeps its sentinel, so nothing was written beyond the
    // sizes passed.
    EXPECT_EQ(names.substr(static_cast<std::size_t>(65 * c.nvar), 65), std::string(65, '#'));
    EXPECT_EQ(eqns.substr(static_cast<std::size_t>(65 * c.neq), 65), std::string(65, '#'));
    EXPECT_EQ(cls[static_cast<std::size_t>(c.nvar)], '#');
    EXPECT_EQ(nz_vars[static_cast<std::size_t>(c.nnz)], -7);
    EXPECT_EQ(nz_eqns[static_cast<std::size_t>(c.nnz)], -7);
  }
}

// The model routine on a block of three tier rates (limits 10 and 20).
class TierModel : public Tier {
 protected:
  void SetUp() override {
    Tier::SetUp();
    make(kThree);
  }
  // The block of three tier rates from `text`; total 25, tier rates 1, 2, 3,
  // limits 10, 20.
  void make(const std::string& text) {
    // make() may be called again inside a test, so the earlier block is destroyed first.
    if (block_ != 0) kesttest::destroy_block(block_);
    block_ = from_file("MODEL", text);
    ASSERT_NE(block_, 0);
    // The total of 25 lies above both limits, so every tier is active.
    x_ = {25, 1, 2, 3, 10, 20};
    // Outputs are pre-filled with -9 so that a routine which writes nothing can be told from one
    // that writes.
    f_.assign(3, -9.0);
    bj_.assign(11, -9.0);
    kesthost::eval_calls_clear();
  }
  void TearDown() override {
    if (block_ != 0) kesttest::destroy_block(block_);
    Tier::TearDown();
  }
  // The sizes go in as local copies because the routine takes them by reference. The returned mode
  // is the one the routine left, -1 after a failure.
  int64_t call(int64_t mode, int64_t& error) {
    int64_t b = block_, nvar = 6, neq = 3, nnz = 11, groups = rec::word(block_, rec::kGroupCount);
    // The flag starts at -5 so that the value the routine writes is visible.
    int64_t work_size = 4, flag = -5;
    double work[4] = {};
    nuv_tier_mdl(b, nvar, neq, nnz, x_.data(), f_.data(), bj_.data(),
                 rec::iarray(block_, rec::kRowPtr), rec::iarray(block_, rec::kNzVar), groups,
                 rec::iarray(block_, rec::kGroup), work, work_size, &flag, mode, &error);
    flag_ = flag;
    return mode;
  }
  int64_t block_ = 0, flag_ = 0;
  std::vector<double> x_, f_, bj_;
};

TEST_F(TierModel, ResidualsAndJacobianThroughTheHost) {
  int64_t error = 0;
  EXPECT_EQ(call(2, error), 2);
  EXPECT_EQ(error, 0);
  // 25 - 6; tier 2 holds 20 - 10 = 10; tier 3 the 5 above 20.
  EXPECT_EQ(f_, (std::vector<double>{19, 2 - 10, 3 - 5}));
  // The routine sets the flag to element 5 of the block's option word.
  EXPECT_EQ(flag_, rec::ielem(rec::word(block_, rec::kOptions), 5));
  EXPECT_EQ(call(7, error), 7);
  EXPECT_EQ(error, 0);
  const auto calls = kesthost::eval_calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].name, "SARQ_TIERRES");
  // The residual call gets mode 2 and the smoothed word, 0 here, as its integers. Its real is the
  // default factor 0.01.
  EXPECT_EQ(calls[0].scalars, (std::vector<int64_t>{2, 0}));
  EXPECT_EQ(calls[0].reals, (std::vector<double>{0.01}));
  EXPECT_EQ(calls[0].written, 3);
  EXPECT_EQ(calls[1].name, "SARQ_TIERJAC");
  EXPECT_EQ(std::vector<int64_t>(calls[1].scalars.begin(), calls[1].scalars.begin() + 7),
            (std::vector<int64_t>{6, 3, rec::word(block_, rec::kGroupCount), 0, 4, 2, 0}));
  EXPECT_EQ(calls[1].written, 11);
  const int64_t* rows = rec::iarray(block_, rec::kRowPtr);
  const int64_t* cols = rec::iarray(block_, rec::kNzVar);
  // Derivatives at total 25 with both limits passed. Row 2 is rate2 - (t-10) + (t-20): the total
  // cancels to 0, limit 1 gives +1 and limit 2 gives -1. Row 3 is 3 - (t-20): -1 for the total and
  // +1 for limit 2.
  const std::vector<std::vector<double>> expect = {
      {1, -1, -1, -1, 0, 0}, {0, 0, 1, 0, 1, -1}, {-1, 0, 0, 1, 0, 1}};
  // The row pointers and variable indices are 1-based, so each is reduced by one to index the
  // vectors.
  for (int64_t j = 1; j <= 3; ++j)
    for (int64_t k = rows[j - 1]; k < rows[j]; ++k)
      EXPECT_EQ(bj_[static_cast<std::size_t>(k - 1)],
                expect[static_cast<std::size_t>(j - 1)][static_cast<std::size_t>(cols[k - 1] - 1)])
          << "row " << j << " variable " << cols[k - 1];
}

// A given smoothing factor is kept and is the one the equations smooth
// with: the part of the total above a limit becomes (a + sqrt(a^2 + s^2)) / 2.
// A factor of 0 with the total on a limit has no slope to divide by: half
// the step's slope.
TEST_F(TierModel, GivenOrZeroSmoothingFactorReachesTheEquations) {
  struct Case {
    const char* what;
    std::string text;
    double total, factor;
    bool smoothed;
  };
  // Three rates with smoothing switched on; each case adds its own factor.
  const std::string head = std::string(kThree) + "SMOOTHED TIER = YES\n";
  const Case cases[] = {
      {"plain", kThree, 25, 0.01, false},
      {"given", head + "SMOOTHED FACTOR = 4\n", 25, 4, true},
      {"zero on a limit", head + "SMOOTHED FACTOR = 0\n", 10, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    make(c.text);
    // The total is set before each call. The zero case puts it on limit 10 exactly.
    x_[0] = c.total;
    const double s = c.factor;
    const auto above = [&](double a) {
      return c.smoothed ? 0.5 * (a + std::sqrt(a * a + s * s)) : std::max(a, 0.0);
    };
    // The slope of above(a). At a = s = 0 the square root is 0, so half the step's slope, 0.5, is
    // taken instead.
    const auto slope = [&](double a) {
      if (!c.smoothed) return a > 0 ? 1.0 : 0.0;
      return a * a + s * s > 0 ? 0.5 * (1 + a / std::sqrt(a * a + s * s)) : 0.5;
    };
    EXPECT_EQ(rec::darray(block_, kest::tier::kFactor)[0], c.factor);
    int64_t error = 0;
    EXPECT_EQ(call(2, error), 2);
    EXPECT_EQ(kesthost::eval_calls().at(0).reals, std::vector<double>{c.factor});
    const double t = c.total;
    // For the given case at total 25 and factor 4, above(15) = (15 + sqrt(241)) / 2 ≈ 15.26 and
    // above(5) = (5 + sqrt(41)) / 2 ≈ 5.70.
    const double f[] = {t - 6, 2 - above(t - 10) + above(t - 20), 3 - above(t - 20)};
    for (std::size_t e = 0; e < 3; ++e) EXPECT_NEAR(f_[e], f[e], 1e-12) << "equation " << e + 1;
    EXPECT_EQ(call(7, error), 7);
    const int64_t* rows = rec::iarray(block_, rec::kRowPtr);
    const int64_t* cols = rec::iarray(block_, rec::kNzVar);
    // Only row 2 is checked, at its total entry. In the zero case this gives -slope(0) +
    // slope(-10) = -0.5 + 0 = -0.5.
    for (int64_t k = rows[1]; k < rows[2]; ++k)
      if (cols[k - 1] == 1) {
        EXPECT_NEAR(bj_[static_cast<std::size_t>(k - 1)], -slope(t - 10) + slope(t - 20), 1e-12);
      }
  }
}

// A failed host routine sets the error flag to 1 besides mode -1.
TEST_F(TierModel, FailedResidualOrJacobianSetsFlagOneAndModeMinusOne) {
  for (int64_t mode : {2, 7}) {
    SCOPED_TRACE(mode);
    // Only the next host evaluation is made to fail, so each mode gets its own failure.
    kesthost::eval_fail_next(true);
    int64_t error = 0;
    EXPECT_EQ(call(mode, error), -1);
    EXPECT_EQ(error, 1);
  }
  // A failed call leaves the residuals and the Jacobian as they were, still -9.
  EXPECT_EQ(f_, std::vector<double>(3, -9.0));
  EXPECT_EQ(bj_, std::vector<double>(11, -9.0));
}

TEST_F(TierModel, ReportKeepsTheFlagAndOtherModesDoNothing) {
  int64_t report = 0, mu1 = 0, mu2 = 0;
  // The report unit is asked of the host and cleared, so that its text is the report alone.
  nuv_get_luns(report, mu1, mu2);
  kesthost::unit_clear(report);
  int64_t error = 5;
  // Reporting leaves the error flag at the 5 it was given, where a failure would have set it to 1.
  EXPECT_EQ(call(5, error), 5);
  EXPECT_EQ(error, 5);
  const std::string text = kesthost::unit_text(report);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 6);
  EXPECT_NE(text.find("Tier limit 2"), std::string::npos) << text;
  // Modes 10, 0 and 3 return unchanged with the flag untouched and no host call.
  for (int64_t mode : {10, 0, 3}) {
    error = 6;
    EXPECT_EQ(call(mode, error), mode);
    EXPECT_EQ(error, 6);
  }
  const auto calls = kesthost::eval_calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].name, "SARQ_TIERRPT");
}

}  // namespace
