// Creation and destruction of stream blocks on both routes: what the record
// keeps, and that every failure after the record exists leaves nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/kesthost_test.h"
#include "host/nuvblk.h"
#include "host/tavsolv.h"
#include "host/wikest.h"
#include "kestlink/kestblk.h"
#include "kestlink/record.h"
#include "support/allocation_sweep.h"
#include "support/stream_block.h"

namespace {

namespace rec = kest::rec;
using kesthost::Store;
using kesttest::comp_id;

// Fixture for the creation tests. It adds only a size lookup. Its tests call from_file, three and
// history, and they check for leaks by comparing the host's totals against live_ and blocks_.
class StreamCreate : public kesttest::StreamHostTest {
 protected:
  // Reads the length the host store recorded for an allocation. The tests use it on the block
  // itself (Store::Int) and on the offsets held in the block's words, to check how long each owned
  // array is.
  static int64_t size_of(Store s, int64_t offset) {
    return kesthost::store_allocation_size(s, offset);
  }
};

// A three-component stream written as CFG text. The composition 1 1 2 is expected back as
// fractions, so the first component's fraction is 1/(1+1+2) = 0.25. The flow of 100 is expected
// back in word 87.
const char* kFile =
    "MODEL TYPE = STREAM\nSTREAM COMPONENTS = METHANE ETHANE PROPANE\nOUTLET PHASE = VL\n"
    "FLOW RATE (LB/H) = 100\nTEMPERATURE = 80\nPRESSURE = 300\nCOMPOSITION = 1 1 2\n";

TEST_F(StreamCreate, FileFillsTheModelZone) {
  // The file route: from_file returns 0 when no block was made, and the host history explains why.
  const int64_t b = from_file("FILED", kFile);
  ASSERT_NE(b, 0) << history();
  EXPECT_EQ(rec::word(b, 22), 1);
  EXPECT_EQ(size_of(Store::Int, b), 96);
  const int64_t n = 5;  // the simulation's components: the lists' length
  // Each pair is {word, expected value}. Word 92 must equal n, not the three components the file
  // names.
  const int64_t expect[][2] = {{64, 1}, {65, 0}, {72, 0}, {73, 0}, {74, 0}, {75, 0},
                               {86, 2}, {91, 0}, {92, n}, {93, 0}, {94, 0}, {95, 0}};
  // The word number is streamed into the failure message so that a mismatching pair identifies
  // itself.
  for (const auto& w : expect) EXPECT_EQ(rec::word(b, static_cast<int>(w[0])), w[1]) << w[0];
  EXPECT_EQ(size_of(Store::Int, rec::word(b, 66)), 2);
  EXPECT_EQ(rec::ielem(rec::word(b, 66), 1), 3);
  EXPECT_EQ(rec::ielem(rec::word(b, 66), 2), 0);
  // This integer list holds two entries per simulation component: 2 * 5 = 10.
  EXPECT_EQ(size_of(Store::Int, rec::word(b, 67)), 2 * n);
  for (int k : {68, 69, 70, 90}) EXPECT_EQ(size_of(Store::Real, rec::word(b, k)), n) << k;
  EXPECT_EQ(size_of(Store::Int, rec::word(b, 71)), 75);
  EXPECT_EQ(rec::ielem(rec::word(b, 76), 1), 4);
  EXPECT_EQ(std::string(rec::carray(b, 77), 5), "Wtpct");
  EXPECT_EQ(size_of(Store::Char, rec::word(b, 63)), 80);
  EXPECT_EQ(size_of(Store::Char, rec::word(b, 85)), 8);
  for (int k : {80, 81, 82, 87, 88, 89}) EXPECT_EQ(size_of(Store::Real, rec::word(b, k)), 1) << k;
  EXPECT_DOUBLE_EQ(rec::delem(rec::word(b, 87), 1), 100.0);
  EXPECT_DOUBLE_EQ(rec::delem(rec::word(b, 90), 1), 0.25);
  // The store's live total must return to the value it had before the test: destroying the block
  // frees everything the file route allocated.
  kesttest::destroy_block(b);
  EXPECT_EQ(kesthost::store_live_total(), live_);
}

TEST_F(StreamCreate, RecordSizeAndMissingValues) {
  struct Case {
    int64_t words;
    double temp;
    int64_t expect_words, expect_missing;
  };
  // Requested record sizes below 96 come back as 96, and 120 is kept. A temperature of -9999.0, or
  // a value just below it, counts as missing (1). -9998.9999 does not count as missing (0).
  const Case cases[] = {{80, 100.0, 96, 0},
                        {120, 100.0, 120, 0},
                        {96, -9999.00000000001, 96, 1},
                        {96, -9999.0, 96, 1},
                        {96, -9998.9999, 96, 0}};
  for (const Case& c : cases) {
    // Packs both inputs into one traced number: 80 words at 100.0 gives 80100, and 96 words at
    // -9999.0 gives 86001.
    SCOPED_TRACE(c.words * 1000 + c.temp);
    kesttest::StreamArgs a = three();
    a.words = c.words;
    a.temp = c.temp;
    const int64_t b = a.create();
    ASSERT_NE(b, 0) << history();
    EXPECT_EQ(a.errors, 0);
    EXPECT_EQ(size_of(Store::Int, b), c.expect_words);
    EXPECT_EQ(rec::word(b, 91), c.expect_missing);
    // Values not all given: the fractions are marked 'B', else MASS.
    const kesttest::BlockView v{b};
    // If there is no MASS variable, the first variable's name is printed to show what the block
    // holds instead.
    ASSERT_NE(v.var("MASS"), 0) << v.var_name(1);
    EXPECT_EQ(v.spec(v.var("MASS")), c.expect_missing ? 'B' : 'N');
    EXPECT_EQ(v.spec(v.var("MOLES") + 5), c.expect_missing ? 'N' : 'B');  // METHANE
    kesttest::destroy_block(b);
  }
}

TEST_F(StreamCreate, HeatAndWorkStreamsAreOneVariable) {
  for (int64_t kind : {1, 2}) {
    kesttest::StreamArgs a = three();
    // The first argument is 0 because no stream classes are given. kind 1 asks for a heat stream
    // and kind 2 for a work stream, as the expected names below show.
    a.subset = kesthost::substream_set_create(0, kind);
    const int64_t b = a.create();
    ASSERT_NE(b, 0) << history();
    EXPECT_EQ(a.strm_class, kind);
    // Either kind gives a block with one variable, no equations and no non-zeroes.
    EXPECT_EQ(rec::word(b, rec::kNumVars), 1);
    EXPECT_EQ(rec::word(b, rec::kNumEqns), 0);
    EXPECT_EQ(rec::word(b, rec::kNumNz), 0);
    const kesttest::BlockView v{b};
    EXPECT_EQ(v.var_name(1), kind == 1 ? "Heat" : "Work");
    EXPECT_EQ(v.type(1), kind == 1 ? 13 : 19);
    EXPECT_EQ(v.port(1), -201);
    EXPECT_EQ(v.spec(1), 'N');
    kesttest::destroy_block(b);
  }
  EXPECT_EQ(kesthost::store_live_total(), live_);
}

// Every allocation of both routes made to fail in turn (the shared sweep: no
// block, no allocation, port or open unit left, the substream set and the
// chemistry record handed over included), the units back (the file route
// checks them), and the port failure reported under the base create's name
// on both routes.
TEST_F(StreamCreate, EveryAllocationFailureLeavesNothing) {
  // Declared outside the lambdas because the host-code route's setup lambda fills it and its
  // create lambda reads it.
  kesttest::StreamArgs handed;
  kesttest::sweep_routes(
      {{"file", {}, [&] { return from_file("FILED", kFile); }},
       {"host code",
        [&] {
          handed = three();
          // Phase 0 is the VL flash form in the forms table.
          handed.phase = 0;
          handed.subset = kesthost::substream_set_create(0);
          handed.chem_rec = kesthost::chemistry_record_create(kesthost::chemistry_builtin());
        },
        [&] { return handed.create(); }}},
      299, "!! nuv_stream_base_create:\n   Error while creating ports.\n");
  EXPECT_EQ(kesthost::store_live_total(), live_);
}

TEST_F(StreamCreate, GroupingFailureLeavesNothing) {
  // Makes grouping fail on both routes, so each route returns 0 and each writes the grouping
  // message once.
  kesthost::group_fail_after_reorder(true);
  EXPECT_EQ(from_file("FILED", kFile), 0);
  kesttest::StreamArgs a = three();
  a.subset = kesthost::substream_set_create(0);
  EXPECT_EQ(a.create(), 0);
  EXPECT_EQ(kesthost::store_live_total(), live_);
  EXPECT_EQ(kesthost::blocks_live(), blocks_);
  const std::string line = "!! nuv_stream_base_create:\n   Error while grouping non-zeroes.\n";
  // The line must appear a second time after the first match, once per route, so the second search
  // starts at first + 1.
  const auto first = history().find(line);
  ASSERT_NE(first, std::string::npos) << history();
  EXPECT_NE(history().find(line, first + 1), std::string::npos);
}

TEST_F(StreamCreate, ReaderFailureReportsAndLeavesNothing) {
  // A MIXER model type in a stream file makes the reader fail. The failure is reported under the
  // CFG create's name, not the base create's name.
  EXPECT_EQ(from_file("BADTYPE", "MODEL TYPE = MIXER\nSTREAM COMPONENTS = METHANE\n"), 0);
  EXPECT_NE(history().find("!! nuv_stream_create_cfg:\n   Error while reading the CFG file.\n"),
            std::string::npos)
      << history();
  EXPECT_EQ(kesthost::store_live_total(), live_);
}

TEST_F(StreamCreate, DestroyOfBlockZeroDoesNothing) {
  // A real block stays live during the call, so the live total is not at its baseline. Any stray
  // free would change it.
  const int64_t b = three().create();
  ASSERT_NE(b, 0) << history();
  const int64_t live = kesthost::store_live_total();
  // The history is cleared first so that any message the destroy call writes would be seen.
  kesthost::history_clear();
  int64_t zero = 0;
  nuv_stream_destroy(zero);
  EXPECT_EQ(kesthost::store_live_total(), live);
  EXPECT_EQ(history(), "");
  kesttest::destroy_block(b);
}

}  // namespace
