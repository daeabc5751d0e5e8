// The block record: a run of 64-bit words in the host's integer store,
// addressed as block index + word number. Words 0-21 belong to the host block
// library, 22-62 are this library's common header, and from 63 on each model
// family keeps its own data.
//
// Arrays held by the record are named by their store offsets; element i (from
// 1) of an array at offset o is base[o + i - 1] of the store of its kind.
#pragma once
#include <cstdint>

#include "host/quodms.h"

namespace kest::rec {

enum Word : int {
  kVarFirst = 0,        // host index of the block's first variable
  kVarLast = 1,         // host index of the block's last variable
  kEqnFirst = 2,        // host index of the block's first equation
  kEqnLast = 3,         // host index of the block's last equation
  kNzFirst = 4,         // host index of the block's first non-zero
  kNzLast = 5,          // host index of the block's last non-zero
  kName = 11,           // heap copy of the block (model) name
  kPortCount = 14,      // number of ports
  kPortTable = 15,      // integer offset: one port object per port
  kMethods = 17,        // pointer to the block's method table
  kOwner = 20,          // ORVEOBlock* owning the variables and equations
  kHostToken = 21,      // host word passed on to every port
  kModel = 22,          // model number of the family
  kNumVars = 23,        // V
  kNumEqns = 24,        // E
  kNumNz = 25,          // Z
  kLowerCount = 26,     // V
  kLower = 27,          // reals (V): lower bound per variable
  kUpperCount = 28,     // V
  kUpper = 29,          // reals (V): upper bound per variable
  kReal30Count = 30,    // V
  kReal31 = 31,         // reals (V): a further real per variable
  kReal32Count = 32,    // V
  kReal33 = 33,         // reals (V): a further real per variable
  kScaleCount = 34,     // V
  kSolveScale = 35,     // reals (V): solve scale, 1e35 = not given
  kNzVar = 36,          // integers (Z + 1): variable position of each non-zero
  kNzEqn = 37,          // integers (Z + 1): equation position of each non-zero
  kRowPtr = 38,         // integers (E + 1): row pointers of the grouped pattern
  kColPtr = 40,         // integers (V + 2): column pointers of the grouped pattern
  kGroupCount = 41,     // number of column groups
  kGroup = 42,          // integers (V + 1): column group of each variable
  kInit = 43,           // reals (V): initial values; during init the host value position
  kText30 = 44,         // characters (30 x V)
  kVarNames = 45,       // characters (65 x V): variable names
  kEqnNames = 46,       // characters (65 x V): equation names
  kSpecQual = 47,       // characters (V): spec qualifier letter
  kSpec = 48,           // characters (V): spec letter
  kClass = 49,          // characters (V): class letter
  kPort = 50,           // integers (V): port code per variable, 0 = none
  kTitle = 51,          // characters (80): title
  kDir = 52,            // characters (48): directory
  kOptions = 53,        // integers (100): option record
  kWord54 = 54,
  kWord55 = 55,
  kPhysType = 56,       // integers (V): physical type per variable
  kInt57 = 57,          // integers (V), allocated and released only
  kInt58 = 58,          // integers (V), allocated and released only
  kDestroyCb = 59,      // destroy callback of the generic path (never set)
  kInitCb = 60,         // init callback, 0 = none
  kModelCb = 61,        // model callback
  kFamily62 = 62,       // 0, or the family's own
  kModelZone = 63,      // first word of the family's model zone
};

constexpr int kMinWords = 63;
constexpr int kNameWidth = 65;
constexpr int kText30Width = 30;
constexpr int kTitleWidth = 80;
constexpr int kDirWidth = 48;
constexpr int kOptionWords = 100;
constexpr double kNotGiven = 1e35;

// Word k of block b.
inline int64_t& word(int64_t blk, int k) { return ib0[blk + k]; }

// The low 32 bits of a word, as several entries read counts and indexes.
inline int32_t word32(int64_t blk, int k) { return static_cast<int32_t>(word(blk, k)); }

// Element i (from 1) of an array at a store offset.
inline int64_t& ielem(int64_t off, int64_t i) { return ib0[off + i - 1]; }
inline double& delem(int64_t off, int64_t i) { return b0[off + i - 1]; }
inline char& celem(int64_t off, int64_t i) { return cb0[off + i - 1]; }

// Element 1 of the array named by word k (what a routine taking the array by
// reference receives).
inline int64_t* iarray(int64_t blk, int k) { return &ib0[word(blk, k)]; }
inline double* darray(int64_t blk, int k) { return &b0[word(blk, k)]; }
inline char* carray(int64_t blk, int k) { return &cb0[word(blk, k)]; }

// Pointer- and code-valued words.
template <class T>
inline T* pointer_word(int64_t blk, int k) {
  return reinterpret_cast<T*>(static_cast<intptr_t>(word(blk, k)));
}
template <class T>
inline void set_pointer_word(int64_t blk, int k, T* p) {
  word(blk, k) = static_cast<int64_t>(reinterpret_cast<intptr_t>(p));
}
template <class Fn>
inline Fn code_word(int64_t blk, int k) {
  return reinterpret_cast<Fn>(static_cast<intptr_t>(word(blk, k)));
}
template <class Fn>
inline void set_code_word(int64_t blk, int k, Fn fn) {
  word(blk, k) = static_cast<int64_t>(reinterpret_cast<intptr_t>(fn));
}

}  // namespace kest::rec
