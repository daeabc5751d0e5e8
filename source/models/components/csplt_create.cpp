// Component splitter creation (from a configuration file and by host code)
// and destruction.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "host/nuvmalloc.h"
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
#include "models/components/csplt.h"
#include "models/components/csplt_export.h"

// Declared here so its address can be handed to create::run as the register_methods step in
// NUV_CSPLT_BASE_CREATE.
KEST_EXPORT void NUV_CSPLIT_REG_MTHDS_F(const int64_t& block);

namespace kest::csplt {
namespace {

using rec::word;

// Word indices in the block record for the model zone. store_zone writes a scalar or an array
// offset into each word, and release hands the array words back to create::release_zone by these
// same indices.
enum Zone : int {
  kNout = 63, kNss = 64, kClass = 65, kCounts = 66, kLists = 67, kGenText = 68, kThermo = 69,
  kPhase = 70, kFreeWater = 71, kChemFlag = 72, kChemRec = 73, kNdist = 74, kHasFlow = 75,
  kFlowBasis = 76, kHasMass = 77, kMassFrac = 78, kHasSs = 79, kSsSpec = 80, kDistType = 81,
  kThermoText = 82, kMassUnit = 83, kVolumeUnit = 84, kThermoCheck = 85, kExtFlash = 86,
  kMassFactor = 87, kVolumeFactor = 88, kEnergyFactor = 89, kInCounts = 90, kInLists = 91,
  kNinlet = 92, kMaxout = 93, kNcmax = 94,
};

using out::unit_of;

// The chemistry records a creation was handed: option word 25 and each
// outlet's, every distinct non-zero handle once.
std::vector<int64_t> chemistry(const int64_t* options, const int64_t* chem_rec, int64_t nout) {
  // The result collects handles in first-seen order with duplicates dropped. For example,
  // options[24] = 7 and chem_rec = {7, 0, 9} give {7, 9}.
  std::vector<int64_t> h;
  const auto add = [&](int64_t v) {
    if (v != 0 && std::find(h.begin(), h.end(), v) == h.end()) h.push_back(v);
  };
  // A null options or chem_rec pointer skips that source instead of being read. This lets a record
  // with no stored chemistry array pass nullptr and a count of 0.
  if (options != nullptr) add(options[24]);
  for (int64_t k = 0; k < nout && chem_rec != nullptr; ++k) add(chem_rec[k]);
  return h;
}

// Passes each collected handle once to NUV_FREE_CHEMISTRY. Because chemistry() has already removed
// duplicates, a record shared by several outlets is freed only once.
void free_chemistry(std::vector<int64_t> handles) {
  for (int64_t& h : handles) NUV_FREE_CHEMISTRY(h);
}

// Releases the model zone's arrays and the record. With `chemistry_too`
// (destroy) the block's chemistry records go as well; a failing creation
// frees what it was handed itself, also when no record came to exist.
void release(int64_t block, bool chemistry_too) {
  using create::Store;
  // The chemistry arrays are left out of this first release on purpose. kChemRec must still be
  // readable below to find the handles, so it is released only after them.
  create::release_zone(block, {{kEnergyFactor, Store::Real},
                               {kVolumeFactor, Store::Real},
                               {kMassFactor, Store::Real},
                               {kThermoText, Store::Char},
                               {kDistType, Store::Int},
                               {kFlowBasis, Store::Int},
                               {kMassFrac, Store::Int},
                               {kNdist, Store::Int},
                               {kSsSpec, Store::Int},
                               {kHasFlow, Store::Int},
                               {kHasMass, Store::Int},
                               {kHasSs, Store::Int},
                               {kPhase, Store::Int},
                               {kFreeWater, Store::Int},
                               {kThermo, Store::Int},
                               {kGenText, Store::Char},
                               {kLists, Store::Int},
                               {kCounts, Store::Int},
                               {kInLists, Store::Int},
                               {kInCounts, Store::Int}});
  if (chemistry_too) {
    const int64_t opt = word(block, rec::kOptions);
    const int64_t recs = word(block, kChemRec);
    // The options are copied into a zero-filled local vector. With no stored options word (opt ==
    // 0), chemistry() then reads a zero at index 24 and skips it.
    std::vector<int64_t> options(kOptionWords, 0);
    if (opt != 0) std::copy_n(rec::iarray(block, rec::kOptions), kOptionWords, options.data());
    // The loop count is kept inside the kChemRec copy, which store_zone sized to maxout words. For
    // example, nout 5 with maxout 3 reads only 3 handles, and a negative nout reads none.
    const int64_t nout = std::clamp<int64_t>(word(block, kNout), 0, word(block, kMaxout));
    free_chemistry(chemistry(options.data(), recs != 0 ? rec::iarray(block, kChemRec) : nullptr,
                             recs != 0 ? nout : 0));
  }
  // The chemistry arrays go only after their handles have been used. The base record is destroyed
  // last because every release_zone call reads offsets from it.
  create::release_zone(block, {{kChemFlag, Store::Int}, {kChemRec, Store::Int}});
  KESTBLK_BASE_DESTROY_F(block);
}

// Everything a creation hands to the model zone and the builder.
struct Setup {
  // Scalars copied into the zone words and also passed to the builder. stream_class is stored at
  // kClass.
  int64_t nout, nss, stream_class;
  const int64_t *comp_counts, *comp_lists;
  int64_t mass_unit, volume_unit;
  double mass_factor, volume_factor, energy_factor;
  // Per-outlet flags plus component-by-substream tables. Their copy sizes are set in store_zone
  // from nss, ncmax and maxout.
  const int64_t *ndist, *has_flow_spec, *flow_basis, *has_mass_frac, *mass_frac,
      *has_ss_spec, *ss_spec, *dist_type;
  // The only non-const array here. It is passed on unchanged to nuv_csplt_build, which takes it as
  // int64_t*.
  int64_t* thermo;
  const int64_t *phase, *free_water, *chem_flag, *chem_rec;
  int64_t maxout, ncmax;
  const char *feed_name, *outlet_names, *heat_name;
  const char *thermo_text, *gen_text;
  const int64_t* options;
  int64_t thermo_check, ext_flash;
  const int64_t *in_counts, *in_lists;
  int64_t ninlet;
  char* comp_names;  // the builder's work list, ncmax names
  // Output unit numbers obtained from unit_of("std") and unit_of("err"). They are passed to the
  // builder for its messages.
  int64_t std_unit, err_unit;
};

// Copies every zone array even after one copy fails. Each offset word, zero or not, is still
// written, so the release step can later free whatever did get allocated. The result is false if
// any copy returned offset 0.
bool store_zone(int64_t block, const Setup& z) {
  bool ok = true;
  const auto keep = [&](int k, int64_t off) {
    word(block, k) = off;
    ok = ok && off != 0;
  };
  // per is the number of substream entries per stream, and slots is the number of stream
  // positions. For example, nss 1 and maxout 3 give per 2 and slots 4, so counts takes 8 words and
  // lists takes 8 × ncmax.
  const int64_t per = z.nss + 1, slots = z.maxout + 1, m = z.maxout;
  word(block, kNout) = z.nout;
  word(block, kNss) = z.nss;
  word(block, kClass) = z.stream_class;
  keep(kCounts, KEST_COPY_IVECTOR(z.comp_counts, per * slots));
  keep(kLists, KEST_COPY_IVECTOR(z.comp_lists, z.ncmax * per * slots));
  keep(kGenText, KEST_COPY_CVECTOR(z.gen_text, cfg::kGeneralTextWidth, cfg::kGeneralTextWidth));
  keep(kThermo, KEST_COPY_IVECTOR(z.thermo, kThermoWords * slots));
  keep(kPhase, KEST_COPY_IVECTOR(z.phase, m));
  keep(kFreeWater, KEST_COPY_IVECTOR(z.free_water, m));
  keep(kChemFlag, KEST_COPY_IVECTOR(z.chem_flag, m));
  keep(kChemRec, KEST_COPY_IVECTOR(z.chem_rec, m));
  keep(kNdist, KEST_COPY_IVECTOR(z.ndist, m));
  keep(kHasFlow, KEST_COPY_IVECTOR(z.has_flow_spec, m));
  keep(kFlowBasis, KEST_COPY_IVECTOR(z.flow_basis, z.ncmax * z.nss * m));
  keep(kHasMass, KEST_COPY_IVECTOR(z.has_mass_frac, m));
  keep(kMassFrac, KEST_COPY_IVECTOR(z.mass_frac, z.ncmax * z.nss * m));
  keep(kHasSs, KEST_COPY_IVECTOR(z.has_ss_spec, m));
  keep(kSsSpec, KEST_COPY_IVECTOR(z.ss_spec, z.nss * m));
  keep(kDistType, KEST_COPY_IVECTOR(z.dist_type, z.ncmax * z.nss));
  keep(kThermoText, KEST_COPY_CVECTOR(z.thermo_text, cfg::kLineWidth, cfg::kLineWidth));
  word(block, kMassUnit) = z.mass_unit;
  word(block, kVolumeUnit) = z.volume_unit;
  // Only the low bit of each flag is kept: 3 becomes 1 and 2 becomes 0.
  word(block, kThermoCheck) = (z.thermo_check & 1) != 0 ? 1 : 0;
  word(block, kExtFlash) = (z.ext_flash & 1) != 0 ? 1 : 0;
  // The three scale factors are stored as one-element real arrays. That is why release lists them
  // as Store::Real entries.
  keep(kMassFactor, KEST_COPY_DVECTOR(&z.mass_factor, 1));
  keep(kVolumeFactor, KEST_COPY_DVECTOR(&z.volume_factor, 1));
  keep(kEnergyFactor, KEST_COPY_DVECTOR(&z.energy_factor, 1));
  // The inlet tables are sized for ninlet + 1 streams of per entries each. With ninlet 1 and nss 1
  // this gives 4 counts and 4 × ncmax list words, which matches what nuv_csplt_create_cfg
  // allocates.
  keep(kInCounts, KEST_COPY_IVECTOR(z.in_counts, (z.ninlet + 1) * per));
  keep(kInLists, KEST_COPY_IVECTOR(z.in_lists, z.ncmax * per * (z.ninlet + 1)));
  word(block, kNinlet) = z.ninlet;
  word(block, kMaxout) = z.maxout;
  word(block, kNcmax) = z.ncmax;
  return ok;
}

// Reads the builder's output arrays and size limits back from the block, which create::run has
// already sized from nvar/neqn/nnz. It then passes them together with the setup to
// nuv_csplt_build. The trailing widths are four cfg::kNameWidth values and five one-character
// values, and errors accumulates the builder's error count.
void build_structure(int64_t block, const Setup& z, int64_t& errors) {
  const build::Arrays a = build::arrays_of(block);
  const build::Limits l = build::limits_of(block);
  const int64_t t = cfg::kNameWidth, letter = 1;
  nuv_csplt_build(z.thermo, z.phase, z.free_water, z.chem_flag, z.chem_rec, z.comp_names,
                  z.nout, z.nss, z.stream_class, z.comp_counts, z.comp_lists, z.dist_type,
                  z.ndist, z.has_flow_spec, z.flow_basis, z.has_mass_frac, z.mass_frac,
                  z.has_ss_spec, z.ss_spec, z.ncmax, z.maxout, z.feed_name, z.outlet_names,
                  z.heat_name, z.options, z.mass_unit, z.volume_unit, z.in_counts, z.in_lists,
                  l.vars, l.eqns, l.nz, a.init, a.lower, a.upper, a.aux, a.scales, a.nz_vars,
                  a.nz_eqns, a.var_names, a.eqn_names, a.class_letters, a.spec_letters,
                  a.port_codes, a.spec_quals, a.var_types, z.std_unit, z.err_unit, errors, t, t,
                  t, t, letter, letter, letter, letter, letter);
}

}  // namespace
}  // namespace kest::csplt

