// Utility inquiries of the platform: the data of one flowsheet utility,
// reached through the handle VELLBLK_GET_BLOCK_BEAD_F gives.
// All arguments by reference; text lengths last.
#pragma once
#include <cstdint>

#include "host/hostapi.h"

// How the utility is generated (6: a generated utility whose usage is an
// energy); 0 for a handle the host does not know.
KESTHOST_C void UTLUTL_INQ_GENTYPE(const int64_t& handle, int64_t& generation_type);
// How the utility is priced (1: by mass); 0 for an unknown handle.
KESTHOST_C void UTLUTL_INQ_PRICETYPE(const int64_t& handle, int64_t& price_type);
// Consumer `consumer` (counted from 0) of the utility: its set
// value and its name, blank-padded to name_len characters (65 in use); a
// consumer the host does not know has value 0 and a blank name.
KESTHOST_C void UTLUTL_INQ_SPEC2(const int64_t& handle, const int64_t& consumer, double& spec,
                                 char* name, int64_t name_len);
