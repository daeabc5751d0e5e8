// Every extended flash over a matrix of configurations builds exactly what
// the host's independent sizing counts, inside the block's arrays; one count
// short is reported by the self-check.
#include <gtest/gtest.h>

#include <sstream>

#include "ext_support.h"
#include "crosscheck_support.h"
#include "host/kesthost_test.h"

namespace kest::test {
namespace {

class ExtCrossCheck : public ExtFlashTest {};

TEST_F(ExtCrossCheck, EveryConfigurationMatchesTheHostCounts) {
  const int64_t cls3 = three_substreams();
  const std::vector<RangeCase> ranges = range_cases(kN);
  const int64_t keys[] = {0, 3, -kN, kN - 1, 1};
  struct Flow {
    int64_t mass, vol;
  };
  // B = 0, 1, 2; mass flag 2 and 3; a negative volume flag.
  const Flow flows[] = {{0, 1}, {1, 0}, {1, 1}, {2, 1}, {3, 0}, {1, -1}};
  int runs = 0;
  for (int64_t phase : {0, -2, 1, -1, 3, 2})
    for (int64_t water : {int64_t{-1}, int64_t{0}, kWaterIndex})
      for (const Flow& flow : flows)
        for (const RangeCase& rc : ranges)
          for (bool three : {false, true}) {
            FlashConfig c = ext(phase, water);
            c.mass_flag = flow.mass;
            c.vol_flag = flow.vol;
            c.options[3] = rc.opt4;
            range(c, rc.w13, rc.w14);
            c.ncomp = three ? std::vector<int64_t>{kN, 0, 2} : std::vector<int64_t>{kN};
            c.strm_class = three ? cls3 : 0;
            c.options[32] = keys[runs % 5];
            const int64_t ent = cycle_options(c, runs);
            const FlashResult r = run_flash(c);
            std::ostringstream where;
            where << "run " << runs << " phase " << phase << " W " << water << " mass "
                  << flow.mass << " vol " << flow.vol << " range " << rc.what << " nsub "
                  << c.ncomp.size() << " key " << c.options[32] << " ent " << ent << " h/v "
                  << c.h_eqn << c.v_eqn;
            SCOPED_TRACE(where.str());
            ++runs;
            expect_matches_host_counts(r);
          }
  kesthost::flash_outlets(kesthost::FlashOutlets::Auto);
  EXPECT_EQ(runs, 6 * 3 * 6 * 4 * 2);
}

// One non-zero short: the self-check writes the listing and the box, counts
// one error, and the last non-zero is not written past the lists.
TEST_F(ExtCrossCheck, OneNonZeroShortIsReportedAndNothingIsWrittenPastTheArrays) {
  struct Case {
    int64_t phase, water;
  };
  for (const Case k : {Case{0, 0}, Case{-1, kWaterIndex}, Case{1, kWaterIndex}, Case{3, 0}}) {
    FlashConfig c = ext(k.phase, k.water);
    c.extra_nz = -1;
    kesthost::nz_overflow_reset();
    const FlashResult r = run_flash(c);
    SCOPED_TRACE(k.phase);
    expect_one_short_report(r, "Slack");
  }
}

}  // namespace
}  // namespace kest::test
