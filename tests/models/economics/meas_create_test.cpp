// Measurement blocks: the structure the builder makes, the host sizing it is
// checked against, creation failures, the model routine, the starting values
// and the release.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "host/kesthost_test.h"
#include "host/tavsolv.h"
#include "host/wikest.h"
#include "kestlink/kestblk.h"
#include "kestlink/record.h"
#include "kesttext/fixed_text.h"
#include "models/common/common.h"
#include "models/economics/meas.h"
#include "support/allocation_sweep.h"
#include "support/destroy_block.h"
#include "support/english_units.h"
#include "support/meas_block.h"

namespace {

namespace rec = kest::rec;
using kesttest::LyxView;

const std::string kHead = "MODEL TYPE = MEASUREMENT\n";

class MeasCreate : public kesttest::MeasHostTest {
 protected:
  void TearDown() override {
    kesthost::meas_nmz_offset(0, 0);
    kesttest::MeasHostTest::TearDown();
  }
  // Names as the host reads them (63 characters), trimmed.
  static std::vector<std::string> host_names(int64_t b) {
    std::vector<std::string> out;
    for (int64_t v = 1; v <= rec::word(b, rec::kNumVars); ++v)
      out.push_back(kest::text::str(rec::carray(b, rec::kVarNames) + 65 * (v - 1), 63));
    return out;
  }
  static std::string letters(int64_t b, int word) {
    return std::string(rec::carray(b, word), static_cast<std::size_t>(rec::word(b, rec::kNumVars)));
  }
  static std::vector<int64_t> ports(int64_t b) {
    const int64_t* p = rec::iarray(b, rec::kPort);
    return std::vector<int64_t>(p, p + rec::word(b, rec::kNumVars));
  }
};

// One measurement, one source, multiplier on: the worked structure, with the
// plant value's bias entry marked.
TEST_F(MeasCreate, OneMeasurementOneSource) {
  kesthost::nz_log_clear();
  const int64_t b = make("FLOW", kHead + "NUMBER OF MEASUREMENTS = 1\nDESCRIPTION = Flow\n");
  ASSERT_NE(b, 0) << err();
  EXPECT_EQ(rec::word(b, rec::kModel), 9);
  EXPECT_EQ(host_names(b),
            (std::vector<std::string>{"FLOW_MEAS", "FLOW_CALC", "FLOW_BIAS", "FLOW_MULT"}));
  // The plant value's name ends in a marker at its last character.
  const std::string first(rec::carray(b, rec::kVarNames), 65);
  EXPECT_EQ(first, kest::text::fit("FLOW_MEAS", 64) + "*");
  EXPECT_EQ(std::string(rec::carray(b, rec::kVarNames) + 65, 65),
            kest::text::fit("FLOW_CALC", 65));
  EXPECT_EQ(letters(b, rec::kSpec), "ONPN");
  EXPECT_EQ(letters(b, rec::kClass), "RSSS");
  EXPECT_EQ(ports(b), (std::vector<int64_t>{2, 1, 3, 4}));
  EXPECT_EQ(LyxView{b}.eqn_names(), (std::vector<std::string>{"FLOW BIAS CALCULATION"}));
  EXPECT_EQ(LyxView{b}.nonzeroes(),
            (std::vector<std::pair<int64_t, int64_t>>{{1, 1}, {1, 2}, {1, 3}, {1, 4}}));
  std::vector<int64_t> marks;
  for (const auto& e : kesthost::nz_log())
    if (e.origin == "SARQ_NEXT_NZ") marks.push_back(e.a2);
  EXPECT_EQ(marks, (std::vector<int64_t>{0, 0, -1, 0}));
  kesttest::destroy_block(b);
}

// Structures of several measurements and sources, by name, letters, ports
// and pattern.
TEST_F(MeasCreate, StructureByCase) {
  struct Case {
    const char* model;
    std::string text;
    std::vector<std::string> names;
    std::string spec;
    std::vector<int64_t> ports;
    std::vector<std::string> equations;
    std::vector<std::pair<int64_t, int64_t>> nz;
  };
  const Case cases[] = {
      {"TWO",
       "NUMBER OF MEASUREMENTS = 2\nMULTIPLIER PARAMETER = NO\nDESCRIPTION (2) = Steam\n",
       {"MEASUREMENT_1_MEAS", "MEASUREMENT_1_CALC", "MEASUREMENT_1_BIAS", "STEAM_MEAS",
        "STEAM_CALC", "STEAM_BIAS"},
       "ONPONP",
       {0, 1, 0, 0, 2, 0},
       {"MEASUREMENT 1 BIAS CALCULATION", "STEAM BIAS CALCULATION"},
       {{1, 1}, {1, 2}, {1, 3}, {2, 4}, {2, 5}, {2, 6}}},
      // Two sources with tagnames: the selector first, plant values named
      // from each source's tagname, only the calculated values with ports.
      {"TAGS",
       "NUMBER OF MEASUREMENTS = 2\nNUMBER OF DATA SOURCES = 2\nMULTIPLIER PARAMETER = NO\n"
       "TAGNAME (1,1) = FC101\nTAGNAME (1,2) = FI101\nTAGNAME (2,1) = FC202\n"
       "TAGNAME (2,2) = FI202\n",
       {"DATA_SOURCE", "FC101_MEAS_1", "FI101_MEAS_2", "FC101_CALC", "FC101_BIAS",
        "FC202_MEAS_1", "FI202_MEAS_2", "FC202_CALC", "FC202_BIAS"},
       "NNNBNNNBN",
       {0, 0, 0, 1, 0, 0, 0, 2, 0},
       {"FC101 BIAS CALCULATION", "FC202 BIAS CALCULATION"},
       {{1, 2}, {1, 3}, {1, 4}, {1, 5}, {2, 6}, {2, 7}, {2, 8}, {2, 9}}},
      // One measurement: the description names it, not the tagname.
      {"ONETAG", "DESCRIPTION = Level\nTAGNAME = LI7\n",
       {"LEVEL_MEAS", "LEVEL_CALC", "LEVEL_BIAS", "LEVEL_MULT"},
       "ONPN",
       {2, 1, 3, 4},
       {"LEVEL BIAS CALCULATION"},
       {{1, 1}, {1, 2}, {1, 3}, {1, 4}}},
      // Squared error: a weight and an error, and an equation of S + 3
      // entries; the plant-calculated value adds a variable and an equation.
      {"KINDS",
       "DESCRIPTION = Temp\nWEIGHTED ERROR = Squared\nPLANT CALCULATED VALUE = YES\n",
       {"TEMP_MEAS", "TEMP_PLANT", "TEMP_CALC", "TEMP_BIAS", "TEMP_MULT", "TEMP_WEIGHT",
        "TEMP_ERROR"},
       "OBNPNNB",
       {2, 0, 1, 3, 4, 0, 0},
       {"TEMP BIAS CALCULATION", "TEMP PLANT CALCULATION", "TEMP SQUARED ERROR"},
       {{1, 1}, {1, 3}, {1, 4}, {1, 5}, {2, 2}, {2, 3}, {3, 1}, {3, 3}, {3, 6}, {3, 7}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    const int64_t b = make(c.model, kHead + c.text);
    ASSERT_NE(b, 0) << err();
    EXPECT_EQ(host_names(b), c.names);
    EXPECT_EQ(letters(b, rec::kSpec), c.spec);
    EXPECT_EQ(ports(b), c.ports);
    EXPECT_EQ(LyxView{b}.phys_types(), std::vector<int64_t>(c.names.size(), 0));
    EXPECT_EQ(LyxView{b}.eqn_names(), c.equations);
    EXPECT_EQ(LyxView{b}.nonzeroes(), c.nz);
    kesttest::destroy_block(b);
  }
}

// Port codes are measurement numbers only up to 99: the bridge makes no
// port of a larger code, so the calculated values from 100 on carry none.
TEST_F(MeasCreate, NoPortCodeBeyondNinetyNine) {
  const int64_t b = make("MANY", kHead + "NUMBER OF MEASUREMENTS = 101\n"
                                         "MULTIPLIER PARAMETER = NO\n");
  ASSERT_NE(b, 0) << err();
  // Three variables a measurement: the calculated value is the second.
  const std::vector<int64_t> p = ports(b);
  ASSERT_EQ(p.size(), 303u);
  EXPECT_EQ(p[3 * 98 + 1], 99);
  EXPECT_EQ(p[3 * 99 + 1], 0);
  EXPECT_EQ(p[3 * 100 + 1], 0);
  EXPECT_EQ(std::count_if(p.begin(), p.end(), [](int64_t c) { return c != 0; }), 99);
  kesttest::destroy_block(b);
}

// The host's sizing from the equation list against the builder, over a table
// of measurements, sources, flags and error kinds: the builder, given arrays
// of exactly the sized counts, makes no error.
TEST_F(MeasCreate, HostSizingAgreesWithTheBuilder) {
  struct Case {
    int64_t m, s, h, p;
    std::vector<int64_t> kinds;
    int64_t nvar, neq, nnz;  // by hand from the equation list
  };
  const Case cases[] = {
      {1, 1, 1, 0, {0}, 4, 1, 4},
      {1, 1, 0, 0, {0}, 3, 1, 3},
      {2, 1, 1, 1, {1, 0}, (1 + 1 + 2 + 1 + 2) + (1 + 1 + 2 + 1), (1 + 1 + 1) + (1 + 1),
       (1 + 2 + 1 + 2 + 4) + (1 + 2 + 1 + 2)},
      {3, 2, 0, 0, {2, 0, 1}, 1 + 3 * 4 + 4, 3 + 2, 3 * 4 + 2 * 5},
      {2, 3, 1, 1, {0, 0}, 1 + 2 * 7, 4, 2 * 8},
  };
  const int64_t unit = SARQ_INT("err", 3);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.m << " x " << c.s << " h " << c.h << " p " << c.p);
    int64_t nvar = 0, neq = 0, nnz = 0;
    SARQ_MEASNMZ(c.m, c.s, c.h, c.p, c.kinds.data(), nvar, neq, nnz);
    EXPECT_EQ(nvar, c.nvar);
    EXPECT_EQ(neq, c.neq);
    EXPECT_EQ(nnz, c.nnz);
    const auto n = static_cast<std::size_t>(nvar);
    std::vector<double> values(n), lower(n), upper(n), aux(n);
    std::vector<int64_t> nz_vars(static_cast<std::size_t>(nnz) + 1),
        nz_eqns(static_cast<std::size_t>(nnz) + 1), port(n), types(n);
    std::string names(65 * n, ' '), eqns(65 * static_cast<std::size_t>(neq), ' '), cls(n, ' '),
        spec(n, ' '), qual(n, ' ');
    const std::size_t cells = static_cast<std::size_t>(16 * c.m * c.s);
    std::string desc(cells, ' '), tags(cells, ' '), units(16 * static_cast<std::size_t>(c.m), ' ');
    int64_t errors = 0;
    kesthost::unit_clear(unit);
    nuv_meas_build(nullptr, nullptr, nullptr, c.m, c.s, c.h, c.p, c.kinds.data(), units.data(),
                   units.data(), desc.data(), tags.data(), nullptr, nvar, neq, nnz,
                   values.data(), lower.data(), upper.data(), aux.data(), nz_vars.data(),
                   nz_eqns.data(), names.data(), eqns.data(), cls.data(), spec.data(),
                   port.data(), qual.data(), types.data(), unit, unit, errors, 48, 32, 80, 16, 16,
                   16, 16, 65, 65, 1, 1, 1);
    EXPECT_EQ(errors, 0) << kesthost::unit_text(unit);
  }
}

// A sizing one short: the mismatch box showing the sized variables twice,
// and no block.
TEST_F(MeasCreate, SizingOneShortGivesTheBoxAndNoBlock) {
  const auto pair = [](const char* label, int64_t m, int64_t e) {
    return std::string("             ") + label + kest::text::int_field(m, 7) + " should be " +
           kest::text::int_field(e, 7) + "\n";
  };
  struct Case {
    const char* what;
    int64_t eqns, nz;
    std::string eq_line, nz_line;
  };
  const Case cases[] = {
      {"non-zeroes", 0, -1, pair("Equations = ", 1, 1), pair("Nonzeros  = ", 4, 3)},
      {"equations", -1, 0, pair("Equations = ", 1, 0), pair("Nonzeros  = ", 4, 4)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    kesthost::config_err_clear();
    kesthost::history_clear();
    kesthost::meas_nmz_offset(c.eqns, c.nz);
    EXPECT_EQ(make("SHORT", kHead + "DESCRIPTION = Flow\n"), 0);
    kesthost::meas_nmz_offset(0, 0);
    const std::string box = "\n     +---------------------- ERROR ---------------------+\n\n"
                            "       Sparsity generated does not match the calculated  \n"
                            "       sizes:                                   \n\n" +
                            pair("Variables = ", 4, 4) + c.eq_line + c.nz_line +
                            "\n       Action : Contact Morvane for assistance. \n\n"
                            "     +--------------------------------------------------+\n";
    EXPECT_NE(kesthost::unit_text(SARQ_INT("ERR", 3)).find(box), std::string::npos)
        << kesthost::unit_text(SARQ_INT("ERR", 3));
    EXPECT_EQ(kesthost::store_live_total(), live_);
    EXPECT_EQ(kesthost::blocks_live(), blocks_);
  }
}

// Every allocation of the creation failed in turn, the ports' included: no
// block, nothing left, the unit set as before (checked by the creation
// helper) and the lines of the step that failed.
TEST_F(MeasCreate, EveryAllocationFailedInTurnLeavesNothing) {
  const std::string text = kHead + "NUMBER OF MEASUREMENTS = 2\nNUMBER OF DATA SOURCES = 2\n"
                                   "TAGNAME (1,2) = FI1\nWEIGHTED ERROR (2) = YES\n";
  bool read_seen = false, ports_seen = false;
  const int64_t k = kesttest::sweep_allocation_failures(
      [&] { return make("ALLOC", text); }, 299, [&](int64_t) {
        const std::string h = messages();
        if (h == "!! nuv_meas_create_cfg:\n   Error while reading the CFG file.\n") read_seen = true;
        if (h.find("!! nuv_meas_base_create:\n   Error while creating ports.\n") != std::string::npos)
          ports_seen = true;
      });
  EXPECT_LT(k, 300);
  EXPECT_GT(k, 20);
  EXPECT_TRUE(read_seen);
  EXPECT_TRUE(ports_seen);
}

TEST_F(MeasCreate, RecordZone) {
  const int64_t b = make("ZONE", kHead + "TITLE = Flows\nNUMBER OF MEASUREMENTS = 2\n"
                                         "NUMBER OF DATA SOURCES = 2\nTAGNAME (2,2) = T22\n"
                                         "MULTIPLIER PARAMETER = NO\n");
  ASSERT_NE(b, 0) << err();
  EXPECT_EQ(rec::word(b, kest::meas::kCapacity), 4);
  EXPECT_EQ(rec::word(b, kest::meas::kCount), 2);
  EXPECT_EQ(rec::word(b, 66), 0);
  EXPECT_EQ(rec::word(b, kest::meas::kSources), 2);
  EXPECT_EQ(rec::word(b, kest::meas::kMultiplier), 0);
  EXPECT_EQ(rec::word(b, kest::meas::kPlantCalc), 0);
  // Source 1 of each measurement, the blank source-1 tagname taken from
  // source 2.
  EXPECT_EQ(LyxView{b}.zone_text(kest::meas::kTagnames, 32), std::string(16, ' ') + "T22" +
                                                                 std::string(13, ' '));
  EXPECT_EQ(LyxView{b}.zone_text(kest::meas::kTitleCopy, 5), "Flows");
  kesttest::destroy_block(b);
}

TEST_F(MeasCreate, DestroyOfBlockZeroDoesNothing) {
  int64_t zero = 0;
  nuv_meas_destroy(zero);
  EXPECT_EQ(history(), "");
}

// Starting values by case; x holds values from position 1. At the starting
// values the host's bias equation balances (plant = multiplier (A calc + B)
// + bias, or the units' conversion) wherever the calculated value could be
// converted: its residual is 0 but where a zero factor A left the plant
// value standing.
TEST_F(MeasCreate, StartingValues) {
  struct Case {
    const char* model;
    std::string text;
    std::vector<double> x;
    double first_residual = 0.0;
  };
  double kgh = 0.0;  // 1 LB/H in KG/H by the host's units
  int64_t from = 0, to = 0, status = 0;
  SARQ_EUC("LB/H", "KG/H", from, to, 1.0, kgh, status, 4, 4);
  ASSERT_EQ(status, 0);
  // 1 F in C, by the definition of the two scales.
  const double celsius = (1.0 - 32.0) / 1.8;
  const Case cases[] = {
      {"FACTORS", "DESCRIPTION = F\nCONVERSION FACTOR A = 2\nCONVERSION FACTOR B = 1\n",
       {1.0, 0.0, 0.0, 1.0}},
      {"UNITS", "DESCRIPTION = F\nPLANT UNITS = LB/H\nMODEL UNITS = KG/H\n", {1.0, kgh, 0.0, 1.0}},
      // Units with an offset, and the same relation given as factors: one
      // model value.
      {"FTOC", "DESCRIPTION = T\nPLANT UNITS = F\nMODEL UNITS = C\n", {1.0, celsius, 0.0, 1.0}},
      {"FTOCAB", "DESCRIPTION = T\nCONVERSION FACTOR A = 1.8\nCONVERSION FACTOR B = 32\n",
       {1.0, celsius, 0.0, 1.0}},
      // A zero factor does not divide: the plant value stands, and the bias
      // equation shows the plant value against B.
      {"ZEROA", "DESCRIPTION = F\nCONVERSION FACTOR A = 0\nCONVERSION FACTOR B = 3\n",
       {1.0, 1.0, 0.0, 1.0}, 1.0 - 3.0},
      // No count statement: one measurement, a factor of 1 from the preset.
      {"NOCOUNT", "DESCRIPTION = F\nCONVERSION FACTOR B = 0.5\n", {1.0, 0.5, 0.0, 1.0}},
      {"SOURCES",
       "NUMBER OF DATA SOURCES = 2\nPLANT CALCULATED VALUE = YES\nMULTIPLIER PARAMETER = NO\n"
       "WEIGHTED ERROR = YES\n",
       {1.0, 1.0, 1.0, 1.0, 1.0, 0.0, 1.0, 0.0}},
  };
  // The units are the file's own: made and started under the English unit
  // set, the block starts at the same values.
  for (bool english : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.model << (english ? " English" : ""));
      std::optional<kesttest::EnglishUnits> units;
      if (english) units.emplace();
      const int64_t b = make(c.model, kHead + c.text);
      ASSERT_NE(b, 0) << err();
      const auto n = static_cast<std::size_t>(rec::word(b, rec::kNumVars));
      ASSERT_EQ(n, c.x.size());
      double* values = rec::darray(b, rec::kInit);
      std::fill(values, values + n, -7.0);
      int64_t block = b, mode = 3, error = 9;
      nuv_meas_init(block, mode, error);
      EXPECT_EQ(error, 0);
      for (std::size_t k = 0; k < n; ++k)
        EXPECT_NEAR(values[k], c.x[k], 1e-12 * std::max(1.0, std::fabs(c.x[k])))
            << "position " << k + 1;
      int64_t nvar = rec::word(b, rec::kNumVars), neq = rec::word(b, rec::kNumEqns),
              nnz = rec::word(b, rec::kNumNz), groups = 0, work_size = 0, flag = 0;
      std::vector<double> f(static_cast<std::size_t>(neq), 99.0);
      mode = 2;
      nuv_meas_mdl(block, nvar, neq, nnz, values, f.data(), nullptr, nullptr, nullptr, groups,
                   nullptr, nullptr, work_size, &flag, mode, &error);
      ASSERT_EQ(error, 0);
      std::vector<double> want(f.size(), 0.0);
      want[0] = c.first_residual;
      for (std::size_t e = 0; e < f.size(); ++e)
        EXPECT_NEAR(f[e], want[e], 1e-12) << "equation " << e + 1;
      kesttest::destroy_block(b);
    }
  }
}

