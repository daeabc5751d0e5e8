// The analyzer's sub-model namers on their own arrays, and the flash-point
// section's starting values.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "anlzr_fixture.h"
#include "host/kesthost_test.h"
#include "host/wikest.h"
#include "kesttext/fixed_text.h"
#include "models/analyzer/anlzr_build.h"
#include "models/common/common.h"

namespace {

// The arrays a namer writes, with room for `n` variables and equations.
struct Names {
  // Each of the `n` slots gets 65 blank characters in `vars` and `eqns`, 'B' in `spec`, a blank in
  // `qual` and 0 in `ports` and `types`, so a test can tell which slots a namer wrote by what
  // changed.
  explicit Names(int64_t n)
      : n(n), vars(static_cast<size_t>(n * 65), ' '), eqns(static_cast<size_t>(n * 65), ' '),
        spec(static_cast<size_t>(n), 'B'), qual(static_cast<size_t>(n), ' '),
        ports(static_cast<size_t>(n), 0), types(static_cast<size_t>(n), 0) {}
  // Slots are 1-based. For v = 3 it reads characters 130 to 194. `eqn` below uses the same layout.
  std::string var(int64_t v) const { return kest::text::str(&vars[static_cast<size_t>((v - 1) * 65)], 65); }
  std::string eqn(int64_t e) const { return kest::text::str(&eqns[static_cast<size_t>((e - 1) * 65)], 65); }
  // Counts the slots 1..n whose name reads non-empty. Because `vars` starts blank, this is the
  // number of variables a namer wrote.
  int64_t named_vars() const {
    int64_t k = 0;
    for (int64_t v = 1; v <= n; ++v) k += !var(v).empty();
    return k;
  }
  int64_t n;
  std::vector<char> vars, eqns, spec, qual;
  std::vector<int64_t> ports, types;
};

// Fits the label to the 32 characters passed as the label length to every builder here, so "" and
// "Vap" can be used directly.
std::string label32(const std::string& l) { return kest::text::fit(l, 32); }

using SectionsTest = anlzrtest::AnalyzerTest;

// One assay input (the cut-point percents of each curve, the volatility switch and type, and a
// label) with the variable and equation names expected, in the order written.
struct AssayCase {
  const char* name;
  std::vector<double> tbp, d86, d2887;
  int64_t volat, volat_type;
  std::string label;
  std::vector<std::string> vars, eqns;
};

// A curve is switched on only when it has points. An empty curve still gets a pointer, to `none`,
// rather than `data()` of an empty vector. The fourth curve block is always off. `out.n` serves as
// both capacities. The error count is returned but the callers ignore it.
int64_t run_assay(Names& out, const AssayCase& c, int64_t& position, int64_t& neqn) {
  const int64_t on = 1, off = 0, zero = 0, tn = static_cast<int64_t>(c.tbp.size()),
                dn = static_cast<int64_t>(c.d86.size()), gn = static_cast<int64_t>(c.d2887.size());
  const double none = 0.0;
  int64_t errors = 0;
  const std::string label = label32(c.label);
  nuv_anlzr_build_assay(nullptr, nullptr, nullptr, tn > 0 ? on : off, zero, tn,
                        tn ? c.tbp.data() : &none, gn > 0 ? on : off, zero, gn,
                        gn ? c.d2887.data() : &none, dn > 0 ? on : off, zero, dn,
                        dn ? c.d86.data() : &none, off, zero, zero, &none, c.volat, c.volat_type,
                        position, neqn, out.n, out.n, label.data(), out.vars.data(),
                        out.eqns.data(), out.spec.data(), out.ports.data(), out.qual.data(),
                        out.types.data(), zero, zero, errors, 32, 32, 65, 65, 1, 1);
  return errors;
}

// `position` starts at 3 and ends on the last variable written. `neqn` starts at 4 and grows by
// the number of equations, so names land in slot 5 onward. In "full", 14 variables end `position`
// at 16, and 13 equations end `neqn` at 17. The volatility pair adds two variables but only one
// equation.
TEST_F(SectionsTest, AssayNamesCutPointsInCurveOrder) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The second case shows the naming rules. 0.5 names the initial point, 99.9 is cut to 99, and
  // 100 is the end point. 1000, -100 and NaN all give "TBP***". The third case shows TBP named
  // before D2887 although D2887 comes first in the call. It also shows the label upper-cased for
  // variables, kept as given for equations, and volatility type 2 named Wtpct.
  const AssayCase cases[] = {
      {"full",
       {0, 5, 10, 30, 50, 70, 90, 95, 100},
       {10, 50, 90},
       {},
       1,
       1,
       "",
       {"TBP_IP", "TBP__5", "TBP_10", "TBP_30", "TBP_50", "TBP_70", "TBP_90", "TBP_95", "TBP_EP",
        "D86_10", "D86_50", "D86_90", "VOLATILITY", "VOLATILITY_TEMP"},
       {"TBP IP", "TBP  5", "TBP 10", "TBP 30", "TBP 50", "TBP 70", "TBP 90", "TBP 95", "TBP EP",
        "D86 10", "D86 50", "D86 90", "Volatility Volpct"}},
      {"truncation and fields",
       {0.5, 99.9, 100, 1000, -100, nan},
       {},
       {},
       0,
       1,
       "",
       {"TBP_IP", "TBP_99", "TBP_EP", "TBP***", "TBP***_", "TBP***__"},
       {"TBP IP", "TBP 99", "TBP EP", "TBP***", "TBP***", "TBP***"}},
      {"TBP before D2887, weight volatility, label",
       {50},
       {},
       {10},
       1,
       2,
       "Vap",
       {"VAP_TBP_50", "VAP_D2887_10", "VAP_VOLATILITY", "VAP_VOLATILITY_TEMP"},
       {"Vap TBP 50", "Vap D2887 10", "Vap Volatility Wtpct"}},
  };
  for (const AssayCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Twenty slots leave room for the longest case: 14 variables from slot 3 and 13 equations from
    // slot 5.
    Names out(20);
    int64_t position = 3, neqn = 4;
    run_assay(out, c, position, neqn);
    const size_t nv = c.vars.size();
    EXPECT_EQ(position, 3 + static_cast<int64_t>(nv) - 1);
    EXPECT_EQ(neqn, 4 + static_cast<int64_t>(c.eqns.size()));
    for (size_t k = 0; k < nv; ++k) {
      const int64_t v = 3 + static_cast<int64_t>(k);
      // Repeated "***" names are told apart here only by their position.
      if (c.vars[k].rfind("TBP***", 0) == 0) {
        EXPECT_EQ(out.var(v), "TBP***") << k;
      } else {
        EXPECT_EQ(out.var(v), c.vars[k]) << k;
      }
    }
    for (size_t k = 0; k < c.eqns.size(); ++k) EXPECT_EQ(out.eqn(5 + static_cast<int64_t>(k)), c.eqns[k]);
    // The volatility temperature is the last variable named. It alone gets 'N' and type 22, while
    // the volatility variable just before it keeps type 0.
    if (c.volat) {
      const int64_t temp = 3 + static_cast<int64_t>(nv) - 1;
      EXPECT_EQ(out.spec[static_cast<size_t>(temp - 1)], 'N');
      EXPECT_EQ(out.types[static_cast<size_t>(temp - 1)], 22);
      EXPECT_EQ(out.types[static_cast<size_t>(temp - 2)], 0);
    }
  }
}

