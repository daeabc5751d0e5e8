// The analyzer's structure: the builder against the host's sizes over a table
// of configurations, the layout against the positions the initialisation
// computes on its own, and the names, letters and non-zeroes that matter.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "anlzr_fixture.h"
#include "host/kesthost_test.h"
#include "host/nuvmalloc.h"
#include "host/wikest.h"
#include "kesttext/fixed_text.h"
#include "support/anlzr_args.h"

namespace {

using kest::test::AnalyzerArgs;
using kest::test::AnalyzerBuild;
using kest::test::build_analyzer;

// TearDown clears the user-property definitions and frees every substream set that sub2() made,
// before the host fixture shuts down.
class AnalyzerBuildTest : public anlzrtest::AnalyzerTest {
 protected:
  void TearDown() override {
    kesthost::upp_clear();
    for (int64_t set : sets_) NUV_IFREE(set);
    AnalyzerTest::TearDown();
  }
  // A substream set of MIXED and SUB2, released after the test.
  int64_t sub2() {
    // Each call makes a new set, recorded for release, from a stream class of MIXED and SUB2.
    sets_.push_back(kesthost::substream_set_create(kesthost::stream_class_add({"MIXED", "SUB2"})));
    return sets_.back();
  }
  std::vector<int64_t> sets_;
  // Abbreviation of host component id.
  static std::string abbr(int64_t id) {
    char t[32];
    int64_t status = 0;
    SARQ_COMPABBR(1, &id, t, status, 32);
    return kest::text::str(t, 32);
  }
};

// What every consistent build shows.
void expect_consistent(const AnalyzerBuild& r) {
  ASSERT_TRUE(r.created);
  EXPECT_EQ(r.errors, 0) << r.messages;
  EXPECT_EQ(r.messages, "");
  EXPECT_EQ(r.overflow, 0);
  EXPECT_EQ(static_cast<int64_t>(r.nz.size()), r.nnz);
  std::set<std::string> names;
  for (int64_t v = 1; v <= r.nvar; ++v) {
    EXPECT_FALSE(r.var_names[static_cast<size_t>(v)].empty()) << "variable " << v;
    EXPECT_TRUE(names.insert(r.var_names[static_cast<size_t>(v)]).second)
        << "repeated " << r.var_names[static_cast<size_t>(v)];
  }
  for (int64_t e = 1; e <= r.neqn; ++e)
    EXPECT_FALSE(r.eqn_names[static_cast<size_t>(e)].empty()) << "equation " << e;
  for (const auto& z : r.nz) {
    EXPECT_GE(z.var, 1);
    EXPECT_LE(z.var, r.nvar);
    EXPECT_GE(z.eqn, 1);
    EXPECT_LE(z.eqn, r.neqn);
    EXPECT_TRUE(z.written);
  }
}

// A named configuration, given as a change to the default AnalyzerArgs.
struct Row {
  const char* name;
  std::function<void(AnalyzerArgs&)> set;
};

TEST_F(AnalyzerBuildTest, BuildsEveryConfigurationToTheHostSizes) {
  const int64_t sub2 = this->sub2();
  // The options array is zero-based, so options[9] is option 10 and options[30] is option 31, as
  // the layout test below reads them.
  const Row rows[] = {
      {"minimal", [](AnalyzerArgs&) {}},
      {"stdvol and labels with a blank prefix",
       [](AnalyzerArgs& a) { a.options[9] = 1, a.options[30] = 1; }},
      {"two substreams",
       [&](AnalyzerArgs& a) {
         // The second substream's set from sub2(), with three components in the first substream
         // and two in the second.
         a.nsubs = 2, a.stream_class = sub2, a.sub_ncomp = {3, 2, 0}, a.comp_units = 11;
         a.units_text = "Wtpct";
       }},
      {"every property entry, vapour-liquid with free water",
       [](AnalyzerArgs& a) {
         a.phase = 0, a.free_water = 4, a.sub_ncomp = {4, 0};
         // Switches on all four flags of all eight property requests at once.
         for (auto* s : {&a.spgr, &a.api, &a.density, &a.hhv, &a.lhv, &a.visc, &a.surf, &a.tcond})
           *s = {1, 1, 1, 1};
       }},
      {"phase 1", [](AnalyzerArgs& a) { a.phase = 1, a.visc = {0, 0, 0, 1}; }},
      {"phase -1", [](AnalyzerArgs& a) { a.phase = -1, a.density = {1, 1, 1, 1}; }},
      {"phase 0", [](AnalyzerArgs& a) { a.phase = 0, a.density = {1, 1, 1, 1}; }},
      {"phase -2", [](AnalyzerArgs& a) { a.phase = -2, a.visc = {1, 1, 1, 1}; }},
      {"phase 3", [](AnalyzerArgs& a) { a.phase = 3, a.surf = {1, 1, 1, 1}; }},
      {"phase 3 with free water", [](AnalyzerArgs& a) { a.phase = 3, a.free_water = 4, a.sub_ncomp = {4, 0}; }},
      {"crossed phase range",
       [](AnalyzerArgs& a) {
         a.phase = 0, a.thermo.assign(75, 0), a.thermo[12] = 3, a.thermo[13] = 1;
       }},
      {"assays on each basis",
       [](AnalyzerArgs& a) {
         // Each assay's first three flags are read one per pass in the layout test, paired with
         // its list of cut points.
         a.phase = 0, a.tbp = {1, 1, 1, 0}, a.d86 = {0, 1, 0, 0}, a.d1160 = {1, 0, 0, 0};
         a.d2887 = {0, 0, 1, 0}, a.volat = {1, 0, 1, 0}, a.volat_type = 2;
         a.tbp_cuts = {0, 5, 50, 100}, a.d86_cuts = {10, 90}, a.d1160_cuts = {1000};
         a.d2887_cuts = {0.5, 99.9};
       }},
      {"RVP with air and free water",
       [](AnalyzerArgs& a) {
         a.phase = 0, a.free_water = 3, a.sub_ncomp = {3, 0}, a.comp_idx = {1, 2, 4, 0, 0, 0};
         a.rvp = {1, 1, 1, 0}, a.rvp_ncomp = 5, a.rvp_list_a = {5, 6, 1, 2, 4};
         a.rvp_list_b = {1, 2, 0, 0, 0};
       }},
      {"RVP without air in the stream",
       [](AnalyzerArgs& a) {
         a.rvp = {1, 0, 0, 0}, a.rvp_ncomp = 6, a.rvp_list_a = {5, 6, 11, 1, 2, 3};
         a.rvp_list_b = {1, 2, 3, 0, 0, 0};
       }},
      {"flash point methods 1 and 2",
       [](AnalyzerArgs& a) { a.phase = 0, a.flashpt = {1, 2, 1, 0}, a.flashpt_class = {1, 1, 2}; }},
  };
  // Every row starts from fresh defaults, so no row inherits another's changes.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    AnalyzerArgs a;
    row.set(a);
    const AnalyzerBuild r = build_analyzer(a);
    expect_consistent(r);
  }
}

