// Stand-ins for the output-channel services until the host's output units
// land: the unit numbers and a line writer that keeps the error unit's lines
// with the configuration services' own boxes. Delete this file when the
// output units are merged; their definitions replace these one for one.
#include <string>

#include "config_internal.h"
#include "host/tavsolv.h"
#include "host/wikest.h"
#include "kestlink/fixed_text.h"

namespace {
constexpr int64_t kStdUnit = 6;
constexpr int64_t kErrUnit = 7;
constexpr int64_t kCfgUnit = 11;
}  // namespace

KESTHOST_C int64_t SARQ_INT(const char* name, int64_t name_len) {
  const std::string n = kest::text::upper(kest::text::trim_left(kest::text::view(name, name_len)));
  if (n == "STD") return kStdUnit;
  if (n == "ERR") return kErrUnit;
  if (n == "CFG") return kCfgUnit;
  return 0;
}

KESTHOST_C void SARQ_WRITELN(const int64_t& unit, const char* text, int64_t text_len) {
  if (unit == kErrUnit)
    kesthost::cfg::append_err(std::string(text, static_cast<std::size_t>(text_len)) + "\n");
}

KESTHOST_C void SARQ_LTRIM(char* result, const int64_t& width, const char* text, int64_t text_len) {
  kest::text::put(result, width, kest::text::trim_left(kest::text::view(text, text_len)));
}

KESTHOST_C void SARQ_KESTINIT(int64_t& status) { (void)status; }
