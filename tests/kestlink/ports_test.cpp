/*
 * Tests the port mapping. KESTBLK_MapPortIncidence turns a block's per-variable port codes into
 * (code, count) pairs, KESTBLK_CreatePorts builds a block's port table from those pairs, and
 * KESTBLK_AddVarsToPort fills one port with variable numbers. Table-driven cases check each pair's
 * name, kind and count through kest::ports::port_kind, then the ordering by kestblk_port_compare
 * and whether it repeats across runs. The HandBlock fixture builds by hand the few record words
 * the port code reads. Its teardown frees them and compares the store's live total with the one
 * taken at setup, so every fixture test also checks for leaks.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <tuple>
#include <vector>

#include "host/kesthost_test.h"
#include "host/nuvmalloc.h"
#include "host/zelkcore.h"
#include "kestlink/kestblk_ports.h"
#include "kestlink/record.h"

namespace {

using kest::ports::Pair;
namespace rec = kest::rec;

// n starts at -1 so a count the mapper never wrote cannot pass as zero; the pairs are copied out
// of the returned buffer before it is released.
std::vector<Pair> pairs_of(const std::vector<int64_t>& codes) {
  int n = -1;
  auto p = KESTBLK_MapPortIncidence(codes.data(), static_cast<int>(codes.size()), &n);
  // A null result and a zero count must come together: for example, {0, 0, 0} gives null with n =
  // 0.
  EXPECT_EQ(p == nullptr, n == 0);
  return p ? std::vector<Pair>(p.get(), p.get() + n) : std::vector<Pair>{};
}

// (code, count, name, type, direction, basis) of one port.
using Port = std::tuple<int, int, std::string, int, int, int>;

// Collecting into a set lets the cases compare regardless of the order the mapper returns. Each
// tuple adds port_kind's name, type, direction and basis to the pair.
std::set<Port> ports_of(const std::vector<int64_t>& codes) {
  std::set<Port> out;
  for (const Pair& p : pairs_of(codes)) {
    const auto k = kest::ports::port_kind(p.code);
    out.insert({p.code, p.count, k.name, k.type, k.direction, k.basis});
  }
  return out;
}

struct CodeCase {
  const char* what;
  std::vector<int64_t> codes;
  std::set<Port> ports;
};

TEST(PortCodes, DistinctCodesMakeNamedPortsWithTheirCounts) {
  // Worked cases: 450 alone also yields -450 with the same count 2. A lone -505 yields only
  // itself. -511 counts 2, one from the mirror of 511 and one from -511 itself. Zeros and 600,
  // -512 and 512 yield nothing. 101 totals 5 across its broken runs.
  const CodeCase cases[] = {
      {"inlet and outlet", {101, 101, 101, -102, -102, -102, 0},
       {{101, 3, "1", 1, 1, 2}, {-102, 3, "2", 1, 2, 2}}},
      {"400 class mirrors", {450, 450}, {{450, 2, "50B", 2, 1, 0}, {-450, 2, "50A", 2, 2, 0}}},
      {"500 class mirrors", {505}, {{505, 1, "5", 1, 1, 2}, {-505, 1, "5B", 1, 2, 2}}},
      {"a mirror code on its own", {-505}, {{-505, 1, "5B", 1, 2, 2}}},
      {"plain codes share a name", {7, -7}, {{7, 1, "7", 0, 0, 0}, {-7, 1, "7", 0, 0, 0}}},
      {"heat and flow ports", {203, -311, 399}, {{203, 1, "3", 2, 1, 0}, {-311, 1, "11", 1, 2, 1},
                                                 {399, 1, "99", 1, 1, 1}}},
      {"out of range", {600, -512, 512}, {}},
      {"bounds", {511, -511}, {{511, 1, "11", 1, 1, 2}, {-511, 2, "11B", 1, 2, 2}}},
      {"no codes", {0, 0, 0}, {}},
      {"runs of one code broken and taken up again", {101, 101, -102, 101, 101, 101, 450, 450, 450},
       {{101, 5, "1", 1, 1, 2}, {-102, 1, "2", 1, 2, 2}, {450, 3, "50B", 2, 1, 0},
        {-450, 3, "50A", 2, 2, 0}}},
  };
  // The case label is attached to any failure so the failing row can be identified.
  for (const auto& c : cases) EXPECT_EQ(ports_of(c.codes), c.ports) << c.what;
}

TEST(PortCodes, PairsAreOrderedByPortNumberTheSameWayEveryRun) {
  const std::vector<int64_t> codes = {201, 102, -101, 3, 101, 450, -199, 2};
  const auto first = pairs_of(codes);
  // Eight distinct codes give 9 pairs because 450 also brings its mirror -450.
  ASSERT_EQ(first.size(), 9u);
  for (size_t i = 1; i < first.size(); ++i) EXPECT_LE(kestblk_port_compare(first[i - 1], first[i]), 0);
  // Pairs that compare equal could come back in any order, so five further runs must repeat the
  // first run's codes position by position.
  for (int run = 0; run < 5; ++run) {
    const auto again = pairs_of(codes);
    ASSERT_EQ(again.size(), first.size());
    for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(again[i].code, first[i].code) << i;
  }
  // These are worked results of the comparison: 101 and -201 tie, and -199 sorts after 2 whichever
  // side it is on.
  EXPECT_EQ(kestblk_port_compare({101, 1}, {-201, 1}), 0);
  EXPECT_EQ(kestblk_port_compare({-199, 1}, {2, 1}), 1);
  EXPECT_EQ(kestblk_port_compare({2, 1}, {-199, 1}), -1);
  // No codes at all: null and a count of 0.
  int n = 5;
  // A null code list with length 0 must return null and overwrite n, here from 5 to 0.
  EXPECT_EQ(KESTBLK_MapPortIncidence(nullptr, 0, &n), nullptr);
  EXPECT_EQ(n, 0);
}

// A block record built by hand: only the words the ports read.
class HandBlock : public ::testing::Test {
 protected:
  // This is an arbitrary host token written into the record; teardown releases the ports the host
  // registered under it.
  static constexpr int64_t kHostWord = 424242;
  void SetUp() override { live_ = kesthost::store_live_total(); }
  // Injected refusals and allocation failures are reset before the frees. The frees run so the
  // live total can be compared with the one taken in SetUp.
  void TearDown() override {
    kesthost::release_block_ports(kHostWord);
    kesthost::port_refuse_puts({});
    kesthost::store_fail_nth(0);
    if (blk_) {
      NUV_IFREE(rec::word(blk_, rec::kPortTable));
      NUV_IFREE(rec::word(blk_, rec::kPort));
      NUV_IFREE(blk_);
    }
    EXPECT_EQ(kesthost::store_live_total(), live_);
  }
  // Fills only the variable count, the host token and a port-code array of v entries, 1-based, so
  // codes[0] lands in element 1.
  void make(const std::vector<int64_t>& codes) {
    const int64_t words = rec::kMinWords;
    blk_ = NUV_IMALLOC(words);
    ASSERT_NE(blk_, 0);
    const auto v = static_cast<int64_t>(codes.size());
    rec::word(blk_, rec::kNumVars) = v;
    rec::word(blk_, rec::kHostToken) = kHostWord;
    rec::word(blk_, rec::kPort) = NUV_IMALLOC(v);
    for (int64_t j = 1; j <= v; ++j) rec::ielem(rec::word(blk_, rec::kPort), j) = codes[j - 1];
  }
  // Reads the 1-based i-th port-table entry back as a port pointer.
  orv_port* port(int i) const {
    return reinterpret_cast<orv_port*>(static_cast<intptr_t>(rec::ielem(rec::word(blk_, rec::kPortTable), i)));
  }
  int64_t blk_ = 0;
  int64_t live_ = 0;
};

TEST_F(HandBlock, PortsFromCodesCarryTheirKindCountAndHostWord) {
  // The trailing 0 attaches to no port, so each port gets exactly 3 variables.
  make({101, 101, 101, -102, -102, -102, 0});
  EXPECT_EQ(KESTBLK_CREATEPORTS_F(blk_), 1);
  ASSERT_EQ(rec::word(blk_, rec::kPortCount), 2);
  ASSERT_NE(rec::word(blk_, rec::kPortTable), 0);
  const auto a = kesthost::port_view(port(1));
  const auto b = kesthost::port_view(port(2));
  EXPECT_EQ(std::tie(a.name, a.type, a.direction, a.basis), std::make_tuple(std::string("1"), 1, 1, 2));
  EXPECT_EQ(std::tie(b.name, b.type, b.direction, b.basis), std::make_tuple(std::string("2"), 1, 2, 2));
  EXPECT_EQ(a.vars.size(), 3u);
  EXPECT_EQ(b.vars.size(), 3u);
  EXPECT_EQ(a.host_word, kHostWord);
  // The host must list the block's ports under its token in table order.
  EXPECT_EQ(kesthost::block_ports(kHostWord), (std::vector<orv_port*>{port(1), port(2)}));
}

TEST_F(HandBlock, NoCodesGiveAnEmptyTableAndNoVariablesGiveFalse) {
  make({0, 0});
  EXPECT_TRUE(KESTBLK_CreatePorts(blk_));
  EXPECT_EQ(rec::word(blk_, rec::kPortCount), 0);
  // Even with no ports a table is allocated; only with zero variables does creation return 0 and
  // leave the table word at 0.
  EXPECT_NE(rec::word(blk_, rec::kPortTable), 0);
  EXPECT_FALSE(KESTBLK_CreatePorts(0));
  rec::word(blk_, rec::kNumVars) = 0;
  NUV_IFREE(rec::word(blk_, rec::kPortTable));
  rec::word(blk_, rec::kPortTable) = 0;
  EXPECT_EQ(KESTBLK_CREATEPORTS_F(blk_), 0);
  EXPECT_EQ(rec::word(blk_, rec::kPortTable), 0);
}

TEST_F(HandBlock, FailedTableAllocationLeavesTheWordsAtZero) {
  make({101, -102});
  const int64_t ports = kesthost::ports_live();
  // The first store allocation fails, so creation must report false, leave both words at 0 and
  // leave no port alive.
  kesthost::store_fail_nth(1);
  EXPECT_FALSE(KESTBLK_CreatePorts(blk_));
  EXPECT_EQ(rec::word(blk_, rec::kPortCount), 0);
  EXPECT_EQ(rec::word(blk_, rec::kPortTable), 0);
  EXPECT_EQ(kesthost::ports_live(), ports);
}

TEST_F(HandBlock, RefusedVariableIsReportedAndStillTakesItsPosition) {
  make({101, 0, 101, 101, -102});
  ASSERT_TRUE(KESTBLK_CreatePorts(blk_));
  // Variables are numbered from first by position. Codes 101 at positions 1, 3 and 4 take 40, 42
  // and 43. The refused 42 leaves a 0 in its slot while 43 keeps the third, and the message goes
  // to host history rather than stderr.
  const int64_t first = 40;
  kesthost::port_refuse_puts({42});
  kesthost::history_clear();
  testing::internal::CaptureStderr();
  KESTBLK_AddVarsToPort(*port(1), rec::iarray(blk_, rec::kPort), 5, 101, 3, first);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(kesthost::history_text(), "!!!KESTBLK_AddVarsToPort: Unable to add variable 42\n");
  EXPECT_EQ(kesthost::port_view(port(1)).vars, (std::vector<int64_t>{40, 0, 43}));
}

TEST_F(HandBlock, MirrorPortCollectsThePositiveCodesVariables) {
  make({0, 450, 450});
  ASSERT_TRUE(KESTBLK_CreatePorts(blk_));
  for (int i = 1; i <= 2; ++i) {
    const auto v = kesthost::port_view(port(i));
    const int code = v.name == "50B" ? 450 : -450;
    // Positions 2 and 3 counted from 10 give 11 and 12. The -450 port collects the variables coded
    // +450 just as the 450 port does.
    KESTBLK_AddVarsToPort(*port(i), rec::iarray(blk_, rec::kPort), 3, code, 2, 10);
    EXPECT_EQ(kesthost::port_view(port(i)).vars, (std::vector<int64_t>{11, 12})) << v.name;
  }
}

TEST_F(HandBlock, CountMismatchWritesTheAssertionAndGoesOn) {
  make({-505});
  ASSERT_TRUE(KESTBLK_CreatePorts(blk_));
  ASSERT_EQ(rec::word(blk_, rec::kPortCount), 1);
  testing::internal::CaptureStderr();
  // A variable carrying a mirror code itself attaches to nothing.
  KESTBLK_AddVarsToPort(*port(1), rec::iarray(blk_, rec::kPort), 1, -505, 1, 10);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Assertion 'KESTBLK_AddVarsToPort: number of variables mismatch' failed in kestblk:"),
            std::string::npos)
      << err;
  // The count asked for was 1, so the port keeps one slot, left at 0, after the assertion text is
  // written and execution continues.
  EXPECT_EQ(kesthost::port_view(port(1)).vars, (std::vector<int64_t>{0}));
}

}  // namespace
