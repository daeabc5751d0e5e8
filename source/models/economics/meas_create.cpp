// Measurement-block creation from a configuration file, initialisation entry
// and release.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "host/nuvmalloc.h"
#include "host/quodms.h"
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
#include "models/economics/meas.h"

// Handed to create::run below as the block's method-registration step.
KEST_EXPORT void NUV_MEAS_REG_MTHDS_F(const int64_t& block);

namespace kest::meas {
namespace {

using rec::word;
using out::unit_of;

// The model zone, then the record: destroy and failed creation alike.
void release(int64_t block) {
  using create::Store;
  // Each entry pairs a zone word with the kind of store its offset came from, so the zone can be
  // handed back store by store; the eleven words are the ones store_zone fills.
  create::release_zone(block, {{kErrorKinds, Store::Int},
                               {kFactorB, Store::Real},
                               {kFactorA, Store::Real},
                               {kTagnames, Store::Char},
                               {kDescriptions, Store::Char},
                               {kModelIndex, Store::Int},
                               {kPlantIndex, Store::Int},
                               {kModelUnits, Store::Char},
                               {kPlantUnits, Store::Char},
                               {kTitleCopy, Store::Char},
                               {kGeneralText, Store::Char}});
  // The base record goes last, after every zone word has been read.
  KESTBLK_BASE_DESTROY_F(block);
}

// The reader's tables in the host's stores, D elements each.
struct WorkTables {
  // Offsets into the host's integer store; ib0 is indexed with them further down. An offset of 0
  // marks a table that was never obtained.
  int64_t kinds = 0, plant_index = 0, model_index = 0;  // integers
  // Offsets into the host's real store b0.
  int64_t factor_a = 0, factor_b = 0;                    // reals
  // Offsets into the character store cb0, each holding D fields of kTextWidth characters side by
  // side.
  int64_t plant_units = 0, model_units = 0, descriptions = 0, tagnames = 0;  // 16 D characters

