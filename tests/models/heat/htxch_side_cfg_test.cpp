// An exchanger side's statements: what each sets on the value pass, the
// exact box of every fault, the counting pass, the component list with its
// invalid and repeated names, and the hand-over to the thermodynamic reader.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/kesthost_test.h"
#include "host/tavsolv.h"
#include "host/wikest.h"
#include "kesttext/fixed_text.h"
#include "models/heat/htxch.h"
#include "support/family_block.h"
#include "support/host_fixture.h"
#include "support/mixer_block.h"

namespace {

using kest::text::fit;
using kest::text::int_field;
using kesttest::comp_id;
using kesttest::reading_box;

constexpr int64_t kNames = 4, kNameWidth = 32, kLineWidth = 80, kWordWidth = 4;
constexpr int64_t kMassClass = 7, kVolumeClass = 14;  // mass flow, volume flow

// What one call leaves; every result starts from a value no statement gives.
struct Side {
  int64_t recognised = -5, ncomp = -5, phase = -5, free_water = -5, mass_unit = -5,
          volume_unit = -5, extended = -5, errors = 0;
  double dp_scale = -5.0;
  std::vector<int64_t> ids = std::vector<int64_t>(kNames, -5);
  std::vector<int64_t> thermo = std::vector<int64_t>(75, 0);
  std::string names = std::string(kNames * kNameWidth, ' ');
};

class HtxchSideCfg : public kest::test::HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    kesthost::units_clear();
  }
  static std::string err() { return kesthost::unit_text(SARQ_INT("err", 3)); }

  // The statement `text` (keyword part, "=", value) on line 7, its keyword
  // words as the statement reader gives them.
  static void call(Side& s, const std::string& keyword, const std::string& value,
                   int64_t pass = 2, int64_t width = 4) {
    // The statement is padded to the full 80-column line, so the reader sees the same fixed-width
    // text it would get from an input file.
    const std::string line = fit(keyword + " = " + value, kLineWidth);
    std::string words;
    std::size_t at = 0;
    // The keyword is split into at most three blank-separated words, each fitted to four
    // characters. "OUTLET PHASE" gives "OUTL", "PHAS" and a blank third word; a keyword with fewer
    // words leaves the rest blank.
    for (int k = 0; k < 3; ++k) {
      const std::size_t start = keyword.find_first_not_of(' ', at);
      std::string w;
      if (start != std::string::npos && start < keyword.size()) {
        const std::size_t end = keyword.find(' ', start);
        w = keyword.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // The search resumes after this word's end, so the next pass skips the blanks and finds
        // the following word.
        at = end == std::string::npos ? keyword.size() : end;
      }
      words += fit(w, kWordWidth);
    }
    const std::string file = "HOTSIDE";
    const int64_t length = static_cast<int64_t>(kest::text::length(line.data(), kLineWidth));
    // The value starts in column keyword length plus 4, just past " = ". For "OUTLET PHASE" (12
    // characters) that is column 16. It ends at the length kest::text::length reports for the
    // padded line.
    const int64_t vf = static_cast<int64_t>(keyword.size()) + 4, vl = length;
    int64_t line_no = 7, thermo_words[2] = {0, 0};
    // The zero `paren` stands in for several integer arguments. `max_comp` caps the component list
    // at the four slots that `ids` and `names` hold.
    const int64_t paren = 0, unit = 0, max_comp = kNames, std_unit = SARQ_INT("std", 3),
                  err_unit = SARQ_INT("err", 3), flen = static_cast<int64_t>(file.size());
    char thermo_text[16];
    // The four trailing arguments give the widths of the name, line, keyword-word and thermo-text
    // buffers passed earlier in the list.
    nuv_htxch_read_side_keyword(pass, file.data(), flen, s.names.data(), s.recognised, unit,
                                line.data(), length, line_no, paren, paren, vf, vl, words.data(),
                                width, s.ncomp, s.ids.data(), max_comp, s.thermo.data(), s.phase,
                                s.free_water, s.mass_unit, s.volume_unit, kMassClass,
                                kVolumeClass, thermo_words, std_unit, s.extended, s.dp_scale,
                                err_unit, paren, err_unit, s.errors, thermo_text, kNameWidth,
                                kLineWidth, kWordWidth, 16);
  }

  static std::string box(const std::vector<std::string>& reasons) {
    return reading_box("HOTSIDE", reasons);
  }
  static std::vector<std::string> field_box(const std::string& first, const std::string& line,
                                            const std::string& last) {
    return {first + " on line " + int_field(7, 6), "  in field \"" + line + "\".", last};
  }
};

