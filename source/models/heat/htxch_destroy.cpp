// Releasing a two-stream exchanger block: what it was handed to own, its
// copies, then the record. The creation's clean-up runs the same steps.
#include <vector>

#include "host/nuvmalloc.h"
#include "kestlink/kestblk.h"
#include "kestlink/record.h"
#include "models/common/common.h"
#include "models/common/create_sequence.h"
#include "models/heat/htxch.h"

namespace {

using kest::rec::word;
using namespace kest::htxch;

// The owned handles freed so far: a handle given twice (both sides on one
// substream set, one chemistry record in two words) goes once.
class Freed {
 public:
  bool first(int64_t offset) {
    if (offset == 0) return false;
    for (int64_t o : seen_)
      if (o == offset) return false;
    seen_.push_back(offset);
    return true;
  }

 private:
  std::vector<int64_t> seen_;
};

// The chemistry record in word 25 of the option copy of word k (none without
// the copy).
int64_t* option_chem(int64_t block, int k) {
  return word(block, k) != 0 ? &kest::rec::ielem(word(block, k), kOptionChemRec) : nullptr;
}

void free_chemistry(Freed& freed, int64_t* handle) {
  if (handle == nullptr) return;
  if (freed.first(*handle)) NUV_FREE_CHEMISTRY(*handle);
  *handle = 0;
}

void free_ints(Freed& freed, int64_t& handle) {
  if (freed.first(handle)) NUV_IFREE(handle);
  handle = 0;
}

}  // namespace

namespace kest::htxch {

// Every step, whichever words the creation had filled (0 words are passed
// over). The chemistry records of an absent side are released as well: the
// block owns them all the same.
void release(int64_t block) {
  Freed freed;
  free_chemistry(freed, option_chem(block, kHotOptions));
  free_chemistry(freed, &word(block, kHotChemRec));
  free_chemistry(freed, option_chem(block, kColdOptions));
  free_chemistry(freed, &word(block, kColdChemRec));

  free_ints(freed, word(block, kHotSsIds));
  free_ints(freed, word(block, kColdSsIds));
  using create::Store;
  create::release_zone(block, {{kHotNcomp, Store::Int}, {kColdNcomp, Store::Int}});

  int64_t& zones = word(block, kZoneRec);
  if (zones != 0 && freed.first(zones)) {
    int64_t& reals = rec::ielem(zones, kZoneReals);
    if (reals != 0) NUV_DFREE(reals);
    reals = 0;
    NUV_IFREE(zones);
  }
  zones = 0;

  create::release_zone(block, {{kXchText, Store::Char},
                               {kXchEvalReal2, Store::Real},
                               {kXchEvalReal1, Store::Real},
                               {kXchEvalReal3, Store::Real},
                               {kColdEvalReal4, Store::Real},
                               {kColdEvalReal3, Store::Real},
                               {kColdEvalReal2, Store::Real},
                               {kHotEvalReal4, Store::Real},
                               {kHotEvalReal3, Store::Real},
                               {kHotEvalReal2, Store::Real},
                               {kColdEvalReal1, Store::Real},
                               {kColdText, Store::Char},
                               {kColdOptions, Store::Int},
                               {kColdThermo, Store::Int},
                               {kColdComplist, Store::Int},
                               {kHotEvalReal1, Store::Real},
                               {kHotText, Store::Char},
                               {kHotOptions, Store::Int},
                               {kHotThermo, Store::Int},
                               {kHotComplist, Store::Int},
                               {kInComplist, Store::Int},
                               {kInNcomp, Store::Int}});
  KESTBLK_BASE_DESTROY_F(block);
}

}  // namespace kest::htxch

extern "C" void nuv_htxch_destroy(int64_t& block) {
  if (block != 0) kest::htxch::release(block);
}
