/*
 * Tests the host's engineering-unit services: looking up names as codes, codes as classes, factors
 * over products of units, value conversion with offsets, and where the torque class sits in the
 * unit record. The helpers code_of and class_of wrap the output-parameter calls and return -1 on
 * any nonzero status, so a failed lookup compares as a plain value. The factor test reads the
 * error text through kesthost, so that text must be cleared before the failing call.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "host/kesthost_test.h"
#include "host/wikest.h"
#include "kesttext/fixed_text.h"

namespace {

// The work buffer gets the name as EUCDEF normalizes it, in upper case and blank padded to 16.
// status_out lets a caller see the status even though the result is then -1.
int64_t code_of(const char* name, int64_t* status_out = nullptr) {
  char work[16];
  int64_t code = -1, status = 0;
  SARQ_EUCDEF(name, work, code, status, static_cast<int64_t>(std::strlen(name)), 16);
  if (status_out) *status_out = status;
  return status == 0 ? code : -1;
}

// Folds a nonzero status into -1, the same value code_of uses for a failed lookup.
int64_t class_of(int64_t code) {
  int64_t cls = -1, status = 0;
  SARQ_EUCCLASS(code, cls, status);
  return status == 0 ? cls : -1;
}

// Each inner list is one class. Its first name sets the class, every other name must share it, and
// no two lists may share a class.
TEST(Units, NamesFoundAnyCaseWithTheirClasses) {
  const std::vector<std::vector<const char*>> classes = {
      {"LBMOL/H", "KMOL/H", "KMOL/S", "MOL/S"},
      {"LB/H", "KG/H", "KG/S"},
      {"CFM", "FT3/H", "M3/H", "M3/S"},
      {"FT3/LBMOL", "M3/KMOL"},
      {"BTU/LBMOL", "J/KMOL", "j/kmol"},
      {"MM BTU/H", "W"},
      {"F", "C", "K", "R"},
      {"PSIA", "PA", "KPA", "BAR", "atm"},
      {"J/KMOL K", "J/KMOL-K"},
      {"HP", "KW"},
      {"RPM", "RPS", "rps"},
      {"FT LBF", "N M", "ft lbf"},
  };
  std::vector<int64_t> seen;
  for (const auto& names : classes) {
    const int64_t cls = class_of(code_of(names[0]));
    // The check for a positive class also catches the -1 that a failed lookup gives.
    EXPECT_GT(cls, 0) << names[0];
    for (const char* n : names) EXPECT_EQ(class_of(code_of(n)), cls) << n;
    // Compares the class with every class seen so far, so any two lists that collide fail here.
    for (int64_t c : seen) EXPECT_NE(c, cls) << names[0];
    seen.push_back(cls);
  }
  EXPECT_EQ(code_of("j/kmol"), code_of("J/KMOL"));
  EXPECT_EQ(code_of("J/KMOL K"), code_of("J/KMOL-K"));  // two names of one unit
  // Composition names, an unknown name and empty text all give status 1, and code_of turns that
  // into -1.
  for (const char* composition : {"Mfrac", "Molpct", "Stdvpct", "FURLONG", ""}) {
    int64_t status = 0;
    EXPECT_EQ(code_of(composition, &status), -1) << composition;
    EXPECT_EQ(status, 1) << composition;
  }
  char work[16];
  int64_t code = 0, status = 0;
  // The leading blanks and lower case of "  cfm " (width 6) come back as "CFM" padded to the
  // 16-character work field.
  SARQ_EUCDEF("  cfm ", work, code, status, 6, 16);
  EXPECT_EQ(std::string(work, 16), "CFM             ");
  int64_t index = 0;
  // EUCINDEX finds the same code from the bare name, with no work buffer.
  SARQ_EUCINDEX("cfm", index, status, 3);
  EXPECT_EQ(index, code);
  char name[8];
  SARQ_EUCUNIT(code, name, status, 8);
  EXPECT_EQ(std::string(name, 8), "CFM     ");
  EXPECT_EQ(status, 0);
  // An unknown code gives status 1 and blanks all 8 characters, so the earlier "CFM" does not
  // survive.
  SARQ_EUCUNIT(99999, name, status, 8);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(std::string(name, 8), std::string(8, ' '));
}

// In each case the flag-1 units are multiplied together and the factor turns them into the flag-0
// units. For example LBMOL/H times FT3/LBMOL is FT3/H, and 1 FT3/H is 1/60 CFM. With KMOL/H alone,
// 1/3600 is the hour-to-second step.
TEST(Units, ConversionFactorsOverProductsOfUnits) {
  struct Case {
    std::vector<const char*> units;
    std::vector<int64_t> flags;
    double factor;
  };
  const Case cases[] = {
      {{"MM BTU/H", "LBMOL/H", "BTU/LBMOL"}, {0, 1, 1}, 1e-6},
      {{"CFM", "LBMOL/H", "FT3/LBMOL"}, {0, 1, 1}, 1.0 / 60.0},
      {{"LB/H", "KG/H"}, {1, 0}, 0.45359237},
      {{"KMOL/H"}, {1}, 1.0 / 3600.0},
  };
  for (const auto& c : cases) {
    std::vector<int64_t> codes;
    for (const char* u : c.units) codes.push_back(code_of(u));
    double factor = -1;
    int64_t work = 0, errors = 0;
    SARQ_EUCCONV(codes.data(), c.flags.data(), static_cast<int64_t>(codes.size()), factor, work,
                 6, 7, errors);
    EXPECT_NEAR(factor, c.factor, 1e-12 * std::abs(c.factor)) << c.units[0];
    EXPECT_EQ(errors, 0);
  }
  // The error text is cleared first, so the search below sees only the message from this call.
  kesthost::config_err_clear();
  const int64_t bad[] = {code_of("CFM"), 4242};
  const int64_t flags[] = {1, 1};
  double factor = -1;
  int64_t work = 0, errors = 0;
  // An unknown code counts one error and leaves factor at its -1, so no partial product is
  // written.
  SARQ_EUCCONV(bad, flags, 2, factor, work, 6, 7, errors);
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(factor, -1);
  EXPECT_NE(kesthost::config_err_text().find("Unknown unit code 4242"), std::string::npos);
}

// Temperatures need an offset as well as a scale: 212 F gives 100 C, and 459.67 R gives 0 F.
TEST(Units, ValuesConvertWithScaleAndOffset) {
  struct Case {
    const char* from;
    const char* to;
    double value;
    double want;
  };
  const Case cases[] = {
      {"F", "C", 212.0, 100.0},      {"C", "K", 25.0, 298.15},   {"R", "F", 459.67, 0.0},
      {"ATM", "KPA", 1.0, 101.325},  {"BAR", "PSIA", 1.0, 14.503773773},
      {"KMOL/H", "LBMOL/H", 1.0, 2.20462262},
      {"RPS", "RPM", 1.0, 60.0},     {"FT LBF", "N M", 1.0, 1.3558179483},
      {"HP", "KW", 1.0, 0.7456998716},
      // Shaft power and heat duty are one quantity.
      {"HP", "MM BTU/H", 1.0, 0.0025444340}, {"W", "KW", 1000.0, 1.0},
  };
  for (const auto& c : cases) {
    double result = -1;
    int64_t status = 0;
    SARQ_EUCX(code_of(c.from), code_of(c.to), c.value, result, status);
    EXPECT_NEAR(result, c.want, 1e-8 * std::max(1.0, std::abs(c.want))) << c.from << "->" << c.to;
    EXPECT_EQ(status, 0);
  }
  double result = -1;
  int64_t status = 0;
  // A temperature-to-pressure pair gives status 1 and a power-to-pressure pair gives status 2. In
  // both cases result keeps its -1.
  SARQ_EUCX(code_of("F"), code_of("PA"), 1.0, result, status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(result, -1);
  SARQ_EUCX(code_of("HP"), code_of("PSIA"), 1.0, result, status);
  EXPECT_EQ(status, 2);
  EXPECT_EQ(result, -1);
}

// A value from one named unit into another of its class, with both codes.
TEST(Units, NamedConversion) {
  int64_t from = 0, to = 0, status = 0;
  double result = -1;
  // The 3 and 16 are the widths of the two names. The target is lower case and blank padded, and
  // both codes come back along with 2500/60.
  SARQ_EUC("RPM", "rps             ", from, to, 2500.0, result, status, 3, 16);
  EXPECT_EQ(status, 0);
  EXPECT_NEAR(result, 2500.0 / 60.0, 1e-12);
  EXPECT_EQ(from, code_of("RPM"));
  EXPECT_EQ(to, code_of("RPS"));
  // A target in another class, an unknown name and empty text each give status 1 and leave result
  // and from untouched.
  for (const char* target : {"HP", "FURLONG", ""}) {
    from = to = 0;
    status = 0;
    result = -1;
    SARQ_EUC("RPM", target, from, to, 2500.0, result, status, 3,
             static_cast<int64_t>(std::strlen(target)));
    EXPECT_EQ(status, 1) << target;
    EXPECT_EQ(result, -1) << target;
    EXPECT_EQ(from, 0) << target;
  }
}

// The torque class lies past the unit record: no set switches it, and the
// record keeps its layout.
TEST(Units, TorqueClassStaysOutsideTheUnitRecord) {
  // The unit set is reset first, so the scan below sees the default record.
  kesthost::units_reset();
  const int64_t cls = class_of(code_of("FT LBF"));
  EXPECT_GT(cls, 32);
  // Neither torque code appears in any of the 64 words of SARQ_UNITSDEF.
  for (int64_t w = 0; w < 64; ++w) {
    EXPECT_NE(SARQ_UNITSDEF[w], code_of("FT LBF")) << w;
    EXPECT_NE(SARQ_UNITSDEF[w], code_of("N M")) << w;
  }
}

}  // namespace
