// A two-stream heat exchanger of a chosen size made by host code through the
// exported base create: both sides vapour-liquid with the same D generated
// pseudo-components, and a zone section of P points per side (a flash at
// each interior point). Shared by the benchmark and by the test that watches
// how the cost grows with the size.
#pragma once
#include <cstdint>
#include <vector>

#include "bench_case.h"
#include "host/kesthost_test.h"
#include "support/htxch_args.h"

namespace kestbench {

class HtxchCase {
 public:
  HtxchCase(int64_t components, int64_t points) : d_(components), points_(points) {
    std::vector<int64_t> ids;
    for (int64_t j = 1; j <= components; ++j) ids.push_back(j);
    for (auto* s : {&args_.hot, &args_.cold}) {
      s->nc = components;
      s->streams({ids});
      s->phase = 0;
    }
    args_.name = "HTXCHBENCH";
    args_.hot_mixer(0);
  }

  int64_t components() const { return d_; }
  // The block index, 0 when the creation failed. Each block takes over a
  // zone record of its own.
  int64_t create() {
    kesthost::HtxchZones z;
    z.mode = 1;
    z.nz = 1;
    z.npts = points_;
    z.regions = {{0, 1, 1, 1}};
    args_.zone_rec = kesthost::htxch_zone_record_create(z);
    return args_.create();
  }

 private:
  kesttest::HtxchArgs args_;
  int64_t d_, points_;
};

}  // namespace kestbench
