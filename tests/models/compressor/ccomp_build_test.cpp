// The centrifugal compressor's builder on records sized by the host's
// SARQ_CCOMPNMZ: the two derivations agree over a table of layouts, the
// smallest block shows its positions, names and ports, the connections turn
// their letters, and each refused reference is counted.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/kesthost_test.h"
#include "host/quodms.h"
#include "host/tavsolv.h"
#include "host/wikest.h"
#include "kesttext/fixed_text.h"
#include "models/common/builder.h"
#include "models/compressor/ccomp.h"
#include "support/host_fixture.h"
#include "support/mixer_block.h"
#include "support/scratch_block.h"

namespace {

using kest::ccomp::kMaxEff;
using kest::ccomp::kMaxHead;
using kest::ccomp::kMaxPloss;
using kest::ccomp::kMaxSurge;
using kest::ccomp::kNameWidth;

// A configuration as the create hands it to the builder (already checked).
struct Config {
  // The defaults give the smallest layout: one stage, one case and three component ids. build
  // clamps nstage and ncase to at least 1 when it sizes arrays, but passes the raw values to the
  // host and the builder.
  int64_t nstage = 1, ncase = 1, ncomp = 3;
  // n is read per stage as the stage's component count and N as its interval count: N = {3} yields
  // "Int 3" equations, and n = {1} gives a single CH4 stream slot.
  std::vector<int64_t> n = {1}, N = {2};  // per stage
  // Copied into option slots 12, 13 and 29 (zero-based); every other option stays 0.
  int64_t w = 0, o14 = 0, o30 = 0;
  std::vector<int64_t> head = {1}, eff = {1}, surge = {1};  // per stage
  std::vector<int64_t> ploss = {1};                         // per case
  // One list of 1-based stage numbers per case; an empty list leaves that case with zero stages.
  std::vector<std::vector<int64_t>> cases = {{1}};
  // Stage references, where 0 means no link; per_stage pads them with 0, so an empty vector links
  // nothing.
  std::vector<int64_t> dest, eq_head, eq_eff;  // per stage, 0 when empty

  // Clamped so the per-stage arrays never have zero size, even for nstage 0.
  int64_t nst() const { return std::max<int64_t>(nstage, 1); }
  // Resizes v to nst() entries: entries past v's end repeat its last value, or take fill if v is
  // empty, and extra entries are dropped. With nstage 3 and fill 1, {2} gives {2,2,2}, {} gives
  // {1,1,1}, and {1,2,3,4} gives {1,2,3}.
  std::vector<int64_t> per_stage(const std::vector<int64_t>& v, int64_t fill) const {
    std::vector<int64_t> out(static_cast<std::size_t>(nst()), fill);
    for (std::size_t s = 0; s < out.size(); ++s)
      out[s] = s < v.size() ? v[s] : (v.empty() ? fill : v.back());
    return out;
  }
};

// The arrays of a build and its results.
struct Built {
  // Owns the scratch record that every pointer in a points into. Moving Built moves only the
  // unique_ptr, so a stays valid after build returns.
  std::unique_ptr<kesttest::ScratchBlock> block;
  // nvar, neqn and nnz come from the host's sizing and also size the block; errors is the
  // builder's count.
  int64_t nvar = 0, neqn = 0, nnz = 0, errors = 0;
  kest::build::Arrays a{};
  // 1-based position of each stage's first inlet and first outlet variable, zeroed before the
  // builder fills them.
  std::vector<int64_t> inlet, outlet;

