// Kinetic reactor blocks end to end: creation from a configuration path
// through the reference reactor library, the sizing loop, the record and its
// packed configuration, evaluation, initial values, release and every
// failure path.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "host/flowsheet.h"
#include "host/kesthost_test.h"
#include "host/kestrxr_test.h"
#include "host/nuvblk.h"
#include "host/nuvmalloc.h"
#include "host/quodms.h"
#include "host/tavsolv.h"
#include "host/wikest.h"
#include "host/zelkutils.h"
#include "kestlink/kestblk.h"
#include "kestlink/record.h"
#include "models/reactor/rxr.h"
#include "models/reactor/rxr_library.h"
#include "support/allocation_sweep.h"
#include "support/destroy_block.h"
#include "support/english_units.h"
#include "support/registration_check.h"
#include "support/temp_tree.h"

using kesttest::TempTree;
namespace rec = kest::rec;

namespace {

constexpr char kTube[] =
    "TITLE Small tube\n"
    "MODEL 51\n"
    "BASIS 262\n"
    "KINETICS 0 0 71 0 0\n"
    "COMPONENTS BENZENE H2 NHEXANE\n"
    "REACTION HYD 0 0 0 0 1 1 0 : BENZENE H2 > NHEXANE\n"
    "OPTION 6 1\n"
    "SEGMENTS 2 3\n";  // two segments of 2 and 3 intervals

// Small enough that a capacity of 2000 exceeds the first non-zero room.
constexpr char kShortTube[] =
    "MODEL 51\n"
    "KINETICS 0 0 71 0 0\n"
    "COMPONENTS H2O\n"
    "SEGMENTS 1\n";

constexpr char kTank[] =
    "TITLE Small tank\n"
    "MODEL 54\n"
    "BASIS 262\n"
    "KINETICS 0 0 71 0 0\n"
    "COMPONENTS H2O\n";

// The tube's text with another model code.
std::string with_model(int64_t code) {
  std::string s = kTube;
  s.replace(s.find("MODEL 51"), 8, "MODEL " + std::to_string(code));
  return s;
}

std::vector<int64_t> units() {
  return std::vector<int64_t>(std::begin(SARQ_UNITSDEF), std::end(SARQ_UNITSDEF));
}

// Calls of one recorded routine.
std::vector<kesthost::EvalCall> calls_of(const std::string& name) {
  std::vector<kesthost::EvalCall> out;
  for (const auto& c : kesthost::eval_calls())
    if (c.name == name) out.push_back(c);
  return out;
}

class RxrBlock : public ::testing::Test {
 protected:
  void SetUp() override {
    kest::rxr::lib::set_path(KEST_RXR_LIBRARY_PATH);
    kest::rxr::lib::reset();
    kestrxr::reset_switches();
    kesthost::eval_calls_clear();
    kesthost::call_log_clear();
    kesthost::history_clear();
    kesthost::unit_clear(std_unit);
    kesthost::unit_clear(err_unit);
    live = kesthost::store_live_total();
  }
  void TearDown() override {
    kestrxr::reset_switches();
    EXPECT_EQ(kesthost::store_live_total(), live) << "store allocations left";
  }

  // Creates from <tree>/<name>.CFG written with `text`, by the path of the
  // file (without .CFG) as the creation entry reads it.
  int64_t create(const std::string& text, const std::string& name = "T") {
    tree.write(name + ".CFG", text);
    return create_path(tree.dir() + name);
  }
  int64_t create_path(const std::string& path, const std::string& block_name = "RX1") {
    // The buffer holds the whole path; the entry reads its first 32.
    std::vector<char> p(std::max<size_t>(path.size(), 32), ' '), n(32, ' ');
    std::copy(path.begin(), path.end(), p.begin());
    std::copy_n(block_name.begin(), std::min<size_t>(block_name.size(), 32), n.begin());
    const auto before = units();
    int64_t block = 0, four = 4;
    nuv_rxr_create_cfg(p.data(), n.data(), four, block, static_cast<int64_t>(p.size()), 32);
    EXPECT_EQ(units(), before) << "units not restored";
    return block;
  }

  std::string err() const { return kesthost::unit_text(err_unit); }
  std::string out() const { return kesthost::unit_text(std_unit); }

