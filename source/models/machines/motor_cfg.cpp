// The motor's configuration file on the common reading frame.
#include <algorithm>
#include <cstring>
#include <string_view>

#include "host/wikest.h"
#include "kesttext/fixed_text.h"
#include "models/common/cfg_frame.h"
#include "models/machines/motor.h"

namespace kest::motor {
namespace {

using cfg::Reader;

// The caller's storage for one reader call.
struct Items {
  // The members refer to the caller's outputs, so each handler writes straight into them.
  int64_t& motor_power_unit;
  int64_t& output_power_unit;
  int64_t& motor_speed_unit;
  int64_t& output_speed_unit;
  int64_t& torque_unit;
  double& speed_factor;
  double& electrical_factor;
  double& power_factor;
  double& torque_factor;
  // Set by the presets. It is the numerator of the electrical factor, so a failed lookup leaves it
  // 0.
  int64_t kw = 0;  // the code of KW, for the electrical factor
};

// Gives back the Items whose address was handed to cfg::read.
Items& items(Reader& r) { return r.items<Items>(); }

// Reference units, in the order of the description.
enum Ref : std::size_t { kMmBtuH = 0, kHp = 1, kFtLbf = 2, kRpm = 3 };

using Blank = Reader::BlankUnit;

// Power rows take a power or a duty unit; a blank unit is as wrong as an
// unknown one.
void power_unit(Reader& r, int64_t& code, std::string_view what) {
  // A power row accepts a unit of the HP or MM Btu/h reference class.
  r.unit(code, {kHp, kMmBtuH}, what, true, Blank::Error);
}
void on_motor_power(Reader& r) { power_unit(r, items(r).motor_power_unit, "MOTOR POWER UNITS"); }
void on_output_power(Reader& r) {
  power_unit(r, items(r).output_power_unit, "OUTPUT POWER UNITS");
}
void on_motor_speed(Reader& r) {
  r.unit(items(r).motor_speed_unit, {kRpm}, "MOTOR SPEED UNITS", true, Blank::Error);
}
void on_output_speed(Reader& r) {
  r.unit(items(r).output_speed_unit, {kRpm}, "OUTPUT SPEED UNITS", true, Blank::Error);
}
void on_torque(Reader& r) {
  r.unit(items(r).torque_unit, {kFtLbf}, "TORQUE UNITS", true, Blank::Error);
}

void presets(Reader& r) {
  Items& c = items(r);
  // Zero marks a unit as unset, so that after_file can tell which ones the file left out.
  c.motor_power_unit = c.output_power_unit = 0;
  c.motor_speed_unit = c.output_speed_unit = 0;
  c.torque_unit = 0;
  // The reader goes on whatever the library reports: an error here is
  // counted and fails the creation after the file is read.
  SARQ_KESTINIT(r.errors());
  c.kw = 0;
  const std::string_view kw = "KW";
  // The KW code is needed only after the file is read, for the electrical factor.
  SARQ_EUCINDEX(kw.data(), c.kw, r.errors(), static_cast<int64_t>(kw.size()));
}

// One factor from a list of units and flags (0 numerator, 1 denominator).
void factor(Reader& r, double& out, std::initializer_list<int64_t> codes,
            std::initializer_list<int64_t> flags) {
  // The codes and flags are paired by position, so both lists must be the same length; n counts
  // the codes only.
  out = 0.0;
  int64_t work = 0;
  const auto n = static_cast<int64_t>(codes.size());
  SARQ_EUCCONV(codes.begin(), flags.begin(), n, out, work, r.args().std_unit, r.args().err_unit,
               r.errors());
}

void after_file(Reader& r) {
  Items& c = items(r);
  // A unit still ≤ 0 after the file falls back to the reference code: HP for power, RPM for speed,
  // FT LBF for torque.
  const int64_t hp = r.reference(kHp).code, rpm = r.reference(kRpm).code;
  if (c.motor_power_unit <= 0) c.motor_power_unit = hp;
  if (c.output_power_unit <= 0) c.output_power_unit = hp;
  if (c.motor_speed_unit <= 0) c.motor_speed_unit = rpm;
  if (c.output_speed_unit <= 0) c.output_speed_unit = rpm;
  if (c.torque_unit <= 0) c.torque_unit = r.reference(kFtLbf).code;
  // Flag 0 is numerator and flag 1 is denominator: speed is motor speed unit / output speed unit,
  // and torque is motor power / (torque · motor speed).
  factor(r, c.speed_factor, {c.motor_speed_unit, c.output_speed_unit}, {0, 1});
  factor(r, c.electrical_factor, {c.kw, c.motor_power_unit}, {0, 1});
  factor(r, c.power_factor, {c.motor_power_unit, c.output_power_unit}, {0, 1});
  factor(r, c.torque_factor, {c.motor_power_unit, c.torque_unit, c.motor_speed_unit}, {0, 1, 1});
}

using cfg::kPass2;

// In the order the statements are tested.
constexpr cfg::Row kRows[] = {
    {{"MOTO", "POWE", "UNIT"}, 3, kPass2, on_motor_power},
    {{"MOTO", "SPEE", "UNIT"}, 3, kPass2, on_motor_speed},
    {{"OUTP", "POWE", "UNIT"}, 3, kPass2, on_output_power},
    {{"OUTP", "SPEE", "UNIT"}, 3, kPass2, on_output_speed},
    {{"TORQ", "UNIT", ""}, 3, kPass2, on_torque},
};

}  // namespace
}  // namespace kest::motor

