// Starting values of the flash-point section: the parameter of the test
// method, 1 atm, and the host's flash-point estimate from the stream's
// temperature and composition.
#include <algorithm>

#include "host/nuvmalloc.h"
#include "host/wikest.h"
#include "kestlink/record.h"
#include "models/analyzer/anlzr_build.h"

using namespace kest;

namespace {

// One atmosphere in the block's current pressure unit.
double one_atm(int64_t& errors) {
  char work[16];
  int64_t current = 0, atm = 0;
  SARQ_EUCDEF("ATM", work, current, errors, 3, sizeof work);
  SARQ_EUCINDEX("ATM", atm, errors, 3);
  if (current == atm) return 1.0;
  double p = 1.0;
  SARQ_EUCX(atm, current, 1.0, p, errors);
  return p;
}

// Words 2, 14 and 29 of the thermodynamic record, set for one call and put
// back whatever happens.
class ThermoWords {
 public:
  ThermoWords(int64_t* thermo, int64_t n) : t_(thermo), w2_(thermo[1]), w14_(thermo[13]), w29_(thermo[28]) {
    t_[1] = 4;
    t_[28] = 1;
    t_[13] = n;
  }
  ~ThermoWords() {
    t_[1] = w2_;
    t_[13] = w14_;
    t_[28] = w29_;
  }
  ThermoWords(const ThermoWords&) = delete;
  ThermoWords& operator=(const ThermoWords&) = delete;

 private:
  int64_t* t_;
  int64_t w2_, w14_, w29_;
};

}  // namespace

KEST_EXPORT void NUV_FLSHPTINI(const int64_t& nvar, double* x, const int64_t& p,
                               const int64_t& temp_guess, const int64_t& feed, const int64_t& n,
                               const int64_t* comp_idx, const double* comp_mw,
                               int64_t* thermo_opts, const int64_t& method,
                               const int64_t* flashpt_class, const int64_t& std_unit,
                               const int64_t& err_unit, int64_t& errors) {
  const int64_t nc = std::max<int64_t>(n, 0);
  const int64_t work = NUV_DMALLOC(nvar + 3 * nc + 41);
  if (work == 0) {
    ++errors;
    return;
  }
  const double param = method == 1 ? 1.03 : 1.3;
  x[p + 1] = one_atm(errors);
  x[p] = x[temp_guess - 1];
  double* w1 = &rec::delem(work, 42);
  double* w2 = &rec::delem(work, nc + 42);
  double* w3 = &rec::delem(work, 2 * nc + 42);
  {
    ThermoWords words(thermo_opts, nc);
    int64_t status = 0;
    // The status is the host's business: its messages went to the channels.
    SARQ_FLASHPT(thermo_opts, &x[feed - 1], &x[p + 2], x[p], x[p + 1], comp_mw, method,
                 flashpt_class, param, w3, w1, w2, nc, comp_idx, std_unit, err_unit, status);
  }
  for (int64_t i = 1; i <= nc; ++i) {
    x[p + 2 + nc + i - 1] = w2[i - 1];
    x[p + 2 + 2 * nc + i - 1] = w1[i - 1];
    x[p + 2 + 3 * nc + i - 1] = w3[i - 1];
  }
  x[p - 1] = param;
  NUV_DFREE(work);
}
