// Pump sizing, layout and evaluation of the reference host. The counts and
// the positions are written from the pump's variable and equation lists, not
// from the library's builder, so the builder's self-check compares two
// separate derivations.
//
// Open layout, in block order: the inlet-mixer section (when option word 21
// asks for one), the inlet blocks (substreams with components), the inert
// solid part, the true-species streams (inlet, outlet, bubble point), the
// inlet volume, work inlets, outlet work, net work, the outlet blocks (MASS,
// VOLUME, MOLES .. components), then the pump's own variables in the order
// of their elements, the bubble-point flash (87) and the outlet flash (99).
#include <algorithm>
#include <array>
#include <span>

#include "eval_recorder.h"
#include "host/kesthost_sizing.h"
#include "host/kesthost_test.h"
#include "host/quodms.h"
#include "host/wikest.h"
#include "layout_internal.h"

extern "C" {
// Exported position table: entry k holds the position given to element k, and it stays 0 when the
// element is not laid out. SARQ_PUMPIDX fills the whole table, and SARQ_PUMPIDX1 then overwrites
// entries 7 to 12 and 39 to 46 for one substream.
KESTHOST_API int64_t PUMP_IDX[101] = {};
}

namespace {

using kesthost::detail::positive;

// Turns a condition into 0 or 1 so it can multiply terms in the count formulas.
int64_t b2i(bool b) { return b ? 1 : 0; }
// Option words are numbered from 1, so opt(options, 21) reads options[20]. A null options array
// reads as 0 for every word, and word 30 at 0 makes the pump closed.
int64_t opt(const int64_t* options, int k) { return options ? options[k - 1] : 0; }

// What the sizing and the layout share.
struct Pump {
  const int64_t* options;
  int64_t nss, handle;
  const int64_t* ncomp;
  // Thermodynamic and stream settings are passed straight through to the flash routines and to the
  // sizing of the flashes.
  int64_t phase, water, chem, chem_rec, setting;
  // Set when option word 30 is 0. A closed pump uses the fixed closed layout and the fixed closed
  // counts in place of the open ones.
  bool closed;
  // All of these except w and ns are 0/1 flags taken from the switches, so layout conditions and
  // count products use the same values. w is the work-inlet count from option word 13. ns is the
  // count stored in ncomp just after the nss substream entries, and it sizes the inert-solid
  // block.
  int64_t s0, r, e, h, q, e1, h1, q1, n, a, b, w, o, ns;
  // true_in reads option words 22 and 24, true_out reads the outlet phase, and true_bp holds only
  // when NPSH is on. Each of them adds a separate true-species block to both the layout and the
  // counts.
  bool true_in, true_out, true_bp, flash_out;
  int64_t bp_phase, bp_water;

  Pump(const int64_t* options_, int64_t nss_, int64_t handle_, const int64_t* ncomp_,
       int64_t phase_, int64_t water_, int64_t chem_, int64_t chem_rec_, int64_t setting_,
       int64_t speed, int64_t ref, int64_t eff, int64_t head, int64_t npshr, int64_t npsh,
       int64_t bp_phase_, int64_t bp_water_, double area, double static_head)
      : options(options_),
        nss(positive(nss_)),
        handle(handle_),
        ncomp(ncomp_),
        phase(phase_),
        water(water_),
        chem(chem_),
        chem_rec(chem_rec_),
        setting(setting_),
        closed(opt(options_, 30) == 0),
        s0(b2i(speed == 0)),
        r(b2i(ref == 1)),
        e(b2i(eff != 0)),
        h(b2i(head != 0)),
        q(b2i(npshr != 0)),
        e1(b2i(eff == 1)),
        h1(b2i(head == 1)),
        q1(b2i(npshr == 1)),
        n(b2i(npsh != 0)),
        a(b2i(npsh != 0 && area != DMS_RGLOB[1])),
        b(b2i(npsh != 0 && static_head != DMS_RGLOB[1])),
        w(positive(opt(options_, 13))),
        o(b2i(opt(options_, 14) > 0)),
        ns(positive(ncomp_[positive(nss_)])),
        true_in(SARQ_ISTRUE(opt(options_, 22), opt(options_, 24)) != 0),
        true_out(SARQ_ISTRUE(phase_, chem_) != 0),
        true_bp(npsh != 0 && SARQ_ISTRUE(bp_phase_, chem_) != 0),
        flash_out(SARQ_ISFLASH(phase_, water_, chem_) != 0),
        bp_phase(bp_phase_),
        bp_water(bp_water_) {}

