// A probe block carrying a stream, a solid section and an embedded-flash
// name section, built through the shared builders and checked against sizing
// written from the sections' contents alone, then placed in a flowsheet.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "host/flowsheet.h"
#include "host/kesthost_sizing.h"
#include "host/kesthost_test.h"
#include "host/nuvblk.h"
#include "host/wikest.h"
#include "kesttext/fixed_text.h"
#include "kestlink/record.h"
#include "models/common/common.h"
#include "models/common/flash_names.h"
#include "models/common/stream_vars.h"
#include "support/host_fixture.h"
#include "support/probe_family.h"
#include "support/stream_sizing.h"

namespace {

namespace sizing = kesttest::sizing;

// Components 1 CH4, 2 H2O, 3 SIO2. The stream (class 2, prefix "P") has the
// mixed substream {CH4, H2O, SIO2} and the solid substream {SIO2}, with a
// MASS variable each; the solid section has a blank prefix and feeds the
// probe's "Total balance" as the caller's enthalpy equation; the flash has
// CH4 and H2O with free water and a Murphree variable.
struct Sections {
  std::vector<int64_t> ncomp{3, 1};
  std::vector<int64_t> ids{1, 2, 3, 3, 0, 0};
  int64_t max_comp = 3, strm_class = 2, mass_flag = 1, vol_flag = 0;
  int64_t balance_eqn = 2;  // the probe's "Total balance"

  kesttest::ProbeSizes sizes() const {
    const auto solid = kesthost::solid_counts(ncomp[1], true, false);
    return {kesthost::stream_block_vars(ncomp, mass_flag, vol_flag) + solid.variables +
                sizing::flash_layout_vars(2, true, true),
            solid.equations + sizing::flash_equations(2, true), solid.nonzeros};
  }

  void build(const kest::build::Arrays& a, int64_t& nvar, int64_t& neqn, int64_t& nnz) const {
    const int64_t two = 2, one = 1, x = 0;
    const int64_t mixed_moles = nvar + 2, mixed_frac = nvar + 7;  // after P_MASS
    nuv_stream_vars(two, one, strm_class, "P", ncomp.data(), ids.data(), max_comp, mass_flag,
                    vol_flag, nvar, a.var_names, a.var_types, 1, 65);

    // The solid section: inert fraction, five solid state variables, the
    // solid fractions and the sum, at positions reserved here.
    const int64_t inert = nvar + 1, sol = inert + 1, sol_frac = sol + 5, sum = sol_frac + ncomp[1];
    nvar = sum;
    nuv_solid_build(x, neqn, nnz, one, strm_class, " ", ncomp.data(), ids.data(), max_comp, x, x,
                    x, x, x, x, balance_eqn, x, a.var_names, a.var_types, a.spec_letters,
                    a.port_codes, a.eqn_names, a.nz_vars, a.nz_eqns, mixed_moles,
                    mixed_moles + 1, mixed_moles + 2, x, x, mixed_frac, sol, sol + 1, sol + 2,
                    sol + 3, sol + 4, sol_frac, sum, inert, 1, 65, 1, 65);

    // The flash, laid out by hand after the solid section.
    std::string abbr(64, ' ');
    const int64_t flash_ids[2] = {1, 2};
    int64_t status = 0;
    SARQ_COMPABBR(two, flash_ids, abbr.data(), status, 32);
    const std::string words = kest::text::fit("MOLES", 16) + kest::text::fit("TEMP", 16) +
                              kest::text::fit("PRES", 16) + kest::text::fit("ENTH", 16) +
                              kest::text::fit("MVOL", 16) + std::string(16, ' ');
    const std::string eqwords =
        kest::text::fit("MOLE_RATE", 16) + kest::text::fit("TEMPERATURE", 16) +
        kest::text::fit("PRESSURE", 16) + kest::text::fit("ENTHALPY", 16) +
        kest::text::fit("MOLAR_VOLUME", 16) + std::string(16, ' ');
    const int64_t vf = nvar + 1, v = vf + 2, l = v + 10, w = l + 10;
    nvar = w + 8;
    int64_t ports = 1;
    const int64_t phase = 0, water = 2, outlet = 1;
    nuv_flash_names(x, two, phase, water, one, ports, neqn, abbr.data(), words.data(),
                    eqwords.data(), "FLASH", "LIQ", "VAP", "WAT", a.port_codes, outlet,
                    a.spec_letters, a.var_names, a.eqn_names, vf, vf + 1, a.var_types, v, v + 1,
                    v + 2, v + 3, v + 4, v + 5, v + 7, v + 8, l, l + 1, l + 2, l + 3, l + 4,
                    l + 5, l + 7, l + 8, w, w + 1, w + 2, w + 3, w + 4, w + 5, w + 6, w + 7,
                    w + 8, 32, 16, 16, 5, 3, 3, 3, 1, 1, 1);
  }
};

class StreamProbe : public kest::test::HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    ASSERT_TRUE(kesthost::components_use({"METHANE", "WATER", "SAND"}));
    kesthost::units_clear();
    int64_t report = 0, message2 = 0;
    nuv_get_luns(report, message_, message2);
  }
  void TearDown() override {
    kesthost::components_use_all();
    HostTest::TearDown();
  }

  int64_t create(kesttest::ProbeSizes delta = {0, 0, 0}) {
    kesttest::ProbeSection section;
    section.sizes = sections_.sizes();
    section.build = [this](const kest::build::Arrays& a, int64_t& nvar, int64_t& neqn,
                           int64_t& nnz) { sections_.build(a, nvar, neqn, nnz); };
    return kesttest::probe_create(1, errors_, delta, section);
  }

  Sections sections_;
  int64_t errors_ = 0;
  int64_t message_ = 0;
};

