// Splitter creation (from a configuration file and by host code) and
// destruction.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "host/nuvmalloc.h"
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
#include "models/streams/split.h"
#include "models/streams/split_export.h"

KEST_EXPORT void NUV_SPLIT_REG_MTHDS_F(const int64_t& block);

namespace kest::split {
namespace {

using rec::word;
using out::unit_of;

// The highest port code of a class: ratios below 100, material outlets above
// -200, heat and work outlets above -300.
constexpr int64_t kRatioCeiling = 99;

// The arrays of the model zone, in the order the destroy frees them.
void release_arrays(int64_t block) {
  using create::Store;
  // The subset array is also handed separately to create::run in NUV_SPLIT_BASE_CREATE, alongside
  // this zone list.
  create::release_zone(block, {{kSubset, Store::Int},       {kGeneralText, Store::Char},
                               {kVolumeFactor, Store::Real}, {kMassFactor, Store::Real},
                               {kCounts, Store::Int},       {kIds, Store::Int},
                               {kThermo, Store::Int},       {kText80, Store::Char},
                               {kVector, Store::Int},       {kMixCounts, Store::Int},
                               {kMixIds, Store::Int},       {kSpecCodes, Store::Int},
                               {kRanks, Store::Int},        {kOrder, Store::Int},
                               {kKeyNumbers, Store::Int},   {kKeyGroups, Store::Int},
                               {kMemberCounts, Store::Int}, {kStarts, Store::Int},
                               {kMemberData, Store::Int},   {kMembers, Store::Int}});
}

// The chemistry record a block's option record names (word 25), owned by
// the block only when word 24 asks for chemistry.
void free_chemistry(const int64_t* options) {
  // options[23] and options[24] are option words 24 and 25; a null option record, a block without
  // chemistry or a zero record all leave nothing to free.
  if (options == nullptr || options[23] == 0 || options[24] == 0) return;
  int64_t rec = options[24];
  NUV_FREE_CHEMISTRY(rec);
}

// Collects NUV_SPLIT_BASE_CREATE's arguments so that the store and build steps, which create::run
// calls later, can reach them; every pointer is borrowed from the caller and is valid only during
// that call.
struct Setup {
  int64_t nsub, subset, outlets;
  const int64_t* counts;
  const int64_t* ids;
  int64_t limit;
  const int64_t* thermo;
  int64_t mass_unit, volume_unit;
  double mass_factor, volume_factor;
  const char* text80;
  const char* general_text;
  const int64_t* options;
  const int64_t* vector;
  const char* inlet_names;
  const char* outlet_names;
  const int64_t* mix_counts;
  const int64_t* mix_ids;
  int64_t mix_inlets;
  const int64_t* codes;
  const int64_t* ranks;
  const int64_t* order;
  const int64_t* key_numbers;
  const int64_t* key_groups;
  const int64_t* member_counts;
  const int64_t* starts;
  const int64_t* member_data;
  const int64_t* members;
  int64_t group_count, member_count;
  char* comp_names;
  const char* block_name;
  const char* directory;
  const char* title;
  int64_t block_name_len, dir_len, title_len;
  int64_t std_unit, err_unit;
};

bool store_zone(int64_t block, const Setup& z) {
  // The material class (vector[1] == 0) is the only one that keeps the component id tables, here
  // and for the mixer.
  const bool material = z.vector[1] == 0;
  const int64_t nsub1 = z.nsub + 1;
  // With vector[4] set, there is one slot per substream per outlet (nsub 2 and 3 outlets give 6);
  // otherwise there is one slot per outlet.
  const int64_t slots = z.vector[4] != 0 ? z.nsub * z.outlets : z.outlets;
  // The member counts take the opposite choice: per substream and group when vector[4] is 0,
  // otherwise per group.
  const int64_t member_slots = z.vector[4] == 0 ? z.nsub * z.group_count : z.group_count;
  bool ok = true;
  // Stores each copy's offset even when it is 0 and keeps going, so that a single failed copy
  // makes the result false while the other arrays stay recorded for release.
  const auto keep = [&](int k, int64_t off) {
    word(block, k) = off;
    ok = ok && off != 0;
  };
  word(block, kNsub) = z.nsub;
  word(block, kOutlets) = z.outlets;
  // There is one count per substream plus one, nsub + 1 in all.
  keep(kCounts, KEST_COPY_IVECTOR(z.counts, nsub1));
  if (material) keep(kIds, KEST_COPY_IVECTOR(z.ids, nsub1 * z.limit));
  keep(kThermo, KEST_COPY_IVECTOR(z.thermo, kThermoWords));
  keep(kMassFactor, KEST_COPY_DVECTOR(&z.mass_factor, 1));
  keep(kVolumeFactor, KEST_COPY_DVECTOR(&z.volume_factor, 1));
  word(block, kMassUnit) = z.mass_unit;
  word(block, kVolumeUnit) = z.volume_unit;
  keep(kText80, KEST_COPY_CVECTOR(z.text80, 80, 80));
  keep(kGeneralText, KEST_COPY_CVECTOR(z.general_text, 8, 8));
  keep(kVector, KEST_COPY_IVECTOR(z.vector, kVectorWords));
  // The mixer counts hold one column per mixer inlet plus the mixed stream, each of nsub + 1
  // words.
  keep(kMixCounts, KEST_COPY_IVECTOR(z.mix_counts, (z.mix_inlets + 1) * nsub1));
  if (material) keep(kMixIds, KEST_COPY_IVECTOR(z.mix_ids, nsub1 * z.limit * (z.mix_inlets + 1)));
  word(block, kMixInlets) = z.mix_inlets;
  word(block, kLimit) = z.limit;
  keep(kSpecCodes, KEST_COPY_IVECTOR(z.codes, slots));
  keep(kRanks, KEST_COPY_IVECTOR(z.ranks, z.outlets));
  keep(kOrder, KEST_COPY_IVECTOR(z.order, z.outlets));
  keep(kMemberCounts, KEST_COPY_IVECTOR(z.member_counts, member_slots));
  keep(kKeyNumbers, KEST_COPY_IVECTOR(z.key_numbers, slots));
  keep(kKeyGroups, KEST_COPY_IVECTOR(z.key_groups, slots));
  keep(kStarts, KEST_COPY_IVECTOR(z.starts, z.group_count));
  keep(kMemberData, KEST_COPY_IVECTOR(z.member_data, z.member_count));
  keep(kMembers, KEST_COPY_IVECTOR(z.members, z.member_count));
  word(block, kGroupCount) = z.group_count;
  word(block, kMemberCount) = z.member_count;
  return ok;
}

// Gives null for a word never set, for example the id tables of a non-material block, so the
// builder receives null rather than an offset of 0.
const int64_t* ints(int64_t block, int k) {
  return word(block, k) != 0 ? rec::iarray(block, k) : nullptr;
}

// The builder on the record's own copies, sized by its counts.
void build_structure(int64_t block, const Setup& z, int64_t& errors) {
  const build::Arrays a = build::arrays_of(block);
  const build::Limits l = build::limits_of(block);
  // 32 is the width of the three name texts that follow, and 1 is the width of each of the five
  // letter arrays.
  const int64_t t = 32, letter = 1;
  int64_t* thermo = rec::iarray(block, kThermo);
  nuv_split_build(z.directory, z.block_name, z.text80, z.comp_names, z.nsub, z.subset, z.outlets,
                  ints(block, kCounts), ints(block, kIds), ints(block, kMixCounts),
                  ints(block, kMixIds), z.limit, thermo, z.mass_unit, z.volume_unit,
                  rec::iarray(block, rec::kOptions), ints(block, kVector), z.inlet_names,
                  z.outlet_names, ints(block, kSpecCodes), ints(block, kKeyNumbers),
                  ints(block, kKeyGroups), ints(block, kMemberCounts), ints(block, kStarts),
                  ints(block, kMemberData), ints(block, kMembers), ints(block, kRanks),
                  ints(block, kOrder), l.vars, l.eqns, l.nz, a.init, a.lower, a.upper, a.aux,
                  a.scales, a.nz_vars, a.nz_eqns, a.var_names, a.eqn_names, a.class_letters,
                  a.spec_letters, a.port_codes, a.spec_quals, a.var_types, z.std_unit,
                  z.err_unit, errors, z.dir_len, z.block_name_len, cfg::kTitleWidth, t, t, t,
                  letter, letter, letter, letter, letter);
}

// Whether the outlet count and the port codes it implies stay within their
// classes.
bool ports_in_range(int64_t outlets, const int64_t* options, const int64_t* vector) {
  // Below one outlet nothing is valid; the other checks set the first port code p0 and the ceiling
  // of the class.
  if (outlets < 1) return false;
  const bool ratios = vector[3] == 1;
  int64_t p0 = 1;
  int64_t ceiling = 199;
  // Non-material class: outlets start at 200 and end at 299, and with option word 28 at 2 or more
  // they come after its inlets; for example, 3 gives p0 = 4, so 204 + outlets must be at most 299.
  if (vector[1] != 0) {
    p0 = options[27] >= 2 ? options[27] + 1 : 1;
    ceiling = 299;
  } else if (options[20] != 0) {
    // The mixer section's inlets, and the phase streams of its flash (at
    // most one per phase the phase code and the free-water component give),
    // take the port numbers before the splitter's inlet.
    p0 = std::max<int64_t>(options[27], 0) + 1;
    const int64_t phase = options[21], water = options[22];
    if (SARQ_ISFLASH(phase, water, options[23]) != 0)
      p0 += SARQ_ISVAPOR(phase) + SARQ_ISLIQUID(phase) + (water > 0 || phase == 3 ? 1 : 0);
  }
  // Material with no mixer: p0 = 1, so 101 + outlets must be at most 199, which allows at most 98
  // outlets; with ratios, 2 × outlets + 1 must be at most 99, which allows at most 49.
  const int64_t base = vector[1] != 0 ? 200 : 100;
  if (base + p0 + outlets > ceiling) return false;
  return !ratios || outlets + p0 + outlets <= kRatioCeiling;
}

// Whether the inlet-mixer section's inlets (option word 28) stay within the
// mixer-inlet tables the block keeps: the section reads one column per inlet
// and one for the mixed stream.
bool mixer_in_range(const int64_t* options, const int64_t* vector, int64_t mix_inlets) {
  // The configuration-file route passes 1 here, so a file asking for a mixer with more than one
  // inlet is refused.
  return vector[1] != 0 || options[20] == 0 || options[27] <= mix_inlets;
}

}  // namespace

// Releases the zone, what the block owns and the record.
void release(int64_t block) {
  // The chemistry record is named inside the option record, so it is freed before the record that
  // holds the options is destroyed.
  if (word(block, rec::kOptions) != 0) free_chemistry(rec::iarray(block, rec::kOptions));
  release_arrays(block);
  KESTBLK_BASE_DESTROY_F(block);
}

}  // namespace kest::split