using namespace kest;
using namespace kest::csplt;

// Sizes the model, packs all inputs into a Setup, a Record and a Steps table, and lets create::run
// carry out the creation. Unnamed parameters, including the caller's component names, are ignored.
// On failure, block is 0 and any chemistry handles that were handed in are freed here.
KEST_EXPORT void NUV_CSPLT_BASE_CREATE(
    const int64_t& nslots, const int64_t& nout, const int64_t& nss, const int64_t& stream_class,
    const int64_t&, const int64_t* comp_counts, const char*, const int64_t* comp_lists,
    const int64_t& mass_unit, const int64_t& volume_unit, const double& mass_factor,
    const double& volume_factor, const double& energy_factor, const int64_t* ndist,
    const int64_t* has_flow_spec, const int64_t* flow_basis, const int64_t* has_mass_frac,
    const int64_t* mass_frac, const int64_t* has_ss_spec, const int64_t* ss_spec,
    const int64_t* dist_type, int64_t* thermo, const int64_t* phase, const int64_t* free_water,
    const int64_t* chem_flag, const int64_t* chem_rec, const int64_t& maxout,
    const int64_t& ncmax, const char* feed_name, const char* outlet_names,
    const char* heat_name, const char* model_name, const char* dir_text, const char* title,
    const char* thermo_text, const char* gen_text, const int64_t* options,
    const int64_t& thermo_check, const int64_t& ext_flash, const int64_t* in_counts,
    const int64_t* in_lists, const int64_t& ninlet, int64_t& block, int64_t, int64_t, int64_t,
    int64_t, int64_t model_len, int64_t dir_len, int64_t, int64_t, int64_t) {
  // Zeroed first so that any failure path leaves the caller with 0 rather than a stale handle.
  block = 0;
  const int64_t std_unit = unit_of("std"), err_unit = unit_of("err");
  // The handles are collected before creation so that they can still be freed at the end if no
  // record comes to exist. nout is capped at maxout as in release.
  const std::vector<int64_t> handed = chemistry(options, chem_rec, std::min(nout, maxout));
  int64_t nvar = 0, neqn = 0, nnz = 0;
  // Both sizing calls receive the same three counters, which start at zero. The record below is
  // then sized from whatever they hold afterwards.
  SARQ_CSPLTNMZ(options, thermo, phase, free_water, chem_flag, chem_rec, nout, nss,
                stream_class, comp_counts, comp_lists, ncmax, dist_type, ndist, has_flow_spec,
                has_mass_frac, ss_spec, volume_unit, nvar, neqn, nnz, flow_basis, mass_frac,
                has_ss_spec);
  const int64_t one = 1;
  SARQ_IMIX1NMZ(nss, stream_class, one, in_counts, in_lists, ncmax, thermo, options, nvar, neqn,
                nnz);
  // The builder writes each list's abbreviations into a work list of its own:
  // the caller's names (argument 7) are neither written nor read.
  std::vector<char> names(static_cast<std::size_t>(std::max<int64_t>(ncmax, 1) * cfg::kNameWidth),
                          ' ');
  // z stores a pointer into names and is captured by reference in the steps lambdas. It must
  // therefore stay alive until create::run returns, which is true here because everything is local
  // to this call.
  const Setup z{.nout = nout,
                .nss = nss,
                .stream_class = stream_class,
                .comp_counts = comp_counts,
                .comp_lists = comp_lists,
                .mass_unit = mass_unit,
                .volume_unit = volume_unit,
                .mass_factor = mass_factor,
                .volume_factor = volume_factor,
                .energy_factor = energy_factor,
                .ndist = ndist,
                .has_flow_spec = has_flow_spec,
                .flow_basis = flow_basis,
                .has_mass_frac = has_mass_frac,
                .mass_frac = mass_frac,
                .has_ss_spec = has_ss_spec,
                .ss_spec = ss_spec,
                .dist_type = dist_type,
                .thermo = thermo,
                .phase = phase,
                .free_water = free_water,
                .chem_flag = chem_flag,
                .chem_rec = chem_rec,
                .maxout = maxout,
                .ncmax = ncmax,
                .feed_name = feed_name,
                .outlet_names = outlet_names,
                .heat_name = heat_name,
                .thermo_text = thermo_text,
                .gen_text = gen_text,
                .options = options,
                .thermo_check = thermo_check,
                .ext_flash = ext_flash,
                .in_counts = in_counts,
                .in_lists = in_lists,
                .ninlet = ninlet,
                .comp_names = names.data(),
                .std_unit = std_unit,
                .err_unit = err_unit};
  // The record is never smaller than kRecordWords, whatever nslots the caller asks for. The title
  // always uses the fixed cfg::kTitleWidth.
  const create::Record r{.words = std::max(nslots, kRecordWords),
                         .model = model_name,
                         .model_len = model_len,
                         .nvar = nvar,
                         .neqn = neqn,
                         .nnz = nnz,
                         .title = title,
                         .title_len = cfg::kTitleWidth,
                         .directory = dir_text,
                         .dir_len = dir_len,
                         .options = options};
  // The release step runs release(b, false), so the handed chemistry is not freed inside
  // create::run. That job falls to the check after it, which frees it exactly once.
  const create::Steps steps{
      .routine = "nuv_csplt_base_create",
      .model_number = kModelNumber,
      .store_zone = [&](int64_t b) { return store_zone(b, z); },
      .register_methods = NUV_CSPLIT_REG_MTHDS_F,
      .build = [&](int64_t b, int64_t& errors) { build_structure(b, z, errors); },
      .release = [](int64_t b) { release(b, false); },
  };
  int64_t errors = 0;
  // No handed resources are passed through create::run; the chemistry handles are tracked
  // separately in handed.
  block = create::run(r, std::span<const create::Handed>{}, steps, errors);
  // Only when creation fails is the chemistry freed here. A created block keeps the handles, and
  // nuv_csplt_destroy frees them through release(block, true).
  if (block == 0) free_chemistry(handed);
}

