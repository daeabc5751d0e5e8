// The host's per-component tables behind its offset tables (mole weights,
// standard liquid volumes, packed identifiers), component emission factors
// and the short-lived real storage of DMS_ALLOCR.
#include <algorithm>
#include <cstring>
#include <set>

#include "components.h"
#include "host/ferupp.h"
#include "host/kesthost_test.h"
#include "host/nuvmalloc.h"
#include "host/quodms.h"
#include "store_internal.h"

extern "C" {
// Slots of these tables hold store offsets. publish_offsets fills slots 306 and 457 of the first
// table and slot 1 of the second.
KESTHOST_API int64_t DMS_IPOFF1[1000] = {};
KESTHOST_API int64_t DMS_IPOFF4[100] = {};
}

namespace {

constexpr int kMoleWeights = 306;
constexpr int kStdVolumes = 457;
constexpr int kIdentifiers = 1;
constexpr int64_t kPackedChars = 16;  // two words
constexpr int64_t kLeading = 10;      // DMS_INT2CS's characters before the identifier

// Offsets handed out by DMS_ALLOCR are kept in live so that DMS_ATFREE frees only those. fail_next
// makes exactly one allocation fail.
struct Allocr {
  std::set<int64_t> live;
  bool fail_next = false;
};

Allocr& allocr() {
  static Allocr a;
  return a;
}

}  // namespace

namespace kesthost::comp {

void publish_offsets() {
  using detail::store_host_give_back;
  using detail::store_host_take;
  // The previous tables are given back before new ones are taken, so publishing again after a list
  // change replaces them.
  store_host_give_back(Store::Real, DMS_IPOFF1[kMoleWeights]);
  store_host_give_back(Store::Real, DMS_IPOFF1[kStdVolumes]);
  store_host_give_back(Store::Int, DMS_IPOFF4[kIdentifiers]);
  const int64_t n = count();
  // Each table gets at least one element even with no components. The identifier table takes two
  // integer words per component.
  const int64_t mw = store_host_take(Store::Real, std::max<int64_t>(n, 1));
  const int64_t vol = store_host_take(Store::Real, std::max<int64_t>(n, 1));
  const int64_t ids = store_host_take(Store::Int, std::max<int64_t>(2 * n, 1));
  DMS_IPOFF1[kMoleWeights] = mw;
  DMS_IPOFF1[kStdVolumes] = vol;
  DMS_IPOFF4[kIdentifiers] = ids;
  for (int64_t k = 1; k <= n; ++k) {
    const Component* c = by_id(k);
    // Each table is filled only if its take returned a nonzero offset; a failed take leaves 0 in
    // its slot and that table unfilled.
    if (mw != 0) b0[mw + k - 1] = c->mw;
    if (vol != 0) b0[vol + k - 1] = c->vliq;
    if (ids != 0) {
      char packed[kPackedChars];
      std::memset(packed, ' ', sizeof packed);
      // A name longer than 16 characters is cut; a shorter one is blank-padded.
      std::memcpy(packed, c->name, std::min<std::size_t>(std::strlen(c->name), sizeof packed));
      // The 16 bytes fill two consecutive integer words, so component 3 lands at ids + 4 and ids +
      // 5.
      std::memcpy(&ib0[ids + 2 * k - 2], packed, sizeof packed);
    }
  }
}

}  // namespace kesthost::comp

namespace {
// The tables exist from the start, for the default list.
[[maybe_unused]] const bool g_offsets_ready = (kesthost::comp::publish_offsets(), true);
}  // namespace

KESTHOST_C void DMS_INT2CS(const int64_t* words, char* text, int64_t text_len) {
  if (text == nullptr || text_len <= 0) return;
  // The whole field is blanked first, then the 10-character lead is written, cut if the field is
  // shorter. With text_len 20, only the first 10 of the 16 identifier characters fit after the
  // lead.
  std::memset(text, ' ', static_cast<std::size_t>(text_len));
  static constexpr char kLead[] = "COMPONENT ";
  std::memcpy(text, kLead, static_cast<std::size_t>(std::min<int64_t>(kLeading, text_len)));
  // A null words, or a field no longer than the lead, leaves only the lead.
  if (words == nullptr || text_len <= kLeading) return;
  std::memcpy(text + kLeading, words,
              static_cast<std::size_t>(std::min<int64_t>(kPackedChars, text_len - kLeading)));
}

KESTHOST_C double UPP_COMPEMFACT(const int64_t& k) {
  const kesthost::comp::Component* c = kesthost::comp::by_id(k);
  // An unknown id gives 0.
  return c == nullptr ? 0.0 : c->co2;
}

KESTHOST_C void DMS_ALLOCR(const int64_t& n, int64_t& handle, int64_t& offset, const int64_t*) {
  // Both outputs are zeroed first, so any failure returns 0 in each. On success they hold the same
  // offset.
  handle = offset = 0;
  Allocr& a = allocr();
  if (a.fail_next) {
    // The forced failure is used once: the flag is cleared as it fires.
    a.fail_next = false;
    return;
  }
  // A request of 0 or fewer elements still allocates one.
  const int64_t o = NUV_DMALLOC(std::max<int64_t>(n, 1));
  if (o == 0) return;
  a.live.insert(o);
  handle = offset = o;
}

KESTHOST_C void DMS_ATFREE(const int64_t& handle) {
  Allocr& a = allocr();
  // A handle of 0, or one not handed out by DMS_ALLOCR, or one already freed, finds nothing in
  // live and is ignored, so a second free of the same handle does nothing.
  if (handle == 0 || a.live.erase(handle) == 0) return;
  NUV_DFREE(handle);
}

namespace kesthost {
void allocr_fail_next(bool fail) { allocr().fail_next = fail; }
int64_t allocr_live() { return static_cast<int64_t>(allocr().live.size()); }
}  // namespace kesthost
