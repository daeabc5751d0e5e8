// Block-data inquiries: per physical type defaults of the host.
#pragma once
#include <cstdint>

#include "host/hostapi.h"

// ---- solve scales ------------------------------------------------------------

// Stores the host's default solve scale of the physical type in the entry.
KESTHOST_C void VELLBLK_SET_XSOLVSCL_F(const int64_t& type, double& solve_scale);

// ---- block data -----------------------------------------------------------------

// Handle of the data the host keeps for the object named by the two
// identifiers (a utility's, for one); the two texts (16 and 18 characters)
// narrow the inquiry and are passed blank for the whole object. 0 when the
// host keeps nothing under those identifiers.
KESTHOST_C int64_t VELLBLK_GET_BLOCK_BEAD_F(const int64_t& id1, const int64_t& id2,
                                            const char* text16, const char* text18,
                                            int64_t text16_len, int64_t text18_len);
