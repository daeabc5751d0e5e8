// The analyzer's configuration file: one row per statement kind with the
// values it leaves and the exact boxes of its faults, then the work after
// the file (defaults, mapping, air, flash-point classes, factors).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "anlzr_fixture.h"
#include "host/kesthost_test.h"
#include "kesttext/fixed_text.h"

namespace {

using anlzrtest::box;
using anlzrtest::comp_id;
using anlzrtest::unit_code;
using kest::anlzr::Config;

class AnalyzerReader : public anlzrtest::AnalyzerTest {};

// Three stream components: water boils last, so the order by boiling point
// is 2, 3, 1.
const std::string kHead = "MODEL TYPE = ANALYZER\nSTREAM COMPONENTS = WATER METHANE ETHANE\n";

// Copies the first n cut points from a raw array so a whole list can be compared in one EXPECT_EQ;
// n comes from the matching count field, such as tbp_ncut.
std::vector<double> cuts(const double* list, int64_t n) { return {list, list + n}; }
// Reads the k-th 16-character slot of a packed name array, counting from 1, so k = 2 starts at
// character 16; the expected names below are shorter than 16, as str returns them.
std::string name16(const char* list, int64_t k) {
  return kest::text::str(list + (k - 1) * 16, 16);
}

// Fragments shared by many expected boxes: the unit and YES/NO hints close a box, and field quotes
// the statement exactly as written, with a closing period.
const char* const kCheckUnits = "  Check the SARQ manual for valid units.";
const char* const kYesNo = "  Valid options are YES or NO.";
std::string field(const std::string& s) { return "  in field \"" + s + "\"."; }
const std::string kLine3 = " on line      3";

// One row of the table: a statement set, the boxes it must print and a check of the configuration
// it leaves.
struct Case {
  // Used as the model name passed to load, as the name the expected boxes are built under, and in
  // SCOPED_TRACE to name a failing row.
  std::string name;
  std::string statements;  // after kHead, from line 3
  // Each inner vector is one box, line by line; the row expects as many counted errors as boxes.
  std::vector<std::vector<std::string>> boxes;
  // May be nullptr; such rows check only the printed boxes and the error count.
  std::function<void(const Config&)> check;
};

// Every statement kind: what it leaves in the configuration and its boxes.
// A row with boxes fails the read (the out-of-range box alone does not).
TEST_F(AnalyzerReader, EveryStatementKind) {
  // lb is kilograms per pound and ft3 cubic metres per cubic foot (0.3048 cubed, about 0.028317);
  // the expected factors below are built from them.
  const double lb = 0.45359237, ft3 = 0.3048 * 0.3048 * 0.3048;
  const std::vector<Case> cases = {
      {"COMPLOWER", "COMPOSITION UNITS = wtpct\n", {},
       [](const Config& c) {
         // Case does not matter in the value: wtpct here and WTPCT in the next row both give code
         // 4.
         EXPECT_EQ(c.comp_units, 4);
         // The stored text keeps only the first letter upper case for percent and fraction names,
         // while a flow unit such as KG/H stays upper case.
         EXPECT_EQ(kest::text::str(c.comp_units_text, 16), "Wtpct");
         // A percent unit needs no conversion, so its factor stays 0, not 1; flow units such as
         // KG/H and LBMOL/H do get a factor.
         EXPECT_EQ(c.comp_units_factor, 0.0);
       }},
      {"COMPUPPER", "COMPOSITION UNITS = WTPCT\n", {},
       [](const Config& c) { EXPECT_EQ(c.comp_units, 4); }},
      {"COMPSV", "COMPOSITION UNITS =   svFRAC\n", {},
       [](const Config& c) {
         // Blanks between = and the value are skipped; SVFRAC gives code 10.
         EXPECT_EQ(c.comp_units, 10);
         EXPECT_EQ(kest::text::str(c.comp_units_text, 16), "Svfrac");
       }},
      {"COMPKGH", "COMPOSITION UNITS = kg/h\n", {},
       [&](const Config& c) {
         EXPECT_EQ(c.comp_units, 8);
         EXPECT_EQ(kest::text::str(c.comp_units_text, 16), "KG/H");
         // KG/H into the mass-flow unit LB/H.
         EXPECT_NEAR(c.comp_units_factor, lb, 1e-12);
       }},
      {"COMPMOLE", "COMPOSITION UNITS = LBMOL/H\n", {},
       [](const Config& c) {
         // LBMOL/H needs no scaling, so its factor is exactly 1.
         EXPECT_EQ(c.comp_units, 7);
         EXPECT_NEAR(c.comp_units_factor, 1.0, 1e-12);
       }},
      {"COMPVOL", "COMPOSITION UNITS = CFM\n", {},
       [](const Config& c) { EXPECT_EQ(c.comp_units, 9); }},
      {"COMPBAD", "COMPOSITION UNITS = PSIA\n",
       {{"  Invalid COMPOSITION UNITS specified" + kLine3,
         field("COMPOSITION UNITS = PSIA"), "", "  Valid units are WTPCT, WFRAC, VOLPCT, VFRAC,",
         "                  MOLPCT and MFRAC, or",
         "                  MOLE, MASS or VOLUME FLOW units"}},
       [](const Config& c) { EXPECT_EQ(c.comp_units, 0); }},
      {"MASSKG", "MASS FLOW UNITS = KG/H\n", {},
       [&](const Config& c) {
         // A valid MASS FLOW UNITS value replaces the default LB/H code and sets the factor to lb,
         // 0.45359237, the same value COMPOSITION UNITS = KG/H gets.
         EXPECT_EQ(c.mass_flow_unit, unit_code("KG/H"));
         EXPECT_NEAR(c.mass_flow_factor, lb, 1e-12);
       }},
      {"MASSBAD", "MASS FLOW UNITS = PSIA\n",
       {{"  Invalid MASS FLOW UNITS specified" + kLine3, field("MASS FLOW UNITS = PSIA"),
         kCheckUnits}},
       // The code the host gave stays.
       [](const Config& c) { EXPECT_EQ(c.mass_flow_unit, unit_code("PSIA")); }},
      {"VOLM3H", "VOLUME FLOW UNITS = M3/H\n", {},
       [&](const Config& c) {
         EXPECT_EQ(c.vol_flow_unit, unit_code("M3/H"));
         // The expression reduces to ft3: 3600*ft3/lb/3600 is ft3/lb, times lb is ft3, over ft3 is
         // 1, times ft3/lb*lb is ft3 again, about 0.028317 for M3/H.
         EXPECT_NEAR(c.vol_flow_factor, 3600.0 * ft3 / lb / 3600.0 * lb / ft3 * ft3 / lb * lb,
                     1e-9);
       }},
      {"VOLBAD", "VOLUME FLOW UNITS = KG/H\n",
       {{"  Invalid VOLUME FLOW UNITS specified" + kLine3, field("VOLUME FLOW UNITS = KG/H"),
         kCheckUnits}},
       nullptr},
      {"PHASE", "PHASE = LIQUID\n", {}, [](const Config& c) { EXPECT_EQ(c.phase, -1); }},
      {"PHASEBAD", "PHASE = PLASMA\n",
       {{"  Invalid OUTLET PHASE specification" + kLine3, field("PHASE = PLASMA"),
         "  Check the SARQ manual for valid options."}},
       nullptr},
      {"FREEW", "FREE WATER PHASE = YES\n", {},
       [](const Config& c) { EXPECT_EQ(c.free_water, 1); }},
      {"FREEWBAD", "FREE WATER PHASE = MAYBE\n",
       {{"  Invalid FREE WATER PHASE option" + kLine3, field("FREE WATER PHASE = MAYBE"),
         kYesNo}},
       nullptr},
      {"EXTF", "EXTENDED FLASH ALGORITHM = NO\n", {},
       [](const Config& c) { EXPECT_EQ(c.ext_flash, 0); }},
      {"EXTFBAD", "EXTENDED FLASH ALGORITHM = 1\n",
       {{"  Invalid EXTENDED FLASH ALGORITHM option" + kLine3,
         field("EXTENDED FLASH ALGORITHM = 1"), kYesNo}},
       nullptr},
      {"SPGR", "SPECIFIC GRAVITY = yes\nAPI GRAVITY = Y\n", {},
       [](const Config& c) {
         // Lower-case yes and a bare Y both switch on; entry 0 of each switch array holds the
         // setting.
         EXPECT_EQ(c.spgr_sw[0], 1);
         // The next row shows that the last statement wins: MAYBE after YES clears the switch to 0
         // with no box, while each empty value in SPGREMPTY gets a box.
         EXPECT_EQ(c.api_sw[0], 1);
       }},
      {"SPGRMAYBE", "SPECIFIC GRAVITY = YES\nSPECIFIC GRAVITY = MAYBE\n", {},
       [](const Config& c) { EXPECT_EQ(c.spgr_sw[0], 0); }},
      {"SPGREMPTY", "SPECIFIC GRAVITY =\nAPI GRAVITY =\n",
       {{"  Invalid SPECIFIC GRAVITY option specified" + kLine3, field("SPECIFIC GRAVITY ="),
         kYesNo},
        {"  Invalid API GRAVITY option specified on line      4", field("API GRAVITY ="),
         kYesNo}},
       nullptr},
      {"DENS", "DENSITY = YES\n", {},
       [](const Config& c) {
         // DENSITY without a unit in parentheses takes LB/FT3 with factor 1.
         EXPECT_EQ(c.density_sw[0], 1);
         EXPECT_EQ(c.density_unit, unit_code("LB/FT3"));
         EXPECT_NEAR(c.density_factor, 1.0, 1e-12);
       }},
      {"DENSKG", "DENSITY (KG/M3) = YES\n", {},
       [&](const Config& c) {
         EXPECT_EQ(c.density_unit, unit_code("KG/M3"));
         // KG/M3 gets lb/ft3, about 16.018.
         EXPECT_NEAR(c.density_factor, lb / ft3, 1e-9);
       }},
      {"DENSNO", "DENSITY (KG/M3) = NO\n", {},
       [](const Config& c) {
         // NO clears the switch and leaves unit and factor at 0, even though a unit was written.
         EXPECT_EQ(c.density_sw[0], 0);
         EXPECT_EQ(c.density_unit, 0);
         EXPECT_EQ(c.density_factor, 0.0);
       }},
      {"DENSUNIT", "DENSITY (CP) = YES\n",
       {{"  Invalid DENSITY units specified" + kLine3, field("DENSITY (CP) = YES"), kCheckUnits}},
       [](const Config& c) {
         // A bad unit is boxed, yet the switch is on and the unknown code is stored; the row still
         // fails the read because its box is counted.
         EXPECT_EQ(c.density_sw[0], 1);
         EXPECT_EQ(c.density_unit, unit_code("CP"));
       }},
      {"DENSOPT", "DENSITY = SOMETIMES\n",
       {{"  Invalid DENSITY option specified" + kLine3, field("DENSITY = SOMETIMES"), kYesNo}},
       nullptr},
      {"HEAT", "HEATING VALUE = YES\n", {},
       [](const Config& c) {
         // One HEATING VALUE statement sets both the higher and lower heating value switches, with
         // BTU/LB and factor 1 when no unit is given.
         EXPECT_EQ(c.hhv_sw[0], 1);
         EXPECT_EQ(c.lhv_sw[0], 1);
         EXPECT_EQ(c.hv_unit, unit_code("BTU/LB"));
         EXPECT_NEAR(c.hv_factor, 1.0, 1e-12);
       }},
      {"HEATBAD", "HEATING VALUE (F) = YES\nHEATING VALUE = X\n",
       {{"  Invalid HEATING VALUE units specified" + kLine3, field("HEATING VALUE (F) = YES"),
         kCheckUnits},
        {"  Invalid HEATING VALUE option specified on line      4", field("HEATING VALUE = X"),
         kYesNo}},
       nullptr},
      {"VISC", "VAPOR VISCOSITY = YES\nLIQUID VISCOSITY (PA-S) = YES\n", {},
       [](const Config& c) {
         // Vapour properties use entry 1 and liquid properties entry 2 of the visc, surf and tcond
         // arrays.
         EXPECT_EQ(c.visc_sw[1], 1);
         EXPECT_EQ(c.visc_sw[2], 1);
         // Without parentheses the viscosity unit defaults to CP.
         EXPECT_EQ(c.visc_units[1], unit_code("CP"));
         EXPECT_EQ(c.visc_units[2], unit_code("PA-S"));
         // thermo_opts is indexed by 1-based option numbers: option 56 is entry 55, turned on here
         // by the viscosity statements; thermal conductivity uses 57 and liquid surface tension
         // 58.
         EXPECT_EQ(c.thermo_opts[56 - 1], 1);
       }},
      {"VISCNO", "VAPOR VISCOSITY (CP) = NO\n", {},
       [](const Config& c) {
         // NO with a unit leaves the unit code at 0 and does not turn option 56 on.
         EXPECT_EQ(c.visc_sw[1], 0);
         EXPECT_EQ(c.visc_units[1], 0);
         EXPECT_NE(c.thermo_opts[56 - 1], 1);
       }},
      {"VISCUNIT", "VAPOR VISCOSITY (PSIA) = YES\n",
       {{"  Invalid VISCOSITY units specified" + kLine3, field("VAPOR VISCOSITY (PSIA) = YES"),
         kCheckUnits}},
       [](const Config& c) { EXPECT_EQ(c.visc_sw[1], 1); }},
      {"VISCOPT", "VAPOR VISCOSITY = X\nLIQUID VISCOSITY = X\n",
       {{"  Invalid VAPOR VISCOSITY option specified" + kLine3, field("VAPOR VISCOSITY = X"),
         kYesNo},
        {"  Invalid LIQUID VISCOSITY option specified on line      4",
         field("LIQUID VISCOSITY = X"), kYesNo}},
       nullptr},
      {"SURF", "LIQUID SURFACE TENSION = YES\n", {},
       [](const Config& c) {
         // Liquid surface tension defaults to DYNE/CM and turns on option 58, entry 57.
         EXPECT_EQ(c.surf_sw[2], 1);
         EXPECT_EQ(c.surf_units[2], unit_code("DYNE/CM"));
         EXPECT_EQ(c.thermo_opts[58 - 1], 1);
       }},
      {"SURFBAD", "LIQUID SURFACE TENSION (CP) = YES\nLIQUID SURFACE TENSION = X\n",
       {{"  Invalid SURFACE TENSION units specified" + kLine3,
         field("LIQUID SURFACE TENSION (CP) = YES"), kCheckUnits},
        {"  Invalid LIQUID SURFACE TENSION option specified ", "  on line      4",
         field("LIQUID SURFACE TENSION = X"), kYesNo}},
       nullptr},
      {"TCOND", "VAPOR THERMAL CONDUCTIVITY = YES\nLIQUID THERMAL CONDUCTIVITY (btu/h ft r) = YES\n",
       {},
       [](const Config& c) {
         // The unit text is matched loosely: lower-case btu/h ft r with blanks gives the
         // BTU/H-FT-F code, the same one the vapour statement gets with no unit.
         EXPECT_EQ(c.tcond_sw[1], 1);
         EXPECT_EQ(c.tcond_sw[2], 1);
         EXPECT_EQ(c.tcond_units[1], unit_code("BTU/H-FT-F"));
         EXPECT_EQ(c.tcond_units[2], unit_code("BTU/H-FT-F"));
         // Thermal conductivity turns on option 57. In the option boxes for this property and for
         // liquid surface tension, the line number moves to a second box line instead of ending
         // the first.
         EXPECT_EQ(c.thermo_opts[57 - 1], 1);
       }},
      {"TCONDBAD",
       "VAPOR THERMAL CONDUCTIVITY (CP) = YES\nVAPOR THERMAL CONDUCTIVITY = X\n"
       "LIQUID THERMAL CONDUCTIVITY = X\n",
       {{"  Invalid THERMAL CONDUCTIVITY units specified" + kLine3,
         field("VAPOR THERMAL CONDUCTIVITY (CP) = YES"), kCheckUnits},
        {"  Invalid VAPOR THERMAL CONDUCTIVITY option specified ", "  on line      4",
         field("VAPOR THERMAL CONDUCTIVITY = X"), kYesNo},
        {"  Invalid LIQUID THERMAL CONDUCTIVITY option specified ", "  on line      5",
         field("LIQUID THERMAL CONDUCTIVITY = X"), kYesNo}},
       nullptr},
      {"VOLAW", "VOLATILITY (WTPCT) = YES\n", {},
       [](const Config& c) {
         // (WTPCT) gives volatility type 2 and, in the next row, no unit gives type 1; only WTPCT
         // and VOLPCT are accepted, so MOLPCT is boxed.
         EXPECT_EQ(c.volat_sw[0], 1);
         EXPECT_EQ(c.volat_type, 2);
       }},
      {"VOLAV", "VOLATILITY = YES\n", {}, [](const Config& c) { EXPECT_EQ(c.volat_type, 1); }},
      {"VOLABAD", "VOLATILITY (MOLPCT) = YES\nVOLATILITY = X\n",
       {{"  Invalid VOLATILITY units specified" + kLine3,
         field("VOLATILITY (MOLPCT) = YES"), "  Valid units are WTPCT or VOLPCT."},
        {"  Invalid VOLATILITY option specified on line      4", field("VOLATILITY = X"),
         kYesNo}},
       nullptr},
      {"RVPKPA", "REID VAPOR PRESSURE (KPA) = YES\n", {},
       [](const Config& c) {
         // (KPA) stores the KPA code; the air test shows that with no unit the code is PSIA. In
         // RVPBAD a bad unit such as F is still stored.
         EXPECT_EQ(c.rvp_sw[0], 1);
         EXPECT_EQ(c.rvp_unit, unit_code("KPA"));
       }},
      {"RVPBAD", "REID VAPOR PRESSURE (F) = YES\nREID VAPOR PRESSURE = X\n",
       {{"  Invalid Reid Vapor Pressure units" + kLine3,
         field("REID VAPOR PRESSURE (F) = YES"), kCheckUnits},
        {"  Invalid Reid Vapor Pressure option on line      4",
         field("REID VAPOR PRESSURE = X"), kYesNo}},
       [](const Config& c) { EXPECT_EQ(c.rvp_unit, unit_code("F")); }},
      {"FLPTBAD", "FLASH POINT = ABEL\n",
       {{"  Invalid Flash Point option" + kLine3, field("FLASH POINT = ABEL"),
         "  Valid options are PENNSKY-MARTENS, D93, TAG, or D56"}},
       nullptr},
      {"TBP", "TBP ASSAY = YES\n", {},
       [](const Config& c) {
         // TBP ASSAY = YES without a TBP CUTPOINTS statement fills nine default cut points from 0
         // to 100, raises cut_cap to 9 and defaults the unit to F.
         EXPECT_EQ(c.tbp_sw[0], 1);
         EXPECT_EQ(c.tbp_unit, unit_code("F"));
         EXPECT_EQ(c.cut_cap, 9);
         EXPECT_EQ(cuts(c.tbp_cuts, c.tbp_ncut),
                   (std::vector<double>{0, 5, 10, 30, 50, 70, 90, 95, 100}));
       }},
      {"TBPSORT", "TBP ASSAY = YES\nTBP CUTPOINTS = 50 10 30\n", {},
       [](const Config& c) {
         // With the assay on, cut points are sorted ascending: 50 10 30 becomes 10 30 50.
         EXPECT_EQ(cuts(c.tbp_cuts, c.tbp_ncut), (std::vector<double>{10, 30, 50}));
       }},
      // An assay that is off keeps its list as read.
      {"TBPOFF", "TBP CUTPOINTS = 50 10 30\n", {},
       [](const Config& c) {
         EXPECT_EQ(c.tbp_sw[0], 0);
         EXPECT_EQ(cuts(c.tbp_cuts, c.tbp_ncut), (std::vector<double>{50, 10, 30}));
       }},
      {"D86C", "ASTM D86 ASSAY (C) = YES\nASTM D1160 ASSAY (K) = YES\nASTM D2887 ASSAY = NO\n",
       {},
       [](const Config& c) {
         // Each assay takes its unit from the parentheses; D86 gets the nine default cut points,
         // and an assay set to NO keeps zero cut points.
         EXPECT_EQ(c.d86_unit, unit_code("C"));
         EXPECT_EQ(c.d1160_unit, unit_code("K"));
         EXPECT_EQ(c.d2887_sw[0], 0);
         EXPECT_EQ(c.d2887_ncut, 0);
         EXPECT_EQ(c.d86_ncut, 9);
       }},
      {"D86UNIT", "ASTM D86 ASSAY (PSIA) = YES\n",
       {{"  Invalid ASTM D86 ASSAY temperature units" + kLine3,
         field("ASTM D86 ASSAY (PSIA) = YES"), "  Valid units are F, R, C or K."}},
       [](const Config& c) {
         // A bad temperature unit is boxed, but the switch and the unknown code are kept, as for
         // DENSITY and VISCOSITY.
         EXPECT_EQ(c.d86_sw[0], 1);
         EXPECT_EQ(c.d86_unit, unit_code("PSIA"));
       }},
      {"SAMECUT", "TBP CUTPOINTS = 10.7 10.2 10.9\n",
       std::vector<std::vector<std::string>>(
           3, {"  The same assay cutpoints is specified more than once ", "  on line      3",
               "  in field \"TBP CUTPOINTS = 10.7 10.2 10.9\""}),
       [](const Config& c) {
         // Cut points are stored as whole numbers with the fraction dropped, so 10.7, 10.2 and
         // 10.9 all become 10 and the row expects three identical duplicate boxes; the assay is
         // off, so the list is not sorted.
         EXPECT_EQ(cuts(c.tbp_cuts, c.tbp_ncut), (std::vector<double>{10, 10, 10}));
       }},
      {"AMETH", "ASSAY METHOD = exponential\n", {},
       [](const Config& c) { EXPECT_EQ(c.assay_method, 2); }},
      {"AMETHX", "ASSAY METHOD = WEIBULL\nASSAY METHOD = OTHER\n", {},
       [](const Config& c) { EXPECT_EQ(c.assay_method, 3); }},
      {"ORDER7", "ASSAY INTERPOLATION ORDER = 7\n", {},
       [](const Config& c) { EXPECT_EQ(c.interp_order, 7); }},
      {"ORDERQ", "ASSAY INTERPOLATION ORDER = CUBIC\nASSAY INTERPOLATION ORDER = QUADRATIC\n",
       {}, [](const Config& c) { EXPECT_EQ(c.interp_order, 2); }},
      {"ORDER0", "ASSAY INTERPOLATION ORDER = 0\n",
       {{"  Invalid ASSAY INTERPOLATION ORDER option specified ", "  on line      3",
         "  in field \"ASSAY INTERPOLATION ORDER = 0\"", "",
         "  Valid options are LINEAR, QUADRATIC, CUBIC or", "  an {Integer:1..5}."}},
       nullptr},
      {"WINDOW", "ASSAY INTERPOLATION WINDOW = 3.5\n", {},
       [](const Config& c) { EXPECT_EQ(c.interp_window, 3.5); }},
      {"TOLC", "ASSAY BOILING POINT TOLERANCE (C) = 2\n", {},
       [](const Config& c) { EXPECT_NEAR(c.bp_tol, 3.6, 1e-12); }},
      {"TOLR", "ASSAY BOILING POINT TOLERANCE (R) = 2\n", {},
       [](const Config& c) { EXPECT_EQ(c.bp_tol, 2.0); }},
      {"TOLNONE", "ASSAY BOILING POINT TOLERANCE = 2\n", {},
       [](const Config& c) { EXPECT_EQ(c.bp_tol, 2.0); }},
      // The unit's first letter decides the factor, whatever its test gave.
      {"TOLKPA", "ASSAY BOILING POINT TOLERANCE (KPA) = 2\n",
       {{"  Invalid temperature units" + kLine3,
         field("ASSAY BOILING POINT TOLERANCE (KPA) = 2"), kCheckUnits}},
       [](const Config& c) { EXPECT_NEAR(c.bp_tol, 3.6, 1e-12); }},
      {"INITIAL", "ASSAY INITIAL POINT DEFINITION = 10\nASSAY FINAL POINT DEFINITION = 90\n",
       {{"  Invalid value for ASSAY INITIAL POINT DEFINITION ", "  on line      3",
         field("ASSAY INITIAL POINT DEFINITION = 10"), "  Valid range is 0.05 - 5.0."},
        {"  Invalid value for ASSAY FINAL POINT DEFINITION ", "  on line      4",
         field("ASSAY FINAL POINT DEFINITION = 90"), "  Valid range is 95.0 - 99.95."}},
       [](const Config& c) {
         // Out-of-range end points are boxed yet still stored. In the rows above, 2 degrees in (C)
         // becomes 2 × 1.8 = 3.6, (R) or no unit keeps 2, and (KPA), starting with K, also gives
         // 3.6.
         EXPECT_EQ(c.end_points[0], 10.0);
         EXPECT_EQ(c.end_points[1], 90.0);
       }},
      {"ENDSOK", "ASSAY INITIAL POINT DEFINITION = 0.5\nASSAY FINAL POINT DEFINITION = 99.5\n",
       {},
       [](const Config& c) {
         // 0.5 and 99.5 lie inside 0.05–5.0 and 95.0–99.95, so there is no box.
         EXPECT_EQ(c.end_points[0], 0.5);
         EXPECT_EQ(c.end_points[1], 99.5);
       }},
      {"D86METH", "D86 ASSAY METHOD = API92\n", {},
       [](const Config& c) { EXPECT_EQ(c.d86_method, 2); }},
      {"D86METHN", "D86 ASSAY METHOD = API92\nD86 ASSAY METHOD = normal\n", {},
       [](const Config& c) { EXPECT_EQ(c.d86_method, 1); }},
      {"D86METHX", "D86 ASSAY METHOD = API\n",
       {{"  Invalid D86 ASSAY METHOD option" + kLine3, field("D86 ASSAY METHOD = API"),
         "  Valid options are API92, NORMAL OR STANDARD."}},
       nullptr},
      {"CRACK", "ASTM D86 CRACKING = YES\n", {},
       [](const Config& c) { EXPECT_EQ(c.d86_cracking, 1); }},
      {"CRACKX", "ASTM D86 CRACKING = 2\n",
       {{"  Invalid ASTM D86 CRACKING option" + kLine3, field("ASTM D86 CRACKING = 2"), kYesNo}},
       nullptr},
      {"UNKNOWN", "FOO BAR = 1\n",
       {{"  Invalid keywords identified" + kLine3, "  in field \"FOO BAR = 1\"",
         "  Check the SARQ manual for valid keywords."}},
       nullptr},
      // "SUMS" is not SUM.
      {"SUMS", "SUMS X = METHANE\n",
       {{"  Invalid keywords identified" + kLine3, "  in field \"SUMS X = METHANE\"",
         "  Check the SARQ manual for valid keywords."}},
       nullptr},
  };
  // Each row loads kHead plus its statements as a separate model named after the row.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared for every row, so err() holds only this row's output.
    kesthost::config_err_clear();
    const auto l = load(c.name, kHead + c.statements);
    // The printed text must match the row's boxes exactly, so an extra or missing box fails the
    // row.
    EXPECT_EQ(err(), anlzrtest::boxes(c.name, c.boxes));
    // Every box counts as one error here; no row holds an out-of-range cut point, which is printed
    // without being counted.
    EXPECT_EQ(l->config().errors, static_cast<int64_t>(c.boxes.size()));
    // Run for failing rows too, since several of them show what a faulty statement still stores.
    if (c.check) c.check(l->config());
  }
}

