// Property utilities of the platform: per-component factors.
// All arguments by reference.
#pragma once
#include <cstdint>

#include "host/hostapi.h"

// Kilograms of carbon dioxide that burning one kilogram of component k of
// the simulation's list gives; 0 for an unknown component.
KESTHOST_C double UPP_COMPEMFACT(const int64_t& k);
