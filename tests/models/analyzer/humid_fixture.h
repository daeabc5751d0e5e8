// Relative-humidity blocks for tests: a host test with the components the
// block is made of, creation from a file written into a scratch tree, and a
// view of the record's structure.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "support/host_fixture.h"
#include "support/temp_tree.h"

namespace humidtest {

// One boxed reading error as the error channel receives it.
std::string reading_box(const std::string& model, const std::vector<std::string>& reasons);

// Host id of a component of the current list (0 when unknown).
int64_t comp_id(const char* name);

// The structure a block's builder wrote, through the record's arrays.
struct Structure {
  int64_t block;
  std::string var_name(int64_t v) const;
  std::string eqn_name(int64_t e) const;
  int64_t port(int64_t v) const;
  char spec(int64_t v) const;
  int64_t type(int64_t v) const;
  // (equation, variable) of every non-zero, in list order.
  std::vector<std::pair<int64_t, int64_t>> nonzeros() const;
};

// Components NITROGEN, WATER, OXYGEN and METHANE (ids in that order), clean
// channels, and every host switch the family's tests touch put back.
class HumidTest : public kest::test::HostTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // KESTBLK_Create("eohumid") of <model>.CFG holding `text`; the units in
  // force must be the same afterwards.
  int64_t create(const std::string& model, const std::string& text);
  static std::string err();

  kesttest::TempTree tree_;
  int64_t live_ = 0, blocks_ = 0;
};

}  // namespace humidtest
