// A measurement block of a chosen size made from a generated configuration
// file: n measurements of two data sources, each with a tagname per source
// and a weighted error. Shared by the benchmark and by the test that watches
// how the cost grows with the size.
#pragma once
#include <cstdint>
#include <string>

#include "bench_case.h"
#include "kesttext/fixed_text.h"
#include "models/economics/meas.h"
#include "support/temp_tree.h"

namespace kestbench {

class MeasCase {
 public:
  explicit MeasCase(int64_t n) {
    std::string text = "MODEL TYPE = MEASUREMENT\nNUMBER OF MEASUREMENTS = " +
                       std::to_string(n) + "\nNUMBER OF DATA SOURCES = 2\n";
    for (int64_t i = 1; i <= n; ++i) {
      const std::string k = std::to_string(i);
      text += "DESCRIPTION (" + k + ") = Flow " + k + "\n";
      text += "TAGNAME (" + k + ",1) = FC" + k + "\n";
      text += "TAGNAME (" + k + ",2) = FI" + k + "\n";
      text += "WEIGHTED ERROR (" + k + ") = YES\n";
    }
    tree_.write("MEASBENCH.CFG", text);
    kest::text::put(dir_, 48, tree_.dir());
    kest::text::put(model_, 32, "MEASBENCH");
  }

  // The block from the file through the family's create routine; 0 on failure.
  int64_t create() {
    int64_t value = 4, block = 0;
    nuv_meas_create_cfg(dir_, model_, value, block, 48, 32);
    return block;
  }

 private:
  kesttest::TempTree tree_;
  char dir_[48];
  char model_[32];
};

}  // namespace kestbench
