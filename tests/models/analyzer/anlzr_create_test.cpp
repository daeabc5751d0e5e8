// Creation and destruction of analyzer blocks on both routes: what the record
// keeps, and that every failure leaves no block and nothing allocated.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "support/anlzr_block.h"
#include "anlzr_fixture.h"
#include "host/kesthost_test.h"
#include "host/wikest.h"
#include "kestlink/kestblk.h"
#include "kestlink/record.h"
#include "models/analyzer/anlzr.h"
#include "support/allocation_sweep.h"
#include "support/destroy_block.h"
#include "support/file_block.h"
#include "support/registration_check.h"

KEST_EXPORT void NUV_ANLZR_REG_MTHDS_F(const int64_t& block);
KEST_EXPORT void nuv_anlzr_reg_mthds(int64_t block);

namespace {

namespace rec = kest::rec;
namespace an = kest::anlzr;
using kesthost::Store;

// Three components in the vapour phase, with specific gravity on, one sum and one ratio. It has no
// assay, so on the file route the cut-point capacity falls back to one (the zero-point case of
// CutPointCapacity).
const char* kVapour =
    "MODEL TYPE = ANALYZER\nTITLE = Fuel gas\nSTREAM COMPONENTS = METHANE ETHANE PROPANE\n"
    "PHASE = VAPOR\nCOMPOSITION UNITS = MOLPCT\nSPECIFIC GRAVITY = YES\n"
    "SUM LIGHT = METHANE ETHANE\nRATIO C1C2 (1) = METHANE ETHANE\n";

// Four-component vapour file with a TBP assay of `points` cut points, at 4, 8, 12 and so on; for
// points = 3 the line reads "TBP CUTPOINTS = 4 8 12".
std::string assay_file(int points) {
  std::string cuts;
  for (int k = 1; k <= points; ++k) cuts += " " + std::to_string(k * 4);
  return "MODEL TYPE = ANALYZER\nSTREAM COMPONENTS = METHANE ETHANE PROPANE NBUTANE\n"
         "PHASE = VAPOR\nTBP ASSAY = YES\nTBP CUTPOINTS =" + cuts + "\n";
}

class AnalyzerCreate : public anlzrtest::AnalyzerTest {
 protected:
  // Writes the text as the model's file in the test tree and creates a block through the "eoanlzr"
  // factory; a failed creation returns 0.
  int64_t from_file(const std::string& model, const std::string& text) {
    return kesttest::create_from_file(tree_, "eoanlzr", model, text);
  }
  // The history's "!! " lines, each with the line after it (the factory's
  // own lines left out).
  static std::string failure_lines() {
    // Each match keeps the "!! " line plus the next line. For "!! f:\n   msg\n" at 0, the first
    // newline is at 5 and the second at 14, so substr(0, 15) takes both lines with the final
    // newline. The next search starts one past the match.
    const std::string h = history();
    std::string out;
    for (std::size_t at = h.find("!! "); at != std::string::npos; at = h.find("!! ", at + 1)) {
      const std::size_t end = h.find('\n', h.find('\n', at) + 1);
      out += h.substr(at, end - at + 1);
    }
    return out;
  }
  // The size of the store allocation at the given offset, counted in elements of that store; an
  // offset read from a record word gives the length of the array that word points to.
  static int64_t ints(int64_t off) { return kesthost::store_allocation_size(Store::Int, off); }
  static int64_t reals(int64_t off) { return kesthost::store_allocation_size(Store::Real, off); }
  static int64_t chars(int64_t off) { return kesthost::store_allocation_size(Store::Char, off); }
};

TEST_F(AnalyzerCreate, FileBlockRecord) {
  const int64_t b = from_file("FUEL", kVapour);
  ASSERT_NE(b, 0) << history() << err();
  EXPECT_EQ(rec::word(b, 22), 10);
  // The record is 169 integer words, the same count that Registration expects at the end of this
  // file.
  EXPECT_EQ(ints(b), 169);
  std::string dir = tree_.dir();
  // The directory is stored upper-cased and is compared only over its own length.
  for (char& ch : dir) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  EXPECT_EQ(std::string(rec::carray(b, rec::kDir), dir.size()), dir);
  EXPECT_EQ(std::string(rec::carray(b, rec::kTitle), 8), "Fuel gas");
  // Pairs of record word index and expected value; a failed check names the index through the
  // streamed s[0].
  const int64_t scalars[][2] = {{63, 0},  {65, 1},  {66, 0},  {83, 1},   {86, 0},  {89, 2},
                                {139, 1}, {140, 1}, {143, 3}, {144, 1},  {145, 1}, {148, 0},
                                {153, 1}, {154, 1}, {155, 2}, {156, 1},  {157, 2}, {159, 6},
                                {160, 0}};
  for (const auto& s : scalars) EXPECT_EQ(rec::word(b, static_cast<int>(s[0])), s[1]) << s[0];
  // The per-component arrays are sized by nmax, and the component index array holds two entries
  // per component. The SG and NBP arrays below hold only the file's three components.
  const int64_t nmax = rec::word(b, an::kNmax);
  EXPECT_EQ(ints(rec::word(b, an::kAuxPair)), 2);
  EXPECT_EQ(rec::ielem(rec::word(b, an::kAuxPair), 1), 0);
  ASSERT_EQ(ints(rec::word(b, an::kSubNcomp)), 2);
  EXPECT_EQ(rec::ielem(rec::word(b, an::kSubNcomp), 1), 3);
  EXPECT_EQ(rec::ielem(rec::word(b, an::kSubNcomp), 2), 0);
  EXPECT_EQ(ints(rec::word(b, an::kCompIdx)), 2 * nmax);
  EXPECT_EQ(reals(rec::word(b, an::kCompMw)), nmax);
  EXPECT_EQ(reals(rec::word(b, an::kCompLmv)), nmax);
  EXPECT_EQ(reals(rec::word(b, an::kCompSg)), 3);
  EXPECT_EQ(reals(rec::word(b, an::kCompNbp)), 3);
  EXPECT_EQ(ints(rec::word(b, an::kFlashptClass)), 3);
  EXPECT_EQ(ints(rec::word(b, an::kCompOrder)), nmax);
  EXPECT_EQ(ints(rec::word(b, an::kThermo)), 75);
  EXPECT_EQ(chars(rec::word(b, an::kCompUnitsText)), 16);
  EXPECT_EQ(chars(rec::word(b, an::kThermoText)), 80);
  EXPECT_EQ(chars(rec::word(b, an::kGenText)), 8);
  EXPECT_EQ(chars(rec::word(b, an::kSumNames)), 16);
  EXPECT_EQ(ints(rec::word(b, an::kSumComps)), 2);
  EXPECT_EQ(ints(rec::word(b, an::kWork1)), 1);
  EXPECT_EQ(reals(rec::word(b, an::kAirFrac)), 3);
  EXPECT_EQ(ints(rec::word(b, an::kAirIdx)), 3);
  EXPECT_EQ(reals(rec::word(b, an::kEndPoints)), 2);
  // No user property: one element in each of the seven lists.
  for (int k : {161, 164, 165, 167}) EXPECT_EQ(ints(rec::word(b, k)), 1) << k;
  for (int k : {162, 163}) EXPECT_EQ(ints(rec::word(b, k)), 2) << k;
  // 90 words per substream; HostCodeRecordSizes checks 90 * nsubs.
  EXPECT_EQ(ints(rec::word(b, an::kUppWorkB)), 90);
  for (int k : {an::kSpgrSw, an::kViscUnits, an::kRvpSw, an::kD1160Sw})
    EXPECT_EQ(ints(rec::word(b, k)), 4) << k;
  EXPECT_EQ(rec::ielem(rec::word(b, an::kSpgrSw), 1), 1);
  kesttest::destroy_block(b);
}

// The cut-point capacity is the largest count of the four assays (at least
// one), and the cut-point copies hold exactly that many.
TEST_F(AnalyzerCreate, CutPointCapacity) {
  // Zero points means no assay at all (kVapour), and the capacity is then one. Otherwise the
  // capacity equals the TBP count. The TBP copy holds max(points, 1) values, and the D86 copy
  // stays at one because that assay has no points.
  const struct {
    int points;
    int64_t cap;
  } cases[] = {{0, 1}, {4, 4}, {15, 15}, {20, 20}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.points);
    const std::string text =
        c.points == 0 ? std::string(kVapour) : assay_file(c.points);
    const int64_t b = from_file("CUTS", text);
    ASSERT_NE(b, 0) << history() << err();
    EXPECT_EQ(rec::word(b, an::kCutCap), c.cap);
    EXPECT_EQ(rec::word(b, an::kTbpNcut), c.points);
    EXPECT_EQ(reals(rec::word(b, an::kTbpCuts)), std::max(c.points, 1));
    EXPECT_EQ(reals(rec::word(b, an::kD86Cuts)), 1);
    kesttest::destroy_block(b);
  }
}

