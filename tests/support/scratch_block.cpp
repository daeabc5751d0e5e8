/*
 * Builds a block record in the typed store and tears it down. The constructor writes the counts
 * into words 23 to 25, lets nuv_alloc_block_arrays make the arrays, then adds word 35 and remakes
 * the non-zero lists. The destructor frees each array word with the routine for its kind before
 * freeing the record.
 */
#include "support/scratch_block.h"

#include <stdexcept>

#include "host/nuvmalloc.h"
#include "host/quodms.h"
#include "models/common/common.h"

namespace kesttest {

ScratchBlock::ScratchBlock(int64_t nvar, int64_t neq, int64_t nnz, int64_t words) {
  block_ = NUV_IMALLOC(words);
  if (block_ == 0) throw std::runtime_error("no store for a scratch block");
  // The counts are written before nuv_alloc_block_arrays, which makes the block's arrays from
  // them.
  word(23) = nvar;
  word(24) = neq;
  word(25) = nnz;
  int64_t errors = 0;
  nuv_alloc_block_arrays(block_, errors);
  word(35) = NUV_DMALLOC(nvar);
  // The non-zero lists carry a spare element, as a base-created record's do.
  for (int k : {36, 37}) {
    NUV_IFREE(word(k));
    word(k) = NUV_IMALLOC(nnz + 1);
  }
  if (errors != 0 || word(35) == 0) throw std::runtime_error("scratch block arrays");
}

ScratchBlock::~ScratchBlock() {
  for (int k : {27, 29, 31, 33, 35, 43}) NUV_DFREE(word(k));
  for (int k : {36, 37, 38, 40, 42, 50, 53, 56, 57, 58}) NUV_IFREE(word(k));
  for (int k : {44, 45, 46, 47, 48, 49, 51, 52}) NUV_CFREE(word(k));
  NUV_IFREE(block_);
}

int64_t& ScratchBlock::word(int k) const { return ib0[block_ + k]; }

void ScratchBlock::give_options(int64_t word6) {
  const int64_t n = 100, zero = 0;
  word(53) = NUV_IMALLOC_AND_INIT(n, zero);
  ib0[word(53) + 5] = word6;
}

// n of 1 or less gives the first line. For "a\nb" with n = 3, the second search finds no line end,
// so the result is "<no line>".
std::string line(const std::string& text, int n) {
  size_t start = 0;
  for (int i = 1; i < n; ++i) {
    start = text.find('\n', start);
    if (start == std::string::npos) return "<no line>";
    ++start;
  }
  const size_t end = text.find('\n', start);
  return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

}  // namespace kesttest
