/*
 * Writes boxed error messages line by line to a unit while counting each box as one error, and
 * forwards routine calls to the host's call log.
 */
#include "rxr_common.h"

#include "host/kesthost_test.h"
#include "host/tavsolv.h"
#include "kesttext/error_box.h"

namespace kestrxr {

void error_box(int64_t unit, int64_t& errors, const std::vector<std::string>& body) {
  for (const auto& l : kest::text::message_box_lines(kest::text::BoxKind::Error, body, 6))
    SARQ_WRITELN(unit, l.data(), static_cast<int64_t>(l.size()));
  errors += 1;
}

void record(const char* routine, const std::string& args) { kesthost::call_log_add(routine, args); }

}  // namespace kestrxr
