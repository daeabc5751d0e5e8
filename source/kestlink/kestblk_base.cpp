// The block record: base create and destroy, the method-table slots the
// library fills, and the directory store.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "host/nuvmalloc.h"
#include "host/zelkutils.h"
#include "kesttext/fixed_text.h"
#include "kestlink/kestblk.h"
#include "kestlink/record.h"
#include "models/common/builder.h"

namespace rec = kest::rec;

namespace {

// The kind picks which of the store's allocate and free macro families an array word uses;
// allocate and release must agree on it for each word.
enum class Kind { Int, Real, Char };

// Pairs a record word index with the element kind of the array whose offset that word holds.
struct ArrayWord {
  int word;
  Kind kind;
};

// Every array word of the record, in the order destroy releases them.
constexpr ArrayWord kReleaseOrder[] = {
    {rec::kInit, Kind::Real},      {rec::kLower, Kind::Real},     {rec::kUpper, Kind::Real},
    {rec::kReal31, Kind::Real},    {rec::kSolveScale, Kind::Real}, {rec::kRowPtr, Kind::Int},
    {rec::kColPtr, Kind::Int},     {rec::kGroup, Kind::Int},      {rec::kNzVar, Kind::Int},
    {rec::kNzEqn, Kind::Int},      {rec::kReal33, Kind::Real},    {rec::kText30, Kind::Char},
    {rec::kVarNames, Kind::Char},  {rec::kEqnNames, Kind::Char},  {rec::kSpecQual, Kind::Char},
    {rec::kSpec, Kind::Char},      {rec::kClass, Kind::Char},     {rec::kPort, Kind::Int},
    {rec::kDir, Kind::Char},       {rec::kPhysType, Kind::Int},   {rec::kInt57, Kind::Int},
    {rec::kInt58, Kind::Int},      {rec::kTitle, Kind::Char},     {rec::kOptions, Kind::Int},
};

// Reads the offset held in the word and hands it to the free macro of the matching kind.
void release(const ArrayWord& a, int64_t block) {
  const int64_t& off = rec::word(block, a.word);
  switch (a.kind) {
    case Kind::Int: NUV_IFREE(off); break;
    case Kind::Real: NUV_DFREE(off); break;
    case Kind::Char: NUV_CFREE(off); break;
  }
}

// Allocates count entries into word k; false when the store has none.
bool allocate(int64_t block, int k, Kind kind, int64_t count) {
  // The offset is written into word k even when it is 0, so a failed allocation leaves that word
  // 0, like the later words that create zeroed beforehand.
  int64_t off = 0;
  switch (kind) {
    case Kind::Int: off = NUV_IMALLOC(count); break;
    case Kind::Real: off = NUV_DMALLOC(count); break;
    case Kind::Char: off = NUV_CMALLOC(count); break;
  }
  rec::word(block, k) = off;
  return off != 0;
}

// Sizes every array from v variables, e equations and z nonzeros and stops at the first failure;
// e.g. v=4, e=3, z=6 gives RowPtr 4 ints, ColPtr 6, Group 5, NzVar and NzEqn 7 each, and five real
// arrays of 4.
bool allocate_arrays(int64_t block, int64_t v, int64_t e, int64_t z) {
  struct Step {
    int word;
    Kind kind;
    int64_t count;
  };
  const Step reals[] = {{rec::kInit, Kind::Real, v},  {rec::kLower, Kind::Real, v},
                        {rec::kUpper, Kind::Real, v}, {rec::kReal31, Kind::Real, v},
                        {rec::kSolveScale, Kind::Real, v}};
  for (const Step& s : reals)
    if (!allocate(block, s.word, s.kind, s.count)) return false;
  for (int k : {rec::kLowerCount, rec::kUpperCount, rec::kReal30Count, rec::kScaleCount})
    rec::word(block, k) = v;
  // The scale array exists here because the loop above returned on failure; entries are 1-based,
  // so 1..v marks every variable as not given.
  const int64_t scales = rec::word(block, rec::kSolveScale);
  for (int64_t i = 1; i <= v; ++i) rec::delem(scales, i) = rec::kNotGiven;

  const Step rest[] = {
      {rec::kRowPtr, Kind::Int, e + 1},   {rec::kColPtr, Kind::Int, v + 2},
      {rec::kGroup, Kind::Int, v + 1},    {rec::kNzVar, Kind::Int, z + 1},
      {rec::kNzEqn, Kind::Int, z + 1},    {rec::kReal33, Kind::Real, v},
      {rec::kText30, Kind::Char, rec::kText30Width * v},
      {rec::kVarNames, Kind::Char, rec::kNameWidth * v},
      // Sized from the variable count, which is never below the equation count.
      {rec::kEqnNames, Kind::Char, rec::kNameWidth * v},
      {rec::kSpecQual, Kind::Char, v},    {rec::kSpec, Kind::Char, v},
      {rec::kClass, Kind::Char, v},       {rec::kPort, Kind::Int, v},
      {rec::kPhysType, Kind::Int, v},     {rec::kInt57, Kind::Int, v},
      {rec::kInt58, Kind::Int, v},
  };
  for (const Step& s : rest) {
    // The count word for Real33 is set to v just before that array is allocated, so it is recorded
    // even when the allocation fails.
    if (s.word == rec::kReal33) rec::word(block, rec::kReal32Count) = v;
    if (!allocate(block, s.word, s.kind, s.count)) return false;
  }
  return true;
}

void base_create_failed(const char* why) {
  nuvprintf(nuvHisDev, "!! kestblk_base_create: %s\n", why);
}

// Casts any function pointer to the table's slot type; whoever calls through a slot must call with
// the function's real signature.
template <class Fn>
nuv_method_t method(Fn fn) {
  return reinterpret_cast<nuv_method_t>(fn);
}

}  // namespace

