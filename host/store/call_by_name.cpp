// Calls by name: routines registered by tests, then the external model
// libraries the host was asked to load, in load order.
#include <dlfcn.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "host/kesthost_test.h"
#include "host/quodms.h"
#include "kesttext/fixed_text.h"

int64_t DMS_EOSPYRO = 0;

namespace {

// Named test routines, lookup counts per asked name, and open library handles in load order.
struct Registry {
  std::vector<std::pair<std::string, dms_routine_t>> routines;
  std::vector<std::pair<std::string, int64_t>> lookups;
  std::vector<void*> libraries;

  // Loaded libraries stay until the process ends.
  ~Registry() {
    // Handles close in reverse of load order when the static registry is destroyed.
    for (auto it = libraries.rbegin(); it != libraries.rend(); ++it) dlclose(*it);
  }

  // A name seen for the first time is added with count 0, and a reference to it is returned so the
  // caller's increment counts that lookup.
  int64_t& lookup_count(const std::string& name) {
    for (auto& [n, count] : lookups)
      if (n == name) return count;
    return lookups.emplace_back(name, 0).second;
  }
};

Registry& registry() {
  static Registry r;
  return r;
}

int64_t word_of(dms_routine_t routine) {
  return static_cast<int64_t>(reinterpret_cast<intptr_t>(routine));
}

}  // namespace

// Every call counts a lookup, even for an empty name. Handle 0 means not found. Registered
// routines win over libraries, and the first loaded library defining the symbol wins among them.
KESTHOST_C void DMS_FPFNDC(int64_t& handle, const char* name, int64_t name_len) {
  Registry& r = registry();
  const std::string wanted = name ? kest::text::str(name, name_len) : std::string();
  ++r.lookup_count(wanted);
  handle = 0;
  if (wanted.empty()) return;
  for (const auto& [n, routine] : r.routines) {
    if (n == wanted) {
      handle = word_of(routine);
      return;
    }
  }
  for (void* library : r.libraries) {
    if (void* symbol = dlsym(library, wanted.c_str())) {
      handle = static_cast<int64_t>(reinterpret_cast<intptr_t>(symbol));
      return;
    }
  }
}

// A zero handle only prints the assertion text and returns. Any other handle is turned back into a
// routine pointer and called with the fixed routine signature.
KESTHOST_C void DMS_DOCALL(const int64_t& handle, DMS_CALL_PARAMS(a)) {
  if (handle == 0) {
    std::fprintf(stderr, "Assertion '%s' failed in %s:%d\n", "handle != 0", "quodms", __LINE__);
    return;
  }
  const auto routine = reinterpret_cast<dms_routine_t>(static_cast<intptr_t>(handle));
  routine(DMS_CALL_NAMES(a));
}

namespace kesthost {

// Registering a known name replaces its routine in place, keeping its search position.
void routine_register(const std::string& name, dms_routine_t routine) {
  Registry& r = registry();
  for (auto& [n, known] : r.routines) {
    if (n == name) {
      known = routine;
      return;
    }
  }
  r.routines.emplace_back(name, routine);
}

void routine_unregister(const std::string& name) {
  auto& v = registry().routines;
  std::erase_if(v, [&](const auto& entry) { return entry.first == name; });
}

int64_t routine_lookups(const std::string& name) {
  for (const auto& [n, count] : registry().lookups)
    if (n == name) return count;
  return 0;
}

void routine_lookups_clear() { registry().lookups.clear(); }

bool model_library_load(const std::string& path, std::string* error) {
  // RTLD_NOW resolves every symbol at load, so a broken library fails here. RTLD_LOCAL leaves its
  // symbols reachable only through dlsym on this handle.
  void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    if (error) {
      const char* why = dlerror();
      *error = "cannot open model library " + path + ": " + (why ? why : "unknown error");
    }
    return false;
  }
  registry().libraries.push_back(library);
  return true;
}

}  // namespace kesthost