  // v is 1-based; names sit back to back in 65-character slots, so variable v starts at (v-1)*65.
  std::string var(int64_t v) const {
    return std::string(kest::text::view(a.var_names + (v - 1) * 65, 65));
  }
  std::string eqn(int64_t e) const {
    return std::string(kest::text::view(a.eqn_names + (e - 1) * 65, 65));
  }
  // These accessors are 1-based like the builder's positions; v must lie in 1..nvar.
  char spec(int64_t v) const { return a.spec_letters[v - 1]; }
  int64_t port(int64_t v) const { return a.port_codes[v - 1]; }
  int64_t type(int64_t v) const { return a.var_types[v - 1]; }
  // A linear search that returns the first match, or 0 when the name is absent; tests use 0 to
  // check that a variable was not made.
  int64_t find_var(const std::string& name) const {
    for (int64_t v = 1; v <= nvar; ++v)
      if (var(v) == name) return v;
    return 0;
  }
  int64_t find_eqn(const std::string& name) const {
    for (int64_t e = 1; e <= neqn; ++e)
      if (eqn(e) == name) return e;
    return 0;
  }
  // The variables of equation e's non-zeroes, in order.
  std::vector<int64_t> nz_of(int64_t e) const {
    std::vector<int64_t> v;
    // Scans the non-zeroes in stored order, so the result follows the builder's write order and
    // keeps duplicates; equation 1 of the smallest block gives {2, 3}.
    for (int64_t k = 0; k < nnz; ++k)
      if (a.nz_eqns[k] == e) v.push_back(a.nz_vars[k]);
    return v;
  }
};

class CcompBuild : public kest::test::HostTest {
 protected:
  void SetUp() override {
    // Built-in chemistry is installed before the base SetUp runs, and the three components are
    // selected after it; if that selection fails the test stops before any build.
    kesthost::chemistry_builtin();
    HostTest::SetUp();
    ASSERT_TRUE(kesthost::components_use({"METHANE", "ETHANE", "PROPANE"}));
  }
  void TearDown() override {
    // Undoes the skew that SizingOffByOneGivesOneBox sets, so later tests size with the host's
    // true counts.
    kesthost::ccomp_nmz_offset(0);
    kesthost::chemistry_clear();
    kesthost::components_use_all();
    HostTest::TearDown();
  }
  // Reads what the builder wrote to the error unit; an empty string means nothing was reported.
  std::string err() const { return kesthost::unit_text(SARQ_INT("err", 3)); }

