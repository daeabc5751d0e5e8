// Output channels of the solver utilities: unit numbers, output-option
// inquiries, the file table, the debug switches and the line writer.
//
// Every unit the host hands out is distinct, so a caller's choice of unit can
// be seen in which capture buffer a line lands.
#include <cstdio>
#include <map>
#include <string>

#include "host/kesthost_test.h"
#include "host/quodms.h"
#include "host/tavsolv.h"
#include "kesttext/fixed_text.h"

namespace {

constexpr int64_t kStdUnit = 6;
constexpr int64_t kErrUnit = 7;
constexpr int64_t kCfgUnit = 10;  // the unit configuration files are opened on
constexpr int64_t kOptLunBase = 100;  // SARQ_GETOPTLUN output i is unit 100 + i
constexpr int64_t kOptUioBase = 120;  // SARQ_GETOPTUIO output i is unit 120 + i

struct Unit {
  std::string text;
  std::FILE* echo = nullptr;
};

struct Outputs {
  std::map<int64_t, Unit> units;
  bool inside_exe = false;
};

Outputs& outputs() {
  static auto* o = new Outputs;
  return *o;
}

}  // namespace

extern "C" {
KESTHOST_API int64_t DMS_DBGOUT[65] = {};
// Element 1: the not-given marker of optional real inputs.
KESTHOST_API double DMS_RGLOB[17] = {0.0, 1.0e35};
// Word 8: the not-given marker of optional integer inputs.
KESTHOST_API int64_t DMS_IGLOB[17] = {0, 0, 0, 0, 0, 0, 0, 0, -999999};
KESTHOST_API int64_t DMS_FLES[33] = {0, 201, 202, 203, 204, 205, 206, 207, 208, 209, 210, 211,
                                     212, 213, 214, 215, 216, 217, 218, 219, 220, 221, 222,
                                     223, 224, 225, 226, 227, 228, 229, 230, 231, 232};
}

namespace kesthost::cfg {
int64_t host_err_unit() { return kErrUnit; }
}  // namespace kesthost::cfg

KESTHOST_C int64_t SARQ_INT(const char* name, int64_t name_len) {
  const std::string_view n = kest::text::trim(kest::text::view(name, name_len));
  kesthost::call_log_add("SARQ_INT", std::string(n));
  if (kest::text::iequals(n, "STD")) return kStdUnit;
  if (kest::text::iequals(n, "ERR")) return kErrUnit;
  if (kest::text::iequals(n, "CFG")) return kCfgUnit;
  return 0;
}

KESTHOST_C void SARQ_GETSARQEXE(int64_t& flag) { flag = outputs().inside_exe ? 1 : 0; }

KESTHOST_C void SARQ_GETOPTLUN(int64_t& u1, int64_t& u2, int64_t& u3, int64_t& u4, int64_t& u5,
                               int64_t& u6, int64_t& u7, int64_t& u8, int64_t& u9, int64_t& u10,
                               int64_t& u11, int64_t& u12, int64_t& u13, int64_t& u14) {
  int64_t* out[] = {&u1, &u2, &u3, &u4, &u5, &u6, &u7, &u8, &u9, &u10, &u11, &u12, &u13, &u14};
  for (int i = 0; i < 14; ++i) *out[i] = kOptLunBase + i + 1;
}

KESTHOST_C void SARQ_GETOPTUIO(int64_t& u1, int64_t& u2, int64_t& u3, int64_t& u4) {
  u1 = kOptUioBase + 1;
  u2 = kOptUioBase + 2;
  u3 = kOptUioBase + 3;
  u4 = kOptUioBase + 4;
}

KESTHOST_C void SARQ_WRITELN(const int64_t& unit, const char* text, int64_t text_len) {
  Unit& u = outputs().units[unit];
  const std::size_t before = u.text.size();
  if (text != nullptr && text_len > 0) u.text.append(text, static_cast<std::size_t>(text_len));
  u.text.push_back('\n');
  if (u.echo) {
    std::fwrite(u.text.data() + before, 1, u.text.size() - before, u.echo);
    std::fflush(u.echo);
  }
}

KESTHOST_C void SARQ_LTRIM(char* result, const int64_t& width, const char* text, int64_t text_len) {
  // The source may be the result itself: copy before writing.
  const std::string copy(kest::text::trim(kest::text::view(text, text_len)));
  kest::text::put(result, width, copy);
}

namespace kesthost {

std::string unit_text(int64_t unit) {
  auto& m = outputs().units;
  auto it = m.find(unit);
  return it == m.end() ? std::string() : it->second.text;
}
void unit_clear(int64_t unit) { outputs().units[unit].text.clear(); }
void units_clear() {
  for (auto& [n, u] : outputs().units) u.text.clear();
}
void unit_echo(int64_t unit, std::FILE* stream) { outputs().units[unit].echo = stream; }
void set_inside_host_exe(bool inside) { outputs().inside_exe = inside; }

}  // namespace kesthost
