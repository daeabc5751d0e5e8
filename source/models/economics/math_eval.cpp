// The calculator's operations, its initialisation and its model routine.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <string_view>

#include "host/wikest.h"
#include "kesttext/fixed_text.h"
#include "kestlink/record.h"
#include "models/common/common.h"
#include "models/common/output.h"
#include "models/economics/math.h"

namespace kest::math {
namespace {

// The operands' running sums and product, from the first to the last.
struct Runs {
  double sum = 0, rest = 0, product = 1;  // rest: x2 + ... + xn
};
// With n = 0 the sum is 0 and the product is 1.
Runs runs(const double* x, int64_t n) {
  Runs r;
  for (int64_t k = 0; k < n; ++k) {
    r.sum += x[k];
    r.product *= x[k];
    if (k > 0) r.rest += x[k];
  }
  return r;
}

using Formula = double (*)(const double* x, int64_t n);

// A denominator that is exactly 0 gives these in place of a division.
constexpr double kRatioGuard = 1e21;
constexpr double kPercentGuard = 1e23;

double summation(const double* x, int64_t n) { return runs(x, n).sum; }
double change_sign(const double* x, int64_t) { return -x[0]; }
double ratio(const double* x, int64_t n) {
  // x1 / (x2 + ... + xn). For example, 6, 1, 2 gives 6/3 = 2. With one operand the rest is 0,
  // which returns the guard.
  const double s = runs(x, n).rest;
  return s == 0 ? kRatioGuard : x[0] / s;
}
double difference(const double* x, int64_t n) {
  double d = x[0];
  // x1 - x2 - ... - xn.
  for (int64_t k = 1; k < n; ++k) d -= x[k];
  return d;
}
double product(const double* x, int64_t n) { return runs(x, n).product; }
// evaluate ensures n is at least 1 before calling.
double arith_mean(const double* x, int64_t n) { return runs(x, n).sum / static_cast<double>(n); }
// Only x1 and x2 are used; with one operand x1 is returned unchanged.
double power(const double* x, int64_t n) { return n < 2 ? x[0] : std::pow(x[0], x[1]); }
double square(const double* x, int64_t) { return x[0] * x[0]; }
double square_root(const double* x, int64_t) { return std::sqrt(x[0]); }
double inverse(const double* x, int64_t) { return x[0] == 0 ? kRatioGuard : 1 / x[0]; }
double log10_of(const double* x, int64_t) { return std::log10(x[0]); }
double inv_log10(const double* x, int64_t) { return std::pow(10.0, x[0]); }
double nat_log(const double* x, int64_t) { return std::log(x[0]); }
double exponential(const double* x, int64_t) { return SARQ_DEXP(x[0]); }
// Keeps the sign: -3 gives -9.
double refl_square(const double* x, int64_t) { return x[0] * std::fabs(x[0]); }
double percent(const double* x, int64_t n) {
  const double s = runs(x, n).rest;
  // For example, 1, 4 gives 100*1/4 = 25.
  return s == 0 ? kPercentGuard : 100 * x[0] / s;
}
double geom_mean(const double* x, int64_t n) {
  // The n-th root of the product of the operands.
  return n == 1 ? x[0] : std::pow(runs(x, n).product, 1 / static_cast<double>(n));
}
// x1 + x2 X + x3 X^2 + ... + x(n-1) X^(n-2), X = xn.
double polynomial(const double* x, int64_t n) {
  // Fewer than three operands leaves no coefficient beyond x1. For example, 1, 2, 3, X=2 gives 1 +
  // 2*2 + 3*4 = 17; p is multiplied by X after each term.
  if (n < 3) return x[0];
  double v = 0, p = 1;
  for (int64_t k = 0; k < n - 1; ++k, p *= x[n - 1]) v += x[k] * p;
  return v;
}

struct Entry {
  Operation op;
  Formula formula;  // null: computed by the host (the interpreted stack)
};

// There is no code 5; entry searches by code, so the gap is harmless. needs_two holds for Ratio,
// Difference, Product, Power and Percent.
constexpr Entry kOperations[] = {
    {{0, "Interpreted", false}, nullptr},
    {{1, "Summation", false}, summation},
    {{2, "Chg Sign", false}, change_sign},
    {{3, "Ratio", true}, ratio},
    {{4, "Difference", true}, difference},
    {{6, "Product", true}, product},
    {{7, "Arith Mean", false}, arith_mean},
    {{8, "Power", true}, power},
    {{9, "Square", false}, square},
    {{10, "Square Root", false}, square_root},
    {{11, "Inverse", false}, inverse},
    {{12, "Log 10", false}, log10_of},
    {{13, "Inv Log10", false}, inv_log10},
    {{14, "Nat Log", false}, nat_log},
    {{15, "Exponential", false}, exponential},
    {{16, "Refl Square", false}, refl_square},
    {{17, "Percent", true}, percent},
    {{18, "Geom Mean", false}, geom_mean},
    {{19, "Polynomial", false}, polynomial},
};

const Entry* entry(int64_t code) {
  // Linear search; returns null for any code not listed, such as 5 or -1.
  for (const Entry& e : kOperations)
    if (e.op.code == code) return &e;
  return nullptr;
}

// Mnemonics in the order they are tried; SQR and LOG look at the fourth
// character.
struct Mnemonic {
  std::string_view letters;
  int64_t code;
};
// The first match returns. MUL and PRO both give 6, AVG and AVE both give 7, and LOG and LN both
// give 14.
constexpr Mnemonic kMnemonics[] = {
    {"SIG", 2},  {"SUM", 1},  {"DIF", 4},  {"MUL", 6},  {"RAT", 3},  {"PRO", 6},  {"AVG", 7},
    {"AVE", 7},  {"POW", 8},  {"SQR", 9},  {"SQU", 9},  {"INV", 11}, {"LOG", 14}, {"LN ", 14},
    {"ALO", 13}, {"EXP", 15}, {"RSQ", 16}, {"PCT", 17}, {"GEO", 18}, {"POL", 19},
};

}  // namespace

const Operation* operation(int64_t code) {
  const Entry* e = entry(code);
  return e != nullptr ? &e->op : nullptr;
}

int64_t mnemonic_code(const char* value, int64_t length) {
  char m[4] = {' ', ' ', ' ', ' '};
  // The value is left-trimmed, at most 80 characters are considered, and the first four are
  // upper-cased.
  const std::string_view v = text::trim_left(text::view(value, std::min<int64_t>(length, 80)));
  for (std::size_t k = 0; k < 4 && k < v.size(); ++k)
    m[k] = static_cast<char>(std::toupper(static_cast<unsigned char>(v[k])));
  const std::size_t significant = text::view(m, 4).size();
  // The key is the first three significant characters, padded with blanks, so "ln" becomes "LN "
  // and matches.
  const std::size_t l = std::min<std::size_t>(3, significant);
  char key[3] = {' ', ' ', ' '};
  std::memcpy(key, m, l);
  for (const Mnemonic& x : kMnemonics) {
    if (std::string_view(key, 3) != x.letters) continue;
    // "SQRT" gives 10 (Square Root) and "SQR" gives 9. Likewise "LOG1..." gives 12 (Log 10) and
    // plain "LOG" gives 14.
    if (x.letters == "SQR") return m[3] == 'T' ? 10 : 9;
    if (x.letters == "LOG") return m[3] == '1' ? 12 : 14;
    return x.code;
  }
  return -1;
}

double evaluate(int64_t code, const double* x, int64_t n, double unchanged) {
  const Entry* e = entry(code);
  // An unknown code, the interpreted code 0 or an operation with no operands leaves the value
  // unchanged.
  if (e == nullptr || e->formula == nullptr || n < 1) return unchanged;
  return e->formula(x, n);
}

Sizes sizes(int64_t nops, const int64_t* nv, int64_t nconn) {
  // Each operation has nv operand variables plus one result variable. There is one equation per
  // operation and per connection, plus 2 nonzeros per connection. For example, nv {2,3} with nconn
  // 1 gives nvar 7, neq 3 and nnz 9.
  Sizes s{0, nops + nconn, 0};
  for (int64_t i = 0; i < nops; ++i) s.nvar += nv[i] + 1;
  s.nnz = s.nvar + 2 * nconn;
  return s;
}

}  // namespace kest::math

