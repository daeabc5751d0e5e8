// Visibility of the platform operations. The reference host exports them; a
// real platform provides the same symbols from its own libraries.
#pragma once
#include <cstdint>

#define KESTHOST_API __attribute__((visibility("default")))
#define KESTHOST_C extern "C" KESTHOST_API
