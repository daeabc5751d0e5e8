// The UA-times-MTD block's starting values. Constants given in a unit are
// converted into the current unit of that unit's class; values marked "if
// zero" are set only when the variable holds exactly 0 (either sign), all
// others are overwritten at every call.
#include <algorithm>
#include <cmath>
#include <string>

#include "host/tavsolv.h"
#include "host/wikest.h"
#include "kesttext/fixed_text.h"
#include "kestlink/record.h"
#include "models/heat/uamtd.h"

namespace kest::uamtd {
namespace {

// Length of the text the host fills with the current unit's name; it is passed as that text's
// length in every unit call below.
constexpr int64_t kUnitWidth = 16;

// The value array with positions from 1; writes and reads past nvar are
// skipped (a read gives 0).
class Values {
 public:
  // A negative nvar is taken as 0, so every access is then skipped.
  Values(double* v, int64_t nvar) : v_(v), n_(std::max<int64_t>(nvar, 0)) {}
  // Positions run from 1, so k = 1 reads v_[0]; a skipped read gives 0.0, which then enters any
  // arithmetic built on it.
  double get(int64_t k) const { return ok(k) ? v_[k - 1] : 0.0; }
  void set(int64_t k, double x) {
    if (ok(k)) v_[k - 1] = x;
  }
  // A position out of range is neither tested nor written.
  void if_zero(int64_t k, double x) {
    if (ok(k) && v_[k - 1] == 0.0) v_[k - 1] = x;
  }

