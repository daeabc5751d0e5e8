// Reaction services of the reference host: atom counts from formulas, the
// reaction-line parser, stream-component lookups and the atom balance.
#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "components.h"
#include "config_internal.h"
#include "host/kesthost_test.h"
#include "host/wikest.h"
#include "host/wikest_xnt.h"
#include "kesttext/fixed_text.h"

namespace t = kest::text;

namespace {

// C, H, O, N, S of a formula; false when there is nothing to count from.
struct Atoms {
  std::array<double, 5> n{};  // C, H, O, N, S
};

// One parser for every formula: an element is an upper-case letter with an
// optional lower-case one, then an optional (possibly fractional) count.
// Elements other than the five are read and not counted.
bool atoms_of(std::string_view formula, Atoms& a) {
  // Cleared first, so a false return leaves all five counts at 0.
  a = {};
  // An empty formula is the only false case; any other text, even one with no element in it,
  // returns true with zero counts.
  if (formula.empty()) return false;
  std::size_t i = 0;
  while (i < formula.size()) {
    const char ch = formula[i];
    // Characters that cannot start an element, such as digits, parentheses or signs, are stepped
    // over one at a time.
    if (!std::isupper(static_cast<unsigned char>(ch))) {
      ++i;
      continue;
    }
    std::string sym(1, ch);
    ++i;
    // A following lower-case letter joins the symbol, so "Cl" is read as one element and is not
    // counted as carbon.
    if (i < formula.size() && std::islower(static_cast<unsigned char>(formula[i]))) sym += formula[i++];
    std::size_t j = i;
    while (j < formula.size() &&
           (std::isdigit(static_cast<unsigned char>(formula[j])) || formula[j] == '.'))
      ++j;
    // No digits means a count of 1, and repeats add: "C2H5OH" gives C 2, H 6, O 1.
    const double count = j > i ? std::atof(std::string(formula.substr(i, j - i)).c_str()) : 1.0;
    i = j;
    static constexpr std::string_view kSyms[] = {"C", "H", "O", "N", "S"};
    for (std::size_t k = 0; k < 5; ++k)
      if (sym == kSyms[k]) a.n[k] += count;
  }
  return true;
}

bool atoms_of_id(int64_t id, Atoms& a) {
  const kesthost::comp::Component* c = kesthost::comp::by_id(id);
  a = {};
  // False when the identifier is outside the list, the component has no formula or its formula is
  // empty; all five counts are 0 then.
  return c != nullptr && c->formula != nullptr && atoms_of(c->formula, a);
}

}  // namespace

KESTHOST_C void SARQ_CHONS(const int64_t& id, double& c, double& h, double& o, double& n,
                           double& s, int64_t& status) {
  Atoms a;
  // Status 1 means nothing could be counted; the five outputs are still written, as zeros.
  status = atoms_of_id(id, a) ? 0 : 1;
  c = a.n[0];
  h = a.n[1];
  o = a.n[2];
  n = a.n[3];
  s = a.n[4];
}

KESTHOST_C void SARQ_PARSEEQ2(const int64_t& unit, int64_t& line_no, const int64_t& n,
                              const char* delims, const int64_t* lengths, int64_t* codes,
                              char* texts, int64_t& count, const int64_t& limit,
                              int64_t& status, int64_t delim_len, int64_t texts_len) {
  count = 0;
  status = 0;
  kesthost::cfg::OpenFile* file = kesthost::cfg::open_file(unit);
  std::string line;
  int64_t faults = 0;
  // Status -1 when the unit has no open file or no content line is left in it.
  if (file == nullptr || !kesthost::cfg::next_content_line(*file, line_no, line, faults)) {
    status = -1;
    return;
  }
  std::vector<std::string> ds;
  for (int64_t k = 0; k < std::max<int64_t>(n, 0); ++k) {
    // Delimiters are fixed-width elements of delims, delim_len apart; each one's given length is
    // clamped to 0..delim_len.
    const int64_t len = std::clamp<int64_t>(lengths[k], 0, delim_len);
    ds.emplace_back(delims + k * delim_len, static_cast<std::size_t>(len));
  }
  // count goes up even past limit, so afterwards it tells how many pieces the line has; pieces
  // past limit set status 1 and are not written.
  const auto store = [&](std::string_view text, int64_t code) {
    ++count;
    if (count > limit) {
      status = 1;
      return;
    }
    codes[count - 1] = code;
    t::put(texts + (count - 1) * texts_len, texts_len, t::trim(text));
  };
  std::size_t start = 0, i = 0;
  while (i < line.size()) {
    int64_t hit = 0;
    std::size_t hit_len = 0;
    for (std::size_t k = 0; k < ds.size(); ++k) {
      // The longest delimiter that matches at i wins, and among equal lengths the earlier one:
      // with "=" and "=>" at "=>", code 2 is taken. Empty delimiters never match.
      if (ds[k].empty() || ds[k].size() <= hit_len) continue;
      if (line.compare(i, ds[k].size(), ds[k]) == 0) {
        hit = static_cast<int64_t>(k) + 1;
        hit_len = ds[k].size();
      }
    }
    if (hit == 0) {
      ++i;
      continue;
    }
    // The trimmed text before a delimiter is stored with that delimiter's 1-based code.
    store(std::string_view(line).substr(start, i - start), hit);
    i += hit_len;
    start = i;
  }
  // The rest of the line after the last delimiter gets code 0: a line without delimiters is one
  // piece, and a line ending in a delimiter ends with an empty piece.
  store(std::string_view(line).substr(start), 0);
}

