/*
 * Turns the port code of each of a block's variables into host ports. KESTBLK_MapPortIncidence
 * counts each distinct code, adds a mirror for codes above 400, and sorts the pairs by port
 * number. KESTBLK_CreatePorts makes one host port per pair at block creation and stores their
 * addresses in a table the block record points to. KESTBLK_BuildPorts later recomputes the pairs
 * from the same codes, checks their number against that table, and fills each port with its host
 * variables, adding component lists and substreams to material ports. Table slot i is matched with
 * pair i, so both calls rely on the same pair order.
 */
#include "kestlink/kestblk_ports.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "host/nuvblk.h"
#include "host/nuvmalloc.h"
#include "host/zelkcore.h"
#include "host/zelkutils.h"
#include "kestlink/export.h"
#include "kestlink/kestblk_complist.h"
#include "kestlink/record.h"

namespace kest::ports {

namespace {
// Code 0's slot and index 0 are never written, because code 0 and codes beyond ±511 are skipped
// before counting.
constexpr int kCounters = 2 * kMaxCode + 2;  // 1024, indexed by code + 512
}

// Per hundred of |code|: port type, basis and the name suffixes of a
// positive and a negative code.
struct CodeClass {
  int type;
  int basis;
  const char* plus;
  const char* minus;
};
constexpr CodeClass kClasses[] = {
    {0, 0, "", ""},   // 1-99: no direction
    {1, 2, "", ""},   // material
    {2, 0, "", ""},   // heat and work
    {1, 1, "", ""},   // material as component flows
    {2, 0, "B", "A"}, // heat and work, mirrored pairs
    {1, 2, "", "B"},  // material, mirrored pairs
};

PortKind port_kind(int code) {
  const int n = std::abs(code);
  // Magnitudes of 500 or more share the last class. Example: code -437 gives class 4, type 2,
  // direction 2 and name "37A"; code 537 gives class 5 and name "37"; codes 1-99 get direction 0
  // whatever their sign.
  const int cls = std::min(n / 100, 5);
  const CodeClass& c = kClasses[cls];
  PortKind k;
  k.type = c.type;
  k.basis = c.basis;
  k.direction = cls == 0 ? 0 : (code > 0 ? 1 : 2);
  k.name = std::to_string(n - 100 * cls) + (code > 0 ? c.plus : c.minus);
  return k;
}

void assertion(const char* check, int line) {
  std::fprintf(stderr, "Assertion '%s' failed in %s:%d\n", check, "kestblk", line);
}

}  // namespace kest::ports

using kest::ports::Pair;

int kestblk_port_compare(const Pair& a, const Pair& b) {
  // Only the port number is compared, so codes 5, 105 and -305 tie, and this comparison leaves
  // their relative order open.
  const int na = std::abs(a.code) % 100, nb = std::abs(b.code) % 100;
  return na < nb ? -1 : (na > nb ? 1 : 0);
}

std::unique_ptr<Pair[]> KESTBLK_MapPortIncidence(const int64_t* codes, int m, int* count) {
  // Kept between calls as the one histogram all blocks share.
  static int32_t counters[kest::ports::kCounters];
  constexpr int kMax = kest::ports::kMaxCode;
  // Cleared on every call, so counts from an earlier block never carry over.
  std::fill(std::begin(counters), std::end(counters), 0);
  int n = 0;
  auto bump = [&](int64_t c, int32_t times) {
    int32_t& counter = counters[c + kMax + 1];
    // n counts distinct codes: it rises only when a slot goes from zero to nonzero.
    if (counter == 0) ++n;
    counter += times;
  };
  // A port's variables mostly lie one after another: a run of one code is
  // counted in a register and added when it ends.
  for (int i = 0; codes != nullptr && i < m;) {
    const int64_t c = codes[i];
    int32_t times = 0;
    // Example: codes 101,101,101,0,101 give a run of 3, a skipped run of 0, then a run of 1,
    // leaving 101 with count 4.
    for (; i < m && codes[i] == c; ++i) ++times;
    if (c == 0 || c < -kMax || c > kMax) continue;
    bump(c, times);
    // Example: 437 seen twice gives pairs (437,2) and (-437,2); the -437 port later collects code
    // 437's variables through attach_target.
    if (c > 400) bump(-c, times);
  }
  if (count) *count = n;
  if (n == 0) return nullptr;
  auto pairs = std::make_unique<Pair[]>(static_cast<size_t>(n));
  int k = 0;
  // Scanning upward from -511 lists the codes in ascending order before they are sorted by port
  // number.
  for (int c = -kMax; c <= kMax; ++c)
    if (counters[c + kMax + 1] != 0) pairs[k++] = Pair{c, counters[c + kMax + 1]};
  std::sort(pairs.get(), pairs.get() + n,
            [](const Pair& a, const Pair& b) { return kestblk_port_compare(a, b) < 0; });
  return pairs;
}

