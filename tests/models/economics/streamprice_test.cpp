// The stream-price block made by host code: its structure by price basis,
// the counts it refuses, creation failures, the model routine and a
// flowsheet run.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "host/flowsheet.h"
#include "host/kesthost_test.h"
#include "host/quodms.h"
#include "host/tavsolv.h"
#include "kestlink/record.h"
#include "kesttext/fixed_text.h"
#include "models/economics/streamprice.h"
#include "support/allocation_sweep.h"
#include "support/destroy_block.h"
#include "support/economics_args.h"
#include "support/family_block.h"
#include "support/host_fixture.h"

namespace {

namespace rec = kest::rec;
using kesttest::FamilyView;
using kesttest::StreamPriceArgs;
using Nz = std::pair<int64_t, int64_t>;

// Returns component id's name from the host as a 10-character fixed text, converted to a
// std::string. Expected variable names such as "S1.<component>" are built with it.
std::string comp(int64_t id) {
  char name[10];
  DMS_COMPNAME(id, name, 10);
  return kest::text::str(name, 10);
}

class StreamPrice : public kest::test::HostTest {
 protected:
  // The baselines are taken after the base setup and the log clears, so expect_clean() compares
  // against the state each test starts with.
  void SetUp() override {
    HostTest::SetUp();
    kesthost::eval_calls_clear();
    kesthost::config_err_clear();
    live_ = kesthost::store_live_total();
    blocks_ = kesthost::blocks_live();
  }
  // Failure injection and hierarchy names are reset so a test that set them cannot affect the next
  // one.
  void TearDown() override {
    kesthost::eval_fail_next(false);
    kesthost::hier_names_clear();
    HostTest::TearDown();
  }
  // name_streams() runs after the streams are set, so it sees the final list.
  static StreamPriceArgs args(std::vector<StreamPriceArgs::Stream> streams) {
    StreamPriceArgs a;
    a.streams = std::move(streams);
    a.name_streams();
    return a;
  }
  void expect_clean() {
    EXPECT_EQ(kesthost::store_live_total(), live_);
    EXPECT_EQ(kesthost::blocks_live(), blocks_);
  }
  int64_t live_ = 0, blocks_ = 0;
};

TEST_F(StreamPrice, StructureByPriceBasis) {
  struct Case {
    const char* what;
    std::vector<StreamPriceArgs::Stream> streams;
    std::vector<std::string> vars;
    std::string specs;
    std::vector<std::string> eqns;
    std::vector<Nz> nz;
    std::vector<int64_t> types;
  };
  // Each stream is {basis, id, components}: 1 prices moles, 2 mass, 3 volume and 4 standard
  // volume, while 0 and 5 give only COST, MOLES and one equation. Each nonzero is (equation,
  // variable); for example, the mole stream's equation 1 uses COST (1), MOLE_PRICE (5) and MOLES
  // (3).
  const Case cases[] = {
      {"mole and volume",
       {{1, 1, {}}, {3, 2, {}}},
       {"S1.COST", "S2.COST", "S1.MOLES", "S2.MOLES", "S1.MOLE_PRICE", "S2.VOLUME_PRICE",
        "S2.VOLUME", "S2.MVOL"},
       "BBNNNNBB",
       {"S1.COST", "S2.COST", "S2.VOLUME"},
       {{1, 1}, {1, 5}, {1, 3}, {2, 2}, {2, 6}, {2, 7}, {3, 7}, {3, 8}, {3, 4}},
       {119, 119, 11, 11, 125, 55, 12, 43}},
      {"mass with three components",
       {{2, 1, {1, 2, 3}}},
       {"S1.COST", "S1.MOLES", "S1.MASS_PRICE", "S1.MASS", "S1.MW", "S1." + comp(1),
        "S1." + comp(2), "S1." + comp(3)},
       "BNNNBNNN",
       {"S1.COST", "S1.MW", "S1.MASS"},
       {{1, 1}, {1, 3}, {1, 4}, {3, 2}, {3, 4}, {3, 5}, {2, 5}, {2, 6}, {2, 7}, {2, 8}},
       {119, 11, 29, 10, 0, 0, 0, 0}},
      {"standard volume",
       {{4, 1, {2}}},
       {"S1.COST", "S1.MOLES", "S1.STDVOL_PRICE", "S1.STDVOL", "S1.AVGSTDVOL", "S1." + comp(2)},
       "BNNBBN",
       {"S1.COST", "S1.AVGSTDVOL", "S1.STDVOL"},
       {{1, 1}, {1, 3}, {1, 4}, {3, 4}, {3, 2}, {3, 5}, {2, 5}, {2, 6}},
       {119, 11, 55, 12, 43, 0}},
      {"codes 0 and 5",
       {{0, 1, {}}, {5, 2, {}}},
       {"S1.COST", "S2.COST", "S1.MOLES", "S2.MOLES"},
       "BBNN",
       {"S1.COST", "S2.COST"},
       {{1, 1}, {2, 2}},
       {119, 119, 11, 11}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    kesthost::nz_log_clear();
    const int64_t b = args(c.streams).create();
    ASSERT_NE(b, 0) << history() << kesthost::config_err_text();
    const FamilyView v{b};
    EXPECT_EQ(v.var_names(), c.vars);
    EXPECT_EQ(v.spec_letters(), c.specs);
    EXPECT_EQ(v.eqn_names(), c.eqns);
    EXPECT_EQ(v.nonzeroes(), c.nz);
    EXPECT_EQ(v.phys_types(), c.types);
    EXPECT_EQ(v.port_codes(), std::vector<int64_t>(c.vars.size(), 0));
    // Every logged nonzero call carries the same four arguments, whatever the basis.
    for (const auto& e : kesthost::nz_log())
      EXPECT_EQ((std::vector<int64_t>{e.a1, e.a2, e.a3, e.a4}), (std::vector<int64_t>{-1, -1, 3, 0}));
    EXPECT_EQ(rec::word(b, rec::kModel), 31);
    EXPECT_EQ(rec::word(b, kest::streamprice::kStreamCount),
              static_cast<int64_t>(c.streams.size()));
    kesttest::destroy_block(b);
    expect_clean();
  }
}

// The first stream has id 7, so the 80-character hierarchy name set for 7 becomes its first
// variable's name, cut to 65 characters.
TEST_F(StreamPrice, LongNameIsCutAtSixtyFiveAndTheCopiesAreKept) {
  StreamPriceArgs a = args({{2, 7, {3, 1}}, {1, 9, {}}});
  const std::string long_name(80, 'L');
  kesthost::hier_name_set(7, long_name);
  const int64_t b = a.create();
  ASSERT_NE(b, 0);
  EXPECT_EQ(FamilyView{b}.var_names()[0], std::string(65, 'L'));
  // Component (i, j) at (j - 1) N + i: stream 1's are at 1 and 3.
  const int64_t* numbers = rec::iarray(b, kest::streamprice::kComponentNumbers);
  EXPECT_EQ(numbers[0], 3);
  EXPECT_EQ(numbers[2], 1);
  EXPECT_EQ(rec::iarray(b, kest::streamprice::kStreamIds)[1], 9);
  EXPECT_EQ(rec::iarray(b, kest::streamprice::kComponentCounts)[0], 2);
  int64_t offset = 0, size = 0;
  ASSERT_TRUE(kesthost::store_allocation_at(kesthost::Store::Int, b, &offset, &size));
  EXPECT_EQ(size, 69);
  kesttest::destroy_block(b);
  expect_clean();
}

TEST_F(StreamPrice, RefusedCountsAndAnEmptyBlock) {
  struct Case {
    const char* what;
    StreamPriceArgs a;
  };
  // Two refusals: a stream count given as -1, and a mass stream with one component more than
  // DMS_NCOMP().
  StreamPriceArgs negative = args({{1, 1, {}}});
  negative.count_given = true;
  negative.count = -1;
  StreamPriceArgs too_many = args({{2, 1, std::vector<int64_t>(static_cast<std::size_t>(DMS_NCOMP() + 1), 1)}});
  // Both cases must produce the same history message, and nothing may be left allocated.
  for (const Case& c : {Case{"N below 0", negative}, Case{"components above NCOMP", too_many}}) {
    SCOPED_TRACE(c.what);
    kesthost::history_clear();
    EXPECT_EQ(c.a.create(), 0);
    EXPECT_EQ(history(), "!! nuv_streamprice_base_create:\n   Invalid stream or component count\n");
    expect_clean();
  }
  // Default arguments have no streams, and they still make a block, with no variables and a bases
  // word of 0.
  const int64_t b = StreamPriceArgs{}.create();
  ASSERT_NE(b, 0);
  EXPECT_EQ(rec::word(b, rec::kNumVars), 0);
  EXPECT_EQ(rec::word(b, kest::streamprice::kBases), 0);
  kesttest::destroy_block(b);
  expect_clean();
}

TEST_F(StreamPrice, EveryAllocationFailedInTurnLeavesNothing) {
  const StreamPriceArgs a = args({{2, 1, {1, 2}}, {4, 2, {3}}});
  // The creation is rerun with allocation failures injected, with the limit 199 handed to the
  // sweep. The returned count must exceed 5 and stay under 200.
  const int64_t k = kesttest::sweep_allocation_failures([&] { return a.create(); }, 199);
  EXPECT_LT(k, 200);
  EXPECT_GT(k, 5);
}

// The builder on arrays sized one short: the box alone, one error, nothing
// written past the counts.
TEST_F(StreamPrice, BuilderBoxesACountOneShort) {
  // One volume stream: 5 variables, 2 equations, 6 non-zeroes.
  const int64_t bases[] = {3}, ids[] = {4}, counts[] = {0}, numbers[] = {0};
  kesthost::hier_name_set(4, "FEED");
  // The box is written to this unit and read back with unit_text(); it is cleared for each case.
  const int64_t unit = SARQ_INT("err", 3);
  struct Case {
    int64_t neq, nnz;
  };
  // Each case gives one count one short: 1 equation where 2 are needed, or 5 nonzeros where 6 are
  // needed.
  for (const Case& c : {Case{1, 6}, Case{2, 5}}) {
    kesthost::unit_clear(unit);
    std::vector<double> lower(6), upper(6), aux(6);
    // The -7 fill in one slot beyond the counts shows whether the builder wrote past nnz.
    std::vector<int64_t> nz_vars(7, -7), nz_eqns(7, -7), ports(6), types(6);
    // The '#' fill shows whether an equation name was written past neq.
    std::string names(65 * 6, '#'), eqns(65 * 3, '#'), cls(6, '#'), spec(6, '#'), qual(6, '#');
    int64_t errors = 0;
    const int64_t one = 1, five = 5, words = 0, block = 0;
    const double value = 0;
    nuv_streamprice_build(words, bases, one, five, c.neq, c.nnz, nullptr, lower.data(),
                          upper.data(), aux.data(), nz_vars.data(), nz_eqns.data(), ports.data(),
                          types.data(), names.data(), eqns.data(), cls.data(), spec.data(),
                          qual.data(), unit, unit, errors, "", "", "", "", nullptr, block, value,
                          ids, counts, numbers, 1, 1, 1, 1, 1, 32, 48, 80, 8);
    EXPECT_EQ(errors, 1);
    const std::string box = kesthost::unit_text(unit);
    EXPECT_NE(box.find("Variables =       5 should be       5"), std::string::npos) << box;
    EXPECT_NE(box.find(c.neq == 1 ? "Equations =       2 should be       1"
                                  : "Nonzeros  =       6 should be       5"),
              std::string::npos)
        << box;
    EXPECT_EQ(eqns.substr(static_cast<std::size_t>(65 * c.neq), 65), std::string(65, '#'));
    EXPECT_EQ(nz_vars[static_cast<std::size_t>(c.nnz)], -7);
  }
}

// One purchase priced on each basis: ten moles at 3 a mole, the mass,
// volume and standard-volume prices the same price per their unit, and the
// flows, mole weight and standard molar volume that follow from the
// composition. Every residual is 0: the block hands the host each stream's
// basis and its own components ((j - 1) N + i), so the two compositions,
// listed in different orders, are not mixed up.
TEST_F(StreamPrice, OnePurchaseCostsTheSameOnEveryBasis) {
  // Four streams, one on each basis; S2 and S4 list their components in different orders.
  const int64_t b = args({{1, 1, {}}, {2, 2, {1, 2}}, {3, 3, {}}, {4, 4, {3, 2}}}).create();
  ASSERT_NE(b, 0);
  const std::vector<std::string> names = FamilyView{b}.var_names();
  std::vector<double> x(names.size(), -1.0);
  const auto at = [&](const std::string& name) -> double& {
    const auto it = std::find(names.begin(), names.end(), name);
    EXPECT_NE(it, names.end()) << name;
    return x[static_cast<std::size_t>(it - names.begin())];
  };
  // Component k's mole weight and standard molar volume, as the host lists them.
  const auto mw = [](int64_t k) { return b0[DMS_IPOFF1[306] + k - 1]; };
  const auto vol = [](int64_t k) { return b0[DMS_IPOFF1[457] + k - 1]; };
  const double moles = 10, price = 3, fraction[2] = {0.4, 0.6};
  // The mixture's values are weighted by the fractions 0.4 and 0.6 in each stream's own component
  // order: S2 uses components 1 and 2, S4 uses 3 and 2.
  const double weight = fraction[0] * mw(1) + fraction[1] * mw(2);
  const double std_volume = fraction[0] * vol(3) + fraction[1] * vol(2);
  const double molar_volume = 0.05;
  // Every stream buys 10 moles costing 30.
  for (int64_t s = 1; s <= 4; ++s) {
    at("S" + std::to_string(s) + ".MOLES") = moles;
    at("S" + std::to_string(s) + ".COST") = moles * price;
  }
  // A flow that is the moles times a per-mole value: its price, the flow,
  // the value and, where the value is the composition's average, the
  // fractions of the two components.
  const auto per_mole = [&](const std::string& s, const std::string& flow,
                            const std::string& value_name, double value,
                            std::vector<int64_t> components) {
    at(s + "." + flow + "_PRICE") = price / value;
    at(s + "." + flow) = moles * value;
    at(s + "." + value_name) = value;
    for (std::size_t j = 0; j < components.size(); ++j)
      at(s + "." + comp(components[j])) = fraction[j];
  };
  at("S1.MOLE_PRICE") = price;
  // For mass, the price is 3 / weight and the mass is 10 x weight, so the cost is again 30; the
  // volume and standard-volume streams follow the same rule.
  per_mole("S2", "MASS", "MW", weight, {1, 2});
  per_mole("S3", "VOLUME", "MVOL", molar_volume, {});
  per_mole("S4", "STDVOL", "AVGSTDVOL", std_volume, {3, 2});
  // Given as starting values, the init keeps them (and without a value base
  // it reports 1).
  double* values = rec::darray(b, rec::kInit);
  std::copy(x.begin(), x.end(), values);
  // error is preset to 5 so the check sees init write 0.
  int64_t block = b, mode = 1, error = 5;
  nuv_streamprice_init(block, mode, error);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(std::vector<double>(values, values + x.size()), x);
  const int64_t base = rec::word(b, rec::kInit);
  // With the init word zeroed, init reports 1; the word is restored before the model call uses it.
  rec::word(b, rec::kInit) = 0;
  nuv_streamprice_init(block, mode, error);
  EXPECT_EQ(error, 1);
  rec::word(b, rec::kInit) = base;
  int64_t nvar = rec::word(b, rec::kNumVars), neq = rec::word(b, rec::kNumEqns),
          nnz = rec::word(b, rec::kNumNz), groups = 0, work_size = 0, flag = 0;
  mode = 2;
  error = 5;
  // The residuals are preset to 99, so any residual left unwritten fails the near-zero check.
  std::vector<double> f(static_cast<std::size_t>(neq), 99.0);
  nuv_streamprice_mdl(block, nvar, neq, nnz, values, f.data(), nullptr, nullptr, nullptr, groups,
                      nullptr, nullptr, work_size, &flag, mode, &error);
  EXPECT_EQ(mode, 2);
  EXPECT_EQ(error, 0);
  // The tolerance is scaled to the cost of 30.
  for (std::size_t e = 0; e < f.size(); ++e) EXPECT_NEAR(f[e], 0.0, 1e-12 * moles * price) << e + 1;
  kesttest::destroy_block(b);
  expect_clean();
}

// Every basis in one block, placed in a flowsheet: residuals and Jacobian
// through the host, a failure of each, and the modes that do nothing.
TEST_F(StreamPrice, FlowsheetRunAndModes) {
  const int64_t b = args({{1, 1, {}}, {2, 2, {1, 2}}, {3, 3, {}}, {4, 4, {2, 3}}}).create();
  ASSERT_NE(b, 0);
  const int64_t neq = rec::word(b, rec::kNumEqns), nnz = rec::word(b, rec::kNumNz);
  EXPECT_EQ(rec::word(b, rec::kNumVars), 8 + 1 + 9 + 4);
  EXPECT_EQ(neq, 4 + 2 + 1 + 2);
  EXPECT_EQ(nnz, 4 + 2 + 6 + 2 + 5 + 6 + 2);
  {
    kesthost::Flowsheet fs;
    fs.add(b);
    ASSERT_EQ(fs.place(), 0);
    // Initialize runs first, and the call log is cleared after it, so only the later steps are
    // counted.
    EXPECT_EQ(fs.request_all(kesthost::Step::Initialize), 0);
    kesthost::eval_calls_clear();
    EXPECT_EQ(fs.request_all(kesthost::Step::Res), 0);
    EXPECT_EQ(fs.request_all(kesthost::Step::Jac), 0);
    EXPECT_EQ(fs.request_all(kesthost::Step::Report), 0);
    EXPECT_EQ(fs.request_all(kesthost::Step::PreSolve), 0);
    const auto calls = kesthost::eval_calls();
    // Only the Res and Jac steps call the evaluators; Report and PreSolve add no call, and each
    // call writes exactly neq or nnz values.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].name, "SARQ_STREAMPRICERES");
    EXPECT_EQ(calls[0].written, neq);
    EXPECT_EQ(calls[1].name, "SARQ_STREAMPRICEJAC");
    EXPECT_EQ(calls[1].written, nnz);
    EXPECT_EQ(calls[1].scalars[5], 20);
    for (kesthost::Step s : {kesthost::Step::Res, kesthost::Step::Jac}) {
      // With the next evaluation forced to fail, the request returns 1 for both Res and Jac.
      kesthost::eval_fail_next(true);
      EXPECT_EQ(fs.request_all(s), 1);
    }
    // The blocks are destroyed inside the scope, before the flowsheet goes away; expect_clean()
    // then checks against the baselines.
    fs.destroy_blocks();
  }
  expect_clean();
}

}  // namespace
