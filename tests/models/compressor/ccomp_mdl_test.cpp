// The centrifugal compressor's model routine: the mode table, the scratch
// arrays it provides, and the arguments the host's routines receive.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "host/kesthost_test.h"
#include "kestlink/record.h"
#include "models/compressor/ccomp.h"
#include "models/compressor/ccomp_fixture.h"
#include "support/model_modes.h"

namespace kesttest {
namespace {

namespace rec = kest::rec;

class CcompMdl : public CcompTest {
 protected:
  // One call of the model routine with mode m; the mode it leaves.
  int64_t call(int64_t m, int64_t& error) {
    int64_t b = block_, nv = w(23), ne = w(24), nz = w(25), ng = w(41), ws = 64, flag = -3;
    values_.assign(static_cast<std::size_t>(nv), 1.0);
    res_.assign(static_cast<std::size_t>(ne), 0.0);
    jac_.assign(static_cast<std::size_t>(nz), 0.0);
    work_.assign(64, 0.0);
    nuv_ccomp_mdl(b, nv, ne, nz, values_.data(), res_.data(), jac_.data(), rec::iarray(block_, 38),
                  rec::iarray(block_, 36), ng, rec::iarray(block_, 42), work_.data(), ws, &flag, m,
                  &error);
    flag_ = flag;
    return m;
  }
  std::vector<double> values_, res_, jac_, work_;
  int64_t flag_ = 0;
};

// Residuals and Jacobian: a failure is the error flag 1 and mode -1; the
// report's failure stays in the flag with its mode; other modes call nothing
// and leave the flag as the name extraction left it (a block with a
// directory: untouched).
TEST_F(CcompMdl, ModeTable) {
  ASSERT_NE(make(kChain), 0) << history() << err();
  expect_modes(nuv_ccomp_mdl, block_,
               {{2, false, 2, 0, 1},
                {2, true, -1, 1, 1},
                {7, false, 7, 0, 1},
                {7, true, -1, 1, 1},
                {5, false, 5, 0, 1},
                {5, true, 5, 1, 1},
                {10, false, 10, 7, 0},
                {3, true, 3, 7, 0}});
}

TEST_F(CcompMdl, FlagFromOptionWordFiveAndWrittenCounts) {
  ASSERT_NE(make(kTwoCases), 0) << history() << err();
  rec::ielem(w(rec::kOptions), 5) = 3;
  const int64_t live = kesthost::store_live_total();
  int64_t error = 9;
  EXPECT_EQ(call(2, error), 2);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(flag_, 3);
  // A residual per equation.
  EXPECT_EQ(res_.back(), 0.5 * static_cast<double>(w(24)));
  EXPECT_EQ(call(7, error), 7);
  EXPECT_EQ(call(5, error), 5);
  EXPECT_EQ(kesthost::store_live_total(), live);
  const auto calls = kesthost::eval_calls();
  ASSERT_EQ(calls.size(), 3u);
  // A residual per equation, a value per non-zero, a report line.
  EXPECT_EQ(calls[0].written, w(24));
  EXPECT_EQ(calls[1].written, w(25));
  EXPECT_EQ(calls[2].written, 1);
  EXPECT_NE(kesthost::unit_text(calls[2].scalars[23]).find("centrifugal compressor: 3 stages"),
            std::string::npos);
}

// Each scratch array refused in turn: no host call, nothing left live, the
// error flag 1 and mode -1.
TEST_F(CcompMdl, ScratchArrayRefused) {
  ASSERT_NE(make(kChain), 0) << history() << err();
  const int64_t live = kesthost::store_live_total();
  for (int64_t k = 1; k <= 5; ++k) {
    SCOPED_TRACE(k);
    kesthost::eval_calls_clear();
    kesthost::store_fail_nth(k);
    int64_t error = 0;
    EXPECT_EQ(call(2, error), -1);
    kesthost::store_fail_nth(0);
    EXPECT_EQ(error, 1);
    EXPECT_TRUE(kesthost::eval_calls().empty());
    EXPECT_EQ(kesthost::store_live_total(), live);
  }
}

// The argument lists by position (scalars: the value behind a value word,
// F's first word, Z; arrays: every address).
TEST_F(CcompMdl, ArgumentsByPosition) {
  ASSERT_NE(make(kTwoCases), 0) << history() << err();
  int64_t error = 0;
  call(2, error);
  call(7, error);
  call(5, error);
  const auto calls = kesthost::eval_calls();
  ASSERT_EQ(calls.size(), 3u);
  const kesthost::EvalCall &res = calls[0], &jac = calls[1], &rpt = calls[2];
  ASSERT_EQ(res.name, "SARQ_CCOMPRES");
  ASSERT_EQ(res.arrays.size(), 73u);
  ASSERT_EQ(jac.arrays.size(), 84u);
  ASSERT_EQ(rpt.arrays.size(), 28u);
  const auto R = [&](int k) -> const void* { return rec::darray(block_, k); };
  const auto I = [&](int k) -> const void* { return rec::iarray(block_, k); };
  const auto at = [&](const kesthost::EvalCall& c, int pos) { return c.arrays[pos - 1]; };
  const auto val = [&](const kesthost::EvalCall& c, int pos) { return c.scalars[pos - 1]; };
  const int64_t nst = w(110);

  // Residuals: value words by the record word's address; factors gathered
  // at 24-27; 75 at 16; F set before the call; A in 19 slices of NST.
  for (const auto& [pos, word] : std::vector<std::pair<int, int>>{{6, 66},
                                                                  {7, 87},
                                                                  {15, 108},
                                                                  {63, 110},
                                                                  {64, 109},
                                                                  {65, 112},
                                                                  {66, 113},
                                                                  {67, 114},
                                                                  {68, 115}}) {
    EXPECT_EQ(at(res, pos), &w(word)) << pos;
    EXPECT_EQ(val(res, pos), w(word)) << pos;
  }
  EXPECT_EQ(val(res, 16), 75);
  for (const auto& [pos, word] : std::vector<std::pair<int, int>>{
           {4, 73}, {13, 90}, {17, 75}, {19, 68}, {24, 79}, {25, 80}, {26, 81}, {27, 82}, {29, 84}})
    EXPECT_EQ(at(res, pos), R(word)) << pos;
  for (const auto& [pos, word] : std::vector<std::pair<int, int>>{{5, 86},
                                                                  {8, 88},
                                                                  {9, 91},
                                                                  {10, 67},
                                                                  {11, 63},
                                                                  {12, 89},
                                                                  {14, 64},
                                                                  {18, 77},
                                                                  {20, 76},
                                                                  {22, 78},
                                                                  {28, 83},
                                                                  {60, 71},
                                                                  {61, 72},
                                                                  {62, 74},
                                                                  {69, rec::kOptions}})
    EXPECT_EQ(at(res, pos), I(word)) << pos;
  EXPECT_EQ(val(res, 30), 1);  // F's first word
  const auto* a1 = static_cast<const int64_t*>(at(res, 37));
  for (int j = 1; j <= 19; ++j) EXPECT_EQ(at(res, 36 + j), a1 + (j - 1) * nst) << j;
  EXPECT_EQ(val(res, 73), 32);

  // Jacobian: Z at 11, 20 at 14, each factor array behind its coefficients,
  // F as the residuals left it.
  EXPECT_EQ(val(jac, 2), w(23));
  EXPECT_EQ(val(jac, 3), w(24));
  EXPECT_EQ(val(jac, 11), 0);
  EXPECT_EQ(val(jac, 14), 20);
  EXPECT_EQ(val(jac, 28), 75);
  for (const auto& [pos, word] : std::vector<std::pair<int, int>>{{24, 90},
                                                                  {25, 79},
                                                                  {31, 68},
                                                                  {32, 81},
                                                                  {34, 69},
                                                                  {35, 82},
                                                                  {37, 70},
                                                                  {38, 80},
                                                                  {40, 84},
                                                                  {15, 73},
                                                                  {29, 75}})
    EXPECT_EQ(at(jac, pos), R(word)) << pos;
  for (const auto& [pos, word] : std::vector<std::pair<int, int>>{
           {17, 66}, {18, 87}, {27, 108}, {74, 110}, {75, 109}, {76, 112}, {79, 115}})
    EXPECT_EQ(at(jac, pos), &w(word)) << pos;
  EXPECT_EQ(at(jac, 7), I(38));
  EXPECT_EQ(at(jac, 8), I(36));
  EXPECT_EQ(at(jac, 10), I(42));
  EXPECT_EQ(val(jac, 41), 0);  // F: set only before residuals
  EXPECT_EQ(at(jac, 41), at(res, 30));
  for (int j = 0; j < 6; ++j) EXPECT_EQ(at(jac, 42 + j), at(res, 31 + j)) << j;
  const auto* j1 = static_cast<const int64_t*>(at(jac, 48));
  for (int j = 1; j <= 19; ++j) EXPECT_EQ(at(jac, 47 + j), j1 + (j - 1) * nst) << j;

  // Report: A whole, the title and the option text with their lengths.
  EXPECT_EQ(at(rpt, 2), rec::carray(block_, rec::kTitle));
  EXPECT_EQ(at(rpt, 4), &w(66));
  for (int k = 0; k < 5; ++k) EXPECT_EQ(at(rpt, 6 + k), &w(102 + k)) << k;
  for (int k = 0; k < 7; ++k) EXPECT_EQ(at(rpt, 15 + k), R(92 + k)) << k;
  EXPECT_EQ(at(rpt, 22), rec::carray(block_, 85));
  EXPECT_EQ(val(rpt, 26), 32);
  EXPECT_EQ(val(rpt, 27), 80);
  EXPECT_EQ(val(rpt, 28), 8);
}

}  // namespace
}  // namespace kesttest