// A clean minimal file: no switches, no units given, the flow units and
// factors by default, components ordered by boiling point, water located.
TEST_F(AnalyzerReader, MinimalFileTakesTheDefaults) {
  // kHead alone: the model type and three stream components, no options.
  const auto l = load("MIN", kHead);
  ASSERT_EQ(err(), "");
  const Config& c = l->config();
  EXPECT_EQ(c.errors, 0);
  // All three stream components land in the first sub-list, and comp_idx[0] holds the host id of
  // WATER, the first name in the statement.
  EXPECT_EQ(c.sub_ncomp[0], 3);
  EXPECT_EQ(c.comp_idx[0], comp_id("WATER"));
  // With no COMPOSITION UNITS statement the code and text stay empty, whereas the SUM test, with
  // groups and no such statement, ends with WTPCT.
  EXPECT_EQ(c.comp_units, 0);
  EXPECT_EQ(kest::text::str(c.comp_units_text, 16), "");
  EXPECT_EQ(c.mass_flow_unit, unit_code("LB/H"));
  EXPECT_EQ(c.vol_flow_unit, unit_code("CFM"));
  EXPECT_NEAR(c.mass_flow_factor, 1.0, 1e-12);
  // CFM gets 1/60, about 0.016667, and LB/H exactly 1.
  EXPECT_NEAR(c.vol_flow_factor, 1.0 / 60.0, 1e-12);
  EXPECT_EQ(c.density_factor, 0.0);
  EXPECT_EQ(c.hv_factor, 0.0);
  EXPECT_EQ(c.comp_units_factor, 0.0);
  // Every switch array is checked over four entries, all 0.
  for (const int64_t* sw : {c.spgr_sw, c.api_sw, c.density_sw, c.hhv_sw, c.lhv_sw, c.volat_sw,
                            c.rvp_sw, c.flashpt_sw, c.visc_sw, c.surf_sw, c.tcond_sw, c.tbp_sw,
                            c.d86_sw, c.d1160_sw, c.d2887_sw})
    EXPECT_EQ(std::vector<int64_t>(sw, sw + 4), std::vector<int64_t>(4, 0));
  // water_idx is 1-based: WATER is first in the stream list.
  EXPECT_EQ(c.water_idx, 1);
  // comp_order lists stream positions by rising boiling point: METHANE (2), ETHANE (3), then WATER
  // (1).
  EXPECT_EQ(std::vector<int64_t>(c.comp_order, c.comp_order + 3),
            (std::vector<int64_t>{2, 3, 1}));
  // Component data is filled after the file: water's molecular weight exceeds 18, and methane's
  // boiling point, in entry 1, is below ethane's in entry 2.
  EXPECT_GT(c.comp_mw[0], 18.0);
  EXPECT_LT(c.comp_nbp[1], c.comp_nbp[2]);
  // The end-point defaults 1 and 99 lie inside the ranges the INITIAL row prints, 0.05–5.0 and
  // 95.0–99.95.
  EXPECT_EQ(c.end_points[0], 1.0);
  EXPECT_EQ(c.end_points[1], 99.0);
  // Interpolation defaults: order 2, the code QUADRATIC also gives, and a window of 2.
  EXPECT_EQ(c.interp_order, 2);
  EXPECT_EQ(c.interp_window, 2.0);
  EXPECT_EQ(c.assay_opt, 1);
  // ext_flash is 1 by default; the EXTF row shows NO gives 0.
  EXPECT_EQ(c.ext_flash, 1);
  // Every capacity is at least 1, even with no cut points, sums or ratios.
  EXPECT_EQ(c.cut_cap, 1);
  EXPECT_EQ(c.sum_cap, 1);
  EXPECT_EQ(c.ratio_cap, 1);
  EXPECT_EQ(c.sum_ncomp_cap, 1);
  EXPECT_EQ(c.ratio_ncomp_cap, 1);
  // Items the reader leaves unset stay at 0.
  EXPECT_EQ(c.volat_type, 0);
  EXPECT_EQ(c.rvp_unit, 0);
  EXPECT_EQ(c.tbp_unit, 0);
  // There is no REID VAPOR PRESSURE statement, so no air components are looked up.
  EXPECT_EQ(c.air_idx[0], 0);
}

