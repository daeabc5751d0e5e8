// The extent-of-reaction configuration file on the common reading frame: the
// stream components, flow units, outlet flash options, heat-balance sign and
// the reaction mechanism, whose lines are explicit equations or combustion
// reactions built from the fuel's atom counts.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "host/tavsolv.h"
#include "host/wikest.h"
#include "host/wikest_xnt.h"
#include "kesttext/fixed_text.h"
#include "models/common/cfg_frame.h"
#include "models/common/flow_factors.h"
#include "models/reactor/xnt.h"

namespace kest::xnt {
namespace {

using cfg::Reader;
// Width of the fixed name buffer that `load` fills from a token before passing it to
// SARQ_COMPLOAD.
constexpr int64_t kName = cfg::kNameWidth;
// Each parsed token takes this many characters in `texts`, so token j starts at offset (j - 1) *
// 32; the arrays the caller allocates for `texts` must use the same width.
constexpr int64_t kTokenWidth = 32;

// The caller's storage for one reader call.
struct Items {
  // Reaction count, raised by one for each reaction line in both passes, so the sizing pass ends
  // with the number of reactions the filling pass must hold.
  int64_t& nrc;
  // counts[0] is the number of stream components; `n()` reads it.
  int64_t* counts;
  int64_t ncomp;  // capacity of the component lists
  // Number of reactions the per-reaction arrays hold: set to 1 for the sizing pass and to the
  // counted `nrc` when that pass ends.
  int64_t& allocated;
  // In the sizing pass this grows to the most tokens on a line and then becomes the largest of
  // tokens, reactant and product totals; in the filling pass it bounds every entry and usage
  // array.
  int64_t& capacity;
  // Stream component positions, searched together with `counts` to turn a loaded component into
  // its stream position.
  int64_t* lists;
  char* names;
  int64_t& sign;
  int64_t& phase;
  int64_t& free_water;
  int64_t& thermo_check;
  int64_t& extended;
  int64_t& mass_unit;
  int64_t& volume_unit;
  double& mass_factor;
  double& volume_factor;
  double& heat_factor;
  int64_t* thermo;
  // Reaction-to-entry pointers: the entries of reaction rx are the 1-based indices rptr[rx-1] up
  // to rptr[rx]-1 into rpos/rcoef, and likewise pptr into ppos/pcoef.
  int64_t *rptr, *pptr, *rpos, *ppos;
  double *rcoef, *pcoef;
  // Key reactant stream position per reaction, below 1 until a line names one.
  int64_t* keys;
  double* key_coef;
  // Per stream position lists of (reaction, entry) pairs, laid out by `usage_lists` in the same
  // pointer form as `rptr`.
  int64_t *cons_ptr, *cons_rxn, *cons_entry, *prod_ptr, *prod_rxn, *prod_entry;
  // Per token the code of the delimiter that follows it, numbered 1 to 4 in the order of `kDelims`
  // and 0 when none follows.
  int64_t* codes;
  char* texts;
  // Working state of the call.
  int64_t limit = 0;        // the parser's token limit
  int64_t reactants = 0;    // reactant entries so far
  int64_t products = 0;     // product entries so far
  int64_t largest = 0;      // most tokens on one line
  int64_t stored_nrc = 0;   // reactions whose per-reaction items were stored

