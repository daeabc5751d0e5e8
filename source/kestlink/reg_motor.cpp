// The motor's registration group.
#include "kestlink/reg_group.h"
#include "models/machines/motor.h"

namespace kest::reg {
// Binds the motor routines. init_c is stored in word 60 at registration.
inline constexpr Group kMotor{"motor", &nuv_motor_create_cfg, &nuv_motor_destroy,
                              InitWord::Install, &nuv_motor_init, &nuv_motor_mdl};
using MotorEntries = Entries<kMotor>;
}  // namespace kest::reg

// A zero block reference prints the motor message and returns.
KEST_EXPORT void NUV_MOTOR_REG_MTHDS_F(const int64_t& block) {
  kest::reg::MotorEntries::install(block);
}
// Sets the destroy slot only if word 17 points at a method table.
KEST_EXPORT void nuv_motor_reg_mthds(int64_t block) { kest::reg::MotorEntries::install(block); }
// Texts are re-terminated at their measured lengths after create returns.
KEST_EXPORT int64_t nuv_motor_create_c(char* dir, char* model, int64_t value) {
  return kest::reg::MotorEntries::create_c(dir, model, value);
}
