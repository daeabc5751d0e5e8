// Framework utilities: printing to the history device and case conversion.
#pragma once
#include "host/hostapi.h"

// An output device of the framework (the history device, or a print device a
// caller hands to the plug-in entries).
struct NuvDevice;

extern "C" {
// The device that the history messages go to.
KESTHOST_API extern NuvDevice* nuvHisDev;
}

// printf-style output to a device; a null device prints nothing.
KESTHOST_C int nuvprintf(NuvDevice* device, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

// One line of exactly text_len characters to the history, then a line end.
KESTHOST_C void NUVHIS_WRITELN(const char* text, int64_t text_len);

// In-place case conversion of a NUL-terminated text; null is ignored.
KESTHOST_C char* stred_upper_case(char* text);
KESTHOST_C char* stred_lower_case(char* text);