// Flash-point methods and the component classes: CO is not CO2, methane is
// a class of its own, the inert gases none.
TEST_F(AnalyzerReader, FlashPointMethodsAndClasses) {
  // Each accepted FLASH POINT value and the switch code it must give: the Pensky-Martens
  // spellings, D93 and YES give 1, TAG and D56 give 2, NO gives 0.
  const struct {
    const char* value;
    int64_t code;
  } methods[] = {{"PENSKY", 1}, {"PEN", 1}, {"D93", 1}, {"YES", 1},
                 {"TAG", 2},    {"D56", 2}, {"NO", 0}};
  int k = 0;
  for (const auto& m : methods) {
    SCOPED_TRACE(m.value);
    // Each method is loaded as its own model, FP1 to FP7, so every load is separate.
    const auto l = load("FP" + std::to_string(++k),
                        "MODEL TYPE = ANALYZER\nFLASH POINT = " + std::string(m.value) +
                            "\nSTREAM COMPONENTS = PROPANE N2 H2 CO2 H2S WATER METHANE NBUTANE\n");
    EXPECT_EQ(err(), "");
    EXPECT_EQ(l->config().flashpt_sw[0], m.code);
  }
  const auto l = load("FPCLASS", "MODEL TYPE = ANALYZER\nFLASH POINT = YES\n"
                                 "STREAM COMPONENTS = PROPANE N2 H2 CO2 H2S WATER METHANE CO\n");
  const Config& c = l->config();
  // flashpt_class follows stream order: PROPANE is class 1, METHANE class 2, and N2, H2, CO2, H2S,
  // WATER and CO are all 0.
  EXPECT_EQ(std::vector<int64_t>(c.flashpt_class, c.flashpt_class + 8),
            (std::vector<int64_t>{1, 0, 0, 0, 0, 0, 2, 0}));
  const auto co2 = load("FPCO2", "MODEL TYPE = ANALYZER\nFLASH POINT = YES\n"
                                 "STREAM COMPONENTS = PROPANE CO2\n");
  // With only PROPANE and CO2, CO2 again gets class 0.
  EXPECT_EQ(std::vector<int64_t>(co2->config().flashpt_class, co2->config().flashpt_class + 2),
            (std::vector<int64_t>{1, 0}));
}

