// Blocks created by host code from arguments decoded from arbitrary bytes,
// with what a host hands such a creation: a substream set where the
// arguments ask for more than one substream, a zone record, the utility and
// hierarchy data the creation inquires. Shared by the creation fuzz target
// and the decoders' test; free of the test framework.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kesttest {

// The families host code creates from decoded bytes, by their fuzz names
// (the block types "host:<family>").
const std::vector<std::string>& host_code_families();

// One creation and what the host keeps for it until the block is gone.
class HostCodeBlock {
 public:
  // Decodes `data` for `family` and creates the block; `stream_class` is
  // the class of the substream sets handed to blocks of more than one
  // substream. Aborts on a family it does not know, and when a check writes
  // outside the caller's lists.
  HostCodeBlock(const std::string& family, const unsigned char* data, std::size_t size,
                int64_t stream_class);
  HostCodeBlock(const HostCodeBlock&) = delete;
  HostCodeBlock& operator=(const HostCodeBlock&) = delete;
  // Destroys the block (when there is one) and releases what the caller
  // keeps: substream sets the family leaves to its caller, the host's
  // utility and hierarchy data.
  ~HostCodeBlock();
  int64_t block() const { return block_; }

 private:
  int64_t set(int64_t nsub, int64_t kind = 0);
  // Decoded arguments handed one substream set of their own count (subset
  // for nsub), made into the block.
  template <class Args>
  int64_t with_set(const unsigned char* data, std::size_t size);
  int64_t block_ = 0;
  int64_t stream_class_;
  std::vector<int64_t> caller_sets_;
  bool utility_ = false, hier_names_ = false;
};

}  // namespace kesttest
