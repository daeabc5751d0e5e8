// What the two pressure-drop families (trays and packing) share: the reading
// procedures of their configuration files and the first part of their
// structure (the two inlet streams, the fourteen property variables and
// equations) with the count check.
#pragma once
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "models/common/builder.h"
#include "models/common/cfg_frame.h"

namespace kest::dp {

// ---- reading ------------------------------------------------------------------------

// The units the readers define at the start, in this order (reference index).
inline constexpr std::string_view kUnitNames[] = {
    "LB", "PSIA", "LB/FT3", "FT", "FT/S", "FT2", "LBMOL/H", "FT3/LBMOL", "FT LBF/LBM", "CP",
    "DYN/CM"};
enum Ref : std::size_t {
  kLb = 0, kPsia, kLbFt3, kFt, kFtS, kFt2, kLbmolH, kFt3Lbmol, kHead, kCp, kDynCm,
};

// A number with an optional unit in parentheses, converted into the internal
// unit of reference `internal` (procedure A). In pass 2 the unit code ends as
// the internal unit's code; a unit of another class or one the host does not
// know is boxed and counted, and the conversion is tried in any case.
// A reciprocal quantity (a value per length) is converted through its
// inverse, so that a value per metre becomes a value per foot; exactly 0
// stays 0.
void number_with_unit(cfg::Reader& r, double& item, int64_t& code, Ref internal,
                      std::string_view label, bool reciprocal = false);
// A number without unit (procedure B), real or whole.
void number(cfg::Reader& r, double& item, std::string_view label);
void whole_number(cfg::Reader& r, int64_t& item, std::string_view label);

// The boxes of the readers.
void number_box(cfg::Reader& r, std::string_view label);
void keyword_box(cfg::Reader& r);

// An option's value: left-trimmed, upper-cased, cut to 16 characters.
std::string option_value(const cfg::Reader& r);
// A yes/no option: 1 when the value's first character is "Y", else 0.
int64_t yes_no(const cfg::Reader& r);

// A conversion factor from SARQ_EUCCONV over two unit codes with their
// exponents; the item keeps its preset when the host cannot give one.
void factor(double& item, int64_t code1, int64_t code2, int64_t exp1, int64_t exp2,
            const cfg::Reader& r, int64_t& errors);
// The host's code of a unit name (SARQ_EUCINDEX); 0 when it has none.
int64_t unit_index(std::string_view name);

// The presets both readers share: every component index 0, a blank title,
// the option text FULL and the thermodynamic options the block's properties
// need (SARQ_THERMOP under the host routine's name `routine`).
void common_presets(cfg::Reader& r, int64_t* ids, int64_t max_comp, char* option_text,
                    int64_t* thermo, std::string_view routine);

// The thermodynamic check after the file (SARQ_THERMCHK).
void thermo_check(cfg::Reader& r, char* names, int64_t count, int64_t* ids, int64_t* thermo);

// The nine property factors, in the order of their items: the host's code of
// each unit name against the code defined for it (LBMOL/H, FT3/LBMOL, LB/FT3,
// the head from `head_from` squared, FT/S, PSIA, FT, DYN/CM, CP); the items
// are taken in the order 1, 2, 3, 4, 5, 8, 9, 7, 6.
void property_factors(cfg::Reader& r, double* const* f, std::string_view head_from);

// The reading frame's description both readers share beside their own parts.
cfg::Description description(std::string_view family, std::string_view type_prefix,
                             bool thermcfg_first, std::span<const cfg::Row> rows,
                             cfg::Handler presets, cfg::Handler after_setup,
                             cfg::Handler after_file);

// A read of the configuration file into the family's items.
void read(const cfg::Description& d, void* items, const char* directory, const char* model,
          char* title, int64_t pass, char* option_text, int64_t* options, int64_t std_unit,
          int64_t err_unit, int64_t& errors, int64_t* thermo);

// ---- building -----------------------------------------------------------------------

// Pattern codes of the non-zeroes.
inline constexpr build::NzAttr kP1{0, -1, 1, 0};
inline constexpr build::NzAttr kP2{0, 0, 1, -1};
inline constexpr build::NzAttr kP3{-1, -1, 1, 0};
inline constexpr build::NzAttr kP4{0, 0, 1, 0};
inline constexpr build::NzAttr kP5{0, -1, 1, -1};
inline constexpr build::NzAttr kP6{-1, -1, 2, 0};
inline constexpr build::NzAttr kP7{-1, -1, 3, 0};

// Physical types the pressure-drop builders use beside the builder layer's.
inline constexpr int64_t kTypeArea = 1;
inline constexpr int64_t kTypeLength = 17;
inline constexpr int64_t kTypeMass = 18;
inline constexpr int64_t kTypeSurfaceTension = 21;
inline constexpr int64_t kTypeVelocity = 25;
inline constexpr int64_t kTypeViscosity = 26;
inline constexpr int64_t kTypeHead = 33;
inline constexpr int64_t kTypeDensity = 38;

// Positions of the shared first part (b = 2n + 10).
struct StreamPart {
  int64_t n = 0, b = 10;
  int64_t vap(int64_t k) const { return k; }           // 1 moles ... 5 mvol
  int64_t vap_comp(int64_t i) const { return 5 + i; }  // i from 1
  int64_t liq(int64_t k) const { return n + 5 + k; }
  int64_t liq_comp(int64_t i) const { return n + 10 + i; }
  // DP VAP ENTH, MVOL, DENSITY, MOLE WT: b+1..b+4; DP LIQ ENTH, MVOL,
  // DENSITY, MOLE WT, VISCOSITY, SURFACE TENSION: b+5..b+10; DELTA VAP ENTH,
  // MVOL: b+11, b+12; DELTA LIQ ENTH, MVOL: b+13, b+14.
};

// A variable name composed as the pressure-drop builders do: written into a
// 65-character field, upper-cased whole (SARQ_UPPER), blanks turned into
// underscores (SARQ_BLNK2BAR).
std::string variable_name(std::string_view composed);

// Lays out the shared first part with a builder whose counters start at 0:
// the presets, spec letter N and ports 101/102 on the two streams, the
// component abbreviations into `names` (SARQ_COMPABBR; faults add to errors),
// the stream and property variables (positions 1 to b + 14) and equations 1
// to 14 with their non-zeroes.
StreamPart stream_part(build::Builder& b, char* names, int64_t n, const int64_t* ids,
                       int64_t& errors);

// A variable of the tables: its name as composed, spec letter, physical type.
struct Var {
  const char* name;
  char letter;
  int64_t type;
};
// Appends the variables in their order; spec letter N where the table says so.
void add_variables(build::Builder& b, std::span<const Var> vars);

// A non-zero of an equation: its pattern and variable.
struct Nz {
  build::NzAttr attr;
  int64_t var;
};
// Appends an equation with its non-zeroes; its position.
int64_t equation(build::Builder& b, std::string_view name, std::initializer_list<Nz> nzs);
// Adds non-zeroes to equation e.
void more_nz(build::Builder& b, int64_t e, std::initializer_list<Nz> nzs);

// Upper-cases the first character of every equation name 1..count.
void equation_initials(build::Builder& b, int64_t count);

// The count check: equations and non-zeroes against the sizing (the variable
// line shows the expected number twice); on a difference the box alone on
// err_unit and errors + 1. A write the builder skipped because it lay outside
// the sized counts fails the check as well (one error, never a second).
void count_check(const build::Builder& b, int64_t nvar, int64_t neqn, int64_t nnz,
                 int64_t err_unit, int64_t& errors);

// ---- starting values ----------------------------------------------------------------

// The block's values, 1..nvar; nothing outside is read or written.
class Values {
 public:
  Values(double* x, int64_t n) : x_(x), n_(n) {}
  double get(int64_t k) const { return k >= 1 && k <= n_ ? x_[k - 1] : 0.0; }
  void set(int64_t k, double v) {
    if (k >= 1 && k <= n_) x_[k - 1] = v;
  }

