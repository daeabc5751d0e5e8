// The reference host's stream services: the layout the stream block's
// initialisation relies on, the stream kind of a substream set, component
// data and the phase fractions of a flash section.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "host/kesthost_test.h"
#include "host/nuvmalloc.h"
#include "host/wikest.h"
#include "support/host_fixture.h"

namespace {

class StreamHost : public kest::test::HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    ASSERT_TRUE(kesthost::components_use({"METHANE", "ETHANE", "PROPANE", "WATER"}));
  }
  void TearDown() override {
    kesthost::compdata_fail_next(false);
    kesthost::components_use_all();
    HostTest::TearDown();
  }
  static void layout(int64_t n, int64_t pass, int64_t norm, int64_t o10, int64_t phase,
                     int64_t water) {
    int64_t work = -1;
    const int64_t counts[2] = {n, 0}, nsub = 1, zero = 0;
    int64_t options[100] = {};
    options[9] = o10;
    SARQ_STRMIDX(work, nsub, zero, counts, phase, water, zero, zero, pass, norm, o10, options);
    EXPECT_EQ(work, 0);
  }
};

// One substream: the positions the initialisation computes from the counts.
TEST_F(StreamHost, LayoutOfOneSubstream) {
  struct Case {
    int64_t n, pass, norm, o10;
  };
  for (const Case& c : {Case{3, 0, 0, 0}, Case{3, 0, 0, 1}, Case{2, 1, 0, 0}, Case{4, 1, 1, 1}}) {
    SCOPED_TRACE(c.n * 1000 + c.pass * 100 + c.norm * 10 + c.o10);
    layout(c.n, c.pass, c.norm, c.o10, 1, 0);
    const int64_t m = c.pass * c.norm, s = c.o10;
    const int64_t f = c.pass ? c.n + 9 + m : 1;
    if (c.pass) {
      for (int e = 11; e <= 16; ++e) EXPECT_EQ(STRM_IDX[e], e - 10) << e;
      EXPECT_EQ(STRM_IDX[17], m ? c.n + 6 : 0);
      EXPECT_EQ(STRM_IDX[20], f - 1);
    }
    EXPECT_EQ(STRM_IDX[21], f);
    EXPECT_EQ(STRM_IDX[23], s ? f + 2 : f + 1);
    EXPECT_EQ(STRM_IDX[24], f + s + 2);
    EXPECT_EQ(STRM_IDX[25], f + s + c.n + 2);
    EXPECT_EQ(STRM_IDX[26], f + s + c.n + 3);
    EXPECT_EQ(STRM_IDX[31], f + s + c.n + 8);
    EXPECT_EQ(STRM_IDX[34], f + s + 2 * c.n + 10);
    for (int e = 35; e <= 48; ++e) EXPECT_EQ(STRM_IDX[e], STRM_IDX[e - 14]) << e;
    for (int e = 57; e <= 62; ++e) EXPECT_EQ(STRM_IDX[e], STRM_IDX[e - 31]) << e;
    EXPECT_EQ(STRM_IDX[49], 0);
    EXPECT_EQ(STRM_IDX[63], STRM_IDX[34] + 1);
  }
}

// With a flash the section starts right after Z with the vapour fraction,
// the compositions follow the host's flash layout and the phase pairs come
// right after the section.
TEST_F(StreamHost, FlashAndPhasePairs) {
  layout(3, 0, 0, 0, 0, 2);
  const int64_t z = STRM_IDX[34];
  EXPECT_EQ(STRM_IDX[63], z + 1);
  EXPECT_EQ(STRM_IDX[64], z + 7);  // fraction, vapour MOLES..MVOL
  // The vapour's components, sum and fugacities, the liquid's MOLES .. MVOL.
  EXPECT_EQ(STRM_IDX[65], STRM_IDX[64] + 3 + 1 + 3 + 5);
  EXPECT_GT(STRM_IDX[66], STRM_IDX[65]);
  EXPECT_EQ(STRM_IDX[68], STRM_IDX[67] + 1);
  EXPECT_EQ(STRM_IDX[69], STRM_IDX[67] + 2);
  EXPECT_EQ(STRM_IDX[71], STRM_IDX[67] + 4);
  // The water phase: one component, then the fraction, its vapour pressure and
  // the hydrocarbon vapour fraction end the section.
  EXPECT_EQ(STRM_IDX[67], STRM_IDX[66] + 4);
}

