// Electrolyte chemistries of the reference host and SARQ_INQ_CHEMISTRY.
//
// Each chemistry keeps its four store arrays from registration on, so the
// offsets an inquiry hands out stay valid for as long as the chemistry is
// known; an empty array still gets an allocation (of one element) so that its
// offset is never 0.
#include <algorithm>
#include <iterator>
#include <map>
#include <memory>

#include "host/kesthost_test.h"
#include "host/nuvmalloc.h"
#include "host/quodms.h"
#include "host/wikest.h"
#include "host/zelkutils.h"
#include "store_handles.h"

namespace {

constexpr int64_t kBuiltinId = 1;
constexpr std::size_t kMaxReactions = 999;

struct Entry {
  kesthost::Chemistry chem;
  int64_t classes = 0, salts = 0, keys = 0, coef = 0;  // store offsets
};

std::map<int64_t, Entry>& registry() {
  static auto* r = new std::map<int64_t, Entry>;
  return *r;
}

int64_t reaction_count(const kesthost::Chemistry& c) {
  return static_cast<int64_t>(c.equilibrium.size() + c.dissociation.size() + c.salt.size());
}

void release(Entry& e) {
  NUV_IFREE(e.classes);
  NUV_IFREE(e.salts);
  NUV_IFREE(e.keys);
  NUV_DFREE(e.coef);
  e.classes = e.salts = e.keys = e.coef = 0;
}

bool valid(const kesthost::Chemistry& c) {
  const std::size_t n = c.classes.size();
  if (static_cast<std::size_t>(reaction_count(c)) > kMaxReactions) return false;
  for (const auto* group : {&c.equilibrium, &c.dissociation, &c.salt})
    for (const kesthost::ChemReaction& r : *group) {
      if (r.coef.size() != n) return false;
      if (r.key < 1 || r.key > static_cast<int64_t>(n)) return false;
    }
  return true;
}

// Allocates and fills the arrays; false (nothing kept) on a failed allocation.
bool allocate(Entry& e) {
  const kesthost::Chemistry& c = e.chem;
  const int64_t n = static_cast<int64_t>(c.classes.size());
  const int64_t nr = reaction_count(c);
  const int64_t ns = static_cast<int64_t>(c.salt.size());
  auto at_least_one = [](int64_t k) { return k > 0 ? k : int64_t{1}; };
  e.classes = NUV_IMALLOC(at_least_one(n));
  e.salts = NUV_IMALLOC(at_least_one(ns));
  e.keys = NUV_IMALLOC(at_least_one(nr));
  e.coef = NUV_DMALLOC(at_least_one(nr * n));
  if (e.classes == 0 || e.salts == 0 || e.keys == 0 || e.coef == 0) {
    release(e);
    return false;
  }
  for (int64_t j = 1; j <= n; ++j) ib0[e.classes + j - 1] = c.classes[j - 1];
  int64_t k = 0;
  for (const auto* group : {&c.equilibrium, &c.dissociation, &c.salt})
    for (const kesthost::ChemReaction& r : *group) {
      ++k;
      ib0[e.keys + k - 1] = r.key;
      for (int64_t j = 1; j <= n; ++j) b0[e.coef + (k - 1) * n + j - 1] = r.coef[j - 1];
    }
  for (int64_t i = 1; i <= ns; ++i) ib0[e.salts + i - 1] = c.salt[i - 1].key;
  return true;
}

// Components CO2 (molecular, distributed by fugacity), H2O (the solvent,
// by activity), NACL (the salt's component) and NA+ (an ion that stays in
// the liquid); CO2 + H2O in equilibrium, NACL dissociating, NACL precipitating.
kesthost::Chemistry builtin_chemistry() {
  kesthost::Chemistry c;
  c.classes = {1, 3, 4, 5};
  c.equilibrium.push_back({1, {-1.0, -1.0, 0.0, 0.0}});
  c.dissociation.push_back({3, {0.0, 0.0, -1.0, 1.0}});
  c.salt.push_back({3, {0.0, 0.0, -1.0, 1.0}});
  return c;
}

// Chemistry records in the integer store, as host code hands them to a block
// that takes them over (and releases them with NUV_FREE_CHEMISTRY): element 1
// a real array of the record's own, 2 the number of reactions, 3 the
// chemistry's id, 4 its component count, 5 and 6 the number of salts.
kesthost::StoreHandles& records() {
  static auto* r = new kesthost::StoreHandles(6);
  return *r;
}

// The chemistry id a handle stands for: the id itself, or the id a live
// chemistry record holds.
int64_t resolve(int64_t handle) {
  if (registry().count(handle) != 0 || handle == kBuiltinId) return handle;
  return records().live(handle) ? ib0[handle + 2] : handle;
}

}  // namespace

