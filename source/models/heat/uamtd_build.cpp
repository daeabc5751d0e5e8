// The UA-times-MTD block's structure: the LMTD layout (four stream
// temperatures, two approaches, LMTD, U, optionally FT and FTU, Area, Duty;
// optionally the kettle-bundle area section the host lays out) or the
// RADIANT layout (flue gas, process and tube temperatures, the radiant and
// convective duties). The host's evaluation relies on this exact order of
// variables and equations.
#include <algorithm>
#include <string>

#include "host/tavsolv.h"
#include "host/wikest.h"
#include "kesttext/fixed_text.h"
#include "models/common/builder.h"
#include "models/heat/uamtd.h"

namespace kest::uamtd {
namespace {

using build::Builder;
using build::NzAttr;
// Width of one variable-name slot; host_name always returns a string of exactly this many
// characters, trailing padding included.
constexpr int64_t kNameWidth = 65;
// Port code given to the duty variable in both layouts.
constexpr int64_t kDutyPort = 411;

// Physical types of this family's variables.
constexpr int64_t kArea = 1;
constexpr int64_t kDuty = 13;
constexpr int64_t kCoefficient = 16;
constexpr int64_t kLength = 17;
// Temperature, dimensionless and none come from the builder's shared type codes; the other codes
// belong to this family.
constexpr int64_t kTemp = build::kTypeTemperature;
constexpr int64_t kTempDiff = 31;
constexpr int64_t kRatio = build::kTypeDimensionless;
constexpr int64_t kNone = build::kTypeNone;

// The two flags handed with each non-zero (logical: true is all bits set),
// then 1 and 0. T/F for the first flag, then the second.
constexpr NzAttr kTT{-1, -1, 1, 0};
// In both layouts an equation either has every element marked kTT, or marks its first element kFT
// and all others kFF.
constexpr NzAttr kFT{0, -1, 1, 0};
constexpr NzAttr kFF{0, 0, 1, 0};

// A variable name as the host lists it: upper-cased, inner blanks joined.
std::string host_name(std::string_view name) {
  // Upper-casing and joining inner blanks both work in place on the padded buffer, so the whole
  // slot, padding included, is returned.
  char buf[kNameWidth];
  text::put(buf, kNameWidth, name);
  SARQ_UPPER(buf, buf, kNameWidth, kNameWidth);
  SARQ_BLNK2BAR(buf, kNameWidth);
  return std::string(buf, kNameWidth);
}

// One equation and its elements, each with its flags.
struct Element {
  NzAttr flags;
  int64_t var;
};
void equation(Builder& b, std::string_view name, std::initializer_list<Element> elements) {
  // Each element becomes one non-zero of the new equation, in list order; that order is the
  // non-zero order the host's evaluation expects.
  const int64_t e = b.equation(name);
  for (const Element& el : elements) b.nz(el.flags, e, el.var);
}

// The duty variable's name: the heat stream's with option word 31.
std::string duty_name(const int64_t* options, const char* stream_names) {
  // Option word 31 is read at index 30. With it set and a first stream name present, a first
  // stream "FEED" gives "FEED Heat" (upper-cased later by host_name); a blank first name or null
  // names fall back to "Duty".
  if (options[31 - 1] == 1 && stream_names != nullptr) {
    const std::string first = text::str(stream_names, kStreamNameWidth);
    if (!first.empty()) return first + " Heat";
  }
  return "Duty";
}

// One digit per level: 1 to 9 give '1' to '9'; any other index, such as 10, gives '*', so its
// names would not be unique.
char digit(int64_t i) { return i >= 1 && i <= 9 ? static_cast<char>('0' + i) : '*'; }

// The eleven bundle positions, in the host's order.
struct BundlePlaces {
  // Variable positions returned by the host's index routine; meas1, ratio1 and bias1 are the first
  // of runs of consecutive positions.
  int64_t total, covered, uncovered, aeration, dimension, top, bottom, span, meas1, ratio1,
      bias1;
};

// The bundle's names, letters and types; its equation names after `cursor`.
void bundle_names(Builder& b, int64_t area_mode, int64_t dim_kind, int64_t nlevels,
                  int64_t cursor, const BundlePlaces& p) {
  // A negative level count names no level variables and no level equations.
  const int64_t n = std::max<int64_t>(nlevels, 0);
  // A spec of 'N' writes no letter, so the variable keeps whatever letter is already there (the
  // 'N' preset when called from nuv_uamtd_build).
  const auto var = [&](int64_t v, const std::string& name, int64_t type, char spec) {
    b.name_variable(v, host_name(name), type);
    if (spec != 'N') b.spec(v, spec);
  };
  var(p.total, "Total Area", kArea, 'N');
  var(p.covered, "Covered Area", kArea, 'B');
  var(p.uncovered, "Uncovered Area", kArea, 'B');
  var(p.aeration, "Aeration Parameter", kRatio, 'N');
  // dim_kind 1 names the diameter; any other value names the length.
  var(p.dimension, dim_kind == 1 ? "Diameter of Bundle" : "Length of Bundle", kLength, 'N');
  var(p.top, "Level Top of Bundle", kNone, 'N');
  var(p.bottom, "Level Bottom of Bundle", kNone, 'B');
  var(p.span, "Level Span", kLength, 'N');
  // Level i's measurement and height ratio sit at meas1+i-1 and ratio1+i-1.
  for (int64_t i = 1; i <= n; ++i) {
    var(p.meas1 + i - 1, std::string("Meas Level ") + digit(i), kNone, 'N');
    var(p.ratio1 + i - 1, std::string("Height Ratio ") + digit(i), kRatio, 'B');
  }
  // One bias per level pair i<j, at consecutive positions from bias1: with 3 levels the names are
  // 1_2, 1_3 and 2_3.
  int64_t bias = p.bias1;
  for (int64_t i = 1; i <= n; ++i)
    for (int64_t j = i + 1; j <= n; ++j)
      var(bias++, std::string("Level Bias ") + digit(i) + "_" + digit(j), kNone, 'B');

  // Equation names start at cursor+1. With area_mode 1 and 3 levels the count is 1+3+3+3 = 10,
  // filling cursor+1 through cursor+10; other area modes drop the first one.
  int64_t e = cursor;
  if (area_mode == 1 || area_mode == 2) b.name_equation(++e, "Heat Transfer Area");
  b.name_equation(++e, "Covered Area");
  b.name_equation(++e, "Uncovered Area");
  b.name_equation(++e, "Level Span");
  for (int64_t i = 1; i <= n; ++i) b.name_equation(++e, std::string("Height Ratio ") + digit(i));
  for (int64_t i = 1; i <= n; ++i)
    for (int64_t j = i + 1; j <= n; ++j)
      b.name_equation(++e, std::string("LEVEL BIAS ") + digit(i) + "_" + digit(j));
}

// The configuration items a layout reads, taken straight from the build entry's arguments.
struct Layout {
  int64_t ht_method, bundle_flag, area_mode, dim_kind, nlevels;
  const int64_t* options;
  const char* stream_names;
};

// neqn and nnz are the builder's own counters: the host's bundle appender
// advances them past its equations.
void lmtd_layout(Builder& b, const Layout& l, int64_t& neqn, int64_t& nnz, int64_t& errors) {
  // Without the extra group the layout has 10 variables, 4 equations and 15 non-zeroes (4+4+3+4);
  // FT and FTU add 2 variables and the 3-element Effectiveness equation, giving 12, 5 and 18 as
  // own_sizes expects.
  const bool extra = extra_group(l.options);
  const int64_t h_in = b.variable(host_name("H In Temp"), kTemp);
  const int64_t h_out = b.variable(host_name("H Out Temp"), kTemp);
  const int64_t c_in = b.variable(host_name("C In Temp"), kTemp);
  const int64_t c_out = b.variable(host_name("C Out Temp"), kTemp);
  const int64_t in_appr = b.variable(host_name("Hot in appr temp"), kTempDiff);
  const int64_t out_appr = b.variable(host_name("Hot out appr temp"), kTempDiff);
  const int64_t lmtd = b.variable(host_name("LMTD"), kTempDiff);
  const int64_t u = b.variable(host_name("U"), kCoefficient);
  // ft and ftu stay 0 without the extra group and are then never referenced.
  int64_t ft = 0, ftu = 0;
  if (extra) {
    ft = b.variable(host_name("FT"), kRatio);
    ftu = b.variable(host_name("FTU"), kCoefficient);
  }
  const int64_t area = b.variable(host_name("Area"), kArea);
  const int64_t duty = b.variable(host_name(duty_name(l.options, l.stream_names)), kDuty);

  // Only these variables, and FTU with the extra group, get 'B'; the others keep the preset
  // letter.
  for (int64_t v : {in_appr, out_appr, lmtd, duty}) b.spec(v, 'B');
  if (extra) b.spec(ftu, 'B');
  // Hot inlet and outlet use ports 1 and 2, cold inlet and outlet ports 6 and 7.
  b.port(h_in, 1);
  b.port(h_out, 2);
  b.port(c_in, 6);
  b.port(c_out, 7);
  b.port(duty, kDutyPort);

  equation(b, "Left appr temp", {{kTT, in_appr}, {kTT, h_in}, {kTT, c_in}, {kTT, c_out}});
  equation(b, "Right appr temp", {{kTT, out_appr}, {kTT, h_out}, {kTT, c_in}, {kTT, c_out}});
  equation(b, "LMTD", {{kFF, in_appr}, {kFF, out_appr}, {kFT, lmtd}});
  if (extra) equation(b, "Effectiveness", {{kFT, u}, {kFF, ft}, {kFF, ftu}});
  // With the extra group the duty is tied to FTU instead of U.
  equation(b, "Duty", {{kFT, duty}, {kFF, lmtd}, {kFF, extra ? ftu : u}, {kFF, area}});

  // Only bundle_flag 1 adds the bundle; this function is never reached for the RADIANT method.
  if (l.bundle_flag != 1) return;
  BundlePlaces p{};
  int64_t last = 0;
  // The bundle variables follow the block's own, so the first is 11 without the extra group and 13
  // with it.
  const int64_t first = b.nvar() + 1;
  SARQ_AMAXIDX(first, l.nlevels, p.total, p.covered, p.uncovered, p.aeration, p.dimension, p.top,
               p.bottom, p.span, p.meas1, p.ratio1, p.bias1, last, errors);
  // Area is marked 'B' for area modes 1 and 2, the same modes that name the extra Heat Transfer
  // Area equation.
  if (l.area_mode == 1 || l.area_mode == 2) b.spec(area, 'B');
  // Equation names are written before the appender runs, so the cursor is still the block's own
  // equation count (4 or 5).
  bundle_names(b, l.area_mode, l.dim_kind, l.nlevels, b.neqn(), p);
  const build::Arrays& a = b.arrays();
  const int64_t std_unit = 0, err_unit = 0;
  // neqn and nnz here are the builder's counters, so the equations and non-zeroes the appender
  // adds count toward the final size check.
  SARQ_AMAXAS(l.area_mode, l.dim_kind, l.nlevels, neqn, nnz, a.nz_vars, a.nz_eqns, area, p.total,
              p.covered, p.uncovered, p.aeration, p.dimension, p.top, p.bottom, p.span, p.meas1,
              p.ratio1, p.bias1, std_unit, err_unit, errors);
}

// Without the extra group: 25 variables, 12 equations and 39 non-zeroes; the Tube wall DT offset
// adds one variable and one non-zero in the tube surface equation, giving 26, 12 and 40.
void radiant_layout(Builder& b, const Layout& l) {
  const bool extra = extra_group(l.options);
  const int64_t bw = b.variable(host_name("BW temp"), kTemp);
  const int64_t bw_offset = b.variable(host_name("BW temp offset"), kTempDiff);
  const int64_t flue = b.variable(host_name("Eff flue gas temp"), kTemp);
  const int64_t flue2 = b.variable(host_name("Eff flue gas temp_2"), kNone);
  const int64_t flue4 = b.variable(host_name("Eff flue gas temp_4"), kNone);
  const int64_t proc_in = b.variable(host_name("Proc in temp"), kTemp);
  const int64_t proc_out = b.variable(host_name("Proc out temp"), kTemp);
  const int64_t w_in = b.variable(host_name("Proc in temp weight"), kRatio);
  const int64_t w_out = b.variable(host_name("Proc out temp weight"), kRatio);
  const int64_t avg = b.variable(host_name("Avg proc temp"), kTemp);
  const int64_t wt_avg = b.variable(host_name("Wt avg proc temp"), kTemp);
  const int64_t surface = b.variable(host_name("Tube surface temp"), kTemp);
  const int64_t front = b.variable(host_name("Tube front face temp"), kTemp);
  const int64_t front2 = b.variable(host_name("Tube front face temp_2"), kNone);
  const int64_t front4 = b.variable(host_name("Tube front face temp_4"), kNone);
  const int64_t dt_factor = b.variable(host_name("Tube wall DT factor"), kRatio);
  // dt_offset is 0 without the extra group; only the extra branch of the tube surface equation
  // uses it.
  const int64_t dt_offset = extra ? b.variable(host_name("Tube wall DT offset"), kTempDiff) : 0;
  const int64_t maldist = b.variable(host_name("Maldistribution factor"), kRatio);
  const int64_t exchange = b.variable(host_name("Radiant exchange factor"), kRatio);
  const int64_t effectiveness = b.variable(host_name("Cold plane effectiveness"), kRatio);
  const int64_t plane_area = b.variable(host_name("Cold plane area"), kArea);
  const int64_t conv_u = b.variable(host_name("Convective U"), kCoefficient);
  const int64_t tube_area = b.variable(host_name("Tube surface area"), kArea);
  const int64_t radiant = b.variable(host_name("Radiant duty"), kDuty);
  const int64_t convective = b.variable(host_name("Convective duty"), kDuty);
  const int64_t duty = b.variable(host_name(duty_name(l.options, l.stream_names)), kDuty);

  for (int64_t v : {flue, flue2, flue4, avg, wt_avg, surface, front, front2, front4, radiant,
                    convective, duty})
    b.spec(v, 'B');
  // Ports 2, 6 and 7 sit on the BW and process temperatures here, and the tube front face
  // temperature gets port 12.
  b.port(bw, 2);
  b.port(proc_in, 6);
  b.port(proc_out, 7);
  b.port(front, 12);
  b.port(duty, kDutyPort);

  equation(b, "Effective flue gas temp", {{kTT, bw}, {kTT, bw_offset}, {kTT, flue}});
  equation(b, "Effective flue gas temp**2 deg K", {{kFT, flue2}, {kFF, flue}});
  equation(b, "Effective flue gas temp**4 deg K", {{kFT, flue4}, {kFF, flue2}});
  equation(b, "Average process temp", {{kTT, proc_in}, {kTT, proc_out}, {kTT, avg}});
  equation(b, "Weighted Average process temp",
           {{kFT, wt_avg}, {kFF, proc_in}, {kFF, w_in}, {kFF, proc_out}, {kFF, w_out}});
  if (extra)
    equation(b, "Tube surface temp",
             {{kFT, surface}, {kFF, dt_factor}, {kFF, wt_avg}, {kFF, dt_offset}});
  else
    equation(b, "Tube surface temp", {{kFT, surface}, {kFF, dt_factor}, {kFF, wt_avg}});
  equation(b, "Tube front face temp", {{kFT, front}, {kFF, maldist}, {kFF, surface}});
  equation(b, "Tube front face temp**2 deg K", {{kFT, front2}, {kFF, front}});
  equation(b, "Tube front face temp**4 deg K", {{kFT, front4}, {kFF, front2}});
  equation(b, "Radiant duty",
           {{kFT, radiant},
            {kFF, exchange},
            {kFF, effectiveness},
            {kFF, plane_area},
            {kFF, flue4},
            {kFF, front4}});
  equation(b, "Convective duty",
           {{kFT, convective}, {kFF, conv_u}, {kFF, tube_area}, {kFF, flue}, {kFF, surface}});
  equation(b, "Duty", {{kTT, duty}, {kTT, radiant}, {kTT, convective}});
}

}  // namespace
}  // namespace kest::uamtd