// Fills eleven slots of the block's method table; the destroy slot takes the caller's routine so a
// record built on this one can install its own. Without a table nothing is installed.
void kestblk_install_methods(int64_t block, void (*destroy)(int64_t)) {
  auto* table = rec::pointer_word<nuv_method_t>(block, rec::kMethods);
  if (table == nullptr) return;
  table[NUV_SLOT_DIM] = method(&KESTBLK_Dim);
  table[NUV_SLOT_INI] = method(&KESTBLK_Ini);
  table[NUV_SLOT_RES] = method(&KESTBLK_Res);
  table[NUV_SLOT_JAC] = method(&KESTBLK_Jac);
  table[NUV_SLOT_PRESOLVE] = method(&KESTBLK_PreSolve);
  table[NUV_SLOT_DESTROY] = method(destroy);
  table[NUV_SLOT_INITIALIZE] = method(&KESTBLK_Initialize);
  table[NUV_SLOT_REPORT] = method(&KESTBLK_Report);
  table[NUV_SLOT_REGISTER] = method(&nuvblk_base_typical_register);
  table[NUV_SLOT_PATTERN] = method(&KESTBLK_selfpat);
  table[NUV_SLOT_ISOFTYPE] = method(&KESTBLK_IsOfType);
}

int64_t kestblk_base_create(int64_t words, const char* name, int64_t nvars, int64_t neqns,
                            int64_t nnz) {
  // Several entries read the counts as 32-bit integers, so larger ones are
  // refused along with negative counts and more equations than variables.
  if (nvars < 0 || neqns < 0 || nnz < 0 || neqns > nvars || nvars > INT_MAX || nnz > INT_MAX) {
    base_create_failed("Invalid input data");
    return 0;
  }
  const int64_t n = std::max<int64_t>(words, rec::kMinWords);
  // The host create takes an int, so a word count above INT_MAX is handled as a failed allocation
  // rather than truncated.
  const int64_t block = n > INT_MAX ? 0 : nuvblk_base_create(static_cast<int>(n));
  if (block == 0) {
    base_create_failed("Unable to allocate the data structure");
    return 0;
  }
  // Zeroing every word from kModel on leaves each array word 0 until it is allocated, so on the
  // failure path below destroy meets either an allocated array or a zero word.
  for (int64_t k = rec::kModel; k < n; ++k) ib0[block + k] = 0;
  // The name is copied so the caller's string may go away after create; a null name stores a null
  // pointer.
  char* copy = name ? strdup(name) : nullptr;
  rec::set_pointer_word(block, rec::kName, copy);
  rec::word(block, rec::kNumVars) = nvars;
  rec::word(block, rec::kNumEqns) = neqns;
  rec::word(block, rec::kNumNz) = nnz;
  // A failed name copy or array allocation releases everything made so far through destroy before
  // reporting, so create returns either a complete record or 0.
  if ((name != nullptr && copy == nullptr) || !allocate_arrays(block, nvars, neqns, nnz)) {
    kestblk_base_destroy(block);
    base_create_failed("Unable to allocate the data structure");
    return 0;
  }
  // Only a fully built record gets the methods, with this file's destroy in the destroy slot.
  kestblk_install_methods(block, &kestblk_base_destroy);
  return block;
}

