// The Reid vapour pressure section's namer: the test cell's own variables,
// its fractions and, through the embedded-flash namer, the cell's flash.
//
// Layout from the first position p, R cell components, f free water:
// p .. p+9 own variables, p+10 .. p+9+R cell fractions, t = p+R+10 the
// vapour fraction, t+1 .. t+5 the vapour state, t+6 .. the vapour fractions,
// u = t+R+6 their sum, u+1 .. the vapour fugacities, v = u+R+1 .. v+4 the
// liquid state, v+5 .. the liquid fractions, v+R+5 their sum, v+R+6 .. the
// liquid fugacities, and with f > 0 the nine free-water positions from
// w = v+2R+6.
#include <algorithm>
#include <string>
#include <vector>

#include "host/wikest.h"
#include "kesttext/fixed_text.h"
#include "models/analyzer/anlzr_build.h"
#include "models/analyzer/anlzr_section_names.h"
#include "models/common/flash_names.h"

using namespace kest;

namespace {
constexpr int64_t kWord = 16;
constexpr int64_t kPhaseName = 40;
}  // namespace

extern "C" void nuv_anlzr_build_rvp(
    char* name_work, const int64_t& rvp_ncomp, const int64_t* rvp_list_a, const int64_t*,
    const int64_t&, const int64_t& free_water, int64_t& position, int64_t& neqn,
    int64_t& stream_counter, const int64_t& nvar_block, const int64_t& neqn_block,
    const char* label, char* var_names, char* eqn_names, char* spec_letters, int64_t* port_codes,
    char*, int64_t* var_types, const int64_t&, const int64_t&, int64_t& errors,
    int64_t name_work_len, int64_t label_len, int64_t, int64_t, int64_t, int64_t) {
  const int64_t r = std::max<int64_t>(rvp_ncomp, 0);
  const bool fw = free_water > 0;
  const int64_t p = position;
  const int64_t t = p + r + 10, u = t + r + 6, v = u + r + 1, w = v + 2 * r + 6;
  const int64_t f = anlzr::label_length(label, label_len);
  if (stream_counter < 0) stream_counter = 0;

  {
    anlzr::SectionWriter out(var_names, eqn_names, spec_letters, port_codes, var_types,
                             nvar_block, neqn_block);
    struct Own {
      const char* name;
      int64_t type;
    };
    static const Own own[10] = {{"RVP sample liq mvol", 43}, {"RVP air volume", 27},
                                {"RVP Air moles", 51},       {"RVP total volume", 27},
                                {"Reid Vapor Pressure", 20}, {"RVP moles", 51},
                                {"RVP temp", 22},            {"RVP pres", 20},
                                {"RVP enth", 39},            {"RVP mvol", 43}};
    if (r > 0) SARQ_COMPABBR(r, rvp_list_a, name_work, errors, name_work_len);
    const auto abbrev = [&](int64_t i) {
      return std::string(text::element(name_work, i, name_work_len),
                         static_cast<size_t>(std::min<int64_t>(name_work_len, 32)));
    };
    for (int k = 0; k < 10; ++k)
      out.variable(p + k, anlzr::host_form(anlzr::with_label(label, f, own[k].name)), own[k].type);
    for (int64_t i = 1; i <= r; ++i)
      out.variable(p + 9 + i, anlzr::host_form(anlzr::with_label(label, f, "RVP " + abbrev(i))),
                   build::kTypeMoleFraction);

    const int64_t s = stream_counter + 1;
    stream_counter = s;
    for (int64_t k = p + 5; k <= p + 9 + r; ++k) out.port(k, s);

    static const char* const eqns[8] = {"RVP sample liquid mvol", "RVP Air volume",
                                        "RVP Total volume",       "RVP Air moles",
                                        "RVP total moles",        "RVP flash temp",
                                        "RVP flash mvol",         "Reid vapor pressure"};
    for (const char* e : eqns) out.equation(++neqn, anlzr::with_label(label, f, e));
    for (int64_t i = 1; i <= r; ++i)
      out.equation(++neqn, anlzr::with_label(label, f, "RVP " + abbrev(i)));
    out.equation(++neqn, anlzr::with_label(label, f, "RVP enthalpy balance"));
    out.equation(++neqn, anlzr::with_label(label, f, "RVP molar volume"));
  }

  // Texts of the flash namer, each behind the label when there is one.
  const std::string lead = f > 0 ? std::string(label, static_cast<size_t>(f)) + " " : "";
  std::vector<char> states(6 * kWord, ' '), equations(6 * kWord, ' ');
  const char* const state_words[5] = {"moles", "temp", "pres", "enth", "mvol"};
  const char* const eqn_words[5] = {"moles", "temperature", "pressure", "enthalpy",
                                    "molar volume"};
  for (int k = 0; k < 5; ++k) {
    text::put_element(states.data(), k + 1, kWord, state_words[k]);
    text::put_element(equations.data(), k + 1, kWord, eqn_words[k]);
  }
  char prefix[kWord], liq[kPhaseName], vap[kPhaseName], wat[kPhaseName];
  text::put(prefix, kWord, lead + "RVP");
  text::put(liq, kPhaseName, lead + "RVP Liq");
  text::put(vap, kPhaseName, lead + "RVP Vap");
  text::put(wat, kPhaseName, lead + "RVP Wat");

  // The cell's water: the stream's water position moved past the air
  // components merged in front of the stream's.
  int64_t water = free_water;
  if (fw) {
    int64_t at = 0;
    SARQ_WATERNDX(r, rvp_list_a, at);
    if (at > 0) water = at;
  }
  const int64_t flash_kind = 0, no_murphree = 0, outlet = 0;
  const int64_t one = 1;
  const int64_t w0 = fw ? w : one;
  nuv_flash_names(nvar_block, r, flash_kind, water, no_murphree, stream_counter, neqn, name_work,
                  states.data(), equations.data(), prefix, liq, vap, wat, port_codes, outlet,
                  spec_letters, var_names, eqn_names, t, t, var_types, t + 1, t + 2, t + 3,
                  t + 4, t + 5, t + 6, u, u + 1, v, v + 1, v + 2, v + 3, v + 4, v + 5, v + r + 5,
                  v + r + 6, fw ? w : w0, fw ? w + 1 : w0, fw ? w + 2 : w0, fw ? w + 3 : w0,
                  fw ? w + 4 : w0, fw ? w + 5 : w0, fw ? w + 6 : w0, fw ? w + 7 : w0,
                  fw ? w + 8 : w0, name_work_len, kWord, kWord, kWord, kPhaseName, kPhaseName,
                  kPhaseName, 1, 65, 65);
  position = fw ? w + 9 : v + 2 * r + 6;
}