bool kestblk_port_map(int64_t blk, const int64_t** codes, std::unique_ptr<Pair[]>* pairs, int* count) {
  namespace rec = kest::rec;
  *count = 0;
  pairs->reset();
  *codes = nullptr;
  // A null block or one without variables gives no map. CreatePorts treats that as failure;
  // BuildPorts treats it as nothing to do.
  if (blk == 0) return false;
  const int v = rec::word32(blk, rec::kNumVars);
  if (v <= 0) return false;
  // Without a code array no variable belongs to a port.
  if (rec::word(blk, rec::kPort) != 0) *codes = rec::iarray(blk, rec::kPort);
  *pairs = KESTBLK_MapPortIncidence(*codes, *codes ? v : 0, count);
  return true;
}

bool KESTBLK_CreatePorts(int64_t blk) {
  namespace rec = kest::rec;
  const int64_t* codes = nullptr;
  std::unique_ptr<Pair[]> pairs;
  int n = 0;
  if (!kestblk_port_map(blk, &codes, &pairs, &n)) return false;
  const int64_t entries = n;
  const int64_t table = NUV_IMALLOC(entries);
  if (table == 0) return false;
  rec::word(blk, rec::kPortCount) = n;
  rec::word(blk, rec::kPortTable) = table;
  for (int i = 0; i < n; ++i) {
    const auto kind = kest::ports::port_kind(pairs[i].code);
    orv_port* port = orvport_create(kind.name.c_str(), static_cast<orv_port_attr::orv_port_type>(kind.type),
                                    static_cast<orv_port_attr::orv_port_direction>(kind.direction),
                                    static_cast<IORVPortMaterial::orv_port_basis>(kind.basis));
    port->set_var_count(pairs[i].count);
    port->set_host_word(rec::word(blk, rec::kHostToken));
    // Slot i+1 holds port i's address as an integer. BuildPorts reads it back by the same index
    // and pairs it with pairs[i].
    rec::ielem(table, i + 1) = static_cast<int64_t>(reinterpret_cast<intptr_t>(port));
  }
  return true;
}

// Returns 1 on success and 0 otherwise, for callers that pass the block by reference.
KEST_EXPORT int64_t KESTBLK_CREATEPORTS_F(const int64_t& blk) { return KESTBLK_CreatePorts(blk) ? 1 : 0; }

void KESTBLK_AddVarsToPort(IORVPortVariables& port, const int64_t* codes, int ncodes, int code,
                           int expected, int64_t first) {
  if (port.var_count() != expected) port.set_var_count(expected);
  const int target = kest::ports::attach_target(code);
  int p = 0;
  for (int j = 1; codes != nullptr && j <= ncodes; ++j) {
    // codes is 0-based while j counts from 1, so variable j has host index first + j - 1.
    if (codes[j - 1] != target) continue;
    const int64_t h = first + j - 1;
    // A failed put is reported, but p still advances, so later variables keep their positions.
    if (port.put_var(p, h) != 0)
      nuvprintf(nuvHisDev, "!!!KESTBLK_AddVarsToPort: Unable to add variable %d\n", static_cast<int>(h));
    ++p;
  }
  if (p != expected) kest::ports::assertion("KESTBLK_AddVarsToPort: number of variables mismatch", __LINE__);
}

bool KESTBLK_BuildPorts(int64_t blk, NuvVarList* variables, int64_t first_var) {
  namespace rec = kest::rec;
  const int64_t* codes = nullptr;
  std::unique_ptr<Pair[]> pairs;
  int n = 0;
  if (!kestblk_port_map(blk, &codes, &pairs, &n)) return true;
  const int64_t made = rec::word(blk, rec::kPortCount);
  if (n != made)
    kest::ports::assertion("KESTBLK_BuildPorts: change in number of ports since block creation", __LINE__);
  // Only the ports the table was made with exist; without a table there are
  // none.
  const int64_t table = rec::word(blk, rec::kPortTable);
  // Clamped so the table is never read past either end: made 3 with n 2 reads 2 slots.
  const int64_t ports = table == 0 ? 0 : std::clamp<int64_t>(made, 0, n);
  const int v = rec::word32(blk, rec::kNumVars);
  const char* id = nuvblk_blkid(blk);
  for (int64_t i = 0; i < ports; ++i) {
    auto* port = reinterpret_cast<orv_port*>(static_cast<intptr_t>(rec::ielem(table, i + 1)));
    if (port == nullptr) continue;
    KESTBLK_AddVarsToPort(*port, codes, v, pairs[i].code, pairs[i].count, first_var);
    // Only material ports get component lists and substreams.
    if (port->type() == orv_port_attr::ORV_PORT_MATERIAL) {
      KESTBLK_CreateComponentList(port, variables);
      kestblk_port_substreams(port, variables, id);
    }
  }
  return true;
}
