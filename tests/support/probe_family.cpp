/*
 * Creates and releases probe blocks through the host sequence a real family follows: default units
 * on, generated options, a base block sized from probe_sizes plus any section and delta, the
 * common words, the builder, then grouping. probe_build reaches the optional section through
 * g_section because its argument list is fixed. Its self-check compares the builder's counts with
 * the block's limits, so a wrong sizing ends in errors and a destroyed block.
 */
#include "support/probe_family.h"

#include <string>

#include "kestlink/kestblk.h"
#include "kestlink/record.h"
#include "models/common/builder.h"
#include "models/common/common.h"
#include "models/common/units.h"

namespace kesttest {

namespace build = kest::build;

namespace {
// The section of the create in progress; null for the probe alone.
const ProbeSection* g_section = nullptr;
}  // namespace

// The equation lists take In i as 2i-1 and Out i as 2i, which holds because each stage makes its
// two variables in that order before Total. For 2 stages that gives 5 variables, 3 equations and 7
// non-zeros, the counts probe_sizes returns.
void probe_build(const int64_t& block, const int64_t& stages, double* init, double* lower,
                 double* upper, double* aux, double* scales, int64_t* nz_vars, int64_t* nz_eqns,
                 char* var_names, char* eqn_names, char* class_letters, char* spec_letters,
                 int64_t* port_codes, char* spec_quals, int64_t* var_types, int64_t& errors,
                 int64_t, int64_t, int64_t, int64_t, int64_t) {
  const build::Arrays a{init,      lower,         upper,        aux,        scales,
                        nz_vars,   nz_eqns,       var_names,    eqn_names,  class_letters,
                        spec_letters, port_codes, spec_quals,   var_types};
  const build::Limits lim = build::limits_of(block);
  int64_t nvar = 0, neqn = 0, nnz = 0;
  build::Builder b(a, lim, nvar, neqn, nnz);
  b.preset('B');
  for (int64_t i = 1; i <= stages; ++i) {
    const int64_t in = b.variable("In " + std::to_string(i), build::kTypeMoleFlow);
    b.port(in, build::material_inlet(1));
    b.spec(in, 'N');
    const int64_t out = b.variable("Out " + std::to_string(i), build::kTypeMoleFlow);
    b.port(out, build::material_outlet(1));
  }
  const int64_t total = b.variable("Total", build::kTypeMoleFlow);
  b.bounds(total, 0.0, 1e6);
  for (int64_t i = 1; i <= stages; ++i)
    b.equation("Stage " + std::to_string(i), build::kNzB, {2 * i - 1, 2 * i});
  const int64_t balance = b.equation("Total balance");
  b.nz(build::kNzA, balance, total);
  for (int64_t i = 1; i <= stages; ++i) b.nz(build::kNzC, balance, 2 * i);
  // The section continues the counters past the probe's own structure, so its counts must be part
  // of the sizes the block was created with.
  if (g_section != nullptr && g_section->build) g_section->build(a, nvar, neqn, nnz);

  int64_t report = 0, message = 0, message2 = 0;
  nuv_get_luns(report, message, message2);
  build::CheckOptions check;
  check.unit = message;
  check.debug_word = kProbeDebugWord;
  // Counts that differ from the block's limits raise errors here, which is how a sizes delta is
  // caught.
  build::self_check(b, {lim.vars, lim.eqns, lim.nz}, check, errors);
}

// An empty section adds zero sizes and has no build function, so probe_build skips it.
int64_t probe_create(int64_t stages, int64_t& errors, ProbeSizes delta) {
  return probe_create(stages, errors, delta, ProbeSection{});
}

int64_t probe_create(int64_t stages, int64_t& errors, ProbeSizes delta,
                     const ProbeSection& section) {
  using namespace kest::rec;
  const int64_t on = 1, off = 2;
  int64_t units_error = 0;
  // Every return path below switches default units off again.
  KESTBLK_SETDEFAULTUNITS_F(on, units_error);

  int64_t options[kOptionWords] = {};
  char t1[4], t2[4], t3[4];
  int64_t status = 0;
  NUV_GENCFG(t1, t2, t3, options, status, 4, 4, 4);

  const ProbeSizes s = probe_sizes(stages);
  // For 3 stages the probe alone needs 7 variables, 4 equations and 10 non-zeros.
  const int64_t nvar = s.vars + section.sizes.vars + delta.vars;
  const int64_t neq = s.eqns + section.sizes.eqns + delta.eqns;
  const int64_t nnz = s.nz + section.sizes.nz + delta.nz;
  const int64_t words = 64;
  const std::string name = "PROBE";
  const int64_t block = KESTBLK_BASE_CREATE_F(words, name.data(), nvar, neq, nnz,
                                              static_cast<int64_t>(name.size()));
  if (block == 0) {
    ++errors;
    KESTBLK_SETDEFAULTUNITS_F(off, units_error);
    return 0;
  }
  // Two blanks, eleven letters and 67 blanks make the 80 characters passed as the title length.
  const std::string title = std::string("  Probe block") + std::string(67, ' ');
  NUV_BLDCMN(block, title.data(), "", options, errors, 80, 0);
  word(block, kModel) = 99;
  word(block, kModelZone) = stages;

  int64_t build_errors = 0;
  // Set only around the build call, so probe_build called on its own sees no section.
  g_section = &section;
  probe_build(block, stages, darray(block, kInit), darray(block, kLower), darray(block, kUpper),
              darray(block, kReal31), darray(block, kSolveScale), iarray(block, kNzVar),
              iarray(block, kNzEqn), carray(block, kVarNames), carray(block, kEqnNames),
              carray(block, kClass), carray(block, kSpec), iarray(block, kPort),
              carray(block, kSpecQual), iarray(block, kPhysType), build_errors, 1, 1, 1, 1, 1);
  g_section = nullptr;
  // Grouping runs only on a clean build; either failure destroys the block and returns 0.
  if (build_errors == 0) NUV_SARQGROUP(block, build_errors);
  errors += build_errors;
  KESTBLK_SETDEFAULTUNITS_F(off, units_error);
  if (build_errors != 0) {
    KESTBLK_BASE_DESTROY_F(block);
    return 0;
  }
  return block;
}

void probe_destroy(int64_t block) { KESTBLK_BASE_DESTROY_F(block); }

}  // namespace kesttest
