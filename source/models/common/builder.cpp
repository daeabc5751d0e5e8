/*
 * Keeps the structure-building state and helpers that every family builder uses. NUV_BLDCMN
 * records the block being built in g_current_block, so shared builders that get arrays but no
 * block can still ask current_limits(), and forget_block drops it when that record is destroyed.
 * Builder advances the caller's counters first and then writes at the new position only when that
 * position is within the limits, counting every refused write in skipped_. self_check then
 * compares those counters with the sized counts, adds and clears the global build-error tally, and
 * writes the structure listing and the mismatch box.
 */
#include "models/common/builder.h"

#include <algorithm>
#include <string>

#include "host/quodms.h"
#include "kesttext/fixed_text.h"
#include "kestlink/record.h"
#include "models/common/output.h"

namespace kest::build {

namespace {
// 0 means no block is recorded; any other value is the block set by the last set_current_block
// call.
int64_t g_current_block = 0;
// Shared by every block: note_build_error adds to it until the next self_check clears it.
int64_t g_build_errors = 0;
constexpr int64_t kNameWidth = kest::rec::kNameWidth;
}  // namespace

Arrays arrays_of(int64_t block) {
  using namespace kest::rec;
  return Arrays{darray(block, kInit),     darray(block, kLower),     darray(block, kUpper),
                darray(block, kReal31),   darray(block, kSolveScale), iarray(block, kNzVar),
                iarray(block, kNzEqn),    carray(block, kVarNames),  carray(block, kEqnNames),
                carray(block, kClass),    carray(block, kSpec),      iarray(block, kPort),
                carray(block, kSpecQual), iarray(block, kPhysType)};
}

Limits limits_of(int64_t block) {
  using namespace kest::rec;
  return Limits{word(block, kNumVars), word(block, kNumEqns), word(block, kNumNz)};
}

void set_current_block(int64_t block) { g_current_block = block; }
int64_t current_block() { return g_current_block; }
// With no block recorded every limit is the int64 maximum, so var_ok and eqn_ok never refuse a
// position.
Limits current_limits() { return g_current_block ? limits_of(g_current_block) : kUnlimited; }
void forget_block(int64_t block) {
  // Clears only when the given block is the recorded one, so destroying some other block leaves
  // the recorded block in place.
  if (block != 0 && g_current_block == block) g_current_block = 0;
}

void preset(const Arrays& a, const Limits& limits, char default_spec) {
  // Array by array: each is one fill.
  const auto n = static_cast<std::size_t>(std::max<int64_t>(limits.vars, 0));
  std::fill_n(a.lower, n, kLowerPreset);
  std::fill_n(a.upper, n, kUpperPreset);
  std::fill_n(a.aux, n, kAuxPreset);
  std::fill_n(a.spec_quals, n, ' ');
  std::fill_n(a.spec_letters, n, default_spec);
  std::fill_n(a.class_letters, n, kClassPreset);
  std::fill_n(a.port_codes, n, int64_t{0});
  std::fill_n(a.var_types, n, kTypeNone);
  const auto eqns = static_cast<std::size_t>(std::max<int64_t>(limits.eqns, 0));
  // Equation names are kNameWidth characters each, so 3 equations take 3 * kNameWidth blanks; a
  // null name array is skipped.
  if (a.eqn_names != nullptr) std::fill_n(a.eqn_names, eqns * kNameWidth, ' ');
}

Builder::Builder(const Arrays& arrays, const Limits& limits, int64_t& nvar, int64_t& neqn,
                 int64_t& nnz)
    : a_(arrays), lim_(limits), nvar_(nvar), neqn_(neqn), nnz_(nnz) {}

bool Builder::eqn_ok(int64_t e) {
  if (e >= 1 && e <= lim_.eqns) return true;
  // A refused equation position is counted as skipped, so self_check fails even when the final
  // counts happen to agree.
  ++skipped_;
  return false;
}

int64_t Builder::variable(std::string_view name, int64_t type) {
  // The counter moves even when the position is refused. With lim_.vars = 10 and nvar_ = 10, this
  // returns 11 and leaves skipped_ at 1.
  ++nvar_;
  name_variable(nvar_, name, type);
  return nvar_;
}

void Builder::name_variable(int64_t v, std::string_view name, int64_t type) {
  if (!var_ok(v)) return;
  kest::text::put_element(a_.var_names, v, kNameWidth, name);
  // Positions count from 1, so position v is stored at index v - 1.
  a_.var_types[v - 1] = type;
}

void Builder::bounds(int64_t v, double lower, double upper) {
  if (!var_ok(v)) return;
  a_.lower[v - 1] = lower;
  a_.upper[v - 1] = upper;
}

int64_t Builder::equation(std::string_view name) {
  ++neqn_;
  name_equation(neqn_, name);
  return neqn_;
}

void Builder::name_equation(int64_t e, std::string_view name) {
  if (eqn_ok(e)) kest::text::put_element(a_.eqn_names, e, kNameWidth, name);
}

void mismatch_box(int64_t unit, const Counts& made, const Counts& expected,
                  const BoxLayout& layout) {
  // A negative indent is clamped to 0, so lines start with no padding.
  const std::string pad(static_cast<std::size_t>(std::max(0, layout.indent)), ' ');
  auto text = [&](std::string_view s) { kest::out::line(unit, pad + std::string(s)); };
  auto empty = [&] { kest::out::line(unit, ""); };
  auto pair = [&](std::string_view label, int64_t m, int64_t e) {
    text(std::string(label) + kest::text::int_field(m, 7) + " should be " + kest::text::int_field(e, 7));
  };
  if (layout.leading_empty) empty();
  text("+---------------------- ERROR ---------------------+");
  empty();
  text("  Sparsity generated does not match the calculated  ");
  // With pad_sizes the label is padded with blanks to 43 characters.
  text(layout.pad_sizes ? kest::text::fit("  sizes:", 43) : std::string("  sizes:"));
  empty();
  pair("        Variables = ", made.vars, expected.vars);
  pair("        Equations = ", made.eqns, expected.eqns);
  pair("        Nonzeros  = ", made.nz, expected.nz);
  empty();
  text("  Action : Contact Morvane for assistance. ");
  empty();
  text("+--------------------------------------------------+");
  for (int i = 0; i < layout.trailing_empty; ++i) empty();
}

void note_build_error() { ++g_build_errors; }
int64_t build_error_tally() { return g_build_errors; }

bool self_check(const Builder& b, const Counts& expected, const CheckOptions& options,
                int64_t& errors) {
  const Counts made{b.nvar(), b.neqn(), b.nnz()};
  const bool differs = (options.compare_vars && made.vars != expected.vars) ||
                       (options.compare_eqns && made.eqns != expected.eqns) ||
                       (options.compare_nz && made.nz != expected.nz);
  // The range check keeps a debug_word of 0, or any value outside 1 to 64, from indexing
  // DMS_DBGOUT.
  const bool debug = options.debug_word >= 1 && options.debug_word <= 64 &&
                     DMS_DBGOUT[options.debug_word] == 1;
  // The listing needs listing set, and then either a count difference with list_on_mismatch or the
  // debug word switched on.
  if (options.listing && ((differs && options.list_on_mismatch) || debug)) {
    const Arrays& a = b.arrays();
    Structure s{made.vars, made.eqns, made.nz, a.var_names, a.port_codes, a.eqn_names,
                a.nz_eqns, a.nz_vars};
    // Limits the dump to the sized entries, so counts that ran past the arrays never cause reads
    // beyond them.
    s.stored = b.limits();
    dump_sparsity(s, options.unit);
  }
  // The tally is read and cleared on every call, including successful ones, so each check sees
  // only the errors reported since the previous one.
  const int64_t tally = g_build_errors;
  g_build_errors = 0;
  errors += tally;
  // When the counts agree and nothing was skipped, only the tally decides the result and no box is
  // written.
  if (!differs && b.skipped() == 0) return tally == 0;
  // When compare_vars is off, the expected variable count is shown on both sides of that line.
  const Counts shown{options.compare_vars ? made.vars : expected.vars, made.eqns, made.nz};
  mismatch_box(options.unit, shown, expected, options.box);
  ++errors;
  return false;
}

}  // namespace kest::build
