// Multiple-source creation (from a configuration file and by host code) and
// destruction. Both routes size the block themselves and go through the
// shared creation sequence.
#include <algorithm>
#include <string>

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
#include "models/streams/msrc.h"

KEST_EXPORT void NUV_MSRC_REG_MTHDS_F(const int64_t& block);

namespace kest::msrc {
namespace {

using rec::word;

// Record word numbers that hold the model's own data. store_zone writes them, and release frees
// the copies they point to.
enum Zone : int {
  kNsub = 63, kSubset = 64, kCounts = 65, kIds = 66, kMaxComp = 67, kSources = 68,
  kInputs = 69, kKind = 70, kInputDescs = 71, kOutputDescs = 72, kGeneralText = 73,
  kInputCap = 74, kSourceCap = 75,
};

constexpr const char* kBaseCreate = "nuv_msrc_base_create";
constexpr const char* kCreateCfg = "nuv_msrc_create_cfg";
constexpr const char* kNoMemory = "Unable to allocate the data structure";
constexpr const char* kTooManySources = "more than 97 data sources.";

// a x b (x c), false on overflow or a negative factor.
bool product(int64_t& out, std::initializer_list<int64_t> factors) {
  out = 1;
  for (int64_t f : factors)
    if (f < 0 || __builtin_mul_overflow(out, f, &out)) return false;
  return true;
}

// The destroy order: the substream set, the two integer copies, then the
// three texts; then the record.
void release(int64_t block) {
  using create::Store;
  create::release_zone(block, {{kSubset, Store::Int},
                               {kCounts, Store::Int},
                               {kIds, Store::Int},
                               {kGeneralText, Store::Char},
                               {kOutputDescs, Store::Char},
                               {kInputDescs, Store::Char}});
  KESTBLK_BASE_DESTROY_F(block);
}

// Everything one creation hands to the record and the builder.
struct Setup {
  int64_t words;
  const char* directory;
  const char* model;
  const char* title;
  int64_t dir_len, model_len, title_len;
  int64_t input_cap, source_cap, nsub, subset;
  const int64_t* counts;
  const int64_t* ids;
  int64_t max_comp, ns, ni, kind;
  const char* input_descs;
  const char* output_descs;
  const char* source_names;
  const char* outlet_name;
  const char* general_text;
  const int64_t* options;
};

// keep records each offset and turns `ok` false on a 0 copy. Later copies are still made and
// recorded, so release can free those that succeeded.
bool store_zone(int64_t block, const Setup& z) {
  bool ok = true;
  const auto keep = [&](int k, int64_t off) {
    word(block, k) = off;
    ok = ok && off != 0;
  };
  word(block, kNsub) = z.nsub;
  int64_t slots = 0, id_count = 0, in_chars = 0, out_chars = 0;
  // A negative nsub counts as 0, giving nsub+1 count slots. The ids take slots*max_comp words:
  // nsub 2 and max_comp 5 give 15.
  const bool fits = !__builtin_add_overflow(std::max<int64_t>(z.nsub, 0), 1, &slots) &&
                    product(id_count, {slots, std::max<int64_t>(z.max_comp, 0)}) &&
                    product(in_chars, {kDescWidth, z.input_cap, z.source_cap}) &&
                    product(out_chars, {kDescWidth, z.input_cap});
  if (!fits) return false;  // an allocation that size is refused
  keep(kCounts, KEST_COPY_IVECTOR(z.counts, slots));
  keep(kIds, KEST_COPY_IVECTOR(z.ids, id_count));
  word(block, kMaxComp) = z.max_comp;
  word(block, kSources) = z.ns;
  word(block, kInputs) = z.ni;
  word(block, kKind) = z.kind;
  keep(kInputDescs, KEST_COPY_CVECTOR(z.input_descs, in_chars, kDescWidth));
  keep(kOutputDescs, KEST_COPY_CVECTOR(z.output_descs, out_chars, kDescWidth));
  const int64_t eight = 8;
  // The general text is copied as 8 characters.
  keep(kGeneralText, KEST_COPY_CVECTOR(z.general_text, eight, eight));
  word(block, kInputCap) = z.input_cap;
  word(block, kSourceCap) = z.source_cap;
  return ok;
}

void build_structure(int64_t block, const Setup& z, int64_t std_unit, int64_t err_unit,
                     int64_t& errors) {
  // The arrays and limits come from the block, which the record sized from sizes_of.
  const build::Arrays a = build::arrays_of(block);
  const build::Limits l = build::limits_of(block);
  const int64_t one = 1;
  // The trailing lengths are the description and name widths. The source capacity goes to a slot
  // that nuv_msrc_build does not read.
  nuv_msrc_build(z.directory, z.model, z.title, z.kind, z.nsub, z.subset, z.counts, z.ids,
                 z.max_comp, z.ni, z.ns, z.input_cap, z.source_cap, z.input_descs,
                 z.output_descs, z.source_names, z.outlet_name, z.options, l.vars, l.eqns, l.nz,
                 a.init, a.lower, a.upper, a.aux, a.scales, a.nz_vars, a.nz_eqns, a.var_names,
                 a.eqn_names, a.class_letters, a.spec_letters, a.port_codes, a.spec_quals,
                 a.var_types, std_unit, err_unit, errors, z.dir_len, z.model_len, z.title_len,
                 kDescWidth, kDescWidth, kGivenNameWidth, kGivenNameWidth, one, one, one, one,
                 one);
}

// The common part of both routes: refusals before the record, then the
// shared sequence. `routine` names the refusal lines.
int64_t make(const Setup& z, const char* routine) {
  // A refusal happens before any record exists, so only the caller's substream set is released. It
  // is copied because release_int_array takes it by reference.
  const auto refuse = [&](const char* why) {
    out::history(routine, why);
    int64_t subset = z.subset;
    create::release_int_array(subset);
    return int64_t{0};
  };
  if (z.ns > kMaxSources) return refuse(kTooManySources);
  Sizes s;
  if (!sizes_of(z.ns, z.ni, s)) return refuse(kNoMemory);
  const int64_t std_unit = out::unit_of("std"), err_unit = out::unit_of("err");
  // The record is never smaller than kRecordWords.
  const create::Record r{.words = std::max(z.words, kRecordWords),
                         .model = z.model,
                         .model_len = z.model_len,
                         .nvar = s.nvar,
                         .neqn = s.neq,
                         .nnz = s.nnz,
                         .title = z.title,
                         .title_len = z.title_len,
                         .directory = z.directory,
                         .dir_len = z.dir_len,
                         .options = z.options};
  const create::Steps steps{
      .routine = kBaseCreate,
      .model_number = kModelNumber,
      .store_zone = [&](int64_t b) { return store_zone(b, z); },
      .register_methods = NUV_MSRC_REG_MTHDS_F,
      .build = [&](int64_t b, int64_t& errors) { build_structure(b, z, std_unit, err_unit, errors); },
      .release = release,
      .grouping_failure = nullptr,
      .ports_failure = "error while creating ports.",
  };
  int64_t errors = 0;
  // The substream set is stored in word kSubset and released with release_int_array. The build
  // lambda captures std_unit and err_unit by reference, which holds because run finishes inside
  // this call. The result is the block, or 0.
  return create::run(r, {{kSubset, z.subset, create::release_int_array}}, steps, errors);
}

// The work lists of the file route, in the host's store.
struct WorkLists {
  int64_t ids = 0, names = 0, input_descs = 0, output_descs = 0, source_names = 0;
  ~WorkLists() {
    for (int64_t off : {ids}) if (off != 0) NUV_IFREE(off);
    for (int64_t off : {names, input_descs, output_descs, source_names})
      if (off != 0) NUV_CFREE(off);
  }
};

// A character list of width x a x b characters (at least one, so that a
// first pass that found no capacity still reads on); 0 on overflow or
// refusal.
int64_t chars(int64_t width, int64_t a, int64_t b = 1) {
  int64_t n = 0;
  if (!product(n, {width, std::max<int64_t>(a, 0), std::max<int64_t>(b, 0)})) return 0;
  return NUV_CMALLOC(std::max<int64_t>(n, 1));
}

}  // namespace
}  // namespace kest::msrc

