// Equilibrium-reactor creation by host code and release.
#include <algorithm>
#include <vector>

#include "host/wikest.h"
#include "kesttext/fixed_text.h"
#include "kestlink/kestblk.h"
#include "kestlink/record.h"
#include "models/common/builder.h"
#include "models/common/common.h"
#include "models/common/create_sequence.h"
#include "models/common/output.h"
#include "models/reactor/reactor_sections.h"
#include "models/reactor/requil.h"
#include "models/reactor/requil_export.h"

// Declared here so the creation steps below can hand it to create::run as the block's method
// registration.
KEST_EXPORT void NUV_REQUIL_REG_MTHDS_F(const int64_t& block);

namespace kest::requil {
namespace {

using rec::word;
using create::Store;

// Clamps a count to at least zero so that the sizes built from it in store_zone, such as (S + 1) *
// M, never go negative: pos0(-3) is 0 and pos0(4) is 4.
int64_t pos0(int64_t v) { return std::max<int64_t>(v, 0); }

// The chemistry records first, then the zone's copies in the family's order,
// then the record.
void release(int64_t block) {
  // Each zone word listed below holds an offset written by store_zone, and its store kind matches
  // the routine that made that copy (IVECTOR is Int, DVECTOR is Real, CVECTOR is Char), so a copy
  // added there needs a matching entry here.
  reactor::release_chemistry(block, kChemRec);
  create::release_zone(block, {{kCounts, Store::Int},
                               {kLists, Store::Int},
                               {kThermo, Store::Int},
                               {kReal1, Store::Real},
                               {kReal2, Store::Real},
                               {kReal3, Store::Real},
                               {kShortText, Store::Char},
                               {kLongText, Store::Char},
                               {kNumbers, Store::Int},
                               {kFlags, Store::Int},
                               {kCoefs, Store::Real},
                               {kInletLists, Store::Int},
                               {kInletCounts, Store::Int}});
  // The record goes last because the zone words that release_zone reads are stored in it.
  KESTBLK_BASE_DESTROY_F(block);
}

// Everything the creation hands to the zone and the builder.
struct Setup {
  // Counts taken after pos0, so none is negative.
  int64_t nss, strm_class, max_comp, inlets;
  const int64_t *counts, *lists, *inlet_counts, *inlet_lists;
  // The only array field that is not const, passed on to the builder as it came.
  int64_t* thermo;
  int64_t phase, phase_option, chem_flag, chem_rec, switch1, switch2, int_option,
      volume_option;
  double real1, real2, real3;
  // These point at the fixed fields that NUV_REQUIL_BASE_CREATE fills locally, so they are valid
  // only while that call runs.
  const char *long_text, *short_text;
  int64_t nrc;
  const int64_t *numbers, *flags;
  const double* coefs;
  const char *inlet_names, *outlet_names, *heat_in_names, *heat_out_name;
  const char* model;
  int64_t model_len;
  // Points into the creation's own work vector, not the caller's area.
  char* comp_names;
  int64_t std_unit, err_unit;
};

// Fills the model zone in the family's order; false when a copy failed.
bool store_zone(int64_t block, const Setup& z) {
  // Every copy is attempted and its offset stored even after an earlier one fails; ok only records
  // whether any copy returned offset 0.
  bool ok = true;
  const auto keep = [&](int k, int64_t off) {
    word(block, k) = off;
    ok = ok && off != 0;
  };
  // For example, S = 2, M = 5 and I = 3 give 3 counts, 15 list words, 12 inlet counts and 60 inlet
  // list words, and S * M * R coefficients.
  const int64_t S = z.nss, M = z.max_comp, I = z.inlets, R = z.nrc;
  word(block, kNss) = S;
  word(block, kClass) = z.strm_class;
  keep(kCounts, KEST_COPY_IVECTOR(z.counts, S + 1));
  keep(kLists, KEST_COPY_IVECTOR(z.lists, (S + 1) * M));
  word(block, kCapacity) = M;
  keep(kInletCounts, KEST_COPY_IVECTOR(z.inlet_counts, (S + 1) * (I + 1)));
  keep(kInletLists, KEST_COPY_IVECTOR(z.inlet_lists, (S + 1) * M * (I + 1)));
  word(block, kInlets) = I;
  keep(kThermo, KEST_COPY_IVECTOR(z.thermo, kThermoWords));
  word(block, kPhase) = z.phase;
  word(block, kPhaseOption) = z.phase_option;
  word(block, kChemFlag) = z.chem_flag;
  // Only the low bit counts: 3 becomes 1 and 2 becomes 0; the model routine later maps a nonzero
  // word to -1.
  word(block, kSwitch1) = (z.switch1 & 1) != 0 ? 1 : 0;
  word(block, kSwitch2) = (z.switch2 & 1) != 0 ? 1 : 0;
  word(block, kIntOption) = z.int_option;
  word(block, kVolumeOption) = z.volume_option;
  keep(kReal1, KEST_COPY_DVECTOR(&z.real1, 1));
  keep(kReal2, KEST_COPY_DVECTOR(&z.real2, 1));
  keep(kReal3, KEST_COPY_DVECTOR(&z.real3, 1));
  keep(kShortText, KEST_COPY_CVECTOR(z.short_text, 8, 8));
  keep(kLongText, KEST_COPY_CVECTOR(z.long_text, 80, 80));
  word(block, kNrc) = R;
  keep(kNumbers, KEST_COPY_IVECTOR(z.numbers, R));
  keep(kFlags, KEST_COPY_IVECTOR(z.flags, R));
  // Unlike the lists, the coefficients carry no extra substream row, so their size is S * M * R
  // rather than (S + 1) * M * R.
  keep(kCoefs, KEST_COPY_DVECTOR(z.coefs, S * M * R));
  return ok;
}

// Reads the builder's arrays and limits from the block, so it can only run after the record has
// been made with nvar, neqn and nnz. It passes them to nuv_requil_build with the configuration,
// and any errors add to `errors`. The ten trailing lengths are 32 for five texts and 1 for five.
void build_structure(int64_t block, const Setup& z, int64_t& errors) {
  const build::Arrays a = build::arrays_of(block);
  const build::Limits l = build::limits_of(block);
  const int64_t t = 32, c = 1;
  nuv_requil_build(z.model, z.nss, z.strm_class, z.comp_names, z.counts, z.lists, z.max_comp,
                   z.inlet_counts, z.inlet_lists, z.thermo, z.phase, z.phase_option, z.chem_flag,
                   z.chem_rec, z.int_option, z.volume_option, rec::iarray(block, rec::kOptions),
                   z.inlet_names, z.outlet_names, z.heat_in_names, z.heat_out_name, z.nrc,
                   z.numbers, z.flags, z.coefs, l.vars, l.eqns, l.nz, a.init, a.lower, a.upper,
                   a.aux, a.scales, a.nz_vars, a.nz_eqns, a.var_names, a.eqn_names,
                   a.class_letters, a.spec_letters, a.port_codes, a.spec_quals, a.var_types,
                   z.std_unit, z.err_unit, errors, z.model_len, t, t, t, t, t, c, c, c, c, c);
}

}  // namespace
}  // namespace kest::requil