// Reid vapour pressure: the three air components from the stream, from the
// simulation's list (a component the stream lacks) or by name; the stream's
// own lists stay as read and the merged list puts missing air first.
TEST_F(AnalyzerReader, AirComponentsOnEveryPath) {
  // Host ids of the three air components in the fixed order that air_idx and air_frac use:
  // nitrogen, oxygen, argon.
  const int64_t n2 = comp_id("N2"), o2 = comp_id("O2"), ar = comp_id("ARGON");
  {
    const auto l = load("AIRIN", "MODEL TYPE = ANALYZER\nREID VAPOR PRESSURE = YES\n"
                                 "STREAM COMPONENTS = PROPANE OXYGEN NITROGEN\n");
    ASSERT_EQ(err(), "");
    const Config& c = l->config();
    // REID VAPOR PRESSURE with no unit takes PSIA.
    EXPECT_EQ(c.rvp_unit, unit_code("PSIA"));
    // air_idx is in N2, O2, ARGON order even though the stream lists OXYGEN before NITROGEN; the
    // fractions add up to 0.7803 + 0.2099 + 0.0098 = 1.
    EXPECT_EQ(std::vector<int64_t>(c.air_idx, c.air_idx + 3), (std::vector<int64_t>{n2, o2, ar}));
    EXPECT_NEAR(c.air_frac[0], 0.7803, 1e-15);
    EXPECT_NEAR(c.air_frac[1], 0.2099, 1e-15);
    EXPECT_NEAR(c.air_frac[2], 0.0098, 1e-15);
    EXPECT_EQ(c.sub_ncomp[0], 3);
    // The merged list has 4 entries: argon, missing from the stream, comes first, then the three
    // stream components in their own order.
    EXPECT_EQ(c.rvp_ncomp, 4);
    EXPECT_EQ(std::vector<int64_t>(c.rvp_list_a, c.rvp_list_a + 4),
              (std::vector<int64_t>{ar, comp_id("PROPANE"), o2, n2}));
    // rvp_list_b gives each merged entry's 1-based place in the air list, or 0 for a non-air
    // component: argon 3, propane 0, oxygen 2, nitrogen 1.
    EXPECT_EQ(std::vector<int64_t>(c.rvp_list_b, c.rvp_list_b + 4),
              (std::vector<int64_t>{3, 0, 2, 1}));
  }
  {
    // By name: the host hides nitrogen's formula.
    kesthost::spcidx2_hide_formula("N2");
    // Only PROPANE is in the stream, so all three air components come from outside it and the
    // merged list is again 4 long.
    const auto l = load("AIRNAME", "MODEL TYPE = ANALYZER\nREID VAPOR PRESSURE = YES\n"
                                   "STREAM COMPONENTS = PROPANE\n");
    ASSERT_EQ(err(), "");
    const Config& c = l->config();
    EXPECT_EQ(std::vector<int64_t>(c.air_idx, c.air_idx + 3), (std::vector<int64_t>{n2, o2, ar}));
    EXPECT_EQ(c.rvp_ncomp, 4);
  }
  {
    // A failed lookup by name goes on with the next component and the
    // fractions are still written.
    kesthost::spcidx2_hide_formula("N2");
    // Narrows the simulation's list to these three, so nitrogen is in neither the stream nor the
    // list and must be looked up by name.
    ASSERT_TRUE(kesthost::components_use({"PROPANE", "OXYGEN", "ARGON"}));
    const auto l = load("AIRFAIL", "MODEL TYPE = ANALYZER\nREID VAPOR PRESSURE = YES\n"
                                   "STREAM COMPONENTS = PROPANE\n");
    EXPECT_EQ(err(), box("AIRFAIL", {"  Invalid component name \"Nitrogen\" specified.",
                                     "  Check the SARQ property file for valid components ",
                                     "  and correct spellings."}));
    const Config& c = l->config();
    // The failed lookup is counted once; the other two air slots are still filled and the nitrogen
    // fraction is still written.
    EXPECT_EQ(c.errors, 1);
    EXPECT_EQ(c.air_idx[1], comp_id("OXYGEN"));
    EXPECT_EQ(c.air_idx[2], comp_id("ARGON"));
    EXPECT_NEAR(c.air_frac[0], 0.7803, 1e-15);
  }
}

