// The multiple source's evaluation routines of the reference host, on the
// evaluation recorder: each output follows the value of the source the
// selector switch picks.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "eval_recorder.h"
#include "host/kesthost_test.h"
#include "host/tavsolv.h"
#include "host/wikest.h"

namespace {

using kesthost::EvalCall;

// Position (from 1) of source j's value of input k, and of output k.
int64_t source_pos(int64_t kind, int64_t ns, int64_t ni, int64_t k, int64_t j) {
  // Position 1 is the selector. Kind 1 groups each input's ns sources with its output after them;
  // for ns=2 and ni=3, source 2 of input 2 is at 6. Other kinds put each source's ni values in
  // turn, so the same item is at 1+2+3 = 6.
  return kind == 1 ? (ns + 1) * (k - 1) + 1 + j : 1 + k + (j - 1) * ni;
}
// For the example above, output 2 is at 7 in kind 1 and at 1+2+6 = 9 in the other kinds.
int64_t output_pos(int64_t kind, int64_t ns, int64_t ni, int64_t k) {
  return kind == 1 ? (ns + 1) * k + 1 : 1 + k + ns * ni;
}

// The selected source: the selector rounded into 1..NS.
int64_t selected(const double* values, int64_t ns) {
  // A NaN or infinite selector picks source 1. Otherwise the selector is rounded and clamped, so
  // 2.6 with ns=2 gives 2 and -4 gives 1.
  const double s = std::isfinite(values[0]) ? std::round(values[0]) : 1.0;
  return static_cast<int64_t>(std::clamp(s, 1.0, static_cast<double>(std::max<int64_t>(ns, 1))));
}

// Kinds outside 1..5 make the evaluation routines stop right after recording.
bool known_kind(int64_t kind) { return kind >= 1 && kind <= 5; }

}  // namespace

// Residual k is output k minus the selected source's input k, so it is zero once each output
// follows that source.
KESTHOST_C void SARQ_MSRCRES(const char* id, const double* values, double* residuals,
                             const int64_t& ns, const int64_t& ni, const int64_t& kind,
                             const int64_t* options, const int64_t& mu1, const int64_t& mu2,
                             int64_t& status, int64_t) {
  EvalCall c{"SARQ_MSRCRES", {ns, ni, kind, mu1, mu2}, {id, values, residuals, options}};
  if (!kesthost::eval::record(std::move(c), status)) return;
  // Returns without writing residuals or reporting a count.
  if (values == nullptr || residuals == nullptr || !known_kind(kind) || ns < 1) return;
  const int64_t j = selected(values, ns);
  for (int64_t k = 1; k <= ni; ++k)
    residuals[k - 1] =
        values[output_pos(kind, ns, ni, k) - 1] - values[source_pos(kind, ns, ni, k, j) - 1];
  // A negative ni is reported as zero values written.
  kesthost::eval::written(std::max<int64_t>(ni, 0));
}

KESTHOST_C void SARQ_MSRCJAC(const char* id, const int64_t& nvar, const int64_t& neq,
                             const double* values, const double* residuals, double* jacobian,
                             const int64_t* row_ptr, const int64_t* columns,
                             const int64_t& ngroups, const int64_t* groups, int64_t& zero_word,
                             double* work, const int64_t& work_size, const int64_t& ns,
                             const int64_t& ni, const int64_t& kind, const int64_t* options,
                             const int64_t& mu1, const int64_t& mu2, int64_t& status, int64_t) {
  EvalCall c{"SARQ_MSRCJAC",
             {nvar, neq, ngroups, zero_word, work_size, ns, ni, kind, mu1, mu2},
             {id, values, residuals, jacobian, row_ptr, columns, groups, work, options}};
  if (!kesthost::eval::record(std::move(c), status)) return;
  // Missing arrays or no equations leave the Jacobian untouched and report nothing written.
  if (jacobian == nullptr || row_ptr == nullptr || neq < 1) return;
  // One value per non-zero the row pointers span (pointers from 1).
  const int64_t n = row_ptr[neq] - row_ptr[0];
  // Fills the same 1.0, 1.25, 1.5 pattern as the other blocks' Jacobians.
  for (int64_t k = 0; k < n; ++k) jacobian[k] = 1.0 + 0.25 * static_cast<double>(k);
  kesthost::eval::written(std::max<int64_t>(n, 0));
}

KESTHOST_C void SARQ_MSRCRPT(const char* id, const char* title, const int64_t& ns,
                             const int64_t& ni, const char* input_descs,
                             const char* output_descs, const int64_t& input_cap,
                             const int64_t& source_cap, const int64_t& kind,
                             const double* values, const char* general_text, const int64_t& mu1,
                             const int64_t& report_unit, int64_t& status, int64_t id_len,
                             int64_t, int64_t, int64_t output_descs_len, int64_t) {
  EvalCall c{"SARQ_MSRCRPT",
             {ns, ni, input_cap, source_cap, kind, mu1, report_unit},
             {id, title, input_descs, output_descs, values, general_text}};
  if (!kesthost::eval::record(std::move(c), status)) return;
  // Unknown kinds or no sources write no report lines.
  if (values == nullptr || !known_kind(kind) || ns < 1) return;
  // A line per output: its description (scalar kinds) and value.
  const std::string block = id ? std::string(id, static_cast<std::size_t>(std::max<int64_t>(id_len, 0))) : "";
  // Drops trailing blanks; an id of only blanks gives npos+1, which is 0, and so an empty name.
  const std::string name = block.substr(0, block.find_last_not_of(' ') + 1);
  int64_t lines = 0;
  for (int64_t k = 1; k <= ni; ++k) {
    std::string desc = "output " + std::to_string(k);
    // Only kinds 1 and 2 take descriptions, each a fixed-width record of output_descs_len
    // characters. Other kinds keep "output k".
    if ((kind == 1 || kind == 2) && output_descs != nullptr && output_descs_len > 0) {
      desc.assign(output_descs + (k - 1) * output_descs_len,
                  static_cast<std::size_t>(output_descs_len));
      desc = desc.substr(0, desc.find_last_not_of(' ') + 1);
    }
    char line[160];
    const int len = std::snprintf(line, sizeof line, " %s %-30s = %14.6g", name.c_str(),
                                  desc.c_str(), values[output_pos(kind, ns, ni, k) - 1]);
    // snprintf returns the untruncated length, so the length is capped at the buffer's text size.
    SARQ_WRITELN(report_unit, line, std::min<int64_t>(len, sizeof line - 1));
    ++lines;
  }
  // Reports the number of report lines written.
  kesthost::eval::written(lines);
}
