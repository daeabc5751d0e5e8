// Rows of a host-side evaluation: a residual value and, for a Jacobian
// request, its derivatives by variable.
#pragma once

#include <cstdint>
#include <map>

namespace kesthost::eval {

// A row's derivatives by variable. A residual request keeps none: the
// row's value is all it reads, and a large block's request would otherwise
// allocate a map entry per non-zero.
struct Derivatives {
  bool keep = true;
  std::map<int64_t, double> m;
  double sink = 0.0;
  double& operator[](int64_t var) {
    if (keep) return m[var];
    sink = 0.0;
    return sink;
  }
  auto find(int64_t var) const { return m.find(var); }
  auto begin() { return m.begin(); }
  auto end() { return m.end(); }
  auto end() const { return m.end(); }
};

// One residual and its derivatives.
struct Row {
  double value = 0.0;
  Derivatives d;  // variable -> derivative
};

}  // namespace kesthost::eval
