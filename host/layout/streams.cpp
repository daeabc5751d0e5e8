// Stream classes and the layout of a stream's substream blocks.
#include <string>
#include <vector>

#include "host/kesthost_test.h"
#include "host/nuvmalloc.h"
#include "host/quodms.h"
#include "host/wikest.h"
#include "kesttext/fixed_text.h"
#include "layout_internal.h"
#include "store_handles.h"

namespace {

using Class = std::vector<std::string>;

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

std::vector<Class>& classes() {
  static std::vector<Class> all = builtin_classes();
  return all;
}

// Substream sets handed out in the integer store (element 1 the number of
// substreams, element 2 the class, element 3 the stream kind). A block that
// is given one releases it.
kesthost::StoreHandles& sets() {
  static auto* s = new kesthost::StoreHandles(3);
  return *s;
}

// The class a handle stands for: a class number, or a live substream set in
// the store; -1 for anything else.
int64_t class_of(int64_t handle) {
  const int64_t n = static_cast<int64_t>(classes().size());
  if (handle >= 0 && handle < n) return handle;
  if (!sets().live(handle)) return -1;
  const int64_t c = ib0[handle + 1];
  return c >= 0 && c < n ? c : -1;
}

}  // namespace

KESTHOST_C void SARQ_INQ_SSNAME(const int64_t& strm_class, const int64_t& substream, char* name,
                                int64_t name_len) {
  const auto& all = classes();
  std::string_view found;
  const int64_t cls = class_of(strm_class);
  if (cls >= 0) {
    const Class& c = all[static_cast<size_t>(cls)];
    if (substream >= 1 && substream <= static_cast<int64_t>(c.size()))
      found = c[static_cast<size_t>(substream - 1)];
  }
  kest::text::put(name, name_len, found);
}

KESTHOST_C void SARQ_INQ_LSTREAM(const int64_t& n, const int64_t* ncomp, const int64_t& pdrop,
                                 const int64_t& basis, int64_t& out) {
  int64_t total = 0;
  if (ncomp != nullptr)
    for (int64_t j = 0; j < n; ++j)
      if (ncomp[j] != 0) total += basis + 5 + (ncomp[j] > 0 ? ncomp[j] : 0);
  // A mixer inlet's block ends with its pressure drop.
  if (pdrop == 1 && n >= 1) total += 1;
  out = total;
}

namespace kesthost {

int64_t stream_class_add(const std::vector<std::string>& substreams) {
  classes().push_back(substreams);
  return static_cast<int64_t>(classes().size()) - 1;
}

void stream_classes_reset() { classes() = builtin_classes(); }

int64_t substream_set_create(int64_t strm_class, int64_t kind) {
  if (strm_class < 0 || strm_class >= static_cast<int64_t>(classes().size())) return 0;
  const int64_t set = sets().make();
  if (set == 0) return 0;
  ib0[set] = static_cast<int64_t>(classes()[static_cast<size_t>(strm_class)].size());
  ib0[set + 1] = strm_class;
  ib0[set + 2] = kind;
  return set;
}

namespace detail {
int64_t stream_kind(int64_t handle) { return sets().live(handle) ? ib0[handle + 2] : 0; }
}  // namespace detail

}  // namespace kesthost
