// The calculator's routines of the reference host: the non-zero lists from the
// operation counts, the instruction-stack interpreter, the guarded exponential,
// the evaluation routines on the recorder, and the small text services the
// calculator's reader uses (digit test, next word, significant length).
//
// Layout of a calculator block (positions from 1): operation i holds its NV(i)
// operands, then its result; base(i) is the number of positions before it.
// Equation i is operation i's; equation nops + n is connection n, which binds
// an operand position to a result position.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "eval_recorder.h"
#include "host/kesthost_test.h"
#include "host/tavsolv.h"
#include "host/wikest.h"
#include "kesttext/fixed_text.h"

namespace t = kest::text;

// ---- text services ------------------------------------------------------------

KESTHOST_C int64_t SARQ_ISDIGIT(const char* text, int64_t text_len) {
  // Only the first character is tested. An empty text (length below 1) gives 0, and "7a" gives 1.
  return text_len >= 1 && text[0] >= '0' && text[0] <= '9' ? 1 : 0;
}

KESTHOST_C int64_t SARQ_STRLENB(const char* text, int64_t text_len) {
  // The count comes from t::length over at most text_len characters and is widened to int64_t.
  return static_cast<int64_t>(t::length(text, text_len));
}

// Reads the next blank-delimited word, starting at the 1-based position, into the blank-filled
// word. It then leaves position just past that word. Example: text "  ab cd" from position 1 skips
// to 3, copies "ab" and stops at 5; the next call skips to 6 and reads "cd".
KESTHOST_C void SARQ_GETKEYW(char* word, const int64_t& width, const char* text,
                             int64_t& position, const int64_t& text_length, int64_t word_len,
                             int64_t text_len) {
  // Clamping keeps the fill and the copy inside the word buffer. A negative width copies nothing,
  // and the word is left as it came.
  const int64_t w = std::clamp<int64_t>(width, 0, word_len);
  std::fill(word, word + w, ' ');
  // The text ends at its first NUL, within both lengths it came with.
  const int64_t n = static_cast<int64_t>(t::view(text, std::min(text_length, text_len)).size());
  // A position below 1 starts the scan at the first character.
  int64_t p = std::max<int64_t>(position, 1);
  while (p <= n && text[p - 1] == ' ') ++p;
  int64_t k = 0;
  // Characters beyond w are skipped, not copied, so a long word is truncated but still consumed
  // whole.
  for (; p <= n && text[p - 1] != ' '; ++p, ++k)
    if (k < w) word[k] = text[p - 1];
  // Position ends on the blank after the word, or at n + 1 at the end of the text. When only
  // blanks remain, word stays all blanks.
  position = p;
}

// ---- arithmetic services ----------------------------------------------------------

KESTHOST_C double SARQ_DEXP(const double& x) { return std::exp(std::min(x, 700.0)); }

