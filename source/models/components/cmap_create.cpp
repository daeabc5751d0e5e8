// Component mapper creation (from a configuration file and by host code)
// and destruction.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "host/wikest.h"
#include "kesttext/fixed_text.h"
#include "kestlink/kestblk.h"
#include "kestlink/record.h"
#include "models/common/builder.h"
#include "models/common/cfg_frame.h"
#include "models/common/common.h"
#include "models/common/create_sequence.h"
#include "models/common/output.h"
#include "models/common/units.h"
#include "models/components/cmap.h"
#include "models/components/cmap_export.h"

// Handed to the creation steps below as their register_methods entry.
KEST_EXPORT void NUV_CMAP_REG_MTHDS_F(const int64_t& block);

namespace kest::cmap {
namespace {

using rec::word;
using out::unit_of;

// The chemistry records a block owns: option word 25 and word 67, each
// distinct non-zero handle once.
std::vector<int64_t> chemistry(int64_t option25, int64_t word67) {
  // At most two handles come back. For example, (7, 7) gives {7}, (0, 9) gives {9} and (0, 0)
  // gives an empty list.
  std::vector<int64_t> h;
  if (option25 != 0) h.push_back(option25);
  // The second test stops one record that both words share from being listed, and so freed, twice.
  if (word67 != 0 && word67 != option25) h.push_back(word67);
  return h;
}

// The loop binds each element as a non-const reference, so the list is taken by value, and a const
// list such as the creation's handed handles can still be passed.
void free_chemistry(std::vector<int64_t> handles) {
  for (int64_t& h : handles) NUV_FREE_CHEMISTRY(h);
}

// The model zone's copies, in the order they are released.
constexpr create::ZoneArray kCopies[] = {
    {kDutyFactor, create::Store::Real}, {kFlowFactor, create::Store::Real},
    {kThermoText, create::Store::Char}, {kGenText, create::Store::Char},
    {kAtomSummary, create::Store::Char}, {kAtomFlags, create::Store::Char},
    {kRelFactor, create::Store::Int},   {kOutMapSplit, create::Store::Int},
    {kOutMapIn, create::Store::Int},    {kOutMapPtr, create::Store::Int},
    {kSplitBase, create::Store::Int},   {kInMapOut, create::Store::Int},
    {kInMapPtr, create::Store::Int},    {kMapOpts, create::Store::Int},
    {kAtomData, create::Store::Real},   {kOutChons, create::Store::Real},
    {kInChons, create::Store::Real},    {kOutNbp, create::Store::Real},
    {kInNbp, create::Store::Real},      {kOutSg, create::Store::Real},
    {kInSg, create::Store::Real},       {kOutMw, create::Store::Real},
    {kInMw, create::Store::Real},       {kNcout, create::Store::Int},
    {kOutComps, create::Store::Int},    {kNcin, create::Store::Int},
    {kInComps, create::Store::Int},     {kThermo, create::Store::Int},
    {kMixComps, create::Store::Int},    {kMixNcomp, create::Store::Int},
    {kYieldType, create::Store::Int},   {kYieldData, create::Store::Real},
    {kKnots, create::Store::Real},      {kKnotTemps, create::Store::Real},
    {kSkewTemps, create::Store::Real},
};

// Tears a block down. chemistry_too is true only from nuv_cmap_destroy. The creation's release
// step passes false because NUV_CMAP_BASE_CREATE frees its handed handles itself when create::run
// returns 0.
void release(int64_t block, bool chemistry_too) {
  if (chemistry_too) {
    // The options record is indexed only when its word is non-zero. Element 24 is option word 25,
    // counting from one.
    const int64_t opt = word(block, rec::kOptions);
    free_chemistry(chemistry(opt != 0 ? rec::iarray(block, rec::kOptions)[24] : 0,
                             word(block, kChemRec)));
    // Cleared so the block word no longer names a freed record.
    word(block, kChemRec) = 0;
  }
  // Zone copies go first, in kCopies order, then the block itself.
  create::release_zone(block, kCopies);
  KESTBLK_BASE_DESTROY_F(block);
}

// Everything a creation hands to the model zone and the builder.
struct Setup {
  // Points at 2 * kThermoWords words: the mapped stream's thermodynamic record, then the inlet
  // mixer's.
  const int64_t* thermo;
  int64_t phase, free_water, chem_flag, chem_rec, thermo_check, extended_flash;
  const char* thermo_text;
  // ss_ids holds one substream id, the first of the caller's list, not an array.
  int64_t nss, ss_ids;
  const int64_t *ncin, *ncout, *in_comps, *out_comps, *mix_ncomp, *mix_comps;
  // Creation clamps these, so nin is never negative and maxcomp is at least 1.
  int64_t nin, maxcomp;
  const double *in_mw, *out_mw, *in_sg, *out_sg, *in_nbp, *out_nbp, *in_chons, *out_chons,
      *atom_data;
  const int64_t *map_opts, *options, *in_map_ptr, *in_map_out, *split_base, *out_map_ptr,
      *out_map_in, *out_map_split, *rel_factor;
  const char *atom_flags, *atom_summary;
  const double *flow_factor, *duty_factor;
  int64_t nyield;
  const int64_t* yield_type;
  const double* yield_data;
  int64_t nknots;
  const double *knots, *knot_temps, *skew_temps;
  // At least 1, and the width of every per-substream slot array.
  int64_t max_mapslot;
  const char* gen_text;
};

// Copies each caller array into the model zone and keeps its offset in the block word of the same
// key; scalars go straight into block words. It returns false if any copy gave offset 0, but it
// carries on, so every word is still set. Sizes follow nss and mc: with nss 1 and mc 3, in_comps
// copies (1 + 1) * 3 = 6 words and in_mw 3.
bool store_zone(int64_t block, const Setup& z) {
  bool ok = true;
  // The offset is stored even when it is 0. Once any copy fails, ok stays false.
  const auto keep = [&](int k, int64_t off) {
    word(block, k) = off;
    ok = ok && off != 0;
  };
  const int64_t nss = z.nss, mc = z.maxcomp, slots = z.max_mapslot;
  keep(kThermo, KEST_COPY_IVECTOR(z.thermo, 2 * kThermoWords));
  word(block, kPhase) = z.phase;
  word(block, kFreeWater) = z.free_water;
  word(block, kChemFlag) = z.chem_flag;
  word(block, kChemRec) = z.chem_rec;
  // Only bit 0 counts, so 3 stores 1 and 2 stores 0.
  word(block, kThermoCheck) = (z.thermo_check & 1) != 0 ? 1 : 0;
  word(block, kExtFlash) = (z.extended_flash & 1) != 0 ? 1 : 0;
  word(block, kNss) = nss;
  word(block, kSsIds) = z.ss_ids;
  keep(kNcin, KEST_COPY_IVECTOR(z.ncin, nss + 1));
  keep(kNcout, KEST_COPY_IVECTOR(z.ncout, nss + 1));
  keep(kInComps, KEST_COPY_IVECTOR(z.in_comps, (nss + 1) * mc));
  keep(kOutComps, KEST_COPY_IVECTOR(z.out_comps, (nss + 1) * mc));
  keep(kInMw, KEST_COPY_DVECTOR(z.in_mw, nss * mc));
  keep(kOutMw, KEST_COPY_DVECTOR(z.out_mw, nss * mc));
  keep(kInSg, KEST_COPY_DVECTOR(z.in_sg, mc));
  keep(kOutSg, KEST_COPY_DVECTOR(z.out_sg, mc));
  keep(kInNbp, KEST_COPY_DVECTOR(z.in_nbp, mc));
  keep(kOutNbp, KEST_COPY_DVECTOR(z.out_nbp, mc));
  keep(kInChons, KEST_COPY_DVECTOR(z.in_chons, 5 * mc));
  keep(kOutChons, KEST_COPY_DVECTOR(z.out_chons, 5 * mc));
  keep(kAtomData, KEST_COPY_DVECTOR(z.atom_data, 5));
  keep(kMapOpts, KEST_COPY_IVECTOR(z.map_opts, kMapWords));
  // Pointer arrays have mc + 1 entries per substream; with mc 3 and nss 1 that is 4. Slot arrays
  // are nss * max_mapslot.
  keep(kInMapPtr, KEST_COPY_IVECTOR(z.in_map_ptr, (mc + 1) * nss));
  keep(kInMapOut, KEST_COPY_IVECTOR(z.in_map_out, nss * slots));
  keep(kSplitBase, KEST_COPY_IVECTOR(z.split_base, nss * mc));
  keep(kOutMapPtr, KEST_COPY_IVECTOR(z.out_map_ptr, (mc + 1) * nss));
  keep(kOutMapIn, KEST_COPY_IVECTOR(z.out_map_in, nss * slots));
  keep(kOutMapSplit, KEST_COPY_IVECTOR(z.out_map_split, nss * slots));
  keep(kRelFactor, KEST_COPY_IVECTOR(z.rel_factor, mc));
  // Each outlet component has kFlagWidth characters of flags.
  keep(kAtomFlags, KEST_COPY_CVECTOR(z.atom_flags, kFlagWidth * mc, kFlagWidth * mc));
  keep(kAtomSummary, KEST_COPY_CVECTOR(z.atom_summary, kFlagWidth, kFlagWidth));
  keep(kGenText, KEST_COPY_CVECTOR(z.gen_text, cfg::kGeneralTextWidth, cfg::kGeneralTextWidth));
  keep(kThermoText, KEST_COPY_CVECTOR(z.thermo_text, cfg::kLineWidth, cfg::kLineWidth));
  keep(kFlowFactor, KEST_COPY_DVECTOR(z.flow_factor, 1));
  keep(kDutyFactor, KEST_COPY_DVECTOR(z.duty_factor, 1));
  word(block, kNyield) = z.nyield;
  keep(kYieldType, KEST_COPY_IVECTOR(z.yield_type, mc * nss));
  keep(kYieldData, KEST_COPY_DVECTOR(z.yield_data, mc * nss));
  word(block, kNknots) = z.nknots;
  keep(kKnots, KEST_COPY_DVECTOR(z.knots, z.nknots));
  keep(kKnotTemps, KEST_COPY_DVECTOR(z.knot_temps, z.nknots));
  // Skew temperatures exist only with knots. Their count is the first substream's outlet component
  // count, otherwise 0.
  keep(kSkewTemps, KEST_COPY_DVECTOR(z.skew_temps, z.nknots > 0 ? z.ncout[0] : 0));
  // Mixer tables cover (nss + 1) * (nin + 1) entries. With nss 1 and nin 1 that is 4 counts and 4
  // * mc components, which is how nuv_cmap_create_cfg sizes them.
  keep(kMixNcomp, KEST_COPY_IVECTOR(z.mix_ncomp, (nss + 1) * (z.nin + 1)));
  keep(kMixComps, KEST_COPY_IVECTOR(z.mix_comps, (nss + 1) * (z.nin + 1) * mc));
  word(block, kNin) = z.nin;
  word(block, kMaxMapslot) = z.max_mapslot;
  word(block, kMaxcomp) = mc;
  return ok;
}

}  // namespace
}  // namespace kest::cmap

