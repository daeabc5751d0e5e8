// The flash builder: layout, letters and ports of the new variables, the
// formulation, the further substreams, the entrainment fractions, the outlet
// stream variables and their equations.
#include <algorithm>
#include <string>

#include "host/wikest.h"
#include "host/zelkutils.h"
#include "kesttext/fixed_text.h"
#include "models/common/builder.h"
#include "models/common/stream_vars.h"
#include "models/flash/flash.h"
#include "models/flash/flash_chem.h"
#include "models/flash/flash_internal.h"
#include "models/flash/flash_outlets.h"

namespace {

using namespace kest::flash::detail;
using kest::flash::Variant;

// Given to every formulation builder, to the substream builder and to nuv_stream_vars as the width
// argument that follows the kBufWidth buffer widths.
constexpr int64_t kNameWidth = 65;

// The explicit length lets the text be any string_view, with no terminator needed.
void history_line(std::string_view text) {
  NUVHIS_WRITELN(text.data(), static_cast<int64_t>(text.size()));
}

// Entrainment kinds: layout word of the first fraction and the option.
struct Fractions {
  // Layout word whose value is the position of this kind's first fraction; 0 means the host laid
  // out none.
  int word;
  // 0 or less gives no fraction, 1 gives one fraction for the whole stream, and any other positive
  // value gives one per substream.
  int64_t option;
};

// Spec letters of the new variables: all calculated, then the parameters.
void mark_letters(kest::build::Builder& b, int64_t first, int64_t last, int64_t opt7,
                  int64_t nsub, const Fractions (&kinds)[4], int64_t ent_sol_vap) {
  // Every variable the host just laid out starts as calculated ('B'). The loops below then re-mark
  // the parameters 'N', so this loop must come first.
  for (int64_t v = first; v <= last; ++v) b.spec(v, 'B');
  // Word 8 becomes a parameter only when option 7 is 1 and the host laid the word out.
  if (opt7 == 1 && word(8) != 0) b.spec(word(8), 'N');
  for (const Fractions& k : kinds) {
    if (k.option <= 0 || word(k.word) == 0) continue;
    // For example, option 2 with nsub = 3 marks word(k.word), word(k.word) + 1 and word(k.word) +
    // 2.
    const int64_t count = k.option == 1 ? 1 : nsub;
    for (int64_t i = 0; i < count; ++i) b.spec(word(k.word) + i, 'N');
  }
  // The solid entrainment fraction is a single variable whatever nsub is.
  if (ent_sol_vap > 0 && word(87) != 0) b.spec(word(87), 'N');
}

// One port per phase stream on its MOLES..components of each substream with
// components, stepping over the flow bases of the next block.
void phase_port(kest::build::Builder& b, int64_t start, int64_t nsub, const int64_t* ncomp,
                int64_t bases, bool water_first_block, int64_t& port_count,
                int64_t outlet_ports) {
  // The port number is taken and counted before the start check, so a phase without a block still
  // uses up a number.
  const int64_t k = port_count + 1;
  // With outlet_ports set, the 1-based port number is translated by material_outlet; otherwise it
  // is written as it is.
  const int64_t code = outlet_ports != 0 ? kest::build::material_outlet(k) : k;
  ++port_count;
  // A start of 0 means the host laid out no block for this phase.
  if (start == 0) return;
  int64_t pos = start;
  for (int64_t s = 1; s <= nsub; ++s) {
    // A substream with no components has no block, so pos does not move.
    if (ncomp[s - 1] == 0) continue;
    // The free-water stream's first substream carries only the water component, so its block has n
    // = 1.
    const int64_t n = (s == 1 && water_first_block) ? 1 : std::max<int64_t>(0, ncomp[s - 1]);
    // A block covers MOLES, the four variables after it and n components: with 3 components, that
    // is pos .. pos + 7.
    for (int64_t i = 0; i < n + 5; ++i) b.port(pos + i, code);
    // Steps over the block and the `bases` flow-base variables of the next block. With n = 3 and
    // bases = 2, pos advances by 10.
    pos += n + 5 + bases;
  }
}

// Whether a formulation names the first block of phase slot `slot` (1 the
// first phase, 2 the liquid, 3 the third) when the layout has it.
bool names_slot(Variant v, int slot, bool free_water) {
  // A false result leaves the slot's first block to the naming loop after the formulations. Slot 3
  // counts as named by Closed and StdVapLiq only when there is free water.
  switch (v) {
    case Variant::Closed:
    case Variant::StdVapLiq: return slot != 3 || free_water;
    case Variant::ExtVapLiq:
    case Variant::ChemVapLiq:
    case Variant::ChemLiqLiq: return slot != 3;
    case Variant::ExtLiquidWater:
    case Variant::StdLiquidWater: return slot != 1;
    case Variant::ExtVapLiqWater:
    case Variant::ExtThreePhase:
    case Variant::StdThreePhase:
    case Variant::ChemThreePhase: return true;
    case Variant::ChemLiquid: return slot == 2;
    case Variant::ChemVapour: return slot == 1;
    case Variant::None: return false;
  }
  // Reached only for a value outside the enumerators listed, each of which returns above.
  return false;
}

// Name of the fraction of one entrainment kind for substream part `part`
// (" " for MIXED, " NAME " otherwise), without the flash prefix.
std::string fraction_name(char kind, int64_t phase, const std::string& part, bool first) {
  // The phase codes 0, -2 and 3 pick the phase labels. For 'l', 'w' and 'v', any other code gives
  // an empty name.
  switch (kind) {
    case 'l':  // liquid in vapour
      if (phase == 0) return "Liq" + part + "Entrain in Vap";
      if (phase == -2) return "Liq2" + part + "Entrain in Liq1";
      if (phase == 3) return "Liq1" + part + "Entrain in Vap";
      return "";
    case 'w':  // water in vapour
      if (phase == 0) return "Wat" + part + "Entrain in Vap";
      if (phase == 3) return "Liq2" + part + "Entrain in Vap";
      return "";
    case 's': return "Solid Entrain in Vap";
    case 'v': {  // vapour in liquid; the first fraction names the whole stream
      // Only the first vapour fraction drops the substream name. With part " S ", substream 1
      // gives "Vap Entrain in Liq" and substream 2 gives "Vap S Entrain in Liq".
      const std::string p = first ? std::string(" ") : part;
      if (phase == 0) return "Vap" + p + "Entrain in Liq";
      if (phase == -2) return "Liq1" + p + "Entrain in Liq2";
      if (phase == 3) return "Vap" + p + "Entrain in Liq1";
      return "";
    }
    // Handles 't' and any other letter. Phase 3 gives "Liq2 … Entrain in Liq1" and every other
    // code gives "Wat … Entrain in Liq".
    default:  // water in liquid
      if (phase == 3) return "Liq2" + part + "Entrain in Liq1";
      return "Wat" + part + "Entrain in Liq";
  }
}

// Names each fraction variable that mark_letters marked, from the same option and word rules; the
// solid kind always gets a single name.
void name_fractions(kest::build::Builder& b, const std::string& flash_prefix, int64_t phase,
                    int64_t nsub, int64_t strm_class, int64_t ent_liq_vap, int64_t ent_wat_vap,
                    int64_t ent_sol_vap, int64_t ent_vap_liq, int64_t ent_wat_liq) {
  struct Kind {
    char kind;
    int word;
    int64_t option;
  };
  // The word numbers match those of the Fractions table in nuv_flash_build, plus 87 for solids.
  const Kind kinds[] = {{'l', 83, ent_liq_vap}, {'w', 84, ent_wat_vap}, {'s', 87, ent_sol_vap},
                        {'v', 82, ent_vap_liq}, {'t', 85, ent_wat_liq}};
  for (const Kind& k : kinds) {
    if (k.option <= 0 || word(k.word) == 0) continue;
    // The solid kind, or option 1, gives one name; otherwise each of the nsub substreams gets its
    // own.
    const int64_t count = (k.kind == 's' || k.option == 1) ? 1 : nsub;
    for (int64_t s = 1; s <= count; ++s) {
      const std::string ss = substream_name(strm_class, s, 16);
      // The MIXED substream adds no name, so its fraction reads "Liq Entrain in Vap"; a substream
      // S gives "Liq S Entrain in Vap".
      const std::string part = ss == "MIXED" ? " " : " " + ss + " ";
      // Substream s names position word + s - 1, the same variables mark_letters reached through
      // word + i.
      b.name_variable(word(k.word) + s - 1,
                      flash_prefix + fraction_name(k.kind, phase, part, s == 1),
                      kest::build::kTypeDimensionless);
    }
  }
}

}  // namespace