namespace {

// The instruction codes of the stack.
enum Instruction : int64_t { kSum = 1, kSig = 2, kDiv = 3, kDif = 4, kMul = 5 };

// Evaluates the stack; false on a bad index, a pop from an empty stack, a
// division by 0 or an unknown code. `limit` values are addressable.
bool interpret(const int64_t* stack, int64_t count, int64_t capacity, const double* values,
               int64_t limit, double& result) {
  // The operand stack holding intermediate results.
  std::vector<double> s;
  // Operand 0 pops the stack top. Operands 1..limit name values[k - 1]. Anything else, including a
  // negative index, fails.
  const auto operand = [&](int64_t k, double& v) {
    if (k == 0) {
      if (s.empty()) return false;
      v = s.back();
      s.pop_back();
      return true;
    }
    if (k < 1 || k > limit) return false;
    v = values[k - 1];
    return true;
  };
  // The stack is stored by column with `capacity` rows: codes first, then first operands, then
  // second operands. Rows past capacity are never read, even when count is larger.
  const int64_t rows = std::min(count, capacity);
  for (int64_t r = 0; r < rows; ++r) {
    // Example with capacity 4: stack[0] = 1, stack[4] = 2, stack[8] = 3 pushes values[1] +
    // values[2].
    const int64_t code = stack[r], a = stack[capacity + r], b = stack[2 * capacity + r];
    double x = 0, y = 0;
    // Negation reads only the first operand; the second column is ignored.
    if (code == kSig) {
      if (!operand(a, x)) return false;
      s.push_back(-x);
      continue;
    }
    // The second operand pops first: the first lies deeper.
    if (!operand(b, y) || !operand(a, x)) return false;
    // x is always the first operand. Example: row (kDif, 0, 0) over stack [5, 2] pops y = 2, then
    // x = 5, and pushes 3.
    switch (code) {
      case kSum: s.push_back(x + y); break;
      case kDif: s.push_back(x - y); break;
      case kMul: s.push_back(x * y); break;
      case kDiv:
        // Only an exact zero divisor fails, and it fails the whole evaluation.
        if (y == 0) return false;
        s.push_back(x / y);
        break;
      default: return false;
    }
  }
  // The result is the top value; deeper leftovers are ignored. A count of 0 leaves the stack empty
  // and fails.
  if (s.empty()) return false;
  result = s.back();
  return true;
}

// The value operation code `code` gives over its n operands.
double operation(int64_t code, const double* x, int64_t n) {
  // With no operands, x is never read.
  if (n < 1) return 0;
  // Sum, product and the sum of all but the first operand are built once; each code uses what it
  // needs.
  double sum = 0, rest = 0, prod = 1;
  for (int64_t k = 0; k < n; ++k) {
    sum += x[k];
    prod *= x[k];
    if (k > 0) rest += x[k];
  }
  switch (code) {
    case 1: return sum;
    case 2: return -x[0];
    // x[0] over the sum of the other operands. Example {6, 1, 2} gives 2. A zero sum returns 1e21
    // instead of dividing.
    case 3: return rest == 0 ? 1e21 : x[0] / rest;
    case 4: return x[0] - rest;
    case 6: return prod;
    case 7: return sum / static_cast<double>(n);
    // The power x[0]^x[1]; a single operand is returned unchanged.
    case 8: return n < 2 ? x[0] : std::pow(x[0], x[1]);
    case 9: return x[0] * x[0];
    case 10: return std::sqrt(x[0]);
    case 11: return x[0] == 0 ? 1e21 : 1 / x[0];
    case 12: return std::log10(x[0]);
    case 13: return std::pow(10.0, x[0]);
    case 14: return std::log(x[0]);
    case 15: return SARQ_DEXP(x[0]);
    case 16: return x[0] * std::fabs(x[0]);
    // The percentage 100 x[0] / rest. A zero rest returns 1e23.
    case 17: return rest == 0 ? 1e23 : 100 * x[0] / rest;
    // The nth root of the product. Example {2, 8} gives 4.
    case 18: return n == 1 ? x[0] : std::pow(prod, 1.0 / static_cast<double>(n));
    case 19: {
      if (n < 3) return x[0];
      double v = 0, p = 1;
      // A polynomial in the last operand t: the sum of x[k] t^k for k below n - 1. Example {1, 2,
      // 3, 2} gives 1 + 4 + 12 = 17.
      for (int64_t k = 0; k < n - 1; ++k, p *= x[n - 1]) v += x[k] * p;
      return v;
    }
    // Any code not listed above, 0 included, gives 0.
    default: return 0;
  }
}

// A calculator's configuration as its evaluation routines receive it.
struct Calc {
  // Operation count; nv[i - 1] is operation i's operand count, and opt[i - 1] its code, where 0
  // selects the instruction stack.
  int64_t nops;
  const int64_t* nv;
  const int64_t* opt;
  int64_t nconn;
  const int64_t* conns;  // converted: (operand position, result position, 0)
  const int64_t* instr;
  int64_t ninstr, instrcap;
  std::vector<int64_t> bases;  // bases[i - 1]: positions before operation i

