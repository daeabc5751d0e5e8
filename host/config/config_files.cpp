// Configuration files of the reference host: opening and closing on units,
// statement reading and the list and parenthesis readers.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <iterator>

#include "config_internal.h"
#include "host/kesthost_test.h"
#include "host/tavsolv.h"
#include "kesttext/fixed_text.h"

namespace kesthost::cfg {

namespace {

// Shared state of the open, inquire and close entry points: the open map keys each unit number to
// its file read fully into memory, the two fail flags are one-shot test switches cleared by the
// next matching call, and last_unit is the unit of the latest successful open.
struct Files {
  std::map<int64_t, OpenFile> open;
  bool fail_next_close = false;
  bool fail_next_inquire = false;
  int64_t opened = 0;  // SARQ_OPEN calls, for tests
  int64_t last_unit = 0;
};

// Function-local static, so the state is built on first use and lives for the whole program.
Files& files() {
  static Files f;
  return f;
}

bool is_separator(char c) { return c == '/' || c == '\\'; }

bool is_directory(const std::string& path) {
  struct stat st{};
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool exists(const std::string& path) {
  struct stat st{};
  return stat(path.c_str(), &st) == 0;
}

// The entry of a directory that is the component: the exact name when it
// exists, else the first (in sorted order) that equals it without regard to
// case. Empty when there is none.
std::string match_component(const std::string& dir, const std::string& component) {
  // An empty directory stands for the current one. The exact name is tried first, so a
  // case-sensitive hit wins over any case-insensitive one.
  const std::string base = dir.empty() ? "." : dir;
  if (exists(base + "/" + component)) return component;
  std::vector<std::string> hits;
  if (DIR* d = opendir(base.c_str())) {
    while (const dirent* e = readdir(d))
      if (kest::text::iequals(e->d_name, component)) hits.emplace_back(e->d_name);
    closedir(d);
  }
  if (hits.empty()) return {};
  // Sorting makes the choice independent of readdir order. For example, with entries "Abc" and
  // "ABC" both matching "abc", "ABC" is returned because 'B' sorts before 'b'.
  std::sort(hits.begin(), hits.end());
  return hits.front();
}

// The file system path of a path written with either separator, each
// component found as match_component() finds it; empty when a component is
// missing.
std::string resolve(std::string_view written) {
  std::string path;
  std::size_t i = 0;
  // A leading separator makes the result absolute, starting from "/".
  if (!written.empty() && is_separator(written[0])) {
    path = "/";
    i = 1;
  }
  // The `<=` bound lets the text after the last separator be handled as a component. A trailing
  // separator only yields an empty component, which is skipped. For example, "cfg\\Run" gives the
  // components "cfg" and "Run".
  while (i <= written.size()) {
    std::size_t j = i;
    while (j < written.size() && !is_separator(written[j])) ++j;
    const std::string component(written.substr(i, j - i));
    i = j + 1;
    if (component.empty() || component == ".") continue;
    // ".." is kept as written and not matched against directory entries.
    std::string found = component == ".." ? component : match_component(path, component);
    if (found.empty()) return {};
    if (!path.empty() && path.back() != '/') path += '/';
    path += found;
  }
  // A path whose components are all empty or "." resolves to ".".
  return path.empty() ? "." : path;
}

std::string base_name(const std::string& path) {
  const auto k = path.find_last_of('/');
  return k == std::string::npos ? path : path.substr(k + 1);
}

bool mode_has(std::string_view mode, std::string_view what) {
  return kest::text::upper(mode).find(what) != std::string::npos;
}

// Lines split at '\n', and a trailing '\r' is dropped so CRLF files read like LF files. A final
// newline produces no extra empty line, because pos then equals the data size. Returns false once
// all data is consumed.
bool next_physical_line(OpenFile& file, std::string& line) {
  if (file.pos >= file.data.size()) return false;
  const std::size_t end = file.data.find('\n', file.pos);
  const std::size_t stop = end == std::string::npos ? file.data.size() : end;
  line.assign(file.data, file.pos, stop - file.pos);
  file.pos = end == std::string::npos ? file.data.size() : end + 1;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

}  // namespace

OpenFile* open_file(int64_t unit) {
  auto it = files().open.find(unit);
  return it == files().open.end() ? nullptr : &it->second;
}

std::string current_name() {
  const OpenFile* f = open_file(files().last_unit);
  return f ? f->name : std::string();
}

std::string on_line(int64_t line_no) { return " on line " + kest::text::int_field(line_no, 6); }

void write_box_to(int64_t unit, kest::text::BoxAction action, std::string_view name,
                  const std::vector<std::string>& reasons) {
  for (const auto& l : kest::text::error_box_lines(action, name, reasons))
    SARQ_WRITELN(unit, l.data(), static_cast<int64_t>(l.size()));
}

// Boxes of the host's own reading routines go to its error channel.
void write_box(kest::text::BoxAction action, std::string_view name,
               const std::vector<std::string>& reasons) {
  write_box_to(host_err_unit(), action, name, reasons);
}

// line_no counts every physical line, including skipped ones, so messages carry the file's own
// line numbers. A bad line is counted in errors and reported in a box, and reading continues with
// the next line. Returns false only at end of data.
bool next_content_line(OpenFile& file, int64_t& line_no, std::string& line, int64_t& errors) {
  while (next_physical_line(file, line)) {
    ++line_no;
    bool bad_byte = false;
    // Tabs become spaces before the width check, so a tab counts as one column.
    for (char& c : line) {
      const auto u = static_cast<unsigned char>(c);
      if (c == '\t')
        c = ' ';
      else if (u < 0x20 || u == 0x7f)
        bad_byte = true;
    }
    const auto first = line.find_first_not_of(' ');
    // Blank lines and lines whose first non-space character is '!' or '#' are skipped without any
    // checks.
    if (first == std::string::npos || line[first] == '!' || line[first] == '#') continue;
    const std::string_view body = kest::text::view(line.data(), static_cast<int64_t>(line.size()));
    std::string reason;
    // An invalid byte is reported in preference to excess length, so a line gets at most one
    // reason.
    if (bad_byte)
      reason = "  Invalid character" + on_line(line_no);
    else if (body.size() > kLineWidth)
      reason = "  Line longer than 80 characters" + on_line(line_no);
    if (reason.empty()) {
      // The returned line is cut to the length that view() gave, the same length used for the
      // width check.
      line.resize(body.size());
      return true;
    }
    errors += 1;
    write_box(kest::text::BoxAction::Reading, file.name, {reason});
  }
  return false;
}

// Spaces anywhere are ignored and a D exponent is read as E. For example, "1.5D 3" becomes "1.5E3"
// and yields 1500. Any other character, an empty string or unconsumed text makes it return false,
// leaving value untouched.
bool parse_real(std::string_view text, double& value) {
  std::string s;
  for (char c : text) {
    if (c == ' ') continue;
    if (c == 'D' || c == 'd') c = 'E';
    if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.' ||
          c == 'E' || c == 'e'))
      return false;
    s += c;
  }
  if (s.empty()) return false;
  errno = 0;
  char* end = nullptr;
  const double v = std::strtod(s.c_str(), &end);
  // Infinities, NaN and out-of-range results are rejected, except when ERANGE comes with a zero
  // result.
  if (end != s.c_str() + s.size() || !std::isfinite(v) || (errno == ERANGE && v != 0.0))
    return false;
  value = v;
  return true;
}

}  // namespace kesthost::cfg