 private:
  // A null array fails this test for every k, so a missing value array makes all reads 0 and all
  // writes no-ops.
  bool ok(int64_t k) const { return v_ != nullptr && k >= 1 && k <= n_; }
  double* v_;
  int64_t n_;
};

// A constant in a named unit, in the current unit of its class.
double in_current(double value, std::string_view unit, int64_t& status) {
  // The name starts blank; SARQ_EUCDEF fills it with the current unit of the class that `unit`
  // belongs to.
  char current[kUnitWidth];
  text::put(current, kUnitWidth, "");
  int64_t code = 0, from = 0, to = 0;
  // The unit text need not end in NUL: its length is passed explicitly, after the current unit's
  // width, in the order of the texts.
  SARQ_EUCDEF(unit.data(), current, code, status, static_cast<int64_t>(unit.size()), kUnitWidth);
  // The result is seeded with the unconverted value before the conversion call.
  double result = value;
  SARQ_EUC(unit.data(), current, from, to, value, result, status,
           static_cast<int64_t>(unit.size()), kUnitWidth);
  return result;
}

// A temperature in the current temperature unit, in kelvin.
double kelvin(double value, int64_t& status) {
  char current[kUnitWidth];
  text::put(current, kUnitWidth, "");
  int64_t code = 0, from = 0, to = 0;
  // "F" only selects the temperature class here; the value is then converted from whatever unit
  // that class currently uses into K.
  SARQ_EUCDEF("F", current, code, status, 1, kUnitWidth);
  double result = value;
  // With F as the current unit, 80 becomes about 299.8 K.
  SARQ_EUC(current, "K", from, to, value, result, status, kUnitWidth, 1);
  return result;
}

// The approach-temperature path. It sets the four temperatures if they are zero, pairs them into
// approaches, takes the mean through the host, optionally splits the area of a bundle, and derives
// U last from duty, mean and area.
void lmtd_values(Values& x, const Items& c, const int64_t* options, int64_t std_unit,
                 int64_t err_unit, int64_t& status) {
  const bool extra = extra_group(options);
  // With the extra option group, area and duty sit at 11 and 12 instead of 9 and 10.
  const int64_t h_in = 1, h_out = 2, c_in = 3, c_out = 4, in_appr = 5, out_appr = 6, lmtd = 7,
                u = 8, area = extra ? 11 : 9, duty = extra ? 12 : 10;
  x.if_zero(h_in, in_current(250.0, "F", status));
  x.if_zero(h_out, in_current(200.0, "F", status));
  x.if_zero(c_in, in_current(80.0, "F", status));
  x.if_zero(c_out, in_current(90.0, "F", status));
  // Flow direction 2 pairs inlet with inlet; any other value pairs each hot end with the opposite
  // cold end. With the defaults 250, 200, 80 and 90 °F this gives 170 and 110 for direction 2, and
  // 160 and 120 otherwise.
  if (c.flow_dir == 2) {
    x.set(in_appr, x.get(h_in) - x.get(c_in));
    x.set(out_appr, x.get(h_out) - x.get(c_out));
  } else {
    x.set(in_appr, x.get(h_in) - x.get(c_out));
    x.set(out_appr, x.get(h_out) - x.get(c_in));
  }
  double mean = 0.0;
  // The mean of the two approaches comes back from the host by the method in ht_method.
  SARQ_LMTD(c.ht_method, x.get(in_appr), x.get(out_appr), mean);
  x.set(lmtd, mean);
  x.if_zero(area, in_current(100.0, "FT2", status));

  if (c.bundle_flag == 1) {
    int64_t total = 0, covered = 0, uncovered = 0, aeration = 0, dimension = 0, top = 0,
            bottom = 0, span = 0, meas1 = 0, ratio1 = 0, bias1 = 0, last = 0;
    // The bundle's variables start right after duty; this call hands back their positions for
    // nlevels levels.
    SARQ_AMAXIDX(duty + 1, c.nlevels, total, covered, uncovered, aeration, dimension, top, bottom,
                 span, meas1, ratio1, bias1, last, status);
    const int64_t n = std::max<int64_t>(c.nlevels, 0);
    // The total is twice the area: 100 ft² gives 200.
    x.set(total, 2.0 * x.get(area));
    // Without measured levels the level is the default one; nothing past
    // the bundle's own variables is read or written.
    double level = 50.0;
    if (n >= 1) {
      x.if_zero(meas1, 50.0);
      level = x.get(meas1);
      // Levels 2..n copy the first measured level.
      for (int64_t i = 2; i <= n; ++i) x.set(meas1 + i - 1, level);
    }
    x.if_zero(top, 100.0);
    x.if_zero(span, in_current(5.0, "FT", status));
    x.if_zero(dimension, in_current(5.0, "FT", status));
    const double d = x.get(dimension), level_span = x.get(span), level_top = x.get(top);
    // With the defaults top 100, dimension 5 ft and span 5 ft, bottom = 100 − 100·5/5 = 0.
    x.set(bottom, level_top - 100.0 * d / level_span);
    double f = 1.0;
    // A level at or above the top leaves f = 1. With level 50 and the defaults, depth = 0.01·5·50
    // = 2.5 < 5, so aeration is 1 and ratio is 0.5. A depth of 5 or more gives f = 0.01.
    if (level < level_top) {
      const double depth = 0.01 * level_span * (level_top - level);
      if (depth >= d) {
        f = 0.01;
      } else {
        x.set(aeration, 1.0);
        const double ratio = 1.0 - depth / d;
        for (int64_t i = 1; i <= n; ++i) x.set(ratio1 + i - 1, ratio);
        SARQ_FCTCVRD(ratio, f, c.bundle_opt, c.dim_kind, std_unit, err_unit, status);
      }
    }
    const double whole = x.get(total);
    // With f = 0.01 and a total of 200, covered is 2 and uncovered is 198.
    x.set(covered, f * whole);
    x.set(uncovered, whole - f * whole);
  }

  x.if_zero(duty, in_current(10.0, "MM BTU/H", status));
  // U from the duty; a divisor of 0 (or not finite) leaves U as it is.
  const double divisor = x.get(lmtd) * c.ua_factor * x.get(area);
  if (divisor != 0.0 && std::isfinite(divisor)) x.set(u, x.get(duty) / divisor);
}

// The radiant path. Positions from 17 on shift by one with the extra group: without it, position
// 17 is maldist, which is why dt_offset is written only when s is 1.
void radiant_values(Values& x, const Items& c, const int64_t* options, int64_t& status) {
  const int64_t s = extra_group(options) ? 1 : 0, k = 16 + s;
  const int64_t bw = 1, bw_offset = 2, flue = 3, flue2 = 4, flue4 = 5, proc_in = 6, proc_out = 7,
                w_in = 8, w_out = 9, avg = 10, wt_avg = 11, surface = 12, front = 13,
                front2 = 14, front4 = 15, dt_factor = 16, dt_offset = 17, maldist = k + 1,
                exchange = k + 2, effectiveness = k + 3, plane_area = k + 4, conv_u = k + 5,
                tube_area = k + 6, radiant = k + 7, convective = k + 8, duty = k + 9;
  x.if_zero(bw, in_current(1500.0, "F", status));
  // The offset is overwritten on every call, so the flue temperature follows bw alone. With the
  // defaults in °F, flue = 1500 + 50 = 1550.
  x.set(bw_offset, in_current(50.0, "F", status));
  x.set(flue, x.get(bw) + x.get(bw_offset));
  x.if_zero(proc_in, in_current(450.0, "F", status));
  // With the defaults in °F, proc_out = 450 + 200 = 650, so the mean is 550, surface is 962.5 and
  // front is 1058.75.
  x.set(proc_out, x.get(proc_in) + std::fabs(in_current(200.0, "F", status)));
  x.set(w_in, 1.0);
  x.set(w_out, 1.0);
  const double mean = (x.get(proc_in) + x.get(proc_out)) * 0.5;
  x.set(avg, mean);
  x.set(wt_avg, mean);
  x.set(dt_factor, 1.75);
  x.set(surface, x.get(wt_avg) * 1.75);
  if (s == 1) x.set(dt_offset, 0.0);
  x.set(maldist, 1.1);
  x.set(front, x.get(surface) * 1.1);
  x.set(exchange, 0.5);
  x.set(effectiveness, 0.65);
  x.if_zero(plane_area, in_current(10000.0, "FT2", status));
  x.set(conv_u, in_current(2.0, "BTU/H FT2 F", status));
  x.if_zero(tube_area, in_current(1000.0, "FT2", status));

  // Both temperatures go to kelvin before the powers are taken. The flue default of 1550 °F is
  // about 1116.5 K.
  const double tg = kelvin(x.get(flue), status), tw = kelvin(x.get(front), status);
  // 0.0001·T² is (T/100)², so the fourth-power slot holds (T/100)⁴; for 1116.5 K the square is
  // about 124.7.
  x.set(flue2, 0.0001 * tg * tg);
  x.set(flue4, x.get(flue2) * x.get(flue2));
  x.set(front2, 0.0001 * tw * tw);
  x.set(front4, x.get(front2) * x.get(front2));
  x.set(radiant, 5.6696196 * c.rad_factor * x.get(exchange) * x.get(effectiveness) *
                     x.get(plane_area) * (x.get(flue4) - x.get(front4)));
  x.set(convective, x.get(conv_u) * x.get(tube_area) * (x.get(flue) - x.get(surface)) *
                        c.ua_factor);
  // The duty is the sum of the radiant and convective parts just computed.
  x.set(duty, x.get(radiant) + x.get(convective));
}

}  // namespace
}  // namespace kest::uamtd

