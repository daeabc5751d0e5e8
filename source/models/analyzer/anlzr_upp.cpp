// The user-property outputs: one variable and one equation per evaluation of
// each property the user-property library defines, named from the set, the
// substream, the property, the component and the point, with the non-zeroes
// its dependency table asks for.
//
// Lists 3, 4 and 7 of the library are read only up to their counts; the
// point table gives marks for the first nine points only; a property with
// more than six groups counts one error and its groups past the sixth are
// left out (the dependency table holds six); a phase code outside 1-6 names
// nothing and records nothing.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "host/ferupp.h"
#include "host/quodms.h"
#include "host/wikest.h"
#include "kesttext/fixed_text.h"
#include "models/analyzer/anlzr_build.h"
#include "models/common/builder.h"
#include "models/common/common.h"

using namespace kest;

namespace {

// A name is never longer than 32 characters while it is being built, and the library's work text
// has this width.
constexpr int64_t kWork = 32;
// Each (property, substream) entry of the dependency table is six groups of 15 words, 90 words in
// all.
constexpr int64_t kGroups = 6;

// The 4 characters a word holds in its first 4 bytes.
std::string four(int64_t word) {
  // The word's first four bytes in memory are read; two words give an 8-character text.
  char c[4];
  std::memcpy(c, &word, 4);
  return std::string(c, 4);
}

std::string cut(std::string s) {
  if (s.size() > static_cast<size_t>(kWork)) s.resize(kWork);
  return s;
}

// A string that is all blanks gives an empty string.
std::string trimmed(const std::string& s) {
  const size_t e = s.find_last_not_of(' ');
  return e == std::string::npos ? std::string() : s.substr(0, e + 1);
}

// The point mark of point k with value x.
std::string point_mark(int64_t k, double x) {
  // Below DMS_RGLOB[1], the mark comes from the value itself, truncated and kept to 3 characters.
  // For example, 0.3 gives "_IP", 100 gives "_EP", 5 gives "_5" and 250 gives "_25". Otherwise the
  // mark depends on the point index alone.
  if (x < DMS_RGLOB[1]) {
    const int64_t t = static_cast<int64_t>(std::trunc(x));
    if (t == 0) return "_IP";
    if (t == 100) return "_EP";
    char digits[8];
    int64_t len = 0;
    NUV_INT2STR(t, digits, len, sizeof digits);
    return cut("_" + std::string(digits, static_cast<size_t>(std::clamp<int64_t>(len, 0, 8))))
        .substr(0, 3);
  }
  static const char* const table[9] = {"_IP", "_5 ", "_10", "_30", "_50",
                                       "_70", "_90", "_95", "_EP"};
  // Points past the ninth get no mark.
  return k >= 1 && k <= 9 ? table[k - 1] : "";
}

}  // namespace