// Reads a splitter configuration in two passes and reshapes the stream lists. It then creates the
// block through NUV_CSPLT_BASE_CREATE with one substream, one inlet and blank port names.
extern "C" void nuv_csplt_create_cfg(char* dir, char* model, int64_t&, int64_t& block,
                                     int64_t dir_len, int64_t model_len) {
  block = 0;
  const int64_t std_unit = unit_of("std"), err_unit = unit_of("err");
  int64_t errors = 0;
  const int64_t one = 1, two = 2;
  // Default units are set in mode 1 before reading. Only the read-failure path calls this again,
  // with mode 2.
  KESTBLK_SETDEFAULTUNITS_F(one, errors);
  // Any count left by setting the units is discarded, so errors reflects the configuration read
  // alone.
  errors = 0;

  cfg::FileNames route(dir, dir_len, model, model_len);

  // Kept at least 1 so that the name and dist_type vectors are never empty even if NUV_MAXCOMP()
  // returns 0 or less.
  const int64_t ncmax = std::max<int64_t>(NUV_MAXCOMP(), 1);
  const auto nc = static_cast<std::size_t>(ncmax);
  std::vector<char> names(nc * cfg::kNameWidth, ' ');
  std::vector<int64_t> dist_type(nc, 0);
  char title[cfg::kTitleWidth], gen_text[cfg::kGeneralTextWidth], thermo_text[cfg::kLineWidth];
  std::fill(std::begin(title), std::end(title), ' ');
  std::fill(std::begin(gen_text), std::end(gen_text), ' ');
  std::fill(std::begin(thermo_text), std::end(thermo_text), ' ');
  int64_t options[kOptionWords] = {};
  int64_t maxout = 0, nout = 0, thermo_check = 0, ext_flash = 1, mass_unit = 0,
          volume_unit = 0;
  double mass_factor = 0.0, volume_factor = 0.0, energy_factor = 0.0;

  // Pass 1: one scratch word for each per-stream array.
  {
    // Pass 1 (mode one) runs with one-word scratch arrays and a single thermo slot. Its purpose is
    // to obtain maxout and the scalar settings before the real arrays are sized.
    int64_t scratch[12] = {};
    int64_t thermo1[kThermoWords + 1] = {};
    nuv_csplt_read_cfg(route.dir, route.model, title, one, ncmax, kThermoWords, maxout, names.data(),
                       nout, &scratch[0], &scratch[1], &scratch[2], &scratch[3], &scratch[4],
                       &scratch[5], &scratch[6], thermo1, &scratch[7], &scratch[8], &scratch[9],
                       &scratch[10], thermo_check, ext_flash, thermo_text, gen_text, options,
                       kOptionWords, mass_unit, volume_unit, mass_factor, volume_factor,
                       energy_factor, std_unit, err_unit, errors, cfg::kDirWidth,
                       cfg::kModelWidth, cfg::kTitleWidth, cfg::kNameWidth, cfg::kLineWidth,
                       cfg::kGeneralTextWidth);
  }
  // Pass 2 on arrays sized by the outlets pass 1 found.
  const int64_t m = std::clamp<int64_t>(maxout, 0, kMaxOutlet);
  // The per-outlet arrays get at least one element, so their data() pointers are valid even when m
  // is 0.
  const auto per_outlet = static_cast<std::size_t>(std::max<int64_t>(m, 1));
  // There is one stream position per outlet plus one more. For example, m = 3 gives 4 positions,
  // counts gets 8 words and lists gets 8 × nc.
  const auto streams = static_cast<std::size_t>(m + 1);
  std::vector<int64_t> counts(2 * streams, 0), lists(2 * nc * streams, 0);
  std::vector<int64_t> ndist(per_outlet, 0), phase(per_outlet, 0), free_water(per_outlet, 0),
      chem_flag(per_outlet, 0), chem_rec(per_outlet, 0), has_flow(per_outlet, 0),
      has_mass(per_outlet, 0), has_ss(per_outlet, 0), ss_spec(per_outlet, 0);
  std::vector<int64_t> flow_basis(nc * per_outlet, 0), mass_frac(nc * per_outlet, 0);
  std::vector<int64_t> thermo(kThermoWords * streams, 0);
  // maxout is reset to the clamped value so that pass 2 is told the same outlet count the arrays
  // were sized for.
  maxout = m;
  nuv_csplt_read_cfg(route.dir, route.model, title, two, ncmax, kThermoWords, maxout, names.data(),
                     nout, counts.data(), lists.data(), dist_type.data(), ndist.data(),
                     has_flow.data(), has_mass.data(), has_ss.data(), thermo.data(),
                     phase.data(), free_water.data(), chem_flag.data(), chem_rec.data(),
                     thermo_check, ext_flash, thermo_text, gen_text, options, kOptionWords,
                     mass_unit, volume_unit, mass_factor, volume_factor, energy_factor, std_unit,
                     err_unit, errors, cfg::kDirWidth, cfg::kModelWidth, cfg::kTitleWidth,
                     cfg::kNameWidth, cfg::kLineWidth, cfg::kGeneralTextWidth);
  // On a read error no block is created and block stays 0. The failure is reported and the default
  // units are called in mode 2.
  if (errors != 0) {
    cfg::report_read_failure("nuv_csplt_create_cfg");
    KESTBLK_SETDEFAULTUNITS_F(two, errors);
    return;
  }
  // The reader's one list per stream becomes the record's two per stream
  // (the substream and its empty solid part); what is not set is zero.
  {
    std::vector<int64_t> c2(2 * streams, 0), l2(2 * nc * streams, 0);
    for (std::size_t k = 0; k < streams; ++k) {
      // Stream k's count moves to the even slot 2k, and the odd slot 2k + 1 stays 0 for the empty
      // solid part.
      c2[2 * k] = counts[k];
      // Each stream's nc-word list moves to offset 2·nc·k. For example, with nc = 3, stream 1's
      // words 3..5 land at 6..8, and 9..11 stay zero.
      std::copy_n(lists.begin() + static_cast<std::ptrdiff_t>(nc * k), nc,
                  l2.begin() + static_cast<std::ptrdiff_t>(2 * nc * k));
    }
    counts.swap(c2);
    lists.swap(l2);
  }
  // The inlet tables are sized as (ninlet + 1) × (nss + 1) = 4 counts with 4 × nc list words, and
  // all of them are zero.
  std::vector<int64_t> in_counts(4, 0), in_lists(4 * nc, 0);
  // The feed, outlet and heat names are all given the same space-filled buffer of per_outlet
  // names.
  const std::vector<char> blank(per_outlet * cfg::kNameWidth, ' ');
  // Fixed settings for a configuration-built splitter: one substream, stream class 0 and one
  // inlet.
  const int64_t nss = 1, none = 0, ninlet = 1, t = cfg::kNameWidth;
  // The record is sized at exactly kRecordWords. m is passed as maxout, which keeps it consistent
  // with every array allocated above.
  NUV_CSPLT_BASE_CREATE(kRecordWords, nout, nss, none, none, counts.data(), names.data(),
                        lists.data(), mass_unit, volume_unit, mass_factor, volume_factor,
                        energy_factor, ndist.data(), has_flow.data(), flow_basis.data(),
                        has_mass.data(), mass_frac.data(), has_ss.data(), ss_spec.data(),
                        dist_type.data(), thermo.data(), phase.data(), free_water.data(),
                        chem_flag.data(), chem_rec.data(), m, ncmax, blank.data(), blank.data(),
                        blank.data(), route.model, route.dir, title, thermo_text, gen_text, options,
                        thermo_check, ext_flash, in_counts.data(), in_lists.data(), ninlet, block,
                        t, t, t, t, cfg::kModelWidth, cfg::kDirWidth, cfg::kTitleWidth,
                        cfg::kLineWidth, cfg::kGeneralTextWidth);
  // Called after creation whether or not block came back non-zero.
  create::end_file_route(block, route.dir, cfg::kDirWidth);
}

extern "C" void nuv_csplt_destroy(int64_t& block) {
  // A zero handle is ignored, so destroying an empty or already destroyed block does nothing.
  if (block == 0) return;
  release(block, true);
  // block is cleared so that a repeated destroy call takes the early return above.
  block = 0;
}