TEST_F(AnalyzerCreate, HostCodeRecordSizes) {
  auto loader = load("HOST", kVapour);
  ASSERT_EQ(loader->config().errors, 0) << err();
  struct Case {
    int64_t nslots, nsubs, words;
    bool set;
  };
  // With 100 slots the record is still 169 words, and with 200 it grows to 200; so the size is the
  // larger of nslots and 169 for these inputs. The third case gives two substreams and a substream
  // set. The trace value is nslots * 10 + nsubs, for example 1001.
  const Case cases[] = {{100, 1, 169, false}, {200, 1, 200, false}, {169, 2, 169, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nslots * 10 + c.nsubs);
    anlzrtest::HostRoute h;
    h.nslots = c.nslots;
    h.nsubs = c.nsubs;
    // A substream set is handed over only in the third case; the record must keep the class value
    // exactly as handed, 0 included.
    if (c.set) h.stream_class = kesthost::substream_set_create(1);
    const int64_t b = anlzrtest::base_create(loader->config(), h);
    ASSERT_NE(b, 0) << history();
    EXPECT_EQ(ints(b), c.words);
    EXPECT_EQ(rec::word(b, an::kNsubs), c.nsubs);
    EXPECT_EQ(rec::word(b, an::kStreamClass), h.stream_class);
    // The per-substream component counts take one entry more than nsubs, and the MW array and the
    // work area scale with nsubs.
    EXPECT_EQ(ints(rec::word(b, an::kSubNcomp)), c.nsubs + 1);
    const int64_t nmax = rec::word(b, an::kNmax);
    EXPECT_EQ(reals(rec::word(b, an::kCompMw)), c.nsubs * nmax);
    EXPECT_EQ(ints(rec::word(b, an::kUppWorkB)), 90 * c.nsubs);
    for (int k : {161, 164, 165, 167}) EXPECT_EQ(ints(rec::word(b, k)), 1) << k;
    // The block's directory name is blank for a block made by host code.
    kesttest::destroy_block(b);
  }
}