using namespace kest;
using namespace kest::cmap;

// Sizes the equation system with SARQ_CMAPNMZ and SARQ_IMIX1NMZ. It then hands create::run the
// record, the zone store, method registration, the structure build and a release step. The unnamed
// parameters, which are the pair lists, their names and the text lengths, are not read. If
// creation fails, it frees the chemistry records it was given.
KEST_EXPORT void NUV_CMAP_BASE_CREATE(
    const int64_t& nslots, const char* dir, const char* model_name, const char* title,
    const int64_t* thermo_opts, const int64_t& outlet_phase, const int64_t& free_water,
    const int64_t& chem_flag, const int64_t& chem_rec, const int64_t& thermo_check,
    const int64_t& extended_flash, const char* thermo_text, const int64_t& nss,
    const int64_t* ss_ids, const int64_t* ncin, const int64_t* ncout, const int64_t* in_comps,
    const int64_t* out_comps, const int64_t* mix_ncomp, const int64_t* mix_comps,
    const int64_t& nin, const int64_t& maxcomp, const double* in_mw, const double* out_mw,
    const double* in_sg, const double* out_sg, const double* in_nbp, const double* out_nbp,
    const double* in_chons, const double* out_chons, const double* atom_data,
    const char* in_names, const char* out_names, const int64_t* map_opts,
    const int64_t* options, const int64_t* in_map_ptr, const int64_t* in_map_out,
    const int64_t* split_base, const int64_t* out_map_ptr, const int64_t* out_map_in,
    const int64_t* out_map_split, const int64_t* rel_factor, const char* atom_flags,
    const char* atom_summary, const double* flow_factor, const double* duty_factor,
    const int64_t*, const int64_t*, const char*, const char*, const int64_t& nyield,
    const int64_t* yield_type, const double* yield_data, const int64_t& nknots,
    const double* knots, const double* knot_temps, const double* skew_temps,
    const char* in_stream_name, const char* out_stream_names, const int64_t& n_out_names,
    const char* heat_in_names, const char* heat_out_name, const int64_t& max_mapslot,
    const char* gen_text, int64_t& blk, int64_t dir_len, int64_t model_len, int64_t, int64_t,
    int64_t, int64_t, int64_t, int64_t, int64_t, int64_t, int64_t, int64_t, int64_t, int64_t,
    int64_t) {
  // Reads 0 until create::run returns.
  blk = 0;
  const int64_t std_unit = unit_of("std"), err_unit = unit_of("err");
  // Collected first, from option word 25 and chem_rec, so a failed creation can free them.
  const std::vector<int64_t> handed = chemistry(options != nullptr ? options[24] : 0, chem_rec);
  // Zero or negative counts are raised to 1; maxcomp 0 gives mc 1.
  const int64_t mc = std::max<int64_t>(maxcomp, 1), n = std::max<int64_t>(nss, 1);
  // Only the first substream id is used.
  const int64_t s0 = ss_ids != nullptr ? ss_ids[0] : 0;
  // The same three counters go to both sizing calls by reference, and their final values go into
  // the record.
  int64_t nvar = 0, neqn = 0, nnz = 0;
  SARQ_CMAPNMZ(thermo_opts, outlet_phase, free_water, chem_flag, chem_rec, n, s0, ncin, in_comps,
               ncout, out_comps, mc, map_opts, options, in_map_ptr, in_map_out, split_base,
               out_map_ptr, out_map_in, out_map_split, max_mapslot, atom_flags, atom_summary,
               nyield, yield_type, nknots, nvar, neqn, nnz, kFlagWidth, kFlagWidth);
  const int64_t one = 1;
  // thermo_opts + kThermoWords is the second half of the thermo block, the inlet mixer's record.
  SARQ_IMIX1NMZ(n, s0, one, mix_ncomp, mix_comps, mc, thermo_opts + kThermoWords, options, nvar,
                neqn, nnz);
  // The builder writes abbreviations into its name buffers: the caller's
  // lists are copied, never written.
  const auto names = [&](const char* from) {
    // Blank buffer of mc names of kNameWidth characters each. A non-null caller list is copied in
    // full, so it must hold at least that many bytes; a null list leaves the names blank.
    std::vector<char> v(static_cast<std::size_t>(mc * cfg::kNameWidth), ' ');
    if (from != nullptr) std::memcpy(v.data(), from, v.size());
    return v;
  };
  std::vector<char> in_work = names(in_names), out_work = names(out_names);
  int64_t* thermo = const_cast<int64_t*>(thermo_opts);
  // Stores the clamped values (n, mc, nin, nknots, max_mapslot) and the single id s0, so the zone
  // sizes match the ones used for sizing.
  const Setup z{.thermo = thermo_opts,
                .phase = outlet_phase,
                .free_water = free_water,
                .chem_flag = chem_flag,
                .chem_rec = chem_rec,
                .thermo_check = thermo_check,
                .extended_flash = extended_flash,
                .thermo_text = thermo_text,
                .nss = n,
                .ss_ids = s0,
                .ncin = ncin,
                .ncout = ncout,
                .in_comps = in_comps,
                .out_comps = out_comps,
                .mix_ncomp = mix_ncomp,
                .mix_comps = mix_comps,
                .nin = std::max<int64_t>(nin, 0),
                .maxcomp = mc,
                .in_mw = in_mw,
                .out_mw = out_mw,
                .in_sg = in_sg,
                .out_sg = out_sg,
                .in_nbp = in_nbp,
                .out_nbp = out_nbp,
                .in_chons = in_chons,
                .out_chons = out_chons,
                .atom_data = atom_data,
                .map_opts = map_opts,
                .options = options,
                .in_map_ptr = in_map_ptr,
                .in_map_out = in_map_out,
                .split_base = split_base,
                .out_map_ptr = out_map_ptr,
                .out_map_in = out_map_in,
                .out_map_split = out_map_split,
                .rel_factor = rel_factor,
                .atom_flags = atom_flags,
                .atom_summary = atom_summary,
                .flow_factor = flow_factor,
                .duty_factor = duty_factor,
                .nyield = nyield,
                .yield_type = yield_type,
                .yield_data = yield_data,
                .nknots = std::max<int64_t>(nknots, 0),
                .knots = knots,
                .knot_temps = knot_temps,
                .skew_temps = skew_temps,
                .max_mapslot = std::max<int64_t>(max_mapslot, 1),
                .gen_text = gen_text};
  // Run by create::run on the new block. The builder's limits and arrays come from that block, the
  // name work copies are passed instead of the caller's lists, and errors carries the builder's
  // error count back.
  const auto build_structure = [&](int64_t b, int64_t& errors) {
    const build::Arrays a = build::arrays_of(b);
    const build::Limits l = build::limits_of(b);
    const int64_t t = cfg::kNameWidth;
    nuv_cmap_build(model_name, thermo, outlet_phase, free_water, chem_flag, chem_rec, n, s0, ncin,
                   ncout, in_comps, out_comps, mix_ncomp, mix_comps, mc, in_work.data(),
                   out_work.data(), map_opts, options, in_map_ptr, in_map_out, split_base,
                   out_map_ptr, out_map_in, out_map_split, z.max_mapslot, atom_flags,
                   atom_summary, nyield, yield_type, z.nknots, in_stream_name, out_stream_names,
                   n_out_names, heat_in_names, heat_out_name, l.vars, l.eqns, l.nz, a.init,
                   a.lower, a.upper, a.aux, a.scales, a.nz_vars, a.nz_eqns, a.var_names,
                   a.eqn_names, a.class_letters, a.spec_letters, a.port_codes, a.spec_quals,
                   a.var_types, std_unit, err_unit, errors, t, t, t, kFlagWidth, kFlagWidth, t,
                   t, t, t, 65, 65, 1, 1, 1);
  };
  // A slot count below kRecordWords is raised to it. nvar, neqn and nnz are the sizing calls'
  // results.
  const create::Record r{.words = std::max(nslots, kRecordWords),
                         .model = model_name,
                         .model_len = model_len,
                         .nvar = nvar,
                         .neqn = neqn,
                         .nnz = nnz,
                         .title = title,
                         .title_len = cfg::kTitleWidth,
                         .directory = dir,
                         .dir_len = dir_len,
                         .options = options};
  // The release step leaves chemistry records alone. This function frees the handed ones after a
  // failed run.
  const create::Steps steps{
      .routine = "nuv_cmap_base_create",
      .model_number = kModelNumber,
      .store_zone = [&](int64_t b) { return store_zone(b, z); },
      .register_methods = NUV_CMAP_REG_MTHDS_F,
      .build = build_structure,
      .release = [](int64_t b) { release(b, false); },
  };
  // Only blk is checked afterwards; errors is not read here.
  int64_t errors = 0;
  // No handed records go to create::run: the span is empty.
  blk = create::run(r, std::span<const create::Handed>{}, steps, errors);
  if (blk == 0) free_chemistry(handed);
}