// SUM and RATIO: names, positions, numerators and their boxes.
TEST_F(AnalyzerReader, SumAndRatioStatements) {
  // Builds the three-line box for a group component missing from the stream; the statement number
  // follows five blanks and the component number two.
  const auto notin = [](const char* kind, int s, int j, const char* name) {
    return std::vector<std::string>{"  In " + std::string(kind) + " statement " +
                                        std::string(5, ' ') + std::to_string(s) + " component " +
                                        std::string(2, ' ') + std::to_string(j),
                                    "  \"" + std::string(name) + "\" is not in the stream.",
                                    "  Check the component name spelling for errors."};
  };
  {
    // Before STREAM COMPONENTS: matched after the file. The work list then
    // holds the last list read.
    const auto l = load("SUM1", "MODEL TYPE = ANALYZER\nSUM LIGHT ENDS = METHANE ETHANE\n"
                                "STREAM COMPONENTS = METHANE ETHANE PROPANE\n"
                                "RATIO   R1 (1) = PROPANE ETHANE\n");
    ASSERT_EQ(err(), "");
    const Config& c = l->config();
    // The SUM before STREAM COMPONENTS is still matched: its two names become stream positions 1
    // and 2.
    EXPECT_EQ(c.nsum, 1);
    // Group names keep the first letter upper and the rest lower: LIGHT ENDS becomes Light ends.
    EXPECT_EQ(name16(c.sum_names, 1), "Light ends");
    EXPECT_EQ(c.sum_ptr[0], 2);
    EXPECT_EQ(std::vector<int64_t>(c.sum_comps, c.sum_comps + 2), (std::vector<int64_t>{1, 2}));
    EXPECT_EQ(c.nratio, 1);
    EXPECT_EQ(name16(c.ratio_names, 1), "R1");
    // (1) after the name makes the first component the numerator: PROPANE over ETHANE, stored as
    // positions 3 and 2.
    EXPECT_EQ(c.ratio_split[0], 1);
    EXPECT_EQ(std::vector<int64_t>(c.ratio_comps, c.ratio_comps + 2),
              (std::vector<int64_t>{3, 2}));
    // No COMPOSITION UNITS statement was given, yet the groups leave code 4 and the text Wtpct.
    EXPECT_EQ(c.comp_units, 4);
    EXPECT_EQ(kest::text::str(c.comp_units_text, 16), "Wtpct");
    // comp_names, the work list, holds the first name of the last list read, the RATIO's PROPANE.
    EXPECT_EQ(kest::text::str(c.comp_names, 32), "PROPANE");
    // Total components over all SUMs and over all RATIOs: 2 each here.
    EXPECT_EQ(c.sum_ncomp_cap, 2);
    EXPECT_EQ(c.ratio_ncomp_cap, 2);
  }
  {
    // A long name is cut at 16; a SUM's parentheses end its name; the
    // keyword runs RATIOS like RATIO; a name ending before it starts is blank.
    const auto l = load("NAMES", kHead +
                                     "SUM A VERY LONG GROUP NAME = METHANE\n"
                                     "SUM Heavy(x) = ETHANE\n"
                                     "RATIOS Q = METHANE ETHANE\n"
                                     "RATIO=METHANE ETHANE\n");
    ASSERT_EQ(err(), "");
    const Config& c = l->config();
    // The name is cut to 16 characters along with the case change: A very long grou.
    EXPECT_EQ(name16(c.sum_names, 1), "A very long grou");
    // Heavy(x) keeps only Heavy; RATIOS is read as RATIO with name Q; RATIO= has no name and
    // leaves a blank slot but still counts.
    EXPECT_EQ(name16(c.sum_names, 2), "Heavy");
    EXPECT_EQ(name16(c.ratio_names, 1), "Q");
    EXPECT_EQ(name16(c.ratio_names, 2), "");
    EXPECT_EQ(c.nratio, 2);
  }
  {
    const auto l = load("SUMBAD", kHead +
                                      "SUM X = METHANE PROPANE\n"
                                      "RATIO R1 (2) = METHANE ETHANE\n"
                                      "RATIO R2 = ETHANE\n");
    // R1 (2) makes both of its two components the numerator, and R2's single component is a
    // numerator of one, so each ratio is boxed. PROPANE in the SUM is not in the stream but gets
    // no box, because that check runs after the file, which these errors skip.
    EXPECT_EQ(err(), anlzrtest::boxes("SUMBAD",
                                      {{"   2 components specified in the ratio numerator",
                                        "  but the ratio has only   2 components."},
                                       {"   1 components specified in the ratio numerator",
                                        "  but the ratio has only   1 components."}}));
    EXPECT_EQ(l->config().errors, 2);
  }
  {
    // Components outside the stream are found only after the file, and
    // keep their host ids.
    kesthost::config_err_clear();
    const auto l = load("NOTIN", kHead +
                                     "SUM X = METHANE PROPANE\n"
                                     "RATIO R1 = METHANE ETHANE\n"
                                     "RATIO R3 = ETHANE NBUTANE\n");
    // Components are numbered within their statement: PROPANE is the SUM's second and NBUTANE the
    // second of ratio statement 2. Both show because this file has no error before the after-file
    // check.
    EXPECT_EQ(err(), anlzrtest::boxes("NOTIN", {notin("summation", 1, 2, "PROPANE"),
                                                notin("ratio", 2, 2, "NBUTANE")}));
    EXPECT_EQ(l->config().errors, 2);
    // Unmatched names keep their host ids instead of stream positions; ratio_comps[3] is the
    // second ratio's second entry, after R1's two.
    EXPECT_EQ(l->config().sum_comps[1], comp_id("PROPANE"));
    EXPECT_EQ(l->config().ratio_comps[3], comp_id("NBUTANE"));
  }
  {
    kesthost::config_err_clear();
    // A SUM repeat is reported; a RATIO repeat is not.
    const auto l = load("DUP", kHead + "RATIO R = METHANE METHANE ETHANE\n"
                                       "SUM S = ETHANE METHANE ETHANE\n");
    // The box gives the first and last positions of ETHANE, 1 and 3, while RATIO R's repeated
    // METHANE prints nothing.
    EXPECT_EQ(err(), box("DUP", {"  Component \"ETHANE\" specified more than once ",
                                 "  as components   1 and   3."}));
  }
}

