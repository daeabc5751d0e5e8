// The analyzer's structure: names, letters, types and ports of its variables
// at the positions the host's layout (ANLZR_IDX) gives, its equations and
// their non-zeroes, the embedded flash, the sub-model sections and the
// self-check against the host's sizes.
//
// The builder counts equations and non-zeroes, never variables: every
// variable sits where a layout element says. A non-zero on an element that
// holds 0 (a variable this block's layout lacks) records nothing, and a run
// of terms starting at such an element records none; the host's sizing
// leaves them out alike. A substream without components is skipped wherever
// substreams are named or counted.
#include "models/analyzer/anlzr_build.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "host/tavsolv.h"
#include "host/wikest.h"
#include "kesttext/fixed_text.h"
#include "models/common/builder.h"
#include "models/common/phase_range.h"
#include "models/common/stream_vars.h"
#include "models/flash/flash.h"

namespace kest::anlzr {
namespace {

using build::Builder;
// Width of each variable and equation name in the host's name arrays.
constexpr int64_t kName = 65;
// Width of each phase label: mixed, blank, vapour, liquid and water.
constexpr int64_t kLabel = 8;
// Width of component abbreviations, of the name prefix buffer and of the pass labels.
constexpr int64_t kWide = 32;
// Width of substream names and of each SUM or RATIO name in sum_names and ratio_names.
constexpr int64_t kSubName = 16;

// The pairs handed with each non-zero.
constexpr build::NzAttr kBoth = build::kNzC;   // -1/-1
constexpr build::NzAttr kRow = build::kNzA;    // 0/-1
constexpr build::NzAttr kPlain = build::kNzB;  // 0/0

// Reads element e of the global ANLZR_IDX. SARQ_ANLZRIDX fills it, SARQ_ANLZRIDX1 re-points it per
// substream and the pass routines overwrite some elements, so the result depends on the last such
// call; 0 means the block lacks that variable.
int64_t el(int e) { return ANLZR_IDX[e]; }
// k is 1-based, and a null switch array counts as every entry off.
bool on(const int64_t* sw, int k) { return sw && sw[k - 1] > 0; }

// Host arguments gathered once. The pointers are borrowed from the caller and must outlive the
// builder.
struct Args {
  const char* model;
  int64_t nsubs, stream_class;
  const int64_t *sub_ncomp, *comp_idx;
  int64_t nmax;
  int64_t* thermo;
  int64_t phase, free_water, chem_flag, chem_rec, comp_units;
  std::string units_text;
  int64_t volat_type;
  const int64_t *spgr, *api, *density, *hhv, *lhv, *volat, *rvp;
  int64_t rvp_ncomp;
  const int64_t *rvp_list_a, *rvp_list_b;
  int64_t nair;
  const int64_t *flashpt, *flashpt_class;
  int64_t nsum;
  const int64_t *sum_ptr, *sum_comps;
  const char* sum_names;
  int64_t nratio;
  const int64_t *ratio_ptr, *ratio_comps;
  const char* ratio_names;
  const int64_t *tbp, *d2887, *d86, *d1160;
  int64_t tbp_unit, d2887_unit, d86_unit, d1160_unit, water_idx;
  const double *tbp_cuts, *d2887_cuts, *d86_cuts, *d1160_cuts;
  int64_t tbp_ncut, d2887_ncut, d86_ncut, d1160_ncut;
  const int64_t *visc, *surf, *tcond;
  int64_t nupp;
  const int64_t *upp_ids, *upp_pairs_a, *upp_pairs_b, *upp_list_d, *upp_work_a, *upp_work_b,
      *upp_list_e;
  const int64_t* options;
  std::string prefix;
  int64_t std_unit, err_unit;

  // Example: with nsubs 2 and sub_ncomp {5,-1}, count(2) is 0, so substream 2 is skipped wherever
  // substreams are named or counted.
  int64_t count(int64_t s) const {
    return s >= 1 && s <= nsubs ? std::max<int64_t>(sub_ncomp[s - 1], 0) : 0;
  }
  // 1-based option word; options must not be null.
  int64_t option(int k) const { return options[k - 1]; }
};

// The five labels, 8 characters each.
struct Labels {
  std::string mixed, blank, vapour, liquid, water;
};

// With option 31 set, the mixed label is the prefix and water is shortened to "Wat"; otherwise
// mixed is blank. Phase -2 labels vapour Liq1 and liquid Liq2, and phase 3 labels liquid Liq1 and
// water Liq2.
Labels labels_of(const Args& a) {
  Labels l;
  l.blank = std::string(kLabel, ' ');
  l.mixed = a.option(31) != 0 ? text::fit(a.prefix, kLabel) : l.blank;
  l.vapour = text::fit(a.phase == -2 ? "Liq1" : "Vap", kLabel);
  l.liquid = text::fit(a.phase == -2 ? "Liq2" : (a.phase == 3 ? "Liq1" : "Liq"), kLabel);
  l.water = text::fit(a.phase == 3 ? "Liq2" : (a.option(31) != 0 ? "Wat" : "Water"), kLabel);
  return l;
}

std::string trimmed(std::string_view s) { return std::string(text::view(s.data(), static_cast<int64_t>(s.size()))); }

class AnalyzerBuilder {
 public:
  // nvar_ starts at the host's variable count, because variables are placed rather than counted.
  // b_ keeps references to nvar_, neqn_ and nnz_, which are declared before it and so are
  // initialised first.
  AnalyzerBuilder(const Args& a, const build::Arrays& arrays, const build::Limits& lim)
      : a_(a), arrays_(arrays), lim_(lim), nvar_(lim.vars), b_(arrays, lim, nvar_, neqn_, nnz_),
        labels_(labels_of(a)) {}

  void run(int64_t& errors);

