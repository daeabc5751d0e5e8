// Mixer blocks for tests: the arguments of the host-code creation
// (mixer_args.h), a view of a made block's names, letters and ports, and a
// host test set up for mixers.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "support/mixer_args.h"

namespace kesttest {

// A layout in block order: every variable's name, spec letter,
// physical type and port code, for comparing a structure whole rather than at
// a few positions.
struct Layout {
  std::vector<std::string> names;
  std::string specs;
  std::vector<int64_t> types, ports;
  // n variables as the builders preset them: no name, letter B, type and
  // port 0.
  static Layout presets(int64_t n);
  // One more variable at the end; variable k (1-based) set; only its port.
  void add(const std::string& name, char spec, int64_t type, int64_t port = 0);
  void set(int64_t k, const std::string& name, char spec, int64_t type, int64_t port = 0);
  void set_port(int64_t k, int64_t port);
  int64_t size() const { return static_cast<int64_t>(names.size()); }
};
// Each of the four lists compared on its own, so that a failure names it.
void expect_layout(const Layout& got, const Layout& expected);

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
  // The whole per-variable lists, variables 1 to the block's count.
  struct Layout layout() const;
  // Non-zeroes of equation e, as variable numbers in list order.
  std::vector<int64_t> nz_of(int64_t e) const;
};

// Host id of a component of the current list (0 when unknown).
int64_t comp_id(const char* name);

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