// With every curve and volatility off, the label alone writes nothing and moves neither counter.
TEST_F(SectionsTest, AssayWithEverythingOffNamesNothing) {
  Names out(5);
  int64_t position = 2, neqn = 1;
  run_assay(out, AssayCase{"off", {}, {}, {}, 0, 1, "Liq", {}, {}}, position, neqn);
  EXPECT_EQ(position, 2);
  EXPECT_EQ(neqn, 1);
  EXPECT_EQ(out.named_vars(), 0);
}

// Reads the component abbreviation for `id` into a 32-character buffer. The status is ignored.
std::string abbr(int64_t id) {
  char t[32];
  int64_t status = 0;
  SARQ_COMPABBR(1, &id, t, status, 32);
  return kest::text::str(t, 32);
}

// Method 1 names P_M and method 2 names TAG. The "Liq" label prefixes variables with "LIQ_" and
// equations with "Liq ". With n = 0 the parameter, temperature and two equations are still named.
TEST_F(SectionsTest, FlashPointNamesByMethodAndLabel) {
  struct Case {
    int64_t method, n;
    std::string label, temp, param, first_eqn;
  };
  const Case cases[] = {{1, 3, "", "FLASH_PT_P_M_TEMP", "FLASH_PT_PARAM", "Flash point temp"},
                        {2, 3, "", "FLASH_PT_TAG_TEMP", "FLASH_PT_PARAM", "Flash point temp"},
                        {1, 2, "Liq", "LIQ_FLASH_PT_P_M_TEMP", "LIQ_FLASH_PT_PARAM",
                         "Liq Flash point temp"},
                        {2, 0, "", "FLASH_PT_TAG_TEMP", "FLASH_PT_PARAM", "Flash point temp"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label + std::to_string(c.method) + "/" + std::to_string(c.n));
    Names out(30);
    // Room for one 32-character name per id, three at most, which bounds `n` in the cases.
    std::vector<char> work(3 * 32, ' ');
    // Only the first count is set, so the section sees `c.n` components from `ids`.
    const int64_t counts[2] = {c.n, 0};
    const int64_t ids[3] = {1, 2, 3}, zero = 0;
    int64_t position = 2, neqn = 0, errors = 0;
    const std::string label = label32(c.label);
    nuv_anlzr_build_flshpt(work.data(), counts, ids, c.method, nullptr, position, neqn, out.n,
                           out.n, label.data(), out.vars.data(), out.eqns.data(),
                           out.spec.data(), out.types.data(), zero, zero, errors, 32, 32, 65, 65,
                           1);
    // Variables run from slot 2 through 4 + 4n: the parameter, the temperature, one more, then
    // four blocks of n. For n = 3 that gives position 16, 14 equations and 15 named variables.
    EXPECT_EQ(position, 2 + 2 + 4 * c.n);
    EXPECT_EQ(neqn, 2 + 4 * c.n);
    EXPECT_EQ(out.named_vars(), 3 + 4 * c.n);
    EXPECT_EQ(out.var(2), c.param);
    EXPECT_EQ(out.spec[1], 'N');
    EXPECT_EQ(out.var(3), c.temp);
    EXPECT_EQ(out.types[2], 22);
    EXPECT_EQ(out.eqn(1), c.first_eqn);
    if (c.n > 0) {
      const std::string lead = c.label.empty() ? "" : "LIQ_";
      const std::string elead = c.label.empty() ? "" : "Liq ";
      // The blocks start at slot 5, each n long: vapour fractions first, vapour fugacities at 5 +
      // n, and the MK variables at 5 + 3n. Equation 3 opens the per-component equations and
      // equation 2 + 4n closes them with the last component's MK.
      EXPECT_EQ(out.var(5), lead + "FLPT_V_" + abbr(1));
      EXPECT_EQ(out.var(5 + c.n), lead + "FLPT_" + abbr(1) + "_VFUG");
      EXPECT_EQ(out.var(5 + 3 * c.n), lead + "FLPT_MK_" + abbr(1));
      EXPECT_EQ(out.eqn(3), elead + "FLPT Vap " + abbr(1));
      EXPECT_EQ(out.eqn(2 + 4 * c.n), elead + "FLPT MK " + abbr(c.n));
    }
  }
}