  // Number of stream components.
  int64_t n() const { return counts[0]; }
};

// The `Items` the reader was handed for this call.
Items& items(Reader& r) { return r.items<Items>(); }

// Numbers in messages are written in a six-character field.
std::string f6(int64_t v) { return text::int_field(v, 6); }

// Indices into the description's reference units; `kLbH` also supplies the default mass unit in
// `after_file`.
enum Ref : std::size_t { kLbH = 0, kCfm = 1 };

void on_mass_units(Reader& r) { r.unit(items(r).mass_unit, kLbH, "MASS FLOW UNITS", true); }
void on_volume_units(Reader& r) {
  r.unit(items(r).volume_unit, kCfm, "VOLUME FLOW UNITS", true);
}

// The phase call writes `phase` directly; a non-zero status leaves an error naming the line and
// its field.
void on_phase(Reader& r) {
  int64_t status = 0;
  const std::string v = r.upper_value();
  SARQ_GETPHASE(v.data(), items(r).phase, status, static_cast<int64_t>(v.size()));
  if (status != 0)
    r.error({"  Invalid OUTLET PHASE specification on line " + f6(r.line_no()), r.field(),
             "  Check the SARQ manual for valid options."});
}

// The current value is turned into a bool so the reader starts from it, and the answer is stored
// back as exactly 0 or 1.
void yes_no(Reader& r, int64_t& item, std::string_view what) {
  bool yes = item != 0;
  r.yes_no(yes, what);
  item = yes ? 1 : 0;
}
void on_free_water(Reader& r) { yes_no(r, items(r).free_water, "FREE WATER PHASE"); }
void on_extended(Reader& r) { yes_no(r, items(r).extended, "EXTENDED FLASH ALGORITHM"); }

// Only the keyword's leading characters are compared; LOSS sets the sign to -1 (also the preset),
// GAIN to +1, and any other word reports an error and leaves the sign unchanged.
void on_balance(Reader& r) {
  const std::string v = r.keyword_value(4);
  if (v == "LOSS")
    items(r).sign = -1;
  else if (v == "GAIN")
    items(r).sign = 1;
  else
    r.error({"  An incorrect option is specified \"" + std::string(text::trim(r.upper_value())) +
                 "\" ",
             "  Valid options are LOSS or GAIN."});
}

void on_components(Reader& r) {
  Items& c = items(r);
  // Names are read into at most `ncomp` slots.
  r.names(c.names, c.counts[0], c.ncomp);
  // The count is clamped to 0..ncomp so later indexing of `lists` and the usage pointers stays
  // inside the caller's arrays.
  c.counts[0] = std::clamp<int64_t>(c.counts[0], 0, c.ncomp);
  // Repeats are reported in the filling pass only, with no error before.
  r.components(c.names, c.counts[0], c.lists, 2, r.pass() == 2);
}

// ---- the reaction mechanism -----------------------------------------------------

void invalid_component(Reader& r, std::string_view name) {
  // Shown as a box: the failed load has already been added to the error count by its status.
  r.box({"  Invalid component name \"" + std::string(name) + "\" specified.",
         "  Check the SARQ property file for valid components ", "  and correct spellings."});
}

// Reported as an error, but `load` still returns true so the line goes on being read.
void not_in_stream(Reader& r, int64_t rxn, std::string_view name) {
  r.error({"  For  reaction " + f6(rxn) + " reaction ",
           "  component '" + std::string(name) + "' has been specified that",
           "  has not been specified as a stream component."});
}

// Loads a component and finds its stream position; false when reading must
// stop (more than the error limit). `position` is below 1 when it is not a
// stream component (boxed) or does not load (boxed and counted by status).
bool load(Reader& r, int64_t rxn, std::string_view name, int64_t& id, int64_t& position) {
  Items& c = items(r);
  int64_t status = 0;
  char buf[kName];
  // The token is copied into a fixed, padded buffer of the name width the call expects.
  text::put(buf, kName, name);
  id = 0;
  position = 0;
  SARQ_COMPLOAD(buf, id, status, kName);
  if (status != 0) {
    // Errors grow by the returned status; once they pass the limit the reader stops and false
    // makes every caller return at once.
    r.errors() += status;
    if (r.errors() > cfg::kErrorLimit) {
      r.stop();
      return false;
    }
    invalid_component(r, name);
    return true;
  }
  const int64_t one = 1;
  SARQ_RCTIDX(one, c.counts, c.lists, c.ncomp, id, position);
  // An unknown stream position is reported but returned; the entry made with it is later skipped
  // by `usage_lists`, which keeps only positions 1..n.
  if (position < 1) not_in_stream(r, rxn, name);
  return true;
}

// Appends an entry on one side; the filling pass stores it when it fits.
void entry(Items& c, bool reactant, int64_t position, double coefficient, bool fill) {
  int64_t& k = reactant ? c.reactants : c.products;
  ++k;
  if (!fill || k > c.capacity) return;
  (reactant ? c.rpos : c.ppos)[k - 1] = position;
  (reactant ? c.rcoef : c.pcoef)[k - 1] = coefficient;
}

// A combustion partner: the stream component with the species text, else the
// named component; its entry is made even when it is missing.
bool partner(Reader& r, int64_t rxn, const char* species, std::string_view name, bool reactant,
             double coefficient) {
  Items& c = items(r);
  int64_t position = 0;
  // The stream is searched by species text first; only when that fails is the component loaded by
  // name.
  SARQ_SPCIDX(c.counts[0], c.lists, species, position, static_cast<int64_t>(std::strlen(species)));
  if (position < 1) {
    int64_t id = 0;
    if (!load(r, rxn, name, id, position)) return false;
  }
  entry(c, reactant, position, coefficient, true);
  return true;
}

// The combustion reaction of the key reactant (the fuel).
bool combustion(Reader& r, int64_t rxn, int64_t key_id, int64_t key_position) {
  Items& c = items(r);
  double cc = 0, h = 0, o = 0, nn = 0, s = 0;
  int64_t status = 0;
  // Without a loaded key component all atom counts stay zero.
  if (key_id > 0) SARQ_CHONS(key_id, cc, h, o, nn, s, status);
  // The sizing pass only counts what the filling pass will add: the fuel and oxygen, plus one
  // product for each non-zero carbon, hydrogen and nitrogen count, so the sized arrays match.
  if (r.pass() == 1) {
    c.reactants += 2;
    c.products += (cc != 0) + (h != 0) + (nn != 0);
    return true;
  }
  // Without a key reactant there is no fuel: the key checks report it.
  if (key_position < 1) return true;
  entry(c, true, key_position, 1.0, true);
  // Oxygen demand is cc + h/4 - o/2; for cc=1, h=4, o=0 that is 2, giving products of 1 CO2 and 2
  // H2O, and nn=2 would add 1 N2.
  if (!partner(r, rxn, "O2", "Oxygen", true, cc + h / 4.0 - o / 2.0)) return false;
  if (cc > 0 && !partner(r, rxn, "CO2", "Carbon dioxide", false, cc)) return false;
  if (h > 0 && !partner(r, rxn, "H2O", "Water", false, h / 2.0)) return false;
  if (nn > 0 && !partner(r, rxn, "N2", "Nitrogen", false, nn / 2.0)) return false;
  return true;
}

// j is 1-based; the fixed-width slot is trimmed of padding.
std::string token(const Items& c, int64_t j) {
  return std::string(text::trim(text::view(c.texts + (j - 1) * kTokenWidth, kTokenWidth)));
}

// The end of a mechanism block: the checks of the block and of its ending line.
void end_of_block(Reader& r, int64_t start_line, const std::string& ending) {
  Items& c = items(r);
  // Checked in both passes.
  if (c.nrc == 0)
    r.error({"  The beginning of a reaction mechanism is indicated",
             "  on line" + f6(start_line) + " however, NO REACTION MECHANISM ", "  is found."});
  // Size overflows are reported only in the filling pass, because the sizing pass is still
  // measuring them.
  if (r.pass() != 2) return;
  const auto over = [&](const std::string& what, int64_t count, int64_t maximum,
                        const char* action) {
    r.error({what + f6(count), "  exceeds the maximum allowed:" + f6(maximum), action});
  };
  if (c.reactants > c.capacity)
    over("  The number of reactant coefficients:", c.reactants, c.capacity,
         "  Action: Resize MAX_RXN_COEF in SARQSIZ.");
  if (c.products > c.capacity)
    over("  The number of  product coefficients:", c.products, c.capacity,
         "  Action: Resize MAX_RXN_COEF in SARQSIZ.");
  if (c.nrc > c.allocated)
    over("  The number of reactions:", c.nrc, c.allocated,
         "  Action: Resize MAX_REACTIONS in SARQSIZ.");
  // The ending line must begin with a word starting REAC followed by one starting MECH, such as
  // "reaction   mechanism"; an empty ending from the end of file fails this test.
  const std::string up = text::upper(ending);
  const std::size_t gap = up.find(' ');
  const std::string w1 = up.substr(0, gap);
  const std::string w2 =
      gap == std::string::npos ? "" : std::string(text::trim(std::string_view(up).substr(gap)));
  if (w1.substr(0, 4) != "REAC" || w2.substr(0, 4) != "MECH")
    r.error({"  The end of the reaction mechanism can not be found.",
             "  The start and end of the reaction mechanism must be",
             "  indicated by the line REACTION MECHANISM."});
}

// One reaction line of `count` tokens (at most `stored` of them kept).
bool reaction_line(Reader& r, int64_t count, int64_t stored) {
  Items& c = items(r);
  const bool fill = r.pass() == 2;
  // The reaction number is taken before any check, so a faulty line still counts as a reaction and
  // later numbers stay in step.
  const int64_t rxn = ++c.nrc;
  int64_t colons = 0, arrows = 0;
  // Only the stored tokens are scanned.
  for (int64_t j = 1; j <= stored; ++j) {
    colons += c.codes[j - 1] == 1;
    arrows += c.codes[j - 1] == 4;
  }
  (void)count;
  const auto mechanism_box = [&](const char* what) {
    r.error({"  The mechanism for reaction number" + f6(rxn),
             "  is entered incorrectly.  The mechanism has too", std::string("  many ") + what + "."});
  };
  if (colons > 1) mechanism_box("\":\"s");
  if (arrows > 1) mechanism_box("\"=>\"s");
  // Per-reaction items exist only for the reactions the arrays hold.
  const bool keep = fill && rxn <= c.allocated;
  // In the sizing pass every key goes to keys[0], the one element that pass's arrays hold; in the
  // filling pass reactions past `allocated` keep no key.
  int64_t* key_slot = fill ? (keep ? &c.keys[rxn - 1] : nullptr) : &c.keys[0];
  bool product_side = false;
  // Coefficient waiting for the next component; it returns to 1 after each one.
  double pending = 1.0;
  int64_t key_id = 0, key_position = 0;
  for (int64_t j = 1; j <= stored; ++j) {
    const int64_t code = c.codes[j - 1];
    const std::string t = token(c, j);
    // A token followed by ":" is the key reactant and is valid only as the first token.
    if (code == 1) {
      if (j != 1) {
        r.error({"  The mechanism for reaction number" + f6(rxn),
                 "  is entered incorrectly.  A \":\" is out of place."});
        continue;
      }
      if (!load(r, rxn, t, key_id, key_position)) return false;
      if (key_slot) *key_slot = key_position;
    } else if (code == 3) {
      if (!fill) continue;
      const double v = SARQ_ATOD(t.data(), static_cast<int64_t>(t.size()));
      if (v <= 0.0)
        r.error({"  For  reaction " + f6(rxn) + "a positive stoichiometric",
                 "  reaction coefficient must be entered."});
      pending = v;
    } else if (code == 2 || code == 4 || (code == 0 && product_side)) {
      const bool reactant = !product_side;
      if (fill) {
        int64_t id = 0, position = 0;
        if (!load(r, rxn, t, id, position)) return false;
        entry(c, reactant, position, pending, true);
      } else {
        // The sizing pass counts the entry without loading the component.
        entry(c, reactant, 0, 1.0, false);
      }
      pending = 1.0;
      if (code == 4) product_side = true;
    } else if (code == 0) {
      // A token with no delimiter on the reactant side must be the combustion keyword, as in "FUEL
      // : COMBUSTION", which adds the whole combustion reaction of the key reactant.
      if (text::upper(t).substr(0, 4) == "COMB") {
        if (!combustion(r, rxn, key_id, key_position)) return false;
      } else {
        r.error({"  For  reaction " + f6(rxn) + " an incomplete reaction",
                 "  mechanism has been entered."});
      }
    }
  }
  // rptr[rxn] points one past this reaction's last entry; for example a first reaction with two
  // reactants gives rptr[0]=1 and rptr[1]=3.
  if (keep) {
    c.rptr[rxn] = c.reactants + 1;
    c.pptr[rxn] = c.products + 1;
    c.stored_nrc = rxn;
  }
  return true;
}

// Reads the following lines itself through the parser on the reader's unit, stopping at the
// closing line, at end of file or at the error limit.
void on_mechanism(Reader& r) {
  Items& c = items(r);
  const int64_t start_line = r.line_no();
  // Four delimiters in four-character slots with their real lengths; their order fixes codes 1 to
  // 4.
  static constexpr char kDelims[] = ":   +   *   =>  ";
  static constexpr int64_t kLengths[4] = {1, 1, 1, 2};
  const int64_t four = 4, unit = r.unit();
  while (true) {
    int64_t count = 0, status = 0;
    SARQ_PARSEEQ2(unit, r.line_counter(), four, kDelims, kLengths, c.codes, c.texts, count,
                  c.limit, status, 4, kTokenWidth);
    if (status < 0) {
      // The file ended inside the mechanism: the block ends there.
      end_of_block(r, start_line, "");
      r.stop();
      return;
    }
    // Kept in both passes; the sizing pass turns it into part of `capacity`.
    c.largest = std::max(c.largest, count);
    if (r.pass() == 1) {
      // The sizing pass reports more tokens than room by stopping with `capacity` at least the
      // line's count, which the caller compares with the room it gave.
      c.capacity = std::max(c.capacity, count);
      if (status > 0) {
        r.stop();
        return;
      }
    } else if (status > 0) {
      r.error({"  The number of  operands:" + f6(count),
               "  exceeds the maximum allowed:" + f6(c.capacity),
               "  Action: Resize MAX_RXN_COEF in SARQSIZ."});
    }
    // Tokens actually held, never more than the room given.
    const int64_t stored = std::min(count, c.limit);
    // A line whose first token has no delimiter ends the block and is checked as its closing line.
    if (stored >= 1 && c.codes[0] == 0) {
      end_of_block(r, start_line, token(c, 1));
      return;
    }
    // Lines without tokens are skipped.
    if (stored < 1) continue;
    if (!reaction_line(r, count, stored)) return;
    if (r.errors() > cfg::kErrorLimit) {
      r.stop();
      return;
    }
  }
}

// Resets every item before a pass reads the file, so both passes start from the same defaults:
// heat LOSS, extended flash on, units unset.
void presets(Reader& r) {
  Items& c = items(r);
  c.nrc = 0;
  c.sign = -1;
  c.phase = 0;
  c.free_water = 0;
  c.thermo_check = 0;
  c.extended = 1;
  c.mass_unit = 0;
  c.volume_unit = 0;
  std::fill_n(r.args().thermo_text, cfg::kLineWidth, ' ');
  // The first reaction's entries start at index 1.
  c.rptr[0] = 1;
  c.pptr[0] = 1;
  c.reactants = c.products = c.largest = c.stored_nrc = 0;
  if (r.pass() == 1) {
    // The sizing pass takes the caller's capacity as its token room, then measures from 1 with one
    // reaction.
    c.limit = std::max<int64_t>(c.capacity, 0);
    c.capacity = 1;
    c.allocated = 1;
  } else {
    // The filling pass keeps the sized capacity; coefficients default to 1 so components without
    // "*" get 1.
    c.limit = std::max<int64_t>(c.capacity, 0);
    std::fill_n(c.rcoef, c.capacity, 1.0);
    std::fill_n(c.pcoef, c.capacity, 1.0);
    // Key positions below 1 until a line names one.
    std::fill_n(c.keys, std::max<int64_t>(c.allocated, 0), 0);
  }
}

// The consumption and production lists, grouped by stream position.
void usage_lists(Items& c) {
  const int64_t n = c.n();
  // Only reactions whose pointers were stored are read.
  const int64_t nr = std::min(c.nrc, c.stored_nrc);
  std::vector<std::vector<std::pair<int64_t, int64_t>>> cons(static_cast<std::size_t>(n + 1)),
      prod(static_cast<std::size_t>(n + 1));
  for (int64_t rx = 1; rx <= nr; ++rx) {
    // Entries past capacity and positions outside 1..n are skipped.
    for (int64_t e = c.rptr[rx - 1]; e < c.rptr[rx] && e <= c.capacity; ++e)
      if (c.rpos[e - 1] >= 1 && c.rpos[e - 1] <= n)
        cons[static_cast<std::size_t>(c.rpos[e - 1])].emplace_back(rx, e);
    for (int64_t e = c.pptr[rx - 1]; e < c.pptr[rx] && e <= c.capacity; ++e)
      if (c.ppos[e - 1] >= 1 && c.ppos[e - 1] <= n)
        prod[static_cast<std::size_t>(c.ppos[e - 1])].emplace_back(rx, e);
  }
  int64_t nc = 0, np = 0;
  c.cons_ptr[0] = c.prod_ptr[0] = 1;
  for (int64_t i = 1; i <= n; ++i) {
    for (const auto& [rx, e] : prod[static_cast<std::size_t>(i)]) {
      ++np;
      // Pairs past capacity are counted into the pointers but not stored.
      if (np <= c.capacity) {
        c.prod_rxn[np - 1] = rx;
        c.prod_entry[np - 1] = e;
      }
    }
    for (const auto& [rx, e] : cons[static_cast<std::size_t>(i)]) {
      ++nc;
      if (nc <= c.capacity) {
        c.cons_rxn[nc - 1] = rx;
        c.cons_entry[nc - 1] = e;
      }
    }
    c.cons_ptr[i] = nc + 1;
    c.prod_ptr[i] = np + 1;
  }
}

// Runs after each pass; the sizing pass only publishes the reaction count and one capacity large
// enough for tokens, reactants and products.
void after_file(Reader& r) {
  Items& c = items(r);
  if (r.pass() == 1) {
    c.allocated = c.nrc;
    c.capacity = std::max({c.largest, c.reactants, c.products, int64_t{1}});
    return;
  }
  usage_lists(c);
  const int64_t nr = std::min(c.nrc, c.stored_nrc);
  const int64_t minus = -1, zero = 0, model_len = cfg::kModelWidth;
  SARQ_RXNCHECK(r.args().model, c.counts, c.lists, nr, c.rptr, c.rpos, c.rcoef, c.pptr, c.ppos,
                c.pcoef, minus, minus, zero, zero, r.args().std_unit, r.args().err_unit,
                r.errors(), model_len);
  // A missing key gives both messages, since no reactant can match it.
  for (int64_t rx = 1; rx <= nr; ++rx) {
    const int64_t key = c.keys[rx - 1];
    if (key < 1)
      r.error({"  A key reactant was not specified for reaction" + f6(rx),
               "  A key reactant must be specified for each reaction."});
    bool found = false;
    for (int64_t e = c.rptr[rx - 1]; e < c.rptr[rx] && e <= c.capacity; ++e)
      if (key >= 1 && c.rpos[e - 1] == key) {
        found = true;
        // A key appearing twice among the reactants keeps the later coefficient.
        c.key_coef[rx - 1] = c.rcoef[e - 1];  // the last one counts
      }
    if (!found)
      r.error({"  The key reactant specified for reaction" + f6(rx),
               "  is not a reactant for the specified reaction.",
               "  The key reactant must be a reactant for the", "  specified reaction."});
  }
  SARQ_THERMCHK(r.args().model, c.names, c.counts[0], c.lists, c.thermo, c.phase, c.free_water,
                r.thermo_words(), c.thermo_check, r.args().std_unit, r.args().err_unit,
                r.errors(), model_len, kName);
  // Without a mass unit line the LB/H reference unit is used; the volume unit may stay unset.
  if (c.mass_unit < 1) c.mass_unit = r.reference(kLbH).code;
  cfg::flow_factors(c.mass_unit, c.volume_unit, c.mass_factor, c.volume_factor, c.heat_factor,
                    r.args().std_unit, r.args().err_unit, r.errors());
}

using cfg::kBothPasses;
using cfg::kPass2;

// Each row matches up to three leading word prefixes; rows marked for pass 2 are read only while
// filling, while stream components and the mechanism are read in both passes because sizing
// depends on them.
constexpr cfg::Row kRows[] = {
    {{"MASS", "FLOW", "UNIT"}, 3, kPass2, on_mass_units},
    {{"VOLU", "FLOW", "UNIT"}, 3, kPass2, on_volume_units},
    {{"OUTL", "PHAS", ""}, 3, kPass2, on_phase},
    {{"FREE", "WATE", "PHAS"}, 3, kPass2, on_free_water},
    {{"EXTE", "FLAS", "ALGO"}, 3, kPass2, on_extended},
    {{"ENTH", "BALA", ""}, 3, kPass2, on_balance},
    {{"STRE", "COMP", ""}, 3, kBothPasses, on_components},
    {{"REAC", "MECH", ""}, 3, kBothPasses, on_mechanism},
};

}  // namespace
}  // namespace kest::xnt