  // Component count of substream k, counted from 1, so A(1) reads ncomp[0].
  int64_t A(int64_t k) const { return positive(ncomp[k - 1]); }
  // The first nss entries of ncomp, one per substream. The entry that follows them, which holds
  // the solid count, is left out.
  std::span<const int64_t> substreams() const {
    return {ncomp, static_cast<std::size_t>(nss)};
  }
  // The name comes back blank-padded in a 16-character buffer and trailing blanks are stripped
  // before the compare. An all-blank name gives npos + 1 = 0, an empty view, and therefore false.
  bool mixed(int64_t k) const {
    char name[16];
    SARQ_INQ_SSNAME(handle, k, name, 16);
    const std::string_view v(name, 16);
    return v.substr(0, v.find_last_not_of(' ') + 1) == "MIXED";
  }
};

// ---- layout -------------------------------------------------------------------

struct Layout {
  // Indexed by element number 1 to 100. Entry 0 is never assigned, and 0 anywhere means the
  // element has no position.
  std::array<int64_t, 101> p{};
  // Last position before the inert-solid block, which SARQ_PUMPIDX hands back as position. It
  // stays 0 in the closed layout.
  int64_t before_solids = 0;
  int64_t nvar = 0;
  // First positions of the inlet and outlet blocks. SARQ_PUMPIDX keeps them so that SARQ_PUMPIDX1
  // can step through the substreams from them.
  int64_t inlet_base = 0, outlet_base = 0;
};

// Set only by SARQ_PUMPIDX, so SARQ_PUMPIDX1 gives meaningful positions only after SARQ_PUMPIDX
// has run for the same pump.
int64_t g_inlet_base = 0, g_outlet_base = 0;

// Example with A(1) = 3: elements 1 to 6 get 1 to 6, next becomes 8, element 31 gets 9, element 32
// gets 10, and elements 33 to 38 get 11 to 16. next then becomes 18, the ten pump variables take
// 19 to 28, and nvar is 28, the same as 2*3 + 22 in SARQ_PUMPNMZ.
Layout closed_layout(const Pump& m) {
  Layout l;
  auto& p = l.p;
  const int64_t a1 = m.A(1);
  int64_t next = 0;
  for (int k = 1; k <= 6; ++k) p[k] = k;
  // The inlet block of the single substream spans a1 + 5 positions.
  next = a1 + 5;
  p[31] = next + 1;
  p[32] = next + 2;
  for (int k = 33; k <= 38; ++k) p[k] = next + k - 30;
  // The outlet block spans a1 + 7 positions, two more than the inlet block.
  next += a1 + 7;
  // The ten pump variables of the closed case, numbered consecutively in this order.
  for (int k : {47, 56, 57, 59, 61, 67, 68, 75, 76, 97}) p[k] = ++next;
  l.inlet_base = 1;
  l.outlet_base = p[31];
  l.nvar = next;
  return l;
}

Layout open_layout(const Pump& m, int64_t mixer_vars) {
  Layout l;
  auto& p = l.p;
  // The inlet-mixer section, when there is one, takes the first mixer_vars positions, so the inlet
  // block starts right after it.
  int64_t next = mixer_vars;

  // Inlet blocks.
  l.inlet_base = next + 1;
  // Elements 1 to 6 point at the first six positions of the first inlet block. next then advances
  // past every substream that has components, and substreams with none take no positions.
  for (int k = 1; k <= 6; ++k) p[k] = next + k;
  for (int64_t k = 1; k <= m.nss; ++k)
    if (m.A(k) > 0) next += m.A(k) + 5;

  // Inert solids.
  l.before_solids = next;
  // With next = N and ns = 2: element 13 gets N+1, elements 14 to 18 get N+2 to N+6, element 19
  // gets N+7, next becomes N+8, and element 20 gets N+9. That is 7 + ns positions, the same as the
  // count in open_counts.
  if (m.ns > 0) {
    p[13] = ++next;
    for (int k = 14; k <= 18; ++k) p[k] = ++next;
    p[19] = next + 1;
    next += m.ns;
    p[20] = ++next;
  }

  // True-species streams.
  if (m.true_in) {
    // The true inlet block is sized from the first substream alone, and elements 21 to 26 are its
    // first six positions.
    for (int k = 21; k <= 26; ++k) p[k] = next + k - 20;
    next += kesthost::stream_block_vars(std::span<const int64_t>(m.ncomp, 1), 0, 0);
  } else {
    // With no true inlet stream, elements 21 to 26 reuse the positions of inlet elements 1 to 6.
    for (int k = 21; k <= 26; ++k) p[k] = p[k - 20];
  }
  if (m.true_out) {
    // Elements 48 to 55 are the first eight positions of a true outlet block, which is sized over
    // every substream.
    for (int k = 48; k <= 55; ++k) p[k] = next + k - 47;
    next += kesthost::stream_block_vars(m.substreams(), 1, 1);
  }
  if (m.true_bp) {
    for (int k = 88; k <= 93; ++k) p[k] = next + k - 87;
    next += kesthost::stream_block_vars(std::span<const int64_t>(m.ncomp, 1), 0, 0);
  }

  // Element 28 marks the first of the w work-inlet positions and stays 0 when w is 0. Element 29
  // exists only when option word 14 is positive.
  p[27] = ++next;
  if (m.w > 0) p[28] = next + 1;
  next += m.w;
  if (m.o) p[29] = ++next;
  p[30] = ++next;

  // Outlet blocks.
  l.outlet_base = next + 1;
  // Like the inlet, elements 31 to 38 are the first eight positions of the first outlet block.
  // Each substream with components then adds A + 7 positions.
  p[31] = next + 1;
  p[32] = next + 2;
  for (int k = 33; k <= 38; ++k) p[k] = next + k - 30;
  for (int64_t k = 1; k <= m.nss; ++k)
    if (m.A(k) > 0) next += m.A(k) + 7;
  // With no true outlet, elements 48 to 55 reuse outlet elements 31 to 38, since k - 17 maps 48 to
  // 31.
  if (!m.true_out)
    for (int k = 48; k <= 55; ++k) p[k] = p[k - 17];

  // The pump's own variables.
  for (int k : {47, 56, 57, 58}) p[k] = ++next;
  // An element is given the next position only when its condition holds. Absent elements keep 0,
  // and the positions that are given stay consecutive.
  const auto put = [&](int k, bool cond) {
    if (cond) p[k] = ++next;
  };
  // These conditions follow the variable terms in open_counts term by term. For example, s0 with r
  // and e1 set, and e, h and h1 clear, gives elements 59, 60, 61 and 62 to 65, matching s0 * (2 +
  // r + 4*e1).
  put(59, m.s0);
  put(60, m.s0 && m.r);
  put(61, m.s0);
  for (int k = 62; k <= 65; ++k) put(k, m.s0 && m.e1);
  put(66, m.s0 && m.e && m.r);
  put(67, true);
  put(68, m.e);
  put(69, true);
  for (int k = 70; k <= 73; ++k) put(k, m.s0 && m.h1);
  put(74, m.s0 && m.h && m.r);
  put(75, true);
  put(76, m.h);
  // The curve elements 77 to 80 and 81 do not depend on the speed switch, unlike the efficiency
  // and head curves above.
  for (int k = 77; k <= 80; ++k) put(k, m.q1);
  put(81, m.q);
  put(82, m.a);
  put(83, m.b);
  for (int k : {84, 85, 86, 94}) put(k, m.n);
  put(95, m.n && m.q);
  for (int k : {96, 97, 98}) put(k, true);
  // NPSH without its own true bubble-point stream reuses inlet elements 21, 22 and 26 and the NPSH
  // elements 84 to 86 for elements 88 to 93.
  if (m.n && !m.true_bp) {
    p[88] = p[21];
    p[89] = p[22];
    p[90] = p[84];
    p[91] = p[85];
    p[92] = p[86];
    p[93] = p[26];
  }
  l.nvar = next;
  return l;
}

// The flashes laid out after the pump's variables.
void flashes(const Pump& m, Layout& l) {
  auto& p = l.p;
  // nv is handed to each flash call and afterwards stored as the layout's total, so the outlet
  // flash's element 99 starts from whatever the bubble-point flash leaves in nv.
  int64_t nv = l.nvar;
  const int64_t zero = 0, one = 1, nsub1 = 1;
  if (m.n) {
    // The bubble-point flash covers one substream and uses the bubble-point phase and water
    // settings. It runs only when NPSH is on.
    p[87] = nv + 1;
    SARQ_FLASHENT_IDX(nv, nsub1, zero, m.ncomp, m.bp_phase, m.bp_water, m.chem, m.chem_rec,
                      m.options, zero, m.setting, zero, zero, zero, zero, zero, zero);
  }
  if (m.flash_out) {
    p[99] = nv + 1;
    // The outlet flash covers all substreams and receives option words 15 to 20 in the order 15,
    // 16, 19, 17, 18, 20, the same order open_counts uses for its enthalpy fields.
    SARQ_FLASHENT_IDX(nv, m.nss, m.handle, m.ncomp, m.phase, m.water, m.chem, m.chem_rec,
                      m.options, one, m.setting, opt(m.options, 15), opt(m.options, 16),
                      opt(m.options, 19), opt(m.options, 17), opt(m.options, 18),
                      opt(m.options, 20));
  }
  l.nvar = nv;
}

// Variables of the inlet-mixer section that precede the pump's inlet.
int64_t mixer_variables(const int64_t* options, int64_t nss, int64_t handle,
                        const int64_t* mix_counts, const int64_t* mix_ids, int64_t nc,
                        const int64_t* thermo) {
  // With option word 21 at 0 there is no mixer section, and the open layout starts at position 1.
  if (opt(options, 21) == 0) return 0;
  int64_t nv = 0, ne = 0, nz = 0;
  const int64_t one = 1;
  // Only the variable count is used here. The equation and non-zero counts the routine returns are
  // dropped.
  SARQ_IMIX1NMZ(nss, handle, one, mix_counts, mix_ids, nc, thermo, options, nv, ne, nz);
  return nv;
}

// ---- counts ----------------------------------------------------------------------

kesthost::Counts open_counts(const Pump& m, const int64_t* thermo, const int64_t* ids,
                             int64_t nc) {
  kesthost::Counts c;
  // 1 when option word 21 asks for the inlet mixer. In that case the inert-solid equations are
  // left out, and only the four non-zeros further down are counted for the solids.
  const int64_t x = b2i(opt(m.options, 21) != 0);
  const int64_t a1 = m.A(1);
  // Remembered enthalpy and molar-volume equations of the outlet's first
  // substream: they exist when it has components.
  const bool remembered = a1 > 0;

  // Variables.
  for (int64_t k = 1; k <= m.nss; ++k)
    if (m.A(k) > 0) c.variables += 2 * m.A(k) + 12;
  // Each substream with A components adds 2A + 12 variables, matching the A + 5 inlet positions
  // and A + 7 outlet positions in open_layout. The solids add the 7 + ns positions laid out there.
  if (m.ns > 0) c.variables += 7 + m.ns;
  // The 12 are elements 27, 30, 47, 56, 57, 58, 67, 69, 75, 96, 97 and 98. e, h and q stand for
  // elements 68, 76 and 81, and 4*q1 stands for elements 77 to 80.
  c.variables += 12 + m.w + m.o + m.e + m.h + m.q + 4 * m.q1;
  // Elements 59 and 61, then 60 for r, 62 to 65 for e1, 66 for e with r, 70 to 73 for h1, and 74
  // for h with r, all present only when s0 is set.
  c.variables += m.s0 * (2 + m.r + 4 * m.e1 + m.e * m.r + 4 * m.h1 + m.h * m.r);
  // Elements 84, 85, 86 and 94, plus 82 for a, 83 for b and 95 for q, all only when NPSH is on.
  c.variables += m.n * (4 + m.a + m.b + m.q);
  if (m.true_in)
    c.variables += kesthost::stream_block_vars(std::span<const int64_t>(m.ncomp, 1), 0, 0);
  if (m.true_out) c.variables += kesthost::stream_block_vars(m.substreams(), 1, 1);
  if (m.true_bp)
    c.variables += kesthost::stream_block_vars(std::span<const int64_t>(m.ncomp, 1), 0, 0);

  // Equations: inlet volume, mole weight, enthalpy balance, pressure rise,
  // temperature rise, fluid power, pressure ratio, electrical and brake
  // power, head, net work; the substreams; curves; outlet work; NPSH.
  c.equations += 11;
  // Number of substreams with components. Each one adds four non-zeros to the enthalpy-balance
  // row.
  int64_t substreams_built = 0;
  for (int64_t k = 1; k <= m.nss; ++k) {
    const int64_t ak = m.A(k);
    if (ak <= 0) continue;
    ++substreams_built;
    // Substreams after the first add two equations. A second substream with 3 components adds 5 +
    // 2 + 3 = 10.
    c.equations += 5 + 2 * b2i(k >= 2) + ak;
    // A substream named MIXED is tested with the outlet phase, and any other with code -4, when
    // deciding whether it is flashed.
    const int64_t code = m.mixed(k) ? m.phase : -4;
    const bool flashed = SARQ_ISFLASH(code, m.water, m.chem) != 0;
    // Example: a first substream with 3 components that is not flashed adds 7 + 9 + 0 + 2*6 = 28
    // non-zeros. If it is flashed, it adds 16.
    c.nonzeros += 7 + 3 * ak + 4 * b2i(k >= 2) + (flashed ? 0 : 2 * (3 + ak));
  }
  // NPSH adds three equations, plus one more when q is also set.
  c.equations += m.e + m.h + m.q + m.o + m.n * (3 + m.q);
  if (!x && m.ns > 0) c.equations += 7 + m.ns;

  // Non-zeroes of the fixed rows.
  c.nonzeros += 3;                          // inlet volume
  c.nonzeros += 1 + a1;                     // mole weight
  c.nonzeros += 1 + 4 * substreams_built;  // enthalpy balance
  c.nonzeros += 4 * 3;                      // pressure, temperature, fluid power, ratio
  c.nonzeros += 3 * 3;                      // electrical, brake, head
  c.nonzeros += 2 + m.w;                    // net work
  c.nonzeros += 2 * m.o;                    // outlet work
  // Curves: only the variables that exist are listed.
  c.nonzeros += m.e * (3 + m.s0 * (2 + 4 * m.e1 + 2 * m.r));
  c.nonzeros += m.h * (3 + m.s0 * (2 + 4 * m.h1 + 2 * m.r));
  c.nonzeros += m.q * (2 + 4 * m.q1 + m.s0 * (2 + m.r + m.r * m.h));
  // NPSH available and difference.
  c.nonzeros += m.n * (5 + 2 * m.a + m.b) + m.n * m.q * 3;

  // Inert solids.
  if (m.ns > 0) {
    // With the mixer present, the solids add only the four non-zeros, and only when the first
    // substream has components.
    if (x) {
      c.nonzeros += remembered ? 4 : 0;
    } else {
      const kesthost::Counts s = kesthost::solid_counts(m.ns, remembered, remembered);
      c.nonzeros += s.nonzeros;  // equations and variables counted above
    }
  }

  // The two flashes with the arguments the builder hands over.
  const auto add = [&](const kesthost::Counts& f) {
    c.variables += f.variables;
    c.equations += f.equations;
    c.nonzeros += f.nonzeros;
  };
  const int64_t nsolid = m.ns;
  // ids is read as nss blocks of nc component ids each, so the solid ids start right after them. A
  // null ids array gives null solid ids.
  const int64_t* solid_ids = ids ? ids + m.nss * nc : nullptr;
  if (m.n) {
    // The bubble point is flashed with thermodynamic word 2 set to 4.
    std::array<int64_t, 75> bp_thermo{};
    // A null thermo array leaves the copied words at 0, except word 2, which is set next.
    if (thermo) std::copy_n(thermo, 75, bp_thermo.begin());
    bp_thermo[1] = 4;
    kesthost::FlashArgs f;
    f.nsub = 1;
    f.strm_class = 0;
    f.ncomp = m.ncomp;
    f.comp_ids = ids;
    // The bubble-point flash is sized with the first substream's component count, while the outlet
    // flash uses nc.
    f.max_comp = a1;
    f.nsolid = nsolid;
    f.solid_ids = solid_ids;
    f.thermo_rec = bp_thermo.data();
    f.phase = m.bp_phase;
    f.water_comp = m.bp_water;
    f.chem_flag = m.chem;
    f.chem_id = m.chem_rec;
    f.port_count = 0;
    f.mass_flag = 0;
    f.vol_flag = m.setting;
    f.options = m.options;
    // The bubble-point flash always counts its enthalpy and volume equations, while the outlet
    // flash counts them only when the first substream has components.
    f.h_eqn = f.v_eqn = 1;
    add(kesthost::flash_counts(f));
  }
  if (m.flash_out) {
    kesthost::FlashArgs f;
    f.nsub = m.nss;
    f.strm_class = m.handle;
    f.ncomp = m.ncomp;
    f.comp_ids = ids;
    f.max_comp = nc;
    f.nsolid = nsolid;
    f.solid_ids = solid_ids;
    f.thermo_rec = thermo;
    f.phase = m.phase;
    f.water_comp = m.water;
    f.chem_flag = m.chem;
    f.chem_id = m.chem_rec;
    f.port_count = 0;
    f.mass_flag = 1;
    f.vol_flag = m.setting;
    f.options = m.options;
    f.ent_liq_vap = opt(m.options, 15);
    f.ent_wat_vap = opt(m.options, 16);
    f.ent_sol_vap = opt(m.options, 19);
    f.ent_vap_liq = opt(m.options, 17);
    f.ent_wat_liq = opt(m.options, 18);
    f.sol_outlet = opt(m.options, 20);
    f.h_eqn = f.v_eqn = b2i(remembered);
    add(kesthost::flash_counts(f));
  }
  return c;
}

int64_t g_nz_offset = 0;

}  // namespace