using namespace kest;
using namespace kest::requil;

KEST_EXPORT void NUV_REQUIL_BASE_CREATE(
    const int64_t& words, const int64_t& nss, const int64_t& strm_class, const char*,
    const int64_t* counts, const int64_t* lists, const int64_t& max_comp,
    const int64_t* inlet_counts, const int64_t* inlet_lists, const int64_t& inlets,
    int64_t* thermo, const int64_t& phase, const int64_t& phase_option,
    const int64_t& chem_flag, const int64_t& chem_rec, const int64_t& switch1,
    const int64_t& switch2, const int64_t& int_option, const int64_t& volume_option,
    const double& real1, const double& real2, const double& real3, const char* long_text,
    const char* short_text, const int64_t* options, const int64_t& nrc, const int64_t* numbers,
    const int64_t* flags, const double* coefs, const char* inlet_names,
    const char* outlet_names, const char* heat_in_names, const char* heat_out_name,
    const char* model, const char* directory, const char* title, const int64_t&,
    int64_t& block, int64_t, int64_t, int64_t, int64_t, int64_t, int64_t, int64_t,
    int64_t model_len, int64_t dir_len, int64_t title_len) {
  // The result reads 0 until create::run returns an index.
  block = 0;
  const int64_t std_unit = out::unit_of("std"), err_unit = out::unit_of("err");
  int64_t nvar = 0, neqn = 0, nnz = 0;
  // The counters start at zero, and SARQ_IMIX1NMZ receives them after SARQ_REQUILNMZ has set them.
  SARQ_REQUILNMZ(options, thermo, phase, phase_option, chem_flag, chem_rec, nss, strm_class,
                 counts, lists, max_comp, volume_option, nrc, flags, coefs, nvar, neqn, nnz);
  // A named constant because the routine takes every argument by reference.
  const int64_t one = 1;
  SARQ_IMIX1NMZ(nss, strm_class, one, inlet_counts, inlet_lists, max_comp, thermo, options,
                nvar, neqn, nnz);
  // The builder writes abbreviations into its name buffer: a work list of its
  // own of M names, so the caller's area (whose length is not relied on) is
  // neither read nor written.
  std::vector<char> comp_names(static_cast<std::size_t>(std::max<int64_t>(max_comp, 1) * 32),
                               ' ');
  // The two texts are kept at their widths, ending at a NUL within them.
  char short_field[8], long_field[80];
  text::put(short_field, 8, text::view(short_text, 8));
  text::put(long_field, 80, text::view(long_text, 80));
  // Every pointer here refers either to the caller's arguments or to locals of this call. The step
  // lambdas capture z by reference, so z has to outlive create::run, which it does.
  const Setup z{.nss = pos0(nss),
                .strm_class = strm_class,
                .max_comp = pos0(max_comp),
                .inlets = pos0(inlets),
                .counts = counts,
                .lists = lists,
                .inlet_counts = inlet_counts,
                .inlet_lists = inlet_lists,
                .thermo = thermo,
                .phase = phase,
                .phase_option = phase_option,
                .chem_flag = chem_flag,
                .chem_rec = chem_rec,
                .switch1 = switch1,
                .switch2 = switch2,
                .int_option = int_option,
                .volume_option = volume_option,
                .real1 = real1,
                .real2 = real2,
                .real3 = real3,
                .long_text = long_field,
                .short_text = short_field,
                .nrc = pos0(nrc),
                .numbers = numbers,
                .flags = flags,
                .coefs = coefs,
                .inlet_names = inlet_names,
                .outlet_names = outlet_names,
                .heat_in_names = heat_in_names,
                .heat_out_name = heat_out_name,
                .model = model,
                .model_len = model_len,
                .comp_names = comp_names.data(),
                .std_unit = std_unit,
                .err_unit = err_unit};
  // The record is never smaller than kRecordWords: a request of 10 words is raised to
  // kRecordWords.
  const create::Record r{.words = std::max(words, kRecordWords),
                         .model = model,
                         .model_len = model_len,
                         .nvar = nvar,
                         .neqn = neqn,
                         .nnz = nnz,
                         .title = title,
                         .title_len = title_len,
                         .directory = directory,
                         .dir_len = dir_len,
                         .options = options};
  // The block owns both handed chemistry records from entry: argument 15's
  // and option word 25's, released on every failing path.
  reactor::OptionChemistry option_chemistry(options, chem_rec);
  // create::run drives these steps: it stores the zone, registers the methods, then builds the
  // structure, and it calls `release` when it has to free the block.
  const create::Steps steps{
      .routine = "nuv_requil_base_create",
      .model_number = kModelNumber,
      .store_zone = [&](int64_t b) { return store_zone(b, z); },
      .register_methods = NUV_REQUIL_REG_MTHDS_F,
      .build = [&](int64_t b, int64_t& errors) { build_structure(b, z, errors); },
      .release =
          [&](int64_t b) {
            // This runs while the record, which holds the option words, still exists, because
            // release(b) destroys that record at its end.
            option_chemistry.on_release(b);
            release(b);
          },
  };
  int64_t errors = 0;
  // The kChemRec entry pairs argument 15's record with NUV_FREE_CHEMISTRY for create::run, and
  // `errors` collects the builder's count.
  block = create::run(r, {{kChemRec, chem_rec, NUV_FREE_CHEMISTRY}}, steps, errors);
  // This sees the final index, which is 0 when creation failed.
  option_chemistry.after(block);
}

// Block 0 means there is no block. Otherwise the block is released, and the caller's index is left
// unchanged.
extern "C" void nuv_requil_destroy(int64_t& block) {
  if (block == 0) return;
  release(block);
}