using namespace kest;

// The unnamed arguments and the initial-value array contents are never read.
extern "C" void nuv_uamtd_build(
    const char*, const char*, const char*, const int64_t& ht_method, const int64_t& bundle_flag,
    const int64_t& area_mode, const int64_t& dim_kind, const int64_t& nlevels,
    const int64_t* options, const char* stream_names, const int64_t& nvar, const int64_t& neqn,
    const int64_t& nnz, double* init, double* lower, double* upper, double* aux,
    int64_t* nz_vars, int64_t* nz_eqns, char* var_names, char* eqn_names, char* class_letters,
    char* spec_letters, int64_t* port_codes, char* spec_quals, int64_t* var_types,
    const int64_t&, const int64_t& err_unit, int64_t& errors, int64_t, int64_t, int64_t, int64_t,
    int64_t, int64_t, int64_t, int64_t, int64_t) {
  // No solve scales here: the presets never touch them.
  const build::Arrays arrays{init,       lower,         upper,        aux,
                             nullptr,    nz_vars,       nz_eqns,      var_names,
                             eqn_names,  class_letters, spec_letters, port_codes,
                             spec_quals, var_types};
  // Negative sizes are clamped to zero, so the builder then has no room and every write stops at
  // the limits.
  const build::Limits lim{std::max<int64_t>(nvar, 0), std::max<int64_t>(neqn, 0),
                          std::max<int64_t>(nnz, 0)};
  // The builder advances these counters as it adds entries; the LMTD layout also hands two of them
  // to the bundle appender.
  int64_t made_vars = 0, made_eqns = 0, made_nz = 0;
  build::Builder b(arrays, lim, made_vars, made_eqns, made_nz);
  // The preset runs before either layout, so every later spec call only overwrites the variables
  // it names.
  b.preset('N');
  const uamtd::Layout l{ht_method, bundle_flag, area_mode, dim_kind, nlevels, options,
                        stream_names};
  // Any method other than kRadiant, approximate or rigorous alike, builds the LMTD layout.
  if (ht_method == uamtd::kRadiant)
    uamtd::radiant_layout(b, l);
  else
    uamtd::lmtd_layout(b, l, made_eqns, made_nz, errors);

  // The variables are laid out, not counted: the box shows the size twice.
  build::CheckOptions co;
  co.unit = err_unit;
  co.compare_vars = false;
  co.list_on_mismatch = false;
  co.listing = false;
  co.box.trailing_empty = 2;
  // Expected sizes are the clamped limits; a mismatch adds to errors and writes the box on
  // err_unit.
  build::self_check(b, {lim.vars, lim.eqns, lim.nz}, co, errors);
}

