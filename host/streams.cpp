// Stream classes and the layout of a stream's substream blocks.
#include <string>
#include <vector>

#include "host/kesthost_test.h"
#include "host/wikest.h"
#include "kestlink/fixed_text.h"

namespace {

using Class = std::vector<std::string>;

// Classes are numbered from 0 and list substream names in order, with substream 1 first; classes 0
// and 1 are both a single MIXED.
const std::vector<Class>& builtin_classes() {
  static const std::vector<Class> classes = {
      {"MIXED"},
      {"MIXED"},
      {"MIXED", "CISOLID"},
      // A 24-character name, which overflows a prefixed name work text.
      {"MIXED", "CONVENTIONAL_SOLIDS_PSD1"},
  };
  return classes;
}

// Holds a mutable copy of the built-in classes, which stream_class_add extends and
// stream_classes_reset restores.
std::vector<Class>& classes() {
  static std::vector<Class> all = builtin_classes();
  return all;
}

}  // namespace

// Substreams count from 1. An unknown class or substream writes an empty name rather than failing.
KESTHOST_C void SARQ_INQ_SSNAME(const int64_t& strm_class, const int64_t& substream, char* name,
                                int64_t name_len) {
  const auto& all = classes();
  std::string_view found;
  if (strm_class >= 0 && strm_class < static_cast<int64_t>(all.size())) {
    const Class& c = all[static_cast<size_t>(strm_class)];
    if (substream >= 1 && substream <= static_cast<int64_t>(c.size()))
      found = c[static_cast<size_t>(substream - 1)];
  }
  kest::text::put(name, name_len, found);
}

// Each substream with a non-zero count adds basis + 5 + its components, a negative count adding
// only basis + 5; e.g. ncomp {3, 0} with basis 1 gives 9.
KESTHOST_C void SARQ_INQ_LSTREAM(const int64_t& n, const int64_t* ncomp, const int64_t& /*unused*/,
                                 const int64_t& basis, int64_t& out) {
  int64_t total = 0;
  if (ncomp != nullptr)
    for (int64_t j = 0; j < n; ++j)
      if (ncomp[j] != 0) total += basis + 5 + (ncomp[j] > 0 ? ncomp[j] : 0);
  out = total;
}

namespace kesthost {

// Returns the new class's number: the first class added after the four built-in ones gets 4.
int64_t stream_class_add(const std::vector<std::string>& substreams) {
  classes().push_back(substreams);
  return static_cast<int64_t>(classes().size()) - 1;
}

void stream_classes_reset() { classes() = builtin_classes(); }

}  // namespace kesthost
