// Relative-humidity creation from a configuration file, and destruction.
#include <algorithm>
#include <cstring>

#include "host/nuvmalloc.h"
#include "host/quodms.h"
#include "host/tavsolv.h"
#include "kesttext/fixed_text.h"
#include "kestlink/export.h"
#include "kestlink/kestblk.h"
#include "kestlink/record.h"
#include "models/analyzer/humid.h"
#include "models/common/builder.h"
#include "models/common/cfg_frame.h"
#include "models/common/common.h"
#include "models/common/create_sequence.h"
#include "models/common/output.h"
#include "models/common/units.h"

// Declared here so it can be handed to create::run as the method-registration step; it takes the
// block by reference.
KEST_EXPORT void NUV_HUMID_REG_MTHDS_F(const int64_t& block);

namespace kest::humid {
namespace {

using rec::word;

using out::unit_of;

// Hands the mode to the host's default-unit switch. Creation calls it with 1 before reading and
// with 2 on each early return. The error word it fills is not looked at.
void switch_units(int64_t mode) {
  int64_t e = 0;
  KESTBLK_SETDEFAULTUNITS_F(mode, e);
}

// Releases the model zone and then the record (failure clean-up and destroy
// alike).
void release(int64_t block) {
  using create::Store;
  // The five zone words listed hold store offsets, each with the kind it was copied as. Count,
  // limit and water are plain words and are not listed. The zone goes first because its offsets
  // are read from the record, which KESTBLK_BASE_DESTROY_F then removes.
  create::release_zone(block, {{kGeneralText, Store::Char},
                               {kMassFactor, Store::Real},
                               {kThermo, Store::Int},
                               {kIds, Store::Int},
                               {kNames, Store::Char}});
  KESTBLK_BASE_DESTROY_F(block);
}

// The two work lists of a creation: component names and ids, in the store
// for the creation only.
class WorkLists {
 public:
  // Names take kNameWidth characters per component and ids one word per component. Either
  // allocation may come back as 0, which ok() reports.
  explicit WorkLists(int64_t limit)
      : names_(NUV_CMALLOC(kNameWidth * limit)), ids_(NUV_IMALLOC(limit)) {}
  // The destructor releases too, so every return path frees the lists. Because release() zeroes
  // both offsets, a second call does nothing.
  ~WorkLists() { release(); }
  void release() {
    if (names_ != 0) NUV_CFREE(names_);
    if (ids_ != 0) NUV_IFREE(ids_);
    names_ = ids_ = 0;
  }
  WorkLists(const WorkLists&) = delete;
  WorkLists& operator=(const WorkLists&) = delete;

  bool ok() const { return names_ != 0 && ids_ != 0; }
  // The store arrays are 1-based, so the pointer is to element 1.
  char* names() const { return &rec::celem(names_, 1); }
  int64_t* ids() const { return &rec::ielem(ids_, 1); }

 private:
  // Store offsets, 0 when not held.
  int64_t names_, ids_;
};

// What the reader handed back.
struct Config {
  char title[cfg::kTitleWidth];
  char general_text[cfg::kGeneralTextWidth];
  int64_t options[kOptionWords] = {};
  int64_t thermo[kThermoWords] = {};
  int64_t count = 0, water = 0;
  double mass_factor = 0.0;
};

// Each list is copied into the store, and its offset is written into the record even when the copy
// returns 0. ok turns false on the first zero, but later copies are still made. The record then
// holds every offset that the release step can free.
bool store_zone(int64_t block, const Config& c, const WorkLists& lists, int64_t limit) {
  bool ok = true;
  const auto keep = [&](int k, int64_t off) {
    word(block, k) = off;
    ok = ok && off != 0;
  };
  // Plain words are written before the copies. The builder and the model routine read count, limit
  // and water from here.
  word(block, kCount) = c.count;
  word(block, kLimit) = limit;
  // Only the ids actually read (c.count) are copied. The names list is copied whole, at limit
  // entries.
  keep(kIds, KEST_COPY_IVECTOR(lists.ids(), c.count));
  keep(kNames, KEST_COPY_CVECTOR(lists.names(), kNameWidth * limit, kNameWidth * limit));
  keep(kThermo, KEST_COPY_IVECTOR(c.thermo, kThermoWords));
  word(block, kWater) = c.water;
  keep(kMassFactor, KEST_COPY_DVECTOR(&c.mass_factor, 1));
  keep(kGeneralText, KEST_COPY_CVECTOR(c.general_text, cfg::kGeneralTextWidth,
                                       cfg::kGeneralTextWidth));
  return ok;
}

// The builder on the record's own arrays, sized by its counts.
void build_structure(int64_t block, const Config& c, const WorkLists& lists,
                     const char* directory, const char* model, int64_t std_unit,
                     int64_t err_unit, int64_t& errors) {
  // These are the record's own arrays and limits, sized by the nvar, neqn and nnz given to
  // create::run.
  const build::Arrays a = build::arrays_of(block);
  const build::Limits l = build::limits_of(block);
  char work_text[cfg::kLineWidth];
  std::fill(std::begin(work_text), std::end(work_text), ' ');
  // Passed as the text lengths of the two name arrays (65) and the three letter arrays (1).
  const int64_t letter = 1, name = 65;
  nuv_humid_build(directory, model, work_text, lists.names(), c.count, lists.ids(), c.water,
                  c.options, l.vars, l.eqns, l.nz, a.init, a.lower, a.upper, a.aux, a.nz_vars,
                  a.nz_eqns, a.var_names, a.eqn_names, a.class_letters, a.spec_letters,
                  a.port_codes, a.spec_quals, a.var_types, std_unit, err_unit, errors,
                  cfg::kDirWidth, cfg::kModelWidth, cfg::kLineWidth, kNameWidth, name, name,
                  letter, letter, letter);
}

}  // namespace
}  // namespace kest::humid

