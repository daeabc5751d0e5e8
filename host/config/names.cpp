// Name services of the model-equation library.
#include <algorithm>
#include <numeric>
#include <string_view>
#include <vector>

#include "host/kesthost_test.h"
#include "host/wikest.h"
#include "kesttext/fixed_text.h"

KESTHOST_C void SARQ_BLNK2BAR(char* text, int64_t text_len) {
  const std::string_view name = kest::text::view(text, text_len);
  const size_t first = name.find_first_not_of(' ');
  if (first == std::string_view::npos) return;
  // view() has already dropped the trailing blanks.
  for (size_t i = first; i < name.size(); ++i)
    if (text[i] == ' ') text[i] = '_';
}

// ---- duplicate names ----------------------------------------------------------

namespace {
std::vector<kesthost::DupnameCall>& dupname_log() {
  static std::vector<kesthost::DupnameCall> log;
  return log;
}
}  // namespace

namespace kesthost {
KESTHOST_API std::vector<DupnameCall> dupname_calls() { return dupname_log(); }
KESTHOST_API void dupname_clear() { dupname_log().clear(); }
}  // namespace kesthost

KESTHOST_C void SARQ_DUPNAME(const int64_t& count, const char* names, int64_t names_len) {
  kesthost::DupnameCall call;
  call.count = count;
  const int64_t n = names != nullptr && names_len > 0 ? std::max<int64_t>(count, 0) : 0;
  // The keys and the order keep their storage from call to call: a large
  // block's names would otherwise take and give back a few hundred
  // kilobytes at the top of the heap on every creation, which the C library
  // hands back to the system and faults in again each time.
  static std::vector<std::string_view> key;
  static std::vector<int64_t> order;
  key.resize(static_cast<std::size_t>(n));
  for (int64_t i = 0; i < n; ++i)
    key[static_cast<std::size_t>(i)] = kest::text::view(names + i * names_len, names_len);
  // Positions ordered by name, equal names by position: each run of equal
  // names pairs its first position with every later one. (Sorting on both
  // needs no buffer, unlike a stable sort on the name.)
  order.resize(static_cast<std::size_t>(n));
  std::iota(order.begin(), order.end(), int64_t{0});
  std::sort(order.begin(), order.end(), [&](int64_t a, int64_t b) {
    const std::string_view ka = key[static_cast<std::size_t>(a)], kb = key[static_cast<std::size_t>(b)];
    return ka < kb || (ka == kb && a < b);
  });
  for (std::size_t k = 0; k < order.size();) {
    std::size_t j = k + 1;
    const std::string_view first = key[static_cast<std::size_t>(order[k])];
    while (j < order.size() && key[static_cast<std::size_t>(order[j])] == first) {
      call.pairs.push_back({order[k] + 1, order[j] + 1});
      ++j;
    }
    k = j;
  }
  std::sort(call.pairs.begin(), call.pairs.end());
  dupname_log().push_back(std::move(call));
}