 private:
  double* x_;
  int64_t n_;
};

// The inlet compositions normalised in the values (when their sum is not 0;
// by multiplying with the sum's reciprocal or by dividing by the sum, as the
// family's evaluation expects), copied into y (vapour) and xl (liquid), and
// the molecular weights of both inlets at b+4 and b+8 (SARQ_STREAMMW; 1 where
// the host gives 0).
void inlet_compositions(Values& x, int64_t n, const int64_t* ids, int64_t b, bool reciprocal,
                        std::vector<double>& y, std::vector<double>& xl);

// The inlet part of the starting values: a work area of work_size reals in
// the store (the 20 liquid properties from element liq_at, the 20 vapour ones
// after them, then four arrays of n), the compositions and molecular weights
// (inlet_compositions), and both phases' properties at their inlet
// conditions into b+1..b+14; the enthalpy and volume differences from the
// values as stored (`from_values`) or from the host's properties. The work
// area's offset with `liq` at its liquid properties; 0 when the allocation
// failed (status + 1) or the host's properties did (status as the host left
// it; the area released).
int64_t inlet_part(Values& x, int64_t work_size, int64_t liq_at, int64_t n, int64_t* thermo,
                   const int64_t* ids, int64_t b, bool reciprocal, bool from_values,
                   int64_t& status, double*& liq);

// Whether the init entry has something to start from: a value array (word
// 43) and every configuration copy (the component indices, the thermodynamic
// record and the reals first..last).
bool init_ready(int64_t block, int ids_word, int thermo_word, int first_real, int last_real);

// ---- evaluation entry ---------------------------------------------------------------

// The start of an evaluation entry's storage, kept from call to call for the
// type: ids, units and the zero integer.
struct EntryNames {
  char id[32];
  char dir[48];
  int64_t report = 0, mu1 = 0, mu2 = 0;
  int64_t zero = 0;
};

// An entry's storage with the host routines' six work arrays; the fourth
// holds w4 reals.
template <std::size_t W4>
struct EntryStore : EntryNames {
  double w1[20], w2[20], w3[652], w4[W4], w5[652], w6[652];
};

// A real of the model zone: the one-element copy in word k.
const double& zone_real(int64_t block, int k);

// What every entry call does first: the block's id and directory, the units,
// the flag from the fifth option and the zero integer. True for the modes the
// entry evaluates (2, 7 and 5).
bool entry_start(EntryNames& s, int64_t block, int64_t* flag, int64_t mode, int64_t* error);

// After the host routine: a failed residual or Jacobian evaluation reaches the
// host as flag 1; a failed report leaves the host's flag as it set it. Any
// failure sets the mode to -1.
void entry_finish(int64_t& mode, int64_t& status);

// ---- creation -----------------------------------------------------------------------

// The configuration head the readers fill in both families.
struct ConfigHead {
  char title[cfg::kTitleWidth];
  char option_text[cfg::kGeneralTextWidth];
  int64_t options[100];
  int64_t thermo[75];
  int64_t count = 0;
};

// What a family gives the creation from its configuration file.
struct FileCreate {
  const char* routine;       // names the failure lines
  const char* base_routine;  // names the base creation's failure lines
  int64_t words, model_number;
  void (*register_methods)(const int64_t& block);
  void (*release)(int64_t block);
  // The reader (pass 2) into the family's configuration; adds to errors.
  std::function<void(char* dir, char* model, char* names, int64_t* ids, int64_t max_comp,
                      int64_t std_unit, int64_t err_unit, int64_t& errors)>
      read;
  // The host's sizing of the configured block.
  std::function<void(int64_t& nvar, int64_t& neqn, int64_t& nnz)> sizing;
  std::function<bool(int64_t block, const int64_t* ids, int64_t max_comp)> store_zone;
  // The builder on the record's arrays (text80 blank); adds to errors.
  std::function<void(const build::Arrays& a, const build::Limits& l, const char* text80,
                     char* names, const int64_t* ids, const char* dir, const char* model,
                     int64_t std_unit, int64_t err_unit, int64_t& errors)>
      build;
};

// Creation from <model>.CFG: the units in mode 1 for the reading, the
// component areas in the store for the time of the creation, the reader, the
// sizing and the creation sequence, the units back in mode 2, and the
// directory kept by the block. The block, or 0 with everything released.
int64_t create_from_file(const FileCreate& f, ConfigHead& head, char* dir, int64_t dir_len,
                         char* model, int64_t model_len);

}  // namespace kest::dp
