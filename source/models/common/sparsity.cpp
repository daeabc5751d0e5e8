// The structure listing and the sparsity-mismatch box.
#include <algorithm>
#include <string>

#include "kesttext/fixed_text.h"
#include "models/common/builder.h"
#include "models/common/common.h"
#include "models/common/output.h"

namespace kest::build {

namespace {

const std::string kMargin(10, ' ');  // listing lines start in column 11

std::string num4(int64_t n) { return kest::text::int_field(n, 4); }

// The first 40 characters of name j of an array of fixed-width names, blank
// for a name that was never stored.
std::string name40(const char* names, int64_t width, int64_t j, int64_t stored) {
  // A missing array, or a position past the names actually stored, gives 40 blanks instead of
  // reading a slot that was never written.
  if (names == nullptr || j < 1 || j > stored) return kest::text::fit("", 40);
  // Name j starts (j - 1) * width characters in; with width 16, name 3 starts at offset 32.
  const std::string_view s = kest::text::view(names + (j - 1) * width, width);
  // Longer names are cut at 40 and shorter ones fitted to 40, so the listing's columns line up.
  return kest::text::fit(s.substr(0, std::min<std::size_t>(s.size(), 40)), 40);
}

}  // namespace

void dump_sparsity(const Structure& s, int64_t unit) {
  auto put = [&](const std::string& text) { kest::out::line(unit, text); };
  // Only entries actually stored are listed: the header still prints the full counts, so a block
  // that ran past its limits shows more than it lists.
  const int64_t vars_listed = std::min(s.nvar, s.stored.vars);
  const int64_t eqns_listed = std::min(s.neq, s.stored.eqns);
  const int64_t nz_listed = std::min(s.nnz, s.stored.nz);

  put("");
  put(kMargin + "NUMBER OF VARIABLES = " + num4(s.nvar));
  put(kMargin + "NUMBER OF EQUATIONS = " + num4(s.neq));
  put(kMargin + "NUMBER OF NONZEROES = " + num4(s.nnz));

  put("");
  put(kMargin + "VARIABLES");
  put(kMargin + kest::text::fit("#     NAME ", 48) + "STR");
  // The STR column shows each variable's code, or 0 when no code array was passed.
  for (int64_t v = 1; v <= vars_listed; ++v)
    put(kMargin + num4(v) + "  " + name40(s.var_names, s.var_width, v, vars_listed) + "  " +
        num4(s.var_codes ? s.var_codes[v - 1] : 0));

  put("");
  put(kMargin + "EQUATIONS");
  put(kMargin + "#     NAME ");
  for (int64_t e = 1; e <= eqns_listed; ++e)
    put(kMargin + num4(e) + "  " + name40(s.eqn_names, s.eqn_width, e, eqns_listed));

  put("");
  put(kMargin + "NON-ZEROES");
  put(kMargin + kest::text::fit("#     Row   Col", 18) + kest::text::fit("EQUATION", 42) + "VARIABLE");
  // Every pair of non-zeroes is compared, and each repeat is reported by the 1-based index of the
  // earlier entry. An entry stored three times, at 1, 2 and 3, reports 1 twice and 2 once.
  for (int64_t k = 0; k < nz_listed; ++k)
    for (int64_t m = k + 1; m < nz_listed; ++m)
      if (s.nz_eqns[k] == s.nz_eqns[m] && s.nz_vars[k] == s.nz_vars[m])
        put("Duplicate entry found: " + std::to_string(k + 1));
  for (int64_t k = 1; k <= nz_listed; ++k) {
    const int64_t e = s.nz_eqns[k - 1];
    const int64_t v = s.nz_vars[k - 1];
    std::string eqn_field, var_field;
    // A row outside 1 .. neq gets a warning line before its entry, and its raw number fills the
    // name column instead of a name.
    if (e < 1 || e > s.neq) {
      put("Bad row!!");
      eqn_field = kest::text::fit(num4(e), 40);
    } else {
      eqn_field = name40(s.eqn_names, s.eqn_width, e, eqns_listed);
    }
    // Columns are checked against 1 .. nvar the same way.
    if (v < 1 || v > s.nvar) {
      put("Bad column!!");
      var_field = kest::text::fit(num4(v), 40);
    } else {
      var_field = name40(s.var_names, s.var_width, v, vars_listed);
    }
    // Each row gives the entry's index, its equation and variable numbers, then the two 40-wide
    // names.
    put(kMargin + num4(k) + "  " + num4(e) + "  " + num4(v) + "  " + eqn_field + "  " + var_field);
  }
}

}  // namespace kest::build

extern "C" void nuv_dump_sparsity(const int64_t& nvar, const char* var_names,
                                  const int64_t* var_codes, const int64_t& neq,
                                  const char* eqn_names, const int64_t& nnz,
                                  const int64_t* nz_eqns, const int64_t* nz_vars,
                                  const int64_t& unit, int64_t var_names_len,
                                  int64_t eqn_names_len) {
  kest::build::Structure s{nvar, neq, nnz, var_names, var_codes, eqn_names, nz_eqns, nz_vars,
                           var_names_len, eqn_names_len};
  kest::build::dump_sparsity(s, static_cast<int32_t>(unit));
}

extern "C" void nuv_sparsity_box(const int64_t& unit, const int64_t& vars_made,
                                 const int64_t& vars_expected, const int64_t& eqns_made,
                                 const int64_t& eqns_expected, const int64_t& nz_made,
                                 const int64_t& nz_expected) {
  // Made and expected counts go as two triples in the same order: variables, equations,
  // non-zeroes.
  kest::build::mismatch_box(unit, {vars_made, eqns_made, nz_made},
                            {vars_expected, eqns_expected, nz_expected});
}
