/*
 * Fills the argument lists of NUV_PUMP_BASE_CREATE. streams lays out the component and mixer
 * tables and their option words; create pads the strings into fixed-width texts, guards empty
 * tables and passes every field in the entry's order; from_bytes reads one byte per choice, then
 * calls streams.
 */
#include "support/pump_args.h"

#include <algorithm>
#include <cstring>

#include "host/quodms.h"
#include "models/machines/pump_export.h"

namespace kesttest {

namespace {
// Blank-padded texts of `width` characters each, at least `count` of them.
std::vector<char> padded(const std::vector<std::string>& texts, std::size_t width,
                         std::size_t count = 1) {
  // Texts are cut or blank-filled to width with no terminator, so {"AB"} at width 4 gives "AB  ";
  // extra slots up to count stay blank.
  std::vector<char> out(std::max(texts.size(), count) * width, ' ');
  for (std::size_t i = 0; i < texts.size(); ++i)
    std::memcpy(out.data() + i * width, texts[i].data(), std::min(texts[i].size(), width));
  return out;
}
}  // namespace

PumpArgs::PumpArgs() : suction_area(DMS_RGLOB[1]), static_head(DMS_RGLOB[1]) {
  std::fill(std::begin(thermo), std::end(thermo), -1);
  // The inlet side: a liquid without chemistry.
  option(22) = -1;
  streams({{1, 2, 3}});
}

void PumpArgs::streams(const std::vector<std::vector<int64_t>>& subs,
                       const std::vector<int64_t>& solids, int64_t feeds) {
  // Each of the nss + 1 rows takes nc id slots, the last holding the solids; for subs {{1,2,3}}
  // with nc 5, ids becomes 1,2,3,0,0 followed by five zeros.
  nss = static_cast<int64_t>(subs.size());
  const int64_t rows = nss + 1;
  ncomp.assign(static_cast<std::size_t>(rows), 0);
  ids.assign(static_cast<std::size_t>(rows * nc), 0);
  for (int64_t s = 0; s < rows; ++s) {
    const std::vector<int64_t>& list = s < nss ? subs[static_cast<std::size_t>(s)] : solids;
    ncomp[static_cast<std::size_t>(s)] = static_cast<int64_t>(list.size());
    std::copy(list.begin(), list.end(), ids.begin() + s * nc);
  }
  m = feeds;
  const int64_t cols = m + 1;
  mix_counts.assign(static_cast<std::size_t>(rows * cols), 0);
  mix_ids.assign(static_cast<std::size_t>(rows * nc * cols), 0);
  // Entry (s, c) sits at s + c * rows; with one substream and one feed, rows is 2, indices 0 and 2
  // get the substream, 1 stays 0 and 3 gets the solids of the last, mixed column.
  for (int64_t c = 0; c < cols; ++c)
    for (int64_t s = 0; s < rows; ++s) {
      // Feeds carry no solids of their own; the mixed column is the pump's
      // inlet.
      if (s == nss && c < m) continue;
      mix_counts[static_cast<std::size_t>(s + c * rows)] = ncomp[static_cast<std::size_t>(s)];
      std::copy_n(ids.begin() + s * nc, nc, mix_ids.begin() + (s + c * rows) * nc);
    }
  option(21) = feeds > 0 ? 1 : 0;
  option(28) = feeds;
}

int64_t PumpArgs::create() {
  // At least one 32-character blank abbreviation, even with nc 0.
  const auto abbr_count = static_cast<std::size_t>(std::max<int64_t>(nc, 1));
  std::vector<char> abbr(abbr_count * 32, ' ');
  // Name lists keep at least the counts the entry may read: max(m, 1) inlets, two outlets and
  // max(option 13, 1) work streams.
  const auto dir = padded({directory}, 48), nm = padded({name}, 32), ttl = padded({title}, 80),
             gen = padded({general_text}, 8),
             inl = padded(inlet_names, 32, static_cast<std::size_t>(std::max<int64_t>(m, 1))),
             outl = padded(outlet_names, 32, 2),
             work = padded(work_names, 32, static_cast<std::size_t>(std::max<int64_t>(option(13), 1))),
             wout = padded({work_outlet_name}, 32);
  // An empty table becomes one zero so its pointer is usable, while n() still passes the real
  // length of table2, 0 in that case.
  const auto table = [](const std::vector<double>& t) {
    return t.empty() ? std::vector<double>(1, 0.0) : t;
  };
  const auto e1 = table(eff.table1), e2 = table(eff.table2), h1 = table(head.table1),
             h2 = table(head.table2), q1 = table(npshr.table1), q2 = table(npshr.table2);
  const auto n = [](const Curve& c) { return static_cast<int64_t>(c.table2.size()); };
  int64_t block = -7;
  NUV_PUMP_BASE_CREATE(
      words, a2, nss, strm_class, abbr.data(), ncomp.data(), ids.data(), nc, mix_counts.data(),
      mix_ids.data(), m, dir.data(), nm.data(), ttl.data(), gen.data(), options, thermo, phase,
      free_water, chem_flag, chem_rec, logical1, logical2, a24, setting, a26, a27, reals[0],
      reals[1], reals[2], reals[3], reals[4], reals[5], reals[6], reals[7], reals[8], reals[9],
      suction_area, static_head, ref_switch, speed_switch, r42, a43, r44, a45, eff.basis,
      eff.form, eff.coef, e1.data(), e2.data(), head.basis, head.form, head.coef, h1.data(),
      h2.data(), npsh_switch, bp_phase, bp_water, npshr.basis, npshr.form, npshr.coef,
      q1.data(), q2.data(), n(eff), n(head), n(npshr), inl.data(), outl.data(), outlet_count,
      work.data(), wout.data(), block);
  return block;
}

// Each choice consumes one byte in a fixed order, bytes past the end read 0, and a positive range
// takes the remainder: byte 7 with range 3 gives 1.
PumpArgs PumpArgs::from_bytes(const unsigned char* data, std::size_t size) {
  std::size_t at = 0;
  const auto next = [&](int64_t range) -> int64_t {
    const int64_t byte = at < size ? data[at] : 0;
    ++at;
    return range > 0 ? byte % range : byte;
  };
  static constexpr int64_t kPhases[] = {1, -1, 0, -2, 3, 2};
  PumpArgs a;
  a.option(30) = next(3);  // 0 closed, 1 or 2 open
  a.speed_switch = next(2);
  a.ref_switch = next(3);
  for (Curve* c : {&a.eff, &a.head, &a.npshr}) {
    c->basis = next(2);
    c->form = next(3);
    const int64_t n = next(4);
    // Lengths 2N and N for N from 0 to 3.
    c->table1.assign(static_cast<std::size_t>(2 * n), 1.0);
    c->table2.assign(static_cast<std::size_t>(n), 2.0);
  }
  a.npsh_switch = next(2);
  a.bp_phase = kPhases[next(6)];
  a.bp_water = next(2);
  if (next(2)) a.suction_area = 0.3;
  if (next(2)) a.static_head = 1.5;
  a.phase = kPhases[next(6)];
  a.free_water = next(2);
  a.outlet_count = 1 + next(2);
  a.option(13) = next(12);
  a.option(14) = next(2);
  a.option(31) = next(3);
  a.option(22) = kPhases[next(6)];
  a.setting = next(2);
  // Substreams: the first always with components, the others possibly
  // empty; ids 1..nc in a window chosen by the bytes.
  const int64_t nss = 1 + next(3);
  std::vector<std::vector<int64_t>> subs;
  for (int64_t s = 0; s < nss; ++s) {
    // The first substream gets 1 to nc components, the others 0 to nc; first keeps the ids inside
    // 1..nc, so nc 5 and count 2 give a first of 0 to 3 and ids up to 5.
    const int64_t count = (s == 0 ? 1 : 0) + next(s == 0 ? a.nc : a.nc + 1);
    const int64_t first = next(a.nc - count + 1);
    std::vector<int64_t> list;
    for (int64_t k = 0; k < count; ++k) list.push_back(first + k + 1);
    subs.push_back(list);
  }
  std::vector<int64_t> solids;
  // subs[0] is never empty, so front() exists.
  if (next(2)) solids.push_back(subs[0].front());
  const int64_t feeds = next(2) ? 1 + next(3) : 0;
  a.streams(subs, solids, feeds);
  // Four inlet names cover up to three feeds and twelve work names cover option word 13 up to 11.
  a.inlet_names = {"A", "B", "C", "D"};
  a.outlet_names = {"X", "Y"};
  a.work_names.assign(12, "W");
  return a;
}

}  // namespace kesttest
