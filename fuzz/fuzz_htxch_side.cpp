// An exchanger side's statements are outside input: arbitrary bytes go
// statement by statement through the statement reader and the side's
// handler, on the counting pass and then on the value pass.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/kesthost_test.h"
#include "host/tavsolv.h"
#include "host/wikest.h"
#include "kesttext/fixed_text.h"
#include "models/heat/htxch.h"
#include "store_limit.h"

namespace {

// Creates one private directory per process on the first call and returns it with a trailing
// slash, so file names can be appended directly. Every input then overwrites the same file there.
// Failing to create it aborts, because no input could be read without it.
const std::string& scratch_dir() {
  static const std::string dir = [] {
    char tmpl[] = "/tmp/kestfuzz-htxch-XXXXXX";
    const char* d = mkdtemp(tmpl);
    if (d == nullptr) std::abort();
    return std::string(d) + "/";
  }();
  return dir;
}

// An empty input still creates an empty file, so the reader meets end of file on its first
// statement.
void write_file(const std::string& path, const uint8_t* data, size_t size) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) std::abort();
  if (size > 0) std::fwrite(data, 1, size, f);
  std::fclose(f);
}

// kNames sizes the component id and name arrays, and the loop below checks the handler's component
// count against it. kWords is the number of 4-character keyword words the statement reader
// returns.
constexpr int64_t kUnit = 78, kNames = 8, kNameWidth = 32, kLineWidth = 80, kWords = 3;

// Each pass opens the file again, so the value pass reads from the first statement, just as the
// counting pass did. The file is closed before returning, which the open-unit check in the entry
// point relies on.
void one_pass(const std::string& dir, int64_t pass) {
  char d[48], model[32];
  kest::text::put(d, 48, dir);
  kest::text::put(model, 32, "SIDE");
  int64_t status = 0;
  SARQ_OPEN(kUnit, d, model, "CFG", "STATUS=OLD,READONLY", status, 48, 32, 3, 19);
  if (status != 0) std::abort();
  char names[kNames * kNameWidth], thermo_text[16];
  int64_t ids[kNames] = {}, thermo[75] = {}, thermo_words[2] = {};
  int64_t ncomp = 0, phase = 0, free_water = 0, mass_unit = 0, volume_unit = 0, extended = 0;
  double dp_scale = 1.0;
  int64_t line_no = 0, errors = 0, eof = 0, recognised = 0;
  const int64_t std_unit = SARQ_INT("std", 3), err_unit = SARQ_INT("err", 3);
  const int64_t width = 4, max_comp = kNames, mass_class = 7, volume_class = 14, none = 0,
                name_length = 4;
  // The guard stops a reader that never reports end of file from hanging the run.
  for (int guard = 0; guard < 100000; ++guard) {
    char words[kWords * 4], line[kLineWidth];
    int64_t vf = 0, vl = 0, pf = 0, pl = 0, kf = 0, ke = 0, len = 0;
    SARQ_KEYWORD(kUnit, kWords, words, eof, line, vf, vl, pf, pl, kf, ke, len, line_no, errors,
                 4, kLineWidth);
    if (eof & 1) break;
    nuv_htxch_read_side_keyword(pass, model, name_length, names, recognised, kUnit, line, len,
                                line_no, pf, pl, vf, vl, words, width, ncomp, ids, max_comp,
                                thermo, phase, free_water, mass_unit, volume_unit, mass_class,
                                volume_class, thermo_words, std_unit, extended, dp_scale,
                                err_unit, none, err_unit, errors, thermo_text, kNameWidth,
                                kLineWidth, 4, 16);
    // ids and names hold kNames entries, so a count outside 0 to kNames means the handler let it
    // escape.
    if (ncomp < 0 || ncomp > kNames) std::abort();
  }
  SARQ_CLOSE(kUnit, "STATUS=KEEP", status, 11);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_store_limit();
  const std::string& dir = scratch_dir();
  write_file(dir + "SIDE.CFG", data, size);
  // What the host's recorders kept of the last input would grow with every one.
  kesthost::recorders_clear();
  const int64_t live = kesthost::store_live_total();
  one_pass(dir, 1);
  one_pass(dir, 2);
  // Both passes must have closed their unit and returned every block the store handed out.
  if (kesthost::config_open_units() != 0) std::abort();
  if (kesthost::store_live_total() != live) std::abort();
  return 0;
}