namespace kesthost {
// Added to every non-zero count SARQ_PUMPNMZ returns (a sizing that is off).
KESTHOST_API void pump_nmz_offset(int64_t delta) { g_nz_offset = delta; }
}  // namespace kesthost

// The counts are added to nvar, neqn and nnz rather than assigned, so the caller supplies their
// starting values. equations_of relies on this to sum the pump and the mixer.
KESTHOST_C void SARQ_PUMPNMZ(const int64_t* options, const int64_t* thermo, const int64_t& phase,
                             const int64_t& free_water, const int64_t& chem_flag,
                             const int64_t& chem_rec, const int64_t& nss,
                             const int64_t& strm_class, const int64_t* ncomp,
                             const int64_t* comp_ids, const int64_t& nc, const int64_t& setting,
                             const int64_t& speed_switch, const int64_t& ref_switch,
                             const int64_t& eff_form, const int64_t& head_form,
                             const int64_t& npshr_form, const int64_t& npsh_switch,
                             const int64_t& bp_phase, const int64_t& bp_water,
                             const double& suction_area, const double& static_head,
                             int64_t& nvar, int64_t& neqn, int64_t& nnz) {
  const Pump m(options, nss, strm_class, ncomp, phase, free_water, chem_flag, chem_rec, setting,
               speed_switch, ref_switch, eff_form, head_form, npshr_form, npsh_switch, bp_phase,
               bp_water, suction_area, static_head);
  // Example with A(1) = 3: nvar grows by 28, neqn by 16 and nnz by 58 plus the offset. The closed
  // branch uses neither thermo nor comp_ids.
  if (m.closed) {
    const int64_t a = m.A(1);
    nvar += 2 * a + 22;
    neqn += 13 + a;
    nnz += 43 + 5 * a + g_nz_offset;
    return;
  }
  const kesthost::Counts c = open_counts(m, thermo, comp_ids, nc);
  nvar += c.variables;
  neqn += c.equations;
  nnz += c.nonzeros + g_nz_offset;
}

