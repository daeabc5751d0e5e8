// The reference reactor library's configuration reader and checker. The
// file format is documented in host/wirxr.h.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "host/tavsolv.h"
#include "host/wikest.h"
#include "host/wikest_xnt.h"
#include "host/wirxr.h"
#include "kesttext/fixed_text.h"
#include "rxr_common.h"

namespace t = kest::text;

namespace {

using namespace kestrxr;

// The table has one slot more than the field count, so field numbers up to 142 index it directly.
constexpr int kFields = 142;

// Holds the routine's fields by number and gives typed views of them (w integer, c text, d real).
// Each statement handler writes into these fields, and fail reports against the current file and
// line.
struct Reader {
  void* f[kFields + 1] = {};
  int64_t* w(int n) const { return static_cast<int64_t*>(f[n]); }
  char* c(int n) const { return static_cast<char*>(f[n]); }
  double* d(int n) const { return static_cast<double*>(f[n]); }
  int64_t unit_err = 0;
  // Field 138 counts errors. Every boxed error adds one, and the read loop stops once it passes
  // 100.
  int64_t& errors() const { return *w(138); }
  std::string file;
  int64_t line_no = 0;
  // Running name counts of the three user lists, kept across statements so repeated USERVAR lines
  // append.
  int64_t uvars = 0, uports = 0, ueqns = 0;

  // Writes a three-line box naming the file, the reason and the current line, and counts one
  // error. Most handlers return right after it, before writing, so a rejected statement leaves its
  // fields as they were.
  void fail(const std::string& reason) {
    error_box(unit_err, errors(),
              {"  Reading \"" + file + "\" configuration file.", "",
               "  " + reason + " on line " + std::to_string(line_no)});
  }

  // Accepts a token only when strtoll consumes all of it: "12" and "-3" pass, "12x" and "" do not.
  bool integer(const std::string& s, int64_t& v) {
    if (s.empty()) return false;
    char* end = nullptr;
    const long long x = std::strtoll(s.c_str(), &end, 10);
    if (*end != '\0') return false;
    v = x;
    return true;
  }

  // Values into a record of the given room: "<word> <value>".
  void record_word(const std::vector<std::string>& tok, int64_t* rec, int64_t room) {
    int64_t word = 0, value = 0;
    if (tok.size() != 3 || !integer(tok[1], word) || !integer(tok[2], value) || word < 1 ||
        word > room)
      return fail("Invalid " + tok[0] + " statement");
    // Words count from 1, so "OPTION 3 7" sets w(11)[2] to 7.
    rec[word - 1] = value;
  }

  // Needs exactly at+1 tokens with an integer last; for example "MODEL 5" has at 1.
  void one_value(const std::vector<std::string>& tok, size_t at, int64_t& into) {
    int64_t v = 0;
    if (tok.size() != at + 1 || !integer(tok[at], v))
      return fail("Invalid " + tok[0] + " statement");
    into = v;
  }

  // The host component a configuration word stands for: its name or alias,
  // else its identifier (the text the host's component lists go by); 0 when
  // the host's list holds neither.
  static int64_t host_component(const std::string& word) {
    const auto len = static_cast<int64_t>(word.size());
    int64_t id = 0, status = 0;
    SARQ_COMPLOAD(word.c_str(), id, status, len);
    // When COMPLOAD finds no component, the word is tried again through COMPINDX.
    if (id == 0) {
      const int64_t flag = 0;
      SARQ_COMPINDX(word.c_str(), flag, id, len);
    }
    return id;
  }

  // The position in the component list of the component a reaction names,
  // by any of the words host_component takes; 0 when the list lacks it.
  int64_t component(const std::string& word) {
    // An unknown word gives id 0, and the id != 0 test keeps it from matching any list entry.
    const int64_t id = host_component(word);
    const int64_t nc = w(19)[0];
    for (int64_t k = 1; k <= nc; ++k)
      if (id != 0 && w(86)[k - 1] == id) return k;
    return 0;
  }