// A statement naming more components than the host's limit: the host's own
// box in every read, then the group's box in the value read.
TEST_F(AnalyzerReader, GroupWiderThanTheComponentLimit) {
  std::string names;
  // Thirteen names, one more than the limit of 12 the box prints.
  for (int k = 0; k < 13; ++k) names += " C1";
  for (const char* kind : {"SUM", "RATIO"}) {
    SCOPED_TRACE(kind);
    kesthost::config_err_clear();
    const auto l = load("WIDE", kHead + kind + " X =" + names + "\n");
    const std::string what = std::string(kind) == "SUM" ? "summation" : "ratio";
    const std::string ours = box("WIDE", {"  Too many components specified in all the " + what,
                                          "  statements together.",
                                          "  The maximum number of components is     12.",
                                          "  This can be increased in ANLZR."});
    // find is used because the output also holds the host's own boxes.
    EXPECT_NE(err().find(ours), std::string::npos) << err();
    // Only the group box is counted; the host's boxes do not add to errors.
    EXPECT_EQ(l->config().errors, 1);
  }
}

// Value reads on lists narrower than the file's groups: the group counts go
// on, nothing is written past a list; and a sizing read never touches the
// group lists it is handed.
TEST_F(AnalyzerReader, GroupsBeyondTheirLists) {
  const auto l = load("CAPS", kHead + "SUM A = METHANE\nSUM B = ETHANE\nRATIO C = METHANE ETHANE\n"
                                      "RATIO D = ETHANE METHANE\n");
  ASSERT_EQ(l->config().errors, 0) << err();
  // The copy shares the loader's arrays, so its second SUM slot already holds B.
  kest::anlzr::Config c = l->config();
  // Lists of one, while the file holds two SUMs and two RATIOs.
  c.sum_cap = 1;
  c.ratio_cap = 1;
  kesthost::config_err_clear();
  // The value read, pass 2, now meets a second group with no room left.
  anlzrtest::read_pass(c, 2);
  EXPECT_EQ(err(), anlzrtest::boxes("CAPS", {{"  Too many component SUMs specified on line      4",
                                              field("SUM B = ETHANE"),
                                              "  The maximum number of summations is      1.",
                                              "  This can be increased in ANLZR."},
                                             {"  Too many component RATIOs specified on line      6",
                                              field("RATIO D = ETHANE METHANE"),
                                              "  The maximum number of ratios is      1.",
                                              "  This can be increased in ANLZR."}}));
  EXPECT_EQ(c.errors, 2);
  // nsum and nratio keep counting to 2 past the capacity of 1.
  EXPECT_EQ(c.nsum, 2);
  EXPECT_EQ(c.nratio, 2);
  EXPECT_EQ(name16(c.sum_names, 1), "A");
  EXPECT_EQ(name16(c.sum_names, 2), "B");  // the loader's second slot, untouched

  // Sentinels: every int is 7 and every name character x, so any write by the sizing read would
  // show.
  int64_t ints[5] = {7, 7, 7, 7, 7};
  char texts[2][16];
  std::fill(&texts[0][0], &texts[0][0] + 32, 'x');
  c = l->config();
  c.sum_ptr = &ints[0];
  c.sum_comps = &ints[1];
  c.ratio_ptr = &ints[2];
  c.ratio_split = &ints[3];
  c.ratio_comps = &ints[4];
  c.sum_names = texts[0];
  c.ratio_names = texts[1];
  c.sum_cap = c.ratio_cap = 0;
  // The sizing read, pass 1, with both capacities at 0.
  anlzrtest::read_pass(c, 1);
  EXPECT_EQ(c.errors, 0);
  EXPECT_EQ(std::vector<int64_t>(ints, ints + 5), std::vector<int64_t>(5, 7));
  EXPECT_EQ(std::string(&texts[0][0], 32), std::string(32, 'x'));
  // Component totals: one each in A and B gives 2; two each in C and D gives 4.
  EXPECT_EQ(c.sum_ncomp_cap, 2);
  EXPECT_EQ(c.ratio_ncomp_cap, 4);
}

