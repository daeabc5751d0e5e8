// The reference host's flowsheet: a matrix holding blocks in order, with its
// variable, equation and Jacobian lists. It places its blocks (sizes, index
// ranges, registration, pattern) and runs the solver's requests on them
// through their method tables. Used by tests and the driver; the model
// library never sees it (it asks the block library: blk_inq_matrix).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "host/hostapi.h"

struct NuvVarList;
struct NuvEqnList;
struct NuvJac;
class ORVEOBlock;

namespace kesthost {

// What the flowsheet asks of a block, by method-table slot.
enum class Step {
  Dim,         // slot 0
  Ini,         // slot 1
  Res,         // slot 3
  Jac,         // slot 4
  PreSolve,    // slot 5
  Initialize,  // slot 15
  Report,      // slot 18
  Pattern,     // slot 26
};

// One request as it was made: the error flag the block left (preset 0), or
// -1 when the block had no entry for it.
struct StepRecord {
  Step step;
  int64_t block;
  int64_t error;
};

class KESTHOST_API Flowsheet {
 public:
  // Switches that leave a list out, to see how blocks cope without it.
  struct Options {
    bool variables = true;
    bool equations = true;
    bool jacobian = true;
  };

  Flowsheet();
  explicit Flowsheet(Options options);
  // Forgets its blocks (which stay alive) and releases its lists.
  ~Flowsheet();
  Flowsheet(const Flowsheet&) = delete;
  Flowsheet& operator=(const Flowsheet&) = delete;

  // Appends a block; its id is "B<n>", n its position from 1. Returns n, or
  // 0 for block 0 or a block that is already in a flowsheet.
  int add(int64_t block);
  // Any text (kept whole) or null (the block then has no id).
  void set_id(int64_t block, const char* id);

  // Places the blocks in order: slot 0 gives each block's sizes; words 0, 2
  // and 4 get the block's first variable, equation and non-zero (host indexes
  // from 1); the lists are made; then slot 1 for every block, then slot 26
  // with the Jacobian. Returns the sum of the error flags.
  int64_t place();

  // One request for one block / for every block in order; returns the flag
  // (sum of the flags).
  int64_t request(Step step, int64_t block);
  int64_t request_all(Step step);
  const std::vector<StepRecord>& log() const { return log_; }
  void clear_log() { log_.clear(); }

  // Calls every block's destroy entry (slot 8) and forgets the blocks; for
  // blocks that no block object owns.
  void destroy_blocks();

  const std::vector<int64_t>& blocks() const { return blocks_; }
  // A destroyed block leaves the flowsheet (the block library tells it).
  void drop(int64_t block);
  int64_t num_variables() const { return nvar_; }
  int64_t num_equations() const { return neqn_; }
  int64_t num_nonzeroes() const { return nnz_; }

  // The lists; null before placement or when switched off.
  NuvVarList* variables() const { return vars_; }
  NuvEqnList* equations() const { return eqns_; }
  NuvJac* jacobian() const { return jac_; }

  // Entries of host index h / non-zero k (empty or 0 when there is none).
  std::string var_name(int64_t h) const;
  ORVEOBlock* var_block(int64_t h) const;
  std::string eqn_name(int64_t h) const;
  ORVEOBlock* eqn_block(int64_t h) const;
  int64_t nz_equation(int64_t k) const;
  int64_t nz_variable(int64_t k) const;
  // Indexes that the list routines refused (outside the list); nothing was
  // written for them.
  std::vector<int64_t> refused_variables() const;
  std::vector<int64_t> refused_equations() const;
  std::vector<int64_t> refused_nonzeroes() const;

  // Sets every value to v: a sentinel to see which values a block writes.
  void preset_values(double v);

  // The variables (name, value, bounds, scales, spec code, physical type),
  // equations (name, residual, scale) and non-zeroes (equation, variable),
  // one per line.
  std::string dump() const;

 private:
  void release_lists();
  Options options_;
  std::vector<int64_t> blocks_;
  std::vector<StepRecord> log_;
  int64_t nvar_ = 0, neqn_ = 0, nnz_ = 0;
  NuvVarList* vars_ = nullptr;
  NuvEqnList* eqns_ = nullptr;
  NuvJac* jac_ = nullptr;
};

}  // namespace kesthost
