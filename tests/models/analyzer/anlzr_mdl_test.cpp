// The analyzer's model routine: the component-data refresh, the host's
// residual, Jacobian and report routines with their argument lists, and the
// failures of each.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/anlzr_block.h"
#include "anlzr_fixture.h"
#include "host/kesthost_test.h"
#include "host/wikest.h"
#include "kestlink/record.h"
#include "models/analyzer/anlzr.h"
#include "models/common/common.h"
#include "support/destroy_block.h"
#include "support/file_block.h"
#include "support/model_modes.h"

namespace {

namespace rec = kest::rec;
namespace an = kest::anlzr;

const char* kFull =
    "MODEL TYPE = ANALYZER\nTITLE = Product analyzer\n"
    "STREAM COMPONENTS = METHANE ETHANE PROPANE NBUTANE NITROGEN\nPHASE = VL\n"
    "COMPOSITION UNITS = MOLPCT\nSPECIFIC GRAVITY = YES\nHEATING VALUE = YES\n"
    "REID VAPOR PRESSURE (KPA) = YES\nTBP ASSAY (C) = YES\nTBP CUTPOINTS = 10 50 90\n"
    "SUM LIGHT = METHANE ETHANE\nRATIO C1C2 (1) = METHANE ETHANE\n";

class AnalyzerMdl : public anlzrtest::AnalyzerTest {
 protected:
  int64_t block() { return kesttest::create_from_file(tree_, "eoanlzr", "PROD", kFull); }
  struct Run {
    int64_t mode;
    int64_t error = 7, flag = -7;
  };
  static void run(int64_t b, Run& r, std::vector<double>* values = nullptr) {
    int64_t blk = b, nv = rec::word(b, 23), ne = rec::word(b, 24), nz = rec::word(b, 25);
    std::vector<double> x(static_cast<std::size_t>(nv), 1.0), f(static_cast<std::size_t>(ne));
    std::vector<double> jac(static_cast<std::size_t>(nz) + 1);
    int64_t ng = rec::word(b, rec::kGroupCount), ws = 0;
    nuv_anlzr_mdl(blk, nv, ne, nz, values ? values->data() : x.data(), f.data(), jac.data(),
                  rec::iarray(b, rec::kRowPtr), rec::iarray(b, rec::kNzVar), ng,
                  rec::iarray(b, rec::kGroup), nullptr, ws, &r.flag, r.mode, &r.error);
  }
  static std::string messages() {
    int64_t report = 0, mu1 = 0, mu2 = 0;
    nuv_get_luns(report, mu1, mu2);
    return kesthost::unit_text(mu1) + "|" + kesthost::unit_text(mu2);
  }
};

TEST_F(AnalyzerMdl, ModesAndHostFailures) {
  const int64_t b = block();
  ASSERT_NE(b, 0) << history() << err();
  kesttest::expect_modes(nuv_anlzr_mdl, b,
                         {{2, false, 2, 0, 1},
                          {2, true, -1, 1, 1},
                          {7, false, 7, 0, 1},
                          {7, true, -1, 1, 1},
                          {5, false, 5, 0, 1},
                          {5, true, -1, 1, 1},
                          {3, false, 3, -1, 0}});
  kesttest::destroy_block(b);
}

// The residuals: one per equation; the Jacobian gets the residual's items 12
// places on, the report the title and the composition unit text of the
// record.
TEST_F(AnalyzerMdl, ArgumentListsOfTheThreeRoutines) {
  const int64_t b = block();
  ASSERT_NE(b, 0) << history() << err();
  kesthost::eval_calls_clear();
  for (int64_t mode : {2, 7, 5}) {
    Run r{mode};
    run(b, r);
    EXPECT_EQ(r.error, 0);
    EXPECT_EQ(r.flag, rec::ielem(rec::word(b, rec::kOptions), 5));
  }
  const std::vector<kesthost::EvalCall> calls = kesthost::eval_calls();
  ASSERT_EQ(calls.size(), 3u);
  const kesthost::EvalCall &res = calls[0], &jac = calls[1], &rpt = calls[2];
  EXPECT_EQ(res.name, "SARQ_ANLZRRES");
  ASSERT_EQ(res.arrays.size(), 112u);
  ASSERT_EQ(jac.arrays.size(), 125u);
  ASSERT_EQ(rpt.arrays.size(), 64u);
  EXPECT_EQ(res.written, rec::word(b, rec::kNumEqns));
  EXPECT_EQ(jac.written, rec::word(b, rec::kNumNz));
  EXPECT_EQ(rpt.written, rec::word(b, rec::kNumVars));
  // The same items in the same order; the work made afresh for each call
  // (residual arguments 72, 80-86 and 108) is the same kind, not the same
  // storage.
  const auto per_call = [](std::size_t r) { return r == 72 || (r >= 80 && r <= 86) || r == 108; };
  for (std::size_t k = 16; k <= 120; ++k) {
    if (per_call(k - 12)) {
      EXPECT_NE(jac.arrays[k - 1], nullptr) << "argument " << k;
      continue;
    }
    EXPECT_EQ(jac.arrays[k - 1], res.arrays[k - 13]) << "argument " << k;
  }
  for (std::size_t k = 122; k <= 125; ++k)
    EXPECT_EQ(jac.arrays[k - 1], res.arrays[k - 14]) << "argument " << k;
  EXPECT_EQ(jac.scalars[13], 20);
  EXPECT_EQ(jac.scalars[14], rec::word(b, an::kCutCap));
  int64_t chem_len = 0;
  nuv_chem_work_size(rec::word(b, an::kChemFlag), rec::word(b, an::kChemRec),
                     rec::word(b, an::kNmax), chem_len);
  EXPECT_EQ(jac.scalars[120], chem_len);
  EXPECT_EQ(res.scalars[23], 3);     // the number of air components
  EXPECT_EQ(res.scalars[86], 6);     // record word 159
  EXPECT_EQ(res.arrays[3], rec::iarray(b, an::kAuxPair));
  EXPECT_EQ(res.arrays[103], rpt.arrays[59]);  // work area 1, read by the report
  EXPECT_EQ(rpt.arrays[1], rec::carray(b, rec::kTitle));
  EXPECT_EQ(rpt.arrays[24], rec::carray(b, an::kCompUnitsText));
  EXPECT_EQ(rpt.arrays[6], rec::carray(b, an::kGenText));
  kesttest::destroy_block(b);
}

// The refresh stops at its first failing step with the step's box on both
// message channels; a failing boiling-point step still rebuilds the order.
TEST_F(AnalyzerMdl, RefreshFailureAtEachStep) {
  const int64_t b = block();
  ASSERT_NE(b, 0) << history() << err();
  const struct {
    int64_t step;
    const char* line;
    std::vector<std::string> calls;
  } cases[] = {
      {1, "  Initializing component molecular weights. ", {"SARQ_COMPMW"}},
      {2, "  Initializing component specific gravities.", {"SARQ_COMPMW", "SARQ_COMPSPGR"}},
      {3,
       "  Initializing component standard liq molar volume.",
       {"SARQ_COMPMW", "SARQ_COMPSPGR", "SARQ_COMPLMV"}},
      {4,
       "  Initializing component normal boiling points.",
       {"SARQ_COMPMW", "SARQ_COMPSPGR", "SARQ_COMPLMV", "SARQ_COMPNBP"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.step);
    kesthost::units_clear();
    kesthost::call_log_clear();
    // A scrambled order shows whether the sort ran.
    int64_t* order = rec::iarray(b, an::kCompOrder);
    std::fill(order, order + 5, 0);
    kesthost::compdata_fail_at(c.step);
    Run r{10};
    run(b, r);
    kesthost::compdata_fail_at(0);
    EXPECT_EQ(r.mode, -1);
    EXPECT_NE(r.error, 0);
    std::vector<std::string> names;
    for (const auto& call : kesthost::call_log())
      if (call.name.rfind("SARQ_COMP", 0) == 0) names.push_back(call.name);
    EXPECT_EQ(names, c.calls);
    EXPECT_EQ(order[0] != 0, c.step == 4);
    // The block has no id until a flowsheet names it.
    const std::string box = "  In Analyzer model .\n     " + std::string(c.line) + "\n";
    const std::string text = messages();
    const auto first = text.find(box);
    ASSERT_NE(first, std::string::npos) << text;
    EXPECT_NE(text.find(box, text.find('|')), std::string::npos) << text;
  }
  // A refresh that succeeds rewrites the record's data and orders the
  // components by their boiling points (methane first, butane last).
  kesthost::units_clear();
  std::fill(rec::darray(b, an::kCompMw), rec::darray(b, an::kCompMw) + 5, 0.0);
  Run ok{10};
  run(b, ok);
  EXPECT_EQ(ok.mode, 10);
  EXPECT_EQ(ok.error, 0);
  EXPECT_NEAR(rec::delem(rec::word(b, an::kCompMw), 1), 16.04, 0.05);
  EXPECT_EQ(rec::ielem(rec::word(b, an::kCompOrder), 1), 5);  // nitrogen boils first
  EXPECT_EQ(rec::ielem(rec::word(b, an::kCompOrder), 5), 4);
  EXPECT_EQ(messages(), "|");
  kesttest::destroy_block(b);
}

// A request that cannot get its work storage fails without a host call.
TEST_F(AnalyzerMdl, AllocationFailureAtEntry) {
  const int64_t b = block();
  ASSERT_NE(b, 0) << history() << err();
  for (int64_t mode : {2, 7, 5, 10, 3}) {
    for (int64_t k = 1; k <= 8; ++k) {
      SCOPED_TRACE(mode * 100 + k);
      kesthost::eval_calls_clear();
      kesthost::call_log_clear();
      kesthost::store_fail_nth(k);
      Run r{mode};
      run(b, r);
      kesthost::store_fail_nth(0);
      EXPECT_TRUE(kesthost::eval_calls().empty());
      EXPECT_EQ(r.mode, mode == 3 ? 3 : -1);
      EXPECT_EQ(r.error, mode == 3 ? 7 : 1);
    }
  }
  kesttest::destroy_block(b);
}

}  // namespace
