// A process that makes block after block clears the host's recorders
// between blocks: every record of the blocks made goes, and what the host
// was told to do stays.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "host/kesthost_test.h"
#include "host/nuvblk.h"
#include "host/wikest.h"
#include "host/wiq3utils.h"
#include "support/host_code_blocks.h"
#include "support/host_fixture.h"

namespace {

class Recorders : public kest::test::HostTest {
 protected:
  void TearDown() override {
    kesthost::stream_classes_reset();
    kesthost::eval_fail_next(false);
    HostTest::TearDown();
  }
};

// A recorder: what it holds, and a call of the host that records into it
// (none where the blocks made below are what records into it).
struct Recorder {
  const char* name;
  std::function<std::size_t()> held;
  std::function<void()> fill;
};

std::vector<Recorder> recorders() {
  using namespace kesthost;
  return {
      {"history", [] { return history_text().size(); }, nullptr},
      {"error channel", [] { return config_err_text().size(); }, nullptr},
      {"call log", [] { return call_log().size(); }, nullptr},
      {"non-zero log", [] { return nz_log().size(); }, nullptr},
      {"submodel calls", [] { return submodel_log().size(); }, nullptr},
      {"evaluation calls", [] { return eval_calls().size(); }, [] { eval_note(EvalCall{}); }},
      {"component-index calls", [] { return compindx_calls().size(); },
       [] {
         int64_t result = 0;
         SARQ_COMPINDX("WATER", 1, result, 5);
       }},
      {"pattern calls", [] { return pat_ini_calls().size(); },
       [] {
         int64_t error = 0;
         nuvblk_pat_ini(1, 1, &error);
       }},
      {"typical-value registrations", [] { return typical_register_calls().size(); },
       [] {
         int64_t error = 0;
         nuvblk_base_typical_register(1, &error);
       }},
      {"type-name questions", [] { return isof_type_names().size(); },
       [] { nuvblk_base_isof_type(0, "OTHER"); }},
      {"method stub calls", [] { return method_stub_calls().size(); },
       [] {
         // The object destroys the record through its method table.
         int64_t error = 0;
         NUVBlock(nuvblk_base_create(63)).Ini(&error);
       }},
      {"pressure-loss init calls", [] { return ploss_calls().size(); },
       [] {
         const double coefs[5] = {};
         double loss = 0.0;
         int64_t error = 0;
         SARQ_PLOSS("P", 1, 1, coefs, 10.0, 100.0, loss, 0, 0, error, 1);
       }},
      {"name checks", [] { return dupname_calls().size(); }, [] { SARQ_DUPNAME(2, "AA", 1); }},
      {"utility-routine calls", [] { return u3_calls().size(); },
       [] {
         int64_t status = 0;
         u3incr_c(&status);
       }},
      {"pressure-gradient calls", [] { return dp_gradient_calls().size(); },
       [] {
         double gradient = 0.0;
         SARQ_DPDUMP(gradient, 0.2, 1.5);
       }},
      {"flash calls", [] { return xflash_calls().size(); },
       [] {
         // A flash of no components: recorded, then refused or empty.
         double temp = 300.0, pres = 1.0e5, vapour = 0, water = 0, limit = 0, ratio = 0;
         int64_t status = 0;
         SARQ_XFLASH(nullptr, 1, 0, 0, 0, nullptr, nullptr, nullptr, nullptr, temp, pres, 1.0,
                     vapour, water, limit, ratio, nullptr, nullptr, 0.0, 1, 0, 0, 0, 0, status);
       }},
      // Written only by a compressor's and a column's init.
      {"stage init calls", [] { return stagini_calls().size(); }, nullptr},
      {"flash-variable calls", [] { return flashvar_calls().size(); }, nullptr},
  };
}

// Every host-code family made from a few byte strings (each block destroyed
// again, as the fuzz target does), and each recorder the creations do not
// reach called once.
TEST_F(Recorders, ClearForgetsEveryRecordOfTheBlocksMade) {
  const int64_t cls = kesthost::stream_class_add({"MIXED", "CISOLID", "OTHER"});
  std::vector<unsigned char> ramp(96);
  for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<unsigned char>(7 * i);
  const std::vector<std::vector<unsigned char>> strings = {
      std::vector<unsigned char>(64, 0), std::vector<unsigned char>(64, 0xFF), ramp};
  int made = 0;
  for (const std::string& family : kesttest::host_code_families())
    for (const auto& bytes : strings) {
      const kesttest::HostCodeBlock b(family, bytes.data(), bytes.size(), cls);
      made += b.block() != 0;
    }
  ASSERT_GT(made, 0);
  const std::vector<Recorder> all = recorders();
  for (const Recorder& r : all)
    if (r.fill) r.fill();
  // Each recorder filled here, or by every creation, holds something to clear.
  for (const Recorder& r : all)
    if (r.fill || r.held() > 0) {
      SCOPED_TRACE(r.name);
      EXPECT_GT(r.held(), 0u);
    }
  for (const char* written_by_creations :
       {"history", "error channel", "call log", "non-zero log", "submodel calls"})
    for (const Recorder& r : all)
      if (std::string(r.name) == written_by_creations) EXPECT_GT(r.held(), 0u) << r.name;

  kesthost::recorders_clear();
  for (const Recorder& r : all) EXPECT_EQ(r.held(), 0u) << r.name;
}

TEST_F(Recorders, ClearKeepsAFailureSwitchSet) {
  kesthost::eval_fail_next();
  kesthost::recorders_clear();
  int64_t status = 0;
  EXPECT_FALSE(kesthost::eval_record(kesthost::EvalCall{}, status));
  EXPECT_EQ(status, 1);
  EXPECT_EQ(kesthost::eval_calls().size(), 1u);
}

}  // namespace
