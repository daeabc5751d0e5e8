// The utility block made by host code: its structure by emission option and
// by what the host's utility inquiries answer, its record, creation
// failures, the model routine with the components' emission factors, and a
// flowsheet run.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "host/ferupp.h"
#include "host/flowsheet.h"
#include "host/kesthost_test.h"
#include "host/quodms.h"
#include "host/tavsolv.h"
#include "host/vellblk.h"
#include "host/wiqutility.h"
#include "kestlink/record.h"
#include "models/economics/utility.h"
#include "support/allocation_sweep.h"
#include "support/destroy_block.h"
#include "support/economics_args.h"
#include "support/family_block.h"
#include "support/host_fixture.h"

namespace {

namespace rec = kest::rec;
using kesttest::FamilyView;
using kesttest::UtilityArgs;
using Nz = std::pair<int64_t, int64_t>;

class Utility : public kest::test::HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    kesthost::eval_calls_clear();
    kesthost::call_log_clear();
    kesthost::nz_log_clear();
    live_ = kesthost::store_live_total();
    blocks_ = kesthost::blocks_live();
  }
  void TearDown() override {
    kesthost::eval_fail_next(false);
    kesthost::allocr_fail_next(false);
    kesthost::utility_nmz_offset(0);
    kesthost::utility_clear();
    kesthost::components_use_all();
    HostTest::TearDown();
  }
  static UtilityArgs args(std::vector<std::string> consumers, int64_t option = 0) {
    UtilityArgs a;
    a.consumers = std::move(consumers);
    a.co2_option = option;
    a.publish();
    return a;
  }
  // The utilities' tables are the host's, in the store too: they go with
  // the clear, and then nothing of the blocks' may be left.
  void expect_clean() {
    kesthost::utility_clear();
    EXPECT_EQ(kesthost::store_live_total(), live_);
    EXPECT_EQ(kesthost::blocks_live(), blocks_);
    EXPECT_EQ(kesthost::allocr_live(), 0);
  }
  int64_t live_ = 0, blocks_ = 0;
};

