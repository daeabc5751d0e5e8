/*
 * Checks the names, type code and spec letter the flash gives its entrainment-fraction variables,
 * with two substreams, under several phase codes and with or without a flash name. Each expected
 * name is found through a layout word plus an offset, so the test only passes if the layout and
 * the naming agree.
 */
#include <gtest/gtest.h>

#include "flash_fixture.h"

namespace kest::test {
namespace {

class EntrainmentNames : public FlashTest {};

// Fraction names by kind and phase code, per substream with option 2, with
// and without a flash name; all dimensionless parameters.
TEST_F(EntrainmentNames, NamesByKindPhaseAndSubstream) {
  // One case per phase code and flash name; names lists the expected fractions, and index 1 is
  // reachable only for kinds set to option 2, which gives each substream its own fraction.
  struct Case {
    int64_t phase;
    const char* flash;
    struct Named {
      int word;       // layout word of the kind's first fraction
      int64_t index;  // fraction within the kind, from 0
      std::string name;
    };
    std::vector<Named> names;
  };
  const Case cases[] = {
      {0, "F1", {{83, 0, "F1 Liq Entrain in Vap"}, {83, 1, "F1 Liq CISOLID Entrain in Vap"},
                 {84, 0, "F1 Wat Entrain in Vap"}, {87, 0, "F1 Solid Entrain in Vap"},
                 {82, 0, "F1 Vap Entrain in Liq"}, {82, 1, "F1 Vap CISOLID Entrain in Liq"},
                 {85, 0, "F1 Wat Entrain in Liq"}}},
      {-2, "F1", {{83, 0, "F1 Liq2 Entrain in Liq1"}, {83, 1, "F1 Liq2 CISOLID Entrain in Liq1"},
                  {84, 0, "F1"}, {82, 0, "F1 Liq1 Entrain in Liq2"},
                  {82, 1, "F1 Liq1 CISOLID Entrain in Liq2"}, {85, 0, "F1 Wat Entrain in Liq"}}},
      {3, "F1", {{83, 0, "F1 Liq1 Entrain in Vap"}, {84, 0, "F1 Liq2 Entrain in Vap"},
                 {82, 0, "F1 Vap Entrain in Liq1"}, {85, 0, "F1 Liq2 Entrain in Liq1"}}},
      {1, "F1", {{83, 0, "F1"}, {82, 0, "F1"}, {87, 0, "F1 Solid Entrain in Vap"}}},
      {0, "", {{83, 0, "Liq Entrain in Vap"}, {82, 0, "Vap Entrain in Liq"}}},
  };
  for (const Case& k : cases) {
    FlashConfig c;
    c.phase = k.phase;
    c.flash_name = k.flash;
    c.ncomp = {3, 2};
    c.strm_class = 2;
    c.ent_liq_vap = 2;
    c.ent_wat_vap = 1;
    c.ent_sol_vap = 1;
    c.ent_vap_liq = 2;
    c.ent_wat_liq = 1;
    // Outlets are switched off for every run; the fixture's TearDown puts them back to Auto.
    kesthost::flash_outlets(kesthost::FlashOutlets::Off);
    const FlashResult r = run_flash(c);
    SCOPED_TRACE(::testing::Message() << "phase " << k.phase << " flash '" << k.flash << "'");
    ASSERT_TRUE(r.check_ok) << r.messages;
    for (const auto& [word, index, name] : k.names) {
      // The variable is the kind's base word plus the fraction's index; for example, word 83 with
      // index 1 is layout[83] + 1, the CISOLID liquid-in-vapour fraction.
      const int64_t v = r.layout[word] + index;
      // A zero base word means the kind was never laid out, so v would be meaningless; the
      // assertion stops the case before v is used.
      ASSERT_NE(r.layout[word], 0) << name;
      EXPECT_EQ(r.var_names[v], name);
      // Every entrainment fraction is expected to be a type-44 variable with spec 'N', whatever
      // its kind or phase.
      EXPECT_EQ(r.types[v], 44) << name;
      EXPECT_EQ(r.spec[v], 'N') << name;
    }
  }
}

}  // namespace
}  // namespace kest::test
