// A gain block of a chosen size made from a generated configuration file:
// nMV manipulated and nCV controlled variables, their labels spread over
// continuation lines of ten labels each. Shared by the benchmark and by the
// test that watches how the cost grows with the size.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

#include "bench_case.h"
#include "kesttext/fixed_text.h"
#include "models/economics/lyx.h"
#include "support/temp_tree.h"

namespace kestbench {

class LyxCase {
 public:
  LyxCase(int64_t nmv, int64_t ncv) {
    const std::string text = "MODEL TYPE = LYX GAINS\n" + labels("MV", 'M', nmv) +
                             labels("CV", 'C', ncv);
    tree_.write("LYXBENCH.CFG", text);
    kest::text::put(dir_, 48, tree_.dir());
    kest::text::put(model_, 32, "LYXBENCH");
  }

  // The block from the file through the family's create routine; 0 on failure.
  int64_t create() {
    int64_t value = 4, block = 0;
    nuv_lyx_create_cfg(dir_, model_, value, block, 48, 32);
    return block;
  }

 private:
  // "<what> LABELS = M001 M002 ... &" and continuation lines, ten a line.
  static std::string labels(const char* what, char letter, int64_t n) {
    std::string s = std::string(what) + " LABELS =";
    for (int64_t k = 1; k <= n; ++k) {
      char label[32];
      std::snprintf(label, sizeof label, " %c%03lld", letter, static_cast<long long>(k));
      s += label;
      if (k % 10 == 0 && k < n) s += " &\n  ";
    }
    return s + "\n";
  }

  kesttest::TempTree tree_;
  char dir_[48];
  char model_[32];
};

}  // namespace kestbench
