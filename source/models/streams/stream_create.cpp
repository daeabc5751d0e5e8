// Stream-block creation (from a configuration file and by host code) and
// destruction.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "host/tavsolv.h"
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
#include "models/streams/stream.h"
#include "models/streams/stream_export.h"

// Declared here so its address can be handed to create::run as the method-registration step of
// NUV_STREAM_BASE_CREATE.
KEST_EXPORT void NUV_STREAM_REG_MTHDS_F(const int64_t& block);

namespace kest::stream {
namespace {

using rec::word;

// Fixed text widths used three ways: as the sizes of the local buffers in nuv_stream_create_cfg,
// as the copy lengths in store_zone, and as the trailing lengths passed to the reader and the
// builder.
constexpr int64_t kTitle = cfg::kTitleWidth;
constexpr int64_t kText80 = cfg::kLineWidth;
constexpr int64_t kGeneral = cfg::kGeneralTextWidth;

using out::unit_of;

// Releases the stream's arrays and then the record (failure clean-up and
// destroy alike), the chemistry copy first.
void release(int64_t block) {
  // The chemistry record is freed first and its word set to 0, so kChemRec no longer names the
  // freed record while release_zone and the base destroy run.
  int64_t chemistry = word(block, kChemRec);
  NUV_FREE_CHEMISTRY(chemistry);
  word(block, kChemRec) = 0;
  using create::Store;
  // Each entry pairs a record word with the storage kind of the array it names, so release_zone
  // can free it the matching way. The list covers all 17 arrays store_zone copies, plus kSubset,
  // which create::run stores.
  create::release_zone(block, {{kSubset, Store::Int},
                               {kComposition, Store::Real},
                               {kPres, Store::Real},
                               {kTemp, Store::Real},
                               {kFlow, Store::Real},
                               {kCompFactor, Store::Real},
                               {kVolumeFactor, Store::Real},
                               {kMassFactor, Store::Real},
                               {kCompUnits, Store::Int},
                               {kCompUnitTexts, Store::Char},
                               {kGravities, Store::Real},
                               {kMolWeights, Store::Real},
                               {kLiqVolumes, Store::Real},
                               {kCounts, Store::Int},
                               {kIds, Store::Int},
                               {kThermoText, Store::Char},
                               {kThermo, Store::Int},
                               {kGeneralText, Store::Char}});
  // The record goes last, after every array it names has been released.
  KESTBLK_BASE_DESTROY_F(block);
}

// A value closer than 1e-10 to the mark of a value not given.
bool not_given(double v) { return std::fabs(v - kNotGiven) < 1e-10; }

// Everything a creation hands to the model zone and the builder.
struct Setup {
  // nsub is the substream count. store_zone copies nsub+1 entries of counts and (nsub+1)*limit
  // entries of ids.
  int64_t nsub, subset;
  char* names;
  const int64_t* counts;
  const int64_t* ids;
  // Per-substream component capacity. It sizes ids, the three property arrays and composition, and
  // it is clamped at zero wherever it becomes a copy length.
  int64_t limit;
  int64_t* thermo;
  // These flags go to the builder unchanged; store_zone keeps thermo_check and extended only as 0
  // or 1.
  int64_t phase, free_water, chem_flag, thermo_check, extended, chem_rec;
  const int64_t* comp_units;
  const char* comp_unit_texts;
  int64_t mass_unit, volume_unit;
  // Single values, copied by store_zone into one-element arrays that nuv_stream_init reads back
  // with delem(..., 1).
  double mass_factor, volume_factor, comp_factor;
  const char* thermo_text;
  const char* general_text;
  const int64_t* options;
  int64_t pass_through, normalise, strm_class;
  const double* mol_weights;
  const double* gravities;
  const double* liq_volumes;
  // Chooses how nuv_stream_init_work turns flow into MOLES: 1 takes flow as moles, 2 divides by
  // mw*mass_factor, 3 by MVOL*volume_factor, 4 by the standard molar volume times volume_factor.
  int64_t basis;
  // Any of these equal to kNotGiven makes build_structure set kMissing.
  double flow, temp, pres;
  const double* composition;
  const char* directory;
  const char* model;
  const char* title;
  int64_t std_unit, err_unit;
};

// Fills the model zone; false when an allocation returned 0.
bool store_zone(int64_t block, const Setup& z) {
  // ok collects the result of every allocation, so one zero offset makes the whole call false
  // while the later copies still run and their words are still set.
  bool ok = true;
  const auto keep = [&](int k, int64_t off) {
    word(block, k) = off;
    ok = ok && off != 0;
  };
  // n and lim are clamped at 0 so a negative count can't become a negative length. slots gives
  // counts one entry more than there are substreams. Example: nsub 1 and limit 20 give counts 2
  // words, ids 40, and 20 for each property array.
  const int64_t n = std::max<int64_t>(z.nsub, 0), slots = n + 1, lim = std::max<int64_t>(z.limit, 0);
  keep(kThermoText, KEST_COPY_CVECTOR(z.thermo_text, kText80, kText80));
  // kNsub keeps the raw value, not the clamped n.
  word(block, kNsub) = z.nsub;
  keep(kCounts, KEST_COPY_IVECTOR(z.counts, slots));
  keep(kIds, KEST_COPY_IVECTOR(z.ids, slots * lim));
  keep(kMolWeights, KEST_COPY_DVECTOR(z.mol_weights, n * lim));
  keep(kGravities, KEST_COPY_DVECTOR(z.gravities, n * lim));
  keep(kLiqVolumes, KEST_COPY_DVECTOR(z.liq_volumes, n * lim));
  // thermo is copied at the fixed kThermoWords length whatever the component count.
  keep(kThermo, KEST_COPY_IVECTOR(z.thermo, kThermoWords));
  word(block, kPhase) = z.phase;
  word(block, kFreeWater) = z.free_water;
  word(block, kChemFlag) = z.chem_flag;
  keep(kCompUnits, KEST_COPY_IVECTOR(z.comp_units, n));
  // One unit text of kUnitText characters per substream.
  keep(kCompUnitTexts, KEST_COPY_CVECTOR(z.comp_unit_texts, kUnitText * n, kUnitText * n));
  word(block, kMassUnit) = z.mass_unit;
  word(block, kVolumeUnit) = z.volume_unit;
  keep(kMassFactor, KEST_COPY_DVECTOR(&z.mass_factor, 1));
  keep(kVolumeFactor, KEST_COPY_DVECTOR(&z.volume_factor, 1));
  keep(kCompFactor, KEST_COPY_DVECTOR(&z.comp_factor, 1));
  // Normalised to 0 or 1 whatever nonzero value the caller passed.
  word(block, kThermoCheck) = z.thermo_check != 0 ? 1 : 0;
  word(block, kExtended) = z.extended != 0 ? 1 : 0;
  keep(kGeneralText, KEST_COPY_CVECTOR(z.general_text, kGeneral, kGeneral));
  word(block, kBasis) = z.basis;
  keep(kFlow, KEST_COPY_DVECTOR(&z.flow, 1));
  keep(kTemp, KEST_COPY_DVECTOR(&z.temp, 1));
  keep(kPres, KEST_COPY_DVECTOR(&z.pres, 1));
  // Only one substream's worth (lim values) of composition is kept, not n*lim.
  keep(kComposition, KEST_COPY_DVECTOR(z.composition, lim));
  // kMissing starts at 0. build_structure sets it to 1 when a value is not given, and a successful
  // init sets it to 1 so later inits keep the values in place.
  word(block, kMissing) = 0;
  word(block, kLimit) = z.limit;
  word(block, kPassThrough) = z.pass_through;
  word(block, kNormalise) = z.normalise;
  word(block, kClass) = z.strm_class;
  return ok;
}

// The missing-value test, then the builder on the record's own arrays.
void build_structure(int64_t block, const Setup& z, int64_t& errors) {
  // composition[0] is read only when limit > 0, so an empty composition is never indexed. Any one
  // unset value among flow, temperature, pressure and the first fraction marks the whole stream as
  // missing.
  const bool missing = not_given(z.flow) || not_given(z.temp) || not_given(z.pres) ||
                       (z.limit > 0 && not_given(z.composition[0]));
  if (missing) word(block, kMissing) = 1;
  const int64_t given = missing ? 0 : 1;
  // The arrays and limits come from the block itself, so the builder writes starting values,
  // bounds and names straight into the record.
  const build::Arrays a = build::arrays_of(block);
  const build::Limits l = build::limits_of(block);
  nuv_stream_build(z.directory, z.model, z.title, given, z.nsub, z.subset, z.names, z.counts,
                   z.ids, z.limit, z.thermo, z.phase, z.free_water, z.chem_flag, z.chem_rec,
                   z.comp_units, z.comp_unit_texts, z.mass_unit, z.volume_unit, z.options,
                   z.pass_through, z.normalise, z.strm_class, l.vars, l.eqns, l.nz, a.init,
                   a.lower, a.upper, a.aux, a.scales, a.nz_vars, a.nz_eqns, a.var_names,
                   a.eqn_names, a.class_letters, a.spec_letters, a.port_codes, a.spec_quals,
                   a.var_types, z.std_unit, z.err_unit, errors, cfg::kDirWidth,
                   cfg::kModelWidth, kTitle, cfg::kNameWidth, kUnitText, 1, 1, 1, 1, 1);
}

}  // namespace
}  // namespace kest::stream