TEST_F(MeasCreate, InitWithoutValueBaseIsAnError) {
  const int64_t b = make("NOBASE", kHead + "DESCRIPTION = F\n");
  ASSERT_NE(b, 0);
  const int64_t base = rec::word(b, rec::kInit);
  rec::word(b, rec::kInit) = 0;
  int64_t block = b, mode = 0, error = 0;
  nuv_meas_init(block, mode, error);
  EXPECT_EQ(error, 1);
  rec::word(b, rec::kInit) = base;
  kesttest::destroy_block(b);
}

// The model routine on a block of two measurements and two sources.
class MeasModel : public MeasCreate {
 protected:
  void SetUp() override {
    MeasCreate::SetUp();
    block_ = make("MODEL", kHead + "NUMBER OF MEASUREMENTS = 2\nNUMBER OF DATA SOURCES = 2\n"
                                   "WEIGHTED ERROR (2) = YES\nCONVERSION FACTOR A (1) = 2\n"
                                   "CONVERSION FACTOR B (1) = 1\n");
    ASSERT_NE(block_, 0) << err();
    nvar_ = rec::word(block_, rec::kNumVars);
    neq_ = rec::word(block_, rec::kNumEqns);
    nnz_ = rec::word(block_, rec::kNumNz);
    // Selector 2; measurement 1: plants 10, 11, calc 4, bias 0.5, mult 2;
    // measurement 2: plants 5, 6, calc 7, bias 1, mult 1, weight 3, error 2.
    x_ = {2, 10, 11, 4, 0.5, 2, 5, 6, 7, 1, 1, 3, 2};
    f_.assign(static_cast<std::size_t>(neq_), -9.0);
    bj_.assign(static_cast<std::size_t>(nnz_), -9.0);
    kesthost::eval_calls_clear();
  }
  void TearDown() override {
    if (block_ != 0) kesttest::destroy_block(block_);
    MeasCreate::TearDown();
  }
  int64_t call(int64_t mode, int64_t& error) {
    int64_t b = block_, groups = rec::word(block_, rec::kGroupCount), work_size = 4, flag = -5;
    double work[4] = {};
    nuv_meas_mdl(b, nvar_, neq_, nnz_, x_.data(), f_.data(), bj_.data(),
                 rec::iarray(block_, rec::kRowPtr), rec::iarray(block_, rec::kNzVar), groups,
                 rec::iarray(block_, rec::kGroup), work, work_size, &flag, mode, &error);
    flag_ = flag;
    return mode;
  }
  int64_t block_ = 0, nvar_ = 0, neq_ = 0, nnz_ = 0, flag_ = 0;
  std::vector<double> x_, f_, bj_;
};

