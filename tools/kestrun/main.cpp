// kestrun: loads the plug-in into the reference host and drives it.
//
//   kestrun info [--plugin PATH]
//   kestrun create TYPE MODEL [DIR] [--plugin PATH] [--model-lib PATH]
//
// The plug-in defaults to the one built beside this executable; the host's
// history goes to standard output.
#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "host/kesthost_test.h"
#include "host/zelkcore.h"
#include "host/zelkutils.h"
#include "kestrun.h"

namespace {

// How many interface indexes info() queries, 0 to 4; an index the plug-in answers with nonzero is
// skipped.
constexpr int kInterfaceCount = 5;

void usage() {
  std::fprintf(stderr,
               "usage: kestrun info [--plugin PATH]\n"
               "       kestrun create TYPE MODEL [DIR] [--plugin PATH] [--model-lib PATH]\n");
}

// Looks for the plug-in beside this executable, found through /proc/self/exe. If that link can't
// be read, or holds no slash, the bare default name is returned instead.
std::string default_plugin() {
  char exe[PATH_MAX];
  // readlink writes no NUL, so one byte is held back for the terminator set below.
  const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n <= 0) return KEST_DEFAULT_PLUGIN;
  exe[n] = '\0';
  std::string dir(exe);
  const auto slash = dir.rfind('/');
  return slash == std::string::npos ? std::string(KEST_DEFAULT_PLUGIN)
                                    : dir.substr(0, slash + 1) + KEST_DEFAULT_PLUGIN;
}


// Resolves one exported symbol into the typed entry pointer and names any missing one on stderr.
template <class Fn>
bool find(void* handle, const char* name, Fn* out, const std::string& path) {
  *out = reinterpret_cast<Fn>(dlsym(handle, name));
  if (*out == nullptr) {
    std::fprintf(stderr, "kestrun: %s does not export %s\n", path.c_str(), name);
    return false;
  }
  return true;
}

bool load(const std::string& path, Plugin& p) {
  p.handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (p.handle == nullptr) {
    std::fprintf(stderr, "kestrun: cannot load plug-in %s: %s\n", path.c_str(), dlerror());
    return false;
  }
  // Stops at the first missing entry, leaving the later ones null; the handle stays open for the
  // caller to close.
  return find(p.handle, "orvdll_kestlink_init", &p.init, path) &&
         find(p.handle, "orvdll_kestlink_unload", &p.unload, path) &&
         find(p.handle, "orvdll_kestlink_version", &p.version, path) &&
         find(p.handle, "orvdll_kestlink_interface", &p.interface, path) &&
         find(p.handle, "orvdll_kestlink_identity", &p.identity, path);
}

// The history echo and device are set up before any plug-in entry is called and torn down only
// after the factory library is gone. Returns 0 only when init and unload both returned 0.
int info(const Plugin& p) {
  kesthost::history_echo(stdout);
  NuvDevice* device = kesthost::device_create(stdout);
  std::printf("%s\n", p.identity());
  std::printf("Interfaces:\n");
  for (int i = 0; i < kInterfaceCount; ++i) {
    const char* name = nullptr;
    int major = 0, minor = 0;
    if (p.interface(i, &name, &major, &minor) == 0)
      std::printf("  %-16s %d.%d\n", name, major, minor);
  }
  int rc_init = 0, rc_unload = 0;
  {
    // The library lives in its own scope, so it is destroyed after unload and before the device.
    ORVFactoryLib library;
    rc_init = p.init(device, &library);
    std::printf("Factories: %d\n", library.Count());
    for (int i = 0; i < library.Count(); ++i) {
      ORVBlkFactory* f = library.At(i);
      std::printf("  %-10s %s\n", f->Name(), f->ErrorText());
    }
    if (library.Count() > 0) {
      // Only the first factory's model library is shown; the object it hands back is deleted here.
      ORVModelLibrary* lib = library.At(0)->ModelLibrary();
      std::printf("Model library: %s %s\n", lib->Name(), lib->Version());
      delete lib;
    }
    rc_unload = p.unload(device, &library);
  }
  std::printf("init: %d\nunload: %d\n", rc_init, rc_unload);
  std::fflush(stdout);
  kesthost::device_destroy(device);
  kesthost::history_echo(nullptr);
  return rc_init == 0 && rc_unload == 0 ? 0 : 1;
}

}  // namespace

// Exit codes: 2 for a usage error, 1 when the plug-in or model library fails to load, otherwise
// the command's own result.
int main(int argc, char** argv) {
  if (argc < 2) {
    usage();
    return 2;
  }
  const std::string command = argv[1];
  std::string plugin = default_plugin();
  std::string model_lib;
  std::vector<std::string> operands;
  for (int i = 2; i < argc; ++i) {
    // A trailing option without its value drops to the last branch and is reported as unknown.
    if (std::strcmp(argv[i], "--plugin") == 0 && i + 1 < argc) {
      plugin = argv[++i];
    } else if (std::strcmp(argv[i], "--model-lib") == 0 && i + 1 < argc) {
      model_lib = argv[++i];
    } else if (command == "create" && argv[i][0] != '-') {
      operands.push_back(argv[i]);
    } else {
      std::fprintf(stderr, "kestrun: unknown option %s\n", argv[i]);
      usage();
      return 2;
    }
  }
  if (command == "create" && (operands.size() < 2 || operands.size() > 3)) {
    usage();
    return 2;
  }
  if (command != "info" && command != "create") {
    std::fprintf(stderr, "kestrun: unknown command %s\n", command.c_str());
    usage();
    return 2;
  }
  Plugin p;
  if (!load(plugin, p)) {
    // dlopen may have succeeded before a symbol lookup failed, so the handle can still be open.
    if (p.handle) dlclose(p.handle);
    return 1;
  }
  // An external model library (the furnace model's routines, found by name)
  // comes after the plug-in it links to and before any block is made.
  std::string why;
  if (!model_lib.empty() && !kesthost::model_library_load(model_lib, &why)) {
    std::fprintf(stderr, "kestrun: %s\n", why.c_str());
    dlclose(p.handle);
    return 1;
  }
  // A missing DIR is passed as an empty string, which kestrun_create treats as no directory
  // context.
  const int rc = command == "info" ? info(p)
                                   : kestrun_create(p, operands[0], operands[1],
                                                    operands.size() > 2 ? operands[2] : "");
  dlclose(p.handle);
  return rc;
}
