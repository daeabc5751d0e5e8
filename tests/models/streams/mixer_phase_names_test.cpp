// Every variable the host lays out for a mixer's outlet flash is named, for
// every outlet phase code with and without free water, and placing the
// block in a flowsheet finds a component for every port variable.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/flowsheet.h"
#include "host/kesthost_test.h"
#include "kestlink/record.h"
#include "support/mixer_block.h"

namespace {

namespace rec = kest::rec;
using kesttest::BlockView;
using kesttest::comp_id;
using kesttest::MixerArgs;

class MixerPhaseNames : public kesttest::MixerHostTest {};

struct Formulation {
  const char* what;
  int option_word;  // 0: the closed flash
};

// The variables without a name, as their positions.
std::vector<int64_t> unnamed(const BlockView& v) {
  std::vector<int64_t> out;
  for (int64_t j = 1; j <= rec::word(v.block, rec::kNumVars); ++j)
    if (v.var_name(j).empty()) out.push_back(j);
  return out;
}

std::string listed(const std::vector<int64_t>& positions) {
  std::string s;
  for (int64_t p : positions) s += std::to_string(p) + " ";
  return s;
}

TEST_F(MixerPhaseNames, EveryFlashVariableIsNamedAndPlacementIsQuiet) {
  const int64_t c1 = comp_id("METHANE"), c2 = comp_id("ETHANE"), c3 = comp_id("PROPANE"),
                c4 = comp_id("NBUTANE"), w = comp_id("WATER");
  for (const Formulation f :
       {Formulation{"closed", 0}, Formulation{"open", 30}, Formulation{"extended", 32}})
    for (int64_t phase : {1, -1, 0, -2, 3})
      for (int64_t water : {0, 5})
        for (int64_t volume : {0, 1}) {
          SCOPED_TRACE(std::string(f.what) + " phase " + std::to_string(phase) + " water " +
                       std::to_string(water) + " volume " + std::to_string(volume));
          MixerArgs a;
          a.phase = phase;
          a.free_water = water;  // water's position in the outlet list
          if (f.option_word != 0) a.option(f.option_word) = 1;
          a.volume_unit = volume;  // the streams also carry VOLUME
          a.lists({{c1, c2, w}, {c3, c4, w}}, {c1, c2, c3, c4, w});
          kesthost::history_clear();
          const int64_t b = a.create();
          ASSERT_NE(b, 0) << kesthost::history_text();
          const BlockView v{b};
          EXPECT_EQ(listed(unnamed(v)), "");
          kesthost::Flowsheet fs;
          fs.add(b);
          fs.set_id(b, "M1");
          kesthost::history_clear();
          EXPECT_EQ(fs.place(), 0);
          EXPECT_EQ(kesthost::history_text(), "");
          fs.destroy_blocks();
        }
}

}  // namespace
