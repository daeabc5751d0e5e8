#include <gtest/gtest.h>

#include <array>
#include <set>
#include <utility>
#include <vector>

#include "flash_case.h"
#include "host/kesthost_test.h"
#include "host/nuvmalloc.h"
#include "host/quodms.h"
#include "host/wikest.h"

namespace {

using Pairs = std::vector<std::pair<int64_t, int64_t>>;  // (equation, variable)

struct Lists {
  std::vector<int64_t> eqns = std::vector<int64_t>(2000, 0);
  std::vector<int64_t> vars = std::vector<int64_t>(2000, 0);
  Pairs pairs(int64_t from, int64_t to) const {
    Pairs out;
    for (int64_t k = from; k <= to; ++k) out.emplace_back(eqns[k - 1], vars[k - 1]);
    return out;
  }
};

class Submodels : public ::testing::Test {
 protected:
  void SetUp() override {
    kesthost::submodel_log_clear();
    kesthost::nz_log_clear();
    kesthost::nz_overflow_reset();
  }
};

// The three per-component appenders share one shape: equation i holds the
// group variable i, composition i, temperature and pressure.
TEST_F(Submodels, PerComponentAppendersWriteAfterTheCounters) {
  std::array<int64_t, 20> thermo{};
  thermo[12] = 2;
  thermo[13] = 3;
  const int64_t ncomp[] = {3}, ids[] = {5, 6, 7};
  const int64_t opt4 = 3, phase = 1, temp = 40, pres = 41, comp = 50, group = 60;
  const Pairs expected = {{11, 60}, {11, 50}, {11, 40}, {11, 41}, {12, 61}, {12, 51},
                          {12, 40}, {12, 41}, {13, 62}, {13, 52}, {13, 40}, {13, 41}};
  for (const char* routine : {"SARQ_FUGAS", "SARQ_FUGAS_E", "SARQ_ACTAS_E"}) {
    SCOPED_TRACE(routine);
    Lists l;
    int64_t neqn = 10, nnz = 4;
    const std::string r = routine;
    if (r == "SARQ_FUGAS")
      SARQ_FUGAS(opt4, ncomp, ids, thermo.data(), phase, temp, pres, comp, group, neqn, nnz,
                 l.eqns.data(), l.vars.data());
    else if (r == "SARQ_FUGAS_E")
      SARQ_FUGAS_E(opt4, ncomp, ids, thermo.data(), phase, temp, pres, comp, group, neqn, nnz,
                   l.eqns.data(), l.vars.data());
    else
      SARQ_ACTAS_E(opt4, ncomp, ids, thermo.data(), temp, pres, comp, group, neqn, nnz,
                   l.eqns.data(), l.vars.data());
    EXPECT_EQ(neqn, 13);
    EXPECT_EQ(nnz, 16);
    EXPECT_EQ(l.pairs(5, 16), expected);
    EXPECT_EQ(l.eqns[3], 0);  // before the counter: untouched
    const auto call = kesthost::submodel_log().back();
    EXPECT_EQ(call.routine, routine);
    EXPECT_EQ(call.neqn_in, 10);
    EXPECT_EQ(call.neqn_out, 13);
    EXPECT_EQ(call.nnz_in, 4);
    EXPECT_EQ(call.nnz_out, 16);
    EXPECT_EQ(call.thermo13, 2);
    EXPECT_EQ(call.thermo14, 3);
    EXPECT_EQ(call.args.size(), r == "SARQ_ACTAS_E" ? 12u : 13u);
    EXPECT_EQ(call.args[0], 3);
    EXPECT_EQ(call.addresses[1], ncomp);
    EXPECT_EQ(call.addresses.back(), l.vars.data());
  }
  for (const auto& e : kesthost::nz_log()) {
    EXPECT_EQ((std::vector<int64_t>{e.a1, e.a2, e.a3, e.a4}), (std::vector<int64_t>{-1, -1, 1, 0}));
    EXPECT_NE(e.origin, "SARQ_NEXT_NZ");
  }
}

TEST_F(Submodels, FugacityOfOneComponentAndEmptyGroups) {
  Lists l;
  std::array<int64_t, 20> thermo{};
  const int64_t ncomp[] = {3}, ids[] = {1, 2, 3};
  const int64_t opt4 = 0, water = 2, phase = -1, temp = 40, pres = 41, comp = 50, base = 70;
  int64_t neqn = 0, nnz = 0;
  SARQ_FUGAS1(opt4, ncomp, ids, water, thermo.data(), phase, temp, pres, comp, base, neqn, nnz,
              l.eqns.data(), l.vars.data());
  EXPECT_EQ(neqn, 1);
  EXPECT_EQ(l.pairs(1, nnz), (Pairs{{1, 71}, {1, 51}, {1, 40}, {1, 41}}));
  EXPECT_EQ(kesthost::submodel_log().back().args.size(), 14u);

  // No water component in range: still one equation, on temperature and
  // pressure only. No components: no equation at all.
  const int64_t none = 0, no_comps[] = {0};
  SARQ_FUGAS1(opt4, ncomp, ids, none, thermo.data(), phase, temp, pres, comp, base, neqn, nnz,
              l.eqns.data(), l.vars.data());
  EXPECT_EQ(neqn, 2);
  EXPECT_EQ(l.pairs(5, nnz), (Pairs{{2, 40}, {2, 41}}));
  SARQ_FUGAS(opt4, no_comps, ids, thermo.data(), phase, temp, pres, comp, base, neqn, nnz,
             l.eqns.data(), l.vars.data());
  EXPECT_EQ(neqn, 2);
  EXPECT_EQ(nnz, 6);
  // An absent group word leaves its terms out.
  const int64_t absent = 0;
  SARQ_FUGAS(opt4, ncomp, ids, thermo.data(), phase, temp, pres, comp, absent, neqn, nnz,
             l.eqns.data(), l.vars.data());
  EXPECT_EQ(neqn, 5);
  EXPECT_EQ(nnz, 6 + 3 * 3);
}

// Calls SARQ_FLASHAS for the flash laid out last, as the closed variant does.
void flashas(const FlashCase& fc, int64_t& neqn, int64_t& nnz, Lists& l) {
  const int64_t* f = FLASHENT_IDX;
  const int64_t feed[] = {1, 2, 3, 4, 5, 6};
  const int64_t opt7 = fc.options[6], opt29 = 0, opt4 = 0;
  std::array<int64_t, 100> thermo = fc.thermo;
  SARQ_FLASHAS(fc.ncomp.data(), nullptr, thermo.data(), fc.phase, fc.water, opt7, opt29, opt4,
               fc.h_eqn, fc.v_eqn, neqn, nnz, l.vars.data(), l.eqns.data(), feed[0], feed[1],
               feed[2], feed[3], feed[4], feed[5], f[5], f[8], f[14], f[15], f[16], f[17], f[18],
               f[19], f[20], f[21], f[25], f[26], f[27], f[28], f[29], f[30], f[31], f[32], f[47],
               f[48], f[49], f[50], f[51], f[52], f[7], f[56], f[57]);
}

// For a one-substream flash without flow bases or outlets, everything the
// closed formulation records is the flash submodel's: its non-zeroes must be
// what the flash sizing counts, on the equations the flash namer names.
TEST_F(Submodels, FlashPatternAgreesWithTheFlashSizing) {
  for (int64_t n : {1, 3})
    for (int64_t water : {0, 1})
      for (int64_t murphree : {0, 1})
        for (int64_t hv : {0, 1}) {
          SCOPED_TRACE(::testing::Message() << n << " " << water << " " << murphree << " " << hv);
          FlashCase fc;
          fc.ncomp = {n};
          fc.water = water;
          fc.options[6] = murphree;
          fc.h_eqn = hv ? 3 : 0;
          fc.v_eqn = hv ? 4 : 0;
          const int64_t start = 20;
          const int64_t end = fc.layout(start);
          Lists l;
          int64_t neqn = 30, nnz = 10;
          flashas(fc, neqn, nnz, l);
          const auto counts = fc.counts();
          EXPECT_EQ(neqn - 30, 4 * n + 13 + 9 * water);
          EXPECT_EQ(neqn - 30, counts.equations);
          EXPECT_EQ(nnz - 10, counts.nonzeros);
          std::set<int64_t> rows;
          for (const auto& [e, v] : l.pairs(11, nnz)) {
            // Only the feed (1-5, components from 6) and the flash's own variables.
            EXPECT_TRUE((v >= 1 && v <= 5 + n) || (v > start && v <= end)) << v;
            rows.insert(e);
          }
          // Every named equation gets non-zeroes, and only the caller's two
          // equations lie outside them.
          for (int64_t e = 31; e <= neqn; ++e) EXPECT_EQ(rows.count(e), 1u) << e;
          EXPECT_EQ(rows.size(), static_cast<size_t>(neqn - 30 + 2 * hv));
          const auto call = kesthost::submodel_log().back();
          EXPECT_EQ(call.routine, "SARQ_FLASHAS");
          EXPECT_EQ(call.args.size(), 47u);
          EXPECT_EQ(call.addresses[12], l.vars.data());  // the variable list comes first
          EXPECT_EQ(call.addresses[13], l.eqns.data());
        }
}

TEST_F(Submodels, FlashPatternStartsWithTheVapourMoleRate) {
  FlashCase fc;
  fc.ncomp = {2};
  fc.layout(0);  // word 5 = 1, vapour slot from 2 (MOLES 2, TEMP 3, PRES 4, ...)
  Lists l;
  int64_t neqn = 0, nnz = 0;
  flashas(fc, neqn, nnz, l);
  EXPECT_EQ(l.pairs(1, 7), (Pairs{{1, 2}, {1, 1}, {1, 1}, {2, 3}, {2, 2}, {3, 4}, {3, 3}}));
  // The equilibrium equation is the last: fraction, then both sums.
  EXPECT_EQ(l.pairs(nnz - 2, nnz), (Pairs{{21, 1}, {21, FLASHENT_IDX[20]}, {21, FLASHENT_IDX[31]}}));
}

TEST_F(Submodels, AppendersRespectTheListsInTheStore) {
  const int64_t size = 3;  // two usable elements and the spare one
  const int64_t eo = NUV_IMALLOC(size), vo = NUV_IMALLOC(size);
  std::array<int64_t, 20> thermo{};
  const int64_t ncomp[] = {2}, ids[] = {1, 2};
  const int64_t opt4 = 0, phase = 1, temp = 40, pres = 41, comp = 50, fug = 60;
  int64_t neqn = 0, nnz = 0;
  SARQ_FUGAS(opt4, ncomp, ids, thermo.data(), phase, temp, pres, comp, fug, neqn, nnz, &ib0[eo],
             &ib0[vo]);
  EXPECT_EQ(nnz, 8);
  EXPECT_EQ(kesthost::nz_overflow_count(), 6);
  EXPECT_EQ(ib0[eo + 2], 0);
  NUV_IFREE(eo);
  NUV_IFREE(vo);
}

}  // namespace