  // Each component is kept under the host's identifier, not as the file
  // writes it: the names built from it are what the host's port component
  // lists look components up by.
  void components(const std::vector<std::string>& tok) {
    for (size_t i = 1; i < tok.size(); ++i) {
      // The count lives in field 19 and is reset only at the start of DMX_KINCFG, so several
      // COMPONENTS statements build one list.
      int64_t& nc = w(19)[0];
      // Reaching 200 ends the whole statement, and its remaining tokens are dropped.
      if (nc >= kMaxComponents) return fail("More than 200 components");
      const int64_t id = host_component(tok[i]);
      // An unknown component is reported, but the tokens after it are still read.
      if (id == 0) {
        fail("Unknown component \"" + tok[i] + "\"");
        continue;
      }
      char ident[32];
      int64_t status = 0;
      const int64_t one = 1;
      SARQ_COMPABBR(one, &id, ident, status, 32);
      ++nc;
      // The nc-th component's 32-character identifier goes in field 82, its length in 83, its host
      // id in 86, and its five CHONS values in field 85 at (nc-1)*5.
      std::copy_n(ident, 32, t::element(c(82), nc, 32));
      w(83)[nc - 1] = static_cast<int64_t>(t::length(ident, 32));
      w(86)[nc - 1] = id;
      double* a = d(85) + (nc - 1) * 5;
      int64_t st = 0;
      SARQ_CHONS(id, a[0], a[1], a[2], a[3], a[4], st);
    }
  }

  // Needs at least ten tokens with ":" tenth, for example "REACTION R1 1 0 0 1 0 1 0 : A B > C".
  // Ten tokens alone give a reaction with no components.
  void reaction(const std::vector<std::string>& tok) {
    // REACTION name w2 w3 w5 w7 w8 w10 w24 : reactants > products
    static constexpr int kWords[7] = {2, 3, 5, 7, 8, 10, 24};
    int64_t& nr = *w(23);
    if (tok.size() < 10 || tok[9] != ":") return fail("Invalid REACTION statement");
    if (nr >= kMaxReactions) return fail("More than 899 reactions");
    if (tok[1].size() > 12) return fail("Reaction name longer than 12 characters");
    int64_t values[7];
    for (int k = 0; k < 7; ++k)
      if (!integer(tok[2 + k], values[k])) return fail("Invalid REACTION statement");
    std::vector<int64_t> reactants, products;
    bool after = false;
    // Tokens before ">" are reactants and those after it products; any further ">" is skipped.
    for (size_t i = 10; i < tok.size(); ++i) {
      if (tok[i] == ">") {
        after = true;
        continue;
      }
      const int64_t k = component(tok[i]);
      if (k == 0) return fail("Reaction component \"" + tok[i] + "\" is not in the list");
      (after ? products : reactants).push_back(k);
    }
    // Fields 28 and 29 hold positions counted from 1. Entry r holds the next free position, so
    // reaction r's reactants run from roff[r-1] to roff[r]-1.
    int64_t* roff = w(28);
    int64_t* poff = w(29);
    // A first reaction with two reactants gets roff[0] = 1 and roff[1] = 3, so the second
    // reaction's reactants start at 3.
    const int64_t r0 = nr == 0 ? 1 : roff[nr], p0 = nr == 0 ? 1 : poff[nr];
    // This is checked before nr grows, so a reaction that does not fit leaves every field
    // unchanged.
    if (r0 - 1 + static_cast<int64_t>(reactants.size()) > kReactantRoom ||
        p0 - 1 + static_cast<int64_t>(products.size()) > kProductRoom)
      return fail("Too many reaction components");
    ++nr;
    t::put_element(c(106), nr, 12, tok[1]);
    int64_t* rec = w(27) + (nr - 1) * kRxnWords;
    // Words the statement does not set read 0.
    std::fill(rec, rec + kRxnWords, 0);
    for (int k = 0; k < 7; ++k) rec[kWords[k] - 1] = values[k];
    roff[nr - 1] = r0;
    poff[nr - 1] = p0;
    for (size_t j = 0; j < reactants.size(); ++j)
      w(30)[r0 - 1 + static_cast<int64_t>(j)] = reactants[j];
    for (size_t j = 0; j < products.size(); ++j)
      w(31)[p0 - 1 + static_cast<int64_t>(j)] = products[j];
    roff[nr] = r0 + static_cast<int64_t>(reactants.size());
    poff[nr] = p0 + static_cast<int64_t>(products.size());
  }

  // Compares names without regard to case against the 12-character names and returns the first
  // match, or 0 when there is none.
  int64_t reaction_number(const std::string& name) {
    for (int64_t r = 1; r <= *w(23); ++r)
      if (t::iequals(t::view(t::element(c(106), r, 12), 12), name)) return r;
    return 0;
  }

