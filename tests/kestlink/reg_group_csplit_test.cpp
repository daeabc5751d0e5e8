// The component splitter's registration group: installation, the create
// wrapper, KESTBLK_Create of type 5 and the callbacks it installs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "host/kesthost_test.h"
#include "host/nuvblk.h"
#include "kestlink/kestblk.h"
#include "kestlink/record.h"
#include "support/destroy_block.h"
#include "support/file_block.h"
#include "support/host_fixture.h"
#include "support/registration_check.h"
#include "support/temp_tree.h"

extern "C" void NUV_CSPLIT_REG_MTHDS_F(const int64_t& block);
extern "C" void nuv_csplit_reg_mthds(int64_t block);
extern "C" int64_t nuv_csplit_create_c(char* dir, char* model, int64_t value);

namespace {

namespace rec = kest::rec;

const char* kTwo = "MODEL TYPE = CSPLIT\nOUTLET STREAMS = 2\n"
                   "STREAM COMPONENTS = PROPANE NBUTANE\n";

class CsplitGroup : public kest::test::HostTest {
 protected:
  void TearDown() override {
    kesthost::eval_fail_next(false);
    HostTest::TearDown();
  }
  kesttest::TempTree tree_;
};

TEST_F(CsplitGroup, RegistrationWithAndWithoutAMethodTableAndForBlockZero) {
  kesttest::expect_registration(NUV_CSPLIT_REG_MTHDS_F, nuv_csplit_reg_mthds,
                                "nuv_csplit_reg_mthds", 95);
}

// No file: no block, both texts ending where they ended before; the value
// handed to the wrapper changes nothing.
TEST_F(CsplitGroup, CreateWrapper) {
  {
    char dir[48], model[32];
    std::memset(dir, ' ', 47);
    dir[47] = '\0';
    std::memcpy(dir, tree_.dir().data(), tree_.dir().size());
    std::memset(model, 'Z', sizeof model);
    std::memcpy(model, "NOSUCH", 7);
    EXPECT_EQ(nuv_csplit_create_c(dir, model, 4), 0);
    EXPECT_EQ(dir[47], '\0');
    EXPECT_EQ(model[6], '\0');
    EXPECT_EQ(model[7], 'Z');
    EXPECT_NE(history().find("!! nuv_csplt_create_cfg:\n   Error while reading the CFG file."),
              std::string::npos)
        << history();
  }
  tree_.write("TWO.CFG", kTwo);
  std::vector<int64_t> counts;
  for (int64_t value : {4, 0, -3}) {
    char dir[48], model[32] = "TWO";
    std::memset(dir, ' ', 47);
    dir[47] = '\0';
    std::memcpy(dir, tree_.dir().data(), tree_.dir().size());
    const int64_t block = nuv_csplit_create_c(dir, model, value);
    ASSERT_NE(block, 0) << history();
    counts.push_back(rec::word(block, rec::kNumNz));
    kesttest::destroy_block(block);
  }
  EXPECT_EQ(counts[0], counts[1]);
  EXPECT_EQ(counts[0], counts[2]);
}

// Type 5 through KESTBLK_Create; a failed residual evaluation reaches the
// caller through the error flag of the model callback; the init callback.
TEST_F(CsplitGroup, TypeFiveAndItsCallbacks) {
  const int64_t block = kesttest::create_from_file(tree_, "eocsplit", "TWO", kTwo);
  ASSERT_NE(block, 0) << history();
  EXPECT_EQ(rec::word(block, rec::kModel), 8);
  auto model = rec::code_word<kest_mdl_callback_t>(block, rec::kModelCb);
  const int64_t nv = rec::word(block, rec::kNumVars), ne = rec::word(block, rec::kNumEqns);
  std::vector<double> x(static_cast<std::size_t>(nv), 1.0), f(static_cast<std::size_t>(ne));
  int64_t flag = 0;
  for (bool fail : {false, true}) {
    SCOPED_TRACE(fail);
    kesthost::eval_calls_clear();
    kesthost::eval_fail_next(fail);
    int64_t error = 0;
    model(block, nv, ne, 0, x.data(), f.data(), nullptr, nullptr, nullptr, 0, nullptr, nullptr,
          0, &flag, 2, &error);
    ASSERT_EQ(kesthost::eval_calls().size(), 1u);
    EXPECT_EQ(kesthost::eval_calls()[0].name, "SARQ_CSPLTRES");
    EXPECT_EQ(error, fail ? 1 : 0);
  }
  // From a feed of 100 moles at 300 and 50 (the file's outlets flash it).
  double* start = rec::darray(block, rec::kInit);
  const double feed[] = {100, 300, 50, 0, 0, 0.5, 0.5};
  std::copy(std::begin(feed), std::end(feed), start);
  auto init = rec::code_word<kest_init_callback_t>(block, rec::kInitCb);
  int64_t error = 9;
  init(block, 0, &error);
  EXPECT_EQ(error, 0) << kesthost::config_err_text();
  EXPECT_DOUBLE_EQ(start[8], 50.0);  // outlet 1 MOLES, after its MASS
  kesttest::destroy_block(block);
}

}  // namespace
