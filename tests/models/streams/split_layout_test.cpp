// The material splitter's layouts beyond the configuration file's: several
// substreams (with the inlet's totals), per-substream split codes, the TRUE
// inlet, key groups and the inlet-mixer section with and without its flash.
// The host sizes and lays each out from the equation list and the library
// builds it; a block is made only when both agree, and every position the
// host counted must then carry exactly one variable.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "host/kesthost_test.h"
#include "host/wikest.h"
#include "kestlink/record.h"
#include "models/streams/split.h"
#include "support/destroy_block.h"
#include "support/mixer_block.h"
#include "support/split_args.h"

namespace {

namespace rec = kest::rec;
using kesttest::BlockView;
using kesttest::comp_id;
using kesttest::SplitArgs;

class SplitLayout : public kesttest::MixerHostTest {
 protected:
  void TearDown() override {
    kesthost::split_nmz_offset(0);
    kesthost::stream_classes_reset();
    MixerHostTest::TearDown();
  }
  void expect_nothing_left() {
    EXPECT_EQ(kesthost::store_live_total(), live_);
    EXPECT_EQ(kesthost::blocks_live(), blocks_);
  }
  // Two substreams, "MIXED" (three components) and "CISOLID" (one), from a
  // made set handed to the block.
  static SplitArgs two_substreams(bool per_substream) {
    SplitArgs a;
    a.nsub = 2;
    a.subset = kesthost::substream_set_create(kesthost::stream_class_add({"MIXED", "CISOLID"}));
    a.vector[4] = per_substream ? 1 : 0;
    a.lists({{comp_id("METHANE"), comp_id("ETHANE"), comp_id("PROPANE")}, {comp_id("WATER")}});
    return a;
  }
  // An inlet-mixer section of `inlets` inlets, each carrying the splitter
  // inlet's components, with an inlet flash (vapour-liquid) or none.
  static SplitArgs mixer(int64_t inlets, bool flash, int64_t outlets = 3) {
    SplitArgs a;
    a.outlets = outlets;
    a.option(21) = 1;
    a.option(22) = flash ? 0 : 2;
    a.option(28) = inlets;
    a.mix_inlets = inlets;
    const std::vector<int64_t> comps = {comp_id("METHANE"), comp_id("ETHANE")};
    a.lists({comps});
    const int64_t rows = a.nsub + 1;
    for (int64_t m = 1; m <= inlets + 1; ++m) {
      a.mix_counts[static_cast<std::size_t>((m - 1) * rows)] = 2;
      for (std::size_t q = 0; q < comps.size(); ++q)
        a.mix_ids[static_cast<std::size_t>((m - 1) * a.limit * rows) + q] = comps[q];
    }
    return a;
  }
};

// Every position from 1 to the block's variable count is named, and no
// name is given twice: a layout that overlaps or leaves a gap shows here.
void expect_every_position_named(int64_t b) {
  const BlockView v{b};
  const int64_t nv = rec::word(b, rec::kNumVars);
  std::set<std::string> seen;
  for (int64_t p = 1; p <= nv; ++p) {
    const std::string name = v.var_name(p);
    EXPECT_FALSE(name.empty()) << "variable " << p << " of " << nv;
    EXPECT_TRUE(seen.insert(name).second) << name << " twice";
  }
}

TEST_F(SplitLayout, SizingLayoutAndBuilderAgree) {
  struct Case {
    const char* name;
    SplitArgs (*make)();
  };
  const Case cases[] = {
      {"two substreams, one code per outlet, limits and a residual fraction",
       [] {
         SplitArgs a = two_substreams(false);
         a.codes = {9, 2, 5};
         a.ranks = {1, -3, 2};
         return a;
       }},
      {"two substreams, codes per substream",
       [] {
         SplitArgs a = two_substreams(true);
         a.codes = {2, 9, 13, 2, 1, 17};
         a.volume_unit = 1;
         a.option(10) = 1;
         return a;
       }},
      {"two substreams without ratios",
       [] {
         SplitArgs a = two_substreams(false);
         a.vector[3] = 0;
         return a;
       }},
      {"two substreams per substream without ratios, volumes",
       [] {
         SplitArgs a = two_substreams(true);
         a.vector[3] = 0;
         a.volume_unit = 1;
         a.option(10) = 1;
         return a;
       }},
      {"a substream without components between two with",
       [] {
         SplitArgs a;
         a.nsub = 3;
         a.subset = kesthost::substream_set_create(
             kesthost::stream_class_add({"MIXED", "CIPSD", "CISOLID"}));
         a.lists({{comp_id("METHANE"), comp_id("ETHANE")}, {}, {comp_id("WATER")}});
         return a;
       }},
      {"key codes over two substreams, one code per outlet",
       [] {
         SplitArgs a = two_substreams(false);
         a.codes = {4, 12, 16};
         a.key_numbers = {1, 2, 3};
         a.key_groups = {1, 2, 1};
         a.ranks = {2, -1, 3};
         a.volume_unit = 1;
         a.option(10) = 1;
         // Group 1: MIXED members 2 and 3, CISOLID member 1; group 2: MIXED
         // member 1 only. Members run from each group's start.
         a.group_count = 2;
         a.member_counts = {2, 1, 1, 0};
         a.starts = {1, 4};
         a.member_count = 4;
         a.members = {2, 3, 1, 1};
         a.member_data = {0, 0, 0, 0};
         return a;
       }},
      {"key codes per substream",
       [] {
         SplitArgs a = two_substreams(true);
         a.codes = {8, 4, 1, 8, 12, 1};
         a.key_numbers = {1, 1, 0, 2, 1, 0};
         // Group 1 (members 1 and 3) only on MIXED slots, group 2 (member 1)
         // also on CISOLID ones.
         a.key_groups = {1, 2, 0, 2, 1, 0};
         a.group_count = 2;
         a.member_counts = {2, 1};
         a.starts = {1, 3};
         a.member_count = 3;
         a.members = {1, 3, 1};
         a.member_data = {0, 0, 0};
         return a;
       }},
      {"TRUE inlet",
       [] {
         SplitArgs a;
         a.option(22) = 0;
         a.option(24) = 1;
         a.lists({{comp_id("METHANE"), comp_id("ETHANE")}});
         return a;
       }},
      {"mixer section, one inlet", [] { return mixer(1, false); }},
      {"mixer section, three inlets", [] { return mixer(3, false); }},
      {"mixer section, one inlet and its flash", [] { return mixer(1, true); }},
      {"mixer section, three inlets and its flash", [] { return mixer(3, true); }},
      {"mixer section, named inlets, volumes, one outlet",
       [] {
         SplitArgs a = mixer(2, false);
         a.option(31) = 1;
         a.inlet_names = {"FEED A", "FEED B"};
         a.outlet_names = {"PRODUCT"};
         a.outlets = 1;
         a.volume_unit = 1;
         a.option(10) = 1;
         a.lists({{comp_id("METHANE"), comp_id("ETHANE")}});
         const int64_t rows = a.nsub + 1;
         for (int64_t m = 1; m <= 3; ++m) {
           a.mix_counts[static_cast<std::size_t>((m - 1) * rows)] = 2;
           a.mix_ids[static_cast<std::size_t>((m - 1) * a.limit * rows)] = comp_id("METHANE");
           a.mix_ids[static_cast<std::size_t>((m - 1) * a.limit * rows) + 1] = comp_id("ETHANE");
         }
         return a;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kesthost::config_err_clear();
    SplitArgs a = c.make();
    const int64_t b = a.create();
    ASSERT_NE(b, 0) << history() << kesthost::config_err_text();
    expect_every_position_named(b);
    kesttest::destroy_block(b);
  }
  expect_nothing_left();
}

// A key-group member outside the components of the substream it is read
// for adds no term: the structure falls short of the sizing, no block.
TEST_F(SplitLayout, KeyMemberOutsideItsSubstreamMakesNoBlock) {
  SplitArgs a = two_substreams(true);
  a.codes = {1, 8, 1, 1, 1, 1};  // outlet 1's CISOLID slot: one component
  a.key_numbers = {0, 1, 0, 0, 0, 0};
  a.key_groups = {0, 1, 0, 0, 0, 0};
  a.group_count = 1;
  a.member_counts = {1};
  a.starts = {1};
  a.member_count = 1;
  a.members = {3};
  a.member_data = {0};
  EXPECT_EQ(a.create(), 0);
  EXPECT_NE(kesthost::config_err_text().find("Sparsity generated does not match"),
            std::string::npos);
  a.subset = kesthost::substream_set_create(kesthost::stream_class_add({"MIXED", "CISOLID"}));
  a.members = {1};
  const int64_t b = a.create();
  EXPECT_NE(b, 0) << history() << kesthost::config_err_text();
  if (b != 0) kesttest::destroy_block(b);
  expect_nothing_left();
}

// An inlet of several substreams carries an outlet's totals, right before
// its stream; the inlet's total moles close the mole balance without ratios
// and stand for the inlet in a residual-fraction split.
TEST_F(SplitLayout, InletTotalsOfSeveralSubstreams) {
  SplitArgs a = two_substreams(false);
  a.vector[3] = 0;
  a.outlets = 2;
  a.lists({{comp_id("METHANE"), comp_id("ETHANE"), comp_id("PROPANE")}, {comp_id("WATER")}});
  a.codes = {1, 2};
  const int64_t b = a.create();
  ASSERT_NE(b, 0) << history() << kesthost::config_err_text();
  const BlockView v{b};
  EXPECT_EQ(v.var_name(1), "Inlet TOTAL_MASS");
  EXPECT_EQ(v.type(1), 10);
  const int64_t total = v.var("Inlet TOTAL_MOLES");
  ASSERT_EQ(total, 2);
  EXPECT_EQ(v.var("Inlet_MOLES"), 3);
  const int64_t solid = v.var("Inlet_CISOLID_MOLES");
  ASSERT_EQ(solid, 3 + 8);
  // The totals' equations: the mass on each substream's moles and fractions,
  // the moles on each substream's moles.
  EXPECT_EQ(v.nz_of(v.eqn("Inlet TOTAL_MASS_RATE")),
            (std::vector<int64_t>{1, 3, 8, 9, 10, solid, solid + 5}));
  EXPECT_EQ(v.nz_of(v.eqn("Inlet TOTAL_MOLE_RATE")), (std::vector<int64_t>{total, 3, solid}));
  EXPECT_EQ(v.nz_of(v.eqn("Total mole balance")),
            (std::vector<int64_t>{total, v.var("STRM_2 TOTAL_MOLES"),
                                  v.var("STRM_3 TOTAL_MOLES")}));
  const std::vector<int64_t> resid = v.nz_of(v.eqn("STRM_3 resid frac"));
  ASSERT_GE(resid.size(), 2u);
  EXPECT_EQ(resid[1], total);
  kesttest::destroy_block(b);
  // One substream has no totals: the split's inlet term is its moles.
  SplitArgs one;
  one.outlets = 2;
  one.lists({{comp_id("METHANE")}});
  one.codes = {1, 2};
  const int64_t b1 = one.create();
  ASSERT_NE(b1, 0) << history();
  const BlockView v1{b1};
  EXPECT_EQ(v1.var("Inlet TOTAL_MOLES"), 0);
  EXPECT_EQ(v1.nz_of(v1.eqn("STRM_3 resid frac"))[1], v1.var("Inlet_MOLES"));
  kesttest::destroy_block(b1);
  expect_nothing_left();
}

// With split codes per substream, whether a lower-ranked outlet enters a
// residual fraction is decided by that outlet's code of the same slot.
TEST_F(SplitLayout, LowerRankedOutletsCodeOfTheSameSlotDecides) {
  SplitArgs a = two_substreams(true);
  a.outlets = 2;
  a.lists({{comp_id("METHANE"), comp_id("ETHANE"), comp_id("PROPANE")}, {comp_id("WATER")}});
  // Outlet 1: residual fraction in MIXED, a mole limit in CISOLID; outlet 2
  // residual fractions in both; ranks negative, outlet 1 the lower.
  a.codes = {2, 9, 2, 2};
  a.ranks = {-1, -2};
  const int64_t b = a.create();
  ASSERT_NE(b, 0) << history() << kesthost::config_err_text();
  const BlockView v{b};
  const int64_t mixed = v.eqn("STRM_3 resid frac");
  const int64_t solid = v.eqn("STRM_3 CISOLID_resid frac");
  ASSERT_NE(mixed, 0);
  ASSERT_NE(solid, 0);
  EXPECT_EQ(v.nz_of(mixed).size(), 3u);  // outlet 1's MIXED code is 2: left out
  const std::vector<int64_t> terms = v.nz_of(solid);
  ASSERT_EQ(terms.size(), 4u);  // its CISOLID code is 9: it enters
  EXPECT_EQ(terms.back(), v.var("STRM_2 TOTAL_MOLES"));
  kesttest::destroy_block(b);
  expect_nothing_left();
}

// The mixer section comes first; the splitter's inlet is its mixed stream,
// with the port number after the section's (its inlets', and its flash's
// vapour and liquid streams') and letter B; the outlets' port numbers follow.
TEST_F(SplitLayout, MixerSectionPrecedesTheInlet) {
  for (bool flash : {false, true}) {
    SCOPED_TRACE(flash ? "with its flash" : "without a flash");
    SplitArgs a = mixer(3, flash);
    const int64_t b = a.create();
    ASSERT_NE(b, 0) << history() << kesthost::config_err_text();
    const BlockView v{b};
    EXPECT_EQ(v.var_name(1), "Inlet 1_MOLES");
    EXPECT_EQ(v.port(1), 101);
    const int64_t port = flash ? 3 + 2 + 1 : 3 + 1;
    const int64_t inlet = v.var("Inlet_MOLES");
    ASSERT_NE(inlet, 0);
    EXPECT_GT(inlet, v.var("Inlet PDrop"));
    for (int64_t p = inlet; p < inlet + 7; ++p) {
      EXPECT_EQ(v.port(p), port) << p;
      EXPECT_EQ(v.spec(p), 'B') << p;
    }
    // The section's mixed-stream balance reaches the splitter's inlet.
    const std::vector<int64_t> mole_rate = v.nz_of(v.eqn("Inlet_MOLE_RATE"));
    ASSERT_FALSE(mole_rate.empty());
    EXPECT_EQ(mole_rate.front(), inlet);
    EXPECT_EQ(v.port(v.var("STRM_2_MOLES")), -(100 + port + 1));
    EXPECT_EQ(v.port(v.var("STRM_4 ratio")), 3 + port + 3);
    kesttest::destroy_block(b);
  }
  expect_nothing_left();
}

// A sizing one non-zero short of a splitter with a mixer section and its
// flash: the box compares the layout's variable count, the section's
// included, with the sizing's, and no block is left.
TEST_F(SplitLayout, SizingShortWithAMixerSection) {
  SplitArgs a = mixer(3, true);
  int64_t nvar = 0, neqn = 0, nnz = 0;
  SARQ_SPLITNMZ(a.nsub, a.subset, a.outlets, a.counts.data(), a.volume_unit, a.options, a.vector,
                a.codes.data(), a.key_groups.data(), nullptr, nullptr, nullptr, a.ranks.data(),
                nvar, neqn, nnz);
  SARQ_IMIX1NMZ(a.nsub, a.subset, int64_t{1}, a.mix_counts.data(), a.mix_ids.data(), a.limit,
                a.thermo, a.options, nvar, neqn, nnz);
  kesthost::split_nmz_offset(-1);
  EXPECT_EQ(a.create(), 0);
  char line[64];
  std::snprintf(line, sizeof line, "Variables = %7lld should be %7lld",
                static_cast<long long>(nvar), static_cast<long long>(nvar));
  EXPECT_NE(kesthost::config_err_text().find(line), std::string::npos)
      << line << "\n" << kesthost::config_err_text();
  expect_nothing_left();
}

// The ratios' port numbers stay below 100 also after a mixer section and its
// flash: one outlet more than fits is refused before the record exists.
TEST_F(SplitLayout, RatioPortsAfterTheMixerSectionStayInTheirClass) {
  // One inlet and a vapour-liquid flash: the inlet takes port 4, outlet k
  // port 4 + k and its ratio K + 4 + k.
  const int64_t fits = mixer(1, true, 47).create();
  ASSERT_NE(fits, 0) << history();
  EXPECT_EQ(BlockView{fits}.port(BlockView{fits}.var("STRM_48 ratio")), 47 + 4 + 47);
  kesttest::destroy_block(fits);
  EXPECT_EQ(mixer(1, true, 48).create(), 0);
  EXPECT_NE(history().find("!! nuv_split_base_create:\n   outlet count or class out of range."),
            std::string::npos);
  // Without the flash 48 outlets fit.
  const int64_t b = mixer(1, false, 48).create();
  EXPECT_NE(b, 0) << history();
  if (b != 0) kesttest::destroy_block(b);
  expect_nothing_left();
}

// Starting values are written only for the layout every configuration file
// gives; for any other the value array is left as it was, status 0.
TEST_F(SplitLayout, StartingValuesOnlyForTheFileLayout) {
  struct Case {
    const char* name;
    SplitArgs (*make)();
  };
  const Case cases[] = {
      {"a split variable",
       [] {
         SplitArgs a;
         a.lists({{comp_id("METHANE"), comp_id("ETHANE")}});
         a.codes = {9, 1, 1};
         return a;
       }},
      {"two substreams", [] { return two_substreams(false); }},
      {"mixer section", [] { return mixer(2, false); }},
      {"TRUE inlet",
       [] {
         SplitArgs a;
         a.option(22) = 0;
         a.option(24) = 1;
         a.lists({{comp_id("METHANE"), comp_id("ETHANE")}});
         return a;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SplitArgs a = c.make();
    const int64_t b = a.create();
    ASSERT_NE(b, 0) << history() << kesthost::config_err_text();
    const int64_t nv = rec::word(b, rec::kNumVars);
    double* init = rec::darray(b, rec::kInit);
    std::fill(init, init + nv, 3.0);
    int64_t block = b, mode = 0, status = 9;
    nuv_split_init(block, mode, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(std::count(init, init + nv, 3.0), nv);
    kesttest::destroy_block(b);
  }
  expect_nothing_left();
}

// Equations of the outlets follow the outlet order's absolute values.
TEST_F(SplitLayout, OutletEquationsFollowTheOrder) {
  SplitArgs a;
  a.lists({{comp_id("METHANE")}});
  a.order = {2, -3, 1};
  const int64_t b = a.create();
  ASSERT_NE(b, 0) << history();
  const BlockView v{b};
  const int64_t second = v.eqn("STRM_3 MASS_RATE"), third = v.eqn("STRM_4 MASS_RATE"),
                first = v.eqn("STRM_2 MASS_RATE");
  EXPECT_LT(second, third);
  EXPECT_LT(third, first);
  kesttest::destroy_block(b);
}

}  // namespace
