// Centrifugal compressor services of the reference host: the configuration
// check that completes a configuration from its defaults, and the sizing.
//
// The sizing is written from the compressor's equation list, without the
// library's builder, so that the builder's self-check compares two separate
// derivations. Per stage with n components, N intervals, w work inlets
// (option word 13), a work outlet o (word 14 >= 1) and the correlation
// coefficients p (word 30 = 1):
//   variables   32 + 2n + 8N + w + o + [w and o] + p (3 + coefficient counts)
//   equations   n + 8N + 20 + [w or o] + [w and o] + p
//   non-zeroes  2nN + 4n + 30N + 57 + [w or o](w + 1 + o) + 2[w and o]
//               + p (9 + coefficient counts)
// plus the block head (2 variables; the total brake power equation with
// 1 + nstage non-zeroes), one power-loss equation per stage listed in a case
// (3 non-zeroes, with p 1 more and the case's coefficients), 5 + n stream
// connections per outlet destination and two per equal-head and
// equal-efficiency link (2 non-zeroes each); with p the cases' power-loss
// coefficients are variables too.
#include <algorithm>
#include <string>
#include <vector>

#include "ccomp_internal.h"
#include "config_internal.h"
#include "host/kesthost_test.h"
#include "host/wikest.h"
#include "kesttext/fixed_text.h"

namespace {

// Added to every non-zero count SARQ_CCOMPNMZ reports, and to nothing else; it keeps its value
// across calls until ccomp_nmz_offset sets it again, and zero leaves the derived count as it is.
int64_t g_nz_offset = 0;

// Marks an integer field the configuration left open. The check overwrites such fields with the
// matching default, so the sizing never sees this value in a field the check fills.
constexpr int64_t kNotGiven = -1010;
// In the first word of the case stage table, says that no case lists its stages.
constexpr int64_t kNoCaseList = -999;
// Both ends of a range row must equal these exactly for range_default to treat the row as open.
constexpr double kOpenLow = -1e20, kOpenHigh = 1e20;

// Clamps a negative count to zero, so loops over counts that were never given run no times.
int64_t nonneg(int64_t v) { return v > 0 ? v : 0; }

}  // namespace

namespace kesthost::ccomp {

// Coefficient variables a surge form adds. Forms 1 to 3 have fixed counts, form 4 takes the
// caller's maximum (form 4 with max 6 gives 6), and any other form adds none.
int64_t surge_count(int64_t form, int64_t max) {
  switch (form) {
    case 1: return 3;
    case 2: return 1;
    case 3: return 1;
    case 4: return max;
    default: return 0;
  }
}
// Head and efficiency share these counts: form 1 gives 8, form 2 gives 4, form 3 gives 1, and form
// 4 gives the maximum.
int64_t curve_count(int64_t form, int64_t max) {  // head and efficiency
  switch (form) {
    case 1: return 8;
    case 2: return 4;
    case 3: return 1;
    case 4: return max;
    default: return 0;
  }
}
// Power-loss forms give 2, 1 or the maximum (form 3); any other form gives none.
int64_t ploss_count(int64_t form, int64_t max) {
  switch (form) {
    case 1: return 2;
    case 2: return 1;
    case 3: return max;
    default: return 0;
  }
}

}  // namespace kesthost::ccomp

using kesthost::ccomp::curve_count;
using kesthost::ccomp::ploss_count;
using kesthost::ccomp::surge_count;

namespace kesthost {
KESTHOST_API void ccomp_nmz_offset(int64_t delta) { g_nz_offset = delta; }
}  // namespace kesthost

