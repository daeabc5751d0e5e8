// The column structure builder: set-up, then three passes over the
// configuration in one section order (feed list, reflux, vapour, liquid and
// water draws, pressures and their drops, coolers, heaters, pumparounds,
// efficiencies, stages):
//  - ports and default fixed-variable letters, by position;
//  - variable names and types, with each own-flash feed's variables from the
//    host and the host's variable count check;
//  - equation names, with each own-flash feed's equations from the host, and
//    the host's non-zero pattern.
// Every write goes through the builder layer, which stops at the sized
// arrays and counts what it skipped.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <utility>
#include <string>
#include <vector>

#include "host/tavsolv.h"
#include "host/wikest.h"
#include "kesttext/error_box.h"
#include "kesttext/fixed_text.h"
#include "models/column/col.h"
#include "models/column/dp_common.h"
#include "models/common/builder.h"
#include "models/common/flash_names.h"
#include "models/common/output.h"
#include "models/common/phase_range.h"

namespace kest::col {
namespace {

// Widths of the builder's tables as the feed flash routines read them.
constexpr int64_t kStreamWidth = 32, kWaterNameWidth = 8, kQuantityWidth = 40,
                  kUnitWidth = 16, kNameWidth = 65, kAnnotationWidth = 30;
// Eleven unit texts and ten quantity names make up the tables the host's flash routines read.
constexpr int kUnitEntries = 11, kQuantities = 10;

// Physical types beside the builder layer's.
constexpr int64_t kTypeDuty = 13, kTypeTempDiff = 31;

// Unit-text entry 11 keeps what it held when the third unit code is not
// above 0: it lives from call to call (blank at load).
char* unit11() {
  // Static, so the text lives across calls. setup copies it into unit entry 11 and writes it back
  // only when the third unit code is above 0.
  static char entry[kUnitWidth] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
                                   ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  return entry;
}

// One build's arguments. Logicals have been turned into bools by truth(), and n is the stage
// count. Feed, draw, water, pumparound and stripper tables are rows of fixed word counts, read
// through at().
struct Args {
  const char* name;
  int64_t name_len;
  char* abbr;
  int64_t nc;
  const int64_t* ids;
  const int64_t* thermo;
  const int64_t* options;
  int64_t phase, water, reversal, n;
  const int64_t* feed_heads;
  const int64_t* feeds;
  const int64_t* vap_header;
  const int64_t* vap_draws;
  int64_t vap_total;
  const int64_t* liq_header;
  const int64_t* liq_draws;
  int64_t liq_total;
  const int64_t* first_water;
  const int64_t* water_draws;
  int64_t water_count;
  const int64_t* heaters;
  int64_t heater_count;
  const int64_t* coolers;
  int64_t cooler_count;
  const int64_t* pressures;
  int64_t pressure_count;
  const int64_t* first_pa;
  const int64_t* pumparounds;
  int64_t* strippers;
  int64_t ss_count;
  const int64_t* murphree;
  int64_t murphree_count;
  const int64_t* vap_thermal;
  int64_t vap_thermal_count;
  const int64_t* liq_thermal;
  int64_t liq_thermal_count;
  int64_t feed_dp;
  bool alternative;
  int64_t mass_unit, vol_flag, second_unit, third_unit;
  bool norm_h;
  int64_t spec_mode;
  int64_t std_unit, err_unit;
};

// Word w of 1-based entry k. For example, width 15, k 2, w 1 gives index 15.
int64_t at(const int64_t* table, int64_t width, int64_t k, int64_t w) {
  return table[(k - 1) * width + (w - 1)];
}

// Entries of a linked list (the configuration check has made sure it ends).
std::vector<int64_t> walk(const int64_t* table, int64_t width, int64_t first, int64_t next) {
  std::vector<int64_t> out;
  // Follows the next word from entry to entry until an entry's first word is 0; that entry is not
  // included. Example: first 3, entry 3 has stage 4 and next 5, and entry 5 has word 1 equal to 0,
  // so the result is {3}.
  for (int64_t k = first; at(table, width, k, 1) != 0; k = at(table, width, k, next))
    out.push_back(k);
  return out;
}

// A number in a three-character field without its leading blanks (asterisks
// when it does not fit).
std::string num(int64_t v) { return std::string(text::trim(text::int_field(v, 3))); }

// A segment switched on: its first and last stage.
struct Segment {
  int64_t first, last;
};

// The segments switched on in a segment list, and the sign of the element
// that closed it.
std::vector<Segment> on_segments(const int64_t* list, int64_t n, bool& closing_on) {
  // list[0]'s sign tells whether stage 1 starts switched on. Each later element's absolute value
  // is the first stage of a new segment, and its sign tells whether that segment is on. The loop
  // stops only at +-(n + 1). Example: n 10 and list {+1, -4, +8, -11} give {1..3} and {8..10},
  // with closing_on false.
  std::vector<Segment> out;
  int64_t start = 1;
  bool on = list[0] > 0;
  for (int64_t k = 1;; ++k) {
    const int64_t e = list[k];
    if (on) out.push_back({start, std::abs(e) - 1});
    if (std::abs(e) == n + 1) {
      closing_on = e > 0;
      return out;
    }
    start = std::abs(e);
    on = e > 0;
  }
}

// The passes share state and must run in order: setup, ports_and_specs, variables, equations.
// ports_and_specs sets stage1_spec_ for variables. variables sets murphree_start_ for both stage
// walks. The port counter carries on from pass to pass and through the host's flash routine.
class ColumnBuild {
 public:
  ColumnBuild(const Args& a, build::Builder& b, int64_t& nvar, int64_t& neqn, int64_t& errors,
              char* annotations, std::function<void()> colspec)
      : a_(a),
        b_(b),
        counter_(nvar),
        eqn_counter_(neqn),
        errors_(errors),
        annotations_(annotations),
        colspec_(std::move(colspec)) {}

  void setup();
  void ports_and_specs();
  // Section sizes, set in setup and passed to the host's non-zero pattern routine after the
  // passes.
  int64_t s1() const { return s1_; }
  int64_t s2() const { return s2_; }
  int64_t s3() const { return s3_; }
  int64_t s4() const { return s4_; }
  int64_t s5() const { return s5_; }
  int64_t s6() const { return s6_; }
  void variables();
  void equations();

