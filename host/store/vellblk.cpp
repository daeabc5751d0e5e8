// Block-data library of the reference host: default solve scales per
// physical type.
#include "host/vellblk.h"

#include "host/kesthost_test.h"

namespace {
// Types with a scale of their own; every other type gets 1.
struct TypeScale {
  int64_t type;
  double scale;
};
constexpr TypeScale kScales[] = {
    {11, 1.0e-3},
    {20, 1.0e2},
    {22, 1.0e-2},
};
}  // namespace

namespace kesthost {
double default_solve_scale(int64_t type) {
  for (const auto& t : kScales)
    if (t.type == type) return t.scale;
  return 1.0;
}
}  // namespace kesthost

KESTHOST_C void VELLBLK_SET_XSOLVSCL_F(const int64_t& type, double& solve_scale) {
  solve_scale = kesthost::default_solve_scale(type);
}