// Builds every part of one flash in order, and each part relies on the host layout made at the
// start. nvar, neqn, nnz and port_count come in as the caller's counts and leave advanced; each
// char buffer's length comes at the end of the list. The steps run as follows: layout, spec
// letters, phase ports, the formulation of the chosen variant, names for unused phase slots,
// further substreams, entrainment names, outlet stream variables, and outlet equations.
extern "C" void nuv_flash_build(
    int64_t& nvar, int64_t& neqn, int64_t& nnz, const int64_t& nsub, const int64_t& strm_class,
    const int64_t* ncomp, const int64_t* comp_ids, const int64_t& max_comp,
    const int64_t& nsolid, const int64_t* solid_ids, int64_t* thermo_rec, const int64_t& phase,
    const int64_t& water_comp_in, const int64_t& chem_flag, const int64_t& chem_id,
    int64_t& port_count, const int64_t& mass_flag_in, const int64_t& vol_flag_in,
    const int64_t* options, const int64_t& ss_route, const int64_t& ent_liq_vap,
    const int64_t& ent_wat_vap, const int64_t& ent_sol_vap, const int64_t& ent_vap_liq,
    const int64_t& ent_wat_liq, const int64_t& sol_outlet, const int64_t& h_eqn,
    const int64_t& v_eqn, const char* flash_name, const char* liq_name, const char* vap_name,
    const char* wat_name, const char* liq_phase_name, const char* vap_phase_name,
    const char* wat_phase_name, char* var_names, int64_t* var_types, double* var_init,
    char* spec_letters, int64_t* port_codes, const int64_t& outlet_ports, char* eqn_names,
    int64_t* nz_vars, int64_t* nz_eqns, const int64_t& feed_moles, const int64_t& feed_temp,
    const int64_t& feed_pres, const int64_t& feed_enth, const int64_t& feed_mvol,
    const int64_t& feed_comp, const int64_t& in_mass, const int64_t& in_volume,
    const int64_t& in_moles, const int64_t& in_temp, const int64_t& in_pres,
    const int64_t& in_enth, const int64_t& in_mvol, const int64_t& in_comp,
    const int64_t& sol_frac, const int64_t& sol_moles, const int64_t& sol_enth,
    const int64_t& sol_mvol, const int64_t& sol_comp, int64_t flash_name_len,
    int64_t liq_name_len, int64_t vap_name_len, int64_t wat_name_len,
    int64_t liq_phase_name_len, int64_t vap_phase_name_len, int64_t wat_phase_name_len,
    int64_t /*var_names_len*/, int64_t /*spec_letters_len*/, int64_t /*eqn_names_len*/) {
  // 1. Options the formulations take, the stream-layout code.
  const int64_t opt4 = options[3], opt7 = options[6], opt29 = options[28], opt30 = options[29],
                opt32 = options[31], opt35 = options[34];
  // Only the phase codes -2 and 3, whose fraction names carry two liquids, read option 33; every
  // other phase uses key 0.
  const int64_t key = (phase == -2 || phase == 3) ? options[32] : 0;
  // A mass flag of 3 or more would give every stream block a STDVOL variable
  // that neither the layout nor the substream lengths know of, and a negative
  // volume flag means none: the flash works with 0..2 and 0 or more.
  const int64_t mass_flag = std::min<int64_t>(mass_flag_in, 2);
  // For example, a mass flag of 5 becomes 2, and a volume flag of -1 becomes 0.
  const int64_t vol_flag = std::max<int64_t>(vol_flag_in, 0);
  // The variant depends on the chemistry flag, options 32 and 30, the phase code and the caller's
  // water component.
  const Variant variant = kest::flash::select_variant(chem_flag, opt32, opt30, phase, water_comp_in);
  // A three-phase formulation puts its second liquid, with every component,
  // where free water would go; the whole flash then has no free water.
  const int64_t water_comp = kest::flash::three_phase(variant) ? 0 : water_comp_in;
  // The number of flow-base variables after each stream block, which phase_port steps over.
  const int64_t bases = flow_bases(mass_flag, vol_flag);

  // 2. The host lays the flash out after nvar and advances it.
  const int64_t first_new = nvar + 1;
  SARQ_FLASHENT_IDX(nvar, nsub, strm_class, ncomp, phase, water_comp, chem_flag, chem_id, options,
                    mass_flag, vol_flag, ent_liq_vap, ent_wat_vap, ent_sol_vap, ent_vap_liq,
                    ent_wat_liq, sol_outlet);
  // Bit 0 of words 1, 3 and 2 tells whether the vapour, liquid and water phases each have an
  // outlet stream of their own.
  const bool vap_out = (word(1) & 1) != 0;
  const bool liq_out = (word(3) & 1) != 0;
  const bool wat_out = (word(2) & 1) != 0;

  // 3. Name buffers: the phase name where the phase has a stream of its own
  // (or is sent whole to another outlet), else the stream name.
  const std::string vap_buf = padded_buffer(buffer_text(
      vap_out || ent_vap_liq < 0 ? vap_phase_name : vap_name,
      vap_out || ent_vap_liq < 0 ? vap_phase_name_len : vap_name_len));
  const std::string liq_buf = padded_buffer(buffer_text(
      liq_out || ent_liq_vap < 0 ? liq_phase_name : liq_name,
      liq_out || ent_liq_vap < 0 ? liq_phase_name_len : liq_name_len));
  const std::string wat_buf = padded_buffer(buffer_text(
      wat_out || ent_wat_liq < 0 ? wat_phase_name : wat_name,
      wat_out || ent_wat_liq < 0 ? wat_phase_name_len : wat_name_len));
  // Only phases with their own outlet get an outlet name, and both the outlet variables and
  // outlet_equations read these names.
  kest::flash::OutletNames outlet_names;
  if (vap_out) outlet_names.vap = buffer_text(vap_name, vap_name_len);
  if (liq_out) outlet_names.liq = buffer_text(liq_name, liq_name_len);
  if (wat_out) outlet_names.wat = buffer_text(wat_name, wat_name_len);

  // The Writer counts into local copies. The caller's neqn and nnz go by reference to the
  // formulation, substream and outlet builders instead.
  int64_t eq_copy = neqn, nz_copy = nnz;
  Writer w(var_names, var_types, spec_letters, port_codes, eqn_names, nz_vars, nz_eqns, eq_copy,
           nz_copy);
  kest::build::Builder& b = w.b();

  // 4. Letters.
  const Fractions kinds[4] = {
      {83, ent_liq_vap}, {84, ent_wat_vap}, {82, ent_vap_liq}, {85, ent_wat_liq}};
  // The solid fraction at word 87 is not in kinds and is passed to mark_letters on its own.
  mark_letters(b, first_new, nvar, opt7, nsub, kinds, ent_sol_vap);

  // 5. Ports of the phase streams.
  if (port_count >= 0) {
    const bool free_water = water_comp > 0;
    // A negative entrainment option skips the phase's port. The block is the outlet one (word 60)
    // when the phase has its own stream, else the phase slot's (word 14).
    if (SARQ_ISVAPOR(phase) && ent_vap_liq >= 0)
      phase_port(b, vap_out ? word(60) : word(14), nsub, ncomp, bases, false, port_count,
                 outlet_ports);
    if (SARQ_ISLIQUID(phase) && ent_liq_vap >= 0)
      phase_port(b, liq_out ? word(68) : word(25), nsub, ncomp, bases, false, port_count,
                 outlet_ports);
    // The water port exists with free water or for phase code 3. Only free water makes the first
    // substream a one-component block.
    if ((free_water || phase == 3) && ent_wat_liq >= 0)
      phase_port(b, wat_out ? word(76) : word(47), nsub, ncomp, bases, free_water, port_count,
                 outlet_ports);
  }

  // 6. The formulation.
  if (chem_flag != 0) SARQ_INQ_CHEMISTRY(chem_id, ncomp);
  if (is_chemistry(variant)) {
    // Chemistry formulations get only the first substream's component count.
    ChemistryArgs ca{neqn,      nnz,       nsub >= 1 ? ncomp[0] : 0, comp_ids, nsolid, thermo_rec,
                     phase,     opt4,      opt32,    key,    opt35,  mass_flag,  vol_flag,
                     h_eqn,     v_eqn,     flash_name, flash_name_len, liq_buf,  vap_buf,
                     wat_buf,
                     {var_names, var_types, var_init, spec_letters, eqn_names, nz_vars, nz_eqns},
                     {feed_moles, feed_temp, feed_pres, feed_enth, feed_mvol, feed_comp},
                     {sol_frac, sol_moles, sol_enth, sol_mvol},
                     {in_mass, in_volume, in_moles, in_temp, in_pres, in_enth, in_mvol, in_comp}};
    chemistry_variant(variant, ca);
  } else if (variant == Variant::Closed) {
    // Each non-chemistry variant has its own builder, which advances neqn and nnz itself.
    nuv_flash_build_closed(neqn, nnz, ncomp, comp_ids, thermo_rec, phase, water_comp, opt7, opt29,
                           mass_flag, vol_flag, opt4, h_eqn, v_eqn, flash_name, liq_buf.data(),
                           vap_buf.data(), wat_buf.data(), var_names, var_types, var_init,
                           spec_letters, port_codes, outlet_ports, eqn_names, nz_vars, nz_eqns,
                           feed_moles, feed_temp, feed_pres, feed_enth, feed_mvol, feed_comp,
                           flash_name_len, kBufWidth, kBufWidth, kBufWidth, kNameWidth, 1,
                           kNameWidth);
  } else if (variant == Variant::StdVapLiq) {
    nuv_flash_build_vle(neqn, nnz, ncomp, comp_ids, nsolid, thermo_rec, phase, water_comp, key,
                        opt7, opt29, mass_flag, vol_flag, opt4, h_eqn, v_eqn, flash_name,
                        liq_buf.data(), vap_buf.data(), wat_buf.data(), var_names, var_types,
                        var_init, spec_letters, eqn_names, nz_vars, nz_eqns, feed_moles,
                        feed_temp, feed_pres, feed_enth, feed_mvol, feed_comp, sol_frac,
                        sol_enth, sol_mvol, flash_name_len, kBufWidth, kBufWidth, kBufWidth,
                        kNameWidth, 1, kNameWidth);
  } else if (variant == Variant::StdLiquidWater) {
    nuv_flash_build_lwe(neqn, nnz, ncomp, comp_ids, thermo_rec, water_comp, mass_flag, vol_flag,
                        opt4, h_eqn, v_eqn, flash_name, liq_buf.data(), wat_buf.data(),
                        var_names, var_types, var_init, spec_letters, eqn_names, nz_vars,
                        nz_eqns, feed_moles, feed_temp, feed_pres, feed_enth, feed_mvol,
                        feed_comp, flash_name_len, kBufWidth, kBufWidth, kNameWidth, 1,
                        kNameWidth);
  } else if (variant == Variant::StdThreePhase) {
    nuv_flash_build_vlle(neqn, nnz, ncomp, comp_ids, nsolid, thermo_rec, phase, water_comp, key,
                         mass_flag, vol_flag, opt4, h_eqn, v_eqn, flash_name, liq_buf.data(),
                         vap_buf.data(), wat_buf.data(), var_names, var_types, var_init,
                         spec_letters, eqn_names, nz_vars, nz_eqns, feed_moles, feed_temp,
                         feed_pres, feed_enth, feed_mvol, feed_comp, sol_frac, sol_enth,
                         sol_mvol, flash_name_len, kBufWidth, kBufWidth, kBufWidth, kNameWidth,
                         1, kNameWidth);
  } else if (variant == Variant::ExtVapLiq) {
    nuv_flash_build_vle_ext(neqn, nnz, ncomp, comp_ids, thermo_rec, phase, key, opt7, opt29,
                            mass_flag, vol_flag, opt4, h_eqn, v_eqn, flash_name, liq_buf.data(),
                            vap_buf.data(), wat_buf.data(), var_names, var_types, var_init,
                            spec_letters, eqn_names, nz_vars, nz_eqns, feed_moles, feed_temp,
                            feed_pres, feed_enth, feed_mvol, feed_comp, flash_name_len,
                            kBufWidth, kBufWidth, kBufWidth, kNameWidth, 1, kNameWidth);
  } else if (variant == Variant::ExtLiquidWater) {
    nuv_flash_build_lwe_ext(neqn, nnz, ncomp, comp_ids, thermo_rec, water_comp, mass_flag,
                            vol_flag, opt4, h_eqn, v_eqn, flash_name, liq_buf.data(),
                            wat_buf.data(), var_names, var_types, var_init, spec_letters,
                            eqn_names, nz_vars, nz_eqns, feed_moles, feed_temp, feed_pres,
                            feed_enth, feed_mvol, feed_comp, flash_name_len, kBufWidth,
                            kBufWidth, kNameWidth, 1, kNameWidth);
  } else if (variant == Variant::ExtVapLiqWater) {
    nuv_flash_build_vwe_ext(neqn, nnz, ncomp, comp_ids, thermo_rec, phase, water_comp, opt7,
                            opt29, mass_flag, vol_flag, opt4, h_eqn, v_eqn, flash_name,
                            liq_buf.data(), vap_buf.data(), wat_buf.data(), var_names, var_types,
                            var_init, spec_letters, eqn_names, nz_vars, nz_eqns, feed_moles,
                            feed_temp, feed_pres, feed_enth, feed_mvol, feed_comp,
                            flash_name_len, kBufWidth, kBufWidth, kBufWidth, kNameWidth, 1,
                            kNameWidth);
  } else if (variant == Variant::ExtThreePhase) {
    nuv_flash_build_vlle_ext(neqn, nnz, ncomp, comp_ids, thermo_rec, phase, water_comp, key,
                             mass_flag, vol_flag, opt4, h_eqn, v_eqn, flash_name, liq_buf.data(),
                             vap_buf.data(), wat_buf.data(), var_names, var_types, var_init,
                             spec_letters, eqn_names, nz_vars, nz_eqns, feed_moles, feed_temp,
                             feed_pres, feed_enth, feed_mvol, feed_comp, flash_name_len,
                             kBufWidth, kBufWidth, kBufWidth, kNameWidth, 1, kNameWidth);
  } else if (variant != Variant::None) {
    // A variant with no builder writes a message and a build error; Variant::None builds nothing
    // and reports nothing.
    history_line("!! nuv_flash_build:");
    history_line("   flash variant not available for these options");
    kest::build::note_build_error();
  }

  // The host also lays out phase slots that the formulation has no part for:
  // the second liquid of a closed three-phase flash, the free water of a
  // liquid-liquid or chemistry flash, the one phase of a flash without a
  // formulation. Ports, further substreams and outlet equations use them, so
  // their first block is named as those substreams' blocks are.
  {
    const bool free_water = water_comp > 0;
    // Unused slots are named as first-substream blocks with that substream's component count.
    const int64_t n = nsub >= 1 ? ncomp[0] : 0;
    struct SlotBlock {
      int slot, base;
      const std::string& buffer;
    };
    for (const SlotBlock& s : {SlotBlock{1, 12, vap_buf}, SlotBlock{2, 23, liq_buf},
                               SlotBlock{3, 45, wat_buf}}) {
      // A slot is skipped when the host did not lay it out or the formulation already named its
      // first block.
      if (word(s.base) == 0 || names_slot(variant, s.slot, free_water)) continue;
      // A free-water slot holds only the water component, whose identifier sits at the 1-based
      // index water_comp.
      const bool water_block = s.slot == 3 && free_water;
      // The buffer is trimmed, then padded again, before being passed as the block prefix.
      phase_block_names(word(s.base), padded_buffer(trimmed(s.buffer)).data(),
                        water_block ? 1 : n, water_block ? &comp_ids[water_comp - 1] : comp_ids,
                        mass_flag, vol_flag, var_names, var_types);
    }
  }

  // 7. Further substreams.
  nuv_flash_build_substreams(nvar, neqn, nnz, nsub, strm_class, ncomp, comp_ids, max_comp,
                             thermo_rec, phase, water_comp, chem_flag, mass_flag, vol_flag,
                             ss_route, flash_name, liq_buf.data(), vap_buf.data(), wat_buf.data(),
                             var_names, var_types, var_init, spec_letters, eqn_names, nz_vars,
                             nz_eqns, feed_moles, feed_temp, feed_pres, feed_enth, feed_mvol,
                             feed_comp, in_mass, in_volume, in_moles, in_temp, in_pres, in_enth,
                             in_mvol, in_comp, flash_name_len, kBufWidth, kBufWidth, kBufWidth,
                             kNameWidth, 1, kNameWidth);

  // 8. Entrainment fractions.
  const std::string fname = trimmed(kest::text::view(flash_name, flash_name_len));
  // The prefix is the trimmed flash name cut to kBufWidth plus one space. A blank flash name gives
  // no prefix.
  name_fractions(b, fname.empty() ? std::string() : fname.substr(0, kBufWidth) + " ", phase, nsub,
                 strm_class, ent_liq_vap, ent_wat_vap, ent_sol_vap, ent_vap_liq, ent_wat_liq);

  // 9. Outlet stream variables.
  auto stream_vars = [&](const std::string& name, int first_word) {
    // The outlet stream name is left-trimmed and padded to the buffer width.
    const std::string prefix = padded_buffer(kest::text::trim_left(name));
    // pos starts one before the stream's first variable. A word of 0 then returns with nothing
    // written.
    int64_t pos = word(first_word) - 1;
    if (word(first_word) == 0) return;
    // With free water, the water outlet's first substream holds only the water component, so it is
    // written first with a one-component count.
    if (first_word == 74 && water_comp >= 1) {
      // The counts are named locals because nuv_stream_vars takes them by address; &one serves as
      // a one-element component-count array.
      const int64_t one = 1, first = 1, rest = nsub - 1, second = 2;
      nuv_stream_vars(one, first, strm_class, prefix.data(), &one, &comp_ids[water_comp - 1],
                      max_comp, mass_flag, vol_flag, pos, var_names, var_types, kBufWidth,
                      kNameWidth);
      // With nsub = 1, rest is 0 and no call is made for the other substreams.
      if (rest >= 1)
        nuv_stream_vars(rest, second, strm_class, prefix.data(), ncomp, comp_ids, max_comp,
                        mass_flag, vol_flag, pos, var_names, var_types, kBufWidth, kNameWidth);
      return;
    }
    const int64_t first = 1;
    nuv_stream_vars(nsub, first, strm_class, prefix.data(), ncomp, comp_ids, max_comp, mass_flag,
                    vol_flag, pos, var_names, var_types, kBufWidth, kNameWidth);
  };
  // Words 58, 66 and 74 hold the first stream variable of the vapour, liquid and water outlets.
  if (vap_out) stream_vars(outlet_names.vap, 58);
  if (liq_out) stream_vars(outlet_names.liq, 66);
  if (wat_out) stream_vars(outlet_names.wat, 74);

  // 10. Outlet equations.
  if (neqn < 0) return;
  kest::flash::OutletArgs oa{nsub,        strm_class,  ncomp,       comp_ids,  max_comp,
                             nsolid,      solid_ids,   phase,       water_comp, chem_flag,
                             mass_flag,   vol_flag,    ent_liq_vap, ent_wat_vap, ent_sol_vap,
                             ent_vap_liq, ent_wat_liq, sol_outlet,  sol_moles, sol_enth,
                             sol_mvol,    sol_comp};
  // Adds the outlet equations under the outlet names gathered above, advancing neqn and nnz.
  kest::flash::outlet_equations(oa, outlet_names, eqn_names, nz_vars, nz_eqns, neqn, nnz);
}