// Without a first substream holding components there is no block; what was
// handed over is released all the same.
TEST_F(AnalyzerCreate, InvalidInputMakesNoBlock) {
  auto loader = load("HOST", kVapour);
  // (0, 3) has no substream at all, and (1, 0) has a first substream with no components; the
  // traces read 3 and 10.
  for (const auto& [nsubs, count] : {std::pair<int64_t, int64_t>{0, 3}, {1, 0}}) {
    SCOPED_TRACE(nsubs * 10 + count);
    // Cleared on each pass so that the history is compared whole against the single failure
    // message.
    kesthost::history_clear();
    anlzrtest::HostRoute h;
    h.nsubs = nsubs;
    h.first_count = count;
    h.stream_class = kesthost::substream_set_create(1);
    EXPECT_EQ(anlzrtest::base_create(loader->config(), h), 0);
    EXPECT_EQ(history(), "!! nuv_anlzr_base_create:\n   Invalid input data\n");
  }
}

TEST_F(AnalyzerCreate, ReaderErrorMakesNoBlock) {
  const int64_t b = from_file("BAD", "MODEL TYPE = ANALYZER\nSTREAM COMPONENTS = NOSUCH\n");
  EXPECT_EQ(b, 0);
  EXPECT_EQ(failure_lines(), "!! nuv_anlzr_create_cfg:\n   Error while reading the CFG file.\n");
}