// Eighty slots is more than the largest case, 48. Naming starts at slot 1 with no equations.
struct RvpRun {
  Names out{80};
  int64_t position = 1, neqn = 0, counter = 0, errors = 0;
};

void run_rvp(RvpRun& r, const std::string& label, int64_t free_water,
             const std::vector<int64_t>& ids) {
  // One 32-character work name per id. The same id list is passed twice to the builder.
  std::vector<char> work(ids.size() * 32, ' ');
  const int64_t n = static_cast<int64_t>(ids.size()), zero = 0;
  const std::string l = label32(label);
  nuv_anlzr_build_rvp(work.data(), n, ids.data(), ids.data(), zero, free_water, r.position, r.neqn,
                      r.counter, r.out.n, r.out.n, l.data(), r.out.vars.data(), r.out.eqns.data(),
                      r.out.spec.data(), r.out.ports.data(), r.out.qual.data(), r.out.types.data(),
                      zero, zero, r.errors, 32, 32, 65, 65, 1, 1);
}

TEST_F(SectionsTest, ReidVapourPressureSection) {
  struct Case {
    const char* name;
    std::string label;
    int64_t free_water, counter_in;
    std::vector<int64_t> ids;
    int64_t size, counter_out, cell_port;
    std::string first_var, first_eqn;
  };
  // Without free water the section size is 23 + 5 per id: 48 for five ids and 33 for two. Free
  // water with three ids adds 9 more, giving 47. A label over 8 characters is cut to "Vapouris".
  // The counter goes 0→3, 2→5 and -4→3, or 0→4 with free water. The cell port is 1 when the
  // counter starts at 0 or below, and 3 when it starts at 2.
  const Case cases[] = {
      {"blank label", "", 0, 0, {5, 6, 1, 2, 3}, 48, 3, 1, "RVP_SAMPLE_LIQ_MVOL",
       "RVP sample liquid mvol"},
      {"label Vap", "Vap", 0, 2, {5, 6, 1, 2, 3}, 48, 5, 3, "VAP_RVP_SAMPLE_LIQ_MVOL",
       "Vap RVP sample liquid mvol"},
      {"label over 8", "Vapourised", 0, 0, {1, 2}, 33, 3, 1, "VAPOURIS_RVP_SAMPLE_LIQ_MVOL",
       "Vapouris RVP sample liquid mvol"},
      {"free water", "", 3, 0, {5, 1, 4}, 23 + 15 + 9, 4, 1, "RVP_SAMPLE_LIQ_MVOL",
       "RVP sample liquid mvol"},
      {"negative counter", "", 0, -4, {1, 2}, 33, 3, 1, "RVP_SAMPLE_LIQ_MVOL",
       "RVP sample liquid mvol"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RvpRun r;
    r.counter = c.counter_in;
    run_rvp(r, c.label, c.free_water, c.ids);
    // Unlike the assay namer, `position` ends one past the last variable written, at 1 + size.
    EXPECT_EQ(r.position, 1 + c.size);
    EXPECT_EQ(r.neqn, c.size);
    EXPECT_EQ(r.out.named_vars(), c.size);
    EXPECT_EQ(r.counter, c.counter_out);
    EXPECT_EQ(r.out.var(1), c.first_var);
    EXPECT_EQ(r.out.eqn(1), c.first_eqn);
    // Index 5 is variable 6 and index 4 is variable 5, because `ports` and `types` are 0-based.
    EXPECT_EQ(r.out.ports[5], c.cell_port);   // RVP moles, p + 5
    EXPECT_EQ(r.out.ports[4], 0);             // Reid Vapor Pressure
    EXPECT_EQ(r.out.types[4], 20);
  }
}

// The stream temperature is variable 2 (`two`) and its fractions start at variable 6 (`six`). The
// section starts at variable `p` = 10 and is 3 + 4n = 11 long, so nvar is 21. The -7 fill exposes
// any slot left unset.
TEST_F(SectionsTest, FlashPointStartingValues) {
  for (int64_t method : {1, 2}) {
    SCOPED_TRACE(method);
    const int64_t n = 2, p = 10, nvar = 10 + 3 + 4 * n;
    std::vector<double> x(static_cast<size_t>(nvar), -7.0);
    x[1] = 500.0;                        // the stream's temperature
    x[5] = 0.25, x[6] = 0.75;            // its fractions from position 6
    std::vector<int64_t> thermo(75, 9);
    const int64_t ids[2] = {1, 2}, cls[2] = {1, 2}, zero = 0, two = 2, six = 6;
    const double mw[2] = {16.0, 30.0};
    int64_t errors = 0;
    NUV_FLSHPTINI(nvar, x.data(), p, two, six, n, ids, mw, thermo.data(), method, cls, zero,
                  zero, errors);
    EXPECT_EQ(errors, 0);
    // The parameter is 1.03 for method 1 and 1.3 for method 2. The temperature is the stream's
    // times it, so 515 for method 1 and 650 for method 2.
    const double param = method == 1 ? 1.03 : 1.3;
    EXPECT_DOUBLE_EQ(x[p - 1], param);
    EXPECT_DOUBLE_EQ(x[p], 500.0 * param);
    char work[16];
    int64_t current = 0, atm = 0, st = 0;
    // Finds the current pressure unit and the unit code of ATM, then converts 1 atm into the
    // current unit as `p0`.
    SARQ_EUCDEF("ATM", work, current, st, 3, 16);
    SARQ_EUCINDEX("ATM", atm, st, 3);
    double p0 = 1.0;
    SARQ_EUCX(atm, current, 1.0, p0, st);
    EXPECT_DOUBLE_EQ(x[p + 1], p0);
    // Both fugacities of component 1 are its vapour fraction times the pressure. The classes
    // follow as reals, so component 2's class 2 is read as 2.0.
    EXPECT_DOUBLE_EQ(x[p + 2], 0.25);                // vapour fractions
    EXPECT_DOUBLE_EQ(x[p + 2 + n], 0.25 * p0);       // vapour fugacities
    EXPECT_DOUBLE_EQ(x[p + 2 + 2 * n], 0.25 * p0);   // liquid fugacities
    EXPECT_DOUBLE_EQ(x[p + 2 + 3 * n + 1], 2.0);     // class of component 2
    // The thermo option array must come back unchanged.
    EXPECT_EQ(thermo, std::vector<int64_t>(75, 9));
  }
}

TEST_F(SectionsTest, FlashPointStartingValuesWithoutAWorkArea) {
  std::vector<double> x(20, -7.0);
  std::vector<int64_t> thermo(75, 9);
  const int64_t ids[2] = {1, 2}, cls[2] = {1, 1}, zero = 0, two = 2, six = 6, n = 2, p = 10,
                nvar = 20, method = 1;
  const double mw[2] = {16.0, 30.0};
  int64_t errors = 0;
  // The first allocation fails. The count is reset afterwards so the tests that follow allocate
  // normally.
  kesthost::store_fail_nth(1);
  NUV_FLSHPTINI(nvar, x.data(), p, two, six, n, ids, mw, thermo.data(), method, cls, zero, zero,
                errors);
  kesthost::store_fail_nth(0);
  EXPECT_EQ(errors, 1);
  // The failure leaves every value of `x` at -7.
  EXPECT_EQ(x, std::vector<double>(20, -7.0));
  EXPECT_EQ(thermo, std::vector<int64_t>(75, 9));
}

}  // namespace