  // Negative counts are clamped to 0. bases holds prefix sums of nv + 1. Example nv = {2, 1} gives
  // bases {0, 3, 5}: operation 1 fills positions 1..3 with its result at 3, and operation 2 fills
  // 4..5.
  Calc(int64_t nops_, const int64_t* nv_, const int64_t* opt_, int64_t nconn_,
       const int64_t* conns_, const int64_t* instr_, int64_t ninstr_, int64_t instrcap_)
      : nops(std::max<int64_t>(nops_, 0)), nv(nv_), opt(opt_), nconn(std::max<int64_t>(nconn_, 0)),
        conns(conns_), instr(instr_), ninstr(ninstr_), instrcap(instrcap_) {
    // There are nops + 1 entries; the last one is the total position count.
    bases.assign(static_cast<std::size_t>(nops) + 1, 0);
    for (int64_t i = 1; i <= nops; ++i)
      bases[static_cast<std::size_t>(i)] = bases[static_cast<std::size_t>(i - 1)] + nv[i - 1] + 1;
  }
  int64_t base(int64_t i) const { return bases[static_cast<std::size_t>(i - 1)]; }
  // Residual of equation e (from 1) at x.
  double residual(int64_t e, const double* x) const {
    // A connection's residual is the operand-position value minus the result-position value.
    if (e > nops) {
      const int64_t* c = conns + 3 * (e - nops - 1);
      return x[c[0] - 1] - x[c[1] - 1];
    }
    // Operands sit at x[b] .. x[b + n - 1] and the result at x[b + n].
    const int64_t b = base(e), n = nv[e - 1];
    double v = 0;
    if (opt[e - 1] == 0) {
      // The stack may name positions 1..b + n, which ends at this operation's last operand and
      // excludes its result. A failed evaluation sets v to the result, so the residual becomes 0.
      if (!interpret(instr, ninstr, instrcap, x, b + n, v)) v = x[b + n];
    } else {
      v = operation(opt[e - 1], x + b, n);
    }
    // Result minus computed value, so the equation holds at 0.
    return x[b + n] - v;
  }
};

}  // namespace

// Runs one instruction stack over the values. On failure it sets error to 1 and leaves result
// unchanged; on success error is not written.
KESTHOST_C void SARQ_RPNINTRP(const int64_t* instructions, const int64_t& count,
                              const double* values, double& result, const int64_t& capacity,
                              int64_t& error) {
  // Values before the result's own element are the ones the stack may name.
  const int64_t limit = static_cast<int64_t>(&result - values);
  double v = 0;
  // A negative capacity becomes 0, so no row is read, the stack stays empty, and the call fails.
  if (!interpret(instructions, count, std::max<int64_t>(capacity, 0), values, limit, v)) {
    error = 1;
    return;
  }
  result = v;
}

