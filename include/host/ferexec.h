// The external-model executive's flags.
#pragma once
#include "host/hostapi.h"

extern "C" {
// Re-initialisation flags, 32-bit words counted from 1: word k is
// FEREXEC_REINIT[k - 1]. A caller that looked a routine up by name sets its
// word to all bits; clearing bit 0 asks it to look the routine up again.
KESTHOST_API extern int32_t FEREXEC_REINIT[16];
}
