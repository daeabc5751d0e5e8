// Multi-stream heat exchanger creation by host code and its release:
// refusals, sizing, the record with the configuration copied, the structure,
// grouping and ports.
#include <algorithm>
#include <vector>

#include "host/htxch_sides.h"
#include "host/nuvmalloc.h"
#include "host/wikest.h"
#include "kestlink/export.h"
#include "kestlink/kestblk.h"
#include "kestlink/record.h"
#include "models/common/builder.h"
#include "models/common/common.h"
#include "models/common/create_sequence.h"
#include "models/common/output.h"
#include "models/heat/mheatx.h"
#include "models/heat/mheatx_export.h"

// Declared here so that create can pass it to the creation sequence as its method-registration
// step.
KEST_EXPORT void NUV_MHEATX_REG_MTHDS_F(const int64_t& block);

namespace kest::mheatx {

using rec::word;

namespace {

constexpr const char* kRoutine = "NUV_MHEATX_BASE_CREATE";
// The title and directory are blank texts of these widths; their arrays hold one extra char for
// the terminator.
constexpr int64_t kTitleWidth = 80, kDirWidth = 48;

// Negative counts become 0 so loops and copy sizes never run backwards; for example, N = -3 gives
// 0.
int64_t positive(int64_t n) { return n > 0 ? n : 0; }

// The exported function's arguments, gathered positionally. The pointers are borrowed from the
// caller for this call only, and store_zone copies the arrays into the record. The trailing *_len
// fields are the text lengths passed after the other arguments.
struct Items {
  int64_t nslots;
  const char* blkname;
  int64_t N, side_sign;
  const int64_t* stream_codes;
  const int64_t* outlet_split;
  int64_t H;
  const int64_t* heat_sign;
  int64_t hot_own, cold_own;
  const int64_t* nss;
  const int64_t* ss_ids;
  int64_t ss_dim;
  const int64_t* ncomp;
  const int64_t* complist;
  int64_t maxcomp;
  const int64_t* options;
  int64_t* thermo;
  const int64_t* phase;
  const int64_t* free_water;
  const int64_t* chem_flag;
  const int64_t* chem_rec;
  int64_t flag1, flag2, zones;
  const int64_t* dp_param;
  int64_t n, reverse_heat;
  const char* stream_names;
  const char* outlet_names;
  const char* heat_names;
  const char* net_heat_names;
  const char* curve_names;
  int64_t blkname_len, stream_len, outlet_len, heat_len, net_len, curve_len;
};

// The zone record and its real array.
void free_zone_record(int64_t& zones) {
  // A zero handle means there is no zone record, so there is nothing to free.
  if (zones == 0) return;
  // The real array's handle lives inside the zone record, so it must be freed before the record
  // that holds it.
  int64_t& reals = rec::ielem(zones, kZoneReals);
  if (reals != 0) NUV_DFREE(reals);
  reals = 0;
  NUV_IFREE(zones);
  // zones is a reference, so the caller's word, for example word(block, kZones), is left at 0.
  zones = 0;
}

// Each distinct non-zero handle once, so that a set or a chemistry record
// shared by several streams is released a single time.
class Freed {
 public:
  // Returns true only on the first sighting of a non-zero offset. With chem_rec {7, 7, 0, 9}, only
  // 7 and 9 are freed, each once.
  bool first(int64_t offset) {
    if (offset == 0 || std::find(seen_.begin(), seen_.end(), offset) != seen_.end())
      return false;
    seen_.push_back(offset);
    return true;
  }