TEST_F(HtxchSideCfg, ValuePassSetsEachResult) {
  struct Case {
    std::string keyword, value;
    int64_t Side::*item;
    int64_t expected;
  };
  // Values are matched regardless of case and leading blanks. "YES" sets EXTENDED FLASH to -1,
  // while "yes" sets FREE WATER to 1.
  const std::vector<Case> cases = {
      {"OUTLET PHASE", "VAPOR", &Side::phase, 1},
      {"OUTLET PHASE", "liquid", &Side::phase, -1},
      {"OUTLET PHASE", "VLL", &Side::phase, 3},
      {"FREE WATER PHASE", "  yes", &Side::free_water, 1},
      {"FREE WATER PHASE", "No", &Side::free_water, 0},
      {"EXTENDED FLASH ALGORITHM", "YES", &Side::extended, -1},
      {"EXTENDED FLASH ALGORITHM", "n", &Side::extended, 0},
  };
  for (const Case& c : cases) {
    Side s;
    call(s, c.keyword, c.value);
    // The pointer to member lets one table check a different result per row.
    EXPECT_EQ(s.*c.item, c.expected) << c.keyword << " = " << c.value;
    EXPECT_EQ(s.errors, 0) << c.keyword << " = " << c.value << err();
    EXPECT_EQ(s.recognised, 1);
  }
  Side s;
  call(s, "DP SCALING FACTOR", "0.5");
  EXPECT_DOUBLE_EQ(s.dp_scale, 0.5);
  EXPECT_EQ(s.errors, 0);
  // An empty error unit shows a good statement writes nothing.
  EXPECT_EQ(err(), "");
}

TEST_F(HtxchSideCfg, FlowUnitsMustBeOfTheirClass) {
  Side s;
  call(s, "MASS FLOW UNITS", "LB/H");
  EXPECT_EQ(s.errors, 0) << err();
  int64_t cls = 0, status = 0;
  // The unit code that LB/H produced must fall in the mass-flow class, 7.
  SARQ_EUCCLASS(s.mass_unit, cls, status);
  EXPECT_EQ(cls, kMassClass);

  // A volume flow named as the mass-flow unit, then no unit at all.
  Side t;
  call(t, "MASS FLOW UNITS", "GPM");
  call(t, "VOLUME FLOW UNITS", "FURLONGS");
  // Both faults land on the same unit, in call order, so the expected text is the two boxes
  // joined.
  EXPECT_EQ(t.errors, 2);
  EXPECT_EQ(err(),
            box(field_box("  Invalid MASS FLOW UNITS specified", "MASS FLOW UNITS = GPM",
                          "  Check the SARQ manual for valid units.")) +
                box(field_box("  Invalid VOLUME FLOW UNITS specified",
                              "VOLUME FLOW UNITS = FURLONGS",
                              "  Check the SARQ manual for valid units.")));
}

TEST_F(HtxchSideCfg, FaultsCountOneEachWithTheirBox) {
  struct Case {
    std::string keyword, value;
    std::vector<std::string> reasons;
  };
  const auto f = [](const std::string& first, const std::string& kw, const std::string& v,
                    const std::string& last) {
    return field_box(first, kw + " = " + v, last);
  };
  const std::vector<Case> cases = {
      {"OUTLET PHASE", "PLASMA",
       f("  Invalid OUTLET PHASE specification", "OUTLET PHASE", "PLASMA",
         "  Check the SARQ manual for valid options.")},
      {"FREE WATER PHASE", "maybe",
       f("  Invalid FREE WATER PHASE option", "FREE WATER PHASE", "maybe",
         "  Valid options are YES or NO.")},
      {"EXTENDED FLASH ALGORITHM", "",
       f("  Invalid EXTENDED FLASH ALGORITHM option", "EXTENDED FLASH ALGORITHM", "",
         "  Valid options are YES or NO.")},
      {"DP SCALING FACTOR", "0.0",
       f("  Invalid DP SCALING FACTOR", "DP SCALING FACTOR", "0.0",
         "  Value must be greater than 0.0 ")},
      {"DP SCALING FACTOR", "-1",
       f("  Invalid DP SCALING FACTOR", "DP SCALING FACTOR", "-1",
         "  Value must be greater than 0.0 ")},
  };
  for (const Case& c : cases) {
    // Clearing per case keeps the error text to this case's single box.
    kesthost::units_clear();
    Side s;
    call(s, c.keyword, c.value);
    EXPECT_EQ(s.errors, 1) << c.keyword << " = " << c.value;
    // The line's trailing blanks stay out of the quoted field.
    std::vector<std::string> reasons = c.reasons;
    // With no value, the line's text ends at "=". The quoted field then stops there instead of at
    // the blank that followed.
    if (c.value.empty()) reasons[1] = "  in field \"" + c.keyword + " =\".";
    EXPECT_EQ(err(), box(reasons)) << c.keyword << " = " << c.value;
    // The flags keep their value on a fault.
    EXPECT_EQ(s.free_water, -5);
    EXPECT_EQ(s.extended, -5);
  }
}

