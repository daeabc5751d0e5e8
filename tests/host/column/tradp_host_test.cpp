// The reference host's services for the tray pressure-drop block: its
// sizing, the units and properties it needs, whole-number lists.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "host/kesthost_test.h"
#include "host/tavsolv.h"
#include "host/wikest.h"
#include "kesttext/fixed_text.h"

namespace {

// The sizing from its closed form: t counts as 2 unless it is 1 or 3.
void closed_form(int64_t n, int64_t type, int64_t d, int64_t g, int64_t& nvar, int64_t& neqn,
                 int64_t& nnz) {
  // Type values 0, 4 and any others outside 1 and 3 fold to 2, so index 0 of the tables below is
  // never read.
  const int64_t t = type == 1 || type == 3 ? type : 2;
  const int64_t extra_var[4] = {0, 5, 3, 4}, base_nz[4] = {0, 108, 113, 113},
                grad_nz[4] = {0, 27, 27, 35};
  // Worked example: n = 2, t = 1, d = 1 and g = 1 give nvar = 4+60+5+5+7 = 81, neqn = 36+0+5+4 =
  // 45 and nnz = 16+108+27+19 = 170, the values checked at 137 to 139.
  nvar = 2 * n + 60 + 5 * g + extra_var[t] + 7 * d;
  neqn = 36 + 3 * (t == 2) + 5 * g + 4 * d;
  nnz = 8 * n + base_nz[t] + g * grad_nz[t] + 19 * d;
}

// The loops include the type values 0 and 4, which fall outside 1 to 3, so the folding to 2 is
// checked as well as every flag combination.
TEST(TradpSizing, MatchesTheClosedForm) {
  for (int64_t n : {0, 1, 2, 3, 40})
    for (int64_t type = 0; type <= 4; ++type)
      for (int64_t d : {0, 1})
        for (int64_t g : {0, 1}) {
          int64_t v = 0, e = 0, z = 0, cv = 0, ce = 0, cz = 0;
          SARQ_TRADPNMZ(n, type, d, g, v, e, z);
          closed_form(n, type, d, g, cv, ce, cz);
          EXPECT_EQ(v, cv);
          EXPECT_EQ(e, ce);
          EXPECT_EQ(z, cz);
        }
  int64_t v = 0, e = 0, z = 0;
  const int64_t n = 2, valve = 1, on = 1;
  SARQ_TRADPNMZ(n, valve, on, on, v, e, z);
  EXPECT_EQ(v, 81);
  EXPECT_EQ(e, 45);
  EXPECT_EQ(z, 170);
  // The offset gives 81 + 1 = 82 variables, 45 - 1 = 44 equations and 170 + 1 = 171 non-zeroes. It
  // is reset at once so that the other tests see the plain counts.
  kesthost::tradp_nmz_offset(1, -1, 1);
  SARQ_TRADPNMZ(n, valve, on, on, v, e, z);
  kesthost::tradp_nmz_offset(0, 0, 0);
  EXPECT_EQ(v, 82);
  EXPECT_EQ(e, 44);
  EXPECT_EQ(z, 171);
}

// The name is written blank-padded into a 16-character field and looked up through SARQ_EUCDEF.
// The lookup status is handed back only when the caller asks for it.
int64_t code(const char* name, int64_t* status = nullptr) {
  char field[16], work[16];
  kest::text::put(field, 16, name);
  int64_t c = 0, st = 0;
  SARQ_EUCDEF(field, work, c, st, 16, 16);
  if (status) *status = st;
  return c;
}

// A failed conversion is reported along with both unit names, and the result is still returned.
double convert(const char* from, const char* to, double v) {
  double r = 0.0;
  int64_t st = 0;
  SARQ_EUCX(code(from), code(to), v, r, st);
  EXPECT_EQ(st, 0) << from << " " << to;
  return r;
}

TEST(TradpUnits, LengthsAreasMassAndFlows) {
  EXPECT_DOUBLE_EQ(convert("IN", "FT", 12.0), 1.0);
  EXPECT_DOUBLE_EQ(convert("MM", "M", 1000.0), 1.0);
  EXPECT_DOUBLE_EQ(convert("KG", "LB", 0.45359237), 1.0);
  // At 231 cubic inches to the gallon, 1728 to the cubic foot and 60 minutes to the hour, 1 GPM is
  // about 8.02 FT3/H.
  EXPECT_DOUBLE_EQ(convert("GPM", "FT3/H", 1.0), 60.0 * 231.0 / 1728.0);
  EXPECT_EQ(convert("FT", "FT", 0.1), 0.1);  // a unit into itself is exact
  // Another name of the same unit, and a head in feet at FT's scale.
  EXPECT_EQ(code("DYN/CM"), code("DYNE/CM"));
  EXPECT_NE(code("FT LBF/LBM"), code("FT"));
  // The head unit has a code of its own but converts with the foot's scale, so 1 FT LBF/LBM gives
  // 0.3048 M.
  EXPECT_DOUBLE_EQ(convert("FT LBF/LBM", "M", 1.0), 0.3048);
  // Mass is a class of its own, outside the unit set.
  int64_t cls = 0, st = 0;
  SARQ_EUCCLASS(code("LB"), cls, st);
  EXPECT_EQ(st, 0);
  // A class above 32 places mass outside the unit set, so a conversion from LB to FT fails below.
  EXPECT_GT(cls, 32);
  double r = 5.0;
  // A conversion between different classes sets status 1 and leaves the result untouched at its
  // preset 5.0.
  SARQ_EUCX(code("LB"), code("FT"), 1.0, r, st);
  EXPECT_EQ(st, 1);
  EXPECT_EQ(r, 5.0);
  // Each name its own code.
  EXPECT_NE(code("FT"), code("FT2"));
  EXPECT_NE(code("FT2"), code("LB"));
}

TEST(TradpUnits, ConversionExponents) {
  const int64_t codes[2] = {code("FT"), code("FT")};
  double f = 0.0;
  int64_t work = 0, errors = 0;
  const int64_t two = 2, std_unit = SARQ_INT("std", 3), err_unit = SARQ_INT("err", 3);
  const int64_t one_each[2] = {0, 1}, square[2] = {0, 2}, cube[2] = {1, 2};
  SARQ_EUCCONV(codes, one_each, two, f, work, std_unit, err_unit, errors);
  EXPECT_DOUBLE_EQ(f, 1.0);
  SARQ_EUCCONV(codes, square, two, f, work, std_unit, err_unit, errors);
  EXPECT_DOUBLE_EQ(f, 0.3048);
  SARQ_EUCCONV(codes, cube, two, f, work, std_unit, err_unit, errors);
  EXPECT_DOUBLE_EQ(f, 0.3048 * 0.3048 * 0.3048);
  // The error count adds up across the three calls, so zero means none of the exponent pairs was
  // refused.
  EXPECT_EQ(errors, 0);
}

TEST(TradpThermo, OptionRowsTakeTheirValues) {
  // This is a 75-word record, and each case's word number counts from 1, hence the index word - 1.
  int64_t record[75] = {};
  const struct {
    const char* option;
    const char* value;
    int word;
    int64_t expected;
    int64_t status;
  } cases[] = {{"Initialize", "75", 71, 75, 0},
               {"Calculate Viscosity", "Yes", 72, 1, 0},
               {"Calculate Surface Tension", "no", 73, 0, 0},
               {"Calculate Viscosity", "perhaps", 72, -3, 1},
               {"Initialize", "x", 71, -3, 1}};
  for (const auto& c : cases) {
    // The word is preset to -3 so that a refused value shows up as that word left unchanged.
    record[c.word - 1] = -3;
    int64_t status = 0, work = 0;
    const int64_t zero = 0;
    // The value words are matched without regard to case, so "Yes" gives 1 and "no" gives 0.
    // Unrecognised values give status 1.
    SARQ_THERMOP("SARQ_TDP", zero, c.option, work, c.value, record, status, 8,
                 static_cast<int64_t>(std::strlen(c.option)),
                 static_cast<int64_t>(std::strlen(c.value)));
    EXPECT_EQ(status, c.status) << c.option << " " << c.value;
    EXPECT_EQ(record[c.word - 1], c.expected) << c.option << " " << c.value;
  }
}

TEST(TradpThermo, LiquidViscosityAndSurfaceTension) {
  // The component set is narrowed to hexane and water here and restored by components_use_all at
  // the end of the test.
  ASSERT_TRUE(kesthost::components_use({"NHEXANE", "WATER"}));
  const int64_t ids[2] = {1, 2}, liquid = -1, one = 1;
  int64_t thermo[75] = {};
  double liq[20] = {}, vap[20] = {}, a[2] = {}, b[2] = {}, c[2] = {}, d[2] = {};
  const auto at = [&](double t_k, const double* x) {
    int64_t status = 0;
    const double t = t_k, p = 101325.0;  // the host's own set: K and PA
    // With one component, only ids[0], hexane, is evaluated, at mole fraction 1.0. The liquid flag
    // is -1.
    SARQ_THERMO(thermo, liquid, one, ids, x, x, t, p, liq, vap, a, b, c, d, status);
    EXPECT_EQ(status, 0);
  };
  const double hexane[1] = {1.0};
  at(298.15, hexane);
  EXPECT_NEAR(liq[9], 0.30, 0.03);   // CP
  EXPECT_NEAR(liq[11], 17.9, 1.0);   // DYN/CM
  const double hot = liq[9];
  at(330.0, hexane);
  EXPECT_LT(liq[9], hot);            // falls with temperature
  at(600.0, hexane);
  // 600 K lies above hexane's critical temperature of about 507 K, where there is no surface
  // tension.
  EXPECT_EQ(liq[11], 0.0);           // above the critical temperature
  kesthost::components_use_all();
}

TEST(TradpLists, WholeNumbers) {
  kesthost::config_err_clear();
  const std::string line = "NUMBER OF PASSES = 2 x 3";
  char text[80];
  kest::text::put(text, 80, line);
  // Column 20 is the "2" just after "= ", and last is the line's length of 24.
  const int64_t unit = 0, length = 80, first = 20, last = static_cast<int64_t>(line.size());
  int64_t line_no = 4, values[2] = {0, 0}, count = 0, status = 0;
  const int64_t max = 1;
  SARQ_READINT(unit, text, length, line_no, first, last, values, count, max, status, 80);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(values[0], 2);
  // With max = 1 only the 2 is stored. "x" counts one fault and the 3, past the capacity, counts
  // another.
  EXPECT_EQ(status, 2);  // the word and the value past the capacity, each boxed
  const std::string boxes = kesthost::config_err_text();
  EXPECT_NE(boxes.find("Invalid integer \"x\""), std::string::npos);
}

}  // namespace
