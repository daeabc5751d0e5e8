// Curve-based compressor: layout, sizing and evaluation of the reference
// host. Positions and counts are written from the compressor's variable and
// equation lists, not from the library's builder, so that the builder's
// self-check compares two separate derivations.
//
// Layout, in block order: the inlet-mixer section (with its inlet flash),
// then the compressor's variable table in its order (inlet stream, inlet true
// species, molecular weight, outlet mass, outlet stream, outlet true species,
// work streams, speed and curve speeds, wheel diameter, powers and ratios,
// surge, head, efficiency and power-loss groups), the outlet flash, then the
// sections the options choose: the design point (option b = 2) and one path
// (option a). Per-phase property groups sit right before the mixture variable
// that combines them.
#include <algorithm>
#include <array>
#include <vector>

#include "eval_recorder.h"
#include "host/kesthost_sizing.h"
#include "host/kesthost_test.h"
#include "host/nuvmalloc.h"
#include "host/quodms.h"
#include "host/wikest.h"
#include "store_handles.h"

extern "C" {
// SARQ_COMPRIDX fills this table with the whole layout. Most words are 1-based variable positions
// and 0 means not laid out. Words 16 and 32 hold flash codes (1 or 2), words 36 to 38 hold a flag,
// a count and a flag, and word 140 holds the size of one flash entry.
KESTHOST_API int64_t COMPR_IDX[161] = {};
}

namespace {

int64_t b2i(bool b) { return b ? 1 : 0; }
int64_t pos(int64_t v) { return std::max<int64_t>(v, 0); }
// k is the 1-based option word number. Null options reads every word as 0.
int64_t opt(const int64_t* options, int k) { return options ? options[k - 1] : 0; }

// A curve record: elements 1..8.
struct Curve {
  // e[0] stays 0. A null record leaves every element 0, so the curve counts as off.
  std::array<int64_t, 9> e{};
  explicit Curve(const int64_t* rec) {
    if (rec)
      for (int k = 1; k <= 8; ++k) e[k] = rec[k - 1];
  }
  // e1 is the curve's form, and any positive form means the curve is present.
  bool on() const { return e[1] > 0; }
};

// Coefficient positions a head-type or efficiency curve reserves: form 1 its
// e5 coefficients, form 2 four per speed curve and a fan exponent when e5 is
// 5; other forms none.
int64_t coefficients(const Curve& c) {
  if (c.e[1] == 1) return pos(c.e[5]);
  if (c.e[1] == 2) {
    // For example, e7 = 3 with e5 = 5 gives 12 + 1 = 13 positions.
    const int64_t per = c.e[7] >= 1 ? 4 * c.e[7] : 0;
    return per + b2i(c.e[5] == 5);
  }
  return 0;
}

// Phase settings of one state: phase code, free water, chemistry flag and
// record.
struct Settings {
  int64_t phase = 0, water = 0, chem = 0, rec = 0;
};

// Fixes one configuration for the layout and the counts. Inlet settings come from option words 22
// to 25, the block's settings come from the arguments, and nc is clamped to zero or more.
struct Config {
  int64_t nc = 0;
  const int64_t* ids = nullptr;
  int64_t NC = 0;
  const int64_t* thermo = nullptr;
  const int64_t* options = nullptr;
  Settings block, inlet;
  int64_t a = 0, b = 0, c = 0, d = 0;
  Curve head, eff, surge, ploss;
  bool mixer = false, mixer_flash = false;
  bool true_in = false, true_out = false, flash_out = false;
  int64_t nwi = 0, nwo = 0;

