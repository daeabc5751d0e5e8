// The motor's starting values and its model routine.
#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "host/flowsheet.h"
#include "models/common/common.h"
#include "models/machines/motor.h"
#include "motor_fixture.h"

namespace {

namespace rec = kest::rec;
using kesthost::Step;

const char* kOnlyType = "MODEL TYPE = MOTOR\n";
constexpr double kPi = 3.141592654;

class MotorInit : public kesttest::MotorTest {};

// The factors of the starting values: speed, electrical, power, torque.
struct Factors {
  double speed, electrical, power, torque;
};

std::array<double, 12> run_init(const std::array<double, 12>& start, int64_t nvar,
                                int64_t speed_unit, const Factors& f, int64_t& error) {
  std::array<double, 12> x = start;
  const int64_t hp = kesthost::unit_code("HP"), ft_lbf = kesthost::unit_code("FT LBF");
  const int64_t options[100] = {};
  nuv_motor_init_work(nvar, x.data(), hp, hp, speed_unit, speed_unit, ft_lbf, f.speed,
                      f.electrical, f.power, f.torque, options, 0, 0, error);
  return x;
}

// Starting values from all zeros and from given values: only exact zeros are
// replaced (the motor speed also when negative); output power, output speed,
// current and torque are always recomputed.
TEST_F(MotorInit, StartingValues) {
  const Factors f{60.0, 0.7457, 2.0, 3.0e-5};
  struct Case {
    const char* what;
    std::array<double, 12> start;
    const char* speed_unit;
    double x1, x2, x4, x5, x7, x8;  // expected inputs after the defaults
  };
  const Case cases[] = {
      {"zeros", {}, "RPM", 100000, 2500, 1, 240, 90, 95},
      {"zeros in RPS", {}, "RPS", 100000, 2500.0 / 60.0, 1, 240, 90, 95},
      {"negatives", {-7, -5, 0, -2, -240, 0, -3, -95, 0, 0}, "RPM", -7, 2500, -2, -240, -3, -95},
      {"given", {50, 1800, 11, 2, 480, 22, 80, 90, 123, 44}, "RPM", 50, 1800, 2, 480, 80, 90},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int64_t error = 0;
    std::array<double, 12> start = c.start;
    start[10] = start[11] = 777.0;  // past the block's ten values
    const auto x = run_init(start, 10, kesthost::unit_code(c.speed_unit), f, error);
    EXPECT_EQ(error, 0);
    EXPECT_DOUBLE_EQ(x[0], c.x1);
    EXPECT_NEAR(x[1], c.x2, 1e-9 * c.x2);
    EXPECT_EQ(x[3], c.x4);
    EXPECT_EQ(x[4], c.x5);
    EXPECT_EQ(x[6], c.x7);
    EXPECT_EQ(x[7], c.x8);
    const double out_power = c.x1 * c.x8 / (100.0 * f.power);
    EXPECT_DOUBLE_EQ(x[8], out_power);
    EXPECT_DOUBLE_EQ(x[2], x[1] * c.x4 / f.speed);
    EXPECT_DOUBLE_EQ(x[5], c.x1 * f.electrical / (1.73e-5 * c.x5 * c.x7));
    EXPECT_DOUBLE_EQ(x[9], out_power / (x[1] * f.torque * 2.0 * kPi));
    EXPECT_EQ(x[10], 777.0);
    EXPECT_EQ(x[11], 777.0);
  }
}

// Fewer than ten values: nothing is written. An unknown speed unit reaches
// the error flag through the host's unit routines.
TEST_F(MotorInit, ShortArraysAndUnknownUnits) {
  const Factors f{1.0, 1.0, 1.0, 1.0};
  int64_t error = 0;
  std::array<double, 12> start{};
  EXPECT_EQ(run_init(start, 9, kesthost::unit_code("RPM"), f, error), start);
  EXPECT_EQ(error, 0);
  run_init(start, 10, 0, f, error);
  EXPECT_NE(error, 0);
}

// The init entry on a block: with the value array the record's initial
// values start as the defaults give them (torque 5252 x HP / RPM); without
// one (word 43 = 0) the flag is 1 and nothing is written.
TEST_F(MotorInit, InitEntryOnABlock) {
  int64_t b = from_file("INIT", kOnlyType);
  ASSERT_NE(b, 0) << history();
  int64_t mode = 0, error = 7;
  const int64_t values = rec::word(b, rec::kInit);
  rec::word(b, rec::kInit) = 0;
  nuv_motor_init(b, mode, error);
  EXPECT_EQ(error, 1);
  rec::word(b, rec::kInit) = values;
  for (int64_t k = 1; k <= 10; ++k) rec::delem(values, k) = 0.0;
  nuv_motor_init(b, mode, error);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(rec::delem(values, 1), 100000.0);
  EXPECT_EQ(rec::delem(values, 2), 2500.0);
  EXPECT_DOUBLE_EQ(rec::delem(values, 9), 95000.0);
  EXPECT_NEAR(rec::delem(values, 10), 5252.1 * 95000.0 / 2500.0, 0.5);
  EXPECT_NEAR(rec::delem(values, 6), 100000.0 * 0.7457 / (1.73e-5 * 240.0 * 90.0), 50.0);
  kesttest::destroy_block(b);
}

// One motor in the library's units and again in kilowatts, revolutions per
// second and newton metres, given the same physical motor (100 HP at 1800
// RPM): every starting value is the same quantity. Powers, speeds and the
// torque differ by their unit alone; the current in amperes does not differ.
// The library's basis against hand values: 90 HP out, 3600 RPM through a
// gearbox of 2, 5252.113 ft lbf per HP at 1 RPM.
TEST_F(MotorInit, SecondUnitBasisStartsAtTheSameState) {
  constexpr double kHp = 0.7456998715822702;               // KW per HP
  constexpr double kFtLbf = 0.3048 * 0.45359237 * 9.80665;  // N M per FT LBF
  const struct {
    const char* what;
    const char* text;
    double power, speed, torque;  // one library unit in the block's units
  } cases[] = {
      {"library", "MODEL TYPE = MOTOR\n", 1.0, 1.0, 1.0},
      {"metric",
       "MODEL TYPE = MOTOR\nMOTOR POWER UNITS = KW\nOUTPUT POWER UNITS = KW\n"
       "MOTOR SPEED UNITS = RPS\nOUTPUT SPEED UNITS = RPS\nTORQUE UNITS = N M\n",
       kHp, 1.0 / 60.0, kFtLbf},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int64_t b = from_file("BASIS", c.text);
    ASSERT_NE(b, 0) << history() << err();
    double* x = rec::darray(b, rec::kInit);
    const double given[10] = {100.0 * c.power, 1800.0 * c.speed, 0, 2, 480, 0, 80, 90, 0, 0};
    std::copy(std::begin(given), std::end(given), x);
    int64_t mode = 0, error = -1;
    nuv_motor_init(const_cast<int64_t&>(b), mode, error);
    EXPECT_EQ(error, 0);
    for (int k : {0, 1, 3, 4, 6, 7}) EXPECT_EQ(x[k], given[k]) << k + 1;  // given, kept
    EXPECT_NEAR(x[8], 90.0 * c.power, 1e-9);                            // output power
    EXPECT_NEAR(x[2], 3600.0 * c.speed, 1e-9);                          // output speed
    EXPECT_NEAR(x[5], 74.56998715822702 / (1.73e-5 * 480.0 * 80.0), 1e-6);  // current
    EXPECT_NEAR(x[9], 90.0 * 5252.113 / 1800.0 * c.torque, 1e-3 * c.torque);
    kesttest::destroy_block(b);
  }
}

class MotorModel : public kesttest::MotorTest {
 protected:
  // One direct call of the model routine with arrays of the block's size.
  struct Call {
    int64_t mode, error = 0, flag = -9;
    std::array<double, 10> values{};
    std::array<double, 4> residuals{};
    std::array<double, 13> jacobian{};
    std::array<int64_t, 5> row_ptr{1, 4, 8, 11, 14};
    std::array<int64_t, 13> columns{};
    std::array<int64_t, 10> groups{};
    std::array<double, 20> work{};
  };
  static void call(int64_t block, Call& c) {
    int64_t nvar = 10, neqn = 4, nnz = 13, ngroups = 3, work_size = 20;
    nuv_motor_mdl(block, nvar, neqn, nnz, c.values.data(), c.residuals.data(),
                  c.jacobian.data(), c.row_ptr.data(), c.columns.data(), ngroups,
                  c.groups.data(), c.work.data(), work_size, &c.flag, c.mode, &c.error);
  }
  static const void* factor(int64_t b, int k) { return &rec::delem(rec::word(b, k), 1); }
};

// Residuals, Jacobian and report through the flowsheet: the recorder sees
// the factors in the order speed, electrical, power, torque, the block's
// option record and units, and the extents written.
TEST_F(MotorModel, RequestsReachTheHostRoutines) {
  const int64_t b = from_file("MDL", "MODEL TYPE = MOTOR\nMOTOR SPEED UNITS = RPS\n");
  ASSERT_NE(b, 0) << history();
  kesthost::Flowsheet fs;
  fs.add(b);
  fs.set_id(b, "M1");
  ASSERT_EQ(fs.place(), 0);
  kesthost::eval_calls_clear();
  for (auto step : {Step::Initialize, Step::Res, Step::Jac, Step::Report, Step::PreSolve})
    EXPECT_EQ(fs.request(step, b), 0);
  const auto calls = kesthost::eval_calls();
  ASSERT_EQ(calls.size(), 3u);
  int64_t report = 0, mu1 = 0, mu2 = 0;
  nuv_get_luns(report, mu1, mu2);
  const std::vector<const void*> factors = {factor(b, 65), factor(b, 63), factor(b, 64),
                                            factor(b, 66)};
  const void* options = rec::iarray(b, rec::kOptions);

  const auto& res = calls[0];
  EXPECT_EQ(res.name, "SARQ_MOTORRES");
  EXPECT_EQ(res.scalars, (std::vector<int64_t>{mu1, mu2, 32}));
  EXPECT_EQ(std::vector<const void*>(res.arrays.begin() + 3, res.arrays.begin() + 7), factors);
  EXPECT_EQ(res.arrays[7], options);
  EXPECT_EQ(res.written, 4);

  const auto& jac = calls[1];
  EXPECT_EQ(jac.name, "SARQ_MOTORJAC");
  EXPECT_EQ(jac.scalars[0], 10);
  EXPECT_EQ(jac.scalars[1], 4);
  EXPECT_EQ(jac.scalars[3], 0);  // the Jacobian flag word
  EXPECT_EQ(std::vector<const void*>(jac.arrays.begin() + 8, jac.arrays.begin() + 12), factors);
  EXPECT_EQ(jac.arrays[12], options);
  EXPECT_EQ(jac.written, 13);

  const auto& rpt = calls[2];
  EXPECT_EQ(rpt.name, "SARQ_MOTORRPT");
  const std::vector<int64_t> units = {kesthost::unit_code("HP"), kesthost::unit_code("HP"),
                                      kesthost::unit_code("RPS"), kesthost::unit_code("RPM")};
  EXPECT_EQ(std::vector<int64_t>(rpt.scalars.begin(), rpt.scalars.begin() + 4), units);
  EXPECT_EQ(rpt.scalars[5], mu1);
  EXPECT_EQ(rpt.scalars[6], report);
  EXPECT_EQ(rpt.scalars[7], mu2);
  EXPECT_EQ(rpt.arrays[1], rec::carray(b, rec::kTitle));
  EXPECT_EQ(rpt.arrays[3], rec::carray(b, 67));
  EXPECT_EQ(rpt.written, 10);
  fs.destroy_blocks();
}

// Direct calls: pre-solve does the common steps only; a failing residual or
// Jacobian turns the mode into -1 and raises the error flag; the flag out is
// option word 5; a block without a stored directory evaluates with flag 0.
TEST_F(MotorModel, ModesFailuresAndFlags) {
  const int64_t b = from_file("MODES", "MODEL TYPE = MOTOR\nOPTION 5 = 3\n");
  ASSERT_NE(b, 0) << history();
  struct Case {
    int64_t mode;
    bool fail;
    int64_t mode_after, error_after;
    std::size_t calls;
  };
  const Case cases[] = {{10, false, 10, 0, 0}, {2, false, 2, 0, 1}, {7, false, 7, 0, 1},
                        {5, false, 5, 0, 1},   {2, true, -1, 1, 1}, {7, true, -1, 1, 1},
                        {5, true, 5, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode * 10 + c.fail);
    kesthost::eval_calls_clear();
    kesthost::eval_fail_next(c.fail);
    Call k{.mode = c.mode};
    call(b, k);
    kesthost::eval_fail_next(false);
    EXPECT_EQ(k.mode, c.mode_after);
    EXPECT_EQ(k.error, c.error_after);
    EXPECT_EQ(k.flag, rec::ielem(rec::word(b, rec::kOptions), 5));
    EXPECT_EQ(kesthost::eval_calls().size(), c.calls);
  }
  EXPECT_EQ(rec::ielem(rec::word(b, rec::kOptions), 5), 3);

  const int64_t dir = rec::word(b, rec::kDir);
  rec::word(b, rec::kDir) = 0;
  Call k{.mode = 2};
  call(b, k);
  EXPECT_EQ(k.error, 0);
  EXPECT_EQ(k.mode, 2);
  rec::word(b, rec::kDir) = dir;

  // A record word without its array is never read through: the block
  // cannot be evaluated and says so.
  const int64_t text = rec::word(b, 67);
  rec::word(b, 67) = 0;
  kesthost::eval_calls_clear();
  Call z{.mode = 2};
  call(b, z);
  EXPECT_EQ(z.mode, -1);
  EXPECT_EQ(z.error, 1);
  EXPECT_TRUE(kesthost::eval_calls().empty());
  rec::word(b, 67) = text;
  kesttest::destroy_block(b);
}

// A residual failure through the bridge: the -1 stays in the callback, the
// error flag reaches the host.
TEST_F(MotorModel, FailureReachesTheHostThroughTheErrorFlag) {
  const int64_t b = from_file("FAILRES", kOnlyType);
  ASSERT_NE(b, 0) << history();
  kesthost::Flowsheet fs;
  fs.add(b);
  fs.set_id(b, "M2");
  ASSERT_EQ(fs.place(), 0);
  kesthost::eval_fail_next(true);
  EXPECT_EQ(fs.request(Step::Res, b), 1);
  EXPECT_EQ(fs.request(Step::Res, b), 0);
  fs.destroy_blocks();
}

}  // namespace
