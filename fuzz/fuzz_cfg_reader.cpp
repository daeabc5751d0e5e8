// Configuration files are outside input: arbitrary bytes go through the
// statement reader, the list and parenthesis readers and the library's
// reading frame with a reader holding a row of each kind.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/kesthost_test.h"
#include "host/tavsolv.h"
#include "host/wikest.h"
#include "kesttext/fixed_text.h"
#include "../tests/support/cfg_test_reader.h"
#include "../tests/support/rxr_harness.h"
#include "models/reactor/rxr_library.h"
#include "store_limit.h"

namespace {

const std::string& scratch_dir() {
  static const std::string dir = [] {
    char tmpl[] = "/tmp/kestfuzz-XXXXXX";
    const char* d = mkdtemp(tmpl);
    if (d == nullptr) std::abort();
    return std::string(d) + "/";
  }();
  return dir;
}

void write_file(const std::string& path, const uint8_t* data, size_t size) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) std::abort();
  if (size > 0) std::fwrite(data, 1, size, f);
  std::fclose(f);
}

constexpr int64_t kUnit = 77;

// The host's readers alone, statement by statement.
void host_readers(const std::string& dir) {
  char d[48], model[32];
  kest::text::put(d, 48, dir);
  kest::text::put(model, 32, "FUZZ");
  int64_t status = 0;
  SARQ_OPEN(kUnit, d, model, "CFG", "STATUS=OLD,READONLY", status, 48, 32, 3, 19);
  if (status != 0) std::abort();
  int64_t line_no = 0, errors = 0, eof = 0;
  for (int guard = 0; guard < 100000; ++guard) {
    char words[5 * 4], line[80];
    int64_t vf = 0, vl = 0, pf = 0, pl = 0, kf = 0, ke = 0, len = 0;
    SARQ_KEYWORD(kUnit, 5, words, eof, line, vf, vl, pf, pl, kf, ke, len, line_no, errors, 4, 80);
    if (eof & 1) break;
    char paren[16];
    SARQ_RDPAREN(line, line_no, pf, pl, paren, 1, errors, 80, 16);
    char names[4 * 32];
    double reals[4];
    int64_t count = 0;
    if (words[0] == 'N') SARQ_READNAME(kUnit, line, len, line_no, vf, vl, names, count, 4, errors, 80, 32);
    if (words[0] == 'R') SARQ_READDBLE(kUnit, line, len, line_no, vf, vl, reals, count, 4, errors, 80);
    const int64_t n = vl >= vf ? vl - vf + 1 : 0;
    (void)SARQ_ATOI(n > 0 ? line + vf - 1 : line, n);
    (void)SARQ_ATOD(n > 0 ? line + vf - 1 : line, n);
  }
  SARQ_CLOSE(kUnit, "STATUS=KEEP", status, 11);
}

}  // namespace

// The frame with the test reader, both passes.
void fuzz_frame(const std::string& dir) {
  for (int64_t pass : {1, 2}) {
    kesttest::TestItems t;
    kesttest::read_test_cfg(t, dir, "FUZZ", pass, SARQ_INT("STD", 3), SARQ_INT("ERR", 3));
  }
}

// The input as a kinetic reactor configuration, through the reference
// reactor library's reader and checker, its sizing and, when it accepts the
// input, the model's naming routine.
void fuzz_kinetic(const std::string& dir) {
  kest::rxr::lib::set_path(KEST_RXR_LIBRARY_PATH);
  const int64_t live = kesthost::store_live_total();
  const auto r = kesttest::rxr::run(dir, "FUZZ");
  if (!r.problem.empty() && kest::rxr::lib::table() == nullptr) std::abort();
  if (kesthost::store_live_total() != live) std::abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_store_limit();
  const std::string& dir = scratch_dir();
  write_file(dir + "FUZZ.CFG", data, size);
  // What the host's recorders kept of the last input would grow with every one.
  kesthost::recorders_clear();
  host_readers(dir);
  fuzz_frame(dir);
  fuzz_kinetic(dir);
  if (kesthost::config_open_units() != 0) std::abort();
  return 0;
}
