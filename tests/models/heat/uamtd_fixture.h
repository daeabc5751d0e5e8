// UA-times-MTD blocks for tests: a host test with clean channels and every
// host switch the family's tests touch put back, creation from a file in a
// scratch tree or by host code, and the host-code arguments.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "support/host_fixture.h"
#include "support/temp_tree.h"

namespace uamtdtest {

// The arguments of NUV_UAMTD_BASE_CREATE, a rigorous counter-current LMTD
// block without bundle by default.
struct ExportArgs {
  int64_t nslots = 74;
  int64_t flow_dir = 1, ht_method = 1, bundle_flag = 0, area_mode = 0, bundle_opt = 0,
          dim_kind = 1, nlevels = 0;
  std::string general_text = "";
  double ua_factor = 1.0, rad_factor = 1.0;
  std::vector<int64_t> options = std::vector<int64_t>(100, 0);
  std::vector<std::string> stream_names = std::vector<std::string>(5, "");
  std::string model = "UA1", directory = "", title = "";
};

class UamtdTest : public kest::test::HostTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // KESTBLK_Create("eouamtd") of <model>.CFG holding `text`; the units in
  // force must be the same afterwards.
  int64_t create(const std::string& model, const std::string& text);
  // NUV_UAMTD_BASE_CREATE with fixed-width texts made from the arguments.
  static int64_t create_export(const ExportArgs& a);
  static std::string err();

  kesttest::TempTree tree_;
  int64_t live_ = 0, blocks_ = 0;
};

}  // namespace uamtdtest
