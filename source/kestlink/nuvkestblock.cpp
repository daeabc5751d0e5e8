#include "kestlink/nuvkestblock.h"

#include "kestlink/kestblk.h"
#include "kestlink/record.h"

NUVKESTBlock::NUVKESTBlock(char* type, char* model, char* dir) : NUVBlock() {
  SetBlockIndex(KESTBLK_Create(type, model, dir));
  // Through the virtual base the owner's address differs from this.
  if (block_ != 0) kest::rec::set_pointer_word(block_, kest::rec::kOwner, static_cast<ORVEOBlock*>(this));
}