  // Sizes with the host, builds into a scratch record of those counts.
  Built build(const Config& c) {
    // Clears the host's non-zero log so that after this build it holds only this build's entries;
    // the smallest-block test expects exactly 130.
    kesthost::nz_log_clear();
    const int64_t nst = c.nst(), ncs = std::max<int64_t>(c.ncase, 1);
    const auto n = c.per_stage(c.n, 1), N = c.per_stage(c.N, 2);
    const auto head = c.per_stage(c.head, 1), eff = c.per_stage(c.eff, 1);
    const auto surge = c.per_stage(c.surge, 1);
    const auto dest = c.per_stage(c.dest, 0), eq_head = c.per_stage(c.eq_head, 0);
    const auto eq_eff = c.per_stage(c.eq_eff, 0);
    // Unlike per_stage, missing case entries become 1 rather than repeating the last value, and
    // extra entries are ignored.
    std::vector<int64_t> ploss(static_cast<std::size_t>(ncs), 1);
    for (std::size_t k = 0; k < ploss.size() && k < c.ploss.size(); ++k) ploss[k] = c.ploss[k];
    std::vector<int64_t> case_nstage(static_cast<std::size_t>(ncs), 0);
    // An ncase by nstage table, zero-padded: case k's stages start at k*nst. For cases {{1,2},{3}}
    // with three stages this gives {1,2,0,3,0,0}, and case_nstage becomes {2,1}.
    std::vector<int64_t> case_stages(static_cast<std::size_t>(nst * ncs), 0);
    for (std::size_t k = 0; k < c.cases.size() && k < case_nstage.size(); ++k) {
      case_nstage[k] = static_cast<int64_t>(c.cases[k].size());
      for (std::size_t j = 0; j < c.cases[k].size(); ++j)
        case_stages[k * static_cast<std::size_t>(nst) + j] = c.cases[k][j];
    }
    // Every stage gets component ids 1..ncomp; the names buffer stays all blanks.
    std::vector<int64_t> ids(static_cast<std::size_t>(nst * c.ncomp), 0);
    for (int64_t s = 0; s < nst; ++s)
      for (int64_t k = 0; k < c.ncomp; ++k) ids[static_cast<std::size_t>(s * c.ncomp + k)] = k + 1;
    std::vector<char> names(static_cast<std::size_t>(nst * c.ncomp * kNameWidth), ' ');
    std::vector<int64_t> options(100, 0);
    options[12] = c.w;
    options[13] = c.o14;
    options[29] = c.o30;
    // Counts the stages that have an equal-head or equal-efficiency link. The chained layout's
    // {2,3,0} and {0,1,0} give r2 = 2 and r3 = 1; the loop uses the raw nstage, so nstage 0 counts
    // none.
    int64_t r2 = 0, r3 = 0;
    for (int64_t s = 0; s < c.nstage; ++s) {
      r2 += eq_head[static_cast<std::size_t>(s)] > 0;
      r3 += eq_eff[static_cast<std::size_t>(s)] > 0;
    }
    Built out;
    // The host's sizing writes the three counts into out, and those counts size the scratch record
    // below, so the builder fills exactly the space the host predicted.
    SARQ_CCOMPNMZ(n.data(), c.nstage, c.ncase, N.data(), dest.data(), r2, r3,
                  case_nstage.data(), kMaxHead, head.data(), kMaxEff, eff.data(), kMaxSurge,
                  surge.data(), kMaxPloss, ploss.data(), options.data(), out.nvar, out.neqn,
                  out.nnz);
    out.block = std::make_unique<kesttest::ScratchBlock>(out.nvar, out.neqn, out.nnz, 119);
    // Exposes the scratch block's arrays as raw pointers for the builder to write through.
    out.a = kest::build::arrays_of(out.block->index());
    out.inlet.assign(static_cast<std::size_t>(nst), 0);
    out.outlet.assign(static_cast<std::size_t>(nst), 0);
    std::vector<int64_t> w1(static_cast<std::size_t>(nst)), w2(w1), w3(w1), w4(w1), w5(w1),
        w6(w1), w7(w1);
    std::vector<int64_t> thermo(static_cast<std::size_t>(75 * nst), -1010);
    // Unit 0 is passed for every output unit except the error unit, whose text err() later reads.
    const int64_t unit = 0, err_unit = SARQ_INT("err", 3), ncomp = c.ncomp;
    const int64_t mh = kMaxHead, me = kMaxEff, ms = kMaxSurge, mp = kMaxPloss;
    // Receives the host's counts as the sizes of the arrays it fills: values, non-zero pairs,
    // names, letters, port codes and types. It reports problems through out.errors and the error
    // unit rather than by a return value.
    nuv_ccomp_build("dir", "CC", "title", c.nstage, N.data(), out.inlet.data(), out.outlet.data(),
                    dest.data(), eq_head.data(), eq_eff.data(), names.data(), n.data(), ids.data(),
                    ncomp, w1.data(), w2.data(), c.ncase, case_stages.data(), case_nstage.data(),
                    unit, unit, unit, unit, unit, nst, ncs, head.data(), mh, eff.data(), me,
                    surge.data(), ms, ploss.data(), mp, w3.data(), w4.data(), w5.data(),
                    w6.data(), w7.data(), thermo.data(), options.data(), out.nvar, out.neqn,
                    out.nnz, out.a.init, out.a.lower, out.a.upper, out.a.aux, out.a.nz_vars,
                    out.a.nz_eqns, out.a.var_names, out.a.eqn_names, out.a.class_letters,
                    out.a.spec_letters, out.a.port_codes, out.a.spec_quals, out.a.var_types,
                    unit, err_unit, out.errors, 48, 32, 80, kNameWidth, 1, 1, 1, 1, 1);
    return out;
  }
};

// Every layout of the table: the host's counts are what the builder made
// (no box, no error), and every variable and equation got a name.
TEST_F(CcompBuild, HostSizingAgreesWithTheBuilderOverLayouts) {
  struct Case {
    const char* what;
    Config c;
  };
  std::vector<Case> cases;
  // n and N list three stages; per_stage truncates them to ns, so each layout uses the first ns
  // entries.
  for (int64_t ns : {1, 2, 3}) {
    Config c;
    c.nstage = ns;
    c.n = {1, 2, 3};
    c.N = {2, 3, 10};
    // A single case that lists every stage in order 1..ns.
    c.cases = {{}};
    for (int64_t s = 1; s <= ns; ++s) c.cases[0].push_back(s);
    cases.push_back({"stages", c});
  }
  // A 3 by 3 grid of work-inlet counts and o14 values: nine two-stage layouts.
  for (int64_t w : {0, 1, 2})
    for (int64_t o14 : {0, 1, 5}) {
      Config c;
      c.nstage = 2;
      c.n = {2};
      c.cases = {{1, 2}};
      c.w = w;
      c.o14 = o14;
      cases.push_back({"work streams", c});
    }
  // Forms 0 to 5 are placed in a different stage or case for each coefficient, so the two stages
  // and the two cases differ in form.
  for (int64_t form : {0, 1, 2, 3, 4, 5}) {
    Config c;
    c.nstage = 2;
    c.ncase = 2;
    c.o30 = 1;
    c.head = {form, 1};
    c.eff = {1, form};
    c.surge = {form};
    c.ploss = {form, 3};
    c.cases = {{1}, {2}};
    cases.push_back({"coefficients", c});
  }
  {
    Config c;  // three stages chained over two cases, with links
    c.nstage = 3;
    c.ncase = 2;
    c.n = {2};
    c.N = {3, 2, 4};
    c.o30 = 1;
    c.w = 1;
    c.o14 = 1;
    c.cases = {{1, 2}, {3}};
    c.dest = {2, 3, 0};
    c.eq_head = {2, 3, 0};
    c.eq_eff = {0, 1, 0};
    cases.push_back({"chained", c});
  }
  // Nineteen layouts in all: three stage counts, nine work grids, six coefficient forms and the
  // chained one.
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.what) + " nstage " + std::to_string(k.c.nstage) + " w " +
                 std::to_string(k.c.w) + " o14 " + std::to_string(k.c.o14) + " head " +
                 std::to_string(k.c.head[0]));
    const Built b = build(k.c);
    EXPECT_EQ(b.errors, 0);
    EXPECT_EQ(err(), "");
    for (int64_t v = 1; v <= b.nvar; ++v) EXPECT_NE(b.var(v), "") << "variable " << v;
    for (int64_t e = 1; e <= b.neqn; ++e) EXPECT_NE(b.eqn(e), "") << "equation " << e;
    // Cleared after each layout so that one layout's message cannot fail the next layout's err()
    // == "" check.
    kesthost::unit_clear(SARQ_INT("err", 3));
  }
}

