#include "support/block_vars.h"

#include <gtest/gtest.h>

#include <cstring>

#include "kesttext/fixed_text.h"
#include "kestlink/record.h"

namespace kesttest {

namespace rec = kest::rec;

BlockVars::BlockVars(int64_t block, double* values) : values_(values) {
  const int64_t n = rec::word(block, rec::kNumVars);
  const char* names = rec::carray(block, rec::kVarNames);
  for (int64_t k = 1; k <= n; ++k) {
    std::string s = kest::text::str(names + rec::kNameWidth * (k - 1), rec::kNameWidth);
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

}  // namespace kesttest
