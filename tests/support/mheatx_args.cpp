/*
 * Builds the arguments of the multi-stream exchanger's host-code create and calls it. of() numbers
 * the streams and heat streams and can attach a zone record made by zone_record(). from_bytes()
 * decodes a configuration through ByteChoices and reuses of() for the names. create() flattens the
 * per-stream structs into what NUV_MHEATX_BASE_CREATE takes: per-stream arrays, row-per-substream
 * component tables, 100 option and 75 thermo words per stream, and blank-padded 32-character name
 * tables. It returns the block index the call wrote.
 */
#include "support/mheatx_args.h"

#include <algorithm>
#include <cstring>

#include "host/kesthost_test.h"
#include "models/heat/mheatx_export.h"
#include "support/byte_choices.h"

namespace kesttest {

namespace {
constexpr std::size_t kWidth = 32;

void put(std::vector<char>& list, std::size_t i, const std::string& text) {
  // Copies into slot i of a 32-wide table, cutting text past 32 characters; the rest of the slot
  // keeps the blanks it was filled with.
  std::memcpy(list.data() + i * kWidth, text.data(), std::min(text.size(), kWidth));
}
}  // namespace

MheatxStream::MheatxStream() { std::fill(std::begin(thermo), std::end(thermo), -1); }

MheatxArgs MheatxArgs::of(int64_t N, const std::vector<int64_t>& heat_signs, int64_t n) {
  MheatxArgs a;
  // Replaces the stream list rather than appending, so the default stream goes; N of 0 leaves no
  // streams.
  a.streams.assign(static_cast<std::size_t>(N), MheatxStream{});
  for (int64_t m = 1; m <= N; ++m) {
    MheatxStream& s = a.streams[static_cast<std::size_t>(m - 1)];
    const std::string k = std::to_string(m);
    s.name = "S" + k;
    s.outlet = "S" + k + "_OUT";
    s.outlet2 = "S" + k + "_OUT2";
    s.heat = "Q" + k;
    s.net_heat = "QN" + k;
    s.code = m;
  }
  for (std::size_t k = 0; k < heat_signs.size(); ++k)
    a.heats.push_back({heat_signs[k], "H" + std::to_string(k + 1), "C" + std::to_string(k + 1)});
  a.nint = n;
  // n intervals take a record of n + 1 points, e.g. n 4 gives 5 points and 4 zones; n 0 leaves
  // zones at 0.
  if (n >= 1) a.zones = zone_record(n + 1);
  return a;
}

int64_t MheatxArgs::zone_record(int64_t points, int64_t mode) {
  kesthost::HtxchZones z;
  z.mode = mode;
  z.nz = points - 1;
  z.npts = points;
  return kesthost::htxch_zone_record_create(z);
}

int64_t MheatxArgs::create() {
  const std::size_t N = streams.size(), H = heats.size();
  // ss_dim is only a floor: with streams of 1 and 3 substreams and ss_dim 0, dim becomes 3.
  int64_t dim = ss_dim;
  for (const MheatxStream& s : streams)
    dim = std::max<int64_t>(dim, static_cast<int64_t>(s.subs.size()));
  // Each stream gets dim + 1 rows, the last for inert solids, and each row holds maxcomp ids.
  const std::size_t rows = static_cast<std::size_t>(dim) + 1, mc = static_cast<std::size_t>(maxcomp);
  // Sized for at least one stream and one heat stream, so zero counts still hand over non-empty
  // buffers.
  const std::size_t n1 = std::max<std::size_t>(N, 1), h1 = std::max<std::size_t>(H, 1);
  std::vector<int64_t> codes(n1), split(n1), nss(n1), ss(n1), phase(n1), water(n1), chem(n1),
      rec(n1), dp(n1), ncomp(rows * n1), comps(rows * mc * n1), options(100 * n1),
      thermo(75 * n1, -1), signs(h1);
  std::vector<char> names(kWidth * n1, ' '), outlets(2 * kWidth * n1, ' '),
      heat_names(kWidth * std::max(n1, h1), ' '), net(kWidth * n1, ' '),
      curves(kWidth * h1, ' '), blk(kWidth, ' ');
  for (std::size_t i = 0; i < N; ++i) {
    const MheatxStream& s = streams[i];
    codes[i] = s.code;
    split[i] = s.outlet_split;
    nss[i] = static_cast<int64_t>(s.subs.size());
    ss[i] = s.ss_ids;
    phase[i] = s.phase;
    water[i] = s.free_water;
    chem[i] = s.chem_flag;
    rec[i] = s.chem_rec;
    dp[i] = s.dp_param;
    for (std::size_t r = 0; r <= s.subs.size(); ++r) {
      const std::vector<int64_t>& list = r < s.subs.size() ? s.subs[r] : s.solids;
      // Inert solids stand in the row after the last substream.
      ncomp[i * rows + r] = static_cast<int64_t>(list.size());
      // Row r of stream i starts at (i * rows + r) * maxcomp; a list must hold at most maxcomp
      // ids, as the copy takes it whole.
      std::copy(list.begin(), list.end(), comps.begin() + static_cast<std::ptrdiff_t>((i * rows + r) * mc));
    }
    std::copy(std::begin(s.options), std::end(s.options), options.begin() + static_cast<std::ptrdiff_t>(100 * i));
    std::copy(std::begin(s.thermo), std::end(s.thermo), thermo.begin() + static_cast<std::ptrdiff_t>(75 * i));
    put(names, i, s.name);
    put(outlets, i, s.outlet);
    // Second outlets follow all first outlets in one table of 2N slots, so stream i's goes to slot
    // N + i.
    put(outlets, N + i, s.outlet2);
    put(heat_names, i, s.heat);
    put(net, i, s.net_heat);
  }
  // Runs after the stream loop, so heat-stream names overwrite stream heat names in the shared
  // slots 0..H-1.
  for (std::size_t k = 0; k < H; ++k) {
    signs[k] = heats[k].sign;
    // Elements 1..H name the exchanger's heat streams (and stream k's heat
    // stream, as the exchanger hands element m to side m).
    put(heat_names, k, heats[k].name);
    put(curves, k, heats[k].curve);
  }
  put(blk, 0, name);
  const int64_t nstream = static_cast<int64_t>(N), nheat = static_cast<int64_t>(H);
  // If the create never writes block, -7 comes back.
  int64_t block = -7;
  NUV_MHEATX_BASE_CREATE(nslots, blk.data(), nstream, side_sign, codes.data(), split.data(),
                         nheat, signs.data(), hot_own, cold_own, nss.data(), ss.data(), dim,
                         ncomp.data(), comps.data(), maxcomp, options.data(), thermo.data(),
                         phase.data(), water.data(), chem.data(), rec.data(), flag1, flag2,
                         zones, dp.data(), nint, reverse_heat, names.data(), outlets.data(),
                         heat_names.data(), net.data(), curves.data(), block, 32, 32, 32, 32, 32,
                         32);
  return block;
}

MheatxArgs MheatxArgs::from_bytes(const unsigned char* data, std::size_t size) {
  ByteChoices in(data, size);
  MheatxArgs a;
  // Stream count and heat-stream signs are decoded first, and of() gives them names with no
  // intervals.
  const int64_t n = in.next(4);
  std::vector<int64_t> signs;
  for (int64_t h = in.next(3); h > 0; --h) signs.push_back(in.flag() ? -1 : 1);
  const MheatxArgs named = of(n, signs, 0);
  a.streams = named.streams;
  a.heats = named.heats;
  a.side_sign = in.flag() ? -1 : 1;
  a.hot_own = in.next(2);
  a.cold_own = in.next(2);
  a.reverse_heat = in.next(2);
  a.flag1 = in.next(2);
  a.flag2 = in.next(2);
  a.nint = in.next(4);
  // A first choice of 0 means no record; otherwise nint plus an extra, e.g. nint 2 and extra 1
  // give 3 points. No record is made here.
  a.zone_points = in.next(3) == 0 ? 0 : a.nint + in.next(2);
  for (MheatxStream& s : a.streams) {
    // The choice range grows with the stream count n.
    s.code = in.next(n + 2);
    s.outlet_split = in.next(3);
    s.subs = in.substreams(3, a.maxcomp);
    if (in.flag()) s.solids = in.window(1, a.maxcomp);
    s.phase = in.of(kDecodedPhases);
    s.free_water = in.next(2);
    s.dp_param = in.next(3);
    s.option(11) = in.next(3);
    // Option 21 is 1 only when the choice is 0.
    s.option(21) = in.next(4) == 0 ? 1 : 0;
    s.option(30) = in.next(2);
    s.option(31) = in.next(2);
  }
  return a;
}

}  // namespace kesttest