// Entry for callers that pass a blank-padded string with its length: the name is converted for
// create, which copies it, and the converted text is released afterwards.
KEST_EXPORT int64_t KESTBLK_BASE_CREATE_F(const int64_t& words, const char* name,
                                          const int64_t& nvars, const int64_t& neqns,
                                          const int64_t& nnz, int64_t name_len) {
  const char* cname = kestblk_fstr_to_cstr(name, name_len);
  const int64_t block = kestblk_base_create(words, cname, nvars, neqns, nnz);
  kestblk_fstr_release(name, cname);
  return block;
}

// Block 0 is ignored. Otherwise the arrays are released in kReleaseOrder, then the name copy, then
// the host record itself, which comes last because every step before reads words of it.
void kestblk_base_destroy(int64_t block) {
  if (block == 0) return;
  // A family that names variables without recording its block first must
  // not size its writes from a released record.
  kest::build::forget_block(block);
  for (const ArrayWord& a : kReleaseOrder) release(a, block);
  std::free(rec::pointer_word<char>(block, rec::kName));
  // The name word is cleared after the free, so the record holds no pointer to the freed name when
  // the host releases it.
  rec::word(block, rec::kName) = 0;
  nuvblk_base_destroy(block);
}

KEST_EXPORT void KESTBLK_BASE_DESTROY_F(const int64_t& block) { kestblk_base_destroy(block); }

// A null directory changes nothing and counts as success. The new array is obtained before the old
// one is freed, so a failed allocation keeps the stored directory and returns false.
bool kestblk_setdir(int64_t block, const char* dir) {
  if (dir == nullptr) return true;
  const int64_t width = rec::kDirWidth;
  const int64_t off = NUV_CMALLOC(width);
  if (off == 0) return false;
  // A directory stored before is replaced, not leaked.
  NUV_CFREE(rec::word(block, rec::kDir));
  rec::word(block, rec::kDir) = off;
  // strnlen bounds the read to kDirWidth characters, so a longer directory is cut to that width.
  kest::text::put(&rec::celem(off, 1), width, std::string_view(dir, strnlen(dir, width)));
  return true;
}

// Returns 1 when the directory was stored and 0 when its array could not be allocated.
KEST_EXPORT int64_t KESTBLK_SETDIR_F(const int64_t& block, const char* dir, int64_t dir_len) {
  const char* cdir = kestblk_fstr_to_cstr(dir, dir_len);
  const bool ok = kestblk_setdir(block, cdir);
  kestblk_fstr_release(dir, cdir);
  return ok ? 1 : 0;
}
