/*
 * Writes the model file into the scratch tree, creates the block through KESTBLK_Create under the
 * given keyword, and fails the test unless the unit set in force afterwards equals the one before.
 */
#include "support/file_block.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "host/wikest.h"
#include "kestlink/kestblk.h"

namespace kesttest {

int64_t create_from_file(const TempTree& tree, const char* keyword, const std::string& model,
                         const std::string& text) {
  tree.write(model + ".CFG", text);
  const std::vector<int64_t> before(std::begin(SARQ_UNITSDEF), std::end(SARQ_UNITSDEF));
  std::string type(keyword);
  const int64_t b = KESTBLK_Create(type.data(), model.c_str(), tree.dir().c_str());
  EXPECT_EQ(std::vector<int64_t>(std::begin(SARQ_UNITSDEF), std::end(SARQ_UNITSDEF)), before)
      << "units not restored";
  return b;
}

}  // namespace kesttest