using namespace kest;
using namespace kest::split;

KEST_EXPORT void NUV_SPLIT_BASE_CREATE(
    const int64_t& words, const int64_t& nsub, const int64_t& subset, const int64_t& outlets,
    const char*, const int64_t* counts, const int64_t* ids, const int64_t& limit,
    const int64_t* thermo, const int64_t& mass_unit, const int64_t& volume_unit,
    const double& mass_factor, const double& volume_factor, const char* block_name,
    const char* directory, const char* title, const char* text80, const char* general_text,
    const int64_t* options, const int64_t* vector, const char* inlet_names,
    const char* outlet_names, const int64_t* mix_counts, const int64_t* mix_ids,
    const int64_t& mix_inlets, const int64_t* codes, const int64_t* ranks, const int64_t* order,
    const int64_t* key_numbers, const int64_t* key_groups, const int64_t* member_counts,
    const int64_t* starts, const int64_t* member_data, const int64_t* members,
    const int64_t& group_count, const int64_t& member_count, int64_t& block, int64_t,
    int64_t block_name_len, int64_t dir_len, int64_t title_len, int64_t, int64_t, int64_t,
    int64_t) {
  // Cleared first, so every early return leaves the caller with no block.
  block = 0;
  const int64_t std_unit = unit_of("std"), err_unit = unit_of("err");
  // What the creation was handed to own goes with it on every failing path.
  int64_t handed_set = subset;
  const auto release_handed = [&] {
    create::release_int_array(handed_set);
    free_chemistry(options);
  };
  // All range checks run before anything is allocated, and each failure releases what was handed
  // over.
  if (!ports_in_range(outlets, options, vector) || nsub < 0 || limit < 0 || mix_inlets < 0 ||
      group_count < 0 || member_count < 0) {
    out::history("nuv_split_base_create", "outlet count or class out of range.");
    release_handed();
    return;
  }
  if (!mixer_in_range(options, vector, mix_inlets)) {
    out::history("nuv_split_base_create", "mixer inlet count out of range.");
    release_handed();
    return;
  }
  // SARQ_SPLITNMZ adds the splitter's counts of variables, equations and nonzeros, and for the
  // material class the inlet mixer's counts are added on top.
  int64_t nvar = 0, neqn = 0, nnz = 0;
  SARQ_SPLITNMZ(nsub, subset, outlets, counts, volume_unit, options, vector, codes, key_groups,
                member_counts, starts, member_data, ranks, nvar, neqn, nnz);
  if (vector[1] == 0) {
    const int64_t one = 1;
    SARQ_IMIX1NMZ(nsub, subset, one, mix_counts, mix_ids, limit, thermo, options, nvar, neqn,
                  nnz);
  }
  // A blank scratch area of at least one name width, handed to the builder as its component-name
  // text.
  std::vector<char> comp_names(
      static_cast<std::size_t>(std::max<int64_t>(limit, 1) * cfg::kNameWidth), ' ');
  const Setup z{.nsub = nsub,
                .subset = subset,
                .outlets = outlets,
                .counts = counts,
                .ids = ids,
                .limit = limit,
                .thermo = thermo,
                .mass_unit = mass_unit,
                .volume_unit = volume_unit,
                .mass_factor = mass_factor,
                .volume_factor = volume_factor,
                .text80 = text80,
                .general_text = general_text,
                .options = options,
                .vector = vector,
                .inlet_names = inlet_names,
                .outlet_names = outlet_names,
                .mix_counts = mix_counts,
                .mix_ids = mix_ids,
                .mix_inlets = mix_inlets,
                .codes = codes,
                .ranks = ranks,
                .order = order,
                .key_numbers = key_numbers,
                .key_groups = key_groups,
                .member_counts = member_counts,
                .starts = starts,
                .member_data = member_data,
                .members = members,
                .group_count = group_count,
                .member_count = member_count,
                .comp_names = comp_names.data(),
                .block_name = block_name,
                .directory = directory,
                .title = title,
                .block_name_len = block_name_len,
                .dir_len = dir_len,
                .title_len = title_len,
                .std_unit = std_unit,
                .err_unit = err_unit};
  // The record is never smaller than kRecordWords, whatever the caller asks for.
  const create::Record r{.words = std::max(words, kRecordWords),
                         .model = block_name,
                         .model_len = block_name_len,
                         .nvar = nvar,
                         .neqn = neqn,
                         .nnz = nnz,
                         .title = title,
                         .title_len = title_len,
                         .directory = directory,
                         .dir_len = dir_len,
                         .options = options};
  // The chemistry record is named by the caller's option record: released
  // from there when the record itself was refused, else by the release.
  bool record_made = false;
  const create::Steps steps{
      .routine = "nuv_split_base_create",
      .model_number = kModelNumber,
      .store_zone = [&](int64_t b) { return store_zone(b, z); },
      .register_methods = NUV_SPLIT_REG_MTHDS_F,
      .build = [&](int64_t b, int64_t& errors) { build_structure(b, z, errors); },
      .release =
          [&](int64_t b) {
            // Marks that the record took over the chemistry record, so the check after create::run
            // does not free it a second time.
            record_made = true;
            free_chemistry(options);
            release_arrays(b);
            KESTBLK_BASE_DESTROY_F(b);
          },
  };
  int64_t errors = 0;
  // The subset array is passed together with its release routine.
  block = create::run(r, {{kSubset, subset, create::release_int_array}}, steps, errors);
  // Frees the chemistry here only when no block came back and the release step never ran;
  // otherwise the release has already freed it.
  if (block == 0 && !record_made) free_chemistry(options);
}

