// The component splitter's structure: the feed (with an optional inlet
// mixer), heat streams, the outlets with their split fractions and
// fixed flows and fractions, each outlet's flash, the energy balances and the split
// summations. Positions come from the host's layout (CSPLT_IDX).
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "host/wikest.h"
#include "host/zelkutils.h"
#include "kesttext/fixed_text.h"
#include "models/common/builder.h"
#include "models/common/imix1.h"
#include "models/common/stream_vars.h"
#include "models/components/csplt.h"
#include "models/flash/flash.h"

namespace kest::csplt {
namespace {

using build::Builder;
using build::NzAttr;

// Width of one entry in the fixed-width name lists (component abbreviations, feed, outlet and heat
// names); kWide, 65, is the width of each variable and equation name slot passed to the shared
// builders and cleared in nuv_csplt_build.
constexpr int64_t kText = 32;
constexpr int64_t kWide = 65;
// The two leading flags of a non-zero: T is all bits set.
constexpr NzAttr TT{-1, -1, 1, 0};
// FT has the first flag clear and the second set; FF has both clear.
constexpr NzAttr FT{0, -1, 1, 0};
constexpr NzAttr FF{0, 0, 1, 0};

// Holds the caller's arrays for one build, with index helpers that take 1-based substream s, feed
// position j, outlet k and list position l. For nss = 2, n(1, 3) reads counts[3 * 3 + 0] =
// counts[9], and ids(2, 3) starts at lists + ncmax * 3 * 3 + ncmax. flow, mass and ss step over
// outlets by k - 1, because those arrays have no feed entry.
struct In {
  int64_t* thermo;
  const int64_t *phase, *free_water, *chem_flag, *chem_rec;
  char* comp_names;
  int64_t nout, nss, stream_class;
  const int64_t *counts, *lists, *dist_type, *ndist;
  const int64_t *has_flow_spec, *flow_basis, *has_mass_frac, *mass_frac, *has_ss_spec,
      *ss_spec;
  int64_t ncmax;
  const char *feed_name, *outlet_names, *heat_name;
  const int64_t* options;
  int64_t volume_unit;
  const int64_t *in_counts, *in_lists;
  double* init;
  int64_t err_unit;

  // Option words are numbered from 1, so opt(31) reads options[30].
  int64_t opt(int k) const { return options[k - 1]; }
  // Each stream has nss + 1 count entries; the last one, at index nss, goes to nuv_flash_build as
  // cs[nss] with its list at ncmax * nss.
  int64_t per() const { return nss + 1; }
  const int64_t* counts_of(int64_t k) const { return counts + per() * k; }
  const int64_t* lists_of(int64_t k) const { return lists + ncmax * per() * k; }
  int64_t n(int64_t s, int64_t k) const { return counts_of(k)[s - 1]; }
  const int64_t* ids(int64_t s, int64_t k) const { return lists_of(k) + ncmax * (s - 1); }
  int64_t dist(int64_t j, int64_t s) const { return dist_type[(j - 1) + (s - 1) * ncmax]; }
  int64_t flow(int64_t j, int64_t s, int64_t k) const {
    return flow_basis[(j - 1) + (s - 1) * ncmax + ncmax * nss * (k - 1)];
  }
  int64_t mass(int64_t j, int64_t s, int64_t k) const {
    return mass_frac[(j - 1) + (s - 1) * ncmax + ncmax * nss * (k - 1)];
  }
  int64_t ss(int64_t s, int64_t k) const { return ss_spec[(s - 1) + nss * (k - 1)]; }
};

// Reads the host's position table. The code re-reads it after each idx, SARQ_CSPLTIDX1 or
// SARQ_CSPLTIDX2 call, so each value belongs to the stream indexed last. Entries needed later are
// copied (w52_, saved_temp_).
int64_t W(int w) { return CSPLT_IDX[w]; }

// The k-th name (from 1) of a kText-wide list, with its blanks trimmed.
std::string trimmed(const char* t, int64_t k) {
  return std::string(text::trim(text::view(t + (k - 1) * kText, kText)));
}

// Substream names and prefixes.
struct Sub {
  std::string name;
  bool mixed;
};
// The host's substream name is read into 16 characters. A name that is MIXED or blank marks the
// substream as mixed, and mixed substreams add nothing to the prefixes below.
Sub substream(int64_t strm_class, int64_t s) {
  char t[16];
  SARQ_INQ_SSNAME(strm_class, s, t, 16);
  Sub x{text::str(t, 16), false};
  x.mixed = x.name == "MIXED" || x.name.empty();
  return x;
}
// For outlet prefix "Strm 2" and substream CISOLID this gives "Strm 2 CISOLID_"; for a mixed
// substream it gives "Strm 2 ". eqn_prefix gives "Strm 2_CISOLID_" or "Strm 2 ".
std::string var_prefix(const std::string& p, const Sub& s) {
  return s.mixed ? p + " " : p + " " + s.name + "_";
}
std::string eqn_prefix(const std::string& p, const Sub& s) {
  return s.mixed ? p + " " : p + "_" + s.name + "_";
}

// Outlet components matched with the feed's, per outlet and substream: pairs
// (l, j) in the outlet's list order. The feed's positions are found through
// a table sorted by component number.
using Matches = std::vector<std::vector<std::vector<std::pair<int64_t, int64_t>>>>;

// Row k = 0 stays empty because the feed is never matched with itself. Outlet ids missing from the
// feed get no pair, since the reader has already reported them. For example, feed ids {7, 3, 5}
// sort to (3,2), (5,3), (7,1), so the outlet list {5, 7} gives the pairs (1,3), (2,1).
Matches match(const In& in) {
  Matches m(static_cast<std::size_t>(in.nout + 1),
            std::vector<std::vector<std::pair<int64_t, int64_t>>>(
                static_cast<std::size_t>(in.nss + 1)));
  for (int64_t s = 1; s <= in.nss; ++s) {
    std::vector<std::pair<int64_t, int64_t>> feed;
    for (int64_t j = 1; j <= in.n(s, 0); ++j) feed.emplace_back(in.ids(s, 0)[j - 1], j);
    std::sort(feed.begin(), feed.end());
    for (int64_t k = 1; k <= in.nout; ++k)
      for (int64_t l = 1; l <= in.n(s, k); ++l) {
        const int64_t id = in.ids(s, k)[l - 1];
        const auto it =
            std::lower_bound(feed.begin(), feed.end(), std::pair<int64_t, int64_t>{id, 0});
        if (it != feed.end() && it->first == id)
          m[static_cast<std::size_t>(k)][static_cast<std::size_t>(s)].emplace_back(l, it->second);
      }
  }
  return m;
}

// run names the feed, the heat streams and every outlet's variables first, then writes every
// outlet's equations and the block's equations. Filling last_, split_at_ and w52_ during the
// variable pass is what lets the split summations find each outlet's split variables. port_ counts
// up across feed, heat streams, outlets and flashes, so that order fixes every port code.
class Splitter {
 public:
  Splitter(const In& in, Builder& b, int64_t& iv, int64_t& neqn, int64_t& nnz, int64_t& errors)
      : in_(in), b_(b), iv_(iv), neqn_(neqn), nnz_(nnz), errors_(errors), m_(match(in)) {}

