// The kinetics configuration: one static set of 142 fields that the reactor
// library fills from a block's configuration file and that the creation, the
// sizing and the naming routines read. It is shared by every kinetic reactor
// block and overwritten by each creation; fields the reader leaves alone keep
// the previous creation's values. Field n is the n-th argument of the
// library's reader DMX_KINCFG; its other routines take subsets of the same
// fields. Fields 78 and 79 are the storage of fields 19 and 20; field 97 is
// the constant 20.
#pragma once
#include <cstdint>

#include "models/reactor/rxr_library.h"

namespace kest::rxr::cfg {

inline constexpr int kFields = 142;
inline constexpr int kTexts = 17;
// The text fields and their widths, in field order (the widths trail the
// 142 fields in this order).
inline constexpr int kTextFields[kTexts] = {1,   2,   3,   4,   5,   14,  18,  82, 95,
                                            106, 107, 108, 111, 124, 125, 126, 127};
inline constexpr int64_t kTextWidths[kTexts] = {48, 32, 80, 32, 16, 32, 32, 32, 32,
                                                12, 12, 12, 20, 18, 18, 18, 18};

// The room of a field: `count` words, or `count` texts of `width` characters.
struct Room {
  int64_t count = 0;
  int64_t width = 0;  // 0: 64-bit words
};
Room room(int n);

// Field n (1..142): its first word or character.
void* field(int n);
int64_t* words(int n);
double* reals(int n);
char* text(int n);
// Width of text field n (0 for a word field).
int64_t width(int n);

// The two values derived after the check: the number of components (the
// first word of field 19) and the number of the first nr reaction records
// whose word 7 is 2 (0 when nr < 1).
struct Derived {
  int64_t nc = 0;
  int64_t n_param = 0;
};
Derived derive();
const Derived& derived();

// The reset before reading: error count 0, field 6 to 1, the mechanism
// identifier blank, and zero: the first 5 words of field 133, fields 80, 27,
// the first 10 words of field 19, fields 20 and 7.
void reset();

// The library's reader and checker on the configuration: false when the
// routine is missing (nothing is called; the reason is lib::problem()).
bool read(const lib::Table& t);
bool check(const lib::Table& t);

// The checker's eighteen capacities.
inline constexpr int64_t kCapacities[18] = {200,  900,  900,  200, 900, 2000, 2000, 1,  1,
                                            3000, 4000, 2000, 1,   1,   1,    40,   15, 410};

}  // namespace kest::rxr::cfg