using namespace kest;

// Called once per pass with the same storage: pass 1 sets `nrc`, `allocated` and `capacity`, and
// pass 2 fills arrays the caller sized from them.
extern "C" void nuv_xnt_read_cfg(
    const char* directory, const char* model, char* title, const int64_t& pass, int64_t& nrc,
    int64_t* counts, const int64_t& ncomp, const int64_t&, int64_t& allocated,
    int64_t& capacity, int64_t* lists, char* names, int64_t& sign, int64_t* thermo,
    int64_t& phase, int64_t& free_water, int64_t& thermo_check, int64_t& extended,
    int64_t& mass_unit, int64_t& volume_unit, double& mass_factor, double& volume_factor,
    double& heat_factor, char* thermo_text, char* general_text, int64_t* options,
    const int64_t&, int64_t* rptr, int64_t* pptr, int64_t* rpos, int64_t* ppos, double* rcoef,
    double* pcoef, int64_t* keys, double* key_coef, int64_t* cons_ptr, int64_t* cons_rxn,
    int64_t* cons_entry, int64_t* prod_ptr, int64_t* prod_rxn, int64_t* prod_entry,
    int64_t* codes, char* texts, const int64_t& std_unit, const int64_t& err_unit,
    int64_t& errors, int64_t directory_len, int64_t model_len, int64_t, int64_t, int64_t,
    int64_t, int64_t) {
  // Built once on the first call and shared by later calls.
  static const cfg::Description d = [] {
    cfg::Description x;
    x.family = "EXTENT OF REACTION";
    x.type_prefixes = {"XNT", "EXTE"};
    x.type_called_line = "  but an EXTENT OF REACTION model was called.";
    x.word_count = 4;
    x.two_pass = true;
    x.kestinit = cfg::KestInit::First;
    x.thermcfg = true;
    x.thermo_preset = xnt::kThermoWords;
    x.reference_units = {"LB/H", "CFM"};
    x.rows = xnt::kRows;
    x.presets = xnt::presets;
    x.after_file = xnt::after_file;
    return x;
  }();
  char dir[cfg::kDirWidth], name[cfg::kModelWidth];
  // Directory and model are copied into padded fixed buffers; negative lengths count as zero.
  text::put(dir, cfg::kDirWidth, text::view(directory, std::max<int64_t>(directory_len, 0)));
  text::put(name, cfg::kModelWidth, text::view(model, std::max<int64_t>(model_len, 0)));
  // A file without a stream component line leaves zero components.
  counts[0] = 0;
  // Handlers write through these references straight into the caller's storage.
  xnt::Items items{.nrc = nrc,
                   .counts = counts,
                   .ncomp = std::max<int64_t>(ncomp, 0),
                   .allocated = allocated,
                   .capacity = capacity,
                   .lists = lists,
                   .names = names,
                   .sign = sign,
                   .phase = phase,
                   .free_water = free_water,
                   .thermo_check = thermo_check,
                   .extended = extended,
                   .mass_unit = mass_unit,
                   .volume_unit = volume_unit,
                   .mass_factor = mass_factor,
                   .volume_factor = volume_factor,
                   .heat_factor = heat_factor,
                   .thermo = thermo,
                   .rptr = rptr,
                   .pptr = pptr,
                   .rpos = rpos,
                   .ppos = ppos,
                   .rcoef = rcoef,
                   .pcoef = pcoef,
                   .keys = keys,
                   .key_coef = key_coef,
                   .cons_ptr = cons_ptr,
                   .cons_rxn = cons_rxn,
                   .cons_entry = cons_entry,
                   .prod_ptr = prod_ptr,
                   .prod_rxn = prod_rxn,
                   .prod_entry = prod_entry,
                   .codes = codes,
                   .texts = texts};
  cfg::Args a;
  a.directory = dir;
  a.model = name;
  a.title = title;
  a.pass = pass;
  a.general_text = general_text;
  a.options = options;
  a.std_unit = std_unit;
  a.err_unit = err_unit;
  a.errors = &errors;
  a.thermo = thermo;
  a.thermo_text = thermo_text;
  a.thermo_text_len = cfg::kLineWidth;
  cfg::read(d, a, &items);
}