  // False when any allocation returned 0.
  bool allocate(int64_t d) {
    // With d = 4, each character table gets 4 * kTextWidth characters.
    const int64_t chars = d * kTextWidth;
    // All nine requests are made even after one fails, so release() can free exactly the ones that
    // succeeded.
    kinds = NUV_IMALLOC(d);
    plant_index = NUV_IMALLOC(d);
    model_index = NUV_IMALLOC(d);
    factor_a = NUV_DMALLOC(d);
    factor_b = NUV_DMALLOC(d);
    plant_units = NUV_CMALLOC(chars);
    model_units = NUV_CMALLOC(chars);
    descriptions = NUV_CMALLOC(chars);
    tagnames = NUV_CMALLOC(chars);
    return kinds != 0 && plant_index != 0 && model_index != 0 && factor_a != 0 &&
           factor_b != 0 && plant_units != 0 && model_units != 0 && descriptions != 0 &&
           tagnames != 0;
  }
  // Frees only non-zero offsets and then resets every offset to 0, so a second call frees nothing.
  void release() {
    for (int64_t* o : {&kinds, &plant_index, &model_index})
      if (*o != 0) NUV_IFREE(*o);
    for (int64_t* o : {&factor_a, &factor_b})
      if (*o != 0) NUV_DFREE(*o);
    for (int64_t* o : {&plant_units, &model_units, &descriptions, &tagnames})
      if (*o != 0) NUV_CFREE(*o);
    *this = WorkTables{};
  }
};

// What the reader gave.
struct Config {
  // Fixed-width and blank-padded: the creation routine fills the title with spaces before reading,
  // and nothing adds a terminator.
  char title[cfg::kTitleWidth];
  char general_text[cfg::kGeneralTextWidth];
  // Zeroed, then filled by the reader; the same words go into the record and to the build.
  int64_t options[kOptionWords] = {};
  // Both reads overwrite these; capacity is then recomputed from count.
  int64_t capacity = 1, total = 0, count = 1, sources = 1, multiplier = 1, plant_calc = 0;
  // Null until the work tables exist; afterwards each points into a host store at a WorkTables
  // offset.
  int64_t* kinds = nullptr;
  int64_t* plant_index = nullptr;
  int64_t* model_index = nullptr;
  double* factor_a = nullptr;
  double* factor_b = nullptr;
  char* plant_units = nullptr;
  char* model_units = nullptr;
  char* descriptions = nullptr;
  char* tagnames = nullptr;
};

// The record keeps M elements of each table (source 1 of the per-source
// ones); the reader made sure M fits the tables.
bool store_zone(int64_t block, const Config& c) {
  bool ok = true;
  // A zero offset still goes into its word, so release sees every zone word. A failed copy makes
  // the result false without stopping the copies that follow.
  const auto keep = [&](int k, int64_t off) {
    word(block, k) = off;
    ok = ok && off != 0;
  };
  // Only count elements are kept, even though the work tables were sized to capacity.
  const int64_t m = c.count, chars = c.count * kTextWidth;
  keep(kTitleCopy, KEST_COPY_CVECTOR(c.title, cfg::kTitleWidth, cfg::kTitleWidth));
  // The scalar words are plain values, not store offsets, so keep does not track them.
  word(block, kCapacity) = c.capacity;
  word(block, kCount) = c.count;
  word(block, kSources) = c.sources;
  word(block, kMultiplier) = c.multiplier;
  word(block, kPlantCalc) = c.plant_calc;
  keep(kPlantUnits, KEST_COPY_CVECTOR(c.plant_units, chars, kTextWidth));
  keep(kModelUnits, KEST_COPY_CVECTOR(c.model_units, chars, kTextWidth));
  keep(kPlantIndex, KEST_COPY_IVECTOR(c.plant_index, m));
  keep(kModelIndex, KEST_COPY_IVECTOR(c.model_index, m));
  keep(kDescriptions, KEST_COPY_CVECTOR(c.descriptions, chars, kTextWidth));
  keep(kTagnames, KEST_COPY_CVECTOR(c.tagnames, chars, kTextWidth));
  keep(kFactorA, KEST_COPY_DVECTOR(c.factor_a, m));
  keep(kFactorB, KEST_COPY_DVECTOR(c.factor_b, m));
  keep(kErrorKinds, KEST_COPY_IVECTOR(c.kinds, m));
  keep(kGeneralText,
       KEST_COPY_CVECTOR(c.general_text, cfg::kGeneralTextWidth, cfg::kGeneralTextWidth));
  return ok;
}

void build_structure(int64_t block, const Config& c, int64_t sized_vars, const char* dir,
                     const char* model, int64_t std_unit, int64_t err_unit, int64_t& errors) {
  // The record's variable count must equal the nvar that SARQ_MEASNMZ gave. On a mismatch, one
  // error is added and nothing is built.
  if (word(block, rec::kNumVars) != sized_vars) {
    std::fputs("Inconsistent data structure sizes\n", stdout);
    std::fflush(stdout);
    errors += 1;
    return;
  }
  const build::Arrays a = build::arrays_of(block);
  const build::Limits l = build::limits_of(block);
  // The trailing widths are the hidden character lengths for each text argument, in argument
  // order.
  nuv_meas_build(dir, model, c.title, c.count, c.sources, c.multiplier, c.plant_calc, c.kinds,
                 c.plant_units, c.model_units, c.descriptions, c.tagnames, c.options, l.vars,
                 l.eqns, l.nz, a.init, a.lower, a.upper, a.aux, a.nz_vars, a.nz_eqns, a.var_names,
                 a.eqn_names, a.class_letters, a.spec_letters, a.port_codes, a.spec_quals,
                 a.var_types, std_unit, err_unit, errors, cfg::kDirWidth, cfg::kModelWidth,
                 cfg::kTitleWidth, kTextWidth, kTextWidth, kTextWidth, kTextWidth, kNameWidth,
                 kNameWidth, 1, 1, 1);
}

}  // namespace
}  // namespace kest::meas

using namespace kest;
using namespace kest::meas;

