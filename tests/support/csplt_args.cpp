/*
 * Builds argument sets for NUV_CSPLT_BASE_CREATE. csplt_complete works out the distribution arrays
 * from the feed's and outlets' component lists, then sizes the per-outlet, per-substream,
 * thermodynamic, inlet and text arrays, filling only what is missing or short. csplt_spread and
 * from_bytes both set counts and lists first and then call it, and from_bytes afterwards
 * overwrites the per-outlet defaults with decoded switches. create works on a copy and passes
 * fixed blank texts together with their widths.
 */
#include "support/csplt_args.h"

#include <algorithm>
#include <unordered_map>

#include "models/components/csplt_export.h"
#include "support/byte_choices.h"

namespace kesttest {

namespace {
std::string blank(std::size_t n) { return std::string(n, ' '); }
}  // namespace

void csplt_complete(CspltArgs& a) {
  // per is the number of count slots per stream (nss + 1); slots is the feed plus maxout outlets;
  // m is the per-outlet array length, at least 1 even with no outlets.
  const int64_t per = a.nss + 1, slots = a.maxout + 1, m = std::max<int64_t>(a.maxout, 1);
  const auto size = [](int64_t n) { return static_cast<std::size_t>(n); };
  // The distribution arrays are only worked out when dist_type is empty; arrays that were given
  // are kept.
  if (a.dist_type.empty()) {
    a.dist_type.assign(size(a.ncmax * a.nss), 0);
    a.ndist.assign(size(m), 0);
    for (int64_t s = 1; s <= a.nss; ++s) {
      // Maps each component on the feed's substream s to its 1-based position in the feed list.
      std::unordered_map<int64_t, int64_t> feed;
      for (int64_t j = 1; j <= a.counts[size(s - 1)]; ++j)
        feed[a.lists[size(a.ncmax * (s - 1) + j - 1)]] = j;
      // Calls f with the feed position of each component on outlet k's substream s that the feed
      // also lists; outlet components the feed lacks are skipped.
      const auto each = [&](int64_t k, auto&& f) {
        for (int64_t l = 1; l <= a.counts[size(per * k + s - 1)]; ++l) {
          const auto it = feed.find(a.lists[size(a.ncmax * (per * k + s - 1) + l - 1)]);
          if (it != feed.end()) f(it->second);
        }
      };
      // The first pass counts how many outlets take each feed component; only once all counts are
      // in can the second pass add to ndist[k] for each outlet-k component taken by two or more
      // outlets. For example, feed {1,2} with outlets {1,2} and {2} gives dist_type {1,2} and
      // ndist {1,1}. ndist adds up across every substream.
      for (int64_t k = 1; k <= a.nout; ++k)
        each(k, [&](int64_t j) { a.dist_type[size(a.ncmax * (s - 1) + j - 1)] += 1; });
      for (int64_t k = 1; k <= a.nout; ++k)
        each(k, [&](int64_t j) {
          if (a.dist_type[size(a.ncmax * (s - 1) + j - 1)] >= 2) a.ndist[size(k - 1)] += 1;
        });
    }
  }
  // Only grows a vector; longer vectors are kept as given.
  const auto fill = [&](std::vector<int64_t>& v, std::size_t n, int64_t value) {
    if (v.size() < n) v.resize(n, value);
  };
  fill(a.phase, size(m), 1);
  fill(a.free_water, size(m), 0);
  fill(a.has_flow, size(m), 0);
  fill(a.has_mass, size(m), 0);
  fill(a.has_ss, size(m), 0);
  fill(a.chem_flag, size(m), 0);
  fill(a.chem_rec, size(m), 0);
  fill(a.flow_basis, size(a.ncmax * a.nss * m), -1);
  fill(a.mass_frac, size(a.ncmax * a.nss * m), 0);
  fill(a.ss_spec, size(a.nss * m), 0);
  if (a.thermo.empty()) {
    // One 75-word record per slot, all -1 except words 1, 13, 14 and 61; word 14 takes the slot's
    // first-substream count from counts[per * k].
    a.thermo.assign(size(75 * slots), -1);
    for (int64_t k = 0; k < slots; ++k) {
      int64_t* t = a.thermo.data() + 75 * k;
      t[0] = 2;
      t[60] = 1;
      t[12] = 1;
      t[13] = a.counts[size(per * k)];
    }
  }
  // The inlet arrays cover the feed plus ninlet mixer streams, per count slots each.
  fill(a.in_counts, size((a.ninlet + 1) * per), 0);
  fill(a.in_lists, size(a.ncmax * per * (a.ninlet + 1)), 0);
  if (a.names.empty()) a.names = blank(size(32 * a.ncmax));
  if (a.feed_name.empty()) a.feed_name = blank(32);
  if (a.heat_name.empty()) a.heat_name = blank(32);
  // Outlet names get m slots of 32 characters.
  if (a.outlet_names.size() < size(32 * m)) a.outlet_names.resize(size(32 * m), ' ');
}

CspltArgs csplt_spread(int64_t nout, int64_t d) {
  CspltArgs a;
  a.nout = a.maxout = nout;
  a.ncmax = d;
  const auto size = [](int64_t n) { return static_cast<std::size_t>(n); };
  // With nss = 1 each stream has two count slots, so stream k's count sits at 2k and its list at
  // 2dk.
  a.counts.assign(size(2 * (nout + 1)), 0);
  a.lists.assign(size(2 * d * (nout + 1)), 0);
  for (int64_t k = 0; k <= nout; ++k) {
    a.counts[size(2 * k)] = d;
    // The feed lists 1..d; outlet k starts from component k + 1 and wraps around, so d = 3 and k =
    // 1 gives 2,3,1.
    for (int64_t j = 0; j < d; ++j) a.lists[size(2 * d * k + j)] = (j + k) % d + 1;
  }
  csplt_complete(a);
  return a;
}

int64_t CspltArgs::create(int64_t nslots) const {
  // Copies the arguments so the const method can still hand out writable buffers.
  CspltArgs x = *this;
  const std::string model = "CSPBENCH" + blank(24), dir = blank(48), title = blank(80),
                    thermo_text = blank(80), gen_text = blank(8);
  int64_t block = -1;
  const int64_t unused = 0, tc = 1, ef = -1;
  const double mf = 1.0, vf = 0.5, ef_factor = 0.25;
  NUV_CSPLT_BASE_CREATE(nslots, x.nout, x.nss, x.stream_class, unused, x.counts.data(),
                        x.names.data(), x.lists.data(), unused, x.volume_unit, mf, vf, ef_factor,
                        x.ndist.data(), x.has_flow.data(), x.flow_basis.data(), x.has_mass.data(),
                        x.mass_frac.data(), x.has_ss.data(), x.ss_spec.data(),
                        x.dist_type.data(), x.thermo.data(), x.phase.data(),
                        x.free_water.data(), x.chem_flag.data(), x.chem_rec.data(), x.maxout,
                        x.ncmax, x.feed_name.data(), x.outlet_names.data(), x.heat_name.data(),
                        model.data(), dir.data(), title.data(), thermo_text.data(),
                        gen_text.data(), x.options.data(), tc, ef, x.in_counts.data(),
                        x.in_lists.data(), x.ninlet, block, 32, 32, 32, 32, 32, 48, 80, 80, 8);
  return block;
}

CspltArgs CspltArgs::from_bytes(const unsigned char* data, std::size_t size) {
  ByteChoices in(data, size);
  static constexpr int64_t kBases[] = {-1, 1, 2, 3, 0};
  CspltArgs a;
  const auto at = [](int64_t n) { return static_cast<std::size_t>(n); };
  a.nout = in.next(4);
  a.maxout = a.nout + in.next(2);
  a.nss = 1 + in.next(2);
  a.stream_class = in.next(4);
  a.ncmax = 4;
  a.volume_unit = in.next(2);
  const int64_t per = a.nss + 1, slots = a.maxout + 1;
  a.counts.assign(at(per * slots), 0);
  a.lists.assign(at(a.ncmax * per * slots), 0);
  for (int64_t k = 0; k <= a.nout; ++k)
    for (int64_t s = 0; s < a.nss; ++s) {
      // The feed's first substream asks for one component more than the others do; each list lands
      // in its stream's ncmax-wide slot.
      const auto list = in.window((k == 0 && s == 0 ? 1 : 0) + in.next(a.ncmax), a.ncmax);
      a.counts[at(per * k + s)] = static_cast<int64_t>(list.size());
      std::copy(list.begin(), list.end(), a.lists.begin() + a.ncmax * (per * k + s));
    }
  // A set flag turns on the inlet mixer: option words 21 and 28 (zero-based 20 and 27), with
  // ninlet feeds.
  if (in.flag()) {
    a.ninlet = 1 + in.next(2);
    a.options[20] = 1;
    a.options[27] = a.ninlet;
  }
  // Runs before the per-outlet decoding so those vectors already have their sizes; its defaults
  // are then overwritten.
  csplt_complete(a);
  for (int64_t k = 0; k < std::max<int64_t>(a.maxout, 1); ++k) {
    a.phase[at(k)] = in.of(kDecodedPhases);
    a.free_water[at(k)] = in.next(2);
    a.has_flow[at(k)] = in.next(2);
    a.has_mass[at(k)] = in.next(2);
    a.has_ss[at(k)] = in.next(2);
  }
  for (int64_t& b : a.flow_basis) b = in.of(kBases);
  for (int64_t& f : a.mass_frac) f = in.next(2);
  for (int64_t& s : a.ss_spec) s = in.next(2);
  // The mixer's feeds carry the feed's lists.
  for (int64_t c = 0; c <= a.ninlet && a.options[20] != 0; ++c)
    for (int64_t s = 0; s < a.nss; ++s) {
      a.in_counts[at(per * c + s)] = a.counts[at(s)];
      std::copy_n(a.lists.begin() + a.ncmax * s, a.ncmax,
                  a.in_lists.begin() + a.ncmax * (per * c + s));
    }
  // Zero-based indices: option words 7, 11, 12, 30 and 31.
  a.options[6] = in.next(2);
  a.options[10] = in.next(2);
  a.options[11] = in.next(2);
  a.options[29] = in.next(2);
  a.options[30] = in.next(2);
  return a;
}

}  // namespace kesttest
