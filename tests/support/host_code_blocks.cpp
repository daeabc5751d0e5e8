/*
 * Decodes fuzz bytes into a family's creation arguments and creates the block, handing each
 * creation the substream sets it asks for. The constructor dispatches on the family name; most
 * families go through from_bytes then create, and with_set fills the subset field for those that
 * take one set. The object remembers what the caller still owns after creation (the sets some
 * families leave to their maker, the published utility data, the hierarchy names), and the
 * destructor destroys the block and releases those.
 */
#include "support/host_code_blocks.h"

#include <cstdlib>

#include "host/kesthost_test.h"
#include "host/nuvmalloc.h"
#include "support/cmap_args.h"
#include "support/col_args.h"
#include "support/compr_args.h"
#include "support/csplt_args.h"
#include "support/destroy_block.h"
#include "support/economics_args.h"
#include "support/htxch_args.h"
#include "support/llex_args.h"
#include "support/mheatx_args.h"
#include "support/mixer_args.h"
#include "support/msrc_args.h"
#include "support/pump_args.h"
#include "support/requil_args.h"
#include "support/split_args.h"
#include "support/stream_args.h"
#include "support/xnt_args.h"

namespace kesttest {

// Every name here has a branch in the constructor, which aborts on any other name.
const std::vector<std::string>& host_code_families() {
  static const std::vector<std::string> families = {
      "compr",       "pump",        "mixer",   "stream", "split",  "dupl",  "msrc",
      "clchng",      "htxch",       "mheatx",  "xnt",    "requil", "csplt", "cmap",
      "globalparam", "streamprice", "utility", "col",    "llex"};
  return families;
}

// Zero or one substream gets 0 (no set); two or more get a new set of stream_class_ and kind,
// whose ownership depends on the family.
int64_t HostCodeBlock::set(int64_t nsub, int64_t kind) {
  return nsub > 1 ? kesthost::substream_set_create(stream_class_, kind) : 0;
}

template <class Args>
int64_t HostCodeBlock::with_set(const unsigned char* data, std::size_t size) {
  // Args must provide from_bytes, an nsub and a subset field, and create.
  Args a = Args::from_bytes(data, size);
  a.subset = set(a.nsub);
  return a.create();
}

HostCodeBlock::HostCodeBlock(const std::string& family, const unsigned char* data, std::size_t size,
                             int64_t stream_class)
    : stream_class_(stream_class) {
  if (family == "compr") {
    block_ = ComprArgs::from_bytes(data, size).create();
  } else if (family == "pump") {
    PumpArgs a = PumpArgs::from_bytes(data, size);
    // The pump's set goes into strm_class and is not kept in caller_sets_.
    a.strm_class = set(a.nss);  // the block takes over the set it is handed
    block_ = a.create();
  } else if (family == "mixer") {
    block_ = with_set<MixerArgs>(data, size);
  } else if (family == "stream") {
    StreamArgs a = StreamArgs::from_bytes(data, size);
    // A negative handed_kind hands no set; otherwise a set is made even for one substream, then
    // with class 0.
    if (a.handed_kind >= 0)
      a.subset = kesthost::substream_set_create(a.nsub > 1 ? stream_class_ : 0, a.handed_kind);
    block_ = a.create();
  } else if (family == "split") {
    block_ = with_set<SplitArgs>(data, size);
  } else if (family == "dupl") {
    block_ = with_set<DuplArgs>(data, size);
  } else if (family == "msrc") {
    block_ = with_set<MsrcArgs>(data, size);
  } else if (family == "clchng") {
    ClchngArgs a = ClchngArgs::from_bytes(data, size);
    a.in_set = set(a.in_nsub);
    a.out_set = set(a.out_nsub);
    block_ = a.create();
  } else if (family == "htxch") {
    HtxchArgs a = HtxchArgs::from_bytes(data, size);
    a.hot.ss_ids = set(a.hot.nss);
    a.cold.ss_ids = set(a.cold.nss);
    block_ = a.create();
  } else if (family == "mheatx") {
    MheatxArgs a = MheatxArgs::from_bytes(data, size);
    for (MheatxStream& s : a.streams) s.ss_ids = set(static_cast<int64_t>(s.subs.size()));
    if (a.zone_points > 0) a.zones = MheatxArgs::zone_record(a.zone_points);
    block_ = a.create();
  } else if (family == "xnt") {
    XntArgs a = XntArgs::from_bytes(data, size);
    // The set is a value to the block: its maker frees it.
    a.subset = set(static_cast<int64_t>(a.substreams.size()));
    // Only xnt and requil record their sets here, so only those two are freed by the destructor.
    if (a.subset != 0) caller_sets_.push_back(a.subset);
    block_ = a.create();
  } else if (family == "requil") {
    RequilArgs a = RequilArgs::from_bytes(data, size);
    a.strm_class = set(a.nss);  // stays the caller's
    if (a.strm_class != 0) caller_sets_.push_back(a.strm_class);
    block_ = a.create();
  } else if (family == "csplt") {
    block_ = CspltArgs::from_bytes(data, size).create();
  } else if (family == "cmap") {
    // A host creates only what the option check and the network passed.
    const CmapArgs a = CmapArgs::from_bytes(data, size);
    // On option or network errors no block is made and block_ stays 0, which the destructor skips.
    if (a.errors == 0) block_ = a.create();
  } else if (family == "globalparam") {
    block_ = GlobalParamArgs::from_bytes(data, size).create();
  } else if (family == "streamprice") {
    const StreamPriceArgs a = StreamPriceArgs::from_bytes(data, size);
    // The flag is set before the names are published, so the destructor clears them even when
    // create yields no block.
    hier_names_ = true;
    a.name_streams();
    block_ = a.create();
  } else if (family == "utility") {
    const UtilityArgs a = UtilityArgs::from_bytes(data, size);
    utility_ = true;
    a.publish();
    block_ = a.create();
  } else if (family == "col") {
    kesthost::ColumnArgs a = column_from_bytes(data, size);
    block_ = create_column(a);
  } else if (family == "llex") {
    // The check first; a checked configuration becomes the column.
    LlexArgs a = LlexArgs::from_bytes(data, size);
    llex_run(a);
    // An llex check that writes outside the caller's lists aborts the run so the fuzzer reports
    // it.
    if (!a.intact()) std::abort();
    if (a.errors == 0) {
      kesthost::ColumnArgs c = llex_column_args(a);
      block_ = create_column(c);
    }
  } else {
    std::abort();
  }
}

// The block is destroyed before the caller's sets are freed and the host-wide data cleared.
HostCodeBlock::~HostCodeBlock() {
  if (block_ != 0) destroy_block(block_);
  for (int64_t s : caller_sets_) NUV_IFREE(s);
  if (utility_) kesthost::utility_clear();
  if (hier_names_) kesthost::hier_names_clear();
}

}  // namespace kesttest
