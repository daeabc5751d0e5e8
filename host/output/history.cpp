// The history device and print devices of the framework utilities.
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "host/kesthost_test.h"
#include "host/zelkutils.h"

// text keeps every byte written; echo, when set, also receives each write.
struct NuvDevice {
  std::string text;
  std::FILE* echo = nullptr;
};

namespace {
NuvDevice& history() {
  static NuvDevice* dev = new NuvDevice;
  return *dev;
}

// Flushes after each write so the echo stays current.
void put(NuvDevice* dev, const char* data, size_t n) {
  dev->text.append(data, n);
  if (dev->echo) {
    std::fwrite(data, 1, n, dev->echo);
    std::fflush(dev->echo);
  }
}
}  // namespace

extern "C" {
KESTHOST_API NuvDevice* nuvHisDev = &history();
}

KESTHOST_C int nuvprintf(NuvDevice* device, const char* format, ...) {
  if (device == nullptr || format == nullptr) return 0;
  va_list ap;
  va_start(ap, format);
  va_list copy;
  va_copy(copy, ap);
  // Measures first, then formats into an n+1 buffer. A result of zero or less writes nothing and
  // is returned as is.
  const int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (n > 0) {
    std::vector<char> buf(static_cast<size_t>(n) + 1);
    std::vsnprintf(buf.data(), buf.size(), format, ap);
    put(device, buf.data(), static_cast<size_t>(n));
  }
  va_end(ap);
  return n;
}

KESTHOST_C void NUVHIS_WRITELN(const char* text, int64_t text_len) {
  // Falls back to the history device when nuvHisDev has been set to null.
  NuvDevice* dev = nuvHisDev ? nuvHisDev : &history();
  if (text != nullptr && text_len > 0) put(dev, text, static_cast<size_t>(text_len));
  // The newline is written even for null or empty text.
  put(dev, "\n", 1);
}

// Converts in place up to the terminating null; a null text is returned unchanged.
KESTHOST_C char* stred_upper_case(char* text) {
  if (text)
    for (char* p = text; *p; ++p) *p = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
  return text;
}

KESTHOST_C char* stred_lower_case(char* text) {
  if (text)
    for (char* p = text; *p; ++p) *p = static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
  return text;
}

namespace kesthost {

std::string history_text() { return history().text; }
void history_clear() { history().text.clear(); }
void history_echo(std::FILE* stream) { history().echo = stream; }

NuvDevice* device_create(std::FILE* echo) {
  auto* d = new NuvDevice;
  d->echo = echo;
  return d;
}
std::string device_text(NuvDevice* device) { return device ? device->text : std::string(); }
void device_clear(NuvDevice* device) {
  if (device) device->text.clear();
}
// Deletes only the device; the echo stream stays open.
void device_destroy(NuvDevice* device) { delete device; }

}  // namespace kesthost
