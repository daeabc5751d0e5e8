// The axial engine of the tubular kinetic reactors (plug-flow tube, trickle
// bed, fluidised bed): the reactor-wide variables, one point block per axial
// point made from a template, an inlet section, an initial-point block, a
// general block copied for every further point of a segment, an outlet
// section and the connection equations between segments.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "models/reactor/rxr_names.h"

namespace kest::rxr {

struct AxialLists {
  std::vector<Item> wide;   // positions 1..R
  std::vector<Item> point;  // the template, positions R+1..R+P
  std::vector<std::string> inlet, initial, general, outlet;
};

struct AxialShape {
  int64_t P = 0, R = 0, S = 0;
  const int64_t* intervals = nullptr;  // S entries (at most 24 are read)
  int64_t points() const;              // T = n_1 + ... + n_S + S
  int64_t intervals_total() const;     // n_1 + ... + n_S
};

// Point suffixes written into a 65-character name field: variables in
// characters 18-22 ("[i,j]"; from 10 segments on 17-22, "[ii,j]"),
// equations in characters 26-32 ("[iii,j]").
void variable_suffix(char* field, int64_t segments, int64_t i, int64_t j);
void equation_suffix(char* field, int64_t i, int64_t j);

// Names every variable and equation of the block in the axial order, then
// checks the counts, normalises the variable names and writes the sparsity
// output.
void name_axial(const Inputs& in, Namer& n, const AxialLists& lists, const AxialShape& shape,
                bool plain_strlen);

// The three models' lists.
AxialLists pfr_lists(const Inputs& in);
AxialLists tbr_lists(const Inputs& in);
AxialLists bfb_lists(const Inputs& in);

}  // namespace kest::rxr
