// Components by abbreviation.
#include "components.h"
#include "host/kesthost_test.h"
#include "host/wikest.h"
#include "kesttext/fixed_text.h"

namespace {
// The log is allocated once and never deleted.
std::vector<kesthost::CompindxCall>& calls() {
  static auto* c = new std::vector<kesthost::CompindxCall>;
  return *c;
}
}  // namespace

KESTHOST_C int64_t SARQ_COMPINDX(const char* name, const int64_t& flag, int64_t& result, int64_t name_len) {
  // name is a fixed-width field of name_len characters, read up to its first NUL with trailing
  // blanks dropped.
  const std::string_view text = kest::text::view(name, name_len);
  // Every call is logged, with its text and flag, before the lookup, so calls that find nothing
  // are logged as well.
  calls().push_back({std::string(text), flag});
  result = 0;
  // This is a linear, case-blind search over ids 1 to count() that keeps the first match. Empty
  // text or no match leaves 0, which is both stored in result and returned.
  if (!text.empty())
    for (int64_t id = 1; id <= kesthost::comp::count(); ++id)
      if (kest::text::iequals(kesthost::comp::by_id(id)->abbreviation, text)) {
        result = id;
        break;
      }
  return result;
}

namespace kesthost {
// The log is returned by value, so a later compindx_clear does not change what a caller already
// holds.
std::vector<CompindxCall> compindx_calls() { return calls(); }
void compindx_clear() { calls().clear(); }
}  // namespace kesthost