TEST_F(MeasModel, ResidualsAndJacobianThroughTheHost) {
  ASSERT_EQ(nvar_, 13);
  ASSERT_EQ(neq_, 3);
  int64_t error = 4;
  EXPECT_EQ(call(2, error), 2);
  EXPECT_EQ(error, 0);
  // Source 2 selected: 11 - 2 (2 * 4 + 1) - 0.5; 6 - 1 * 7 - 1; 2 - 3 (6 - 7).
  EXPECT_EQ(f_, (std::vector<double>{11 - 2 * 9 - 0.5, 6 - 7 - 1, 2 - 3 * (6 - 7)}));
  EXPECT_EQ(flag_, rec::ielem(rec::word(block_, rec::kOptions), 5));
  error = 4;
  EXPECT_EQ(call(7, error), 7);
  EXPECT_EQ(error, 0);
  const auto calls = kesthost::eval_calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].name, "SARQ_MEASRES");
  EXPECT_EQ(calls[0].written, 3);
  // M, S, h, p.
  EXPECT_EQ(std::vector<int64_t>(calls[0].scalars.begin(), calls[0].scalars.begin() + 4),
            (std::vector<int64_t>{2, 2, 1, 0}));
  EXPECT_EQ(calls[1].name, "SARQ_MEASJAC");
  // nvar, neq, groups, the work flag (0), work size.
  EXPECT_EQ(std::vector<int64_t>(calls[1].scalars.begin(), calls[1].scalars.begin() + 5),
            (std::vector<int64_t>{13, 3, rec::word(block_, rec::kGroupCount), 0, 4}));
  EXPECT_EQ(calls[1].written, nnz_);
  // Row 1 by variable: plant 1 unselected 0, plant 2 1, calc -mult A, bias -1,
  // mult -(A calc + B).
  const int64_t* rows = rec::iarray(block_, rec::kRowPtr);
  const int64_t* cols = rec::iarray(block_, rec::kNzVar);
  std::vector<double> row1(14, 99.0);
  for (int64_t k = rows[0]; k < rows[1]; ++k) row1[static_cast<std::size_t>(cols[k - 1])] = bj_[static_cast<std::size_t>(k - 1)];
  EXPECT_EQ(std::vector<double>(row1.begin() + 2, row1.begin() + 7),
            (std::vector<double>{0, 1, -4, -1, -9}));
}

