// Gain-model blocks for tests: the family-neutral file-block test under the
// gain model's type keyword.
#pragma once
#include "support/family_block.h"

namespace kesttest {

using LyxView = FamilyView;

class LyxHostTest : public FamilyHostTest {
 protected:
  LyxHostTest() : FamilyHostTest("eolyx") {}
};

}  // namespace kesttest
