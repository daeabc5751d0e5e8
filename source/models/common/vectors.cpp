// Vectors in the host's typed store: copies of a caller's array and
// allocations filled with one value.
#include <algorithm>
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

// A new store vector holding n elements copied from source, each element_bytes
// long; one neutral element when n < 1.
template <class T>
int64_t copy_vector(int64_t (*allocate)(const int64_t&), T* base, const T* source, int64_t n,
                    std::size_t element_bytes, T neutral, const char* routine) {
  const int64_t off = allocate(n < 1 ? 1 : n);
  if (off == 0) {
    out_of_memory(routine);
    return 0;
  }
  if (n < 1) {
    std::memset(&base[off], 0, element_bytes);
    base[off] = neutral;
  } else {
    std::memcpy(&base[off], source, static_cast<std::size_t>(n) * element_bytes);
  }
  return off;
}

// A new store vector of n elements set to value; 0 for n < 1.
template <class T>
int64_t filled_vector(int64_t (*allocate)(const int64_t&), T* base, int64_t n, T value) {
  if (n < 1) return 0;
  const int64_t off = allocate(n);
  if (off == 0) return 0;
  std::fill(&base[off], &base[off] + n, value);
  return off;
}

}  // namespace

KEST_EXPORT int64_t KEST_COPY_DVECTOR(const double* reals, const int64_t& n) {
  return copy_vector(NUV_DMALLOC, b0, reals, n, static_cast<std::size_t>(words_per_real()) * 8, 0.0,
                     "kest_copy_dvector");
}

KEST_EXPORT int64_t KEST_COPY_IVECTOR(const int64_t* integers, const int64_t& n) {
  return copy_vector(NUV_IMALLOC, ib0, integers, n, sizeof(int64_t), int64_t{0}, "kest_copy_ivector");
}

// Exactly n characters, whatever length the text came with.
KEST_EXPORT int64_t KEST_COPY_CVECTOR(const char* text, const int64_t& n, int64_t /*text_len*/) {
  return copy_vector(NUV_CMALLOC, cb0, text, n, 1, ' ', "kest_copy_cvector");
}

KEST_EXPORT int64_t NUV_DMALLOC_AND_INIT(const int64_t& n, const double& value) {
  return filled_vector(NUV_DMALLOC, b0, n, value);
}

KEST_EXPORT int64_t NUV_IMALLOC_AND_INIT(const int64_t& n, const int64_t& value) {
  return filled_vector(NUV_IMALLOC, ib0, n, value);
}

KEST_EXPORT int64_t NUV_CMALLOC_AND_INIT(const int64_t& n, const char* character,
                                         int64_t /*character_len*/) {
  return filled_vector(NUV_CMALLOC, cb0, n, character ? *character : ' ');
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
