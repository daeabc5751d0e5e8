// Extent-of-reaction blocks made from configuration files: the reaction
// storage the reader derives, the reader's checks, the structure, sizing
// disagreement, the model routine and the starting values.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "host/kesthost_test.h"
#include "host/tavsolv.h"
#include "host/wikest.h"
#include "host/wikest_xnt.h"
#include "kestlink/kestblk.h"
#include "kestlink/record.h"
#include "models/common/common.h"
#include "models/reactor/xnt.h"
#include "support/destroy_block.h"
#include "support/file_block.h"
#include "support/host_fixture.h"
#include "support/temp_tree.h"

namespace {

namespace rec = kest::rec;
using namespace kest::xnt;

// Each test starts with the configuration errors and unit texts cleared. TearDown puts back the
// host hooks a test may change: the nonzero offset goes to 0, failure injection is turned off, and
// the component table gets its full set with no pseudo components. A test that moves one of these
// therefore cannot leak into the next.
class Xnt : public kest::test::HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    kesthost::config_err_clear();
    kesthost::units_clear();
  }
  void TearDown() override {
    kesthost::xnt_nmz_offset(0);
    kesthost::eval_fail_next(false);
    kesthost::components_remove_pseudo();
    kesthost::components_use_all();
    HostTest::TearDown();
  }
  // Writes the text as the configuration of model "RXN" in this test's temporary tree and creates
  // a block from it. The tests read a result of 0 as "no block was made".
  int64_t make(const std::string& text) {
    return kesttest::create_from_file(tree_, "eoxntrxn", "RXN", text);
  }
  static std::string err() { return kesthost::unit_text(SARQ_INT("err", 3)); }
  // Header for a vapour-outlet block; the components keep the order given, so the first one named
  // is component 1.
  static std::string head(const std::string& comps) {
    return "MODEL TYPE = XNT\nOUTLET PHASE = VAPOR\nSTREAM COMPONENTS = " + comps + "\n";
  }
  // The entries of reaction r on one side as (component name, coefficient).
  static std::vector<std::pair<std::string, double>> side(int64_t b, int64_t r, bool reactants) {
    // Reaction r's entries on one side are numbered from 1 and run from ptr[r-1] up to but not
    // including ptr[r]. For example, ptr = {1, 3} gives reaction 1 entries 1 and 2.
    const int64_t* ptr = rec::iarray(b, reactants ? kRptr : kPptr);
    const int64_t* pos = rec::iarray(b, reactants ? kRpos : kPpos);
    const double* coef = rec::darray(b, reactants ? kRcoef : kPcoef);
    const int64_t* ids = rec::iarray(b, kLists);
    std::vector<std::pair<std::string, double>> out;
    for (int64_t e = ptr[r - 1]; e < ptr[r]; ++e) {
      char name[32];
      int64_t status = 0;
      const int64_t one = 1;
      // Each entry's pos value is a 1-based position in the component list kLists, and that list's
      // id is turned into a blank-padded 32-character name; the status is not checked.
      SARQ_COMPNAME(one, &ids[pos[e - 1] - 1], name, status, 32);
      // The name is cut at its first blank, so only the first word of a component name takes part
      // in the comparison.
      out.emplace_back(std::string(name, 32).substr(0, std::string(name, 32).find(' ')),
                       coef[e - 1]);
    }
    return out;
  }
  // Variable names are 65-character blank-padded fields in character array 45, counted from 1. An
  // all-blank field comes back empty, because npos + 1 wraps to 0.
  static std::string var_name(int64_t b, int64_t v) {
    std::string s(rec::carray(b, 45) + (v - 1) * 65, 65);
    return s.substr(0, s.find_last_not_of(' ') + 1);
  }
  // Equation names use the same 65-character layout, in character array 46.
  static std::string eqn_name(int64_t b, int64_t e) {
    std::string s(rec::carray(b, 46) + (e - 1) * 65, 65);
    return s.substr(0, s.find_last_not_of(' ') + 1);
  }
  kesttest::TempTree tree_;
};