// Reads the file on pass 2 into local tables, then creates the block through NUV_SPLIT_BASE_CREATE
// with one substream, no subset, no key groups and one mixer table.
extern "C" void nuv_split_create_cfg(char* dir, char* model, int64_t&, int64_t& block,
                                     int64_t dir_len, int64_t model_len) {
  block = 0;
  const int64_t std_unit = unit_of("std"), err_unit = unit_of("err");
  int64_t errors = 0;
  const int64_t one = 1, two = 2;
  // Errors from setting the units are dropped; each failing return below calls this routine again
  // with 2.
  KESTBLK_SETDEFAULTUNITS_F(one, errors);
  errors = 0;

  cfg::FileNames route(dir, dir_len, model, model_len);

  // The component limit is clamped to 0, while per_limit keeps each buffer at least one entry
  // wide.
  const int64_t limit = std::max<int64_t>(NUV_MAXCOMP(), 0);
  const auto per_limit = static_cast<std::size_t>(std::max<int64_t>(limit, 1));
  std::vector<char> names(per_limit * cfg::kNameWidth, ' ');
  // The sizes follow store_zone with nsub 1 and one mixer inlet: ids take (1 + 1) × limit and
  // mix_ids take 2 × limit × 2, that is 4 × limit; counts take 2 and mix_counts take 2 × 2.
  std::vector<int64_t> ids(2 * per_limit, 0), mix_ids(4 * per_limit, 0);
  int64_t counts[2] = {0, 0}, mix_counts[4] = {0, 0, 0, 0};
  char title[cfg::kTitleWidth], general_text[cfg::kGeneralTextWidth], text80[80];
  std::fill(std::begin(title), std::end(title), ' ');
  std::fill(std::begin(general_text), std::end(general_text), ' ');
  std::fill(std::begin(text80), std::end(text80), ' ');
  int64_t options[kOptionWords] = {}, thermo[kThermoWords] = {};
  // Element 3 is not the reader's: a file gives it 0.
  int64_t vector[kVectorWords] = {0, 0, 0, 0, 0};
  int64_t outlets = 0, ncomp = 0, mass_unit = 0, volume_unit = 0;
  double mass_factor = 0.0, volume_factor = 0.0;
  const int64_t pass = 2;
  nuv_split_read_cfg(route.dir, route.model, title, pass, outlets, names.data(), ncomp, ids.data(),
                     limit, mass_unit, volume_unit, mass_factor, volume_factor, vector,
                     general_text, options, kOptionWords, std_unit, err_unit, errors,
                     cfg::kDirWidth, cfg::kModelWidth, cfg::kTitleWidth, 1,
                     cfg::kGeneralTextWidth);
  if (errors != 0) {
    cfg::report_read_failure("nuv_split_create_cfg");
    KESTBLK_SETDEFAULTUNITS_F(two, errors);
    return;
  }
  // Before the per-outlet lists are sized from it.
  if (!ports_in_range(outlets, options, vector)) {
    out::history("nuv_split_base_create", "outlet count or class out of range.");
    free_chemistry(options);
    KESTBLK_SETDEFAULTUNITS_F(two, errors);
    return;
  }
  // A file can ask for a mixer section (OPTION 21) but gives one inlet table.
  if (!mixer_in_range(options, vector, 1)) {
    out::history("nuv_split_base_create", "mixer inlet count out of range.");
    free_chemistry(options);
    KESTBLK_SETDEFAULTUNITS_F(two, errors);
    return;
  }
  // ports_in_range has already ensured outlets is at least 1, so the per-outlet lists are never
  // empty.
  const auto per_outlet = static_cast<std::size_t>(outlets);
  // Every outlet gets spec code 1, and ranks and order are negative positions; 3 outlets give {-1,
  // -2, -3}.
  std::vector<int64_t> codes(per_outlet, 1), ranks(per_outlet), order(per_outlet),
      zeros(per_outlet, 0);
  for (int64_t k = 1; k <= outlets; ++k) {
    ranks[static_cast<std::size_t>(k - 1)] = -k;
    order[static_cast<std::size_t>(k - 1)] = -k;
  }
  // Only the first substream has components; counts[1] stays 0.
  counts[0] = ncomp;
  // The blank inlet and outlet name tables cover the larger of the outlet count and option word
  // 28; 3 outlets with option word 28 at 5 give 5 names.
  const int64_t texts = std::max<int64_t>({outlets, options[27], 1});
  const std::vector<char> blank(static_cast<std::size_t>(texts * cfg::kNameWidth), ' ');
  // empty is a single zero word for the group and member arrays; with both counts 0, store_zone
  // copies nothing from them.
  const int64_t words = kRecordWords, nsub = 1, none = 0, t = cfg::kNameWidth;
  int64_t empty = 0;
  NUV_SPLIT_BASE_CREATE(words, nsub, none, outlets, names.data(), counts, ids.data(), limit,
                        thermo, mass_unit, volume_unit, mass_factor, volume_factor, route.model,
                        route.dir, title, text80, general_text, options, vector, blank.data(),
                        blank.data(), mix_counts, mix_ids.data(), one, codes.data(),
                        ranks.data(), order.data(), zeros.data(), zeros.data(), &empty, &empty,
                        &empty, &empty, none, none, block, t, cfg::kModelWidth, cfg::kDirWidth,
                        cfg::kTitleWidth, 80, cfg::kGeneralTextWidth, t, t);
  // Called even when the block is 0.
  create::end_file_route(block, route.dir, cfg::kDirWidth);
}

// A zero block is ignored.
extern "C" void nuv_split_destroy(int64_t& block) {
  if (block == 0) return;
  split::release(block);
}
