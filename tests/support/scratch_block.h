// A block record made directly in the typed store, with every per-variable
// array allocated from its counts, for tests of the common routines that do
// not need the host's block library.
#pragma once
#include <cstdint>
#include <string>

namespace kesttest {

class ScratchBlock {
 public:
  ScratchBlock(int64_t nvar, int64_t neq, int64_t nnz, int64_t words = 100);
  ~ScratchBlock();
  ScratchBlock(const ScratchBlock&) = delete;
  ScratchBlock& operator=(const ScratchBlock&) = delete;

  int64_t index() const { return block_; }
  int64_t& word(int k) const;
  // Gives the block a 100-word option record with the given word 6.
  void give_options(int64_t word6 = 1);

 private:
  int64_t block_ = 0;
};

// The lines of a text, without their line ends.
std::string line(const std::string& text, int n);  // line n from 1

}  // namespace kesttest
