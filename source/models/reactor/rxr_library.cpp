/*
 * Loads the reactor library lazily and keeps one table of its routines for the process. The first
 * table() call runs open(), which tries a test path if one is set, otherwise this object's own
 * directory and then the bare name through the loader's search. It then looks up each routine by
 * symbol into the shared Table. Failures become text in problem rather than exceptions, and a
 * missing symbol leaves its slot null while the table is still returned. reset() clears this
 * state, so the next table() call opens again.
 */
#include "models/reactor/rxr_library.h"

#include <dlfcn.h>

#include <string>

namespace kest::rxr::lib {

namespace {
// tried guards the single open attempt, and opens counts successful opens across resets.
struct State {
  bool tried = false;
  void* handle = nullptr;
  Table table;
  std::string problem;
  std::string path;  // set by tests
  int64_t opens = 0;
};
State& state() {
  static State s;
  return s;
}

// The directory of the object that holds this code, with its separator.
std::string own_directory() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&own_directory), &info) == 0 || info.dli_fname == nullptr)
    return {};
  const std::string file(info.dli_fname);
  const auto slash = file.rfind('/');
  // The trailing slash is kept so a file name can be appended, e.g. a/b/c.so gives a/b/. A name
  // with no slash gives an empty string.
  return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}

template <class F>
void resolve(void* handle, F& slot, const char* name, std::string& missing) {
  slot = reinterpret_cast<F>(dlsym(handle, name));
  // Missing names are joined with a comma and space, e.g. A then B gives "A, B".
  if (slot == nullptr) missing += std::string(missing.empty() ? "" : ", ") + name;
}

void open() {
  State& s = state();
  s.tried = true;
  std::string tried_paths;
  auto attempt = [&](const std::string& path) {
    // Once one path has opened, later attempts return at once.
    if (s.handle != nullptr) return;
    // RTLD_NOW makes unresolved symbols fail at open rather than at a later call. RTLD_LOCAL keeps
    // the library's symbols out of the global namespace.
    s.handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (s.handle == nullptr) {
      const char* why = dlerror();
      // Keeps the loader's message when there is one, otherwise the path; attempts are joined with
      // "; ".
      tried_paths += (tried_paths.empty() ? "" : "; ") + std::string(why ? why : path);
    }
  };
  if (!s.path.empty()) {
    attempt(s.path);
  } else {
    const std::string dir = own_directory();
    if (!dir.empty()) attempt(dir + kLibraryName);
    attempt(kLibraryName);
  }
  if (s.handle == nullptr) {
    s.problem = "cannot open the reactor library: " + tried_paths;
    return;
  }
  ++s.opens;
  std::string missing;
  Table& t = s.table;
  resolve(s.handle, t.kincfg, "DMX_KINCFG", missing);
  resolve(s.handle, t.kinchk, "DMX_KINCHK", missing);
  resolve(s.handle, t.duidx, "DUIDX", missing);
  resolve(s.handle, t.du_ini, "DU_INI", missing);
  resolve(s.handle, t.itoa, "SARQ_ITOA", missing);
  resolve(s.handle, t.pfrvidx, "PFRVIDX", missing);
  resolve(s.handle, t.tbrvidx, "TBRVIDX", missing);
  resolve(s.handle, t.bfbvidx, "BFBVIDX", missing);
  resolve(s.handle, t.cstrvidx, "CSTRVIDX", missing);
  resolve(s.handle, t.pfrasdr, "PFRASDR", missing);
  resolve(s.handle, t.tbrasdr, "TBRASDR", missing);
  resolve(s.handle, t.bfbasdr, "BFBASDR", missing);
  resolve(s.handle, t.cstrnmas, "CSTRNMAS", missing);
  resolve(s.handle, t.procuser, "PROCUSER", missing);
  resolve(s.handle, t.set_mechid, "RXR_SET_MECHID", missing);
  resolve(s.handle, t.set_thermo, "RXR_SET_THERMO", missing);
  resolve(s.handle, t.set_genopt, "RXR_SET_GENOPT", missing);
  resolve(s.handle, t.set_comp_id, "RXR_SET_COMP_ID", missing);
  resolve(s.handle, t.pfrini, "PFRINI", missing);
  resolve(s.handle, t.tbrini, "TBRINI", missing);
  resolve(s.handle, t.bfbini, "BFBINI", missing);
  resolve(s.handle, t.cstrini, "CSTRINI", missing);
  resolve(s.handle, t.rxrdtob, "KML_RXRDTOB", missing);
  resolve(s.handle, t.rxr_interface, "RXR_INTERFACE", missing);
  // The table is kept even with gaps, so callers must test each slot before calling it.
  if (!missing.empty()) s.problem = "the reactor library lacks: " + missing;
}
}  // namespace

const Table* table() {
  State& s = state();
  if (!s.tried) open();
  // tried stays true after a failed open, so the load is not retried until reset.
  return s.handle != nullptr ? &s.table : nullptr;
}

std::string problem() { return state().problem; }
bool tried() { return state().tried; }
int64_t opens() { return state().opens; }

bool itoa(int64_t k, char& c) {
  const Table* t = table();
  if (t == nullptr || t->itoa == nullptr) return false;
  t->itoa(k, &c, 1);
  return true;
}

void set_path(const std::string& path) { state().path = path; }

void reset() {
  State& s = state();
  // The handle stays open: routines found through it may still be in use.
  s.tried = false;
  s.handle = nullptr;
  s.table = Table{};
  s.problem.clear();
}

}  // namespace kest::rxr::lib
