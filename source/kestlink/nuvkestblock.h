// The library's own block class: a host block object made directly from a
// type keyword, a model name and a directory. Everything but its construction
// is NUVBlock's.
#pragma once
#include "host/nuvblk.h"
#include "kestlink/export.h"

class KEST_API NUVKESTBlock : public NUVBlock {
 public:
  // Creates the block (KESTBLK_Create) and records this object as the owner
  // of its variables and equations. The type keyword is lower-cased in place;
  // dir may be null. A failed create leaves the object holding no block.
  NUVKESTBlock(char* type, char* model, char* dir);
};