using namespace kest;
using namespace kest::uamtd;

// The second argument is not read. The STD and ERR unit numbers are looked up on every call.
extern "C" void nuv_uamtd_init(int64_t& block, int64_t&, int64_t& status) {
  const int64_t std_unit = SARQ_INT("STD", 3), err_unit = SARQ_INT("ERR", 3);
  using rec::word;
  // Any missing array sets status 1 before anything is written.
  if (block == 0 || word(block, rec::kInit) == 0 || word(block, kUaFactor) == 0 ||
      word(block, kRadFactor) == 0 || word(block, rec::kOptions) == 0) {
    status = 1;
    return;
  }
  status = 0;
  // The work routine reads the record's value array, option array and one-element factor arrays in
  // place.
  nuv_uamtd_init_work(word(block, rec::kNumVars), rec::darray(block, rec::kInit),
                      word(block, kFlowDir), word(block, kMethod), word(block, kBundleFlag),
                      word(block, kBundleOpt), word(block, kAreaMode), word(block, kDimKind),
                      word(block, kLevels), rec::delem(word(block, kUaFactor), 1),
                      rec::delem(word(block, kRadFactor), 1), rec::iarray(block, rec::kOptions),
                      std_unit, err_unit, status);
}

extern "C" void nuv_uamtd_init_work(const int64_t& nvar, double* values, const int64_t& flow_dir,
                                    const int64_t& ht_method, const int64_t& bundle_flag,
                                    const int64_t& bundle_opt, const int64_t& area_mode,
                                    const int64_t& dim_kind, const int64_t& nlevels,
                                    const double& ua_factor, const double& rad_factor,
                                    const int64_t* options, const int64_t& std_unit,
                                    const int64_t& err_unit, int64_t& status) {
  const Items c{.flow_dir = flow_dir,
                .ht_method = ht_method,
                .bundle_flag = bundle_flag,
                .bundle_opt = bundle_opt,
                .area_mode = area_mode,
                .dim_kind = dim_kind,
                .nlevels = nlevels,
                .ua_factor = ua_factor,
                .rad_factor = rad_factor};
  Values x(values, nvar);
  // Only kRadiant picks the radiant path; every other method value takes the approach-temperature
  // path.
  if (ht_method == kRadiant)
    radiant_values(x, c, options, status);
  else
    lmtd_values(x, c, options, std_unit, err_unit, status);
}
