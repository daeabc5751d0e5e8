// Block-data inquiries: per physical type defaults of the host.
#pragma once
#include <cstdint>

#include "host/hostapi.h"

// ---- solve scales ------------------------------------------------------------

// Stores the host's default solve scale of the physical type in the entry.
KESTHOST_C void VELLBLK_SET_XSOLVSCL_F(const int64_t& type, double& solve_scale);
