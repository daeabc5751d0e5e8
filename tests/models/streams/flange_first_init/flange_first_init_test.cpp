// The flange's initialisation sets its units up at its first call in the
// process and keeps trying until that succeeds. (A program of its own: the
// set-up lasts as long as the process, so the first initialisation here is
// this test's.)
#include <gtest/gtest.h>

#include <string>

#include "host/kesthost_test.h"
#include "host/tavsolv.h"
#include "kestlink/record.h"
#include "models/streams/flange.h"
#include "support/block_vars.h"
#include "support/destroy_block.h"
#include "support/file_block.h"
#include "support/host_fixture.h"
#include "support/temp_tree.h"

namespace {

namespace rec = kest::rec;

class FlangeFirstInit : public kest::test::HostTest {
 protected:
  void TearDown() override {
    kesthost::unit_index_fail(false);
    HostTest::TearDown();
  }
  kesttest::TempTree tree_;
};

// Without the host's unit indices the first initialisation writes the
// units box, counts one error and writes no value; the next one sets the
// units up and initialises; once set up, they are not asked for again.
TEST_F(FlangeFirstInit, UnitSetUpFailingIsBoxedAndTriedAgain) {
  const int64_t err = SARQ_INT("ERR", 3);
  int64_t b = kesttest::create_from_file(
      tree_, "eoflange", "FIRST",
      "MODEL TYPE = NUVAREL\nOUTLET PHASE = VAPOR\nSTREAM COMPONENTS = METHANE ETHANE\n");
  ASSERT_NE(b, 0) << history();
  kesttest::BlockVars v(b, rec::darray(b, rec::kInit));
  v["NUVAREL_PRES"] = 101325.0;
  v["DELTA_PRES"] = 7.0;
  const auto init = [&] {
    int64_t mode = 0, status = -1;
    nuv_flange_init(b, mode, status);
    return status;
  };

  kesthost::unit_clear(err);
  kesthost::unit_index_fail(true);
  EXPECT_EQ(init(), 1);
  EXPECT_EQ(kesthost::unit_text(err),
            "\n"
            "     +---------------------- ERROR ---------------------+\n"
            "\n"
            "       Getting default pressure units for initialization \n"
            "\n"
            "     +--------------------------------------------------+\n");
  EXPECT_EQ(v["DELTA_PRES"], 7.0);

  kesthost::unit_clear(err);
  kesthost::unit_index_fail(false);
  EXPECT_EQ(init(), 0) << kesthost::unit_text(err);
  EXPECT_EQ(v["DELTA_PRES"], 0.0);

  v["DELTA_PRES"] = 7.0;
  kesthost::unit_index_fail(true);
  EXPECT_EQ(init(), 0);
  EXPECT_EQ(kesthost::unit_text(err), "");
  EXPECT_EQ(v["DELTA_PRES"], 0.0);
  kesttest::destroy_block(b);
}

}  // namespace
