// Ports of a block: attaching the registered variables to them.
#pragma once
#include <cstdint>

struct NuvVarList;

// Attaches the block's variables (host indexes from first_var) to its ports;
// false on failure.
bool KESTBLK_BuildPorts(int64_t block, NuvVarList* variables, int64_t first_var);