// The three emission options on two consumers; the composition of option 2
// over three components on each of its bases, whose prefix names the
// fractions (mole, mass, standard volume).
TEST_F(Utility, StructureByEmissionOptionAndBasis) {
  ASSERT_TRUE(kesthost::components_use({"METHANE", "ETHANE", "CO2"}));
  const std::vector<std::string> base = {"DUTY_A",       "DUTY_B",    "USAGE_A",    "USAGE_B",
                                         "TOTAL_USAGE",  "H_C_VALUE", "PRICE_MASS", "PRICE_ENERGY",
                                         "COST_A",       "COST_B",    "TOTAL_COST"};
  const std::vector<std::string> co2 = {"CO2FACTOR", "EFFICIENCY", "CO2_A", "CO2_B", "CO2RATE"};
  const std::vector<std::string> base_eqns = {"USAGE 1", "USAGE 2", "TOTAL_USAGE", "PRICE_CONVERT",
                                              "COST 1",  "COST 2",  "TOTAL_COST"};
  // (equation, variable) of option 0, then what options 1 and 2 add.
  const std::vector<Nz> base_nz = {{1, 1}, {1, 3}, {1, 6},  {2, 2}, {2, 4},  {2, 6},  {3, 3},
                                   {3, 4}, {3, 5}, {4, 6},  {4, 7}, {4, 8},  {5, 9},  {5, 1},
                                   {5, 8}, {6, 10}, {6, 2}, {6, 8}, {7, 9}, {7, 10}, {7, 11}};
  const std::vector<Nz> co2_nz = {{8, 14}, {8, 1},  {8, 13},  {8, 12},  {9, 15},  {9, 2},
                                  {9, 13}, {9, 12}, {10, 14}, {10, 15}, {10, 16}};
  const std::vector<int64_t> base_types = {13, 13, 10, 10, 10, 40, 29, 30, 119, 119, 119};
  const std::vector<int64_t> co2_types = {129, 0, 10, 10, 10};
  const auto join = [](auto a, const auto& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  struct Case {
    int64_t option, basis;
    std::vector<std::string> vars;
    std::string specs;
    std::vector<std::string> eqns;
    std::vector<Nz> nz;
    std::vector<int64_t> types;
  };
  // Option 2 on one basis: the fractions named with its prefix.
  const auto composition = [&](int64_t basis, const std::string& prefix) {
    return Case{2,
                basis,
                join(join(base, co2), std::vector<std::string>{prefix + "FRAC_METHANE",
                                                               prefix + "FRAC_ETHANE",
                                                               prefix + "FRAC_CO2"}),
                "NNBBBNBNBBBBNBBBNNN",
                join(base_eqns, std::vector<std::string>{"CO21", "CO22", "TOTCO2", "EM_FACTOR"}),
                join(join(base_nz, co2_nz), std::vector<Nz>{{11, 17}, {11, 18}, {11, 19}, {11, 12}}),
                join(join(base_types, co2_types), std::vector<int64_t>{85, 85, 85})};
  };
  const Case cases[] = {
      {0, 2, base, "NNBBBNBNBBB", base_eqns, base_nz, base_types},
      {1, 2, join(base, co2), "NNBBBNBNBBBNNBBB",
       join(base_eqns, std::vector<std::string>{"CO21", "CO22", "TOTCO2"}), join(base_nz, co2_nz),
       join(base_types, co2_types)},
      composition(1, "MOLE_"),
      composition(2, "MASS_"),
      composition(3, "STDV_"),
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "option " << c.option << " basis " << c.basis);
    kesthost::nz_log_clear();
    UtilityArgs a = args({"A", "B"}, c.option);
    a.basis = c.basis;
    const int64_t b = a.create();
    ASSERT_NE(b, 0) << history() << kesthost::unit_text(SARQ_INT("err", 3));
    const FamilyView v{b};
    EXPECT_EQ(v.var_names(), c.vars);
    EXPECT_EQ(v.spec_letters(), c.specs);
    EXPECT_EQ(v.eqn_names(), c.eqns);
    EXPECT_EQ(v.nonzeroes(), c.nz);
    EXPECT_EQ(v.port_codes(), std::vector<int64_t>(c.vars.size(), 0));
    EXPECT_EQ(v.phys_types(), c.types);
    EXPECT_EQ(rec::word(b, kest::utility::kBasis), c.basis);
    // A total's own variable is the last entry of its equation: flag 1;
    // every other entry flag 3.
    const auto log = kesthost::nz_log();
    ASSERT_EQ(log.size(), c.nz.size());
    for (std::size_t i = 0; i < log.size(); ++i) {
      const std::string& var = c.vars[static_cast<std::size_t>(log[i].var - 1)];
      const bool total = var == "TOTAL_USAGE" || var == "TOTAL_COST" || var == "CO2RATE" ||
                         log[i].eqn == 4 || (var == "CO2FACTOR" && log[i].eqn == 11);
      EXPECT_EQ((std::vector<int64_t>{log[i].a1, log[i].a2, log[i].a3, log[i].a4}),
                (std::vector<int64_t>{-1, -1, total ? 1 : 3, 0}))
          << i;
    }
    kesttest::destroy_block(b);
    expect_clean();
  }
}

// The host's sizing and the builder agree whatever the option, basis and
// number of consumers (a disagreement gives the box and no block); no
// consumers still make the totals, prices and their equations, and a
// negative count is refused by the record's creation.
TEST_F(Utility, HostSizingAndBuilderAgree) {
  const int64_t err = SARQ_INT("err", 3);
  for (int64_t option : {0, 1, 2, 5})
    for (int64_t basis : {1, 2, 3, 4})
      for (int64_t n : {0, 1, 3}) {
        SCOPED_TRACE(std::to_string(option) + " " + std::to_string(basis) + " " +
                     std::to_string(n));
        kesthost::unit_clear(err);
        UtilityArgs a = args(std::vector<std::string>(static_cast<std::size_t>(n), "K"), option);
        a.basis = basis;
        const int64_t b = a.create();
        ASSERT_NE(b, 0) << kesthost::unit_text(err);
        if (n == 0) {
          EXPECT_EQ(FamilyView{b}.eqn_names()[0], "TOTAL_USAGE");
          EXPECT_EQ(FamilyView{b}.nonzeroes().front(), (Nz{1, 1}));
        }
        kesttest::destroy_block(b);
      }
  UtilityArgs negative = args({"A"});
  negative.count_given = true;
  negative.count = -1;
  EXPECT_EQ(negative.create(), 0);
  expect_clean();
}