  TempTree tree;
  const int64_t std_unit = SARQ_INT("STD", 3), err_unit = SARQ_INT("ERR", 3);
  int64_t live = 0;
};

size_t count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// ---- registration and creation ---------------------------------------------------

TEST_F(RxrBlock, RegistrationInstallsCallbacksAndTheSetUpEntry) {
  kesttest::expect_registration(NUV_RXR_REG_MTHDS_F, nuv_rxr_reg_mthds, "nuv_rxr_reg_mthds", 63);
  const int64_t b = create(kTube);
  ASSERT_NE(b, 0) << err();
  auto* table = rec::pointer_word<nuv_method_t>(b, rec::kMethods);
  ASSERT_NE(table, nullptr);
  EXPECT_NE(table[NUV_SLOT_INI], reinterpret_cast<nuv_method_t>(&KESTBLK_Ini));
  EXPECT_NE(table[NUV_SLOT_INI], nullptr);
  kesttest::destroy_block(b);
}

TEST_F(RxrBlock, ModelCodeSelectsTheModelsRoutines) {
  const struct {
    int64_t code;
    const char* ini;
  } cases[] = {{54, "CSTRINI"}, {57, "TBRINI"}, {58, "BFBINI"}, {0, "PFRINI"},
               {51, "PFRINI"},  {52, "PFRINI"}, {56, "PFRINI"}, {99, "PFRINI"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    kesthost::eval_calls_clear();
    const int64_t b = create(with_model(c.code));
    ASSERT_NE(b, 0) << err();
    const auto ini = calls_of(c.ini);
    ASSERT_EQ(ini.size(), 1u);
    EXPECT_EQ(ini[0].scalars[0], 'B');
    EXPECT_EQ(ini[0].scalars[5], c.code);  // the option record it received
    // Record words the family sets and leaves.
    EXPECT_EQ(rec::word(b, rec::kModel), 0);
    EXPECT_EQ(rec::ielem(rec::word(b, rec::kOptions), 6), 0);  // file said OPTION 6 1
    EXPECT_EQ(rec::word(b, rec::kWord54), 0);
    EXPECT_EQ(std::string(&rec::celem(rec::word(b, rec::kTitle), 1), 10), "Small tube");
    kesttest::destroy_block(b);
  }
}

TEST_F(RxrBlock, NonZeroesAreTheLibrarysInItsOrder) {
  const int64_t b = create(kTube);
  ASSERT_NE(b, 0) << err();
  const int64_t nnz = rec::word(b, rec::kNumNz), nvar = rec::word(b, rec::kNumVars);
  ASSERT_GT(nnz, 0);
  // The reference pattern: equation e touches (e-1) mod nvar + 1, then
  // 7e mod nvar + 1 when different.
  std::vector<std::pair<int64_t, int64_t>> want;
  for (int64_t e = 1; static_cast<int64_t>(want.size()) < nnz; ++e) {
    const int64_t v1 = (e - 1) % nvar + 1, v2 = (7 * e) % nvar + 1;
    want.emplace_back(e, v1);
    if (v2 != v1) want.emplace_back(e, v2);
  }
  for (int64_t i = 1; i <= nnz; ++i) {
    ASSERT_EQ(rec::ielem(rec::word(b, rec::kNzEqn), i), want[i - 1].first) << i;
    ASSERT_EQ(rec::ielem(rec::word(b, rec::kNzVar), i), want[i - 1].second) << i;
  }
  // A second creation starts its own count: the same lists again.
  const int64_t b2 = create(kTube);
  ASSERT_NE(b2, 0);
  EXPECT_EQ(rec::ielem(rec::word(b2, rec::kNzEqn), 1), 1);
  EXPECT_EQ(rec::word(b2, rec::kNumNz), nnz);
  kesttest::destroy_block(b2);
  kesttest::destroy_block(b);
}

// ---- the sizing loop --------------------------------------------------------------

TEST_F(RxrBlock, WorkArrayGrowsByTheFactorOnEachStatus10) {
  kestrxr::script_sizing({{10, 0}, {10, 0}});
  const int64_t b = create(kTube);
  ASSERT_NE(b, 0) << err();
  const auto calls = kestrxr::sizing_calls();
  ASSERT_EQ(calls.size(), 3u);
  const int64_t lw0 = calls[0].lw;
  const auto lw1 = static_cast<int64_t>(1.1f * static_cast<float>(lw0));
  EXPECT_EQ(calls[1].lw, lw1);
  EXPECT_EQ(calls[2].lw, static_cast<int64_t>(1.1f * static_cast<float>(lw1)));
  kesttest::destroy_block(b);
}

TEST_F(RxrBlock, Status20GrowsAllSixListsFromTheCountAsked) {
  kestrxr::script_sizing({{20, 2000}});
  const int64_t b = create(kShortTube);
  ASSERT_NE(b, 0) << err();
  const auto calls = kestrxr::sizing_calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_LT(calls[0].nnz_in, 2000);
  // The count going in is the capacity, every list has it.
  for (const auto& c : calls)
    for (int64_t room : c.nz_room) EXPECT_EQ(room, c.nnz_in);
  EXPECT_EQ(calls[1].nnz_in, 2200);
  kesttest::destroy_block(b);
}

TEST_F(RxrBlock, GrowthIsAtLeastOneWhenTheFactorGivesNothing) {
  // A capacity asked of 1 would not grow by the factor alone.
  kestrxr::script_sizing({{20, 1}, {20, 1}});
  const int64_t b = create(kTube);
  ASSERT_NE(b, 0) << err();
  const auto calls = kestrxr::sizing_calls();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[1].nnz_in, calls[0].nnz_in + 1);
  EXPECT_EQ(calls[2].nnz_in, calls[1].nnz_in + 1);
  kesttest::destroy_block(b);
}

TEST_F(RxrBlock, SizingThatNeverSucceedsIsNotGenerated) {
  const struct {
    const char* text;
    std::vector<kestrxr::SizingAnswer> script;
    size_t calls;
  } cases[] = {
      {kTank, {{10, 0}}, 1},                               // no retry for the tank
      {kTank, {{20, 5000}}, 1},
      {kTube, {{7, 0}}, 1},                                // another status
      {kTube, std::vector<kestrxr::SizingAnswer>(120, {10, 0}), 100},  // never satisfied
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.calls);
    kestrxr::script_sizing(c.script);
    kestrxr::sizing_calls_clear();
    kesthost::unit_clear(err_unit);
    const auto live_before = kesthost::store_live_total();
    EXPECT_EQ(create(c.text), 0);
    EXPECT_EQ(kestrxr::sizing_calls().size(), c.calls);
    EXPECT_EQ(count(err(), "      RXR model \"RX1\" NOT generated. \n"), 1u) << err();
    EXPECT_NE(err().find("      +---------------------- ERROR ---------------------+"),
              std::string::npos);
    EXPECT_EQ(kesthost::store_live_total(), live_before);
  }
}

