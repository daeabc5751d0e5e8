// The plug-in entries the framework calls after loading the library.
#include <cstdlib>
#include <cstring>

#include "host/zelkcore.h"
#include "host/zelkutils.h"
#include "kestlink/export.h"
#include "kestlink/factory.h"
#include "kestlink/kestblk.h"
#include "kestlink/plugin.h"

namespace {

struct Interface {
  const char* name;
  int major;
  int minor;
};

// Sorted by name in byte order: the version query bisects it.
constexpr Interface kInterfaces[] = {
    {"ORVBLKFACTORY", 11, 1}, {"ORVBLKSUPPORT", 11, 0}, {"ORVBLOCK", 11, 0},
    {"ORVDLL", 11, 0},        {"ORVPIPE", 3, 0},
};
constexpr int kInterfaceCount = sizeof(kInterfaces) / sizeof(kInterfaces[0]);

constexpr char kIdentity[] = "KEST model library version 11.1";

// Initialisations not yet undone.
int g_loads = 0;

}  // namespace

KEST_EXPORT int orvdll_kestlink_init(NuvDevice* device, ORVFactoryLib* library) {
  if (library == nullptr) {
    nuvprintf(device, "No factory library\n");
    return 1;
  }
  // Factories are numbered from 1 to kTypeCount. One that cannot be made is reported and skipped,
  // and the load still returns 0.
  for (int n = 1; n <= kest::blk::kTypeCount; ++n) {
    KESTBlkFactory* factory = kest_new_factory(n);
    if (factory == nullptr) {
      nuvprintf(device, "\nUnable to add factory number %d\n", n);
      continue;
    }
    // A non-null result means a factory of that name already exists; this one is deleted and
    // loading continues.
    if (library->AddFactory(factory) != nullptr) {
      nuvprintf(device,
                "!!Cannot add factory %s because a factory by that name already exists.\n",
                factory->Name());
      delete factory;
    }
  }
  // Counts inits not yet matched by an unload; the unload's result depends on it.
  ++g_loads;
  return 0;
}

KEST_EXPORT int orvdll_kestlink_unload(NuvDevice* device, ORVFactoryLib* library) {
  if (library == nullptr) {
    nuvprintf(device, "Unable to remove block factory from library.\n");
    return -2;
  }
  // Each factory is found again under the upper-cased type keyword of its number.
  for (int n = 1; n <= kest::blk::kTypeCount; ++n) {
    char* keyword = nullptr;  // the conversion refuses a pointer already set
    if (!KESTType2TypeString(n, &keyword)) {
      nuvprintf(device, "Error converting KESTType %d to string while unloading kestlink.\n", n);
      continue;
    }
    stred_upper_case(keyword);
    if (ORVBlkFactory* factory = library->Lookup(keyword)) {
      library->Remove(factory);
      factory->Destroy();
    }
    std::free(keyword);
  }
  --g_loads;
  // Two inits followed by one unload return 1; the last unload returns 0.
  return g_loads > 0 ? 1 : 0;
}

KEST_EXPORT int orvdll_kestlink_version(const char* name, int* major, int* minor) {
  if (name == nullptr || major == nullptr || minor == nullptr) return 1;
  int low = 0;
  int high = kInterfaceCount - 1;
  while (low <= high) {
    // Example: "ORVDLL" compares above "ORVBLOCK" at middle 2, so low becomes 3; it then matches
    // at middle 3 and gives 11.0.
    const int middle = (low + high) / 2;
    const int order = std::strcmp(name, kInterfaces[middle].name);
    if (order < 0) {
      high = middle - 1;
    } else if (order > 0) {
      low = middle + 1;
    } else {
      *major = kInterfaces[middle].major;
      *minor = kInterfaces[middle].minor;
      return 0;
    }
  }
  // Unknown names and null arguments both return 1.
  return 1;
}

KEST_EXPORT int orvdll_kestlink_interface(int index, const char** name, int* major, int* minor) {
  // Walks the same table by index from 0 to kInterfaceCount - 1; each null output pointer is
  // skipped on its own.
  if (index < 0 || index >= kInterfaceCount) return 1;
  if (name) *name = kInterfaces[index].name;
  if (major) *major = kInterfaces[index].major;
  if (minor) *minor = kInterfaces[index].minor;
  return 0;
}

KEST_EXPORT const char* orvdll_kestlink_identity() { return kIdentity; }

// These aliases pass straight to the init and unload entries and return their results.
KEST_EXPORT int kestlink_autoload(NuvDevice* device, ORVFactoryLib* library) {
  return orvdll_kestlink_init(device, library);
}

KEST_EXPORT int kestlink_autounload(NuvDevice* device, ORVFactoryLib* library) {
  return orvdll_kestlink_unload(device, library);
}
