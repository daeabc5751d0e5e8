// Namers of the assay and flash-point sections, and the naming they share
// with the Reid vapour pressure and user-property sections.
#include <algorithm>
#include <cmath>
#include <vector>

#include "host/tavsolv.h"
#include "host/wikest.h"
#include "kesttext/fixed_text.h"
#include "models/analyzer/anlzr_build.h"
#include "models/analyzer/anlzr_section_names.h"

namespace kest::anlzr {

namespace {
// Width of one host variable-name field: host_form always returns exactly this many characters,
// and name_of reads elements of this width from var_names.
constexpr int64_t kName = 65;
// A label is looked at over at most 32 of its characters, and with_label keeps at most the first
// 32 characters of a name.
constexpr int64_t kWide = 32;
constexpr int64_t kLabel = 8;
}  // namespace

// A null label has length 0, so with_label then returns the bare name. Otherwise the label is
// measured over min(label_len, 32) characters and the result is capped at 8. For example, a label
// of 12 non-blank characters gives 8.
int64_t label_length(const char* label, int64_t label_len) {
  if (!label) return 0;
  return std::min<int64_t>(SARQ_STRLEN(label, std::min(label_len, kWide)), kLabel);
}

// For example, label "AN1" with f = 3 and name "TBP 50" gives "AN1 TBP 50". A name longer than 32
// characters is cut before it is joined.
std::string with_label(const char* label, int64_t f, std::string_view name) {
  if (f <= 0) return std::string(name);
  return std::string(label, static_cast<size_t>(f)) + " " + std::string(name.substr(0, kWide));
}

// The result is always the full 65-character buffer, whatever the length of the input.
std::string host_form(std::string_view name) {
  char buf[kName];
  text::put(buf, kName, name);
  SARQ_UPPER(buf, buf, kName, kName);
  SARQ_BLNK2BAR(buf, kName);
  return std::string(buf, kName);
}

// Only the name, equation-name, spec, port and type slots are set; every other slot is null.
// Negative block counts become 0, so nothing can be written. The non-zero limit is 0. arrays_ and
// the three counters are declared before b_, so they are built before the builder takes them.
SectionWriter::SectionWriter(char* var_names, char* eqn_names, char* spec_letters,
                             int64_t* port_codes, int64_t* var_types, int64_t vars, int64_t eqns)
    : arrays_{nullptr,   nullptr,   nullptr,      nullptr,      nullptr,    nullptr,
              nullptr,   var_names, eqn_names,    nullptr,      spec_letters, port_codes,
              nullptr,   var_types},
      b_(arrays_, {std::max<int64_t>(vars, 0), std::max<int64_t>(eqns, 0), 0}, nvar_, neqn_,
         nnz_) {}

// Skipped writes are reported once, when the writer goes out of scope at the end of each namer.
SectionWriter::~SectionWriter() {
  if (b_.skipped() > 0) build::note_build_error();
}

// A negative type means the preset type at v is rewritten unchanged. Outside 1..vars the kept type
// is 0 and the builder skips the write.
void SectionWriter::variable(int64_t v, const std::string& name, int64_t type) {
  if (type >= 0) {
    b_.name_variable(v, name, type);
    return;
  }
  // The type stays as preset: write the name alone.
  const int64_t keep = v >= 1 && v <= b_.limits().vars ? arrays_.var_types[v - 1] : 0;
  b_.name_variable(v, name, keep);
}

// The name is the whole 65-character field at v, read back from var_names.
std::string SectionWriter::name_of(int64_t v) const {
  if (v < 1 || v > b_.limits().vars) return {};
  return text::str(text::element(arrays_.var_names, v, kName), kName);
}

namespace {

// The three characters after a curve label: the percent truncated toward
// zero, right-justified; 0 and 100 are the initial and end points. A value
// whose truncation would not fit the field is shown as asterisks.
std::string cut_text(double percent) {
  // The field holds three characters, so a value is accepted only if its truncation fits. For
  // example, -99.9 becomes "-99" and 1000 becomes "***". 0.4 and -0.5 both truncate to 0 and give
  // " IP". 100.9 gives " EP". 50.7 gives 50 in a 3-wide field.
  if (!std::isfinite(percent) || percent <= -100.0 || percent >= 1000.0) return "***";
  const int64_t t = static_cast<int64_t>(std::trunc(percent));
  if (t == 0) return " IP";
  if (t == 100) return " EP";
  return text::int_field(t, 3);
}

}  // namespace
}  // namespace kest::anlzr

