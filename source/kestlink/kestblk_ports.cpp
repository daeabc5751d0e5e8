// Ports of a block. Placeholder until port creation is written: it fails for
// every block, as port creation does for a block without variables.
#include "kestlink/kestblk.h"

bool KESTBLK_CreatePorts(int64_t /*block*/) { return false; }