TEST_F(CcompBuild, SmallestBlockShowsItsPositionsNamesAndPorts) {
  const Built b = build(Config{});
  // ASSERT, not EXPECT, so the indexing below stays within the built block.
  ASSERT_EQ(b.nvar, 52);
  ASSERT_EQ(b.neqn, 39);
  ASSERT_EQ(b.nnz, 130);
  EXPECT_EQ(b.errors, 0);
  EXPECT_EQ(b.var(1), "SPEED");
  EXPECT_EQ(b.spec(1), 'N');
  EXPECT_EQ(b.port(1), 1);
  EXPECT_EQ(b.var(2), "TOTAL_BRAKE_POWER");
  EXPECT_EQ(b.port(2), 2);
  EXPECT_EQ(b.var(3), "STG_1_BRAKE_POWER");
  EXPECT_EQ(b.var(23), "STG_1_I_MOLES");
  EXPECT_EQ(b.port(23), 111);
  EXPECT_EQ(b.spec(23), 'N');
  EXPECT_EQ(b.var(28), "STG_1_I_CH4");
  EXPECT_EQ(b.type(28), 85);
  EXPECT_EQ(b.var(36), "STG_1_INT_1_IN__Z");
  EXPECT_EQ(b.var(46), "STG_1_O_MASS");
  EXPECT_EQ(b.port(46), 0);
  EXPECT_EQ(b.var(47), "STG_1_O_MOLES");
  EXPECT_EQ(b.port(47), -112);
  // inlet points at I_MOLES (23) and outlet at O_MOLES (47), not at O_MASS, which carries no port.
  EXPECT_EQ(b.inlet[0], 23);
  EXPECT_EQ(b.outlet[0], 47);
  EXPECT_EQ(b.eqn(1), "Total brake power");
  // The total-brake-power equation touches TOTAL_BRAKE_POWER and the single stage's BRAKE_POWER.
  EXPECT_EQ(b.nz_of(1), (std::vector<int64_t>{2, 3}));
  EXPECT_EQ(b.eqn(2), "Stg 1 CH4");
  EXPECT_EQ(b.eqn(39), "Case    1 Stg    1 Pwr Loss");
  const int64_t in_vol = b.find_var("STG_1_IN_VOL");
  EXPECT_EQ(in_vol, 10);
  // The case's power-loss equation ties SPEED, the stage's suction volume and its expected loss,
  // in that order.
  EXPECT_EQ(b.nz_of(39), (std::vector<int64_t>{1, in_vol, b.find_var("STG_1_POWER_LOSS_EXP")}));
  // Two intervals: the first and the last texts only.
  EXPECT_NE(b.find_eqn("Stg 1 Int 1 Enthaply"), 0);
  EXPECT_NE(b.find_eqn("Stg 1 Int 1 Z_T"), 0);
  EXPECT_NE(b.find_eqn("Stg 1 Int 2 Z_T__"), 0);
  EXPECT_NE(b.find_eqn("Stg 1 Int 2 Enthalpy"), 0);
  EXPECT_NE(b.find_eqn("Stg 1 Inter 1 Enthalpy Out"), 0);
  // Every non-zero of the block carries the attributes 0, -1, 1, 0.
  const auto recorded = kesthost::nz_log();
  // The log count matches nnz, so the log holds one entry per non-zero and the loop checks all of
  // them.
  ASSERT_EQ(static_cast<int64_t>(recorded.size()), 130);
  for (const auto& r : recorded)
    EXPECT_TRUE(r.a1 == 0 && r.a2 == -1 && r.a3 == 1 && r.a4 == 0) << r.eqn;
}

