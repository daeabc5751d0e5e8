/*
 * Reads a block's variable names once, from the count word and the fixed-width name array of its
 * record, and reaches values by name in a vector the caller owns. A test takes snapshot before a
 * routine and changed after it to see which named values moved; naming_faults reports positions
 * with no name or with a shared name.
 */
#include "support/block_vars.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "kesttext/fixed_text.h"
#include "kestlink/record.h"

namespace kesttest {

namespace rec = kest::rec;

BlockVars::BlockVars(int64_t block, double* values) : values_(values) {
  const int64_t n = rec::word(block, rec::kNumVars);
  const char* names = rec::carray(block, rec::kVarNames);
  for (int64_t k = 1; k <= n; ++k) {
    std::string s = kest::text::str(names + rec::kNameWidth * (k - 1), rec::kNameWidth);
    // An all-blank name trims to empty and gets "#k" instead, so every position has some name.
    names_.push_back(s.empty() ? "#" + std::to_string(k) : s);
  }
}

int64_t BlockVars::pos(std::string_view name) const {
  for (std::size_t i = 0; i < names_.size(); ++i)
    if (names_[i] == name) return static_cast<int64_t>(i) + 1;
  return 0;
}

double& BlockVars::operator[](std::string_view name) {
  const int64_t k = pos(name);
  if (k == 0) {
    // ADD_FAILURE marks the test failed but lets it go on; writes through the result then land in
    // scratch_, not in the caller's vector.
    ADD_FAILURE() << "no variable named \"" << name << "\"";
    return scratch_;
  }
  return values_[k - 1];
}

std::vector<double> BlockVars::snapshot() const {
  return std::vector<double>(values_, values_ + names_.size());
}

std::vector<std::string> BlockVars::changed(const std::vector<double>& before) const {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < names_.size(); ++i)
    if (i >= before.size() || std::memcmp(&values_[i], &before[i], sizeof(double)) != 0)
      out.push_back(names_[i]);
  return out;
}

std::vector<std::string> naming_faults(const BlockVars& v) {
  std::vector<std::string> out;
  std::map<std::string, std::vector<int64_t>> at;
  for (int64_t k = 1; k <= v.count(); ++k) {
    // A name equal to "#k" at position k is counted as unnamed; named positions are grouped by
    // name, so duplicates come out in the map's sorted name order.
    if (v.name(k) == "#" + std::to_string(k))
      out.push_back("variable " + std::to_string(k) + " unnamed");
    else
      at[v.name(k)].push_back(k);
  }
  for (const auto& [name, positions] : at) {
    if (positions.size() < 2) continue;
    std::string where;
    for (int64_t k : positions) where += " " + std::to_string(k);
    out.push_back("\"" + name + "\" at" + where);
  }
  return out;
}

}  // namespace kesttest