// Reads the configuration file in two passes: the first fixes the sizes of the mapping network and
// knot lists, the second fills arrays of those sizes. It then creates the block through
// NUV_CMAP_BASE_CREATE with one substream, one inlet, no yields and no chemistry record. Any read
// error returns before a block exists.
extern "C" void nuv_cmap_create_cfg(char* dir, char* model, int64_t&, int64_t& block,
                                    int64_t dir_len, int64_t model_len) {
  // Stays 0 when reading fails.
  block = 0;
  const int64_t std_unit = unit_of("std"), err_unit = unit_of("err");
  int64_t errors = 0;
  const int64_t one = 1, two = 2;
  // Called with 1 before reading and with 2 on the read-failure path. errors is reset afterwards
  // so only the reader's errors count.
  KESTBLK_SETDEFAULTUNITS_F(one, errors);
  errors = 0;
  cfg::FileNames route(dir, dir_len, model, model_len);

  // Every per-component buffer is sized from mc, which is at least 1.
  const int64_t mc = std::max<int64_t>(NUV_MAXCOMP(), 1);
  const auto n = static_cast<std::size_t>(mc);
  // Each helper gives at least one element, so data() has storage even when k is 0.
  const auto ints = [](std::size_t k) { return std::vector<int64_t>(std::max<std::size_t>(k, 1), 0); };
  const auto reals = [](std::size_t k) { return std::vector<double>(std::max<std::size_t>(k, 1), 0.0); };
  const auto chars = [](std::size_t k) { return std::vector<char>(std::max<std::size_t>(k, 1), ' '); };
  // Component lists hold two substream rows, (nss + 1) * mc with nss 1, to match store_zone.
  // mix_comps holds 4 * n, that is (1 + 1) * (1 + 1) * mc. The pair lists start at 2 * n * n, the
  // first max_mapslot.
  std::vector<int64_t> work_comps = ints(n), in_comps = ints(2 * n), out_comps = ints(2 * n),
                       ncin = ints(2), ncout = ints(2), mix_comps = ints(4 * n),
                       in_map_ptr = ints(n + 1), out_map_ptr = ints(n + 1), split_base = ints(n),
                       rel_factor = ints(n), pair_in = ints(2 * n * n), pair_out = ints(2 * n * n);
  std::vector<double> in_mw = reals(n), out_mw = reals(n), in_chons = reals(5 * n),
                      out_chons = reals(5 * n), in_sg = reals(n), out_sg = reals(n),
                      in_nbp = reals(n), out_nbp = reals(n);
  std::vector<char> atom_flags = chars(kFlagWidth * n), in_names = chars(cfg::kNameWidth * n),
                    out_names = chars(cfg::kNameWidth * n),
                    work_names = chars(cfg::kNameWidth * n);
  char title[cfg::kTitleWidth], gen_text[cfg::kGeneralTextWidth], thermo_text[cfg::kLineWidth];
  char atom_summary[kFlagWidth], pair_in_name[cfg::kNameWidth], pair_out_name[cfg::kNameWidth];
  for (char* t : {title, thermo_text}) std::fill_n(t, cfg::kLineWidth, ' ');
  std::fill_n(gen_text, cfg::kGeneralTextWidth, ' ');
  std::fill_n(atom_summary, kFlagWidth, ' ');
  // Character 6 of the summary is the count as a byte, and it starts at zero.
  atom_summary[5] = 0;
  std::fill_n(pair_in_name, cfg::kNameWidth, ' ');
  std::fill_n(pair_out_name, cfg::kNameWidth, ' ');
  // Only the first half comes from the file; the mixer half is copied in after reading.
  int64_t thermo[2 * kThermoWords] = {};
  int64_t options[kOptionWords] = {}, map_opts[kMapWords] = {};
  double atom_data[5] = {};
  // extended starts at 1 and the other flags at 0; the reader may overwrite them.
  int64_t phase = 0, free_water = 0, thermo_check = 0, extended = 1, nknots = 0;
  double flow_factor = 0.0, duty_factor = 0.0;
  // The first pass may change this. For mc 3 it starts at 18.
  int64_t max_mapslot = 2 * mc * mc;

  // Both passes share every argument except the network, knot and skew areas, whose sizes are
  // known only after pass 1.
  const auto read = [&](int64_t pass, int64_t* in_map_out, int64_t* out_map_in,
                        int64_t* out_map_split, double* knots, double* knot_temps,
                        char* knot_text, double* skew_temps, char* skew_text) {
    nuv_cmap_read_cfg(route.dir, route.model, title, pass, mc, max_mapslot, kOptionWords,
                      kThermoWords, thermo, phase, free_water, thermo_check, extended,
                      thermo_text, ncin[0], ncout[0], in_comps.data(), out_comps.data(),
                      in_mw.data(), out_mw.data(), in_sg.data(), out_sg.data(), in_nbp.data(),
                      out_nbp.data(), in_chons.data(), out_chons.data(), atom_data,
                      in_names.data(), out_names.data(), map_opts, options, in_map_ptr.data(),
                      in_map_out, split_base.data(), out_map_ptr.data(), out_map_in,
                      out_map_split, rel_factor.data(), atom_flags.data(), atom_summary, nknots,
                      knots, knot_temps, knot_text, skew_temps, skew_text, flow_factor,
                      duty_factor, work_names.data(), work_comps.data(), pair_in.data(),
                      pair_out.data(), pair_in_name, pair_out_name, gen_text, std_unit, err_unit,
                      errors, cfg::kDirWidth, cfg::kModelWidth, cfg::kTitleWidth,
                      cfg::kLineWidth, cfg::kNameWidth, cfg::kNameWidth, kFlagWidth, kFlagWidth,
                      kKnotText, kKnotText, cfg::kNameWidth, cfg::kNameWidth, cfg::kNameWidth,
                      cfg::kGeneralTextWidth);
  };
  // Pass 1: the network and knot lists are one-element working areas.
  {
    // One-element areas, dropped once pass 1 returns.
    int64_t a = 0, b = 0, c = 0;
    double k1 = 0.0, k2 = 0.0, s1 = 0.0;
    char t1[kKnotText], t2[kKnotText];
    read(1, &a, &b, &c, &k1, &k2, t1, &s1, t2);
  }
  // Pass 2 on arrays sized by pass 1.
  const auto slots = static_cast<std::size_t>(std::max<int64_t>(max_mapslot, 1));
  // Knots are clamped to [0, kMaxKnots] and outlet counts to [0, mc]. nknots 0 gives knots_n 0,
  // yet still a one-element array.
  const auto knots_n = static_cast<std::size_t>(std::clamp<int64_t>(nknots, 0, kMaxKnots));
  const auto nout = static_cast<std::size_t>(std::clamp<int64_t>(ncout[0], 0, mc));
  // The pair lists are resized to the slot count the first pass set.
  pair_in = ints(slots);
  pair_out = ints(slots);
  std::vector<int64_t> in_map_out = ints(slots), out_map_in = ints(slots),
                       out_map_split = ints(slots);
  std::vector<double> knots = reals(knots_n), knot_temps = reals(knots_n),
                      skew_temps = reals(nout);
  std::vector<char> knot_text = chars(kKnotText * knots_n), skew_text = chars(kKnotText * nout);
  read(2, in_map_out.data(), out_map_in.data(), out_map_split.data(), knots.data(),
       knot_temps.data(), knot_text.data(), skew_temps.data(), skew_text.data());
  // Errors from either pass end creation here; block stays 0.
  if (errors != 0) {
    cfg::report_read_failure("nuv_cmap_create_cfg");
    KESTBLK_SETDEFAULTUNITS_F(two, errors);
    return;
  }
  // The file fills the mapped stream's thermodynamic record only; the inlet
  // mixer's takes the same.
  std::copy_n(thermo, kThermoWords, thermo + kThermoWords);
  // The fixed shape of a file-made mapper: one substream with id 0, one inlet, no yields,
  // chemistry flag and record 0, one outlet name.
  const int64_t nyield = 0, nss = 1, ss_ids = 0, nin = 1, chem = 0, n_out_names = 1;
  std::vector<int64_t> yield_type = ints(n), mix_ncomp = ints(4);
  std::vector<double> yield_data = reals(n);
  // The second substream row has no components.
  ncin[1] = ncout[1] = 0;
  // Stream and heat names are handed in blank.
  const std::vector<char> blank(cfg::kNameWidth, ' ');
  const int64_t t = cfg::kNameWidth;
  // nslots is kRecordWords; the pair lists and their names are passed, but NUV_CMAP_BASE_CREATE
  // does not read them.
  NUV_CMAP_BASE_CREATE(
      kRecordWords, route.dir, route.model, title, thermo, phase, free_water, chem, chem,
      thermo_check, extended, thermo_text, nss, &ss_ids, ncin.data(), ncout.data(),
      in_comps.data(), out_comps.data(), mix_ncomp.data(), mix_comps.data(), nin, mc,
      in_mw.data(), out_mw.data(), in_sg.data(), out_sg.data(), in_nbp.data(), out_nbp.data(),
      in_chons.data(), out_chons.data(), atom_data, in_names.data(), out_names.data(), map_opts,
      options, in_map_ptr.data(), in_map_out.data(), split_base.data(), out_map_ptr.data(),
      out_map_in.data(), out_map_split.data(), rel_factor.data(), atom_flags.data(),
      atom_summary, &flow_factor, &duty_factor, pair_in.data(), pair_out.data(), pair_in_name,
      pair_out_name, nyield, yield_type.data(), yield_data.data(),
      static_cast<int64_t>(knots_n), knots.data(), knot_temps.data(), skew_temps.data(),
      blank.data(), blank.data(), n_out_names, blank.data(), blank.data(), max_mapslot, gen_text,
      block, cfg::kDirWidth, cfg::kModelWidth, cfg::kTitleWidth, cfg::kLineWidth, t, t,
      kFlagWidth, kFlagWidth, t, t, t, t, t, t, cfg::kGeneralTextWidth);
  create::end_file_route(block, route.dir, cfg::kDirWidth);
}

// A block of 0 is ignored. Otherwise the chemistry records go too, and block is zeroed so a
// repeated call does nothing.
extern "C" void nuv_cmap_destroy(int64_t& block) {
  if (block == 0) return;
  release(block, true);
  block = 0;
}