// ---- the configuration path -------------------------------------------------------

TEST_F(RxrBlock, PathSplitsAtTheLastSeparatorWithin32Characters) {
  // Paths relative to the scratch tree.
  const auto cwd = std::filesystem::current_path();
  std::filesystem::current_path(tree.root());
  tree.write("rxrcases1/T.CFG", kTube);
  tree.write("T.CFG", kTube);
  tree.write("rxrcases1/ABCDEFGHIJKLMNOPQRSTUV.CFG", kTube);
  const struct {
    std::string path;
    std::string read;  // what the reader was given: directory then name
  } cases[] = {
      {"rxrcases1\\T", "rxrcases1\\T"},  // backslash is the tenth character
      {"T", "T"},                          // no separator: all name
      {"rxrcases1/T", "rxrcases1/T"},
      // Characters from the 33rd on are not looked at.
      {"rxrcases1/ABCDEFGHIJKLMNOPQRSTUVWXYZ/x", "rxrcases1/ABCDEFGHIJKLMNOPQRSTUV"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    kesthost::call_log_clear();
    const int64_t b = create_path(c.path);
    EXPECT_NE(b, 0) << err();
    std::string read;
    for (const auto& call : kesthost::call_log())
      if (call.name == "DMX_KINCFG") read = call.args;
    EXPECT_EQ(read, c.read);
    if (b != 0) kesttest::destroy_block(b);
  }
  std::filesystem::current_path(cwd);
}

TEST_F(RxrBlock, MissingFileIsBoxedOnBothChannelsWithoutUnitSwitch) {
  const std::string path = "nowhere/ABCDEFGHIJKLMNOPQRSTUVWXYZ";  // 34 characters
  const int64_t b = create_path(path);
  EXPECT_EQ(b, 0);
  const std::string line = "      Can not find configuration file: " + path.substr(0, 32) + "\n";
  EXPECT_EQ(count(out(), line), 1u) << out();
  EXPECT_EQ(count(err(), line), 1u) << err();
  EXPECT_EQ(err().find("NOT generated"), std::string::npos);
  EXPECT_EQ(calls_of("RXR_SET_MECHID").size(), 0u);
  // A failing inquiry returns without a word.
  tree.write("T.CFG", kTube);
  kesthost::unit_clear(err_unit);
  kesthost::unit_clear(std_unit);
  kesthost::config_fail_next_inquire();
  EXPECT_EQ(create_path(tree.dir() + "T"), 0);
  EXPECT_EQ(err(), "");
  EXPECT_EQ(out(), "");
}

TEST_F(RxrBlock, ReaderAndUserModelFailuresNameTheConfiguration) {
  // A faulty statement, a refused user model: one box naming the
  // configuration, not the block; a refused check (more user groups than
  // the checker allows): the checker's box only.
  const struct {
    std::string text;
    bool user_fails;
    size_t boxes;
  } cases[] = {
      {std::string(kTube) + "FROBNICATE 1\n", false, 1},
      {kTube, true, 1},
      {std::string(kTube) + "USER 1 41\n", false, 0},
  };
  for (const auto& c : cases) {
    kesthost::unit_clear(err_unit);
    kestrxr::procuser_fail_next(c.user_fails);
    EXPECT_EQ(create(c.text, "CFGNAME"), 0);
    EXPECT_EQ(count(err(), "RXR model \"CFGNAME\" NOT generated. "), c.boxes) << err();
    EXPECT_NE(err().find("ERROR"), std::string::npos);
    EXPECT_EQ(err().find("\"RX1\""), std::string::npos);
  }
}

TEST_F(RxrBlock, LibraryNotAvailable) {
  kest::rxr::lib::set_path("/nonexistent/libkestrxr.so");
  kest::rxr::lib::reset();
  tree.write("T.CFG", kTube);
  EXPECT_EQ(create_path(tree.dir() + "T"), 0);
  EXPECT_NE(kesthost::history_text().find("!! nuv_rxr_create_cfg:\n   Reactor library not available"),
            std::string::npos)
      << kesthost::history_text();
  kest::rxr::lib::set_path(KEST_RXR_LIBRARY_PATH);
  kest::rxr::lib::reset();
}

TEST_F(RxrBlock, TypeReachesTheCreationThroughTheBridge) {
  tree.write("T.CFG", kTube);
  std::string type = "eorxr", dir = tree.dir() + "T";
  const int64_t b = KESTBLK_Create(type.data(), "RX1", dir.c_str());
  ASSERT_NE(b, 0) << err();
  EXPECT_EQ(rec::word(b, rec::kNumVars) > 0, true);
  kesttest::destroy_block(b);
}

// ---- every allocation failing ----------------------------------------------------

TEST_F(RxrBlock, EveryAllocationFailingLeavesNothing) {
  tree.write("T.CFG", kTube);
  const auto before = units();
  const int64_t k = kesttest::sweep_allocation_failures(
      [&] { return create_path(tree.dir() + "T"); }, 200, [&](int64_t) {
        EXPECT_EQ(units(), before);
      });
  EXPECT_LE(k, 200);
  EXPECT_GT(k, 10);  // the sizing arrays, the record, the pack and the ports
}

// ---- the packed configuration ----------------------------------------------------

TEST_F(RxrBlock, PackedDirectoryAndItems) {
  const int64_t b = create(kTube);
  ASSERT_NE(b, 0) << err();
  const int64_t p = rec::word(b, kest::rxr::kPackedWord);
  ASSERT_NE(p, 0);
  // Item 15 at p + 14: the reactor option record, its word 5 the code.
  EXPECT_EQ(ib0[ib0[p + 14] + 4], 51);
  EXPECT_EQ(ib0[kest::rxr::packed_item(b, 1)], 3);  // components
  // Item 57: the number of segments, then the intervals of each.
  const int64_t s = kest::rxr::packed_item(b, 57);
  EXPECT_EQ(ib0[s], 2);
  EXPECT_EQ(ib0[s + 1], 2);
  EXPECT_EQ(ib0[s + 2], 3);
  EXPECT_EQ(ib0[s + 3], 0);
  // Items 58 and 74 start the real and character areas.
  EXPECT_EQ(kesthost::store_allocation_size(kesthost::Store::Real, kest::rxr::packed_item(b, 58)) >
                0,
            true);
  EXPECT_EQ(kesthost::store_allocation_size(kesthost::Store::Char, kest::rxr::packed_item(b, 74)) >
                0,
            true);
  kesttest::destroy_block(b);
}

// ---- evaluation ------------------------------------------------------------------

// One model call with the block's counts; returns the error flag.
int64_t evaluate(int64_t block, int64_t mode, std::vector<double>* values = nullptr) {
  int64_t b = block, nv = rec::word(block, 23), ne = rec::word(block, 24),
          nz = rec::word(block, 25), ng = 0, ws = 0, flag = 0, m = mode, error = 7;
  std::vector<double> v(static_cast<size_t>(nv), 1.0), res(static_cast<size_t>(ne), 0.0),
      jac(static_cast<size_t>(nz), 0.0);
  nuv_rxr_mdl(b, nv, ne, nz, v.data(), res.data(), jac.data(), nullptr, nullptr, ng, nullptr,
              nullptr, ws, &flag, m, &error);
  EXPECT_EQ(m, mode) << "the mode goes on unchanged";
  if (values != nullptr) *values = mode == 7 ? jac : res;
  return error;
}

TEST_F(RxrBlock, EveryModeReachesTheLibraryWithTheBlocksOwnPack) {
  const int64_t tube = create(kTube);
  const int64_t tank = create(kTank);  // created after: its pack is separate
  ASSERT_NE(tube, 0);
  ASSERT_NE(tank, 0);
  for (int64_t mode : {2, 7, 5, 10, 99}) {
    SCOPED_TRACE(mode);
    kesthost::eval_calls_clear();
    EXPECT_EQ(evaluate(tube, mode), 0);
    const auto calls = calls_of("RXR_INTERFACE");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].scalars[0], mode);
    EXPECT_EQ(calls[0].scalars[4], 3);   // the tube's components
    EXPECT_EQ(calls[0].scalars[5], 51);  // the tube's model code
    EXPECT_EQ(calls[0].scalars[7], rec::word(tube, 23));       // integer work
    EXPECT_EQ(calls[0].scalars[8], 10 * rec::word(tube, 23));  // real work
    EXPECT_EQ(calls[0].arrays[4], &cb0[kest::rxr::packed_item(tube, 74)]);
  }
  std::vector<double> res, jac;
  evaluate(tube, 2, &res);
  EXPECT_EQ(res.back(), 1.0 - 0.5 * static_cast<double>(res.size()));
  evaluate(tube, 7, &jac);
  EXPECT_EQ(jac.back(), 1.0 + 0.01 * static_cast<double>(jac.size()));
  kesttest::destroy_block(tank);
  kesttest::destroy_block(tube);
}

