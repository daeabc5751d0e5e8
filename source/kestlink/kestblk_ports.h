// Ports of a block: every distinct port code of the block's variables becomes
// one host port, created with the block and filled with the block's host
// variables at each registration.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "kestlink/kestblk.h"

class IORVPortVariables;

namespace kest::ports {

// Port codes beyond this magnitude (and 0) make no port.
constexpr int kMaxCode = 511;

// One distinct code and the number of variables that go to its port.
struct Pair {
  int32_t code;
  int32_t count;
};

// Type, direction, basis and name of the port a code stands for.
struct PortKind {
  int type = 0;
  int direction = 0;
  int basis = 0;
  std::string name;
};
PortKind port_kind(int code);

// The code a port of the given code collects its variables from: a negative
// code below -400 is the mirror of a positive one and collects that code's
// variables.
inline int attach_target(int code) { return code < -400 ? -code : code; }

}  // namespace kest::ports

// Port number of a code's pair: |code| mod 100. -1, 0 or 1 as a's number is
// below, equal to or above b's.
int kestblk_port_compare(const kest::ports::Pair& a, const kest::ports::Pair& b);

// The distinct codes of m codes (element 1 at codes) with their variable
// counts, ordered by port number; null with *count = 0 when there are none. A
// code above 400 also stands for its mirror -code, which gets the same
// variables. Counts in one table shared by all blocks: not reentrant.
std::unique_ptr<kest::ports::Pair[]> KESTBLK_MapPortIncidence(const int64_t* codes, int m, int* count);

// The pairs of a block's codes; false when the block has no variables.
bool kestblk_port_map(int64_t blk, const int64_t** codes, std::unique_ptr<kest::ports::Pair[]>* pairs,
                      int* count);


// Put the host variables of one port: those among the ncodes codes (element
// 1 at codes, host index first for the first) that the port of code collects,
// at positions 0, 1, ...; the port's count is set to expected first.
void KESTBLK_AddVarsToPort(IORVPortVariables& port, const int64_t* codes, int ncodes, int code,
                           int expected, int64_t first);

namespace kest::ports {
// A failed consistency check: one line on the standard error stream; nothing
// stops.
void assertion(const char* check, int line);
}  // namespace kest::ports
