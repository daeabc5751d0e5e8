// The structure-builder layer every family builder and every shared builder
// uses: the fourteen block-record arrays in their fixed order, the presets,
// appending variables, equations and non-zeroes with running counters, and
// the self-check of the counts made against the counts sized.
//
// Positions count from 1 within the block. A counter is incremented first and
// the item written at the new position. A position outside the block's sized
// range is not written but the counter still advances, so the self-check
// reports the difference instead of the builder writing past an array.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string_view>

#include "host/wikest.h"

namespace kest::build {

// ---- constants -----------------------------------------------------------------

// The four attribute words handed to the host with each non-zero.
struct NzAttr {
  int64_t w1, w2, w3, w4;
};
inline constexpr NzAttr kNzA{0, -1, 1, 0};
inline constexpr NzAttr kNzB{0, 0, 1, 0};
inline constexpr NzAttr kNzC{-1, -1, 1, 0};
inline constexpr NzAttr kNzD{-1, -1, 2, 0};
inline constexpr NzAttr kNzE{-1, -1, 3, 0};

// Physical types of variables.
inline constexpr int64_t kTypeNone = 0;
inline constexpr int64_t kTypeMassFlow = 10;
inline constexpr int64_t kTypeMoleFlow = 11;
inline constexpr int64_t kTypeVolumeFlow = 12;
inline constexpr int64_t kTypePressure = 20;
inline constexpr int64_t kTypeTemperature = 22;
inline constexpr int64_t kTypeMolarEnthalpy = 39;
inline constexpr int64_t kTypeMolarVolume = 43;
inline constexpr int64_t kTypeDimensionless = 44;
inline constexpr int64_t kTypePressureDrop = 75;
inline constexpr int64_t kTypeMoleFraction = 85;

// Port codes of material and heat/work streams.
constexpr int64_t material_inlet(int64_t k) { return 100 + k; }
constexpr int64_t material_outlet(int64_t k) { return -(100 + k); }
constexpr int64_t energy_inlet(int64_t k) { return 200 + k; }
constexpr int64_t energy_outlet(int64_t k) { return -(200 + k); }

// Presets and defaults.
inline constexpr double kLowerPreset = -1e20;
inline constexpr double kUpperPreset = 1e20;
inline constexpr double kAuxPreset = 2e20;
inline constexpr char kClassPreset = 'S';

// ---- the arrays and their limits ------------------------------------------------

// The fourteen block-record arrays handed to a builder, in their fixed order
// (element 1 of each). Text arrays are read as 65-character names and
// 1-character letters whatever text length came with them.
struct Arrays {
  double* init;          // word 43
  double* lower;         // word 27
  double* upper;         // word 29
  double* aux;           // word 31
  double* scales;        // word 35
  int64_t* nz_vars;      // word 36
  int64_t* nz_eqns;      // word 37
  char* var_names;       // word 45, 65 characters each
  char* eqn_names;       // word 46, 65 characters each
  char* class_letters;   // word 49
  char* spec_letters;    // word 48
  int64_t* port_codes;   // word 50
  char* spec_quals;      // word 47
  int64_t* var_types;    // word 56
};

// The arrays of a block record.
Arrays arrays_of(int64_t block);

// Number of variables, equations and non-zeroes an array set was sized for.
struct Limits {
  int64_t vars, eqns, nz;
};
inline constexpr Limits kUnlimited{std::numeric_limits<int64_t>::max(),
                                   std::numeric_limits<int64_t>::max(),
                                   std::numeric_limits<int64_t>::max()};

// The sized counts of a block record (words 23-25).
Limits limits_of(int64_t block);

// The block being built: NUV_BLDCMN records it, so that shared builders,
// which receive arrays but no block, know the limits. current_limits() is
// kUnlimited when no block is recorded.
void set_current_block(int64_t block);
int64_t current_block();
Limits current_limits();
// Forgets the recorded block when it is `block`: the base destroy calls it,
// so no builder reaches a released record through it.
void forget_block(int64_t block);

// Presets over all variables and equations of the limits: bounds -1e20 and
// 1e20, word-31 reals 2e20, blank equation names, class 'S', the family's
// default spec letter, port 0, blank qualifier, type 0. Solve scales, initial
// values and variable names are left alone.
void preset(const Arrays& a, const Limits& limits, char default_spec);

// ---- appending -------------------------------------------------------------------

class Builder {
 public:
  // The counters are the caller's; they are advanced in place.
  Builder(const Arrays& arrays, const Limits& limits, int64_t& nvar, int64_t& neqn, int64_t& nnz);

  const Arrays& arrays() const { return a_; }
  const Limits& limits() const { return lim_; }
  int64_t nvar() const { return nvar_; }
  int64_t neqn() const { return neqn_; }
  int64_t nnz() const { return nnz_; }
  // Writes skipped because their position lay outside the limits.
  int64_t skipped() const { return skipped_; }