TEST_F(StreamProbe, SectionsMatchTheirSizingAndRegisterTheirNames) {
  const int64_t block = create();
  ASSERT_NE(block, 0);
  EXPECT_EQ(errors_, 0);
  EXPECT_EQ(kesthost::unit_text(message_), "");  // no listing, no mismatch box
  EXPECT_EQ(kesthost::nz_overflow_count(), 0);

  auto object = std::make_unique<NUVBlock>(block);
  kesthost::Flowsheet flowsheet;
  flowsheet.add(block);
  ASSERT_EQ(flowsheet.place(), 0);
  std::vector<std::string> vars, eqns;
  for (int64_t h = 1; h <= flowsheet.num_variables(); ++h) vars.push_back(flowsheet.var_name(h));
  for (int64_t h = 1; h <= flowsheet.num_equations(); ++h) eqns.push_back(flowsheet.eqn_name(h));
  ASSERT_EQ(static_cast<int64_t>(vars.size()), kest::rec::word(block, kest::rec::kNumVars));

  auto at = [&](int64_t h) { return vars[static_cast<size_t>(h - 1)]; };
  EXPECT_EQ(at(4), "B1.BLK.P_MASS");
  EXPECT_EQ(at(5), "B1.BLK.P_MOLES");
  EXPECT_EQ(at(12), "B1.BLK.P_SIO2");
  EXPECT_EQ(at(14), "B1.BLK.P_CISOLID_MOLES");
  EXPECT_EQ(at(19), "B1.BLK.P_CISOLID_SIO2");
  EXPECT_EQ(at(20), "B1.BLK.INERT_SOLIDS_FRACTION");
  EXPECT_EQ(at(21), "B1.BLK.SOL_MOLES");
  EXPECT_EQ(at(26), "B1.BLK.SOL_SIO2");
  EXPECT_EQ(at(27), "B1.BLK.SOL_SUM");
  EXPECT_EQ(at(28), "B1.BLK.FLASH_VAPOR_FRACTION");
  EXPECT_EQ(at(30), "B1.BLK.VAP_MOLES");
  EXPECT_EQ(at(58), "B1.BLK.FLASH_HC_VAPOR_FRACTION");
  for (const char* name : {"B1.BLK.SOL_MOLE_RATE", "B1.BLK.SOL_SIO2", "B1.BLK.SOL_SUM_MF",
                           "B1.BLK.VAP_CH4_FUG", "B1.BLK.FLASH_VAPOR_LIQUID_EQUILIBRIUM",
                           "B1.BLK.WAT_H2O"})
    EXPECT_NE(std::find(eqns.begin(), eqns.end(), name), eqns.end()) << name;

  object.reset();
}

TEST_F(StreamProbe, ASizingThatMissesASectionFailsTheCreate) {
  // One non-zero fewer than the sections make: the self-check catches it
  // and nothing is written past the lists.
  EXPECT_EQ(create({0, 0, -1}), 0);
  EXPECT_EQ(errors_, 1);
  EXPECT_NE(kesthost::unit_text(message_).find("Sparsity generated does not match"),
            std::string::npos);
}

TEST_F(StreamProbe, ASolidMissingFromTheStreamFailsTheCreate) {
  // The solid substream holds H2O, which the mixed substream lacks here:
  // its stream-fraction non-zeroes are left out, the sizing counts them.
  sections_.ids = {1, 3, 0, 2, 0, 0};
  sections_.ncomp = {2, 1};
  EXPECT_EQ(create(), 0);
  EXPECT_EQ(errors_, 1);
  EXPECT_NE(history().find("!! nuv_solid_build:\n   Solid component not in stream\n"),
            std::string::npos);
  EXPECT_NE(kesthost::unit_text(message_).find("Nonzeros  =      26 should be      28"),
            std::string::npos);
}

}  // namespace