using Entries = std::vector<std::pair<std::string, double>>;

// For each fuel, the combustion line becomes one reaction whose coefficients balance the fuel's
// atoms against O2, CO2, WATER and N2. Ammonia is the case that needs N2: 1 NH3 + 0.75 O2 gives
// 1.5 WATER + 0.5 N2. Each case lists the fuel first, and the check requires reaction 1's key
// value to be 1.
TEST_F(Xnt, CombustionReactionsFromTheFuelsAtoms) {
  struct Case {
    const char* fuel;
    Entries reactants, products;
  };
  const Case cases[] = {
      {"METHANE", {{"METHANE", 1}, {"O2", 2}}, {{"CO2", 1}, {"WATER", 2}}},
      {"METHANOL", {{"METHANOL", 1}, {"O2", 1.5}}, {{"CO2", 1}, {"WATER", 2}}},
      {"AMMONIA", {{"AMMONIA", 1}, {"O2", 0.75}}, {{"WATER", 1.5}, {"N2", 0.5}}},
      {"H2", {{"H2", 1}, {"O2", 0.5}}, {{"WATER", 1}}},
  };
  for (const Case& c : cases) {
    // N2 is in every component list, even where the reaction does not use it, so a component
    // outside the reaction must be accepted.
    const std::string text = head(std::string(c.fuel) + " O2 CO2 WATER N2") +
                             "REACTION MECHANISM\n" + c.fuel + " : COMBUSTION\nREACTION MECHANISM\n";
    const int64_t b = make(text);
    ASSERT_NE(b, 0) << c.fuel << err() << history();
    EXPECT_EQ(side(b, 1, true), c.reactants) << c.fuel;
    EXPECT_EQ(side(b, 1, false), c.products) << c.fuel;
    EXPECT_EQ(rec::ielem(rec::word(b, kKeys), 1), 1) << c.fuel;
    kesttest::destroy_block(b);
  }
}

TEST_F(Xnt, ExplicitLineWithKeyAndCoefficients) {
  // A to D are not built-in components, so their rows are added before the file is read.
  kesthost::components_add_reaction_rows();
  const int64_t b = make(head("A B C D") + "REACTION MECHANISM\nA : 2 * A + B => C\n"
                                          "REACTION MECHANISM\n");
  ASSERT_NE(b, 0) << err() << history();
  EXPECT_EQ(side(b, 1, true), (Entries{{"A", 2}, {"B", 1}}));
  EXPECT_EQ(side(b, 1, false), (Entries{{"C", 1}}));
  // The number written in front of the key component A (2) is stored as the key coefficient.
  EXPECT_EQ(rec::delem(rec::word(b, kKeyCoef), 1), 2.0);
  // Net generation of A: consumed by reaction 1 (entry 1); of C: produced.
  const int64_t* cp = rec::iarray(b, kConsPtr);
  const int64_t* pp = rec::iarray(b, kProdPtr);
  // The pointer arrays have one slot per component plus one, and component c's entries run over
  // [p[c-1], p[c]). So cp = {1,2,3,3,3} gives A entry 1 and B entry 2 as consumers, with nothing
  // for C or D. pp = {1,1,1,2,2} gives only C a producing entry.
  EXPECT_EQ(std::vector<int64_t>(cp, cp + 5), (std::vector<int64_t>{1, 2, 3, 3, 3}));
  EXPECT_EQ(std::vector<int64_t>(pp, pp + 5), (std::vector<int64_t>{1, 1, 1, 2, 2}));
  kesttest::destroy_block(b);
}

