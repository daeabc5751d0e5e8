// The analyzer's configuration loader: the sizing reads, the lists it sizes
// from them and its ownership of every list on every path.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "anlzr_fixture.h"
#include "host/kesthost_test.h"
#include "host/tavsolv.h"
#include "kestlink/record.h"
#include "kesttext/fixed_text.h"

namespace {

using kest::anlzr::Config;
using kesthost::Store;

class AnalyzerLoader : public anlzrtest::AnalyzerTest {
 protected:
  static int64_t live() { return kesthost::store_live_total(); }
};

// n distinct cut points from `from` on.
std::string points(int n, int from = 0) {
  std::string s;
  for (int k = 0; k < n; ++k) s += " " + std::to_string(from + 3 * k);
  return s;
}

// The capacity grows by five until a sizing read leaves a spare place; the
// value read gets lists exactly as long as the longest list.
TEST_F(AnalyzerLoader, CutPointCapacityProtocol) {
  const struct {
    const char* name;
    std::string statements;
    std::vector<int64_t> caps;
    int64_t final_cap;
    int64_t opens;
  } cases[] = {
      {"NONE", "", {15}, 1, 2},
      {"P14", "ASTM D86 CUTPOINTS =" + points(14) + "\n", {15}, 14, 2},
      {"P15", "TBP CUTPOINTS =" + points(15) + "\n", {15, 20}, 15, 3},
      {"P17", "ASTM D1160 CUTPOINTS =" + points(17) + "\n", {15, 20}, 17, 3},
      {"P20", "ASTM D2887 CUTPOINTS =" + points(20) + "\n", {15, 20, 25}, 20, 4},
      // A list continued on further lines counts whole.
      {"P17CONT", "TBP CUTPOINTS =" + points(9) + " &\n" + points(8, 50) + "\n", {15, 20}, 17, 3},
      // An assay switched on without points counts 9 in the sizing reads.
      {"DEFAULT", "ASTM D86 ASSAY = YES\n", {15}, 9, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int64_t before = kesthost::config_open_calls();
    const auto l = load(c.name, "MODEL TYPE = ANALYZER\nSTREAM COMPONENTS = METHANE\n" +
                                    c.statements);
    EXPECT_EQ(l->config().errors, 0) << err();
    EXPECT_EQ(l->sizing_caps(), c.caps);
    EXPECT_EQ(l->config().cut_cap, c.final_cap);
    EXPECT_EQ(kesthost::config_open_calls() - before, c.opens);
    // Pass-1 lists are gone; the value read's four are cut_cap long.
    EXPECT_EQ(kesthost::store_allocation_size(
                  Store::Real, l->config().tbp_cuts - &kest::rec::delem(0, 1)),
              c.final_cap);
  }
}

// SUM and RATIO capacities from the sizing reads, at least 1 each.
TEST_F(AnalyzerLoader, GroupCapacities) {
  {
    const auto l = load("NOGROUP", "MODEL TYPE = ANALYZER\nSTREAM COMPONENTS = METHANE\n");
    const Config& c = l->config();
    EXPECT_EQ(std::vector<int64_t>({c.sum_cap, c.sum_ncomp_cap, c.ratio_cap, c.ratio_ncomp_cap}),
              std::vector<int64_t>({1, 1, 1, 1}));
  }
  const auto l = load("GROUPS", "MODEL TYPE = ANALYZER\nSTREAM COMPONENTS = METHANE ETHANE PROPANE\n"
                                "SUM A = METHANE\nSUM B = ETHANE PROPANE\n"
                                "RATIO C = METHANE ETHANE PROPANE\n");
  const Config& c = l->config();
  EXPECT_EQ(c.errors, 0) << err();
  EXPECT_EQ(std::vector<int64_t>({c.nsum, c.sum_cap, c.sum_ncomp_cap}),
            std::vector<int64_t>({2, 2, 3}));
  EXPECT_EQ(std::vector<int64_t>({c.nratio, c.ratio_cap, c.ratio_ncomp_cap}),
            std::vector<int64_t>({1, 1, 3}));
  EXPECT_EQ(std::vector<int64_t>(c.sum_comps, c.sum_comps + 3), (std::vector<int64_t>{1, 2, 3}));
}

// A value the host cannot read fails the list: the too-many box in the value
// read (after the host's own box).
TEST_F(AnalyzerLoader, UnreadableCutPoint) {
  const auto l = load("INF", "MODEL TYPE = ANALYZER\nSTREAM COMPONENTS = METHANE\n"
                             "TBP CUTPOINTS = 5 1e400\n");
  EXPECT_GE(l->config().errors, 1);
  EXPECT_NE(err().find(anlzrtest::box("INF", {"  Too many CUTPOINTS on line      3",
                                              "  in field \"TBP CUTPOINTS = 5 1e400\"",
                                              "  The maximum number of cutpoints is   1.", "",
                                              "  Resize and compile ANLZR."})),
            std::string::npos)
      << err();
}

// Every way a load ends leaves nothing of it behind once the loader is gone;
// a load whose lists could not all be had releases them at once.
TEST_F(AnalyzerLoader, NothingIsLeftOnAnyPath) {
  const std::string good =
      "MODEL TYPE = ANALYZER\nSTREAM COMPONENTS = METHANE ETHANE\nTBP CUTPOINTS =" + points(16) +
      "\nSUM A = METHANE ETHANE\nRATIO B = METHANE ETHANE\n";
  const int64_t base = live();
  {
    const auto l = load("CLEAN", good);
    EXPECT_EQ(l->config().errors, 0) << err();
    EXPECT_GT(live(), base);
  }
  EXPECT_EQ(live(), base);
  for (const char* text : {"MODEL TYPE = ANALYZER\nFOO = 1\n", "MODEL TYPE = MIXER\n"}) {
    {
      const auto l = load("BAD", text);
      EXPECT_GE(l->config().errors, 1);
    }
    EXPECT_EQ(live(), base);
  }
  {
    // A missing file: an opening box in every read.
    kest::anlzr::Loader l;
    kesthost::config_err_clear();
    char dir[48] = {}, name[32] = "MISSING";
    std::strncpy(dir, tree_.dir().c_str(), sizeof dir - 1);
    EXPECT_FALSE(l.load(dir, name, 0, SARQ_INT("err", 3)));
    EXPECT_EQ(l.config().errors, 1);
    EXPECT_EQ(l.sizing_caps(), std::vector<int64_t>{15});
    EXPECT_EQ(kesthost::config_open_units(), 0);
  }
  EXPECT_EQ(live(), base);
  {
    kesthost::set_kestinit_status(1);
    {
      const auto l = load("KINIT", good);
      EXPECT_EQ(l->config().errors, 1);
      EXPECT_EQ(l->sizing_caps(), std::vector<int64_t>{15});
    }
    EXPECT_EQ(live(), base);
    kesthost::set_kestinit_status(0);
  }
  // Each allocation refused in turn: one error, no read on the missing list.
  int64_t k = 1;
  for (;; ++k) {
    ASSERT_LT(k, 200);
    const int64_t opens = kesthost::config_open_calls();
    kesthost::store_fail_nth(k);
    const auto l = load("SWEEP", good);
    kesthost::store_fail_nth(0);
    if (l->config().errors == 0) break;
    SCOPED_TRACE(k);
    EXPECT_EQ(l->config().errors, 1);
    EXPECT_EQ(live(), base);
    // Only the sizing reads that got their lists ran; never the value read.
    EXPECT_EQ(kesthost::config_open_calls() - opens,
              static_cast<int64_t>(l->sizing_caps().size()));
  }
  EXPECT_GT(k, 30);
}

std::string fixture(const std::string& name) {
  std::ifstream in(std::string(KEST_SOURCE_DIR) + "/tests/models/analyzer/fixtures/" + name);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The fuzzing seeds: a file with every statement kind loads cleanly, the
// file of faults does not.
TEST_F(AnalyzerLoader, Fixtures) {
  {
    const auto l = load("FULL", fixture("anlzr_full.CFG"));
    const Config& c = l->config();
    ASSERT_EQ(c.errors, 0) << err();
    EXPECT_EQ(l->sizing_caps(), (std::vector<int64_t>{15, 20}));
    EXPECT_EQ(c.cut_cap, 17);
    EXPECT_EQ(c.sub_ncomp[0], 7);
    EXPECT_EQ(std::vector<double>(c.tbp_cuts, c.tbp_cuts + c.tbp_ncut),
              (std::vector<double>{10, 30, 50, 90}));
    EXPECT_EQ(c.d86_ncut, 9);
    EXPECT_EQ(c.d2887_ncut, 17);
    EXPECT_EQ(c.comp_units, 2);
    EXPECT_EQ(c.nsum, 2);
    EXPECT_EQ(c.nratio, 2);
    EXPECT_EQ(kest::text::str(c.ratio_names + 16, 16), "Inerts");
    EXPECT_EQ(c.flashpt_sw[0], 2);
    EXPECT_EQ(c.rvp_ncomp, 9);
    EXPECT_NEAR(c.bp_tol, 1.8, 1e-12);
  }
  kesthost::config_err_clear();
  const auto l = load("ERRS", fixture("anlzr_errors.CFG"));
  EXPECT_GT(l->config().errors, 5);
}

}  // namespace