using namespace kest;
using namespace kest::msrc;

KEST_EXPORT void NUV_MSRC_BASE_CREATE(
    const int64_t& words, const char* directory, const char* model, const char* title,
    const int64_t& input_cap, const int64_t& source_cap, const int64_t& nsub,
    const int64_t& subset, const int64_t* counts, const int64_t* ids, const int64_t& max_comp,
    const int64_t& ns, const int64_t& ni, const int64_t& kind, const char* input_descs,
    const char* output_descs, const char* source_names, const char* outlet_name,
    const char* general_text, const int64_t* options, int64_t& block, int64_t directory_len,
    int64_t model_len, int64_t title_len, int64_t, int64_t, int64_t, int64_t, int64_t) {
  // A failure leaves block at 0.
  block = 0;
  const Setup z{.words = words,
                .directory = directory,
                .model = model,
                .title = title,
                .dir_len = directory_len,
                .model_len = model_len,
                .title_len = title_len,
                .input_cap = input_cap,
                .source_cap = source_cap,
                .nsub = nsub,
                .subset = subset,
                .counts = counts,
                .ids = ids,
                .max_comp = max_comp,
                .ns = ns,
                .ni = ni,
                .kind = kind,
                .input_descs = input_descs,
                .output_descs = output_descs,
                .source_names = source_names,
                .outlet_name = outlet_name,
                .general_text = general_text,
                .options = options};
  block = make(z, kBaseCreate);
}

