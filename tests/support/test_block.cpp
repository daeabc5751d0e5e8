/*
 * Builds hand-made test blocks from a Spec and records what the block callbacks receive. make()
 * base-creates a record and writes each variable's name, bounds, scale, spec codes, type and port.
 * It then adds the equation names and non-zeroes, and, if the Spec asks, a single column group and
 * the two recording callbacks. The callbacks append to function-local vectors, which keep their
 * entries across tests until clear_calls() empties them.
 */
#include "support/test_block.h"

#include "host/wikest.h"
#include "kesttext/fixed_text.h"
#include "kestlink/kestblk.h"
#include "kestlink/record.h"

namespace rec = kest::rec;

namespace testblk {

// A function-local static, built on first use and kept for the rest of the run.
std::vector<ModelCall>& model_calls() {
  static std::vector<ModelCall> v;
  return v;
}
std::vector<InitCall>& init_calls() {
  static std::vector<InitCall> v;
  return v;
}
void clear_calls() {
  model_calls().clear();
  init_calls().clear();
}

void model_callback(int64_t block, int64_t nv, int64_t ne, int64_t nz, double* values,
                    double* residuals, double* jacobian, int64_t* row_ptr, int64_t* nz_var,
                    int64_t ngroups, int64_t* groups, double* work, int64_t work_size,
                    int64_t* flag, int64_t mode, int64_t* error) {
  // Option word 9 is read only when the block has an options array; otherwise -1 is recorded.
  const int64_t opt = rec::word(block, rec::kOptions);
  // Only the flag's value on entry is copied; the other arrays are kept as the pointers the caller
  // passed.
  model_calls().push_back({block, nv, ne, nz, values, residuals, jacobian, row_ptr, nz_var,
                           ngroups, groups, work, work_size, *flag, mode, error,
                           opt ? rec::ielem(opt, 9) : -1, SARQ_UNITSDEF[2]});
}

void init_callback(int64_t block, int64_t mode, int64_t* /*error*/) {
  const int64_t w43 = rec::word(block, rec::kInit);
  init_calls().push_back({block, mode, w43});
  // Element j gets 1000 + j for each variable, so three variables give 1001, 1002 and 1003, and a
  // test can see where the init values landed.
  for (int64_t j = 1; j <= rec::word32(block, rec::kNumVars); ++j) rec::delem(w43, j) = 1000.0 + j;
}

int64_t make(const Spec& s) {
  const auto nv = static_cast<int64_t>(s.vars.size());
  const auto ne = static_cast<int64_t>(s.eqns.size());
  const auto nz = static_cast<int64_t>(s.nz.size());
  // If the base create returns 0, make() returns 0 at once without writing anything.
  const int64_t b = kestblk_base_create(rec::kMinWords, s.name.c_str(), nv, ne, nz);
  if (b == 0) return 0;
  // Record arrays are 1-based, so variable j comes from vars[j-1].
  for (int64_t j = 1; j <= nv; ++j) {
    const Var& v = s.vars[static_cast<size_t>(j - 1)];
    kest::text::put_element(rec::carray(b, rec::kVarNames), j, rec::kNameWidth, v.name);
    rec::delem(rec::word(b, rec::kLower), j) = v.lower;
    rec::delem(rec::word(b, rec::kUpper), j) = v.upper;
    rec::delem(rec::word(b, rec::kSolveScale), j) = v.solve_scale;
    rec::celem(rec::word(b, rec::kSpec), j) = v.spec;
    rec::celem(rec::word(b, rec::kSpecQual), j) = v.qualifier;
    rec::ielem(rec::word(b, rec::kPhysType), j) = v.type;
    rec::ielem(rec::word(b, rec::kPort), j) = v.port;
  }
  for (int64_t i = 1; i <= ne; ++i)
    kest::text::put_element(rec::carray(b, rec::kEqnNames), i, rec::kNameWidth,
                            s.eqns[static_cast<size_t>(i - 1)]);
  // Non-zeroes go through the host's recorder, as a builder records them.
  int64_t count = 0;
  for (const auto& pair : s.nz)
    SARQ_NEXT_NZ(0, 0, 1, 0, pair.eqn, count, rec::iarray(b, rec::kNzEqn),
                 rec::iarray(b, rec::kNzVar), pair.var);
  if (s.grouped) {
    // One column group holding every variable; row i's non-zeroes in order.
    rec::word(b, rec::kGroupCount) = 1;
    for (int64_t j = 1; j <= nv; ++j) rec::ielem(rec::word(b, rec::kGroup), j) = 1;
    // Row pointer i = i gives each equation exactly one non-zero, which fits a pattern of one
    // entry per row in row order, such as simple()'s diagonal.
    for (int64_t i = 1; i <= ne + 1; ++i) rec::ielem(rec::word(b, rec::kRowPtr), i) = i;
  }
  if (s.callbacks) {
    rec::set_code_word(b, rec::kInitCb, &init_callback);
    rec::set_code_word(b, rec::kModelCb, &model_callback);
  }
  return b;
}

// simple(2, 2, "A") gives "A var 1", "A var 2", "A eqn 1", "A eqn 2" and the pairs (1,1) and
// (2,2).
Spec simple(int nv, int ne, const std::string& tag) {
  Spec s;
  for (int j = 1; j <= nv; ++j) s.vars.push_back({tag + " var " + std::to_string(j)});
  for (int i = 1; i <= ne; ++i) {
    s.eqns.push_back(tag + " eqn " + std::to_string(i));
    s.nz.push_back({i, i});
  }
  return s;
}

}  // namespace testblk