// What the host's inquiries answer changes letters, types and names: a price
// by mass, a generated utility, blank and long consumer names.
TEST_F(Utility, InquiryAnswersShapeTheVariables) {
  const std::string long_name(70, 'L');
  UtilityArgs a = args({"FIRST", long_name, ""}, 1);
  a.price_type = 1;
  a.generation_type = 6;
  a.publish();
  const int64_t b = a.create();
  ASSERT_NE(b, 0);
  // The whole lists: a blank name becomes the consumer's number, long ones
  // are cut; price type 1 swaps the prices' letters; generation type 6
  // gives the usages, heating value and prices their own types.
  const std::string cut(60, 'L');
  EXPECT_EQ(FamilyView{b}.var_names(),
            (std::vector<std::string>{
                "DUTY_FIRST", "DUTY_" + cut, "DUTY_3", "USAGE_FIRST", "USAGE_" + cut.substr(0, 59),
                "USAGE_3", "TOTAL_USAGE", "H_C_VALUE", "PRICE_MASS", "PRICE_ENERGY", "COST_FIRST",
                "COST_" + cut, "COST_3", "TOTAL_COST", "CO2FACTOR", "EFFICIENCY", "CO2_FIRST",
                "CO2_" + cut, "CO2_3", "CO2RATE"}));
  EXPECT_EQ(FamilyView{b}.spec_letters(), "NNNBBBBNNBBBBBNNBBBB");
  EXPECT_EQ(FamilyView{b}.phys_types(),
            (std::vector<int64_t>{13, 13, 13, 13, 13, 13, 13, 0, 48, 48, 119, 119, 119, 119, 129, 0,
                                  10, 10, 10, 10}));
  // The data by both identifiers with the blank texts, the generation type,
  // the consumers from 0, then the price type.
  std::vector<std::string> calls;
  for (const auto& c : kesthost::call_log())
    if (c.name.rfind("VELLBLK", 0) == 0 || c.name.rfind("UTLUTL", 0) == 0)
      calls.push_back(c.name + " " + c.args);
  const std::string h = std::to_string(kesthost::utility_add(a.id1, a.id2, {6, 1, a.consumers}));
  EXPECT_EQ(calls, (std::vector<std::string>{
                       "VELLBLK_GET_BLOCK_BEAD_F 7 3 [" + std::string(16, ' ') + "] [" +
                           std::string(18, ' ') + "]",
                       "UTLUTL_INQ_GENTYPE " + h, "UTLUTL_INQ_SPEC2 " + h + " 0",
                       "UTLUTL_INQ_SPEC2 " + h + " 1", "UTLUTL_INQ_SPEC2 " + h + " 2",
                       "UTLUTL_INQ_PRICETYPE " + h}));
  kesttest::destroy_block(b);
  expect_clean();
}

// Equation numbers are written in at most three digits; from 1000 on as
// the host's integer-to-text routine writes them.
TEST_F(Utility, EquationNumbersBeyondThreeDigits) {
  const int64_t b = args(std::vector<std::string>(1000, "X")).create();
  ASSERT_NE(b, 0);
  const std::vector<std::string> eqns = FamilyView{b}.eqn_names();
  EXPECT_EQ(eqns[998], "USAGE 999");
  EXPECT_EQ(eqns[999], "USAGE ***");
  EXPECT_EQ(eqns[1002 + 999], "COST ***");
  kesttest::destroy_block(b);
  expect_clean();
}

