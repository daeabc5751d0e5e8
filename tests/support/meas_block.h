// Measurement blocks for tests: creation from files in a scratch tree on the
// gain tests' host fixture, and one reader pass called directly.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "support/lyx_block.h"

namespace kesttest {

class MeasHostTest : public LyxHostTest {
 protected:
  // Creates through KESTBLK_Create ("eomeas") from <model>.CFG holding `text`;
  // the unit set must be the one from before.
  int64_t make(const std::string& model, const std::string& text);
};

// What one reader pass returned.
struct MeasRead {
  int64_t errors = 0, total = 0, count = 0, sources = 0, multiplier = 0, plant_calc = 0;
  std::vector<std::string> plant_units, model_units, descriptions, tagnames;  // trimmed
  std::vector<int64_t> plant_index, model_index, kinds;
  std::vector<double> factor_a, factor_b;
};

// One pass of nuv_meas_read_cfg over <dir><model>.CFG with tables of
// `capacity` elements (boxes to the "err" channel).
MeasRead meas_read(const std::string& dir, const std::string& model, int64_t pass,
                   int64_t capacity);

}  // namespace kesttest