  void run();

 private:
  // The feed (k = 0) borrows outlet 1's per-outlet entries (o = 0). Stream k's thermodynamic
  // record starts kThermoWords * k words in.
  void idx(int64_t& count, int64_t k) {
    const int64_t o = k > 0 ? k - 1 : 0;
    SARQ_CSPLTIDX(count, k, in_.nss, in_.stream_class, in_.counts_of(k), in_.lists_of(k),
                  in_.in_counts, in_.in_lists, in_.ncmax, in_.thermo + kThermoWords * k,
                  in_.phase[o], in_.free_water[o], in_.chem_flag[o], in_.chem_rec[o],
                  in_.options, in_.volume_unit, in_.ndist[o], in_.has_flow_spec[o],
                  in_.has_mass_frac[o], in_.has_ss_spec[o],
                  in_.flow_basis + in_.ncmax * in_.nss * o, in_.mass_frac + in_.ncmax * in_.nss * o,
                  in_.ss_spec + in_.nss * o, in_.counts, in_.lists);
  }
  // Fills comp_names with the abbreviations of stream k's substream-s list; abbr_of reads them
  // back. Every later abbr call overwrites them.
  void abbr(int64_t s, int64_t k) {
    SARQ_COMPABBR(in_.n(s, k), in_.ids(s, k), in_.comp_names, errors_, kText);
  }
  // Flow and split variable names cut the abbreviation to 12 characters.
  std::string abbr_of(int64_t l, std::size_t width = kText) const {
    return text::str(in_.comp_names + (l - 1) * kText, static_cast<int64_t>(width));
  }
  const std::vector<std::pair<int64_t, int64_t>>& matched(int64_t k, int64_t s) const {
    return m_[static_cast<std::size_t>(k)][static_cast<std::size_t>(s)];
  }
  // Without configured names (option 31 not 1), outlets are numbered after the feed: outlet 1 is
  // "Strm 2".
  std::string outlet_prefix(int64_t k) const {
    return in_.opt(31) == 1 ? trimmed(in_.outlet_names, k) : "Strm " + std::to_string(k + 1);
  }
  // A port code past its class (outlets beyond -199, heat streams beyond
  // +/-299) would be read as another kind of port: the creation fails.
  void port_fault() {
    // The build carries on after this; only the error count records the fault.
    errors_ += 1;
    history("!! nuv_csplt_build:");
    history("   port code out of its class");
  }
  static void history(const std::string& t) {
    NUVHIS_WRITELN(t.data(), static_cast<int64_t>(t.size()));
  }