TEST_F(Utility, RecordZoneAndSize) {
  struct Case {
    int64_t words, expected;
  };
  for (const Case& c : {Case{0, 75}, Case{74, 75}, Case{90, 90}}) {
    SCOPED_TRACE(c.words);
    UtilityArgs a = args({"A"}, 1);
    a.words = c.words;
    a.basis = 3;
    const int64_t b = a.create();
    ASSERT_NE(b, 0);
    int64_t offset = 0, size = 0;
    ASSERT_TRUE(kesthost::store_allocation_at(kesthost::Store::Int, b, &offset, &size));
    EXPECT_EQ(size, c.expected);
    EXPECT_EQ(rec::word(b, rec::kModel), 30);
    using namespace kest::utility;
    EXPECT_EQ((std::vector<int64_t>{rec::word(b, kPassed), rec::word(b, kConsumerCount),
                                    rec::word(b, kCo2Option), rec::word(b, kBasis),
                                    rec::word(b, kInt1), rec::word(b, kInt2), rec::word(b, 70)}),
              (std::vector<int64_t>{0, 1, 1, 3, 11, 12, 0}));
    EXPECT_EQ((std::vector<double>{rec::darray(b, kReal1)[0], rec::darray(b, kReal2)[0],
                                   rec::darray(b, kReal3)[0]}),
              (std::vector<double>{1.5, 2.5, 3.5}));
    EXPECT_EQ(rec::word(b, rec::kDir), 0);
    kesttest::destroy_block(b);
    expect_clean();
  }
}

TEST_F(Utility, EveryAllocationFailedInTurnLeavesNothing) {
  const UtilityArgs a = args({"A", "B"}, 2);
  const int64_t k = kesttest::sweep_allocation_failures([&] { return a.create(); }, 199);
  EXPECT_LT(k, 200);
  EXPECT_GT(k, 5);
}

// The host's utility tables are store allocations: counted live while
// known, released by the clear, and each of them refused in turn by the
// failure switch leaves nothing new (a refused replacement keeps the old).
TEST_F(Utility, HostTablesAreCountedLiveAndReachedByTheFailureSwitch) {
  const auto found = [](int64_t id1, int64_t id2) {
    const std::string t16(16, ' '), t18(18, ' ');
    return VELLBLK_GET_BLOCK_BEAD_F(id1, id2, t16.data(), t18.data(), 16, 18);
  };
  const auto first_consumer = [](int64_t h) {
    std::string name(65, '?');
    double spec = 0.0;
    UTLUTL_INQ_SPEC2(h, 0, spec, name.data(), 65);
    return name.substr(0, name.find_last_not_of(' ') + 1);
  };
  const int64_t h = kesthost::utility_add(5, 6, {2, 1, {"OLD", "B"}});
  ASSERT_NE(h, 0);
  EXPECT_EQ(kesthost::store_live_total(), live_ + 2);  // the record and the names
  EXPECT_EQ(kesthost::utility_add(5, 6, {2, 1, {"NEW"}}), h);
  EXPECT_EQ(kesthost::store_live_total(), live_ + 2);
  EXPECT_EQ(first_consumer(h), "NEW");
  // A new utility makes its names, then its record: each refused in turn.
  for (int64_t k : {1, 2}) {
    kesthost::store_fail_nth(k);
    EXPECT_EQ(kesthost::utility_add(8, 9, {0, 0, {"X"}}), 0) << k;
    kesthost::store_fail_nth(0);
    EXPECT_EQ(found(8, 9), 0) << k;
    EXPECT_EQ(kesthost::store_live_total(), live_ + 2) << k;
  }
  kesthost::store_fail_nth(1);
  EXPECT_EQ(kesthost::utility_add(5, 6, {0, 0, {"LOST"}}), 0);
  kesthost::store_fail_nth(0);
  EXPECT_EQ(found(5, 6), h);
  EXPECT_EQ(first_consumer(h), "NEW");
  EXPECT_EQ(kesthost::store_live_total(), live_ + 2);
  kesthost::utility_clear();
  EXPECT_EQ(kesthost::store_live_total(), live_);
  EXPECT_EQ(found(5, 6), 0);
  EXPECT_EQ(first_consumer(h), "");
}

