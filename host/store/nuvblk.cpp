// Host block library of the reference host: block records in the integer
// store, their method tables, and the host block object.
#include "host/nuvblk.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "host/kesthost_test.h"
#include "host/nuvmalloc.h"
#include "host/quodms.h"
#include "block_info.h"
#include "placement.h"
#include "ports_internal.h"
#include "recorders.h"
#include "slots.h"

namespace {

// Record layout: the host needs at least 22 words. Word 17 holds the method table pointer, 20 the
// owning object and 21 the host token; 14 and 15 hold the port count and the port table offset.
constexpr int kHostWords = 22;
constexpr int kMethodsWord = 17;
constexpr int kOwnerWord = 20;
constexpr int kTokenWord = 21;

constexpr int kPortCountWord = 14;
constexpr int kPortTableWord = 15;

// What the host hands every port of a block (word 21): the block it belongs
// to, in the reference host's one flowsheet. The ports are kept by it.
struct HostToken {
  int flowsheet = 1;
  int64_t block = 0;
};
// Word 21 holds the token's address, so each token lives in its own heap object, owned here until
// its block is destroyed.
std::map<int64_t, std::unique_ptr<HostToken>>& tokens() {
  static auto* t = new std::map<int64_t, std::unique_ptr<HostToken>>;
  return *t;
}
int64_t token_word(const HostToken* t) { return static_cast<int64_t>(reinterpret_cast<intptr_t>(t)); }

// Holders of each block: NUVBlock objects that share it (copies share).
std::map<int64_t, int>& holders() {
  // A count reaching zero in NUVBlock::Destroy destroys the block.
  static auto* h = new std::map<int64_t, int>;
  return *h;
}

// Blocks made by nuvblk_base_create and not yet destroyed; destroying any other offset aborts.
std::set<int64_t>& live_blocks() {
  static std::set<int64_t>* s = new std::set<int64_t>;
  return *s;
}

// What stub and base methods were asked, kept for tests, with the configured type answer and
// whether new blocks get a method table.
struct Recorded {
  std::vector<kesthost::MethodCall> stubs;
  std::vector<int64_t> registers;
  std::vector<std::string> type_names;
  int type_answer = 0;
  bool no_table = false;
};
Recorded& recorded() {
  static auto* r = new Recorded;
  return *r;
}

// Slots without a host service of their own record that they were called,
// each with the signature its slot has.
template <int S>
void stub_request(int64_t block, int64_t* /*error*/) {
  // Each slot number gets its own instantiation, so the recorded slot is fixed at compile time.
  recorded().stubs.push_back({S, block});
}
void stub_dim(int64_t block, int* /*nvars*/, int* /*neqns*/, int* /*nnz*/, int64_t* /*error*/) {
  recorded().stubs.push_back({NUV_SLOT_DIM, block});
}
void stub_pattern(int64_t block, NuvJac* /*jacobian*/, int64_t* /*error*/) {
  recorded().stubs.push_back({NUV_SLOT_PATTERN, block});
}

// The fold compares slot with every slot number and keeps the matching stub; a slot outside
// 0..NUV_METHOD_SLOTS-1 yields nullptr.
template <int... S>
nuv_method_t request_stub(int slot, std::integer_sequence<int, S...>) {
  nuv_method_t fn = nullptr;
  ((slot == S ? (fn = reinterpret_cast<nuv_method_t>(&stub_request<S>), 0) : 0), ...);
  return fn;
}

// Five slots have host services or shaped stubs; every other slot gets its request stub.
nuv_method_t host_default(int slot) {
  switch (slot) {
    case NUV_SLOT_DIM:
      return reinterpret_cast<nuv_method_t>(&stub_dim);
    case NUV_SLOT_PATTERN:
      return reinterpret_cast<nuv_method_t>(&stub_pattern);
    case NUV_SLOT_DESTROY:
      return reinterpret_cast<nuv_method_t>(&nuvblk_base_destroy);
    case NUV_SLOT_REGISTER:
      return reinterpret_cast<nuv_method_t>(&nuvblk_base_typical_register);
    case NUV_SLOT_ISOFTYPE:
      return reinterpret_cast<nuv_method_t>(&nuvblk_base_isof_type);
    default:
      return request_stub(slot, std::make_integer_sequence<int, NUV_METHOD_SLOTS>{});
  }
}

}  // namespace