// More than 100 errors end the statement loop: later statements are not read.
TEST_F(AnalyzerReader, ErrorLimitEndsTheReading) {
  // 100 bad lines leave the limit unreached; 101 cross it.
  for (int bad : {100, 101}) {
    std::string text = "MODEL TYPE = ANALYZER\n";
    // Each FOO line is an unknown keyword and counts one error.
    for (int k = 0; k < bad; ++k) text += "FOO = 1\n";
    text += "STREAM COMPONENTS = METHANE XENON\n";
    kesthost::config_err_clear();
    const auto l = load("LIMIT", text);
    // The list after 100 errors is still read (and its unknown name counted).
    EXPECT_EQ(l->config().errors, 101);
    // With 100 errors the list is read, METHANE is found and XENON adds the 101st error; with 101
    // the loop ends before the list, so comp_idx stays 0 and the count stays 101.
    EXPECT_EQ(l->config().comp_idx[0], bad == 100 ? comp_id("METHANE") : 0);
  }
}

// The checks of the phase against the transport properties, one at a time;
// the two thermal-conductivity boxes line their Reading line up with their
// reasons.
TEST_F(AnalyzerReader, PhaseChecks) {
  // Each case: one conflicting pair of statements, the reason lines of the box, and the indent
  // passed to box.
  const struct {
    const char* statements;
    std::vector<std::string> reasons;
    // 2 for most boxes; the thermal-conductivity boxes use 1 and 0, matching the blanks that start
    // their reason lines.
    int indent;
  } cases[] = {
      {"PHASE = LIQUID\nVAPOR VISCOSITY = YES\n",
       {"  It is not possible to calculate VAPOR VISCOSITY ",
        "  for the phase specified - LIQUID."},
       2},
      {"PHASE = VAPOR\nLIQUID VISCOSITY = YES\n",
       {"  It is not possible to calculate LIQUID VISCOSITY ",
        "  for the phase specified - VAPOR."},
       2},
      {"PHASE = VAPOR\nLIQUID SURFACE TENSION = YES\n",
       {"  It is not possible to calculate LIQUID SURFACE TENSION ",
        "  for the phase specified - VAPOR."},
       2},
      {"PHASE = LIQUID\nVAPOR THERMAL CONDUCTIVITY = YES\n",
       {" It is not possible to calculate VAPOR THERMAL CONDUCTIVITY",
        " for the phase specified - LIQUID."},
       1},
      {"PHASE = VAPOR\nLIQUID THERMAL CONDUCTIVITY = YES\n",
       {"It is not possible to calculate LIQUID THERMAL CONDUCTIVITY",
        "for the phase specified - VAPOR."},
       0},
  };
  int k = 0;
  for (const auto& c : cases) {
    const std::string model = "PH" + std::to_string(++k);
    SCOPED_TRACE(model);
    kesthost::config_err_clear();
    const auto l = load(model, kHead + c.statements);
    EXPECT_EQ(err(), box(model, c.reasons, c.indent));
    // Each conflict is one error.
    EXPECT_EQ(l->config().errors, 1);
  }
}