extern "C" void nuv_uamtd_build_amax(
    const int64_t& area_mode, const int64_t& dim_kind, const int64_t& nlevels,
    const int64_t& cursor, char* spec_letters, char* var_names, char* eqn_names,
    const int64_t& total, const int64_t& covered, const int64_t& uncovered,
    const int64_t& aeration, const int64_t& dimension, const int64_t& top, const int64_t& bottom,
    const int64_t& span, const int64_t& meas1, const int64_t& ratio1, const int64_t& bias1,
    int64_t* var_types, const int64_t&, const int64_t&, int64_t&, int64_t, int64_t, int64_t) {
  // Only the four arrays this call fills are set; the other arrays stay empty.
  build::Arrays a{};
  a.spec_letters = spec_letters;
  a.var_names = var_names;
  a.eqn_names = eqn_names;
  a.var_types = var_types;
  int64_t nvar = 0, neqn = 0, nnz = 0;
  // Fresh zero counters: this builder only names and marks positions handed in, it creates no
  // variables or equations.
  build::Builder b(a, build::current_limits(), nvar, neqn, nnz);
  uamtd::bundle_names(b, area_mode, dim_kind, nlevels, cursor,
                      {total, covered, uncovered, aeration, dimension, top, bottom, span, meas1,
                       ratio1, bias1});
}
