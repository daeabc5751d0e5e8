// Kinetic reactor cases for the tests: a configuration text written to a
// scratch directory and carried through the reactor library and the naming
// routine by the harness, with the error unit's text and the pauses.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "host/kesthost_test.h"
#include "host/tavsolv.h"
#include "kesttext/fixed_text.h"
#include "models/reactor/rxr_library.h"
#include "support/rxr_harness.h"
#include "support/temp_tree.h"

namespace kesttest::rxr {

inline void use_reference_library() { kest::rxr::lib::set_path(KEST_RXR_LIBRARY_PATH); }

struct Case {
  Result r;
  std::string err;  // what the error unit received
  int64_t pauses = 0;
  int64_t live_after = 0, live_before = 0;

  // Variable or equation index (from 0) of a name, -1 when absent.
  int64_t var(const std::string& name) const { return find(r.var_names, name); }
  int64_t eqn(const std::string& name) const { return find(r.eqn_names, name); }
  static int64_t find(const std::vector<std::string>& names, const std::string& name) {
    for (size_t i = 0; i < names.size(); ++i)
      if (trimmed(names[i]) == name) return static_cast<int64_t>(i);
    return -1;
  }
};

inline Case run_text(const std::string& cfg, const Options& options = {}) {
  use_reference_library();
  TempTree tree;
  tree.write("T.CFG", cfg);
  const int64_t err = SARQ_INT("ERR", 3);
  kesthost::unit_clear(err);
  kesthost::pause_calls_clear();
  Case c;
  c.live_before = kesthost::store_live_total();
  c.r = run(tree.dir(), "T", options);
  c.live_after = kesthost::store_live_total();
  c.err = kesthost::unit_text(err);
  c.pauses = kesthost::pause_calls();
  return c;
}

inline Case run_example(const std::string& name, const Options& options = {}) {
  use_reference_library();
  const int64_t err = SARQ_INT("ERR", 3);
  kesthost::unit_clear(err);
  kesthost::pause_calls_clear();
  Case c;
  c.live_before = kesthost::store_live_total();
  c.r = run(std::string(KEST_SOURCE_DIR) + "/examples/rxr/", name, options);
  c.live_after = kesthost::store_live_total();
  c.err = kesthost::unit_text(err);
  c.pauses = kesthost::pause_calls();
  return c;
}

}  // namespace kesttest::rxr
