// The multiple-source starting values: the selector on the first source and,
// for the scalar kinds, each output at that source's value.
#include "host/quodms.h"
#include "kestlink/record.h"
#include "models/common/output.h"
#include "models/streams/msrc.h"

using kest::rec::word;

extern "C" void nuv_msrc_init_group(double* values, const int64_t& ni, const int64_t& ns) {
  values[0] = 1.0;
  for (int64_t k = 1; k <= ni; ++k)
    values[(ns + 1) * k] = values[(ns + 1) * (k - 1) + 1];
}

extern "C" void nuv_msrc_init_work(const int64_t& nvar, double* values, const int64_t& ni,
                                   const int64_t& ns, const int64_t&, const int64_t&,
                                   const char*, const int64_t& kind, const int64_t*,
                                   const int64_t&, const int64_t&, int64_t&, int64_t) {
  // Only the block's own positions: a record whose counts disagree with NS
  // and NI gets nothing rather than writes past its values.
  kest::msrc::Sizes s;
  if (kind != kest::msrc::kByInput && kind != kest::msrc::kBySource) return;
  if (nvar < 1) return;
  if (ni < 1 || ns < 0 || !kest::msrc::sizes_of(ns, ni, s) || s.nvar > nvar) {
    values[0] = 1.0;
    return;
  }
  if (kind == kest::msrc::kByInput) {
    nuv_msrc_init_group(values, ni, ns);
    return;
  }
  values[0] = 1.0;
  for (int64_t k = 1; k <= ni; ++k) values[ns * ni + k] = values[k];
}

extern "C" void nuv_msrc_init(int64_t& block, int64_t&, int64_t& status) {
  const int64_t report = kest::out::unit_of("std"), message = kest::out::unit_of("err");
  if (word(block, kest::rec::kInit) == 0) {
    status = 1;
    return;
  }
  status = 0;
  const int64_t nvar = word(block, kest::rec::kNumVars);
  nuv_msrc_init_work(nvar, kest::rec::darray(block, kest::rec::kInit), word(block, 69),
                     word(block, 68), word(block, 74), word(block, 75),
                     kest::rec::carray(block, 71), word(block, 70),
                     kest::rec::iarray(block, kest::rec::kOptions), report, message, status, 1);
}