  // "VARSTOICH name groups" appends the reaction's number to field 50 and its group count to field
  // 51; field 46 holds the count.
  void varstoich(const std::vector<std::string>& tok) {
    int64_t groups = 0;
    int64_t& ns = *w(46);
    if (tok.size() != 3 || !integer(tok[2], groups) || groups < 0)
      return fail("Invalid VARSTOICH statement");
    const int64_t r = reaction_number(tok[1]);
    if (r == 0) return fail("Unknown reaction \"" + tok[1] + "\"");
    if (ns >= kMaxVs) return fail("More than 200 variable-stoichiometry reactions");
    ++ns;
    w(50)[ns - 1] = r;
    w(51)[ns - 1] = groups;
  }

  // Appends each token as a width-character element of field n. It stops at the first name over
  // room or over width, and names already put from the same statement stay.
  void names(const std::vector<std::string>& tok, int n, int64_t& count, int64_t room,
             int64_t width) {
    for (size_t i = 1; i < tok.size(); ++i) {
      if (count >= room) return fail("Too many names");
      if (static_cast<int64_t>(tok[i].size()) > width)
        return fail("Name \"" + tok[i] + "\" too long");
      t::put_element(c(n), ++count, width, tok[i]);
    }
  }

  // "SEGMENTS n1 .. ns" sets the segment count in field 98 and copies each interval count, from 0
  // to 8, into both fields 99 and 100.
  void segments(const std::vector<std::string>& tok) {
    const int64_t s = static_cast<int64_t>(tok.size()) - 1;
    if (s < 1 || s > kMaxSegments) return fail("Between 1 and 24 segments are allowed");
    int64_t n[kMaxSegments];
    for (int64_t i = 0; i < s; ++i)
      if (!integer(tok[static_cast<size_t>(i + 1)], n[i]) || n[i] < 0 || n[i] > kMaxIntervals)
        return fail("A segment has 0 to 8 intervals");
    *w(98) = s;
    for (int64_t i = 0; i < s; ++i) w(99)[i] = w(100)[i] = n[i];
  }

  // Dispatches on the keyword in upper case. MODEL, HEAT MODE, CATALYST, BASIS and PARTICLES set
  // words 5, 4, 14, 26 and 30 of field 7.
  void statement(const std::vector<std::string>& tok) {
    const std::string key = t::upper(tok[0]);
    if (key == "TITLE") return;  // handled with the raw line
    if (key == "MODEL") return one_value(tok, 1, w(7)[4]);
    // Any other HEAT line falls through to the unknown-statement error.
    if (key == "HEAT" && tok.size() == 3 && t::upper(tok[1]) == "MODE")
      return one_value(tok, 2, w(7)[3]);
    if (key == "CATALYST") return one_value(tok, 1, w(7)[13]);
    if (key == "BASIS") return one_value(tok, 1, w(7)[25]);
    if (key == "PARTICLES") return one_value(tok, 1, w(7)[29]);
    // The five values go to words 1, 9, 10, 13 and 14 of field 8.
    if (key == "KINETICS") {
      static constexpr int kWords[5] = {1, 9, 10, 13, 14};
      int64_t v[5];
      if (tok.size() != 6) return fail("Invalid KINETICS statement");
      for (int k = 0; k < 5; ++k)
        if (!integer(tok[static_cast<size_t>(k + 1)], v[k]))
          return fail("Invalid KINETICS statement");
      for (int k = 0; k < 5; ++k) w(8)[kWords[k] - 1] = v[k];
      return;
    }
    if (key == "OPTION") return record_word(tok, w(11), 100);
    if (key == "DEBUG") return one_value(tok, 1, *w(21));
    if (key == "COMPONENTS") return components(tok);
    if (key == "REACTION") return reaction(tok);
    if (key == "VARSTOICH") return varstoich(tok);
    if (key == "GROUP") {
      // Field 109 counts activity groups, and names of up to 20 characters go to field 111.
      int64_t& na = *w(109);
      if (tok.size() != 2 || tok[1].size() > 20) return fail("Invalid GROUP statement");
      if (na >= kMaxGroups) return fail("More than 100 activity groups");
      t::put_element(c(111), ++na, 20, tok[1]);
      return;
    }
    if (key == "USER") return record_word(tok, w(9), kUserWords);
    if (key == "USERVAR") return names(tok, 125, uvars, kUserNames, 18);
    if (key == "USERPORT") return names(tok, 126, uports, kUserNames, 18);
    if (key == "USEREQN") return names(tok, 127, ueqns, kUserNames, 18);
    if (key == "SEGMENTS") return segments(tok);
    // The error is counted and reading continues with the next line.
    fail("Unknown statement \"" + tok[0] + "\"");
  }

