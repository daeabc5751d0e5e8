// The mixer's model routine (residuals, Jacobian, report through the host)
// and its initial values.
#include <algorithm>
#include <cstring>
#include <vector>

#include "host/nuvmalloc.h"
#include "host/quodms.h"
#include "host/tavsolv.h"
#include "host/wikest.h"
#include "kestlink/record.h"
#include "models/common/common.h"
#include "models/streams/mixer.h"

namespace kest::mixer {
namespace {

using rec::word;

const int64_t* iw(int64_t block, int k) { return rec::iarray(block, k); }
double dw(int64_t block, int k) { return rec::delem(word(block, k), 1); }

}  // namespace

extern "C" void nuv_mixer_mdl(int64_t& block, int64_t& nvars, int64_t& neqns, int64_t&,
                              double* values, double* residuals, double* jacobian,
                              int64_t* row_ptr, int64_t* nz_var, int64_t& ngroups,
                              int64_t* groups, double* work, int64_t& work_size, int64_t* flag,
                              int64_t& mode, int64_t* error) {
  int64_t status = 0;
  int64_t zero_word = 0;
  const int64_t l73 = word(block, 73) != 0 ? 1 : 0, l74 = word(block, 74) != 0 ? 1 : 0;
  char id[32], dir[48];
  NUV_EXTRACT_NAMES(block, id, dir, *error, 32, 48);
  const int64_t limit = word(block, 85), m = word(block, 84);
  std::vector<char> names(static_cast<std::size_t>(32 * std::max<int64_t>(limit, 1)), ' ');
  std::vector<int64_t> int_work(static_cast<std::size_t>(std::max<int64_t>(m, 1)), 0);
  int64_t chem_len = 0;
  nuv_chem_work_size(word(block, 71), word(block, 72), limit, chem_len);
  std::vector<double> chem(static_cast<std::size_t>(std::max<int64_t>(chem_len, 1)), 0.0);
  int64_t report = 0, mu1 = 0, mu2 = 0;
  nuv_get_luns(report, mu1, mu2);
  int64_t* options = rec::iarray(block, rec::kOptions);
  options[8] = mode;
  *flag = options[4];
  // The host's work lists: three of 20 reals, five of 650.
  std::vector<double> w(3 * 20 + 5 * 650, 0.0);
  double* W[8] = {&w[0], &w[20], &w[40], &w[60], &w[710], &w[1360], &w[2010], &w[2660]};
  const int64_t* counts = iw(block, 66);
  const int64_t* ids = word(block, 67) != 0 ? iw(block, 67) : nullptr;
  const int64_t* thermo = iw(block, 68);
  const int64_t* strm_class = iw(block, 76);

  if (mode == 2) {
    SARQ_MIXERRES(id, values, residuals, word(block, 63), word(block, 64), word(block, 65), m,
                  counts, ids, limit, thermo, word(block, 69), word(block, 70), word(block, 71),
                  word(block, 72), word(block, 86), l73, l74, word(block, 75), word(block, 80),
                  dw(block, 81), dw(block, 82), dw(block, 83), options, *strm_class, W[0], W[1],
                  W[2], W[3], W[4], W[5], W[6], W[7], chem.data(), mu1, mu2, status, 32);
    // A failed evaluation reaches the host through the error flag.
    if (status != 0) {
      mode = -1;
      *error = 1;
    }
  }
  if (mode == 7) {
    const int64_t twenty = 20;
    SARQ_MIXERJAC(id, nvars, neqns, values, residuals, jacobian, row_ptr, nz_var, ngroups, groups,
                  zero_word, work, work_size, twenty, word(block, 63), word(block, 64),
                  word(block, 65), m, counts, ids, limit, thermo, word(block, 69),
                  word(block, 70), word(block, 71), word(block, 72), word(block, 86), l73, l74,
                  word(block, 75), word(block, 80), dw(block, 81), dw(block, 82), dw(block, 83),
                  options, *strm_class, W[0], W[1], W[2], W[3], W[4], W[5], W[6], W[7],
                  chem.data(), chem_len, mu1, mu2, status, 32);
    if (status != 0) {
      mode = -1;
      *error = 1;
    }
  }
  if (mode == 5) {
    SARQ_MIXERRPT(id, rec::carray(block, rec::kTitle), counts, word(block, 65), names.data(),
                  counts, ids, m, limit, int_work.data(), word(block, 75), thermo,
                  word(block, 69), word(block, 70), word(block, 79), word(block, 80), options,
                  values, rec::carray(block, 77), rec::carray(block, 78), W[4], mu1, mu2, report,
                  status, 32, 80, 32, 8, 80);
  }
}


// Starting values of the outlet flash that follows the mixed stream at
// position p (mole flow): vapour fraction, [Murphree], phase streams A and B
// (mass, [volume], moles, T, P, H, V, D components, sum, D fugacities) and,
// with free water, the water stream and its three closing variables. A
// layout that would not fit the block's variables writes nothing.
void flash(int64_t block, double* x, int64_t nvar, int64_t p, int64_t d, const int64_t* out,
           int64_t v, const int64_t* options, std::vector<double>& z) {
  int64_t* thermo = rec::iarray(block, 68);
  const int64_t phase = word(block, 69), water = word(block, 70);
  const int64_t o = options[6] > 0 ? 1 : 0;
  const int64_t a = p + d + 6 + o, a1 = a + v;
  const int64_t b = a1 + 2 * d + 7, b1 = b + v;
  const int64_t c = b1 + 2 * d + 7, c1 = c + v;
  const bool free_water = water >= 1 && water <= d;
  if ((free_water ? c1 + 9 : b1 + 2 * d + 6) > nvar) return;
  const auto X = [&](int64_t pos) -> double& { return x[pos - 1]; };
  // The water stream's places when there is no water stream: scratch only.
  double sink[10] = {};
  const auto W = [&](int64_t k) -> double& { return free_water ? X(c1 + k) : sink[k]; };
  std::vector<double> liq(20), vap(20), w1(d + 1), w2(d + 1), w3(d + 1);
  const int64_t yes = 1, no = 0;
  int64_t errors = 0;
  double ratio = 0.0, murphree_sink = 0.0;
  double& murphree = o ? X(p + d + 6) : murphree_sink;
  const int64_t err_unit = SARQ_INT("err", 3);
  NUV_FLASHINI(thermo, phase, d, out, water, options[6], options[28], yes, no, no, X(p), X(p + 1),
               X(p + 2), X(p + 4), X(p + 3), z.data(), X(p + d + 5), murphree, X(a1 + 1),
               X(a1 + 2), X(a1 + 3), X(a1 + 5), X(a1 + 4), &X(a1 + 6), X(a1 + d + 6),
               &X(a1 + d + 7), X(b1 + 1), X(b1 + 2), X(b1 + 3), X(b1 + 5), X(b1 + 4),
               &X(b1 + 6), X(b1 + d + 6), &X(b1 + d + 7), W(1), W(2), W(3), W(5), W(4), &W(6),
               W(7), W(8), W(9), liq.data(), vap.data(), w1.data(), w2.data(), ratio, w3.data(),
               no, no, err_unit, errors);
  // Phase mass flows from each phase's own component range.
  const double factor = dw(block, 81);
  const int64_t last_a = std::clamp<int64_t>(thermo[13] < 1 ? d : thermo[13], 0, d);
  const int64_t first_b = std::clamp<int64_t>(thermo[12], 1, d + 1);
  double mw = 0.0;
  SARQ_STREAMMW(last_a, out, &X(a1 + 6), mw);
  X(a) = mw * X(a1 + 1) * factor;
  mw = 0.0;
  const int64_t nb = d - first_b + 1;
  if (nb > 0) SARQ_STREAMMW(nb, out + first_b - 1, &X(b1 + 6 + first_b - 1), mw);
  X(b) = mw * X(b1 + 1) * factor;
  if (free_water) {
    const int64_t one = 1;
    mw = 0.0;
    SARQ_STREAMMW(one, out + water - 1, &W(6), mw);
    X(c) = mw * W(1) * factor;
  }
  if (v) {
    const double vf = dw(block, 82);
    X(a1) = X(a1 + 1) * X(a1 + 5) * vf;
    X(b1) = X(b1 + 1) * X(b1 + 5) * vf;
    if (free_water) X(c1) = W(1) * W(5) * vf;
  }
}

void init(int64_t& block, int64_t&, int64_t& status) {
  if (word(block, rec::kInit) == 0) {
    status = 1;
    return;
  }
  status = 0;
  // Heat or work mixers and more than one substream have no initial values
  // here: nothing is written.
  if (word(block, 67) == 0 || word(block, 63) != 1) return;
  const int64_t nvar = word(block, rec::kNumVars);
  double* x = &b0[word(block, rec::kInit)];
  const auto at = [&](int64_t p) -> double& {
    static double sink = 0.0;
    return (p >= 1 && p <= nvar) ? x[p - 1] : sink;
  };
  const int64_t n = word(block, 65), m = word(block, 84), limit = word(block, 85);
  const int64_t* counts = iw(block, 66);
  const int64_t* ids = iw(block, 67);
  const int64_t* options = rec::iarray(block, rec::kOptions);
  const auto slot_count = [&](int64_t s) { return counts[2 * (s - 1)]; };
  const auto slot_ids = [&](int64_t s) { return ids + 2 * limit * (s - 1); };
  const int64_t d = slot_count(m + 1);
  const int64_t* out = slot_ids(m + 1);
  std::vector<int64_t> start(static_cast<std::size_t>(n + 2), 1);
  for (int64_t k = 1; k <= n; ++k) start[k + 1] = start[k] + slot_count(k) + 6;
  const int64_t h = start[n + 1];
  const int64_t v = word(block, 80) > 0 ? 1 : 0, s10 = options[9] == 1 ? 1 : 0;
  const int64_t mass = h + options[10] + options[11] + 1;
  const int64_t p = mass + 1 + v + s10;
  double f = 0.0, ft = 0.0;
  for (int64_t k = 1; k <= n; ++k) {
    f += at(start[k]);
    ft += at(start[k]) * at(start[k] + 1);
  }
  at(p) = f;
  at(p + 1) = f != 0.0 ? ft / f : at(start[1] + 1);
  at(p + 2) = at(start[1] + 2);
  std::vector<double> z(static_cast<std::size_t>(std::max<int64_t>(d, 1)), 0.0);
  for (int64_t c = 1; c <= d; ++c) {
    double sum = 0.0;
    if (f != 0.0) {
      for (int64_t k = 1; k <= n; ++k)
        for (int64_t i = 1; i <= slot_count(k); ++i)
          if (slot_ids(k)[i - 1] == out[c - 1]) sum += at(start[k]) * at(start[k] + 4 + i);
      sum /= f;
    } else if (c <= slot_count(1)) {
      sum = at(start[1] + 4 + c);
    }
    z[c - 1] = sum;
    at(p + 4 + c) = sum;
  }
  double mw = 0.0;
  SARQ_STREAMMW(d, out, z.data(), mw);
  at(mass) = mw * dw(block, 81) * f;
  const int64_t phase = word(block, 69);
  if (phase == 0 || phase == -2) flash(block, x, nvar, p, d, out, v, options, z);
  if (v) at(mass + 1) = f * at(p + 4) * dw(block, 82);
}

}  // namespace kest::mixer