using kesthost::cfg::files;
using kesthost::cfg::OpenFile;

namespace kesthost::cfg {
namespace {
// The file system path of <directory><name>.<extension> as written by the
// callers (empty when a component is missing).
std::string written_path(std::string_view directory, std::string_view name,
                         std::string_view extension) {
  namespace t = kest::text;
  // Only leading blanks are trimmed from the three parts.
  const std::string dir(t::trim_left(directory));
  const std::string file(t::trim_left(name));
  const std::string ext(t::trim_left(extension));
  std::string written = dir;
  // Without a name, the extension is ignored and the directory alone is resolved. For example,
  // "cfg", "run" and "dat" give "cfg/run.dat" before resolution.
  if (!file.empty()) {
    if (!written.empty() && !is_separator(written.back())) written += '/';
    written += file;
    if (!ext.empty()) written += "." + ext;
  }
  return written.empty() ? std::string() : resolve(written);
}
}  // namespace
}  // namespace kesthost::cfg

// status is incremented on failure, never reset, and left alone on success. Every call counts
// toward opened, including refused ones.
KESTHOST_C void SARQ_OPEN(const int64_t& unit, const char* directory, const char* name,
                          const char* extension, const char* mode, int64_t& status,
                          int64_t directory_len, int64_t name_len, int64_t extension_len,
                          int64_t mode_len) {
  namespace t = kest::text;
  files().opened += 1;
  // A unit that is already open, or a mode lacking STATUS=OLD in any letter case, is refused
  // before the file system is touched.
  if (files().open.count(unit) != 0 || !kesthost::cfg::mode_has(t::view(mode, mode_len), "STATUS=OLD")) {
    status += 1;
    return;
  }
  const std::string path = kesthost::cfg::written_path(
      t::view(directory, directory_len), t::view(name, name_len), t::view(extension, extension_len));
  OpenFile opened;
  if (!path.empty() && !kesthost::cfg::is_directory(path)) {
    std::ifstream in(path, std::ios::binary);
    // The whole file is read at once. Later reading only walks the in-memory copy through pos.
    std::string data(std::istreambuf_iterator<char>(in), {});
    if (in.is_open() && !in.bad()) {
      // Only the last path component is kept as the name used in error boxes.
      opened.name = kesthost::cfg::base_name(path);
      opened.data = std::move(data);
      files().open.emplace(unit, std::move(opened));
      files().last_unit = unit;
      return;
    }
  }
  status += 1;
}

