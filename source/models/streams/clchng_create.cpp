// Connector creation by host code and destruction.
#include <algorithm>
#include <string>

#include "host/nuvmalloc.h"
#include "host/wikest.h"
#include "kestlink/kestblk.h"
#include "kestlink/record.h"
#include "models/common/builder.h"
#include "models/common/common.h"
#include "models/common/create_sequence.h"
#include "models/common/output.h"
#include "models/streams/clchng.h"

// NUV_CLCHNG_BASE_CREATE hands this registration routine to create::run as the register_methods
// step.
KEST_EXPORT void NUV_CLCHNG_REG_MTHDS_F(const int64_t& block);

namespace kest::clchng {
namespace {

using rec::word;

// Words of the model zone in the record, from 63 on. clchng_mdl reads them by the same literal
// numbers, 63 to 75.
enum Zone : int {
  kClasses = 63, kInNsub = 64, kInSet = 65, kInCounts = 66, kInIds = 67, kInLimit = 68,
  kOutNsub = 69, kOutSet = 70, kOutCounts = 71, kOutIds = 72, kOutLimit = 73, kThermo = 74,
  kHostList = 75,
};

// The six copies and the two substream sets, then the record; the counts,
// limits and the host list stay.
void release(int64_t block) {
  using create::Store;
  // release_zone is given the block and the zone words, so the arrays it frees are located while
  // the record still exists. The base record is destroyed only afterwards.
  create::release_zone(block, {{kClasses, Store::Int},
                               {kInSet, Store::Int},
                               {kInCounts, Store::Int},
                               {kInIds, Store::Int},
                               {kOutSet, Store::Int},
                               {kOutCounts, Store::Int},
                               {kOutIds, Store::Int},
                               {kThermo, Store::Int}});
  KESTBLK_BASE_DESTROY_F(block);
}

// n x limit, false on overflow.
bool id_count(int64_t n, int64_t limit, int64_t& out) {
  // Negative inputs are clamped to 0 before multiplying. For example, n 3 and limit 10 give 30,
  // and n -2 gives 0.
  return !__builtin_mul_overflow(std::max<int64_t>(n, 0), std::max<int64_t>(limit, 0), &out);
}

}  // namespace
}  // namespace kest::clchng

using namespace kest;
using namespace kest::clchng;

KEST_EXPORT void NUV_CLCHNG_BASE_CREATE(
    const int64_t& words, const int64_t& in_nsub, const int64_t& in_set, const int64_t* in_counts,
    const int64_t* in_ids, const int64_t& in_limit, const int64_t& out_nsub,
    const int64_t& out_set, const int64_t* out_counts, const int64_t* out_ids,
    const int64_t& out_limit, const char* name, const int64_t* classes, const int64_t* options,
    const int64_t* thermo, const int64_t& host_list, const char* in_name, const char* out_name,
    int64_t& block, int64_t name_len) {
  // The output stays 0 until create::run hands back a record.
  block = 0;
  const int64_t std_unit = out::unit_of("std"), err_unit = out::unit_of("err");
  int64_t nvar = 0, neq = 0, nnz = 0;
  // Fills nvar, neq and nnz, the sizes the record below is created with.
  SARQ_CLCHNGNMZ(classes, in_nsub, in_set, in_counts, in_ids, in_limit, out_nsub, out_set,
                 out_counts, out_ids, out_limit, nvar, neq, nnz);
  // The connector has no title or directory of its own: blank ones.
  const std::string title(80, ' '), directory(48, ' ');
  // Scalars go straight into their words; arrays are copied and only their offsets are stored.
  // keep writes the offset even when the copy gives 0, but ok turns false. If an id count
  // overflows, the lambda returns false before any copy is made.
  const auto store_zone = [&](int64_t b) {
    bool ok = true;
    const auto keep = [&](int k, int64_t off) {
      word(b, k) = off;
      ok = ok && off != 0;
    };
    int64_t in_n = 0, out_n = 0;
    // The id lists are copied as nsub x limit words. For example, in_nsub 2 and in_limit 5 copy 10
    // ids.
    if (!id_count(in_nsub, in_limit, in_n) || !id_count(out_nsub, out_limit, out_n)) return false;
    const int64_t two = 2, thermo_words = kThermoWords;
    keep(kClasses, KEST_COPY_IVECTOR(classes, two));
    word(b, kInNsub) = in_nsub;
    // One count per substream, so in_nsub words.
    keep(kInCounts, KEST_COPY_IVECTOR(in_counts, in_nsub));
    keep(kInIds, KEST_COPY_IVECTOR(in_ids, in_n));
    word(b, kInLimit) = in_limit;
    word(b, kOutNsub) = out_nsub;
    keep(kOutCounts, KEST_COPY_IVECTOR(out_counts, out_nsub));
    keep(kOutIds, KEST_COPY_IVECTOR(out_ids, out_n));
    word(b, kOutLimit) = out_limit;
    keep(kThermo, KEST_COPY_IVECTOR(thermo, thermo_words));
    // The host list is stored as an offset, not copied. nuv_clchng_mdl treats 0 as no list.
    word(b, kHostList) = host_list;
    return ok;
  };
  // Passes the caller's own arrays, not the copies stored in the zone, together with the record
  // arrays and sizes taken from b. Both name widths are kNameWidth, and each letter width is 1.
  const auto build_structure = [&](int64_t b, int64_t& errors) {
    const build::Arrays a = build::arrays_of(b);
    const build::Limits l = build::limits_of(b);
    const int64_t t = kNameWidth, one = 1;
    nuv_clchng_build(classes, in_nsub, in_set, in_counts, in_ids, in_limit, out_nsub, out_set,
                     out_counts, out_ids, out_limit, options, in_name, out_name, l.vars, l.eqns,
                     l.nz, a.init, a.lower, a.upper, a.aux, a.scales, a.nz_vars, a.nz_eqns,
                     a.var_names, a.eqn_names, a.class_letters, a.spec_letters, a.port_codes,
                     a.spec_quals, a.var_types, std_unit, err_unit, errors, t, t, one, one, one,
                     one, one);
  };
  // A words count from the host below kRecordWords is raised to kRecordWords. Title and directory
  // point at the blank strings above, with their lengths of 80 and 48.
  const create::Record r{.words = std::max(words, kRecordWords),
                         .model = name,
                         .model_len = name_len,
                         .nvar = nvar,
                         .neqn = neq,
                         .nnz = nnz,
                         .title = title.data(),
                         .title_len = 80,
                         .directory = directory.data(),
                         .dir_len = 48,
                         .options = options};
  const create::Steps steps{
      .routine = "nuv_clchng_base_create",
      .model_number = kModelNumber,
      .store_zone = store_zone,
      .register_methods = NUV_CLCHNG_REG_MTHDS_F,
      .build = build_structure,
      .release = release,
  };
  int64_t errors = 0;
  // The two substream sets go to create::run by zone and release function, separately from
  // store_zone. release frees them again through kInSet and kOutSet.
  block = create::run(r,
                      {{kInSet, in_set, create::release_int_array},
                       {kOutSet, out_set, create::release_int_array}},
                      steps, errors);
}

extern "C" void nuv_clchng_destroy(int64_t& block) {
  // A block of 0 means there is nothing to release.
  if (block == 0) return;
  release(block);
}
