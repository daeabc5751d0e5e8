// Centrifugal compressor blocks from their files: what the record and its
// model zone keep, the sizing of odd files, and that every failure once the
// reading starts leaves no block, nothing live and the units as they were.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/kesthost_test.h"
#include "kestlink/kestblk.h"
#include "kestlink/record.h"
#include "models/compressor/ccomp.h"
#include "models/compressor/ccomp_fixture.h"
#include "support/allocation_sweep.h"
#include "support/registration_check.h"

KEST_EXPORT void NUV_CCOMP_REG_MTHDS_F(const int64_t& block);
KEST_EXPORT void nuv_ccomp_reg_mthds(int64_t block);

namespace kesttest {
namespace {

namespace rec = kest::rec;
namespace cc = kest::ccomp;
using kesthost::Store;

class CcompBlock : public CcompTest {};

TEST_F(CcompBlock, TwoCasesFillTheRecordAndItsModelZone) {
  ASSERT_NE(make(kTwoCases), 0) << history() << err();
  EXPECT_EQ(kesthost::store_allocation_size(Store::Int, block_), 119);
  EXPECT_EQ(w(22), 7);
  for (int k : {116, 117, 118}) EXPECT_EQ(w(k), 0) << k;
  // S = 3 stages, C = 2 cases, N = 3 components.
  const int64_t S = 3, C = 2, N = 3;
  const std::vector<std::pair<int, int64_t>> values = {{66, 3},  {87, 2},  {108, N},  {109, C},
                                                       {110, S}, {111, 4}, {112, 10}, {113, 10},
                                                       {114, 5}, {115, 5}};
  for (const auto& [k, v] : values) EXPECT_EQ(w(k), v) << k;
  struct Shape {
    int word;
    Store store;
    int64_t size;
  };
  const Shape shapes[] = {
      {63, Store::Int, S},       {64, Store::Int, N * S},   {65, Store::Char, 32 * N * S},
      {67, Store::Int, S},       {68, Store::Real, 10 * S}, {69, Store::Real, 10 * S},
      {70, Store::Real, 5 * S},  {71, Store::Int, S},       {72, Store::Int, S},
      {73, Store::Real, 14},     {74, Store::Int, S},       {75, Store::Real, S},
      {76, Store::Int, S},       {77, Store::Int, S},       {78, Store::Int, S},
      {79, Store::Real, 5 * C},  {80, Store::Real, 5 * S},  {81, Store::Real, 10 * S},
      {82, Store::Real, 10 * S}, {83, Store::Int, S},       {84, Store::Real, S},
      {85, Store::Char, 8},      {86, Store::Int, 75 * S},  {88, Store::Int, C},
      {89, Store::Int, C},       {90, Store::Real, 5 * C},  {91, Store::Int, S * C},
      {92, Store::Real, 2 * S},  {93, Store::Real, 2 * S},  {94, Store::Real, 2 * S},
      {95, Store::Real, 2 * S},  {96, Store::Real, 2 * S},  {97, Store::Real, 2 * S},
      {98, Store::Real, 2 * S},  {99, Store::Real, 1},      {100, Store::Int, S + 1},
      {101, Store::Int, S},      {107, Store::Real, 1},
  };
  for (const Shape& s : shapes)
    EXPECT_EQ(kesthost::store_allocation_size(s.store, w(s.word)), s.size) << s.word;
  // The configuration as read.
  const std::vector<std::pair<int, std::vector<int64_t>>> lists = {
      {71, {2, 3, 0}}, {72, {2, 0, 0}}, {74, {0, 3, 0}},          {77, {1, 2, 4}},
      {88, {2, 1}},    {89, {1, 3}},    {91, {1, 2, 0, 3, 0, 0}}, {63, {3, 3, 3}}};
  for (const auto& [k, v] : lists)
    for (std::size_t i = 0; i < v.size(); ++i)
      EXPECT_EQ(iz(k, static_cast<int64_t>(i) + 1), v[i]) << k << "[" << i + 1 << "]";
  EXPECT_EQ(rec::ielem(w(rec::kOptions), 13), 1);
  EXPECT_EQ(rec::ielem(w(rec::kOptions), 30), 1);
  // The callbacks of the group and a stored directory.
  EXPECT_NE(w(60), 0);
  EXPECT_NE(w(61), 0);
  EXPECT_NE(w(rec::kDir), 0);
  EXPECT_EQ(kesthost::block_ports(w(rec::kHostToken)).empty(), false);
}

// The dimensions a file settles: the largest stage and case numbers it names
// (at least 1 each), whatever order the statements come in.
TEST_F(CcompBlock, SizingOfTheFile) {
  struct Case {
    const char* what;
    std::string text;
    int64_t nst, ncs, nstage, ncase;
  };
  const std::string head = "MODEL TYPE = CCOMP\nSTREAM COMPONENTS = METHANE\n";
  const Case cases[] = {
      {"three stages, one case", head + "NUMBER OF STAGES = 3\n", 3, 1, 3, 1},
      {"nothing named", head, 1, 1, 0, 1},
      {"a stage named beyond the count", head + "NUMBER OF STAGES = 2\nSTAGE 5 NUMBER OF INTERVALS = 3\n", 5,
       1, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int64_t b = make(c.text);
    ASSERT_NE(b, 0) << history() << err();
    EXPECT_EQ(w(110), c.nst);
    EXPECT_EQ(w(109), c.ncs);
    EXPECT_EQ(w(66), c.nstage);
    EXPECT_EQ(w(87), c.ncase);
    drop();
  }
}

TEST_F(CcompBlock, FaultyFileGivesNoBlock) {
  const int64_t live = kesthost::store_live_total();
  EXPECT_EQ(make("MODEL TYPE = CCOMP\nNUMBER OF STAGES = X\nNO SUCH STATEMENT\n"), 0);
  const std::string h = history();
  EXPECT_NE(h.find("\n!! nuv_ccomp_create_cfg:\n   Error while reading the CFG file.\n"),
            std::string::npos)
      << h;
  EXPECT_EQ(h.find("!!"), h.rfind("!!"));
  EXPECT_EQ(kesthost::store_live_total(), live);
  EXPECT_EQ(kesthost::config_open_units(), 0);
}

// Every store allocation from the reader's first table on fails in turn:
// no block, nothing live, units restored (the sweep checks), and among the
// failures the reader's, the ports' and the directory's own lines.
TEST_F(CcompBlock, EveryAllocationFailureLeavesNothing) {
  bool reading = false, ports = false, directory = false;
  const int64_t k = sweep_allocation_failures(
      [&] {
        kesthost::history_clear();
        return create_from_file(tree_, "eocompr", "CC", kTwoCases);
      },
      2000,
      [&](int64_t) {
        const std::string h = history();
        reading |= h.find("!! nuv_ccomp_create_cfg:\n   Error while reading the CFG file.\n") !=
                   std::string::npos;
        ports |= h.find("!! nuv_ccomp_create:\n   Error while creating ports.\n") !=
                 std::string::npos;
        directory |= h.find("!! nuv_ccomp_create_cfg:\n   Unable to allocate the data "
                            "structure\n") != std::string::npos;
      });
  EXPECT_LT(k, 2001);
  EXPECT_TRUE(reading);
  EXPECT_TRUE(ports);
  EXPECT_TRUE(directory);
}

// A builder whose count differs from the host's sizing shows its box; a
// grouping failure writes nothing of its own. Neither leaves a block.
TEST_F(CcompBlock, MismatchAndGroupingFailuresLeaveNoBlock) {
  const int64_t live = kesthost::store_live_total(), blocks = kesthost::blocks_live();
  kesthost::ccomp_nmz_offset(1);
  EXPECT_EQ(make(kChain), 0);
  EXPECT_NE(err().find("Sparsity generated does not match the calculated"), std::string::npos)
      << err();
  EXPECT_EQ(kesthost::store_live_total(), live);
  kesthost::ccomp_nmz_offset(0);

  kesthost::history_clear();
  kesthost::group_fail_after_reorder(true);
  EXPECT_EQ(make(kChain), 0);
  kesthost::group_fail_after_reorder(false);
  EXPECT_EQ(history().find("!!"), std::string::npos) << history();
  EXPECT_EQ(kesthost::store_live_total(), live);
  EXPECT_EQ(kesthost::blocks_live(), blocks);
}

TEST_F(CcompBlock, DestroyReleasesTheZoneAndBlockZeroDoesNothing) {
  const int64_t live = kesthost::store_live_total();
  ASSERT_NE(make(kTwoCases), 0);
  int64_t zero = 0;
  kesthost::history_clear();
  nuv_ccomp_destroy(zero);
  EXPECT_GT(kesthost::store_live_total(), live);
  EXPECT_EQ(history(), "");
  drop();
  EXPECT_EQ(kesthost::store_live_total(), live);
}

TEST_F(CcompBlock, RegistrationEntries) {
  expect_registration(NUV_CCOMP_REG_MTHDS_F, nuv_ccomp_reg_mthds, "nuv_ccomp_reg_mthds",
                      cc::kRecordWords);
}

}  // namespace
}  // namespace kesttest