// The whole layout of one stage of one component and two intervals with a
// work inlet and a work outlet: every name, letter, physical type and port
// code in block order.
TEST_F(CcompBuild, WholeListsOfAStageWithWorkStreams) {
  Config c;
  c.w = 1;
  c.o14 = 1;
  const Built b = build(c);
  ASSERT_EQ(b.errors, 0) << err();
  // Expected variable list in block order; add defaults the port code to 0.
  kesttest::Layout l;
  const auto add = [&](const std::string& name, char spec, int64_t type, int64_t port = 0) {
    l.add(name, spec, type, port);
  };
  add("SPEED", 'N', 28, 1);
  add("TOTAL_BRAKE_POWER", 'B', 19, 2);
  const std::string p = "STG_1_";
  add(p + "BRAKE_POWER", 'B', 19);
  add(p + "GAS_POWER", 'B', 19);
  add(p + "POWER_EFFICIENCY", 'B', 44);
  add(p + "POWER_LOSS_ACT", 'B', 19);
  add(p + "POWER_LOSS_EXP", 'B', 19);
  add(p + "POWER_LOSS_OFFSET", 'N', 19);
  add(p + "POWER_LOSS_MULT", 'N', 44);
  // w = 1 gives one work inlet, and o14 = 1 gives the work outlet and the net work variable.
  add(p + "WORK_IN_1", 'B', 19, 213);
  add(p + "WORK_OUT", 'B', 19, -214);
  add(p + "WORK_NET", 'B', 19);
  add(p + "IN_VOL", 'B', 12);
  add(p + "SURGE_VOL", 'B', 12);
  add(p + "SURGE_MARGIN_PCT", 'B', 44);
  add(p + "HEAD_ACT", 'B', 33);
  add(p + "HEAD_EXP", 'B', 33);
  add(p + "HEAD_OFFSET", 'N', 33);
  add(p + "HEAD_MULT", 'N', 44);
  add(p + "POLY_EFF_ACT", 'B', 44);
  add(p + "POLY_EFF_EXP", 'B', 44);
  add(p + "POLY_EFF_OFFSET", 'N', 44);
  add(p + "POLY_EFF_MULT", 'N', 44);
  add(p + "TEMPERATURE_RATIO", 'B', 44);
  add(p + "COMPRESSION_RATIO", 'B', 44);
  const char* words[] = {"MOLES", "TEMP", "PRES", "ENTH", "MVOL"};
  // Type codes matched by index to the five stream words; the same pairs serve both inlet and
  // outlet.
  const int64_t kinds[] = {11, 22, 20, 39, 43};
  for (int k = 0; k < 5; ++k) add(p + "I_" + words[k], 'N', kinds[k], 111);
  add(p + "I_CH4", 'N', 85, 111);
  add(p + "MOLE_WT", 'B', 44);
  add(p + "INT_1_OUT_T", 'B', 22);
  add(p + "INT_1_OUT_P", 'B', 20);
  add(p + "INT_1_OUT_H", 'B', 39);
  for (int i = 1; i <= 2; ++i) add(p + "INT_" + std::to_string(i) + "_DELTA_H", 'B', 39);
  add(p + "TOTAL_DELTA_H", 'B', 39);
  add(p + "INT_1_IN__Z", 'B', 44);
  for (int i = 1; i <= 2; ++i) add(p + "INT_" + std::to_string(i) + "_OUT_Z", 'B', 44);
  add(p + "INT_1_IN_Z_T", 'B', 44);
  for (int i = 1; i <= 2; ++i) add(p + "INT_" + std::to_string(i) + "_OUT_Z_T", 'B', 44);
  for (int i = 1; i <= 2; ++i) add(p + "INT_" + std::to_string(i) + "_Z_T", 'B', 44);
  for (int i = 1; i <= 2; ++i) add(p + "INT_" + std::to_string(i) + "_HEAD", 'B', 33);
  add(p + "O_MASS", 'B', 10);
  // Outlet stream variables mirror the inlet's but are 'B' rather than 'N' and carry a negative
  // port code.
  for (int k = 0; k < 5; ++k) add(p + "O_" + words[k], 'B', kinds[k], -112);
  add(p + "O_CH4", 'B', 85, -112);
  // The counts are checked first so that expect_layout compares lists of equal length.
  ASSERT_EQ(b.nvar, l.size());
  kesttest::Layout got;
  for (int64_t v = 1; v <= b.nvar; ++v) got.add(b.var(v), b.spec(v), b.type(v), b.port(v));
  kesttest::expect_layout(got, l);
}

