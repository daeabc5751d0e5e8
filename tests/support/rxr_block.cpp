#include "support/rxr_block.h"

#include <algorithm>
#include <vector>

#include "models/reactor/rxr.h"

namespace kesttest::rxr {

int64_t create_block(const std::string& path, const std::string& block_name) {
  // The buffer holds the whole path; the entry reads its first 32.
  std::vector<char> p(std::max<size_t>(path.size(), 32), ' '), n(32, ' ');
  std::copy(path.begin(), path.end(), p.begin());
  std::copy_n(block_name.begin(), std::min<size_t>(block_name.size(), 32), n.begin());
  int64_t block = 0, four = 4;
  nuv_rxr_create_cfg(p.data(), n.data(), four, block, static_cast<int64_t>(p.size()), 32);
  return block;
}

}  // namespace kesttest::rxr
