// A calculator of a chosen size made from a generated configuration file:
// n summations of ten operands each, operand 1 of each fed by the result of
// the operation before it (operation 1 by the last). Shared by the benchmark
// and by the test that watches how the cost grows with the size.
#pragma once
#include <cstdint>
#include <string>

#include "bench_case.h"
#include "kesttext/fixed_text.h"
#include "models/economics/math.h"
#include "support/temp_tree.h"

namespace kestbench {

class MathCase {
 public:
  explicit MathCase(int64_t n) {
    std::string text = "MODEL TYPE = MATH\n";
    for (int64_t i = 1; i <= n; ++i) {
      const std::string op = std::to_string(i);
      const std::string source = std::to_string(i == 1 ? n : i - 1);
      text += "OPERATION " + op + " = SUM\nNUMBER OF OPERATION " + op + " VARIABLES = 10\n";
      if (n > 1) text += "OPERATION " + op + " VARIABLE 1 = RESULT " + source + "\n";
    }
    tree_.write("MATHBENCH.CFG", text);
    kest::text::put(dir_, 48, tree_.dir());
    kest::text::put(model_, 32, "MATHBENCH");
  }

  // The block from the file through the family's create routine; 0 on failure.
  int64_t create() {
    int64_t value = 0, block = 0;
    nuv_math_create_cfg(dir_, model_, value, block, 48, 32);
    return block;
  }

  // Non-zeroes of a calculator of n such operations.
  static constexpr int64_t nonzeros_of(int64_t n) { return n > 1 ? 13 * n : 11; }

 private:
  kesttest::TempTree tree_;
  char dir_[48];
  char model_[32];
};

}  // namespace kestbench