  Config(int64_t nc_, const int64_t* ids_, int64_t NC_, const int64_t* thermo_,
         const int64_t* options_, int64_t phase, int64_t water, int64_t chem, int64_t rec,
         int64_t a_, int64_t b_, int64_t c_, int64_t d_, const int64_t* h, const int64_t* e,
         const int64_t* s, const int64_t* p)
      : nc(pos(nc_)),
        ids(ids_),
        NC(NC_),
        thermo(thermo_),
        options(options_),
        block{phase, water, chem, rec},
        inlet{opt(options_, 22), opt(options_, 23), opt(options_, 24), opt(options_, 25)},
        a(a_),
        b(b_),
        c(c_),
        d(d_),
        head(h),
        eff(e),
        surge(s),
        ploss(p) {
    mixer = opt(options, 21) != 0;
    // A mixer flash is only possible when option word 21 turns the mixer on.
    mixer_flash = mixer && SARQ_ISFLASH(inlet.phase, inlet.water, inlet.chem) != 0;
    true_in = SARQ_ISTRUE(inlet.phase, inlet.chem) != 0;
    true_out = SARQ_ISTRUE(block.phase, block.chem) != 0;
    flash_out = SARQ_ISFLASH(block.phase, block.water, block.chem) != 0;
    // Work inlets come from option word 13 and work outlets from word 14, both clamped to zero or
    // more.
    nwi = pos(opt(options, 13));
    nwo = pos(opt(options, 14));
  }
  // Option a picks the path: 3 or 4 is isentropic, 2, 6 or 8 is polytropic, 5 or 7 is pseudo and 9
  // or 10 is averaged. Any other value lays out no path section.
  bool isen() const { return a == 3 || a == 4; }
  bool poly() const { return a == 2 || a == 6 || a == 8; }
  bool pseudo() const { return a == 5 || a == 7; }
  bool zavg() const { return a == 9 || a == 10; }
  bool design() const { return b == 2; }
  int64_t abs_c() const { return c < 0 ? -c : c; }
  // Group size of the heat-capacity groups of the polytropic path.
  int64_t cp_m() const { return c < 0 ? 1 : 2; }
};

// Expected-curve tail of the head-type and efficiency curves: the entries
// after the equation's first one (as table words; coefficients counted).
struct Tail {
  // The counts turn each listed word into one non-zero, but only when the layout gave that word a
  // position.
  std::vector<int> words;
  int64_t coefs = 0;        // coefficient positions from the curve's first
  int64_t curve_speeds = 0;  // positions from entry 40
};

// For example, form 2 with e2 = 1, e6 = 0, e7 = 3 and option b below 3 lists words 48 and 39, has
// 3 curve speeds from entry 40, and has 12 coefficients (13 when e5 is 5).
Tail head_tail(const Curve& cv, int64_t option_b) {
  Tail t;
  const int64_t e2 = cv.e[2], e6 = cv.e[6], e7 = cv.e[7];
  if (cv.e[1] == 1) {
    t.words = {39, 48};
    t.coefs = coefficients(cv);
  } else if (cv.e[1] == 2 || cv.e[1] == 3) {
    t.coefs = coefficients(cv);
    t.words.push_back((e2 == 1 || e2 == 2 || e2 == 3) ? 48 : 17);
    if (e2 == 2 || e2 == 3 || e6 == 1 || e7 > 1) {
      t.words.push_back(39);
      if (e6 == 1)
        t.words.push_back(40);
      else if (e7 > 1)
        t.curve_speeds = e7;
    }
    if (e2 == 3) t.words.push_back(41);
    if (option_b >= 3) {
      t.words.push_back(2);
      t.words.push_back(3);
    }
  }
  return t;
}

// Form 3 takes its curve-speed count from table entry 37 rather than from the curve record.
Tail surge_tail(const Curve& cv, int64_t option_b, int64_t entry37) {
  Tail t;
  const int64_t e2 = cv.e[2], e5 = cv.e[5], e6 = cv.e[6];
  const auto rest = [&] {
    if (e2 == 3) {
      t.words.push_back(41);
    } else if (e2 == 4) {
      t.words.push_back(13);
      t.words.push_back(5);
      if (option_b >= 3) {
        t.words.push_back(2);
        t.words.push_back(3);
      }
    }
  };
  if (cv.e[1] == 1) {
    t.words = {39};
    t.coefs = pos(e5);
  } else if (cv.e[1] == 2) {
    if (e5 == 1) t.words.push_back(53);
    if (e2 == 2 || e2 == 3 || e6 == 1) {
      t.words.push_back(39);
      if (e6 == 1) t.words.push_back(40);
    }
    rest();
  } else if (cv.e[1] == 3) {
    t.words = {39};
    t.curve_speeds = pos(entry37);
    t.coefs = pos(e5);
    rest();
  }
  return t;
}

bool lists(const Tail& t, int w) { return std::find(t.words.begin(), t.words.end(), w) != t.words.end(); }

// Phase groups of a per-phase section for an entry's settings.
int64_t phase_groups(const Settings& s) {
  // Vapour and liquid each add one group. A third group comes with free water or phase code 3.
  return b2i(SARQ_ISVAPOR(s.phase) != 0) + b2i(SARQ_ISLIQUID(s.phase) != 0) +
         b2i(s.water == 1 || s.phase == 3);
}

// Chemistry species with a group of their own.
int64_t species(const Settings& s, int64_t nc) {
  if (s.chem == 0) return 0;
  // The inquiry gets the address of a local copy of nc, so the caller's count stays as it was.
  // Entry 5 of the filled table, clamped to zero or more, is the species count.
  SARQ_INQ_CHEMISTRY(s.rec, &nc);
  return pos(CHEMISTRY_IDX[5]);
}

// Counts of one per-phase section: m(p + S) + 1 variables and equations.
kesthost::Counts phase_section(const Settings& s, int64_t m, int64_t nc) {
  // Each equation of a group gets m times (3 + nc) non-zeroes. A third phase that comes only from
  // free water gets 3m instead, each species 3m, and the mixture equation 2 plus groups times (m +
  // 1). For example, vapour and liquid with m = 1, nc = 3 and no chemistry give 3 variables, 3
  // equations and 18 non-zeroes.
  const int64_t S = species(s, nc);
  const bool vap = SARQ_ISVAPOR(s.phase) != 0, liq = SARQ_ISLIQUID(s.phase) != 0;
  const bool third = s.water == 1 || s.phase == 3;
  const int64_t groups = b2i(vap) + b2i(liq) + b2i(third) + S;
  kesthost::Counts c;
  c.variables = m * groups + 1;
  c.equations = m * groups + 1;
  c.nonzeros += b2i(vap) * m * (3 + nc) + b2i(liq) * m * (3 + nc);
  if (third) c.nonzeros += s.phase == 3 ? m * (3 + nc) : 3 * m;
  c.nonzeros += S * 3 * m;
  c.nonzeros += 2 + groups * (m + 1);
  return c;
}

// The eight integers that describe a flash entry's optional parts.
struct Extras {
  int64_t mass = 0, vol = 0, e[6] = {0, 0, 0, 0, 0, 0};
};
Extras outlet_extras(const int64_t* options) {
  Extras x;
  // Option words 15, 16, 19, 17, 18 and 20 fill e[0] to e[5] in that order. mass and vol stay 0.
  const int w[6] = {15, 16, 19, 17, 18, 20};
  for (int k = 0; k < 6; ++k) x.e[k] = opt(options, w[k]);
  return x;
}

// Lays one flash entry out after nv (advancing it).
void flash_entry(int64_t& nv, const Config& m, const Settings& s, const Extras& x) {
  const int64_t one = 1, zero = 0;
  // Advances nv past the entry it lays out.
  SARQ_FLASHENT_IDX(nv, one, zero, &m.nc, s.phase, s.water, s.chem, s.rec, m.options, x.mass,
                    x.vol, x.e[0], x.e[1], x.e[2], x.e[3], x.e[4], x.e[5]);
}

// The outlet flash is counted with 0 ports, and every other flash here with -1.
kesthost::Counts flash_of(const Config& m, const Settings& s, const Extras& x, int64_t ports) {
  kesthost::FlashArgs f;
  f.nsub = 1;
  f.strm_class = 0;
  f.ncomp = &m.nc;
  f.comp_ids = m.ids;
  f.max_comp = m.NC;
  f.nsolid = 0;
  f.solid_ids = m.ids;
  f.thermo_rec = m.thermo;
  f.phase = s.phase;
  f.water_comp = s.water;
  f.chem_flag = s.chem;
  f.chem_id = s.rec;
  f.port_count = ports;
  f.mass_flag = x.mass;
  f.vol_flag = x.vol;
  f.options = m.options;
  f.ent_liq_vap = x.e[0];
  f.ent_wat_vap = x.e[1];
  f.ent_sol_vap = x.e[2];
  f.ent_vap_liq = x.e[3];
  f.ent_wat_liq = x.e[4];
  f.sol_outlet = x.e[5];
  f.h_eqn = f.v_eqn = 1;
  return kesthost::flash_counts(f);
}

// ---- layout -------------------------------------------------------------------

struct Layout {
  // Indexed by table word 1 to 160. Variables are counted as end - first + 1, so the mixer's
  // positions are left out.
  std::array<int64_t, 161> p{};
  int64_t first = 0;  // first position after the mixer
  int64_t end = 0;    // last position laid out
};

// Words that some equation of the configuration lists: speed (39) and the
// wheel diameter (41).
bool lists_speed(const Config& m, int64_t entry37) {
  // Speed or diameter get a position only if some equation lists them. Both tests ask the same
  // curve tails that the counts later use.
  if (m.head.e[3] == 2) return true;  // "Actual Head Coeff"
  if (m.ploss.on()) return true;      // "Expected Power Loss"
  if (m.head.on() && lists(head_tail(m.head, m.b), 39)) return true;
  if (m.eff.on() && lists(head_tail(m.eff, m.b), 39)) return true;
  if (m.surge.on() && lists(surge_tail(m.surge, m.b, entry37), 39)) return true;
  return false;
}
bool lists_diameter(const Config& m, int64_t entry37) {
  if (m.head.e[3] == 2) return true;
  if (m.head.on() && lists(head_tail(m.head, m.b), 41)) return true;
  if (m.eff.on() && lists(head_tail(m.eff, m.b), 41)) return true;
  if (m.surge.on() && lists(surge_tail(m.surge, m.b, entry37), 41)) return true;
  return false;
}

int64_t entry37_of(const Config& m) {
  // More than one head curve speed gives that many speed positions. Otherwise a single speed
  // position is needed when any present curve has e6 = 1.
  if (m.head.e[7] > 1) return m.head.e[7];
  for (const Curve* c : {&m.head, &m.eff, &m.surge, &m.ploss})
    if (c->on() && c->e[6] == 1) return 1;
  return 0;
}

// The first state of a set of six true-species words, or their aliases.
void true_set(std::array<int64_t, 161>& p, int first, bool own, int64_t& next, int64_t nc,
              std::array<int64_t, 6> alias) {
  // An own set gives the first five words next+1 to next+5 and the sixth word next+6, which starts
  // the nc species, and then reserves 5 + nc positions. For example, next = 10 and nc = 3 give
  // words 11 to 16 and leave next at 18. Without its own set, the words alias existing ones.
  if (own) {
    for (int k = 0; k < 5; ++k) p[first + k] = next + 1 + k;
    p[first + 5] = next + 6;
    next += 5 + nc;
  } else {
    for (int k = 0; k < 6; ++k) p[first + k] = alias[k];
  }
}

// Lays a per-phase section out from `next`: its groups at [groups_word] and
// the mixture at [mixture_word].
void groups_then_mixture(std::array<int64_t, 161>& p, int groups_word, int mixture_word,
                         int64_t& next, const Settings& s, int64_t m, int64_t nc) {
  // The groups take m times (phase groups plus species) positions, and the mixture takes the
  // position right after them.
  p[groups_word] = next + 1;
  next += m * (phase_groups(s) + species(s, nc));
  p[mixture_word] = ++next;
}

// Positions follow on from vs plus the mixer's variables. Each step advances next in the block
// order given in the file's heading, and counts() reads the flags and positions this leaves in p.
Layout layout(const Config& m, int64_t vs, int64_t mixer_vars, int64_t mixer_flash_first) {
  Layout l;
  auto& p = l.p;
  int64_t next = vs + mixer_vars;
  l.first = next + 1;
  const int64_t nc = m.nc;
  if (m.mixer_flash) {
    // Code 2 marks a flashed inlet. The caller gives the position of its first flash word, and the
    // sizing passes 0 for it.
    p[16] = 2;
    p[15] = mixer_flash_first;
  } else {
    p[16] = 1;
  }
  // Six stream words laid out over 5 + nc positions; with nc = 3, the stream takes 8 positions and
  // p[6] starts the species.
  for (int k = 1; k <= 6; ++k) p[k] = next + k;
  next += 5 + nc;
  true_set(p, 7, m.true_in, next, nc, {p[1], p[2], p[3], p[4], p[5], p[6]});
  p[13] = ++next;
  p[17] = ++next;
  for (int k = 18; k <= 23; ++k) p[k] = next + k - 17;
  next += 5 + nc;
  true_set(p, 24, m.true_out, next, nc, {p[18], p[19], p[20], p[21], p[22], p[23]});
  // The work inlets take nwi consecutive positions from word 33, the work outlet takes one at word
  // 34, and word 35 comes right after them.
  if (m.nwi > 0) p[33] = next + 1;
  next += m.nwi;
  if (m.nwo > 0) p[34] = ++next;
  p[35] = ++next;

  const int64_t e37 = entry37_of(m);
  const bool speed = lists_speed(m, e37), diameter = lists_diameter(m, e37);
  // Words 36 to 38 hold flags and a count, not positions.
  p[36] = b2i(speed);
  p[37] = e37;
  p[38] = b2i(diameter);
  if (speed) p[39] = ++next;
  if (e37 > 0) p[40] = next + 1;
  next += e37;
  if (diameter) p[41] = ++next;
  for (int k = 42; k <= 48; ++k) p[k] = ++next;
  // Surge takes four words, then e5 coefficient positions starting at word 53, then word 54.
  if (m.surge.on()) {
    for (int k = 49; k <= 52; ++k) p[k] = ++next;
    if (m.surge.e[5] > 0) p[53] = next + 1;
    next += pos(m.surge.e[5]);
    p[54] = ++next;
  }
  p[55] = ++next;
  if (m.head.e[3] == 2) p[56] = ++next;
  if (m.head.on()) {
    for (int k = 57; k <= 59; ++k) p[k] = ++next;
    const int64_t n = coefficients(m.head);
    if (n > 0) p[60] = next + 1;
    next += n;
  }
  p[61] = ++next;
  if (m.eff.on()) {
    for (int k = 62; k <= 64; ++k) p[k] = ++next;
    const int64_t n = coefficients(m.eff);
    if (n > 0) p[65] = next + 1;
    next += n;
  }
  p[66] = ++next;
  if (m.ploss.on()) {
    for (int k = 67; k <= 69; ++k) p[k] = ++next;
    if (m.ploss.e[5] > 0) p[70] = next + 1;
    next += pos(m.ploss.e[5]);
  }

  // The outlet flash.
  if (m.flash_out) {
    p[32] = 2;
    // The flash entry takes the positions from here on, and flash_entry moves next past them.
    p[31] = next + 1;
    flash_entry(next, m, m.block, outlet_extras(m.options));
  } else {
    p[32] = 1;
  }
  // These two flags decide how the design point and the path lay out their inlet and outlet
  // states.
  const bool in_flashed = p[16] >= 2, out_flashed = p[32] >= 2;

  // The design point.
  if (m.design()) {
    // The true-species aliases use the design point's own stream words, so a design state without
    // its own set points at these positions.
    for (int k : {88, 89, 90, 91}) p[k] = ++next;
    true_set(p, 92, m.true_in, next, nc, {p[7], p[88], p[89], p[90], p[91], p[12]});
    if (!in_flashed) {
      p[101] = ++next;
    } else {
      p[99] = next + 1;
      flash_entry(next, m, m.inlet, Extras{});
      groups_then_mixture(p, 100, 101, next, m.inlet, 1, nc);
    }
    for (int k : {102, 103, 110, 111}) p[k] = ++next;
    true_set(p, 104, m.true_out, next, nc, {p[24], p[102], p[103], p[110], p[111], p[29]});
    if (!out_flashed) {
      p[115] = ++next;
    } else {
      p[113] = next + 1;
      flash_entry(next, m, m.block, Extras{});
      groups_then_mixture(p, 114, 115, next, m.block, 1, nc);
    }
    p[116] = ++next;
  }

  // The path.
  if (m.isen() || m.pseudo()) {
    if (!in_flashed)
      p[72] = ++next;
    else
      groups_then_mixture(p, 71, 72, next, m.inlet, 1, nc);
    p[73] = ++next;
    // With true outlet species, 5 + nc positions are reserved here. Words 74 to 79 are filled from
    // them only after the outlet state has been laid out.
    const int64_t true_first = next + 1;
    if (m.true_out) next += 5 + nc;
    if (!out_flashed) {
      p[85] = ++next;
      p[80] = ++next;
      if (m.pseudo()) p[81] = ++next;
    } else {
      p[80] = ++next;
      p[81] = ++next;
      p[83] = next + 1;
      flash_entry(next, m, m.block, Extras{});
      groups_then_mixture(p, 84, 85, next, m.block, 1, nc);
    }
    if (m.true_out) {
      for (int k = 0; k < 6; ++k) p[74 + k] = true_first + k;
    } else {
      const std::array<int64_t, 6> alias{p[24], p[73], p[20], p[80], p[81], p[29]};
      for (int k = 0; k < 6; ++k) p[74 + k] = alias[k];
    }
    if (m.isen()) {
      p[86] = ++next;
    } else {
      // The pseudo path takes 123, 124, 127 and 128, and adds 125 and 126 only when a is 5.
      p[123] = ++next;
      p[124] = ++next;
      if (m.a == 5) {
        p[125] = ++next;
        p[126] = ++next;
      }
      p[127] = ++next;
      p[128] = ++next;
    }
    p[87] = ++next;
  } else if (m.poly()) {
    if (!in_flashed)
      p[118] = ++next;
    else
      groups_then_mixture(p, 117, 118, next, m.inlet, m.cp_m(), nc);
    // An absolute c of 2 adds an outlet heat-capacity section and word 121.
    if (m.abs_c() == 2) {
      if (!out_flashed)
        p[120] = ++next;
      else
        groups_then_mixture(p, 119, 120, next, m.block, m.cp_m(), nc);
      p[121] = ++next;
    }
    p[122] = ++next;
    p[86] = ++next;
    p[87] = ++next;
  } else if (m.zavg()) {
    const int64_t n = m.d;
    // Records a start only for a positive count, and advances next by the count clamped to zero or
    // more. For example, d = 4 gives 3 positions from word 129.
    const auto run = [&](int w, int64_t count) {
      if (count > 0) p[w] = next + 1;
      next += pos(count);
    };
    run(129, n - 1);
    run(130, n - 1);
    run(131, n - 1);
    if (out_flashed) run(132, n - 1);
    run(133, n);
    run(134, 1);
    run(135, n + 1);
    run(136, n + 1);
    run(137, n);
    run(138, n);
    if (m.true_out) run(139, (n - 1) * (5 + nc));
    if (out_flashed && n > 1) {
      int64_t probe = next;
      // Lays out a throwaway entry only to measure its size. Word 140 keeps that size, and n - 1
      // copies of it are then reserved from word 141.
      flash_entry(probe, m, m.block, Extras{});
      p[140] = probe - next;
      p[141] = next + 1;
      next += (n - 1) * p[140];
    }
  }
  l.end = next;
  return l;
}

// ---- counts ---------------------------------------------------------------------

kesthost::Counts counts(const Config& m, const Layout& l) {
  const auto& p = l.p;
  const int64_t nc = m.nc;
  const auto has = [&](int w) { return b2i(p[w] != 0); };
  kesthost::Counts c;
  // Counts every position the layout reserved after the mixer, which includes the flash entries.
  c.variables = l.end - l.first + 1;
  // Each call adds one equation with nz non-zeroes.
  const auto eq = [&](int64_t nz) {
    c.equations += 1;
    c.nonzeros += nz;
  };
  const auto add = [&](const kesthost::Counts& k) {
    c.equations += k.equations;
    c.nonzeros += k.nonzeros;
  };
  const bool in_flashed = p[16] >= 2, out_flashed = p[32] >= 2;

  // The compressor's own equations.
  eq(nc + 1);  // inlet mole weight
  eq(3);       // outlet mass
  eq(2);       // outlet moles
  for (int64_t j = 0; j < nc; ++j) eq(2);
  // With the outlet flash, these two equations are still counted, with no non-zeroes.
  eq(out_flashed ? 0 : 3 + nc);  // outlet temperature
  eq(out_flashed ? 0 : 3 + nc);  // outlet molar volume
  // The work balance exists only when there is at least one work stream.
  if (m.nwi > 0 || m.nwo > 0) eq(1 + m.nwi + b2i(m.nwo > 0));
  eq(2 + m.nwi);  // net work
  eq(3);          // inlet volume
  const auto tail = [&](const Tail& t) {
    int64_t n = t.coefs + t.curve_speeds;
    // Coefficients and curve speeds count in full, and each listed word counts only if it has a
    // position.
    for (int w : t.words) n += has(w);
    return n;
  };
  if (m.surge.on()) {
    eq(1 + tail(surge_tail(m.surge, m.b, p[37])));
    eq(4);
    eq(3);
  }
  eq(3);  // temperature ratio
  eq(3);  // pressure ratio
  eq(3);  // pressure difference
  if (m.head.on()) {
    eq(1 + tail(head_tail(m.head, m.b)));
    // The second head equation has 4 non-zeroes when e3 is from 1 to 6, and 3 otherwise.
    eq((m.head.e[3] >= 1 && m.head.e[3] <= 6 ? 1 : 0) + 3);
  }
  if (m.head.e[3] == 2) eq(4);
  if (m.eff.on()) {
    eq(1 + tail(head_tail(m.eff, m.b)));
    eq(4);
  }
  if (m.ploss.on()) {
    eq(3 + pos(m.ploss.e[5]));
    eq(4);
  }
  eq(3);  // brake power
  eq(3);  // power loss
  if (m.flash_out) add(flash_of(m, m.block, outlet_extras(m.options), 0));

  // Computed once here and reused by both the design point and the path.
  const kesthost::Counts in_entr = in_flashed ? phase_section(m.inlet, 1, nc) : kesthost::Counts{};
  const kesthost::Counts out_entr = out_flashed ? phase_section(m.block, 1, nc) : kesthost::Counts{};
  const int64_t T = b2i(m.true_out);

  if (m.design()) {
    if (!in_flashed) {
      for (int k = 0; k < 3; ++k) eq(3 + nc);
    } else {
      eq(0);
      eq(0);
      add(flash_of(m, m.inlet, Extras{}, -1));
      add(in_entr);
    }
    eq(2);
    if (!out_flashed) {
      for (int k = 0; k < 3; ++k) eq(3 + nc);
    } else {
      eq(0);
      eq(0);
      add(flash_of(m, m.block, Extras{}, -1));
      add(out_entr);
    }
    eq(3);
    // The last design equation has one non-zero for each of words 59, 86 and 116 that has a
    // position.
    eq(has(59) + has(86) + has(116));
  }

  if (m.isen() || m.pseudo()) {
    if (!in_flashed)
      eq(3 + nc);
    else
      add(in_entr);
    const bool isen = m.isen();
    // Each true-species outlet adds two non-zeroes to the isentropic equations.
    eq(2 + (isen ? 2 * T : 0));
    if (!out_flashed) {
      for (int k = 0; k < (isen ? 2 : 3); ++k) eq(3 + nc);
    } else {
      eq(0);
      eq(0);
      add(flash_of(m, m.block, Extras{}, -1));
      add(out_entr);
    }
    if (isen) {
      eq(3 + 2 * T);  // isentropic enthalpy difference
      eq(3);          // actual enthalpy difference
      eq(3 + 2 * T);  // outlet enthalpy
      eq(3);          // gas power
      eq(4);          // head
    } else {
      eq(5);
      eq(2);
      if (m.a == 5) {
        eq(5);
        eq(2);
      }
      eq(8);
      eq(6);
      eq(3);
      eq(3);
      eq(3);
      eq(4);
    }
  } else if (m.poly()) {
    if (!in_flashed)
      eq(3 + nc);
    else
      add(phase_section(m.inlet, m.cp_m(), nc));
    if (m.abs_c() == 2) {
      if (!out_flashed)
        eq(3 + nc);
      else
        add(phase_section(m.block, m.cp_m(), nc));
      eq(3);
    }
    eq(2 + b2i(m.a == 2 || m.a == 6));
    eq(5 + (m.abs_c() == 2 ? 2 : 0));
    eq(3);
    eq(3);
    eq(3);
    eq(4);
  } else if (m.zavg()) {
    const int64_t n = m.d;
    eq(4);
    eq(3);
    for (int64_t i = 1; i <= n - 1; ++i) {
      if (!out_flashed) {
        eq(nc + 3);
        eq(nc + 3);
      } else {
        eq(0);
        eq(0);
        add(flash_of(m, m.block, Extras{}, -1));
        eq(4);
      }
      eq(3);
    }
    eq(4);
    eq(3);
    for (int64_t i = 1; i <= n; ++i) {
      eq(3);
      eq(3);
      eq(5);
      eq(4);
    }
    // The first boundary equation has 3 non-zeroes and every later one has 4.
    for (int64_t i = 1; i <= n - 1; ++i) eq(3 + b2i(i != 1));
    eq(1 + pos(n));
    eq(1 + pos(n));
    eq(4);
  }
  return c;
}

// Added to every non-zero count SARQ_COMPRNMZ reports.
int64_t g_nz_offset = 0;

}  // namespace