  void preset(char default_spec) const { kest::build::preset(a_, lim_, default_spec); }

  // Appends a variable: counter + 1, then name and physical type at the new
  // position, which is returned.
  int64_t variable(std::string_view name, int64_t type);
  // Names a variable at a position a host layout gave (the counter is not
  // moved).
  void name_variable(int64_t v, std::string_view name, int64_t type);

  // Per-variable attributes that differ from the presets.
  void bounds(int64_t v, double lower, double upper);
  void spec(int64_t v, char letter) { set(a_.spec_letters, v, letter); }
  void qualifier(int64_t v, char letter) { set(a_.spec_quals, v, letter); }
  void class_letter(int64_t v, char letter) { set(a_.class_letters, v, letter); }
  void port(int64_t v, int64_t code) { set(a_.port_codes, v, code); }
  void scale(int64_t v, double value) { set(a_.scales, v, value); }
  void initial(int64_t v, double value) { set(a_.init, v, value); }

  // Appends an equation: counter + 1, then its name at the new position.
  int64_t equation(std::string_view name);
  // Names an equation at a given position (the counter is not moved).
  void name_equation(int64_t e, std::string_view name);

  // Records one non-zero through the host (SARQ_NEXT_NZ). Past the sized
  // lists it is counted, not written, so the self-check reports it. Inline:
  // a large block records tens of thousands of these.
  void nz(const NzAttr& attr, int64_t e, int64_t v) {
    if (nnz_ >= lim_.nz) [[unlikely]] {
      ++nnz_;
      ++skipped_;
      return;
    }
    SARQ_NEXT_NZ(attr.w1, attr.w2, attr.w3, attr.w4, e, nnz_, a_.nz_eqns, a_.nz_vars, v);
  }
  // Appends one non-zero straight to the lists, for families that keep no
  // attribute words; past the sized lists it is counted, not written.
  void append_nz(int64_t e, int64_t v);
  // Appends an equation and records its non-zeroes, one per variable.
  int64_t equation(std::string_view name, const NzAttr& attr, std::initializer_list<int64_t> vars);

 private:
  bool var_ok(int64_t v) {
    if (v >= 1 && v <= lim_.vars) [[likely]]
      return true;
    ++skipped_;
    return false;
  }
  bool eqn_ok(int64_t e);
  template <class T>
  void set(T* array, int64_t v, T value) {
    if (var_ok(v)) array[v - 1] = value;
  }

  Arrays a_;
  Limits lim_;
  int64_t& nvar_;
  int64_t& neqn_;
  int64_t& nnz_;
  int64_t skipped_ = 0;
};

// ---- the self-check --------------------------------------------------------------

struct Counts {
  int64_t vars, eqns, nz;
};

// Layout of the mismatch box: lines start after `indent` blanks; families
// differ in the empty lines around it.
struct BoxLayout {
  int indent = 5;
  bool leading_empty = true;
  int trailing_empty = 1;
  bool pad_sizes = true;  // "  sizes:" blank-padded to the width of the line above
};

// The sparsity-mismatch box on an output unit.
void mismatch_box(int64_t unit, const Counts& made, const Counts& expected,
                  const BoxLayout& layout = {});

// What a family's self-check compares and where it writes.
struct CheckOptions {
  int64_t unit = 0;            // message unit for the listing and the box
  int64_t debug_word = 0;      // DMS_DBGOUT word that asks for the listing; 0: none
  bool compare_vars = true;    // families that do not count variables show
  bool compare_eqns = true;    // the expected number twice on that line
  bool compare_nz = true;
  bool list_on_mismatch = true;  // false: a difference writes the box alone
  bool listing = true;            // false: the family writes no structure listing
  BoxLayout box;
};

// Compares the builder's counters with the sized counts. On a difference:
// the listing, the box and errors + 1, and false. Writes the builder skipped
// (positions past the sized arrays) fail the same way even when the counts
// agree. With the counts right the listing alone when the debug word is 1.
bool self_check(const Builder& b, const Counts& expected, const CheckOptions& options,
                int64_t& errors);

// Build errors that shared builders without an error argument (the flash
// builder) report. self_check adds the tally to the family's error count,
// clears it and fails when it was not 0.
void note_build_error();
int64_t build_error_tally();

// ---- the structure listing ----------------------------------------------------------

struct Structure {
  int64_t nvar, neq, nnz;  // the counts shown and checked against
  const char* var_names;
  const int64_t* var_codes;
  const char* eqn_names;
  const int64_t* nz_eqns;
  const int64_t* nz_vars;
  int64_t var_width = 65;
  int64_t eqn_width = 65;
  // Entries actually stored; nothing beyond them is read.
  Limits stored = kUnlimited;
};

void dump_sparsity(const Structure& s, int64_t unit);

}  // namespace kest::build