// SARQ_PUMPIDX has to run before SARQ_PUMPIDX1, because it stores the inlet and outlet bases that
// SARQ_PUMPIDX1 reads.
KESTHOST_C void SARQ_PUMPIDX(int64_t& position, const int64_t& nss, const int64_t& strm_class,
                             const int64_t* ncomp, const int64_t* mix_counts,
                             const int64_t* mix_ids, const int64_t& nc, const int64_t* thermo,
                             const int64_t& phase, const int64_t& free_water,
                             const int64_t& chem_flag, const int64_t& chem_rec,
                             const int64_t* options, const int64_t& setting,
                             const int64_t& ref_switch, const int64_t& speed_switch,
                             const int64_t& eff_form, const int64_t& head_form,
                             const int64_t& npshr_form, const int64_t& npsh_switch,
                             const int64_t& bp_phase, const int64_t& bp_water,
                             const double& suction_area, const double& static_head) {
  const Pump m(options, nss, strm_class, ncomp, phase, free_water, chem_flag, chem_rec, setting,
               speed_switch, ref_switch, eff_form, head_form, npshr_form, npsh_switch, bp_phase,
               bp_water, suction_area, static_head);
  Layout l;
  if (m.closed) {
    l = closed_layout(m);
  } else {
    // The flashes are laid out only after the open layout, because they start numbering from its
    // final nvar.
    l = open_layout(m, mixer_variables(options, nss, strm_class, mix_counts, mix_ids, nc, thermo));
    flashes(m, l);
  }
  // All 101 entries are copied, so elements absent from this layout are reset to 0 rather than
  // left over from an earlier call.
  std::copy(l.p.begin(), l.p.end(), PUMP_IDX);
  position = l.before_solids;
  g_inlet_base = l.inlet_base;
  g_outlet_base = l.outlet_base;
}

