#include "kestlink/kestblk_ports.h"

// Blocks carry no port codes yet: there is nothing to attach.
bool KESTBLK_BuildPorts(int64_t /*block*/, NuvVarList* /*variables*/, int64_t /*first_var*/) {
  return true;
}