// Runs every composition code from 1 to 14 with one sum and one ratio. AGAIN takes its two entries
// from sum_comps[2..3], both component 2, so its equation has its own variable plus that component
// twice.
TEST_F(AnalyzerBuildTest, CompositionCodesWithSumAndRatio) {
  for (int64_t code = 1; code <= 14; ++code) {
    SCOPED_TRACE(code);
    AnalyzerArgs a;
    a.comp_units = code;
    a.units_text = "Unit";
    a.sum_names = {"LIGHT", "AGAIN"};
    a.sum_ptr = {2, 2};
    a.sum_comps = {1, 2, 2, 2};
    a.ratio_names = {"R12"};
    a.ratio_ptr = {3};
    a.ratio_comps = {1, 2, 2};
    const AnalyzerBuild r = build_analyzer(a);
    expect_consistent(r);
    // A repeated component: SUM touches it twice, RATIO once.
    const auto sum = r.nz_of(r.eqn("sum AGAIN"));
    ASSERT_EQ(sum.size(), 3u);
    EXPECT_EQ(sum[1].var, sum[2].var);
    EXPECT_EQ(r.nz_of(r.eqn("ratio R12")).size(), 3u);
    EXPECT_EQ(r.types[static_cast<size_t>(r.var("RATIO_R12"))], 44);
    EXPECT_EQ(r.types[static_cast<size_t>(r.var("SUM_LIGHT"))], 0);
    // The whole composition section of the code: the units text's block,
    // then the weight-fraction block (11, 14) or the standard-volume one
    // (12, 13), and for 14 the standard-volume one after the weights.
    std::vector<std::string> blocks = {"Unit"};
    if (code == 11 || code == 14) blocks.push_back("WFRAC");
    if (code == 12 || code == 13 || code == 14) blocks.push_back("SVFRAC");
    std::vector<std::string> want;
    for (const std::string& suffix : blocks) {
      for (int64_t id : {1, 2, 3}) want.push_back(abbr(id) + "_" + suffix);
      want.push_back("SUM_" + suffix);
    }
    std::vector<std::string> got;
    for (int64_t v = 1; v <= r.nvar; ++v) {
      const std::string& n = r.var_names[static_cast<size_t>(v)];
      // Only names longer than one of the three suffixes and ending in it are collected, in
      // variable order, and each must carry type 85.
      for (const std::string suffix : {"_Unit", "_WFRAC", "_SVFRAC"})
        if (n.size() > suffix.size() &&
            n.compare(n.size() - suffix.size(), suffix.size(), suffix) == 0) {
          got.push_back(n);
          EXPECT_EQ(r.types[static_cast<size_t>(v)], 85) << n;
        }
    }
    EXPECT_EQ(got, want);
  }
}

