// Analyzer configurations for tests: a host test with a component list that
// holds air, water and the flash-point classes, and the loader run on a file
// written into a scratch tree between the library's unit switches.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "models/analyzer/anlzr_loader.h"
#include "support/host_fixture.h"
#include "support/temp_tree.h"

namespace anlzrtest {

// One error box of the reader as the error channel receives it; the Reading
// line indented by `indent` blanks.
std::string box(const std::string& model, const std::vector<std::string>& reasons,
                int indent = 2);
// The same for several boxes in order.
std::string boxes(const std::string& model,
                  const std::vector<std::vector<std::string>>& reasons);

// Host id of a component of the current list (0 when unknown).
int64_t comp_id(const char* name);
// The host's code of a named unit.
int64_t unit_code(const char* name);

// One reader call on a configuration's own items (as the loader makes it),
// with the name lengths the loader passes.
void read_pass(kest::anlzr::Config& c, int64_t pass);

// Components METHANE, ETHANE, PROPANE, WATER, NITROGEN, OXYGEN, CO2, H2S, H2,
// CO, ARGON and NBUTANE, ids 1..12 in that order.
class AnalyzerTest : public kest::test::HostTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // The loader run on <model>.CFG holding `text`; the units in force must be
  // the same afterwards and no configuration unit open.
  std::unique_ptr<kest::anlzr::Loader> load(const std::string& model, const std::string& text);
  static std::string err();

  kesttest::TempTree tree_;
};

}  // namespace anlzrtest