 private:
  // Names.
  int64_t stage_no(int64_t s) const { return a_.reversal == 1 ? a_.n - s + 1 : s; }
  // With reversal 1, stages are numbered from the other end. For example, n 20 and s 3 give "18".
  std::string stage(int64_t s) const { return num(stage_no(s)); }
  // The first 12 characters of component i's 32-character abbreviation.
  std::string abbr_var(int64_t i) const {
    return std::string(text::view(a_.abbr + (i - 1) * kAbbrWidth, 12));
  }
  std::string abbr_eqn(int64_t i) const {
    return text::fit(std::string(a_.abbr + (i - 1) * kAbbrWidth, 12), 12);
  }
  // Returns the index the builder gives the new variable, so callers can later letter it or give
  // it a port.
  int64_t var(const std::string& name, int64_t type) {
    return b_.variable(dp::variable_name(name), type);
  }
  void eqn(const std::string& name) { b_.equation(name); }
  // Phase -2 switches the phase labels from V and L to L2 and L1.
  bool ll() const { return a_.phase == -2; }

  // Five stream quantities and the component fractions under a base.
  void stream_vars(const std::string& base) {
    // Five quantities plus nc fractions, in the order that ports_and_specs counts as nc + 5.
    static constexpr const char* q[] = {"moles", "temp", "pres", "enth", "mvol"};
    static constexpr int64_t t[] = {build::kTypeMoleFlow, build::kTypeTemperature,
                                    build::kTypePressure, build::kTypeMolarEnthalpy,
                                    build::kTypeMolarVolume};
    for (int k = 0; k < 5; ++k) var(base + " " + q[k], t[k]);
    for (int64_t i = 1; i <= a_.nc; ++i) var(base + " " + abbr_var(i), build::kTypeMoleFraction);
  }
  // Callers pass 4 to leave out the molar volume equation.
  void stream_eqns(const std::string& base, int quantities) {
    static constexpr const char* q[] = {"moles", "temperature", "pressure", "molar enthalpy",
                                        "molar volume"};
    for (int k = 0; k < quantities; ++k) eqn(base + " " + q[k]);
    for (int64_t i = 1; i <= a_.nc; ++i) eqn(base + " " + abbr_eqn(i));
  }

  // Labels of a feed-list entry, a draw and a flash.
  std::string feed_base(int64_t k) const;
  // Pumparound flashes are labelled with two spaces after "PA".
  std::string flash_base(int64_t t, int64_t n) const {
    if (t == 2) return "PA  " + stage(n);
    return std::string(t == 0 ? "TFd" : "Fd") + " " + stage(n);
  }
  std::string draw_base(const int64_t* table, int64_t k, bool liquid) const;

  // Per-stage states, shared by the variable and the equation pass.
  struct StageState {
    // thermal is 1 in a vapour-efficiency segment, -1 in a liquid one and 0 otherwise. murphree is
    // 0 off, 1 on, and 2 when feed-distribution entries are due. iv, il and im start at 1 because
    // element 0 of each segment list is only the first segment's sign.
    int thermal = 0;
    int murphree = 0;
    std::size_t next_feed = 0, next_water = 0;
    int64_t iv = 1, il = 1, im = 1;
  };
  StageState first_state() const;
  // Feed distribution due at stage s (consumes the stage-order feed).
  void stage_feed(StageState& st, int64_t s) const;
  void next_stage(StageState& st, int64_t s) const;
  bool water_on(const StageState& st, int64_t s) const {
    // Only the next water draw in list order is compared, so a stage matches only when the draws
    // come in stage order.
    return st.next_water < water_.size() && at(a_.water_draws, kWaterWords, water_[st.next_water], 1) == s;
  }

  void warning(int64_t budget) const;
  // The next port number; past 99 a number would leave its band of port
  // codes, which is an error (reported once).
  int64_t take_port() { return check_port(++port_); }
  // The out-of-range number is still returned and used, and only the first one is reported.
  int64_t check_port(int64_t k) {
    if ((k < 1 || k > 99) && !port_reported_) {
      out::history("nuv_col_build", "Port code out of range");
      ++errors_;
      port_reported_ = true;
    }
    return k;
  }
  void feed_flash_names(int64_t k, std::string& fbase, std::array<char, 3 * kStreamWidth>& flw,
                        std::array<char, kWaterNameWidth>& w) const;

  // strippers is reached through a_ although a_ is const, because the pointer itself is not const.
  // The passes write port numbers into it.
  const Args& a_;
  build::Builder& b_;
  int64_t& counter_;      // the builder's variable counter
  int64_t& eqn_counter_;  // and its equation counter
  int64_t& errors_;
  char* annotations_;
  std::function<void()> colspec_;  // the host's choice of fixed variables (mode 2)
  // The variable index that ports_and_specs lettered for stage 1. The variables pass falls back to
  // it when there are no stages.
  int64_t stage1_spec_ = 0;
  bool port_reported_ = false;