// A sizing one short: the box alone (no listing) on the error unit, no
// block, nothing left.
TEST_F(Utility, SizingOneShortGivesTheBoxAndNoBlock) {
  const int64_t unit = SARQ_INT("err", 3);
  kesthost::unit_clear(unit);
  kesthost::utility_nmz_offset(-1);
  EXPECT_EQ(args({"A", "B"}).create(), 0);
  const std::string box = kesthost::unit_text(unit);
  EXPECT_EQ(box.find("DUTY_A"), std::string::npos) << box;
  EXPECT_NE(box.find("Variables =      11 should be      11"), std::string::npos) << box;
  EXPECT_NE(box.find("Equations =       7 should be       7"), std::string::npos) << box;
  EXPECT_NE(box.find("Nonzeros  =      21 should be      20"), std::string::npos) << box;
  expect_clean();
}

// The model routine on values of its own: the emission factors of the
// components reach the host in component order, and are released after
// every call, failed or not.
class UtilityModel : public Utility {
 protected:
  void SetUp() override {
    Utility::SetUp();
    ASSERT_TRUE(kesthost::components_use({"METHANE", "CO2"}));
    make(2);
  }
  // The block of the fixture (two consumers, the factor from a composition
  // of methane and carbon dioxide) on a composition basis; every value 1.
  void make(int64_t basis) {
    if (block_ != 0) kesttest::destroy_block(block_);
    UtilityArgs a = args({"A", "B"}, 2);
    a.basis = basis;
    block_ = a.create();
    ASSERT_NE(block_, 0);
    nvar_ = rec::word(block_, rec::kNumVars);
    neq_ = rec::word(block_, rec::kNumEqns);
    nnz_ = rec::word(block_, rec::kNumNz);
    x_.assign(static_cast<std::size_t>(nvar_), 1.0);
    f_.assign(static_cast<std::size_t>(neq_), 99.0);
    bj_.assign(static_cast<std::size_t>(nnz_), 99.0);
    kesthost::eval_calls_clear();
  }
  void TearDown() override {
    if (block_ != 0) kesttest::destroy_block(block_);
    Utility::TearDown();
  }
  // One call; the mode as the routine left it.
  int64_t call(int64_t mode, int64_t& error) {
    int64_t ngroups = rec::word(block_, rec::kGroupCount), work_size = 0, flag = 0;
    nuv_utility_mdl(block_, nvar_, neq_, nnz_, x_.data(), f_.data(), bj_.data(),
                    rec::iarray(block_, rec::kRowPtr), rec::iarray(block_, rec::kNzVar), ngroups,
                    rec::iarray(block_, rec::kGroup), nullptr, work_size, &flag, mode, &error);
    return mode;
  }
  int64_t block_ = 0, nvar_ = 0, neq_ = 0, nnz_ = 0;
  std::vector<double> x_, f_, bj_;
};

TEST_F(UtilityModel, EmissionFactorsReachTheHostAndAreReleased) {
  // Fractions 0.25 methane, 0.75 carbon dioxide; CO2FACTOR 0.5.
  x_[11] = 0.5;
  x_[16] = 0.25;
  x_[17] = 0.75;
  int64_t error = 5;
  EXPECT_EQ(call(2, error), 2);
  EXPECT_EQ(error, 0);
  EXPECT_DOUBLE_EQ(f_[10], 0.25 * UPP_COMPEMFACT(1) + 0.75 * 1.0 - 0.5);
  EXPECT_NEAR(UPP_COMPEMFACT(1), 44.0095 / 16.043, 1e-3);
  const auto calls = kesthost::eval_calls();
  ASSERT_EQ(calls.size(), 1u);
  // n_c, n, option, basis, the two integers, word 64, then the channels.
  EXPECT_EQ(std::vector<int64_t>(calls[0].scalars.begin(), calls[0].scalars.begin() + 7),
            (std::vector<int64_t>{2, 2, 2, 2, 11, 12, 0}));
  EXPECT_EQ(calls[0].reals, (std::vector<double>{1.5, 2.5}));
  EXPECT_EQ(calls[0].arrays[3], &b0[DMS_IPOFF1[306]]);
  EXPECT_EQ(calls[0].arrays[4], &b0[DMS_IPOFF1[457]]);
  EXPECT_EQ(kesthost::allocr_live(), 0);
  EXPECT_EQ(call(7, error), 7);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(kesthost::eval_calls()[1].written, nnz_);
  EXPECT_EQ(kesthost::eval_calls()[1].scalars[5], 20);
  EXPECT_EQ(kesthost::allocr_live(), 0);
}