 private:
  // ---- names ---------------------------------------------------------------
  std::string substream_name(int64_t s) const {
    // Asks the host for the 16-character name of substream s in the block's stream class.
    char name[kSubName];
    SARQ_INQ_SSNAME(a_.stream_class, s, name, kSubName);
    return text::str(name, kSubName);
  }
  // The quantity under substream s's name ([ss]): none for MIXED.
  std::string ss(int64_t s, std::string_view q) const {
    // Example: substream "CISOLID" with "MASS" gives "CISOLID_MASS", while MIXED or an empty name
    // gives plain "MASS".
    const std::string n = substream_name(s);
    if (n == "MIXED" || n.empty()) return std::string(q);
    return n + "_" + std::string(q);
  }
  static std::string labelled(const std::string& label, std::string_view q) {
    return trimmed(label) + " " + std::string(q);
  }
  // Skips layout elements that hold 0, so optional variables need no check at the call.
  void name(int e, const std::string& n, int64_t type) {
    if (el(e) > 0) b_.name_variable(el(e), n, type);
  }
  void name_at(int64_t v, const std::string& n, int64_t type) {
    if (v > 0) b_.name_variable(v, n, type);
  }
  // Abbreviations of substream s's components, into the builder's own list.
  std::vector<std::string> abbreviations(int64_t s, int64_t& errors) {
    // The buffer holds at least one 32-character slot, so data() stays valid when c is 0.
    // Substream s's component indices start nmax*(s-1) into comp_idx.
    const int64_t c = a_.count(s);
    std::vector<char> buf(static_cast<size_t>(std::max<int64_t>(c, 1) * kWide), ' ');
    if (c > 0) SARQ_COMPABBR(c, a_.comp_idx + a_.nmax * (s - 1), buf.data(), errors, kWide);
    std::vector<std::string> out;
    for (int64_t j = 1; j <= c; ++j) out.push_back(text::str(text::element(buf.data(), j, kWide), kWide));
    return out;
  }

  // ---- equations and non-zeroes ------------------------------------------
  int64_t equation(const std::string& n) { return b_.equation(n); }
  // A variable number of 0 or less records nothing, as the host's sizing also leaves it out.
  void nz(const build::NzAttr& p, int64_t e, int64_t v) {
    if (v > 0) b_.nz(p, e, v);
  }
  void t(const build::NzAttr& p, int64_t e, int element) { nz(p, e, el(element)); }
  // Terms base + i - 1 for i = from..to; none when the base is absent.
  void run(const build::NzAttr& p, int64_t e, int64_t base, int64_t from, int64_t to) {
    if (base <= 0) return;
    for (int64_t i = from; i <= to; ++i) nz(p, e, base + i - 1);
  }

  void variables(int64_t& errors);
  void own_equations(int64_t& errors);
  void properties();
  void compositions(int64_t& errors);
  void assay_passes(int64_t& errors);
  void flash();
  void phase_pairs();
  void rvp_passes(int64_t& errors);
  void flashpt_passes(int64_t& errors);
  void user_properties(int64_t& errors);