using namespace kest;

extern "C" void nuv_anlzr_build_assay(
    const int64_t*, const int64_t*, const char*, const int64_t& tbp_sw, const int64_t&,
    const int64_t& tbp_ncut, const double* tbp_cuts, const int64_t& d2887_sw, const int64_t&,
    const int64_t& d2887_ncut, const double* d2887_cuts, const int64_t& d86_sw, const int64_t&,
    const int64_t& d86_ncut, const double* d86_cuts, const int64_t& d1160_sw, const int64_t&,
    const int64_t& d1160_ncut, const double* d1160_cuts, const int64_t& volat_sw,
    const int64_t& volat_type, int64_t& position, int64_t& neqn, const int64_t& nvar_block,
    const int64_t& neqn_block, const char* label, char* var_names, char* eqn_names,
    char* spec_letters, int64_t* port_codes, char*, int64_t* var_types, const int64_t&,
    const int64_t&, int64_t&, int64_t, int64_t label_len, int64_t, int64_t, int64_t, int64_t) {
  struct Curve {
    const char* label;
    int64_t size;
    const double* cuts;
  };
  // A curve that is switched off contributes no cuts, and a negative cut count counts as 0.
  const auto size = [](int64_t sw, int64_t ncut) { return sw > 0 ? std::max<int64_t>(ncut, 0) : 0; };
  // Always in this order, whatever order the configuration gave.
  const Curve curves[4] = {{"TBP", size(tbp_sw, tbp_ncut), tbp_cuts},
                           {"D86", size(d86_sw, d86_ncut), d86_cuts},
                           {"D1160", size(d1160_sw, d1160_ncut), d1160_cuts},
                           {"D2887", size(d2887_sw, d2887_ncut), d2887_cuts}};
  const int64_t p = position;
  int64_t total = 0;
  for (const Curve& c : curves) total += c.size;
  // Volatility adds two variables, the volatility and its temperature, but only one equation.
  const int64_t v = volat_sw > 0 ? 1 : 0;
  const int64_t nvars = total + 2 * v;
  // With nothing to name, the function returns before the writer exists, so position and neqn stay
  // unchanged.
  if (nvars == 0) return;

  anlzr::SectionWriter w(var_names, eqn_names, spec_letters, port_codes, var_types, nvar_block,
                         neqn_block);
  const int64_t f = anlzr::label_length(label, label_len);
  std::vector<std::string> names;
  // Each name is the curve label followed by its cut text, for example "TBP" + " 50" gives "TBP
  // 50" and "D86" + " IP" gives "D86 IP".
  for (const Curve& c : curves)
    for (int64_t k = 0; k < c.size; ++k)
      names.push_back(std::string(c.label) + anlzr::cut_text(c.cuts[k]));
  // Curve variables are consecutive from p, in the fixed order TBP, D86, D1160, D2887.
  int64_t at = p;
  for (const std::string& n : names)
    w.variable(at++, anlzr::host_form(anlzr::with_label(label, f, n)), build::kTypeTemperature);
  const int64_t e_pos = p + total;
  if (v) {
    w.variable(e_pos, anlzr::host_form(anlzr::with_label(label, f, "Volatility")), -1);
    w.variable(e_pos + 1, anlzr::host_form(anlzr::with_label(label, f, "Volatility temp")),
               build::kTypeTemperature);
    // With volat_sw 1, the 'N' falls on the volatility temperature at e_pos + 1.
    w.spec(e_pos + volat_sw, 'N');
  }
  // position is left on the section's last variable. For example, p = 10 with three cuts and
  // volatility gives nvars 5 and position 14.
  position = p + nvars - 1;

  if (v) names.push_back(volat_type == 2 ? "Volatility Wtpct" : "Volatility Volpct");
  // Equations continue after the caller's neqn: one per cut, then one for volatility. Their names
  // carry the label but are not put in host form.
  for (const std::string& n : names) w.equation(++neqn, anlzr::with_label(label, f, n));
}

