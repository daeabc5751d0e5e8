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

// The variable or equation names, right-trimmed.
std::string trimmed(const std::string& name);

}  // namespace kesttest::rxr
