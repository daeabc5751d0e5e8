// Component services of the configuration readers: names to identifiers and
// back, and water's place in a list.
#include "components.h"
#include "host/kesthost_test.h"
#include "host/wikest.h"
#include "kesttext/fixed_text.h"

namespace t = kest::text;

namespace {
// Amount added to status for each name that finds no identifier; 1 unless a test sets another
// amount through compload_unknown_status.
int64_t g_unknown_status = 1;
}

namespace kesthost {
KESTHOST_API void compload_unknown_status(int64_t status) { g_unknown_status = status; }
}  // namespace kesthost

KESTHOST_C void SARQ_COMPLOAD(const char* name, int64_t& id, int64_t& status, int64_t name_len) {
  // Only leading blanks are cut here; id_of ignores blanks around the name, as find() does, so
  // trailing padding of the fixed-length text does not matter.
  id = kesthost::comp::id_of(t::trim_left(t::view(name, name_len)));
  // An unknown name leaves id at 0; status is added to, never reset, so faults over several calls
  // accumulate.
  if (id == 0) status += g_unknown_status;
}

KESTHOST_C void SARQ_COMPNAME(const int64_t& count, const int64_t* ids, char* names,
                              int64_t& status, int64_t names_len) {
  for (int64_t k = 1; k <= count; ++k) {
    const kesthost::comp::Component* c = kesthost::comp::by_id(ids[k - 1]);
    // An identifier outside 1..count() counts one fault and still gets an element, an empty name,
    // so every element of names is written.
    if (c == nullptr) status += 1;
    t::put_element(names, k, names_len, c ? c->name : "");
  }
}

KESTHOST_C void SARQ_WATERNDX(const int64_t& count, const int64_t* ids, int64_t& position) {
  position = 0;
  const int64_t water = kesthost::comp::water_id();
  if (water == 0) return;
  for (int64_t k = 1; k <= count; ++k)
    if (ids[k - 1] == water) {
      // Position is 1-based within ids and is the first match.
      position = k;
      return;
    }
}