  // Numbers of stoichiometric-coefficient variables and equations of the
  // variable-stoichiometry reactions (kept in fields 47 and 48).
  void stoichiometry() {
    // Worked case with two reactants and one product: when word 2 is 601 and m is 2, vars grows by
    // 3 and eqns by 2; for other values vars grows by 3. When word 2 is 411, eqns grows by the
    // number of the five reactant element sums above 1e-10.
    int64_t vars = 0, eqns = 0;
    for (int64_t e = 1; e <= *w(46); ++e) {
      const int64_t r = w(50)[e - 1], m = w(51)[e - 1];
      const int64_t kind = w(27)[(r - 1) * kRxnWords + 1];
      const int64_t r0 = w(28)[r - 1], r1 = w(28)[r], p0 = w(29)[r - 1], p1 = w(29)[r];
      const int64_t nrc = r1 - r0, npc = p1 - p0;
      vars += (kind == 601 ? 0 : nrc) + npc + (kind == 601 ? m : 0);
      if (kind == 601) eqns += 1 + npc;
      if (kind == 411) {
        double sum[5] = {0, 0, 0, 0, 0};
        for (int64_t j = r0; j < r1; ++j)
          for (int el = 0; el < 5; ++el) sum[el] += d(85)[(w(30)[j - 1] - 1) * 5 + el];
        for (double s : sum) eqns += s > 1e-10 ? 1 : 0;
      }
    }
    *w(47) = vars;
    *w(48) = eqns;
  }

  // Numbers of user variables, port variables and equations over all sets
  // (kept in field 15 for the checker).
  void user_totals() {
    // Totals user variables, ports and equations from the same words count() in rxr_counts.cpp
    // reads: common words, each group's words, and each bound reaction's words, with groups capped
    // at 40.
    const int64_t* u = w(9);
    int64_t* total = w(15);
    total[0] = total[1] = total[2] = 0;
    // Without groups all three totals stay zero.
    if (u[0] == 0) return;
    const int64_t groups = std::clamp<int64_t>(u[0], 0, 40);
    static constexpr int kCommon[3] = {2, 5, 8}, kGroup[3] = {6, 7, 8}, kBound[3] = {3, 4, 5};
    for (int k = 0; k < 3; ++k) {
      total[k] = u[kCommon[k] - 1];
      for (int64_t g = 1; g <= groups; ++g) total[k] += u[10 * g + kGroup[k] - 1];
      for (int64_t r = 1; r <= *w(23); ++r) {
        const int64_t* rec = w(27) + (r - 1) * kRxnWords;
        if (rec[23] == 242 && rec[2] >= 1 && rec[2] <= groups)
          total[k] += u[10 * rec[2] + kBound[k] - 1];
      }
    }
  }
};

// Splits on whitespace and stops at the first token starting with '!', so "MODEL 5 !note" gives
// {"MODEL", "5"}.
std::vector<std::string> tokens(const std::string& line) {
  std::vector<std::string> out;
  std::istringstream in(line);
  std::string s;
  while (in >> s) {
    if (s[0] == '!') break;
    out.push_back(s);
  }
  return out;
}

}  // namespace