TEST_F(CcompBuild, IntervalTextsAndTwoDigitNumbers) {
  Config c;
  c.N = {3};
  Built b = build(c);
  EXPECT_NE(b.find_eqn("Stg 1 Int 1 Enthaply"), 0);
  EXPECT_NE(b.find_eqn("Stg 1 Int 2 Enthaply"), 0);
  EXPECT_NE(b.find_eqn("Stg 1 Int 3 Enthalpy"), 0);
  EXPECT_NE(b.find_eqn("Stg 1 Int 1 Z_T"), 0);
  // With three intervals the middle one gets its own Z_T text, unlike the first and the last.
  EXPECT_NE(b.find_eqn("Stg 1 Int 2 __Z_T"), 0);
  EXPECT_NE(b.find_eqn("Stg 1 Int 3 Z_T__"), 0);

  // Reuses c: N = {10} is repeated to all ten stages by per_stage, and n stays {1}.
  c.nstage = 10;
  c.N = {10};
  c.cases = {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}};
  b = build(c);
  EXPECT_EQ(b.errors, 0);
  EXPECT_NE(b.find_var("STG_10_INT_10_OUT_Z"), 0);
  // With two-digit numbers the space before the interval number disappears ("Int10"), while the
  // case label keeps its fixed-width fields.
  EXPECT_NE(b.find_eqn("Stg 10 Int10 Head"), 0);
  EXPECT_NE(b.find_eqn("Stg 10 Inter 9 Z"), 0);
  EXPECT_NE(b.find_eqn("Case    1 Stg   10 Pwr Loss"), 0);
}

