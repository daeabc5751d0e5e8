// The stream builder's names, letters, ports and equations on the host's
// stream layout.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/kesthost_test.h"
#include "host/wikest.h"
#include "kestlink/record.h"
#include "support/family_block.h"
#include "support/stream_block.h"

namespace {

namespace rec = kest::rec;
using kesttest::BlockView;
using kesttest::comp_id;

class StreamBuild : public kesttest::StreamHostTest {
 protected:
  // Creates and keeps the block for TearDown-free inspection; destroyed by
  // the test.
  static int64_t make(kesttest::StreamArgs& a) {
    const int64_t b = a.create();
    EXPECT_NE(b, 0);
    EXPECT_EQ(a.errors, 0);
    return b;
  }
};

TEST_F(StreamBuild, SpecifiedVapourStreamEquationsInOrder) {
  kesttest::StreamArgs a = three();
  a.comp_units = {4};
  a.unit_texts = {"Wtpct"};
  const int64_t b = make(a);
  ASSERT_NE(b, 0);
  const BlockView v{b};
  const std::string c1 = v.var_name(v.var("MOLES") + 5);
  const std::string c2 = v.var_name(v.var("MOLES") + 6);
  const std::string c3 = v.var_name(v.var("MOLES") + 7);
  const std::vector<std::string> expected = {"MASS_RATE", "VOLUME_RATE", "Sum_WF", "ENTHALPY",
                                             "MOLAR_VOLUME", c1, c2, c3, "MOLE_WEIGHT", "Z"};
  EXPECT_EQ(v.eqn_names(), expected);
  // Without a flash the property equations carry their own terms.
  EXPECT_EQ(v.nz_of(v.eqn("ENTHALPY")).size(), 6u);
  EXPECT_EQ(v.nz_of(v.eqn("MOLAR_VOLUME")).size(), 6u);
  // Component variables in the composition unit, mass-percent typed 0.
  EXPECT_EQ(v.var(c1 + " Wtpct"), 3);
  EXPECT_EQ(v.var("Sum Wtpct"), 6);
  EXPECT_EQ(v.type(3), 0);
  // The fractions start at MOLES + 5; MASS and VOLUME carry ports 2 and 3,
  // the outlet stream -101.
  EXPECT_EQ(v.port(v.var("MASS")), 2);
  EXPECT_EQ(v.port(v.var("VOLUME")), 3);
  for (const char* q : {"MOLES", "TEMP", "PRES", "ENTH", "MVOL"}) EXPECT_EQ(v.port(v.var(q)), -101);
  EXPECT_EQ(v.port(v.var("Sum")), 0);
  // Given values: MOLES and the unit sum are computed ('B'), as are the
  // fractions; MASS stays open.
  for (const char* q : {"MOLES", "Sum Wtpct", "VOLUME", "ENTH", "MVOL", "MOLE_WT", "Z"})
    EXPECT_EQ(v.spec(v.var(q)), 'B') << q;
  EXPECT_EQ(v.spec(v.var("MASS")), 'N');
  EXPECT_EQ(v.spec(v.var("TEMP")), 'N');
  kesttest::destroy_block(b);
}

TEST_F(StreamBuild, OptionWordsAndComponentRates) {
  {
    kesttest::StreamArgs a = three();
    a.option(10) = 1;
    a.option(31) = 1;
    a.pass_through = 1;
    const int64_t b = make(a);
    ASSERT_NE(b, 0);
    const BlockView v{b};
    EXPECT_NE(v.var("STDVOL"), 0);
    EXPECT_NE(v.eqn("STDVOL"), 0);
    EXPECT_NE(v.var("Delta Temp"), 0);
    EXPECT_NE(v.var("Delta Pres"), 0);
    EXPECT_NE(v.var("Heat loss"), 0);
    EXPECT_EQ(v.var("Delta T"), 0);
    // No normalisation: Sum_MF and no INLET_SUM.
    EXPECT_NE(v.eqn("Sum_MF"), 0);
    EXPECT_EQ(v.var("INLET_SUM"), 0);
    // The inlet carries port 131 from INLET_MOLES through its components.
    for (int64_t p = 1; p <= 8; ++p) EXPECT_EQ(v.port(p), 131) << p;
    EXPECT_EQ(v.port(9), 0);
    kesttest::destroy_block(b);
  }
  {
    kesttest::StreamArgs a = three();
    a.pass_through = 1;
    a.normalise = 1;
    const int64_t b = make(a);
    ASSERT_NE(b, 0);
    const BlockView v{b};
    EXPECT_EQ(v.var("INLET_SUM"), 9);
    EXPECT_NE(v.eqn("Inlet sum"), 0);
    EXPECT_EQ(v.eqn("Sum_MF"), 0);
    EXPECT_NE(v.var("Delta T"), 0);
    EXPECT_NE(v.eqn("Pass Thru MOLE_RATE"), 0);
    EXPECT_EQ(v.nz_of(v.eqn("Pass Thru ENTHALPY")).size(), 5u);
    kesttest::destroy_block(b);
  }
  // Every composition unit: the whole lists of names, physical types and
  // ports of a specified vapour stream; the component variables and their sum
  // are typed by the unit (fractions 85, percentages 0, mole flows 11, mass
  // flows 10, volume and standard volume flows 12).
  const char* texts[12] = {"Mfrac", "Molpct", "Wfrac", "Wtpct", "Vfrac",   "Volpct",
                           "Svfrac", "Stdvpct", "LBMOL/H", "LB/H", "CFM", "CFM"};
  const int64_t unit_types[12] = {85, 0, 85, 0, 85, 0, 85, 0, 11, 10, 12, 12};
  for (int64_t code = 1; code <= 12; ++code) {
    SCOPED_TRACE(code);
    kesttest::StreamArgs a = three();
    a.comp_units = {code};
    const std::string u = texts[code - 1];
    a.unit_texts = {u};
    const int64_t b = make(a);
    ASSERT_NE(b, 0);
    const BlockView v{b};
    EXPECT_EQ(v.eqn("Sum component rate") != 0, code > 8) << code;
    const kesttest::FamilyView f{b};
    const std::vector<std::string> names = {
        "MASS", "VOLUME", "CH4 " + u, "C2H6 " + u, "C3H8 " + u, "Sum " + u, "MOLES", "TEMP", "PRES",
        "ENTH", "MVOL",   "CH4",      "C2H6",      "C3H8",      "Sum",      "MOLE_WT", "Z"};
    EXPECT_EQ(f.var_names(), names);
    const int64_t t = unit_types[code - 1];
    const std::vector<int64_t> types = {10, 12, t, t, t, t, 11, 22, 20, 39, 43, 85, 85, 85, 85, 44, 44};
    EXPECT_EQ(f.phys_types(), types);
    const std::vector<int64_t> ports = {2,    3,    0,    0,    0,    0,    -101, -101, -101,
                                        -101, -101, -101, -101, -101, 0,    0,    0};
    EXPECT_EQ(f.port_codes(), ports);
    kesttest::destroy_block(b);
  }
}

// The flash's phase properties: their names, letters and equations.
TEST_F(StreamBuild, PhasePairs) {
  struct Case {
    int64_t phase, water;
    std::vector<std::string> pairs;  // labels named, in order
    int third_equations;
  };
  const Case cases[] = {{0, 0, {"Vap", "Liq"}, 0},
                        {-2, 0, {"Liq1", "Liq2"}, 0},
                        {0, 2, {"Vap", "Liq", "Wat"}, 2},
                        {3, 2, {"Vap", "Liq1", "Liq2"}, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.phase * 10 + c.water);
    kesttest::StreamArgs a;
    a.substreams = {{comp_id("METHANE"), comp_id("WATER"), comp_id("PROPANE")}};
    a.phase = c.phase;
    a.free_water = c.water;
    const int64_t b = make(a);
    ASSERT_NE(b, 0);
    const BlockView v{b};
    for (const std::string& l : c.pairs) {
      const int64_t mw = v.var(l + " MOLE_WT"), z = v.var(l + " Z");
      ASSERT_NE(mw, 0) << l;
      EXPECT_EQ(z, mw + 1);
      EXPECT_EQ(v.spec(mw), 'B');
      EXPECT_EQ(v.spec(z), 'B');
      EXPECT_NE(v.eqn(l + " MOLE_WEIGHT"), 0) << l;
    }
    const std::string third = c.pairs.size() > 2 ? c.pairs[2] : "Wat";
    int count = 0;
    for (const std::string& e : v.eqn_names()) count += e == third + " MOLE_WEIGHT" || e == third + " Z";
    EXPECT_EQ(count, c.third_equations);
    if (c.water > 0 && c.phase == 0) {
      // The water Z: its own variable, then TEMP and PRES.
      const std::vector<int64_t> nz = v.nz_of(v.eqn("Wat Z"));
      ASSERT_EQ(nz.size(), 3u);
      EXPECT_EQ(nz[0], v.var("Wat Z"));
      EXPECT_EQ(nz[1], v.var("TEMP"));
      EXPECT_EQ(nz[2], v.var("PRES"));
    }
    // With a flash the property equations carry only the flash's terms.
    EXPECT_EQ(v.nz_of(v.eqn("ENTHALPY")).size() % 2, 0u);
    kesttest::destroy_block(b);
  }
}

}  // namespace
