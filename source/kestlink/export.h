// Names the plug-in exports keep default visibility; everything else in the
// library is hidden.
#pragma once

#define KEST_API __attribute__((visibility("default")))
#define KEST_EXPORT extern "C" KEST_API
