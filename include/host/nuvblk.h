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

// The slots the host calls, and the signature each entry has:
enum NuvMethodSlot : int {
  NUV_SLOT_DIM = 0,         // (block, int* variables, int* equations, int* non-zeroes, int64_t* error)
  NUV_SLOT_INI = 1,         // (block, int64_t* error): register variables and equations
  NUV_SLOT_RES = 3,         // (block, int64_t* error)
  NUV_SLOT_JAC = 4,         // (block, int64_t* error)
  NUV_SLOT_PRESOLVE = 5,    // (block, int64_t* error)
  NUV_SLOT_DESTROY = 8,     // (block)
  NUV_SLOT_INITIALIZE = 15, // (block, int64_t* error)
  NUV_SLOT_REPORT = 18,     // (block, int64_t* error)
  NUV_SLOT_REGISTER = 19,   // (block, int64_t* error)
  NUV_SLOT_PATTERN = 26,    // (block, NuvJac* jacobian, int64_t* error)
  NUV_SLOT_ISOFTYPE = 29,   // int (block, const char* name)
};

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

struct NuvJac;

// The host block object wrapped around a block index. It owns the block: on
// destruction it calls the destroy entry (slot 8) of the block's method table.
// Copies share the block, which goes with the last of them. Word 20 of the
// record names the object made from the index. Its operations call the slots
// of the block's method table; without a table they do nothing. Only the part
// of the framework's block interface that the reference host serves is
// declared here (and in ORVEOBlock).
class KESTHOST_API NUVBlock : public virtual ORVEOBlock {
 public:
  // An object holding no block (index 0).
  NUVBlock();
  explicit NUVBlock(int64_t block);
  NUVBlock(const NUVBlock& other);
  NUVBlock& operator=(const NUVBlock& other);
  ~NUVBlock() override;

  void Dim(int* nvars, int* neqns, int* nnz, int64_t* error);  // slot 0
  void Ini(int64_t* error);                                    // slot 1
  void Res(int64_t* error);                                    // slot 3
  void Jac(int64_t* error);                                    // slot 4
  void PreSolve(int64_t* error);                               // slot 5
  // Slot 8; the object owns no block afterwards.
  void Destroy();
  void Init(int64_t* error);                                   // slot 15
  void Report(int64_t* error);                                 // slot 18
  void Pattern(NuvJac* jacobian, int64_t* error);              // slot 26
  int IsOfType(const char* name);                              // slot 29

  int64_t BlockIndex() const { return block_; }

 protected:
  // For derived classes that make their block after construction: the object
  // gives up the block it holds and holds this one. Word 20 is left alone.
  void SetBlockIndex(int64_t block);

  int64_t block_;
};

// ---- block ids and inquiries -------------------------------------------------

// Records the block's derivative type (1 or 2) with the host block.
KESTHOST_C void NUVBLK_SET_DERIV_TYPE_F(const int64_t& block, const int64_t& type);

// The block's id as nuvblk_blkid gives it, blank-padded or cut to id_len
// (all blanks for a block without an id).
KESTHOST_C void NUVBLK_ID(const int64_t& block, char* id, int64_t id_len);

// The block's id in its flowsheet (set at placement, "B<n>" by default); null
// for a block in no flowsheet or one whose id was set to none.
KESTHOST_C const char* nuvblk_blkid(int64_t block);
// Host index of the block's first variable / first equation (words 0 and 2).
KESTHOST_C int64_t nuvblk_inq_vstart(int64_t block);
KESTHOST_C int64_t nuvblk_inq_estart(int64_t block);

// ---- matrix lists and pattern --------------------------------------------------

struct NuvVarList;
struct NuvEqnList;
struct NuvJac;

// The lists of the matrix that holds the block; each null when absent. Any
// of the three out-pointers may be null.
KESTHOST_C void blk_inq_matrix(int64_t block, NuvVarList** variables, NuvEqnList** equations,
                               NuvJac** jacobian);
KESTHOST_C NuvVarList* blk_inq_matrix_varlst(int64_t block);
// Prepares the block's part of the Jacobian pattern from its first non-zero.
KESTHOST_C void nuvblk_pat_ini(int64_t block, int64_t first_nz, int64_t* error);
