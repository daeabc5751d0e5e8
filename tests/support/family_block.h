// Blocks of the families whose builders need no streams, for tests: a host
// test that creates them from files in a scratch tree under the family's type
// keyword, and a view of what a made block holds.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "support/host_fixture.h"
#include "support/temp_tree.h"

namespace kesttest {

// What one block's builder wrote, read from its record.
struct FamilyView {
  int64_t block;
  std::vector<std::string> var_names() const;
  std::vector<std::string> eqn_names() const;
  std::string spec_letters() const;
  std::vector<int64_t> port_codes() const;
  std::vector<int64_t> phys_types() const;
  // (equation, variable) of each non-zero in list order.
  std::vector<std::pair<int64_t, int64_t>> nonzeroes() const;
  std::string zone_text(int word, int64_t n) const;
};

// Clean output units and evaluation records; every switch a test turns on is
// back off afterwards.
class FamilyHostTest : public kest::test::HostTest {
 protected:
  explicit FamilyHostTest(std::string keyword) : keyword_(std::move(keyword)) {}
  void SetUp() override;
  void TearDown() override;
  // Creates through KESTBLK_Create from <model>.CFG holding `text` in the
  // scratch tree; the unit set must be the one from before.
  int64_t from_file(const std::string& model, const std::string& text);
  // The error channel's text.
  static std::string err();
  // The history less the lines the factory path writes before the creation
  // ("Creating a KEST ... Model..." and "Model: ... From: ...").
  static std::string messages();

  std::string keyword_;
  TempTree tree_;
  int64_t live_ = 0, blocks_ = 0;
};

// One boxed reading error as the error channel receives it.
std::string reading_box(const std::string& model, const std::vector<std::string>& reasons);

}  // namespace kesttest