extern "C" void nuv_anlzr_build_flshpt(
    char* comp_names, const int64_t* sub_ncomp, const int64_t* comp_idx, const int64_t& method,
    const int64_t*, int64_t& position, int64_t& neqn, const int64_t& nvar_block,
    const int64_t& neqn_block, const char* label, char* var_names, char* eqn_names,
    char* spec_letters, int64_t* var_types, const int64_t&, const int64_t&, int64_t& errors,
    int64_t comp_names_len, int64_t label_len, int64_t, int64_t, int64_t) {
  // Only the first substream's component count is used. SARQ_COMPABBR writes into comp_names in
  // place and is called only when there are components.
  const int64_t n = std::max<int64_t>(sub_ncomp[0], 0);
  if (n > 0) SARQ_COMPABBR(n, comp_idx, comp_names, errors, comp_names_len);
  // abbrev keeps the whole field, trailing blanks included, and first12 takes its first 12
  // characters.
  const auto abbrev = [&](int64_t i) {
    return std::string(text::element(comp_names, i, comp_names_len),
                       static_cast<size_t>(comp_names_len));
  };
  const auto whole = [&](int64_t i) { return text::str(text::element(comp_names, i, comp_names_len), comp_names_len); };
  const auto first12 = [&](int64_t i) { return abbrev(i).substr(0, 12); };

  // No port codes are written for this section.
  anlzr::SectionWriter w(var_names, eqn_names, spec_letters, nullptr, var_types, nvar_block,
                         neqn_block);
  const int64_t f = anlzr::label_length(label, label_len);
  const int64_t p = position;
  const auto var = [&](int64_t v, const std::string& name, int64_t type) {
    w.variable(v, anlzr::host_form(anlzr::with_label(label, f, name)), type);
  };
  // Layout from p: the parameter (spec 'N'), temperature and pressure, then four runs of n
  // components: vapour fraction, vapour fugacity, liquid fugacity and MK.
  var(p, "Flash pt param", -1);
  w.spec(p, 'N');
  // A method of 1 selects the P_M name; every other value selects TAG.
  var(p + 1, method == 1 ? "Flash pt P_M temp " : "Flash pt TAG temp ", build::kTypeTemperature);
  var(p + 2, "Flash pt pres", build::kTypePressure);
  for (int64_t i = 1; i <= n; ++i) {
    var(p + 2 + i, "Flpt V " + first12(i), build::kTypeMoleFraction);
    var(p + 2 + n + i, "Flpt " + whole(i) + " vfug", -1);
    var(p + 2 + 2 * n + i, "Flpt " + whole(i) + " lfug", -1);
    var(p + 2 + 3 * n + i, "Flpt MK " + first12(i), -1);
  }
  // For example, p = 20 and n = 3 gives 3 + 4n = 15 variables and position 34.
  position = p + 2 + 4 * n;

  // There are 2 + 4n equations, one fewer than the 3 + 4n variables.
  const auto eq = [&](const std::string& name) { w.equation(++neqn, anlzr::with_label(label, f, name)); };
  eq("Flash point temp");
  eq("Flash pt pres condition");
  for (int64_t i = 1; i <= n; ++i) eq("FLPT Vap " + whole(i));
  for (int64_t i = 1; i <= n; ++i) eq("FLPT Vfug " + abbrev(i));
  for (int64_t i = 1; i <= n; ++i) eq("FLPT Lfug " + abbrev(i));
  for (int64_t i = 1; i <= n; ++i) eq("FLPT MK " + abbrev(i));
}