namespace kesthost {
KESTHOST_API void compr_nmz_offset(int64_t delta) { g_nz_offset = delta; }

namespace {
StoreHandles& curve_records() {
  // Made once with new and never deleted, so the store lasts for the rest of the process.
  static auto* h = new StoreHandles(4);
  return *h;
}
}  // namespace

// Returns 0 if either allocation fails, and frees the reals when only the record failed. At least
// one real is always allocated and set to 0.5 * (k + 1); for example, 3 values give 0.5, 1.0 and
// 1.5. The record keeps the start of the reals and the count asked for.
KESTHOST_API int64_t curve_data_create(int64_t values) {
  const int64_t reals = NUV_DMALLOC(std::max<int64_t>(values, 1));
  if (reals == 0) return 0;
  const int64_t record = curve_records().make();
  if (record == 0) {
    int64_t r = reals;
    NUV_DFREE(r);
    return 0;
  }
  for (int64_t k = 0; k < std::max<int64_t>(values, 1); ++k) b0[reals + k] = 0.5 * (k + 1);
  ib0[record] = reals;
  ib0[record + 1] = values;
  return record;
}
}  // namespace kesthost

// Adds to nvar, neqn and nnz instead of setting them, so the caller must start them at zero. The
// layout starts at position 0 with no mixer, and NC is taken from nc.
KESTHOST_C void SARQ_COMPRNMZ(const int64_t& nc, const int64_t* ids, const int64_t* thermo,
                              const int64_t* options, const int64_t& phase,
                              const int64_t& free_water, const int64_t& chem_flag,
                              const int64_t& chem_rec, const int64_t& a, const int64_t& b,
                              const int64_t& c, const int64_t& d, const int64_t* head,
                              const int64_t* eff, const int64_t* surge, const int64_t* ploss,
                              int64_t& nvar, int64_t& neqn, int64_t& nnz) {
  const Config m(nc, ids, 0, thermo, options, phase, free_water, chem_flag, chem_rec, a, b, c,
                 d, head, eff, surge, ploss);
  Config mm = m;
  mm.NC = pos(nc);
  const Layout l = layout(mm, 0, 0, 0);
  const kesthost::Counts k = counts(mm, l);
  nvar += k.variables;
  neqn += k.equations;
  nnz += k.nonzeros + g_nz_offset;
}

