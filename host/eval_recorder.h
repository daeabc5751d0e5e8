// The recorder behind the host's per-type evaluation routines
// (SARQ_<T>RES/JAC/RPT): each routine records its call, may be told to fail
// and notes how many values it wrote. Host-internal.
#pragma once
#include <cstdint>

#include "host/kesthost_test.h"

namespace kesthost::eval {
// Records a call; false (status 1 given) when it was told to fail, in which
// case the routine writes nothing.
bool record(EvalCall call, int64_t& status);
// Records a call of a routine that has no status to fail through (the
// failure switch is left for the next routine that has one).
void note(EvalCall call);
// The number of values the last recorded call wrote.
void written(int64_t n);
}  // namespace kesthost::eval
