/*
 * Derives the names and attributes of a kinetic reactor's variables and equations from flat
 * configuration arrays held in Inputs. Bounded readers return 0 or an empty name for any word,
 * record or index outside its room, so the list builders can loop over raw counts without checks
 * of their own. The builders return Items or name strings in a fixed block order. A Namer then
 * writes them through the builder, numbering variables consecutively in call order. count_check
 * compares a count with an expected one, normalise rewrites name fields into upper-case underscore
 * form, and sparsity_output prints what the debug level selects.
 */
#include "models/reactor/rxr_names.h"

#include <algorithm>

#include "host/rxr_support.h"
#include "host/tavsolv.h"
#include "kesttext/error_box.h"
#include "kesttext/fixed_text.h"
#include "models/common/output.h"
#include "models/reactor/rxr_library.h"

namespace kest::rxr {

namespace {
// Rooms of the lists within the kinetics configuration.
constexpr int64_t kMaxComponents = 200, kMaxReactions = 900, kMaxGroups = 100;
constexpr int64_t kRxnWords = 24, kUserWords = 412, kUserNames = 300;
constexpr int64_t kReactantRoom = 3000, kProductRoom = 4000, kVsRoom = 200;
constexpr int64_t kMaxUserGroups = 40;
constexpr int64_t kName = 65;

// Word w counts from 1. A null record or a w outside 1..room reads as 0, so an absent record
// behaves as all zeros.
int64_t word_of(const int64_t* rec, int64_t room, int w) {
  return rec != nullptr && w >= 1 && w <= room ? rec[w - 1] : 0;
}

// The component numbers of reaction n's reactants (or products): entries
// offset(n)..offset(n+1)-1 of the flat list, within its room.
std::vector<int64_t> members(const int64_t* off, const int64_t* list, int64_t room, int64_t n,
                             int64_t nr) {
  std::vector<int64_t> out;
  // off[n] is read as the end bound, so n must stay below kMaxReactions as well as within 1..nr.
  if (off == nullptr || list == nullptr || n < 1 || n > nr || n >= kMaxReactions) return out;
  const int64_t first = off[n - 1], end = off[n];
  // The end is exclusive and a start below 1 is raised to 1. For example, with off = {1,3,6},
  // reaction 2 gets list entries 3, 4 and 5.
  for (int64_t e = std::max<int64_t>(first, 1); e < end && e <= room; ++e)
    out.push_back(list[e - 1]);
  return out;
}

// Elements (C, H, O, N, S) present among the given components: an element
// is present when its atom sum exceeds 1e-10.
std::vector<int> present(const Inputs& in, const std::vector<int64_t>& comps, size_t upto) {
  double sum[5] = {0, 0, 0, 0, 0};
  // Only the first upto components are summed, so callers can ask which elements a leading prefix
  // of reactants holds.
  for (size_t j = 0; j < upto && j < comps.size(); ++j) {
    const int64_t c = comps[j];
    if (in.atoms == nullptr || c < 1 || c > in.components()) continue;
    for (int e = 0; e < 5; ++e) sum[e] += in.atoms[(c - 1) * 5 + e];
  }
  std::vector<int> out;
  for (int e = 0; e < 5; ++e)
    if (sum[e] > 1e-10) out.push_back(e);
  return out;
}

std::string comp_or_blank(const Inputs& in, int64_t c) {
  return c >= 1 && c <= in.components() ? comp(in, c) : std::string();
}

// Entry e (from 1) of the variable-stoichiometry list: reaction number and
// product-group count.
struct VsEntry {
  int64_t n, groups, kind;
};
std::vector<VsEntry> vs_entries(const Inputs& in) {
  std::vector<VsEntry> out;
  // At most kVsRoom entries are read. The kind is word 2 of the entry's reaction, and it is 0 when
  // that reaction number is out of range.
  const int64_t ns = std::min(in.ns, kVsRoom);
  for (int64_t e = 1; e <= ns && in.vs_rxn != nullptr; ++e) {
    const int64_t n = in.vs_rxn[e - 1];
    const int64_t m = in.vs_groups != nullptr ? in.vs_groups[e - 1] : 0;
    out.push_back({n, m, in.rxn_word(n, 2)});
  }
  return out;
}

// Digit k as the reactor library writes it.
std::string digit(int64_t k) {
  char c = ' ';
  // If lib::itoa declines, 0..9 map to their digit and any other value maps to '*'.
  if (!lib::itoa(k, c)) c = k >= 0 && k <= 9 ? static_cast<char>('0' + k) : '*';
  return std::string(1, c);
}

// A product-group number: decimal without leading blanks, "***" from 1000 on.
std::string group_number(int64_t k) { return k >= 1000 ? std::string("***") : std::to_string(k); }
}  // namespace

int64_t Inputs::ropt_word(int w) const { return word_of(ropt, 40, w); }
int64_t Inputs::kopt_word(int w) const { return word_of(kopt, 16, w); }
int64_t Inputs::user_word(int w) const { return word_of(user, kUserWords, w); }
// Records are 24 words per reaction, stored one after another, so word w of reaction r sits at
// (r-1)*24 + w-1.
int64_t Inputs::rxn_word(int64_t r, int w) const {
  if (rxn == nullptr || r < 1 || r > reactions() || w < 1 || w > kRxnWords) return 0;
  return rxn[(r - 1) * kRxnWords + (w - 1)];
}
// Counts are clamped to 0..room, so a negative count gives empty loops and an oversized count
// stops at the room.
int64_t Inputs::components() const { return std::clamp<int64_t>(nc, 0, kMaxComponents); }
int64_t Inputs::reactions() const { return std::clamp<int64_t>(nr, 0, kMaxReactions); }
int64_t Inputs::groups() const { return std::clamp<int64_t>(na, 0, kMaxGroups); }

std::string comp(const Inputs& in, int64_t k) {
  if (in.comp_names == nullptr || k < 1 || k > in.components()) return {};
  // The length comes from comp_len, clamped to 0..32. Without comp_len, every name is empty.
  const int64_t n = in.comp_len != nullptr ? std::clamp<int64_t>(in.comp_len[k - 1], 0, 32) : 0;
  return std::string(in.comp_names + (k - 1) * 32, static_cast<size_t>(n));
}

std::string rxn(const Inputs& in, int64_t r) {
  if (in.rxn_names == nullptr || r < 1 || r > in.reactions()) return {};
  const char* f = in.rxn_names + (r - 1) * 12;
  return std::string(f, static_cast<size_t>(SARQ_STRLEN(f, 12)));
}

std::string group(const Inputs& in, int64_t g) {
  if (in.group_names == nullptr || g < 1 || g > in.groups()) return {};
  const char* f = in.group_names + (g - 1) * 20;
  return std::string(f, static_cast<size_t>(SARQ_STRLEN(f, 20)));
}

std::string user_name(const char* list, int64_t k) {
  // An out-of-range index yields 18 blanks, so callers always get the full fixed width.
  if (list == nullptr || k < 1 || k > kUserNames) return std::string(18, ' ');
  return std::string(list + (k - 1) * 18, 18);
}

Basis basis(const Inputs& in) {
  // Any code other than 261..264 returns the default Basis with code 0.
  switch (in.ropt_word(26)) {
    case 261:
      return {261, "_MF", "Inlet mf ", "Outlet mf ", 0};
    case 262:
      return {262, "_MOLES", "Inlet moles ", "Outlet moles ", 11};
    case 263:
      return {263, "_WF", "Inlet wf ", "Outlet wf ", 0};
    case 264:
      return {264, "_CONC", "Inlet moles/l ", "Outlet moles/l ", 37};
    default:
      return {};
  }
}

// Blocks come in this order: global activity, one activity per group, rate constants, orders, then
// reverse items. Each block runs over all reactions before the next starts, so two reactions give
// KREF_a, KREF_b, EA_OVER_RT_a, EA_OVER_RT_b.
std::vector<Item> kinetic_parameters(const Inputs& in) {
  std::vector<Item> out;
  out.push_back({"GLOBAL_ACTIVITY", 44, 'N', 3});
  for (int64_t g = 1; g <= in.groups(); ++g) out.push_back({group(in, g) + "_ACT", 44, 'N', 3});
  const int64_t nr = in.reactions();
  // Word 13 = 132 selects the reference-temperature form; any other value selects the ln A form.
  if (in.kopt_word(13) == 132) {
    out.push_back({"REFERENCE_TEMP", 22, 'N', 4});
    for (int64_t r = 1; r <= nr; ++r) out.push_back({"KREF_" + rxn(in, r), 0, 'N', 4});
    for (int64_t r = 1; r <= nr; ++r) out.push_back({"EA_OVER_RT_" + rxn(in, r), 0, 'N', 5});
  } else {
    for (int64_t r = 1; r <= nr; ++r) out.push_back({"LN_A_" + rxn(in, r), 0, 'N', 4});
    for (int64_t r = 1; r <= nr; ++r) out.push_back({"EA_OVER_R_" + rxn(in, r), 0, 'N', 5});
  }
  for (int64_t r = 1; r <= nr; ++r)
    if (in.rxn_word(r, 7) == 2) out.push_back({"N_" + rxn(in, r), 0, 'N', 6});
  for (int64_t r = 1; r <= nr; ++r)
    if (in.rxn_word(r, 5) != 0) out.push_back({"KREV_FACT_" + rxn(in, r), 44, 'N', 7});
  // Each reaction with a nonzero word 5 gets four coefficients, numbered through digit(1..4).
  for (int64_t r = 1; r <= nr; ++r)
    if (in.rxn_word(r, 5) != 0)
      for (int64_t k = 1; k <= 4; ++k)
        out.push_back({"KREV_COEF_" + digit(k) + "_" + rxn(in, r), 0, 'N', 11});
  return out;
}

std::vector<Item> stoichiometry_variables(const Inputs& in) {
  std::vector<Item> out;
  const auto entries = vs_entries(in);
  for (const auto& e : entries) {  // reactant coefficients
    // Kind 601 reactions get no reactant-coefficient items, only product coefficients and product
    // groups.
    if (e.kind == 601) continue;
    const auto rc = members(in.roff, in.rlist, kReactantRoom, e.n, in.reactions());
    const auto pc = members(in.poff, in.plist, kProductRoom, e.n, in.reactions());
    const int64_t total = static_cast<int64_t>(rc.size() + pc.size());
    for (size_t j = 1; j <= rc.size(); ++j) {
      Item it{rxn(in, e.n) + "_" + comp_or_blank(in, rc[j - 1]) + "_RC", 0, 0, 12};
      // The element count covers only reactants 1..j. Example: 2 reactants and 3 products give
      // total 5. If reactant 1 holds C and H, then for j=1: 1 <= 5-2, so spec 'N'.
      const int64_t elements = static_cast<int64_t>(present(in, rc, j).size());
      if (static_cast<int64_t>(j) <= total - elements) it.spec = 'N';
      out.push_back(it);
    }
  }
  for (const auto& e : entries) {  // product coefficients
    const auto rc = members(in.roff, in.rlist, kReactantRoom, e.n, in.reactions());
    const auto pc = members(in.poff, in.plist, kProductRoom, e.n, in.reactions());
    const int64_t np = static_cast<int64_t>(pc.size());
    const int64_t a = static_cast<int64_t>(present(in, rc, rc.size()).size());
    // f is the product count minus the number of elements among all reactants. Example: 4 products
    // and 3 elements give f=1, so for kind 411 only product 1 gets 'N'.
    const int64_t f = np - a;
    for (int64_t j = 1; j <= np; ++j) {
      // Kind 601 uses the _CPC suffix and changes only the lower bound. Kinds other than 411 and
      // 601 get 'B' with port 12.
      Item it{rxn(in, e.n) + "_" + comp_or_blank(in, pc[j - 1]) + (e.kind == 601 ? "_CPC" : "_PC")};
      it.lower0 = true;
      if (e.kind == 411) {
        if (f < 0) {
          it.spec = 'B';
          it.port = 12;
        } else if (f > 0 && a > 0 && j <= f) {
          it.spec = 'N';
          it.port = 12;
        }
      } else if (e.kind != 601) {
        it.spec = 'B';
        it.port = 12;
      }
      out.push_back(it);
    }
  }
  for (const auto& e : entries) {  // product groups
    if (e.kind != 601) continue;
    for (int64_t k = 1; k <= e.groups; ++k) {
      Item it{rxn(in, e.n) + "_PGRP_" + group_number(k)};
      it.lower0 = true;
      // Every product group except the last gets 'N' with port 12; the last keeps the preset.
      if (k != e.groups) {
        it.spec = 'N';
        it.port = 12;
      }
      out.push_back(it);
    }
  }
  return out;
}

std::vector<std::string> stoichiometry_equations(const Inputs& in) {
  static constexpr const char* kElement[5] = {"C", "H", "O", "N", "S"};
  std::vector<std::string> out;
  for (const auto& e : vs_entries(in)) {
    // The prefix ends in "_ ", so the following word is separated by a blank.
    const std::string prefix = rxn(in, e.n) + "_ ";
    if (e.kind == 411) {
      const auto rc = members(in.roff, in.rlist, kReactantRoom, e.n, in.reactions());
      // There is one atom-balance equation per element present among the reactants, in C, H, O, N,
      // S order.
      for (int el : present(in, rc, rc.size()))
        out.push_back("ExtRxn " + prefix + kElement[el] + " Atom Bal");
    } else if (e.kind == 601) {
      out.push_back("ExtRxn " + prefix + "Pgrp Coeff Sum");
      for (int64_t c : members(in.poff, in.plist, kProductRoom, e.n, in.reactions()))
        out.push_back(prefix + comp_or_blank(in, c) + " prod coef");
    }
  }
  return out;
}

KineticItems kinetic_items(const Inputs& in) {
  KineticItems k;
  const int64_t nc = in.components(), nr = in.reactions();
  // Kinetics word 10 = 71 drops the concentration items. Word 14 = 265 names them P_ instead of
  // CONC_.
  if (in.kopt_word(10) != 71) {
    const std::string prefix = in.kopt_word(14) == 265 ? "P_" : "CONC_";
    for (int64_t c = 1; c <= nc; ++c) {
      k.conc_vars.push_back(prefix + comp(in, c));
      k.conc_eqns.push_back("Rate Conc " + comp(in, c));
    }
  }
  for (int64_t r = 1; r <= nr; ++r)
    if (in.rxn_word(r, 10) > 0) k.kfwd.push_back("KFWD_" + rxn(in, r));
  // KEQ needs kinetics word 1 = 1, and for each reaction both a nonzero word 5 and a positive word
  // 10.
  if (in.kopt_word(1) == 1)
    for (int64_t r = 1; r <= nr; ++r)
      if (in.rxn_word(r, 5) != 0 && in.rxn_word(r, 10) > 0) k.keq.push_back("KEQ_" + rxn(in, r));
  for (int64_t r = 1; r <= nr; ++r)
    if (in.rxn_word(r, 8) > 0) k.rate.push_back("RATE_" + rxn(in, r));
  if (in.kopt_word(9) > 0)
    for (int64_t c = 1; c <= nc; ++c) k.ngen.push_back("NGEN_" + comp(in, c));
  return k;
}

UserSets user_sets(const Inputs& in) {
  UserSets u;
  // Groups are capped at kMaxUserGroups. Group 40 reads words up to 408, within the 412-word
  // record.
  const int64_t groups = std::min(in.user_word(1), kMaxUserGroups);
  if (in.user_word(1) == 0) return u;
  struct Set {
    int64_t vars, ports, eqns;
    int64_t port_code;
  };
  std::vector<Set> sets;
  // The common set reads words 2, 5 and 8 with port code 8. Group k reads words 10k+6..10k+8 with
  // code 9, so group 1 reads 16..18.
  sets.push_back({in.user_word(2), in.user_word(5), in.user_word(8), 8});
  for (int64_t k = 1; k <= groups; ++k)
    sets.push_back({in.user_word(static_cast<int>(10 * k + 6)),
                    in.user_word(static_cast<int>(10 * k + 7)),
                    in.user_word(static_cast<int>(10 * k + 8)), 9});
  u.common_and_groups = sets.size();
  for (int64_t r = 1; r <= in.reactions(); ++r) {
    // Only reactions with word 24 = 242 get a set. Word 3 picks the group. An out-of-range group
    // still adds an empty set, so there is one set per such reaction.
    if (in.rxn_word(r, 24) != 242) continue;
    const int64_t k = in.rxn_word(r, 3);
    if (k < 1 || k > groups) {
      sets.push_back({0, 0, 0, 10});
      continue;
    }
    // Reaction-bound sets read words 10k+3..10k+5; group 2 reads 23..25.
    sets.push_back({in.user_word(static_cast<int>(10 * k + 3)),
                    in.user_word(static_cast<int>(10 * k + 4)),
                    in.user_word(static_cast<int>(10 * k + 5)), 10});
  }
  // Counts are read as given; a count past the list's room yields no more
  // than the room's names.
  auto bounded = [](int64_t n) { return std::clamp<int64_t>(n, 0, kUserNames); };
  // Both counters run across all sets, so each set takes the next names from the shared list,
  // stopping at kUserNames.
  int64_t next_var = 1, next_port = 1;
  for (const Set& s : sets) {
    std::vector<Item> vars, ports;
    for (int64_t j = 1; j <= bounded(s.vars) && next_var <= kUserNames; ++j, ++next_var) {
      Item it{user_name(in.uvar, next_var)};
      // Variables past the set's equation count get 'N'. For example, 5 variables and 3 equations
      // mark variables 4 and 5.
      if (j > s.eqns) it.spec = 'N';
      vars.push_back(it);
    }
    for (int64_t j = 1; j <= bounded(s.ports) && next_port <= kUserNames; ++j, ++next_port)
      ports.push_back({user_name(in.uport, next_port), 0, 'N', s.port_code});
    u.vars.push_back(std::move(vars));
    u.ports.push_back(std::move(ports));
  }
  // Equations: common and group sets from the list's start; the
  // reaction-bound sets after the first (word 8 + word 10) names.
  int64_t next_eq = 1;
  for (size_t i = 0; i < u.common_and_groups; ++i)
    for (int64_t j = 1; j <= bounded(sets[i].eqns) && next_eq <= kUserNames; ++j, ++next_eq)
      u.eqns.push_back(user_name(in.ueq, next_eq));
  // The reaction-bound equations resume after the first word 8 + word 10 names; with 3 and 4, they
  // start at name 8.
  next_eq = in.user_word(8) + in.user_word(10) + 1;
  for (size_t i = u.common_and_groups; i < sets.size(); ++i)
    for (int64_t j = 1; j <= bounded(sets[i].eqns) && next_eq <= kUserNames; ++j, ++next_eq)
      u.eqns.push_back(user_name(in.ueq, next_eq));
  return u;
}

// b_ is declared after a_, lim_ and the counters, so everything it is built from is initialised
// first. Negative sizes become 0.
Namer::Namer(const build::Arrays& arrays, int64_t nvar, int64_t neq, int64_t nnz)
    : a_(arrays),
      lim_{std::max<int64_t>(nvar, 0), std::max<int64_t>(neq, 0), std::max<int64_t>(nnz, 0)},
      b_(a_, lim_, nv_, ne_, nz_) {}

void Namer::preset() {
  build::preset(a_, lim_, 'B');
  // Every variable name field is then blanked after the builder presets.
  for (int64_t v = 1; v <= lim_.vars; ++v) text::put_element(a_.var_names, v, kName, "");
}

// A zero spec or port leaves the builder's preset in place. The lower bound is zeroed only for v
// within 1..lim_.vars.
void Namer::var_at(int64_t v, const Item& item) {
  b_.name_variable(v, item.name, item.type);
  if (item.spec != 0) b_.spec(v, item.spec);
  if (item.port != 0) b_.port(v, item.port);
  if (item.lower0 && v >= 1 && v <= lim_.vars) a_.lower[v - 1] = 0.0;
}

// Variables are numbered from the current count plus one. var_at alone does not advance the count,
// though var_count() exposes it for direct adjustment.
int64_t Namer::var(const Item& item) {
  var_at(++nv_, item);
  return nv_;
}

int64_t Namer::eq(std::string_view name) { return b_.equation(name); }
void Namer::eq_at(int64_t e, std::string_view name) { b_.name_equation(e, name); }

void count_check(int64_t unit, bool variables, int64_t expected, int64_t named) {
  if (expected == named) return;
  const std::vector<std::string> body = {
      std::string("  Number of total ") + (variables ? "variables" : "equations") +
          " during descriptor",
      "  generation does not equal calculated.",
      "  Should be = " + text::int_field(expected, 7) + " is = " + text::int_field(named, 7)};
  for (const auto& l : text::message_box_lines(text::BoxKind::Error, body, 6)) out::line(unit, l);
  SARQ_PAUSE();
}

namespace {
// Rewrites one 65-character name field in place.
void normalise_field(char* field, bool plain_strlen) {
  // The length is measured on the original text, before upper-casing and blanking.
  const int64_t n = plain_strlen ? SARQ_STRLEN(field, kName) : SARQ_STRLENB(field, kName);
  char up[kName];
  SARQ_UPPER(up, field, kName, kName);
  // The field is cleared only after it is copied to up, so the rewrite reads no overwritten
  // characters. w never passes i+1.
  std::fill(field, field + kName, ' ');
  if (n < 1) return;
  int64_t w = 0;
  // The first character is kept even if it is a separator. Later runs of separators collapse into
  // one '_'.
  field[w++] = up[0];
  auto separator = [](char c) { return c == ' ' || c == ',' || c == '(' || c == ')' || c == '\0'; };
  for (int64_t i = 1; i < n; ++i) {
    const char c = up[i];
    if (!separator(c))
      field[w++] = c;
    else if (field[w - 1] != '_')
      field[w++] = '_';
  }
  const char last = up[n - 1];
  // A trailing separator (when n>1) or '_' is blanked. Example: "ab (c)" becomes "AB_C_" and then
  // "AB_C".
  if ((n > 1 && separator(last)) || last == '_') field[w - 1] = ' ';
}
}  // namespace

std::string normalised(std::string_view name, bool plain_strlen) {
  char field[kName];
  text::put(field, kName, name);
  normalise_field(field, plain_strlen);
  // The whole 65-character field is returned, including trailing blanks.
  return std::string(field, kName);
}

void normalise(char* names, int64_t nvar, bool plain_strlen) {
  for (int64_t v = 1; v <= nvar; ++v) normalise_field(text::element(names, v, kName), plain_strlen);
}

void sparsity_output(const Inputs& in, const Namer& n) {
  // Option word 1 = 2 or a debug level below 20 suppresses everything.
  if (in.options != nullptr && in.options[0] == 2) return;
  const int64_t level = in.debug;
  if (level < 20) return;
  // This line prints for any level from 20 up, even one that selects no output below.
  out::line(in.err_unit, " Preparing the sparsity profile report ...");
  const auto& a = n.arrays();
  int64_t nvar = n.nvar(), neq = n.neq(), count = n.nnz();
  auto profile = [&] {
    SARQ_SPRPROF(in.nz_eqns, in.nz_vars, a.var_names, a.eqn_names, in.err_unit, kName, kName);
  };
  auto report = [&](bool full) {
    const int64_t flag = full ? 1 : 0;
    SARQ_SPRRPT(in.err_unit, nvar, neq, count, in.nz_eqns, in.nz_vars, flag, a.var_names,
                a.eqn_names, kName, kName);
  };
  // Only 20, 25, 30, 75 and 100 produce output. 75 and 100 combine the profile with the short and
  // the full report respectively.
  switch (level) {
    case 20:
      profile();
      break;
    case 25:
      report(false);
      break;
    case 30:
      report(true);
      break;
    case 75:
      profile();
      report(false);
      break;
    case 100:
      profile();
      report(true);
      break;
    default:
      break;
  }
}

}  // namespace kest::rxr
