// The reference component table, the simulation's component list and the
// component services of the model-equation library.
#include "components.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "host/kesthost_test.h"
#include "host/wikest.h"
#include "kesttext/fixed_text.h"

namespace kesthost::comp {
namespace {

// Vapour-pressure constants are quoted for ln(P / mmHg); the table keeps them
// for ln(P / kPa). Heat capacities are quoted in J/(mol K).
constexpr double kLnMmhgPerKpa = 2.0149852607660046;  // ln(760 / 101.325)

constexpr Component row(const char* name, const char* alias, const char* abbreviation,
                        const char* formula, double mw, int64_t type, double tb, double tc,
                        double pc, double omega, double a_mmhg, double b, double c, double cp_a,
                        double cp_b, double cp_c, double cp_d, double vliq,
                        double co2) {
  const bool volatile_ = b != 0.0;
  return Component{name,
                   alias,
                   abbreviation,
                   formula,
                   mw,
                   type,
                   false,
                   tb,
                   tc,
                   pc,
                   omega,
                   volatile_ ? a_mmhg - kLnMmhgPerKpa : 0.0,
                   b,
                   c,
                   cp_a * 1e3,
                   cp_b * 1e3,
                   cp_c * 1e3,
                   cp_d * 1e3,
                   vliq,
                   co2};
}

// Heating values on a mass basis, BTU/LB: higher, then lower. Rows without
// them hold 0 (nothing burns).
constexpr Component burns(Component c, double hhv, double lhv) {
  c.hhv = hhv;
  c.lhv = lhv;
  return c;
}

constexpr Component water(Component c) {
  c.water = true;
  return c;
}

// clang-format off
const Component kTable[] = {
  //  name       alias             abbreviation             formula   mw       type           tb      tc      pc      omega   ln mmHg A  B        C       cp a    cp b       cp c        cp d       vliq     kg CO2/kg
  burns(row("METHANE",  "C1",             "CH4",                   "CH4",    16.043,  kConventional, 111.66, 190.56, 4599.,  0.011,  15.2243, 897.84,  -7.16,  19.25,  5.213e-2,  1.197e-5,  -1.132e-8, 0.0380, 2.7432), 23875, 21495),
  burns(row("ETHANE",   "C2",             "C2H6",                  "C2H6",   30.070,  kConventional, 184.55, 305.32, 4872.,  0.099,  15.6637, 1511.42, -17.16, 5.409,  1.781e-1,  -6.938e-5, 8.713e-9,  0.0553, 2.9271), 22323, 20418),
  burns(row("PROPANE",  "C3",             "C3H8",                  "C3H8",   44.097,  kConventional, 231.02, 369.83, 4248.,  0.152,  15.7260, 1872.46, -25.16, -4.224, 3.063e-1,  -1.586e-4, 3.215e-8,  0.0759, 2.9940), 21669, 19937),
  burns(row("NBUTANE",  "NC4",            "NC4",                   "C4H10",  58.123,  kConventional, 272.66, 425.12, 3796.,  0.200,  15.6782, 2154.90, -34.42, 9.487,  3.313e-1,  -1.108e-4, -2.822e-9, 0.0965, 3.0287), 21321, 19678),
  burns(row("IBUTANE",  "IC4",            "IC4",                   "C4H10",  58.123,  kConventional, 261.34, 407.80, 3640.,  0.184,  15.5381, 2032.73, -33.15, -1.390, 3.847e-1,  -1.846e-4, 2.895e-8,  0.0979, 3.0287), 21271, 19628),
  burns(row("NPENTANE", "NC5",            "NC5",                   "C5H12",  72.150,  kConventional, 309.22, 469.70, 3370.,  0.252,  15.8333, 2477.07, -39.94, -3.626, 4.873e-1,  -2.580e-4, 5.305e-8,  0.1162, 3.0499), 21095, 19507),
  burns(row("NHEXANE",  "NC6",            "NC6",                   "C6H14",  86.177,  kConventional, 341.88, 507.60, 3025.,  0.300,  15.8366, 2697.55, -48.78, -4.413, 5.820e-1,  -3.119e-4, 6.494e-8,  0.1316, 3.0641), 20966, 19415),
  burns(row("BENZENE",  "C6H6",           "C6H6",                  "C6H6",   78.114,  kConventional, 353.24, 562.05, 4895.,  0.210,  15.9008, 2788.51, -52.36, -33.92, 4.739e-1,  -3.017e-4, 7.130e-8,  0.0894, 3.3804), 18184, 17451),
  burns(row("TOLUENE",  "C7H8",           "C7H8",                  "C7H8",   92.141,  kConventional, 383.79, 591.75, 4108.,  0.264,  16.0137, 3096.52, -53.67, -24.35, 5.125e-1,  -2.765e-4, 4.911e-8,  0.1069, 3.3434), 18501, 17601),
  water(
  row("WATER",    "H2O",            "H2O",                   "H2O",    18.015,  kConventional, 373.15, 647.10, 22064., 0.345,  18.3036, 3816.44, -46.13, 32.24,  1.924e-3,  1.055e-5,  -3.596e-9, 0.01807, 0.0)),
  row("N2",       "NITROGEN",       "N2",                    "N2",     28.014,  kConventional, 77.35,  126.20, 3398.,  0.037,  14.9542, 588.72,  -6.60,  31.15,  -1.357e-2, 2.680e-5,  -1.168e-8, 0.0348, 0.0),
  row("O2",       "OXYGEN",         "O2",                    "O2",     31.999,  kConventional, 90.17,  154.58, 5043.,  0.022,  15.4075, 734.55,  -6.45,  28.11,  -3.680e-6, 1.746e-5,  -1.065e-8, 0.0280, 0.0),
  row("CO2",      "CARBON-DIOXIDE", "CO2",                   "CO2",    44.010,  kConventional, 194.70, 304.21, 7383.,  0.224,  22.5898, 3103.39, -0.16,  19.80,  7.344e-2,  -5.602e-5, 1.715e-8,  0.0374, 1.0),
  burns(row("H2S",      "HYDROGEN-SULFIDE", "H2S",                 "H2S",    34.081,  kConventional, 212.84, 373.50, 8963.,  0.090,  16.1040, 1768.69, -26.06, 31.94,  1.436e-3,  2.432e-5,  -1.176e-8, 0.0343, 0.0), 7094, 6537),
  burns(row("H2",       "HYDROGEN",       "H2",                    "H2",     2.016,   kConventional, 20.39,  33.19,  1313.,  -0.216, 13.6333, 164.90,  3.19,   27.14,  9.274e-3,  -1.381e-5, 7.645e-9,  0.0285, 0.0), 61095, 51623),
  // An abbreviation longer than 16 characters: names built from it are cut.
  burns(row("OXYLENE",  "O-XYLENE",       "ORTHO-DIMETHYLBENZENE", "C8H10",  106.167, kConventional, 417.58, 630.30, 3732.,  0.310,  16.1156, 3395.57, -59.46, -15.85, 5.962e-1,  -3.443e-4, 7.528e-8,  0.1212, 3.3162), 18663, 17760),
  row("NACL",     "SALT",           "NACL",                  "NaCl",   58.443,  kNonVolatile,  1738.0, 0.0,    0.0,    0.0,    0.0,     0.0,     0.0,    50.50,  0.0,       0.0,       0.0,       0.0270, 0.0),
  row("SAND",     "SIO2",           "SIO2",                  "SiO2",   60.084,  kInertSolid,   0.0,    0.0,    0.0,    0.0,    0.0,     0.0,     0.0,    33.00,  3.900e-2,  0.0,       0.0,       0.02267, 0.0),
  row("HELIUM",   "HE",             "HE",                    "He",     4.003,   kNonCondensable, 4.22,  5.19,   227.,   -0.390, 0.0,     0.0,     0.0,    20.786, 0.0,       0.0,       0.0,       0.0320, 0.0),
  // Appended after the rows above so that their identifiers stay as they were.
  // Monatomic like helium: carried as a light gas without equilibrium of its own.
  row("ARGON",    "AR",             "AR",                    "AR",     39.948,  kNonCondensable, 87.30, 150.86, 4898., -0.002, 0.0,     0.0,     0.0,    20.786, 0.0,       0.0,       0.0,       0.0290, 0.0),
  burns(row("CO",       "CARBON-MONOXIDE", "CO",                   "CO",     28.010,  kConventional, 81.66,  132.92, 3499.,  0.048,  14.3686, 530.22,  -13.15, 30.87,  -1.285e-2, 2.789e-5,  -1.272e-8, 0.0351, 1.5712), 4347, 4347),
  burns(row("METHANOL", "CH3OH",          "CH3OH",                 "CH3OH",  32.042,  kConventional, 337.70, 512.60, 8097.,  0.565,  18.5875, 3626.55, -34.29, 21.15,  7.092e-2,  2.587e-5,  -2.852e-8, 0.0407, 1.3735), 9760, 8560),
  burns(row("AMMONIA",  "NH3",            "NH3",                   "NH3",    17.031,  kConventional, 239.72, 405.50, 11350., 0.250,  16.9481, 2132.50, -32.98, 27.31,  2.383e-2,  1.707e-5,  -1.185e-8, 0.0250, 0.0), 9690, 8000),
};
// clang-format on

constexpr int64_t kTableSize = static_cast<int64_t>(std::size(kTable));

// Names that find a row besides its name and alias (upper case).
constexpr std::pair<const char*, const char*> kFurtherNames[] = {{"CARBON DIOXIDE", "CO2"}};

// The rows: the fixed table, then the test rows added at run time.
std::vector<Component>& rows() {
  static std::vector<Component> r(std::begin(kTable), std::end(kTable));
  return r;
}

int64_t row_count() { return static_cast<int64_t>(rows().size()); }

// The simulation's list: table positions (from 0) of components 1, 2, ...
std::vector<int64_t>& active() {
  static std::vector<int64_t> list = [] {
    std::vector<int64_t> all(kTableSize);
    for (int64_t i = 0; i < kTableSize; ++i) all[i] = i;
    return all;
  }();
  return list;
}

// Lookups by name and by table position, kept beside the rows and the list
// so that loading n components costs about n steps, not n squared. Every
// change of either ends with publish_count(), which drops the index.
struct Index {
  bool valid = false;
  std::unordered_map<std::string, int64_t> by_name;  // upper-cased name or alias -> row
  std::vector<int64_t> id_of_row;                     // row -> id in the list, 0 when absent
};

Index& index() {
  static Index i;
  return i;
}

const Index& current_index() {
  Index& x = index();
  if (x.valid) return x;
  x.by_name.clear();
  const auto& r = rows();
  // In table order, so the first row that answers to a name keeps it.
  for (int64_t pos = 0; pos < static_cast<int64_t>(r.size()); ++pos) {
    x.by_name.try_emplace(kest::text::upper(r[pos].name), pos);
    x.by_name.try_emplace(kest::text::upper(r[pos].alias), pos);
  }
  // Further names beside the rows' own two.
  for (const auto& [name, of] : kFurtherNames)
    if (const auto it = x.by_name.find(of); it != x.by_name.end())
      x.by_name.try_emplace(name, it->second);
  x.id_of_row.assign(r.size(), 0);
  const auto& list = active();
  for (std::size_t k = 0; k < list.size(); ++k)
    if (x.id_of_row[static_cast<std::size_t>(list[k])] == 0)
      x.id_of_row[static_cast<std::size_t>(list[k])] = static_cast<int64_t>(k) + 1;
  x.valid = true;
  return x;
}

// Each row's abbreviation blank-padded to the 32 characters callers mostly
// ask for, with the text it was made from: a stream's names ask for every
// component of every stream, so the padding is done once per row and then
// copied whole. Made again when the row's abbreviation is no longer that
// text, and dropped whenever the rows change.
constexpr std::size_t kAbbrField = 32;
struct PaddedAbbreviation {
  const char* from = nullptr;
  char text[kAbbrField];
};

std::vector<PaddedAbbreviation>& padded_abbreviations() {
  static std::vector<PaddedAbbreviation> p;
  return p;
}

// The padded abbreviations, one place for each row.
std::span<PaddedAbbreviation> padded_rows() {
  auto& all = padded_abbreviations();
  all.resize(rows().size());
  return all;
}

// A row's abbreviation as padded, made again when it has changed.
inline const char* padded_text(PaddedAbbreviation& p, const char* abbreviation) {
  if (p.from != abbreviation || abbreviation == nullptr) [[unlikely]] {
    kest::text::put(p.text, kAbbrField, abbreviation != nullptr ? abbreviation : "");
    p.from = abbreviation;
  }
  return p.text;
}

void publish_count() {
  SARQ_CMPNAME[1] = static_cast<int64_t>(active().size());
  index().valid = false;
  padded_abbreviations().clear();
  publish_critprop();
  publish_offsets();
}

}  // namespace

void add_test_rows(std::span<const Component> added) {
  for (const Component& c : added) {
    active().push_back(row_count());
    rows().push_back(c);
  }
  publish_count();
}

void drop_test_rows() {
  std::erase_if(active(), [](int64_t pos) { return pos >= kTableSize; });
  rows().resize(static_cast<size_t>(kTableSize));
  publish_count();
}

double Component::vapour_pressure(double t) const {
  if (!has_vapour_pressure() || t + vp_c <= 0.0) return 0.0;
  return std::exp(vp_a - vp_b / (t + vp_c));
}

double Component::heat_capacity(double t) const {
  return cp_a + t * (cp_b + t * (cp_c + t * cp_d));
}

std::span<const Component> table() { return rows(); }

const Component* find(std::string_view name) {
  const std::string_view key = kest::text::trim(name.substr(0, name.find('\0')));
  if (key.empty()) return nullptr;
  const Index& x = current_index();
  const auto it = x.by_name.find(kest::text::upper(key));
  return it == x.by_name.end() ? nullptr : &rows()[static_cast<std::size_t>(it->second)];
}

int64_t count() { return static_cast<int64_t>(active().size()); }

const Component* by_id(int64_t id) {
  if (id < 1 || id > count()) return nullptr;
  return &rows()[static_cast<size_t>(active()[id - 1])];
}

int64_t id_of(std::string_view name) {
  const Component* c = find(name);
  if (c == nullptr) return 0;
  const int64_t pos = c - rows().data();
  return current_index().id_of_row[static_cast<std::size_t>(pos)];
}

int64_t water_id() {
  for (int64_t id = 1; id <= count(); ++id)
    if (by_id(id)->water) return id;
  return 0;
}

}  // namespace kesthost::comp