// The two entry ranges are cleared first. A k outside 1 to nss, or a substream with no components,
// therefore leaves zeros in them.
KESTHOST_C void SARQ_PUMPIDX1(const int64_t& k, const int64_t& nss, const int64_t&,
                              const int64_t* ncomp, const int64_t*, const int64_t&) {
  for (int e = 7; e <= 12; ++e) PUMP_IDX[e] = 0;
  for (int e = 39; e <= 46; ++e) PUMP_IDX[e] = 0;
  if (k < 1 || k > nss || positive(ncomp[k - 1]) == 0) return;
  int64_t in = g_inlet_base, out = g_outlet_base;
  // With ncomp {3, 0, 2} and k = 3, in becomes the inlet base + 8 and out becomes the outlet base
  // + 10, because substream 2 is skipped.
  for (int64_t j = 1; j < k; ++j) {
    const int64_t aj = positive(ncomp[j - 1]);
    if (aj == 0) continue;
    in += aj + 5;
    out += aj + 7;
  }
  // Six inlet entries and eight outlet entries give the first positions of substream k's inlet and
  // outlet blocks.
  for (int e = 7; e <= 12; ++e) PUMP_IDX[e] = in + e - 7;
  for (int e = 39; e <= 46; ++e) PUMP_IDX[e] = out + e - 39;
}