TEST_F(Xnt, FaultyFilesGiveTheirBoxesAndNoBlock) {
  struct Case {
    std::string mechanism;
    std::vector<std::string> boxes;
    // Only the first box of a case is counted; the other boxes only need to appear at least once.
    int times = 1;  // how often the first box appears
  };
  const Case cases[] = {
      {"A + B => C\n", {"A key reactant was not specified", "is not a reactant for the"}},
      {"B : A => B\n", {"is not a reactant for the specified reaction."}},
      {"A : 0 * B => C\n", {"a positive stoichiometric"}},
      {"A : B => C : D\n", {"many \":\"s.", "A \":\" is out of place."}, 2},
      {"A : B + C\n", {"an incomplete reaction"}, 2},
      {"", {"NO REACTION MECHANISM"}, 2},
  };
  kesthost::components_add_reaction_rows();
  for (const Case& c : cases) {
    // Clearing the units before each case makes the error text hold this case's messages only,
    // which the occurrence count relies on.
    kesthost::units_clear();
    const int64_t b = make(head("A B C D") + "REACTION MECHANISM\n" + c.mechanism +
                           "REACTION MECHANISM\n");
    EXPECT_EQ(b, 0) << c.mechanism;
    const std::string e = err();
    for (const std::string& box : c.boxes)
      EXPECT_NE(e.find(box), std::string::npos) << c.mechanism << e;
    int seen = 0;
    // Every occurrence of the first box in the error text is counted, each search starting one
    // character after the last hit.
    for (auto at = e.find(c.boxes[0]); at != std::string::npos; at = e.find(c.boxes[0], at + 1))
      ++seen;
    EXPECT_EQ(seen, c.times) << c.mechanism << e;
    EXPECT_NE(history().find("Error while reading the CFG file."), std::string::npos);
  }
}

TEST_F(Xnt, ModelTypeAndMissingPartnersAndAnOpenMechanism) {
  struct Case {
    std::string text, box;
  };
  // The cases are, in order: a file of another model type, a methane combustion with no CO2 in the
  // component list, and a mechanism whose closing "REACTION MECHANISM" line is missing.
  const Case cases[] = {
      {"MODEL TYPE = REACTOR\nSTREAM COMPONENTS = METHANE\n",
       "  but an EXTENT OF REACTION model was called."},
      {head("METHANE O2 WATER") + "REACTION MECHANISM\nMETHANE : COMBUSTION\nREACTION MECHANISM\n",
       "  component 'Carbon dioxide' has been specified that"},
      {head("METHANE O2 CO2 WATER") + "REACTION MECHANISM\nMETHANE : COMBUSTION\n",
       "  The end of the reaction mechanism can not be found."},
  };
  for (const Case& c : cases) {
    kesthost::units_clear();
    EXPECT_EQ(make(c.text), 0) << c.text;
    EXPECT_NE(err().find(c.box), std::string::npos) << c.text << err();
  }
}

TEST_F(Xnt, EntryCapacityGrowsUntilTheMechanismFits) {
  // Ten reactions of three reactant entries: 30 in all, more than the first
  // capacity of 25.
  std::string text = head("METHANE ETHANE PROPANE H2") + "REACTION MECHANISM\n";
  // H2 is named twice on each line, and each mention counts as its own reactant entry: 3 per
  // reaction.
  for (int k = 0; k < 10; ++k) text += "PROPANE : PROPANE + 0.5 * H2 + 0.5 * H2 => METHANE + ETHANE\n";
  text += "REACTION MECHANISM\n";
  const int64_t b = make(text);
  ASSERT_NE(b, 0) << err() << history();
  EXPECT_EQ(rec::word(b, kCapacity), 30);
  EXPECT_EQ(rec::word(b, kNrc), 10);
  const int64_t* rp = rec::iarray(b, kRptr);
  // rp[10] is the pointer one past reaction 10, so its value 31 means entries 1 to 30 are all in
  // use.
  EXPECT_EQ(rp[10], 31);
  kesttest::destroy_block(b);
}