// Adds up the block head, then each stage, each case and the links, by the formulas in the file's
// heading. With null options and one stage of n = 2, N = 3 and no outlet: 2 + 32 + 4 + 24 = 62
// variables, 1 + 2 + 24 + 20 = 47 equations, and 1 + 1 + 12 + 8 + 90 + 57 = 169 non-zeroes. Here
// equal_head and equal_eff are counts of links, not tables.
KESTHOST_C void SARQ_CCOMPNMZ(const int64_t* stage_ncomp, const int64_t& nstage,
                              const int64_t& ncase, const int64_t* stage_nint,
                              const int64_t* outlet_dest, const int64_t& equal_head,
                              const int64_t& equal_eff, const int64_t* case_nstage,
                              const int64_t& max_head, const int64_t* head_form,
                              const int64_t& max_eff, const int64_t* eff_form,
                              const int64_t& max_surge, const int64_t* surge_form,
                              const int64_t& max_ploss, const int64_t* ploss_form,
                              const int64_t* options, int64_t& nvar, int64_t& neqn,
                              int64_t& nnz) {
  // Options are read by zero-based index, so [12] is word 13. Null options turns off work streams,
  // the outlet and the coefficients alike.
  const int64_t w = options ? nonneg(options[12]) : 0;
  const int64_t o = options && options[13] >= 1 ? 1 : 0;
  const int64_t p = options && options[29] == 1 ? 1 : 0;
  // b is the "[w and o]" term of the formulas and e is the "[w or o]" term.
  const int64_t b = (w >= 1 && o == 1) ? 1 : 0;
  const int64_t e = (w >= 1 || o == 1) ? 1 : 0;
  const int64_t ns = nonneg(nstage), nc = nonneg(ncase);

  // The block head starts the totals: 2 variables and the total brake power equation, which holds
  // one non-zero per stage plus one.
  int64_t vars = 2, eqns = 1, nz = 1 + ns, connections = 0;
  for (int64_t s = 0; s < ns; ++s) {
    const int64_t n = nonneg(stage_ncomp[s]);
    const int64_t N = nonneg(stage_nint[s]);
    // Only matters with p = 1, because every use is multiplied by p.
    const int64_t coef = surge_count(surge_form[s], max_surge) +
                         curve_count(head_form[s], max_head) + curve_count(eff_form[s], max_eff);
    vars += 32 + 2 * n + 8 * N + w + o + b + p * (3 + coef);
    eqns += n + 8 * N + 20 + e + b + p;
    nz += 2 * n * N + 4 * n + 30 * N + 57 + e * (w + 1 + o) + 2 * b + p * (9 + coef);
    // A positive destination adds 5 + n connection equations. Zero or a negative value adds none.
    if (outlet_dest[s] > 0) connections += 5 + n;
  }
  for (int64_t c = 0; c < nc; ++c) {
    const int64_t plc = ploss_count(ploss_form[c], max_ploss);
    const int64_t listed = nonneg(case_nstage[c]);
    vars += p * plc;
    eqns += listed;
    // Each listed stage adds one power-loss equation with 3 non-zeroes. With p it gets one more,
    // plus one per coefficient of its case.
    nz += listed * (3 + p * (1 + plc));
  }
  connections += 2 * nonneg(equal_head) + 2 * nonneg(equal_eff);
  eqns += connections;
  // Each connection equation has exactly two non-zeroes.
  nz += 2 * connections;
  nvar = vars;
  neqn = eqns;
  // Only the non-zero count takes the offset; variables and equations stay as derived.
  nnz = nz + g_nz_offset;
}

// ---- the configuration check -----------------------------------------------------

namespace {

// Collects what a refusal needs. errors refers to the caller's counter, so refusals add to
// whatever it already held; nothing here resets it.
struct Check {
  std::string model;
  int64_t err_unit;
  int64_t& errors;
  void refuse(const std::vector<std::string>& reasons) {
    errors += 1;
    kesthost::cfg::write_box_to(err_unit, kest::text::BoxAction::Reading, model, reasons);
  }
};

// A range still open takes the default. Range tables hold the low and the
// high value of each row.
void range_default(double* table, int64_t row, int64_t /*rows*/, const double* def) {
  // Row r of a range table sits at words 2r and 2r + 1; for example row 3 uses words 6 and 7.
  double& low = table[2 * row];
  double& high = table[2 * row + 1];
  // A row with only one end still open keeps both of its ends.
  if (low == kOpenLow && high == kOpenHigh) {
    low = def[0];
    high = def[1];
  }
}

}  // namespace