using namespace kest;
using namespace kest::math;

extern "C" void nuv_math_init_work(const int64_t& nvar, double* values, const int64_t& nops,
                                   const int64_t* nv, const int64_t* opt, const int64_t&,
                                   const int64_t*, const int64_t* instructions,
                                   const int64_t& ninstr, const int64_t&, const int64_t&,
                                   const int64_t&, const int64_t& instrcap, const int64_t*,
                                   const int64_t&, const int64_t&, int64_t& error) {
  // Each operation's operands are followed by its result in values.
  if (nops < 1) return;
  if (opt[0] == 0) {
    // An interpreted operation 1 has the stack written into the slot that follows its operands.
    if (nv[0] >= 0 && nv[0] + 1 <= nvar)
      SARQ_RPNINTRP(instructions, ninstr, values, values[nv[0]], instrcap, error);
    return;
  }
  // Connections are not applied: an operand keeps its own current value.
  int64_t base = 0;
  for (int64_t i = 0; i < nops; ++i) {
    const int64_t n = nv[i];
    // Stops at the first operation whose block would run past nvar.
    if (n < 0 || base + n + 1 > nvar) return;
    double& result = values[base + n];
    result = evaluate(opt[i], values + base, n, result);
    // The next operation's block starts after this one's result slot.
    base += n + 1;
  }
}

