// Host services the kinetic reactor's naming routines call: a pause after a
// count mismatch and the sparsity profile and report. All arguments by
// reference; text lengths trail as 64-bit values.
#pragma once
#include <cstdint>

#include "host/hostapi.h"

// Waits for the user in an interactive session; the reference host only
// counts the calls (it never blocks or reads input).
KESTHOST_C void SARQ_PAUSE();

// The sparsity profile of a block: one line on the unit per call (the
// reference host records the call; the lists carry no counts).
KESTHOST_C void SARQ_SPRPROF(const int64_t* nz_eqns, const int64_t* nz_vars, const char* var_names,
                             const char* eqn_names, const int64_t& unit, int64_t var_names_len,
                             int64_t eqn_names_len);

// The sparsity report: one line on the unit with the counts and the flag.
KESTHOST_C void SARQ_SPRRPT(const int64_t& unit, const int64_t& nvar, const int64_t& neq,
                            const int64_t& nnz, const int64_t* nz_eqns, const int64_t* nz_vars,
                            const int64_t& full, const char* var_names, const char* eqn_names,
                            int64_t var_names_len, int64_t eqn_names_len);