 private:
  std::vector<int64_t> seen_;
};

// What the creation was handed to own, released by value from the
// arguments (no record took it over, or the record's words were cleared).
void release_handed(const Items& c) {
  // A single Freed spans chemistry, sets and zone, so a value already freed in one list is skipped
  // if it reappears in another.
  Freed freed;
  const int64_t N = positive(c.N);
  for (int64_t i = 0; i < N; ++i) {
    int64_t chem = c.chem_rec[i];
    if (freed.first(chem)) NUV_FREE_CHEMISTRY(chem);
  }
  for (int64_t i = 0; i < N; ++i) {
    int64_t set = c.ss_ids[i];
    if (freed.first(set)) NUV_IFREE(set);
  }
  // Copied because c is const and free_zone_record clears its argument.
  int64_t z = c.zones;
  if (freed.first(z)) free_zone_record(z);
}

// Refusals that leave no record: what the block's sides and curve section
// cannot build. True when the configuration is accepted.
bool accepted(const Items& c) {
  // Every stream array, the first option record above all, has N elements.
  if (c.N < 1) {
    out::history(kRoutine, "INVALID NUMBER OF STREAMS.");
    return false;
  }
  // Each stream has kOptionWords option words, and stream m's block starts at m * kOptionWords.
  for (int64_t m = 0; m < positive(c.N); ++m) {
    const int64_t* o = c.options + m * kOptionWords;
    // A stream is refused when its word 20 is non-zero, or when words 29, 30 and 10 are 1,
    // non-zero and above 1.
    const bool mixer = o[20] != 0;
    const bool named_heat = o[29] == 1 && o[30] != 0 && o[10] > 1;
    if (mixer || named_heat) {
      out::history(kRoutine, "STREAM OPTIONS NOT SUPPORTED.");
      return false;
    }
  }
  if (c.zones != 0) {
    // This fills the shared HTXCH_ZONE_IDX array that both the cross-link check and the interval
    // check read.
    SARQ_HTXCH_INQ_ZONE(c.zones);
    const bool cross_links = HTXCH_ZONE_IDX[1] == 0 &&
                             std::any_of(HTXCH_ZONE_IDX + 6, HTXCH_ZONE_IDX + 10,
                                         [](int64_t z) { return z != 0; });
    if (cross_links) {
      out::history(kRoutine, "ZONE RECORD NOT SUPPORTED.");
      return false;
    }
  }
  // With n = 10, the zone record must exist, with entry 4 equal to 11, and 10 must not exceed
  // kMaxIntervals. With n < 1, no check is made.
  if (c.n >= 1) {
    const bool points = c.zones != 0 && HTXCH_ZONE_IDX[4] == c.n + 1;
    if (!points || c.n > kMaxIntervals) {
      out::history(kRoutine, "INVALID NUMBER OF INTERVALS.");
      return false;
    }
  }
  return true;
}

// Writes every scalar and copies every array into the record. A failed copy stores 0 and makes the
// result false, but the remaining copies still run, so each word ends up holding either an offset
// or 0 for release to inspect.
bool store_zone(int64_t b, const Items& c) {
  // The arrays sized by rows cover ss_dim + 1 rows per stream. With ss_dim 2, N 3 and maxcomp 5,
  // ncomp gets 9 elements and complist gets 45.
  const int64_t N = positive(c.N), H = positive(c.H), rows = positive(c.ss_dim) + 1;
  bool ok = true;
  const auto ints = [&](int k, const int64_t* v, int64_t n) {
    const int64_t off = KEST_COPY_IVECTOR(v, n);
    word(b, k) = off;
    ok = ok && off != 0;
  };
  word(b, kSideSign) = c.side_sign;
  word(b, kNstream) = c.N;
  ints(kStreamCodes, c.stream_codes, N);
  ints(kOutletSplit, c.outlet_split, N);
  word(b, kNheat) = c.H;
  ints(kHeatSign, c.heat_sign, H);
  word(b, kHotOwn) = c.hot_own;
  word(b, kColdOwn) = c.cold_own;
  ints(kNss, c.nss, N);
  // Only the handle values are copied, so the record's copy and the caller's array name the same
  // substream sets; the same holds for chem_rec and zones.
  ints(kSsIds, c.ss_ids, N);
  word(b, kSsDim) = c.ss_dim;
  ints(kNcomp, c.ncomp, rows * N);
  ints(kComplist, c.complist, rows * N * positive(c.maxcomp));
  word(b, kMaxcomp) = c.maxcomp;
  ints(kOptions, c.options, kOptionWords * N);
  ints(kThermo, c.thermo, kThermoWords * N);
  ints(kPhase, c.phase, N);
  ints(kFreeWater, c.free_water, N);
  ints(kChemFlag, c.chem_flag, N);
  ints(kChemRec, c.chem_rec, N);
  // Only the low bit of each flag is kept, stored as 0 or 1.
  word(b, kEvalFlag1) = (c.flag1 & 1) != 0 ? 1 : 0;
  word(b, kEvalFlag2) = (c.flag2 & 1) != 0 ? 1 : 0;
  word(b, kZones) = c.zones;
  word(b, kNint) = c.n;
  word(b, kReverseHeat) = c.reverse_heat;
  ints(kDpParam, c.dp_param, N);
  return ok;
}

// The caller's arrays and names are passed, not the record's copies, together with the record's
// structure arrays and limits.
void build_structure(int64_t b, const Items& c, int64_t std_unit, int64_t err_unit,
                     int64_t& errors) {
  const build::Arrays a = build::arrays_of(b);
  const build::Limits l = build::limits_of(b);
  constexpr int64_t kName = 65, kLetter = 1;
  nuv_mheatx_build(c.N, c.side_sign, c.outlet_split, c.H, c.heat_sign, c.hot_own, c.cold_own,
                   c.nss, c.ss_ids, c.ss_dim, c.ncomp, c.complist, c.maxcomp, c.options,
                   c.thermo, c.phase, c.free_water, c.chem_flag, c.chem_rec, c.zones,
                   c.dp_param, c.n, c.reverse_heat, c.stream_names, c.outlet_names,
                   c.heat_names, c.net_heat_names, c.curve_names, l.vars, l.eqns, l.nz, a.init,
                   a.lower, a.upper, a.aux, a.scales, a.nz_vars, a.nz_eqns, a.var_names,
                   a.eqn_names, a.class_letters, a.spec_letters, a.port_codes, a.spec_quals,
                   a.var_types, std_unit, err_unit, errors, c.stream_len, c.outlet_len,
                   c.heat_len, c.net_len, c.curve_len, kName, kName, kLetter, kLetter, kLetter);
}

// Returns the new block, or 0 after releasing everything handed over. Refusal comes first, then
// sizing through SARQ_MHEATXNMZ into nvar, neq and nnz, and then the creation sequence.
int64_t create(const Items& c) {
  if (!accepted(c)) {
    release_handed(c);
    return 0;
  }
  const int64_t std_unit = out::unit_of("STD"), err_unit = out::unit_of("ERR");
  int64_t nvar = 0, neq = 0, nnz = 0;
  SARQ_MHEATXNMZ(c.N, c.side_sign, c.H, c.heat_sign, c.hot_own, c.cold_own, c.nss, c.ss_ids,
                 c.ss_dim, c.ncomp, c.complist, c.maxcomp, c.options, c.thermo, c.phase,
                 c.free_water, c.chem_flag, c.chem_rec, c.zones, c.dp_param, c.n, nvar, neq,
                 nnz);
  static const char kTitle[kTitleWidth + 1] =
      "                                                                                ";
  static const char kDir[kDirWidth + 1] = "                                                ";
  // The record is never smaller than kRecordWords; nslots 40 gives kRecordWords if that is larger.
  const create::Record r{.words = std::max(c.nslots, kRecordWords),
                         .model = c.blkname,
                         .model_len = c.blkname_len,
                         .nvar = nvar,
                         .neqn = neq,
                         .nnz = nnz,
                         .title = kTitle,
                         .title_len = kTitleWidth,
                         .directory = kDir,
                         .dir_len = kDirWidth,
                         .options = c.options};
  // Set by the release step so that the freeing after create::run does not release the handed
  // handles a second time.
  bool released = false;
  const create::Steps steps{
      .routine = kRoutine,
      .model_number = kModelNumber,
      .store_zone = [&](int64_t b) { return store_zone(b, c); },
      .register_methods = NUV_MHEATX_REG_MTHDS_F,
      .build = [&](int64_t b, int64_t& e) { build_structure(b, c, std_unit, err_unit, e); },
      .release =
          [&](int64_t b) {
            released = true;
            // The handles go once, by value, whichever copies the creation
            // reached; the record's release then finds none.
            const int64_t N = positive(c.N);
            // A copy that was never made holds 0 and is skipped. Elements are 1-based through
            // ielem.
            for (int k : {kSsIds, kChemRec})
              if (word(b, k) != 0)
                for (int64_t i = 1; i <= N; ++i) rec::ielem(word(b, k), i) = 0;
            // With the word at 0, free_zone_record inside release(b) does nothing, and
            // release_handed frees the zone record once.
            word(b, kZones) = 0;
            release_handed(c);
            release(b);
          },
      .grouping_failure = "ERROR WHILE GROUPING NON-ZEROES.",
      .ports_failure = "ERROR WHILE CREATING PORTS.",
  };
  int64_t errors = 0;
  const int64_t block = create::run(r, {}, steps, errors);
  // A refused record: nothing took the handles over.
  if (block == 0 && !released) release_handed(c);
  return block;
}

}  // namespace

// Frees the integer copies first, then the zone record through its word, which clears it, then
// dp_param. The deduplicated chemistry records and sets are freed next, before the arrays holding
// their handles, and the base block comes last.
void release(int64_t block) {
  using create::Store;
  create::release_zone(block, {{kStreamCodes, Store::Int},
                               {kOutletSplit, Store::Int},
                               {kHeatSign, Store::Int},
                               {kOptions, Store::Int},
                               {kThermo, Store::Int},
                               {kNss, Store::Int},
                               {kNcomp, Store::Int},
                               {kComplist, Store::Int},
                               {kPhase, Store::Int},
                               {kFreeWater, Store::Int},
                               {kChemFlag, Store::Int}});
  free_zone_record(word(block, kZones));
  create::release_zone(block, {{kDpParam, Store::Int}});
  Freed freed;
  // The stream count is read from the record, so release needs none of the creation's arguments.
  const int64_t N = positive(word(block, kNstream));
  for (int64_t i = 1; i <= N; ++i) {
    if (word(block, kChemRec) != 0) {
      int64_t& chem = rec::ielem(word(block, kChemRec), i);
      if (freed.first(chem)) NUV_FREE_CHEMISTRY(chem);
      // Cleared so that a handle repeated at a later index, or met again by another release, is
      // skipped.
      chem = 0;
    }
    if (word(block, kSsIds) != 0) {
      int64_t& set = rec::ielem(word(block, kSsIds), i);
      if (freed.first(set)) NUV_IFREE(set);
      set = 0;
    }
  }
  create::release_zone(block, {{kChemRec, Store::Int}, {kSsIds, Store::Int}});
  KESTBLK_BASE_DESTROY_F(block);
}

}  // namespace kest::mheatx

