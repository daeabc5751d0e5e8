// Host block library: the base block class NUVBlock, block-record allocation
// and release, block ids, matrix-list inquiries, pattern set-up, type tests.
#pragma once
#include "host/hostapi.h"

// ---- block records -----------------------------------------------------------

// ---- block class -------------------------------------------------------------

// ---- block ids and inquiries -------------------------------------------------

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
