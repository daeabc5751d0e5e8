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
  for (double* v : it.item) *v = 0.0;
  // Property factors 22-30: 0.0, the CP and DYN/CM ones 1.0.
  for (int k = 22; k <= 30; ++k) it.factor(k) = 0.0;
  it.factor(27) = 1.0;
  it.factor(28) = 1.0;
  dp::common_presets(r, it.ids, it.max_comp, it.option_text, it.thermo, "SARQ_PACDP");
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
  dp::thermo_check(r, it.names, *it.count, it.ids, it.thermo);

  // Property factors 22-30; the head (FT LBF/LBM) from FT, squared.
  dp::property_factors(r, it.f.data(), "FT");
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
  // The generic reader before the thermodynamic one.
  static const cfg::Description d = dp::description("PACKED COLUMN DP", "PACK", false, kRows,
                                                    presets, unit_codes, after_file);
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
  dp::read(pacdp::description(), &it, directory, model, title, pass, option_text, options,
           std_unit, err_unit, errors, thermo);
}