namespace {

// Turns a unit name into the code the assay initialiser expects.
int64_t code_of(const char* unit) { return anlzrtest::unit_code(unit); }

// Runs the assay initialiser on a three-component stream at positions 1-3
// (fractions 0.2, 0.3, 0.5 by rising boiling points 300, 400, 500 R).
struct AssayInit {
  // -1 marks every slot not written.
  std::vector<double> x = std::vector<double>(20, -1.0);
  int64_t errors = 0;
  void run(int64_t tbp_sw, std::vector<double> tbp, int64_t d86_sw, std::vector<double> d86,
           int64_t d2887_sw, std::vector<double> d2887, int64_t volat_sw, int64_t volat_type,
           int64_t unit) {
    x[0] = 0.2, x[1] = 0.3, x[2] = 0.5;
    // The section starts at variable 5, which is `x[4]`.
    const int64_t n = 3, p = 5, feed = 1, zero = 0, one = 1, water = 0;
    const int64_t ids[3] = {1, 2, 3}, order[3] = {1, 2, 3};
    const double mw[3] = {10, 10, 10}, sg[3] = {1, 1, 1}, nbp[3] = {300, 400, 500};
    double temps[16];
    const double none = 0;
    const int64_t tn = static_cast<int64_t>(tbp.size()), dn = static_cast<int64_t>(d86.size()),
                  gn = static_cast<int64_t>(d2887.size());
    NUV_ASSAYINI(n, x.data(), p, feed, n, ids, order, mw, sg, nbp, water, tbp_sw, unit,
                 tn ? tbp.data() : &none, tn, d2887_sw, unit, gn ? d2887.data() : &none, gn,
                 d86_sw, unit, dn ? d86.data() : &none, dn, one, zero, zero, unit, &none, zero,
                 one, volat_sw, volat_type, temps, nullptr, nullptr, nullptr, nullptr, nullptr,
                 nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                 nullptr, nullptr, nullptr, zero, zero, errors);
  }
};

TEST_F(SectionsTest, AssayStartingValuesFollowTheCurves) {
  const int64_t r = code_of("R");
  {
    AssayInit a;
    // TBP at 0, 20, 50 and 100 percent gives 300, 300, 400 and 500, read against the cumulative
    // fractions 0.2, 0.5 and 1.0. D2887 at 10 percent gives 300. The volatility pair is 50 and
    // 400.
    a.run(1, {0, 20, 50, 100}, 1, {50}, 1, {10}, 1, 1, r);
    EXPECT_EQ(a.errors, 0);
    // TBP, then D86, then D2887 (the block order), then the volatility pair.
    const std::vector<double> want = {300, 300, 400, 500, 0.9 * 400 + 0.1 * 400, 300, 50,
                                      0.9 * 400 + 0.1 * 400};
    for (size_t k = 0; k < want.size(); ++k) EXPECT_DOUBLE_EQ(a.x[4 + k], want[k]) << k;
    EXPECT_DOUBLE_EQ(a.x[12], -1.0);  // nothing past the section
  }
  {
    // Weight basis: the 50 percent point of the weight curve; a curve unit
    // of F converts.
    AssayInit a;
    // All molecular weights are 10, so weight and mole fractions match. The 50 percent weight
    // point is therefore 400 R. In F, the single TBP end point is 500 - 459.67.
    a.run(1, {100}, 0, {}, 0, {}, 1, 2, code_of("F"));
    EXPECT_EQ(a.errors, 0);
    EXPECT_NEAR(a.x[4], 500.0 - 459.67, 1e-9);
    EXPECT_DOUBLE_EQ(a.x[5], 50.0);
    EXPECT_DOUBLE_EQ(a.x[6], 400.0);
  }
  {
    AssayInit a;
    // With the first allocation failing, one error is counted and the section's first slot keeps
    // its -1.
    kesthost::store_fail_nth(1);
    a.run(1, {0}, 0, {}, 0, {}, 1, 1, r);
    kesthost::store_fail_nth(0);
    EXPECT_EQ(a.errors, 1);
    EXPECT_EQ(a.x[4], -1.0);
  }
}

}  // namespace