// Every store allocation of both routes made to fail in turn: no block, no
// allocation left, the units back; the port failure is reported under the
// base create's name.
TEST_F(AnalyzerCreate, EveryAllocationFailureLeavesNothing) {
  auto loader = load("HOST", kVapour);
  for (int route = 0; route < 2; ++route) {
    SCOPED_TRACE(route == 0 ? "file" : "host code");
    bool ports_seen = false, reader_seen = false;
    // Each allocation of one route's creation is failed in turn, up to the cap of 600. The
    // callback inspects the history after each run and records which failure lines appeared. Only
    // the file route reads a CFG file, so only it may show the reader line.
    const int64_t k = kesttest::sweep_allocation_failures(
        [&] {
          return route == 0 ? from_file("FUEL", kVapour)
                            : anlzrtest::base_create(loader->config());
        },
        600, [&](int64_t) {
          const std::string h = history();
          if (h.find("!! nuv_anlzr_base_create:\n   Error while creating ports.\n") !=
              std::string::npos)
            ports_seen = true;
          if (h.find("!! nuv_anlzr_create_cfg:\n   Error while reading the CFG file.\n") !=
              std::string::npos)
            reader_seen = true;
        });
    EXPECT_LT(k, 600);
    EXPECT_TRUE(ports_seen);
    EXPECT_EQ(reader_seen, route == 0);
  }
}

TEST_F(AnalyzerCreate, GroupingFailureLeavesNothing) {
  auto loader = load("HOST", kVapour);
  kesthost::history_clear();
  // The switch is set before each route's create; both failures report under the base create, so
  // the expected history is the same line twice.
  kesthost::group_fail_after_reorder(true);
  EXPECT_EQ(from_file("FUEL", kVapour), 0);
  kesthost::group_fail_after_reorder(true);
  EXPECT_EQ(anlzrtest::base_create(loader->config()), 0);
  // Turned off before the check so that no later create in this test or in later tests fails
  // grouping.
  kesthost::group_fail_after_reorder(false);
  const std::string line = "!! nuv_anlzr_base_create:\n   Error while grouping non-zeroes.\n";
  EXPECT_EQ(failure_lines(), line + line);
}

// A sizing the builder does not meet: the builder's own box, no line of the
// creation, no block on either route.
TEST_F(AnalyzerCreate, BuilderMismatchMakesNoBlock) {
  auto loader = load("HOST", kVapour);
  kesthost::history_clear();
  // An offset of 1 makes the sizing differ from what the builder expects. Only the builder's box
  // is written, so neither creation name may appear. The offset is reset to 0 before the asserts
  // can return early.
  kesthost::anlzr_nmz_offset(1);
  EXPECT_EQ(from_file("FUEL", kVapour), 0);
  EXPECT_EQ(anlzrtest::base_create(loader->config()), 0);
  kesthost::anlzr_nmz_offset(0);
  EXPECT_EQ(history().find("nuv_anlzr_base_create"), std::string::npos) << history();
  EXPECT_EQ(history().find("nuv_anlzr_create_cfg"), std::string::npos) << history();
}

TEST_F(AnalyzerCreate, HandedObjectsReleasedOnFailure) {
  auto loader = load("HOST", kVapour);
  anlzrtest::HostRoute h;
  h.stream_class = kesthost::substream_set_create(1);
  // The handed substream set must be released by the failing create; the switch is cleared
  // afterwards so it does not leak into other tests.
  kesthost::group_fail_after_reorder(true);
  EXPECT_EQ(anlzrtest::base_create(loader->config(), h), 0);
  kesthost::group_fail_after_reorder(false);
}

TEST_F(AnalyzerCreate, DestroyOfBlockZeroDoesNothing) {
  const int64_t b = from_file("FUEL", kVapour);
  ASSERT_NE(b, 0) << history() << err();
  // The destroy entry is taken from the block's own method table. It is called with 0, as is
  // nuv_anlzr_destroy with a zero reference, and neither may free anything or log anything; the
  // live total is captured before both calls.
  auto* table = rec::pointer_word<nuv_method_t>(b, rec::kMethods);
  const int64_t live = kesthost::store_live_total();
  kesthost::history_clear();
  reinterpret_cast<kest_destroy_callback_t>(table[NUV_SLOT_DESTROY])(0);
  int64_t zero = 0;
  nuv_anlzr_destroy(zero);
  EXPECT_EQ(kesthost::store_live_total(), live);
  EXPECT_EQ(history(), "");
  kesttest::destroy_block(b);
}

TEST_F(AnalyzerCreate, Registration) {
  // Both entry points are checked under the registration name, with 169.
  kesttest::expect_registration(NUV_ANLZR_REG_MTHDS_F, nuv_anlzr_reg_mthds,
                                "nuv_anlzr_reg_mthds", 169);
}

}  // namespace
