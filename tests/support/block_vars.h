// A created block's variables by name: positions from the block's own name
// list (record word 45), values from a value vector of the caller's (the host
// list's values, or the record's initial values). Used to check that a routine
// wrote a value at the variable of a given name and left everything else.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kesttest {

class BlockVars {
 public:
  // values: variable k of the block at values[k - 1]. The names are read
  // now: take them before the block is placed in a flowsheet, whose
  // registration turns them into the host's form.
  BlockVars(int64_t block, double* values);
  // The same names over another value vector.
  BlockVars over(double* values) const {
    BlockVars v(*this);
    v.values_ = values;
    return v;
  }

  int64_t count() const { return static_cast<int64_t>(names_.size()); }
  // The name of variable k (1-based), trailing blanks trimmed; an unnamed
  // variable is "#<k>".
  const std::string& name(int64_t k) const { return names_[static_cast<std::size_t>(k - 1)]; }
  // The position of the first variable of that name; 0 when there is none.
  int64_t pos(std::string_view name) const;
  bool has(std::string_view name) const { return pos(name) != 0; }
  // The value of a named variable; an unknown name fails the test and gives a
  // scratch value.
  double& operator[](std::string_view name);
  double* data() const { return values_; }

  std::vector<double> snapshot() const;
  // Names of the variables whose value is not (bitwise) the one in `before`.
  std::vector<std::string> changed(const std::vector<double>& before) const;

 private:
  std::vector<std::string> names_;
  double* values_;
  double scratch_ = 0.0;
};

// Where a block's variable names fail to give each position exactly one
// name: the positions left unnamed, then every name that two positions carry.
// Empty when each of the block's variables has a name of its own, as when no
// two sections of its layout share a position.
std::vector<std::string> naming_faults(const BlockVars& v);

}  // namespace kesttest