TEST_F(Xnt, FileBlockNamesAndPorts) {
  const int64_t b = make(head("METHANE O2 CO2 WATER") +
                         "REACTION MECHANISM\nMETHANE : COMBUSTION\nREACTION MECHANISM\n");
  ASSERT_NE(b, 0) << err() << history();
  // Four components: METHANE, O2, CO2, WATER.
  const int64_t n = 4;
  EXPECT_EQ(var_name(b, 1).rfind("Inlet", 0), 0u) << var_name(b, 1);
  EXPECT_EQ(rec::ielem(rec::word(b, 50), 1), 101);
  EXPECT_EQ(var_name(b, n + 6), "Reactor DP");
  EXPECT_EQ(var_name(b, n + 7), "Heat loss");
  EXPECT_EQ(var_name(b, n + 8).rfind("Prod", 0), 0u);
  // Position 12 is the product's mass flow, and its port is 0, not -102. The product's own
  // variables begin at position 13.
  EXPECT_EQ(rec::ielem(rec::word(b, 50), n + 8), 0);   // the mass flow carries no port
  EXPECT_EQ(rec::ielem(rec::word(b, 50), n + 9), -102);
  const int64_t nv = rec::word(b, 23);
  // Reactions, net generation and conversions close the list.
  EXPECT_EQ(var_name(b, nv - n - 1), "Rxn Rate 1");
  EXPECT_EQ(var_name(b, nv - n), "Net Gen CH4");
  EXPECT_EQ(var_name(b, nv), "Ext of Rxn 1 CH4");
  EXPECT_EQ(eqn_name(b, 1), "Prod MASS_RATE");
  const int64_t ne = rec::word(b, 24);
  EXPECT_EQ(eqn_name(b, ne), "Net Gen H2O");
  // The whole lists: the feed (port 101: no mixer), the pressure drop and
  // heat loss, the product (its mass flow outside the port -102), one
  // reaction rate, four net generations and one conversion.
  ASSERT_EQ(nv, 27);
  // The same nine stream types describe the feed at port 101 and the product at port -102: five
  // stream values, then one per component.
  const std::vector<int64_t> stream = {11, 22, 20, 39, 43, 85, 85, 85, 85};
  std::vector<int64_t> ports(9, 101), types = stream;
  std::string spec(9, 'N');
  ports.insert(ports.end(), {0, 0, 0});
  types.insert(types.end(), {75, 13, 10});
  spec += "NNB";
  ports.insert(ports.end(), 9, -102);
  types.insert(types.end(), stream.begin(), stream.end());
  spec += std::string(9, 'B');
  ports.insert(ports.end(), 6, 0);
  types.insert(types.end(), {11, 11, 11, 11, 11, 44});
  spec += "BBBBBN";
  const int64_t* port = rec::iarray(b, rec::kPort);
  const int64_t* type = rec::iarray(b, rec::kPhysType);
  EXPECT_EQ(std::vector<int64_t>(port, port + nv), ports);
  EXPECT_EQ(std::vector<int64_t>(type, type + nv), types);
  // The specification array holds one letter per variable with no terminator, so exactly nv
  // characters are compared.
  EXPECT_EQ(std::string(rec::carray(b, rec::kSpec), static_cast<std::size_t>(nv)), spec);
  kesttest::destroy_block(b);
}

TEST_F(Xnt, SizingOneNonzeroShortGivesNoBlock) {
  // With the host's nonzero count pushed one below the count the structure produces, the two
  // disagree. Creation must then fail and report both the mismatch and the count.
  kesthost::xnt_nmz_offset(-1);
  const int64_t b = make(head("METHANE O2 CO2 WATER") +
                         "REACTION MECHANISM\nMETHANE : COMBUSTION\nREACTION MECHANISM\n");
  EXPECT_EQ(b, 0);
  EXPECT_NE(err().find("Sparsity generated does not match the calculated"), std::string::npos)
      << err();
  EXPECT_NE(err().find("NUMBER OF NONZEROES"), std::string::npos);
}