// Sizes the mixer first, and lays it out when option word 21 asks for it, which moves inlets_end.
// The compressor's layout then starts after vs plus the mixer's variables and is copied whole into
// COMPR_IDX. nwi and nwo are returned as the option words stand, without clamping.
KESTHOST_C void SARQ_COMPRIDX(const int64_t& vs, const int64_t* thermo, const int64_t* options,
                              const int64_t& phase, const int64_t& free_water,
                              const int64_t& chem_flag, const int64_t& chem_rec, int64_t& nwi,
                              int64_t& nwo, const int64_t& nc, const int64_t* ids,
                              const int64_t& NC, const int64_t* mix1, const int64_t* mix2,
                              const int64_t& a, const int64_t& b, const int64_t& c,
                              const int64_t& d, const int64_t* head, const int64_t* eff,
                              const int64_t* surge, const int64_t* ploss) {
  const Config m(nc, ids, NC, thermo, options, phase, free_water, chem_flag, chem_rec, a, b, c,
                 d, head, eff, surge, ploss);
  int64_t mv = 0, me = 0, mz = 0, inlets_end = vs;
  const int64_t one = 1, zero = 0;
  SARQ_IMIX1NMZ(one, zero, zero, mix1, mix2, NC, thermo, options, mv, me, mz);
  if (m.mixer) {
    const int64_t none[1] = {0};
    SARQ_IMIX1IDX(inlets_end, none, options, one, zero, zero, mix1, mix2, NC);
  }
  const Layout l = layout(m, vs, mv, m.mixer_flash ? inlets_end + 1 : 0);
  std::copy(l.p.begin(), l.p.end(), COMPR_IDX);
  nwi = opt(options, 13);
  nwo = opt(options, 14);
}