// Fills the coordinate lists of non-zeroes. Operation i's equation lists all nv + 1 of its
// positions; each connection's equation lists its two positions.
KESTHOST_C void SARQ_MATHSPR(const char*, const int64_t& nvar, const int64_t& neq,
                             const int64_t& nnz, int64_t* eq_list, int64_t* var_list,
                             const int64_t& nops, const int64_t* nv, const int64_t*,
                             const int64_t& nconn, const int64_t* conns, const int64_t&,
                             const int64_t&, int64_t& status, int64_t) {
  // The lists are nnz long: every check is made before the first write.
  status = 1;
  // Together with the entries check, this forces nvar to equal the sum of nv + 1. Example: nv =
  // {2, 1} with one connection needs nvar 5, neq 3 and nnz 7.
  if (nops < 0 || nconn < 0 || nnz != nvar + 2 * nconn || neq != nops + nconn) return;
  int64_t entries = 2 * nconn;
  for (int64_t i = 1; i <= nops; ++i) {
    if (nv[i - 1] < 0) return;
    entries += nv[i - 1] + 1;
  }
  if (entries != nnz) return;
  // Both bound positions must lie in 1..nvar; the third entry of each triple is not checked.
  for (int64_t n = 0; n < nconn; ++n)
    for (int k = 0; k < 2; ++k)
      if (conns[3 * n + k] < 1 || conns[3 * n + k] > nvar) return;
  status = 0;
  // p walks both lists together. Operations' entries come first in order, then two entries per
  // connection.
  int64_t p = 0, base = 0;
  for (int64_t i = 1; i <= nops; ++i) {
    for (int64_t v = base + 1; v <= base + nv[i - 1] + 1; ++v, ++p) {
      eq_list[p] = i;
      var_list[p] = v;
    }
    base += nv[i - 1] + 1;
  }
  for (int64_t n = 0; n < nconn; ++n)
    for (int k = 0; k < 2; ++k, ++p) {
      // Connection n, counted from 0, is equation nops + n + 1.
      eq_list[p] = nops + n + 1;
      var_list[p] = conns[3 * n + k];
    }
}

// Fills f with every equation's residual once the recorder accepts the call. When record returns
// false, nothing is computed and status stays as record left it.
KESTHOST_C void SARQ_MATHRES(const double* x, double* f, const int64_t& nops, const int64_t* nv,
                             const int64_t* opt, const int64_t& nconn, const int64_t* conns,
                             const int64_t* instr, const int64_t& ninstr,
                             const int64_t& instrcap, const int64_t* options, int64_t& status) {
  kesthost::EvalCall c{"SARQ_MATHRES", {nops, nconn, ninstr, instrcap}, {x, f, nv, opt, conns, instr, options}};
  if (!kesthost::eval::record(std::move(c), status)) return;
  const Calc k{nops, nv, opt, nconn, conns, instr, ninstr, instrcap};
  // The count uses the same clamping as Calc, so negative counts write nothing.
  const int64_t neq = std::max<int64_t>(nops, 0) + std::max<int64_t>(nconn, 0);
  for (int64_t e = 1; e <= neq; ++e) f[e - 1] = k.residual(e, x);
  kesthost::eval::written(neq);
}

// Jacobian values by central differences, one equation and one column at a time, on a copy of x.
KESTHOST_C void SARQ_MATHJAC(const char* id, const int64_t& nvar, const int64_t& neq,
                             const double* x, const double*, double* bj, const int64_t* row_ptr,
                             const int64_t* columns, const int64_t& ngroups, const int64_t* groups,
                             int64_t& zero_flag, double* work, const int64_t& work_size,
                             const int64_t& nops, const int64_t* nv, const int64_t* opt,
                             const int64_t& nconn, const int64_t* conns, const int64_t* instr,
                             const int64_t& ninstr, const int64_t& instrcap,
                             const int64_t* options, const int64_t& mu2, const int64_t& mu1,
                             int64_t& status, int64_t) {
  kesthost::EvalCall c{"SARQ_MATHJAC",
                       {nvar, neq, ngroups, zero_flag, work_size, nops, nconn, ninstr, instrcap,
                        mu2, mu1},
                       {id, x, bj, row_ptr, columns, groups, work, nv, opt, conns, instr,
                        options}};
  if (!kesthost::eval::record(std::move(c), status)) return;
  // Central differences of each equation in each of its non-zeroes.
  const Calc k{nops, nv, opt, nconn, conns, instr, ninstr, instrcap};
  // Perturbations go to this copy. Each one is undone before the next, so every difference starts
  // from the original point.
  std::vector<double> xs(x, x + std::max<int64_t>(nvar, 0));
  int64_t n = 0;
  // Without row_ptr nothing is written, and 0 is reported.
  if (row_ptr != nullptr)
    for (int64_t e = 1; e <= neq; ++e)
      for (int64_t p = row_ptr[e - 1]; p < row_ptr[e]; ++p, ++n) {
        const auto v = static_cast<std::size_t>(columns[p - 1] - 1);
        // The step scales with the value. Example: x = 0 gives h = 1e-6, and x = 2500 gives h =
        // 2.5e-3.
        const double h = 1e-6 * std::max(1.0, std::fabs(xs[v])), keep = xs[v];
        xs[v] = keep + h;
        // Only equation e is evaluated, not the whole system.
        const double up = k.residual(e, xs.data());
        xs[v] = keep - h;
        const double down = k.residual(e, xs.data());
        xs[v] = keep;
        bj[p - 1] = (up - down) / (2 * h);
      }
  kesthost::eval::written(n);
}

