// Generated pseudo-components: test rows of the component table, so that
// blocks with many components (up to a hundred and more) can be built and
// timed against the reference host.
#include <cmath>
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "components.h"
#include "host/kesthost_test.h"

namespace kesthost {
namespace {

// The texts the rows point at; they live until the rows are dropped.
std::deque<std::string>& texts() {
  static std::deque<std::string> t;
  return t;
}
int64_t g_added = 0;

const char* keep(std::string s) { return texts().emplace_back(std::move(s)).c_str(); }

// A paraffinic cut of (fractional) carbon number cn. Boiling and critical
// temperatures follow the n-alkane series' asymptotic fits, the other
// constants smooth fits to the same series (pentane to triacontane), so that
// every row is a plausible neighbour of the table's light hydrocarbons.
comp::Component cut(double cn, const char* name, const char* abbreviation, const char* formula) {
  const double cn23 = std::cbrt(cn * cn);
  comp::Component c{};
  c.name = name;
  c.alias = abbreviation;
  c.abbreviation = abbreviation;
  c.formula = formula;
  c.mw = 14.027 * cn + 2.016;
  c.type = comp::kConventional;
  c.water = false;
  c.tb = 1071.28 - std::exp(6.97596 - 0.116307 * cn23);
  c.tc = 959.98 - std::exp(6.81536 - 0.211145 * cn23);
  c.pc = 9985.0 * std::pow(cn, -0.675);
  c.omega = 0.0433 * cn + 0.03;
  // Clausius-Clapeyron through the normal boiling point, with Kistiakowsky's
  // heat of vaporisation: ln P = ln 101.325 + B / tb - B / T.
  c.vp_b = c.tb * (4.4 + std::log(c.tb));
  c.vp_a = std::log(101.325) + c.vp_b / c.tb;
  c.vp_c = 0.0;
  // Ideal-gas heat capacity: pentane's plus one CH2 group per extra carbon,
  // J/(mol K) scaled to J/(kmol K).
  const double extra = cn - 5.0;
  c.cp_a = (-3.626 - 0.787 * extra) * 1e3;
  c.cp_b = (0.4873 + 0.0947 * extra) * 1e3;
  c.cp_c = (-2.580e-4 - 5.39e-5 * extra) * 1e3;
  c.cp_d = (5.305e-8 + 1.189e-8 * extra) * 1e3;
  // Liquid density from 630 kg/m3 (C5) towards 850 kg/m3 (heavy cuts).
  c.vliq = c.mw / (850.0 - 1100.0 / cn);
  c.co2 = 44.0095 * cn / c.mw;
  return c;
}

}  // namespace

std::vector<std::string> components_add_pseudo(int64_t n) {
  std::vector<std::string> names;
  std::vector<comp::Component> rows;
  for (int64_t i = 0; i < n; ++i) {
    const int64_t k = ++g_added;
    char number[24], formula[48];
    std::snprintf(number, sizeof number, "%03lld", static_cast<long long>(k));
    const double cn = 5.0 + 0.25 * static_cast<double>(k - 1);
    std::snprintf(formula, sizeof formula, "C%gH%g", cn, 2.0 * cn + 2.0);
    const char* name = keep(std::string("PSEUDO") + number);
    rows.push_back(cut(cn, name, keep(std::string("PC") + number), keep(formula)));
    names.emplace_back(name);
  }
  comp::add_test_rows(rows);
  return names;
}

std::vector<int64_t> components_add_twins() {
  comp::Component a = cut(6.0, "TWINA", "TWINCOMPONENT-A", "C6H14");
  comp::Component b = cut(7.0, "TWINB", "TWINCOMPONENT-B", "C7H16");
  const comp::Component rows[] = {a, b};
  comp::add_test_rows(rows);
  return {comp::id_of("TWINA"), comp::id_of("TWINB")};
}

bool components_add_copy(const std::string& of, const std::string& name,
                         const std::string& abbreviation) {
  const comp::Component* source = comp::find(of);
  if (source == nullptr || comp::find(name) != nullptr) return false;
  comp::Component c = *source;
  c.name = c.alias = keep(name);
  c.abbreviation = keep(abbreviation);
  comp::add_test_rows(std::span<const comp::Component>(&c, 1));
  return true;
}

void components_remove_pseudo() {
  comp::drop_test_rows();
  texts().clear();
  g_added = 0;
}

}  // namespace kesthost
