// The motor's starting values.
#include <cstring>

#include "host/tavsolv.h"
#include "host/wikest.h"
#include "kestlink/record.h"
#include "models/common/cfg_frame.h"
#include "models/machines/motor.h"

namespace kest::motor {
namespace {

// The constants of the starting values as the motor's equations use them.
constexpr double kPi = 3.141592654;
constexpr double kCurrentConstant = 1.73e-5;  // sqrt(3), kW to W and percent
// Handed to SARQ_EUC together with the name RPM below to obtain the default speed.
constexpr double kDefaultSpeedRpm = 2500.0;

// True only when no word from kElectricalFactor through kTorqueFactor inclusive is 0. A 0 there
// means that array was never stored.
bool zone_ready(int64_t block) {
  for (int k = kElectricalFactor; k <= kTorqueFactor; ++k)
    if (rec::word(block, k) == 0) return false;
  return true;
}

}  // namespace
}  // namespace kest::motor

using namespace kest;
using namespace kest::motor;

// Checks the record, then hands its value array, its unit words and its stored factors to
// nuv_motor_init_work.
extern "C" void nuv_motor_init(int64_t& block, int64_t&, int64_t& error) {
  const int64_t std_unit = SARQ_INT("STD", 3), err_unit = SARQ_INT("ERR", 3);
  // Without a value array, or a record whose factors were never stored,
  // there is nothing to start from.
  if (block == 0 || rec::word(block, rec::kInit) == 0 || !zone_ready(block)) {
    // error = 1 tells the host that no starting values were set.
    error = 1;
    return;
  }
  error = 0;
  // Each factor is element 0 of the one-element array stored at creation.
  const auto factor = [&](int k) -> const double& { return rec::darray(block, k)[0]; };
  nuv_motor_init_work(rec::word(block, rec::kNumVars), rec::darray(block, rec::kInit),
                      rec::word(block, kMotorPowerUnit), rec::word(block, kOutputPowerUnit),
                      rec::word(block, kMotorSpeedUnit), rec::word(block, kOutputSpeedUnit),
                      rec::word(block, kTorqueUnit), factor(kSpeedFactor),
                      factor(kElectricalFactor), factor(kPowerFactor), factor(kTorqueFactor),
                      rec::iarray(block, rec::kOptions), std_unit, err_unit, error);
}

extern "C" void nuv_motor_init_work(const int64_t& nvar, double* x, const int64_t& motor_power_unit,
                                    const int64_t&, const int64_t& motor_speed_unit,
                                    const int64_t&, const int64_t&, const double& speed_factor,
                                    const double& electrical_factor, const double& power_factor,
                                    const double& torque_factor, const int64_t*, const int64_t&,
                                    const int64_t&, int64_t& error) {
  // With too few variables or no array, it returns with x untouched and error as the caller left
  // it.
  if (nvar < kVars || x == nullptr) return;
  constexpr int64_t kUnitName = cfg::kUnitTextWidth;
  char name[kUnitName];
  // x[k - 1] is variable k.
  double& motor_power = x[0];
  double& motor_speed = x[1];
  double& output_speed = x[2];
  double& ratio = x[3];
  double& voltage = x[4];
  double& current = x[5];
  double& pf = x[6];
  double& efficiency = x[7];
  double& output_power = x[8];
  double& torque = x[9];

  SARQ_EUCUNIT(motor_power_unit, name, error, kUnitName);
  // Only an exact 0 is replaced; any other value is kept as given.
  if (motor_power == 0.0) motor_power = 100000.0;  // in the motor power unit as it is

  SARQ_EUCUNIT(motor_speed_unit, name, error, kUnitName);
  int64_t from_code = 0, to_code = 0;
  double default_speed = 0.0;
  // default_speed is whatever SARQ_EUC gives for kDefaultSpeedRpm with the RPM name and the speed
  // unit's name.
  SARQ_EUC("RPM", name, from_code, to_code, kDefaultSpeedRpm, default_speed, error, 3, kUnitName);
  // Unlike the other defaults, a negative speed is replaced too.
  if (motor_speed <= 0.0) motor_speed = default_speed;

  if (voltage == 0.0) voltage = 240.0;
  if (pf == 0.0) pf = 90.0;
  if (efficiency == 0.0) efficiency = 95.0;
  if (ratio == 0.0) ratio = 1.0;

  // Always recomputed from the values above.
  output_power = motor_power * efficiency / (100.0 * power_factor);
  // With the defaults (motor power 100000, efficiency 95) and power_factor 1, output_power above
  // is 100000 * 95 / 100 = 95000. With ratio 1, speed_factor 1 and a motor speed of 2500,
  // output_speed is 2500.
  output_speed = motor_speed * ratio / speed_factor;
  // With the defaults and electrical_factor 1: 100000 / (1.73e-5 * 240 * 90) gives about 267600.
  current = motor_power * electrical_factor / (kCurrentConstant * voltage * pf);
  // Reads output_power, so it must stay after that line. For example, 95000 / (2500 * 1 * 2π) is
  // about 6.05 with torque_factor 1.
  torque = output_power / (motor_speed * torque_factor * 2.0 * kPi);
}
