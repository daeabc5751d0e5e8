// The stream-class change connector of the reference host: its sizing and
// index table, written from the connector's equation list independently of
// the library's builder (so that the builder's self-check compares two
// separate derivations), and its evaluation routines on the recorder.
//
// Heat or work (inlet class not 0): two variables, one equation, two
// non-zeroes. Material: per substream with components a block of MOLES,
// TEMP, PRES, ENTH, MVOL and its components, the inlet's substreams first,
// then the outlet's. Per outlet substream k with b components: 5 + b
// equations; 10 + b + E non-zeroes when an inlet substream of the same name
// (with components) matches it, E the pairs of equal ids between the two;
// 11 + 3b without one.
#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "eval_recorder.h"
#include "host/kesthost_test.h"
#include "host/wikest.h"

extern "C" {
KESTHOST_API int64_t CLCHNG_IDX[25] = {};
}

namespace {

using kesthost::EvalCall;

int64_t g_nz_offset = 0;

struct Side {
  int64_t nsub, set;
  const int64_t* counts;
  int64_t count(int64_t s) const { return counts ? counts[s - 1] : 0; }
  std::string name(int64_t s) const {
    char t[16];
    SARQ_INQ_SSNAME(set, s, t, sizeof t);
    std::string n(t, sizeof t);
    return n.substr(0, n.find_last_not_of(' ') + 1);
  }
};

// First position of each substream's block (0 for one without components)
// and the positions after the last.
struct Blocks {
  std::vector<int64_t> in, out;
  int64_t out_first = 0, end = 0;
};

Blocks blocks(const Side& in, const Side& out) {
  Blocks b;
  int64_t next = 1;
  const auto lay = [&](const Side& s, std::vector<int64_t>& first) {
    first.assign(static_cast<std::size_t>(std::max<int64_t>(s.nsub, 0) + 1), 0);
    for (int64_t k = 1; k <= s.nsub; ++k) {
      if (s.count(k) == 0) continue;
      first[k] = next;
      next += s.count(k) + 5;
    }
  };
  lay(in, b.in);
  b.out_first = next;
  lay(out, b.out);
  b.end = next;
  return b;
}

// The inlet substream matching outlet substream k: the same name, with
// components; 0 for none.
int64_t match(const Side& in, const Side& out, int64_t k) {
  const std::string want = out.name(k);
  for (int64_t s = 1; s <= in.nsub; ++s)
    if (in.count(s) != 0 && in.name(s) == want) return s;
  return 0;
}

// The first inlet substream with components, 0 for none.
int64_t first_with_components(const Side& in) {
  for (int64_t s = 1; s <= in.nsub; ++s)
    if (in.count(s) != 0) return s;
  return 0;
}

struct Sizes {
  int64_t nvar = 0, neq = 0, nnz = 0;
};

Sizes sizes(const int64_t* classes, const Side& in, const int64_t* in_ids, int64_t in_limit,
            const Side& out, const int64_t* out_ids, int64_t out_limit) {
  Sizes z;
  if (classes != nullptr && classes[0] != 0) return {2, 1, 2};
  for (int64_t s = 1; s <= in.nsub; ++s)
    if (in.count(s) != 0) z.nvar += in.count(s) + 5;
  for (int64_t k = 1; k <= out.nsub; ++k) {
    const int64_t b = out.count(k);
    if (b == 0) continue;
    z.nvar += b + 5;
    z.neq += 5 + b;
    const int64_t m = match(in, out, k);
    if (m == 0) {
      z.nnz += 11 + 3 * b;
      continue;
    }
    // E: pairs of equal ids, counted through the inlet's ids.
    std::unordered_map<int64_t, int64_t> seen;
    for (int64_t y = 0; y < in.count(m); ++y) ++seen[in_ids[(m - 1) * in_limit + y]];
    int64_t pairs = 0;
    for (int64_t c = 0; c < b; ++c)
      if (auto it = seen.find(out_ids[(k - 1) * out_limit + c]); it != seen.end())
        pairs += it->second;
    z.nnz += 10 + b + pairs;
  }
  return z;
}

}  // namespace

namespace kesthost {
KESTHOST_API void clchng_nmz_offset(int64_t delta) { g_nz_offset = delta; }
}  // namespace kesthost

KESTHOST_C void SARQ_CLCHNGNMZ(const int64_t* classes, const int64_t& in_nsub,
                               const int64_t& in_set, const int64_t* in_counts,
                               const int64_t* in_ids, const int64_t& in_limit,
                               const int64_t& out_nsub, const int64_t& out_set,
                               const int64_t* out_counts, const int64_t* out_ids,
                               const int64_t& out_limit, int64_t& nvar, int64_t& neq,
                               int64_t& nnz) {
  const Sizes z = sizes(classes, {in_nsub, in_set, in_counts}, in_ids, in_limit,
                        {out_nsub, out_set, out_counts}, out_ids, out_limit);
  nvar = z.nvar;
  neq = z.neq;
  nnz = z.nnz + g_nz_offset;
}

