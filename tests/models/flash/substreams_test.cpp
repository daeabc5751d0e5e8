#include <gtest/gtest.h>

#include "flash_fixture.h"

namespace kest::test {
namespace {

class FlashSubstreams : public FlashTest {};

// Which phase block of the second substream carries the feed's flow and
// composition: vapour, liquid or third stream by the phase code, words 26,
// 62 and 63 of the thermodynamic record, free water and ss_route; none when
// the routed stream does not exist.
TEST_F(FlashSubstreams, RoutingPicksOneBlockForTheFeedTerms) {
  struct Case {
    int64_t phase, n1, w62, w63, water, ss_route;
    const char* routed;  // phase buffer of the routed block, "" for none
  };
  const Case cases[] = {
      {0, 1, 1, 0, 0, 0, "VAP"},  {0, 1, 0, 0, 0, 0, "LIQ"},  {0, 2, 1, 0, 0, 0, "LIQ"},
      {3, 2, 0, 1, 0, 0, "WAT"},  {3, 2, 0, 0, 0, 0, "LIQ"},  {-1, 2, 0, 0, 0, 1, "LIQ"},
      {-1, 2, 0, 0, 0, 0, ""},    {-1, 2, 0, 0, 1, 1, "WAT"}, {-1, 2, 0, 0, 1, 0, "LIQ"},
  };
  for (const Case& k : cases) {
    use_components();
    FlashConfig c;
    c.phase = k.phase;
    c.ncomp = {k.n1, 2};
    c.strm_class = 2;
    c.comp_ids = k.n1 == 1 ? std::vector<int64_t>{kWater, 1, 2} : std::vector<int64_t>{1, kWater, 1, 2};
    c.water_comp = k.water ? (k.n1 == 1 ? 1 : 2) : 0;
    c.ss_route = k.ss_route;
    c.vap_name = "VAP";
    c.liq_name = "LIQ";
    c.wat_name = "WAT";
    c.thermo.assign(100, 0);
    c.thermo[12] = c.thermo[13] = -1;
    c.thermo[61] = k.w62;
    c.thermo[62] = k.w63;
    kesthost::flash_outlets(kesthost::FlashOutlets::Off);
    const FlashResult r = run_flash(c);
    SCOPED_TRACE(::testing::Message() << "phase " << k.phase << " n1 " << k.n1 << " w62 " << k.w62
                                      << " w63 " << k.w63 << " W " << k.water << " route " << k.ss_route);
    ASSERT_TRUE(r.check_ok) << r.messages;
    const int64_t o = 5 + k.n1;  // second substream of the feed
    int routed = 0;
    for (const char* p : {"VAP", "LIQ", "WAT"}) {
      const int64_t e = r.eqn(std::string(p) + "_CISOLID MOLE_RATE");
      if (e == 0) continue;
      const std::vector<int64_t> vars = r.vars_of(e);
      const bool feed = contains(vars, r.feed_moles + o);
      EXPECT_EQ(feed, std::string(p) == k.routed) << p;
      routed += feed;
      const int64_t ec = r.eqn(std::string(p) + "_CISOLID C2H6");
      ASSERT_NE(ec, 0) << p;
      EXPECT_EQ(contains(r.vars_of(ec), r.feed_moles + o + 5 + 1), std::string(p) == k.routed) << p;
      EXPECT_TRUE(contains(r.vars_of(r.eqn(std::string(p) + "_CISOLID TEMPERATURE")), r.feed_moles + o + 1));
    }
    EXPECT_EQ(routed, std::string(k.routed).empty() ? 0 : 1);
  }
}

// With free water the third stream's substream positions shift by 1 - N
// against the others, its feed terms do not; the variables sit there.
TEST_F(FlashSubstreams, ThirdStreamIsShiftedButItsFeedTermsAreNot) {
  use_components();
  FlashConfig c;
  c.phase = -1;
  c.ncomp = {3, 2};
  c.strm_class = 2;
  c.comp_ids = {1, 2, kWater, 1, 2, 0};
  c.water_comp = 3;
  c.ss_route = 1;
  c.mass_flag = 1;
  c.wat_name = "WAT";
  const FlashResult r = run_flash(c);
  ASSERT_TRUE(r.check_ok) << r.messages;
  const int64_t o = 1 + 5 + 3, o3 = o - 3 + 1;
  EXPECT_EQ(r.var_names[r.layout[47] + o3], "WAT_CISOLID_MOLES");
  EXPECT_EQ(r.var_names[r.layout[45] + o3], "WAT_CISOLID_MASS");
  EXPECT_EQ(r.vars_of(r.eqn("WAT_CISOLID MOLE_RATE")),
            (std::vector<int64_t>{r.layout[47] + o3, r.feed_moles + o}));
  EXPECT_EQ(r.vars_of(r.eqn("WAT_CISOLID MASS_RATE")),
            (std::vector<int64_t>{r.layout[45] + o3, r.layout[47] + o3, r.layout[52] + o3,
                                  r.layout[52] + o3 + 1}));
  EXPECT_EQ(r.vars_of(r.eqn("WAT_CISOLID PRESSURE")),
            (std::vector<int64_t>{r.layout[49] + o3, r.feed_moles + o + 2}));
  for (const NonZero& z : r.nz_of(r.eqn("WAT_CISOLID ENTHALPY"))) EXPECT_EQ(z.a2, -1);
}

// One substream adds nothing; an absent one is skipped and a later one
// keeps its own offset.
TEST_F(FlashSubstreams, SingleAndAbsentSubstreams) {
  FlashConfig c;
  FlashResult r = run_flash(c);
  ASSERT_TRUE(r.check_ok) << r.messages;
  EXPECT_EQ(r.neqn, 4 * 3 + 13);

  c.strm_class = three_substreams();
  c.ncomp = {3, 0, 2};
  c.vap_name = "VAP";
  r = run_flash(c);
  ASSERT_TRUE(r.check_ok) << r.messages;
  EXPECT_EQ(r.eqn("VAP_S2 MOLE_RATE"), 0);
  EXPECT_EQ(r.var_names[r.layout[14] + 8], "VAP_CISOLID_MOLES");
  EXPECT_EQ(r.vars_of(r.eqn("VAP_CISOLID TEMPERATURE")),
            (std::vector<int64_t>{r.layout[15] + 8, r.feed_moles + 8 + 1}));
}

// The true-species block: every present substream, prefixed by the flash
// name and "_TRUE", or "_TRUE" alone for a blank name.
TEST_F(FlashSubstreams, TrueSpeciesNames) {
  for (const char* name : {"FL", ""}) {
    FlashConfig c;
    c.chem_flag = 1;
    c.ncomp = {3, 2};
    c.strm_class = 2;
    c.flash_name = name;
    const FlashResult r = run_flash(c);
    const std::string prefix = std::string(name) + "_TRUE_CISOLID ";
    const int64_t e = r.eqn(prefix + "MOLE_RATE");
    ASSERT_NE(e, 0) << prefix;
    EXPECT_EQ(r.vars_of(e), (std::vector<int64_t>{r.feed_moles + 8, r.feed_moles + 8}));
    EXPECT_EQ(r.vars_of(r.eqn(prefix + "C2H6")), (std::vector<int64_t>{r.feed_moles + 8 + 6, r.feed_moles + 8 + 6}));
  }
}

}  // namespace
}  // namespace kest::test