TEST_F(CcompBuild, StreamAndWorkPorts) {
  struct Row {
    int64_t nstage, stage, inlet, outlet;
  };
  // Port codes depend on the stage count: with nine stages stage 1 gets 111/-112 and stage 9 gets
  // 191/-192, while with ten stages stage 1 gets 103/-104 and stage 10 gets 121/-122.
  for (const Row& r : {Row{9, 1, 111, -112}, Row{9, 9, 191, -192}, Row{10, 1, 103, -104},
                       Row{10, 10, 121, -122}}) {
    Config c;
    c.nstage = r.nstage;
    c.cases = {{1}};
    const Built b = build(c);
    const std::string s = "STG_" + std::to_string(r.stage) + "_";
    EXPECT_EQ(b.port(b.find_var(s + "I_MOLES")), r.inlet) << r.nstage << " " << r.stage;
    EXPECT_EQ(b.port(b.find_var(s + "O_CH4")), r.outlet) << r.nstage << " " << r.stage;
  }
  Config c;
  // Two work inlets take codes 213 and 214, so the outlet moves on to -215; WORK_NET carries no
  // port.
  c.w = 2;
  c.o14 = 1;
  Built b = build(c);
  EXPECT_EQ(b.port(b.find_var("STG_1_WORK_IN_1")), 213);
  EXPECT_EQ(b.port(b.find_var("STG_1_WORK_IN_2")), 214);
  EXPECT_EQ(b.port(b.find_var("STG_1_WORK_OUT")), -215);
  EXPECT_EQ(b.port(b.find_var("STG_1_WORK_NET")), 0);
  const int64_t balance = b.find_eqn("Stg 1 Work Stream Balance");
  ASSERT_NE(balance, 0);
  EXPECT_EQ(b.nz_of(balance).size(), 4u);
  // o14 = 5 still places WORK_NET directly after WORK_OUT and builds without error.
  c.o14 = 5;
  b = build(c);
  EXPECT_EQ(b.find_var("STG_1_WORK_OUT") + 1, b.find_var("STG_1_WORK_NET"));
  EXPECT_EQ(b.errors, 0);
}

TEST_F(CcompBuild, CoefficientVariablesFollowTheForms) {
  Config c;
  // o30 = 1 enables coefficient variables. Head form 4 yields ten head coefficients, while surge
  // form 0 and efficiency form 5 yield none.
  c.o30 = 1;
  c.head = {4};
  c.surge = {0};
  c.eff = {5};
  c.ploss = {3};
  const Built b = build(c);
  EXPECT_EQ(b.errors, 0);
  EXPECT_NE(b.find_var("STG_1_HEADC_10"), 0);
  EXPECT_EQ(b.find_var("STG_1_HEADC_11"), 0);
  EXPECT_EQ(b.find_var("STG_1_SURGEC_1"), 0);
  EXPECT_EQ(b.find_var("STG_1_POLYC_1"), 0);
  for (const char* v : {"STG_1_BASE_SPEED", "STG_1_EFFECTIVE_WHEEL_DIAM", "STG_1_DELTA_P",
                        "CASE_1_POWERC_5"})
    EXPECT_NE(b.find_var(v), 0) << v;
  // The case coefficient variables come after every stage's variables, so the last case's last
  // coefficient ends the block.
  EXPECT_EQ(b.var(b.nvar), "CASE_1_POWERC_5");
}

TEST_F(CcompBuild, ConnectionsTurnThePartnersLetters) {
  Config c;
  c.nstage = 2;
  c.n = {2};
  c.cases = {{1, 2}};
  // Stage 1's outlet feeds stage 2: with n = 2 this gives 2 + 5 = 7 numbered stream connection
  // equations.
  c.dest = {2, 0};
  // Stage 2 is linked to stage 1 for head, which turns stage 1's head offset and multiplier to 'B'
  // and leaves stage 2's as 'N'.
  c.eq_head = {0, 1};
  const Built b = build(c);
  EXPECT_EQ(b.errors, 0);
  for (int k = 1; k <= 7; ++k)
    EXPECT_NE(b.find_eqn("Stg 1 to  2 Strm Cxn " + kest::text::int_field(k, 2)), 0) << k;
  // Connecting turns the destination inlet's seven letters to 'B', while the source stage's own
  // inlet stays 'N'.
  for (int k = 0; k < 7; ++k) {
    EXPECT_EQ(b.spec(b.inlet[1] + k), 'B') << k;
    EXPECT_EQ(b.spec(b.inlet[0] + k), 'N') << k;
  }
  const int64_t e = b.find_eqn("Stg 2 to  1 Head Offset Cxn");
  ASSERT_NE(e, 0);
  EXPECT_EQ(b.eqn(e + 1), "Stg 2 to  1 Head Mult Cxn");
  EXPECT_EQ(b.spec(b.find_var("STG_1_HEAD_OFFSET")), 'B');
  EXPECT_EQ(b.spec(b.find_var("STG_1_HEAD_MULT")), 'B');
  EXPECT_EQ(b.spec(b.find_var("STG_2_HEAD_OFFSET")), 'N');
  // The link equation lists the linking stage's variable first, then the partner's.
  EXPECT_EQ(b.nz_of(e), (std::vector<int64_t>{b.find_var("STG_2_HEAD_OFFSET"),
                                                b.find_var("STG_1_HEAD_OFFSET")}));
}

