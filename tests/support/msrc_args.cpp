/*
 * Builds the arguments of two host-code creates, the multiple source and the class changer, and
 * calls them. lay() packs substream component lists into a count array and a flat id table whose
 * rows are as wide as the longest list. texts() joins names of a fixed width. MsrcArgs::create()
 * calls prepare(), which builds the input, output and source name tables once, sized by capacities
 * that default to the counts. ClchngArgs::inlet() and outlet() lay one side each and may make a
 * substream set. Each from_bytes() decodes a configuration through ByteChoices.
 */
#include "support/msrc_args.h"

#include <algorithm>

#include "host/kesthost_test.h"
#include "host/wikest.h"
#include "kesttext/fixed_text.h"
#include "models/streams/clchng.h"
#include "models/streams/msrc.h"
#include "support/byte_choices.h"

namespace kesttest {
namespace {

// Counts and ids of substreams, limit ids per substream, one more count.
void lay(const std::vector<std::vector<int64_t>>& subs, int64_t& limit,
         std::vector<int64_t>& counts, std::vector<int64_t>& ids, bool extra) {
  // The row width is the longest list but at least 1: lists of 2 and 3 ids give 3, no substreams
  // give 1.
  limit = 1;
  for (const auto& s : subs) limit = std::max<int64_t>(limit, static_cast<int64_t>(s.size()));
  // With extra, one more zero count and one more zero row follow the substreams.
  counts.assign(subs.size() + (extra ? 1 : 0), 0);
  ids.assign(static_cast<std::size_t>(limit) * (subs.size() + (extra ? 1 : 0)), 0);
  for (std::size_t s = 0; s < subs.size(); ++s) {
    counts[s] = static_cast<int64_t>(subs[s].size());
    std::copy(subs[s].begin(), subs[s].end(), ids.begin() + static_cast<std::ptrdiff_t>(s * limit));
  }
}

std::string texts(const std::vector<std::string>& items, std::size_t width) {
  std::string out;
  for (const std::string& t : items) out += kest::text::fit(t, static_cast<int64_t>(width));
  // With no items one blank slot of the width comes back, so the buffer is never empty.
  return out.empty() ? std::string(width, ' ') : out;
}

}  // namespace

void MsrcArgs::streams(const std::vector<std::vector<int64_t>>& subs, int64_t strm_class) {
  // Kind 3 is the kind from_bytes treats as material streams.
  kind = 3;
  nsub = static_cast<int64_t>(subs.size());
  lay(subs, max_comp, counts, ids, true);
  subset = kesthost::substream_set_create(strm_class);
  const int64_t zero = 0;
  // ni becomes the variable count SARQ_INQ_LSTREAM gives for these counts.
  SARQ_INQ_LSTREAM(nsub, counts.data(), zero, zero, ni);
}

void MsrcArgs::prepare() {
  // The tables are built on the first call only; later changes to ni, ns or the capacities do not
  // reach them.
  if (ins_.empty()) {
    // An explicit capacity is used when positive, else the count but at least 1.
    icap_ = input_cap > 0 ? input_cap : std::max<int64_t>(ni, 1);
    scap_ = source_cap > 0 ? source_cap : std::max<int64_t>(ns, 1);
    std::vector<std::string> in(static_cast<std::size_t>(icap_ * scap_)), out, src;
    for (int64_t j = 1; j <= scap_; ++j)
      for (int64_t k = 1; k <= icap_; ++k)
        in[static_cast<std::size_t>((j - 1) * icap_ + k - 1)] =
            "I" + std::to_string(k) + "S" + std::to_string(j);
    for (int64_t k = 1; k <= icap_; ++k) out.push_back("O" + std::to_string(k));
    // Source names follow ns (at least one), not the source capacity.
    for (int64_t j = 1; j <= std::max<int64_t>(ns, 1); ++j)
      src.push_back("SRC" + std::to_string(j));
    // Inputs and outputs are 30 characters wide, sources 42.
    ins_ = texts(in, 30);
    outs_ = texts(out, 30);
    srcs_ = texts(src, 42);
  }
}

int64_t MsrcArgs::create() {
  prepare();
  const int64_t icap = icap_, scap = scap_;
  const std::string &ins = ins_, &outs = outs_, &srcs = srcs_;
  const std::string outlet42 = kest::text::fit(outlet, 42), dir(48, ' '),
                    title = kest::text::fit("multiple source", 80), general(8, ' ');
  const std::string name = kest::text::fit(model, 32);
  int64_t block = 0;
  NUV_MSRC_BASE_CREATE(words, dir.data(), name.data(), title.data(), icap, scap, nsub, subset,
                       counts.data(), ids.data(), max_comp, ns, ni, kind, ins.data(), outs.data(),
                       srcs.data(), outlet42.data(), general.data(), options.data(), block, 48,
                       32, 80, 30, 30, 42, 42, 8);
  return block;
}

void ClchngArgs::inlet(const std::vector<std::vector<int64_t>>& subs, int64_t strm_class) {
  classes[0] = 0;
  in_nsub = static_cast<int64_t>(subs.size());
  lay(subs, in_limit, in_counts, in_ids, false);
  // A set is made only for a positive class, so the material lists from from_bytes go without one.
  in_set = strm_class > 0 ? kesthost::substream_set_create(strm_class) : 0;
}

void ClchngArgs::outlet(const std::vector<std::vector<int64_t>>& subs, int64_t strm_class) {
  classes[1] = 0;
  out_nsub = static_cast<int64_t>(subs.size());
  lay(subs, out_limit, out_counts, out_ids, false);
  out_set = strm_class > 0 ? kesthost::substream_set_create(strm_class) : 0;
}

int64_t ClchngArgs::create() {
  const std::string n = kest::text::fit(name, 32), i = kest::text::fit(in_name, 32),
                    o = kest::text::fit(out_name, 32);
  int64_t block = 0;
  NUV_CLCHNG_BASE_CREATE(words, in_nsub, in_set, in_counts.data(), in_ids.data(), in_limit,
                         out_nsub, out_set, out_counts.data(), out_ids.data(), out_limit,
                         n.data(), classes, options.data(), thermo.data(), host_list, i.data(),
                         o.data(), block, 32);
  return block;
}

MsrcArgs MsrcArgs::from_bytes(const unsigned char* data, std::size_t size) {
  ByteChoices in(data, size);
  // ns is drawn from this fixed list of counts.
  static constexpr int64_t kSources[] = {0, 1, 2, 3, 4, 97, 98};
  MsrcArgs a;
  a.kind = in.next(7);
  a.ns = in.of(kSources);
  a.ni = in.next(4);
  // The indexes are 0-based, so these are option words 5 and 31.
  a.options[4] = in.next(2);
  a.options[30] = in.next(3);
  // Only kind 3 lays substreams and replaces the decoded ni with the variable count; other kinds
  // keep the choice.
  if (a.kind == 3) {
    // Material streams: NI becomes one stream's variables.
    const auto subs = in.substreams(3, 4);
    a.nsub = static_cast<int64_t>(subs.size());
    lay(subs, a.max_comp, a.counts, a.ids, true);
    const int64_t zero = 0;
    SARQ_INQ_LSTREAM(a.nsub, a.counts.data(), zero, zero, a.ni);
  }
  // Capacities past the counts, now and then.
  if (in.flag()) a.input_cap = std::max<int64_t>(a.ni, 1) + in.next(2);
  if (in.flag()) a.source_cap = std::max<int64_t>(a.ns, 1) + in.next(2);
  return a;
}

ClchngArgs ClchngArgs::from_bytes(const unsigned char* data, std::size_t size) {
  ByteChoices in(data, size);
  ClchngArgs a;
  // A non-zero class is recorded and leaves that side's lists empty; class 0 lays material lists
  // without a set.
  const auto side = [&](bool inlet) {
    const int64_t cls = in.next(3);  // material, heat, work
    if (cls != 0) {
      a.classes[inlet ? 0 : 1] = cls;
      return;
    }
    const auto subs = in.substreams(3, 4);
    if (inlet) a.inlet(subs, 0);
    else a.outlet(subs, 0);
  };
  // The inlet is decoded before the outlet, so the bytes are read in that order.
  side(true);
  side(false);
  a.options[4] = in.next(2);
  a.options[30] = in.next(3);
  return a;
}

}  // namespace kesttest