TEST_F(AnalyzerBuildTest, UserPropertyOverAllSubstreams) {
  const int64_t sub2 = this->sub2();
  kesthost::UserProperty p;
  // Two groups with phases 1 and 2 give the VAP and LIQ names. The points 0, 50 and 100 give the
  // marks IP, 50 and EP.
  p.id = 7, p.set = "SETA", p.groups = 2, p.npoints = 6, p.phases = {1, 2};
  p.points = {0, 50, 100};
  p.deps = {1, 1, 1, 0, 0, 0, 1};
  kesthost::upp_define(p);
  AnalyzerArgs a;
  a.nsubs = 2, a.stream_class = sub2, a.sub_ncomp = {3, 2, 0}, a.phase = 0;
  // upp_list_d -1 asks for all substreams, which yields the ALL in the names, and upp_list_e 38
  // becomes the variable type checked at 895.
  a.upp_ids = {7}, a.upp_sets = {"SETA"}, a.upp_names = {"DENS"}, a.upp_list_d = {-1};
  a.upp_list_e = {38};
  const AnalyzerBuild r = build_analyzer(a);
  expect_consistent(r);
  for (const char* n : {"VAP_SETA_ALL_DENS_IP", "VAP_SETA_ALL_DENS_50", "VAP_SETA_ALL_DENS_EP",
                        "LIQ_SETA_ALL_DENS_IP", "LIQ_SETA_ALL_DENS_50", "LIQ_SETA_ALL_DENS_EP"}) {
    EXPECT_GT(r.var(n), 0) << n;
    EXPECT_GT(r.eqn(n), 0) << n;
  }
  // Own variable, temperature, pressure, then per substream its moles and
  // its fractions (3 + 2).
  const auto z = r.nz_of(r.eqn("VAP_SETA_ALL_DENS_IP"));
  // Own variable 1, temperature and pressure 2, then moles plus three fractions for the first
  // substream and moles plus two for SUB2: 10 in all.
  EXPECT_EQ(z.size(), 1u + 2u + (1u + 3u) + (1u + 2u));
  EXPECT_EQ(r.types[static_cast<size_t>(r.var("LIQ_SETA_ALL_DENS_EP"))], 38);
}