extern "C" void nuv_anlzr_build_upp(
    const int64_t& nupp, const int64_t* upp_ids, const int64_t* upp_pairs_a,
    const int64_t* upp_pairs_b, const int64_t* upp_list_d, const int64_t* upp_work_a,
    const int64_t* upp_work_b, const int64_t* upp_list_e, const int64_t&,
    const int64_t& free_water, const int64_t&, const int64_t& chem_rec, const int64_t& nsubs,
    const int64_t& stream_class, const int64_t* sub_ncomp, const int64_t* comp_idx,
    const int64_t& nmax, const int64_t* options, const int64_t& comp_units, int64_t& neqn,
    int64_t& nnz, int64_t* nz_vars, int64_t* nz_eqns, char* var_names, char* eqn_names,
    char* spec_letters, int64_t* var_types, const int64_t&, const int64_t&, int64_t& errors,
    int64_t, int64_t, int64_t) {
  build::Arrays arrays{};
  arrays.var_names = var_names;
  arrays.eqn_names = eqn_names;
  arrays.spec_letters = spec_letters;
  arrays.var_types = var_types;
  arrays.nz_vars = nz_vars;
  arrays.nz_eqns = nz_eqns;
  // p is the builder's running variable position and starts one below ANLZR_IDX[130].
  int64_t p = ANLZR_IDX[130] - 1;
  build::Builder b(arrays, build::current_limits(), p, neqn, nnz);
  // Entries go to the current equation neqn; an index of 0 or below adds nothing.
  const auto nz = [&](int64_t v, const build::NzAttr& a) {
    if (v > 0) b.nz(a, neqn, v);
  };
  const build::NzAttr own{0, -1, 1, 0}, plain{0, 0, 1, 0}, run_attr{0, 0, 1, -1};
  const int64_t subs = std::max<int64_t>(nsubs, 0);
  // A substream outside 1..nsubs counts as having no components.
  const auto count = [&](int64_t s) { return s >= 1 && s <= subs ? std::max<int64_t>(sub_ncomp[s - 1], 0) : 0; };

  for (int64_t i = 1; i <= nupp; ++i) {
    int64_t npt = 0, r2 = 0, r3 = 0, r4 = 0, r5 = 0;
    const int64_t one = 1;
    UPP_UPPNPT(one, upp_ids[i - 1], npt, r2, r3, r4, r5);
    const int64_t groups = upp_work_a[i - 1];
    // A property with no groups is skipped whole, and no error is counted for it.
    if (groups < 1) continue;
    // Integer division drops any remainder; for example, npt 10 with 3 groups gives 3 points per
    // group.
    const int64_t per_group = npt / groups;
    const int64_t* set = upp_pairs_a + 2 * (i - 1);
    int64_t found = 0, c[12] = {};
    UPP_CALUP3(set, found, c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8], c[9], c[10], c[11]);
    // A set that is not found counts one error, but its names are still built.
    if (found == 0) ++errors;
    // Each list gets at least one element, so every buffer passed to UPP_CALUP2 is non-empty; list
    // 6 is four times as long.
    const auto len = [&](int k) { return static_cast<size_t>(std::max<int64_t>(1, c[k])); };
    std::vector<double> l1(len(1)), l2(len(2)), l7(len(7));
    std::vector<int64_t> l3(len(3)), l4(len(4)), l5(len(5)), l6(4 * len(6)), l8(len(8)),
        l9(len(9)), l10(len(10));
    char work[kWork];
    UPP_CALUP2(set, found, work, c[1], l1.data(), c[2], l2.data(), c[3], l3.data(), c[4],
               l4.data(), c[5], l5.data(), c[6], l6.data(), c[7], l7.data(), c[8], l8.data(),
               c[9], l9.data(), c[10], l10.data(), c[11], kWork);

    // The substreams it covers and their mark.
    std::vector<int64_t> range;
    std::string mark;
    const int64_t d = upp_list_d[i - 1];
    // A d of -1 covers every substream with components and is marked ALL; any other d covers only
    // that substream, marked by its trimmed name.
    if (d == -1) {
      mark = "ALL";
      for (int64_t s = 1; s <= subs; ++s)
        if (count(s) > 0) range.push_back(s);
    } else {
      char name[8];
      SARQ_INQ_SSNAME(stream_class, d, name, sizeof name);
      mark = trimmed(std::string(name, sizeof name));
      if (count(d) > 0) range.push_back(d);
    }
    // The array is indexed by phase code 1..6; index 0 is never used, and code 5 adds no prefix.
    static const char* const prefixes[7] = {"", "VAP_", "LIQ_", "SOL_", "LIQ2_", "", "LIQ1_"};
    // The error is counted once per property, not once per group.
    if (groups > kGroups) ++errors;

    const std::string set_text = four(set[0]) + four(set[1]);
    const std::string prop_text = four(upp_pairs_b[2 * (i - 1)]) + four(upp_pairs_b[2 * (i - 1) + 1]);
    for (int64_t g = 1; g <= std::min<int64_t>(groups, kGroups); ++g) {
      // A group past list 3's count gets code 0, so it names nothing.
      const int64_t code = g <= c[3] ? l3[static_cast<size_t>(g - 1)] : 0;
      for (int64_t k = 1; k <= per_group; ++k) {
        // For example, set "ABC", mark "ALL" and property "TBP" give "ABC_ALL_TBP"; a component
        // abbreviation and a point mark may follow. Every step is cut to 32 characters. The mark
        // is left out when it is "MIXED".
        std::string n = cut(trimmed(set_text) + "_");
        if (mark != "MIXED") n = cut(n + mark + "_");
        n = cut(trimmed(n + prop_text));
        if (c[4] > 0) {
          // When lists 9 and 10 are both empty, list 4 becomes the components 1..min(ncomp, c[4])
          // in order.
          if (c[9] == 0 && c[10] == 0)
            for (int64_t j = 1; j <= std::min<int64_t>(DMS_NCOMP(), c[4]); ++j)
              l4[static_cast<size_t>(j - 1)] = j;
          char abbr[12];
          std::memset(abbr, ' ', sizeof abbr);
          // A point past list 4's count passes component 0.
          const int64_t comp = k <= c[4] ? l4[static_cast<size_t>(k - 1)] : 0;
          SARQ_COMPABBR(one, &comp, abbr, errors, sizeof abbr);
          n = cut(trimmed(n + "_" + std::string(abbr, sizeof abbr)));
        }
        if (c[7] > 0 && k <= c[7]) n = cut(n + point_mark(k, l7[static_cast<size_t>(k - 1)]));
        // The name, including the abbreviation call that can count errors, is built before the
        // phase code is checked.
        if (code < 1 || code > 6) continue;
        // Code 4 with free water gives "WAT_" instead of "SOL_"; for example, code 2 gives
        // "VAP_ABC_ALL_TBP".
        const std::string prefix = code == 4 && free_water > 0 ? "WAT_" : prefixes[code];
        const std::string full = prefix + trimmed(n);
        // Each evaluation gets one variable and one equation of the same name, and the variable's
        // own non-zero.
        const int64_t v = b.variable(full, upp_list_e[i - 1]);
        b.equation(full);
        nz(v, own);
        // The dependency entries: (i, s, g) from word ((i-1) nsubs + s-1) 90 + (g-1) 15 + 1.
        const auto entry = [&](int64_t s) {
          // For example, i = 2, subs = 3, s = 1, g = 2 gives ((1*3) + 0)*90 + 15 = 285.
          return upp_work_b + ((i - 1) * subs + s - 1) * 90 + (g - 1) * 15;
        };
        if (range.empty()) continue;
        const int64_t* e0 = entry(range.front());
        // Words 0 and 1 of the first substream's entry decide two entries that are added once, not
        // per substream.
        if (e0[0] > 0) nz(ANLZR_IDX[24], plain);
        if (e0[1] > 0) nz(ANLZR_IDX[25], plain);
        for (int64_t s : range) {
          // ANLZR_IDX is read for substream s only after this call.
          SARQ_ANLZRIDX1(s, options, comp_units, nsubs, stream_class, sub_ncomp, comp_idx, nmax);
          const int64_t* w = entry(s);
          const int64_t m = count(s);
          // A run is n_run consecutive variables starting at ANLZR_IDX[el]; it adds nothing when
          // that slot is 0.
          const auto run = [&](int el, int64_t n_run) {
            if (ANLZR_IDX[el] > 0)
              for (int64_t j = 0; j < n_run; ++j) nz(ANLZR_IDX[el] + j, run_attr);
          };
          if (w[2] > 0) nz(ANLZR_IDX[92], plain);
          if (w[6] > 0) run(94, m);
          if (w[3] > 0) nz(ANLZR_IDX[99], plain);
          if (w[7] > 0) run(101, m);
          if (w[4] > 0) nz(ANLZR_IDX[103], plain);
          if (w[8] > 0) run(105, m);
          if (w[5] > 0) nz(ANLZR_IDX[106], plain);
          // A w[9] of 1 covers all m components, and a w[9] of 2 covers only the first.
          if (w[9] == 1) run(108, m);
          if (w[9] == 2) run(108, 1);
          if (w[11] > 0) nz(ANLZR_IDX[95], run_attr);
          if (w[12] > 0) nz(ANLZR_IDX[97], run_attr);
          if (w[13] > 0) nz(ANLZR_IDX[98], run_attr);
          if (w[10] > 0) {
            SARQ_INQ_CHEMISTRY(chem_rec, sub_ncomp);
            // The run length comes from CHEMISTRY_IDX[5], which is read after the chemistry
            // inquiry.
            run(111, CHEMISTRY_IDX[5]);
          }
        }
      }
    }
  }
  // Skipped writes are reported once for the whole call.
  if (b.skipped() > 0) build::note_build_error();
}
