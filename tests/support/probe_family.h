// A test-only model family that follows the create sequence every family
// follows, with a tiny structure of its own (see probe_sizing.h), so the
// common routines can be exercised end to end.
#pragma once
#include <cstdint>
#include <functional>

#include "models/common/builder.h"
#include "support/probe_sizing.h"

namespace kesttest {

// The DMS_DBGOUT word that asks the probe builder for its listing.
inline constexpr int64_t kProbeDebugWord = 62;

// Creates a probe block of n stages; sizes_delta is added to the sizing
// routine's counts (to feign a wrong sizing). Returns the block index, or 0
// when building or grouping failed (the block is then released); errors
// counts the failures.
int64_t probe_create(int64_t stages, int64_t& errors, ProbeSizes sizes_delta = {0, 0, 0});

// A further section a test appends after the probe's own structure (shared
// builders under test), with its own sizing, which the probe adds to its own.
// build gets the block's arrays and the probe builder's counters, which it
// advances.
struct ProbeSection {
  ProbeSizes sizes;
  std::function<void(const kest::build::Arrays&, int64_t& nvar, int64_t& neqn, int64_t& nnz)>
      build;
};
int64_t probe_create(int64_t stages, int64_t& errors, ProbeSizes sizes_delta,
                     const ProbeSection& section);

// The probe builder: the block, the number of stages, the fourteen arrays in
// their fixed order, the error count, then the text lengths.
void probe_build(const int64_t& block, const int64_t& stages, double* init, double* lower,
                 double* upper, double* aux, double* scales, int64_t* nz_vars, int64_t* nz_eqns,
                 char* var_names, char* eqn_names, char* class_letters, char* spec_letters,
                 int64_t* port_codes, char* spec_quals, int64_t* var_types, int64_t& errors,
                 int64_t var_names_len, int64_t eqn_names_len, int64_t class_len,
                 int64_t spec_len, int64_t qual_len);

void probe_destroy(int64_t block);

}  // namespace kesttest
