// Mixer blocks for tests: the arguments of the host-code creation with
// plain defaults, the component lists in the record's slot layout, and a
// view of a made block's names, letters and ports.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace kesttest {

// The configuration NUV_MIXER_BASE_CREATE receives. Texts are given plainly
// and blank-padded to their widths by create().
struct MixerArgs {
  int64_t words = 87;
  int64_t nsub = 1;
  int64_t subset = 0;
  int64_t inlets = 2;
  int64_t limit = 5;
  int64_t max_stream = 0;  // 0: the inlet count
  int64_t sign = -1;
  int64_t strm_class = 0;
  int64_t thermo[75];
  int64_t phase = 1;
  int64_t free_water = 0;
  int64_t chem_flag = 0;
  int64_t chem_rec = 0;
  int64_t thermo_check = 0;
  int64_t extended = 1;
  int64_t flash_option = 0;
  int64_t mass_unit = 0;
  int64_t volume_unit = 0;
  double mass_factor = 1.0, volume_factor = 0.0, duty_factor = 1.0;
  int64_t options[100] = {};
  std::vector<int64_t> counts;  // (nsub + 1) per slot
  std::vector<int64_t> ids;     // limit per substream position
  std::vector<std::string> inlet_names, phase_names, heat_names;
  std::string outlet_name, outlet_heat_name;
  std::string model = "MIXB", directory, title = "Mixer test";

  MixerArgs();
  // The component lists (host ids) of inlets 1..N and of the outlet, first
  // substream of every slot; the outlet goes to slot M + 1 and slots between
  // N + 1 and M stay empty.
  void lists(const std::vector<std::vector<int64_t>>& inlet_ids,
             const std::vector<int64_t>& outlet_ids);
  // Option word k (1-based).
  int64_t& option(int k) { return options[k - 1]; }
  // The block index NUV_MIXER_BASE_CREATE returned.
  int64_t create();
};

// The names and attributes a block's builder wrote.
struct BlockView {
  int64_t block;
  std::string var_name(int64_t v) const;
  std::string eqn_name(int64_t e) const;
  // Variable / equation by name; 0 when none has it.
  int64_t var(const std::string& name) const;
  int64_t eqn(const std::string& name) const;
  int64_t port(int64_t v) const;
  char spec(int64_t v) const;
  int64_t type(int64_t v) const;
  std::vector<std::string> eqn_names() const;
  // Non-zeroes of equation e, as variable numbers in list order.
  std::vector<int64_t> nz_of(int64_t e) const;
};

// Host id of a component of the current list (0 when unknown).
int64_t comp_id(const char* name);

}  // namespace kesttest

namespace kesttest {
// Destroys a block through the destroy callback its registration installed
// (method-table slot 8).
void destroy_block(int64_t block);
}  // namespace kesttest

#include "support/host_fixture.h"
#include "support/temp_tree.h"

namespace kesttest {

// A host test with the components METHANE, ETHANE, PROPANE, NBUTANE and
// WATER (ids in that order), clean output channels, and every mixer-related
// host switch back to normal afterwards.
class MixerHostTest : public kest::test::HostTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Creates through the factory path from <model>.CFG holding `text` in the
  // scratch tree; the units in force must be the same afterwards.
  int64_t from_file(const std::string& model, const std::string& text);
  // Host-code arguments of two inlets (METHANE ETHANE, ETHANE PROPANE) into
  // a vapour outlet (METHANE ETHANE PROPANE).
  static MixerArgs two_inlets();

  TempTree tree_;
  int64_t live_ = 0, blocks_ = 0;  // live store allocations and blocks at the start
};

}  // namespace kesttest