// ---- evaluation ------------------------------------------------------------------

// The arrays of the record arguments, in their order, as a call records
// them.
#define PUMP_RECORD_ARRAYS                                                                  \
  ncomp, comp_ids, mix_counts, mix_ids, thermo, r80, r81, r82, r83, r84, r85, r86, r87, r88, \
      r89, suction_area, static_head, r112, r115, eff_coef, eff_table1a, eff_table1b,         \
      eff_table2, head_coef, head_table1a, head_table1b, head_table2, npshr_coef,             \
      npshr_table1a, npshr_table1b, npshr_table2, options

namespace {

// Equations of the block over the arguments received: the pump's own and the
// inlet mixer's.
int64_t equations_of(const int64_t* options, const int64_t* thermo, int64_t phase, int64_t water,
                     int64_t chem, int64_t chem_rec, int64_t nss, int64_t handle,
                     const int64_t* ncomp, const int64_t* ids, int64_t nc,
                     const int64_t* mix_counts, const int64_t* mix_ids, int64_t setting,
                     int64_t speed, int64_t ref, int64_t eff, int64_t head, int64_t npshr,
                     int64_t npsh, int64_t bp_phase, int64_t bp_water, double area,
                     double static_head) {
  // The sums start from zero, and then the pump's counts and the mixer's counts are added in turn.
  // Only the summed equation count is returned.
  int64_t nv = 0, ne = 0, nz = 0;
  SARQ_PUMPNMZ(options, thermo, phase, water, chem, chem_rec, nss, handle, ncomp, ids, nc,
               setting, speed, ref, eff, head, npshr, npsh, bp_phase, bp_water, area,
               static_head, nv, ne, nz);
  const int64_t one = 1;
  SARQ_IMIX1NMZ(nss, handle, one, mix_counts, mix_ids, nc, thermo, options, nv, ne, nz);
  return ne;
}

}  // namespace

