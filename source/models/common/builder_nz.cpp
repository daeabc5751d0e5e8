// Non-zeroes of the builder layer written straight to the lists, and
// equations recorded with theirs.
#include "host/wikest.h"
#include "models/common/builder.h"

namespace kest::build {

void Builder::append_nz(int64_t e, int64_t v) {
  ++nnz_;
  if (nnz_ < 1 || nnz_ > lim_.nz) {
    ++skipped_;
    return;
  }
  a_.nz_eqns[nnz_ - 1] = e;
  a_.nz_vars[nnz_ - 1] = v;
}

int64_t Builder::equation(std::string_view name, const NzAttr& attr,
                          std::initializer_list<int64_t> vars) {
  const int64_t e = equation(name);
  for (int64_t v : vars) nz(attr, e, v);
  return e;
}

}  // namespace kest::build
