// The relative-humidity model routine against the host's evaluation
// routines: what each mode hands over, and what a failure leaves.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/flowsheet.h"
#include "host/kesthost_test.h"
#include "host/tavsolv.h"
#include "humid_fixture.h"
#include "kestlink/record.h"
#include "models/analyzer/humid.h"
#include "models/common/common.h"

namespace {

namespace rec = kest::rec;
namespace humid = kest::humid;

const char* kAir =
    "MODEL TYPE = RELATIVE HUMIDITY\nOPTION 5 = 3\nSTREAM COMPONENTS = NITROGEN WATER OXYGEN\n";

class HumidMdl : public humidtest::HumidTest {
 protected:
  void SetUp() override {
    HumidTest::SetUp();
    b_ = create("AIR", kAir);
    ASSERT_NE(b_, 0) << history() << err();
    fs_->add(b_);
    fs_->set_id(b_, "H1");
    ASSERT_EQ(fs_->place(), 0);
    kesthost::eval_calls_clear();
  }
  void TearDown() override {
    fs_->destroy_blocks();
    fs_.reset();  // its lists go with it
    HumidTest::TearDown();
  }
  // A direct call, so that the mode the routine leaves is visible.
  struct Call {
    int64_t mode, error, flag;
  };
  Call direct(int64_t mode, int64_t error = 0) {
    int64_t block = b_, nv = rec::word(b_, 23), ne = rec::word(b_, 24), nz = rec::word(b_, 25);
    values_.assign(static_cast<std::size_t>(nv), 1.0);
    residuals_.assign(static_cast<std::size_t>(ne), -1.0);
    int64_t ng = 0, ws = 0, flag = -5;
    nuv_humid_mdl(block, nv, ne, nz, values_.data(), residuals_.data(), nullptr, nullptr, nullptr,
                  ng, nullptr, nullptr, ws, &flag, mode, &error);
    return {mode, error, flag};
  }

  int64_t b_ = 0;
  std::unique_ptr<kesthost::Flowsheet> fs_ = std::make_unique<kesthost::Flowsheet>();
  std::vector<double> values_, residuals_;
};

// Modes 2, 7 and 5 against a failing host: residuals and Jacobian set the
// mode to -1 and the error flag to 1; the report leaves both as they were.
// Mode 10 calls nothing. Every mode sets the flag from option word 5.
TEST_F(HumidMdl, FailingHostPerMode) {
  struct Case {
    int64_t mode;
    int64_t error_in;
    const char* routine;  // null: no call
    int64_t mode_out, error_out;
  };
  const Case cases[] = {
      {2, 7, "SARQ_HUMIDRES", -1, 1},
      {7, 7, "SARQ_HUMIDJAC", -1, 1},
      {5, 0, "SARQ_HUMIDRPT", 5, 1},
      {10, 0, nullptr, 10, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    kesthost::eval_calls_clear();
    kesthost::eval_fail_next();
    const Call r = direct(c.mode, c.error_in);
    kesthost::eval_fail_next(false);
    if (c.routine == nullptr) {
      EXPECT_TRUE(kesthost::eval_calls().empty());
    } else {
      ASSERT_EQ(kesthost::eval_calls().size(), 1u);
      EXPECT_EQ(kesthost::eval_calls()[0].name, c.routine);
    }
    EXPECT_EQ(r.mode, c.mode_out);
    EXPECT_EQ(r.error, c.error_out);
    EXPECT_EQ(r.flag, 3);
  }
  // Without a failure the residual and Jacobian calls clear a stale flag.
  EXPECT_EQ(direct(2, 9).error, 0);
  EXPECT_EQ(direct(7, 9).error, 0);
  // The option record itself is not written.
  EXPECT_EQ(rec::ielem(rec::word(b_, rec::kOptions), 9), 0);
}

// What the host receives through the bridge's requests.
TEST_F(HumidMdl, RecordedArguments) {
  ASSERT_EQ(fs_->request(kesthost::Step::Res, b_), 0);
  ASSERT_EQ(fs_->request(kesthost::Step::Jac, b_), 0);
  const int64_t report = [] {
    int64_t r = 0, m1 = 0, m2 = 0;
    nuv_get_luns(r, m1, m2);
    return r;
  }();
  kesthost::unit_clear(report);
  ASSERT_EQ(fs_->request(kesthost::Step::Report, b_), 0);
  const auto calls = kesthost::eval_calls();
  ASSERT_EQ(calls.size(), 3u);

  const int64_t* ids = rec::iarray(b_, humid::kIds);
  const int64_t* thermo = rec::iarray(b_, humid::kThermo);
  const int64_t* options = rec::iarray(b_, rec::kOptions);
  // Residuals: n, w; four written.
  EXPECT_EQ(calls[0].name, "SARQ_HUMIDRES");
  EXPECT_EQ(calls[0].scalars[0], 3);
  EXPECT_EQ(calls[0].scalars[1], 2);
  EXPECT_EQ(calls[0].arrays[3], ids);
  EXPECT_EQ(calls[0].arrays[4], thermo);
  EXPECT_EQ(calls[0].arrays[5], options);
  EXPECT_EQ(calls[0].written, 4);
  // Jacobian: the block's counts, a zero Jacobian word, the constant 20, and
  // one value per non-zero.
  EXPECT_EQ(calls[1].name, "SARQ_HUMIDJAC");
  EXPECT_EQ(calls[1].scalars[0], 12);
  EXPECT_EQ(calls[1].scalars[1], 4);
  EXPECT_EQ(calls[1].scalars[3], 0);
  EXPECT_EQ(calls[1].scalars[5], 20);
  EXPECT_EQ(calls[1].scalars[6], 3);
  EXPECT_EQ(calls[1].scalars[7], 2);
  EXPECT_EQ(calls[1].written, 14);
  // The work arrays are separate and each per call.
  for (std::size_t i = 11; i < 16; ++i) EXPECT_NE(calls[1].arrays[i], calls[1].arrays[i + 1]);
  // Report: the title, the general text, one line per variable.
  EXPECT_EQ(calls[2].name, "SARQ_HUMIDRPT");
  EXPECT_EQ(calls[2].scalars[2], report);
  EXPECT_EQ(calls[2].arrays[1], rec::carray(b_, rec::kTitle));
  EXPECT_EQ(calls[2].arrays[4], rec::carray(b_, humid::kGeneralText));
  EXPECT_EQ(calls[2].written, 12);
  const std::string text = kesthost::unit_text(report);
  EXPECT_NE(text.find(" H1 variable   12 = "), std::string::npos) << text;
  EXPECT_EQ(text.find(" H1 variable   13 = "), std::string::npos);
}

// A character list the store refuses: no host routine, error flag 1 and
// mode -1 for residuals, Jacobian and report; nothing left behind.
TEST_F(HumidMdl, RefusedCharacterList) {
  for (int64_t mode : {2, 7, 5}) {
    SCOPED_TRACE(mode);
    kesthost::eval_calls_clear();
    kesthost::store_fail_nth(1);
    const Call r = direct(mode);
    kesthost::store_fail_nth(0);
    EXPECT_TRUE(kesthost::eval_calls().empty());
    EXPECT_EQ(r.mode, -1);
    EXPECT_EQ(r.error, 1);
  }
  // Through the bridge the refusal reaches the host as the error flag.
  kesthost::store_fail_nth(1);
  EXPECT_EQ(fs_->request(kesthost::Step::Res, b_), 1);
  kesthost::store_fail_nth(0);
}

}  // namespace
