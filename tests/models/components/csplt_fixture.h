// Component splitters for tests: a host test with clean channels and the
// host switches put back, creation from a file in a scratch tree, and
// creation by host code from a compact description of the feed and outlets.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "support/csplt_args.h"
#include "support/host_fixture.h"
#include "support/temp_tree.h"

namespace cspltest {

// Host number of a component name.
int64_t comp(const std::string& name);

// A splitter as host code describes it: component names per substream of the
// feed and of each outlet (one substream unless `feed2` is given), the
// per-outlet items and the option record. The per-feed-position items
// (flow bases, mass-fraction switches) are given for substream 1.
struct Config {
  std::vector<std::string> feed;
  std::vector<std::vector<std::string>> outlets;
  std::vector<std::string> feed2;                  // second substream (stream class 2)
  std::vector<std::vector<std::string>> outlets2;  // per outlet, second substream
  std::vector<int64_t> phase;                      // per outlet; default 1
  std::vector<int64_t> free_water;                 // per outlet; default 0
  std::vector<int64_t> options = std::vector<int64_t>(100, 0);
  int64_t volume_unit = 0;
  std::vector<int64_t> has_flow, has_mass, has_ss;  // per outlet; default 0
  std::vector<std::vector<int64_t>> flow_basis;     // per outlet, per feed position
  std::vector<std::vector<int64_t>> mass_frac;      // per outlet, per feed position
  std::vector<std::vector<int64_t>> ss_spec;        // per outlet, per substream
  std::vector<std::vector<std::string>> inlets;     // inlet-mixer feeds (option word 21)
  std::vector<std::string> outlet_names;            // option word 31
  std::string feed_name, heat_name;
  int64_t nslots = 95;
  int64_t maxout = 0;  // 0: the number of outlets
  std::vector<int64_t> chem_rec;  // per outlet handles handed over
};

// The arrays of the export's layout made from a Config.
using Arrays = kesttest::CspltArgs;
Arrays arrays_of(const Config& c);

class CspltTest : public kest::test::HostTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // KESTBLK_Create("eocsplit") of <model>.CFG holding `text`; the units in
  // force must be the same afterwards.
  int64_t create(const std::string& model, const std::string& text);
  // NUV_CSPLT_BASE_CREATE from a description.
  static int64_t create_export(const Config& c);
  static int64_t create_export(const Arrays& a, int64_t nslots = 95);
  static std::string err();

  kesttest::TempTree tree_;
};

}  // namespace cspltest