namespace kesthost {

int64_t chemistry_record_create(int64_t chem_id) {
  if (chem_id == kBuiltinId) chemistry_builtin();
  auto it = registry().find(chem_id);
  if (it == registry().end()) return 0;
  const Chemistry& c = it->second.chem;
  const int64_t reals = NUV_DMALLOC(1);
  if (reals == 0) return 0;
  const int64_t record = records().make();
  if (record == 0) {
    NUV_DFREE(reals);
    return 0;
  }
  b0[reals] = 0.0;
  ib0[record] = reals;
  ib0[record + 1] = reaction_count(c);
  ib0[record + 2] = chem_id;
  ib0[record + 3] = static_cast<int64_t>(c.classes.size());
  ib0[record + 4] = ib0[record + 5] = static_cast<int64_t>(c.salt.size());
  return record;
}

bool chemistry_add(int64_t chem_id, const Chemistry& chemistry) {
  if (chem_id == 0 || chem_id == kBuiltinId || !valid(chemistry)) return false;
  Entry fresh;
  fresh.chem = chemistry;
  if (!allocate(fresh)) return false;
  auto it = registry().find(chem_id);
  if (it != registry().end()) {
    release(it->second);
    it->second = fresh;
  } else {
    registry().emplace(chem_id, fresh);
  }
  return true;
}

void chemistry_clear() {
  for (auto it = registry().begin(); it != registry().end();) {
    if (it->first == kBuiltinId) {
      ++it;
      continue;
    }
    release(it->second);
    it = registry().erase(it);
  }
}

int64_t chemistry_builtin() {
  if (registry().count(kBuiltinId) == 0) {
    Entry e;
    e.chem = builtin_chemistry();
    if (allocate(e)) registry().emplace(kBuiltinId, e);
  }
  return kBuiltinId;
}

const Chemistry* chemistry_find(int64_t handle, int64_t ncomp) {
  const int64_t chem_id = resolve(handle);
  if (chem_id == kBuiltinId) chemistry_builtin();
  auto it = registry().find(chem_id);
  if (it == registry().end()) return nullptr;
  if (static_cast<int64_t>(it->second.chem.classes.size()) != ncomp) return nullptr;
  return &it->second.chem;
}

}  // namespace kesthost

KESTHOST_C void SARQ_INQ_CHEMISTRY(const int64_t& handle, const int64_t* ncomp) {
  std::fill(std::begin(CHEMISTRY_IDX), std::end(CHEMISTRY_IDX), 0);
  const int64_t n = ncomp ? ncomp[0] : 0;
  const int64_t chem_id = resolve(handle);
  const kesthost::Chemistry* c = kesthost::chemistry_find(chem_id, n);
  if (c == nullptr) {
    nuvprintf(nuvHisDev, "Assertion '%s' failed in %s:%d\n", "chemistry known for ncomp",
              "chemistry", __LINE__);
    return;
  }
  const Entry& e = registry().at(chem_id);
  const int64_t na = static_cast<int64_t>(c->equilibrium.size());
  const int64_t nb = static_cast<int64_t>(c->dissociation.size());
  const int64_t nc = static_cast<int64_t>(c->salt.size());
  CHEMISTRY_IDX[1] = na + nb + nc;
  CHEMISTRY_IDX[2] = na;
  CHEMISTRY_IDX[3] = nb;
  CHEMISTRY_IDX[4] = nc;
  CHEMISTRY_IDX[5] = nc;
  CHEMISTRY_IDX[6] = e.classes;
  CHEMISTRY_IDX[7] = e.salts;
  CHEMISTRY_IDX[11] = e.keys;
  CHEMISTRY_IDX[15] = e.coef;
}
