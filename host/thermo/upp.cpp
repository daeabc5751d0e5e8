// Stand-in for the user-property library: a small table of properties that
// tests define, answering the library's inquiries, and the analyzer's
// user-property sizing over it (its groups, points and dependency table).
#include <algorithm>
#include <cstring>

#include "analyzer_layout.h"
#include "host/ferupp.h"
#include "host/kesthost_test.h"
#include "host/wikest.h"
#include "layout_internal.h"

namespace {

// Allocated on first use and never deleted, so every caller shares one table for the life of the
// process; upp_define appends to it and upp_clear empties it.
std::vector<kesthost::UserProperty>& table() {
  static auto* t = new std::vector<kesthost::UserProperty>;
  return *t;
}

// Linear search in definition order, so when two properties share an id the earlier one wins; null
// when no property has the id.
const kesthost::UserProperty* by_id(int64_t id) {
  for (const auto& p : table())
    if (p.id == id) return &p;
  return nullptr;
}

// Joins the first 4 bytes of each of the two words into an 8-character name and drops trailing
// blanks, so "ABCD" and "E   " give "ABCDE"; an all-blank name comes out with length 0, because
// npos + 1 wraps to 0.
std::string set_name(const int64_t* words) {
  std::string s;
  for (int w = 0; w < 2; ++w) {
    char four[4];
    std::memcpy(four, &words[w], 4);
    s.append(four, 4);
  }
  return s.substr(0, s.find_last_not_of(' ') + 1);
}

// Matches the blank-trimmed name exactly and case-sensitively against each property's set; the
// first match wins, and a null word pointer finds nothing.
const kesthost::UserProperty* by_set(const int64_t* words) {
  if (!words) return nullptr;
  const std::string name = set_name(words);
  for (const auto& p : table())
    if (p.set == name) return &p;
  return nullptr;
}

using kesthost::detail::positive;

}  // namespace

namespace kesthost {

// No check for a duplicate id or set; a later duplicate is shadowed by the earlier entry in by_id
// and by_set.
void upp_define(const UserProperty& p) { table().push_back(p); }
void upp_clear() { table().clear(); }

// Pads the text with blanks to 8 characters, or cuts it to 8, and zeroes each word before copying
// 4 characters into its first bytes, so the rest of each word stays 0; set_name reads this layout
// back.
void upp_words(const std::string& text8, int64_t* two_words) {
  std::string t = text8;
  t.resize(8, ' ');
  for (int w = 0; w < 2; ++w) {
    two_words[w] = 0;
    std::memcpy(&two_words[w], t.data() + 4 * w, 4);
  }
}

namespace analyzer {

// work_a gets each property's group count (0 for an unknown id); work_b holds 90 words per
// property and substream, 15 dependency words for each of 6 groups, with groups past the
// property's own zeroed. For example, property 2, nsubs 3, substream 1, group 2, word 0 lands at
// ((1*3+0)*90)+15 = 285.
void fill_upp_work(const Input& in, int64_t* work_a, int64_t* work_b) {
  const int64_t nsubs = positive(in.nsubs);
  for (int64_t i = 1; i <= in.nupp && in.upp_ids; ++i) {
    const UserProperty* p = by_id(in.upp_ids[i - 1]);
    if (work_a) work_a[i - 1] = p ? p->groups : 0;
    if (!work_b) continue;
    for (int64_t s = 1; s <= nsubs; ++s)
      for (int64_t g = 1; g <= 6; ++g)
        for (int w = 0; w < 15; ++w)
          work_b[((i - 1) * nsubs + s - 1) * 90 + (g - 1) * 15 + w] =
              p && g <= p->groups ? p->deps[static_cast<size_t>(w)] : 0;
  }
}

// An unknown id gives the words of an all-blank name.
void upp_set_words_of(int64_t id, int64_t* two_words) {
  const UserProperty* p = by_id(id);
  upp_words(p ? p->set : "", two_words);
}

// Sizes the user-property equations: each qualifying group of each property adds per_group
// variables and equations, and per_group * terms non-zeros, where terms counts the property's own
// variable plus the layout positions its dependency words reach.
Counts upp_counts(const Input& in, const Layout& l) {
  Counts c;
  const int64_t nsubs = positive(in.nsubs);
  for (int64_t i = 1; i <= in.nupp && in.upp_ids && in.upp_work_a; ++i) {
    const UserProperty* p = by_id(in.upp_ids[i - 1]);
    // The property's set is named by the two words at pair 2*(i-1).
    const UserProperty* set = in.upp_pairs_a ? by_set(in.upp_pairs_a + 2 * (i - 1)) : nullptr;
    const int64_t groups = in.upp_work_a[i - 1];
    // Skipping groups < 1 also keeps the division below from dividing by zero.
    if (groups < 1) continue;
    // Integer division: 10 points over 3 groups gives 3 per group, and the remaining point is not
    // counted.
    const int64_t per_group = (p ? p->npoints : 0) / groups;
    // The substreams the property covers, those with components only.
    std::vector<int64_t> range;
    // -1 (or no list) means every substream; any other value keeps substream d only.
    const int64_t d = in.upp_list_d ? in.upp_list_d[i - 1] : -1;
    for (int64_t s = 1; s <= nsubs; ++s)
      if ((d == -1 || d == s) && in.count(s) > 0) range.push_back(s);
    // At most 6 groups count, the same limit as work_b's per-substream block.
    for (int64_t g = 1; g <= std::min<int64_t>(groups, 6); ++g) {
      const int64_t code = set && g <= static_cast<int64_t>(set->phases.size())
                               ? set->phases[static_cast<size_t>(g - 1)]
                               : 0;
      // A group counts only when the set gives it a phase code from 1 to 6; a missing set or a
      // group past the set's phase list is skipped.
      if (code < 1 || code > 6) continue;
      // The dependency words of this table's every substream and group.
      const auto& w = p ? p->deps : std::array<int64_t, 15>{};
      int64_t terms = 1;  // the property's own variable
      if (!range.empty()) {
        // These two terms are counted once, and only when at least one substream has components.
        terms += (w[0] > 0 && l.idx[24] > 0) + (w[1] > 0 && l.idx[25] > 0);
        for (int64_t s : range) {
          const auto& e = l.sub[static_cast<size_t>(s)];
          const int64_t n = in.count(s);
          const auto one = [&](int64_t pos) { return pos > 0 ? 1 : 0; };
          const auto run = [&](int64_t pos) { return pos > 0 ? n : 0; };
          terms += (w[2] > 0) * one(e[92]) + (w[6] > 0) * run(e[94]);
          terms += (w[3] > 0) * one(l.idx[99]) + (w[7] > 0) * run(l.idx[101]);
          terms += (w[4] > 0) * one(l.idx[103]) + (w[8] > 0) * run(l.idx[105]);
          terms += (w[5] > 0) * one(l.idx[106]);
          // Word 9 picks the form: 1 counts the whole run, 2 a single variable, anything else
          // nothing.
          terms += w[9] == 1 ? run(l.idx[108]) : (w[9] == 2 ? one(l.idx[108]) : 0);
          terms += (w[11] > 0) * one(l.idx[95]) + (w[12] > 0) * one(l.idx[97]) +
                   (w[13] > 0) * one(l.idx[98]);
          // Chemistry species (word 11) have no layout here.
        }
      }
      c.variables += per_group;
      c.equations += per_group;
      // With per_group 3 and terms 5, the group adds 3 variables, 3 equations and 15 non-zeros.
      c.nonzeros += per_group * terms;
    }
  }
  return c;
}

}  // namespace analyzer
}  // namespace kesthost

