// Timing routines of the scaling tests: medians of CPU time per call of two
// operations timed in alternating batches, so that each test compares a
// ratio of two timings taken side by side, never an absolute time.
#pragma once
#include <algorithm>
#include <cstdint>
#include <ctime>
#include <utility>
#include <vector>

namespace kestscale {

constexpr int kRepetitions = 11;        // odd: the median is one measurement
constexpr double kBatchSeconds = 0.02;  // each timed batch lasts at least this

// CPU time of this thread, in seconds: on a loaded machine the time spent
// waiting for a processor would otherwise land on whichever batch it hit.
inline double cpu_seconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// Seconds per call of op over `times` calls.
template <class Op>
double seconds_per_call(Op& op, int64_t times) {
  const double t0 = cpu_seconds();
  for (int64_t i = 0; i < times; ++i) op();
  return (cpu_seconds() - t0) / static_cast<double>(times);
}

// Calls per batch so that a batch lasts at least kBatchSeconds.
template <class Op>
int64_t batch_size(Op& op) {
  int64_t n = 1;
  for (;;) {
    const double per = seconds_per_call(op, n);
    if (per * static_cast<double>(n) >= kBatchSeconds) return n;
    n = std::max(2 * n, static_cast<int64_t>(kBatchSeconds / std::max(per, 1e-9)) + 1);
  }
}

inline double median(std::vector<double> v) {
  std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
  return v[v.size() / 2];
}

// Median seconds per call of each operation, the two timed in alternating
// batches so that changes of load fall on both alike.
template <class A, class B>
std::pair<double, double> interleaved_medians(A& a, B& b) {
  const int64_t na = batch_size(a), nb = batch_size(b);
  std::vector<double> ta, tb;
  for (int r = 0; r < kRepetitions; ++r) {
    if (r % 2 == 0) {
      ta.push_back(seconds_per_call(a, na));
      tb.push_back(seconds_per_call(b, nb));
    } else {
      tb.push_back(seconds_per_call(b, nb));
      ta.push_back(seconds_per_call(a, na));
    }
  }
  return {median(ta), median(tb)};
}

}  // namespace kestscale
