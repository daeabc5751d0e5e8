/*
 * Drives a kinetic reactor configuration through the stages of a block creation and records how
 * far it got. run resets and fills the global configuration fields, reads and checks them, calls
 * the library's index and sizing entries for the model, then names a scratch block with the
 * matching builder and copies the results out. NamingCase::prepare keeps copies of the fields the
 * naming routines read, so name() can repeat the naming on another block after the global fields
 * have changed.
 */
#include "support/rxr_harness.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "host/kesthost_test.h"
#include "host/tavsolv.h"
#include "kesttext/fixed_text.h"
#include "models/common/builder.h"
#include "models/reactor/rxr_build.h"
#include "models/reactor/rxr_config.h"
#include "support/scratch_block.h"

namespace kesttest::rxr {

namespace {
namespace cfg = kest::rxr::cfg;
// Field n of the global configuration as words.
int64_t* w(int n) { return cfg::words(n); }

// The naming routines' first 59 arguments, from the configuration.
#define KEST_HARNESS_HEAD                                                                         \
  cfg::text(1), block_name, area80, w(7), w(8), cfg::text(5), w(10), w(11), w(9), nc, w(22),      \
      *w(23), w(24), w(25), w(26), w(27), w(28), w(29), w(30), w(31), w(32), w(33), w(34), w(35), \
      w(36), w(37), w(38), w(39), *w(46), w(47), w(48), w(50), w(51), w(52), w(53), w(54), w(19), \
      area5, w(20), w(80), cfg::text(82), w(83), cfg::reals(85), w(86), w(88), w(89), w(90),      \
      w(92), w(94), cfg::text(106), *w(109), w(110), cfg::text(111), w(113), w(114),              \
      cfg::text(125), cfg::text(126), cfg::text(127), *w(21)
// After the sizes and arrays come the standard and error units, the status word 138 and the text
// lengths.
#define KEST_HARNESS_TAIL                                                                          \
  nvar, neq, nnz, a.init, a.lower, a.upper, a.aux, a.nz_vars, a.nz_eqns, a.var_names, a.eqn_names, \
      a.class_letters, a.spec_letters, a.port_codes, a.spec_quals, a.var_types, *w(136), *w(137),  \
      *w(138), 48, 32, 80, 16, 32, 12, 20, 18, 18, 18, 1, 1, 1, 1, 1

// Scratch the index and sizing entries fill; the a, b and c arrays and d1 and d2 are passed on
// from one entry to the next.
struct Work {
  std::vector<int64_t> a = std::vector<int64_t>(20032), b = std::vector<int64_t>(20),
                       c = std::vector<int64_t>(20032);
  int64_t t[7][20] = {};
  int64_t d1[20] = {}, d2[100] = {};
  std::vector<int64_t> nz[6], s[3], work;
  double real_scratch[2] = {};
};
}  // namespace

std::string trimmed(const std::string& name) {
  return std::string(kest::text::view(name.data(), static_cast<int64_t>(name.size())));
}

Result run(const std::string& directory, const std::string& name, const Options& options) {
  Result r;
  const auto* t = kest::rxr::lib::table();
  // Without the library table nothing can run: only problem is set and every stage flag stays
  // false.
  if (t == nullptr) {
    r.problem = kest::rxr::lib::problem();
    return r;
  }
  // A problem reported alongside a table is kept but does not stop the run.
  if (!kest::rxr::lib::problem().empty()) r.problem = kest::rxr::lib::problem();
  // Reset comes first so no field of an earlier run remains; the units, directory and name are
  // written after it.
  cfg::reset();
  *w(136) = SARQ_INT("STD", 3);
  *w(137) = SARQ_INT("ERR", 3);
  kest::text::put(cfg::text(1), 48, directory);
  kest::text::put(cfg::text(2), 32, name);
  // Word 138 is the shared status: a false return or a non-zero status stops here with that status
  // as the error count.
  if (!cfg::read(*t) || *w(138) != 0) {
    r.errors = *w(138);
    return r;
  }
  r.read = true;
  if (!cfg::check(*t) || *w(138) != 0) {
    r.errors = *w(138);
    return r;
  }
  r.checked = true;
  const auto d = cfg::derive();
  int64_t nc = d.nc, n_param = d.n_param;
  Work k;
  const int64_t one = 1, zero = 0;
  // A missing entry ends the run with checked set but sized not.
  if (t->duidx == nullptr || t->du_ini == nullptr) return r;
  // duidx fills d1 and du_ini reads it to fill d2; both go on to the sizing call.
  t->duidx(*w(98), w(99)[0], one, one, k.d1);
  t->du_ini(*w(98), w(100), zero, zero, k.d1, k.d2);
  r.model = w(7)[4];
  int64_t result1 = 0, result2 = 0, sizing = 0, wide = 0, nvar = 0, neq = 0, nnz = 0;
  int64_t real_len = 1;
  int64_t& status = *w(138);
  auto alloc = [&](int64_t lw, int64_t lnz, int64_t ls) {
    for (auto& v : k.nz) v.assign(static_cast<size_t>(std::max<int64_t>(lnz, 1)), 0);
    for (auto& v : k.s) v.assign(static_cast<size_t>(std::max<int64_t>(ls, 1)), 0);
    k.work.assign(static_cast<size_t>(std::max<int64_t>(lw, 1)), 0);
  };
  // Model 54 takes the single-call path below; 57 and 58 pick their own entries and any other
  // model the third pair.
  const bool cstr = r.model == 54;
  if (!cstr) {
    auto vidx = r.model == 57 ? t->tbrvidx : r.model == 58 ? t->bfbvidx : t->pfrvidx;
    auto asdr = r.model == 57 ? t->tbrasdr : r.model == 58 ? t->bfbasdr : t->pfrasdr;
    if (vidx == nullptr || asdr == nullptr) return r;
    vidx(nc, *w(23), w(26), w(47), w(48), n_param, *w(109), result1, w(7), w(8), w(27), w(9),
         sizing, wide, result2, k.a.data(), k.b.data(), k.c.data());
    // The index entry's total less the wide part is the per-point size passed to sizing and
    // naming.
    r.point_size = sizing - wide;
    r.wide = wide;
    // The work array at its first length; the non-zero lists sized by a
    // first call that reports the count it needs (status 20).
    const int64_t lw = 30 * std::max<int64_t>(sizing, 1);
    auto size = [&] {
      alloc(lw, nnz, 2 * sizing);
      asdr(nc, *w(23), w(26), *w(46), w(47), w(48), n_param, *w(109), result1, w(10), w(11), w(7),
           w(8), w(27), w(28), w(29), w(30), w(31), w(32), w(33), w(34), w(35), w(36), w(37), w(38),
           w(39), w(40), w(41), w(42), w(50), w(51), w(52), w(53), w(113), w(114), w(9), w(20),
           cfg::reals(85), r.point_size, wide, nvar, neq, k.a.data(), k.b.data(), k.c.data(), nnz,
           k.t[0], k.nz[0].data(), k.nz[1].data(), k.t[1], k.t[2], k.nz[2].data(), k.nz[3].data(),
           k.t[3], k.nz[4].data(), k.nz[5].data(), k.t[4], k.s[0].data(), k.t[5], k.s[1].data(),
           k.t[6], k.s[2].data(), k.d1, k.d2, lw, k.work.data(), real_len, k.real_scratch, *w(136),
           *w(137), status);
    };
    // The first call starts with nnz 0, so the lists have one entry; if it answers status 20 with
    // the count it needs, say 340, the second call allocates 340 entries per list.
    nnz = 0;
    size();
    if (status == 20) {
      status = 0;
      size();
    }
  } else {
    if (t->cstrvidx == nullptr || t->cstrnmas == nullptr) return r;
    t->cstrvidx(nc, *w(23), w(26), w(47), w(48), n_param, *w(109), result1, w(7), w(8), w(27), w(9),
                nvar, result2, k.a.data(), k.b.data(), k.c.data());
    // Fixed multiples of nvar with no retry: nvar 10 gives a work length of 200 and lists of 1016
    // entries.
    const int64_t lw = 20 * nvar;
    nnz = 100 * nvar + 16;
    alloc(lw, nnz, 20 * nvar);
    t->cstrnmas(nc, *w(23), w(26), *w(46), w(47), w(48), n_param, *w(109), w(10), w(11), w(7), w(8),
                w(27), w(28), w(29), w(30), w(31), w(32), w(33), w(34), w(35), w(36), w(37), w(38),
                w(39), w(40), w(41), w(42), w(50), w(51), w(52), w(53), w(113), w(114), w(9), w(20),
                cfg::reals(85), nvar, neq, nnz, k.t[0], k.nz[0].data(), k.nz[1].data(), k.a.data(),
                k.b.data(), k.c.data(), k.t[1], k.t[2], k.nz[2].data(), k.nz[3].data(), k.t[3],
                k.nz[4].data(), k.nz[5].data(), k.t[4], k.s[0].data(), k.t[5], k.s[1].data(),
                k.t[6], k.s[2].data(), lw, k.work.data(), real_len, k.real_scratch, *w(136),
                *w(137), status);
  }
  // Only a zero status goes on; the counts are recorded before the deltas change nvar and neq.
  r.errors = status;
  if (status != 0) return r;
  r.sized = true;
  r.nvar = nvar;
  r.neq = neq;
  r.nnz = nnz;
  // The deltas size the scratch block differently from what sizing asked for; nnz is never
  // changed.
  nvar += options.nvar_delta;
  neq += options.neq_delta;
  try {
    // Anything thrown inside this block is caught below: problem gets its message and named stays
    // false.
    ScratchBlock block(nvar, neq, nnz);
    const auto a = kest::build::arrays_of(block.index());
    // The sizing's equation and variable lists, scratch lists 0 and 1, are copied into the block
    // before naming.
    for (int64_t i = 0; i < nnz; ++i) {
      a.nz_eqns[i] = k.nz[0][static_cast<size_t>(i)];
      a.nz_vars[i] = k.nz[1][static_cast<size_t>(i)];
    }
    // Static, so their contents persist between runs; the name is written fresh each time.
    static char block_name[32], area80[80];
    static int64_t area5[5];
    kest::text::put(block_name, 32, name);
    // Point size, wide part and word 98 are the extra arguments of the non-CSTR builders.
    int64_t P = r.point_size, R = r.wide, S = *w(98);
    switch (r.model) {
      case 54:
        nuv_rxr_build_cstr(KEST_HARNESS_HEAD, KEST_HARNESS_TAIL);
        break;
      case 57:
        nuv_rxr_build_tbr(KEST_HARNESS_HEAD, P, R, S, w(99), KEST_HARNESS_TAIL);
        break;
      case 58:
        nuv_rxr_build_bfb(KEST_HARNESS_HEAD, P, R, S, w(99), KEST_HARNESS_TAIL);
        break;
      default:
        nuv_rxr_build_pfr(KEST_HARNESS_HEAD, P, R, S, w(99), KEST_HARNESS_TAIL);
        break;
    }
    r.named = true;
    // Each name is kept as its full 65-character element, padding included.
    for (int64_t v = 1; v <= nvar; ++v) {
      r.var_names.emplace_back(kest::text::element(a.var_names, v, 65), 65);
      r.spec += a.spec_letters[v - 1];
      r.cls += a.class_letters[v - 1];
      r.qual += a.spec_quals[v - 1];
      r.ports.push_back(a.port_codes[v - 1]);
      r.types.push_back(a.var_types[v - 1]);
      r.lower.push_back(a.lower[v - 1]);
      r.upper.push_back(a.upper[v - 1]);
      r.aux.push_back(a.aux[v - 1]);
    }
    for (int64_t e = 1; e <= neq; ++e)
      r.eqn_names.emplace_back(kest::text::element(a.eqn_names, e, 65), 65);
  } catch (const std::exception& e) {
    r.problem = e.what();
  }
  // Read on every path that reaches the end, named or not.
  r.guard_untouched = kesthost::store_guard_untouched();
  return r;
}

// run with default options; on failure why gets the run's problem or, without one, the error
// count.
bool NamingCase::prepare(const std::string& directory, const std::string& name, std::string* why) {
  const Result r = run(directory, name);
  if (!r.named) {
    if (why != nullptr)
      *why = r.problem.empty() ? "refused, error count " + std::to_string(r.errors) : r.problem;
    return false;
  }
  // The configuration fields are global and the next run resets them, so prepare copies the ones
  // the naming routines read, indexed by field number.
  nvar_ = r.nvar;
  neq_ = r.neq;
  nnz_ = r.nnz;
  model_ = r.model;
  point_ = r.point_size;
  wide_ = r.wide;
  nc_ = cfg::derived().nc;
  words_.assign(cfg::kFields + 1, {});
  texts_.assign(cfg::kFields + 1, {});
  // Each word field keeps its full room count, each text field count times width characters.
  for (int n : {7, 8, 9, 11, 19, 20, 21, 23, 27, 28, 29, 30, 31, 46, 50, 51, 83, 98, 99, 109}) {
    const int64_t* f = cfg::words(n);
    words_[static_cast<size_t>(n)].assign(f, f + cfg::room(n).count);
  }
  for (int n : {82, 106, 111, 125, 126, 127}) {
    const char* f = cfg::text(n);
    texts_[static_cast<size_t>(n)].assign(f, f + cfg::room(n).count * cfg::room(n).width);
  }
  atoms_.assign(cfg::reals(85), cfg::reals(85) + cfg::room(85).count);
  return true;
}

// Fields the naming routines do not read are fed shared scratch words and text, so only the copies
// made by prepare matter; the error count is local to the call.
void NamingCase::name(int64_t block) const {
  auto wv = [&](int n) { return const_cast<int64_t*>(words_[static_cast<size_t>(n)].data()); };
  auto tv = [&](int n) { return const_cast<char*>(texts_[static_cast<size_t>(n)].data()); };
  static int64_t unread[4];  // fields the naming routines do not read
  static char unread_text[80], block_name[32], area80[80];
  static int64_t area5[5];
  // These scalar arguments are the first entries of the copied fields.
  int64_t nc = nc_, nr = wv(23)[0], ns = wv(46)[0], na = wv(109)[0], debug = wv(21)[0];
  int64_t nvar = nvar_, neq = neq_, nnz = nnz_, P = point_, R = wide_, S = wv(98)[0];
  int64_t std_unit = *cfg::words(136), err_unit = *cfg::words(137), errors = 0;
  int64_t* u = unread;
  const auto a = kest::build::arrays_of(block);
#define KEST_CASE_HEAD                                                                             \
  unread_text, block_name, area80, wv(7), wv(8), unread_text, u, wv(11), wv(9), nc, u, nr, u, u,   \
      u, wv(27), wv(28), wv(29), wv(30), wv(31), u, u, u, u, u, u, u, u, ns, u, u, wv(50), wv(51), \
      u, u, u, wv(19), area5, wv(20), u, tv(82), wv(83), const_cast<double*>(atoms_.data()), u, u, \
      u, u, u, u, tv(106), na, u, tv(111), u, u, tv(125), tv(126), tv(127), debug
#define KEST_CASE_TAIL                                                                             \
  nvar, neq, nnz, a.init, a.lower, a.upper, a.aux, a.nz_vars, a.nz_eqns, a.var_names, a.eqn_names, \
      a.class_letters, a.spec_letters, a.port_codes, a.spec_quals, a.var_types, std_unit,          \
      err_unit, errors, 48, 32, 80, 16, 32, 12, 20, 18, 18, 18, 1, 1, 1, 1, 1
  // Dispatches on the model exactly as run does.
  switch (model_) {
    case 54:
      nuv_rxr_build_cstr(KEST_CASE_HEAD, KEST_CASE_TAIL);
      break;
    case 57:
      nuv_rxr_build_tbr(KEST_CASE_HEAD, P, R, S, wv(99), KEST_CASE_TAIL);
      break;
    case 58:
      nuv_rxr_build_bfb(KEST_CASE_HEAD, P, R, S, wv(99), KEST_CASE_TAIL);
      break;
    default:
      nuv_rxr_build_pfr(KEST_CASE_HEAD, P, R, S, wv(99), KEST_CASE_TAIL);
      break;
  }
#undef KEST_CASE_HEAD
#undef KEST_CASE_TAIL
}

}  // namespace kesttest::rxr
