// The stream block's configuration file: presets, units, the stream values in
// the library's units and as mole fractions, and the exact boxes of faults.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "host/kesthost_test.h"
#include "host/tavsolv.h"
#include "host/wikest.h"
#include "kesttext/fixed_text.h"
#include "models/streams/stream.h"
#include "support/stream_block.h"

namespace {

using kesttest::comp_id;

// One boxed reading error as the error channel receives it.
std::string box(const std::string& model, const std::vector<std::string>& reasons) {
  std::string s = "\n     +---------------------- ERROR ---------------------+\n\n       Reading \"" +
                  model + "\" configuration file.\n\n";
  for (const std::string& r : reasons) s += (r.empty() ? "" : "     " + r) + "\n";
  return s + "\n     +--------------------------------------------------+\n";
}

int64_t unit_code(const char* name) {
  char work[16];
  int64_t code = 0, status = 0;
  SARQ_EUCDEF(name, work, code, status, static_cast<int64_t>(std::strlen(name)), 16);
  return code;
}

// Everything one reader call hands back.
struct Read {
  static constexpr int64_t kLimit = 5;
  char title[80], names[kLimit * 32], unit_text[16], thermo_text[80], general[8];
  int64_t ncomp = -1, ids[kLimit] = {}, thermo[75] = {}, phase = -9, free_water = -9;
  int64_t check = -9, extended = -9, comp_unit = -9, mass_unit = -9, volume_unit = -9;
  double mass_factor = -1, volume_factor = -1, comp_factor = -1;
  int64_t options[100] = {}, pass = -9, norm = -9, basis = -9, errors = -9;
  double mw[kLimit] = {}, sg[kLimit] = {}, lmv[kLimit] = {}, flow = 0, temp = 0, pres = 0;
  double x[kLimit] = {};
  std::string unit() const { return kest::text::str(unit_text, 16); }
};

class StreamReader : public kesttest::StreamHostTest {
 protected:
  Read read(const std::string& model, const std::string& text) {
    tree_.write(model + ".CFG", text);
    Read r;
    const std::string dir = tree_.dir();
    const int64_t two = 2, limit = Read::kLimit, t75 = 75, o100 = 100;
    const int64_t su = SARQ_INT("std", 3), eu = SARQ_INT("err", 3);
    nuv_stream_read_cfg(dir.data(), model.data(), r.title, two, r.names, r.ncomp, r.ids, limit,
                        t75, r.thermo, r.phase, r.free_water, r.check, r.extended, r.comp_unit,
                        r.unit_text, r.mass_unit, r.volume_unit, r.mass_factor, r.volume_factor,
                        r.comp_factor, r.thermo_text, r.general, r.options, o100, r.pass, r.norm,
                        r.mw, r.sg, r.lmv, r.basis, r.flow, r.temp, r.pres, r.x, su, eu,
                        r.errors, static_cast<int64_t>(dir.size()),
                        static_cast<int64_t>(model.size()), 80, 1, 16, 80, 8);
    return r;
  }
  static std::string err() { return kesthost::config_err_text(); }
};

const std::string kHead = "MODEL TYPE = STREAM\nSTREAM COMPONENTS = METHANE ETHANE\n";
const std::string kTP = "TEMPERATURE = 100\nPRESSURE = 50\n";

TEST_F(StreamReader, PresetsWithOnlyTypeAndComponents) {
  const Read r = read("BARE", kHead);
  EXPECT_EQ(r.errors, 0) << err();
  EXPECT_EQ(r.ncomp, 2);
  EXPECT_EQ(r.ids[0], comp_id("METHANE"));
  EXPECT_EQ(r.comp_unit, 4);
  EXPECT_EQ(r.unit(), "Wtpct");
  EXPECT_EQ(r.mass_unit, unit_code("LB/H"));
  EXPECT_EQ(r.volume_unit, unit_code("CFM"));
  EXPECT_EQ(r.extended, 1);
  EXPECT_EQ(r.phase, 0);
  EXPECT_EQ(r.pass, 0);
  EXPECT_EQ(r.basis, 0);
  for (double v : {r.flow, r.temp, r.pres, r.x[0]}) EXPECT_EQ(v, -9999.0);
  EXPECT_GT(r.mw[0], 15.0);
  EXPECT_GT(r.sg[1], 0.0);
  EXPECT_GT(r.lmv[1], 0.0);
  EXPECT_GT(r.mass_factor, 0.0);
  EXPECT_GT(r.volume_factor, 0.0);
  EXPECT_EQ(r.comp_factor, 0.0);
}

// Accepted statements and what they leave.
TEST_F(StreamReader, UnitsFlowsAndCompositions) {
  {
    const Read r = read("MOLPCT", kHead + "COMPOSITION UNITS = molpct\n");
    EXPECT_EQ(r.comp_unit, 2);
    EXPECT_EQ(r.unit(), "Molpct");
  }
  {
    const Read r = read("STDCFM", kHead + "COMPOSITION UNITS = STD CFM\n");
    EXPECT_EQ(r.errors, 0) << err();
    EXPECT_EQ(r.comp_unit, 12);
    EXPECT_GT(r.comp_factor, 0.0);
  }
  {
    const Read r = read("STDFLOW", kHead + kTP + "FLOW RATE (STD CFM) = 10\nCOMPOSITION = 1 1\n");
    EXPECT_EQ(r.errors, 0) << err();
    EXPECT_EQ(r.basis, 4);
    EXPECT_DOUBLE_EQ(r.flow, 10.0);  // CFM is the volume-flow unit
  }
  {
    const Read r = read("PLAIN", kHead + kTP + "FLOW RATE = 10\nCOMPOSITION = 1 3\n");
    EXPECT_EQ(r.basis, 1);
    EXPECT_DOUBLE_EQ(r.flow, 10.0);
    EXPECT_DOUBLE_EQ(r.x[0], 0.25);
  }
  {
    // No FLOW RATE: the composition's sum is the flow in its basis.
    const Read r = read("SUMFLOW", kHead + kTP + "COMPOSITION = 2 2\n");
    EXPECT_EQ(r.basis, 1);
    EXPECT_DOUBLE_EQ(r.flow, 4.0);
    EXPECT_DOUBLE_EQ(r.x[0], 0.5);
    EXPECT_DOUBLE_EQ(r.x[1], 0.5);
  }
  {
    const Read r = read("MOLFLOW", kHead + kTP + "COMPOSITION (LBMOL/H) = 30 10\n");
    EXPECT_EQ(r.errors, 0) << err();
    EXPECT_EQ(r.basis, 1);
    EXPECT_DOUBLE_EQ(r.flow, 40.0);
    EXPECT_DOUBLE_EQ(r.x[0], 0.75);
  }
  {
    // Mass fractions become mole fractions in the ratio of w / MW.
    const Read r = read("WFRAC", kHead + kTP + "COMPOSITION (Wfrac) = 0.5 0.5\n");
    EXPECT_EQ(r.basis, 2);
    EXPECT_NEAR(r.x[0] / r.x[1], r.mw[1] / r.mw[0], 1e-12);
  }
  {
    // Standard liquid volume fractions in the ratio of s / LMV.
    const Read r = read("SVFRAC", kHead + kTP + "COMPOSITION (Svfrac) = 0.5 0.5\n");
    EXPECT_EQ(r.basis, 4);
    EXPECT_NEAR(r.x[0] / r.x[1], r.lmv[1] / r.lmv[0], 1e-12);
  }
  {
    // Temperature in its unit, converted to F.
    const Read r = read("TEMPC", kHead + "TEMPERATURE (C) = 100\nPRESSURE = 1\nCOMPOSITION = 1 1\n");
    EXPECT_EQ(r.errors, 0) << err();
    EXPECT_NEAR(r.temp, 212.0, 1e-9);
  }
  {
    const Read r = read("PASSYES", kHead + "PASS THRU STREAM = yes\nNORMALIZE INLET STREAM = Y\n");
    EXPECT_EQ(r.pass, 1);
    EXPECT_EQ(r.norm, 1);
  }
  {
    // A second COMPOSITION shorter than the list leaves nothing of the first.
    const Read r = read("SHORT", kHead + kTP + "COMPOSITION = 1 3\nCOMPOSITION = 5\n");
    EXPECT_DOUBLE_EQ(r.x[0], 1.0);
    EXPECT_DOUBLE_EQ(r.x[1], 0.0);
  }
}

TEST_F(StreamReader, MissingTemperatureMarksTheWholeStream) {
  const Read r = read("NOTEMP", kHead + "PRESSURE = 5\nFLOW RATE = 3\nCOMPOSITION = 1 1\n");
  EXPECT_EQ(r.errors, 0) << err();
  EXPECT_EQ(r.basis, 0);
  for (double v : {r.flow, r.temp, r.pres, r.x[0]}) EXPECT_EQ(v, -9999.0);
}

// Files the reader rejects: exactly these boxes and the error count.
TEST_F(StreamReader, FaultsGiveTheirExactBoxes) {
  struct Case {
    const char* model;
    std::string text;
    std::vector<std::vector<std::string>> boxes;
  };
  const Case cases[] = {
      {"MIXTYPE", "MODEL TYPE = MIXER\nSTREAM COMPONENTS = METHANE\n",
       {{"  The model type is specified as \"MIXER\" ", "  but a STREAM model was called."}}},
      {"BADUNIT", kHead + "COMPOSITION UNITS = PSIA\n",
       {{"  Invalid COMPOSITION UNITS specified on line      3",
         "  in field \"COMPOSITION UNITS = PSIA\".", "",
         "  Valid units are WTPCT, WFRAC, VOLPCT, VFRAC,",
         "                  MOLPCT and MFRAC, or",
         "                  MOLE, MASS or VOLUME FLOW units"}}},
      {"BADTEMP", kHead + "TEMPERATURE (PSIA) = 100\n",
       {{"  Invalid temperature units on line      3",
         "  in field \"TEMPERATURE (PSIA) = 100\".",
         "  Check the SARQ manual for valid units."}}},
      {"BADFLOW", kHead + "FLOW RATE (F) = 100\n",
       {{"  Invalid flow rate units on line      3", "  in field \"FLOW RATE (F) = 100\".",
         "  Check the SARQ manual for valid units."}}},
      {"MAYBE", kHead + "PASS THRU STREAM = maybe\n",
       {{"  Invalid PASS THRU STREAM option on line      3",
         "  in field \"PASS THRU STREAM = maybe\".", "  Valid options are YES or NO."}}},
      {"BADPHASE", kHead + "PHASE = SOUP\n",
       {{"  Invalid PHASE specification on line      3", "  in field \"PHASE = SOUP\".",
         "  Check the SARQ manual for valid options."}}},
      {"THRICE", "MODEL TYPE = STREAM\nSTREAM COMPONENTS = METHANE METHANE METHANE\n",
       {{"  Component \"METHANE\" specified more than once ", "  as components  1 and  2."},
        {"  Component \"METHANE\" specified more than once ", "  as components  2 and  3."}}},
      {"ZEROSUM", kHead + kTP + "COMPOSITION = 0 0\n", {{"  COMPOSITION values sum to zero."}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    kesthost::config_err_clear();
    const Read r = read(c.model, c.text);
    std::string expected;
    for (const auto& b : c.boxes) expected += box(c.model, b);
    EXPECT_EQ(err(), expected);
    EXPECT_EQ(r.errors, static_cast<int64_t>(c.boxes.size()));
  }
}

TEST_F(StreamReader, UnknownNameSuppressesTheRepeatCheck) {
  const Read r = read("UNKNOWN", "MODEL TYPE = STREAM\nSTREAM COMPONENTS = FOO METHANE METHANE\n");
  // The name, and the component data of its id 0 (three routines).
  EXPECT_EQ(r.errors, 4);
  EXPECT_EQ(err().find("more than once"), std::string::npos);
  EXPECT_NE(err().find("Invalid component name \"FOO\""), std::string::npos);
}

}  // namespace