  // a_ refers to the caller's Args, while arrays_ and lim_ are the builder's own copies of the
  // pointer set and the sizes.
  const Args& a_;
  build::Arrays arrays_;
  build::Limits lim_;
  int64_t nvar_, neqn_ = 0, nnz_ = 0;
  Builder b_;
  Labels labels_;
  // Port count handed to the flash and RVP builders.
  int64_t ports_ = 3;
  // own_equations sets these and flash() reads them, so flash must run after own_equations.
  int64_t saved_h_ = 0, saved_v_ = 0;  // the flashed substream's energy equations
};

void AnalyzerBuilder::variables(int64_t& errors) {
  const int64_t nsubs = a_.nsubs;
  // Letters and ports of the analysed stream, run by run.
  int64_t first = el(1);
  for (int64_t s = 1; s <= nsubs; ++s) {
    if (a_.count(s) == 0) continue;
    for (int64_t v = first; v < first + a_.count(s) + 5; ++v) {
      b_.spec(v, 'N');
      b_.port(v, 501);
    }
    first += a_.count(s) + 5;
  }
  for (int e : {14, 15})
    if (el(e) > 0) b_.spec(el(e), 'N');
  const int64_t u = a_.comp_units;
  // comp_units picks which totals are specified: units 1-6 or 10 give element 65, units 11-14 give
  // element 67, and unit 14 also gives element 69.
  if ((u >= 1 && u <= 6) || u == 10) b_.spec(el(65), 'N');
  if (u >= 11 && u <= 14) b_.spec(el(67), 'N');
  if (u == 14) b_.spec(el(69), 'N');
  // Ports 2 and 3 go on elements 18 and 19 when those are present.
  if (el(18) > 0) b_.port(el(18), 2);
  if (el(19) > 0) b_.port(el(19), 3);

  // The analysed stream under the mixed label.
  std::vector<int64_t> counts(static_cast<size_t>(nsubs + 1), 0);
  for (int64_t s = 1; s <= nsubs; ++s) counts[static_cast<size_t>(s - 1)] = a_.count(s);
  char prefix[kWide];
  text::put(prefix, kWide, text::view(labels_.mixed.data(), kLabel));
  // running starts one before element 1; nuv_stream_vars names the analysed stream's variables
  // from there, with the mixed label as prefix.
  int64_t running = el(1) - 1;
  const int64_t one = 1, zero = 0;
  nuv_stream_vars(nsubs, one, a_.stream_class, prefix, counts.data(), a_.comp_idx, a_.nmax, zero,
                  zero, running, arrays_.var_names, arrays_.var_types, kWide, kName);

  // SUM per substream.
  int64_t k = 0;
  // SUM names take consecutive positions from element 13, one for each non-empty substream, and
  // only when comp_units is positive.
  if (u > 0)
    for (int64_t s = 1; s <= nsubs; ++s)
      if (a_.count(s) > 0) name_at(el(13) + k++, ss(s, "SUM"), build::kTypeNone);
  name(14, "DELTA_TEMP", 31);
  name(15, "DELTA_PRES", build::kTypePressureDrop);
  name(16, "DUTY", 13);
  for (int64_t s = 1; s <= nsubs; ++s) {
    if (a_.count(s) == 0) continue;
    // Re-points the layout to substream s, so elements 21-31 below name that substream's
    // variables.
    SARQ_ANLZRIDX1(s, a_.options, a_.comp_units, a_.nsubs, a_.stream_class, a_.sub_ncomp,
                   a_.comp_idx, a_.nmax);
    name(21, ss(s, "MASS"), build::kTypeMassFlow);
    name(22, ss(s, "VOLUME"), build::kTypeVolumeFlow);
    if (a_.option(10) == 1) name(23, ss(s, "STDVOL"), build::kTypeVolumeFlow);
    name(28, ss(s, "ANLZR_TEMP"), build::kTypeTemperature);
    name(29, ss(s, "ANLZR_PRES"), build::kTypePressure);
    name(30, ss(s, "ANLZR_ENTH"), build::kTypeMolarEnthalpy);
    name(31, ss(s, "ANLZR_MVOL"), build::kTypeMolarVolume);
  }

  // Properties (rows i-o).
  static const char* const dens[4] = {"ANLZR DENSITY", "ANLZR VAP DENSITY", "ANLZR LIQ DENSITY",
                                      "ANLZR WAT DENSITY"};
  static const char* const phases[4] = {"", "vap ", "liq ", "wat "};
  static const char* const caps[4] = {"", "Vap ", "Liq ", "Wat "};
  // k4 runs over mixed, vapour, liquid and water at fixed element offsets: density 32-35, LHV
  // 36-39, HHV 40-43, specific gravity 44-47 and API gravity 48-51.
  for (int k4 = 1; k4 <= 4; ++k4)
    if (on(a_.density, k4)) name(31 + k4, dens[k4 - 1], 38);
  for (int k4 = 1; k4 <= 4; ++k4) {
    if (on(a_.hhv, k4)) name(39 + k4, std::string("anlzr ") + phases[k4 - 1] + "HHV", 40);
    if (on(a_.lhv, k4)) name(35 + k4, std::string("anlzr ") + phases[k4 - 1] + "LHV", 40);
  }
  for (int k4 = 1; k4 <= 4; ++k4)
    if (on(a_.spgr, k4))
      name(43 + k4, k4 == 1 ? "specific gravity"
                            : std::string("anlzr ") + phases[k4 - 1] + "specific gravity",
           build::kTypeNone);
  for (int k4 = 1; k4 <= 4; ++k4)
    if (on(a_.api, k4))
      name(47 + k4, k4 == 1 ? "API gravity" : std::string("anlzr ") + phases[k4 - 1] + "API gravity",
           build::kTypeNone);
  // Viscosity, surface tension and thermal conductivity take elements 52-55, 56-59 and 60-63.
  for (int k4 = 1; k4 <= 4; ++k4) {
    if (on(a_.visc, k4)) name(51 + k4, std::string("Anlzr ") + caps[k4 - 1] + "Visc", 26);
    if (on(a_.surf, k4)) name(55 + k4, std::string("Anlzr ") + caps[k4 - 1] + "Sur Tens", 21);
    if (on(a_.tcond, k4)) name(59 + k4, std::string("Anlzr ") + caps[k4 - 1] + "Th Cond", 23);
  }

  // Compositions (rows p-t), SUM and RATIO.
  if (u > 0) {
    const std::string units = a_.units_text;
    for (int64_t s = 1; s <= nsubs; ++s) {
      if (a_.count(s) == 0) continue;
      const std::vector<std::string> ab = abbreviations(s, errors);
      SARQ_ANLZRIDX1(s, a_.options, a_.comp_units, a_.nsubs, a_.stream_class, a_.sub_ncomp,
                     a_.comp_idx, a_.nmax);
      // Names one composition block: each component at element `first` plus its index, then the
      // total at element `sum`. The block is skipped when `first` is absent.
      const auto set = [&](int first, int sum, const std::string& suffix) {
        if (el(first) <= 0) return;
        for (size_t j = 0; j < ab.size(); ++j)
          name_at(el(first) + static_cast<int64_t>(j), ss(s, ab[j] + "_" + suffix),
                  build::kTypeMoleFraction);
        name(sum, ss(s, "SUM_" + suffix), build::kTypeMoleFraction);
      };
      set(70, 71, units);
      if (u == 11 || u == 14) set(72, 73, "WFRAC");
      if (u == 12 || u == 13) set(72, 73, "SVFRAC");
      if (u == 14) set(74, 75, "SVFRAC");
    }
    // SUM and RATIO variables sit consecutively from elements 76 and 77 and are named from the
    // 16-character texts.
    for (int64_t i = 1; i <= std::max<int64_t>(a_.nsum, 0); ++i)
      name_at(el(76) + i - 1, "SUM_" + text::str(a_.sum_names + (i - 1) * kSubName, kSubName),
              build::kTypeNone);
    for (int64_t i = 1; i <= std::max<int64_t>(a_.nratio, 0); ++i)
      name_at(el(77) + i - 1,
              "RATIO_" + text::str(a_.ratio_names + (i - 1) * kSubName, kSubName),
              build::kTypeDimensionless);
  }

  // MOLE_WT and Z per substream.
  k = 0;
  // k counts only non-empty substreams, so substream 3 after an empty substream 2 takes offset 1.
  for (int64_t s = 1; s <= nsubs; ++s) {
    if (a_.count(s) == 0) continue;
    name_at(el(84) + k, ss(s, "MOLE_WT"), build::kTypeDimensionless);
    name_at(el(85) + k, ss(s, "Z"), build::kTypeDimensionless);
    ++k;
  }

  // The phase pairs.
  if (SARQ_NPHASE(a_.phase, a_.free_water) > 1) {
    if (SARQ_ISVAPOR(a_.phase)) {
      name(112, labelled(labels_.vapour, "MOLE_WT"), build::kTypeDimensionless);
      name(113, labelled(labels_.vapour, "Z"), build::kTypeDimensionless);
    }
    if (SARQ_ISLIQUID(a_.phase)) {
      name(114, labelled(labels_.liquid, "MOLE_WT"), build::kTypeDimensionless);
      name(115, labelled(labels_.liquid, "Z"), build::kTypeDimensionless);
    }
    if (a_.free_water > 0 || a_.phase == 3) {
      name(116, labelled(labels_.water, "MOLE_WT"), build::kTypeDimensionless);
      name(117, labelled(labels_.water, "Z"), build::kTypeDimensionless);
    }
  }
}

// Equations are numbered in the order they are made, so the order of the calls here and in run()
// fixes every row number.
void AnalyzerBuilder::own_equations(int64_t&) {
  const int64_t nsubs = a_.nsubs;
  int64_t e = equation("DELTA_TEMPERATURE");
  // DELTA_TEMPERATURE ties elements 24, 14 and 2; DELTA_PRESSURE below does the same with 25, 15
  // and 3.
  for (int x : {24, 14, 2}) t(kBoth, e, x);
  e = equation("DELTA_PRESSURE");
  for (int x : {25, 15, 3}) t(kBoth, e, x);
  // The enthalpy balance collects element 16, plus elements 7, 10 and 30 from each non-empty
  // substream's layout.
  e = equation("ENTHALPY_BALANCE");
  t(kBoth, e, 16);
  for (int64_t s = 1; s <= nsubs; ++s) {
    if (a_.count(s) == 0) continue;
    SARQ_ANLZRIDX1(s, a_.options, a_.comp_units, a_.nsubs, a_.stream_class, a_.sub_ncomp,
                   a_.comp_idx, a_.nmax);
    for (int x : {7, 10, 30}) t(kBoth, e, x);
  }

  int64_t k = 0;
  for (int64_t s = 1; s <= nsubs; ++s) {
    const int64_t c = a_.count(s);
    if (c == 0) continue;
    SARQ_ANLZRIDX1(s, a_.options, a_.comp_units, a_.nsubs, a_.stream_class, a_.sub_ncomp,
                   a_.comp_idx, a_.nmax);
    // The offset from element 84 counts non-empty substreams, matching the MOLE_WT names given in
    // variables().
    const int64_t mw = el(84) + k;
    e = equation(ss(s, "MASS_RATE"));
    t(kRow, e, 21), t(kPlain, e, 92), nz(kPlain, e, mw);
    e = equation(ss(s, "VOLUME_RATE"));
    t(kRow, e, 22), t(kPlain, e, 92), t(kPlain, e, 93);
    if (a_.option(10) == 1) {
      e = equation(ss(s, "STDVOL_RATE"));
      t(kRow, e, 23), t(kPlain, e, 92), run(kPlain, e, el(94), 1, c);
    }
    // This tests the substream index, so substream 2 still gets these equalities when substream 1
    // is empty.
    if (s > 1) {
      e = equation(ss(s, "ANALYZER_TEMPERATURE"));
      t(kPlain, e, 24), t(kPlain, e, 28);
      e = equation(ss(s, "ANALYZER_PRESSURE"));
      t(kPlain, e, 25), t(kPlain, e, 29);
    }
    // Only a substream named MIXED is tested with the block's phase; every other substream uses
    // code -4.
    const int64_t code = substream_name(s) == "MIXED" ? a_.phase : -4;
    const bool flashed = SARQ_ISFLASH(code, a_.free_water, a_.chem_flag) != 0;
    e = equation(ss(s, "ANALYZER_ENTHALPY"));
    // A flashed substream's equation is made but left without terms, and its number is kept for
    // the flash builder; a later flashed substream replaces the kept number.
    if (flashed) {
      saved_h_ = e;
    } else {
      t(kPlain, e, 28), t(kPlain, e, 29), t(kRow, e, 30), run(kPlain, e, el(12), 1, c);
    }
    e = equation(ss(s, "ANALYZER_MOLAR_VOLUME"));
    if (flashed) {
      saved_v_ = e;
    } else {
      t(kPlain, e, 28), t(kPlain, e, 29), t(kRow, e, 31), run(kPlain, e, el(12), 1, c);
    }
    ++k;
  }
}

void AnalyzerBuilder::properties() {
  // Every property row reads the component count of substream 1.
  const int64_t n = a_.count(1);
  // For each phase: the density variable's element, then the two elements its equation also reads.
  const int dens[4][3] = {{32, 27, 84}, {33, 100, 112}, {34, 104, 114}, {35, 107, 116}};
  static const char* const dnames[4] = {"Analyzer density", "Analyzer vapor density",
                                        "Analyzer liquid density", "Analyzer water density"};
  for (int k = 1; k <= 4; ++k)
    if (on(a_.density, k)) {
      const int64_t e = equation(dnames[k - 1]);
      t(kPlain, e, dens[k - 1][0]), t(kPlain, e, dens[k - 1][1]), t(kRow, e, dens[k - 1][2]);
    }
  static const char* const heat_phase[4] = {"", "vapor ", "liquid ", "water "};
  // Compositions read by the mixed, vapour and liquid rows; water rows (k = 4) get no composition
  // terms.
  const int comp_el[3] = {6, 101, 105};
  for (int k = 1; k <= 4; ++k) {
    if (on(a_.hhv, k)) {
      const int64_t e = equation(std::string("Analyzer ") + heat_phase[k - 1] + "HHV");
      t(kBoth, e, 39 + k);
      if (k < 4) run(kBoth, e, el(comp_el[k - 1]), 1, n);
    }
    if (on(a_.lhv, k)) {
      const int64_t e = equation(std::string("Analyzer ") + heat_phase[k - 1] + "LHV");
      t(kBoth, e, 35 + k);
      if (k < 4) run(kBoth, e, el(comp_el[k - 1]), 1, n);
    }
  }
  static const char* const caps[4] = {"", "Vapor ", "Liquid ", "Water "};
  // Phase 1's equation is named first_name; the other phases use the capitalised phase plus
  // `what`.
  const auto gravity = [&](const int64_t* sw, int first, const char* what, const char* first_name) {
    for (int k = 1; k <= 4; ++k) {
      if (!on(sw, k)) continue;
      const int64_t e = equation(k == 1 ? std::string(first_name) : std::string(caps[k - 1]) + what);
      t(kRow, e, first + k - 1);
      if (k < 4) run(kPlain, e, el(comp_el[k - 1]), 1, n);
    }
  };
  gravity(a_.spgr, 44, "specific gravity", "Specific gravity");
  gravity(a_.api, 48, "API gravity", "API gravity");

  // Phase -2 or 0 gives the vapour and liquid rows their own compositions (elements 101 and 105)
  // in place of the mixed one (6).
  const bool split = a_.phase == -2 || a_.phase == 0;
  // The mixed row reads the property, its next two elements and element 96, plus first+3, 98 and
  // 110 with free water. A water row is made only when the property does not need the split or the
  // split holds, and only viscosity needs it.
  const auto transport = [&](const int64_t* sw, int first, const char* what, bool water_needs_split) {
    if (on(sw, 1)) {
      const int64_t e = equation(what);
      t(kRow, e, first);
      for (int x : {first + 1, first + 2, 96}) t(kPlain, e, x);
      if (a_.free_water > 0)
        for (int x : {first + 3, 98, 110}) t(kPlain, e, x);
    }
    for (int k = 2; k <= 3; ++k) {
      if (!on(sw, k)) continue;
      const int64_t e = equation(std::string(caps[k - 1]) + what);
      for (int x : {first + k - 1, 24, 25}) t(kRow, e, x);
      run(kPlain, e, el(split ? (k == 2 ? 101 : 105) : 6), 1, n);
    }
    if (on(sw, 4) && (!water_needs_split || split)) {
      const int64_t e = equation(std::string("Water ") + what);
      for (int x : {first + 3, 24, 25}) t(kRow, e, x);
      t(kPlain, e, 108);
    }
  };
  transport(a_.visc, 52, "Viscosity", true);
  transport(a_.surf, 56, "Surface Tension", false);
  transport(a_.tcond, 60, "Thermal Conductivity", false);
}

void AnalyzerBuilder::compositions(int64_t& errors) {
  const int64_t u = a_.comp_units;
  // No composition equations are made when comp_units is 0 or less.
  if (u <= 0) return;
  int64_t k = 0, last = 0;
  for (int64_t s = 1; s <= a_.nsubs; ++s) {
    const int64_t c = a_.count(s);
    if (c == 0) continue;
    const std::vector<std::string> ab = abbreviations(s, errors);
    SARQ_ANLZRIDX1(s, a_.options, a_.comp_units, a_.nsubs, a_.stream_class, a_.sub_ncomp,
                   a_.comp_idx, a_.nmax);
    last = s;
    // Positions of this substream's SUM and MOLE_WT, offset by the number of non-empty substreams
    // before it.
    const int64_t sum = el(13) + k, mw = el(84) + k;
    ++k;
    for (int64_t j = 1; j <= c; ++j) {
      // One equation per component, with terms chosen by units after component j of element 70.
      // Unit 3 adds component j of element 12, SUM, MOLE_WT and element 71. Unit 5 drops MOLE_WT
      // and takes all c entries of element 12. Units in no group keep only the first term.
      const int64_t e = equation(ss(s, ab[static_cast<size_t>(j - 1)] + "_" + a_.units_text));
      run(kPlain, e, el(70), j, j);
      if (u == 3 || u == 4 || u == 8 || u == 13) {
        run(kPlain, e, el(12), j, j), nz(kPlain, e, sum), nz(kPlain, e, mw), t(kPlain, e, 71);
      } else if (u == 5 || u == 6 || u == 9 || u == 10) {
        nz(kPlain, e, sum), t(kPlain, e, 71), run(kPlain, e, el(12), 1, c);
      } else if (u == 1 || u == 2 || u == 7 || u == 11 || u == 12 || u == 14) {
        run(kPlain, e, el(12), j, j), nz(kPlain, e, sum), t(kPlain, e, 71);
      }
    }
    int64_t e = equation(ss(s, "SUM_" + a_.units_text));
    t(kBoth, e, 71), run(kBoth, e, el(70), 1, c);
    if (u == 11 || u == 14)
      for (int64_t j = 1; j <= c; ++j) {
        e = equation(ss(s, ab[static_cast<size_t>(j - 1)] + "_WFRAC"));
        run(kPlain, e, el(72), j, j), run(kPlain, e, el(12), j, j), t(kPlain, e, 73);
        nz(kPlain, e, mw), nz(kPlain, e, sum);
      }
    const auto svfrac = [&](int first, int total) {
      for (int64_t j = 1; j <= c; ++j) {
        e = equation(ss(s, ab[static_cast<size_t>(j - 1)] + "_SVFRAC"));
        run(kPlain, e, el(first), j, j), run(kPlain, e, el(12), 1, c), t(kPlain, e, total);
        nz(kPlain, e, sum);
      }
    };
    if (u == 12 || u == 13) svfrac(72, 73);
    if (u == 14) svfrac(74, 75);
  }
  // Units 7 to 9 add one SUM_COMPONENT_RATE equation, on the layout of the last non-empty
  // substream.
  if (u >= 7 && u <= 9 && last > 0) {
    SARQ_ANLZRIDX1(last, a_.options, a_.comp_units, a_.nsubs, a_.stream_class, a_.sub_ncomp,
                   a_.comp_idx, a_.nmax);
    const int64_t e = equation(ss(last, "SUM_COMPONENT_RATE"));
    for (int x : {71, 7, 21, 22}) t(kBoth, e, x);
  }
  // `at` runs through sum_comps across all the sums. Example: sum_ptr {2,3} gives sum 1 entries
  // 0-1 and sum 2 entries 2-4, each a component index into element 64.
  int64_t at = 0;
  for (int64_t i = 1; i <= std::max<int64_t>(a_.nsum, 0); ++i) {
    const int64_t e = equation("sum " + text::str(a_.sum_names + (i - 1) * kSubName, kSubName));
    nz(kBoth, e, el(76) + i - 1);
    for (int64_t m = 0; m < std::max<int64_t>(a_.sum_ptr[i - 1], 0); ++m, ++at)
      run(kBoth, e, el(64), a_.sum_comps[at], a_.sum_comps[at]);
  }
  at = 0;
  for (int64_t i = 1; i <= std::max<int64_t>(a_.nratio, 0); ++i) {
    const int64_t e =
        equation("ratio " + text::str(a_.ratio_names + (i - 1) * kSubName, kSubName));
    nz(kPlain, e, el(77) + i - 1);
    // A repeated component in a ratio adds only one term, but `at` still advances: entries {3,3,5}
    // give terms for 3 and 5.
    std::set<int64_t> seen;
    for (int64_t m = 0; m < std::max<int64_t>(a_.ratio_ptr[i - 1], 0); ++m, ++at)
      if (seen.insert(a_.ratio_comps[at]).second)
        run(kPlain, e, el(64), a_.ratio_comps[at], a_.ratio_comps[at]);
  }
}

void AnalyzerBuilder::run(int64_t& errors) {
  b_.preset('B');
  // Fills the layout for the whole block before anything is named; later SARQ_ANLZRIDX1 calls
  // re-point it per substream.
  const int64_t before = 0;
  SARQ_ANLZRIDX(before, a_.nsubs, a_.stream_class, a_.sub_ncomp, a_.comp_idx, a_.nmax, a_.thermo,
                a_.phase, a_.free_water, a_.chem_flag, a_.chem_rec, a_.options, a_.water_idx,
                a_.comp_units, a_.spgr, a_.api, a_.density, a_.hhv, a_.lhv, a_.volat, a_.rvp,
                a_.rvp_ncomp, a_.rvp_list_b, a_.nair, a_.flashpt, a_.flashpt_class, a_.nsum,
                a_.nratio, a_.tbp, a_.d2887, a_.d86, a_.d1160, a_.tbp_ncut, a_.d2887_ncut,
                a_.d86_ncut, a_.d1160_ncut, a_.visc, a_.surf, a_.tcond, a_.nupp, a_.upp_ids);
  // The order matters: own_equations must precede flash for the saved energy rows, and each
  // section pass restores neqn_ after its naming call.
  variables(errors);
  own_equations(errors);
  properties();
  compositions(errors);
  assay_passes(errors);
  // MOLE_WEIGHT and Z per substream.
  int64_t k = 0;
  for (int64_t s = 1; s <= a_.nsubs; ++s) {
    const int64_t c = a_.count(s);
    if (c == 0) continue;
    SARQ_ANLZRIDX1(s, a_.options, a_.comp_units, a_.nsubs, a_.stream_class, a_.sub_ncomp,
                   a_.comp_idx, a_.nmax);
    const int64_t e = equation(ss(s, "MOLE_WEIGHT"));
    nz(kBoth, e, el(84) + k);
    run(kBoth, e, el(94), 1, c);
    ++k;
  }
  k = 0;
  for (int64_t s = 1; s <= a_.nsubs; ++s) {
    if (a_.count(s) == 0) continue;
    SARQ_ANLZRIDX1(s, a_.options, a_.comp_units, a_.nsubs, a_.stream_class, a_.sub_ncomp,
                   a_.comp_idx, a_.nmax);
    const int64_t e = equation(ss(s, "Z"));
    nz(kPlain, e, el(85) + k);
    for (int x : {28, 29, 93}) t(kPlain, e, x);
    ++k;
  }
  flash();
  phase_pairs();
  rvp_passes(errors);
  flashpt_passes(errors);
  user_properties(errors);

  // The self-check compares the builder's equation and non-zero counts with the host's sizes and
  // reports on err_unit. Variables are not compared, because they are placed rather than counted.
  build::CheckOptions co;
  co.unit = a_.err_unit;
  co.compare_vars = false;
  build::self_check(b_, {lim_.vars, lim_.eqns, lim_.nz}, co, errors);
}

void AnalyzerBuilder::flash() {
  // No flash is built unless the block's phase, free water and chemistry call for one.
  if (SARQ_ISFLASH(a_.phase, a_.free_water, a_.chem_flag) == 0) return;
  // The flash builder places its variables from element 95.
  int64_t running = el(95) - 1;
  const int64_t one = 1, zero = 0;
  // The analyzer's flash keeps no volume-flow basis of its own.
  const int64_t volume_code = 0;
  const int64_t nsubs = a_.nsubs;
  // sub_ncomp and comp_idx are read at slot nsubs+1, past the last substream.
  const int64_t solid_slot = nsubs;  // slot nsubs + 1
  const char* blank = labels_.blank.data();
  // These elements come from whatever layout the last SARQ_ANLZRIDX1 call left, which is the last
  // non-empty substream of the Z loop.
  const int64_t i1 = el(1), i24 = el(24), i25 = el(25), i26 = el(26), i27 = el(27), i6 = el(6);
  const int64_t i86 = el(86), i87 = el(87), i88 = el(88), i89 = el(89), i90 = el(90),
                i91 = el(91);
  // Word 43 (the starting values) stands where the flash builder takes its
  // third real array.
  nuv_flash_build(running, neqn_, nnz_, one, zero, a_.sub_ncomp, a_.comp_idx, a_.nmax,
                  a_.sub_ncomp[solid_slot], a_.comp_idx + a_.nmax * solid_slot, a_.thermo,
                  a_.phase, a_.free_water, a_.chem_flag, a_.chem_rec, ports_, zero, volume_code,
                  a_.options, zero, zero, zero, zero, zero, zero, zero, saved_h_, saved_v_, blank,
                  labels_.liquid.data(), labels_.vapour.data(), labels_.water.data(),
                  labels_.liquid.data(), labels_.vapour.data(), labels_.water.data(),
                  arrays_.var_names, arrays_.var_types, arrays_.init, arrays_.spec_letters,
                  arrays_.port_codes, zero, arrays_.eqn_names, arrays_.nz_vars, arrays_.nz_eqns,
                  i1, i24, i25, i26, i27, i6, i86, i86, i86, i87, i88, i89, i90, i91, zero, i86,
                  i89, i90, i91, kLabel, kLabel, kLabel, kLabel, kLabel, kLabel, kLabel, kName, 1,
                  kName);
}

void AnalyzerBuilder::phase_pairs() {
  if (SARQ_NPHASE(a_.phase, a_.free_water) <= 1) return;
  const int64_t n = a_.count(1);
  // Vapour terms run over components 1 to r.last of element 101, and liquid terms over r.first to
  // n of element 105. Example: n 10, first 3 and last 8 give 8 terms each.
  const thermo::PhaseRange r = thermo::both_phase_range(a_.thermo, n);
  if (SARQ_ISVAPOR(a_.phase)) {
    int64_t e = equation(labelled(labels_.vapour, "MOLE_WEIGHT"));
    t(kBoth, e, 112), run(kBoth, e, el(101), 1, r.last);
    e = equation(labelled(labels_.vapour, "Z"));
    t(kRow, e, 113), t(kPlain, e, 24), t(kPlain, e, 25), run(kPlain, e, el(101), 1, r.last);
  }
  if (SARQ_ISLIQUID(a_.phase)) {
    int64_t e = equation(labelled(labels_.liquid, "MOLE_WEIGHT"));
    t(kBoth, e, 114), run(kBoth, e, el(105), r.first, n);
    e = equation(labelled(labels_.liquid, "Z"));
    t(kRow, e, 115), t(kPlain, e, 24), t(kPlain, e, 25), run(kPlain, e, el(105), r.first, n);
  }
  // Phase 3 names its second liquid with the water label; with free water
  // as well that one pair is made once, as the three-phase pair.
  if (a_.phase == 3) {
    int64_t e = equation(labelled(labels_.water, "MOLE_WEIGHT"));
    t(kBoth, e, 116), run(kBoth, e, el(108), r.first, n);
    e = equation(labelled(labels_.water, "Z"));
    t(kRow, e, 117), t(kPlain, e, 24), t(kPlain, e, 25), run(kBoth, e, el(108), r.first, n);
  } else if (a_.free_water > 0) {
    int64_t e = equation(labelled(labels_.water, "MOLE_WEIGHT"));
    t(kBoth, e, 116);
    e = equation(labelled(labels_.water, "Z"));
    t(kRow, e, 117), t(kPlain, e, 24), t(kPlain, e, 25);
  }
}

// Switch entry p, or 0 when the array is null.
int64_t entry(const int64_t* sw, int p) { return sw ? sw[p - 1] : 0; }

// The label of pass p (mixed, vapour, liquid) as a text of 32.
std::string pass_label(const Labels& l, int p) {
  // Pass 1 uses the mixed label, pass 2 the vapour label and pass 3 the liquid label, each fitted
  // to 32 characters.
  const std::string& s = p == 1 ? l.mixed : (p == 2 ? l.vapour : l.liquid);
  return text::fit(s, kWide);
}

// The composition each pass's section reads.
int pass_feed(int p) { return p == 1 ? 6 : (p == 2 ? 101 : 105); }

void AnalyzerBuilder::assay_passes(int64_t& errors) {
  std::vector<char> names(static_cast<size_t>(std::max<int64_t>(a_.nmax, 1) * kWide), ' ');
  // All three assay passes run whatever the switches say; the section routines receive the switch
  // values themselves.
  for (int p = 1; p <= 3; ++p) {
    int64_t position = el(79 + p);
    // The naming call advances neqn_. Restoring it lets SARQ_ASSAYAS number the same equations
    // again as it adds their non-zeroes, so each equation is counted once.
    const int64_t saved = neqn_;
    const std::string label = pass_label(labels_, p);
    const int64_t tbp = entry(a_.tbp, p), d2887 = entry(a_.d2887, p), d86 = entry(a_.d86, p),
                  d1160 = entry(a_.d1160, p), volat = entry(a_.volat, p);
    nuv_anlzr_build_assay(a_.sub_ncomp, a_.comp_idx, names.data(), tbp, a_.tbp_unit, a_.tbp_ncut,
                          a_.tbp_cuts, d2887, a_.d2887_unit, a_.d2887_ncut, a_.d2887_cuts, d86,
                          a_.d86_unit, a_.d86_ncut, a_.d86_cuts, d1160, a_.d1160_unit,
                          a_.d1160_ncut, a_.d1160_cuts, volat, a_.volat_type, position, neqn_,
                          lim_.vars, lim_.eqns, label.data(), arrays_.var_names,
                          arrays_.eqn_names, arrays_.spec_letters, arrays_.port_codes,
                          arrays_.spec_quals, arrays_.var_types, a_.std_unit, a_.err_unit, errors,
                          kWide, kWide, kName, kName, 1, 1);
    neqn_ = saved;
    // Element 79 is overwritten with this pass's composition element, and position is re-read from
    // element 79+p, its value before the naming call.
    ANLZR_IDX[79] = el(pass_feed(p));
    position = el(79 + p);
    SARQ_ASSAYAS(a_.model, a_.sub_ncomp, a_.water_idx, tbp, a_.tbp_ncut, d2887, a_.d2887_ncut,
                 d86, a_.d86_ncut, d1160, a_.d1160_ncut, volat, position, ANLZR_IDX[79], neqn_,
                 nnz_, arrays_.nz_vars, arrays_.nz_eqns, a_.std_unit, a_.err_unit, errors, kWide);
  }
}

void AnalyzerBuilder::rvp_passes(int64_t& errors) {
  const int64_t r = std::max<int64_t>(a_.rvp_ncomp, 0);
  std::vector<char> names(static_cast<size_t>(std::max<int64_t>({r, a_.nmax, 1}) * kWide), ' ');
  for (int p = 1; p <= 3; ++p) {
    // Unlike the assay passes, RVP passes run only when switched on, with the same save and
    // restore of neqn_.
    if (!on(a_.rvp, p)) continue;
    int64_t position = el(119 + p);
    const int64_t saved = neqn_;
    const std::string label = pass_label(labels_, p);
    nuv_anlzr_build_rvp(names.data(), a_.rvp_ncomp, a_.rvp_list_a, a_.rvp_list_b, a_.nair,
                        a_.free_water, position, neqn_, ports_, lim_.vars, lim_.eqns,
                        label.data(), arrays_.var_names, arrays_.eqn_names, arrays_.spec_letters,
                        arrays_.port_codes, arrays_.spec_quals, arrays_.var_types, a_.std_unit,
                        a_.err_unit, errors, kWide, kWide, kName, kName, 1, 1);
    neqn_ = saved;
    // Element 119 is overwritten with this pass's composition element for SARQ_RVPAS.
    ANLZR_IDX[119] = el(pass_feed(p));
    position = el(119 + p);
    SARQ_RVPAS(a_.model, a_.sub_ncomp, a_.comp_idx, a_.thermo, a_.free_water, ANLZR_IDX[119],
               a_.rvp_ncomp, a_.rvp_list_b, a_.nair, position, a_.options, neqn_, nnz_,
               arrays_.nz_vars, arrays_.nz_eqns, a_.std_unit, a_.err_unit, errors, kWide);
  }
}

void AnalyzerBuilder::flashpt_passes(int64_t& errors) {
  std::vector<char> names(static_cast<size_t>(std::max<int64_t>(a_.nmax, 1) * kWide), ' ');
  for (int p = 1; p <= 3; ++p) {
    // Flash-point passes also run only when switched on.
    if (!on(a_.flashpt, p)) continue;
    int64_t position = el(125 + p);
    const int64_t saved = neqn_;
    const std::string label = pass_label(labels_, p);
    // The switch value itself is passed as the method.
    const int64_t method = entry(a_.flashpt, p);
    nuv_anlzr_build_flshpt(names.data(), a_.sub_ncomp, a_.comp_idx, method, a_.flashpt_class,
                           position, neqn_, lim_.vars, lim_.eqns, label.data(), arrays_.var_names,
                           arrays_.eqn_names, arrays_.spec_letters, arrays_.var_types,
                           a_.std_unit, a_.err_unit, errors, kWide, kWide, kName, kName, 1);
    neqn_ = saved;
    // Element 125 is overwritten with this pass's composition element, and position is re-read
    // from element 125+p.
    ANLZR_IDX[125] = el(pass_feed(p));
    position = el(125 + p);
    SARQ_FLSHPTAS(a_.model, a_.sub_ncomp, a_.comp_idx, a_.thermo, ANLZR_IDX[125],
                  a_.flashpt_class, position, a_.options, neqn_, nnz_, arrays_.nz_vars,
                  arrays_.nz_eqns, a_.std_unit, a_.err_unit, errors, kWide);
  }
}

void AnalyzerBuilder::user_properties(int64_t& errors) {
  // No user-property section is built when nupp is 0.
  if (a_.nupp == 0) return;
  nuv_anlzr_build_upp(a_.nupp, a_.upp_ids, a_.upp_pairs_a, a_.upp_pairs_b, a_.upp_list_d,
                      a_.upp_work_a, a_.upp_work_b, a_.upp_list_e, a_.phase, a_.free_water,
                      a_.chem_flag, a_.chem_rec, a_.nsubs, a_.stream_class, a_.sub_ncomp,
                      a_.comp_idx, a_.nmax, a_.options, a_.comp_units, neqn_, nnz_,
                      arrays_.nz_vars, arrays_.nz_eqns, arrays_.var_names, arrays_.eqn_names,
                      arrays_.spec_letters, arrays_.var_types, a_.std_unit, a_.err_unit, errors,
                      kName, kName, 1);
}

}  // namespace
}  // namespace kest::anlzr

