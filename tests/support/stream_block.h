// A host test set up for stream blocks: the components METHANE, ETHANE,
// PROPANE, NBUTANE and WATER (ids in that order), clean output channels, and
// every stream-related host switch back to normal afterwards.
#pragma once
#include <cstdint>
#include <string>

#include "support/host_fixture.h"
#include "support/mixer_block.h"
#include "support/stream_args.h"
#include "support/temp_tree.h"
#include "models/streams/stream.h"

namespace kesttest {

class StreamHostTest : public kest::test::HostTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Creates through the factory path from <model>.CFG holding `text` in the
  // scratch tree; the units in force must be the same afterwards.
  int64_t from_file(const std::string& model, const std::string& text);
  // A vapour stream of METHANE, ETHANE and PROPANE in mole fractions.
  static StreamArgs three();

  TempTree tree_;
  int64_t live_ = 0, blocks_ = 0;
};

}  // namespace kesttest