extern "C" {
KESTHOST_API int64_t SARQ_CMPNAME[2] = {0, kesthost::comp::kTableSize};
}

KESTHOST_C void SARQ_COMPABBR(const int64_t& count, const int64_t* ids, char* texts,
                              int64_t& status, int64_t texts_len) {
  // The list and the rows looked up once, and held in locals: a stream's
  // names ask for every component of every substream, and each text written
  // could otherwise stand for any word the loop reads.
  const auto& list = kesthost::comp::active();
  const auto& rows = kesthost::comp::rows();
  const int64_t* const positions = list.data();
  const auto* const row = rows.data();
  const auto n = static_cast<int64_t>(list.size());
  const int64_t asked = count;
  const bool whole = texts_len == kesthost::comp::kAbbrField;
  const auto padded = whole && asked > 0 ? kesthost::comp::padded_rows()
                                         : std::span<kesthost::comp::PaddedAbbreviation>();
  kesthost::comp::PaddedAbbreviation* const pad = padded.data();
  int64_t unknown = 0;
  for (int64_t i = 0; i < asked; ++i) {
    const int64_t id = ids ? ids[i] : 0;
    const bool known = id >= 1 && id <= n;
    // An unknown identifier is counted; the word is never written otherwise,
    // since callers hand their own error count here.
    if (!known) ++unknown;
    if (texts == nullptr || texts_len <= 0) continue;
    char* field = texts + i * texts_len;
    const auto pos = known ? static_cast<std::size_t>(positions[id - 1]) : 0;
    const char* a = known ? row[pos].abbreviation : nullptr;
    if (known && whole)
      std::memcpy(field, kesthost::comp::padded_text(pad[pos], a), kesthost::comp::kAbbrField);
    else
      kest::text::put(field, texts_len, a != nullptr ? a : "");
  }
  if (unknown != 0) status += unknown;
}

KESTHOST_C int64_t SARQ_COMP_TYPE(const int64_t& id) {
  const kesthost::comp::Component* c = kesthost::comp::by_id(id);
  return c ? c->type : 0;
}

namespace kesthost {

bool components_use(const std::vector<std::string>& names) {
  std::vector<int64_t> list;
  for (const std::string& name : names) {
    const comp::Component* c = comp::find(name);
    if (c == nullptr) return false;
    const int64_t pos = c - comp::table().data();
    if (std::find(list.begin(), list.end(), pos) != list.end()) return false;
    list.push_back(pos);
  }
  comp::active() = std::move(list);
  comp::publish_count();
  return true;
}

void components_use_all() {
  auto& list = comp::active();
  list.resize(static_cast<size_t>(comp::row_count()));
  for (int64_t i = 0; i < comp::row_count(); ++i) list[i] = i;
  comp::publish_count();
}

}  // namespace kesthost
