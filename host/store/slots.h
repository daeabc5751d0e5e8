// Calling a block's method-table slots with the types each slot defines.
// Internal to the host block library and the flowsheet.
#pragma once
#include <cstdint>

#include "host/nuvblk.h"
#include "host/quodms.h"

struct NuvJac;

namespace kesthost::slots {

constexpr int kCount = NUV_METHOD_SLOTS;

using DimFn = void (*)(int64_t block, int* variables, int* equations, int* nonzeroes, int64_t* error);
using RequestFn = void (*)(int64_t block, int64_t* error);
using DestroyFn = void (*)(int64_t block);
using PatternFn = void (*)(int64_t block, NuvJac* jacobian, int64_t* error);
using TypeFn = int (*)(int64_t block, const char* name);

// The code address in slot s of the block's table, as Fn; null for block 0,
// a block without a table or an empty slot.
template <class Fn>
Fn get(int64_t block, int s) {
  if (block == 0 || s < 0 || s >= kCount) return nullptr;
  auto* table = reinterpret_cast<nuv_method_t*>(static_cast<intptr_t>(ib0[block + 17]));
  if (table == nullptr) return nullptr;
  return reinterpret_cast<Fn>(table[s]);
}

}  // namespace kesthost::slots
