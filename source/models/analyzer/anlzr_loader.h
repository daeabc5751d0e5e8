// The analyzer's configuration loader: reads <model>.CFG into a Config,
// sizing the cut-point, SUM and RATIO lists between the passes, and owns
// every list it allocates in the host's typed store until it is released
// (or the loader goes away).
#pragma once
#include <cstdint>
#include <vector>

#include "models/analyzer/anlzr_config.h"

namespace kest::anlzr {

class Loader {
 public:
  Loader();
  ~Loader();
  Loader(const Loader&) = delete;
  Loader& operator=(const Loader&) = delete;

  // Reads the file: sizing reads, then the value read. False when anything
  // failed (the configuration's error count is then above 0; an allocation
  // the store refused counts one error and no read runs on the lists).
  bool load(const char* directory, const char* model, int64_t std_unit, int64_t err_unit);

  const Config& config() const { return c_; }
  Config& config() { return c_; }
  // The cut-point capacity of each sizing read, in order.
  const std::vector<int64_t>& sizing_caps() const { return caps_; }

  // Releases every list (the configuration's pointers are cleared).
  void release();

 private:
  enum class Kind { Int, Real, Char };
  struct Item {
    int64_t offset;
    Kind kind;
  };
  // A fresh zeroed (blank) list of n elements; null when the store refused.
  int64_t* ints(int64_t n);
  double* reals(int64_t n);
  char* chars(int64_t n);
  void free_items(std::size_t from);
  bool allocate_fixed();
  bool allocate_cuts(int64_t cap);
  void read(int64_t pass);

  Config c_;
  std::vector<Item> items_;
  std::vector<int64_t> caps_;
  bool refused_ = false;
  // Placeholders for the SUM and RATIO lists of the sizing reads.
  int64_t dummy_int_ = 0;
  char dummy_text_[kGroupNameWidth];
};

}  // namespace kest::anlzr
