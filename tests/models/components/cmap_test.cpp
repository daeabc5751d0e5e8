// The component mapper: its exported checks and network, the reader, the
// structure against the host's sizing, creation failures and the starting
// values.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "host/kesthost_test.h"
#include "host/wikest.h"
#include "kestlink/kestblk.h"
#include "kestlink/record.h"
#include "models/components/cmap.h"
#include "models/components/cmap_export.h"
#include "support/allocation_sweep.h"
#include "support/block_vars.h"
#include "support/cmap_args.h"
#include "support/destroy_block.h"
#include "support/english_units.h"
#include "support/file_block.h"
#include "support/host_fixture.h"
#include "support/temp_tree.h"

namespace {

namespace rec = kest::rec;
using kesttest::CmapSpec;

class Cmap : public kest::test::HostTest {
 protected:
  void SetUp() override {
    // The built-in chemistry's own data lives from its first use on.
    kesthost::chemistry_builtin();
    HostTest::SetUp();
    kesthost::config_err_clear();
    kesthost::eval_calls_clear();
  }
  // Every failure switch a test may set is turned off here, so an injected failure cannot carry
  // into the next test even when an assertion ends a test early.
  void TearDown() override {
    kesthost::cmap_nmz_offset(0);
    kesthost::store_fail_nth(0);
    kesthost::eval_fail_next(false);
    HostTest::TearDown();
  }
  // Writes the text as a model file in the temporary tree and creates a block from it, giving the
  // block handle or 0.
  int64_t file(const std::string& text) {
    return kesttest::create_from_file(tree_, "eocmap", "MAP", text);
  }
  static std::string err() { return kesthost::config_err_text(); }
  kesttest::TempTree tree_;
};

// A blank model name, passed with its length 32 to every exported routine.
const std::string kModel(32, ' ');

// ---- option check, network and atoms ----------------------------------------

TEST_F(Cmap, OptionCheckAddsTheSectionsEachCalcNeeds) {
  // Each case sets one option word (counted from 1), with word 1 at 2. After the check, exactly
  // the listed words among 2 to 9 are on. Word 8, for example, also turns on 2, 3, 4, 5 and 6,
  // while word 4 turns on nothing else.
  struct Case {
    int word;
    std::vector<int> on;  // words 2-9 on afterwards
  } cases[] = {{8, {2, 3, 4, 5, 6, 8}}, {9, {2, 3, 9}}, {7, {2, 3, 7}}, {6, {2, 3, 6}},
               {5, {2, 5}},             {4, {4}},        {3, {2, 3}}};
  for (const Case& c : cases) {
    std::vector<int64_t> m(16, 0);
    m[0] = 2;
    m[c.word - 1] = 1;
    // Both counters start at 0 so that any error the check reports is visible in errors.
    int64_t use = 0, errors = 0;
    NUV_CMAPOPT_CHK(kModel.data(), 3, 3, 0, m.data(), use, errors, 32);
    for (int w = 2; w <= 9; ++w) {
      const bool want = std::find(c.on.begin(), c.on.end(), w) != c.on.end();
      EXPECT_EQ(m[static_cast<std::size_t>(w - 1)], want ? 1 : 0) << c.word << " word " << w;
    }
    EXPECT_EQ(errors, 0);
  }
}

TEST_F(Cmap, ReorderRefusesUnequalListsAndMappingStatements) {
  // All sixteen words are 1, and the lists are 3 inlets against 2 outlets with one mapping
  // statement. The check gives two errors, clears words 2 to 10 and keeps word 11.
  std::vector<int64_t> m(16, 1);
  m[10] = 7;
  int64_t use = 0, errors = 0;
  NUV_CMAPOPT_CHK(kModel.data(), 3, 2, 1, m.data(), use, errors, 32);
  EXPECT_EQ(errors, 2);
  EXPECT_EQ(use, 1);
  for (int w = 2; w <= 10; ++w) EXPECT_EQ(m[static_cast<std::size_t>(w - 1)], 0);
  EXPECT_EQ(m[10], 7);
  const std::string e = err();
  EXPECT_NE(e.find("   NCIN =   3 NCOUT =   2."), std::string::npos) << e;
  EXPECT_NE(e.find("NOT allow component mapping specifications."), std::string::npos);
}

// What one call of NUV_CMAP_SPARSENET writes: per-inlet and per-outlet pointer lists into the slot
// arrays, the partner held in each slot, and which inlets are split.
struct Net {
  std::vector<int64_t> in_ptr, in_out, split, out_ptr, out_in, out_split;
  int64_t errors = 0;
};

// Both pointer arrays start at 1 and the other arrays at 0, except split, which starts at -1 so an
// entry left unwritten shows. slots is the capacity of the three slot arrays. With mode -1, pin
// and pout are read as component ids found in ids_in and ids_out instead of as list positions.
Net network(int64_t ncin, int64_t ncout, std::vector<int64_t> pin, std::vector<int64_t> pout,
            int64_t slots, int64_t mode = 0, std::vector<int64_t> ids_in = {},
            std::vector<int64_t> ids_out = {}) {
  Net n;
  n.in_ptr.assign(static_cast<std::size_t>(ncin + 1), 0);
  n.out_ptr.assign(static_cast<std::size_t>(ncout + 1), 0);
  n.in_ptr[0] = n.out_ptr[0] = 1;
  n.split.assign(static_cast<std::size_t>(ncin), -1);
  for (auto* v : {&n.in_out, &n.out_in, &n.out_split}) v->assign(static_cast<std::size_t>(slots), 0);
  int64_t unit = 0;
  ids_in.resize(static_cast<std::size_t>(ncin), 0);
  ids_out.resize(static_cast<std::size_t>(ncout), 0);
  NUV_CMAP_SPARSENET(kModel.data(), 1, slots, ncin, ncout, ids_in.data(), ids_out.data(),
                     static_cast<int64_t>(pin.size()), pin.data(), n.in_ptr.data(),
                     n.in_out.data(), n.split.data(), pout.data(), n.out_ptr.data(),
                     n.out_in.data(), n.out_split.data(), mode, unit, n.errors, 32);
  return n;
}

TEST_F(Cmap, NetworkOfTheWorkedPairs) {
  // The pairs are (1,2), (1,3) and (2,1). Inlet 1 owns slots 1 and 2 and inlet 2 owns slot 3,
  // giving in_ptr 1, 3, 4. Only inlet 1 feeds two outlets, so only it is split. out_split numbers
  // outlets 2 and 3 as its shares 1 and 2, while outlet 1, fed by unsplit inlet 2, gets 0.
  const Net n = network(2, 3, {1, 1, 2}, {2, 3, 1}, 3);
  EXPECT_EQ(n.errors, 0);
  EXPECT_EQ(n.in_ptr, (std::vector<int64_t>{1, 3, 4}));
  EXPECT_EQ(n.in_out, (std::vector<int64_t>{2, 3, 1}));
  EXPECT_EQ(n.split, (std::vector<int64_t>{1, 0}));
  EXPECT_EQ(n.out_ptr, (std::vector<int64_t>{1, 2, 3, 4}));
  EXPECT_EQ(n.out_in, (std::vector<int64_t>{2, 1, 1}));
  EXPECT_EQ(n.out_split, (std::vector<int64_t>{0, 1, 2}));
  // A pair stated twice splits its inlet.
  const Net twice = network(1, 1, {1, 1}, {1, 1}, 2);
  EXPECT_EQ(twice.split[0], 1);
  EXPECT_EQ(twice.out_split, (std::vector<int64_t>{1, 1}));
}

TEST_F(Cmap, BadPairsAndOverflowBuildNoNetwork) {
  // Positions out of range, and a component number not in the list (id mode).
  for (const Net& n : {network(2, 2, {1, 3}, {1, 1}, 4), network(2, 2, {0, 1}, {1, 5}, 4),
                       network(2, 2, {11, 12}, {21, 99}, 4, -1, {11, 12}, {21, 22})}) {
    EXPECT_GE(n.errors, 1);
    EXPECT_EQ(n.in_ptr[1], 0);  // nothing written
  }
  EXPECT_NE(err().find("  Invalid component mapping pair"), std::string::npos);
  // In id mode, 11 to 22 and 12 to 21 become positions: inlet 1 to outlet 2 and inlet 2 to outlet
  // 1.
  const Net ids = network(2, 2, {11, 12}, {22, 21}, 2, -1, {11, 12}, {21, 22});
  EXPECT_EQ(ids.errors, 0);
  EXPECT_EQ(ids.in_out, (std::vector<int64_t>{2, 1}));
  // Three pairs in two slots overflow: the call gives one error and the MAX_MAPSLOT message.
  const Net over = network(2, 2, {1, 2, 2}, {1, 1, 2}, 2);
  EXPECT_EQ(over.errors, 1);
  EXPECT_NE(err().find("MAX_MAPSLOT in SARQ_CMAP."), std::string::npos);
}

TEST_F(Cmap, AtomsAreInheritedFromTheMembers) {
  // Outlet 1 has C and H of its own; outlet 2 none, fed by inlets with O
  // and with S.
  const std::vector<double> in = {0, 0, 1, 0, 0, /**/ 0, 0, 0, 0, 2};
  const std::vector<double> out = {1, 4, 0, 0, 0, /**/ 0, 0, 0, 0, 0};
  // Outlet 1 owns no members (pointers 1 to 1), and outlet 2 owns inlets 1 and 2.
  const std::vector<int64_t> ptr = {1, 1, 3}, ins = {1, 2};
  std::vector<int64_t> m(16, 0);
  m[6] = 1;
  std::string flags(12, '?'), summary(6, '?');
  NUV_CMAP_ATOMCHK(kModel.data(), m.data(), 2, in.data(), out.data(), ptr.data(), ins.data(),
                   flags.data(), summary.data(), 32, 6, 6);
  // Each outlet gets five flag characters and a count. Outlet 1 keeps its own two atoms, and
  // outlet 2 inherits columns 3 and 5. The summary is their union of four atoms, and word 7 of the
  // option array ends up holding that count.
  EXPECT_EQ(flags.substr(0, 5), "**   ");
  EXPECT_EQ(flags[5], 2);
  EXPECT_EQ(flags.substr(6, 5), "  * *");
  EXPECT_EQ(flags[11], 2);
  EXPECT_EQ(summary.substr(0, 5), "*** *");
  EXPECT_EQ(summary[5], 4);
  EXPECT_EQ(m[6], 4);
  // No outlet components: no atoms at all.
  NUV_CMAP_ATOMCHK(kModel.data(), m.data(), 0, in.data(), out.data(), ptr.data(), ins.data(),
                   flags.data(), summary.data(), 32, 6, 6);
  EXPECT_EQ(m[6], 0);
  EXPECT_EQ(summary[5], 0);
}

// ---- sizing against the builder ---------------------------------------------

CmapSpec base() {
  // Four inlets and three outlets, with one stated pair sending ETHANE to METHANE; the other
  // inlets have outlets of the same name.
  CmapSpec s;
  s.in = {"METHANE", "ETHANE", "PROPANE", "NBUTANE"};
  s.out = {"METHANE", "PROPANE", "NBUTANE"};
  s.pairs = {{"ETHANE", "METHANE"}};
  return s;
}

// Each spec goes through the host-side sizing and then the builder. A creation that succeeds
// without printing a Sparsity message means the two agreed on the non-zero count for that mix of
// options.
TEST_F(Cmap, SizingAndBuilderAgree) {
  struct Case {
    const char* what;
    CmapSpec spec;
  };
  std::vector<Case> cases;
  cases.push_back({"default", base()});
  {
    CmapSpec s;
    s.in = {"PROPANE", "NBUTANE", "NPENTANE"};
    s.out = {"NPENTANE", "PROPANE", "NBUTANE"};
    s.map[0] = 1;
    cases.push_back({"reorder", s});
  }
  {
    CmapSpec s = base();
    s.pairs.push_back({"ETHANE", "PROPANE"});
    s.pairs.push_back({"NBUTANE", "PROPANE"});
    cases.push_back({"split inlets", s});
  }
  // Each calculation word from 2 to 9, each with and without word 10, on a base that already
  // splits ETHANE.
  for (int w : {2, 3, 4, 5, 6, 7, 8, 9})
    for (int with10 : {0, 1}) {
      CmapSpec s = base();
      s.pairs.push_back({"ETHANE", "PROPANE"});
      s.map[static_cast<std::size_t>(w - 1)] = 1;
      s.map[9] = with10;
      cases.push_back({"calc", s});
    }
  {
    // An unmarked lump between marked ones.
    CmapSpec s;
    s.in = {"METHANE", "N2", "HELIUM", "PROPANE"};
    s.out = {"METHANE", "HELIUM", "PROPANE"};
    s.pairs = {{"N2", "HELIUM"}};
    s.map[6] = 1;
    s.map[9] = 1;
    cases.push_back({"unmarked lump", s});
  }
  {
    CmapSpec s;
    s.in = {"METHANE"};
    s.default_mapping = false;
    s.map[1] = s.map[6] = 1;
    cases.push_back({"no outlet components", s});
  }
  {
    CmapSpec s = base();
    s.nknots = 3;
    cases.push_back({"knots", s});
  }
  {
    CmapSpec s = base();
    s.yield_type = {1, 2, 3};
    cases.push_back({"yields", s});
  }
  for (std::size_t feeds : {1u, 3u}) {
    CmapSpec s = base();
    // One and three feeds, each carrying the full inlet list.
    s.mixer.assign(feeds, s.in);
    cases.push_back({"mixer", s});
  }
  for (int w : {11, 12, 30}) {
    CmapSpec s = base();
    s.options[static_cast<std::size_t>(w - 1)] = w == 11 ? 2 : 1;
    cases.push_back({"option word", s});
  }
  {
    CmapSpec s = base();
    s.options[10] = 2;
    s.options[11] = 1;
    cases.push_back({"heat in and out", s});
  }
  {
    // No components at all: the flash has no outlet rows to complete.
    CmapSpec s;
    s.phase = 0;
    cases.push_back({"no components", s});
  }
  for (int64_t phase : {1, -1, 0, -2}) {
    CmapSpec s = base();
    s.phase = phase;
    cases.push_back({"phase", s});
  }
  {
    CmapSpec s;
    s.in = {"METHANE", "WATER", "PROPANE"};
    s.out = {"METHANE", "WATER", "PROPANE"};
    s.phase = 0;
    s.free_water = 2;
    cases.push_back({"free water", s});
  }
  {
    CmapSpec s = base();
    s.options[30] = 1;
    s.n_out_names = 2;
    s.phase = 0;
    s.out_stream_names = {"VAP", "LIQ"};
    cases.push_back({"two outlet names", s});
  }
  for (const Case& c : cases) {
    const kesttest::CmapArgs a = kesttest::cmap_args(c.spec);
    ASSERT_EQ(a.errors, 0) << c.what;
    const int64_t b = a.create();
    EXPECT_NE(b, 0) << c.what << "\n" << err();
    EXPECT_EQ(err().find("Sparsity"), std::string::npos) << c.what;
    // The block is destroyed only when it was created. The error text is cleared so that each
    // case's Sparsity check sees only its own messages.
    if (b != 0) kesttest::destroy_block(b);
    kesthost::config_err_clear();
  }
}

TEST_F(Cmap, OneNonZeroShortFailsTheCreation) {
  // Shifts the expected non-zero count down by one, so the sizing and the builder disagree.
  kesthost::cmap_nmz_offset(-1);
  const int64_t b = kesttest::cmap_args(base()).create();
  EXPECT_EQ(b, 0);
  EXPECT_NE(err().find("  Sparsity generated does not match the calculated  "), std::string::npos)
      << err();
}

// ---- the structure ------------------------------------------------------------

TEST_F(Cmap, PortsLettersAndSplitFractions) {
  // ETHANE is split three ways: its stated pair to METHANE first, then PROPANE and NBUTANE in the
  // order pushed.
  CmapSpec s = base();
  s.pairs.push_back({"ETHANE", "PROPANE"});
  s.pairs.push_back({"ETHANE", "NBUTANE"});
  const int64_t b = kesttest::cmap_args(s).create();
  ASSERT_NE(b, 0) << err();
  // BlockVars gives names by 1-based position, hence the -1 when indexing the port and letter
  // arrays.
  std::vector<double> values(static_cast<std::size_t>(rec::word(b, rec::kNumVars)), 0.0);
  const kesttest::BlockVars v(b, values.data());
  const int64_t* ports = rec::iarray(b, 50);
  const char* spec = rec::carray(b, 48);
  const int64_t moles = v.pos("Inlet_MOLES");
  ASSERT_NE(moles, 0);
  EXPECT_EQ(ports[moles - 1], 101);
  EXPECT_EQ(spec[moles - 1], 'N');
  EXPECT_EQ(ports[v.pos("Outlet_MOLES") - 1], -102);
  EXPECT_EQ(ports[v.pos("Outlet_MASS") - 1], 0);
  EXPECT_EQ(ports[v.pos("Heat loss") - 1], 12);
  // The three split fractions are consecutive variables, named in pair order.
  const int64_t wf = v.pos("WF C2H6 to CH4");
  ASSERT_NE(wf, 0);
  EXPECT_EQ(v.name(wf + 1), "WF C2H6 to C3H8");
  EXPECT_EQ(v.name(wf + 2), "WF C2H6 to NC4");
  EXPECT_EQ(std::string(spec + wf - 1, 3), "NNB");
  kesttest::destroy_block(b);
}

// The whole lists of a REORDER block of two components: the inlet stream
// (port 101, all fixed), then the outlet stream with its MASS (no port) and
// the rest at -102; the names, port codes, physical types and letters.
TEST_F(Cmap, ReorderWholeLists) {
  CmapSpec s;
  s.in = {"PROPANE", "NBUTANE"};
  s.out = {"NBUTANE", "PROPANE"};
  s.map[0] = 1;
  const int64_t b = kesttest::cmap_args(s).create();
  ASSERT_NE(b, 0) << err();
  std::vector<double> values(static_cast<std::size_t>(rec::word(b, rec::kNumVars)), 0.0);
  const kesttest::BlockVars v(b, values.data());
  const std::vector<std::string> names = {
      "Inlet_MOLES",  "Inlet_TEMP",   "Inlet_PRES",   "Inlet_ENTH",   "Inlet_MVOL",
      "Inlet_C3H8",   "Inlet_NC4",    "Outlet_MASS",  "Outlet_MOLES", "Outlet_TEMP",
      "Outlet_PRES",  "Outlet_ENTH",  "Outlet_MVOL",  "Outlet_NC4",   "Outlet_C3H8"};
  const std::vector<int64_t> ports = {101,  101,  101,  101,  101,  101,  101, 0,
                                      -102, -102, -102, -102, -102, -102, -102};
  const std::vector<int64_t> types = {11, 22, 20, 39, 43, 85, 85, 10, 11, 22, 20, 39, 43, 85, 85};
  // Fifteen variables: the inlet's five stream values and two components, then the outlet's mass,
  // five stream values and two components in outlet order.
  ASSERT_EQ(v.count(), static_cast<int64_t>(names.size()));
  std::vector<std::string> got_names;
  for (int64_t k = 1; k <= v.count(); ++k) got_names.push_back(v.name(k));
  EXPECT_EQ(got_names, names);
  const int64_t* p = rec::iarray(b, rec::kPort);
  const int64_t* t = rec::iarray(b, rec::kPhysType);
  EXPECT_EQ(std::vector<int64_t>(p, p + v.count()), ports);
  EXPECT_EQ(std::vector<int64_t>(t, t + v.count()), types);
  EXPECT_EQ(std::string(rec::carray(b, rec::kSpec), 15), "NNNNNNNBBBBBBBB");
  kesttest::destroy_block(b);
}

// ---- the reader -------------------------------------------------------------

TEST_F(Cmap, DefaultMappingOfReorderedLists) {
  // With no mapping statements, each outlet takes the inlet of the same name.
  const int64_t b = file(
      "MODEL TYPE = CMAP\n"
      "INLET STREAM COMPONENTS = METHANE ETHANE PROPANE\n"
      "OUTLET STREAM COMPONENTS = PROPANE METHANE ETHANE\n"
      "OUTLET PHASE = VAPOR\n");
  ASSERT_NE(b, 0) << err();
  const int64_t* out_in = rec::iarray(b, kest::cmap::kOutMapIn);
  // Outlets PROPANE, METHANE and ETHANE find inlet positions 3, 1 and 2.
  EXPECT_EQ((std::vector<int64_t>{out_in[0], out_in[1], out_in[2]}), (std::vector<int64_t>{3, 1, 2}));
  EXPECT_EQ(rec::word(b, rec::kModel), 21);
  kesttest::destroy_block(b);
}

TEST_F(Cmap, ReaderBoxes) {
  const std::string head =
      "MODEL TYPE = CMAP\nINLET STREAM COMPONENTS = METHANE ETHANE\n"
      "OUTLET STREAM COMPONENTS = METHANE ETHANE\n";
  // Each text has one fault, so creation gives 0 and the error text must contain the expected
  // line. In the MIXER case, dropping the first 18 characters removes the line MODEL TYPE = CMAP
  // with its newline, so MIXER is the only type stated.
  struct Case {
    std::string text, expect;
  } cases[] = {
      {"MODEL TYPE = MIXER\n" + head.substr(18), "  The model type is specified as MIXER\n"},
      {head + "MAPPING MODE = X\n", "Valid options: REORDER, LOW TO HIGH, HIGH TO LOW."},
      {head + "USE DEFAULT MAPPING = MAYBE\n", "  Valid options: YES, NO\n"},
      {head + "INLET COMP METHANE ETHANE\n", "  in component mapping specification."},
      {head + "INLET COMP = ETHANE\n", "  in component mapping specification."},
      {head + "INLET COMP XYZ = ETHANE\n", "  Invalid component name \"XYZ\"\n"},
      {head + "NUMBER OF KNOTS = -1\n", "  Valid options are >= 0 \n"},
      {head + "NUMBER OF KNOTS = 1000\n", "  Valid options are 0 to 999.\n"},
      {head + "NUMBER OF KNOTS = 2\nKNOTS = 1.0\n", "  Number of KNOTS entries =      1"},
      {head + "NUMBER OF KNOTS = 3\nKNOT TEMPS = 100 300 200\n",
       "  Knot temperatures must be entered in increasing "},
      {head + "NUMBER OF KNOTS = 1\nKNOT TEMPS (PSIA) = 100\n",
       "  Invalid temperature units on line"},
      {head + "SKEW TEMPS = 100\n", "  with the number of components =      2 declaration."},
      {"MODEL TYPE = CMAP\nNO RELATIVE FACTORS COMPONENTS = METHANE\n",
       "  appear after the OUTLET STREAM COMPONENT statement."},
      {head + "NO RELATIVE FACTORS COMPONENTS = PROPANE\n", "  in the OUTLET component list."},
      {"MODEL TYPE = CMAP\nINLET STREAM COMPONENTS = METHANE ETHANE\n"
       "OUTLET STREAM COMPONENTS = METHANE\nUSE DEFAULT MAPPING = NO\n",
       "  does not have an outlet component mapping."},
      {head + "FREE WATER PHASE = MAYBE\n", "  Valid options are YES or NO."},
      {head + "INLET COMP METHANE = ETHANE ETHANE\n", "  as components  1 and  2."},
      {head + "OUTLET PHASE = NONSENSE\n", "  Check the SARQ manual for valid options."},
  };
  for (const Case& c : cases) {
    kesthost::config_err_clear();
    const int64_t b = file(c.text);
    EXPECT_EQ(b, 0) << c.text;
    // A newline is appended so that an expected line ending in one also matches at the very end of
    // the text.
    EXPECT_NE((err() + "\n").find(c.expect), std::string::npos) << c.text << "\n" << err();
    if (b != 0) kesttest::destroy_block(b);
  }
}

TEST_F(Cmap, InletCompWithTheSameComponentInBothLists) {
  // INLET COMP A = B C with A also an outlet: A is split over three lumps.
  const int64_t b = file(
      "MODEL TYPE = CMAP\nINLET STREAM COMPONENTS = METHANE ETHANE\n"
      "OUTLET STREAM COMPONENTS = METHANE ETHANE PROPANE\n"
      "INLET COMP METHANE = ETHANE PROPANE\nOUTLET PHASE = VAPOR\n");
  ASSERT_NE(b, 0) << err();
  const int64_t* ptr = rec::iarray(b, kest::cmap::kInMapPtr);
  // METHANE is both an inlet and an outlet, so with its two statement targets it feeds three
  // outlets, and word 11 of the mapping options holds 3.
  EXPECT_EQ(ptr[1] - ptr[0], 3);
  EXPECT_EQ(rec::iarray(b, kest::cmap::kMapOpts)[10], 3);
  kesttest::destroy_block(b);
}

// Mapping statements name components; the network holds positions in each
// list: the same statements over outlet lists in two orders.
TEST_F(Cmap, MappingStatementsTakeListPositions) {
  // With outlets METHANE, ETHANE, the swap gives inlet 1 outlet position 2 and inlet 2 position 1.
  // Reversing the outlet list gives 1, 2, and OUTLET COMP statements build the same network as the
  // matching INLET COMP ones.
  struct Case {
    const char *outlet, *statements;
    std::vector<int64_t> in_out;
  } cases[] = {
      {"METHANE ETHANE", "INLET COMP METHANE = ETHANE\nINLET COMP ETHANE = METHANE\n", {2, 1}},
      {"ETHANE METHANE", "INLET COMP METHANE = ETHANE\nINLET COMP ETHANE = METHANE\n", {1, 2}},
      {"ETHANE METHANE", "OUTLET COMP ETHANE = METHANE\nOUTLET COMP METHANE = ETHANE\n", {1, 2}},
  };
  for (const Case& c : cases) {
    const int64_t b = file(std::string("MODEL TYPE = CMAP\nINLET STREAM COMPONENTS = METHANE ETHANE\n") +
                           "OUTLET STREAM COMPONENTS = " + c.outlet + "\nUSE DEFAULT MAPPING = NO\n" +
                           c.statements + "OUTLET PHASE = VAPOR\n");
    ASSERT_NE(b, 0) << err();
    const int64_t* out = rec::iarray(b, kest::cmap::kInMapOut);
    EXPECT_EQ((std::vector<int64_t>{out[0], out[1]}), c.in_out) << c.outlet << c.statements;
    kesttest::destroy_block(b);
  }
}

// Knot lists a file does not give take their defaults (knots 1.0, knot
// temperatures 100 F apart, skew temperatures the outlet boiling points);
// given ones are kept, converted to F from the unit they are given in, and
// the starting values carry them.
TEST_F(Cmap, KnotDefaults) {
  const std::string head =
      "MODEL TYPE = CMAP\nINLET STREAM COMPONENTS = PROPANE NBUTANE\n"
      "OUTLET STREAM COMPONENTS = PROPANE NBUTANE\nNUMBER OF KNOTS = 3\nOUTLET PHASE = VAPOR\n";
  struct Case {
    const char* what;
    std::string lists;
    std::vector<double> knots, temps, skew;  // skew empty: the boiling points
  };
  // Conversions to F: 10 C is 50, 65.5 C is 149.9 and 121 C is 249.8; 233.15 K is -40 and 272 K is
  // 29.93.
  const Case cases[] = {
      {"defaults", "", {1, 1, 1}, {100, 200, 300}, {}},
      {"given in F", "KNOTS = 0.5 1 2\nKNOT TEMPS = 50 150 250\nSKEW TEMPS = -40 30\n",
       {0.5, 1, 2}, {50, 150, 250}, {-40, 30}},
      {"given in C and K",
       "KNOTS = 0.5 1 2\nKNOT TEMPS (C) = 10 65.5 121\nSKEW TEMPS (K) = 233.15 272\n",
       {0.5, 1, 2}, {50, 149.9, 249.8}, {-40, 29.93}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int64_t b = file(head + c.lists);
    ASSERT_NE(b, 0) << err();
    const double* knots = rec::darray(b, kest::cmap::kKnots);
    const double* temps = rec::darray(b, kest::cmap::kKnotTemps);
    const double* skew = rec::darray(b, kest::cmap::kSkewTemps);
    const double* nbp = rec::darray(b, kest::cmap::kOutNbp);
    // Without SKEW TEMPS, the expected values are the block's own outlet boiling points.
    const std::vector<double> want_skew =
        c.skew.empty() ? std::vector<double>{nbp[0], nbp[1]} : c.skew;
    for (int q = 0; q < 3; ++q) {
      EXPECT_EQ(knots[q], c.knots[static_cast<std::size_t>(q)]);
      EXPECT_NEAR(temps[q], c.temps[static_cast<std::size_t>(q)], 1e-9);
    }
    for (int j = 0; j < 2; ++j) EXPECT_NEAR(skew[j], want_skew[static_cast<std::size_t>(j)], 1e-9);
    EXPECT_LT(nbp[0], 0.0);  // propane boils below 0 F
    int64_t blk = b;
    // The inlet values go into the block's initial-value array, and the starting values that
    // nuv_cmap_init writes are read back from that array by name.
    kesttest::BlockVars v(b, rec::darray(b, rec::kInit));
    v["Inlet_MOLES"] = 1.0;
    v["Inlet_TEMP"] = 100.0;
    v["Inlet_PRES"] = 100.0;
    v["Inlet_C3H8"] = 1.0;
    int64_t mode = 0, status = -1;
    nuv_cmap_init(blk, mode, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(v["KNOT 2"], c.knots[1]);
    EXPECT_NEAR(v["KNOT TEMP 3"], c.temps[2], 1e-9);
    EXPECT_NEAR(v["SKEW TEMP C3H8"], want_skew[0], 1e-9);
    EXPECT_NEAR(v["SKEW TEMP NC4"], want_skew[1], 1e-9);
    kesttest::destroy_block(b);
  }
}

// The block holds boiling points in F whatever the unit set in force (the
// host gives them in R): propane boils at -43.8 F, n-butane at 31.1 F, after
// creation from a file or by host code and after a refresh, each under the
// start-up (SI) set and the library's default (English) set.
TEST_F(Cmap, BoilingPointsInFahrenheitUnderEitherUnitSet) {
  CmapSpec s;
  s.in = {"PROPANE", "NBUTANE"};
  s.out = {"PROPANE", "NBUTANE"};
  // Both the inlet and the outlet boiling-point arrays must hold F, within half a degree.
  const auto expect_fahrenheit = [](int64_t b, const std::string& what) {
    for (int w : {kest::cmap::kInNbp, kest::cmap::kOutNbp}) {
      const double* nbp = rec::darray(b, w);
      EXPECT_NEAR(nbp[0], -43.8, 0.5) << what << " word " << w;
      EXPECT_NEAR(nbp[1], 31.1, 0.5) << what << " word " << w;
    }
  };
  // The English set is held only while f runs, because the optional is destroyed when the lambda
  // returns.
  const auto in_set = [](bool english, auto&& f) {
    std::optional<kesttest::EnglishUnits> set;
    if (english) set.emplace();
    f();
  };
  // Four creations: from a file or by host code, each under SI or English units, and each then
  // refreshed under both sets.
  for (bool from_file : {true, false})
    for (bool made_english : {false, true}) {
      const std::string made = std::string(from_file ? "file" : "host code") +
                               (made_english ? " under English units" : " under SI units");
      int64_t b = 0;
      in_set(made_english, [&] {
        b = from_file ? file("MODEL TYPE = CMAP\nINLET STREAM COMPONENTS = PROPANE NBUTANE\n"
                             "OUTLET STREAM COMPONENTS = PROPANE NBUTANE\nOUTLET PHASE = VAPOR\n")
                      : kesttest::cmap_args(s).create();
      });
      ASSERT_NE(b, 0) << made << err();
      expect_fahrenheit(b, made);
      for (bool english : {false, true})
        in_set(english, [&] {
          // Mode 10 with no variables asks for the refresh; a mode still at 10 afterwards means it
          // went through.
          int64_t blk = b, n = 0, ws = 0, flag = 0, err_flag = 0, zero = 0, mode = 10;
          nuv_cmap_mdl(blk, n, n, zero, nullptr, nullptr, nullptr, nullptr, nullptr, zero,
                       nullptr, nullptr, ws, &flag, mode, &err_flag);
          EXPECT_EQ(mode, 10);
          expect_fahrenheit(b, made + ", refreshed under " + (english ? "English" : "SI"));
        });
      kesttest::destroy_block(b);
    }
}

// ---- creation failures --------------------------------------------------------

// Every allocation of both routes failed in turn (the shared sweep; host
// code also with a chemistry record handed): no block, nothing left, units
// restored on the file route (create_from_file checks); among them the
// ports' own allocations.
TEST_F(Cmap, EveryAllocationFailedInTurn) {
  CmapSpec s = base();
  s.map[1] = 1;
  s.nknots = 2;
  const kesttest::CmapArgs a = kesttest::cmap_args(s);
  kesttest::CmapArgs handed;
  kesttest::sweep_routes(
      {{"host code", {}, [&] { return a.create(); }},
       {"host code, chemistry record handed",
        [&] {
          handed = kesttest::cmap_args(base());
          handed.chem_rec = kesthost::chemistry_record_create(kesthost::chemistry_builtin());
          handed.options[24] = handed.chem_rec;
        },
        [&] { return handed.create(); }},
       {"file", {},
        [&] {
          return file("MODEL TYPE = CMAP\nINLET STREAM COMPONENTS = PROPANE NBUTANE\n"
                      "OUTLET STREAM COMPONENTS = PROPANE\n"
                      "OUTLET COMP PROPANE = NBUTANE\nOUTLET PHASE = VAPOR\n");
        }}},
      399, "!! nuv_cmap_base_create:\n   Error while creating ports.\n");
}

TEST_F(Cmap, GroupingFailureLeavesNoBlock) {
  // The grouping failure is switched on for a single creation and turned off before the checks.
  kesthost::group_fail_after_reorder(true);
  EXPECT_EQ(kesttest::cmap_args(base()).create(), 0);
  kesthost::group_fail_after_reorder(false);
  EXPECT_NE(history().find("!! nuv_cmap_base_create:\n   Error while grouping non-zeroes."),
            std::string::npos)
      << history();
}

// Chemistry records handed over (option word 25 and the outlet's, the same
// record): freed once by a failing creation and by the destroy.
TEST_F(Cmap, HandedChemistryRecords) {
  for (bool fail : {true, false}) {
    kesttest::CmapArgs a = kesttest::cmap_args(base());
    // The same record goes into both option word 25 and the chemistry-record argument.
    const int64_t shared = kesthost::chemistry_record_create(kesthost::chemistry_builtin());
    ASSERT_NE(shared, 0);
    a.options[24] = shared;
    a.chem_rec = shared;
    // An offset of +1 fails the creation. It is reset straight after, so the destroy in the other
    // case runs without it.
    if (fail) kesthost::cmap_nmz_offset(1);
    const int64_t b = a.create();
    kesthost::cmap_nmz_offset(0);
    // Creation fails exactly when the offset was set.
    EXPECT_EQ(b == 0, fail);
    if (b != 0) kesttest::destroy_block(b);
  }
}

// ---- model routine and starting values ------------------------------------------

TEST_F(Cmap, StaleStatusDoesNotFailLaterResiduals) {
  const int64_t b = kesttest::cmap_args(base()).create();
  ASSERT_NE(b, 0) << err();
  int64_t blk = b;
  const int64_t nvar = rec::word(b, rec::kNumVars), neq = rec::word(b, rec::kNumEqns);
  std::vector<double> x(static_cast<std::size_t>(nvar), 1.0), r(static_cast<std::size_t>(neq), 0.0);
  int64_t flag = 0, err_flag = 0, zero = 0, n = nvar, m = neq, ws = 0;
  // The next evaluation is made to fail, so mode comes back as -1 and the error flag as 1.
  kesthost::eval_fail_next();
  int64_t mode = 2;
  nuv_cmap_mdl(blk, n, m, zero, x.data(), r.data(), nullptr, nullptr,
               nullptr, zero, nullptr, nullptr, ws, &flag, mode, &err_flag);
  EXPECT_EQ(mode, -1);
  EXPECT_EQ(err_flag, 1);
  // Mode and flag are reset by hand. The second call must succeed and show no trace of the first
  // failure.
  mode = 2;
  err_flag = 0;
  nuv_cmap_mdl(blk, n, m, zero, x.data(), r.data(), nullptr, nullptr,
               nullptr, zero, nullptr, nullptr, ws, &flag, mode, &err_flag);
  EXPECT_EQ(mode, 2);
  EXPECT_EQ(err_flag, 0);
  // With every variable at 1.0, the last residual equals half the equation count.
  EXPECT_EQ(r[static_cast<std::size_t>(neq - 1)], 0.5 * static_cast<double>(neq));
  kesttest::destroy_block(b);
}

// A failing component-data call of the refresh: its box on the message
// units and mode -1.
TEST_F(Cmap, RefreshFailure) {
  const int64_t b = kesttest::cmap_args(base()).create();
  ASSERT_NE(b, 0) << err();
  int64_t blk = b, n = 0, ws = 0, flag = 0, err_flag = 0, zero = 0, mode = 10;
  nuv_cmap_mdl(blk, n, n, zero, nullptr, nullptr, nullptr, nullptr, nullptr, zero, nullptr,
               nullptr, ws, &flag, mode, &err_flag);
  EXPECT_EQ(mode, 10);
  kesthost::compdata_fail_next();
  // A component-data failure on the second refresh sets mode to -1 but leaves the error flag at 0.
  nuv_cmap_mdl(blk, n, n, zero, nullptr, nullptr, nullptr, nullptr, nullptr, zero, nullptr,
               nullptr, ws, &flag, mode, &err_flag);
  EXPECT_EQ(mode, -1);
  EXPECT_EQ(err_flag, 0);
  kesttest::destroy_block(b);
}

// REORDER starts the outlet from the normalised inlet: fractions 2, 1, 1 give
// 0.5, 0.25, 0.25. Its mass flow is in the unit of the flow factor a host
// gives (LB/H, or KG/H, per LBMOL/H): converted back, the mole flow times the
// molecular weight. Inlet fractions summing to 0 are not divided by their
// sum: the outlet fractions start at 0.
TEST_F(Cmap, ReorderStartsFromTheNormalisedInlet) {
  CmapSpec s;
  s.in = {"PROPANE", "NBUTANE", "NPENTANE"};
  s.out = {"NPENTANE", "PROPANE", "NBUTANE"};
  s.map[0] = 1;
  const auto code = kesthost::unit_code;
  // The factor of a mass unit over LBMOL/H, as a host computes it.
  const auto flow_factor = [&](const char* mass) {
    const int64_t codes[2] = {code(mass), code("LBMOL/H")}, powers[2] = {0, 1};
    int64_t work = 0, errors = 0;
    double f = 0.0;
    SARQ_EUCCONV(codes, powers, 2, f, work, 0, 0, errors);
    EXPECT_EQ(errors, 0);
    return f;
  };
  struct Case {
    const char* mass_unit;
    std::vector<double> in, out;
  };
  const Case cases[] = {{"LB/H", {2, 1, 1}, {0.5, 0.25, 0.25}},
                        {"KG/H", {2, 1, 1}, {0.5, 0.25, 0.25}},
                        {"LB/H", {0, 0, 0}, {0, 0, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mass_unit);
    kesttest::CmapArgs a = kesttest::cmap_args(s);
    // The factor for the case's mass unit goes into the arguments, so the starting mass flow comes
    // out in that unit.
    a.flow_factor = flow_factor(c.mass_unit);
    const int64_t b = a.create();
    ASSERT_NE(b, 0) << err();
    int64_t blk = b;
    double* x = rec::darray(b, rec::kInit);
    kesttest::BlockVars v(b, x);
    v["Inlet_C3H8"] = c.in[0];
    v["Inlet_NC4"] = c.in[1];
    v["Inlet_NC5"] = c.in[2];
    v["Inlet_MOLES"] = 10.0;
    int64_t mode = 0, status = -1;
    nuv_cmap_init(blk, mode, status);
    EXPECT_EQ(status, 0);
    // Inlet fractions 2, 1 and 1 divided by their sum of 4 give 0.5, 0.25 and 0.25.
    EXPECT_DOUBLE_EQ(v["Outlet_C3H8"], c.out[0]);
    EXPECT_DOUBLE_EQ(v["Outlet_NC4"], c.out[1]);
    EXPECT_DOUBLE_EQ(v["Outlet_NC5"], c.out[2]);
    EXPECT_DOUBLE_EQ(v["Outlet_MOLES"], 10.0);
    double mw = 0.0;
    const double* in_mw = rec::darray(b, kest::cmap::kInMw);
    // The expected molecular weight pairs each expected fraction with the inlet component of the
    // same name: 0.5 propane, and 0.25 each of butane and pentane.
    for (int i = 0; i < 3; ++i) mw += c.out[static_cast<std::size_t>(i)] * in_mw[i];
    double mass = v["Outlet_MASS"];
    int64_t st = 0;
    // Converts the block's mass flow from the case's unit to LB/H before comparing it with 10
    // times that weight; in the zero case both sides are 0.
    SARQ_EUCX(code(c.mass_unit), code("LB/H"), v["Outlet_MASS"], mass, st);
    EXPECT_NEAR(mass, 10.0 * mw, 1e-9 * (1.0 + 10.0 * mw));
    kesttest::destroy_block(b);
  }
}

TEST_F(Cmap, SplitStartsEvenAndZeroFlowWarnsOnce) {
  CmapSpec s = base();
  s.pairs.push_back({"ETHANE", "PROPANE"});
  s.pairs.push_back({"ETHANE", "NBUTANE"});
  s.map[1] = 1;
  const int64_t b = kesttest::cmap_args(s).create();
  ASSERT_NE(b, 0) << err();
  int64_t blk = b;
  double* x = rec::darray(b, rec::kInit);
  kesttest::BlockVars v(b, x);
  v["Inlet_MOLES"] = 1.0;
  v["Inlet_TEMP"] = 100.0;
  v["Inlet_PRES"] = 100.0;
  v["Inlet_C2H6"] = 1.0;  // the only component with flow
  int64_t mode = 0, status = -1;
  nuv_cmap_init(blk, mode, status);
  EXPECT_EQ(status, 0);
  // With only ETHANE flowing, its three split fractions start even at 1/3 each.
  for (const char* n : {"WF C2H6 to CH4", "WF C2H6 to C3H8", "WF C2H6 to NC4"})
    EXPECT_NEAR(v[n], 1.0 / 3.0, 1e-12) << n;
  // METHANE is fed by METHANE (no flow) and ETHANE; NBUTANE by NBUTANE and
  // ETHANE: flows come from ETHANE's share, none is zero.
  EXPECT_EQ(err().find("WARNING"), std::string::npos);
  // Now ETHANE carries nothing. The singular-point warning must appear exactly once, and the
  // METHANE outlet mass takes the value 1e-6.
  v["Inlet_C2H6"] = 0.0;
  v["Inlet_C3H8"] = 1.0;
  nuv_cmap_init(blk, mode, status);
  const std::string e = err();
  const auto first = e.find("Initial point generated is singular");
  ASSERT_NE(first, std::string::npos) << e;
  EXPECT_EQ(e.find("Initial point generated is singular", first + 1), std::string::npos);
  EXPECT_DOUBLE_EQ(v["Outlet MASS CH4"], 1e-6);
  // Its first slot (ETHANE, stated before the default pair) takes 1/k; the
  // next finds the flow 1e-6 and its share 0.
  EXPECT_DOUBLE_EQ(v["Wf C2H6 in CH4"], 0.5);
  EXPECT_DOUBLE_EQ(v["Wf CH4 in CH4"], 0.0);
  kesttest::destroy_block(b);
}

TEST_F(Cmap, InitWithoutValuesWritesNothing) {
  const int64_t b = kesttest::cmap_args(base()).create();
  ASSERT_NE(b, 0);
  int64_t blk = b;
  const int64_t keep = rec::word(b, rec::kInit);
  // A zero initial-value word means there are no values, so init writes nothing and gives status
  // 1.
  rec::word(b, rec::kInit) = 0;
  int64_t mode = 0, status = 0;
  nuv_cmap_init(blk, mode, status);
  EXPECT_EQ(status, 1);
  // The word is put back before the destroy, so the block is torn down as it was created.
  rec::word(b, rec::kInit) = keep;
  kesttest::destroy_block(b);
}

}  // namespace