KESTHOST_C void SARQ_RCTIDX(const int64_t& nss, const int64_t* counts, const int64_t* lists,
                            const int64_t& max_comp, const int64_t& id, int64_t& position) {
  position = 0;
  int64_t before = 0;
  for (int64_t s = 0; s < nss; ++s) {
    // lists holds max_comp slots per substream; a count is clamped to 0..max_comp.
    const int64_t n = std::clamp<int64_t>(counts[s], 0, max_comp);
    for (int64_t k = 0; k < n; ++k)
      if (lists[s * max_comp + k] == id) {
        // Positions run on across substreams: with counts {3, 2}, the second entry of substream 2
        // is position 3 + 1 + 1 = 5.
        position = before + k + 1;
        return;
      }
    before += n;
  }
}

KESTHOST_C void SARQ_RXNCHECK(const char* model, const int64_t* counts, const int64_t* lists,
                              const int64_t& nrc, const int64_t* rptr, const int64_t* rpos,
                              const double* rcoef, const int64_t* pptr, const int64_t* ppos,
                              const double* pcoef, const int64_t&, const int64_t&,
                              const int64_t&, const int64_t&, const int64_t&,
                              const int64_t& err_unit, int64_t& errors, int64_t model_len) {
  // Only the first substream's list is used; a position outside 1..n maps to identifier 0, whose
  // atoms are unknown.
  const int64_t n = counts[0];
  const auto id_at = [&](int64_t pos) { return pos >= 1 && pos <= n ? lists[pos - 1] : 0; };
  const std::string name(t::trim(t::view(model, model_len)));
  for (int64_t r = 1; r <= nrc; ++r) {
    std::array<double, 5> bal{};
    bool known = true;
    const auto add = [&](const int64_t* ptr, const int64_t* pos, const double* coef, double sign) {
      // Reaction r's entries are ptr[r - 1] through ptr[r] - 1, 1-based, so the pointer arrays
      // need nrc + 1 entries.
      for (int64_t e = ptr[r - 1]; e < ptr[r] && known; ++e) {
        Atoms a;
        // A component whose atoms are unknown makes the whole reaction skipped, with no error.
        if (!atoms_of_id(id_at(pos[e - 1]), a)) {
          known = false;
          return;
        }
        // Reactants add and products subtract; a balanced reaction leaves every element within
        // 1e-6 of zero.
        for (std::size_t k = 0; k < 5; ++k) bal[k] += sign * coef[e - 1] * a.n[k];
      }
    };
    add(rptr, rpos, rcoef, 1.0);
    add(pptr, ppos, pcoef, -1.0);
    if (!known) continue;
    const bool off = std::any_of(bal.begin(), bal.end(), [](double x) { return std::fabs(x) > 1e-6; });
    if (!off) continue;
    kesthost::cfg::write_box_to(err_unit, t::BoxAction::Reading, name,
                                {"  The atoms of reaction" + t::int_field(r, 6),
                                 "  do not balance."});
    errors += 1;
  }
}

namespace kesthost {
KESTHOST_API void components_add_reaction_rows() {
  // Each row is a copy of METHANE's constants with an empty formula, so reactions that use them
  // are skipped by the atom balance.
  const comp::Component* base = comp::find("METHANE");
  static const char* const kNames[] = {"A", "B", "C", "D"};
  std::vector<comp::Component> rows;
  for (const char* nm : kNames) {
    comp::Component c = *base;
    c.name = nm;
    c.alias = nm;
    c.abbreviation = nm;
    c.formula = "";
    rows.push_back(c);
  }
  comp::add_test_rows(rows);
}
}  // namespace kesthost

KESTHOST_C void SARQ_GETCHONS(const int64_t& count, const int64_t* ids, double* chons,
                              int64_t& status) {
  for (int64_t k = 0; k < count; ++k) {
    Atoms a;
    // Unknown identifiers add to status without resetting it; their rows are zeros because
    // atoms_of_id clears the counts.
    if (kesthost::comp::by_id(ids[k]) == nullptr) status += 1;
    atoms_of_id(ids[k], a);
    // Five values per component, C, H, O, N, S, at chons[5 * k].
    std::copy(a.n.begin(), a.n.end(), chons + 5 * k);
  }
}
