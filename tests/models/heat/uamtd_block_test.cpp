// The UA-times-MTD block's life: creation from a file and by host code (the
// record, the model zone, failures at every allocation, grouping), the
// registration group, the model routine and the initial values.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "host/kesthost_test.h"
#include "host/quodms.h"
#include "host/tavsolv.h"
#include "host/wikest.h"
#include "kestlink/kestblk.h"
#include "kestlink/record.h"
#include "models/heat/uamtd.h"
#include "support/allocation_sweep.h"
#include "support/block_vars.h"
#include "support/destroy_block.h"
#include "uamtd_fixture.h"

extern "C" void NUV_UAMTD_REG_MTHDS_F(const int64_t& block);
extern "C" void nuv_uamtd_reg_mthds(int64_t block);
extern "C" int64_t nuv_uamtd_create_c(char* dir, char* model, int64_t value);

namespace {

namespace rec = kest::rec;
namespace u = kest::uamtd;
using kesthost::Store;
using uamtdtest::ExportArgs;

class UamtdBlock : public uamtdtest::UamtdTest {};

int64_t size_of(Store s, int64_t offset) { return kesthost::store_allocation_size(s, offset); }

const char* kRadiant =
    "MODEL TYPE = UAMTD\nTITLE = Radiant section\nHEAT TRANSFER METHOD = RADIANT\n"
    "OPTION 30 = 1\nOPTION TEXT = FIRED\nKETTLE BUNDLE = YES\nMEASURED LEVELS = 2\n";

// A radiant file with option word 30: 26/12/40, model 12, a 74-word record,
// the items and copies in the model zone (the bundle items stored though the
// layout has no bundle), callbacks, grouping, ports and directory.
TEST_F(UamtdBlock, FileCreationFillsTheRecord) {
  const int64_t b = create("RAD", kRadiant);
  ASSERT_NE(b, 0) << history() << err();
  EXPECT_EQ(size_of(Store::Int, b), 74);
  EXPECT_EQ(rec::word(b, rec::kModel), 12);
  EXPECT_EQ(rec::word(b, rec::kNumVars), 26);
  EXPECT_EQ(rec::word(b, rec::kNumEqns), 12);
  EXPECT_EQ(rec::word(b, rec::kNumNz), 40);
  EXPECT_EQ(rec::word(b, u::kFlowDir), 1);
  EXPECT_EQ(rec::word(b, u::kMethod), 2);
  EXPECT_EQ(rec::word(b, u::kBundleFlag), 1);
  EXPECT_EQ(rec::word(b, u::kBundleOpt), 0);
  EXPECT_EQ(rec::word(b, u::kAreaMode), 0);
  EXPECT_EQ(rec::word(b, u::kDimKind), 1);
  EXPECT_EQ(rec::word(b, u::kLevels), 2);
  ASSERT_EQ(size_of(Store::Real, rec::word(b, u::kUaFactor)), 1);
  ASSERT_EQ(size_of(Store::Real, rec::word(b, u::kRadFactor)), 1);
  EXPECT_NEAR(rec::delem(rec::word(b, u::kUaFactor), 1), 1e-6, 1e-15);
  ASSERT_EQ(size_of(Store::Int, rec::word(b, u::kOptionsCopy)), 100);
  EXPECT_EQ(rec::ielem(rec::word(b, u::kOptionsCopy), 30), 1);
  ASSERT_EQ(size_of(Store::Char, rec::word(b, u::kGeneralText)), 8);
  EXPECT_EQ(std::string(rec::carray(b, u::kGeneralText), 8), "FIRED   ");
  EXPECT_EQ(std::string(rec::carray(b, rec::kTitle), 15), "Radiant section");
  EXPECT_NE(rec::word(b, rec::kInitCb), 0);
  EXPECT_NE(rec::word(b, rec::kModelCb), 0);
  EXPECT_NE(rec::word(b, rec::kRowPtr), 0);
  EXPECT_NE(rec::word(b, rec::kDir), 0);
  EXPECT_EQ(err(), "");
  kesttest::destroy_block(b);
}

// The export: a record of max(74, nslots) words, no directory stored.
TEST_F(UamtdBlock, ExportRecordSize) {
  for (auto [slots, words] : {std::pair<int64_t, int64_t>{60, 74}, {100, 100}}) {
    ExportArgs a;
    a.nslots = slots;
    a.directory = "/some/where/";
    const int64_t b = create_export(a);
    ASSERT_NE(b, 0);
    EXPECT_EQ(size_of(Store::Int, b), words);
    EXPECT_EQ(rec::word(b, rec::kDir), 0);
    kesttest::destroy_block(b);
  }
}

// A failed read: two history lines, no record, units restored (the fixture's
// creation checks them).
TEST_F(UamtdBlock, FailedReadMakesNoRecord) {
  EXPECT_EQ(create("BAD", "MODEL TYPE = HTXCH\n"), 0);
  EXPECT_NE(history().find("!! nuv_uamtd_create_cfg:\n   Error while reading the CFG file.\n"),
            std::string::npos);
  EXPECT_EQ(kesthost::blocks_live(), blocks_);
  EXPECT_EQ(kesthost::store_live_total(), live_);
}

// Every allocation of both routes is made to fail in turn (the shared
// sweep): no block, no live allocation, port or open unit, the units back
// each time; a port failure says so. Kettle bundles and others.
TEST_F(UamtdBlock, EveryAllocationFailureLeavesNothing) {
  const char* kettle = "KETTLE BUNDLE = YES\nBUNDLE AREA MODE = 1\nMEASURED LEVELS = 3\n";
  ExportArgs plain, kettle_args;
  kettle_args.bundle_flag = 1;
  kettle_args.area_mode = 1;
  kettle_args.nlevels = 3;
  const std::vector<int64_t> rounds = kesttest::sweep_routes(
      {{"file, radiant", {}, [&] { return create("RAD", kRadiant); }},
       {"file, kettle", {}, [&] { return create("KETTLE", kettle); }},
       {"host code, plain", {}, [&] { return create_export(plain); }},
       {"host code, kettle", {}, [&] { return create_export(kettle_args); }}},
      199, "!! nuv_uamtd_base_create:\n   Error while creating ports.\n");
  for (int64_t k : rounds) EXPECT_GT(k, 10);
}

// A grouping failure: no block, nothing left, no lines of the creation's own.
TEST_F(UamtdBlock, GroupingFailureLeavesNothing) {
  kesthost::group_fail_after_reorder(true);
  EXPECT_EQ(create("PLAIN", "MODEL TYPE = UAMTD\n"), 0);
  EXPECT_EQ(kesthost::store_live_total(), live_);
  EXPECT_EQ(kesthost::blocks_live(), blocks_);
  EXPECT_EQ(history().find("nuv_uamtd"), std::string::npos) << history();
}

// The registration group: block 0 refused with its line; without a method
// table the callbacks are still installed; the create wrapper puts both
// texts' terminators back.
TEST_F(UamtdBlock, RegistrationGroupEdges) {
  NUV_UAMTD_REG_MTHDS_F(0);
  nuv_uamtd_reg_mthds(0);
  EXPECT_EQ(history(), "!! nuv_uamtd_reg_mthds: Invalid block pointer\n"
                       "!! nuv_uamtd_reg_mthds: Invalid block pointer\n");

  // Without a method table the two callback words are still written.
  kesthost::set_method_table_absent(true);
  const int64_t b = create("PLAIN", "MODEL TYPE = UAMTD\n");
  kesthost::set_method_table_absent(false);
  ASSERT_NE(b, 0);
  EXPECT_EQ(rec::word(b, rec::kMethods), 0);
  EXPECT_NE(rec::word(b, rec::kInitCb), 0);
  EXPECT_NE(rec::word(b, rec::kModelCb), 0);
  int64_t block = b;
  nuv_uamtd_destroy(block);
  char dir[48], model[32];
  std::memset(dir, 'D', sizeof dir);
  std::memset(model, 'M', sizeof model);
  const std::string d = tree_.dir();
  ASSERT_LT(d.size(), sizeof dir);
  std::memcpy(dir, d.c_str(), d.size() + 1);
  std::memcpy(model, "MISSING", 8);
  EXPECT_EQ(nuv_uamtd_create_c(dir, model, 4), 0);
  EXPECT_EQ(std::string(dir), d);
  EXPECT_STREQ(model, "MISSING");
  int64_t zero = 0;
  nuv_uamtd_destroy(zero);
}

// ---- model routine ---------------------------------------------------------

struct Call {
  std::vector<double> x, f, jac, work;
  int64_t flag = -5, error = -5;
};

int64_t run_mode(int64_t block, int64_t mode, Call& c) {
  int64_t nvar = rec::word(block, rec::kNumVars), neqn = rec::word(block, rec::kNumEqns),
          nnz = rec::word(block, rec::kNumNz);
  c.x.assign(static_cast<std::size_t>(nvar), 1.0);
  c.f.assign(static_cast<std::size_t>(neqn), 0.0);
  c.jac.assign(static_cast<std::size_t>(nnz) + 1, 0.0);
  c.work.assign(64, 0.0);
  int64_t ngroups = rec::word(block, 41), work_size = 64;
  nuv_uamtd_mdl(block, nvar, neqn, nnz, c.x.data(), c.f.data(), c.jac.data(),
                rec::iarray(block, rec::kRowPtr), rec::iarray(block, rec::kColPtr), ngroups,
                rec::iarray(block, 42), c.work.data(), work_size, &c.flag, mode, &c.error);
  return mode;
}

// Residuals and Jacobian reach the host with the block's items; a failure
// gives mode -1 and error flag 1; mode 10 evaluates nothing.
TEST_F(UamtdBlock, ModelRoutineForwardsAndFails) {
  ExportArgs a;
  a.bundle_flag = 1;
  a.nlevels = 3;
  a.area_mode = 2;
  a.dim_kind = 2;
  a.bundle_opt = 6;
  a.flow_dir = 2;
  a.options[4] = 3;
  const int64_t b = create_export(a);
  ASSERT_NE(b, 0);

  Call c;
  kesthost::eval_calls_clear();
  EXPECT_EQ(run_mode(b, 2, c), 2);
  EXPECT_EQ(c.error, 0);
  EXPECT_EQ(c.flag, 3);
  ASSERT_EQ(kesthost::eval_calls().size(), 1u);
  const kesthost::EvalCall res = kesthost::eval_calls()[0];
  EXPECT_EQ(res.name, "SARQ_UAMTDRES");
  EXPECT_EQ(std::vector<int64_t>(res.scalars.begin(), res.scalars.begin() + 7),
            (std::vector<int64_t>{2, 1, 1, 6, 2, 2, 3}));
  EXPECT_EQ(res.written, rec::word(b, rec::kNumEqns));

  EXPECT_EQ(run_mode(b, 7, c), 7);
  EXPECT_EQ(c.error, 0);
  EXPECT_EQ(kesthost::eval_calls().back().name, "SARQ_UAMTDJAC");

  for (int64_t mode : {2, 7}) {
    SCOPED_TRACE(mode);
    kesthost::eval_fail_next();
    EXPECT_EQ(run_mode(b, mode, c), -1);
    EXPECT_EQ(c.error, 1);
  }
  kesthost::eval_calls_clear();
  EXPECT_EQ(run_mode(b, 10, c), 10);
  EXPECT_TRUE(kesthost::eval_calls().empty());
  kesthost::eval_fail_next();
  EXPECT_EQ(run_mode(b, 5, c), 5) << "the report's status is not checked";
  kesthost::eval_fail_next(false);
  kesttest::destroy_block(b);
}

// ---- initial values ----------------------------------------------------------

struct Init {
  std::vector<double> values;
  int64_t status = 0;  // the init entry starts it at 0
};

// init_work on a value vector of the block's size, from the given values.
Init init_of(int64_t block, std::vector<double> start = {}) {
  Init r;
  r.values = start;
  r.values.resize(static_cast<std::size_t>(rec::word(block, rec::kNumVars)), 0.0);
  using rec::word;
  nuv_uamtd_init_work(word(block, rec::kNumVars), r.values.data(), word(block, u::kFlowDir),
                      word(block, u::kMethod), word(block, u::kBundleFlag),
                      word(block, u::kBundleOpt), word(block, u::kAreaMode),
                      word(block, u::kDimKind), word(block, u::kLevels),
                      rec::delem(word(block, u::kUaFactor), 1),
                      rec::delem(word(block, u::kRadFactor), 1), rec::iarray(block, rec::kOptions),
                      SARQ_INT("STD", 3), SARQ_INT("ERR", 3), r.status);
  return r;
}

// init_work from zeros with the named variables given (a 0 leaves one at 0).
template <std::size_t N>
Init init_given(int64_t block, const std::array<const char*, N>& names,
                const std::array<double, N>& given) {
  std::vector<double> start(static_cast<std::size_t>(rec::word(block, rec::kNumVars)), 0.0);
  kesttest::BlockVars s(block, start.data());
  for (std::size_t k = 0; k < N; ++k) s[names[k]] = given[k];
  return init_of(block, start);
}

// The factor a host working in the given duty, coefficient, area and
// temperature units hands the block, made as the reader makes its own.
double factor_of(const std::vector<const char*>& units, const std::vector<int64_t>& powers) {
  std::vector<int64_t> codes;
  int64_t status = 0;
  for (const char* unit : units) {
    char work[16];
    int64_t code = 0;
    SARQ_EUCDEF(unit, work, code, status, static_cast<int64_t>(std::strlen(unit)), 16);
    codes.push_back(code);
  }
  double factor = 0.0;
  int64_t scratch = 0, errors = 0;
  SARQ_EUCCONV(codes.data(), powers.data(), static_cast<int64_t>(codes.size()), factor, scratch,
               SARQ_INT("STD", 3), SARQ_INT("ERR", 3), errors);
  EXPECT_EQ(status + errors, 0);
  return factor;
}

// A value from one named unit into another, by the host's table.
double convert(double value, const char* from, const char* to) {
  int64_t a = 0, b = 0, status = 0;
  double result = 0.0;
  SARQ_EUC(from, to, a, b, value, result, status, static_cast<int64_t>(std::strlen(from)),
           static_cast<int64_t>(std::strlen(to)));
  EXPECT_EQ(status, 0);
  return result;
}

// The LMTD layout's starting values by flow arrangement and method, from
// zeros and from given values (each kept, the approaches, mean and U
// following from them), and with the coefficient in the units of a host
// that works in W/M2 K: the same duty, area and temperatures, the same
// coefficient once converted. The constants stand in the default set's
// units (F, FT2, MM BTU/H).
TEST_F(UamtdBlock, LmtdStartingValues) {
  const double english = factor_of({"MM BTU/H", "BTU/H FT2 R", "FT2", "R"}, {0, 1, 1, 1});
  const double metric = factor_of({"MM BTU/H", "W/M2 K", "FT2", "R"}, {0, 1, 1, 1});
  ASSERT_NEAR(english, 1e-6, 1e-15);
  struct Case {
    const char* label;
    int64_t flow, method;
    bool metric_u;
    // H In, H Out, C In, C Out, Area, Duty as given (0: not given).
    std::array<double, 6> given;
  };
  const Case cases[] = {
      {"counter-current", 1, 1, false, {}},
      {"co-current", 2, 1, false, {}},
      {"approximate", 1, -1, false, {}},
      {"given, counter-current", 1, 1, false, {300, 220, 70, 100, 55, 4}},
      {"given, co-current", 2, 1, false, {300, 220, 70, 100, 55, 4}},
      {"given C Out only", 1, 1, false, {0, 0, 0, 120, 0, 0}},
      {"negative zero counts as zero", 1, 1, false, {-0.0, 0, 0, 0, 0, 0}},
      {"U in W/M2 K", 1, 1, true, {}},
      {"given, U in W/M2 K", 1, 1, true, {300, 220, 70, 100, 55, 4}},
  };
  const std::array<double, 6> defaults = {250, 200, 80, 90, 100, 10};
  const std::array<const char*, 6> names = {"H_IN_TEMP", "H_OUT_TEMP", "C_IN_TEMP",
                                            "C_OUT_TEMP", "AREA", "DUTY"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ExportArgs a;
    a.flow_dir = c.flow;
    a.ht_method = c.method;
    a.ua_factor = c.metric_u ? metric : english;
    const int64_t b = create_export(a);
    ASSERT_NE(b, 0);
    const Init r = init_given(b, names, c.given);
    EXPECT_EQ(r.status, 0);
    std::vector<double> values = r.values;
    kesttest::BlockVars v(b, values.data());
    std::array<double, 6> want{};
    for (std::size_t k = 0; k < names.size(); ++k) {
      want[k] = c.given[k] != 0.0 ? c.given[k] : defaults[k];
      EXPECT_EQ(v[names[k]], want[k]) << names[k];
    }
    const auto [h_in, h_out, c_in, c_out, area, duty] = want;
    const double left = c.flow == 2 ? h_in - c_in : h_in - c_out;
    const double right = c.flow == 2 ? h_out - c_out : h_out - c_in;
    EXPECT_EQ(v["HOT_IN_APPR_TEMP"], left);
    EXPECT_EQ(v["HOT_OUT_APPR_TEMP"], right);
    const double mean =
        c.method == -1 ? 0.5 * (left + right) : (left - right) / std::log(left / right);
    EXPECT_NEAR(v["LMTD"], mean, 1e-12 * mean);
    // The duty in MM BTU/H of U x Area x LMTD, whichever unit U is in.
    const double u_english = duty / (mean * 1e-6 * area);
    const double u = c.metric_u ? convert(u_english, "BTU/H FT2 R", "W/M2 K") : u_english;
    EXPECT_NEAR(v["U"], u, 1e-12 * u);
    kesttest::destroy_block(b);
  }
}

// Where U has no divisor (no mean difference for crossed temperatures, a
// factor of 0 from the host) it keeps its value rather than becoming
// infinite.
TEST_F(UamtdBlock, NoDivisorLeavesU) {
  struct Case {
    const char* label;
    double h_in, ua_factor;
    bool no_mean;
  };
  const Case cases[] = {{"H In Temp below C Out Temp", 85.0, 1e-6, true},
                        {"factor 0", 0.0, 0.0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ExportArgs a;
    a.ua_factor = c.ua_factor;
    const int64_t b = create_export(a);
    ASSERT_NE(b, 0);
    std::vector<double> start(10, 0.0);
    start[0] = c.h_in;
    start[7] = 7.0;  // U
    const Init r = init_of(b, start);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.values[7], 7.0);
    if (c.no_mean)
      EXPECT_EQ(r.values[6], 0.0);
    else
      EXPECT_GT(r.values[6], 0.0);
    kesttest::destroy_block(b);
  }
}

// Through the init callback: status 1 without a value array, 0 with one.
TEST_F(UamtdBlock, InitEntryNeedsTheValueArray) {
  const int64_t b = create("PLAIN", "MODEL TYPE = UAMTD\n");
  ASSERT_NE(b, 0);
  int64_t block = b, mode = 0, status = -5;
  nuv_uamtd_init(block, mode, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(rec::delem(rec::word(b, rec::kInit), 10), 10.0);  // Duty
  const int64_t saved = rec::word(b, rec::kInit);
  rec::word(b, rec::kInit) = 0;
  nuv_uamtd_init(block, mode, status);
  EXPECT_EQ(status, 1);
  rec::word(b, rec::kInit) = saved;
  int64_t zero = 0;
  nuv_uamtd_init(zero, mode, status);
  EXPECT_EQ(status, 1);
  kesttest::destroy_block(b);
}

// The bundle: Total Area twice Area, every level as the first, and the
// covered fraction for a level at the top, one far below and one between;
// a given top, span and length are kept and the bottom and depth follow.
TEST_F(UamtdBlock, BundleStartingValues) {
  ExportArgs a;
  a.bundle_flag = 1;
  a.nlevels = 3;
  a.area_mode = 1;
  a.dim_kind = 2;  // by length: the covered share is the height ratio itself
  const int64_t b = create_export(a);
  ASSERT_NE(b, 0);
  std::vector<double> zeros(static_cast<std::size_t>(rec::word(b, rec::kNumVars)), 0.0);
  kesttest::BlockVars names(b, zeros.data());
  struct Case {
    double level, top, span, length;  // top, span, length 0: not given
    double bottom, fraction, ratio;
  };
  // Span 5 FT, length 5 FT, top 100: the bottom is at 0; a level of 40 is
  // 0.01 x 5 x 60 = 3 FT below the top, a ratio of 0.4. Top 80, span 4,
  // length 2: the bottom at 80 - 100 x 2 / 4 = 30; a level of 40 is
  // 0.01 x 4 x 40 = 1.6 FT below the top, a ratio of 0.2.
  const Case cases[] = {{100.0, 0, 0, 0, 0.0, 1.0, 0.0},   {120.0, 0, 0, 0, 0.0, 1.0, 0.0},
                        {40.0, 0, 0, 0, 0.0, 0.4, 0.4},    {-50.0, 0, 0, 0, 0.0, 0.01, 0.0},
                        {40.0, 80, 4, 2, 30.0, 0.2, 0.2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.level << " " << c.top);
    std::vector<double> start = zeros;
    kesttest::BlockVars s = names.over(start.data());
    s["MEAS_LEVEL_1"] = c.level;
    s["AREA"] = 30.0;
    s["LEVEL_TOP_OF_BUNDLE"] = c.top;
    s["LEVEL_SPAN"] = c.span;
    s["LENGTH_OF_BUNDLE"] = c.length;
    Init r = init_of(b, start);
    EXPECT_EQ(r.status, 0);
    kesttest::BlockVars v = names.over(r.values.data());
    EXPECT_EQ(v["TOTAL_AREA"], 60.0);
    EXPECT_EQ(v["MEAS_LEVEL_1"], c.level);
    EXPECT_EQ(v["MEAS_LEVEL_2"], c.level);
    EXPECT_EQ(v["MEAS_LEVEL_3"], c.level);
    EXPECT_EQ(v["LEVEL_TOP_OF_BUNDLE"], c.top != 0 ? c.top : 100.0);
    EXPECT_EQ(v["LEVEL_SPAN"], c.span != 0 ? c.span : 5.0);
    EXPECT_EQ(v["LENGTH_OF_BUNDLE"], c.length != 0 ? c.length : 5.0);
    EXPECT_EQ(v["LEVEL_BOTTOM_OF_BUNDLE"], c.bottom);
    EXPECT_NEAR(v["COVERED_AREA"], c.fraction * 60.0, 1e-12);
    EXPECT_NEAR(v["UNCOVERED_AREA"], 60.0 - c.fraction * 60.0, 1e-12);
    EXPECT_NEAR(v["HEIGHT_RATIO_3"], c.ratio, 1e-12);
  }
  kesttest::destroy_block(b);
}

// The radiant layout from zeros and from given values (kept, everything
// after them following; the offset set again at every call whatever it
// held), and with both factors made for a host whose duties are in W: the
// same temperatures and areas, the same duties once converted.
TEST_F(UamtdBlock, RadiantStartingValues) {
  struct Case {
    const char* label;
    const char* duty_unit;
    // BW temp, BW temp offset, Proc in temp, Cold plane area, Tube surface
    // area as given (0: not given).
    std::array<double, 5> given;
  };
  const Case cases[] = {
      {"defaults", "MM BTU/H", {}},
      {"given", "MM BTU/H", {1200, 75, 500, 8000, 900}},
      {"duties in W", "W", {}},
      {"given, duties in W", "W", {1200, 75, 500, 8000, 900}},
  };
  const std::array<const char*, 5> names = {"BW_TEMP", "BW_TEMP_OFFSET", "PROC_IN_TEMP",
                                            "COLD_PLANE_AREA", "TUBE_SURFACE_AREA"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ExportArgs a;
    a.ht_method = 2;
    a.options[29] = 1;
    a.ua_factor = factor_of({c.duty_unit, "BTU/H FT2 R", "FT2", "R"}, {0, 1, 1, 1});
    a.rad_factor = factor_of({c.duty_unit, "W", "M2", "FT2"}, {0, 1, -1, 1});
    const int64_t b = create_export(a);
    ASSERT_NE(b, 0);
    const Init r = init_given(b, names, c.given);
    EXPECT_EQ(r.status, 0);
    std::vector<double> values = r.values;
    kesttest::BlockVars v(b, values.data());
    const double bw = c.given[0] != 0 ? c.given[0] : 1500.0;
    const double proc_in = c.given[2] != 0 ? c.given[2] : 450.0;
    const double plane = c.given[3] != 0 ? c.given[3] : 10000.0;
    const double tube = c.given[4] != 0 ? c.given[4] : 1000.0;
    EXPECT_EQ(v["BW_TEMP"], bw);
    EXPECT_EQ(v["BW_TEMP_OFFSET"], 50.0);
    EXPECT_EQ(v["EFF_FLUE_GAS_TEMP"], bw + 50.0);
    EXPECT_EQ(v["PROC_IN_TEMP"], proc_in);
    EXPECT_EQ(v["PROC_OUT_TEMP"], proc_in + 200.0);
    const double mean = (2.0 * proc_in + 200.0) * 0.5;
    EXPECT_EQ(v["WT_AVG_PROC_TEMP"], mean);
    EXPECT_EQ(v["TUBE_SURFACE_TEMP"], mean * 1.75);
    EXPECT_EQ(v["TUBE_WALL_DT_OFFSET"], 0.0);
    EXPECT_EQ(v["TUBE_FRONT_FACE_TEMP"], mean * 1.75 * 1.1);
    EXPECT_EQ(v["CONVECTIVE_U"], 2.0);
    EXPECT_EQ(v["COLD_PLANE_AREA"], plane);
    EXPECT_EQ(v["TUBE_SURFACE_AREA"], tube);
    // The fourth powers of the absolute temperatures over 100 K.
    const double tg = convert(bw + 50.0, "F", "K"), tw = convert(mean * 1.75 * 1.1, "F", "K");
    EXPECT_NEAR(v["EFF_FLUE_GAS_TEMP_2"], 1e-4 * tg * tg, 1e-9);
    EXPECT_NEAR(v["TUBE_FRONT_FACE_TEMP_4"], std::pow(1e-4 * tw * tw, 2), 1e-6);
    // The duties in MM BTU/H: the Stefan-Boltzmann constant is in W/M2 K4
    // (times 1e8), the areas in FT2; then in the block's duty unit.
    const double w_per_mmbtuh = convert(1.0, "MM BTU/H", "W");
    const double radiant = 5.6696196 * 0.5 * 0.65 * plane * convert(1.0, "FT2", "M2") *
                           (std::pow(1e-4 * tg * tg, 2) - std::pow(1e-4 * tw * tw, 2)) /
                           w_per_mmbtuh;
    const double convective = 2.0 * tube * (bw + 50.0 - mean * 1.75) * 1e-6;
    const double scale = std::string(c.duty_unit) == "W" ? w_per_mmbtuh : 1.0;
    EXPECT_NEAR(v["RADIANT_DUTY"], radiant * scale, 1e-9 * std::fabs(radiant * scale));
    EXPECT_NEAR(v["CONVECTIVE_DUTY"], convective * scale, 1e-9 * std::fabs(convective * scale));
    EXPECT_NEAR(v["DUTY"], (radiant + convective) * scale,
                1e-9 * std::fabs((radiant + convective) * scale));
    kesttest::destroy_block(b);
  }
}

}  // namespace