KESTHOST_C void SARQ_PUMPRES(const char* id, const double* values, double* residuals,
                             KEST_PUMP_RECORD_PARAMS, double* w20a, double*, double*,
                             double* w650a, double*, double*, double*, double* w650e,
                             double* chem_work, const int64_t& mu1, const int64_t& mu2,
                             int64_t& status, int64_t) {
  kesthost::EvalCall c{
      "SARQ_PUMPRES",
      {nss, strm_class, nc, phase, free_water, chem_flag, chem_rec, logical1, logical2,
       ref_switch, speed_switch, eff_basis, eff_form, head_basis, head_form, npsh_switch,
       bp_phase, bp_water, npshr_basis, npshr_form, setting, setting2, mu1, mu2},
      {id, values, residuals, PUMP_RECORD_ARRAYS, w20a, w650a, w650e, chem_work}};
  if (!kesthost::eval::record(std::move(c), status)) return;
  // The residual count comes from the same sizing routines as the block's sizing, so the rows
  // written match the equation count for these arguments. suction_area and static_head arrive as
  // pointers and are read through them.
  const int64_t ne = equations_of(options, thermo, phase, free_water, chem_flag, chem_rec, nss,
                                  strm_class, ncomp, comp_ids, nc, mix_counts, mix_ids, setting,
                                  speed_switch, ref_switch, eff_form, head_form, npshr_form,
                                  npsh_switch, bp_phase, bp_water, *suction_area, *static_head);
  // Row i gets 0.25*(i+1), so every row holds a distinct value.
  for (int64_t i = 0; i < ne; ++i) residuals[i] = 0.25 * static_cast<double>(i + 1);
  kesthost::eval::written(ne);
}