// Works in place, in this order: fills open stage fields from the defaults, fills open case
// fields, makes a case list if there is none, then checks stage references. Every fault adds one
// to errors and writes a box, and the check goes on afterwards. A field left at kNotGiven because
// no default applied would count as zero in the sizing, since nonneg clamps it.
KESTHOST_C void SARQ_CCOMPCHK(
    const char* model, const int64_t& nstage, const int64_t& ncase, int64_t* case_nstage,
    int64_t* case_stages, const int64_t& ncomp, const int64_t& thermo_len, int64_t* stage_ncomp,
    char* stage_comp_names, int64_t* stage_comp_index, const int64_t* default_index,
    const int64_t& /*volflow_unit*/, const int64_t& /*speed_unit*/, int64_t* stage_nint,
    int64_t* ploss_form, double* ploss_coef, double* /*diameter*/, int64_t* head_form,
    double* head_coef, int64_t* eff_form, double* eff_coef, int64_t* surge_form,
    double* surge_coef, int64_t* speed_option, double* base_speed, const int64_t* outlet_dest,
    const int64_t* equal_head, const int64_t* equal_eff, int64_t* stage_thermo,
    const int64_t* /*spare*/, double* head_speed_range, double* head_volume_range,
    double* eff_speed_range, double* eff_volume_range, double* surge_speed_range,
    double* ploss_speed_range, double* ploss_volume_range, const int64_t*, const int64_t*,
    const int64_t*, const int64_t*, const int64_t*, const int64_t*, const int64_t*,
    const int64_t* /*base_speed_unit*/, const int64_t* ploss_source, const int64_t* surge_source,
    const int64_t* head_source, const int64_t* eff_source, const double* default_ploss_coef,
    const double* default_head_coef, const double* default_eff_coef,
    const double* default_surge_coef, const int64_t& nst, const int64_t& max_head,
    const int64_t& max_eff, const int64_t& max_surge, const int64_t& max_ploss,
    const int64_t* /*ploss_units*/, const int64_t* /*surge_units*/, const int64_t* /*eff_units*/,
    const int64_t* /*head_units*/, int64_t& result1, int64_t& result2, int64_t& result3,
    const int64_t& default_ncomp, const int64_t& /*flag*/, const int64_t& default_nint,
    const double& default_base_speed, const int64_t& default_speed_option,
    const double* default_eff_speed, const double* default_surge_speed,
    const double* default_head_volume, const double* default_ploss_speed,
    const double* default_head_speed, const double* default_eff_volume,
    const double* default_ploss_volume, const int64_t& default_eff_form,
    const int64_t& default_surge_form, const int64_t& default_head_form,
    const int64_t& default_ploss_form, const int64_t& /*std_unit*/, const int64_t& err_unit,
    int64_t& errors, int64_t model_len, int64_t name_len) {
  Check chk{std::string(kest::text::view(model, model_len)), err_unit, errors};
  // stride is the row width of the case stage table: the stages of case c start at word c *
  // stride.
  const int64_t ns = nonneg(nstage), nc = nonneg(ncase), stride = nonneg(nst);
  const int64_t width = nonneg(ncomp), rec = nonneg(thermo_len);
  // Stage numbers are 1-based.
  const auto stage_ok = [&](int64_t s) { return s >= 1 && s <= ns; };

  for (int64_t s = 0; s < ns; ++s) {
    const std::string stage = kest::text::int_field(s + 1, 3);
    // The default component count is cut to the table width; for example, a default of 5 with
    // ncomp 3 gives 3. The stage's index row and name row are then filled from the defaults, each
    // row width entries wide, and a name row holds name_len characters per entry.
    if (stage_ncomp[s] == kNotGiven) {
      if (default_ncomp <= 0) {
        chk.refuse({"  No components given for stage " + stage + "."});
      } else {
        const int64_t n = std::min(default_ncomp, width);
        stage_ncomp[s] = n;
        std::copy_n(default_index, n, stage_comp_index + s * width);
        int64_t status = 0;
        SARQ_COMPABBR(n, stage_comp_index + s * width, stage_comp_names + s * width * name_len,
                      status, name_len);
      }
    }
    if (stage_nint[s] == 0) stage_nint[s] = default_nint;
    if (head_form[s] == kNotGiven) head_form[s] = default_head_form;
    if (eff_form[s] == kNotGiven) eff_form[s] = default_eff_form;
    if (surge_form[s] == kNotGiven) surge_form[s] = default_surge_form;
    if (speed_option[s] == kNotGiven) speed_option[s] = default_speed_option;
    if (base_speed[s] == 0.0) base_speed[s] = default_base_speed;
    range_default(head_speed_range, s, stride, default_head_speed);
    range_default(head_volume_range, s, stride, default_head_volume);
    range_default(eff_speed_range, s, stride, default_eff_speed);
    range_default(eff_volume_range, s, stride, default_eff_volume);
    range_default(surge_speed_range, s, stride, default_surge_speed);
    // Source 2 copies the whole default coefficient row, max_head words long, over the stage's
    // row.
    if (head_source[s] == 2) std::copy_n(default_head_coef, max_head, head_coef + s * max_head);
    if (eff_source[s] == 2) std::copy_n(default_eff_coef, max_eff, eff_coef + s * max_eff);
    if (surge_source[s] == 2)
      std::copy_n(default_surge_coef, max_surge, surge_coef + s * max_surge);
    // Stages after the first inherit each still-open thermo word from stage 1's record. Stage 1's
    // own open words are left as they are.
    for (int64_t k = 0; s > 0 && k < rec; ++k)
      if (stage_thermo[s * rec + k] == kNotGiven) stage_thermo[s * rec + k] = stage_thermo[k];
    // Runs after the defaults are applied, so a base speed that came from the default is what gets
    // checked.
    if (speed_option[s] == 1 && base_speed[s] <= 0.0)
      chk.refuse({"  Stage " + stage + " correlates in percent of its base speed,",
                  "  but its base speed is not above zero."});
  }
  for (int64_t c = 0; c < nc; ++c) {
    if (ploss_form[c] == kNotGiven) ploss_form[c] = default_ploss_form;
    if (ploss_source[c] == 2)
      std::copy_n(default_ploss_coef, max_ploss, ploss_coef + c * max_ploss);
    range_default(ploss_speed_range, c, stride, default_ploss_speed);
    range_default(ploss_volume_range, c, stride, default_ploss_volume);
  }
  // With no list and a single case, that case lists stages 1 up to the smaller of nstage and the
  // row width: 4 stages and a width of 3 give stages 1, 2 and 3 with a count of 3. With more cases
  // it is refused and case 1 gets no stages.
  if (nc >= 1 && case_stages[0] == kNoCaseList) {
    if (nc == 1) {
      const int64_t n = std::min(ns, stride);
      for (int64_t s = 0; s < n; ++s) case_stages[s] = s + 1;
      case_nstage[0] = n;
    } else {
      chk.refuse({"  No stages are listed for case   1 of " + std::to_string(nc) + " cases."});
      case_nstage[0] = 0;
    }
  }
  for (int64_t c = 0; c < nc; ++c) {
    // Counts are clamped in place to the row width, so the loop below and later readers stay
    // inside each case's row.
    case_nstage[c] = std::clamp<int64_t>(case_nstage[c], 0, stride);
    for (int64_t j = 0; j < case_nstage[c]; ++j) {
      const int64_t s = case_stages[c * stride + j];
      if (!stage_ok(s))
        chk.refuse({"  Case " + kest::text::int_field(c + 1, 3) + " lists stage " +
                    std::to_string(s) + ", which does not exist."});
    }
  }
  for (int64_t s = 0; s < ns; ++s) {
    const std::string stage = kest::text::int_field(s + 1, 3);
    // Zero means the outlet goes nowhere. Because of the else-if, the component counts are
    // compared only once d is known to be a stage, so d - 1 is a valid index there.
    const int64_t d = outlet_dest[s];
    if (d != 0 && !stage_ok(d))
      chk.refuse({"  The outlet of stage " + stage + " goes to stage " + std::to_string(d) + ",",
                  "  which does not exist."});
    else if (d != 0 && stage_ncomp[d - 1] != stage_ncomp[s])
      chk.refuse({"  The outlet of stage " + stage + " goes to stage " + std::to_string(d) + ",",
                  "  which has a different number of components."});
    if (equal_head[s] != 0 && !stage_ok(equal_head[s]))
      chk.refuse({"  Stage " + stage + " has equal head with stage " +
                  std::to_string(equal_head[s]) + ", which does not exist."});
    if (equal_eff[s] != 0 && !stage_ok(equal_eff[s]))
      chk.refuse({"  Stage " + stage + " has equal efficiency with stage " +
                  std::to_string(equal_eff[s]) + ", which does not exist."});
  }
  // result2 and result3 count the stages with a positive equal-head or equal-efficiency partner.
  // These are the link counts SARQ_CCOMPNMZ expects, and equations_of in the evaluation counts
  // them the same way.
  result1 = 0;
  result2 = result3 = 0;
  for (int64_t s = 0; s < ns; ++s) {
    if (equal_head[s] > 0) ++result2;
    if (equal_eff[s] > 0) ++result3;
  }
}