// The host's third argument is not read.
extern "C" void nuv_msrc_create_cfg(char* dir, char* model, int64_t&, int64_t& block,
                                    int64_t dir_len, int64_t model_len) {
  block = 0;
  const int64_t std_unit = out::unit_of("std"), err_unit = out::unit_of("err");
  int64_t read_errors = 0;
  const int64_t one = 1, two = 2;
  // The default units are switched with 1 here; fail switches them back with 2.
  KESTBLK_SETDEFAULTUNITS_F(one, read_errors);

  cfg::FileNames route(dir, dir_len, model, model_len);

  WorkLists w;
  // Leaves with the units restored and the work lists freed.
  const auto fail = [&](const char* why) {
    if (why != nullptr) out::history(kCreateCfg, why);
    KESTBLK_SETDEFAULTUNITS_F(two, read_errors);
  };
  // A negative component maximum counts as 0.
  const int64_t limit = std::max<int64_t>(NUV_MAXCOMP(), 0);
  w.ids = NUV_IMALLOC(limit);
  w.names = chars(cfg::kNameWidth, limit);
  if (w.ids == 0 || w.names == 0) return fail(kNoMemory);

  char title[cfg::kTitleWidth], general_text[cfg::kGeneralTextWidth];
  std::fill(std::begin(title), std::end(title), ' ');
  std::fill(std::begin(general_text), std::end(general_text), ' ');
  int64_t options[kOptionWords] = {};
  int64_t ns = 0, ni = 0, grouping = kByInput, input_cap = 0, source_cap = 0;
  const int64_t option_words = kOptionWords;
  // ib0 and cb0 are the host's integer and character stores, indexed by the offsets the
  // allocations return.
  const auto read = [&](int64_t pass, char* in, char* out, char* src) {
    nuv_msrc_read_cfg(route.dir, route.model, title, pass, &ib0[w.ids], &cb0[w.names], ns, ni,
                      grouping, in, out, src, input_cap, source_cap, limit, general_text,
                      options, option_words, std_unit, err_unit, read_errors, cfg::kDirWidth,
                      cfg::kModelWidth, cfg::kTitleWidth, 1, kDescWidth, kDescWidth,
                      kSourceNameWidth, cfg::kGeneralTextWidth);
  };
  char placeholder = ' ';
  // Pass 1 needs no lists, so a one-character placeholder stands in for all three.
  read(1, &placeholder, &placeholder, &placeholder);
  // The lists are sized from the capacities pass 1 found: input_cap*source_cap descriptions,
  // input_cap outputs and source_cap names.
  w.input_descs = chars(kDescWidth, input_cap, source_cap);
  w.output_descs = chars(kDescWidth, input_cap);
  w.source_names = chars(kSourceNameWidth, source_cap);
  if (w.input_descs == 0 || w.output_descs == 0 || w.source_names == 0) return fail(kNoMemory);
  read(2, &cb0[w.input_descs], &cb0[w.output_descs], &cb0[w.source_names]);
  // read_errors sums both passes, so a pass-1 error also stops creation here.
  if (read_errors != 0) {
    cfg::report_read_failure(kCreateCfg, true);
    return fail(nullptr);
  }
  if (ns > kMaxSources) return fail(kTooManySources);

  // A file gives no stream names and no substreams: blank 42-character names
  // (the scalar kinds do not read them) and one component count 0.
  const std::string blank(static_cast<std::size_t>(kGivenNameWidth), ' ');
  // With nsub 0, store_zone copies one count slot (this zero) and no ids.
  const int64_t zero_count = 0;
  const Setup z{.words = kRecordWords,
                .directory = route.dir,
                .model = route.model,
                .title = title,
                .dir_len = cfg::kDirWidth,
                .model_len = cfg::kModelWidth,
                .title_len = cfg::kTitleWidth,
                .input_cap = input_cap,
                .source_cap = source_cap,
                .nsub = 0,
                .subset = 0,
                .counts = &zero_count,
                .ids = &zero_count,
                .max_comp = 0,
                .ns = ns,
                .ni = ni,
                .kind = grouping,
                .input_descs = &cb0[w.input_descs],
                .output_descs = &cb0[w.output_descs],
                .source_names = blank.data(),
                .outlet_name = blank.data(),
                .general_text = general_text,
                .options = options};
  block = make(z, kCreateCfg);
  // This runs whether make returned a block or 0.
  create::end_file_route(block, route.dir, cfg::kDirWidth);
}

extern "C" void nuv_msrc_destroy(int64_t& block) {
  // A zero block has nothing to release.
  if (block == 0) return;
  release(block);
}