KESTHOST_C void SARQ_PUMPJAC(const char* id, const int64_t& nvar, const int64_t& neqn,
                             const double* values, const double* residuals, double* jacobian,
                             const int64_t* row_ptr, const int64_t* columns,
                             const int64_t& ngroups, const int64_t* groups, int64_t& jac_flag,
                             double* work, const int64_t& work_size, const int64_t& twenty,
                             KEST_PUMP_RECORD_PARAMS, double* w20a, double*, double*,
                             double* w650a, double*, double*, double*, double* w650e,
                             double* chem_work, const int64_t& chem_size, const int64_t& mu1,
                             const int64_t& mu2, int64_t& status, int64_t) {
  kesthost::EvalCall c{
      "SARQ_PUMPJAC",
      {nvar, neqn, ngroups, jac_flag, work_size, twenty, nss, strm_class, nc, phase,
       free_water, chem_flag, chem_rec, logical1, logical2, ref_switch, speed_switch,
       eff_basis, eff_form, head_basis, head_form, npsh_switch, bp_phase, bp_water,
       npshr_basis, npshr_form, setting, setting2, chem_size, mu1, mu2},
      {id, values, residuals, jacobian, row_ptr, columns, groups, work, PUMP_RECORD_ARRAYS,
       w20a, w650a, w650e, chem_work}};
  if (!kesthost::eval::record(std::move(c), status)) return;
  // The extent comes from the row pointers. With row_ptr {1, 4} and neqn 1, three values are
  // written: 2.0, 2.5 and 3.0.
  const int64_t n = (row_ptr && neqn > 0) ? row_ptr[neqn] - row_ptr[0] : 0;
  for (int64_t k = 0; k < n; ++k) jacobian[k] = 2.0 + 0.5 * static_cast<double>(k);
  kesthost::eval::written(n);
}
