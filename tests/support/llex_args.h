// The liquid-liquid extractor's configuration check as host code calls it:
// a short description of the extractor becomes the host's integer and real
// data, every list and table of the check's arguments lies between sentinel
// words, and a checked configuration becomes the column's creation
// arguments. Free of the test framework (the benchmark and the fuzz target
// use it too).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "host/kesthost_column.h"

namespace kesttest {

// A caller's array with kGuard sentinel words on both sides.
template <class T>
class Guarded {
 public:
  static constexpr std::size_t kGuard = 4;
  explicit Guarded(std::size_t n = 0, T fill = T{}) { resize(n, fill); }
  void resize(std::size_t n, T fill = T{}) {
    storage_.assign(n + 2 * kGuard, sentinel());
    for (std::size_t i = 0; i < n; ++i) storage_[kGuard + i] = fill;
    n_ = n;
  }
  T* data() { return storage_.data() + kGuard; }
  const T* data() const { return storage_.data() + kGuard; }
  T& operator[](std::size_t i) { return storage_[kGuard + i]; }
  const T& operator[](std::size_t i) const { return storage_[kGuard + i]; }
  std::size_t size() const { return n_; }
  std::vector<T> values() const {
    return std::vector<T>(storage_.begin() + kGuard, storage_.begin() + kGuard + n_);
  }
  bool intact() const {
    for (std::size_t i = 0; i < kGuard; ++i)
      if (!(storage_[i] == sentinel()) || !(storage_[kGuard + n_ + i] == sentinel())) return false;
    return true;
  }
  static T sentinel() {
    if constexpr (sizeof(T) == 1) return static_cast<T>('#');
    else return static_cast<T>(-777777);
  }

 private:
  std::vector<T> storage_;
  std::size_t n_ = 0;
};

// The extractor as the host describes it.
struct ExtractorDesc {
  int64_t stages = 6;
  std::vector<int64_t> comp_ids = {1, 2, 3};
  std::vector<int64_t> feed_section;  // material feeds first, then heat feeds
  int64_t material_feeds = 0;
  struct Product {
    int64_t tray, phase;
    double value;
  };
  std::vector<Product> products;
  struct Heater {
    int64_t tray;
    double duty;
  };
  std::vector<Heater> heaters;
  struct Temperature {
    int64_t tray;
    double value;
  };
  std::vector<Temperature> temperatures;
  std::vector<int64_t> pressures;
  int64_t all_trays = 0;  // integer data word 1
  int64_t tray_limit = 200;
  // Capacities; -1 takes a fitting one (the stage count plus room).
  int64_t feed_cap = -1, vap_cap = -1, liq_cap = -1, heater_cap = -1, pressure_cap = -1,
          spec_cap = -1;
  int64_t water_cap = 1, cooler_cap = 1, pa_cap = 1, ss_cap = 1, murphree_cap = 1,
          thermal_cap = 1;
};

// The 94 arguments (and three lengths) of LLEXCFG.
struct LlexArgs {
  std::vector<char> model;
  std::vector<int64_t> idata;
  std::vector<double> rdata;
  int64_t material_feeds = 0, a5 = 0, nc = 0;
  std::vector<int64_t> comp_ids;
  int64_t a8 = 0;
  Guarded<int64_t> thermo{75};
  int64_t phase = 7, water = 7, prop_a = 7, prop_b = 7, prop_c = 7, reversal = 7, stages = 0,
          a17 = 7;
  Guarded<int64_t> feed_trays, feeds;
  int64_t feed_count = 7, feed_cap = 0;
  Guarded<int64_t> vap_trays, vap_draws;
  int64_t vap_count = 7, vap_cap = 0;
  Guarded<int64_t> liq_trays, liq_draws;
  int64_t liq_count = 7, liq_cap = 0;
  Guarded<int64_t> first_water, water_draws;
  int64_t water_count = 7, water_cap = 0;
  Guarded<int64_t> heaters;
  int64_t heater_count = 7, heater_cap = 0;
  Guarded<int64_t> coolers;
  int64_t cooler_count = 7, cooler_cap = 0;
  Guarded<int64_t> pressures;
  int64_t pressure_count = 7, pressure_cap = 0;
  Guarded<int64_t> first_pa, pumparounds;
  Guarded<char> pa_names;
  int64_t pa_count = 7, pa_cap = 0;
  Guarded<int64_t> setting_b, strippers;
  Guarded<char> ss_names;
  int64_t ss_count = 7, ss_cap = 0;
  Guarded<int64_t> murphree;
  int64_t murphree_count = 7, murphree_cap = 0;
  Guarded<int64_t> vap_thermal, liq_thermal;
  int64_t vap_thermal_count = 7, liq_thermal_count = 7, thermal_cap = 0;
  int64_t a61 = 7, nvar = -1, neqn = -1, nnz = -1;
  double mass_factor = -1.0, duty_factor = -1.0, vol_factor_a = -1.0, vol_factor_b = -1.0;
  int64_t mass_unit = -1, vol_flag = 7, second_unit = 7, third_unit = 7, a73 = 7, a74 = 7;
  int64_t spec_count = 7, spec_cap = 0;
  Guarded<double> spec_reals;
  Guarded<int64_t> spec_ints;
  Guarded<int64_t> feed_copy;
  int64_t feed_copy_count = 7, tray_limit = 0, duty_count = 7;
  Guarded<double> duties;
  Guarded<int64_t> duty_stages;
  int64_t a85 = 7, a86 = 7, a87 = 7, a88 = 7, setup = 0, a90 = 0, a91 = 7;
  int64_t std_unit = 0, err_unit = 0, errors = -1;
  static constexpr int64_t kNameWidth = 8;

  // Every caller list's sentinels untouched.
  bool intact() const;

  // The check's data for an extractor decoded from arbitrary bytes (for
  // fuzzing through the host-code route): the worked extractor of 0-8 trays
  // (extractor_example) with a component count (0 and 1 included), feeds,
  // products on either liquid, heaters, temperatures and pressures added on
  // trays on and off the column (the missing mark included), a draw taken
  // away, the material feed count, the all-trays word, the tray limit and
  // capacities that fit or fall short.
  static LlexArgs from_bytes(const unsigned char* data, std::size_t size);
};

// The data of `d` with the capacities it asks for; the message units are
// the host's "std" and "err".
LlexArgs llex_make(const ExtractorDesc& d);
void llex_run(LlexArgs& a);

// The column's creation arguments from a checked configuration (error count
// 0): the prepared lists and tables, the sizing results, the unit codes,
// fixing mode 2 (the host chooses the fixed variables). The
// efficiency segment lists, which the check leaves at zero, are closed off
// (one segment switched off), as the column's creation needs them closed.
kesthost::ColumnArgs llex_column_args(const LlexArgs& a);

// The extractor's data of the end-to-end run: 3 components, 6 trays, feeds
// on trays 1 and 6, a liquid2 draw on tray 1, a liquid1 draw on tray 6,
// temperatures on trays 2 and 5 (a heater on every tray).
ExtractorDesc extractor_example(int64_t stages = 6);

}  // namespace kesttest
