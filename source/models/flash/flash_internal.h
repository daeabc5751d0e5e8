// Pieces shared by the flash builder's parts: layout positions, name buffers,
// the writer that appends equations and non-zeroes within the block's sized
// counts, component abbreviations, substream names and offsets.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "host/wikest.h"
#include "models/common/builder.h"
#include "models/flash/flash.h"

namespace kest::flash::detail {

// Width of the name buffers of a flash's phases and outlets.
inline constexpr int64_t kBufWidth = 48;
// Width of a component abbreviation as the host hands it out.
inline constexpr int64_t kAbbrevWidth = 32;

// Word k of the host's flash layout: a variable position, 0 when the item is
// absent.
inline int64_t word(int k) { return FLASHENT_IDX[k]; }
// The position `offset` after layout word k; 0 (absent) when the word is.
inline int64_t at(int k, int64_t offset = 0) { return word(k) != 0 ? word(k) + offset : 0; }
// Position `offset` after a caller's position; 0 stays absent.
inline int64_t shifted(int64_t position, int64_t offset) {
  return position != 0 ? position + offset : 0;
}

// A fixed-width text (ending at its first NUL, trailing blanks dropped) cut
// to the buffer width; blank-padding is left to the writer.
std::string buffer_text(const char* text, int64_t len);
// Left-trimmed text without trailing blanks.
std::string trimmed(std::string_view text);
// A 48-character blank-padded copy to hand to routines taking a buffer.
std::string padded_buffer(std::string_view text);

// Names one phase stream block of `count` components (`ids`) starting at
// position `first`, as a single substream without a stream class: its flow
// bases, MOLES, TEMP, PRES, ENTH, MVOL and the components, each after the
// 48-character phase buffer. Nothing is named when `first` is 0 (the block
// is absent). Returns the block's last position.
int64_t phase_block_names(int64_t first, const char* buffer, int64_t count, const int64_t* ids,
                          int64_t mass_flag, int64_t vol_flag, char* var_names,
                          int64_t* var_types);

// Stream-layout code: the flow-basis variables per substream block
// (0 none, 1 MASS, 2 MASS and VOLUME).
inline int64_t flow_bases(int64_t mass_flag, int64_t vol_flag) {
  return mass_flag > 0 ? (vol_flag > 0 ? 2 : 1) : 0;
}

// Distance from a variable of substream 1 to the same variable of substream s
// in a stream whose blocks carry `bases` flow-basis variables.
int64_t substream_offset(int64_t s, const int64_t* ncomp, int64_t bases);

// Name of substream s of a stream class, asked for at `width` characters,
// trailing blanks dropped.
std::string substream_name(int64_t strm_class, int64_t s, int64_t width);

// Abbreviations of `count` components (column of comp_ids), room for at least
// `slots` of them; entry i (from 0) is the 32-character text.
class Abbrevs {
 public:
  Abbrevs(int64_t count, const int64_t* ids, int64_t slots);
  std::string_view operator[](int64_t i) const;  // i from 1
  const char* data() const { return texts_.data(); }

 private:
  std::string texts_;
};

// Appends equations and records non-zeroes on the caller's arrays, skipping
// writes outside the block's sized counts. A non-zero on position 0 (an
// absent item) is not recorded.
class Writer {
 public:
  // var_init may be null when nothing receives an initial value.
  Writer(char* var_names, int64_t* var_types, char* spec_letters, int64_t* port_codes,
         char* eqn_names, int64_t* nz_vars, int64_t* nz_eqns, int64_t& neqn, int64_t& nnz,
         double* var_init = nullptr);

  kest::build::Builder& b() { return b_; }
  int64_t equation(std::string_view name) { return b_.equation(name); }
  void nz(const kest::build::NzAttr& attr, int64_t e, int64_t v);
  void nz(const kest::build::NzAttr& attr, int64_t e, std::initializer_list<int64_t> vars) {
    for (int64_t v : vars) nz(attr, e, v);
  }

 private:
  int64_t nvar_unused_ = 0;
  kest::build::Builder b_;
};

}  // namespace kest::flash::detail
