// One block per input. The first byte picks a type of block_types.h; for a
// type read from a file, the rest is written as the block's configuration
// file in a scratch directory of the target's own and the block is created
// from it through the bridge (the family's own reader, its builder, the
// record, grouping and ports); for a type that host code creates, the rest is
// decoded into that creation's arguments. A block that results is destroyed
// again. Afterwards nothing may be live in the store beyond what the target
// set up once, no block, port, component list or configuration unit may be
// left, the store's guard zone must be untouched and the scratch directory
// must hold the configuration file alone; anything else aborts. The store
// refuses what would pass its limit for fuzzing (store_limit.h).
//
// With KEST_FUZZ_TYPE_COUNTS set to a path, the executions per type are
// written to that path with the process id appended (".1234"), as "name
// count" lines, now and then and at exit, so that a longer run over several
// processes can show how often each reader was reached.
#include <dirent.h>
#include <unistd.h>

#include <array>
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
#include "support/destroy_block.h"
#include "support/host_code_blocks.h"
#include "store_limit.h"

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

// True when the scratch directory holds nothing but the configuration file.
bool scratch_holds_only_the_file(const Scratch& s) {
  DIR* d = opendir(s.dir.c_str());
  if (d == nullptr) return false;
  bool only = true;
  while (const dirent* e = readdir(d)) {
    const std::string name = e->d_name;
    if (name != "." && name != ".." && name != std::string(kModel) + ".CFG") only = false;
  }
  closedir(d);
  return only;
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

// What the target sets up once and keeps for the whole run: the reactor
// library's path and a stream class of three substreams, for host-code
// blocks of more than one. The store's live total after it is the level
// every run returns to.
struct Setup {
  int64_t stream_class = 0;
  int64_t live = 0;
};

const Setup& setup() {
  static const Setup s = [] {
    Setup v;
    kest::rxr::lib::set_path(KEST_RXR_LIBRARY_PATH);
    v.stream_class = kesthost::stream_class_add({"MIXED", "CISOLID", "OTHER"});
    v.live = kesthost::store_live_total();
    return v;
  }();
  return s;
}

bool nothing_left(const Setup& set) {
  return kesthost::store_live_total() == set.live && kesthost::store_guard_untouched() &&
         kesthost::blocks_live() == 0 && kesthost::ports_live() == 0 &&
         kesthost::complists_live() == 0 && kesthost::config_open_units() == 0;
}

// Executions per type, for the longer runs' report.
struct Counts {
  std::array<uint64_t, kFuzzBlockTypeCount> runs{};
  uint64_t since_written = 0;

  void write() const {
    const char* path = std::getenv("KEST_FUZZ_TYPE_COUNTS");
    if (path == nullptr || *path == '\0') return;
    const std::string file = std::string(path) + "." + std::to_string(getpid());
    const std::string tmp = file + ".tmp";
    std::FILE* f = std::fopen(tmp.c_str(), "w");
    if (f == nullptr) return;
    for (int t = 0; t < kFuzzBlockTypeCount; ++t)
      std::fprintf(f, "%s %llu\n", kFuzzBlockTypes[t].name,
                   static_cast<unsigned long long>(runs[static_cast<size_t>(t)]));
    std::fclose(f);
    std::rename(tmp.c_str(), file.c_str());
  }
  void count(int type) {
    ++runs[static_cast<size_t>(type)];
    if (++since_written >= 2048) {
      since_written = 0;
      write();
    }
  }
};

Counts& counts() {
  static Counts* c = [] {
    auto* made = new Counts;
    std::atexit([] { counts().write(); });
    return made;
  }();
  return *c;
}

int64_t create_from_file(const char* type, const Scratch& s, const uint8_t* data, size_t size) {
  write_file(s.file, data, size);
  // The bridge lower-cases the keyword in place.
  char keyword[32] = {};
  std::strncpy(keyword, type, sizeof keyword - 1);
  const std::string dir = std::strcmp(type, "eorxr") == 0 ? s.dir + kModel : s.dir;
  const int64_t block = KESTBLK_Create(keyword, kModel, dir.c_str());
  if (block != 0 && std::strcmp(type, "eocalc") == 0) calculator_init(block);
  return block;
}

// With KEST_FUZZ_TYPE set to a name of the table, every input runs as that
// type: the first byte is still read but no longer chooses. A longer run's
// slice for one type pins it so, or else mutations of the first byte would
// spend the slice on other types and fill its corpus with their inputs. A
// name outside the table stops the target.
int pinned_type() {
  static const int pinned = [] {
    const char* name = std::getenv("KEST_FUZZ_TYPE");
    if (name == nullptr || *name == '\0') return -1;
    for (int t = 0; t < kFuzzBlockTypeCount; ++t)
      if (std::strcmp(kFuzzBlockTypes[t].name, name) == 0) return t;
    std::fprintf(stderr, "KEST_FUZZ_TYPE=%s is not a block type of the table\n", name);
    std::abort();
  }();
  return pinned;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_store_limit();
  const Setup& set = setup();
  const Scratch& s = scratch();
  if (!nothing_left(set)) std::abort();
  const int pinned = pinned_type();
  const int type = pinned >= 0 ? pinned : size > 0 ? data[0] % kFuzzBlockTypeCount : 0;
  const uint8_t* rest = size > 0 ? data + 1 : data;
  const size_t rest_size = size > 0 ? size - 1 : 0;
  const FuzzBlockType& t = kFuzzBlockTypes[type];
  if (t.made == FuzzMade::FromFile) {
    const int64_t block = create_from_file(t.name, s, rest, rest_size);
    if (block != 0) kesttest::destroy_block(block);
  } else {
    // Made, then destroyed with what the host handed it (host:<family>).
    const kesttest::HostCodeBlock made(t.name + 5, rest, rest_size, set.stream_class);
  }
  if (!nothing_left(set) || !scratch_holds_only_the_file(s)) {
    std::fprintf(stderr,
                 "%s left: store %lld live (%lld before), guard %s, %lld blocks, %lld ports, "
                 "%lld component lists, %lld units open, scratch %s\n",
                 t.name, static_cast<long long>(kesthost::store_live_total()),
                 static_cast<long long>(set.live),
                 kesthost::store_guard_untouched() ? "untouched" : "written",
                 static_cast<long long>(kesthost::blocks_live()),
                 static_cast<long long>(kesthost::ports_live()),
                 static_cast<long long>(kesthost::complists_live()),
                 static_cast<long long>(kesthost::config_open_units()),
                 scratch_holds_only_the_file(s) ? "clean" : "holds other files");
    std::abort();
  }
  // What the host's recorders kept of the creation (history, output, the
  // non-zero and call logs) would otherwise grow with every input.
  kesthost::recorders_clear();
  counts().count(type);
  return 0;
}
