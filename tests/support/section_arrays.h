// Plain arrays standing in for a block's builder arrays, for tests of the
// shared section builders outside a block record. Every element starts at a
// sentinel ('#' texts, -7 integers), so a test sees exactly what was written.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "kesttext/fixed_text.h"

namespace kesttest {

struct SectionArrays {
  static constexpr int64_t kWidth = 65;
  static constexpr int64_t kSentinel = -7;

  SectionArrays(int64_t nvar, int64_t neq, int64_t nnz)
      : var_names(static_cast<size_t>(nvar * kWidth), '#'),
        eqn_names(static_cast<size_t>(neq * kWidth), '#'),
        spec(static_cast<size_t>(nvar), '#'),
        types(static_cast<size_t>(nvar), kSentinel),
        ports(static_cast<size_t>(nvar), kSentinel),
        nz_vars(static_cast<size_t>(nnz), kSentinel),
        nz_eqns(static_cast<size_t>(nnz), kSentinel) {}

  // Name of variable or equation i (from 1), trailing blanks dropped.
  std::string var(int64_t i) const { return kest::text::str(var_names.data() + (i - 1) * kWidth, kWidth); }
  std::string eqn(int64_t i) const { return kest::text::str(eqn_names.data() + (i - 1) * kWidth, kWidth); }
  std::string raw_eqn(int64_t i) const { return eqn_names.substr(static_cast<size_t>((i - 1) * kWidth), kWidth); }
  int64_t type(int64_t i) const { return types[static_cast<size_t>(i - 1)]; }
  int64_t port(int64_t i) const { return ports[static_cast<size_t>(i - 1)]; }
  char letter(int64_t i) const { return spec[static_cast<size_t>(i - 1)]; }

  bool operator==(const SectionArrays&) const = default;

  std::string var_names, eqn_names, spec;
  std::vector<int64_t> types, ports, nz_vars, nz_eqns;
};

}  // namespace kesttest