extern "C" void nuv_math_init(int64_t& block, int64_t&, int64_t& error) {
  using rec::word;
  const int64_t std_unit = out::unit_of("STD"), err_unit = out::unit_of("ERR");
  // The initial values must exist, or the call fails with error 1.
  if (word(block, rec::kInit) == 0) {
    error = 1;
    return;
  }
  error = 0;
  for (int w : {kOperandCounts, kOpCodes, kConnections, kInstructions})
    if (word(block, w) == 0) {
      error = 1;
      return;
    }
  nuv_math_init_work(word(block, rec::kNumVars), rec::darray(block, rec::kInit),
                     word(block, kOpCount), rec::iarray(block, kOperandCounts),
                     rec::iarray(block, kOpCodes), word(block, kConnCount),
                     rec::iarray(block, kConnections), rec::iarray(block, kInstructions),
                     word(block, kInstrCount), word(block, kOpCapacity),
                     word(block, kOperandCapacity), word(block, kConnCapacity),
                     word(block, kInstrCapacity), rec::iarray(block, rec::kOptions), std_unit,
                     err_unit, error);
}

extern "C" void nuv_math_mdl(int64_t& block, int64_t& nvar, int64_t& neq, int64_t&, double* x,
                             double* f, double* bj, int64_t* row_ptr, int64_t* columns,
                             int64_t& ngroups, int64_t* groups, double* work,
                             int64_t& work_size, int64_t* iflag, int64_t& mode,
                             int64_t* error) {
  using rec::word;
  char id[32], dir[48];
  NUV_EXTRACT_NAMES(block, id, dir, *error, 32, 48);
  int64_t report = 0, mu1 = 0, mu2 = 0;
  nuv_get_luns(report, mu1, mu2);
  const int64_t* options = rec::iarray(block, rec::kOptions);
  *iflag = options[4];
  // The host's work flag starts at 0 on every call.
  int64_t zero_flag = 0;
  // Only mode 2 (residuals), mode 7 (Jacobian) and mode 5 (report) do any work.
  if (mode != 2 && mode != 7 && mode != 5) return;
  for (int w : {kOperandCounts, kOpCodes, kConnections, kInstructions, kOperandDescs,
                kResultDescs, kOpDescs, kGeneralText})
    if (word(block, w) == 0) {
      *error = 1;
      // A missing zone fails the call; report mode keeps its mode value.
      if (mode != 5) mode = -1;
      return;
    }
  const int64_t& nops = word(block, kOpCount);
  const int64_t& nconn = word(block, kConnCount);
  const int64_t& ninstr = word(block, kInstrCount);
  const int64_t& instrcap = word(block, kInstrCapacity);
  const int64_t* nv = rec::iarray(block, kOperandCounts);
  const int64_t* opt = rec::iarray(block, kOpCodes);
  const int64_t* conns = rec::iarray(block, kConnections);
  const int64_t* instr = rec::iarray(block, kInstructions);
  if (mode == 5) {
    SARQ_MATHRPT(id, rec::carray(block, rec::kTitle), rec::carray(block, kGeneralText), x, nops,
                 nv, opt, nconn, conns, rec::carray(block, kOperandDescs),
                 rec::carray(block, kResultDescs), rec::carray(block, kOpDescs), instr, ninstr,
                 word(block, kOpCapacity), word(block, kConnCapacity), instrcap, mu2, report,
                 *error, 32, 80, 8, kVarDescWidth, kResultDescWidth, kOpDescWidth);
    return;
  }
  *error = 0;
  if (mode == 2) {
    SARQ_MATHRES(x, f, nops, nv, opt, nconn, conns, instr, ninstr, instrcap, options, *error);
    // A residual failure is reported before the flag is normalised below.
    if (*error != 0) SARQ_MATHERR(id, mu2, mu1, *error, 32);
  } else {
    SARQ_MATHJAC(id, nvar, neq, x, f, bj, row_ptr, columns, ngroups, groups, zero_flag, work,
                 work_size, nops, nv, opt, nconn, conns, instr, ninstr, instrcap, options, mu2,
                 mu1, *error, 32);
  }
  // A failed evaluation reaches the host through the error flag.
  if (*error != 0) {
    *error = 1;
    mode = -1;
  }
}