namespace {

// A sample of propane and n-butane (ids 3, 12) with nitrogen, oxygen and
// argon merged in as air; the section at position 10 of a block whose
// stream fractions are at positions 6 and 7.
struct RvpInit {
  // Filled by the air merge with the number of merged entries, which the tests expect to be 5.
  int64_t r = 0;
  std::vector<int64_t> list_a = std::vector<int64_t>(5), list_b = std::vector<int64_t>(5);
  std::vector<int64_t> ids{3, 12};
  std::vector<int64_t> thermo = std::vector<int64_t>(75, 9);
  std::vector<double> x;
  std::array<int64_t, 100> options{};
  int64_t errors = 0, nvar = 0, err = 0;
  static constexpr int64_t p = 10;

  // Merges propane and n-butane with the three air ids into `r` entries. The section then takes 23
  // + 5r variables from `p`, so nvar = 58. Variables 6 and 7 hold the sample fractions 0.4 and
  // 0.6.
  RvpInit() {
    const int64_t air[3] = {5, 6, 11}, n = 2, three = 3;
    SARQ_AIRMERG(n, ids.data(), three, air, r, list_b.data(), list_a.data());
    nvar = p + 23 + 5 * r;
    x.assign(static_cast<size_t>(nvar), -3.0);
    x[5] = 0.4, x[6] = 0.6;
  }
  // `unit` is the pressure unit code for the result. `err` is the unit that receives error
  // messages. The option array is all zeros.
  void run(int64_t unit) {
    const double air_frac[3] = {0.78, 0.21, 0.01};
    const int64_t six = 6, zero = 0, m = 2, three = 3;
    NUV_RVPINI(nvar, x.data(), p, six, thermo.data(), zero, zero, m, ids.data(), unit, r,
               list_a.data(), list_b.data(), three, air_frac, options.data(), zero, err, errors);
  }
  // Variables are 1-based here.
  double X(int64_t k) const { return x[static_cast<size_t>(k - 1)]; }
};

// Converts `value` from the named unit into the current unit of the same kind, and returns it
// unchanged when that unit is already current.
double current(const char* name, double value) {
  char work[16];
  int64_t cur = 0, own = 0, st = 0;
  SARQ_EUCDEF(name, work, cur, st, static_cast<int64_t>(std::strlen(name)), 16);
  SARQ_EUCINDEX(name, own, st, static_cast<int64_t>(std::strlen(name)));
  double out = value;
  if (cur != own) SARQ_EUCX(own, cur, value, out, st);
  return out;
}

TEST_F(SectionsTest, ReidVapourPressureStartingValues) {
  RvpInit c;
  ASSERT_EQ(c.r, 5);
  char work[16];
  int64_t pres_unit = 0, st = 0;
  SARQ_EUCDEF("ATM", work, pres_unit, st, 3, 16);
  c.run(pres_unit);
  EXPECT_EQ(c.errors, 0);
  EXPECT_EQ(c.thermo, std::vector<int64_t>(75, 9));
  // The sample's liquid volume at 32 F and 1 atm, as the host gives it.
  std::vector<double> l(20), v(20), w(8), w2(8), w3(8), w4(8);
  std::vector<int64_t> th(75, 9);
  th[1] = 1;
  const double y[2] = {0.4, 0.6};
  int64_t status = 0;
  SARQ_THERMO(th.data(), -1, 2, c.ids.data(), y, y, current("F", 32.0), current("ATM", 1.0),
              l.data(), v.data(), w.data(), w2.data(), w3.data(), w4.data(), status);
  // `vl` is the host's liquid molar volume of the sample at 32 F and 1 atm.
  const double vl = l[1], a = 4.0 * vl / current("FT3/LBMOL", 408.64105013383);
  const int64_t p = RvpInit::p;
  // The section holds vl, 4vl, a, 5vl, then 1 + a at p + 5 and 100 F at p + 6.
  EXPECT_DOUBLE_EQ(c.X(p), vl);
  EXPECT_DOUBLE_EQ(c.X(p + 1), 4.0 * vl);
  EXPECT_DOUBLE_EQ(c.X(p + 2), a);
  EXPECT_DOUBLE_EQ(c.X(p + 3), 5.0 * vl);
  EXPECT_DOUBLE_EQ(c.X(p + 5), 1.0 + a);
  EXPECT_DOUBLE_EQ(c.X(p + 6), current("F", 100.0));
  double sum = 0.0;
  // The five merged fractions from p + 10 sum to 1. Propane comes fourth, after the three air
  // entries, at 0.4 / (1 + a).
  for (int64_t i = 1; i <= c.r; ++i) sum += c.X(p + 9 + i);
  EXPECT_NEAR(sum, 1.0, 1e-12);
  EXPECT_DOUBLE_EQ(c.X(p + 9 + 4), 0.4 / (1.0 + a));  // propane after the three air ones
  // The cell's pressure is the Reid vapour pressure, in the unit asked for.
  EXPECT_GT(c.X(p + 7), 0.0);
  EXPECT_DOUBLE_EQ(c.X(p + 4), c.X(p + 7));
}

TEST_F(SectionsTest, ReidVapourPressureWhenThePropertiesFail) {
  RvpInit c;
  // Id 999 makes the property call fail.
  c.ids = {3, 999};  // an unknown component
  const std::vector<double> before = c.x;
  int64_t report = 0, msg1 = 0, msg2 = 0;
  nuv_get_luns(report, msg1, msg2);
  kesthost::unit_clear(msg1);
  // Messages go to the cleared message unit so the test can read them back.
  c.err = msg1;
  c.run(0);
  EXPECT_EQ(c.errors, 1);
  EXPECT_EQ(c.x, before);
  EXPECT_EQ(c.thermo, std::vector<int64_t>(75, 9));
  const std::string box = kesthost::unit_text(msg1);
  EXPECT_NE(box.find("Error from SARQ_THERMO."), std::string::npos);
  // The thermo error is reported exactly once: no second copy follows the first.
  EXPECT_EQ(box.find("Error from SARQ_THERMO.", box.find("Error from SARQ_THERMO.") + 1),
            std::string::npos);
}

// Each of the first four allocations fails in turn. Every failure must return the live real-store
// count to its starting value and leave the thermo options untouched. The error count is checked
// only when the first allocation fails.
TEST_F(SectionsTest, ReidVapourPressureWithEachAllocationFailing) {
  for (int64_t k = 1; k <= 4; ++k) {
    SCOPED_TRACE(k);
    RvpInit c;
    const int64_t live = kesthost::store_live(kesthost::Store::Real);
    kesthost::store_fail_nth(k);
    c.run(0);
    kesthost::store_fail_nth(0);
    EXPECT_EQ(c.thermo, std::vector<int64_t>(75, 9));
    EXPECT_EQ(kesthost::store_live(kesthost::Store::Real), live);
    if (k == 1) {
      EXPECT_EQ(c.errors, 1);
    }
  }
}

}  // namespace
