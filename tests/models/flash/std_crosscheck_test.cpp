// Every open-equation flash over a matrix of configurations builds exactly
// what the host's independent sizing counts, inside the block's arrays.
#include <gtest/gtest.h>

#include <sstream>

#include "crosscheck_support.h"
#include "host/kesthost_test.h"
#include "std_support.h"

namespace kest::test {
namespace {

class StdCrossCheck : public StdFlashTest {};

TEST_F(StdCrossCheck, EveryConfigurationMatchesTheHostCounts) {
  const int64_t cls3 = three_substreams();
  const std::vector<RangeCase> ranges = range_cases(kN);
  // Cycled through from run to run, so that every value meets many others.
  const int64_t keys[] = {0, kSalt, -kWaterIndex, kN, kHelium};
  int runs = 0;
  for (int64_t phase : {0, -2, 1, -1, 3, 2})
    for (int64_t water : {int64_t{0}, kWaterIndex})
      for (int flow : {0, 1, 2, 3})  // B = 0, 1, 2, and mass_flag 3
        for (const RangeCase& rc : ranges)
          for (bool three : {false, true}) {
            FlashConfig c = config(phase, water);
            c.mass_flag = flow == 3 ? 3 : flow >= 1;
            c.vol_flag = flow == 2 ? 1 : (flow == 0 ? 1 : 0);  // vol_flag alone does nothing
            c.options[3] = rc.opt4;
            range(c, rc.w13, rc.w14);
            c.ncomp = three ? std::vector<int64_t>{kN, 0, 2} : std::vector<int64_t>{kN};
            c.strm_class = three ? cls3 : 0;
            c.options[6] = runs % 2;           // Murphree
            c.options[28] = (runs / 2) % 2;    // water fugacity terms
            c.options[32] = keys[runs % 5];
            if (runs % 3 == 0) c.solid_ids = {kSandId};
            const int64_t ent = cycle_options(c, runs);
            const FlashResult r = run_flash(c);
            std::ostringstream where;
            where << "run " << runs << " phase " << phase << " W " << water << " flow " << flow
                  << " range " << rc.what << " nsub " << c.ncomp.size() << " opt7 "
                  << c.options[6] << " opt29 " << c.options[28] << " key " << c.options[32]
                  << " solids " << c.solid_ids.size() << " ent " << ent << " h/v " << c.h_eqn
                  << c.v_eqn;
            SCOPED_TRACE(where.str());
            ++runs;
            expect_matches_host_counts(r);
            // Every variable the flash laid out has a name (the open-equation
            // formulations name every slot they lay out).
            for (int64_t v = r.own_vars + 1; v <= r.nvar; ++v)
              EXPECT_FALSE(r.var_names[v].empty()) << "variable " << v;
          }
  EXPECT_EQ(runs, 6 * 2 * 4 * 4 * 2);
}

// One non-zero short: the self-check writes the listing and the box, counts
// one error, and the last non-zero is not written past the lists.
TEST_F(StdCrossCheck, OneNonZeroShortIsReportedAndNothingIsWrittenPastTheArrays) {
  for (int64_t phase : {0, -1, 3}) {
    FlashConfig c = config(phase, phase == -1 ? kWaterIndex : 0);
    c.extra_nz = -1;
    kesthost::nz_overflow_reset();
    const FlashResult r = run_flash(c);
    SCOPED_TRACE(phase);
    expect_one_short_report(r, "sum mole fractions");
  }
}

}  // namespace
}  // namespace kest::test
