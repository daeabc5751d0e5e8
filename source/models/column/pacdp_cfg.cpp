// The packed-column pressure-drop configuration file.
#include <algorithm>
#include <array>
#include <string>

#include "host/wikest.h"
#include "kesttext/fixed_text.h"
#include "models/column/dp_common.h"
#include "models/column/pacdp.h"
#include "models/common/cfg_frame.h"

namespace kest::pacdp {
namespace {

using cfg::Reader;
using cfg::Row;

// The quantities read with a unit, in the order of their unit codes (items
// 40-47).
enum Quantity : int {
  kDepthQ, kDiameterQ, kSurfaceQ, kPackingFactorQ, kPackingDiameterQ, kCrimpHeightQ,
  kCrimpBaseQ, kCrimpSideQ, kQuantities
};

struct QuantityInfo {
  const char* label;
  bool per_length;  // a value per length unit: converted through its inverse
};
constexpr QuantityInfo kQuantity[kQuantities] = {
    {"PACKED DEPTH", false},     {"COLUMN DIAMETER", false},
    {"SPECIFIC SURFACE AREA", true}, {"PACKING FACTOR", true},
    {"PACKING DIAMETER", false}, {"CRIMP HEIGHT", false},
    {"CRIMP BASE", false},       {"CRIMP SIDE", false},
};

// The reader's items: the caller's storage.
struct Items {
  char* names;
  int64_t* count;
  int64_t* ids;
  int64_t max_comp;
  int64_t* thermo;
  std::array<double*, 12> item;            // items 10-21
  std::array<double*, 18> f;               // items 22-39
  std::array<int64_t*, kQuantities> code;  // items 40-47
  char* option_text;