using namespace kest;

extern "C" void nuv_motor_read_cfg(const char* directory, const char* model, char* title,
                                   int64_t& motor_power_unit, int64_t& output_power_unit,
                                   int64_t& motor_speed_unit, int64_t& output_speed_unit,
                                   int64_t& torque_unit, double& speed_factor,
                                   double& electrical_factor, double& power_factor,
                                   double& torque_factor, char* general_text, int64_t* options,
                                   const int64_t&, const int64_t& std_unit,
                                   const int64_t& err_unit, int64_t& errors,
                                   int64_t directory_len, int64_t model_len, int64_t,
                                   int64_t) {
  // Built once, on the first call; later calls share the same description.
  static const cfg::Description d = [] {
    cfg::Description x;
    x.family = "MOTOR";
    x.type_prefixes = {"MOTO"};
    x.word_count = 3;
    x.kestinit = cfg::KestInit::None;
    x.reference_units = {"MM Btu/h", "HP", "FT LBF", "RPM"};
    x.rows = motor::kRows;
    x.presets = motor::presets;
    x.after_file = motor::after_file;
    return x;
  }();
  char dir[cfg::kDirWidth], name[cfg::kModelWidth];
  // A negative length is read as 0; each text is copied into its fixed width.
  text::put(dir, cfg::kDirWidth, text::view(directory, std::max<int64_t>(directory_len, 0)));
  text::put(name, cfg::kModelWidth, text::view(model, std::max<int64_t>(model_len, 0)));
  motor::Items items{.motor_power_unit = motor_power_unit,
                     .output_power_unit = output_power_unit,
                     .motor_speed_unit = motor_speed_unit,
                     .output_speed_unit = output_speed_unit,
                     .torque_unit = torque_unit,
                     .speed_factor = speed_factor,
                     .electrical_factor = electrical_factor,
                     .power_factor = power_factor,
                     .torque_factor = torque_factor};
  cfg::Args a;
  a.directory = dir;
  a.model = name;
  a.title = title;
  // Every row of this family is marked kPass2, and the reader is run for that pass.
  a.pass = 2;
  a.general_text = general_text;
  a.options = options;
  a.std_unit = std_unit;
  a.err_unit = err_unit;
  a.errors = &errors;
  // The items travel as an untyped pointer; the handlers get them back through items().
  cfg::read(d, a, &items);
}