// One composition, a quarter methane and three quarters carbon dioxide by
// mass, given on each basis: the emission factor that balances EM_FACTOR
// is the mass basis's per mass of fuel, times the mixture's mole weight per
// mole, and that over its standard molar volume per standard volume. The
// block hands the host its basis and the components' mole weights and
// standard volumes; a wrong one leaves a residual.
TEST_F(UtilityModel, OneCompositionOnEveryBasisBalancesTheSameEmission) {
  const double* mw = &b0[DMS_IPOFF1[306]];
  const double* vol = &b0[DMS_IPOFF1[457]];
  const double w[2] = {0.25, 0.75};
  const double moles_per_mass = w[0] / mw[0] + w[1] / mw[1];
  const double x[2] = {w[0] / mw[0] / moles_per_mass, w[1] / mw[1] / moles_per_mass};
  const double molar_volume = x[0] * vol[0] + x[1] * vol[1];
  const double per_mass = w[0] * UPP_COMPEMFACT(1) + w[1] * UPP_COMPEMFACT(2);
  struct Case {
    int64_t basis;
    double fraction[2];
    double factor;
  };
  const Case cases[] = {
      {2, {w[0], w[1]}, per_mass},
      {1, {x[0], x[1]}, per_mass / moles_per_mass},
      {3, {x[0] * vol[0] / molar_volume, x[1] * vol[1] / molar_volume},
       per_mass / moles_per_mass / molar_volume},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.basis);
    make(c.basis);
    x_[11] = c.factor;
    x_[16] = c.fraction[0];
    x_[17] = c.fraction[1];
    int64_t error = 5;
    EXPECT_EQ(call(2, error), 2);
    EXPECT_EQ(error, 0);
    EXPECT_NEAR(f_[10], 0.0, 1e-12 * c.factor);
    EXPECT_EQ(kesthost::eval_calls().at(0).scalars[3], c.basis);
  }
}