TEST_F(StreamHost, StreamKindOfTheSubstreamSet) {
  const int64_t counts[2] = {2, 0}, ids[8] = {1, 2, 0, 0, 0, 0, 0, 0}, units[1] = {1};
  int64_t thermo[75], options[100] = {};
  std::fill(std::begin(thermo), std::end(thermo), -1);
  for (int64_t kind : {0, 1, 2}) {
    const int64_t set = kesthost::substream_set_create(0, kind);
    ASSERT_NE(set, 0);
    int64_t cls = -1, nv = 0, ne = 0, nz = 0;
    const int64_t nsub = 1, phase = 1, zero = 0;
    SARQ_STRMNMZ(nsub, set, counts, ids, thermo, phase, zero, zero, zero, options, zero, zero,
                 cls, units, nv, ne, nz);
    EXPECT_EQ(cls, kind);
    if (kind != 0) {
      EXPECT_EQ(nv, 1);
      EXPECT_EQ(ne, 0);
      EXPECT_EQ(nz, 0);
    } else {
      EXPECT_EQ(nv, 2 * 2 + 11);
      EXPECT_EQ(ne, 2 + 7);
    }
    NUV_IFREE(set);
  }
}

TEST_F(StreamHost, ComponentDataAndStandardVolume) {
  const int64_t ids[3] = {1, 3, 99};
  double mw[3], sg[3], lmv[3], nbp[3];
  int64_t errors = 0;
  const int64_t two = 2, three = 3;
  SARQ_COMPMW(two, ids, mw, errors);
  SARQ_COMPSPGR(two, ids, sg, errors);
  SARQ_COMPLMV(two, ids, lmv, errors);
  SARQ_COMPNBP(two, ids, nbp, errors);
  EXPECT_EQ(errors, 0);
  EXPECT_NEAR(mw[0], 16.04, 0.01);
  EXPECT_GT(mw[1], mw[0]);
  EXPECT_GT(sg[1], 0.3);
  EXPECT_LT(sg[1], 1.0);
  EXPECT_GT(lmv[1], lmv[0]);
  EXPECT_LT(nbp[0], nbp[1]);
  // An unknown id counts one error and gives 0; the test switch one more.
  SARQ_COMPMW(three, ids, mw, errors);
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(mw[2], 0.0);
  kesthost::compdata_fail_next();
  SARQ_COMPSPGR(two, ids, sg, errors);
  EXPECT_EQ(errors, 2);
  const double x[2] = {0.25, 0.75};
  double v = 0.0;
  SARQ_STDMVOL(two, ids, x, v);
  EXPECT_DOUBLE_EQ(v, 0.25 * lmv[0] + 0.75 * lmv[1]);
}

TEST_F(StreamHost, FlashFractions) {
  struct Case {
    int64_t water;
    double in[2], beta, gamma;
  };
  for (const Case& c : {Case{0, {0.4, 0.3}, 0.4, 0.0}, Case{2, {0.4, 0.3}, 0.4, 0.3},
                        Case{0, {1.5, 0.0}, 1.0, 0.0}, Case{1, {-0.2, 0.1}, 0.0, 0.1}}) {
    double beta = -1, gamma = -1;
    const int64_t phase = 0;
    SARQ_FLASHAB1(phase, c.water, c.in, beta, gamma);
    EXPECT_DOUBLE_EQ(beta, c.beta);
    EXPECT_DOUBLE_EQ(gamma, c.gamma);
  }
}

}  // namespace