TEST_F(Xnt, FailingEvaluationsSetTheErrorFlag) {
  const int64_t b = make(head("METHANE O2 CO2 WATER") +
                         "REACTION MECHANISM\nMETHANE : COMBUSTION\nREACTION MECHANISM\n");
  ASSERT_NE(b, 0) << err();
  const int64_t nv = rec::word(b, 23), ne = rec::word(b, 24);
  std::vector<double> x(static_cast<std::size_t>(nv), 1.0), f(static_cast<std::size_t>(ne), 0.0);
  // The Jacobian, column and group buffers are sized well past need so that their size plays no
  // part in the outcome. rows holds one more entry than there are equations.
  std::vector<double> jac(1000, 0.0), work(10, 0.0);
  std::vector<int64_t> rows(static_cast<std::size_t>(ne + 1), 1), cols(1000, 1), groups(1000, 1);
  // Failure injection affects one evaluation only. Both the residual request (mode 2) and the
  // Jacobian request (mode 7) must then set the error flag and return mode -1.
  for (int64_t mode : {2, 7}) {
    kesthost::eval_calls_clear();
    kesthost::eval_fail_next(true);
    int64_t blk = b, nnz = 0, ng = 1, ws = 10, flag = 0, m = mode, error = 0;
    int64_t nvv = nv, nee = ne;
    nuv_xnt_mdl(blk, nvv, nee, nnz, x.data(), f.data(), jac.data(), rows.data(), cols.data(), ng,
                groups.data(), work.data(), ws, &flag, m, &error);
    EXPECT_EQ(error, 1) << mode;
    EXPECT_EQ(m, -1) << mode;
  }
  // A residual request writes one residual per equation; a pre-solve
  // request calls nothing.
  kesthost::eval_calls_clear();
  for (int64_t mode : {2, 10}) {
    int64_t blk = b, nnz = 0, ng = 1, ws = 10, flag = 0, m = mode, error = 0;
    int64_t nvv = nv, nee = ne;
    nuv_xnt_mdl(blk, nvv, nee, nnz, x.data(), f.data(), jac.data(), rows.data(), cols.data(), ng,
                groups.data(), work.data(), ws, &flag, m, &error);
    EXPECT_EQ(error, 0);
  }
  const auto calls = kesthost::eval_calls();
  // Of the two requests that follow, only mode 2 calls an evaluation routine, so exactly one call
  // is recorded.
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].name, "SARQ_XNTRES");
  EXPECT_EQ(calls[0].written, ne);
  kesttest::destroy_block(b);
}

TEST_F(Xnt, InitOutsideTheInitialisationWritesNothing) {
  const int64_t b = make(head("METHANE O2 CO2 WATER") +
                         "REACTION MECHANISM\nMETHANE : COMBUSTION\nREACTION MECHANISM\n");
  ASSERT_NE(b, 0);
  // With record word 43 zeroed, the init reports status 1. The word is then put back, so the block
  // is destroyed as it was made.
  const int64_t keep = rec::word(b, 43);
  rec::word(b, 43) = 0;
  int64_t blk = b, mode = 0, status = 0;
  nuv_xnt_init(blk, mode, status);
  EXPECT_EQ(status, 1);
  rec::word(b, 43) = keep;
  kesttest::destroy_block(b);
}

