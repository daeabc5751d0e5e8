// The measurement block's model routine (residuals, Jacobian and report
// through the host) and its starting values.
#include "host/tavsolv.h"
#include "host/wikest.h"
#include "kestlink/record.h"
#include "models/common/common.h"
#include "models/common/output.h"
#include "models/economics/meas.h"

using namespace kest;
using namespace kest::meas;

// Dispatches on mode: 2 computes residuals, 7 the Jacobian, and 5 writes the report. Any other
// mode returns with nothing touched beyond the names, units and iflag.
extern "C" void nuv_meas_mdl(int64_t& block, int64_t& nvar, int64_t& neq, int64_t&, double* x,
                             double* f, double* bj, int64_t* row_ptr, int64_t* columns,
                             int64_t& ngroups, int64_t* groups, double* work,
                             int64_t& work_size, int64_t* iflag, int64_t& mode, int64_t* error) {
  using rec::word;
  // Fixed 32- and 48-character buffers; their lengths go to the host as the trailing arguments.
  char id[32], dir[48];
  NUV_EXTRACT_NAMES(block, id, dir, *error, 32, 48);
  int64_t report = 0, mu1 = 0, mu2 = 0;
  nuv_get_luns(report, mu1, mu2);
  // The fifth option word becomes the host's iflag on every call, before the mode is looked at.
  const int64_t* options = rec::iarray(block, rec::kOptions);
  *iflag = options[4];
  // The host's work flag starts at 0 on every call.
  int64_t work_flag = 0;
  // These are references into the record words, read fresh on each call.
  const int64_t& m = word(block, kCount);
  const int64_t& s = word(block, kSources);
  const int64_t& h = word(block, kMultiplier);
  const int64_t& p = word(block, kPlantCalc);
  const int64_t* kinds = rec::iarray(block, kErrorKinds);
  const int64_t* plant_index = rec::iarray(block, kPlantIndex);
  const int64_t* model_index = rec::iarray(block, kModelIndex);
  const double* factor_a = rec::darray(block, kFactorA);
  const double* factor_b = rec::darray(block, kFactorB);
  if (mode == 2) {
    *error = 0;
    // The residuals clear the error flag first, so only this call's failure counts.
    SARQ_MEASRES(id, x, f, m, s, h, p, kinds, plant_index, model_index, factor_a, factor_b,
                 options, mu1, mu2, *error, 32);
  } else if (mode == 7) {
    *error = 0;
    // The Jacobian works in the caller's work array, which holds work_size elements.
    SARQ_MEASJAC(id, nvar, neq, x, f, bj, row_ptr, columns, ngroups, groups, work_flag, work,
                 work_size, m, s, h, p, kinds, plant_index, model_index, factor_a, factor_b,
                 options, mu1, mu2, *error, 32);
  } else if (mode == 5) {
    // The report takes the flag as it comes and leaves the mode alone.
    SARQ_MEASRPT(id, rec::carray(block, kTitleCopy), x, m, s, rec::carray(block, kDescriptions),
                 rec::carray(block, kTagnames), rec::carray(block, kPlantUnits),
                 rec::carray(block, kModelUnits), h, p, kinds, rec::carray(block, kGeneralText),
                 mu1, report, mu2, *error, 32, 80, kTextWidth, kTextWidth, kTextWidth,
                 kTextWidth, 8);
    // Returning here skips the mapping below, so a report error never changes the mode.
    return;
  } else {
    return;
  }
  // A failed evaluation reaches the host through the error flag.
  if (*error != 0) {
    *error = 1;
    // Any non-zero error is turned into 1, and mode -1 tells the host the evaluation failed.
    mode = -1;
  }
}

extern "C" void nuv_meas_init(int64_t& block, int64_t&, int64_t& error) {
  using rec::word;
  const int64_t std_unit = out::unit_of("STD"), err_unit = out::unit_of("ERR");
  // With no starting-value zone there is nowhere to write, so status 1 is returned untouched.
  if (word(block, rec::kInit) == 0) {
    error = 1;
    return;
  }
  error = 0;
  nuv_meas_init_work(word(block, rec::kNumVars), rec::darray(block, rec::kInit),
                     rec::iarray(block, rec::kOptions), word(block, kCount),
                     word(block, kSources), word(block, kMultiplier), word(block, kPlantCalc),
                     rec::iarray(block, kErrorKinds), rec::carray(block, kDescriptions),
                     rec::carray(block, kPlantUnits), rec::carray(block, kModelUnits),
                     rec::iarray(block, kPlantIndex), rec::iarray(block, kModelIndex),
                     rec::darray(block, kFactorA), rec::darray(block, kFactorB), std_unit,
                     err_unit, error, 1, 1, 1);
}

extern "C" void nuv_meas_init_work(const int64_t&, double* values, const int64_t*,
                                   const int64_t& count, const int64_t& sources,
                                   const int64_t& multiplier, const int64_t& plant_calc,
                                   const int64_t* kinds, const char*, const char*, const char*,
                                   const int64_t* plant_index, const int64_t* model_index,
                                   const double* factor_a, const double* factor_b,
                                   const int64_t&, const int64_t&, int64_t&, int64_t, int64_t,
                                   int64_t) {
  // The plant-calculation and multiplier flags count only when exactly 1; any other value lays out
  // no slot for them.
  const int64_t s = sources, p = plant_calc == 1 ? 1 : 0, h = multiplier == 1 ? 1 : 0;
  // Positions from 1: x(k) is values[k - 1].
  const auto x = [&](int64_t k) -> double& { return values[k - 1]; };
  int64_t w = 0;
  // With two or more sources, one shared leading variable comes first and is set to 1.
  if (s >= 2) {
    x(1) = 1.0;
    w = 1;
  }
  // Each measurement's block follows the last one, laid out by its flags. Example: s = 2, p = 1, h
  // = 1, weighted: w = 1, x2 = x3 = 1, x4 = x2, c = 5, x6 = 0, x7 = 1, x8 = 1, x9 = 0, and the
  // next block starts after w = 9.
  for (int64_t i = 1; i <= count; ++i) {
    for (int64_t k = 1; k <= s; ++k) x(w + k) = 1.0;
    // The plant value is the first source's start, or 1 when there are no sources.
    const double plant = s >= 1 ? x(w + 1) : 1.0;
    if (p == 1) x(w + s + 1) = plant;
    // c is the model-side value; its neighbours are filled before it is converted.
    const int64_t c = w + s + p + 1;
    x(c + 1) = 0.0;
    if (h == 1) x(c + 2) = 1.0;
    const int64_t pu = plant_index[i - 1], mu = model_index[i - 1];
    if (pu > 0 && mu > 0) {
      int64_t status = 0;
      // Conversion goes through the unit pair when both indices are positive.
      SARQ_EUCX(pu, mu, plant, x(c), status);
    } else if (factor_a[i - 1] != 0.0) {
      // Inverts plant = a * model + b. With a = 2, b = 1 and plant = 1, the model value is 0.
      x(c) = (plant - factor_b[i - 1]) / factor_a[i - 1];
    } else {
      // No conversion through a zero factor: the plant value stands.
      x(c) = plant;
    }
    const bool weighted = kinds[i - 1] > 0;
    if (weighted) {
      x(c + h + 2) = 1.0;
      x(c + h + 3) = 0.0;
    }
    // The next block starts after the converted value, its optional multiplier, its zero slot and,
    // when weighted, two more.
    w = c + h + 1 + (weighted ? 2 : 0);
  }
}
