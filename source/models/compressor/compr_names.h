// What the compressor's builder and its sections share: non-zeroes through
// the host with the absent-position rule, names built from a prefix and a
// literal, and the embedded flash call in the compressor's shape.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace kest::compr {

constexpr int64_t kVarWidth = 65;

// COMPR_IDX word w.
int64_t X(int w);

// The arrays and counters a section writes into.
struct Target {
  char* var_names;
  char* eqn_names;
  int64_t* var_types;
  int64_t* nz_vars;
  int64_t* nz_eqns;
  int64_t& neqn;
  int64_t& nnz;
  int64_t flag = -1;  // second attribute word of SARQ_NEXT_NZ

  // A non-zero on the current equation. Position 0: absent, nothing done;
  // a position outside the block's variables: skipped and tallied.
  void nz(int64_t v) const;
  void nzs(std::initializer_list<int64_t> vs) const {
    for (int64_t v : vs) nz(v);
  }
  void run(int64_t first, int64_t count) const {
    if (first == 0) return;
    for (int64_t k = 0; k < count; ++k) nz(first + k);
  }
  // The next equation, named; its number.
  int64_t eq(std::string_view name) const;
  // Names a variable at a position (0: absent; outside the block: tallied).
  void var(int64_t v, std::string_view name, int64_t type) const;
};

// A prefix of the given length (below 1: none) followed by a literal, cut at
// the name width.
std::string named(std::string_view prefix_field, int64_t len, std::string_view literal);

// Positions outside the block found while building; the builder adds them
// to its error count after the count check and clears them.
int64_t take_skips();
void note_skip();

// An embedded flash entry with the compressor's constant arguments: one
// substream, no solids, the component list twice, every text 40 wide but the
// main prefix (`main_width`). `pos` holds the nineteen positions.
struct FlashCall {
  int64_t entry_start;
  int64_t nc;
  const int64_t* ids;
  int64_t NC;
  int64_t* thermo;
  const int64_t* options;
  int64_t phase, water, chem, chem_rec;
  int64_t ports;
  int64_t extras[8];
  int64_t h_eqn, v_eqn;
  std::string main;
  int64_t main_width;
  std::string liq, vap, wat, leq, veq, weq;
  int64_t outlet_ports;
  int64_t pos[19];
};
void flash(const FlashCall& f, const Target& t, double* init, char* spec_letters,
           int64_t* port_codes);

}  // namespace kest::compr
