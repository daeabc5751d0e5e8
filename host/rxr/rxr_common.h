// Shared pieces of the reference reactor library: rooms of the fields it
// writes, the error box, the call record and the counts its sizing routines
// derive from a configuration.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace kestrxr {

// Rooms of the kinetics configuration's lists.
inline constexpr int64_t kMaxComponents = 200, kMaxReactions = 899, kMaxVs = 200;
inline constexpr int64_t kMaxGroups = 100, kUserNames = 300, kUserWords = 412;
inline constexpr int64_t kReactantRoom = 3000, kProductRoom = 4000, kMaxSegments = 24;
inline constexpr int64_t kMaxIntervals = 8, kRxnWords = 24;

// A boxed error (six blanks lead each line) on the unit; adds 1 to errors.
void error_box(int64_t unit, int64_t& errors, const std::vector<std::string>& body);

// Records a call of a library routine in the host's call log.
void record(const char* routine, const std::string& args);

// The next scripted sizing answer (false when none is left) and the record
// of a sizing call (host/kestrxr_test.h).
struct SizingAnswer;
struct SizingCall;
bool next_scripted(SizingAnswer& answer);
void note_sizing(const SizingCall& call);
// The two sizing switches of host/kestrxr_test.h.
bool index_switched_to_nothing();
bool nonzeroes_switched_off();

// What the sizing routines count from: the configuration the reader filled.
struct Config {
  int64_t nc = 0, nr = 0, na = 0;
  const int64_t* ropt = nullptr;
  const int64_t* kopt = nullptr;
  const int64_t* rxn = nullptr;
  const int64_t* user = nullptr;
  int64_t stoich_vars = 0, stoich_eqns = 0;
};

struct Sizes {
  int64_t wide = 0, point = 0;  // tubular models
  int64_t inlet = 0, initial = 0, general = 0, outlet = 0;
  int64_t nvar = 0, neq = 0;  // the stirred tank
};

enum class Model { Pfr, Tbr, Bfb, Cstr };
Sizes sizes(Model m, const Config& c);

}  // namespace kestrxr
