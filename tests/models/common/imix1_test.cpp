/*
 * Tests the inlet-mixer section builder nuv_imix1_build and its sizing routine SARQ_IMIX1NMZ,
 * mostly through the run_mixer harness. run_mixer builds a section from a MixerConfig and returns
 * the names, ports, specs, types, initial values, layout and non-zeros, together with the host's
 * independent sizing. The cases cover the section switched off, agreement between the built counts
 * and the host sizing, naming and port numbering of inlets, and the exact equation terms and
 * attribute words. Further cases cover substreams missing from an inlet, the inlet flash, the
 * solid part, error counts, and oversized writes. The last test runs a whole probe-family create
 * with the mixer appended.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <tuple>
#include <vector>

#include "host/kesthost_test.h"
#include "host/wikest.h"
#include "models/common/builder.h"
#include "models/common/common.h"
#include "models/common/imix1.h"
#include "support/host_fixture.h"
#include "support/imix_probe.h"
#include "support/probe_family.h"
#include "support/section_arrays.h"

namespace {

using kest::test::MixerConfig;
using kest::test::MixerResult;
using kest::test::run_mixer;
using Ids = std::vector<int64_t>;
using Names = std::vector<std::string>;

// Components 1 CH4, 2 C2H6, 3 C3H8, 4 H2O, 5 SIO2 (an inert solid).
class InletMixer : public kest::test::HostTest {
 protected:
  // Limits the host to five components so that ids 1 to 5 are the ones named above, and makes
  // block 0 current for the builder.
  void SetUp() override {
    HostTest::SetUp();
    ASSERT_TRUE(kesthost::components_use({"METHANE", "ETHANE", "PROPANE", "WATER", "SAND"}));
    kest::build::set_current_block(0);
  }
  // Restores the full component list so later tests see the host as it was.
  void TearDown() override {
    kesthost::components_use_all();
    HostTest::TearDown();
  }
};

// n inlets and the mixed stream, one substream each with the same components.
MixerConfig inlets(int n, const Ids& ids = {1, 2}) {
  // n inlets plus the mixed outlet give n + 1 streams, each a list of substreams that are
  // themselves component-id lists.
  MixerConfig c;
  c.streams.assign(static_cast<std::size_t>(n + 1), {ids});
  return c;
}

// A built section passes only if the host self-check succeeds, no error is counted or printed, and
// the builder's three counts equal the host's sizing.
void expect_checked(const MixerResult& r) {
  EXPECT_TRUE(r.check_ok) << r.messages;
  EXPECT_EQ(r.errors, 0);
  EXPECT_EQ(r.messages.find("ERROR"), std::string::npos);
  EXPECT_EQ(r.nvar, r.sized_vars);
  EXPECT_EQ(r.neqn, r.sized_eqns);
  EXPECT_EQ(r.nnz, r.sized_nz);
}

// With the section off the builder must touch nothing. The counts, every output array, the initial
// values and the layout table must all keep their preset values, and no non-zero may be recorded.
TEST_F(InletMixer, SectionOffChangesNothing) {
  kesttest::SectionArrays a(12, 6, 20);
  const kesttest::SectionArrays before = a;
  std::array<int64_t, 100> options{};
  options[21] = 0;  // vapour-liquid: a flash were the section on
  options[27] = 2;
  const Ids ncomp{2, 2, 2}, comp_ids{1, 2, 1, 2, 1, 2};
  std::vector<int64_t> thermo(100, 0);
  std::vector<double> init(12, -3.0);
  std::string names(64, ' '), area(64, ' ');
  // Fills the layout table with a sentinel so any write to it, or any request for it, shows up
  // below.
  std::fill(std::begin(IMIX1_IDX), std::end(IMIX1_IDX), 77);
  kesthost::nz_log_clear();

  // Non-zero starting counts and status show the builder neither resets nor adds to them when off.
  int64_t nvar = 4, neqn = 2, nnz = 3, port_count = 1, status = 3;
  const int64_t layout = 1, nsub = 1, cls = 0, solid = 0, max_comp = 2;
  nuv_imix1_build(nvar, neqn, nnz, &layout, nsub, cls, solid, ncomp.data(), comp_ids.data(),
                  max_comp, thermo.data(), options.data(), names.data(), area.data(), port_count,
                  a.var_names.data(), a.types.data(), init.data(), a.spec.data(), a.ports.data(),
                  a.eqn_names.data(), a.nz_vars.data(), a.nz_eqns.data(), status, 32, 32, 1, 1, 1);

  EXPECT_EQ(std::tie(nvar, neqn, nnz, port_count, status),
            std::make_tuple(int64_t{4}, int64_t{2}, int64_t{3}, int64_t{1}, int64_t{3}));
  EXPECT_TRUE(a == before);
  EXPECT_TRUE(std::all_of(init.begin(), init.end(), [](double v) { return v == -3.0; }));
  EXPECT_TRUE(std::all_of(std::begin(IMIX1_IDX), std::end(IMIX1_IDX),
                          [](int64_t w) { return w == 77; }))
      << "the host's layout was asked for";
  EXPECT_TRUE(kesthost::nz_log().empty());

  // Sentinels for the sizing outputs, which must also stay unchanged when the section is off.
  int64_t sv = 5, se = 6, sz = 7;
  SARQ_IMIX1NMZ(nsub, cls, solid, ncomp.data(), comp_ids.data(), max_comp, thermo.data(),
                options.data(), sv, se, sz);
  EXPECT_EQ(std::tie(sv, se, sz), std::make_tuple(int64_t{5}, int64_t{6}, int64_t{7}));
}

// The built section against the host's independent sizing, over the shapes
// the families use.
TEST_F(InletMixer, BuildMatchesTheHostSizing) {
  struct Case {
    const char* what;
    MixerConfig config;
  };
  std::vector<Case> cases;
  cases.push_back({"one inlet", inlets(1)});
  cases.push_back({"two inlets", inlets(2)});
  cases.push_back({"twelve inlets", inlets(12, {1, 2, 3})});
  {
    MixerConfig c = inlets(2);
    c.names = {"FEED", "RECYCLE"};
    cases.push_back({"named inlets", c});
  }
  {
    MixerConfig c;
    c.strm_class = 2;  // MIXED, CISOLID
    c.nsub = 2;
    // Each stream lists two substreams; inlet 2 has an empty second substream, and the last entry
    // is the mixed outlet.
    c.streams = {{{1, 2}, {5}}, {{2, 3}, {}}, {{1, 2, 3}, {5}}};
    cases.push_back({"second substream missing from inlet 2", c});
    c.options[21] = 0;
    cases.push_back({"the same with a closed inlet flash", c});
  }
  {
    MixerConfig c;
    c.solid = true;
    // Component 5 appears in every stream's first substream as well as its solid substream.
    c.streams = {{{1, 5}, {5}}, {{2, 5}, {5}}, {{1, 2, 5}, {5}}};
    cases.push_back({"solid substream", c});
    c.options[21] = 0;
    cases.push_back({"solid substream and a closed inlet flash", c});
  }
  {
    MixerConfig c = inlets(3, {1, 2, 3});
    c.options[21] = 0;
    cases.push_back({"closed inlet flash", c});
  }
  {
    MixerConfig c;
    c.streams = {{{3, 1}}, {{2}}, {{1, 2, 3, 4}}};  // order differs; water in no inlet
    cases.push_back({"components matched by identifier", c});
  }
  // Every case must build with counts equal to the host sizing, and none may leave history text.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const MixerResult r = run_mixer(c.config);
    expect_checked(r);
    EXPECT_EQ(r.history, "");
  }
}

// With a single inlet no minimum-pressure variable or equation and no overall drop exist; var and
// eqn return 0 for an absent name.
TEST_F(InletMixer, OneInletHasNoPressureMinimum) {
  MixerConfig c = inlets(1);
  c.port_count = 2;
  const MixerResult r = run_mixer(c);
  expect_checked(r);
  EXPECT_EQ(r.var("Min Inlet Pres"), 0);
  EXPECT_EQ(r.var("Inlet PDrop"), 0);
  EXPECT_EQ(r.eqn("Minimum Inlet Pressure"), 0);
  EXPECT_EQ(r.eqn("Pressure balance"), 0);

  // The inlet's run starts right after the mixer's own variables and holds seven stream variables
  // followed by its pressure drop, which is the last variable.
  const int64_t first = r.var("Inlet 1_MOLES"), drop = r.var("Inlet 1 DP");
  ASSERT_EQ(first, r.own_vars + 1);
  ASSERT_EQ(drop, first + 7);
  EXPECT_EQ(r.nvar, drop);
  for (int64_t v = first; v < drop; ++v) {
    EXPECT_EQ(r.spec[v], 'N') << v;
    // Inlet ports count on from the caller's port_count: with port_count 2 the one inlet gets 103,
    // and port_count comes back as 3.
    EXPECT_EQ(r.ports[v], 103) << v;
  }
  EXPECT_EQ(r.spec[drop], 'N');
  EXPECT_EQ(r.ports[drop], 0);
  EXPECT_EQ(r.types[drop], 75);
  EXPECT_EQ(r.port_count, 3);
  for (int64_t v = 1; v <= r.own_vars; ++v) {
    EXPECT_EQ(r.spec[v], 'B') << v;
    EXPECT_EQ(r.ports[v], 0) << v;
  }
}

TEST_F(InletMixer, NumberedInletsAndThePressureRelations) {
  const MixerResult r = run_mixer(inlets(12));
  expect_checked(r);
  for (const char* name : {"Inlet 3 DP", "Inlet 12 DP", "Inlet 12_MOLES", "Inlet 12_C2H6"})
    EXPECT_NE(r.var(name), 0) << name;
  for (const char* name : {"Inlet 3 PRESSURE", "Inlet12 PRESSURE"})
    EXPECT_NE(r.eqn(name), 0) << name;

  // With the default port count the port is 100 plus the inlet number, so inlet 12 gets 112 and
  // inlet 3 gets 103.
  EXPECT_EQ(r.ports[r.var("Inlet 12_MOLES")], 112);
  EXPECT_EQ(r.ports[r.var("Inlet 3_C2H6")], 103);
  // Only inlet 1's pressure drop has spec 'N'; every later inlet's is 'B'.
  EXPECT_EQ(r.spec[r.var("Inlet 1 DP")], 'N');
  EXPECT_EQ(r.spec[r.var("Inlet 2 DP")], 'B');
  EXPECT_EQ(r.spec[r.var("Inlet 12 DP")], 'B');
  const int64_t minimum = r.var("Min Inlet Pres"), overall = r.var("Inlet PDrop");
  EXPECT_EQ(r.types[minimum], 20);
  EXPECT_EQ(r.types[overall], 75);
  // The minimum inlet pressure and the overall drop are the last two variables, in that order.
  EXPECT_EQ(overall, minimum + 1);
  EXPECT_EQ(r.nvar, overall);

  EXPECT_EQ(r.terms(r.eqn("Inlet12 PRESSURE")), (Names{"Inlet 12_PRES", "Inlet 12 DP", "MIX_PRES"}));
  Names minimum_terms{"Min Inlet Pres"};
  // The minimum-pressure equation lists its own variable, then every inlet's pressure in inlet
  // order.
  for (int k = 1; k <= 12; ++k) minimum_terms.push_back("Inlet " + std::to_string(k) + "_PRES");
  EXPECT_EQ(r.terms(r.eqn("Minimum Inlet Pressure")), minimum_terms);
  EXPECT_EQ(r.terms(r.eqn("Pressure balance")), (Names{"MIX_PRES", "Min Inlet Pres", "Inlet PDrop"}));
}

TEST_F(InletMixer, NamedInletsUseTheirNamesEverywhere) {
  MixerConfig c = inlets(2);
  // The first name carries a NUL followed by stale text and the second carries trailing blanks;
  // the expected names show both are cut off.
  c.names = {std::string("FEED A\0OLD", 10), "SIDE   "};
  const MixerResult r = run_mixer(c);
  expect_checked(r);
  for (const char* name : {"FEED A_MOLES", "FEED A PDrop", "SIDE_C2H6", "SIDE PDrop", "Inlet PDrop"})
    EXPECT_NE(r.var(name), 0) << name;
  for (const char* name : {"FEED A PRESSURE", "SIDE PRESSURE"}) EXPECT_NE(r.eqn(name), 0) << name;
  // A named inlet keeps no "Inlet k" variables, while the overall "Inlet PDrop" keeps its generic
  // name.
  EXPECT_EQ(r.var("Inlet 1_MOLES"), 0);
}

// Every equation and its terms with their attribute words, for two inlets:
// inlet 2 lacks CH4, no inlet carries C3H8, and C2H6 sits at a different
// place in each stream.
TEST_F(InletMixer, EquationsTermsAndAttributes) {
  MixerConfig c;
  // Inlet 1 carries CH4 and C2H6, inlet 2 only C2H6, and the outlet adds C3H8.
  c.streams = {{{1, 2}}, {{2}}, {{1, 2, 3}}};
  const MixerResult r = run_mixer(c);
  expect_checked(r);

  const char a = 'a', b = 'b', k = 'c';
  // The full non-zero list in build order. Each component equation takes an inlet's terms only if
  // that inlet carries the component, so Inlet_C3H8 has outlet terms alone. Inlet 2 is absent from
  // Inlet_CH4.
  const std::vector<std::tuple<std::string, std::string, char>> expected = {
      {"Inlet_MOLE_RATE", "MIX_MOLES", a},
      {"Inlet_MOLE_RATE", "Inlet 1_MOLES", a},
      {"Inlet_MOLE_RATE", "Inlet 2_MOLES", a},
      {"Inlet_ENTHALPY", "MIX_TEMP", b},
      {"Inlet_ENTHALPY", "MIX_PRES", b},
      {"Inlet_ENTHALPY", "MIX_ENTH", k},
      {"Inlet_ENTHALPY", "MIX_CH4", b},
      {"Inlet_ENTHALPY", "MIX_C2H6", b},
      {"Inlet_ENTHALPY", "MIX_C3H8", b},
      {"Inlet_MOLAR_VOLUME", "MIX_TEMP", b},
      {"Inlet_MOLAR_VOLUME", "MIX_PRES", b},
      {"Inlet_MOLAR_VOLUME", "MIX_MVOL", k},
      {"Inlet_MOLAR_VOLUME", "MIX_CH4", b},
      {"Inlet_MOLAR_VOLUME", "MIX_C2H6", b},
      {"Inlet_MOLAR_VOLUME", "MIX_C3H8", b},
      {"Inlet_CH4", "MIX_MOLES", b},
      {"Inlet_CH4", "MIX_CH4", b},
      {"Inlet_CH4", "Inlet 1_MOLES", b},
      {"Inlet_CH4", "Inlet 1_CH4", b},
      {"Inlet_C2H6", "MIX_MOLES", b},
      {"Inlet_C2H6", "MIX_C2H6", b},
      {"Inlet_C2H6", "Inlet 1_MOLES", b},
      {"Inlet_C2H6", "Inlet 1_C2H6", b},
      {"Inlet_C2H6", "Inlet 2_MOLES", b},
      {"Inlet_C2H6", "Inlet 2_C2H6", b},
      {"Inlet_C3H8", "MIX_MOLES", b},
      {"Inlet_C3H8", "MIX_C3H8", b},
      {"Inlet Enthalpy balance", "MIX_MOLES", b},
      {"Inlet Enthalpy balance", "MIX_ENTH", b},
      {"Inlet Enthalpy balance", "Inlet 1_MOLES", b},
      {"Inlet Enthalpy balance", "Inlet 1_ENTH", b},
      {"Inlet Enthalpy balance", "Inlet 2_MOLES", b},
      {"Inlet Enthalpy balance", "Inlet 2_ENTH", b},
      {"Inlet 1 PRESSURE", "Inlet 1_PRES", a},
      {"Inlet 1 PRESSURE", "Inlet 1 DP", a},
      {"Inlet 1 PRESSURE", "MIX_PRES", a},
      {"Inlet 2 PRESSURE", "Inlet 2_PRES", a},
      {"Inlet 2 PRESSURE", "Inlet 2 DP", a},
      {"Inlet 2 PRESSURE", "MIX_PRES", a},
      {"Minimum Inlet Pressure", "Min Inlet Pres", k},
      {"Minimum Inlet Pressure", "Inlet 1_PRES", a},
      {"Minimum Inlet Pressure", "Inlet 2_PRES", a},
      {"Pressure balance", "MIX_PRES", b},
      {"Pressure balance", "Min Inlet Pres", b},
      {"Pressure balance", "Inlet PDrop", b},
  };
  // Maps each non-zero's four attribute words onto one of the three combinations this section
  // uses; any other combination yields '?' and fails the comparison.
  auto letter = [](const kest::test::NonZero& z) {
    const std::array<int64_t, 4> w{z.a1, z.a2, z.a3, z.a4};
    if (w == std::array<int64_t, 4>{-1, -1, 1, 0}) return 'a';
    if (w == std::array<int64_t, 4>{0, 0, 1, 0}) return 'b';
    if (w == std::array<int64_t, 4>{0, -1, 1, 0}) return 'c';
    return '?';
  };
  std::vector<std::tuple<std::string, std::string, char>> got;
  for (const auto& z : r.nz) got.emplace_back(r.eqn_names[z.eqn], r.var_names[z.var], letter(z));
  EXPECT_EQ(got, expected);
  // 11 equations: mole rate, enthalpy, molar volume, three components, the enthalpy balance, two
  // inlet pressures, the minimum and the pressure balance.
  EXPECT_EQ(r.neqn, 11);
}

TEST_F(InletMixer, AnInletWithoutASubstreamAddsNothingToItsEquations) {
  MixerConfig c;
  c.strm_class = 2;  // MIXED, CISOLID
  c.nsub = 2;
  // Inlet 2 has no CISOLID substream, while inlet 1 and the outlet do.
  c.streams = {{{1, 2}, {5}}, {{1, 2}, {}}, {{1, 2}, {5}}};
  const MixerResult r = run_mixer(c);
  expect_checked(r);

  // Inlet 2's run is its MIXED block alone, followed by its pressure drop.
  EXPECT_EQ(r.var("Inlet 2 DP"), r.var("Inlet 2_C2H6") + 1);
  EXPECT_EQ(r.var("Inlet 2_CISOLID_MOLES"), 0);
  // Every CISOLID equation leaves out inlet 2 entirely rather than adding zero terms for it.
  EXPECT_EQ(r.terms(r.eqn("Inlet_CISOLID_MOLE_RATE")),
            (Names{"MIX_CISOLID_MOLES", "Inlet 1_CISOLID_MOLES"}));
  EXPECT_EQ(r.terms(r.eqn("Inlet_CISOLID_TEMPERATURE")), (Names{"MIX_TEMP", "MIX_CISOLID_TEMP"}));
  EXPECT_EQ(r.terms(r.eqn("Inlet_CISOLID_PRESSURE")), (Names{"MIX_PRES", "MIX_CISOLID_PRES"}));
  EXPECT_EQ(r.terms(r.eqn("Inlet_CISOLID_SIO2")),
            (Names{"MIX_CISOLID_MOLES", "MIX_CISOLID_SIO2", "Inlet 1_CISOLID_MOLES",
                   "Inlet 1_CISOLID_SIO2"}));
  EXPECT_EQ(r.terms(r.eqn("Inlet Enthalpy balance")),
            (Names{"MIX_MOLES", "MIX_ENTH", "Inlet 1_MOLES", "Inlet 1_ENTH", "Inlet 2_MOLES",
                   "Inlet 2_ENTH", "MIX_CISOLID_MOLES", "MIX_CISOLID_ENTH",
                   "Inlet 1_CISOLID_MOLES", "Inlet 1_CISOLID_ENTH"}));
  // The pressure relations use the last mixed substream's pressure.
  EXPECT_EQ(r.terms(r.eqn("Inlet 2 PRESSURE")),
            (Names{"Inlet 2_PRES", "Inlet 2 DP", "MIX_CISOLID_PRES"}));
}

TEST_F(InletMixer, InletFlashTakesOverTheMixedEnthalpyAndVolume) {
  // The mixed enthalpy equation's own terms for two inlets carrying CH4 and C2H6.
  const Names own_terms{"MIX_TEMP", "MIX_PRES", "MIX_ENTH", "MIX_CH4", "MIX_C2H6"};
  {
    SCOPED_TRACE("no phase split: the mixer's own terms");
    const MixerResult r = run_mixer(inlets(2));
    expect_checked(r);
    EXPECT_EQ(r.terms(r.eqn("Inlet_ENTHALPY")), own_terms);
    EXPECT_EQ(r.nvar, r.var("Inlet PDrop"));
    EXPECT_EQ(r.port_count, 2);
  }
  {
    SCOPED_TRACE("vapour-liquid: the flash's terms only");
    MixerConfig c = inlets(2);
    // Option word 22 set to zero selects the vapour-liquid inlet flash.
    c.options[21] = 0;
    const MixerResult r = run_mixer(c);
    expect_checked(r);
    const int64_t last = r.var("Inlet PDrop");
    ASSERT_NE(last, 0);
    for (const char* eq : {"Inlet_ENTHALPY", "Inlet_MOLAR_VOLUME"}) {
      const int64_t e = r.eqn(eq);
      ASSERT_NE(e, 0) << eq;
      const auto terms = r.nz_of(e);
      EXPECT_FALSE(terms.empty()) << eq;
      // Every term of the mixed enthalpy and molar-volume equations must be a flash variable,
      // numbered after the mixer's last variable.
      for (const auto& z : terms) EXPECT_GT(z.var, last) << eq << ": " << r.var_names[z.var];
    }
    // The flash is laid out right after the mixer's last variable.
    int64_t first_flash = 0;
    // The smallest positive entry among layout words 4 to 100 is taken as the flash's first
    // variable.
    for (int w = 4; w <= 100; ++w)
      if (r.layout[w] > 0 && (first_flash == 0 || r.layout[w] < first_flash))
        first_flash = r.layout[w];
    EXPECT_EQ(first_flash, last + 1);
    EXPECT_GT(r.nvar, last);
    // Its phases take plain codes after the inlets' ports.
    EXPECT_EQ(r.port_count, 4);
    EXPECT_NE(std::find(r.ports.begin() + last + 1, r.ports.end(), 3), r.ports.end());
  }
  {
    SCOPED_TRACE("a substream not named MIXED is never flashed");
    MixerConfig c;
    c.strm_class = 2;
    c.nsub = 2;
    c.options[21] = 0;
    // The second substream is CISOLID; its enthalpy equation keeps its own four terms even with
    // the flash on.
    c.streams = {{{1, 2}, {5}}, {{1, 2}, {5}}, {{1, 2}, {5}}};
    const MixerResult r = run_mixer(c);
    expect_checked(r);
    EXPECT_EQ(r.terms(r.eqn("Inlet_CISOLID_ENTHALPY")),
              (Names{"MIX_CISOLID_TEMP", "MIX_CISOLID_PRES", "MIX_CISOLID_ENTH", "MIX_CISOLID_SIO2"}));
  }
}

TEST_F(InletMixer, SolidPartOfTheMixedStream) {
  MixerConfig c;
  c.solid = true;
  c.streams = {{{1, 5}, {5}}, {{2, 5}, {5}}, {{1, 2, 5}, {5}}};
  const MixerResult r = run_mixer(c);
  expect_checked(r);

  // The solid part follows the mixed stream, named by the solid builder.
  const Names solid_vars{"Inlet_Inert Solids Fraction", "Inlet_SOL_MOLES", "Inlet_SOL_TEMP",
                         "Inlet_SOL_PRES", "Inlet_SOL_ENTH", "Inlet_SOL_MVOL", "Inlet_SOL_SIO2",
                         "Inlet_SOL_SUM"};
  // The eight solid-part variables must follow MIX_SIO2 directly and in this order.
  const int64_t mixed_end = r.var("MIX_SIO2");
  for (std::size_t i = 0; i < solid_vars.size(); ++i)
    EXPECT_EQ(r.var_names[mixed_end + 1 + static_cast<int64_t>(i)], solid_vars[i]);
  for (const char* eq : {"Solid Phase Fraction", "SOL_MOLE_RATE", "SOL_TEMPERATURE", "SOL_PRESSURE",
                         "SOL_ENTHALPY", "SOL_MOLAR_VOLUME", "SOL_SIO2", "SOL_SUM_MF"})
    EXPECT_NE(r.eqn(eq), 0) << eq;
  EXPECT_EQ(r.terms(r.eqn("SOL_MOLE_RATE")),
            (Names{"MIX_MOLES", "Inlet_Inert Solids Fraction", "Inlet_SOL_MOLES"}));

  // The mixed enthalpy and volume take the solids' share at their end.
  Names h = r.terms(r.eqn("Inlet_ENTHALPY"));
  ASSERT_GE(h.size(), 2u);
  // The last two terms of each mixed property equation are the solid property and the solids
  // fraction.
  EXPECT_EQ(Names(h.end() - 2, h.end()), (Names{"Inlet_SOL_ENTH", "Inlet_Inert Solids Fraction"}));
  Names v = r.terms(r.eqn("Inlet_MOLAR_VOLUME"));
  ASSERT_GE(v.size(), 2u);
  EXPECT_EQ(Names(v.end() - 2, v.end()), (Names{"Inlet_SOL_MVOL", "Inlet_Inert Solids Fraction"}));
}

TEST_F(InletMixer, TheCallersErrorCountIsKept) {
  {
    MixerConfig c = inlets(2);
    c.abbr_status = 3;
    // A clean build leaves the caller's status count as given.
    EXPECT_EQ(run_mixer(c).abbr_status, 3);
  }
  {
    MixerConfig c;
    c.abbr_status = 3;
    // Only two streams, so one inlet and the outlet; the unknown id 99 raises the count by exactly
    // one, from 3 to 4.
    c.streams = {{{1}}, {{1, 99}}};  // 99 is no component
    EXPECT_EQ(run_mixer(c).abbr_status, 4);
  }
}

TEST_F(InletMixer, WritesPastTheSizedCountsAreSkippedAndReported) {
  MixerConfig c = inlets(3);
  // Negative extras make the host sizing smaller than the build, by 4 variables, 2 equations and 5
  // non-zeros.
  c.extra_vars = -4;
  c.extra_eqns = -2;
  c.extra_nz = -5;
  const MixerResult r = run_mixer(c);
  EXPECT_FALSE(r.check_ok);
  EXPECT_EQ(r.errors, 1);
  EXPECT_NE(r.messages.find("Sparsity generated does not match"), std::string::npos);
  // The builder still reports its full counts, while the self-check flags the mismatch once.
  EXPECT_EQ(r.nvar, r.sized_vars + 4);
  EXPECT_EQ(r.neqn, r.sized_eqns + 2);
  EXPECT_EQ(r.nnz, r.sized_nz + 5);
  // The name array holds only sized_vars + 1 slots, so variable names past the sizing were never
  // stored.
  EXPECT_EQ(std::ssize(r.var_names), r.sized_vars + 1);
  const auto log = kesthost::nz_log();
  // At most sized_nz non-zeros may be marked written; the rest are logged but skipped.
  EXPECT_LE(std::count_if(log.begin(), log.end(), [](const auto& z) { return z.written; }),
            r.sized_nz);
}

// The initial-value array reaches the flash, which initialises its slack
// variables there; the solve scales are left to registration.
TEST_F(InletMixer, InitialValuesGoToTheInletFlash) {
  MixerConfig c = inlets(2);
  c.options[21] = 0;  // vapour-liquid
  // Index 31 is option word 32, so option arrays here are 0-based for 1-based words.
  c.options[31] = 1;  // word 32: the extended formulation
  const MixerResult r = run_mixer(c);
  // Skips rather than fails when the host reports the extended formulation unavailable.
  if (r.history.find("not available") != std::string::npos)
    GTEST_SKIP() << "the extended flash formulation is not built yet";
  expect_checked(r);
  // Layout word 9 gives the flash slack variable, which must lie past the mixer and start at
  // 0.001.
  const int64_t slack = r.layout[9];
  ASSERT_GT(slack, r.var("Inlet PDrop"));
  EXPECT_DOUBLE_EQ(r.init[slack], 0.001);
  // Mixer variables keep the initial value -3.0, and every solve scale stays at 1e35, so the build
  // writes no scales.
  for (int64_t v = 1; v <= r.var("Inlet PDrop"); ++v) EXPECT_EQ(r.init[v], -3.0) << v;
  for (std::size_t v = 1; v < r.scales.size(); ++v) EXPECT_EQ(r.scales[v], 1e35) << v;
}

}  // namespace

namespace {

// The inlet flash names its phases by the phase code (the embedded flash
// writes them upper case, blanks as underscores).
TEST_F(InletMixer, InletFlashPhaseNames) {
  struct Case {
    int64_t phase;
    Names present, absent;
  };
  // Each phase code gives the flash phase prefixes that must appear and those that must not.
  const Case cases[] = {
      {0, {"INLET_VAP_", "INLET_LIQ_"}, {"INLET_LIQ1_", "INLET_LIQ2_", "INLET_WAT_"}},
      {-2, {"INLET_LIQ1_", "INLET_LIQ2_"}, {"INLET_VAP_", "INLET_LIQ_", "INLET_WAT_"}},
      {3, {"INLET_VAP_", "INLET_LIQ1_"}, {"INLET_LIQ_", "INLET_WAT_"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.phase);
    MixerConfig config = inlets(2, {1, 2, 3});
    config.options[21] = c.phase;
    const MixerResult r = run_mixer(config);
    expect_checked(r);
    const int64_t last = r.var("Inlet PDrop");
    // True when any variable after the mixer's last one starts with the given prefix.
    auto named = [&](const std::string& part) {
      return std::any_of(r.var_names.begin() + last + 1, r.var_names.end(), [&](const std::string& n) {
        return n.rfind(part, 0) == 0;
      });
    };
    for (const std::string& p : c.present) EXPECT_TRUE(named(p)) << p;
    for (const std::string& p : c.absent) EXPECT_FALSE(named(p)) << p;
  }
}

}  // namespace

namespace {

// The probe family's whole create (units, base create, block data, builder,
// self-check, grouping) with the mixer appended to its own structure: the
// self-check holds against its own count plus the host's inlet-mixer sizing.
TEST_F(InletMixer, ProbeFamilyCreateWithTheMixerSection) {
  struct Case {
    const char* what;
    MixerConfig config;
    kesttest::ProbeSizes delta;
    bool built;
  };
  std::vector<Case> cases;
  // The delta is added to the combined sizing, so {0, 0, 0} must build and a short non-zero count
  // must fail.
  cases.push_back({"one inlet", inlets(1), {0, 0, 0}, true});
  {
    MixerConfig c = inlets(12, {1, 2, 3});
    for (int k = 1; k <= 12; ++k) c.names.push_back("FEED " + std::to_string(k));
    cases.push_back({"twelve named inlets", c, {0, 0, 0}, true});
  }
  {
    MixerConfig c;
    c.strm_class = 2;
    c.nsub = 2;
    c.options[21] = 0;
    c.streams = {{{1, 2}, {5}}, {{2, 3}, {}}, {{1, 2, 3}, {5}}};
    cases.push_back({"class MIXED + CISOLID, inlet 2 without CISOLID, inlet flash", c, {0, 0, 0},
                     true});
  }
  {
    MixerConfig c;
    c.solid = true;
    c.options[21] = 0;
    c.streams = {{{1, 5}, {5}}, {{2, 5}, {5}}, {{1, 2, 5}, {5}}};
    cases.push_back({"solid substream, inlet flash", c, {0, 0, 0}, true});
    cases.push_back({"the same sized one non-zero short", c, {0, 0, -1}, false});
  }
  int64_t report = 0, message = 0, message2 = 0;
  // Fetches the message unit that the failure case's listing text is read from.
  nuv_get_luns(report, message, message2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears unit text so each case checks only its own messages.
    kesthost::units_clear();
    const kest::test::MixerSection mixer(c.config);
    kesttest::ProbeSection section;
    int64_t v = 0, e = 0, z = 0;
    // The mixer's sizes become the probe section's extra sizes, and the probe adds them to its own
    // count.
    mixer.sizes(v, e, z);
    section.sizes = {v, e, z};
    int64_t port_count = 0, status = 0;
    // The build callback captures port_count and status by reference so the checks below see what
    // the mixer wrote.
    section.build = [&](const kest::build::Arrays& a, int64_t& nvar, int64_t& neqn, int64_t& nnz) {
      mixer.build(a, nvar, neqn, nnz, port_count, status);
    };
    int64_t errors = 0;
    const int64_t block = kesttest::probe_create(2, errors, c.delta, section);
    if (c.built) {
      ASSERT_NE(block, 0);
      EXPECT_EQ(errors, 0);
      EXPECT_EQ(kesthost::unit_text(message), "");
      EXPECT_EQ(status, 0);
      kesttest::probe_destroy(block);
    } else {
      // Sizing one non-zero short yields no block, exactly one error and the mismatch text on the
      // message unit.
      EXPECT_EQ(block, 0);
      EXPECT_EQ(errors, 1);
      EXPECT_NE(kesthost::unit_text(message).find("Sparsity generated does not match"),
                std::string::npos);
    }
  }
}

}  // namespace