using namespace kest;
using namespace kest::stream;

KEST_EXPORT void NUV_STREAM_BASE_CREATE(
    const int64_t& words, const char* directory, const char* model, const char* title,
    const int64_t& nsub, const int64_t& subset, char* names, const int64_t* counts,
    const int64_t* ids, const int64_t& limit, int64_t* thermo, const int64_t& phase,
    const int64_t& free_water, const int64_t& chem_flag, const int64_t& thermo_check,
    const int64_t& extended, const int64_t& chem_rec, const int64_t* comp_units,
    const char* comp_unit_texts, const int64_t& mass_unit, const int64_t& volume_unit,
    const double& mass_factor, const double& volume_factor, const double& comp_factor,
    const char* thermo_text, const char* general_text, const int64_t* options,
    const int64_t& pass_through, const int64_t& normalise, int64_t& strm_class,
    const double* mol_weights, const double* gravities, const double* liq_volumes,
    const int64_t& basis, const double& flow, const double& temp, const double& pres,
    const double* composition, int64_t& errors, int64_t& block, int64_t, int64_t, int64_t,
    int64_t, int64_t, int64_t, int64_t) {
  // block reads 0 until create::run returns a record.
  block = 0;
  const int64_t std_unit = unit_of("std"), err_unit = unit_of("err");
  int64_t nvar = 0, neqn = 0, nnz = 0;
  // Counts the variables, equations and nonzeros for this configuration; these size the record
  // below. Setup is built after this call, so it takes strm_class as the call leaves it.
  SARQ_STRMNMZ(nsub, subset, counts, ids, thermo, phase, free_water, chem_flag, chem_rec,
               options, pass_through, normalise, strm_class, comp_units, nvar, neqn, nnz);
  // Setup holds pointers to the caller's arrays, not copies; store_zone is where the block gets
  // its own copies.
  const Setup z{.nsub = nsub,
                .subset = subset,
                .names = names,
                .counts = counts,
                .ids = ids,
                .limit = limit,
                .thermo = thermo,
                .phase = phase,
                .free_water = free_water,
                .chem_flag = chem_flag,
                .thermo_check = thermo_check,
                .extended = extended,
                .chem_rec = chem_rec,
                .comp_units = comp_units,
                .comp_unit_texts = comp_unit_texts,
                .mass_unit = mass_unit,
                .volume_unit = volume_unit,
                .mass_factor = mass_factor,
                .volume_factor = volume_factor,
                .comp_factor = comp_factor,
                .thermo_text = thermo_text,
                .general_text = general_text,
                .options = options,
                .pass_through = pass_through,
                .normalise = normalise,
                .strm_class = strm_class,
                .mol_weights = mol_weights,
                .gravities = gravities,
                .liq_volumes = liq_volumes,
                .basis = basis,
                .flow = flow,
                .temp = temp,
                .pres = pres,
                .composition = composition,
                .directory = directory,
                .model = model,
                .title = title,
                .std_unit = std_unit,
                .err_unit = err_unit};
  // A requested size below kRecordWords is raised to kRecordWords.
  const create::Record r{.words = std::max(words, kRecordWords),
                         .model = model,
                         .model_len = cfg::kModelWidth,
                         .nvar = nvar,
                         .neqn = neqn,
                         .nnz = nnz,
                         .title = title,
                         .title_len = kTitle,
                         .directory = directory,
                         .dir_len = cfg::kDirWidth,
                         .options = options};
  // The lambdas capture z by reference, so the steps see the Setup built above.
  const create::Steps steps{
      .routine = "nuv_stream_base_create",
      .model_number = kModelNumber,
      .store_zone = [&](int64_t b) { return store_zone(b, z); },
      .register_methods = NUV_STREAM_REG_MTHDS_F,
      .build = [&](int64_t b, int64_t& e) { build_structure(b, z, e); },
      .release = release,
      .group_needs_equations = true,
  };
  // The error counter is the caller's only once the record exists.
  int64_t count = 0;
  // The subset and the chemistry record are handed over with the functions that free them,
  // matching the kSubset and kChemRec entries that release frees.
  block = create::run(r,
                      {{kSubset, subset, create::release_int_array},
                       {kChemRec, chem_rec, NUV_FREE_CHEMISTRY}},
                      steps, count);
  // errors is overwritten with the count, not added to.
  errors = count;
}

