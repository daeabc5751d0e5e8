// Multiple sources and stream-class change connectors of a chosen size made
// by host code. Shared by the benchmark and by the test that watches how the
// cost grows with the size.
#pragma once
#include <cstdint>
#include <vector>

#include "bench_case.h"
#include "host/kesthost_test.h"
#include "host/nuvmalloc.h"
#include "support/msrc_args.h"

namespace kestbench {

// A multiple source of kind 1 (grouped by input) or 3 (material streams of
// `inputs` components, one substream) with `sources` sources.
// The arguments are made once; only the creation is timed.
class MsrcCase {
 public:
  MsrcCase(int64_t kind, int64_t sources, int64_t inputs) : kind_(kind) {
    a_.ns = sources;
    if (kind == 3) {
      std::vector<int64_t> ids(static_cast<std::size_t>(inputs));
      for (int64_t i = 0; i < inputs; ++i) ids[static_cast<std::size_t>(i)] = i + 1;
      a_.streams({ids}, 1);
      // Each creation is handed a set of its own.
      int64_t made = a_.subset;
      NUV_IFREE(made);
    } else {
      a_.kind = kind;
      a_.ni = inputs;
    }
    a_.prepare();
  }
  int64_t create() {
    if (kind_ == 3) a_.subset = kesthost::substream_set_create(1);
    return a_.create();
  }

 private:
  int64_t kind_;
  kesttest::MsrcArgs a_;
};

// A material connector of two substreams a side (MIXED and a solid one),
// `components` components each; the outlet's ids are the inlet's shifted by
// half, so half of them match. Needs 2 x components + components / 2
// components in force and the class made by prepare().
class ClchngCase {
 public:
  explicit ClchngCase(int64_t components) : n_(components) {}
  void prepare() { strm_class_ = kesthost::stream_class_add({"MIXED", "CISOLID"}); }
  int64_t create() const {
    kesttest::ClchngArgs a;
    std::vector<std::vector<int64_t>> in(2), out(2);
    for (int s = 0; s < 2; ++s)
      for (int64_t c = 1; c <= n_; ++c) {
        in[s].push_back(s * n_ + c);
        out[s].push_back(s * n_ + c + n_ / 2);
      }
    a.inlet(in, strm_class_);
    a.outlet(out, strm_class_);
    return a.create();
  }
  int64_t components_needed() const { return 2 * n_ + n_ / 2; }

 private:
  int64_t n_;
  int64_t strm_class_ = 0;
};

}  // namespace kestbench