// Returns 0 for fewer than 22 words or when the store refuses. When tests switch the table off,
// word 17 is left unset.
KESTHOST_C int64_t nuvblk_base_create(int words) {
  if (words < kHostWords) return 0;
  const int64_t count = words;
  const int64_t blk = NUV_IMALLOC(count);
  if (blk == 0) return 0;
  if (!recorded().no_table) {
    auto* table = new nuv_method_t[NUV_METHOD_SLOTS];
    for (int s = 0; s < NUV_METHOD_SLOTS; ++s) table[s] = host_default(s);
    ib0[blk + kMethodsWord] = static_cast<int64_t>(reinterpret_cast<intptr_t>(table));
  }
  // Any token left for this offset is replaced by a fresh one.
  auto& token = tokens()[blk];
  token = std::make_unique<HostToken>();
  token->block = blk;
  ib0[blk + kTokenWord] = token_word(token.get());
  live_blocks().insert(blk);
  return blk;
}

// Zero is ignored, and an unknown or already destroyed block aborts. Ports are released through
// word 21 before the token is erased. The record is freed last because every earlier step reads
// its words.
KESTHOST_C void nuvblk_base_destroy(int64_t block) {
  if (block == 0) return;
  auto it = live_blocks().find(block);
  if (it == live_blocks().end()) {
    std::fprintf(stderr, "kesthost: nuvblk_base_destroy of unknown block %lld\n",
                 static_cast<long long>(block));
    std::abort();
  }
  live_blocks().erase(it);
  kesthost::placement::forget(block);
  kesthost::block_info::forget(block);
  // The block's ports, which drop their component lists, and its port table.
  kesthost::release_block_ports(ib0[block + kTokenWord]);
  NUV_IFREE(ib0[block + kPortTableWord]);
  ib0[block + kPortCountWord] = 0;
  ib0[block + kPortTableWord] = 0;
  tokens().erase(block);
  delete[] reinterpret_cast<nuv_method_t*>(static_cast<intptr_t>(ib0[block + kMethodsWord]));
  NUV_IFREE(block);
}

// Records the block only; no registration happens.
KESTHOST_C void nuvblk_base_typical_register(int64_t block, int64_t* /*error*/) {
  recorded().registers.push_back(block);
}

// The host's own type answers for itself; any other name gets the answer
// tests configured.
KESTHOST_C int nuvblk_base_isof_type(int64_t block, const char* name) {
  // Every asked name is recorded, a null name as empty.
  recorded().type_names.push_back(name ? name : "");
  if (block != 0 && name != nullptr && std::strcmp(name, "NUVBLK") == 0) return 1;
  return recorded().type_answer;
}

namespace slots = kesthost::slots;

NUVBlock::NUVBlock() : block_(0) {}

// Only this constructor stores the object, as ORVEOBlock*, in word 20; copies leave that word
// alone.
NUVBlock::NUVBlock(int64_t block) : block_(0) {
  SetBlockIndex(block);
  if (block_ != 0) ib0[block_ + kOwnerWord] = static_cast<int64_t>(
                       reinterpret_cast<intptr_t>(static_cast<ORVEOBlock*>(this)));
}

// Copies share the block and add a holder.
NUVBlock::NUVBlock(const NUVBlock& other) : ORVEOBlock(other), block_(0) { SetBlockIndex(other.block_); }

// Assigning a holder of the same block does nothing. Otherwise this object's hold is dropped,
// which may destroy its old block, before taking the other's block.
NUVBlock& NUVBlock::operator=(const NUVBlock& other) {
  if (this != &other && block_ != other.block_) {
    const int64_t block = other.block_;
    Destroy();
    SetBlockIndex(block);
  }
  return *this;
}

// Taking the block already held would count the holder twice, so it returns early; any other block
// first drops the current hold.
void NUVBlock::SetBlockIndex(int64_t block) {
  if (block == block_) return;
  Destroy();
  block_ = block;
  if (block_ != 0) ++holders()[block_];
}