KESTHOST_C void UPP_UPPNPT(const int64_t&, const int64_t& id, int64_t& n, int64_t& r2,
                           int64_t& r3, int64_t& r4, int64_t& r5) {
  // The first argument is ignored; an unknown id gives n = 0.
  const kesthost::UserProperty* p = by_id(id);
  n = p ? p->npoints : 0;
  r2 = r3 = r4 = r5 = 0;
}

KESTHOST_C void UPP_CALUP3(const int64_t* set, int64_t& found, int64_t& c1, int64_t& c2,
                           int64_t& c3, int64_t& c4, int64_t& c5, int64_t& c6, int64_t& c7,
                           int64_t& c8, int64_t& c9, int64_t& c10, int64_t& c11) {
  const kesthost::UserProperty* p = by_set(set);
  found = p ? 1 : 0;
  // Only counts 3, 4 and 7 come from list sizes and 9 and 10 from stored values; the other six
  // counts are always 0, and an unknown set leaves every count at 0.
  c1 = c2 = c5 = c6 = c8 = c11 = 0;
  c3 = p ? static_cast<int64_t>(p->phases.size()) : 0;
  c4 = p ? static_cast<int64_t>(p->comps.size()) : 0;
  c7 = p ? static_cast<int64_t>(p->points.size()) : 0;
  c9 = p ? p->count9 : 0;
  c10 = p ? p->count10 : 0;
}

KESTHOST_C void UPP_CALUP2(const int64_t* set, int64_t& found, char*, const int64_t& c1,
                           double* l1, const int64_t& c2, double* l2, const int64_t& c3,
                           int64_t* l3, const int64_t& c4, int64_t* l4, const int64_t& c5,
                           int64_t* l5, const int64_t& c6, int64_t* l6, const int64_t& c7,
                           double* l7, const int64_t& c8, int64_t* l8, const int64_t& c9,
                           int64_t* l9, const int64_t& c10, int64_t* l10, const int64_t&,
                           int64_t) {
  const kesthost::UserProperty* p = by_set(set);
  found = p ? 1 : 0;
  // A null list is skipped; each list is cleared up to the count handed in, and list 6 takes 4
  // words per count.
  const auto zero_r = [](double* l, int64_t n) { if (l) std::fill(l, l + positive(n), 0.0); };
  const auto zero_i = [](int64_t* l, int64_t n) { if (l) std::fill(l, l + positive(n), 0); };
  zero_r(l1, c1), zero_r(l2, c2), zero_i(l5, c5), zero_i(l6, 4 * c6), zero_i(l8, c8);
  zero_i(l9, c9), zero_i(l10, c10);
  zero_i(l3, c3), zero_i(l4, c4), zero_r(l7, c7);
  // An unknown set leaves every list cleared and found 0; a known set then overwrites lists 3, 4
  // and 7 up to the smaller of the count and the set's own length.
  if (!p) return;
  for (int64_t k = 0; k < positive(c3) && k < static_cast<int64_t>(p->phases.size()); ++k)
    l3[k] = p->phases[static_cast<size_t>(k)];
  for (int64_t k = 0; k < positive(c4) && k < static_cast<int64_t>(p->comps.size()); ++k)
    l4[k] = p->comps[static_cast<size_t>(k)];
  for (int64_t k = 0; k < positive(c7) && k < static_cast<int64_t>(p->points.size()); ++k)
    l7[k] = p->points[static_cast<size_t>(k)];
}