// Clears the lists, opens the file, then reads and dispatches line by line. After closing the file
// it derives the stoichiometry and user totals, which need every reaction read first.
KESTHOST_C void DMX_KINCFG(
#include "rxr_kincfg_params.inc"
) {
  Reader r;
#include "rxr_kincfg_gather.inc"
  // Field 137 is the unit error boxes are written to.
  r.unit_err = *f137;
  // The file name is the two text fields joined.
  r.file = t::str(f1, w1) + t::str(f2, w2);
  record("DMX_KINCFG", r.file);
  // The reader owns the lists and their counts, the user-model record
  // included; every other field keeps what it had unless a statement says
  // otherwise.
  std::fill(f9, f9 + kUserWords, 0);
  for (char* names : {f125, f126, f127}) std::fill(names, names + kUserNames * 18, ' ');
  *f23 = 0;
  *f46 = 0;
  *f109 = 0;
  *f98 = 0;
  f19[0] = 0;
  const int64_t unit = SARQ_INT("CFG", 3);
  int64_t status = 0;
  SARQ_OPEN(unit, f1, f2, "CFG", "STATUS=OLD,READONLY", status, w1, w2, 3, 19);
  // When the file cannot be opened, a one-line box is written and counted, and the cleared lists
  // stay empty.
  if (status != 0) {
    error_box(r.unit_err, *f138, {"  Opening \"" + r.file + "\" configuration file."});
    return;
  }
  int64_t end = 0, vf = 0, vl = 0, pf = 0, pl = 0, kf = 0, ke = 0, len = 0;
  char words[4];
  char line[81];
  for (;;) {
    SARQ_KEYWORD(unit, 0, words, end, line, vf, vl, pf, pl, kf, ke, len, r.line_no, *f138, 4, 80);
    // Reading ends once SARQ_KEYWORD sets the lowest bit of end.
    if ((end & 1) != 0) break;
    const std::string text = t::str(line, 80);
    const auto tok = tokens(text);
    if (tok.empty()) continue;
    // The title is the raw line after the keyword and its following blanks: "  TITLE  Pilot run"
    // gives "Pilot run", and a bare "TITLE" gives an empty title.
    if (t::upper(tok[0]) == "TITLE") {
      const size_t at =
          text.find_first_not_of(' ', text.find_first_of(' ', text.find_first_not_of(' ')));
      t::put(f3, w3,
             at == std::string::npos ? std::string_view() : std::string_view(text).substr(at));
      continue;
    }
    r.statement(tok);
    // Reading stops once more than 100 errors have been counted.
    if (*f138 > 100) break;
  }
  int64_t close_status = 0;
  SARQ_CLOSE(unit, "STATUS=KEEP", close_status, 11);
  r.stoichiometry();
  r.user_totals();
}

// Checks the read counts against the given caps, boxing and counting each count outside 0..cap on
// the units in fields 137 and 138.
KESTHOST_C void DMX_KINCHK(char* f2, const int64_t* caps1, const int64_t* caps2, const int64_t*,
                           const int64_t* caps4, const int64_t*, const int64_t*, const int64_t*,
                           const int64_t*, const int64_t*, const int64_t*, const int64_t*,
                           const int64_t*, const int64_t*, const int64_t*, const int64_t*,
                           const int64_t* caps16, const int64_t*, const int64_t*, char*, int64_t*,
                           int64_t*, int64_t* f9, int64_t*, int64_t* f15, int64_t* f19, int64_t*,
                           int64_t* f23, int64_t*, int64_t*, int64_t*, int64_t* f46, int64_t*,
                           int64_t*, int64_t*, int64_t* f137, int64_t* f138, int64_t f2_len,
                           int64_t) {
  const std::string name = t::str(f2, f2_len);
  record("DMX_KINCHK", name + " nc=" + std::to_string(f19[0]) + " nr=" + std::to_string(*f23));
  // The range is inclusive: with a cap of 899, 899 passes and 900 is reported.
  auto check = [&](int64_t value, int64_t cap, const char* what) {
    if (value >= 0 && value <= cap) return;
    error_box(*f137, *f138,
              {"  Checking \"" + name + "\" configuration.", "",
               "  " + std::string(what) + " " + std::to_string(value) + " outside 0.." +
                   std::to_string(cap)});
  };
  check(f19[0], *caps1, "Number of components");
  check(*f23, *caps2, "Number of reactions");
  check(*f46, *caps4, "Number of variable-stoichiometry reactions");
  check(f9[0], *caps16, "Number of user groups");
  // The user items of every set (counted by the reader into field 15),
  // against the 300 names of each list; no count may be negative.
  bool negative = false;
  // Any negative word in the user record is reported once, as -1 against 0..0, so that check
  // always fails.
  for (int64_t w = 1; w <= kUserWords; ++w) negative = negative || f9[w - 1] < 0;
  if (negative) check(-1, 0, "A user-model count is negative:");
  // Each total from user_totals is checked against the 300 names its list can hold.
  check(f15[0], kUserNames, "Number of user variables");
  check(f15[1], kUserNames, "Number of user port variables");
  check(f15[2], kUserNames, "Number of user equations");
}
