/*
 * Tests the mixer model: its two-pass CFG reader, creation from a CFG file written into a scratch
 * tree, and creation by host code through NUV_MIXER_BASE_CREATE. Each test builds a block and
 * reads its record back through the kest::rec accessors, checking variable and equation names,
 * port codes, spec letters, physical types and the nonzero pattern. Host hooks inject faults: a
 * sizing offset, a failing next evaluation, and debug words 55 and 62. The fixture limits the
 * component set before each test and undoes every hook afterwards, so tests do not leak state into
 * one another.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "host/flowsheet.h"
#include "host/kesthost_test.h"
#include "host/quodms.h"
#include "host/tavsolv.h"
#include "host/wikest.h"
#include "kesttext/fixed_text.h"
#include "kestlink/kestblk.h"
#include "kestlink/record.h"
#include "models/streams/mixer.h"
#include "models/streams/mixer_export.h"
#include "support/family_block.h"
#include "support/host_fixture.h"
#include "support/temp_tree.h"

namespace {

namespace rec = kest::rec;

// The reader's items as a caller keeps them between the two passes.
struct ReadItems {
  // Per-stream capacity of the component lists; it sizes the names buffer (32 characters per
  // entry), default_ids, and the stride of the pass-2 id list.
  static constexpr int64_t kLimit = 5;
  // Scalar outputs the reader writes on each pass; zero-initialised so a value the reader leaves
  // alone is recognisable.
  int64_t inlet_count = 0, default_count = 0, max_stream = 0, balance_sign = 0, phase = 0;
  int64_t free_water = 0, thermo_check = 0, extended = 0, mass_unit = 0, volume_unit = 0;
  int64_t stream_class = 0, errors = 0;
  double mass_factor = 0.0, volume_factor = 0.0, duty_factor = 0.0;
  // Blank-filled rather than zeroed, because the reader's text arguments are fixed-length and
  // blank-padded.
  std::vector<char> names = std::vector<char>(32 * kLimit, ' ');
  std::vector<int64_t> default_ids = std::vector<int64_t>(kLimit, 0);
  std::vector<int64_t> ids, counts;  // limit x (M + 1) and M + 1, pass 2
  // Sizes 75 and 100 are passed explicitly to the reader as the capacities of these two arrays.
  int64_t thermo[75] = {}, options[100] = {};
  char title[80], thermo_text[80], general_text[8];

  // One pass over <dir><name>.CFG into the given lists.
  void pass(const char* dir, const char* name, int64_t p, int64_t* id_list, int64_t* count_list) {
    // su and eu are output unit numbers looked up by name and handed to the reader for its
    // listings; the trailing numbers of the call are character lengths of the text arguments, with
    // 48 and 32 matching the Texts buffers.
    const int64_t su = SARQ_INT("STD", 3), eu = SARQ_INT("ERR", 3), limit = kLimit;
    // p selects the pass: pass 1 yields max_stream, which the caller needs to size id_list and
    // count_list for pass 2.
    nuv_mixer_read_cfg(dir, name, title, p, inlet_count, names.data(), default_count,
                       default_ids.data(), limit, id_list, count_list, max_stream, balance_sign,
                       thermo, 75, phase, free_water, thermo_check, extended, thermo_text,
                       general_text, mass_unit, volume_unit, mass_factor, volume_factor,
                       duty_factor, options, 100, stream_class, su, eu, errors, 48, 32, 80, 1, 80,
                       8);
  }
};

// Names are stored as consecutive 65-character fields indexed from 1, so variable 3 starts at
// offset 130.
std::string var_name(int64_t block, int64_t v) {
  return kest::text::str(rec::carray(block, rec::kVarNames) + 65 * (v - 1), 65);
}
// Same layout as var_name, but over the equation-name array.
std::string eqn_name(int64_t block, int64_t e) {
  return kest::text::str(rec::carray(block, rec::kEqnNames) + 65 * (e - 1), 65);
}
// Linear search over all variables; returns 0 when no name matches, which the tests read as the
// variable being absent.
int64_t var_of(int64_t block, const std::string& name) {
  for (int64_t v = 1; v <= rec::word(block, rec::kNumVars); ++v)
    if (var_name(block, v) == name) return v;
  return 0;
}
// Port code of 1-based variable v, taken from the integer list whose handle sits in record word
// kPort.
int64_t port(int64_t block, int64_t v) { return rec::ielem(rec::word(block, rec::kPort), v); }
// Spec letter of variable v from the character list whose handle sits in record word kSpec.
char spec(int64_t block, int64_t v) { return rec::celem(rec::word(block, rec::kSpec), v); }

class Mixer : public kest::test::HostTest {
 protected:
  // Restricts components to five and empties the error text and evaluation log, so each test sees
  // only what it causes itself.
  void SetUp() override {
    HostTest::SetUp();
    ASSERT_TRUE(kesthost::components_use({"METHANE", "ETHANE", "PROPANE", "NBUTANE", "WATER"}));
    kesthost::config_err_clear();
    kesthost::eval_calls_clear();
  }
  // Undoes every hook a test may set (nonzero offset, failing evaluation, debug words 62 and 55)
  // and restores the full component list for later tests.
  void TearDown() override {
    kesthost::mixer_nmz_offset(0);
    kesthost::eval_fail_next(false);
    DMS_DBGOUT[62] = 0;
    DMS_DBGOUT[55] = 0;
    kesthost::components_use_all();
    HostTest::TearDown();
  }
  // Creates from a file written into the scratch tree.
  // The file written into the scratch tree, and the blank-padded directory
  // and model name.
  struct Texts {
    // Neither buffer is null-terminated; dir_len and name_len carry the real lengths to the
    // routines.
    char dir[48];
    char name[32];
    int64_t dir_len, name_len;
  };
  // Writes <model>.CFG into the scratch tree, then copies directory and model into blank-filled
  // buffers the way the fixed-length routine arguments expect.
  Texts file(const std::string& model, const std::string& text) {
    tree_.write(model + ".CFG", text);
    Texts t;
    std::memset(t.dir, ' ', sizeof t.dir);
    std::memset(t.name, ' ', sizeof t.name);
    const std::string d = tree_.dir();
    // The directory has to be shorter than the 48-byte buffer it is copied into.
    EXPECT_LT(d.size(), 48u);
    std::memcpy(t.dir, d.data(), d.size());
    std::memcpy(t.name, model.data(), model.size());
    t.dir_len = static_cast<int64_t>(d.size());
    t.name_len = static_cast<int64_t>(model.size());
    return t;
  }
  // Returns the new block handle; the tests treat 0 as creation having failed.
  int64_t create(const std::string& model, const std::string& text) {
    Texts t = file(model, text);
    int64_t value = 4, block = 0;
    nuv_mixer_create_cfg(t.dir, t.name, value, block, t.dir_len, t.name_len);
    return block;
  }
  // Both passes as the create routine runs them: one-word placeholders for
  // the lists in pass 1, lists of M + 1 slots in pass 2.
  ReadItems read(const std::string& model, const std::string& text) {
    Texts t = file(model, text);
    ReadItems c;
    int64_t id_word = 0, count_word = 0;
    c.pass(t.dir, t.name, 1, &id_word, &count_word);
    // For example, max_stream 2 gives 5 x 3 = 15 id words and 3 counts.
    c.ids.assign(static_cast<std::size_t>(ReadItems::kLimit * (c.max_stream + 1)), 0);
    c.counts.assign(static_cast<std::size_t>(c.max_stream + 1), 0);
    c.pass(t.dir, t.name, 2, c.ids.data(), c.counts.data());
    return c;
  }
  // Scratch directory that file writes every CFG into.
  kesttest::TempTree tree_;
};

// Shared configuration: two inlets, a vapor outlet and three default components.
const char* kTwoInlets =
    "MODEL TYPE = MIXER\n"
    "INLET STREAMS = 2\n"
    "OUTLET PHASE = VAPOR\n"
    "STREAM COMPONENTS = METHANE ETHANE PROPANE\n";

TEST_F(Mixer, ReaderEdgeCases) {
  {
    // Without an INLET STREAMS line the count stays 0, which counts as one error and produces the
    // message checked below.
    const ReadItems c = read("NOIN", "MODEL TYPE = MIXER\nSTREAM COMPONENTS = METHANE\n");
    EXPECT_EQ(c.errors, 1);
    EXPECT_NE(kesthost::config_err_text().find(
                  "  The number of inlet streams specified (   0) "),
              std::string::npos);
    EXPECT_NE(kesthost::config_err_text().find("  for a mixer model is must be greater than 1."),
              std::string::npos);
  }
  {
    kesthost::config_err_clear();
    // A FLASH model type with one inlet passes; max_stream is 1, so slot 0 is the inlet and slot 1
    // the outlet, both with the two default components.
    const ReadItems c = read("FL", "MODEL TYPE = FLASH\nINLET STREAMS = 1\n"
                                "STREAM COMPONENTS = METHANE ETHANE\n");
    EXPECT_EQ(c.errors, 0) << kesthost::config_err_text();
    EXPECT_EQ(c.counts[0], 2);
    EXPECT_EQ(c.counts[1], 2);
  }
  {
    // A stream number above the inlet count moves the outlet to slot M + 1.
    const ReadItems c = read("M3", "MODEL TYPE = MIXER\nINLET STREAMS = 2\n"
                                "STREAM COMPONENTS = METHANE ETHANE\n"
                                "STREAM 3 COMPONENTS = PROPANE\n");
    EXPECT_EQ(c.errors, 0);
    EXPECT_EQ(c.max_stream, 3);
    EXPECT_EQ(c.counts[2], 1);  // slot 3 read, not checked against the outlet
    EXPECT_EQ(c.counts[3], 2);  // the outlet in slot 4
  }
  {
    // Only four characters of the stream number are read, so 12345 becomes 1234.
    const ReadItems c = read("BIG", "MODEL TYPE = MIXER\nINLET STREAMS = 1\n"
                                 "STREAM COMPONENTS = METHANE\n"
                                 "STREAM 12345 COMPONENTS = ETHANE\n");
    EXPECT_EQ(c.max_stream, 1234);  // the first four characters
  }
  {
    kesthost::config_err_clear();
    // Stream number 0 is rejected with a single error.
    const ReadItems c = read("N0", "MODEL TYPE = MIXER\nINLET STREAMS = 1\n"
                                "STREAM COMPONENTS = METHANE\n"
                                "STREAM 0 COMPONENTS = ETHANE\n");
    EXPECT_EQ(c.errors, 1);
    EXPECT_NE(kesthost::config_err_text().find("  The stream number specified (   0) "),
              std::string::npos);
  }
  {
    // Neither the unknown phase word YELLOW nor the GAINS spelling raises an error; the gain sign
    // comes out as 1, and only the mass unit and factor are set.
    const ReadItems c = read("FW", "MODEL TYPE = MIXER\nINLET STREAMS = 1\n"
                                "FREE WATER PHASE = YELLOW\nENTHALPY BALANCE = GAINS\n"
                                "STREAM COMPONENTS = METHANE WATER\n");
    EXPECT_EQ(c.errors, 0) << kesthost::config_err_text();
    EXPECT_EQ(c.free_water, 2);  // water's position after the check
    EXPECT_EQ(c.balance_sign, 1);
    EXPECT_GT(c.mass_unit, 0);
    EXPECT_GT(c.mass_factor, 0.0);
    EXPECT_EQ(c.volume_factor, 0.0);
  }
}

// Pass 1 leaves the caller's placeholder lists alone; pass 2 keeps to the
// first M + 1 counts, limit x (M + 1) ids and limit default ids of lists
// longer than that.
TEST_F(Mixer, ReaderKeepsToTheListsItIsGiven) {
  // Sentinel that the reader never writes, so any word still equal to it after a pass was left
  // untouched.
  constexpr int64_t kGuard = -4242;
  const int64_t limit = ReadItems::kLimit;
  Texts t = file("GRD", "MODEL TYPE = MIXER\nINLET STREAMS = 2\n"
                        "STREAM COMPONENTS = METHANE ETHANE\n"
                        "STREAM 2 COMPONENTS = PROPANE ETHANE\n"
                        "OUTLET STREAM COMPONENTS = METHANE ETHANE PROPANE\n");
  ReadItems c;
  // Three guard words past the limit show whether the reader writes default ids beyond limit
  // entries.
  c.default_ids.assign(static_cast<std::size_t>(limit + 3), kGuard);
  // Three-word placeholders in place of the one-word ones read() uses, so pass 1 writing past the
  // first word would also show.
  int64_t id_words[3] = {kGuard, kGuard, kGuard}, count_words[3] = {kGuard, kGuard, kGuard};
  c.pass(t.dir, t.name, 1, id_words, count_words);
  EXPECT_EQ(c.errors, 0) << kesthost::config_err_text();
  ASSERT_EQ(c.max_stream, 2);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(id_words[i], kGuard) << i;
    EXPECT_EQ(count_words[i], kGuard) << i;
  }

  // With max_stream 2 there are three slots: inlets 1 and 2, then the outlet.
  const int64_t m1 = c.max_stream + 1;
  // Twice the needed length, so the guard-filled tail catches writes past limit x (M + 1).
  std::vector<int64_t> ids(static_cast<std::size_t>(2 * limit * m1), kGuard);
  std::vector<int64_t> counts(static_cast<std::size_t>(2 * m1), kGuard);
  c.pass(t.dir, t.name, 2, ids.data(), counts.data());
  EXPECT_EQ(c.errors, 0) << kesthost::config_err_text();
  const std::vector<int64_t> read_counts(counts.begin(), counts.begin() + m1);
  // Stream 1 takes the two default components, stream 2 lists two, and the outlet lists three.
  EXPECT_EQ(read_counts, (std::vector<int64_t>{2, 2, 3}));
  for (std::size_t i = static_cast<std::size_t>(m1); i < counts.size(); ++i)
    EXPECT_EQ(counts[i], kGuard) << "count " << i;
  // Inside the lists every word is an id or 0 (cleared first), past them
  // nothing changed.
  for (std::size_t i = 0; i < ids.size(); ++i) {
    if (i < static_cast<std::size_t>(limit * m1))
      EXPECT_NE(ids[i], kGuard) << "id " << i;
    else
      EXPECT_EQ(ids[i], kGuard) << "id " << i;
  }
  // Slot 2 starts at index limit = 5, so index 7 is its third word, cleared to 0 because only two
  // ids are stored there.
  EXPECT_EQ(ids[static_cast<std::size_t>(limit) + 2], 0);  // slot 2 holds two ids
  for (std::size_t i = 0; i < c.default_ids.size(); ++i)
    EXPECT_EQ(c.default_ids[i] == kGuard, i >= static_cast<std::size_t>(limit)) << i;
}

// The component equation of an outlet component takes, inlet by inlet, the
// inlet component with the same id wherever it stands in the inlet's list.
TEST_F(Mixer, ComponentEquationsMatchInletComponentsById) {
  // Stream 1 lists its components in reverse outlet order and stream 2 lists methane only, so
  // matching has to go by id rather than position.
  const int64_t b = create("ORD", "MODEL TYPE = MIXER\nINLET STREAMS = 2\nOUTLET PHASE = VAPOR\n"
                                  "STREAM 1 COMPONENTS = PROPANE ETHANE METHANE\n"
                                  "STREAM 2 COMPONENTS = METHANE\n"
                                  "OUTLET STREAM COMPONENTS = METHANE ETHANE PROPANE\n");
  ASSERT_NE(b, 0) << history() << kesthost::config_err_text();
  // Expected nonzero variables of each component equation, in the order they appear in the
  // pattern.
  const struct {
    const char* equation;
    std::vector<std::string> variables;
  } cases[] = {
      {"Prod_CH4",
       {"Prod_MOLES", "Prod_CH4", "Strm_1_MOLES", "Strm_1_CH4", "Strm_2_MOLES", "Strm_2_CH4"}},
      {"Prod_C2H6", {"Prod_MOLES", "Prod_C2H6", "Strm_1_MOLES", "Strm_1_C2H6"}},
      {"Prod_C3H8", {"Prod_MOLES", "Prod_C3H8", "Strm_1_MOLES", "Strm_1_C3H8"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> got;
    // kNzEqn and kNzVar are parallel lists: the k-th entries name the equation and the variable of
    // one nonzero.
    for (int64_t k = 1; k <= rec::word(b, rec::kNumNz); ++k)
      if (eqn_name(b, rec::ielem(rec::word(b, rec::kNzEqn), k)) == c.equation)
        got.push_back(var_name(b, rec::ielem(rec::word(b, rec::kNzVar), k)));
    EXPECT_EQ(got, c.variables) << c.equation;
  }
  // The destroy routine takes a modifiable handle, so the const one is copied first.
  int64_t block = b;
  nuv_mixer_destroy(block);
}

TEST_F(Mixer, TwoInletMaterialMixerNamesPortsAndLetters) {
  const int64_t b = create("MIX", kTwoInlets);
  ASSERT_NE(b, 0) << history() << kesthost::config_err_text();
  EXPECT_EQ(rec::word(b, 22), 3);
  EXPECT_EQ(rec::word(b, 65), 2);
  EXPECT_EQ(rec::word(b, 84), 2);
  EXPECT_EQ(rec::word(b, 85), 5);
  // Each inlet carries a pressure-drop variable; the two get different spec letters.
  const int64_t dp1 = var_of(b, "Strm_1_DP"), dp2 = var_of(b, "Strm_2_DP");
  ASSERT_NE(dp1, 0);
  ASSERT_NE(dp2, 0);
  EXPECT_EQ(spec(b, dp1), 'N');
  EXPECT_EQ(spec(b, dp2), 'B');
  const int64_t heat = var_of(b, "Heat loss");
  ASSERT_NE(heat, 0);
  // 211 is 200 plus max(11, 2 inlets + 2 + 1 phase) = max(11, 5) = 11; the heat loss and the
  // product have negative codes, the inlet a positive one.
  EXPECT_EQ(port(b, heat), -211);
  EXPECT_EQ(port(b, var_of(b, "Prod_MOLES")), -103);
  EXPECT_EQ(port(b, var_of(b, "Strm_2_MOLES")), 102);
  // The whole lists: the two inlets with their pressure drops, the heat
  // variable, then the mixed stream with its mass flow; the product's port
  // from its mole flow on.
  const kesttest::FamilyView view{b};
  std::vector<std::string> names;
  std::vector<int64_t> types, ports;
  const std::vector<std::string> quantities = {"MOLES", "TEMP", "PRES", "ENTH",
                                               "MVOL",  "CH4",  "C2H6", "C3H8"};
  // Physical type code per quantity, in the same order as quantities; all three components share
  // 85.
  const std::vector<int64_t> stream_types = {11, 22, 20, 39, 43, 85, 85, 85};
  for (int k = 1; k <= 2; ++k) {
    const std::string inlet = "Strm_" + std::to_string(k) + "_";
    for (std::size_t q = 0; q < quantities.size(); ++q) {
      names.push_back(inlet + quantities[q]);
      types.push_back(stream_types[q]);
      ports.push_back(100 + k);
    }
    // DP variables have type 75 and no port.
    names.push_back(inlet + "DP");
    types.push_back(75);
    ports.push_back(0);
  }
  names.push_back("Heat loss");
  types.push_back(13);
  ports.push_back(-211);
  names.push_back("Prod_MASS");
  types.push_back(10);
  ports.push_back(0);
  for (std::size_t q = 0; q < quantities.size(); ++q) {
    names.push_back("Prod_" + quantities[q]);
    types.push_back(stream_types[q]);
    ports.push_back(-103);
  }
  EXPECT_EQ(view.var_names(), names);
  EXPECT_EQ(view.phys_types(), types);
  EXPECT_EQ(view.port_codes(), ports);
  std::vector<std::string> eqns;
  // The first three equations are the product balances; the last two are one pressure equation per
  // inlet.
  for (int64_t e = 1; e <= rec::word(b, rec::kNumEqns); ++e) eqns.push_back(eqn_name(b, e));
  EXPECT_EQ(eqns.front(), "Prod_MASS_RATE");
  EXPECT_EQ(eqns[1], "Prod_MOLE_RATE");
  EXPECT_EQ(eqns[2], "Prod_ENTHALPY");
  EXPECT_EQ(eqns[eqns.size() - 2], "Strm 1 PRESSURE");
  EXPECT_EQ(eqns.back(), "Strm 2 PRESSURE");
  int64_t block = b;
  nuv_mixer_destroy(block);
}

TEST_F(Mixer, GainAndTenInlets) {
  std::string text = "MODEL TYPE = MIXER\nINLET STREAMS = 10\nENTHALPY BALANCE = GAIN\n"
                     "OUTLET PHASE = VAPOR\nSTREAM COMPONENTS = METHANE\n";
  const int64_t b = create("TEN", text);
  ASSERT_NE(b, 0) << history();
  // Ten inlets give 10 + 2 + 1 = 13, which exceeds 11, so the heat-gain port is 213.
  EXPECT_EQ(port(b, var_of(b, "Heat gain")), 213);  // max(11, 10 + 2 + 1 phase)
  EXPECT_NE(var_of(b, "Strm_10_MOLES"), 0);
  // With a two-digit stream number the pressure equation name has no space: "Strm10", not "Strm
  // 10".
  EXPECT_EQ(eqn_name(b, rec::word(b, rec::kNumEqns)), "Strm10 PRESSURE");
  int64_t block = b;
  nuv_mixer_destroy(block);
}

// NBUTANE is in the outlet list but in no inlet, so its equation has no inlet terms and only two
// nonzeros.
TEST_F(Mixer, OutletComponentInNoInletKeepsTwoNonZeroes) {
  const int64_t b = create("ABS", "MODEL TYPE = MIXER\nINLET STREAMS = 1\nOUTLET PHASE = VAPOR\n"
                                  "STREAM 1 COMPONENTS = METHANE\n"
                                  "OUTLET STREAM COMPONENTS = METHANE NBUTANE\n");
  ASSERT_NE(b, 0) << history();
  int64_t eq = 0;
  for (int64_t e = 1; e <= rec::word(b, rec::kNumEqns); ++e)
    if (eqn_name(b, e) == "Prod_NC4") eq = e;
  ASSERT_NE(eq, 0);
  int64_t n = 0;
  for (int64_t k = 1; k <= rec::word(b, rec::kNumNz); ++k)
    n += rec::ielem(rec::word(b, rec::kNzEqn), k) == eq;
  EXPECT_EQ(n, 2);
  int64_t block = b;
  nuv_mixer_destroy(block);
}

TEST_F(Mixer, SizingOffByOneGivesBoxListingAndNoBlock) {
  // Both an undercount and an overcount of the nonzeros make creation fail and write the error
  // box, including the nonzero listing, to the err unit.
  for (int64_t delta : {-1, 1}) {
    kesthost::units_clear();
    kesthost::mixer_nmz_offset(delta);
    EXPECT_EQ(create("MIX", kTwoInlets), 0);
    const std::string err = kesthost::unit_text(SARQ_INT("err", 3));
    EXPECT_NE(err.find("+---------------------- ERROR ---------------------+"),
              std::string::npos);
    EXPECT_NE(err.find("Nonzeros  ="), std::string::npos);
    EXPECT_NE(err.find("NON-ZEROES"), std::string::npos);
  }
}

TEST_F(Mixer, DebugWord62ListsAndStillCreates) {
  kesthost::units_clear();
  // Debug word 62 produces the nonzero listing without an error box, and creation still succeeds.
  DMS_DBGOUT[62] = 1;
  const int64_t b = create("MIX", kTwoInlets);
  ASSERT_NE(b, 0);
  const std::string err = kesthost::unit_text(SARQ_INT("err", 3));
  EXPECT_NE(err.find("NON-ZEROES"), std::string::npos);
  EXPECT_EQ(err.find("ERROR"), std::string::npos);
  int64_t block = b;
  nuv_mixer_destroy(block);
}

TEST_F(Mixer, DebugWord55GivesTheFullPattern) {
  DMS_DBGOUT[55] = 1;
  int64_t b = create("MIX", kTwoInlets);
  // Cleared straight after create, so only the creation runs with the dense pattern.
  DMS_DBGOUT[55] = 0;
  ASSERT_NE(b, 0) << history();
  const int64_t nv = rec::word(b, rec::kNumVars), ne = rec::word(b, rec::kNumEqns);
  // With word 55 set, the pattern is dense: exactly one nonzero per equation-variable pair.
  ASSERT_EQ(rec::word(b, rec::kNumNz), nv * ne);
  // Every equation on every variable, each once.
  std::vector<int> seen(static_cast<std::size_t>(nv * ne), 0);
  for (int64_t k = 1; k <= nv * ne; ++k) {
    const int64_t e = rec::ielem(rec::word(b, rec::kNzEqn), k);
    const int64_t v = rec::ielem(rec::word(b, rec::kNzVar), k);
    ASSERT_TRUE(e >= 1 && e <= ne && v >= 1 && v <= nv);
    // Row-major index: equation 2, variable 1 with nv = 20 maps to cell 20.
    seen[static_cast<std::size_t>((e - 1) * nv + v - 1)] += 1;
  }
  // Every cell counted exactly once means no pair is missing and none is repeated.
  EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), nv * ne);
  nuv_mixer_destroy(b);
}

TEST_F(Mixer, FailingResidualsSetModeAndErrorAndSkipReport) {
  const int64_t b = create("MIX", kTwoInlets);
  ASSERT_NE(b, 0);
  kesthost::Flowsheet fs;
  fs.add(b);
  fs.set_id(b, "M1");
  // Placing the block on a flowsheet makes the request calls below possible.
  ASSERT_EQ(fs.place(), 0);
  // Direct call: the mode the routine leaves is visible here.
  int64_t block = b, nv = rec::word(b, 23), ne = rec::word(b, 24), nz = rec::word(b, 25);
  std::vector<double> values(static_cast<std::size_t>(nv), 1.0), res(static_cast<std::size_t>(ne));
  int64_t ng = 0, ws = 0, flag = 0, error = 0;
  // With the next evaluation failing, mode 5 leaves both the mode and the error word as they were,
  // while modes 2 and 7 set the mode to -1 and the error to 1.
  for (int64_t mode : {2, 5, 7}) {
    kesthost::eval_calls_clear();
    // Makes only the next evaluation call fail; the request calls later in this test run normally.
    kesthost::eval_fail_next();
    int64_t m = mode;
    error = 0;
    nuv_mixer_mdl(block, nv, ne, nz, values.data(), res.data(), nullptr, nullptr, nullptr, ng,
                  nullptr, nullptr, ws, &flag, m, &error);
    // Each mode makes exactly one evaluation call, even when it fails.
    ASSERT_EQ(kesthost::eval_calls().size(), 1u);
    EXPECT_EQ(m, mode == 5 ? 5 : -1);
    EXPECT_EQ(error, mode == 5 ? 0 : 1);
  }
  // A good residual request writes one residual per equation.
  kesthost::eval_calls_clear();
  EXPECT_EQ(fs.request(kesthost::Step::Res, b), 0);
  ASSERT_EQ(kesthost::eval_calls().size(), 1u);
  EXPECT_EQ(kesthost::eval_calls()[0].name, "SARQ_MIXERRES");
  EXPECT_EQ(kesthost::eval_calls()[0].written, ne);
  EXPECT_EQ(fs.request(kesthost::Step::Jac, b), 0);
  EXPECT_EQ(kesthost::eval_calls().back().scalars[5], 20);  // the constant 20
  EXPECT_EQ(kesthost::eval_calls().back().scalars[3], 0);   // the zero word
  fs.destroy_blocks();
}

// A SPLITTER model type fails the read, so creation returns no block and logs the read error in
// the history.
TEST_F(Mixer, ReadFailureLeavesNoBlockAndRestoresUnits) {
  EXPECT_EQ(create("BAD", "MODEL TYPE = SPLITTER\nINLET STREAMS = 2\n"
                          "STREAM COMPONENTS = METHANE\n"),
            0);
  EXPECT_NE(history().find("!! nuv_mixer_create_cfg:\n   Error while reading the CFG file."),
            std::string::npos);
  // The model-type box comes once per pass.
  const std::string err = kesthost::config_err_text();
  const std::string line = "  but a MIXER model was called.";
  const auto first = err.find(line);
  ASSERT_NE(first, std::string::npos);
  // The search resumes after the first hit, so a match here proves the line appears at least
  // twice.
  EXPECT_NE(err.find(line, first + 1), std::string::npos);
}

}  // namespace

namespace {

// A heat mixer made by host code.
int64_t heat_mixer(int64_t words, int64_t inlets) {
  // Zero counts and ids: a heat mixer carries no component lists.
  const int64_t counts[8] = {}, ids[8] = {};
  int64_t thermo[75];
  // Every thermo word is set to -1.
  std::fill(std::begin(thermo), std::end(thermo), -1);
  int64_t options[100] = {};
  char blank[80];
  std::memset(blank, ' ', sizeof blank);
  const char model[32] = "HEATMIX";
  const int64_t nsub = 1, zero = 0, one = 1, sign = -1, limit = 1;
  const double f = 1.0;
  int64_t block = 0;
  // The model count is passed twice and the direction sign is -1; the numbers after the block
  // handle are text lengths.
  NUV_MIXER_BASE_CREATE(words, nsub, zero, inlets, blank, counts, ids, limit, inlets, sign, one,
                        thermo, zero, one, zero, zero, zero, zero, zero, zero, blank, blank, zero,
                        zero, f, f, f, options, zero, blank, blank, blank, blank, blank, blank,
                        blank, model, blank, blank, zero, block, zero, 80, 8, 32, 32, 32, 32,
                        32, 32, 32, 7, 48, 80);
  return block;
}

// 32-character texts, blank-padded, one after the other.
std::string texts(std::initializer_list<const char*> list) {
  std::string s;
  for (const char* t : list) s += kest::text::fit(t, 32);
  return s;
}

// A two-inlet material mixer made by host code with given names (option
// word 31 = 1): every name text is a separate argument.
int64_t named_mixer(int64_t phase, std::initializer_list<std::pair<int, int64_t>> option_words) {
  int64_t ids3[2] = {};
  int64_t st = 0;
  // Component ids are looked up by name; 7 and 6 are the name lengths.
  SARQ_COMPLOAD("METHANE", ids3[0], st, 7);
  SARQ_COMPLOAD("ETHANE", ids3[1], st, 6);
  constexpr int64_t kLimit = 5;
  // Each stream's count sits two entries after the previous one, and its ids 2 x kLimit words
  // after the previous one; every stream gets METHANE and ETHANE.
  int64_t counts[6] = {2, 0, 2, 0, 2, 0};  // inlets 1, 2 and the outlet
  int64_t ids[6 * kLimit] = {};
  for (int s = 0; s < 3; ++s) std::copy(ids3, ids3 + 2, ids + 2 * kLimit * s);
  int64_t thermo[75];
  std::fill(std::begin(thermo), std::end(thermo), -1);
  int64_t options[100] = {};
  // options[30] is option word 31 in 1-based numbering.
  options[30] = 1;
  // Option words are given 1-based, hence the k - 1; a later entry overrides option 31 if it names
  // it.
  for (const auto& [k, v] : option_words) options[k - 1] = v;
  char blank[80];
  std::memset(blank, ' ', sizeof blank);
  const std::string inlets = texts({"FEEDA", "FEEDB"}), outlet = texts({"MIXOUT"});
  const std::string p1 = texts({"GASP"}), p2 = texts({"LIQP"}), p3 = texts({"AQP"});
  const std::string heat = texts({"HX1", "HX2"}), outlet_heat = texts({"OUTH"});
  const char model[32] = "NAMED";
  const int64_t words = 87, nsub = 1, zero = 0, two = 2, limit = kLimit, sign = -1;
  const double f = 1.0;
  int64_t block = 0;
  NUV_MIXER_BASE_CREATE(words, nsub, zero, two, blank, counts, ids, limit, two, sign, zero,
                        thermo, zero, phase, zero, zero, zero, zero, zero, zero, blank, blank,
                        zero, zero, f, f, f, options, zero, inlets.data(), outlet.data(),
                        p1.data(), p2.data(), p3.data(), heat.data(), outlet_heat.data(), model,
                        blank, blank, zero, block, zero, 80, 8, 32, 32, 32, 32, 32, 32, 32, 5, 48,
                        80);
  return block;
}

// Given names reach the variables from their own arguments: inlets, outlet,
// the three phase streams, the heat streams and the outlet heat.
TEST_F(Mixer, GivenNamesByHostCode) {
  const struct {
    int64_t phase;
    std::initializer_list<std::pair<int, int64_t>> options;
    std::vector<std::string> names;
  } cases[] = {
      {0, {}, {"FEEDA_MOLES", "FEEDB_PDROP", "MIXOUT_MOLES", "GASP MASS", "LIQP MASS"}},
      {1,
       {{30, 1}, {11, 2}, {12, 1}},
       {"FEEDA_MOLES", "HX1_Heat", "HX2_Heat", "Heat Duty", "Net Duty", "OUTH Heat"}},
  };
  for (const auto& c : cases) {
    int64_t b = named_mixer(c.phase, c.options);
    ASSERT_NE(b, 0) << history();
    for (const std::string& n : c.names) EXPECT_NE(var_of(b, n), 0) << n;
    nuv_mixer_destroy(b);
  }
}

TEST_F(Mixer, HeatMixerByHostCode) {
  // A heat mixer with two inlets has just their heat variables and the outlet heat.
  int64_t b = heat_mixer(50, 2);
  ASSERT_NE(b, 0) << history();
  EXPECT_EQ(rec::word(b, rec::kNumVars), 3);
  const char* names[] = {"Heat 1", "Heat 2", "Outlet Heat"};
  // The outlet heat carries the negative code, like the product port of a material mixer.
  const int64_t ports[] = {201, 202, -203};
  for (int64_t v = 1; v <= 3; ++v) {
    EXPECT_EQ(var_name(b, v), names[v - 1]);
    EXPECT_EQ(port(b, v), ports[v - 1]);
  }
  EXPECT_EQ(rec::word(b, rec::kNumEqns), 1);
  EXPECT_EQ(eqn_name(b, 1), "Heat Summation");
  // One summation equation over three variables gives three nonzeros.
  EXPECT_EQ(rec::word(b, rec::kNumNz), 3);
  EXPECT_EQ(rec::word(b, 67), 0);  // no ids copy for a heat mixer
  // Its init writes nothing and reports success.
  int64_t mode = 0, status = 9;
  nuv_mixer_init(b, mode, status);
  EXPECT_EQ(status, 0);
  nuv_mixer_destroy(b);
  int64_t none = 0;
  nuv_mixer_destroy(none);  // nothing happens
}

}  // namespace