  void feed();
  void heat();
  void outlet_variables(int64_t k);
  void outlet_equations(int64_t k);
  void block_equations();

  const In& in_;
  Builder& b_;
  int64_t& iv_;
  int64_t& neqn_;
  int64_t& nnz_;
  int64_t& errors_;
  Matches m_;
  int64_t count_ = 0;
  int64_t port_ = 0;
  int64_t mixer_ = 0;
  // Highest outlet listing each feed component, per substream (index j).
  std::vector<std::vector<int64_t>> last_;
  // Split position of each outlet's distributed components: offset from its
  // word 52 by substream and feed position, -1 for none.
  std::vector<std::vector<std::vector<int64_t>>> split_at_;
  std::vector<int64_t> w52_;
  int64_t saved_temp_ = 0;
};

// count_ is restarted and the feed indexed before anything reads W. An inlet mixer is built first.
// A non-zero mixer_ means a mixer was added, which changes the feed's prefix to "Inlet" and its
// port code.
void Splitter::feed() {
  count_ = 0;
  idx(count_, 0);
  mixer_ = 0;
  port_ = 0;
  const build::Arrays& A = b_.arrays();
  const int64_t one = 1;
  nuv_imix1_build(mixer_, neqn_, nnz_, &CSPLT_IDX[1], in_.nss, in_.stream_class, one,
                  in_.in_counts, in_.in_lists, in_.ncmax, in_.thermo, in_.options,
                  in_.feed_name, in_.comp_names, port_, A.var_names, A.var_types, in_.init,
                  A.spec_letters, A.port_codes, A.eqn_names, A.nz_vars, A.nz_eqns, errors_,
                  kText, kText, kWide, 1, kWide);
  const std::string prefix =
      in_.opt(31) == 1 && mixer_ == 0 ? trimmed(in_.feed_name, 1) : std::string("Inlet");
  // iv_ is set one word before W(1); nuv_stream_vars advances it as it names the feed variables.
  iv_ = W(1) - 1;
  const int64_t zero = 0;
  nuv_stream_vars(in_.nss, one, in_.stream_class, prefix.data(), in_.counts, in_.lists,
                  in_.ncmax, zero, zero, iv_, A.var_names, A.var_types,
                  static_cast<int64_t>(prefix.size()), kWide);
  // The feed's TRUE variables exist only when options 22 and 24 pass SARQ_ISTRUE. They start at
  // W(7) and cover one substream.
  if (SARQ_ISTRUE(in_.opt(22), in_.opt(24)) != 0) {
    iv_ = W(7) - 1;
    const std::string t = prefix + " TRUE";
    nuv_stream_vars(one, one, in_.stream_class, t.data(), in_.counts, in_.lists, in_.ncmax,
                    zero, zero, iv_, A.var_names, A.var_types, static_cast<int64_t>(t.size()),
                    kWide);
  }
  ++port_;
  // With no mixer, port_ is 1 here and the feed's code is 101; with a mixer the bare counter is
  // used.
  const int64_t code = mixer_ > 0 ? port_ : port_ + 100;
  const auto mark = [&](int64_t first, int64_t length) {
    for (int64_t p = first; p < first + length; ++p) {
      b_.spec(p, 'N');
      b_.port(p, code);
    }
  };
  // The first substream's block of 5 + n words starts at W(7). Each later non-empty substream
  // takes the next 5 + n words counted from W(1) + n(1, 0) + 5, and empty substreams take none.
  mark(W(7), 5 + in_.n(1, 0));
  int64_t next = W(1) + in_.n(1, 0) + 5;
  for (int64_t s = 2; s <= in_.nss; ++s) {
    const int64_t n = in_.n(s, 0);
    if (n <= 0) continue;
    mark(next, 5 + n);
    next += 5 + n;
  }
}

// Option 11 gives the count of heat variables "Heat i" from W(19), and option 12 gives an extra
// heat variable at W(22). With option 30 not 1, only the Net Duty name is set here, and run names
// Heat Duty later.
void Splitter::heat() {
  const int64_t ow11 = in_.opt(11), ow12 = in_.opt(12);
  const int64_t heat_type = 13;
  if (in_.opt(30) == 1) {
    for (int64_t i = 1; i <= ow11; ++i)
      b_.name_variable(W(19) + i - 1, "Heat " + std::to_string(i), heat_type);
    b_.name_variable(W(20), "Heat Duty", heat_type);
    if (ow11 > 0 && ow12 > 0) b_.name_variable(W(21), "Net Duty", heat_type);
    if (ow12 > 0) {
      const std::string h = trimmed(in_.heat_name, 1);
      b_.name_variable(W(22), in_.opt(31) == 0 || h.size() <= 1 ? "Outlet Heat" : h + " Heat",
                       heat_type);
    }
    // Heat codes start above the counter and at least at 12. Example: port_ = 1 after the feed
    // gives P = 12 for the duty; with two heat streams the codes are 213 and 214 and port_ becomes
    // 14; the outlet heat then takes port_ 15 and code -215.
    const int64_t P = std::max<int64_t>(12, port_ + 1);
    port_ = P;
    b_.port(W(20), P);
    for (int64_t i = 1; i <= ow11; ++i) {
      if (P + 200 + i > 299) port_fault();
      b_.port(W(19) + i - 1, P + 200 + i);
    }
    port_ = P + std::max<int64_t>(ow11, 0);
    if (ow12 > 0) {
      ++port_;
      if (200 + port_ > 299) port_fault();
      b_.port(W(22), -(200 + port_));
    }
  } else if (ow11 > 0 && ow12 > 0) {
    b_.name_variable(W(21), "Net Duty", heat_type);
  }
}

// Keeps this outlet's W(52) because the split summations need it after other outlets are indexed.
void Splitter::outlet_variables(int64_t k) {
  const build::Arrays& A = b_.arrays();
  abbr(1, k);
  idx(count_, k);
  w52_[static_cast<std::size_t>(k)] = W(52);
  // Split-fraction letters: fixed except in the last outlet listing it.
  int64_t m = 0;
  auto& at = split_at_[static_cast<std::size_t>(k)];
  for (int64_t s = 1; s <= in_.nss; ++s)
    for (const auto& [l, j] : matched(k, s)) {
      // Only components listed by at least two outlets (dist above 1) get a split variable. Each
      // gets letter N except in the highest outlet that lists it, so exactly one split per
      // component keeps its preset letter. Example: a component in outlets 1 and 3 is N in outlet
      // 1 and left alone in outlet 3. m is the offset from W(52), stored in split_at_.
      if (in_.dist(j, s) <= 1) continue;
      if (last_[static_cast<std::size_t>(s)][static_cast<std::size_t>(j)] != k)
        b_.spec(W(52) + m, 'N');
      at[static_cast<std::size_t>(s)][static_cast<std::size_t>(j)] = m;
      ++m;
    }
  const std::string P = outlet_prefix(k);
  iv_ = W(23) - 1;
  const int64_t one = 1;
  nuv_stream_vars(in_.nss, one, in_.stream_class, P.data(), in_.counts_of(k), in_.lists_of(k),
                  in_.ncmax, one, in_.volume_unit, iv_, A.var_names, A.var_types,
                  static_cast<int64_t>(P.size()), kWide);
  // Outlet codes run -101, -102, and so on, in outlet order after the feed's and heat ports.
  ++port_;
  if (100 + port_ > 199) port_fault();
  const int64_t code = -(100 + port_);
  {
    // For each non-empty substream the code skips one word (two with a volume unit), then marks
    // the next n + 5 words with the outlet's code. Example: n = 3 and no volume unit leaves W(31)
    // unmarked and marks W(31) + 1 to W(31) + 8.
    int64_t p = W(31);
    for (int64_t s = 1; s <= in_.nss; ++s) {
      const int64_t n = in_.n(s, k);
      if (n == 0) continue;
      p += 1 + (in_.volume_unit > 0 ? 1 : 0);
      for (int64_t q = 0; q < n + 5; ++q) b_.port(p++, code);
    }
  }
  // TRUE variables for an outlet depend on its phase and chemistry flag, and start at W(31).
  if (SARQ_ISTRUE(in_.phase[k - 1], in_.chem_flag[k - 1]) != 0) {
    iv_ = W(31) - 1;
    const std::string t = P + " TRUE";
    nuv_stream_vars(in_.nss, one, in_.stream_class, t.data(), in_.counts_of(k),
                    in_.lists_of(k), in_.ncmax, one, in_.volume_unit, iv_, A.var_names,
                    A.var_types, static_cast<int64_t>(t.size()), kWide);
  }
  b_.name_variable(W(47), P + " Delta temp", 31);
  b_.spec(W(47), 'N');
  b_.name_variable(W(48), P + (in_.opt(31) == 1 ? " PDrop" : " Delta pres"),
                   build::kTypePressureDrop);
  b_.spec(W(48), 'N');

  // Fixed-flow, fixed-fraction and split variables, running on across the
  // substreams.
  const auto each = [&](int first_word, auto&& per_substream) {
    iv_ = W(first_word) - 1;
    for (int64_t s = 1; s <= in_.nss; ++s) {
      if (in_.n(s, k) == 0) continue;
      abbr(s, k);
      per_substream(s, var_prefix(P, substream(in_.stream_class, s)));
    }
  };
  if (in_.has_flow_spec[k - 1] > 0)
    each(51, [&](int64_t s, const std::string& q) {
      for (const auto& [l, j] : matched(k, s)) {
        // Basis 0 is a mole flow, 1 a mass flow and 2 a standard-volume flow. Any other value gets
        // no variable, and outlet_equations skips the same values, so the counts stay equal.
        const int64_t basis = in_.flow(j, s, k);
        if (basis == 0) b_.variable(q + "MOLE_" + abbr_of(l, 12), build::kTypeMoleFlow);
        if (basis == 1) b_.variable(q + "MASS_" + abbr_of(l, 12), build::kTypeMassFlow);
        if (basis == 2) b_.variable(q + "STDVOL_" + abbr_of(l, 12), build::kTypeVolumeFlow);
      }
    });
  if (in_.has_mass_frac[k - 1] > 0)
    each(50, [&](int64_t s, const std::string& q) {
      for (const auto& [l, j] : matched(k, s))
        if (in_.mass(j, s, k) == 1)
          b_.variable(q + abbr_of(l) + " Mass Frac", build::kTypeMoleFraction);
    });
  if (in_.has_ss_spec[k - 1] > 0)
    each(49, [&](int64_t s, const std::string& q) {
      // A substream spec of 3 adds a split-fraction variable and 2 adds a standard-volume
      // variable; other values add nothing.
      if (in_.ss(s, k) == 3) b_.variable(q + "Split Frac", build::kTypeDimensionless);
      if (in_.ss(s, k) == 2) b_.variable(q + "STDVOL", build::kTypeVolumeFlow);
    });
  // Walks the same pairs in the same order as the letter loop above, so the offsets kept in
  // split_at_ point at these variables.
  each(52, [&](int64_t s, const std::string& q) {
    for (const auto& [l, j] : matched(k, s))
      if (in_.dist(j, s) > 1) b_.variable(q + "SPLIT_" + abbr_of(l, 12), build::kTypeDimensionless);
  });
}

void Splitter::outlet_equations(int64_t k) {
  const build::Arrays& A = b_.arrays();
  const std::string P = outlet_prefix(k);
  const int64_t ph = in_.phase[k - 1];
  // The labels default to Vap, Liq, Wat. Phase 3 makes them Vap, Liq1, Liq2 and phase -2 makes
  // them Liq1, Liq2, Wat. Without configured names outlet 1 gives "Vap 2", otherwise "<prefix>
  // Vap".
  std::string texts[3] = {"Vap", "Liq", "Wat"};
  if (ph == 3) texts[1] = "Liq1", texts[2] = "Liq2";
  if (ph == -2) texts[0] = "Liq1", texts[1] = "Liq2";
  for (auto& t : texts) t = in_.opt(31) == 0 ? t + " " + std::to_string(k + 1) : P + " " + t;
  const std::string stream_prefix = P + " ";

  // The outlet is indexed again because outlet_variables indexed later outlets after it.
  idx(count_, k);
  // The counters run on across substreams, as the variables do: c counts split offsets, f fixed
  // flows, g mass fractions and h substream specs.
  int64_t c = 0, f = 0, g = 0, h = 0;
  bool first = true;
  std::string Q;
  for (int64_t s = 1; s <= in_.nss; ++s) {
    const int64_t n = in_.n(s, k);
    if (n == 0) continue;
    const Sub sub = substream(in_.stream_class, s);
    Q = eqn_prefix(P, sub);
    // Mixed substreams use the outlet's phase; the others use -4. SARQ_ISFLASH on this code
    // decides whether a flash is built.
    const int64_t code = sub.mixed ? ph : -4;
    abbr(s, k);
    SARQ_CSPLTIDX1(s, in_.nss, in_.stream_class, in_.counts, in_.lists, in_.ncmax);
    SARQ_CSPLTIDX2(s, in_.nss, in_.stream_class, in_.counts_of(k), in_.lists_of(k), in_.ncmax,
                   in_.options, in_.volume_unit);
    const bool flash =
        SARQ_ISFLASH(code, in_.free_water[k - 1], in_.chem_flag[k - 1]) != 0;
    const auto& mt = matched(k, s);

    int64_t e = b_.equation(Q + "MASS_RATE");
    b_.nz(FT, e, W(39));
    b_.nz(FF, e, W(41));
    for (int64_t i = 0; i < n; ++i) b_.nz(FF, e, W(46) + i);
    if (in_.volume_unit > 0) {
      e = b_.equation(Q + "VOLUME_RATE");
      b_.nz(FT, e, W(40));
      b_.nz(FF, e, W(41));
      b_.nz(FF, e, W(45));
    }
    // The component equations below start again from c0, so they share the split offsets of the
    // mole-rate equation.
    const int64_t c0 = c;
    e = b_.equation(Q + "MOLE_RATE");
    b_.nz(FF, e, W(13));
    b_.nz(FF, e, W(41));
    for (const auto& [l, j] : mt) {
      b_.nz(FF, e, W(18) + j - 1);
      if (in_.dist(j, s) > 1) b_.nz(FF, e, W(52) + c++);
    }
    e = b_.equation(Q + "TEMPERATURE");
    b_.nz(TT, e, W(42));
    // The first non-empty substream ties its temperature and pressure to W(14) or W(15) plus the
    // outlet's delta or drop; later substreams tie to W(26) or W(27).
    if (first) {
      b_.nz(TT, e, W(14));
      b_.nz(TT, e, W(47));
    } else {
      b_.nz(TT, e, W(26));
    }
    e = b_.equation(Q + "PRESSURE");
    b_.nz(TT, e, W(43));
    if (first) {
      b_.nz(TT, e, W(15));
      b_.nz(TT, e, W(48));
    } else {
      b_.nz(TT, e, W(27));
    }
    // With a flash, the enthalpy and volume equations are left empty here, and their numbers go to
    // nuv_flash_build. A code of -3 gets only the property's own nonzero.
    const auto property = [&](const char* name, int word) {
      const int64_t eq = b_.equation(Q + name);
      if (flash) return eq;
      if (code == -3) {
        b_.nz(FT, eq, W(word));
        return eq;
      }
      b_.nz(FF, eq, W(42));
      b_.nz(FF, eq, W(43));
      b_.nz(FT, eq, W(word));
      for (int64_t i = 0; i < n; ++i) b_.nz(FF, eq, W(46) + i);
      return eq;
    };
    const int64_t h_eqn = property("ENTHALPY", 44);
    const int64_t v_eqn = property("MOLAR_VOLUME", 45);
    int64_t cc = c0;
    // One balance per matched component. It includes the component's split variable when the
    // component is distributed, taken at the same offset as in the mole-rate equation.
    for (const auto& [l, j] : mt) {
      e = b_.equation(Q + abbr_of(l, 12));
      for (int64_t v : {W(13), W(18) + j - 1, W(41), W(46) + l - 1}) b_.nz(FF, e, v);
      if (in_.dist(j, s) > 1) b_.nz(FF, e, W(52) + cc++);
    }
    if (in_.has_flow_spec[k - 1] > 0)
      for (const auto& [l, j] : mt) {
        const int64_t basis = in_.flow(j, s, k);
        if (basis < 0 || basis > 2) continue;
        static const char* const kFlow[] = {"MOLE FLOW ", "MASS FLOW ", "STDVOL FLOW "};
        e = b_.equation(Q + kFlow[basis] + abbr_of(l, 12));
        for (int64_t v : {W(41), W(46) + l - 1, W(51) + f}) b_.nz(FF, e, v);
        ++f;
      }
    if (in_.has_mass_frac[k - 1] > 0)
      for (const auto& [l, j] : mt) {
        if (in_.mass(j, s, k) != 1) continue;
        e = b_.equation(Q + abbr_of(l) + "_MASS_FRAC");
        for (int64_t v : {W(39), W(41), W(50) + g, W(46) + l - 1}) b_.nz(FF, e, v);
        ++g;
      }
    if (in_.has_ss_spec[k - 1] > 0) {
      if (in_.ss(s, k) == 3) {
        e = b_.equation(Q + "SPLIT_FRAC");
        for (int64_t v : {W(49) + h, W(13), W(41)}) b_.nz(FF, e, v);
        ++h;
      } else if (in_.ss(s, k) == 2) {
        e = b_.equation(Q + "STDVOL_FLOW");
        b_.nz(FF, e, W(49) + h);
        b_.nz(FF, e, W(41));
        for (int64_t i = 0; i < n; ++i) b_.nz(FF, e, W(46) + i);
        ++h;
      }
    }
    // mixer_ is reused as the position counter for the flash variables, from W(53). Because the
    // flash also uses port numbers, port_ must stay below 100 or the outlet codes would leave
    // their class.
    if (flash) {
      mixer_ = W(53) - 1;
      const int64_t one = 1, zero = 0;
      const int64_t* cs = in_.counts_of(k);
      const int64_t* ls = in_.lists_of(k);
      nuv_flash_build(
          mixer_, neqn_, nnz_, in_.nss, in_.stream_class, cs, ls, in_.ncmax, cs[in_.nss],
          ls + in_.ncmax * in_.nss, in_.thermo + kThermoWords * k, ph, in_.free_water[k - 1],
          in_.chem_flag[k - 1], in_.chem_rec[k - 1], port_, one, in_.volume_unit, in_.options,
          zero, zero, zero, zero, zero, zero, zero, h_eqn, v_eqn, stream_prefix.data(),
          texts[1].data(), texts[0].data(), texts[2].data(), texts[1].data(), texts[0].data(),
          texts[2].data(), A.var_names, A.var_types, in_.init, A.spec_letters, A.port_codes,
          zero, A.eqn_names, A.nz_vars, A.nz_eqns, CSPLT_IDX[25], CSPLT_IDX[26], CSPLT_IDX[27],
          CSPLT_IDX[28], CSPLT_IDX[29], CSPLT_IDX[30], CSPLT_IDX[31], CSPLT_IDX[32],
          CSPLT_IDX[33], CSPLT_IDX[34], CSPLT_IDX[35], CSPLT_IDX[36], CSPLT_IDX[37],
          CSPLT_IDX[38], zero, CSPLT_IDX[33], CSPLT_IDX[36], CSPLT_IDX[37], CSPLT_IDX[38],
          static_cast<int64_t>(stream_prefix.size()), static_cast<int64_t>(texts[1].size()),
          static_cast<int64_t>(texts[0].size()), static_cast<int64_t>(texts[2].size()),
          static_cast<int64_t>(texts[1].size()), static_cast<int64_t>(texts[0].size()),
          static_cast<int64_t>(texts[2].size()), kWide, 1, kWide);
      if (port_ >= 100) port_fault();
    }
    // first clears only after a non-empty substream, because empty ones continue before this
    // point.
    first = false;
  }
  // With option 53, outlet 1's W(26) is saved. Each later outlet gets an equation tying its own
  // W(26) to that saved position, named with the prefix of its last non-empty substream.
  if (in_.opt(53) == 1) {
    if (k == 1) {
      saved_temp_ = W(26);
    } else {
      const int64_t e = b_.equation(Q + "EQL_TEMP");
      b_.nz(TT, e, saved_temp_);
      b_.nz(TT, e, W(26));
    }
  }
}

void Splitter::block_equations() {
  // With option 30 at 0 the duty is the word after count_, as left by the last idx call; otherwise
  // it is the Heat Duty at W(20).
  const int64_t duty = in_.opt(30) == 0 ? count_ + 1 : W(20);
  int64_t e = b_.equation("Overall energy balance");
  b_.nz(FT, e, duty);
  count_ = 0;
  // The feed is indexed again so that W(13) and W(16) refer to the feed's substreams.
  idx(count_, 0);
  for (int64_t s = 1; s <= in_.nss; ++s) {
    if (in_.n(s, 0) == 0) continue;
    SARQ_CSPLTIDX1(s, in_.nss, in_.stream_class, in_.counts, in_.lists, in_.ncmax);
    b_.nz(FF, e, W(13));
    b_.nz(FF, e, W(16));
  }
  for (int64_t k = 1; k <= in_.nout; ++k) {
    idx(count_, k);
    for (int64_t s = 1; s <= in_.nss; ++s) {
      if (in_.n(s, k) == 0) continue;
      SARQ_CSPLTIDX2(s, in_.nss, in_.stream_class, in_.counts_of(k), in_.lists_of(k),
                     in_.ncmax, in_.options, in_.volume_unit);
      b_.nz(FF, e, W(41));
      b_.nz(FF, e, W(44));
    }
  }
  const int64_t ow11 = in_.opt(11), ow12 = in_.opt(12);
  // The heat balance exists only with option 30 set and at least one heat variable; a Net Duty
  // equation also needs both kinds.
  if (in_.opt(30) == 1 && (ow11 > 0 || ow12 > 0)) {
    e = b_.equation("Heat stream balance");
    for (int64_t i = 1; i <= ow11; ++i) b_.nz(FT, e, W(19) + i - 1);
    b_.nz(FT, e, W(20));
    if (ow12 > 0) b_.nz(FT, e, W(22));
    if (ow11 > 0 && ow12 > 0) {
      e = b_.equation("Net Duty");
      b_.nz(TT, e, W(22));
      b_.nz(TT, e, W(21));
    }
  }
  // Split summations: each outlet's split of the component, at its place
  // among the outlet's own distributed components.
  for (int64_t s = 1; s <= in_.nss; ++s) {
    const Sub sub = substream(in_.stream_class, s);
    const std::string base = "SPLIT_SUMMATION_" + (sub.mixed ? std::string() : sub.name + "_");
    abbr(s, 0);
    for (int64_t j = 1; j <= in_.n(s, 0); ++j) {
      if (in_.dist(j, s) <= 1) continue;
      e = b_.equation(base + abbr_of(j));
      for (int64_t k = 1; k <= in_.nout; ++k) {
        // An outlet that does not list the component has -1 here and adds nothing. The position
        // uses that outlet's saved W(52), because W now holds the last outlet's.
        const int64_t at =
            split_at_[static_cast<std::size_t>(k)][static_cast<std::size_t>(s)]
                     [static_cast<std::size_t>(j)];
        if (at >= 0) b_.nz(TT, e, w52_[static_cast<std::size_t>(k)] + at);
      }
    }
  }
}

void Splitter::run() {
  // Last-outlet table and split places.
  last_.assign(static_cast<std::size_t>(in_.nss + 1), {});
  split_at_.assign(static_cast<std::size_t>(in_.nout + 1), {});
  w52_.assign(static_cast<std::size_t>(in_.nout + 1), 0);
  for (int64_t s = 1; s <= in_.nss; ++s)
    last_[static_cast<std::size_t>(s)].assign(static_cast<std::size_t>(in_.n(s, 0) + 1), 0);
  for (int64_t k = 1; k <= in_.nout; ++k) {
    auto& at = split_at_[static_cast<std::size_t>(k)];
    at.assign(static_cast<std::size_t>(in_.nss + 1), {});
    for (int64_t s = 1; s <= in_.nss; ++s) {
      at[static_cast<std::size_t>(s)].assign(static_cast<std::size_t>(in_.n(s, 0) + 1), -1);
      for (const auto& [l, j] : matched(k, s))
        last_[static_cast<std::size_t>(s)][static_cast<std::size_t>(j)] = k;
    }
  }

  feed();
  heat();
  for (int64_t k = 1; k <= in_.nout; ++k) outlet_variables(k);
  // Without option 30 the Heat Duty takes the last variable of the block, and iv_ is raised so the
  // count covers it.
  if (in_.opt(30) == 0) {
    // The last variable of the block, past every outlet.
    b_.name_variable(b_.limits().vars, "Heat Duty", 13);
    iv_ = std::max(iv_, b_.limits().vars);
  }

  // Equations start from the feed's index, as feed() did for the variables.
  count_ = 0;
  idx(count_, 0);
  for (int64_t k = 1; k <= in_.nout; ++k) outlet_equations(k);
  block_equations();
}

}  // namespace
}  // namespace kest::csplt

