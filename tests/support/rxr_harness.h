// A kinetic reactor configuration carried through the reactor library and a
// naming routine, the way the creation will: DMX_KINCFG, DMX_KINCHK, the
// derived values, the discretisation tables, the model's index and sizing
// routines, then a scratch block of the sized counts named by the model's
// naming routine. Framework-free, for tests, the fuzz target and the
// benchmark.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace kesttest::rxr {

struct Options {
  // Added to the library's counts before the block is made and named (a
  // library count one off).
  int64_t nvar_delta = 0, neq_delta = 0;
};

struct Result {
  std::string problem;  // the reactor library could not be used
  bool read = false, checked = false, sized = false, named = false;
  int64_t errors = 0;  // field 138 at the end
  int64_t model = 0;   // reactor model code
  int64_t nvar = 0, neq = 0, nnz = 0;
  int64_t point_size = 0, wide = 0;
  // What the naming routine wrote (variables 1..nvar, equations 1..neq).
  std::vector<std::string> var_names, eqn_names;  // 65 characters each
  std::string spec, cls, qual;
  std::vector<int64_t> ports, types;
  std::vector<double> lower, upper, aux;
  bool guard_untouched = true;
};

// Reads <directory><name>.CFG (directory within 48 characters, name within
// 32) and names the block when the library accepts it.
Result run(const std::string& directory, const std::string& name, const Options& options = {});

// A configuration read and sized once, with its own copy of every field the
// naming routine reads, so that naming can be repeated (and timed) without
// the reader, and two cases can be named in turn.
class NamingCase {
 public:
  // False (with the reason) when the library refuses or cannot size it.
  bool prepare(const std::string& directory, const std::string& name, std::string* why);
  int64_t nvar() const { return nvar_; }
  int64_t neq() const { return neq_; }
  int64_t nnz() const { return nnz_; }
  // Names a scratch block of the sized counts (its non-zero lists given).
  void name(int64_t block) const;

 private:
  int64_t nvar_ = 0, neq_ = 0, nnz_ = 0, model_ = 0, point_ = 0, wide_ = 0, nc_ = 0;
  std::vector<std::vector<int64_t>> words_;  // by field number
  std::vector<std::vector<char>> texts_;
  std::vector<double> atoms_;
};

// The variable or equation names, right-trimmed.
std::string trimmed(const std::string& name);

}  // namespace kesttest::rxr