// The file's flow units, as a host in other units would give them: the
// product's mass and volume flows are the same flows in those units (mass
// relative to LB/H, volume relative to FT3/H, from the units' definitions);
// a feed of nothing gives zero flows and nothing that is not a number.
TEST_F(Xnt, VapourInitCopiesTheFeedAndSetsTheMassFlow) {
  // Exact definitions: a pound is 0.45359237 kg and a foot is 0.3048 m. The expected factors
  // follow from them. For example, 10 LB/H is 4.5359237 KG/H, and CFM is FT3/H divided by 60.
  constexpr double kKgPerLb = 0.45359237, kM3PerFt3 = 0.3048 * 0.3048 * 0.3048;
  struct Row {
    const char* units;
    double mass_per_lb, volume_per_ft3;  // 0: no volume flow
    double moles, fraction;
  };
  const Row rows[] = {
      {"", 1.0, 0.0, 10.0, 0.25},  // LB/H, the reader's default
      {"MASS FLOW UNITS = KG/H\n", kKgPerLb, 0.0, 10.0, 0.25},
      {"VOLUME FLOW UNITS = FT3/H\n", 1.0, 1.0, 10.0, 0.25},
      {"MASS FLOW UNITS = KG/H\nVOLUME FLOW UNITS = M3/H\n", kKgPerLb, kM3PerFt3, 10.0, 0.25},
      {"VOLUME FLOW UNITS = CFM\n", 1.0, 1.0 / 60.0, 10.0, 0.25},
      {"VOLUME FLOW UNITS = FT3/H\n", 1.0, 1.0, 0.0, 0.0},  // no feed
  };
  // The first row with a feed fixes the LB/H mass, and the first row with a volume unit fixes the
  // FT3/H volume. Later rows compare against these, so the LB/H row and the FT3/H row must come
  // before the rows that convert from them.
  double mass_lb = 0.0, volume_ft3 = 0.0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.units);
    const int64_t b = make(head("METHANE O2 CO2 WATER") + row.units +
                           "REACTION MECHANISM\nMETHANE : COMBUSTION\nREACTION MECHANISM\n");
    ASSERT_NE(b, 0) << err();
    // Naming a volume unit adds one variable, the volume flow. It sits after the mass flow and
    // moves the product's variables one place further.
    const int64_t n = 4, nv = rec::word(b, 23), v = row.volume_per_ft3 > 0.0 ? 1 : 0;
    // Every variable starts at -7 so that any value the init leaves untouched can be recognised.
    // Only the nine feed values are set.
    std::vector<double> x(static_cast<std::size_t>(nv), -7.0);
    const double feed[] = {row.moles, 400.0, 200.0, 0.0, 0.0,
                           row.fraction, row.fraction, row.fraction, row.fraction};
    std::copy(std::begin(feed), std::end(feed), x.begin());
    int64_t status = 0;
    const int64_t* opts = rec::iarray(b, rec::kOptions);
    // The work routine is called with the block's own counts, lists and unit factors, but fills
    // this local x rather than the block's initial values.
    nuv_xnt_init_work(nv, x.data(), rec::iarray(b, kCounts), rec::word(b, kNrc),
                      rec::iarray(b, kThermo), rec::word(b, kPhase), rec::word(b, kFreeWater),
                      rec::iarray(b, kLists), rec::word(b, kVolumeUnit),
                      rec::delem(rec::word(b, kMassFactor), 1),
                      rec::delem(rec::word(b, kVolumeFactor), 1), opts, 6, 6, status);
    EXPECT_EQ(status, 0);
    // Worked through for n = 4: with no volume unit, p = 12 and the mass flow is x[11]. With a
    // volume unit, p = 13 and the volume flow is x[12].
    const int64_t p = n + 8 + v;  // the product's moles follow at p + 1 (from 1)
    EXPECT_EQ(x[n + 5], 0.0);     // the pressure drop
    EXPECT_EQ(x[p], row.moles);
    EXPECT_EQ(x[p + 1], 400.0);
    EXPECT_EQ(x[p + 2], 200.0);
    for (int64_t k = 0; k < n; ++k) EXPECT_EQ(x[p + 5 + k], row.fraction);
    EXPECT_NE(x[p + 3], -7.0);  // vapour enthalpy written
    // The no-feed row must also give only finite values, so nothing may divide by a zero flow.
    for (int64_t k = 0; k < nv; ++k) EXPECT_TRUE(std::isfinite(x[k])) << k + 1;
    const double mass = x[n + 7], volume = v ? x[p - 1] : 0.0;
    // A row with no feed must give zero flows; the branches that follow only read rows that have a
    // feed.
    if (row.moles == 0.0) {
      EXPECT_EQ(mass, 0.0);
      EXPECT_EQ(volume, 0.0);
    } else if (mass_lb == 0.0) {
      EXPECT_GT(mass, 0.0);  // mass flow from the molecular weight
      mass_lb = mass;
    } else {
      EXPECT_NEAR(mass, mass_lb * row.mass_per_lb, 1e-9 * mass_lb);
    }
    if (v == 1 && row.moles != 0.0) {
      EXPECT_GT(volume, 0.0);
      if (volume_ft3 == 0.0) volume_ft3 = volume;
      EXPECT_NEAR(volume, volume_ft3 * row.volume_per_ft3, 1e-9 * volume_ft3);
    }
    kesttest::destroy_block(b);
  }
}