// Cut points out of range are reported but not counted.
TEST_F(AnalyzerReader, OutOfRangeCutPointsAreOnlyReported) {
  const auto l = load("RANGE", kHead + "TBP ASSAY = YES\nTBP CUTPOINTS = 5 105\n"
                                       "ASTM D2887 CUTPOINTS = -1\n");
  // These boxes indent by one blank instead of two, and each gives its statement's own line, 4 and
  // 5.
  EXPECT_EQ(err(), box("RANGE", {" The TBP CUTPOINT is out of range on line      4",
                                 " in field \"TBP CUTPOINTS = 5 105\".",
                                 " Valid range is between 0 and 100."}) +
                       box("RANGE", {" The ASTM D2887 CUTPOINT is out of range on line      5",
                                     " in field \"ASTM D2887 CUTPOINTS = -1\".",
                                     " Valid range is between 0 and 100."}));
  const Config& c = l->config();
  // Neither range box counts, so the after-file work still runs and the TBP values stay as read.
  EXPECT_EQ(c.errors, 0);
  EXPECT_EQ(cuts(c.tbp_cuts, c.tbp_ncut), (std::vector<double>{5, 105}));
}

// An error anywhere skips all the work after the file: no defaults, no
// factors, no component data.
TEST_F(AnalyzerReader, AnErrorSkipsTheWorkAfterTheFile) {
  // TBP ASSAY and DENSITY are valid, so FOO's single error alone stops the later work.
  const auto l = load("LAST", kHead + "TBP ASSAY = YES\nDENSITY = YES\nFOO = 1\n");
  const Config& c = l->config();
  EXPECT_EQ(c.errors, 1);
  // After the file these would have been nine TBP cut points, LB/H, a density factor of 1, water's
  // data and water_idx 1.
  EXPECT_EQ(c.tbp_ncut, 0);
  EXPECT_EQ(c.mass_flow_unit, 0);
  EXPECT_EQ(c.density_factor, 0.0);
  EXPECT_EQ(c.comp_mw[0], 0.0);
  EXPECT_EQ(c.water_idx, 0);
}

// The model type is checked in every read: once per sizing read and again in
// the value read.
TEST_F(AnalyzerReader, ModelTypeBoxInEveryRead) {
  // The model type is quoted as written, double blank included.
  const auto l = load("TYPE", "MODEL TYPE =  mixer X\nSTREAM COMPONENTS = METHANE\n"
                              "ASTM D86 ASSAY = MAYBE\n");
  const std::vector<std::string> type = {
      "  The model type is specified as \"MODEL TYPE =  mixer X\" ",
      "  but a ANALYZER model was called."};
  const std::vector<std::string> assay = {"  Invalid ASTM D86 ASSAY option on line      3",
                                          field("ASTM D86 ASSAY = MAYBE"), kYesNo};
  // Two reads print the same pair, giving type, assay, type, assay.
  EXPECT_EQ(err(), anlzrtest::boxes("TYPE", {type, assay, type, assay}));
  // errors holds 2, one read's worth, though four boxes print.
  EXPECT_EQ(l->config().errors, 2);
}

// A file without stream components makes no block.
TEST_F(AnalyzerReader, NoStreamComponents) {
  // A missing statement and an empty list give the same single box.
  for (const char* text : {"MODEL TYPE = ANALYZER\n", "MODEL TYPE = ANALYZER\nSTREAM COMPONENTS =\n"}) {
    kesthost::config_err_clear();
    const auto l = load("NOCOMP", text);
    EXPECT_EQ(err(), box("NOCOMP", {"  No components specified in STREAM COMPONENTS."}));
    EXPECT_EQ(l->config().errors, 1);
  }
}

}  // namespace
