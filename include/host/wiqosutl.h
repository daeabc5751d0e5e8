// Operating-system utilities of the platform: text packing.
// All arguments by reference; text lengths last.
#pragma once
#include <cstdint>

#include "host/hostapi.h"

// Removes every blank of the first `length` characters of `text` and
// left-justifies what is left, padding the end with blanks.
KESTHOST_C void UU_PCKCHR(const int64_t& length, char* text, int64_t text_len);