TEST_F(Xnt, JacobianGetsItsConstantsAndAChemistryAreaOfTheComponentCount) {
  const int64_t b = make(head("METHANE O2 CO2 WATER") +
                         "REACTION MECHANISM\nMETHANE : COMBUSTION\nREACTION MECHANISM\n");
  ASSERT_NE(b, 0);
  const int64_t nv = rec::word(b, 23), ne = rec::word(b, 24);
  std::vector<double> x(static_cast<std::size_t>(nv), 1.0), f(static_cast<std::size_t>(ne), 0.0);
  std::vector<int64_t> rows(static_cast<std::size_t>(ne + 1), 1);
  double jac = 0, work = 0;
  int64_t col = 1, grp = 1, blk = b, nnz = 0, ng = 1, ws = 1, flag = 0, m = 7, error = 0;
  int64_t nvv = nv, nee = ne;
  kesthost::eval_calls_clear();
  nuv_xnt_mdl(blk, nvv, nee, nnz, x.data(), f.data(), &jac, rows.data(), &col, ng, &grp, &work,
              ws, &flag, m, &error);
  const auto calls = kesthost::eval_calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].name, "SARQ_XNTJAC");
  EXPECT_EQ(calls[0].scalars[3], 0);   // the work integer
  EXPECT_EQ(calls[0].scalars[5], 20);
  EXPECT_EQ(calls[0].scalars[22], rec::word(b, kNcomp));  // chemistry work length
  kesttest::destroy_block(b);
}

TEST_F(Xnt, ThreePhaseInitKeepsTheProductsEnthalpyAndVolume) {
  const int64_t b = make("MODEL TYPE = XNT\nOUTLET PHASE = VLL\n"
                         "STREAM COMPONENTS = METHANE O2 CO2 WATER\n"
                         "REACTION MECHANISM\nMETHANE : COMBUSTION\nREACTION MECHANISM\n");
  ASSERT_NE(b, 0) << err();
  // No volume unit is named, so the product's moles sit at 0-based index n + 8.
  const int64_t n = 4, nv = rec::word(b, 23), p = n + 8;
  std::vector<double> x(static_cast<std::size_t>(nv), -7.0);
  const double feed[] = {10.0, 400.0, 200.0, 0.0, 0.0, 0.25, 0.25, 0.25, 0.25};
  std::copy(std::begin(feed), std::end(feed), x.begin());
  int64_t status = 0;
  nuv_xnt_init_work(nv, x.data(), rec::iarray(b, kCounts), rec::word(b, kNrc),
                    rec::iarray(b, kThermo), rec::word(b, kPhase), rec::word(b, kFreeWater),
                    rec::iarray(b, kLists), rec::word(b, kVolumeUnit),
                    rec::delem(rec::word(b, kMassFactor), 1), rec::delem(rec::word(b, kVolumeFactor), 1),
                    rec::iarray(b, rec::kOptions), 6, 6, status);
  EXPECT_EQ(status, 0);
  // With the VLL outlet phase, the two values after the product's pressure keep their -7, while
  // the moles are still copied and the mass flow is set.
  EXPECT_EQ(x[p + 3], -7.0);
  EXPECT_EQ(x[p + 4], -7.0);
  EXPECT_EQ(x[p], 10.0);
  EXPECT_GT(x[n + 7], 0.0);
  kesttest::destroy_block(b);
}

