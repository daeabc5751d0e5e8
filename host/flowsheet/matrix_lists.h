// The variable, equation and Jacobian lists of the reference host's matrix.
// Internal to the host: the plug-in sees them only through the list routines.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class ORVEOBlock;

struct NuvVarList {
  int64_t count = 0;
  int64_t value_offset = 0;  // real-store allocation: b0[value_offset] is index 1
  std::vector<std::string> names;
  std::vector<ORVEOBlock*> blocks;
  std::vector<double> lower, upper, scale, solve_scale;
  std::vector<int64_t> status;
  std::vector<int64_t> refused;  // indexes addvar or set_var_blockptr turned away
};

struct NuvEqnList {
  int64_t count = 0;
  std::vector<std::string> names;
  std::vector<ORVEOBlock*> blocks;
  std::vector<double> residual, scale;
  std::vector<int64_t> status;
  std::vector<int64_t> refused;
};

struct NuvJac {
  int64_t count = 0;
  std::vector<double> bj;
  std::vector<int64_t> equation, variable;
  std::vector<int64_t> refused;
};

namespace kesthost::lists {
// Lists of the given sizes; every entry empty or zero.
NuvVarList* make_variables(int64_t count);
NuvEqnList* make_equations(int64_t count);
NuvJac* make_jacobian(int64_t count);
void release(NuvVarList* list);
void release(NuvEqnList* list);
void release(NuvJac* jac);
}  // namespace kesthost::lists
