/*
 * Fills the argument lists of NUV_REQUIL_BASE_CREATE. streams derives nc from the longest list,
 * lays out the component and mixer tables, then calls reactions, whose coefficient table depends
 * on nss and nc; create pads texts and guards empty reaction lists; requil_case and from_bytes set
 * nrc before streams so the reactions follow it.
 */
#include "support/requil_args.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "models/reactor/requil_export.h"
#include "support/byte_choices.h"

namespace kesttest {

namespace {
// Blank-padded texts of `width` characters each, at least `count` of them.
std::vector<char> padded(const std::vector<std::string>& texts, std::size_t width,
                         std::size_t count = 1) {
  std::vector<char> out(std::max(texts.size(), count) * width, ' ');
  for (std::size_t i = 0; i < texts.size(); ++i)
    std::memcpy(out.data() + i * width, texts[i].data(), std::min(texts[i].size(), width));
  return out;
}
}  // namespace

RequilArgs::RequilArgs() {
  std::fill(std::begin(thermo), std::end(thermo), -1);
  streams({{1, 2, 3}});
}

// nc is the longest list, at least 1, and the outlet's own row stays empty: subs {{1,2},{3}} give
// nc 2, ncomp 2,1,0 and ids 1,2,3,0,0,0.
void RequilArgs::streams(const std::vector<std::vector<int64_t>>& subs, int64_t n_feeds) {
  nss = static_cast<int64_t>(subs.size());
  nc = 1;
  for (const auto& s : subs) nc = std::max<int64_t>(nc, static_cast<int64_t>(s.size()));
  const int64_t rows = nss + 1;
  ncomp.assign(static_cast<std::size_t>(rows), 0);
  ids.assign(static_cast<std::size_t>(rows * nc), 0);
  for (int64_t s = 0; s < nss; ++s) {
    const auto& list = subs[static_cast<std::size_t>(s)];
    ncomp[static_cast<std::size_t>(s)] = static_cast<int64_t>(list.size());
    std::copy(list.begin(), list.end(), ids.begin() + s * nc);
  }
  feeds = n_feeds;
  const int64_t cols = feeds + 1;
  mix_counts.assign(static_cast<std::size_t>(rows * cols), 0);
  mix_ids.assign(static_cast<std::size_t>(rows * nc * cols), 0);
  // Entry (s, c) sits at s + c * rows; every column, the mixed one included, repeats the substream
  // rows and leaves the outlet row 0.
  for (int64_t c = 0; c < cols; ++c)
    for (int64_t s = 0; s < nss; ++s) {
      mix_counts[static_cast<std::size_t>(s + c * rows)] = ncomp[static_cast<std::size_t>(s)];
      std::copy_n(ids.begin() + s * nc, nc, mix_ids.begin() + (s + c * rows) * nc);
    }
  option(21) = feeds > 0 ? 1 : 0;
  option(28) = feeds;
  // Recomputed here because the coefficient table has nss * nc * nrc entries; earlier flags and
  // coefficients return to the defaults.
  reactions(nrc);
}

// For nss 1, nc 3 and r 2 this gives numbers 1,2 and six coefficients of c; r 0 leaves all three
// lists empty.
void RequilArgs::reactions(int64_t r, double c) {
  nrc = r;
  numbers.clear();
  flags.assign(static_cast<std::size_t>(r), 0);
  for (int64_t k = 1; k <= r; ++k) numbers.push_back(k);
  coefs.assign(static_cast<std::size_t>(nss * nc * r), c);
}

int64_t RequilArgs::create() {
  std::vector<char> abbr(static_cast<std::size_t>(std::max<int64_t>(nc, 1)) * 32, ' ');
  // Empty lists become one fill value so their pointers are usable; nrc still passes the real
  // count.
  const auto one_at_least = [](auto v, auto fill) {
    if (v.empty()) v.assign(1, fill);
    return v;
  };
  const auto nums = one_at_least(numbers, int64_t{0}), fl = one_at_least(flags, int64_t{0});
  const auto co = one_at_least(coefs, 0.0);
  const auto dir = padded({directory}, 48), nm = padded({model}, 32), ttl = padded({title}, 80),
             lt = padded({long_text}, 80), st = padded({short_text}, 8),
             inl = padded(inlet_names, 32, static_cast<std::size_t>(std::max<int64_t>(feeds, 1))),
             outl = padded(outlet_names, 32, 2),
             hin = padded(heat_in_names, 32,
                          static_cast<std::size_t>(std::max<int64_t>(options[10], 1))),
             hout = padded({heat_out_name}, 32);
  const int64_t unused = 0;
  int64_t block = -7;
  // The trailing lengths follow the texts in order: abbreviations 32, long text 80, short text 8,
  // five 32-character name lists, directory 48 and title 80.
  NUV_REQUIL_BASE_CREATE(words, nss, strm_class, abbr.data(), ncomp.data(), ids.data(), nc,
                         mix_counts.data(), mix_ids.data(), feeds, thermo, phase, phase_option,
                         chem_flag, chem_rec, switch1, switch2, int_option, volume_option,
                         reals[0], reals[1], reals[2], lt.data(), st.data(), options, nrc,
                         nums.data(), fl.data(), co.data(), inl.data(), outl.data(), hin.data(),
                         hout.data(), nm.data(), dir.data(), ttl.data(), unused, block, 32, 80, 8,
                         32, 32, 32, 32, 32, 48, 80);
  return block;
}

// nrc is set before streams, which sizes the reactions from it; ids run from first to first + n -
// 1.
RequilArgs requil_case(int64_t n, int64_t r, int64_t feeds, int64_t first) {
  RequilArgs a;
  a.nrc = r;
  std::vector<int64_t> list;
  for (int64_t k = 0; k < n; ++k) list.push_back(first + k);
  a.streams({list}, feeds);
  return a;
}

RequilArgs RequilArgs::from_bytes(const unsigned char* data, std::size_t size) {
  ByteChoices in(data, size);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double coefs[] = {1.0, -1.0, 0.0, 2.5, nan};
  RequilArgs a;
  const auto subs = in.substreams(3, 5);
  a.nrc = in.next(4);
  a.streams(subs, in.next(3));
  // Flags and coefficients are overwritten after streams has sized them, so their counts follow
  // the decoded reactions and substreams.
  for (int64_t& f : a.flags) f = in.next(3) - 1;
  for (double& c : a.coefs) c = in.of(coefs);
  a.phase = in.of(kDecodedPhases);
  a.phase_option = in.next(2);
  a.volume_option = in.next(2);
  a.option(11) = in.next(3);
  a.option(12) = in.next(2);
  a.option(15) = in.next(2) * 2;
  a.option(30) = in.next(2);
  a.option(31) = in.next(2);
  a.inlet_names = {"FA", "FB"};
  a.outlet_names = {"GAS", "LIQ"};
  a.heat_in_names = {"H1", "H2"};
  a.heat_out_name = "HO";
  return a;
}

}  // namespace kesttest