// ---- evaluation ------------------------------------------------------------------


namespace {
// Returns the compressor's equations plus the mixer's. Both sizing calls add into the same totals.
int64_t equations_of(const int64_t* thermo, const int64_t* options, int64_t phase, int64_t water,
                     int64_t chem, int64_t rec, int64_t a, int64_t b, int64_t c, int64_t d,
                     int64_t nc, const int64_t* ids, int64_t NC, const int64_t* head,
                     const int64_t* eff, const int64_t* surge, const int64_t* ploss,
                     const int64_t* mix1, const int64_t* mix2) {
  int64_t nv = 0, ne = 0, nz = 0;
  SARQ_COMPRNMZ(nc, ids, thermo, options, phase, water, chem, rec, a, b, c, d, head, eff, surge,
                ploss, nv, ne, nz);
  const int64_t one = 1, zero = 0;
  SARQ_IMIX1NMZ(one, zero, zero, mix1, mix2, NC, thermo, options, nv, ne, nz);
  return ne;
}
}  // namespace

// Records the call. If the recorder lets it through, residual i (from 0) is set to 0.125 * (i + 1)
// for every equation of the block and its mixer.
KESTHOST_C void SARQ_COMPRRES(const char* id, const double* values, int64_t& flag1,
                              double* residuals, int64_t& flag2, KEST_COMPR_RECORD_PARAMS,
                              double* w20a, double*, double*, double* w650a, double*, double*,
                              double*, double* w650e, double* chem_work, const int64_t* mix1,
                              const int64_t* mix2, const int64_t& mu1, const int64_t& mu2,
                              int64_t& status, int64_t) {
  kesthost::EvalCall call{
      "SARQ_COMPRRES",
      {flag1, flag2, phase, free_water, chem_flag, chem_rec, a, b, c, d, nc, NC, mu1, mu2},
      {id, values, residuals, reals, w6, thermo, options, ids, head, head1, head2, eff, eff1,
       eff2, surge, surge1, surge2, ploss, ploss1, ploss2, w20a, w650a, w650e, chem_work, mix1,
       mix2}};
  if (!kesthost::eval::record(std::move(call), status)) return;
  const int64_t ne = equations_of(thermo, options, phase, free_water, chem_flag, chem_rec, a, b,
                                  c, d, nc, ids, NC, head, eff, surge, ploss, mix1, mix2);
  for (int64_t i = 0; i < ne; ++i) residuals[i] = 0.125 * static_cast<double>(i + 1);
  kesthost::eval::written(ne);
}