using namespace kest;

// Host entry: gathers its arguments into Args and builds the structure in one pass. Unnamed
// arguments are not read, and errors is added to, never reset.
extern "C" void nuv_anlzr_build(
    const char*, const char* model, const char*, char*, char*, const int64_t& nsubs,
    const int64_t& stream_class, const int64_t* sub_ncomp, const int64_t* comp_idx,
    const int64_t& nmax, int64_t* thermo_opts, const int64_t& phase, const int64_t& free_water,
    const int64_t& chem_flag, const int64_t& chem_rec, const int64_t& comp_units,
    const char* comp_units_text, const int64_t&, const int64_t&, const int64_t&, const int64_t&,
    const int64_t& volat_type, const int64_t* spgr_sw, const int64_t* api_sw,
    const int64_t* density_sw, const int64_t* hhv_sw, const int64_t* lhv_sw,
    const int64_t* volat_sw, const int64_t* rvp_sw, const int64_t& rvp_ncomp,
    const int64_t* rvp_list_a, const int64_t* rvp_list_b, const int64_t& nair,
    const int64_t* flashpt_sw, const int64_t* flashpt_class, const int64_t& nsum,
    const int64_t* sum_ptr, const int64_t* sum_comps, const char* sum_names,
    const int64_t& nratio, const int64_t* ratio_ptr, const int64_t* ratio_comps,
    const char* ratio_names, const int64_t* tbp_sw, const int64_t* d2887_sw,
    const int64_t* d86_sw, const int64_t* d1160_sw, const int64_t& tbp_unit,
    const int64_t& d2887_unit, const int64_t& d86_unit, const int64_t& d1160_unit,
    const int64_t&, const int64_t& water_idx, const double* tbp_cuts, const int64_t& tbp_ncut,
    const double* d2887_cuts, const int64_t& d2887_ncut, const double* d86_cuts,
    const int64_t& d86_ncut, const double* d1160_cuts, const int64_t& d1160_ncut,
    const int64_t* visc_sw, const int64_t*, const int64_t* surf_sw, const int64_t*,
    const int64_t* tcond_sw, const int64_t*, const int64_t& nupp, const int64_t* upp_ids,
    const int64_t* upp_pairs_a, const int64_t* upp_pairs_b, const int64_t* upp_list_d,
    const int64_t* upp_work_a, const int64_t* upp_work_b, const int64_t* upp_list_e,
    const int64_t* options, const char* name_prefix, const int64_t& nvar, const int64_t& neqn,
    const int64_t& nnz, double* init, double* lower, double* upper, double* aux, double* scales,
    int64_t* nz_vars, int64_t* nz_eqns, char* var_names, char* eqn_names, char* class_letters,
    char* spec_letters, int64_t* port_codes, char* spec_quals, int64_t* var_types,
    const int64_t& std_unit, const int64_t& err_unit, int64_t& errors, int64_t, int64_t model_len,
    int64_t, int64_t, int64_t, int64_t units_text_len, int64_t sum_names_len,
    int64_t ratio_names_len, int64_t name_prefix_len, int64_t, int64_t, int64_t, int64_t,
    int64_t) {
  (void)model_len, (void)sum_names_len, (void)ratio_names_len;
  anlzr::Args a{};
  a.model = model;
  // A negative substream count becomes 0, which leaves every per-substream loop empty.
  a.nsubs = std::max<int64_t>(nsubs, 0), a.stream_class = stream_class;
  a.sub_ncomp = sub_ncomp, a.comp_idx = comp_idx, a.nmax = nmax, a.thermo = thermo_opts;
  a.phase = phase, a.free_water = free_water, a.chem_flag = chem_flag, a.chem_rec = chem_rec;
  a.comp_units = comp_units;
  // Fixed-width texts are converted using their explicit lengths, not terminators.
  a.units_text = text::str(comp_units_text, units_text_len);
  a.volat_type = volat_type;
  a.spgr = spgr_sw, a.api = api_sw, a.density = density_sw, a.hhv = hhv_sw, a.lhv = lhv_sw;
  a.volat = volat_sw, a.rvp = rvp_sw, a.rvp_ncomp = rvp_ncomp;
  a.rvp_list_a = rvp_list_a, a.rvp_list_b = rvp_list_b, a.nair = nair;
  a.flashpt = flashpt_sw, a.flashpt_class = flashpt_class;
  a.nsum = nsum, a.sum_ptr = sum_ptr, a.sum_comps = sum_comps, a.sum_names = sum_names;
  a.nratio = nratio, a.ratio_ptr = ratio_ptr, a.ratio_comps = ratio_comps;
  a.ratio_names = ratio_names;
  a.tbp = tbp_sw, a.d2887 = d2887_sw, a.d86 = d86_sw, a.d1160 = d1160_sw;
  a.tbp_unit = tbp_unit, a.d2887_unit = d2887_unit, a.d86_unit = d86_unit;
  a.d1160_unit = d1160_unit, a.water_idx = water_idx;
  a.tbp_cuts = tbp_cuts, a.d2887_cuts = d2887_cuts, a.d86_cuts = d86_cuts;
  a.d1160_cuts = d1160_cuts;
  a.tbp_ncut = tbp_ncut, a.d2887_ncut = d2887_ncut, a.d86_ncut = d86_ncut;
  a.d1160_ncut = d1160_ncut;
  a.visc = visc_sw, a.surf = surf_sw, a.tcond = tcond_sw;
  a.nupp = nupp, a.upp_ids = upp_ids, a.upp_pairs_a = upp_pairs_a, a.upp_pairs_b = upp_pairs_b;
  a.upp_list_d = upp_list_d, a.upp_work_a = upp_work_a, a.upp_work_b = upp_work_b;
  a.upp_list_e = upp_list_e;
  a.options = options;
  a.prefix = text::str(name_prefix, name_prefix_len);
  a.std_unit = std_unit, a.err_unit = err_unit;
  const build::Arrays arrays{init,      lower,         upper,        aux,
                             scales,    nz_vars,       nz_eqns,      var_names,
                             eqn_names, class_letters, spec_letters, port_codes,
                             spec_quals, var_types};
  // Negative sizes become 0 before the self-check compares against them.
  const build::Limits lim{std::max<int64_t>(nvar, 0), std::max<int64_t>(neqn, 0),
                          std::max<int64_t>(nnz, 0)};
  anlzr::AnalyzerBuilder(a, arrays, lim).run(errors);
}
