// Messages of the block bridge on the host's history device.
#pragma once
#include <cstdint>

#include "host/zelkutils.h"

namespace kest::bridge {

// "Internal Error: <entry>" and the error flag set to 1.
inline void internal_error(const char* entry, int64_t* error) {
  nuvprintf(nuvHisDev, "Internal Error: %s\n", entry);
  if (error) *error = 1;
}

// "!! <routine>: <reason>" (the reason ends the line).
inline void complain(const char* routine, const char* reason) {
  nuvprintf(nuvHisDev, "!! %s: ", routine);
  nuvprintf(nuvHisDev, "%s\n", reason);
}

constexpr const char* kInvalidBlock = "Called with invalid block pointer";
constexpr const char* kUndefinedFunction = "Attempt to call an undefined function";

}  // namespace kest::bridge