// Only the EXIST query is answered. Unlike open and close, status here is assigned rather than
// incremented.
KESTHOST_C void SARQ_INQUIRE(int64_t&, const char* directory, const char* name,
                             const char* extension, const char* what, const char*,
                             int64_t& exists, int64_t& status, int64_t directory_len,
                             int64_t name_len, int64_t extension_len, int64_t what_len,
                             int64_t) {
  namespace t = kest::text;
  exists = 0;
  status = 0;
  auto& f = files();
  if (!t::iequals(t::view(what, what_len), "EXIST")) {
    status = 1;
    return;
  }
  // The test switch: the answer is given, the status says it is not sure.
  if (f.fail_next_inquire) status = 1;
  // The switch is cleared by every EXIST query, so it affects exactly one answer.
  f.fail_next_inquire = false;
  const std::string path = kesthost::cfg::written_path(
      t::view(directory, directory_len), t::view(name, name_len), t::view(extension, extension_len));
  // A directory is reported as not existing, matching SARQ_OPEN's refusal to open one.
  if (!path.empty() && !kesthost::cfg::is_directory(path)) exists = 1;
}

KESTHOST_C void SARQ_CLOSE(const int64_t& unit, const char* mode, int64_t& status,
                           int64_t mode_len) {
  auto& f = files();
  // The unit is removed whatever the mode, so a failed close still frees it.
  const bool was_open = f.open.erase(unit) != 0;
  const bool keep = kesthost::cfg::mode_has(kest::text::view(mode, mode_len), "STATUS=KEEP");
  // Closing a unit that is not open, a mode without STATUS=KEEP, or the test switch each add one
  // to status.
  if (!was_open || !keep || f.fail_next_close) status += 1;
  f.fail_next_close = false;
}

namespace kesthost {

// Number of units currently open, for tests.
int64_t config_open_units() { return static_cast<int64_t>(cfg::files().open.size()); }
// Counts SARQ_OPEN calls, both successful and refused.
int64_t config_open_calls() { return cfg::files().opened; }
void config_fail_next_close() { cfg::files().fail_next_close = true; }
void config_fail_next_inquire() { cfg::files().fail_next_inquire = true; }
// Text written so far to the host's error channel, where the reading boxes go.
std::string config_err_text() { return unit_text(cfg::host_err_unit()); }
void config_err_clear() { unit_clear(cfg::host_err_unit()); }

}  // namespace kesthost