TEST_F(RxrBlock, ErrorFlagIsTheLibrarys) {
  const int64_t b = create(kTube);
  ASSERT_NE(b, 0);
  // An error counted while extracting the names (a directory word of 1)
  // does not reach the host.
  const int64_t dir = rec::word(b, rec::kDir);
  rec::word(b, rec::kDir) = 1;
  EXPECT_EQ(evaluate(b, 2), 0);
  rec::word(b, rec::kDir) = dir;
  // A library failure: 1 after residuals and Jacobian, its own code else.
  const struct {
    int64_t mode, error;
  } cases[] = {{2, 1}, {7, 1}, {5, 2}};
  for (const auto& c : cases) {
    kesthost::eval_fail_next();
    EXPECT_EQ(evaluate(b, c.mode), c.error) << c.mode;
  }
  // Work space refused: the line, flag 1, no library call, nothing kept.
  for (int64_t nth : {1, 2}) {
    kesthost::eval_calls_clear();
    testing::internal::CaptureStdout();
    kesthost::store_fail_nth(nth);
    EXPECT_EQ(evaluate(b, 2), 1);
    kesthost::store_fail_nth(0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Error in allocating work space for evaluation\n");
    EXPECT_EQ(calls_of("RXR_INTERFACE").size(), 0u);
  }
  kesttest::destroy_block(b);
}

// ---- a library that sizes nothing, or lists no non-zeroes ---------------------------

// A library that finds nothing to size (sizing count s = 0) makes every
// first length of the table 0: each work array starts at one entry instead,
// and a library that asks for a longer work array gets one entry more each
// time, where the factor alone would keep it at one.
TEST_F(RxrBlock, SizingCountZeroStartsEachWorkArrayAtOneEntry) {
  kestrxr::index_finds_nothing();
  kestrxr::script_sizing({{10, 0}, {10, 0}});
  const int64_t b = create(kShortTube);
  const auto calls = kestrxr::sizing_calls();
  ASSERT_EQ(calls.size(), 3u);
  for (size_t k = 0; k < calls.size(); ++k) {
    EXPECT_EQ(calls[k].lw, static_cast<int64_t>(k) + 1) << k;
    EXPECT_EQ(calls[k].nnz_in, 1) << k;
    for (int64_t room : calls[k].nz_room) EXPECT_EQ(room, 1) << k;
  }
  // The sizing itself succeeds; the library sized an empty block, which
  // the naming finds short of its equations and which has no port to make:
  // no block is returned and nothing is kept (the fixture counts the store).
  EXPECT_EQ(err().find("NOT generated"), std::string::npos) << err();
  EXPECT_NE(err().find("Number of total equations"), std::string::npos) << err();
  EXPECT_EQ(b, 0);
  if (b != 0) kesttest::destroy_block(b);
}

// A library that lists no non-zeroes: a block without any, which the host
// places, initialises and evaluates like any other.
TEST_F(RxrBlock, NoNonZeroesGiveABlockWithoutAny) {
  kestrxr::size_without_nonzeroes();
  kesthost::nz_log_clear();
  const int64_t b = create(kTube);
  ASSERT_NE(b, 0) << err();
  EXPECT_EQ(rec::word(b, rec::kNumNz), 0);
  EXPECT_TRUE(kesthost::nz_log().empty()) << "no non-zero declared";
  EXPECT_GT(rec::word(b, rec::kNumEqns), 0);
  EXPECT_EQ(err().find("Number of total"), std::string::npos) << err();
  for (int64_t mode : {2, 7, 5}) {
    kesthost::eval_calls_clear();
    EXPECT_EQ(evaluate(b, mode), 0) << mode;
    const auto calls = calls_of("RXR_INTERFACE");
    ASSERT_EQ(calls.size(), 1u) << mode;
    EXPECT_EQ(calls[0].scalars[0], mode);
  }
  kesthost::Flowsheet fs;
  fs.add(b);
  ASSERT_EQ(fs.place(), 0) << kesthost::history_text();
  EXPECT_EQ(fs.request(kesthost::Step::Initialize, b), 0);
  EXPECT_EQ(calls_of("PFRINI").size(), 1u);
  EXPECT_EQ(fs.request(kesthost::Step::Res, b), 0);
  EXPECT_EQ(fs.request(kesthost::Step::Jac, b), 0);
  fs.destroy_blocks();
}

// ---- initial values ----------------------------------------------------------------

TEST_F(RxrBlock, SetUpGivesTheCreationsValuesAndInitTheLibrarys) {
  const int64_t a = create(kTube), b = create(kTank);
  ASSERT_NE(a, 0);
  ASSERT_NE(b, 0);
  kesthost::Flowsheet fs;
  fs.add(a);
  fs.add(b);
  fs.preset_values(-5.0);
  ASSERT_EQ(fs.place(), 0);
  auto host_values = [&](int64_t blk) {
    const double* v = nuvvarlst_vec_value(fs.variables());
    const int64_t first = rec::word32(blk, 0), n = rec::word(blk, 23);
    return std::vector<double>(v + first - 1, v + first - 1 + n);
  };
  for (int64_t blk : {a, b}) {
    const auto v = host_values(blk);
    for (size_t k = 0; k < v.size(); ++k) ASSERT_EQ(v[k], 101.0 + static_cast<double>(k)) << k;
  }
  // Initialising the tube: its own values only, from its own routine.
  kesthost::eval_calls_clear();
  EXPECT_EQ(fs.request(kesthost::Step::Initialize, a), 0);
  const auto ini = calls_of("PFRINI");
  ASSERT_EQ(ini.size(), 1u);
  EXPECT_EQ(ini[0].scalars[0], 'R');
  EXPECT_EQ(ini[0].scalars[3], 2);  // segments: item 57
  EXPECT_EQ(ini[0].scalars[4], 3);  // components: item 1
  const auto va = host_values(a), vb = host_values(b);
  for (size_t k = 0; k < va.size(); ++k) ASSERT_EQ(va[k], 201.0 + static_cast<double>(k));
  for (size_t k = 0; k < vb.size(); ++k) ASSERT_EQ(vb[k], 101.0 + static_cast<double>(k));
  // The tank selects its own routine.
  EXPECT_EQ(fs.request(kesthost::Step::Initialize, b), 0);
  EXPECT_EQ(calls_of("CSTRINI").size(), 1u);
  // The host in another unit set: the library's values are its own and go
  // in unconverted, and the host's units are left as they were.
  {
    kesttest::EnglishUnits english;
    const auto before = units();
    fs.preset_values(-5.0);
    EXPECT_EQ(fs.request(kesthost::Step::Initialize, a), 0);
    EXPECT_EQ(units(), before);
    const auto again = host_values(a);
    for (size_t k = 0; k < again.size(); ++k) ASSERT_EQ(again[k], 201.0 + static_cast<double>(k));
  }
  // A failing library initialisation reaches the host.
  kesthost::eval_fail_next();
  EXPECT_EQ(fs.request(kesthost::Step::Initialize, a), 1);
  fs.destroy_blocks();
}

TEST_F(RxrBlock, InitWithoutValueBaseOrWorkSpace) {
  const int64_t b = create(kTube);
  ASSERT_NE(b, 0);
  int64_t blk = b, mode = 0, error = 0;
  // Word 43 = 0: flag 1, nothing allocated, no library call.
  const int64_t init = rec::word(b, rec::kInit);
  rec::word(b, rec::kInit) = 0;
  kesthost::eval_calls_clear();
  kesthost::store_fail_nth(1);  // would trip an allocation
  nuv_rxr_init(blk, mode, error);
  kesthost::store_fail_nth(0);
  EXPECT_EQ(error, 1);
  EXPECT_EQ(kesthost::eval_calls().size(), 0u);
  rec::word(b, rec::kInit) = init;
  for (int64_t nth : {1, 2}) {
    error = 0;
    testing::internal::CaptureStdout();
    kesthost::store_fail_nth(nth);
    nuv_rxr_init(blk, mode, error);
    kesthost::store_fail_nth(0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Error in allocating work space for initialization\n");
    EXPECT_EQ(error, 1);
    EXPECT_EQ(kesthost::eval_calls().size(), 0u);
  }
  kesttest::destroy_block(b);
}

// ---- release -----------------------------------------------------------------------

TEST_F(RxrBlock, DestroyWithoutPackReleasesTheRecordOnly) {
  const int64_t b = create(kTube);
  ASSERT_NE(b, 0);
  // The pack released by hand: destroy must not touch it again.
  NUV_DFREE(kest::rxr::packed_item(b, 58));
  NUV_CFREE(kest::rxr::packed_item(b, 74));
  NUV_IFREE(rec::word(b, kest::rxr::kPackedWord));
  rec::word(b, kest::rxr::kPackedWord) = 0;
  const int64_t blocks = kesthost::blocks_live();
  int64_t blk = b;
  nuv_rxr_destroy(blk);
  EXPECT_EQ(kesthost::blocks_live(), blocks - 1);
  int64_t none = 0;
  nuv_rxr_destroy(none);
}

}  // namespace
