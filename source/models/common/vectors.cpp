// Vectors in the host's typed store: copies of a caller's array and
// allocations filled with one value.
#include <cstdio>
#include <cstring>

#include "host/nuvmalloc.h"
#include "host/quodms.h"
#include "models/common/common.h"

namespace {

// 8-byte store words one real occupies.
int64_t words_per_real() { return DMS_DMS[2] > 0 ? DMS_DMS[2] : 1; }

void out_of_memory(const char* routine) {
  std::printf("out of memory in %s\n", routine);
  std::fflush(stdout);
}

}  // namespace

KEST_EXPORT int64_t KEST_COPY_DVECTOR(const double* reals, const int64_t& n) {
  const int64_t count = n < 1 ? 1 : n;
  const int64_t off = NUV_DMALLOC(count);
  if (off == 0) {
    out_of_memory("kest_copy_dvector");
    return 0;
  }
  if (n < 1)
    std::memset(&b0[off], 0, static_cast<size_t>(words_per_real()) * 8);
  else
    std::memcpy(&b0[off], reals, static_cast<size_t>(n * words_per_real()) * 8);
  return off;
}

KEST_EXPORT int64_t KEST_COPY_IVECTOR(const int64_t* integers, const int64_t& n) {
  const int64_t count = n < 1 ? 1 : n;
  const int64_t off = NUV_IMALLOC(count);
  if (off == 0) {
    out_of_memory("kest_copy_ivector");
    return 0;
  }
  if (n < 1)
    ib0[off] = 0;
  else
    std::memcpy(&ib0[off], integers, static_cast<size_t>(n) * sizeof(int64_t));
  return off;
}

KEST_EXPORT int64_t KEST_COPY_CVECTOR(const char* text, const int64_t& n, int64_t /*text_len*/) {
  const int64_t count = n < 1 ? 1 : n;
  const int64_t off = NUV_CMALLOC(count);
  if (off == 0) {
    out_of_memory("kest_copy_cvector");
    return 0;
  }
  if (n < 1)
    cb0[off] = ' ';
  else
    std::memcpy(&cb0[off], text, static_cast<size_t>(n));
  return off;
}

KEST_EXPORT int64_t NUV_DMALLOC_AND_INIT(const int64_t& n, const double& value) {
  if (n < 1) return 0;
  const int64_t off = NUV_DMALLOC(n);
  if (off == 0) return 0;
  for (int64_t i = 0; i < n; ++i) b0[off + i] = value;
  return off;
}

KEST_EXPORT int64_t NUV_IMALLOC_AND_INIT(const int64_t& n, const int64_t& value) {
  if (n < 1) return 0;
  const int64_t off = NUV_IMALLOC(n);
  if (off == 0) return 0;
  for (int64_t i = 0; i < n; ++i) ib0[off + i] = value;
  return off;
}

KEST_EXPORT int64_t NUV_CMALLOC_AND_INIT(const int64_t& n, const char* character,
                                         int64_t /*character_len*/) {
  if (n < 1) return 0;
  const int64_t off = NUV_CMALLOC(n);
  if (off == 0) return 0;
  std::memset(&cb0[off], character ? *character : ' ', static_cast<size_t>(n));
  return off;
}

extern "C" void nuv_dvector_copy(const int64_t& n, double* destination, const double* source) {
  if (n < 1 || destination == nullptr || source == nullptr) return;
  std::memmove(destination, source, static_cast<size_t>(n * words_per_real()) * 8);
}

extern "C" void nuv_cvector_fetch(char* buffer, const int64_t& offset, const int64_t& n,
                                  int64_t buffer_len) {
  if (offset == 0 || n < 1 || buffer == nullptr) return;
  const int64_t count = n < buffer_len ? n : buffer_len;
  if (count > 0) std::memcpy(buffer, &cb0[offset], static_cast<size_t>(count));
}

extern "C" void nuv_vector_zero(const int64_t& offset, const int64_t& n) {
  if (offset == 0 || n < 1) return;
  std::memset(&ib0[offset], 0, static_cast<size_t>(n) * sizeof(int64_t));
}
