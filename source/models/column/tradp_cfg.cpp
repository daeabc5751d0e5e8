// The tray pressure-drop configuration file.
#include <algorithm>
#include <array>
#include <string>

#include "host/wikest.h"
#include "kesttext/fixed_text.h"
#include "models/column/dp_common.h"
#include "models/column/tradp.h"
#include "models/common/cfg_frame.h"

namespace kest::tradp {
namespace {

using cfg::Reader;
using cfg::Row;

// The geometric quantities read with a unit (procedure A), in the order of
// their unit codes (items 67-84).
enum Quantity : int {
  // The order is shared by kQuantity, Items::q, Items::code, the pointer lists in
  // nuv_tradp_read_cfg and the unit codes u67 to u84. Reordering one without the others pairs
  // values with the wrong unit. kQuantities is 18.
  kDiameter, kFlowPath, kWeirHeight, kWeirLength, kThickness, kHoleArea, kHoleDiameter,
  kPitch, kActiveArea, kValveMass, kValveArea, kSkirt, kSlotHeight, kAnnular, kSlotArea,
  kDcDepth, kDcElevation, kDcArea, kQuantities
};

// The internal reference unit of a quantity and the label used for it when reading.
struct QuantityInfo {
  dp::Ref internal;
  const char* label;
};
// Indexed by Quantity; one entry per enumerator, in the same order.
constexpr QuantityInfo kQuantity[kQuantities] = {
    {dp::kFt, "TRAY DIAMETER"},   {dp::kFt, "MEAN_FLOW_PATH"},     {dp::kFt, "WEIR HEIGHT"},
    {dp::kFt, "WEIR LENGTH"},     {dp::kFt, "TRAY THICKNESS"},     {dp::kFt2, "HOLE/SLOT AREA"},
    {dp::kFt, "HOLE DIAMETER"},   {dp::kFt, "PITCH"},              {dp::kFt2, "ACTIVE AREA"},
    {dp::kLb, "VALVE MASS"},      {dp::kFt2, "VALVE AREA"},        {dp::kFt, "SKIRT CLEARANCE"},
    {dp::kFt, "SLOT HEIGHT"},     {dp::kFt2, "ANNULAR AREA"},      {dp::kFt2, "SLOT AREA"},
    {dp::kFt, "DOWNCOMER DEPTH"}, {dp::kFt, "DOWNCOMER ELEVATION"}, {dp::kFt2, "DOWNCOMER AREA"},
};

// The reader's items: the caller's storage.
struct Items {
  char* names;
  int64_t* count;
  int64_t* ids;
  int64_t max_comp;
  int64_t* thermo;
  double* trays;
  int64_t *passes, *tray_type, *pattern;
  // q[i] and code[i] belong to the same Quantity i.
  std::array<double*, kQuantities> q;  // the geometric quantities
  std::array<int64_t*, kQuantities> code;  // their unit codes
  double *open_k2, *partial_k2, *valve_k3;
  int64_t *dcalc, *gcalc;
  // f[k] is item 37+k; for example item 63 is f[26].
  std::array<double*, 30> f;  // items 37-66
  char* option_text;
};

// Returns the Items the reader was handed by nuv_tradp_read_cfg.
Items& items(Reader& r) { return r.items<Items>(); }

// One instantiation per quantity: reads a number with a unit into q[Q] and its unit code into
// code[Q].
template <int Q>
void with_unit(Reader& r) {
  Items& it = items(r);
  dp::number_with_unit(r, *it.q[Q], *it.code[Q], kQuantity[Q].internal, kQuantity[Q].label);
}

// K selects the target at compile time: 10 is the tray count, 29 the open K2, 30 the partial K2,
// and any other K (31 in the table) the valve K3.
template <int K>
void plain(Reader& r) {
  Items& it = items(r);
  double* item = K == 10 ? it.trays : K == 29 ? it.open_k2 : K == 30 ? it.partial_k2 : it.valve_k3;
  const char* label = K == 10   ? "NUMBER OF TRAYS"
                      : K == 29 ? "OPEN VALVE K2"
                      : K == 30 ? "PARTIAL VALVE K2"
                                : "VALVE K3";
  dp::number(r, *item, label);
}

void passes(Reader& r) { dp::whole_number(r, *items(r).passes, "NUMBER OF PASSES"); }

// Only the first three letters are compared, so VALVE, SIEVE and BUBBLE CAP match, as does any
// word with those prefixes. A value shorter than three characters is kept whole by substr. On an
// invalid value the item keeps its earlier value.
void tray_type(Reader& r) {
  const std::string v = dp::option_value(r).substr(0, 3);
  int64_t& item = *items(r).tray_type;
  if (v == "VAL")
    item = kValve;
  else if (v == "SIE")
    item = kSieve;
  else if (v == "BUB")
    item = kBubbleCap;
  else
    r.error({"  Invalid TRAY TYPE option" + r.on_line() + ".", "",
             "  Valid option are VALVE, SIEVE or BUBBLE CAP."});
}

// RECTANGULAR and SQUARE both map to rectangular.
void pattern(Reader& r) {
  const std::string v = dp::option_value(r).substr(0, 3);
  int64_t& item = *items(r).pattern;
  if (v == "TRI")
    item = kTriangular;
  else if (v == "REC" || v == "SQU")
    item = kRectangular;
  else
    r.error({"  Invalid HOLE/CAP PATTERN option" + r.on_line() + ".", "",
             "  Valid option are TRIANGULAR and RECTANGULAR."});
}

// Stores the yes/no result unchanged; layout treats only the value 1 as on.
void downcomer_calc(Reader& r) { *items(r).dcalc = dp::yes_no(r); }
void gradient_calc(Reader& r) { *items(r).gcalc = dp::yes_no(r); }

void components(Reader& r) {
  Items& it = items(r);
  // Names are gathered on both passes, and the count is updated through the caller's storage.
  r.names(it.names, *it.count, it.max_comp);
  // Repeats are looked for in pass 2 only (and only while nothing has been
  // counted).
  r.components(it.names, *it.count, it.ids, 2, r.pass() == 2);
}

// Either word "HOLE" or "RISE" leads the hole statements.
constexpr Row kRows[] = {
    {{"STRE", "COMP", ""}, 3, cfg::kBothPasses, components},
    {{"TRAY", "TYPE", ""}, 3, cfg::kPass2, tray_type},
    {{"NUMB", "OF", "PASS"}, 3, cfg::kBothPasses, passes},
    {{"NUMB", "OF", "TRAY"}, 3, cfg::kBothPasses, plain<10>},
    {{"TRAY", "DIAM", ""}, 3, cfg::kBothPasses, with_unit<kDiameter>},
    {{"MEAN", "FLOW", "PATH"}, 3, cfg::kBothPasses, with_unit<kFlowPath>},
    {{"WEIR", "HEIG", ""}, 3, cfg::kBothPasses, with_unit<kWeirHeight>},
    {{"WEIR", "LENG", ""}, 3, cfg::kBothPasses, with_unit<kWeirLength>},
    {{"TRAY", "THIC", ""}, 3, cfg::kBothPasses, with_unit<kThickness>},
    {{"HOLE", "AREA", ""}, 3, cfg::kBothPasses, with_unit<kHoleArea>},
    {{"RISE", "AREA", ""}, 3, cfg::kBothPasses, with_unit<kHoleArea>},
    {{"HOLE", "DIAM", ""}, 3, cfg::kBothPasses, with_unit<kHoleDiameter>},
    {{"RISE", "DIAM", ""}, 3, cfg::kBothPasses, with_unit<kHoleDiameter>},
    {{"PITC", "", ""}, 3, cfg::kBothPasses, with_unit<kPitch>},
    {{"HOLE", "PATT", ""}, 3, cfg::kPass2, pattern},
    {{"RISE", "PATT", ""}, 3, cfg::kPass2, pattern},
    {{"ACTI", "AREA", ""}, 3, cfg::kBothPasses, with_unit<kActiveArea>},
    {{"VALV", "MASS", ""}, 3, cfg::kBothPasses, with_unit<kValveMass>},
    {{"VALV", "AREA", ""}, 3, cfg::kBothPasses, with_unit<kValveArea>},
    {{"SKIR", "CLEA", ""}, 3, cfg::kBothPasses, with_unit<kSkirt>},
    {{"SLOT", "HEIG", ""}, 3, cfg::kBothPasses, with_unit<kSlotHeight>},
    {{"ANNU", "AREA", ""}, 3, cfg::kBothPasses, with_unit<kAnnular>},
    {{"SLOT", "AREA", ""}, 3, cfg::kBothPasses, with_unit<kSlotArea>},
    {{"OPEN", "VALV", "K2"}, 3, cfg::kBothPasses, plain<29>},
    {{"PART", "VALV", "K2"}, 3, cfg::kBothPasses, plain<30>},
    {{"VALV", "K3", ""}, 3, cfg::kBothPasses, plain<31>},
    {{"DOWN", "CALC", ""}, 3, cfg::kPass2, downcomer_calc},
    {{"DOWN", "DEPT", ""}, 3, cfg::kBothPasses, with_unit<kDcDepth>},
    {{"DOWN", "ELEV", ""}, 3, cfg::kBothPasses, with_unit<kDcElevation>},
    {{"DOWN", "AREA", ""}, 3, cfg::kBothPasses, with_unit<kDcArea>},
    {{"HYDR", "GRAD", "CALC"}, 3, cfg::kPass2, gradient_calc},
};

// Start: every item at its default; the thermodynamic options the block's
// properties need.
void presets(Reader& r) {
  // tray_type 0 and gcalc -1 mean "not given". after_file replaces both, so the defaults depend on
  // what the file sets.
  Items& it = items(r);
  *it.trays = 0.0;
  *it.passes = 0;
  *it.tray_type = 0;
  *it.pattern = 0;
  // Every quantity starts at 0.0, its unit code is set later in unit_codes, and the factor loop
  // below gives f[0..8] 0.0 and f[9..29] 1.0, with f[5] and f[6] then raised to 1.0.
  for (double* q : it.q) *q = 0.0;
  *it.open_k2 = *it.partial_k2 = *it.valve_k3 = 0.0;
  *it.dcalc = 0;
  *it.gcalc = -1;
  // Factors: 37-45 (0.0; the CP and DYN/CM ones 1.0), 46-60 1.0, 61-66 1.0.
  for (int k = 0; k < 30; ++k) *it.f[static_cast<std::size_t>(k)] = k < 9 ? 0.0 : 1.0;
  *it.f[5] = 1.0;  // item 42, CP
  *it.f[6] = 1.0;  // item 43, DYN/CM
  // Fills the components, option text and thermodynamic record with the block's defaults under the
  // name shown.
  dp::common_presets(r, it.ids, it.max_comp, it.option_text, it.thermo, "SARQ_TDP");
}

// After the reference units: the unit codes start as their internal units'.
void unit_codes(Reader& r) {
  Items& it = items(r);
  // Every quantity first carries its internal unit's code, so one read without a unit code keeps
  // the internal unit.
  for (int q = 0; q < kQuantities; ++q) *it.code[q] = r.reference(kQuantity[q].internal).code;
}

// After the file: the closing checks, the conversion factors and the
// gradient's default.
void after_file(Reader& r) {
  // Pass 1 or any error skips all closing work, so tray_type can stay 0 and gcalc -1 in that case.
  if (r.errors() > 0 || r.pass() == 1) return;
  Items& it = items(r);
  // A block without a TRAY TYPE statement is laid out as sieve trays; set
  // here, before the gradient's default, so it gets none.
  if (*it.tray_type == 0) *it.tray_type = kSieve;

  // Runs after the component list is final, with the thermodynamic record read or preset.
  dp::thermo_check(r, it.names, *it.count, it.ids, it.thermo);

  // Property factors 37-45; the head from its own unit name, squared.
  dp::property_factors(r, it.f.data(), dp::kUnitNames[dp::kHead]);
  // Geometry factors 46-60 and the downcomer's 64-66: internal unit against
  // the quantity's unit code.
  for (int q = 0; q < kQuantities; ++q) {
    // Quantities 0 to 14 map to items 46 to 60, and the three downcomer ones (15 to 17) to items
    // 64 to 66. Example: kSlotArea (14) is item 60, f[23]; kDcDepth (15) is item 64, f[27].
    const int item = q < 15 ? 46 + q : 64 + (q - 15);
    dp::factor(*it.f[static_cast<std::size_t>(item - 37)],
               dp::unit_index(dp::kUnitNames[kQuantity[q].internal]), *it.code[q], 0, 1, r,
               r.errors());
  }
  *it.f[61 - 37] = 1.0;
  *it.f[62 - 37] = 1.0;
  // Item 63 is the factor between GPM and FT3/H.
  dp::factor(*it.f[63 - 37], dp::unit_index("GPM"), dp::unit_index("FT3/H"), 0, 1, r,
             r.errors());
  // Only when no statement set it: bubble caps default to calculating the gradient, other types do
  // not. Because the missing tray type is settled first, a block with no TRAY TYPE gets 0.
  if (*it.gcalc == -1) *it.gcalc = *it.tray_type == kBubbleCap ? 1 : 0;
}

// Built once on first use and shared by later calls.
const cfg::Description& description() {
  // The thermodynamic reader before the generic one.
  static const cfg::Description d =
      dp::description("TRAY DP", "TRAY", true, kRows, presets, unit_codes, after_file);
  return d;
}

}  // namespace
}  // namespace kest::tradp