  double& at(int k) { return *item[static_cast<std::size_t>(k - 10)]; }
  double& factor(int k) { return *f[static_cast<std::size_t>(k - 22)]; }
};

Items& items(Reader& r) { return r.items<Items>(); }

// Item of each quantity read with a unit.
constexpr int kItemOf[kQuantities] = {10, 11, 15, 13, 16, 18, 19, 20};

template <int Q>
void with_unit(Reader& r) {
  Items& it = items(r);
  dp::number_with_unit(r, it.at(kItemOf[Q]), *it.code[Q], dp::kFt, kQuantity[Q].label,
                       kQuantity[Q].per_length);
}

// The crimp angle: a unit in parentheses is read and ignored; the value is
// kept as written.
void crimp_angle(Reader& r) {
  char unit[cfg::kUnitTextWidth];
  r.paren_text(unit, cfg::kUnitTextWidth);
  dp::number(r, items(r).at(21), "CRIMP ANGLE");
}

void void_fraction(Reader& r) { dp::number(r, items(r).at(14), "VOID FRACTION"); }

void packing_type(Reader& r) {
  const std::string v = dp::option_value(r).substr(0, 3);
  double& item = items(r).at(12);
  if (v == "DUM")
    item = 1.0;
  else if (v == "STR")
    item = 2.0;
  else
    r.error({"  Invalid PACKING TYPE option" + r.on_line() + ".", "",
             "  Valid option are DUMPED and STRUCTURED."});
}

void packing_material(Reader& r) {
  const std::string v = dp::option_value(r).substr(0, 4);
  double& item = items(r).at(17);
  if (v == "CERA")
    item = 1.0;
  else if (v == "META")
    item = 2.0;
  else if (v == "PLAS")
    item = 3.0;
  else
    r.error({"  Invalid PACKING MATERIAL option" + r.on_line() + ".", "",
             "  Valid option are CERAMIC, METAL and PLASTIC."});
}

void components(Reader& r) {
  Items& it = items(r);
  r.names(it.names, *it.count, it.max_comp);
  r.components(it.names, *it.count, it.ids, 2, r.pass() == 2);
}

constexpr Row kRows[] = {
    {{"STRE", "COMP", ""}, 3, cfg::kBothPasses, components},
    {{"PACK", "TYPE", ""}, 3, cfg::kPass2, packing_type},
    {{"COLU", "DIAM", ""}, 3, cfg::kBothPasses, with_unit<kDiameterQ>},
    {{"PACK", "DEPT", ""}, 3, cfg::kBothPasses, with_unit<kDepthQ>},
    {{"PACK", "FACT", ""}, 3, cfg::kBothPasses, with_unit<kPackingFactorQ>},
    {{"PACK", "DIAM", ""}, 3, cfg::kBothPasses, with_unit<kPackingDiameterQ>},
    {{"SPEC", "SURF", "AREA"}, 3, cfg::kBothPasses, with_unit<kSurfaceQ>},
    {{"CRIM", "HEIG", ""}, 3, cfg::kBothPasses, with_unit<kCrimpHeightQ>},
    {{"CRIM", "BASE", ""}, 3, cfg::kBothPasses, with_unit<kCrimpBaseQ>},
    {{"CRIM", "SIDE", ""}, 3, cfg::kBothPasses, with_unit<kCrimpSideQ>},
    {{"CRIM", "ANGL", ""}, 3, cfg::kBothPasses, crimp_angle},
    {{"PACK", "MATE", ""}, 3, cfg::kPass2, packing_material},
    {{"VOID", "FRAC", ""}, 3, cfg::kBothPasses, void_fraction},
};

// Start: every item at its default; the thermodynamic options the block's
// properties need.
void presets(Reader& r) {
  Items& it = items(r);
  std::fill(it.ids, it.ids + std::max<int64_t>(it.max_comp, 0), int64_t{0});
  text::put(r.args().title, cfg::kTitleWidth, " ");
  text::put(it.option_text, cfg::kGeneralTextWidth, "FULL");
  for (double* v : it.item) *v = 0.0;
  // Property factors 22-30: 0.0, the CP and DYN/CM ones 1.0.
  for (int k = 22; k <= 30; ++k) it.factor(k) = 0.0;
  it.factor(27) = 1.0;
  it.factor(28) = 1.0;
  const struct {
    const char* option;
    const char* value;
  } options[] = {{"Initialize", "75"},
                 {"Calculate Viscosity", "Yes"},
                 {"Calculate Surface Tension", "Yes"}};
  const char routine[] = "SARQ_PACDP";
  for (const auto& o : options) {
    const int64_t zero = 0;
    int64_t work = 0;
    char option[40], value[40];
    text::put(option, 40, o.option);
    text::put(value, 40, o.value);
    SARQ_THERMOP(routine, zero, option, work, value, it.thermo, r.errors(), 10, 40, 40);
  }
}

// After the reference units: the packing data's factors 0.0, every unit code
// FT's.
void unit_codes(Reader& r) {
  Items& it = items(r);
  for (int k = 31; k <= 39; ++k) it.factor(k) = 0.0;
  for (int q = 0; q < kQuantities; ++q) *it.code[q] = r.reference(dp::kFt).code;
}

// After the file: the thermodynamic check, the conversion factors and the
// packing type of a file that names none.
void after_file(Reader& r) {
  if (r.errors() > 0 || r.pass() == 1) return;
  Items& it = items(r);
  int64_t check = 0, free_water = 0, phase = 0;
  int64_t* words = r.thermo_words();
  SARQ_THERMCHK(r.args().model, it.names, *it.count, it.ids, it.thermo, phase, free_water, words,
                check, r.args().std_unit, r.args().err_unit, r.errors(), cfg::kModelWidth,
                cfg::kNameWidth);

  // Property factors, in the order 22, 23, 24, 25, 26, 29, 30, 28, 27: the
  // host's code of each unit name against the code defined for it; the head
  // (FT LBF/LBM) from FT, squared.
  const struct {
    int item;
    dp::Ref ref;
    const char* from;
    int64_t exponent;
  } props[] = {{22, dp::kLbmolH, "LBMOL/H", 1}, {23, dp::kFt3Lbmol, "FT3/LBMOL", 1},
               {24, dp::kLbFt3, "LB/FT3", 1},   {25, dp::kHead, "FT", 2},
               {26, dp::kFtS, "FT/S", 1},       {29, dp::kPsia, "PSIA", 1},
               {30, dp::kFt, "FT", 1},          {28, dp::kDynCm, "DYN/CM", 1},
               {27, dp::kCp, "CP", 1}};
  for (const auto& p : props)
    dp::factor(it.factor(p.item), dp::unit_index(p.from), r.reference(p.ref).code, 0, p.exponent,
               r, r.errors());
  // Packing data: FT against the quantity's unit code; the two per-length
  // factors inverted. The liquid volume flow: GPM against FT3/H.
  const int64_t ft = dp::unit_index("FT");
  const struct {
    int item;
    int quantity;
  } lengths[] = {{32, kDiameterQ}, {35, kPackingDiameterQ}, {31, kDepthQ},
                 {33, kSurfaceQ},  {34, kPackingFactorQ},   {36, -1},
                 {37, kCrimpHeightQ}, {38, kCrimpBaseQ},    {39, kCrimpSideQ}};
  for (const auto& l : lengths) {
    double& f = it.factor(l.item);
    if (l.quantity < 0) {
      dp::factor(f, dp::unit_index("GPM"), dp::unit_index("FT3/H"), 0, 1, r, r.errors());
      continue;
    }
    dp::factor(f, ft, *it.code[l.quantity], 0, 1, r, r.errors());
    if (kQuantity[l.quantity].per_length) f = 1.0 / f;
  }
  // A file without PACKING TYPE: dumped packing, as the initialisation would
  // take it, so that sizing, layout and starting values agree.
  if (r.errors() == 0 && it.at(12) == 0.0) it.at(12) = 1.0;
}

const cfg::Description& description() {
  static const cfg::Description d = [] {
    cfg::Description x;
    x.family = "PACKED COLUMN DP";
    x.type_prefixes = {"PACK"};
    x.type_text = cfg::TypeText::Statement;
    x.word_count = 3;
    x.kestinit = cfg::KestInit::FirstUnitsGenInit;
    x.thermcfg = true;
    x.thermcfg_first = false;  // the generic reader first
    x.thermo_work_text = 40;
    x.thermo_preset = kThermoWords;
    x.reference_units.assign(std::begin(dp::kUnitNames), std::end(dp::kUnitNames));
    x.rows = kRows;
    x.presets = presets;
    x.after_setup = unit_codes;
    x.after_file = after_file;
    return x;
  }();
  return d;
}

}  // namespace
}  // namespace kest::pacdp

