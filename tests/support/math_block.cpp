/*
 * Test helpers around calculator blocks: creation from a written model file with a check that the
 * unit table is unchanged, and readers of a block's integer record arrays.
 */
#include "support/math_block.h"

#include <iterator>

#include "host/quodms.h"
#include "host/wikest.h"
#include "kestlink/kestblk.h"
#include "kestlink/record.h"

namespace kesttest {

namespace rec = kest::rec;

int64_t MathHostTest::from_file(const std::string& model, const std::string& text) {
  tree_.write(model + ".CFG", text);
  // The whole SARQ_UNITSDEF table is compared before and after creation.
  const std::vector<int64_t> before(std::begin(SARQ_UNITSDEF), std::end(SARQ_UNITSDEF));
  char keyword[] = "eocalc";
  const int64_t b = KESTBLK_Create(keyword, model.c_str(), tree_.dir().c_str());
  const std::vector<int64_t> after(std::begin(SARQ_UNITSDEF), std::end(SARQ_UNITSDEF));
  EXPECT_EQ(after, before) << "units not restored";
  return b;
}

std::vector<int64_t> zone_ints(int64_t block, int word, int64_t n) {
  const int64_t* p = rec::iarray(block, word);
  return std::vector<int64_t>(p, p + n);
}

// The count read is the block's variable count, one code per variable.
std::vector<int64_t> port_codes(int64_t block) {
  return zone_ints(block, rec::kPort, rec::word(block, rec::kNumVars));
}

}  // namespace kesttest
