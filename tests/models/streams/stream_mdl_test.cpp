// The stream block's model routine: component-data refresh, residuals,
// Jacobian and report through the host, and a heat stream's silence.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/kesthost_test.h"
#include "host/tavsolv.h"
#include "host/wikest.h"
#include "kestlink/record.h"
#include "models/common/common.h"
#include "support/stream_block.h"

namespace {

namespace rec = kest::rec;

class StreamMdl : public kesttest::StreamHostTest {
 protected:
  // One call of the model routine over the block's own arrays.
  struct Call {
    // flag and error start at -7 so that a test can tell whether the routine wrote them. The heat
    // stream test expects both unchanged.
    int64_t mode, flag = -7, error = -7;
  };
  // Calls the model routine once, with arrays sized from the block's own counts. r and jac get one
  // extra slot so that they are not empty when a block has no equations or non-zeroes. x starts at
  // 1.0 throughout.
  static void run(int64_t b, Call& c) {
    int64_t nv = rec::word(b, rec::kNumVars), ne = rec::word(b, rec::kNumEqns),
            nz = rec::word(b, rec::kNumNz), groups = rec::word(b, 41), work_size = 10;
    std::vector<double> x(static_cast<std::size_t>(nv), 1.0), r(static_cast<std::size_t>(ne + 1)),
        jac(static_cast<std::size_t>(nz + 1)), work(10);
    // A zero in one of these words yields a null pointer rather than an array lookup.
    int64_t* row_ptr = rec::word(b, 38) ? rec::iarray(b, 38) : nullptr;
    int64_t* cols = rec::word(b, 36) ? rec::iarray(b, 36) : nullptr;
    int64_t* colg = rec::word(b, 42) ? rec::iarray(b, 42) : nullptr;
    nuv_stream_mdl(b, nv, ne, nz, x.data(), r.data(), jac.data(), row_ptr, cols, groups, colg,
                   work.data(), work_size, &c.flag, c.mode, &c.error);
  }
  // Asks nuv_get_luns for the units and joins the texts of the two message units with a bar. The
  // report unit is ignored.
  static std::string messages() {
    int64_t report = 0, mu1 = 0, mu2 = 0;
    nuv_get_luns(report, mu1, mu2);
    return kesthost::unit_text(mu1) + "|" + kesthost::unit_text(mu2);
  }
};

TEST_F(StreamMdl, ModesReachTheHostAndFailuresTheErrorFlag) {
  kesttest::StreamArgs a = three();
  // The flag in every successful call below comes back as 4, the value set here.
  a.option(5) = 4;
  const int64_t b = a.create();
  ASSERT_NE(b, 0) << history();
  const struct {
    int64_t mode;
    const char* routine;
  } modes[] = {{2, "SARQ_STRMRES"}, {7, "SARQ_STRMJAC"}, {5, "SARQ_STRMRPT"}};
  for (const auto& m : modes) {
    SCOPED_TRACE(m.routine);
    kesthost::eval_calls_clear();
    // mode 2 must reach SARQ_STRMRES, 7 SARQ_STRMJAC and 5 SARQ_STRMRPT. Each makes exactly one
    // host evaluation.
    Call ok{m.mode};
    run(b, ok);
    EXPECT_EQ(ok.mode, m.mode);
    EXPECT_EQ(ok.error, 0);
    EXPECT_EQ(ok.flag, 4);
    const auto calls = kesthost::eval_calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].name, m.routine);
    if (m.mode == 2) {
      // The residual call writes one value per equation.
      EXPECT_EQ(calls[0].written, rec::word(b, rec::kNumEqns));
    }
    // When the next host evaluation fails, the routine sets mode to -1 and error to 1.
    kesthost::eval_fail_next();
    Call bad{m.mode};
    run(b, bad);
    EXPECT_EQ(bad.mode, -1);
    EXPECT_EQ(bad.error, 1);
  }
  // Mode 3 only takes the flag.
  kesthost::eval_calls_clear();
  kesthost::call_log_clear();
  // Mode 3 sets the flag but calls no host evaluation.
  Call three_mode{3};
  run(b, three_mode);
  EXPECT_EQ(three_mode.mode, 3);
  EXPECT_EQ(three_mode.flag, 4);
  EXPECT_TRUE(kesthost::eval_calls().empty());
  kesttest::destroy_block(b);
}

TEST_F(StreamMdl, RefreshStopsAtTheFirstFailingComponentData) {
  const int64_t b = three().create();
  ASSERT_NE(b, 0) << history();
  kesthost::call_log_clear();
  // Mode 10 refreshes component data: molecular weight, then specific gravity, then liquid molar
  // volume.
  Call ok{10};
  run(b, ok);
  EXPECT_EQ(ok.mode, 10);
  EXPECT_EQ(ok.error, 0);
  std::vector<std::string> names;
  for (const auto& c : kesthost::call_log())
    if (c.name.rfind("SARQ_COMP", 0) == 0) names.push_back(c.name);
  EXPECT_EQ(names, (std::vector<std::string>{"SARQ_COMPMW", "SARQ_COMPSPGR", "SARQ_COMPLMV"}));

  kesthost::call_log_clear();
  // Clears the unit texts so that only this failure's messages are searched.
  kesthost::units_clear();
  kesthost::compdata_fail_next();
  Call bad{10};
  run(b, bad);
  EXPECT_EQ(bad.mode, -1);
  EXPECT_EQ(bad.error, 1);
  names.clear();
  for (const auto& c : kesthost::call_log())
    if (c.name.rfind("SARQ_COMP", 0) == 0) names.push_back(c.name);
  // Because the first data call fails, no later component data call is made.
  EXPECT_EQ(names, std::vector<std::string>{"SARQ_COMPMW"});
  // The molecular-weight box on both message units.
  const std::string text = messages();
  const std::string line = "  Initializing component molecular weights. ";
  const auto first = text.find(line);
  ASSERT_NE(first, std::string::npos) << text;
  // The box line appears twice, once for each message unit that messages() joins.
  EXPECT_NE(text.find(line, first + 1), std::string::npos) << text;
  EXPECT_NE(text.find("  In Stream model "), std::string::npos);
  kesttest::destroy_block(b);
}

TEST_F(StreamMdl, HeatStreamAnswersEveryModeSilently) {
  kesttest::StreamArgs a = three();
  a.subset = kesthost::substream_set_create(0, 1);
  const int64_t b = a.create();
  ASSERT_NE(b, 0) << history();
  // In every mode the heat stream returns with mode unchanged and with flag and error still at -7.
  // It makes no host evaluation and no call whose name starts with SARQ_COMP.
  for (int64_t mode : {2, 7, 5, 10, 3}) {
    kesthost::eval_calls_clear();
    kesthost::call_log_clear();
    Call c{mode};
    run(b, c);
    EXPECT_EQ(c.mode, mode);
    EXPECT_EQ(c.flag, -7);
    EXPECT_EQ(c.error, -7);
    EXPECT_TRUE(kesthost::eval_calls().empty());
    for (const auto& l : kesthost::call_log()) EXPECT_NE(l.name.rfind("SARQ_COMP", 0), 0u);
  }
  kesttest::destroy_block(b);
  EXPECT_EQ(kesthost::store_live_total(), live_);
}

}  // namespace
