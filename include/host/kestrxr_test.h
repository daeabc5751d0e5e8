// Switches of the reference reactor library (libkestrxr.so), for tests only:
// the model library never includes this header. A test program that uses them
// links the library; the plug-in's own open of it then finds the same copy.
#pragma once
#include <cstdint>
#include <vector>

#include "host/hostapi.h"

namespace kestrxr {

// One scripted answer of a sizing routine (<T>ASDR, CSTRNMAS): the status it
// returns and, for status 20, the non-zero count it reports as needed.
struct SizingAnswer {
  int64_t status = 0;
  int64_t nnz = 0;
};
// The next sizing calls answer these, one each (status 0: the routine's own
// judgement for that call), before the routines go back to their own judgement (10 while the work array is below their need, 20
// while the non-zero capacity is).
KESTHOST_API void script_sizing(std::vector<SizingAnswer> answers);
// What one sizing call received: the work-array length, the non-zero count
// going in and the entries of the six non-zero arrays' store allocations (-1
// for an array outside the store).
struct SizingCall {
  int64_t lw = 0, nnz_in = 0;
  int64_t nz_room[6] = {};
  int64_t status = 0;
};
KESTHOST_API std::vector<SizingCall> sizing_calls();
KESTHOST_API void sizing_calls_clear();
// The tubular models' index routines (PFRVIDX, TBRVIDX, BFBVIDX) find
// nothing to size, as for a configuration that holds nothing: a sizing
// count of 0, reactor-wide and point counts of 0, empty index tables.
KESTHOST_API void index_finds_nothing(bool on = true);
// Every sizing routine lists no non-zeroes (NNZ = 0, status 0) once the work
// array suffices.
KESTHOST_API void size_without_nonzeroes(bool on = true);
// The next PROCUSER call adds 1 to the error count.
KESTHOST_API void procuser_fail_next(bool fail = true);
// Resets every switch and record of this header.
KESTHOST_API void reset_switches();

}  // namespace kestrxr