  // Entry numbers in list order, filled by setup. by_stage_ is the feed list in stage order and is
  // consumed by stage_feed.
  std::vector<int64_t> feeds_, by_stage_, vap_, liq_, water_, pas_;
  int64_t s1_ = 0, s2_ = 0, s3_ = 0, s4_ = 0, s5_ = 0, s6_ = 0;
  int64_t port_ = 0;
  // Passed to the host's flash routines as fixed-width tables.
  char units_[kUnitEntries * kUnitWidth] = {};
  char short_q_[kQuantities * kQuantityWidth] = {};
  char long_q_[kQuantities * kQuantityWidth] = {};
  // Whether the Murphree state is on at stage 1. variables sets it just before its own stage walk,
  // and both stage walks read it through first_state.
  int murphree_start_ = 0;
};

std::string ColumnBuild::feed_base(int64_t k) const {
  // The type is word 2's absolute value. Return types 2 and 3 add the stage in word 15. For
  // example, type 2, word 1 of 5 and word 15 of 12 give "PARet 5_12".
  const int64_t t = std::abs(at(a_.feeds, kFeedWords, k, 2));
  const char* label = t == 1 ? "Feed" : t == 2 ? "PARet" : t == 3 ? "SSRet" : "TotFd";
  std::string base = std::string(label) + " " + stage(at(a_.feeds, kFeedWords, k, 1));
  if (t == 2 || t == 3) base += "_" + stage(at(a_.feeds, kFeedWords, k, 15));
  return base;
}

std::string ColumnBuild::draw_base(const int64_t* table, int64_t k, bool liquid) const {
  const int64_t t = std::abs(at(table, kDrawWords, k, 2));
  // Word 7 links a pumparound draw to its pumparound row and a stripper draw to its stripper row.
  // The second stage comes from word 4 of that row.
  const int64_t link = at(table, kDrawWords, k, 7);
  std::string label, second;
  if (t == 1) {
    label = liquid ? (ll() ? "L1drw" : "Ldrw") : (ll() ? "L2drw" : "Vdrw");
  } else if (t == 2) {
    label = liquid ? "LPADr" : "VPADr";
    second = "_" + stage(at(a_.pumparounds, kPaWords, link, 4));
  } else if (t == 3 && liquid) {
    label = "SSDrw";
    second = "_" + stage(at(a_.strippers, kStripperWords, link, 4));
  } else {
    label = liquid ? "TotLD" : "TotVD";
  }
  return label + " " + stage(at(table, kDrawWords, k, 1)) + second;
}

void ColumnBuild::setup() {
  const int64_t nc = a_.nc;
  const int64_t h = a_.norm_h ? 1 : 0, v = a_.vol_flag > 0 ? 1 : 0;
  // Example: nc 3 with feed_dp 1 gives s1 9. With norm_h and the volume flag also set, s2 is 3 + 9
  // + 1 + 1 = 14.
  s1_ = nc + 5 + (a_.feed_dp == 1 ? 1 : 0);
  s2_ = nc + 9 + h + v;
  s3_ = nc + 6 + h + v;
  s4_ = 4 * nc + 11;
  s5_ = nc + 3;
  s6_ = 5 * nc + 25;
  // The feed list follows word 6 from feed_heads[0]. The stage order follows word 7 from
  // feed_heads[1].
  feeds_ = walk(a_.feeds, kFeedWords, a_.feed_heads[0], 6);
  by_stage_ = walk(a_.feeds, kFeedWords, a_.feed_heads[1], 7);
  vap_ = walk(a_.vap_draws, kDrawWords, a_.vap_header[0], 4);
  liq_ = walk(a_.liq_draws, kDrawWords, a_.liq_header[0], 4);
  water_ = walk(a_.water_draws, kWaterWords, a_.first_water[0], 4);
  pas_ = walk(a_.pumparounds, kPaWords, a_.first_pa[0], 10);

  // Abbreviations must be filled before any name is built from them.
  SARQ_COMPABBR(a_.nc, a_.ids, a_.abbr, errors_, kAbbrWidth);

  static constexpr const char* shorts[] = {"moles", "temp", "pres", "enth", "mvol", " ",
                                           "volume", "mass"};
  static constexpr const char* longs[] = {"moles", "temperature", "pressure", "molar enthalpy",
                                          "molar volume", " ", "volume", "mass"};
  // Quantity entries 9 and 10 are blank.
  for (int k = 0; k < kQuantities; ++k) {
    text::put(short_q_ + k * kQuantityWidth, kQuantityWidth, k < 8 ? shorts[k] : "");
    text::put(long_q_ + k * kQuantityWidth, kQuantityWidth, k < 8 ? longs[k] : "");
  }
  // Unit texts: entries 1-10 blank, entry 11 as it was.
  for (int k = 0; k < 10; ++k) text::put(units_ + k * kUnitWidth, kUnitWidth, "");
  std::copy_n(unit11(), kUnitWidth, units_ + 10 * kUnitWidth);
  const struct {
    int entry;
    const char* unit;
  } defined[] = {{1, "LBMOL/H"}, {2, "F"},        {3, "PSIA"}, {4, "M BTU/LBMOL"},
                 {5, "FT3/LBMOL"}, {8, "MM BTU/H"}, {9, "LB/H"}};
  // Each listed unit is turned into the host's current text for that quantity. Entry 2 keeps its
  // first 12 characters, prefixed with "deg ".
  for (const auto& d : defined) {
    char work[kUnitWidth];
    text::put(work, kUnitWidth, d.unit);
    int64_t code = 0;
    char* entry = units_ + (d.entry - 1) * kUnitWidth;
    SARQ_EUCDEF(work, entry, code, errors_, kUnitWidth, kUnitWidth);
    if (d.entry == 2) {
      const std::string f(entry, 12);
      text::put(entry, kUnitWidth, "deg " + f);
    }
  }
  text::put(units_ + 5 * kUnitWidth, kUnitWidth, "mf");
  text::put(units_ + 6 * kUnitWidth, kUnitWidth, "fug");
  SARQ_EUCUNIT(a_.mass_unit, units_ + 8 * kUnitWidth, errors_, kUnitWidth);
  if (a_.second_unit > 0) SARQ_EUCUNIT(a_.second_unit, units_ + 9 * kUnitWidth, errors_, kUnitWidth);
  if (a_.third_unit > 0) {
    SARQ_EUCUNIT(a_.third_unit, units_ + 10 * kUnitWidth, errors_, kUnitWidth);
    // Written back to the static entry so that a later build with no third unit keeps this text.
    std::copy_n(units_ + 10 * kUnitWidth, kUnitWidth, unit11());
  }
  // The builder is preset with 'B' before any pass writes letters.
  b_.preset('B');
}


// ---- pass 2: ports and default fixed letters ---------------------------------------------

void ColumnBuild::ports_and_specs() {
  // cursor is the index of the last variable of the section before, in the same section order as
  // the variables pass. budget counts variables still to be fixed: word 5 of both draw headers
  // plus heaters and coolers, less 2. Each 'N' taken from it lowers it, and what is left is warned
  // about in mode 1.
  const int64_t nc = a_.nc;
  const int64_t vol = a_.vol_flag > 0 ? 1 : 0;
  int64_t budget = a_.vap_header[4] + a_.liq_header[4] + a_.heater_count + a_.cooler_count - 2;
  int64_t draws = a_.vap_header[4] + a_.liq_header[4];
  int64_t cursor = 0;
  // Each variable in [first, first + count) gets the port code; letter 0 means no letter.
  const auto mark = [&](int64_t first, int64_t count, int64_t code, char letter) {
    for (int64_t v = first; v < first + count; ++v) {
      b_.port(v, code);
      if (letter != 0) b_.spec(v, letter);
    }
  };

  // Feed list: each entry starts after the one before it.
  for (std::size_t i = 0; i < feeds_.size(); ++i) {
    const int64_t k = feeds_[i];
    if (i > 0) {
      const int64_t prev = feeds_[i - 1];
      // Entry i begins after the previous entry's first variable (word 4) plus its length (word
      // 5), less 1. For example, word 4 of 1 and word 5 of 9 put the cursor at 9.
      cursor = at(a_.feeds, kFeedWords, prev, 4) + at(a_.feeds, kFeedWords, prev, 5) - 1;
    }
    const int64_t t = std::abs(at(a_.feeds, kFeedWords, k, 2));
    // Type 0 entries take no port, and their variables keep no letters here.
    if (t == 0) continue;
    const int64_t port = take_port();
    mark(cursor + 1, nc + 5, build::material_inlet(port), t == 1 || t == 3 ? 'N' : 0);
    // The stripper named by word 9 records this inlet's port in its word 6.
    if (t == 3) a_.strippers[(at(a_.feeds, kFeedWords, k, 9) - 1) * kStripperWords + 5] = port;
  }
  if (!feeds_.empty()) {
    const int64_t last = feeds_.back();
    cursor = at(a_.feeds, kFeedWords, last, 4) + at(a_.feeds, kFeedWords, last, 5) - 1;
  }

  // Reflux: its outlet number is taken at the end of this pass.
  const bool reflux = a_.coolers[0] == 1;
  if (reflux) {
    // The reflux outlet is numbered as if taken after all draw and water-draw ports. take_port at
    // the end of the pass brings the counter up to it.
    const int64_t r = a_.vap_total + a_.liq_total + port_ + a_.water_count - a_.vap_header[3] -
                      a_.liq_header[3] + 1;
    mark(cursor + 2 + vol, nc + 5, build::material_outlet(check_port(r)), 0);
    b_.spec(cursor + 1 + vol + nc + 6, 'N');  // subcooling
    b_.spec(cursor + 1 + vol + nc + 7, 'N');  // external reflux ratio
    --budget;
    // The reflux section spans s2 variables.
    cursor += s2_;
  }

  // Draws: type 0 only takes its place.
  const auto draw = [&](const int64_t* table, int64_t k, bool liquid) {
    const int64_t t = std::abs(at(table, kDrawWords, k, 2));
    if (t != 0) {
      const int64_t port = take_port();
      const int64_t moles = cursor + 2 + vol;
      mark(moles, nc + 5, build::material_outlet(port), 0);
      // draws != 1 keeps the last remaining plain draw free. Plain vapour draws get no letter when
      // the alternative switch is on.
      if (t == 1 && draws != 1 && (liquid || !a_.alternative)) {
        b_.spec(moles, 'N');
        --budget;
        --draws;
      } else if (t == 3 && liquid) {
        b_.spec(moles, 'N');
        // The stripper named by the draw's word 7 records this outlet's port in its word 3.
        a_.strippers[(at(table, kDrawWords, k, 7) - 1) * kStripperWords + 2] = port;
      }
    }
    cursor += s3_;
  };
  for (int64_t k : vap_) draw(a_.vap_draws, k, false);
  for (int64_t k : liq_) draw(a_.liq_draws, k, true);

  // Water draws: the whole stream from the molar flow on.
  for (int64_t w = 0; w < a_.water_count; ++w) {
    const int64_t port = take_port();
    // From the moles on, the water-draw section is s3 - 1 - vol variables.
    mark(cursor + 2 + vol, s3_ - 1 - vol, build::material_outlet(port), 0);
    cursor += s3_;
  }

  // Pressures: the first one and every drop.
  const int64_t np = std::max<int64_t>(a_.pressure_count, 0);
  b_.spec(cursor + 1, 'N');
  for (int64_t d = 1; d < np; ++d) b_.spec(cursor + np + d, 'N');
  cursor += np + std::max<int64_t>(np - 1, 0);

  // No heater on the last stage: one feed more is free.
  if (a_.heater_count == 0 || a_.heaters[a_.heater_count - 1] != a_.n) {
    ++budget;
    int64_t entry = 1;
    if (a_.alternative) {
      entry = a_.feed_heads[0];
    } else {
      for (int64_t k : feeds_)
        if (std::abs(at(a_.feeds, kFeedWords, k, 2)) == 1) entry = k;
    }
    const int64_t first = at(a_.feeds, kFeedWords, entry, 4);
    if (first >= 1) b_.spec(first, 'B');
  }

  // Coolers (stage 1's duty is in the section, unlettered), heaters.
  for (int64_t c = 0; c < a_.cooler_count; ++c) {
    ++cursor;
    if (a_.coolers[c] == 1) continue;
    if (budget > 0) {
      b_.spec(cursor, 'N');
      --budget;
    }
  }
  for (int64_t h = 0; h < a_.heater_count; ++h) {
    ++cursor;
    if (budget > 0) {
      b_.spec(cursor, 'N');
      --budget;
    }
  }
  // Each pumparound has five variables; moles and duty come first and are fixed.
  for (std::size_t p = 0; p < pas_.size(); ++p) {
    b_.spec(cursor + 1, 'N');
    b_.spec(cursor + 2, 'N');
    cursor += 5;
  }
  cursor += std::max<int64_t>(a_.murphree_count, 0) + std::max<int64_t>(a_.vap_thermal_count, 0) +
            std::max<int64_t>(a_.liq_thermal_count, 0);

  // Stage 1's vapour flow (or, with a water draw, its vapour fraction).
  const bool water1 = at(a_.water_draws, kWaterWords, a_.first_water[0], 1) == 1;
  stage1_spec_ = !water1 ? cursor + 2
                 : (reflux && at(a_.vap_draws, kDrawWords, a_.vap_header[0], 1) != 1)
                     ? cursor + nc + 7
                     : cursor + nc + 8;
  b_.spec(stage1_spec_, 'N');

  // In mode 2 the host picks the fixed variables. In mode 1 a nonzero budget is only warned about.
  if (a_.spec_mode == 2) {
    colspec_();
  } else if (a_.spec_mode == 1 && budget != 0) {
    warning(budget);
  }
  if (reflux) take_port();
}

// The box lines go to the error unit, followed by one blank line.
void ColumnBuild::warning(int64_t budget) const {
  std::vector<std::string> lines = text::message_box_lines(
      text::BoxKind::Warning,
      {"  The model specifications were not correctly ",
       "  generated. " + text::int_field(budget, 3) + " more variables must be specified."},
      5, 20);
  lines.emplace_back();
  for (const std::string& l : lines) SARQ_WRITELN(a_.err_unit, l.data(), static_cast<int64_t>(l.size()));
}

// ---- pass 3: variables ------------------------------------------------------------------

ColumnBuild::StageState ColumnBuild::first_state() const {
  StageState st;
  // A liquid-efficiency segment starting at stage 1 takes precedence over a vapour one.
  st.thermal = a_.liq_thermal[0] >= 1 ? -1 : (a_.vap_thermal[0] > 0 ? 1 : 0);
  st.murphree = murphree_start_;
  return st;
}

void ColumnBuild::stage_feed(StageState& st, int64_t s) const {
  // Only the next feed in stage order is checked. A feed on stage s with word 3 equal to the phase
  // or to 1, away from the last stage and with Murphree on, makes feed-distribution entries due.
  if (st.next_feed >= by_stage_.size()) return;
  const int64_t k = by_stage_[st.next_feed];
  if (at(a_.feeds, kFeedWords, k, 1) != s) return;
  ++st.next_feed;
  const int64_t w3 = at(a_.feeds, kFeedWords, k, 3);
  if (s != a_.n && (w3 == a_.phase || w3 == 1) && st.murphree == 1) st.murphree = 2;
}

void ColumnBuild::next_stage(StageState& st, int64_t s) const {
  // Boundaries at stage s + 1 are looked for ahead. The liquid list is read after the vapour list,
  // so liquid on wins at a shared boundary. Liquid off ends only a liquid segment: max with 0
  // keeps a vapour state.
  if (std::abs(a_.vap_thermal[st.iv]) == s + 1) {
    st.thermal = a_.vap_thermal[st.iv] > 0 ? 1 : 0;
    ++st.iv;
  }
  if (std::abs(a_.liq_thermal[st.il]) == s + 1) {
    st.thermal = a_.liq_thermal[st.il] > 0 ? -1 : std::max(st.thermal, 0);
    ++st.il;
  }
  if (std::abs(a_.murphree[st.im]) == s + 1) {
    st.murphree = a_.murphree[st.im] > 0 ? 1 : 0;
    ++st.im;
  }
}

// The three stream names are 32-character slots of one array (F, L, V); the water name has 8
// characters.
void ColumnBuild::feed_flash_names(int64_t k, std::string& fbase,
                                   std::array<char, 3 * kStreamWidth>& flv,
                                   std::array<char, kWaterNameWidth>& w) const {
  const int64_t t = std::abs(at(a_.feeds, kFeedWords, k, 2));
  fbase = flash_base(t, at(a_.feeds, kFeedWords, k, 1));
  text::put(flv.data(), kStreamWidth, fbase + " F");
  text::put(flv.data() + kStreamWidth, kStreamWidth, fbase + " L");
  text::put(flv.data() + 2 * kStreamWidth, kStreamWidth, fbase + " V");
  text::put(w.data(), kWaterNameWidth, fbase + " W");
}

void ColumnBuild::variables() {
  const int64_t nc = a_.nc;
  const bool vol = a_.vol_flag > 0;
  int64_t& counter = counter_;

  for (int64_t k : feeds_) {
    const int64_t t = std::abs(at(a_.feeds, kFeedWords, k, 2));
    const std::string base = feed_base(k);
    stream_vars(base);
    if (a_.feed_dp == 1 && t != 2) var(base + " DP", build::kTypePressureDrop);
    // A feed whose word 3 equals the column phase is flashed by the column itself. The host adds
    // its variables.
    const bool own = at(a_.feeds, kFeedWords, k, 3) == a_.phase;
    std::string fbase;
    if (own) {
      std::array<char, 3 * kStreamWidth> flv{};
      std::array<char, kWaterNameWidth> w{};
      feed_flash_names(k, fbase, flv, w);
      if (t == 1) {
        var(fbase + " F temp", build::kTypeTemperature);
        var(fbase + " F mvol", build::kTypeMolarVolume);
      }
      int64_t w3 = at(a_.feeds, kFeedWords, k, 3), w11 = at(a_.feeds, kFeedWords, k, 11);
      int64_t opt7 = a_.options[6], limit = b_.limits().vars;
      const build::Arrays& arr = b_.arrays();
      int64_t nc_copy = nc;
      // The host writes its variables straight into the builder's arrays and advances the counter
      // and the port number through the pointers. limit is a copy, so the host cannot change the
      // builder's limit.
      nuv_flashvar(limit, &nc_copy, &w3, &w11, &opt7, &port_, &counter, a_.abbr, units_,
                   short_q_, flv.data(), flv.data() + kStreamWidth, flv.data() + 2 * kStreamWidth,
                   w.data(), arr.port_codes, arr.spec_letters, arr.var_names, annotations_,
                   &limit, kAbbrWidth, kUnitWidth, kQuantityWidth, kStreamWidth, kStreamWidth,
                   kStreamWidth, kWaterNameWidth, kNameWidth, kAnnotationWidth);
    }
    if (a_.norm_h) {
      if (own) {
        var(fbase + " F H Norm", build::kTypeMolarEnthalpy);
        var(fbase + " V H Norm", build::kTypeMolarEnthalpy);
        var(fbase + " L H Norm", build::kTypeMolarEnthalpy);
      } else {
        // A feed that is not an own flash has one normalised enthalpy.
        var(base + " H Norm", build::kTypeMolarEnthalpy);
      }
    }
  }

  const auto draw_vars = [&](const std::string& base) {
    var(base + " mass", build::kTypeMassFlow);
    if (vol) var(base + " volume", build::kTypeVolumeFlow);
    stream_vars(base);
  };
  // The reflux section, present when the first cooler is on stage 1, as in ports_and_specs.
  if (a_.coolers[0] == 1) {
    draw_vars("Refl");
    var("Refl Subcooling", kTypeTempDiff);
    var("Refl ratio external", build::kTypeDimensionless);
    var("Refl ratio internal", build::kTypeDimensionless);
    if (a_.norm_h) var("Refl H Norm", build::kTypeMolarEnthalpy);
  }
  const auto draw_section = [&](const std::string& base) {
    draw_vars(base);
    if (a_.norm_h) var(base + " H Norm", build::kTypeMolarEnthalpy);
  };
  for (int64_t k : vap_) draw_section(draw_base(a_.vap_draws, k, false));
  for (int64_t k : liq_) draw_section(draw_base(a_.liq_draws, k, true));
  for (int64_t k : water_) draw_section("Wdrw " + stage(at(a_.water_draws, kWaterWords, k, 1)));

  // Pressures: the first one is a port of its own.
  if (!ll()) b_.port(counter + 1, take_port());
  const int64_t np = std::max<int64_t>(a_.pressure_count, 0);
  for (int64_t p = 0; p < np; ++p) var("Tr " + stage(a_.pressures[p]) + " pres", build::kTypePressure);
  for (int64_t p = 1; p < np; ++p)
    var("Tr " + stage(a_.pressures[p - 1]) + "_" + stage(a_.pressures[p]) + " DP",
        build::kTypePressureDrop);
  for (int64_t c = 0; c < a_.cooler_count; ++c) var("Tr " + stage(a_.coolers[c]) + " cooler", kTypeDuty);
  for (int64_t h = 0; h < a_.heater_count; ++h) var("Tr " + stage(a_.heaters[h]) + " heater", kTypeDuty);
  for (int64_t k : pas_) {
    const std::string base = "PA " + stage(at(a_.pumparounds, kPaWords, k, 1)) + "_" +
                             stage(at(a_.pumparounds, kPaWords, k, 4));
    const int64_t moles = var(base + " moles", build::kTypeMoleFlow);
    const int64_t duty = var(base + " duty", kTypeDuty);
    var(base + " draw temp", build::kTypeTemperature);
    var(base + " return temp", build::kTypeTemperature);
    var(base + " delta temp", kTypeTempDiff);
    // In mode 1 each pumparound's moles and duty are fixed here as well.
    if (a_.spec_mode == 1) {
      b_.spec(moles, 'N');
      b_.spec(duty, 'N');
    }
  }

  // Efficiencies, one per segment switched on.
  const auto efficiencies = [&](const int64_t* list, const char* what, bool unit_bounds,
                                bool& closing_on) {
    for (const Segment& g : on_segments(list, a_.n, closing_on)) {
      const int64_t x = stage_no(g.first), y = stage_no(g.last);
      const int64_t v = var("Tr " + num(std::min(x, y)) + "_" + num(std::max(x, y)) + " " + what,
                            build::kTypeDimensionless);
      b_.spec(v, 'N');
      if (unit_bounds) b_.bounds(v, 0.0, 1.0);
    }
  };
  bool murphree_closing = false, unused = false;
  // Murphree segments are walked only when the count is at least 1. The thermal lists are walked
  // every time.
  if (a_.murphree_count >= 1) efficiencies(a_.murphree, "Murph Eff", false, murphree_closing);
  efficiencies(a_.vap_thermal, "Vap Therm Eff", true, unused);
  efficiencies(a_.liq_thermal, "Liq Therm Eff", true, unused);
  // Murphree starts on when the first element is positive. It also starts on when it is not
  // positive but the list was walked and closed with a positive element.
  murphree_start_ = a_.murphree[0] > 0 ? 1 : (a_.murphree_count >= 1 && murphree_closing ? 1 : 0);

  // Stages.
  const char* p1 = ll() ? "L2" : "V";
  const char* p2 = ll() ? "L1" : "L";
  // The component range whose feed-distribution fractions a feed stage adds.
  const thermo::PhaseRange fd = thermo::both_phase_range(a_.thermo, nc);
  StageState st = first_state();
  int64_t last_liquid = 0;
  // The stage order of these variables must match the equations pass and the stage-1 offsets of
  // ports_and_specs.
  for (int64_t s = 1; s <= a_.n; ++s) {
    const std::string tr = "Tr " + stage(s);
    const bool wd = water_on(st, s);
    if (wd) {
      const std::string tot = tr + " Tot";
      var(tot + " moles", build::kTypeMoleFlow);
      var(tot + " temp", build::kTypeTemperature);
      var(tot + " pres", build::kTypePressure);
      var(tot + " enth", build::kTypeMolarEnthalpy);
      for (int64_t i = 1; i <= nc; ++i) var(tot + " " + abbr_var(i), build::kTypeMoleFraction);
      var(tot + " V moles", build::kTypeMoleFlow);
      var(tot + " L moles", build::kTypeMoleFlow);
    }
    var(tr + (ll() ? " L2 fraction" : " Vapor fraction"), build::kTypeDimensionless);
    const auto phase_vars = [&](const std::string& base) {
      const int64_t moles = var(base + " moles", build::kTypeMoleFlow);
      var(base + " temp", build::kTypeTemperature);
      const int64_t pres = var(base + " pres", build::kTypePressure);
      var(base + " enth", build::kTypeMolarEnthalpy);
      for (int64_t i = 1; i <= nc; ++i) var(base + " " + abbr_var(i), build::kTypeMoleFraction);
      var(base + " sum", build::kTypeDimensionless);
      for (int64_t i = 1; i <= nc; ++i) var(base + " " + abbr_var(i) + " fug", build::kTypeDimensionless);
      return std::pair{moles, pres};
    };
    const int64_t pres1 = phase_vars(tr + " " + p1).second;
    last_liquid = phase_vars(tr + " " + p2).first;
    bool shares = false;
    // A stage that some side stripper's word 4 names gets one port on its first phase's pressure.
    // Every such stripper records that port in its word 17.
    for (int64_t j = 1; j <= a_.ss_count; ++j) shares = shares || at(a_.strippers, kStripperWords, j, 4) == s;
    if (shares) {
      const int64_t port = take_port();
      b_.port(pres1, port);
      for (int64_t j = 1; j <= a_.ss_count; ++j)
        if (at(a_.strippers, kStripperWords, j, 4) == s) a_.strippers[(j - 1) * kStripperWords + 16] = port;
    }
    if (wd) {
      const std::string w = tr + " W";
      var(w + " moles", build::kTypeMoleFlow);
      var(w + " temp", build::kTypeTemperature);
      var(w + " pres", build::kTypePressure);
      var(w + " enth", build::kTypeMolarEnthalpy);
      var(w + " " + (a_.water >= 1 && a_.water <= nc ? abbr_var(a_.water) : std::string()),
          build::kTypeMoleFraction);
      var(w + " fraction", build::kTypeDimensionless);
      var(w + " vapor pres", build::kTypePressure);
      var(tr + " HC vapor fraction", build::kTypeDimensionless);
    }
    if (st.thermal != 0) {
      const std::string base = tr + " " + (st.thermal > 0 ? p1 : p2);
      var(base + " Eq moles", build::kTypeMoleFlow);
      var(base + " Eq enth", build::kTypeMolarEnthalpy);
      for (int64_t i = 1; i <= nc; ++i) var(base + " Eq " + abbr_var(i), build::kTypeMoleFraction);
      var(tr + (ll() ? " L1_L2 temp diff" : " V_L temp diff"), kTypeTempDiff);
    }
    // Feed distribution is added after the stage's own variables. The state then goes back to on
    // (1) for the next stage.
    stage_feed(st, s);
    if (st.murphree == 2) {
      for (int64_t i = fd.first; i <= fd.last; ++i)
        var(tr + (ll() ? " L2FD " : " VFD ") + abbr_var(i), build::kTypeMoleFraction);
      st.murphree = 1;
    }
    if (wd) ++st.next_water;
    next_stage(st, s);
  }
  // With stages, the last stage's liquid moles are fixed; with none, the stage-1 choice is
  // lettered again.
  b_.spec(a_.n >= 1 ? last_liquid : stage1_spec_, 'N');
  const int64_t two = 2;
  // The host checks the counted variables against the sized limit and adds to errors.
  SARQ_NVARCHK(a_.name, two, counter, b_.limits().vars, a_.std_unit, a_.err_unit, errors_,
               a_.name_len);
}

// ---- pass 4: equations ------------------------------------------------------------------

void ColumnBuild::equations() {
  const int64_t nc = a_.nc;
  const bool vol = a_.vol_flag > 0;
  int64_t& counter = eqn_counter_;

  for (int64_t k : feeds_) {
    const int64_t t = std::abs(at(a_.feeds, kFeedWords, k, 2));
    const int64_t n = at(a_.feeds, kFeedWords, k, 1);
    std::string current = feed_base(k);
    // Total feeds and pumparound returns get five stream equations, named without the second
    // stage.
    if (t == 0 || t == 2) {
      current = std::string(t == 0 ? "TotFd " : "PARet ") + stage(n);
      stream_eqns(current, 5);
    }
    const bool own = at(a_.feeds, kFeedWords, k, 3) == a_.phase;
    if (own) {
      std::array<char, 3 * kStreamWidth> flv{};
      std::array<char, kWaterNameWidth> w{};
      // For own-flash feeds, current becomes the flash base, so the DP and Norm names that follow
      // use it unless overwritten.
      feed_flash_names(k, current, flv, w);
      if (t == 1) {
        eqn(current + " F molar enthalpy");
        eqn(current + " F molar volume");
      }
      const int64_t w3 = at(a_.feeds, kFeedWords, k, 3), w11 = at(a_.feeds, kFeedWords, k, 11);
      // The host names the flash equations in the builder's array and advances the equation
      // counter.
      SARQ_FLASHEQN(nc, w3, w11, a_.options[6], counter, a_.abbr, units_, long_q_, flv.data(),
                    flv.data() + kStreamWidth, flv.data() + 2 * kStreamWidth, w.data(),
                    b_.arrays().eqn_names, kAbbrWidth, kUnitWidth, kQuantityWidth, kStreamWidth,
                    kStreamWidth, kStreamWidth, kWaterNameWidth, kNameWidth);
    }
    if (a_.feed_dp == 1 && t != 2) {
      current = std::string(t == 1 ? "Feed" : t == 3 ? "SSFd" : "Tot") + " " + stage(n);
      eqn(current + " " + " DP ");
    }
    if (a_.norm_h) {
      eqn(current + " Norm enthalpy");
      if (own) {
        eqn(current + " V Norm enthalpy");
        eqn(current + " L Norm enthalpy");
      }
    }
  }

  const auto draw_eqns = [&](const std::string& base, bool moles) {
    eqn(base + " mass");
    if (vol) eqn(base + " volume");
    if (moles) eqn(base + " moles");
    for (const char* q : {" temperature", " pressure", " molar enthalpy", " molar volume"}) eqn(base + q);
    for (int64_t i = 1; i <= nc; ++i) eqn(base + " " + abbr_eqn(i));
  };
  if (a_.coolers[0] == 1) {
    draw_eqns("Refl", true);
    eqn("Refl ratio external");
    eqn("Refl ratio internal");
    if (a_.norm_h) eqn("Refl Norm enthalpy");
  }
  const auto draw_section = [&](const int64_t* table, int64_t k, bool liquid) {
    std::string base = draw_base(table, k, liquid);
    // Names are cut at the first '_'; for example, "VPADr 4_9" becomes "VPADr 4".
    base = base.substr(0, base.find('_'));
    // Only total draws (type 0) get a moles equation.
    draw_eqns(base, std::abs(at(table, kDrawWords, k, 2)) == 0);
    if (a_.norm_h) eqn(base + " Norm enthalpy");
  };
  for (int64_t k : vap_) draw_section(a_.vap_draws, k, false);
  for (int64_t k : liq_) draw_section(a_.liq_draws, k, true);
  for (int64_t k : water_) {
    const std::string base = "Wdrw " + stage(at(a_.water_draws, kWaterWords, k, 1));
    draw_eqns(base, true);
    if (a_.norm_h) eqn(base + " Norm enthalpy");
  }
  // Each pressure stage after the first has one equation.
  for (int64_t p = 1; p < a_.pressure_count; ++p) eqn("Tr " + stage(a_.pressures[p]) + " pressure");
  for (int64_t k : pas_) {
    const std::string base = "PA " + stage(at(a_.pumparounds, kPaWords, k, 1)) + "_" +
                             stage(at(a_.pumparounds, kPaWords, k, 4));
    for (const char* q : {" moles", " draw temp", " return temp", " delta temp"}) eqn(base + q);
  }

  const char* p1 = ll() ? "L2" : "V";
  const char* p2 = ll() ? "L1" : "L";
  const thermo::PhaseRange fd = thermo::both_phase_range(a_.thermo, nc);
  StageState st = first_state();
  for (int64_t s = 1; s <= a_.n; ++s) {
    const std::string tr = "Tr " + stage(s);
    const bool wd = water_on(st, s);
    if (wd) {
      stream_eqns(tr + " Tot", 4);
      eqn(tr + " Tot V moles");
      eqn(tr + " Tot L moles");
    }
    // In an efficiency segment, the phase's equations come in equilibrium and actual pairs, with
    // fractions after the fugacities. Otherwise four stream equations come first.
    const auto phase_eqns = [&](const std::string& base, bool efficient) {
      if (efficient) {
        for (const char* q : {" Eq moles", " moles", " temperature", " pressure",
                              " Eq molar enthalpy", " molar enthalpy"})
          eqn(base + q);
        for (int64_t i = 1; i <= nc; ++i) eqn(base + " Eq " + abbr_eqn(i));
      } else {
        stream_eqns(base, 4);
      }
      eqn(base + " sum mole fractions");
      for (int64_t i = 1; i <= nc; ++i) eqn(base + " " + abbr_eqn(i) + " fug");
      if (efficient)
        for (int64_t i = 1; i <= nc; ++i) eqn(base + " " + abbr_eqn(i));
    };
    phase_eqns(tr + " " + p1, st.thermal == 1);
    phase_eqns(tr + " " + p2, st.thermal == -1);
    eqn(tr + (ll() ? " Liquid-Liquid equilibrium" : " Vapor-Liquid equilibrium"));
    if (st.thermal != 0) eqn(tr + (ll() ? " L1-L2 temp diff" : " V-L temp diff"));
    if (wd) {
      for (const char* q : {" moles", " temperature", " pressure", " molar enthalpy"}) eqn(tr + " W" + q);
      eqn(tr + " W " + (a_.water >= 1 && a_.water <= nc ? abbr_eqn(a_.water) : std::string()));
      eqn(tr + " W - Vapor equilibrium");
      eqn(tr + " W vapor pressure");
      eqn(tr + " HC vapor fraction");
    }
    stage_feed(st, s);
    if (st.murphree == 2) {
      for (int64_t i = fd.first; i <= fd.last; ++i) eqn(tr + (ll() ? " L2FD " : " VFD ") + abbr_eqn(i));
      st.murphree = 1;
    }
    if (wd) ++st.next_water;
    next_stage(st, s);
  }
}

}  // namespace
}  // namespace kest::col