// Records the call. If the recorder lets it through, it fills one value per non-zero the row
// pointers span, from 1.5 in steps of 0.25.
KESTHOST_C void SARQ_COMPRJAC(const char* id, const int64_t& nvar, const int64_t& neqn,
                              double* jacobian, const int64_t* row_ptr, const int64_t* columns,
                              const int64_t& ngroups, const int64_t* groups, int64_t& jac_flag,
                              double* work, const int64_t& work_size, const int64_t& twenty,
                              const double* values, int64_t& flag1, const double* residuals,
                              int64_t& flag2, KEST_COMPR_RECORD_PARAMS, double* w20a, double*,
                              double*, double* w650a, double*, double*, double*, double* w650e,
                              double* chem_work, const int64_t& chem_len, const int64_t* mix1,
                              const int64_t* mix2, const int64_t& mu1, const int64_t& mu2,
                              int64_t& status, int64_t) {
  kesthost::EvalCall call{
      "SARQ_COMPRJAC",
      {nvar, neqn, ngroups, jac_flag, work_size, twenty, flag1, flag2, phase, free_water,
       chem_flag, chem_rec, a, b, c, d, nc, NC, chem_len, mu1, mu2},
      {id, values, residuals, jacobian, row_ptr, columns, groups, work, reals, w6, thermo,
       options, ids, head, head1, head2, eff, eff1, eff2, surge, surge1, surge2, ploss, ploss1,
       ploss2, w20a, w650a, w650e, chem_work, mix1, mix2}};
  if (!kesthost::eval::record(std::move(call), status)) return;
  const int64_t n = (row_ptr && neqn > 0) ? row_ptr[neqn] - row_ptr[0] : 0;
  for (int64_t k = 0; k < n; ++k) jacobian[k] = 1.5 + 0.25 * static_cast<double>(k);
  kesthost::eval::written(n);
}