using namespace kest;

// Binds the caller's output references to Items, then runs the generic reader. Every item is
// written through these references.
extern "C" void nuv_tradp_read_cfg(
    const char* directory, const char* model, char* title, const int64_t& pass, char* names,
    int64_t& count, int64_t* ids, const int64_t& max_comp, int64_t* thermo, double& trays,
    int64_t& passes, int64_t& tray_type, int64_t& pattern, double& diameter, double& flow_path,
    double& weir_height, double& weir_length, double& thickness, double& hole_area,
    double& hole_diameter, double& pitch, double& active_area, double& valve_mass,
    double& valve_area, double& skirt_clearance, double& slot_height, double& annular_area,
    double& slot_area, double& open_k2, double& partial_k2, double& valve_k3, int64_t& dcalc,
    double& dc_depth, double& dc_elevation, double& dc_area, int64_t& gcalc, double& f37,
    double& f38, double& f39, double& f40, double& f41, double& f42, double& f43, double& f44,
    double& f45, double& g46, double& g47, double& g48, double& g49, double& g50, double& g51,
    double& g52, double& g53, double& g54, double& g55, double& g56, double& g57, double& g58,
    double& g59, double& g60, double& f61, double& f62, double& f63, double& f64, double& f65,
    double& f66, int64_t& u67, int64_t& u68, int64_t& u69, int64_t& u70, int64_t& u71,
    int64_t& u72, int64_t& u73, int64_t& u74, int64_t& u75, int64_t& u76, int64_t& u77,
    int64_t& u78, int64_t& u79, int64_t& u80, int64_t& u81, int64_t& u82, int64_t& u83,
    int64_t& u84, char* option_text, int64_t* options, const int64_t&, const int64_t& std_unit,
    const int64_t& err_unit, int64_t& errors, int64_t, int64_t, int64_t, int64_t, int64_t) {
  // Aggregate initialisation follows the field order of Items. The q and code lists must follow
  // the Quantity order, and the f list runs from item 37 to item 66.
  tradp::Items it{names,
                  &count,
                  ids,
                  max_comp,
                  thermo,
                  &trays,
                  &passes,
                  &tray_type,
                  &pattern,
                  {&diameter, &flow_path, &weir_height, &weir_length, &thickness, &hole_area,
                   &hole_diameter, &pitch, &active_area, &valve_mass, &valve_area,
                   &skirt_clearance, &slot_height, &annular_area, &slot_area, &dc_depth,
                   &dc_elevation, &dc_area},
                  {&u67, &u68, &u69, &u70, &u71, &u72, &u73, &u74, &u75, &u76, &u77, &u78, &u79,
                   &u80, &u81, &u82, &u83, &u84},
                  &open_k2,
                  &partial_k2,
                  &valve_k3,
                  &dcalc,
                  &gcalc,
                  {&f37, &f38, &f39, &f40, &f41, &f42, &f43, &f44, &f45, &g46, &g47, &g48, &g49,
                   &g50, &g51, &g52, &g53, &g54, &g55, &g56, &g57, &g58, &g59, &g60, &f61, &f62,
                   &f63, &f64, &f65, &f66},
                  option_text};
  // Starts the component count at zero so the names read on this call are counted from scratch.
  count = 0;
  dp::read(tradp::description(), &it, directory, model, title, pass, option_text, options,
           std_unit, err_unit, errors, thermo);
}
