// Sizing of the test-only probe family, written from its structure alone:
//
//   variables  "In i" and "Out i" for each of n stages, then "Total";
//   equations  "Stage i" for each stage (In i, Out i), then "Total balance"
//              (Total and every Out i).
//
// It plays the part a host sizing routine plays for a real family, so the
// builder's self-check has an independent count to be compared with.
#pragma once
#include <cstdint>

namespace kesttest {

struct ProbeSizes {
  int64_t vars, eqns, nz;
};

inline ProbeSizes probe_sizes(int64_t stages) {
  const int64_t n = stages < 0 ? 0 : stages;
  return ProbeSizes{2 * n + 1, n + 1, 2 * n + (n + 1)};
}

}  // namespace kesttest