// Writes a heading per operation, then one line per operand and one for the result. Each line
// shows block id, label, position and value.
KESTHOST_C void SARQ_MATHRPT(const char* id, const char* title, const char* general_text,
                             const double* x, const int64_t& nops, const int64_t* nv,
                             const int64_t* opt, const int64_t& nconn, const int64_t* conns,
                             const char* vdesc, const char* rdesc, const char* odesc,
                             const int64_t* instr, const int64_t& ninstr, const int64_t& nopcap,
                             const int64_t& conncap, const int64_t& instrcap, const int64_t& mu2,
                             const int64_t& report_unit, int64_t& status, int64_t id_len,
                             int64_t, int64_t, int64_t vdesc_len, int64_t rdesc_len,
                             int64_t odesc_len) {
  kesthost::EvalCall c{"SARQ_MATHRPT",
                       {nops, nconn, ninstr, nopcap, conncap, instrcap, mu2, report_unit, status},
                       {id, title, general_text, x, nv, opt, conns, vdesc, rdesc, odesc, instr}};
  int64_t own = 0;
  // A local status is used, so the caller's status is overwritten only when the recorder declines.
  if (!kesthost::eval::record(std::move(c), own)) {
    status = own;
    return;
  }
  const std::string block = t::str(id, id_len);
  int64_t lines = 0;
  const auto put = [&](const std::string& what, int64_t v) {
    char line[200];
    const int len = std::snprintf(line, sizeof line, " %s %-30s %4lld = %14.6g", block.c_str(),
                                  what.c_str(), static_cast<long long>(v), x[v - 1]);
    // snprintf returns the untruncated length, so the count is capped at the 199 characters
    // actually in the buffer.
    SARQ_WRITELN(report_unit, line, std::min<int64_t>(len, static_cast<int64_t>(sizeof line) - 1));
    ++lines;
  };
  int64_t base = 0;
  for (int64_t i = 1; i <= nops; ++i) {
    const std::string head = t::str(odesc + (i - 1) * odesc_len, odesc_len);
    SARQ_WRITELN(report_unit, head.data(), static_cast<int64_t>(head.size()));
    for (int64_t j = 1; j <= nv[i - 1]; ++j)
      put(t::str(vdesc + ((j - 1) * nopcap + i - 1) * vdesc_len, vdesc_len), base + j);
    put(t::str(rdesc + (i - 1) * rdesc_len, rdesc_len), base + nv[i - 1] + 1);
    base += nv[i - 1] + 1;
  }
  // Only value lines are counted; heading lines are not.
  kesthost::eval::written(lines);
}

// Records the call but ignores the recorder's answer. It always writes the one failure line to
// unit mu1 and never writes status.
KESTHOST_C void SARQ_MATHERR(const char* id, const int64_t& mu2, const int64_t& mu1,
                             int64_t& status, int64_t id_len) {
  kesthost::EvalCall c{"SARQ_MATHERR", {mu2, mu1, status}, {id}};
  int64_t own = 0;
  kesthost::eval::record(std::move(c), own);
  const std::string line = " Calculator " + t::str(id, id_len) + ": residual evaluation failed.";
  SARQ_WRITELN(mu1, line.data(), static_cast<int64_t>(line.size()));
  kesthost::eval::written(1);
}
