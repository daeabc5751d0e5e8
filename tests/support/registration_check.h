// A registration group's two registration entries on a fresh record.
#pragma once
#include <cstdint>
#include <string>

namespace kesttest {

// Registers a record of `words` words through the exported entry (by
// reference) and the plain one (by value), with and without the host's
// method table: both install the init and model callbacks, the exported one
// also the destroy slot, and they install the same. Block 0 writes the
// routine's "Invalid block pointer" line once per entry and leaves every
// record alone.
void expect_registration(void (*exported)(const int64_t&), void (*plain)(int64_t),
                         const std::string& routine, int64_t words);

}  // namespace kesttest