TEST_F(CcompBuild, SizingOffByOneGivesOneBox) {
  // Skews the host's count by one, so the builder's comparison reports exactly one error, naming
  // both figures for each count; the block is still named and built.
  kesthost::ccomp_nmz_offset(1);
  const Built b = build(Config{});
  EXPECT_EQ(b.errors, 1);
  const std::string e = err();
  EXPECT_NE(e.find("        Nonzeros  =     130 should be     131"), std::string::npos) << e;
  EXPECT_NE(e.find("        Variables =      52 should be      52"), std::string::npos) << e;
  EXPECT_EQ(b.eqn(2), "Stg 1 CH4");
}

// Each reference the builder cannot address is refused on its own: one
// error and a history line, and nothing written for it.
TEST_F(CcompBuild, RefusedReferences) {
  struct Row {
    const char* what;
    Config c;
    const char* line;
  };
  std::vector<Row> rows;
  {
    Config c;
    c.nstage = 2;
    // Each row has exactly one bad reference: a stage 4 in a two-stage case, destination 7, and an
    // efficiency link to stage 3.
    c.cases = {{1, 4}};
    rows.push_back({"case list", c, "   Stage reference out of range"});
  }
  {
    Config c;
    c.nstage = 2;
    c.cases = {{1, 2}};
    c.dest = {7, 0};
    rows.push_back({"destination", c, "   Stage reference out of range"});
  }
  {
    Config c;
    c.nstage = 2;
    c.cases = {{1, 2}};
    c.eq_eff = {3, 0};
    rows.push_back({"link", c, "   Stage reference out of range"});
  }
  {
    Config c;
    c.nstage = 2;
    // The components row connects stage 1's single component to stage 2's two, which is refused.
    c.n = {1, 2};
    c.cases = {{1, 2}};
    c.dest = {2, 0};
    rows.push_back({"components", c, "   Connected stages differ in components"});
  }
  {
    Config c;
    // Ten stages with a work inlet push the port codes out of range.
    c.nstage = 10;
    c.cases = {{1}};
    c.w = 1;
    rows.push_back({"ports", c, "   Port code out of range"});
  }
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    // The history is snapshotted before the build, so the substring taken afterwards holds only
    // this build's lines.
    const std::string before = history();
    const Built b = build(r.c);
    EXPECT_GE(b.errors, 1);
    const std::string h = history().substr(before.size());
    EXPECT_NE(h.find("!! nuv_ccomp_build:"), std::string::npos) << h;
    EXPECT_NE(h.find(r.line), std::string::npos) << h;
    // For the ports row no variable may keep a port code.
    for (int64_t v = 1; v <= b.nvar && std::string(r.what) == "ports"; ++v)
      ASSERT_EQ(b.port(v), 0) << v;
    // A refused connection adds no stream equations and leaves stage 2's inlet letter unturned.
    if (std::string(r.what) == "components") {
      EXPECT_EQ(b.find_eqn("Stg 1 to  2 Strm Cxn  1"), 0);
      EXPECT_EQ(b.spec(b.inlet[1]), 'N');
    }
    // Cleared after each row so that messages do not accumulate across rows.
    kesthost::unit_clear(SARQ_INT("err", 3));
  }
}

}  // namespace
