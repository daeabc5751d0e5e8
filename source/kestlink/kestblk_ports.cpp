// Ports of a block. Placeholders until port creation is written: creating
// fails for every block, as port creation does for a block without
// variables; attaching succeeds, since no block carries port codes yet.
#include "kestlink/kestblk.h"

bool KESTBLK_CreatePorts(int64_t /*block*/) { return false; }

bool KESTBLK_BuildPorts(int64_t /*block*/, NuvVarList* /*variables*/, int64_t /*first_var*/) {
  return true;
}