using namespace kest;
using namespace kest::col;

extern "C" void nuv_col_build(
    const char* block_name, char* abbreviations, const int64_t& nc, const int64_t* comp_ids,
    const int64_t* thermo, const int64_t* options, const int64_t& phase, const int64_t& water,
    const int64_t& reversal, const int64_t& stages, const int64_t* feed_heads,
    const int64_t* feeds, const int64_t& setting_a, const int64_t* vap_header,
    const int64_t* vap_draws, const int64_t& vap_total, const int64_t* liq_header,
    const int64_t* liq_draws, const int64_t& liq_total, const int64_t* first_water,
    const int64_t* water_draws, const int64_t& water_count, const int64_t* heaters,
    const int64_t& heater_count, const int64_t* coolers, const int64_t& cooler_count,
    const int64_t* pressures, const int64_t& pressure_count, const int64_t* first_pa,
    const int64_t* pumparounds, const int64_t& pa_count, const int64_t* setting_b,
    int64_t* strippers, const int64_t& ss_count, const int64_t* murphree,
    const int64_t& murphree_count, const int64_t* vap_thermal, const int64_t& vap_thermal_count,
    const int64_t* liq_thermal, const int64_t& liq_thermal_count, const int64_t& setting_c,
    const int64_t& feed_dp, const int64_t& alternative, const int64_t& mass_unit,
    const int64_t& vol_flag, const int64_t& second_unit, const int64_t& third_unit,
    const int64_t& norm_h, const int64_t& spec_mode, const int64_t& spec1, const int64_t& spec2,
    const int64_t& spec3, const int64_t& spec4, const int64_t& spec5, const int64_t& spec6,
    const int64_t& spec7, const int64_t& spec8, const int64_t& nvar, const int64_t& neqn,
    const int64_t& nnz, double* init, double* lower, double* upper, double* aux,
    int64_t* nz_vars, int64_t* nz_eqns, char* annotations, char* var_names, char* eqn_names,
    char* class_letters, char* spec_letters, int64_t* port_codes, char* spec_quals,
    int64_t* var_types, const int64_t& std_unit, const int64_t& err_unit, int64_t& errors,
    int64_t block_name_len, int64_t, int64_t, int64_t, int64_t, int64_t, int64_t, int64_t) {
  // Logicals become bools here. setting_a, setting_b, setting_c, pa_count and the spec words go
  // only to the host routines.
  const Args a{block_name, block_name_len, abbreviations, nc, comp_ids, thermo, options, phase,
               water, reversal, stages, feed_heads, feeds, vap_header, vap_draws, vap_total,
               liq_header, liq_draws, liq_total, first_water, water_draws, water_count, heaters,
               heater_count, coolers, cooler_count, pressures, pressure_count, first_pa,
               pumparounds, strippers, ss_count, murphree, murphree_count, vap_thermal,
               vap_thermal_count, liq_thermal, liq_thermal_count, feed_dp, truth(alternative),
               mass_unit, vol_flag, second_unit, third_unit, truth(norm_h), spec_mode, std_unit,
               err_unit};
  // The fifth array is not given to the builder.
  const build::Arrays arrays{init,      lower,         upper,        aux,        nullptr,
                             nz_vars,   nz_eqns,       var_names,    eqn_names,  class_letters,
                             spec_letters, port_codes, spec_quals,   var_types};
  const build::Limits limits{nvar, neqn, nnz};
  int64_t nv = 0, ne = 0, nz = 0;
  // nv, ne and nz are the counters the builder advances as the passes write.
  build::Builder b(arrays, limits, nv, ne, nz);
  const int64_t one = 1;
  // Called only from ports_and_specs, in spec mode 2. It lets the host write its letters into
  // spec_letters.
  const auto colspec = [&] {
    SARQ_COLSPEC(&nc, comp_ids, thermo, options, &phase, &water, &reversal, &stages, feed_heads,
                 feeds, &setting_a, vap_header, vap_draws, &vap_total, liq_header, liq_draws,
                 &liq_total, first_water, water_draws, &water_count, heaters, &heater_count,
                 coolers, &cooler_count, pressures, &pressure_count, first_pa, pumparounds,
                 &pa_count, setting_b, strippers, &ss_count, murphree, &murphree_count,
                 vap_thermal, &vap_thermal_count, liq_thermal, &liq_thermal_count, &setting_c,
                 &feed_dp, &vol_flag, &norm_h, &spec1, &spec2, &spec3, &spec4, &spec5, &spec6,
                 &spec7, &spec8, &nvar, spec_letters, std_unit, err_unit, errors, one);
  };
  ColumnBuild c(a, b, nv, ne, errors, annotations, colspec);
  c.setup();
  c.ports_and_specs();
  // Errors counted before the variables pass separate the host's and the builder's checks from
  // earlier failures.
  const int64_t before = errors;
  c.variables();
  c.equations();
  SARQ_COLSPR(block_name, options, nc, comp_ids, thermo, phase, water, stages, feed_heads, feeds,
              setting_a, vap_header, vap_draws, vap_total, liq_header, liq_draws, liq_total,
              first_water, water_draws, water_count, heaters, heater_count, coolers,
              cooler_count, first_pa, pumparounds, pa_count, pressures, pressure_count, murphree,
              murphree_count, vap_thermal, vap_thermal_count, liq_thermal, liq_thermal_count,
              setting_c, feed_dp, vol_flag, c.s1(), c.s2(), c.s3(), c.s4(), c.s6(), c.s5(), neqn,
              nnz, nz_vars, nz_eqns, norm_h, std_unit, err_unit, errors, block_name_len);
  // The host's checks saw the variables and the pattern; the equations named
  // and any write past the arrays are the builder's own check.
  if (errors != before) return;
  build::CheckOptions check;
  check.unit = err_unit;
  check.compare_vars = false;
  check.compare_nz = false;
  check.list_on_mismatch = false;
  check.listing = false;
  // The variable count is the one built, and equations and non-zeros are compared with the host's
  // sizes. Problems are added to errors.
  build::self_check(b, {nv, neqn, nnz}, check, errors);
}
