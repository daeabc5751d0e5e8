/*
 * Turns the plain argument structs into the blank-padded character fields and list pointers the
 * host creation routines take, calls them, and returns the block index they set. lists() lays out
 * the substream counts and ids and, for a splitter, the per-outlet codes, ranks, order and key
 * items and the mixer lists. create() calls it with no substreams when it has not run yet.
 * from_bytes() draws every choice from one ByteChoices reader in a fixed order.
 */
#include "support/split_args.h"

#include <algorithm>
#include <cstring>

#include "models/streams/dupl.h"
#include "models/streams/split_export.h"
#include "support/byte_choices.h"

namespace kesttest {

namespace {
// Lays texts end to end in blank-filled fields of width bytes, each cut at width, with room for at
// least count fields and never fewer than one. For example, {"F1","F2"} at width 32 with count 3
// gives 96 bytes, with F1 at 0 and F2 at 32.
std::vector<char> padded(const std::vector<std::string>& texts, std::size_t width,
                         std::size_t count = 1) {
  std::vector<char> out(std::max({texts.size(), count, std::size_t{1}}) * width, ' ');
  for (std::size_t i = 0; i < texts.size(); ++i)
    std::memcpy(out.data() + i * width, texts[i].data(), std::min(texts[i].size(), width));
  return out;
}

// counts gets nsub + 1 entries and ids gets limit slots for each of them. Substream s puts its
// size in counts[s] and its ids from position limit * s, and lists past nsub are ignored.
void fill_lists(int64_t nsub, int64_t limit, const std::vector<std::vector<int64_t>>& subs,
                std::vector<int64_t>& counts, std::vector<int64_t>& ids) {
  counts.assign(static_cast<std::size_t>(nsub + 1), 0);
  ids.assign(static_cast<std::size_t>(limit * (nsub + 1)), 0);
  for (std::size_t s = 0; s < subs.size() && static_cast<int64_t>(s) < nsub; ++s) {
    counts[s] = static_cast<int64_t>(subs[s].size());
    std::copy(subs[s].begin(), subs[s].end(), ids.begin() + limit * static_cast<int64_t>(s));
  }
}

// A list of at least one element, so that its address is always valid.
const int64_t* data_of(const std::vector<int64_t>& v) {
  // Static, so the address stays valid after return; an empty vector's data() may be null.
  static const int64_t zero = 0;
  return v.empty() ? &zero : v.data();
}
}  // namespace

void SplitArgs::lists(const std::vector<std::vector<int64_t>>& substreams) {
  fill_lists(nsub, limit, substreams, counts, ids);
  // With vector[4] set there is one code and key item per substream and outlet, so 2 substreams
  // and 3 outlets give 6 entries.
  const auto n = static_cast<std::size_t>(vector[4] != 0 ? nsub * outlets : outlets);
  codes.assign(n, 1);
  key_numbers.assign(n, 0);
  key_groups.assign(n, 0);
  ranks.resize(static_cast<std::size_t>(outlets));
  order.resize(static_cast<std::size_t>(outlets));
  // Outlet k starts at -k in both lists; from_bytes may later flip each sign.
  for (int64_t k = 1; k <= outlets; ++k) {
    ranks[static_cast<std::size_t>(k - 1)] = -k;
    order[static_cast<std::size_t>(k - 1)] = -k;
  }
  // The mixer lists cover mix_inlets + 1 inlet positions, each with nsub + 1 counts and limit ids
  // per substream position.
  mix_counts.assign(static_cast<std::size_t>((mix_inlets + 1) * (nsub + 1)), 0);
  mix_ids.assign(static_cast<std::size_t>((nsub + 1) * limit * (mix_inlets + 1)), 0);
}

int64_t SplitArgs::create() {
  if (counts.empty()) lists({});
  // Component names are left blank, one 32-byte field per position up to limit.
  const std::vector<char> comp_names(static_cast<std::size_t>(std::max<int64_t>(limit, 1)) * 32,
                                     ' ');
  // There is one field for each inlet counted by option word 27 and for each outlet, even when
  // fewer names were given.
  const auto inl = padded(inlet_names, 32, static_cast<std::size_t>(std::max<int64_t>(options[27], 1))),
             out = padded(outlet_names, 32, static_cast<std::size_t>(std::max<int64_t>(outlets, 1))),
             text80 = padded({""}, 80), general = padded({""}, 8), name = padded({model}, 32),
             dir = padded({directory}, 48), ttl = padded({title}, 80);
  int64_t block = 0;
  // The trailing integers are the byte lengths of the character arguments in the order they
  // appear. Model and directory pass their own lengths, not their padded field widths.
  NUV_SPLIT_BASE_CREATE(words, nsub, subset, outlets, comp_names.data(), data_of(counts),
                        data_of(ids), limit, thermo, mass_unit, volume_unit, mass_factor,
                        volume_factor, name.data(), dir.data(), ttl.data(), text80.data(),
                        general.data(), options, vector, inl.data(), out.data(),
                        data_of(mix_counts), data_of(mix_ids), mix_inlets, data_of(codes),
                        data_of(ranks), data_of(order), data_of(key_numbers),
                        data_of(key_groups), data_of(member_counts), data_of(starts),
                        data_of(member_data), data_of(members), group_count, member_count,
                        block, 32, static_cast<int64_t>(model.size()),
                        static_cast<int64_t>(directory.size()), 80, 80, 8, 32, 32);
  return block;
}

void DuplArgs::lists(const std::vector<std::vector<int64_t>>& substreams) {
  fill_lists(nsub, limit, substreams, counts, ids);
}

int64_t DuplArgs::create() {
  if (counts.empty()) lists({});
  const std::vector<char> comp_names(static_cast<std::size_t>(std::max<int64_t>(limit, 1)) * 32,
                                     ' ');
  // Duplicator port names take 42-byte fields, where the splitter's take 32.
  const auto inl = padded({inlet_name}, 42),
             out = padded(outlet_names, 42, static_cast<std::size_t>(std::max<int64_t>(outlets, 1))),
             general = padded({""}, 8), name = padded({model}, 32),
             dir = padded({directory}, 48), ttl = padded({title}, 80);
  int64_t block = 0;
  // The lengths follow the character arguments: component names, model, directory, title, general,
  // inlet and outlets.
  NUV_DUPL_BASE_CREATE(words, nsub, subset, outlets, comp_names.data(), data_of(counts),
                       data_of(ids), limit, mass_unit, volume_unit, mass_factor, volume_factor,
                       name.data(), dir.data(), ttl.data(), general.data(), options, vector,
                       inl.data(), out.data(), block, 32, static_cast<int64_t>(model.size()),
                       static_cast<int64_t>(directory.size()), 80, 8, 42, 42);
  return block;
}

// Choices are read in this fixed order, so moving a draw changes what every stored byte sequence
// decodes to.
SplitArgs SplitArgs::from_bytes(const unsigned char* data, std::size_t size) {
  ByteChoices in(data, size);
  static constexpr int64_t kCodes[] = {1, 2, 3, 4, 5, 8, 12, 16, 20, 21};
  SplitArgs a;
  a.vector[1] = in.next(3);  // material, heat, work
  a.vector[3] = in.next(2);  // ratios
  a.vector[4] = in.next(2);  // codes per substream
  a.vector[0] = in.next(2);
  a.outlets = in.next(5);
  const auto subs = in.substreams(3, a.limit);
  // nsub is however many lists the reader returned.
  a.nsub = static_cast<int64_t>(subs.size());
  a.volume_unit = in.next(2);
  a.mix_inlets = 1 + in.next(2);
  a.option(21) = in.next(2);
  a.option(22) = in.of(kDecodedPhases);
  // This is drawn after mix_inlets, so its choices widen with the inlet count.
  a.option(28) = in.next(a.mix_inlets + 2);
  a.option(10) = in.next(2);
  // lists() must follow the draws of nsub, outlets, vector[4] and mix_inlets, because it sizes its
  // lists from them. The loops below then overwrite its defaults.
  a.lists(subs);
  for (int64_t& c : a.codes) c = in.of(kCodes);
  // A drawn flag flips an entry's sign, so outlet k ends as k or -k.
  for (int64_t& r : a.ranks) r = in.flag() ? -r : r;
  for (int64_t& o : a.order) o = in.flag() ? -o : o;
  // One key group of two members (component ids 1 and 2) when asked for.
  a.group_count = in.next(2);
  if (a.group_count > 0) {
    a.member_count = 2;
    a.starts = {1};
    a.members = {1, 2};
    a.member_data = {0, 0};
    // There is one member count per substream when codes are shared, and a single one when
    // vector[4] asks for codes per substream.
    a.member_counts.assign(static_cast<std::size_t>(a.vector[4] == 0 ? a.nsub : 1), 2);
    // Key items name the group or none (a host's sizing takes every group
    // number it meets as one of the configuration's).
    for (int64_t& g : a.key_groups) g = in.next(2);
  }
  // Key numbers are drawn whether or not a group exists.
  for (int64_t& k : a.key_numbers) k = in.next(4);
  a.inlet_names = {"F1", "F2", "F3", "F4"};
  a.outlet_names = {"P1", "P2", "P3", "P4", "P5"};
  return a;
}

DuplArgs DuplArgs::from_bytes(const unsigned char* data, std::size_t size) {
  ByteChoices in(data, size);
  static constexpr int64_t kOutlets[] = {0, 1, 2, 3, 4, 49, 50, 120};
  DuplArgs a;
  a.outlets = in.of(kOutlets);
  a.vector[1] = in.next(4);  // material, heat, work; 3 is no class
  a.vector[2] = in.next(3);
  a.vector[0] = in.next(2);
  const auto subs = in.substreams(3, a.limit);
  a.nsub = static_cast<int64_t>(subs.size());
  a.volume_unit = in.next(2);
  a.lists(subs);
  a.inlet_name = "FEED";
  // At least one name is made even with no outlets, matching the single field padded() gives. For
  // example, 3 outlets give D1, D2 and D3.
  for (int64_t k = 1; k <= std::max<int64_t>(a.outlets, 1); ++k)
    a.outlet_names.push_back("D" + std::to_string(k));
  return a;
}

}  // namespace kesttest