NUVBlock::~NUVBlock() { Destroy(); }

// With no slot function nothing is called and the outputs are left as they are.
void NUVBlock::Dim(int* nvars, int* neqns, int* nnz, int64_t* error) {
  if (auto fn = slots::get<slots::DimFn>(block_, NUV_SLOT_DIM)) fn(block_, nvars, neqns, nnz, error);
}

namespace {
void request(int64_t block, int slot, int64_t* error) {
  if (auto fn = slots::get<slots::RequestFn>(block, slot)) fn(block, error);
}
}  // namespace

void NUVBlock::Ini(int64_t* error) { request(block_, NUV_SLOT_INI, error); }
void NUVBlock::Res(int64_t* error) { request(block_, NUV_SLOT_RES, error); }
void NUVBlock::Jac(int64_t* error) { request(block_, NUV_SLOT_JAC, error); }
void NUVBlock::PreSolve(int64_t* error) { request(block_, NUV_SLOT_PRESOLVE, error); }
void NUVBlock::Init(int64_t* error) { request(block_, NUV_SLOT_INITIALIZE, error); }
void NUVBlock::Report(int64_t* error) { request(block_, NUV_SLOT_REPORT, error); }

void NUVBlock::Pattern(NuvJac* jacobian, int64_t* error) {
  if (auto fn = slots::get<slots::PatternFn>(block_, NUV_SLOT_PATTERN)) fn(block_, jacobian, error);
}

// Gives 0 when the block has no type slot function.
int NUVBlock::IsOfType(const char* name) {
  auto fn = slots::get<slots::TypeFn>(block_, NUV_SLOT_ISOFTYPE);
  return fn ? fn(block_, name) : 0;
}

// block_ is cleared before anything else, so the object no longer refers to the block even when it
// stays alive for other holders. Only the last holder, or a block with no holder entry, reaches
// the destroy slot.
void NUVBlock::Destroy() {
  const int64_t block = block_;
  block_ = 0;
  if (block == 0) return;
  // Another copy still holds the block: it goes with the last one.
  auto held = holders().find(block);
  if (held != holders().end() && --held->second > 0) return;
  if (held != holders().end()) holders().erase(held);
  if (auto fn = slots::get<slots::DestroyFn>(block, NUV_SLOT_DESTROY)) fn(block);
}

namespace kesthost {

int64_t blocks_live() { return static_cast<int64_t>(live_blocks().size()); }

bool block_is_live(int64_t block) { return live_blocks().count(block) != 0; }

// Out-of-range slots give nullptr instead of a stub.
nuv_method_t block_method_default(int slot) {
  return slot >= 0 && slot < NUV_METHOD_SLOTS ? host_default(slot) : nullptr;
}

std::vector<MethodCall> method_stub_calls() { return recorded().stubs; }
std::vector<int64_t> typical_register_calls() { return recorded().registers; }
std::vector<std::string> isof_type_names() { return recorded().type_names; }
void set_isof_type_answer(int answer) { recorded().type_answer = answer; }
void set_method_table_absent(bool absent) { recorded().no_table = absent; }

}  // namespace kesthost

namespace kesthost::detail {
// Clears the call records but keeps the type answer and the method-table switch.
void block_records_clear() {
  recorded().stubs.clear();
  recorded().registers.clear();
  recorded().type_names.clear();
  pat_ini_calls_clear();
}
}  // namespace kesthost::detail

namespace kesthost {
void block_calls_clear() {
  detail::block_records_clear();
  recorded().type_answer = 0;
}

int64_t block_host_token(int64_t block) {
  auto it = tokens().find(block);
  return it == tokens().end() ? 0 : token_word(it->second.get());
}

// Linear scan of all tokens for the one whose address equals host_word; nullptr when none matches.
const char* port_block_id(int64_t host_word) {
  for (const auto& [block, token] : tokens())
    if (token_word(token.get()) == host_word) return nuvblk_blkid(block);
  return nullptr;
}

}  // namespace kesthost