extern "C" void nuv_meas_create_cfg(char* dir, char* model, int64_t&, int64_t& block, int64_t,
                                    int64_t) {
  // The directory and model name are read as 48 and 32 characters whatever
  // lengths come with them.
  block = 0;
  const int64_t std_unit = unit_of("std"), err_unit = unit_of("err");
  int64_t errors = 0;
  const int64_t one = 1;
  // Sets default units with its own error count.
  KESTBLK_SETDEFAULTUNITS_F(one, errors);
  // Whatever the default-unit call counted is dropped; only the reads and the allocation decide
  // the outcome below.
  errors = 0;

  Config c;
  std::memset(c.title, ' ', sizeof c.title);
  std::memset(c.general_text, ' ', sizeof c.general_text);
  // Both passes share c's scalars (count, total, sources, multiplier, plant_calc, options, title
  // and text); only the tables and capacity differ per pass.
  const auto read = [&](int64_t pass, int64_t capacity, char* pu, char* mu, int64_t* pi,
                        int64_t* mi, double* fa, double* fb, char* de, char* tg, int64_t* ki) {
    nuv_meas_read_cfg(dir, model, c.title, pass, capacity, c.total, c.count, c.sources, pu, mu,
                      pi, mi, fa, fb, de, tg, c.multiplier, c.plant_calc, ki, c.general_text,
                      c.options, kOptionWords, std_unit, err_unit, errors, cfg::kDirWidth,
                      cfg::kModelWidth, cfg::kTitleWidth, kTextWidth, kTextWidth, kTextWidth,
                      kTextWidth, cfg::kGeneralTextWidth);
  };
  {
    // Pass 1 finds the capacity; its tables are one-element scratch.
    char pu[kTextWidth], mu[kTextWidth], de[kTextWidth], tg[kTextWidth];
    int64_t pi = 0, mi = 0, ki = 0;
    double fa = 0.0, fb = 0.0;
    read(1, 1, pu, mu, &pi, &mi, &fa, &fb, de, tg, &ki);
  }
  // A count of 0 still gives capacity 1, so no table is requested with zero elements.
  c.capacity = std::max<int64_t>(c.count, 1);
  WorkTables w;
  // Without its tables the file cannot be read: a failed read.
  if (!w.allocate(c.capacity)) {
    errors += 1;
  } else {
    // Turns store offsets into pointers, so the reader and store_zone see ordinary arrays.
    c.kinds = &ib0[w.kinds];
    c.plant_index = &ib0[w.plant_index];
    c.model_index = &ib0[w.model_index];
    c.factor_a = &b0[w.factor_a];
    c.factor_b = &b0[w.factor_b];
    c.plant_units = &cb0[w.plant_units];
    c.model_units = &cb0[w.model_units];
    c.descriptions = &cb0[w.descriptions];
    c.tagnames = &cb0[w.tagnames];
    read(2, c.capacity, c.plant_units, c.model_units, c.plant_index, c.model_index, c.factor_a,
         c.factor_b, c.descriptions, c.tagnames, c.kinds);
  }
  // Errors from either pass or from allocation all end here. The route is closed with block 0.
  if (errors != 0) {
    cfg::report_read_failure("nuv_meas_create_cfg");
    w.release();
    create::end_file_route(0, dir, cfg::kDirWidth);
    return;
  }

  const int64_t build_std = unit_of("STD"), build_err = unit_of("ERR");
  int64_t nvar = 0, neq = 0, nnz = 0;
  // Sizes the structure from the read values; build_structure later checks the record's variable
  // count against this nvar.
  SARQ_MEASNMZ(c.count, c.sources, c.multiplier, c.plant_calc, c.kinds, nvar, neq, nnz);
  const create::Record r{.words = kRecordWords,
                         .model = model,
                         .model_len = cfg::kModelWidth,
                         .nvar = nvar,
                         .neqn = neq,
                         .nnz = nnz,
                         .title = c.title,
                         .title_len = cfg::kTitleWidth,
                         .directory = dir,
                         .dir_len = cfg::kDirWidth,
                         .options = c.options};
  // create::run drives these in turn. It calls release if creation fails after the record exists.
  const create::Steps steps{
      .routine = "nuv_meas_base_create",
      .model_number = kModelNumber,
      .store_zone = [&](int64_t b) { return store_zone(b, c); },
      .register_methods = NUV_MEAS_REG_MTHDS_F,
      .build =
          [&](int64_t b, int64_t& e) {
            build_structure(b, c, nvar, dir, model, build_std, build_err, e);
          },
      .release = release,
      .grouping_failure = nullptr,
  };
  // The build's own error count starts afresh.
  int64_t build_errors = 0;
  // run takes its own fresh error count, separate from the read's.
  block = create::run(r, {}, steps, build_errors);
  // The work tables are freed whatever block run returned.
  w.release();
  create::end_file_route(block, dir, cfg::kDirWidth);
}

extern "C" void nuv_meas_destroy(int64_t& block) {
  // Block 0 means nothing was made, so nothing is released.
  if (block == 0) return;
  release(block);
}