TEST_F(HtxchSideCfg, CountingPassReadsOnlyTheComponents) {
  Side s;
  // On pass 1 the other statements are skipped without checks, so even bad values count no fault.
  call(s, "FREE WATER PHASE", "maybe", 1);
  call(s, "OUTLET PHASE", "VAPOR", 1);
  call(s, "DP SCALING FACTOR", "-1", 1);
  call(s, "THERMO METHOD", "IDEAL", 1);
  EXPECT_EQ(s.errors, 0);
  EXPECT_EQ(s.phase, -5);
  EXPECT_EQ(s.thermo[0], 0);
  EXPECT_EQ(err(), "");

  call(s, "STREAM COMPONENTS", "METHANE ETHANE", 1);
  EXPECT_EQ(s.ncomp, 2);
  EXPECT_EQ(s.ids[0], comp_id("METHANE"));
  EXPECT_EQ(s.ids[1], comp_id("ETHANE"));
  // The first 32-character slot of `names` holds the first component.
  EXPECT_EQ(kest::text::str(s.names.data(), kNameWidth), "METHANE");
}

TEST_F(HtxchSideCfg, ComponentNamesInvalidAndRepeated) {
  // One name three times: the pairs (1, 2) and (2, 3).
  Side s;
  // Case is ignored, so the three names match. Each name is reported against its next repeat,
  // giving pairs (1, 2) and (2, 3) but not (1, 3).
  call(s, "STREAM COMPONENTS", "ETHANE ETHANE ethane");
  const auto twice = [](int i, int j) {
    return box({"  Component \"ETHANE\" specified more than once ",
                "  as components " + int_field(i, 2) + " and " + int_field(j, 2) + "."});
  };
  EXPECT_EQ(s.errors, 2);
  EXPECT_EQ(err(), twice(1, 2) + twice(2, 3));

  // Repeats are looked for only on the value pass and only without faults.
  kesthost::units_clear();
  Side t;
  call(t, "STREAM COMPONENTS", "ETHANE ETHANE", 1);
  EXPECT_EQ(t.errors, 0);
  Side u;
  // The unknown name counts one fault and suppresses the repeat check. The good names still get
  // their ids in their own positions, so slot 2 holds ETHANE.
  call(u, "STREAM COMPONENTS", "UNOBTAINIUM ETHANE ETHANE");
  EXPECT_EQ(u.errors, 1);
  EXPECT_EQ(err(), box({"  Invalid component name \"UNOBTAINIUM\" specified.",
                        "  Check the SARQ property file for valid components ",
                        "  and correct spellings."}));
  EXPECT_EQ(u.ids[1], comp_id("ETHANE"));

  // More names than the list holds is a fault, not a shorter list.
  Side v;
  // Five names for four slots: at least one fault, and the count never passes the list size.
  call(v, "STREAM COMPONENTS", "METHANE ETHANE PROPANE WATER METHANE");
  EXPECT_GE(v.errors, 1);
  EXPECT_LE(v.ncomp, kNames);
}

TEST_F(HtxchSideCfg, OverOneHundredFaultsStopsTheList) {
  Side s;
  // Starting from 100 faults, the first bad name raises the count to 101. No box is written, and
  // the second bad name adds nothing.
  s.errors = 100;
  call(s, "STREAM COMPONENTS", "NOSUCH1 NOSUCH2");
  EXPECT_EQ(s.errors, 101);
  EXPECT_EQ(err(), "");
}

TEST_F(HtxchSideCfg, OtherStatementsGoToTheThermodynamicReader) {
  Side s;
  call(s, "THERMO METHOD", "IDEAL");
  EXPECT_EQ(s.thermo[0], 2);
  EXPECT_EQ(s.errors, 0) << err();
  // Only bit 1 of `recognised` is checked after the hand-over.
  EXPECT_EQ(s.recognised & 1, 1);

  // Compared on fewer characters, OUTL PHAS matches "OU PH".
  Side t;
  // A word width of 2 compares just "OU" and "PH", so the short keyword finds OUTLET PHASE.
  call(t, "OU PH", "VAPOR", 2, 2);
  EXPECT_EQ(t.phase, 1);
  EXPECT_EQ(t.thermo[0], 0);
}

}  // namespace