// A zero block is ignored, so a failed creation's blk can be passed straight in.
extern "C" void nuv_mheatx_destroy(int64_t& block) {
  if (block != 0) kest::mheatx::release(block);
}

KEST_EXPORT void NUV_MHEATX_BASE_CREATE(
    const int64_t& nslots, const char* blkname, const int64_t& nstream,
    const int64_t& side_sign, const int64_t* stream_codes, const int64_t* outlet_split,
    const int64_t& nheat, const int64_t* heat_sign, const int64_t& hot_own_points,
    const int64_t& cold_own_points, const int64_t* nss, const int64_t* ss_ids,
    const int64_t& ss_dim, const int64_t* ncomp, const int64_t* complist,
    const int64_t& maxcomp, const int64_t* options, int64_t* thermo, const int64_t* phase,
    const int64_t* free_water, const int64_t* chem_flag, const int64_t* chem_rec,
    const int64_t& eval_flag_1, const int64_t& eval_flag_2, const int64_t& zones,
    const int64_t* dp_param, const int64_t& nint, const int64_t& reverse_heat,
    const char* stream_names, const char* outlet_names, const char* heat_names,
    const char* net_heat_names, const char* curve_names, int64_t& blk, int64_t blkname_len,
    int64_t stream_names_len, int64_t outlet_names_len, int64_t heat_names_len,
    int64_t net_heat_names_len, int64_t curve_names_len) {
  // blk is 0 unless create hands back a block.
  blk = 0;
  // Positional initialization: the order must match Items field by field.
  const kest::mheatx::Items items{
      nslots,           blkname,         nstream,          side_sign,
      stream_codes,     outlet_split,    nheat,            heat_sign,
      hot_own_points,   cold_own_points, nss,              ss_ids,
      ss_dim,           ncomp,           complist,         maxcomp,
      options,          thermo,          phase,            free_water,
      chem_flag,        chem_rec,        eval_flag_1,      eval_flag_2,
      zones,            dp_param,        nint,             reverse_heat,
      stream_names,     outlet_names,    heat_names,       net_heat_names,
      curve_names,      blkname_len,     stream_names_len, outlet_names_len,
      heat_names_len,   net_heat_names_len, curve_names_len};
  blk = kest::mheatx::create(items);
}
