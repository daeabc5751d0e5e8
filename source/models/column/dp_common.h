// What the two pressure-drop families (trays and packing) share: the reading
// procedures of their configuration files and the first part of their
// structure (the two inlet streams, the fourteen property variables and
// equations) with the count check.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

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

// Upper-cases the first character of every equation name 1..count.
void equation_initials(build::Builder& b, int64_t count);

// The count check: equations and non-zeroes against the sizing (the variable
// line shows the expected number twice); on a difference the box alone on
// err_unit and errors + 1. A write the builder skipped because it lay outside
// the sized counts fails the check as well (one error, never a second).
void count_check(const build::Builder& b, int64_t nvar, int64_t neqn, int64_t nnz,
                 int64_t err_unit, int64_t& errors);

}  // namespace kest::dp