TEST_F(MeasModel, FailedResidualOrJacobianSetsFlagOneAndModeMinusOne) {
  for (int64_t mode : {2, 7}) {
    SCOPED_TRACE(mode);
    kesthost::eval_fail_next(true);
    int64_t error = 0;
    EXPECT_EQ(call(mode, error), -1);
    EXPECT_EQ(error, 1);
  }
  EXPECT_EQ(f_, std::vector<double>(3, -9.0));
}

TEST_F(MeasModel, ReportKeepsTheIncomingFlagAndOtherModesDoNothing) {
  int64_t report = 0, mu1 = 0, mu2 = 0;
  nuv_get_luns(report, mu1, mu2);
  kesthost::unit_clear(report);
  int64_t error = 5;
  EXPECT_EQ(call(5, error), 5);
  EXPECT_EQ(error, 5);
  const std::string text = kesthost::unit_text(report);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 13);
  // A failing report: only the flag tells.
  kesthost::eval_fail_next(true);
  error = 0;
  EXPECT_EQ(call(5, error), 5);
  EXPECT_EQ(error, 1);
  for (int64_t mode : {10, 0, 3}) {
    error = 6;
    EXPECT_EQ(call(mode, error), mode);
    EXPECT_EQ(error, 6);
  }
  const auto calls = kesthost::eval_calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].name, "SARQ_MEASRPT");
  EXPECT_EQ(calls[0].scalars.back(), 5);  // the flag the report received
}

}  // namespace