// A filling pass whose file holds more than its sizing pass found (the file
// changed in between) stores nothing past its arrays and reports the true
// counts.
TEST_F(Xnt, FillingPassWithSmallArraysStaysInsideThem) {
  // The file holds two reactions, but the arrays below are sized for one reaction and two entries
  // per side, as an earlier sizing pass with a smaller file would have left them.
  tree_.write("BIG.CFG", head("METHANE ETHANE PROPANE H2") +
                             "REACTION MECHANISM\n"
                             "PROPANE : PROPANE + 0.5 * H2 + 0.5 * H2 => METHANE + ETHANE\n"
                             "PROPANE : PROPANE + H2 => METHANE + ETHANE\n"
                             "REACTION MECHANISM\n");
  constexpr int64_t kGuard = -777;
  // Each array gets one element past its size, filled with -777, so a write past the end is
  // visible afterwards.
  const int64_t cap = 2, rx = 1, nc = NUV_MAXCOMP();
  // Each array with one guard element past its size.
  std::vector<int64_t> counts(2 + 1, kGuard), lists(2 * nc + 1, kGuard), rptr(rx + 2, kGuard),
      pptr(rx + 2, kGuard), rpos(cap + 1, kGuard), ppos(cap + 1, kGuard), keys(rx + 1, kGuard),
      cptr(nc + 2, kGuard), crxn(cap + 1, kGuard), cent(cap + 1, kGuard), prptr(nc + 2, kGuard),
      prxn(cap + 1, kGuard), pent(cap + 1, kGuard), codes(cap + 1, kGuard);
  std::vector<double> rcoef(cap + 1, kGuard), pcoef(cap + 1, kGuard), kcoef(rx + 1, kGuard);
  std::vector<char> names(32 * nc, ' '), texts(32 * cap + 1, '#');
  std::string dir = tree_.dir(), model = "BIG";
  // Directory and model are blank-padded to the fixed widths 48 and 32 that are passed as lengths.
  dir.resize(48, ' ');
  model.resize(32, ' ');
  char title[80], general[8], ttext[80];
  int64_t thermo[75], options[100] = {};
  int64_t nrc = 0, allocated = rx, capacity = cap, sign = 0, phase = 0, water = 0, check = 0,
          ext = 0, mu = 0, vu = 0, errors = 0;
  double mf = 0, vf = 0, hf = 0;
  const int64_t two = 2, seventy_five = 75, hundred = 100, su = SARQ_INT("std", 3),
                eu = SARQ_INT("err", 3);
  // The seven trailing values pair in order with the seven character arguments: dir, model, title,
  // names, ttext, general and texts.
  nuv_xnt_read_cfg(dir.data(), model.data(), title, two, nrc, counts.data(), nc, seventy_five,
                   allocated, capacity, lists.data(), names.data(), sign, thermo, phase, water,
                   check, ext, mu, vu, mf, vf, hf, ttext, general, options, hundred, rptr.data(),
                   pptr.data(), rpos.data(), ppos.data(), rcoef.data(), pcoef.data(), keys.data(),
                   kcoef.data(), cptr.data(), crxn.data(), cent.data(), prptr.data(), prxn.data(),
                   pent.data(), codes.data(), texts.data(), su, eu, errors, 48, 32, 80, 1, 80, 8,
                   1);
  EXPECT_GT(errors, 0);
  // The report gives the counts the file really holds, not the sizes it was handed.
  EXPECT_NE(err().find("  The number of  operands:     8"), std::string::npos) << err();
  EXPECT_NE(err().find("  The number of reactions:     2"), std::string::npos);
  // Each guard sits at index cap for the entry arrays, and at rx or rx + 1 for the per-reaction
  // arrays.
  EXPECT_EQ(rpos[cap], kGuard);
  EXPECT_EQ(rcoef[cap], kGuard);
  EXPECT_EQ(ppos[cap], kGuard);
  EXPECT_EQ(rptr[rx + 1], kGuard);
  EXPECT_EQ(keys[rx], kGuard);
  EXPECT_EQ(kcoef[rx], kGuard);
  EXPECT_EQ(crxn[cap], kGuard);
  EXPECT_EQ(prxn[cap], kGuard);
  EXPECT_EQ(codes[cap], kGuard);
  EXPECT_EQ(texts[32 * cap], '#');
}

}  // namespace
