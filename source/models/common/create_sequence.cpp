/*
 * Builds a model block in a fixed order and undoes it on failure. `run` creates the record, moves
 * handed objects into their zone words, then stores the common data and word 22. After that it
 * fills the zone, registers callbacks, builds the structure, groups the non-zeroes and makes
 * ports, each stage running only while `errors` is still 0. If the record is refused,
 * `release_handed` frees the handed objects; any later failure calls the family's `release` and
 * returns 0.
 */
#include "models/common/create_sequence.h"

#include <algorithm>
#include <vector>

#include "host/nuvmalloc.h"
#include "kestlink/kestblk.h"
#include "kestlink/record.h"
#include "models/common/common.h"
#include "models/common/output.h"
#include "models/common/units.h"

namespace kest::create {

void release_zone(int64_t block, std::span<const ZoneArray> arrays) {
  for (const ZoneArray& a : arrays) {
    int64_t& w = rec::word(block, a.word);
    if (w != 0) {
      switch (a.store) {
        case Store::Int: NUV_IFREE(w); break;
        case Store::Real: NUV_DFREE(w); break;
        case Store::Char: NUV_CFREE(w); break;
      }
    }
    // The word is zeroed even when it already held 0, so releasing the same zone a second time
    // frees nothing twice.
    w = 0;
  }
}

void release_int_array(int64_t& offset) {
  if (offset != 0) NUV_IFREE(offset);
  offset = 0;
}

void release_handed(std::span<const Handed> handed) {
  std::vector<int64_t> done;
  for (const Handed& h : handed) {
    // Entries may share an offset; for offsets 5, 5 and 9 only 5 and 9 are released, once each.
    if (h.offset == 0 || std::find(done.begin(), done.end(), h.offset) != done.end()) continue;
    done.push_back(h.offset);
    // `h` is const while `release` takes its offset by reference, so it gets a local copy.
    int64_t offset = h.offset;
    h.release(offset);
  }
}

namespace {

// Grouping, then ports; the failure lines the family names.
void group_and_ports(int64_t block, const Steps& steps, int64_t& errors) {
  // Grouping is skipped only for families that allow no equations and whose block has none.
  if (!steps.group_needs_equations || rec::word(block, rec::kNumEqns) >= 1) {
    int64_t g = 0;
    NUV_SARQGROUP(block, g);
    if (g != 0) {
      errors += g;
      if (steps.grouping_failure != nullptr) out::history(steps.routine, steps.grouping_failure);
      return;
    }
  }
  // This runs only after grouping succeeded or was skipped.
  if (steps.after_grouping && !steps.after_grouping(block)) {
    errors += 1;
    return;
  }
  if (steps.make_ports && KESTBLK_CREATEPORTS_F(block) == 0) {
    errors += 1;
    out::history(steps.routine, steps.ports_failure);
  }
}

}  // namespace

int64_t run(const Record& r, std::span<const Handed> handed, const Steps& steps,
            int64_t& errors) {
  const int64_t block =
      KESTBLK_BASE_CREATE_F(r.words, r.model, r.nvar, r.neqn, r.nnz, r.model_len);
  if (block == 0) {
    release_handed(handed);
    errors += 1;
    return 0;
  }
  // From here on the record owns what was handed over: the family's release
  // frees it from its words.
  for (const Handed& h : handed) rec::word(block, h.word) = h.offset;
  NUV_BLDCMN(block, r.title, r.directory, r.options, errors, r.title_len, r.dir_len);
  rec::word(block, rec::kModel) = steps.model_number;
  // The zone is filled only if `NUV_BLDCMN` reported no errors.
  if (errors == 0 && !steps.store_zone(block)) errors += 1;
  if (errors == 0) {
    steps.register_methods(block);
    steps.build(block, errors);
  }
  if (errors == 0) group_and_ports(block, steps, errors);
  if (errors != 0) {
    steps.release(block);
    return 0;
  }
  return block;
}

void end_file_route(int64_t block, const char* directory, int64_t dir_len) {
  int64_t e = 0;
  // Mode 2 switches the units back.
  const int64_t restore = 2;
  KESTBLK_SETDEFAULTUNITS_F(restore, e);
  if (block != 0) KESTBLK_SETDIR_F(block, directory, dir_len);
}

}  // namespace kest::create