TEST_F(UtilityModel, FailuresSetFlagOneAndModeMinusOne) {
  struct Case {
    const char* what;
    int64_t mode;
    bool allocation;
    std::size_t host_calls;
  };
  const Case cases[] = {{"residuals", 2, false, 1},
                        {"Jacobian", 7, false, 1},
                        {"no emission-factor storage", 2, true, 0},
                        {"no emission-factor storage, Jacobian", 7, true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    kesthost::eval_calls_clear();
    if (c.allocation)
      kesthost::allocr_fail_next(true);
    else
      kesthost::eval_fail_next(true);
    int64_t error = 0;
    EXPECT_EQ(call(c.mode, error), -1);
    EXPECT_EQ(error, 1);
    EXPECT_EQ(kesthost::eval_calls().size(), c.host_calls);
    EXPECT_EQ(kesthost::allocr_live(), 0);
  }
}

TEST_F(UtilityModel, ReportAndPreSolveDoNothing) {
  const int64_t reals = kesthost::store_live(kesthost::Store::Real);
  for (int64_t mode : {5, 10}) {
    int64_t error = 0;
    EXPECT_EQ(call(mode, error), mode);
    EXPECT_EQ(error, 0);
  }
  EXPECT_TRUE(kesthost::eval_calls().empty());
  EXPECT_EQ(kesthost::store_live(kesthost::Store::Real), reals);
  EXPECT_EQ(f_, std::vector<double>(static_cast<std::size_t>(neq_), 99.0));
}

TEST_F(UtilityModel, InitReportsOnlyWhetherAValueBaseIsThere) {
  double* values = rec::darray(block_, rec::kInit);
  std::fill_n(values, nvar_, 2.5);
  int64_t mode = 2, status = 7;
  nuv_utility_init(block_, mode, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(std::vector<double>(values, values + nvar_),
            std::vector<double>(static_cast<std::size_t>(nvar_), 2.5));
  const int64_t base = rec::word(block_, rec::kInit);
  rec::word(block_, rec::kInit) = 0;
  nuv_utility_init(block_, mode, status);
  EXPECT_EQ(status, 1);
  rec::word(block_, rec::kInit) = base;
  int64_t zero = 0;
  kesthost::history_clear();
  nuv_utility_destroy(zero);
  EXPECT_EQ(history(), "");
}

// Placed in a flowsheet: initialised, evaluated, reported and destroyed
// through the method table; a failure of each evaluation reaches the host.
TEST_F(Utility, FlowsheetRun) {
  ASSERT_TRUE(kesthost::components_use({"METHANE", "ETHANE", "PROPANE"}));
  UtilityArgs a = args({"HEATER", "REBOILER", "DRYER"}, 2);
  a.basis = 1;
  const int64_t b = a.create();
  ASSERT_NE(b, 0);
  const int64_t neq = rec::word(b, rec::kNumEqns), nnz = rec::word(b, rec::kNumNz);
  {
    kesthost::Flowsheet fs;
    fs.add(b);
    ASSERT_EQ(fs.place(), 0);
    EXPECT_EQ(fs.request_all(kesthost::Step::Initialize), 0);
    kesthost::eval_calls_clear();
    EXPECT_EQ(fs.request_all(kesthost::Step::Res), 0);
    EXPECT_EQ(fs.request_all(kesthost::Step::Jac), 0);
    EXPECT_EQ(fs.request_all(kesthost::Step::Report), 0);
    EXPECT_EQ(fs.request_all(kesthost::Step::PreSolve), 0);
    const auto calls = kesthost::eval_calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].name, "SARQ_UTILITYRES");
    EXPECT_EQ(calls[0].written, neq);
    EXPECT_EQ(calls[1].name, "SARQ_UTILITYJAC");
    EXPECT_EQ(calls[1].written, nnz);
    for (kesthost::Step s : {kesthost::Step::Res, kesthost::Step::Jac}) {
      kesthost::eval_fail_next(true);
      EXPECT_EQ(fs.request_all(s), 1);
    }
    fs.destroy_blocks();
  }
  expect_clean();
}

// The host's per-component tables follow the component list.
TEST_F(Utility, HostComponentTablesFollowTheList) {
  ASSERT_TRUE(kesthost::components_use({"CO2", "METHANE"}));
  EXPECT_EQ(b0[DMS_IPOFF1[306]], 44.010);
  EXPECT_EQ(b0[DMS_IPOFF1[306] + 1], 16.043);
  char text[65];
  DMS_INT2CS(&ib0[DMS_IPOFF4[1] + 2], text, 65);
  EXPECT_EQ(std::string(text, 26), "COMPONENT METHANE         ");
  EXPECT_EQ(UPP_COMPEMFACT(1), 1.0);
  EXPECT_EQ(UPP_COMPEMFACT(3), 0.0);
  int64_t handle = 0, offset = 0;
  DMS_ALLOCR(0, handle, offset, DMS_IPOFF1);
  EXPECT_NE(handle, 0);
  EXPECT_EQ(kesthost::allocr_live(), 1);
  DMS_ATFREE(handle);
  DMS_ATFREE(handle);
  EXPECT_EQ(kesthost::allocr_live(), 0);
  expect_clean();
}

}  // namespace
