/*
 * Builds one flash inside a short-lived probe block and copies out what the build wrote. run_flash
 * fills in the config's defaulted inputs and sizes the block from the probe's own variables and
 * equations plus the host's flash counts. start_probe then creates and presets the block and
 * clears the history and non-zero log. The probe lays out its feed stream, solid section and
 * optional inlet through a builder and hands those positions to nuv_flash_build, which advances
 * the shared nvar/neqn/nnz counters. finish_probe self-checks those counters against the sized
 * counts, copies the written arrays into 1-based vectors and destroys the block.
 */
#include "support/flash_probe.h"

#include <algorithm>

#include "host/kesthost_sizing.h"
#include "host/kesthost_test.h"
#include "host/wikest.h"
#include "kesttext/fixed_text.h"
#include "kestlink/kestblk.h"
#include "kestlink/record.h"
#include "models/common/builder.h"
#include "models/common/common.h"
#include "models/flash/flash.h"

namespace kest::test {

namespace {

namespace rec = kest::rec;
namespace build = kest::build;

// The config's inputs with its empty-means-default fields filled in; max_comp is the row width of
// comp_ids, one row per substream.
struct Inputs {
  int64_t nsub, max_comp, nsolid;
  std::vector<int64_t> comp_ids, thermo;
};

Inputs inputs_of(const FlashConfig& c) {
  Inputs in;
  in.nsub = static_cast<int64_t>(c.ncomp.size());
  in.max_comp = 1;
  // max_comp starts at 1, so an all-zero ncomp still gives rows one slot wide; ncomp {3, 5} gives
  // 5.
  for (int64_t n : c.ncomp) in.max_comp = std::max(in.max_comp, n);
  in.comp_ids = c.comp_ids;
  // Without given ids, each row gets 1..n and then zeros: ncomp {2, 3} gives the rows {1, 2, 0}
  // and {1, 2, 3}.
  if (in.comp_ids.empty()) {
    in.comp_ids.assign(static_cast<std::size_t>(in.max_comp * in.nsub), 0);
    for (int64_t s = 0; s < in.nsub; ++s)
      for (int64_t i = 0; i < c.ncomp[s]; ++i) in.comp_ids[s * in.max_comp + i] = i + 1;
  } else {
    // Given ids, the row width comes from their count rather than from ncomp; the max with 1 keeps
    // an empty ncomp from dividing by zero.
    in.max_comp = static_cast<int64_t>(in.comp_ids.size()) / std::max<int64_t>(1, in.nsub);
  }
  in.nsolid = static_cast<int64_t>(c.solid_ids.size());
  in.thermo = c.thermo;
  // Indices 12 and 13 here are thermo words 13 and 14.
  if (in.thermo.empty()) {
    in.thermo.assign(100, 0);
    in.thermo[12] = -1;
    in.thermo[13] = -1;
  }
  return in;
}

// The probe's own variables: its feed stream (every present substream) and,
// with inert solids, the solid section; and its own caller equations.
int64_t own_variables(const FlashConfig& c, int64_t nsolid) {
  // Must match the stream_block layout in run_flash, or the sized counts will not equal the
  // reached ones; bases counts MASS when mass_flag is positive, and also VOLUME when vol_flag is
  // positive too.
  const int64_t bases = c.mass_flag > 0 ? (c.vol_flag > 0 ? 2 : 1) : 0;
  int64_t v = 0;
  // A present substream adds bases, then MOLES, TEMP, PRES, ENTH and MVOL, then one fraction per
  // component: mass_flag 1 with ncomp {3} gives 1 + 5 + 3 = 9.
  for (int64_t n : c.ncomp)
    if (n != 0) v += bases + 5 + std::max<int64_t>(0, n);
  // Fraction, then MOLES, TEMP, PRES, ENTH and MVOL, one variable per solid, then SUM, as built in
  // run_flash.
  if (nsolid > 0) v += 1 + 5 + nsolid + 1;
  // The true inlet is sized from the first substream's count, as stream_block("IN ") is called.
  if (c.true_inlet) v += bases + 5 + std::max<int64_t>(0, c.ncomp[0]);
  return v;
}

}  // namespace

// The search starts at 1 because entry 0 is a placeholder; on duplicate names the first position
// wins.
int64_t FlashResult::var(const std::string& name) const {
  for (std::size_t v = 1; v < var_names.size(); ++v)
    if (var_names[v] == name) return static_cast<int64_t>(v);
  return 0;
}

// Same search as var over the equation names; 0 when no name matches.
int64_t FlashResult::eqn(const std::string& name) const {
  for (std::size_t e = 1; e < eqn_names.size(); ++e)
    if (eqn_names[e] == name) return static_cast<int64_t>(e);
  return 0;
}

// Filters the recorded non-zeros by equation, keeping recording order and any repeated variable.
std::vector<int64_t> FlashResult::vars_of(int64_t e) const {
  std::vector<int64_t> out;
  for (const NonZero& z : nz)
    if (z.eqn == e) out.push_back(z.var);
  return out;
}

std::vector<NonZero> FlashResult::nz_of(int64_t e) const {
  std::vector<NonZero> out;
  for (const NonZero& z : nz)
    if (z.eqn == e) out.push_back(z);
  return out;
}

int64_t start_probe(const FlashResult& r, char default_spec) {
  const int64_t words = rec::kMinWords;
  const int64_t block =
      KESTBLK_BASE_CREATE_F(words, "PROBE", r.sized_vars, r.sized_eqns, r.sized_nz, 5);
  if (block == 0) return 0;
  // Clearing comes after the base create, so r.history and the non-zero log hold only what the
  // build itself writes.
  build::preset(build::arrays_of(block), build::limits_of(block), default_spec);
  build::set_current_block(block);
  kesthost::history_clear();
  kesthost::nz_log_clear();
  return block;
}

void finish_probe(int64_t block, FlashResult& r) {
  const build::Arrays a = build::arrays_of(block);
  const build::Limits lim = build::limits_of(block);
  // The self-check, on the message unit.
  int64_t report = 0, msg1 = 0, msg2 = 0;
  // Only the first message unit is used; clearing it first makes r.messages hold just the
  // self-check's output.
  nuv_get_luns(report, msg1, msg2);
  kesthost::unit_clear(msg1);
  build::CheckOptions opt;
  opt.unit = msg1;
  // In names-only mode neqn is negative; it is checked and copied as zero.
  const int64_t neqn_checked = std::max<int64_t>(r.neqn, 0);
  int64_t zero_nvar = r.nvar, zero_neqn = neqn_checked, zero_nnz = r.nnz;
  // The self-check inspects a fresh Builder over the finished arrays, its counters set to the
  // reached counts; it receives local copies, so r's own counters are never handed to it.
  build::Builder done(a, lim, zero_nvar, zero_neqn, zero_nnz);
  r.check_ok = build::self_check(done, build::Counts{r.sized_vars, r.sized_eqns, r.sized_nz},
                                 opt, r.errors);
  r.messages = kesthost::unit_text(msg1);

  // Copy out what lies inside the sized arrays.
  const int64_t nv = std::min(r.nvar, lim.vars), ne = std::min(neqn_checked, lim.eqns);
  // Each vector starts with a placeholder so that index i is 1-based position i.
  r.var_names.assign(1, "");
  r.spec.assign(1, ' ');
  r.ports.assign(1, 0);
  r.types.assign(1, 0);
  r.init.assign(1, 0.0);
  r.scales.assign(1, 0.0);
  for (int64_t i = 1; i <= nv; ++i) {
    r.init.push_back(a.init[i - 1]);
    r.scales.push_back(a.scales[i - 1]);
    // Variable names are fixed 65-character fields; element picks the i-th field and view reads it
    // back at that width.
    r.var_names.emplace_back(kest::text::view(kest::text::element(a.var_names, i, 65), 65));
    r.spec.push_back(a.spec_letters[i - 1]);
    r.ports.push_back(a.port_codes[i - 1]);
    r.types.push_back(a.var_types[i - 1]);
  }
  r.eqn_names.assign(1, "");
  for (int64_t i = 1; i <= ne; ++i)
    r.eqn_names.emplace_back(kest::text::view(kest::text::element(a.eqn_names, i, 65), 65));
  // The non-zeros come from the host's log rather than the block's arrays, so they keep recording
  // order and each entry's origin, including any past the sized count.
  for (const kesthost::NzLogEntry& z : kesthost::nz_log())
    r.nz.push_back(NonZero{z.eqn, z.var, z.a1, z.a2, z.a3, z.a4, z.origin});
  // The current block is reset before the destroy, so the builder state no longer names the
  // released block.
  build::set_current_block(0);
  KESTBLK_BASE_DESTROY_F(block);
}

FlashResult run_flash(const FlashConfig& c) {
  const Inputs in = inputs_of(c);
  FlashResult r;

  kesthost::FlashArgs fa;
  fa.nsub = in.nsub;
  fa.strm_class = c.strm_class;
  fa.ncomp = c.ncomp.data();
  fa.comp_ids = in.comp_ids.data();
  fa.max_comp = in.max_comp;
  fa.nsolid = in.nsolid;
  fa.solid_ids = c.solid_ids.data();
  fa.thermo_rec = in.thermo.data();
  fa.phase = c.phase;
  fa.water_comp = c.water_comp;
  fa.chem_flag = c.chem_flag;
  fa.chem_id = c.chem_id;
  fa.port_count = c.port_count;
  fa.mass_flag = c.mass_flag;
  fa.vol_flag = c.vol_flag;
  fa.options = c.options.data();
  fa.ss_route = c.ss_route;
  fa.ent_liq_vap = c.ent_liq_vap;
  fa.ent_wat_vap = c.ent_wat_vap;
  fa.ent_sol_vap = c.ent_sol_vap;
  fa.ent_vap_liq = c.ent_vap_liq;
  fa.ent_wat_liq = c.ent_wat_liq;
  fa.sol_outlet = c.sol_outlet;
  // The host's count routine asks for component types through this callback.
  fa.comp_type = [](int64_t id) { return SARQ_COMP_TYPE(id); };

  r.own_vars = own_variables(c, in.nsolid);
  r.own_eqns = (c.h_eqn ? 1 : 0) + (c.v_eqn ? 1 : 0);
  fa.h_eqn = c.h_eqn ? 1 : 0;
  // v_eqn becomes the probe-equation position of the volume equation: 2 after an enthalpy
  // equation, else 1, following the order the equations are added below.
  fa.v_eqn = c.v_eqn ? (c.h_eqn ? 2 : 1) : 0;
  const kesthost::Counts fc = kesthost::flash_counts(fa);
  r.sized_vars = r.own_vars + fc.variables + c.extra_vars;
  // With a negative neqn_start (names only) no flash equations or non-zeros are sized; only the
  // extras remain.
  r.sized_eqns = (c.neqn_start < 0 ? 0 : r.own_eqns + fc.equations) + c.extra_eqns;
  r.sized_nz = (c.neqn_start < 0 ? 0 : fc.nonzeros) + c.extra_nz;

  const int64_t block = start_probe(r, 'N');
  if (block == 0) return r;
  const build::Arrays a = build::arrays_of(block);
  const build::Limits lim = build::limits_of(block);

  int64_t nvar = 0, neqn = 0, nnz = 0;
  build::Builder b(a, lim, nvar, neqn, nnz);
  // The feed stream, substream by substream, and the inert solids.
  const int64_t bases = c.mass_flag > 0 ? (c.vol_flag > 0 ? 2 : 1) : 0;
  // One stream block; a missing MASS or VOLUME position stands at MOLES.
  struct Block {
    int64_t mass, volume, moles, comp;
  };
  auto stream_block = [&](const std::string& p, int64_t n) {
    const int64_t mass = bases >= 1 ? b.variable(p + "MASS", build::kTypeMassFlow) : 0;
    const int64_t volume = bases == 2 ? b.variable(p + "VOLUME", build::kTypeVolumeFlow) : 0;
    const int64_t moles = b.variable(p + "MOLES", build::kTypeMoleFlow);
    for (const char* q : {"TEMP", "PRES", "ENTH", "MVOL"}) b.variable(p + q, 0);
    // Read before the fractions are added, this is the position the first fraction takes.
    const int64_t comp = nvar + 1;
    for (int64_t i = 1; i <= std::max<int64_t>(0, n); ++i)
      b.variable(p + "C" + std::to_string(i), build::kTypeMoleFraction);
    // A missing MASS or VOLUME falls back to MOLES, so the flash always gets a real position: with
    // bases 0 the block is {moles, moles, moles, comp}.
    return Block{mass ? mass : moles, volume ? volume : moles, moles, comp};
  };
  Block feed{0, 0, 0, 0};
  for (int64_t s = 1; s <= in.nsub; ++s) {
    // Substreams with no components get no variables, as in own_variables.
    if (c.ncomp[s - 1] == 0) continue;
    const Block blk = stream_block("FEED S" + std::to_string(s) + " ", c.ncomp[s - 1]);
    // The first present substream stands for the feed; later substreams still take positions.
    if (feed.moles == 0) feed = blk;
  }
  const int64_t feed_moles = feed.moles, feed_comp = feed.comp;
  int64_t sol_frac = 0, sol_moles = 0, sol_enth = 0, sol_mvol = 0, sol_comp = 0;
  if (in.nsolid > 0) {
    sol_frac = b.variable("Inert Solids Fraction", build::kTypeDimensionless);
    sol_moles = b.variable("SOL MOLES", build::kTypeMoleFlow);
    b.variable("SOL TEMP", 0);
    b.variable("SOL PRES", 0);
    sol_enth = b.variable("SOL ENTH", 0);
    sol_mvol = b.variable("SOL MVOL", 0);
    sol_comp = nvar + 1;
    for (int64_t j = 1; j <= in.nsolid; ++j) b.variable("SOL C" + std::to_string(j), 0);
    b.variable("SOL SUM", 0);
  }
  // Without true_inlet the feed block doubles as the inlet, so the inlet positions passed to the
  // flash equal the feed's.
  const Block inlet = c.true_inlet ? stream_block("IN ", c.ncomp[0]) : feed;
  const int64_t in_mass = inlet.mass, in_volume = inlet.volume, in_moles = inlet.moles,
                in_comp = inlet.comp;
  if (c.h_eqn) b.equation("PROBE ENTHALPY");
  if (c.v_eqn) b.equation("PROBE MOLAR_VOLUME");
  r.feed_moles = feed_moles;
  r.sol_moles = sol_moles;
  r.sol_frac = sol_frac;

  // This overwrites the count the probe's own equations reached, so the flash starts from the
  // negative names-only count.
  if (c.neqn_start < 0) neqn = c.neqn_start;
  // TEMP, PRES, ENTH and MVOL follow MOLES in stream_block's order, hence the offsets 1 to 4; the
  // inlet offsets below rely on the same order.
  const int64_t feed_temp = feed_moles + 1, feed_pres = feed_moles + 2,
                feed_enth = feed_moles + 3, feed_mvol = feed_moles + 4;
  int64_t port_count = c.port_count;
  // Names are fitted to the widths passed at the end of the call: 32 for the flash name and 40 for
  // the other six.
  const auto fit = [](const std::string& s, int64_t w) { return kest::text::fit(s, w); };
  const std::string fname = fit(c.flash_name, 32), ln = fit(c.liq_name, 40),
                    vn = fit(c.vap_name, 40), wn = fit(c.wat_name, 40),
                    lp = fit(c.liq_phase, 40), vp = fit(c.vap_phase, 40),
                    wp = fit(c.wat_phase, 40);
  const int64_t h = fa.h_eqn, v = fa.v_eqn;
  // These are copies handed to the build; the values of thermo and port_count after the build are
  // reported in r.
  int64_t nsolid = in.nsolid;
  const int64_t nsub = in.nsub, max_comp = in.max_comp;
  std::vector<int64_t> thermo = in.thermo;
  nuv_flash_build(nvar, neqn, nnz, nsub, c.strm_class, c.ncomp.data(), in.comp_ids.data(),
                  max_comp, nsolid, c.solid_ids.data(), thermo.data(), c.phase, c.water_comp,
                  c.chem_flag, c.chem_id, port_count, c.mass_flag, c.vol_flag, c.options.data(),
                  c.ss_route, c.ent_liq_vap, c.ent_wat_vap, c.ent_sol_vap, c.ent_vap_liq,
                  c.ent_wat_liq, c.sol_outlet, h, v, fname.data(), ln.data(), vn.data(),
                  wn.data(), lp.data(), vp.data(), wp.data(), a.var_names, a.var_types, a.init,
                  a.spec_letters, a.port_codes, c.outlet_ports, a.eqn_names, a.nz_vars,
                  a.nz_eqns, feed_moles, feed_temp, feed_pres, feed_enth, feed_mvol, feed_comp,
                  in_mass, in_volume, in_moles, in_moles + 1, in_moles + 2, in_moles + 3,
                  in_moles + 4, in_comp, sol_frac, sol_moles, sol_enth, sol_mvol, sol_comp, 32, 40, 40, 40, 40,
                  40, 40, 65, 1, 65);
  if (c.thermo_after) *c.thermo_after = thermo;
  r.layout_end = nvar;
  r.thermo_after = thermo;
  // The host's layout table is copied as the build left it.
  std::copy(std::begin(FLASHENT_IDX), std::end(FLASHENT_IDX), r.layout.begin());
  r.nvar = nvar;
  r.neqn = neqn;
  r.nnz = nnz;
  r.port_count = port_count;
  r.history = kesthost::history_text();

  // Once a block exists, finish_probe runs however the counts came out, so the self-check reports
  // them and the block is released.
  finish_probe(block, r);
  return r;
}

}  // namespace kest::test