TEST_F(AnalyzerBuildTest, UserPropertyNamingEdges) {
  struct Case {
    const char* name;
    kesthost::UserProperty p;
    int64_t substream, free_water, errors;
    std::vector<std::string> names;
    int64_t count;  // variables the section adds
  };
  // Builds a property from its shape alone. The loop gives every case the same id, set and
  // dependencies.
  const auto prop = [](int64_t groups, int64_t npoints, std::vector<int64_t> phases,
                       std::vector<double> points) {
    kesthost::UserProperty p;
    p.groups = groups, p.npoints = npoints, p.phases = std::move(phases);
    p.points = std::move(points);
    return p;
  };
  // Ten points of 1e40, used where the marks should come from the point table rather than from the
  // values.
  std::vector<double> far(10, 1e40);
  const Case cases[] = {
      {"one substream named MIXED", prop(1, 1, {2}, {}), 1, 0, 0, {"LIQ_SETA_DENS"}, 1},
      {"free water turns code 4", prop(1, 1, {4}, {}), 1, 3, 0, {"WAT_SETA_DENS"}, 1},
      {"marks by value", prop(1, 3, {1}, {5, 150, 100}), -1, 0, 0,
       {"VAP_SETA_ALL_DENS_5", "VAP_SETA_ALL_DENS_15", "VAP_SETA_ALL_DENS_EP"}, 3},
      {"table marks up to the ninth point", prop(1, 10, {6}, far), 1, 0, 0,
       {"LIQ1_SETA_DENS_IP", "LIQ1_SETA_DENS_5", "LIQ1_SETA_DENS_95", "LIQ1_SETA_DENS"}, 10},
      {"phase code 7 names nothing", prop(2, 2, {7, 3}, {}), 1, 0, 0, {"SOL_SETA_DENS"}, 1},
      {"more than six groups", prop(7, 7, {1, 1, 1, 1, 1, 1, 1}, {}), 1, 0, 1, {}, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kesthost::upp_clear();
    kesthost::UserProperty p = c.p;
    p.id = 3, p.set = "SETA";
    p.deps = {1, 0, 1};
    kesthost::upp_define(p);
    AnalyzerArgs a;
    a.phase = 0, a.free_water = c.free_water, a.sub_ncomp = {4, 0};
    a.upp_ids = {3}, a.upp_sets = {"SETA"}, a.upp_names = {"DENS"};
    a.upp_list_d = {c.substream}, a.upp_list_e = {0};
    AnalyzerArgs plain = a;
    plain.upp_ids.clear();
    // The same arguments without the property, so the counts the property adds are the differences
    // between the two builds. Equations must grow by the same count as variables.
    const AnalyzerBuild base = build_analyzer(plain);
    const AnalyzerBuild r = build_analyzer(a);
    EXPECT_EQ(r.errors, c.errors) << r.messages;
    EXPECT_EQ(r.messages, "");
    EXPECT_EQ(r.nvar - base.nvar, c.count);
    EXPECT_EQ(r.neqn - base.neqn, c.count);
    for (const std::string& n : c.names) EXPECT_GT(r.var(n), 0) << n;
  }
}

// The property is defined in SETB but requested from SETX, which counts one error and prints
// nothing.
TEST_F(AnalyzerBuildTest, UnknownPropertySetCountsOneError) {
  kesthost::UserProperty p;
  p.id = 4, p.set = "SETB";
  kesthost::upp_define(p);
  AnalyzerArgs a;
  a.upp_ids = {4}, a.upp_sets = {"SETX"}, a.upp_names = {"DENS"}, a.upp_list_d = {1};
  a.upp_list_e = {0};
  const AnalyzerBuild r = build_analyzer(a);
  EXPECT_EQ(r.errors, 1);
  EXPECT_EQ(r.messages, "");
}

// Pass 0 sizes the equations one short and pass 1 the non-zeroes. Either way the self-check counts
// one error and prints its mismatch report.
TEST_F(AnalyzerBuildTest, SizedOneShortFailsTheSelfCheck) {
  for (int which = 0; which < 2; ++which) {
    SCOPED_TRACE(which);
    AnalyzerArgs a;
    a.phase = 0;
    (which == 0 ? a.extra_eqns : a.extra_nz) = -1;
    const AnalyzerBuild r = build_analyzer(a);
    EXPECT_EQ(r.errors, 1);
    EXPECT_NE(r.messages.find("Sparsity generated does not match"), std::string::npos);
    EXPECT_NE(r.messages.find("NUMBER OF NONZEROES"), std::string::npos);
    // Nothing past the sized lists: the last non-zero was counted, not written.
    if (which == 1) {
      // With the non-zero list one short, the last non-zero is counted in nnz but never stored, so
      // the written list holds nnz - 1 entries.
      EXPECT_EQ(static_cast<int64_t>(r.nz.size()), r.nnz - 1);
    }
    for (const auto& z : r.nz) EXPECT_TRUE(z.written);
  }
}

TEST_F(AnalyzerBuildTest, MinimalBlockNamesLettersAndPorts) {
  AnalyzerArgs a;
  const AnalyzerBuild r = build_analyzer(a);
  expect_consistent(r);
  const std::vector<std::string> own = {"DELTA_TEMP", "DELTA_PRES", "DUTY", "MASS", "VOLUME",
                                        "ANLZR_TEMP", "ANLZR_PRES", "ANLZR_ENTH", "ANLZR_MVOL",
                                        "MOLE_WT", "Z"};
  // Eight stream variables come first, spec 'N' at port 501, then the eleven own ones: 19 in all.
  // The port and type vectors hold 20 because element 0 is unused.
  ASSERT_EQ(r.nvar, 8 + static_cast<int64_t>(own.size()));
  for (int64_t v = 1; v <= 8; ++v) {
    EXPECT_EQ(r.spec[static_cast<size_t>(v)], 'N');
    EXPECT_EQ(r.ports[static_cast<size_t>(v)], 501);
  }
  for (size_t k = 0; k < own.size(); ++k) {
    const int64_t v = 9 + static_cast<int64_t>(k);
    EXPECT_EQ(r.var_names[static_cast<size_t>(v)], own[k]);
    // DELTA_TEMP and DELTA_PRES are 'N', and every own variable after them is 'B'.
    EXPECT_EQ(r.spec[static_cast<size_t>(v)], k < 2 ? 'N' : 'B') << own[k];
  }
  EXPECT_EQ(r.ports[static_cast<size_t>(r.var("DELTA_TEMP"))], 2);
  EXPECT_EQ(r.ports[static_cast<size_t>(r.var("DELTA_PRES"))], 3);
  // The whole lists: the stream section (moles, temperature, pressure,
  // enthalpy, molar volume, three fractions) at port 501, then the own
  // variables in the order above.
  const std::vector<int64_t> ports = {0, 501, 501, 501, 501, 501, 501, 501, 501,
                                      2, 3,   0,   0,   0,   0,   0,   0,   0,   0, 0};
  const std::vector<int64_t> types = {0,  11, 22, 20, 39, 43, 85, 85, 85, 31,
                                      75, 13, 10, 12, 22, 20, 39, 43, 44, 44};
  EXPECT_EQ(r.ports, ports);
  EXPECT_EQ(r.types, types);
  const std::vector<std::string> eqns = {"DELTA_TEMPERATURE", "DELTA_PRESSURE", "ENTHALPY_BALANCE",
                                         "MASS_RATE", "VOLUME_RATE", "ANALYZER_ENTHALPY",
                                         "ANALYZER_MOLAR_VOLUME", "MOLE_WEIGHT", "Z"};
  ASSERT_EQ(r.neqn, static_cast<int64_t>(eqns.size()));
  // Non-zeroes per equation, in the order of the equation names above, for example 6 each for the
  // two analyzer energy equations.
  const size_t per[] = {3, 3, 4, 3, 3, 6, 6, 4, 4};
  for (size_t e = 0; e < eqns.size(); ++e) {
    EXPECT_EQ(r.eqn_names[e + 1], eqns[e]);
    EXPECT_EQ(r.nz_of(static_cast<int64_t>(e + 1)).size(), per[e]) << eqns[e];
  }
}

TEST_F(AnalyzerBuildTest, LabelsByPhaseAndOptions) {
  struct Case {
    int64_t phase, free_water, option31;
    std::vector<std::string> names;
  };
  // Phase -2 labels two liquids. Phase 0 with free water labels vapour, liquid and water; with
  // option 31 set the label ends in a blank ("Vap MOLE_WT"). Phase 3 labels vapour and two
  // liquids.
  const Case cases[] = {
      {-2, 0, 0, {"Liq1 MOLE_WT", "Liq1 Z", "Liq2 MOLE_WT", "Liq2 Z"}},
      {0, 4, 1, {"Vap MOLE_WT", "Liq Z", "Wat MOLE_WT", "Wat Z"}},
      {3, 0, 0, {"Vap Z", "Liq1 MOLE_WT", "Liq2 MOLE_WT", "Liq2 Z"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.phase);
    AnalyzerArgs a;
    a.phase = c.phase, a.free_water = c.free_water, a.options[30] = c.option31;
    a.sub_ncomp = {4, 0};
    const AnalyzerBuild r = build_analyzer(a);
    expect_consistent(r);
    for (const std::string& n : c.names) EXPECT_GT(r.var(n), 0) << n;
  }
}

TEST_F(AnalyzerBuildTest, PhaseThreeWaterPairTakesBothFlags) {
  AnalyzerArgs a;
  a.phase = 3;
  a.sub_ncomp = {3, 0};
  const AnalyzerBuild r = build_analyzer(a);
  expect_consistent(r);
  // With three components, Liq2 Z holds its first three non-zeroes plus three more whose a1 is -1.
  // The last non-zero of Vap Z keeps a1 at 0.
  const auto z = r.nz_of(r.eqn("Liq2 Z"));
  ASSERT_EQ(z.size(), 3u + 3u);
  for (size_t k = 3; k < z.size(); ++k) EXPECT_EQ(z[k].a1, -1);
  const auto vz = r.nz_of(r.eqn("Vap Z"));
  EXPECT_EQ(vz.back().a1, 0);
}

TEST_F(AnalyzerBuildTest, CompositionNamesAndLetters) {
  AnalyzerArgs a;
  a.sub_ncomp = {2, 0};
  a.comp_units = 11;
  a.units_text = "Wtpct";
  const AnalyzerBuild r = build_analyzer(a);
  expect_consistent(r);
  const std::string c1 = abbr(1), c2 = abbr(2);
  for (const std::string& n : {c1 + "_Wtpct", c2 + "_Wtpct", std::string("SUM_Wtpct"),
                               c1 + "_WFRAC", c2 + "_WFRAC", std::string("SUM_WFRAC")}) {
    ASSERT_GT(r.var(n), 0) << n;
    EXPECT_EQ(r.types[static_cast<size_t>(r.var(n))], 85) << n;
  }
  // The two sum variables differ in spec: SUM_WFRAC is 'N' and SUM_Wtpct is 'B'. Layout position
  // 13 points at a variable named plain "SUM".
  EXPECT_EQ(r.spec[static_cast<size_t>(r.var("SUM_WFRAC"))], 'N');
  EXPECT_EQ(r.spec[static_cast<size_t>(r.var("SUM_Wtpct"))], 'B');
  EXPECT_EQ(r.var_names[static_cast<size_t>(r.idx[13])], "SUM");
}

TEST_F(AnalyzerBuildTest, SecondSubstreamNamesAndEquations) {
  const int64_t sub2 = this->sub2();
  AnalyzerArgs a;
  a.nsubs = 2, a.stream_class = sub2, a.sub_ncomp = {3, 2, 0};
  const AnalyzerBuild r = build_analyzer(a);
  expect_consistent(r);
  for (const char* n : {"SUB2_MASS", "SUB2_ANLZR_TEMP", "SUB2_MOLE_WT", "SUB2_Z"})
    EXPECT_GT(r.var(n), 0) << n;
  // With two substreams no unprefixed ANALYZER_TEMPERATURE equation exists. Each SUB2 temperature
  // and pressure equation has two non-zeroes.
  EXPECT_EQ(r.eqn("ANALYZER_TEMPERATURE"), 0);
  EXPECT_EQ(r.nz_of(r.eqn("SUB2_ANALYZER_TEMPERATURE")).size(), 2u);
  EXPECT_EQ(r.nz_of(r.eqn("SUB2_ANALYZER_PRESSURE")).size(), 2u);
}

TEST_F(AnalyzerBuildTest, FlashedStreamHandsItsEnergyEquationsToTheFlash) {
  AnalyzerArgs a;
  a.phase = 0;
  const AnalyzerBuild r = build_analyzer(a);
  expect_consistent(r);
  for (const char* n : {"ANALYZER_ENTHALPY", "ANALYZER_MOLAR_VOLUME"}) {
    const auto z = r.nz_of(r.eqn(n));
    ASSERT_FALSE(z.empty()) << n;
    // origin records which routine wrote a non-zero. Under a flash, none of the energy equations'
    // entries comes from SARQ_NEXT_NZ.
    for (const auto& t : z) EXPECT_NE(t.origin, "SARQ_NEXT_NZ") << n;
  }
}

TEST_F(AnalyzerBuildTest, WaterViscosityNeedsAPhaseSplit) {
  AnalyzerArgs a;
  a.phase = 1;
  a.visc = {0, 0, 0, 1};
  a.surf = {0, 0, 0, 1};
  const AnalyzerBuild r = build_analyzer(a);
  expect_consistent(r);
  // Phase 1 keeps the water viscosity variable but writes no equation for it, while water surface
  // tension still gets one.
  EXPECT_GT(r.var("Anlzr Wat Visc"), 0);
  EXPECT_EQ(r.eqn("Water Viscosity"), 0);
  EXPECT_GT(r.eqn("Water Surface Tension"), 0);
}

TEST_F(AnalyzerBuildTest, VapourDensityOfAnUnflashedStreamLeavesAbsentTermsOut) {
  AnalyzerArgs a;
  a.phase = 1;
  a.density = {0, 1, 0, 0};
  const AnalyzerBuild r = build_analyzer(a);
  expect_consistent(r);
  // An unflashed stream asked only for vapour density leaves a single non-zero in that equation.
  EXPECT_EQ(r.nz_of(r.eqn("Analyzer vapor density")).size(), 1u);
}

// Layout positions as the initialisation computes them for one substream.
TEST_F(AnalyzerBuildTest, LayoutMatchesTheInitialisationsPositions) {
  const Row rows[] = {
      {"minimal", [](AnalyzerArgs&) {}},
      {"units 14 with stdvol, properties, sums",
       [](AnalyzerArgs& a) {
         a.comp_units = 14, a.options[9] = 1, a.spgr = {1, 0, 1, 0}, a.tcond = {0, 1, 0, 1};
         a.hhv = {1, 1, 0, 0}, a.lhv = {0, 1, 1, 0}, a.sum_names = {"S"}, a.sum_ptr = {1};
         a.sum_comps = {1}, a.ratio_names = {"R"}, a.ratio_ptr = {1}, a.ratio_comps = {2};
       }},
      {"flashed with assays, RVP and flash point",
       [](AnalyzerArgs& a) {
         a.phase = 0, a.tbp = {1, 1, 0, 0}, a.tbp_cuts = {10, 50}, a.volat = {0, 0, 1, 0};
         a.rvp = {1, 0, 1, 0}, a.rvp_ncomp = 4, a.rvp_list_a = {5, 1, 2, 3};
         a.rvp_list_b = {1, 0, 0, 0}, a.flashpt = {0, 1, 0, 0};
       }},
      {"liquid-liquid with free water",
       [](AnalyzerArgs& a) { a.phase = -2, a.free_water = 4, a.sub_ncomp = {4, 0}; }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    AnalyzerArgs a;
    row.set(a);
    const AnalyzerBuild r = build_analyzer(a);
    expect_consistent(r);
    // The layout is rebuilt by hand from n, the first substream's component count, and option 10.
    // For example, with n = 4 and a composition code, p0 starts at 9, idx[13] is 10 and
    // idx[14..16] are 11..13.
    const int64_t n = a.sub_ncomp[0];
    const int64_t o10 = a.options[9];
    int64_t p0 = n + 5;
    if (a.comp_units >= 1) {
      EXPECT_EQ(r.idx[13], ++p0);
    }
    EXPECT_EQ(r.idx[14], p0 + 1);
    EXPECT_EQ(r.idx[15], p0 + 2);
    EXPECT_EQ(r.idx[16], p0 + 3);
    EXPECT_EQ(r.idx[21], p0 + 4);
    EXPECT_EQ(r.idx[22], p0 + 5);
    if (o10 == 1) {
      EXPECT_EQ(r.idx[23], p0 + 6);
    }
    // Option 10 inserts idx[23], which shifts everything after it by one. idx[28..31] then sit at
    // q+6..q+9, and the property block starts at q+10.
    const int64_t q = p0 + o10;
    for (int k = 0; k < 4; ++k) EXPECT_EQ(r.idx[28 + k], q + 6 + k);
    int64_t next = q + 10;
    int64_t props[32];
    // SARQ_PROPIDX assigns the property positions from next onward and advances next. Its output
    // comes in groups of four, in argument order: spgr, api, density, hhv, lhv, visc, surf, tcond.
    SARQ_PROPIDX(a.spgr.data(), a.api.data(), a.density.data(), a.hhv.data(), a.lhv.data(),
                 a.visc.data(), a.surf.data(), a.tcond.data(), next, props);
    // The layout slots of those eight groups in the same order. The layout keeps density at 32,
    // lhv at 36 and hhv at 40, ahead of spgr at 44.
    const int order[8] = {44, 48, 32, 40, 36, 52, 56, 60};
    for (int g = 0; g < 8; ++g)
      for (int k = 0; k < 4; ++k) EXPECT_EQ(props[g * 4 + k], r.idx[order[g] + k]);
    if (a.comp_units >= 1) {
      // Code 14 has three fraction sets, 11 to 13 have two and lower codes one. Each set spans n
      // components plus its SUM, so with n = 4 and code 14 the sets take 15 positions, followed by
      // one per sum and one per ratio.
      const int sets = a.comp_units == 14 ? 3 : (a.comp_units >= 11 ? 2 : 1);
      for (int s = 0; s < sets; ++s) {
        EXPECT_EQ(r.idx[70 + 2 * s], next);
        EXPECT_EQ(r.idx[71 + 2 * s], next + n);
        next += n + 1;
      }
      EXPECT_EQ(r.idx[76], next);
      next += static_cast<int64_t>(a.sum_names.size());
      EXPECT_EQ(r.idx[77], next);
      next += static_cast<int64_t>(a.ratio_names.size());
    }
    for (int pass = 0; pass < 3; ++pass) {
      EXPECT_EQ(r.idx[80 + pass], next);
      // Only the variable count v from SARQ_ASSAYNMZ advances the layout; the equation and
      // non-zero counts are discarded.
      int64_t v = 0, e = 0, z = 0;
      const int64_t tn = static_cast<int64_t>(a.tbp_cuts.size());
      SARQ_ASSAYNMZ(n, a.water_idx, a.tbp[pass], tn, a.d2887[pass], 0, a.d86[pass], 0,
                    a.d1160[pass], 0, a.volat[pass], v, e, z);
      next += v;
    }
    EXPECT_EQ(r.idx[84], next);
    EXPECT_EQ(r.idx[85], next + 1);
    next += 2;
    // Only phases 0 and -2 reserve the flash section starting at w. For example, with n = 4,
    // idx[104] is w+19 and w2 is w+29. Free water then takes 15 more positions, and no free water
    // takes 4.
    if (a.phase == 0 || a.phase == -2) {
      const int64_t w = next;
      EXPECT_EQ(r.idx[100], w + 5);
      EXPECT_EQ(r.idx[101], w + 6);
      EXPECT_EQ(r.idx[104], w + 2 * n + 11);
      EXPECT_EQ(r.idx[105], w + 2 * n + 12);
      const int64_t w2 = w + 4 * n + 13;
      if (a.free_water >= 1) {
        EXPECT_EQ(r.idx[107], w2 + 4);
        for (int k = 0; k < 6; ++k) EXPECT_EQ(r.idx[112 + k], w2 + 9 + k);
        next = w2 + 15;
      } else {
        for (int k = 0; k < 4; ++k) EXPECT_EQ(r.idx[112 + k], w2 + k);
        next = w2 + 4;
      }
    } else {
      // Without a flash these two positions both stay at 6.
      EXPECT_EQ(r.idx[101], 6);
      EXPECT_EQ(r.idx[105], 6);
    }
    // Each requested RVP pass, and then each flash-point pass, starts where the previous one ended
    // and advances next by its variable count.
    for (int pass = 0; pass < 3; ++pass)
      if (a.rvp[pass] >= 1) {
        EXPECT_EQ(r.idx[120 + pass], next);
        int64_t v = 0, e = 0, z = 0;
        SARQ_RVPNMZ(a.options.data(), nullptr, a.free_water, n, nullptr, a.rvp_ncomp, nullptr,
                    a.nair, v, e, z);
        next += v;
      }
    for (int pass = 0; pass < 3; ++pass)
      if (a.flashpt[pass] != 0) {
        EXPECT_EQ(r.idx[126 + pass], next);
        int64_t v = 0, e = 0, z = 0;
        SARQ_FLSHPTNMZ(a.options.data(), nullptr, n, nullptr, a.flashpt[pass], nullptr, v, e, z);
        next += v;
      }
    // next ends one past the last position, so the variable count is next - 1.
    EXPECT_EQ(r.nvar, next - 1);
  }
}

}  // namespace