extern "C" void nuv_stream_create_cfg(char* dir, char* model, int64_t&, int64_t& block,
                                      int64_t dir_len, int64_t model_len) {
  block = 0;
  // The std and err units are looked up once and passed to both the reader and the creation.
  const int64_t std_unit = unit_of("std"), err_unit = unit_of("err");
  int64_t errors = 0;
  const int64_t one = 1, two = 2;
  // The count this call leaves is thrown away by the reset below; a read failure calls the same
  // routine again with mode 2 before returning.
  KESTBLK_SETDEFAULTUNITS_F(one, errors);
  errors = 0;

  // route holds the directory and model names that the reader, the creation and end_file_route all
  // use.
  cfg::FileNames route(dir, dir_len, model, model_len);

  // The reader's items and the temporary lists (one substream and its empty
  // solid part).
  const int64_t limit = std::max<int64_t>(NUV_MAXCOMP(), 1);
  // limit is at least 1, so every list below has at least one entry even when NUV_MAXCOMP returns
  // 0 or less.
  const auto L = static_cast<std::size_t>(limit);
  // Names and texts start blank-filled, because they are fixed-width text fields and not
  // terminated strings.
  std::vector<char> names(L * cfg::kNameWidth, ' ');
  // The sizes match store_zone for nsub 1: counts has 2 slots and ids 2*limit.
  std::vector<int64_t> ids(2 * L, 0), counts(2, 0);
  std::vector<double> composition(L, 0.0), mol_weights(L, 0.0), gravities(L, 0.0),
      liq_volumes(L, 0.0);
  char title[kTitle], general_text[kGeneral], thermo_text[kText80], unit_text[kUnitText];
  std::fill(std::begin(title), std::end(title), ' ');
  std::fill(std::begin(general_text), std::end(general_text), ' ');
  std::fill(std::begin(thermo_text), std::end(thermo_text), ' ');
  std::fill(std::begin(unit_text), std::end(unit_text), ' ');
  // thermo is left for the reader to fill; options starts zeroed.
  int64_t thermo[kThermoWords], options[kOptionWords] = {};
  int64_t ncomp = 0, phase = 0, free_water = 0, thermo_check = 0, extended = 1, comp_unit = 4;
  int64_t mass_unit = 0, volume_unit = 0, pass_through = 0, normalise = 0, basis = 0;
  double mass_factor = 0.0, volume_factor = 0.0, comp_factor = 0.0;
  // These start at kNotGiven, so any value the reader does not set is later treated as not given
  // and marks the stream as missing.
  double flow = kNotGiven, temp = kNotGiven, pres = kNotGiven;
  nuv_stream_read_cfg(route.dir, route.model, title, two, names.data(), ncomp, ids.data(), limit,
                      kThermoWords, thermo, phase, free_water, thermo_check, extended, comp_unit,
                      unit_text, mass_unit, volume_unit, mass_factor, volume_factor, comp_factor,
                      thermo_text, general_text, options, kOptionWords, pass_through, normalise,
                      mol_weights.data(), gravities.data(), liq_volumes.data(), basis, flow,
                      temp, pres, composition.data(), std_unit, err_unit, errors, cfg::kDirWidth,
                      cfg::kModelWidth, kTitle, 1, kUnitText, kText80, kGeneral);
  // On a read failure block stays 0 and nothing is created.
  if (errors != 0) {
    cfg::report_read_failure("nuv_stream_create_cfg");
    KESTBLK_SETDEFAULTUNITS_F(two, errors);
    return;
  }
  // The single substream gets the components read; the second slot, the solid part, has none.
  counts[0] = ncomp;
  counts[1] = 0;
  // From here on as host code would create it: one substream, no chemistry.
  const int64_t words = kRecordWords, nsub = 1, none = 0;
  int64_t strm_class = 0, create_errors = 0;
  // comp_unit is passed by address as a one-element comp_units array, which is enough for nsub 1.
  NUV_STREAM_BASE_CREATE(words, route.dir, route.model, title, nsub, none, names.data(), counts.data(),
                         ids.data(), limit, thermo, phase, free_water, none, thermo_check,
                         extended, none, &comp_unit, unit_text, mass_unit, volume_unit,
                         mass_factor, volume_factor, comp_factor, thermo_text, general_text,
                         options, pass_through, normalise, strm_class, mol_weights.data(),
                         gravities.data(), liq_volumes.data(), basis, flow, temp, pres,
                         composition.data(), create_errors, block, cfg::kDirWidth,
                         cfg::kModelWidth, kTitle, cfg::kNameWidth, kUnitText, kText80, kGeneral);
  create::end_file_route(block, route.dir, cfg::kDirWidth);
}

extern "C" void nuv_stream_destroy(int64_t& block) {
  // A zero block has nothing to release.
  if (block == 0) return;
  release(block);
}