using namespace kest;

extern "C" void nuv_pacdp_read_cfg(
    const char* directory, const char* model, char* title, const int64_t& pass, char* names,
    int64_t& count, int64_t* ids, const int64_t& max_comp, int64_t* thermo, double& depth,
    double& diameter, double& packing_type, double& packing_factor, double& void_fraction,
    double& surface_area, double& packing_diameter, double& material, double& crimp_height,
    double& crimp_base, double& crimp_side, double& crimp_angle, double& f22, double& f23,
    double& f24, double& f25, double& f26, double& f27, double& f28, double& f29, double& f30,
    double& g31, double& g32, double& g33, double& g34, double& g35, double& g36, double& g37,
    double& g38, double& g39, int64_t& u40, int64_t& u41, int64_t& u42, int64_t& u43,
    int64_t& u44, int64_t& u45, int64_t& u46, int64_t& u47, char* option_text, int64_t* options,
    const int64_t&, const int64_t& std_unit, const int64_t& err_unit, int64_t& errors, int64_t,
    int64_t, int64_t, int64_t, int64_t) {
  pacdp::Items it{names,
                  &count,
                  ids,
                  max_comp,
                  thermo,
                  {&depth, &diameter, &packing_type, &packing_factor, &void_fraction,
                   &surface_area, &packing_diameter, &material, &crimp_height, &crimp_base,
                   &crimp_side, &crimp_angle},
                  {&f22, &f23, &f24, &f25, &f26, &f27, &f28, &f29, &f30, &g31, &g32, &g33, &g34,
                   &g35, &g36, &g37, &g38, &g39},
                  {&u40, &u41, &u42, &u43, &u44, &u45, &u46, &u47},
                  option_text};
  count = 0;
  cfg::Args args;
  args.directory = directory;
  args.model = model;
  args.title = title;
  args.pass = pass;
  args.general_text = option_text;
  args.options = options;
  args.std_unit = std_unit;
  args.err_unit = err_unit;
  args.errors = &errors;
  args.thermo = thermo;
  cfg::read(pacdp::description(), args, &it);
}
