// Calculator blocks for tests: the gain tests' host fixture creating through
// the calculator's type keyword, and a view of the calculator's model zone.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "support/lyx_block.h"

namespace kesttest {

class MathHostTest : public LyxHostTest {
 protected:
  // Creates through KESTBLK_Create ("eocalc") from <model>.CFG holding
  // `text`; the unit set must be the one from before.
  int64_t from_file(const std::string& model, const std::string& text);
};

// An integer vector of a block's model zone.
std::vector<int64_t> zone_ints(int64_t block, int word, int64_t n);
// The port codes of a block's variables.
std::vector<int64_t> port_codes(int64_t block);

}  // namespace kesttest
