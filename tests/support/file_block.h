// Blocks created the way a factory creates them: from <model>.CFG holding a
// given text in a scratch tree, through KESTBLK_Create with a type keyword.
// Family-neutral; the units in force must be the same afterwards.
#pragma once
#include <cstdint>
#include <string>

#include "support/temp_tree.h"

namespace kesttest {

int64_t create_from_file(const TempTree& tree, const char* keyword, const std::string& model,
                         const std::string& text);

}  // namespace kesttest
