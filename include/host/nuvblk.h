// Host block library: the base block class NUVBlock, block-record allocation
// and release, block ids, matrix-list inquiries, pattern set-up, type tests.
#pragma once
#include <cstdint>

#include "host/hostapi.h"
#include "host/zelkcore.h"

// ---- block records -----------------------------------------------------------

// A block's method table: NUV_METHOD_SLOTS code addresses, which the host's
// block class calls by slot number. Each entry has the signature its slot
// defines; the table stores them all as one plain code-pointer type.
typedef void (*nuv_method_t)(void);
constexpr int NUV_METHOD_SLOTS = 32;

// A zeroed block record of `words` integer words (at least 22: words 0-21 are
// the host's) in the integer store; its block index b is such that word k is
// ib0[b + k]. Word 17 points to a new method table holding the host's
// defaults, word 21 holds the host's token. 0 when no record can be made.
KESTHOST_C int64_t nuvblk_base_create(int words);
// Releases the method table and the record of block b (block 0 is ignored).
// Nothing else the record names is released.
KESTHOST_C void nuvblk_base_destroy(int64_t block);
// The host's default variable and equation registration (method slot 19).
KESTHOST_C void nuvblk_base_typical_register(int64_t block, int64_t* error);
// Whether the block is of the named host type: 1 for "NUVBLK", else 0.
KESTHOST_C int nuvblk_base_isof_type(int64_t block, const char* name);

// ---- block class -------------------------------------------------------------

// The host block object wrapped around a block index. It owns the block: on
// destruction it calls the destroy entry (slot 8) of the block's method table.
class KESTHOST_API NUVBlock : public virtual ORVEOBlock {
 public:
  explicit NUVBlock(int64_t block);
  ~NUVBlock() override;
  NUVBlock(const NUVBlock&) = delete;
  NUVBlock& operator=(const NUVBlock&) = delete;

  int64_t BlockIndex() const { return block_; }

 protected:
  int64_t block_;
};

// ---- block ids and inquiries -------------------------------------------------

// Records the block's derivative type (1 or 2) with the host block.
KESTHOST_C void NUVBLK_SET_DERIV_TYPE_F(const int64_t& block, const int64_t& type);


// ---- matrix lists and pattern --------------------------------------------------