using namespace kest;

extern "C" void nuv_csplt_build(
    int64_t* thermo, const int64_t* phase, const int64_t* free_water, const int64_t* chem_flag,
    const int64_t* chem_rec, char* comp_names, const int64_t& nout, const int64_t& nss,
    const int64_t& stream_class, const int64_t* comp_counts, const int64_t* comp_lists,
    const int64_t* dist_type, const int64_t* ndist, const int64_t* has_flow_spec,
    const int64_t* flow_basis, const int64_t* has_mass_frac, const int64_t* mass_frac,
    const int64_t* has_ss_spec, const int64_t* ss_spec, const int64_t& ncmax, const int64_t&,
    const char* feed_name, const char* outlet_names, const char* heat_name,
    const int64_t* options, const int64_t&, const int64_t& volume_unit,
    const int64_t* in_counts, const int64_t* in_lists, const int64_t& nvar,
    const int64_t& neqn, const int64_t& nnz, double* init, double* lower, double* upper,
    double* aux, double* scales, int64_t* nz_vars, int64_t* nz_eqns, char* var_names,
    char* eqn_names, char* class_letters, char* spec_letters, int64_t* port_codes,
    char* spec_quals, int64_t* var_types, const int64_t&, const int64_t& err_unit,
    int64_t& errors, int64_t, int64_t, int64_t, int64_t, int64_t, int64_t, int64_t, int64_t,
    int64_t) {
  // nout is clamped to at least 0, and nss and ncmax to at least 1. The unnamed maxout, mass_unit
  // and std_unit arguments and the text lengths are not read.
  const csplt::In in{.thermo = thermo,
                     .phase = phase,
                     .free_water = free_water,
                     .chem_flag = chem_flag,
                     .chem_rec = chem_rec,
                     .comp_names = comp_names,
                     .nout = std::max<int64_t>(nout, 0),
                     .nss = std::max<int64_t>(nss, 1),
                     .stream_class = stream_class,
                     .counts = comp_counts,
                     .lists = comp_lists,
                     .dist_type = dist_type,
                     .ndist = ndist,
                     .has_flow_spec = has_flow_spec,
                     .flow_basis = flow_basis,
                     .has_mass_frac = has_mass_frac,
                     .mass_frac = mass_frac,
                     .has_ss_spec = has_ss_spec,
                     .ss_spec = ss_spec,
                     .ncmax = std::max<int64_t>(ncmax, 1),
                     .feed_name = feed_name,
                     .outlet_names = outlet_names,
                     .heat_name = heat_name,
                     .options = options,
                     .volume_unit = volume_unit,
                     .in_counts = in_counts,
                     .in_lists = in_lists,
                     .init = init,
                     .err_unit = err_unit};
  const build::Arrays arrays{init,      lower,         upper,        aux,        scales,
                             nz_vars,   nz_eqns,       var_names,    eqn_names,  class_letters,
                             spec_letters, port_codes, spec_quals,   var_types};
  const build::Limits lim{nvar, neqn, nnz};
  int64_t iv = 0, ne = 0, nz = 0;
  build::Builder b(arrays, lim, iv, ne, nz);
  // Every letter is preset to B and every variable name blanked before the splitter writes its
  // own.
  b.preset('B');
  for (int64_t v = 1; v <= nvar; ++v) text::put_element(var_names, v, 65, "");
  csplt::Splitter(in, b, iv, ne, nz, errors).run();
  build::CheckOptions co;
  co.unit = err_unit;
  co.debug_word = 62;
  co.compare_vars = false;
  // The counts reached are compared with nvar, neqn and nnz. Any mismatch adds to errors through
  // self_check, with debug word 62 and no variable comparison.
  build::self_check(b, {nvar, neqn, nnz}, co, errors);
}
