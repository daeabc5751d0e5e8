/*
 * Checks the shared section builders: nuv_stream_vars writes stream variable names and types,
 * nuv_solid_build adds a solid section's variables, equations and non-zeroes, and nuv_nz_pair adds
 * caller-equation pairs. Each test gives them SectionArrays or plain buffers, then compares names,
 * type codes and positions, and checks the counts against the kesthost sizing functions. The
 * non-zeroes are read from the host's non-zero log and from the lists. Each test also checks that
 * array slots outside the section are left as they were. The shared fixture selects five
 * components and clears the current block, the non-zero log and the history before each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "host/kesthost_test.h"
#include "models/common/builder.h"
#include "models/common/stream_vars.h"
#include "support/scratch_block.h"
#include "support/section_arrays.h"
#include "host/kesthost_sizing.h"

namespace {

using kesttest::SectionArrays;
using Named = std::vector<std::pair<std::string, int64_t>>;

// Components 1 CH4, 2 C2H6, 3 H2O, 4 SIO2 and 5, whose abbreviation
// "ORTHO-DIMETHYLBENZENE" is longer than any name field takes.
class SharedBuilders : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(kesthost::components_use({"METHANE", "ETHANE", "WATER", "SAND", "OXYLENE"}));
    // Block 0 is set so that the bounded block of the positions test does not carry into other
    // tests.
    kest::build::set_current_block(0);
    kesthost::nz_log_clear();
    kesthost::history_clear();
  }
  void TearDown() override { kesthost::components_use_all(); }
};

struct StreamCase {
  const char* what;
  std::string prefix;
  int64_t strm_class;
  std::vector<int64_t> ncomp;
  // Substream s reads its ids from column s, rows 1 to max_comp.
  std::vector<int64_t> ids;  // column-major, max_comp rows
  int64_t max_comp;
  int64_t mass_flag, vol_flag;
  Named expected;
};

using StreamVars = SharedBuilders;

// Type codes seen: MOLES 11, TEMP 22, PRES 20, ENTH 39, MVOL 43, MASS 10, VOLUME and STDVOL 12,
// fractions 85. In class 2 the first substream adds no name part and the second adds CISOLID. Mass
// flag 2 adds VOLUME with the volume flag, and mass flag 3 adds STDVOL whatever that flag is. A
// volume flag without mass adds nothing. Abbreviations are cut at 16 characters.
TEST_F(StreamVars, NamesAndTypesOfEachSubstreamRun) {
  const StreamCase cases[] = {
      {"blank prefix, no class, no flow bases", "", 0, {1}, {1}, 1, 0, 0,
       {{"MOLES", 11}, {"TEMP", 22}, {"PRES", 20}, {"ENTH", 39}, {"MVOL", 43}, {"CH4", 85}}},
      {"prefix, class 2: MIXED takes no name, CISOLID does", "P", 2, {2, 1}, {1, 2, 4, 0}, 2, 0, 0,
       {{"P_MOLES", 11}, {"P_TEMP", 22}, {"P_PRES", 20}, {"P_ENTH", 39}, {"P_MVOL", 43},
        {"P_CH4", 85}, {"P_C2H6", 85}, {"P_CISOLID_MOLES", 11}, {"P_CISOLID_TEMP", 22},
        {"P_CISOLID_PRES", 20}, {"P_CISOLID_ENTH", 39}, {"P_CISOLID_MVOL", 43},
        {"P_CISOLID_SIO2", 85}}},
      {"mass 2, volume 1: MASS and VOLUME", "S", 0, {1}, {3}, 1, 2, 1,
       {{"S_MASS", 10}, {"S_VOLUME", 12}, {"S_MOLES", 11}, {"S_TEMP", 22}, {"S_PRES", 20},
        {"S_ENTH", 39}, {"S_MVOL", 43}, {"S_H2O", 85}}},
      {"mass 3, volume 0: MASS and STDVOL", "S", 0, {1}, {3}, 1, 3, 0,
       {{"S_MASS", 10}, {"S_STDVOL", 12}, {"S_MOLES", 11}, {"S_TEMP", 22}, {"S_PRES", 20},
        {"S_ENTH", 39}, {"S_MVOL", 43}, {"S_H2O", 85}}},
      {"mass 3, volume 1: all three bases", "", 0, {1}, {3}, 1, 3, 1,
       {{"MASS", 10}, {"VOLUME", 12}, {"STDVOL", 12}, {"MOLES", 11}, {"TEMP", 22}, {"PRES", 20},
        {"ENTH", 39}, {"MVOL", 43}, {"H2O", 85}}},
      {"volume without mass adds nothing", "S", 0, {1}, {3}, 1, 0, 1,
       {{"S_MOLES", 11}, {"S_TEMP", 22}, {"S_PRES", 20}, {"S_ENTH", 39}, {"S_MVOL", 43},
        {"S_H2O", 85}}},
      {"a substream without components adds nothing", "P", 2, {0, 1}, {0, 4}, 1, 1, 0,
       {{"P_CISOLID_MASS", 10}, {"P_CISOLID_MOLES", 11}, {"P_CISOLID_TEMP", 22},
        {"P_CISOLID_PRES", 20}, {"P_CISOLID_ENTH", 39}, {"P_CISOLID_MVOL", 43},
        {"P_CISOLID_SIO2", 85}}},
      {"a long abbreviation is cut to 16", "", 0, {2}, {5, 1}, 2, 0, 0,
       {{"MOLES", 11}, {"TEMP", 22}, {"PRES", 20}, {"ENTH", 39}, {"MVOL", 43},
        {"ORTHO-DIMETHYLBE", 85}, {"CH4", 85}}},
      {"prefix and a 24-character substream name are cut at 40", "FEED_STREAM_NUMBER1", 3,
       {1, 1}, {1, 4}, 1, 0, 0,
       {{"FEED_STREAM_NUMBER1_MOLES", 11}, {"FEED_STREAM_NUMBER1_TEMP", 22},
        {"FEED_STREAM_NUMBER1_PRES", 20}, {"FEED_STREAM_NUMBER1_ENTH", 39},
        {"FEED_STREAM_NUMBER1_MVOL", 43}, {"FEED_STREAM_NUMBER1_CH4", 85},
        {"FEED_STREAM_NUMBER1_CONVENTIONAL_SOLIDS_MOLES", 11},
        {"FEED_STREAM_NUMBER1_CONVENTIONAL_SOLIDS_TEMP", 22},
        {"FEED_STREAM_NUMBER1_CONVENTIONAL_SOLIDS_PRES", 20},
        {"FEED_STREAM_NUMBER1_CONVENTIONAL_SOLIDS_ENTH", 39},
        {"FEED_STREAM_NUMBER1_CONVENTIONAL_SOLIDS_MVOL", 43},
        {"FEED_STREAM_NUMBER1_CONVENTIONAL_SOLIDS_SIO2", 85}}},
      {"more components than max_comp slots", "", 0, {4}, {1, 2, 3, 5}, 1, 0, 0,
       {{"MOLES", 11}, {"TEMP", 22}, {"PRES", 20}, {"ENTH", 39}, {"MVOL", 43}, {"CH4", 85},
        {"C2H6", 85}, {"H2O", 85}, {"ORTHO-DIMETHYLBE", 85}}},
  };
  for (const StreamCase& c : cases) {
    SCOPED_TRACE(c.what);
    const int64_t start = 2;  // the caller's own variables come first
    // The arrays hold two slots past the expected run, so a write beyond it shows at nvar + 1 and
    // nvar + 2.
    SectionArrays a(start + static_cast<int64_t>(c.expected.size()) + 2, 0, 0);
    const SectionArrays before = a;
    const int64_t nsub = static_cast<int64_t>(c.ncomp.size()), first = 1;
    int64_t nvar = start;
    nuv_stream_vars(nsub, first, c.strm_class, c.prefix.data(), c.ncomp.data(), c.ids.data(),
                    c.max_comp, c.mass_flag, c.vol_flag, nvar, a.var_names.data(), a.types.data(),
                    static_cast<int64_t>(c.prefix.size()), SectionArrays::kWidth);

    // The run's length must equal the sizing function's count, since the block creator sizes by
    // it.
    EXPECT_EQ(nvar - start, kesthost::stream_block_vars(c.ncomp, c.mass_flag, c.vol_flag));
    ASSERT_EQ(nvar, start + static_cast<int64_t>(c.expected.size()));
    for (size_t i = 0; i < c.expected.size(); ++i) {
      const int64_t v = start + 1 + static_cast<int64_t>(i);
      EXPECT_EQ(a.var(v), c.expected[i].first) << v;
      EXPECT_EQ(a.type(v), c.expected[i].second) << v;
    }
    // Nothing before or after the run, and nothing but names and types.
    for (int64_t v : {int64_t{1}, start, nvar + 1, nvar + 2}) {
      EXPECT_EQ(a.var(v), before.var(v)) << v;
      EXPECT_EQ(a.type(v), before.type(v)) << v;
    }
    EXPECT_EQ(a.spec, before.spec);
    EXPECT_EQ(a.ports, before.ports);
    // Naming stream variables logs no non-zero.
    EXPECT_TRUE(kesthost::nz_log().empty());
  }
}

// Names narrower than head plus abbreviation: each is cut at its own width,
// a neighbour's field and whatever follows the last are left alone.
TEST_F(StreamVars, NarrowNameFieldsCutTheAbbreviationAtTheWidth) {
  // Each field is 20 wide, so "FEED_" plus the 21-character abbreviation is cut to
  // "FEED_ORTHO-DIMETHYLB". The spare eighth field and its type keep their fill.
  constexpr int64_t kWidth = 20;
  const std::vector<int64_t> ncomp{2}, ids{5, 1};
  const int64_t count = 7 + 1;  // five stream variables, two fractions, one spare
  std::string names(static_cast<size_t>(kWidth * count), '#');
  std::vector<int64_t> types(static_cast<size_t>(count), -1);
  const std::string prefix = "FEED";
  int64_t nvar = 0;
  const int64_t one = 1, zero = 0;
  nuv_stream_vars(one, one, zero, prefix.data(), ncomp.data(), ids.data(), 2, zero, zero, nvar,
                  names.data(), types.data(), static_cast<int64_t>(prefix.size()), kWidth);
  ASSERT_EQ(nvar, 7);
  auto field = [&](int64_t v) { return names.substr(static_cast<size_t>((v - 1) * kWidth), kWidth); };
  EXPECT_EQ(field(1), "FEED_MOLES          ");
  EXPECT_EQ(field(6), "FEED_ORTHO-DIMETHYLB");
  EXPECT_EQ(field(7), "FEED_CH4            ");
  EXPECT_EQ(field(8), std::string(kWidth, '#'));
  EXPECT_EQ(types[5], 85);
  EXPECT_EQ(types[7], -1);
}

// Column 3 starts at (3 - 1) * 3 + 1 = 7, so its ids are 5 and 1. A prefix of two blanks adds no
// name part. CISOLID gives 5 + 1 names and NC gives 5 + 2, and "NC_" is followed by the
// 16-character cut abbreviation.
TEST_F(StreamVars, LaterSubstreamsReadTheirOwnColumn) {
  // Substreams 2 and 3 of a class with three: column s starts at
  // (s - 1) * max_comp + 1, whatever the counts of the others.
  const int64_t cls = kesthost::stream_class_add({"MIXED", "CISOLID", "NC"});
  const std::vector<int64_t> ncomp{3, 1, 2};
  const std::vector<int64_t> ids{1, 2, 3, 4, 0, 0, 5, 1, 0};
  SectionArrays a(20, 0, 0);
  const int64_t nsub = 2, first = 2, max_comp = 3, none = 0;
  int64_t nvar = 0;
  const std::string prefix = "  ";
  nuv_stream_vars(nsub, first, cls, prefix.data(), ncomp.data(), ids.data(), max_comp, none, none,
                  nvar, a.var_names.data(), a.types.data(), 2, SectionArrays::kWidth);
  // Removes the added class before any assertion can stop the test.
  kesthost::stream_classes_reset();
  ASSERT_EQ(nvar, 6 + 7);
  EXPECT_EQ(a.var(1), "CISOLID_MOLES");
  EXPECT_EQ(a.var(6), "CISOLID_SIO2");
  EXPECT_EQ(a.var(7), "NC_MOLES");
  EXPECT_EQ(a.var(12), "NC_ORTHO-DIMETHYLBE");
  EXPECT_EQ(a.var(13), "NC_CH4");
}

// The scratch block holds 3 variables and the run starts after variable 1, so it covers 2 to 7.
// Only 2 and 3 may be written.
TEST_F(StreamVars, PositionsOutsideTheBlockAreNotWritten) {
  // The block being built is sized for 3 variables: the run still counts all
  // six, but writes nothing past variable 3, although the arrays here would
  // hold it.
  kesttest::ScratchBlock block(3, 1, 1);
  kest::build::set_current_block(block.index());
  SectionArrays a(9, 0, 0);
  const SectionArrays before = a;
  const std::vector<int64_t> ncomp{1}, ids{1};
  const int64_t nsub = 1, first = 1, cls = 0, max_comp = 1, none = 0;
  int64_t nvar = 1;
  nuv_stream_vars(nsub, first, cls, "", ncomp.data(), ids.data(), max_comp, none, none, nvar,
                  a.var_names.data(), a.types.data(), 0, SectionArrays::kWidth);
  kest::build::set_current_block(0);
  EXPECT_EQ(nvar, 7);
  EXPECT_EQ(a.var(2), "MOLES");
  EXPECT_EQ(a.var(3), "TEMP");
  for (int64_t v = 4; v <= 9; ++v) {
    EXPECT_EQ(a.var(v), before.var(v)) << v;
    EXPECT_EQ(a.type(v), before.type(v)) << v;
  }
}

// ---------------------------------------------------------------------------

// A stream of four mixed components (CH4, SIO2, H2O, and component 5) whose
// solid substream holds components 5 and 4. Positions: the stream's MOLES 1,
// TEMP 2, PRES 3, its first fraction 6; the solid section at 10 (inert
// fraction), 11-15 solid state, 16-17 solid fractions, 18 the solid sum.
struct SolidFixture {
  // Column 1 holds the mixed ids 1, 4, 3, 5 and column 2 the solid ids 5, 4.
  std::vector<int64_t> ncomp{4, 2};
  std::vector<int64_t> ids{1, 4, 3, 5, 5, 4, 0, 0};
  int64_t max_comp = 4, s = 1, strm_class = 2;
  std::string prefix = "P";
  int64_t ref_flag = 0, eq16 = 0, eq17 = 0;
  // Counts already used by the caller, so the section starts at equation 4 and non-zero 6.
  int64_t neqn = 3, nnz = 5;

  void run(SectionArrays& a) {
    const int64_t x = 0, f14 = 1, f15 = 0;
    const int64_t moles = 1, temp = 2, pres = 3, frac = 6, sm = 11, st = 12, sp = 13, sh = 14,
                  sv = 15, sf = 16, sum = 18, inert = 10;
    // The lists start one element before the section's first non-zero.
    nuv_solid_build(x, neqn, nnz, s, strm_class, prefix.data(), ncomp.data(), ids.data(),
                    max_comp, x, x, x, ref_flag, f14, f15, eq16, eq17, a.var_names.data(),
                    a.types.data(), a.spec.data(), a.ports.data(), a.eqn_names.data(),
                    a.nz_vars.data(), a.nz_eqns.data(), moles, temp, pres, x, x, frac, sm, st, sp,
                    sh, sv, sf, sum, inert, static_cast<int64_t>(prefix.size()),
                    SectionArrays::kWidth, 1, SectionArrays::kWidth);
  }
};

// One logged non-zero: two attribute words, then equation and variable; logged() checks that the
// other two attributes are 1 and 0.
struct Nz {
  int64_t a1, a2, eqn, var;
  bool operator==(const Nz&) const = default;
};
// B is the default of nz(), so any other kind value also maps to it.
constexpr int64_t B = 0;   // attributes (0, 0, 1, 0)
constexpr int64_t A = 1;   // (0, -1, 1, 0)
constexpr int64_t C = 2;   // (-1, -1, 1, 0)

Nz nz(int64_t kind, int64_t e, int64_t v) {
  switch (kind) {
    case A: return {0, -1, e, v};
    case C: return {-1, -1, e, v};
    default: return {0, 0, e, v};
  }
}

// Expectations inside the loop report each entry whose fixed attributes differ.
std::vector<Nz> logged() {
  std::vector<Nz> out;
  for (const kesthost::NzLogEntry& n : kesthost::nz_log()) {
    EXPECT_EQ(n.a3, 1);
    EXPECT_EQ(n.a4, 0);
    out.push_back({n.a1, n.a2, n.eqn, n.var});
  }
  return out;
}

// The pattern of the fixture, equation by equation; the caller's equations 2
// and 1 get their extras after the enthalpy and molar-volume equations.
std::vector<Nz> solid_pattern(int64_t flag, int64_t eq16, int64_t eq17) {
  // The extra pair on a caller equation uses the inert fraction (10) when the flag is 0 and
  // SOL_MOLES (11) otherwise, matching nuv_nz_pair's choice between its fourth and first variable.
  const int64_t amount = flag == 0 ? 10 : 11;
  // The stream fractions start at 6. Component 5 is fourth in the mixed column, so its fraction is
  // 6 + 3 = 9, and SIO2 is second, so 7. Equation 4 uses both, and equations 10 and 11 pair them
  // with the solid fractions 16 and 17.
  std::vector<Nz> p{nz(B, 4, 10), nz(B, 4, 9), nz(B, 4, 7),                  // phase fraction
                    nz(B, 5, 1),  nz(B, 5, 10), nz(B, 5, 11),                // mole rate
                    nz(C, 6, 2),  nz(C, 6, 12),                              // temperature
                    nz(B, 7, 3),  nz(B, 7, 13),                              // pressure
                    nz(B, 8, 12), nz(B, 8, 13), nz(A, 8, 14), nz(B, 8, 16), nz(B, 8, 17)};
  if (eq16 != 0) p.insert(p.end(), {nz(A, eq16, 14), nz(A, eq16, amount)});
  p.insert(p.end(), {nz(B, 9, 12), nz(B, 9, 13), nz(A, 9, 15), nz(B, 9, 16), nz(B, 9, 17)});
  if (eq17 != 0) p.insert(p.end(), {nz(A, eq17, 15), nz(A, eq17, amount)});
  p.insert(p.end(), {nz(B, 10, 9), nz(B, 10, 10), nz(B, 10, 16),   // component 5
                     nz(B, 11, 7), nz(B, 11, 10), nz(B, 11, 17),   // SIO2
                     nz(C, 12, 18), nz(C, 12, 16), nz(C, 12, 17)});  // sum
  return p;
}

using SolidBuild = SharedBuilders;

// With no solid components no array, count or log entry changes.
TEST_F(SolidBuild, NoSolidComponentsChangesNothing) {
  SolidFixture f;
  f.ncomp = {4, 0};
  SectionArrays a(20, 20, 40);
  const SectionArrays before = a;
  f.run(a);
  EXPECT_TRUE(a == before);
  EXPECT_EQ(f.neqn, 3);
  EXPECT_EQ(f.nnz, 5);
  EXPECT_TRUE(kesthost::nz_log().empty());
}

// Variable names are the prefix plus underscore, or nothing when it is empty, and go from slot 10.
// Equation names go from equation 4 and are cut at 16, so the component's equation reads
// "SOL_ORTHO-DIMETH" while its variable keeps 16 characters after "SOL_".
TEST_F(SolidBuild, NamesOfVariablesAndEquations) {
  for (const std::string prefix : {"P", ""}) {
    SCOPED_TRACE("prefix '" + prefix + "'");
    SolidFixture f;
    f.prefix = prefix;
    SectionArrays a(20, 20, 40);
    const SectionArrays before = a;
    f.run(a);
    const std::string p = prefix.empty() ? "" : prefix + "_";
    const Named vars{{p + "Inert Solids Fraction", 44}, {p + "SOL_MOLES", 11},
                     {p + "SOL_TEMP", 22}, {p + "SOL_PRES", 20}, {p + "SOL_ENTH", 39},
                     {p + "SOL_MVOL", 43}, {p + "SOL_ORTHO-DIMETHYLBE", 85},
                     {p + "SOL_SIO2", 85}, {p + "SOL_SUM", 85}};
    for (size_t i = 0; i < vars.size(); ++i) {
      EXPECT_EQ(a.var(10 + static_cast<int64_t>(i)), vars[i].first);
      EXPECT_EQ(a.type(10 + static_cast<int64_t>(i)), vars[i].second);
    }
    for (int64_t v = 1; v <= 9; ++v) EXPECT_EQ(a.var(v), before.var(v)) << v;
    const std::vector<std::string> eqns{"Solid Phase Fraction", "SOL_MOLE_RATE",
                                        "SOL_TEMPERATURE",      "SOL_PRESSURE",
                                        "SOL_ENTHALPY",         "SOL_MOLAR_VOLUME",
                                        "SOL_ORTHO-DIMETH",     "SOL_SIO2",
                                        "SOL_SUM_MF"};
    for (size_t i = 0; i < eqns.size(); ++i) EXPECT_EQ(a.eqn(4 + static_cast<int64_t>(i)), eqns[i]);
    EXPECT_EQ(a.eqn(3), before.eqn(3));
    EXPECT_EQ(f.neqn, 3 + kesthost::solid_counts(2, false, false).equations);
    EXPECT_EQ(a.spec, before.spec);
    EXPECT_EQ(a.ports, before.ports);
  }
}

// Six combinations of flag and caller equations. The lists take the same pairs from index 5, and
// index 4 must still hold the sentinel.
TEST_F(SolidBuild, NonZeroesWithTheirAttributesInOrder) {
  const struct {
    int64_t flag, eq16, eq17;
  } cases[] = {{0, 0, 0}, {1, 0, 0}, {0, 2, 0}, {0, 0, 1}, {0, 2, 1}, {1, 2, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE("flag " + std::to_string(c.flag) + ", equations " + std::to_string(c.eq16) +
                 " and " + std::to_string(c.eq17));
    kesthost::nz_log_clear();
    SolidFixture f;
    f.ref_flag = c.flag;
    f.eq16 = c.eq16;
    f.eq17 = c.eq17;
    SectionArrays a(20, 20, 50);
    f.run(a);
    const std::vector<Nz> expected = solid_pattern(c.flag, c.eq16, c.eq17);
    EXPECT_EQ(logged(), expected);
    const auto size = kesthost::solid_counts(2, c.eq16 != 0, c.eq17 != 0);
    EXPECT_EQ(f.nnz, 5 + size.nonzeros);
    EXPECT_EQ(f.neqn, 3 + size.equations);
    // The lists hold the same pairs at positions 6 onwards.
    for (size_t k = 0; k < expected.size(); ++k) {
      EXPECT_EQ(a.nz_eqns[5 + k], expected[k].eqn) << k;
      EXPECT_EQ(a.nz_vars[5 + k], expected[k].var) << k;
    }
    EXPECT_EQ(a.nz_vars[4], SectionArrays::kSentinel);
  }
}

// With only three mixed components, component 5 has no stream fraction. Its two pairs on variable
// 9 are dropped and reported, so nnz ends two below the sizing.
TEST_F(SolidBuild, SolidMissingFromTheStreamIsReportedAndLeftOut) {
  SolidFixture f;
  f.ncomp = {3, 2};
  f.ids = {1, 4, 3, 0, 5, 4, 0, 0};  // component 5 is not in the mixed substream
  SectionArrays a(20, 20, 50);
  f.run(a);
  EXPECT_EQ(kesthost::history_text(),
            "!! nuv_solid_build:\n   Solid component not in stream\n");
  std::vector<Nz> expected = solid_pattern(0, 0, 0);
  std::erase(expected, nz(B, 4, 9));
  std::erase(expected, nz(B, 10, 9));
  EXPECT_EQ(logged(), expected);
  // No non-zero falls on the stream's molar volume (variable 5).
  for (const Nz& n : logged()) EXPECT_NE(n.var, 5);
  EXPECT_EQ(f.nnz, 5 + kesthost::solid_counts(2, false, false).nonzeros - 2);
}

// ---------------------------------------------------------------------------

TEST_F(SharedBuilders, NzPairTable) {
  // Variables: 7 when the flag is set, 10 when not; 8 for equation 1, 9 for
  // equation 2.
  const struct {
    // nnz starts at 2, so pairs are written from index 2 and the next slot must keep the sentinel.
    int64_t flag, eq1, eq2;
    std::vector<Nz> expected;
  } cases[] = {
      {0, 0, 0, {}},
      {1, 0, 0, {}},
      {0, 4, 0, {nz(A, 4, 8), nz(A, 4, 10)}},
      {1, 4, 0, {nz(A, 4, 8), nz(A, 4, 7)}},
      {0, 0, 5, {nz(A, 5, 9), nz(A, 5, 10)}},
      {1, 4, 5, {nz(A, 4, 8), nz(A, 4, 7), nz(A, 5, 9), nz(A, 5, 7)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("flag " + std::to_string(c.flag) + ", equations " + std::to_string(c.eq1) +
                 " and " + std::to_string(c.eq2));
    kesthost::nz_log_clear();
    SectionArrays a(0, 0, 8);
    int64_t nnz = 2;
    const int64_t v7 = 7, v8 = 8, v9 = 9, v10 = 10;
    // The variable list is passed before the equation list, and the loop below checks that each
    // value lands in its own list.
    nuv_nz_pair(nnz, c.flag, c.eq1, c.eq2, a.nz_vars.data(), a.nz_eqns.data(), v7, v8, v9, v10);
    EXPECT_EQ(logged(), c.expected);
    EXPECT_EQ(nnz, 2 + static_cast<int64_t>(c.expected.size()));
    for (size_t k = 0; k < c.expected.size(); ++k) {
      // Variables went to the variable list, equations to the equation list.
      EXPECT_EQ(a.nz_vars[2 + k], c.expected[k].var);
      EXPECT_EQ(a.nz_eqns[2 + k], c.expected[k].eqn);
    }
    EXPECT_EQ(a.nz_vars[2 + c.expected.size()], SectionArrays::kSentinel);
  }
}

}  // namespace
