// Configuration files are outside input: each input is written as a block's
// configuration file in a scratch directory of the target's own, and a block
// of every type in block_types.h is created from it through the bridge (the
// family's own reader, its builder, the record, grouping and ports) and
// destroyed again. Afterwards nothing may be live in the store, no block,
// port, component list or configuration unit may be left, and the store's
// guard zone must be untouched; anything else aborts. The same input,
// decoded into arguments, also makes each block type that host code creates.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "block_types.h"
#include "host/kesthost_test.h"
#include "kestlink/kestblk.h"
#include "kestlink/record.h"
#include "models/economics/math.h"
#include "models/reactor/rxr_library.h"
#include "support/compr_args.h"

namespace {

const char kModel[] = "FUZZ";

// The scratch directory (with its trailing slash) and the file in it; both
// go when the process ends.
struct Scratch {
  std::string dir, file;
  Scratch() {
    char tmpl[] = "/tmp/kestfuzz-create-XXXXXX";
    const char* d = mkdtemp(tmpl);
    if (d == nullptr) std::abort();
    dir = std::string(d) + "/";
    file = dir + kModel + ".CFG";
  }
  ~Scratch() {
    std::remove(file.c_str());
    rmdir(dir.c_str());
  }
};

const Scratch& scratch() {
  static const Scratch s;
  return s;
}

void write_file(const std::string& path, const uint8_t* data, size_t size) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);
}

// Destroys a block as the host does: through the destroy entry its
// registration installed.
void destroy(int64_t block) {
  auto* table = kest::rec::pointer_word<nuv_method_t>(block, kest::rec::kMethods);
  if (table == nullptr) std::abort();
  reinterpret_cast<kest_destroy_callback_t>(table[NUV_SLOT_DESTROY])(block);
}

// A calculator made from the input also runs its init on the items it
// keeps, over values of its own (an interpreted stack reaches the host's
// interpreter).
void calculator_init(int64_t block) {
  using kest::rec::word;
  using kest::rec::iarray;
  namespace m = kest::math;
  const int64_t nvar = word(block, kest::rec::kNumVars);
  std::vector<double> values(static_cast<std::size_t>(nvar));
  for (int64_t v = 0; v < nvar; ++v) values[static_cast<std::size_t>(v)] = static_cast<double>(v % 7) - 2;
  int64_t error = 0;
  nuv_math_init_work(nvar, values.data(), word(block, m::kOpCount), iarray(block, m::kOperandCounts),
                     iarray(block, m::kOpCodes), word(block, m::kConnCount),
                     iarray(block, m::kConnections), iarray(block, m::kInstructions),
                     word(block, m::kInstrCount), word(block, m::kOpCapacity),
                     word(block, m::kOperandCapacity), word(block, m::kConnCapacity),
                     word(block, m::kInstrCapacity), iarray(block, kest::rec::kOptions), 0, 0,
                     error);
}

bool nothing_left() {
  return kesthost::store_live_total() == 0 && kesthost::store_guard_untouched() &&
         kesthost::blocks_live() == 0 && kesthost::ports_live() == 0 &&
         kesthost::complists_live() == 0 && kesthost::config_open_units() == 0;
}

// What the creation wrote to the history and the output units is kept in
// memory by the host (nothing echoes); it is dropped after each run.
void forget_output() {
  kesthost::history_clear();
  kesthost::units_clear();
  kesthost::config_err_clear();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool reactor_library = [] {
    kest::rxr::lib::set_path(KEST_RXR_LIBRARY_PATH);
    return true;
  }();
  (void)reactor_library;
  const Scratch& s = scratch();
  if (!nothing_left()) std::abort();
  write_file(s.file, data, size);
  for (const char* type : kFuzzBlockTypes) {
    // The bridge lower-cases the keyword in place.
    char keyword[32] = {};
    std::strncpy(keyword, type, sizeof keyword - 1);
    const std::string dir = std::strcmp(type, "eorxr") == 0 ? s.dir + kModel : s.dir;
    const int64_t block = KESTBLK_Create(keyword, kModel, dir.c_str());
    if (block != 0 && std::strcmp(type, "eocalc") == 0) calculator_init(block);
    if (block != 0) destroy(block);
    if (!nothing_left()) std::abort();
    forget_output();
  }
  // Blocks made by host code: the same bytes decoded into their arguments.
  {
    kesttest::ComprArgs args = kesttest::ComprArgs::from_bytes(data, size);
    const int64_t block = args.create();
    if (block != 0) destroy(block);
    if (!nothing_left()) std::abort();
    forget_output();
  }
  return 0;
}
