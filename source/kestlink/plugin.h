// The plug-in entries (types in host/zelkcore.h, orvdll_*_fn).
#pragma once
#include "host/zelkcore.h"
#include "kestlink/export.h"

// Init and unload take the same device and factory-library pointers, as do the autoload pair
// below; each returns an int.
KEST_EXPORT int orvdll_kestlink_init(NuvDevice* device, ORVFactoryLib* library);
KEST_EXPORT int orvdll_kestlink_unload(NuvDevice* device, ORVFactoryLib* library);
KEST_EXPORT int orvdll_kestlink_version(const char* name, int* major, int* minor);
// Like version, but it selects by index and also passes back a name through its out-pointer.
KEST_EXPORT int orvdll_kestlink_interface(int index, const char** name, int* major, int* minor);
KEST_EXPORT const char* orvdll_kestlink_identity();
KEST_EXPORT int kestlink_autoload(NuvDevice* device, ORVFactoryLib* library);
KEST_EXPORT int kestlink_autounload(NuvDevice* device, ORVFactoryLib* library);