using namespace kest;
using namespace kest::humid;

// block is set to 0 first, so every early return reports no block. The third integer argument is
// not used.
extern "C" void nuv_humid_create_cfg(char* dir, char* model, int64_t&, int64_t& block,
                                     int64_t dir_len, int64_t model_len) {
  block = 0;
  int64_t std_unit = unit_of("std"), err_unit = unit_of("err");
  int64_t errors = 0;
  switch_units(1);

  cfg::FileNames route(dir, dir_len, model, model_len);

  // At least 1, so the lists are never asked for zero entries when NUV_MAXCOMP reports none.
  const int64_t limit = std::max<int64_t>(NUV_MAXCOMP(), 1);
  WorkLists lists(limit);
  // On a failed allocation the units go back to mode 2 and no record is made.
  if (!lists.ok()) {
    lists.release();
    out::history("nuv_humid_create_cfg", "Unable to allocate the data structure");
    switch_units(2);
    return;
  }
  Config c;
  nuv_humid_read_cfg(route.dir, route.model, c.title, 2, lists.names(), c.count, lists.ids(), limit,
                     kThermoWords, c.thermo, c.water, c.mass_factor, c.general_text, c.options,
                     kOptionWords, std_unit, err_unit, errors, cfg::kDirWidth, cfg::kModelWidth,
                     cfg::kTitleWidth, kNameWidth, cfg::kGeneralTextWidth);
  // Any read error ends creation before a record exists; only the work lists need freeing.
  if (errors != 0) {
    cfg::report_read_failure("nuv_humid_create_cfg");
    switch_units(2);
    lists.release();
    return;
  }

  std_unit = unit_of("std");
  err_unit = unit_of("err");
  // Variables and non-zeros depend only on the component count read. The equation count is fixed.
  const create::Record r{.words = kRecordWords,
                         .model = route.model,
                         .model_len = cfg::kModelWidth,
                         .nvar = variables(c.count),
                         .neqn = kEquations,
                         .nnz = nonzeros(c.count),
                         .title = c.title,
                         .title_len = cfg::kTitleWidth,
                         .directory = route.dir,
                         .dir_len = cfg::kDirWidth,
                         .options = c.options};
  // The lambdas capture c, lists, route and the unit codes by reference. They are valid only for
  // the call to create::run below.
  const create::Steps steps{
      .routine = "nuv_humid_base_create",
      .model_number = kModelNumber,
      .store_zone = [&](int64_t b) { return store_zone(b, c, lists, limit); },
      .register_methods = NUV_HUMID_REG_MTHDS_F,
      .build =
          [&](int64_t b, int64_t& e) {
            build_structure(b, c, lists, route.dir, route.model, std_unit, err_unit, e);
          },
      .release = release,
      .grouping_failure = nullptr,
  };
  int64_t build_errors = 0;
  block = create::run(r, {}, steps, build_errors);
  // The zone holds copies of both lists, made in store_zone, so the work lists can go whatever run
  // returned.
  lists.release();
  create::end_file_route(block, route.dir, cfg::kDirWidth);
}

// A zero block is ignored, so destroying an uncreated block is harmless.
extern "C" void nuv_humid_destroy(int64_t& block) {
  if (block == 0) return;
  release(block);
}