KESTHOST_C void SARQ_CLCHNGIDX(int64_t& work, const int64_t& in_nsub, const int64_t& in_set,
                               const int64_t* in_counts, const int64_t& out_nsub,
                               const int64_t& out_set, const int64_t* out_counts) {
  const Blocks b = blocks({in_nsub, in_set, in_counts}, {out_nsub, out_set, out_counts});
  std::fill(std::begin(CLCHNG_IDX), std::end(CLCHNG_IDX), 0);
  CLCHNG_IDX[1] = 1;
  CLCHNG_IDX[13] = b.out_first;
  work = b.end - 1;
}

KESTHOST_C void SARQ_CLCHNGIDX1(int64_t& m, const int64_t& in_nsub, const int64_t& in_set,
                                const int64_t* in_counts, const int64_t& k,
                                const int64_t& out_nsub, const int64_t& out_set,
                                const int64_t* out_counts) {
  const Side in{in_nsub, in_set, in_counts}, out{out_nsub, out_set, out_counts};
  const Blocks b = blocks(in, out);
  const auto put = [](int first_entry, int64_t first) {
    for (int e = 0; e < 6; ++e) CLCHNG_IDX[first_entry + e] = first != 0 ? first + e : 0;
  };
  put(19, k >= 1 && k <= out.nsub ? b.out[k] : 0);
  m = k >= 1 && k <= out.nsub ? match(in, out, k) : 0;
  if (m != 0) {
    put(7, b.in[m]);
    return;
  }
  put(7, 0);
  if (const int64_t s = first_with_components(in); s != 0) {
    CLCHNG_IDX[8] = b.in[s] + 1;
    CLCHNG_IDX[9] = b.in[s] + 2;
  }
}

KESTHOST_C void SARQ_CLCHNGRES(const double* values, double* residuals, const int64_t* classes,
                               const int64_t& in_nsub, const int64_t& in_set,
                               const int64_t* in_counts, const int64_t* in_ids,
                               const int64_t& in_limit, const int64_t& out_nsub,
                               const int64_t& out_set, const int64_t* out_counts,
                               const int64_t* out_ids, const int64_t& out_limit,
                               const int64_t* thermo, const int64_t* host_list,
                               const int64_t* options, double* work) {
  kesthost::eval::note(EvalCall{"SARQ_CLCHNGRES",
                                {in_nsub, in_set, in_limit, out_nsub, out_set, out_limit},
                                {values, residuals, classes, in_counts, in_ids, out_counts,
                                 out_ids, thermo, host_list, options, work}});
  if (residuals == nullptr) return;
  const Sizes z = sizes(classes, {in_nsub, in_set, in_counts}, in_ids, in_limit,
                        {out_nsub, out_set, out_counts}, out_ids, out_limit);
  // Heat or work: what leaves is what enters.
  if (classes != nullptr && classes[0] != 0 && values != nullptr) {
    residuals[0] = values[1] - values[0];
  } else {
    for (int64_t i = 0; i < z.neq; ++i) residuals[i] = 0.5 * static_cast<double>(i + 1);
  }
  kesthost::eval::written(z.neq);
}

KESTHOST_C void SARQ_CLCHNGJAC(
    const char* id, const int64_t& nvar, const int64_t& neq, const double* values,
    const double* residuals, double* jacobian, const int64_t* row_ptr, const int64_t* columns,
    const int64_t& ngroups, const int64_t* groups, int64_t& second_word, double* work,
    const int64_t& work_size, const int64_t& twenty, const int64_t* classes,
    const int64_t& in_nsub, const int64_t& in_set, const int64_t* in_counts,
    const int64_t* in_ids, const int64_t& in_limit, const int64_t& out_nsub,
    const int64_t& out_set, const int64_t* out_counts, const int64_t* out_ids,
    const int64_t& out_limit, const int64_t* thermo, const int64_t* host_list,
    const int64_t* options, double* work_list, const int64_t& mu1, const int64_t& mu2,
    int64_t& status, int64_t) {
  EvalCall c{"SARQ_CLCHNGJAC",
             {nvar, neq, ngroups, second_word, work_size, twenty, in_nsub, in_set, in_limit,
              out_nsub, out_set, out_limit, mu1, mu2},
             {id, values, residuals, jacobian, row_ptr, columns, groups, work, classes,
              in_counts, in_ids, out_counts, out_ids, thermo, host_list, options, work_list}};
  if (!kesthost::eval::record(std::move(c), status)) return;
  if (jacobian == nullptr || row_ptr == nullptr || neq < 1) return;
  const int64_t n = row_ptr[neq] - row_ptr[0];
  for (int64_t k = 0; k < n; ++k) jacobian[k] = 1.0 + 0.25 * static_cast<double>(k);
  kesthost::eval::written(std::max<int64_t>(n, 0));
}
