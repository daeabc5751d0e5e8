/*
 * Assembles the argument set for the heat exchanger's base create: a hot and a cold side, each
 * with component lists, options, thermodynamic words and names, plus exchanger-wide settings and
 * an inlet-mixer table taken from the hot side. from_bytes fills both sides and the settings from
 * a stream of byte choices. hot_mixer copies the hot side's lists, so it must run after those are
 * final. create pads every text to its fixed width and passes all of it, with the widths, to
 * NUV_HTXCH_BASE_CREATE, returning the block that call writes.
 */
#include "support/htxch_args.h"

#include <algorithm>
#include <cstring>

#include "models/heat/htxch_export.h"
#include "support/byte_choices.h"

namespace kesttest {

namespace {
// Lays the texts into blank-filled fields of the given width, at least count fields, cutting
// longer texts: {"I1"} at width 32 and count 4 gives 128 characters with "I1" at the start.
std::vector<char> padded(const std::vector<std::string>& texts, std::size_t width,
                         std::size_t count = 1) {
  std::vector<char> out(std::max(texts.size(), count) * width, ' ');
  for (std::size_t i = 0; i < texts.size(); ++i)
    std::memcpy(out.data() + i * width, texts[i].data(), std::min(texts[i].size(), width));
  return out;
}
}  // namespace

HtxchSide::HtxchSide() {
  // Every thermodynamic word and option 22 start at -1; the default is one substream with
  // components 1, 2 and 3.
  std::fill(std::begin(thermo), std::end(thermo), -1);
  option(22) = -1;
  streams({{1, 2, 3}});
}

void HtxchSide::streams(const std::vector<std::vector<int64_t>>& subs,
                        const std::vector<int64_t>& solids) {
  nss = static_cast<int64_t>(subs.size());
  // One row per substream plus a last row for the solids, each nc ids wide: subs {{1, 2, 3}}
  // without solids gives ncomp {3, 0}.
  const int64_t rows = nss + 1;
  ncomp.assign(static_cast<std::size_t>(rows), 0);
  ids.assign(static_cast<std::size_t>(rows * nc), 0);
  for (int64_t s = 0; s < rows; ++s) {
    const std::vector<int64_t>& list = s < nss ? subs[static_cast<std::size_t>(s)] : solids;
    ncomp[static_cast<std::size_t>(s)] = static_cast<int64_t>(list.size());
    std::copy(list.begin(), list.end(), ids.begin() + s * nc);
  }
}

// Only the first substream's count changes; from_bytes passes zero or a negative value.
void HtxchSide::absent(int64_t count1) { ncomp[0] = count1; }

// Even with no feeds the mixer table gets its one last column filled from the hot side.
HtxchArgs::HtxchArgs() { hot_mixer(0); }

void HtxchArgs::hot_mixer(int64_t feeds) {
  nin = feeds;
  // The table is column-major: entry (s, c) is at s + c * rows and its ids start at (s + c * rows)
  // * nc. Rows cover the larger side; columns are the nin feeds plus a last column.
  const int64_t rows = std::max(hot.nss, cold.nss) + 1, cols = nin + 1, nc = hot.nc;
  in_ncomp.assign(static_cast<std::size_t>(rows * cols), 0);
  in_complist.assign(static_cast<std::size_t>(rows * nc * cols), 0);
  for (int64_t c = 0; c < cols; ++c)
    for (int64_t s = 0; s < hot.nss + 1; ++s) {
      if (s == hot.nss && c < nin) continue;  // feeds carry no solids
      in_ncomp[static_cast<std::size_t>(s + c * rows)] = hot.ncomp[static_cast<std::size_t>(s)];
      std::copy_n(hot.ids.begin() + s * nc, nc, in_complist.begin() + (s + c * rows) * nc);
    }
  // feeds 2 sets hot option 21 to 1 and option 28 to 2; feeds 0 sets both to 0.
  hot.option(21) = feeds > 0 ? 1 : 0;
  hot.option(28) = feeds;
}

int64_t HtxchArgs::create() {
  // One blank 32-character abbreviation field per component of the wider side, at least one.
  const auto nc = static_cast<std::size_t>(std::max<int64_t>(std::max(hot.nc, cold.nc), 1));
  std::vector<char> abbr(nc * 32, ' ');
  const auto ax = padded({aux}, 32), nm = padded({name}, 32), ttl = padded({title}, 80),
             xt = padded({xch_text}, 8);
  struct Texts {
    std::vector<char> text, inlets, outs, heats, net;
  };
  const auto texts = [](const HtxchSide& s) {
    return Texts{padded({s.text}, 80),
                 padded(s.inlet_names, 32, 4),
                 padded(s.out_names, 32, 2),
                 padded(s.heat_names, 32, static_cast<std::size_t>(std::max<int64_t>(s.options[10], 1))),
                 padded({s.net_heat_name}, 32)};
  };
  const Texts h = texts(hot), c = texts(cold);
  // If the create does not write block, this starting value is what is returned.
  int64_t block = -7;
  // The trailing numbers are the character widths of the text arguments, in the order those are
  // passed.
  NUV_HTXCH_BASE_CREATE(
      words, ax.data(), nm.data(), ttl.data(), abbr.data(), hot.nss, hot.ss_ids,
      hot.ncomp.data(), hot.ids.data(), hot.nc, hot.options, hot.thermo, hot.phase,
      hot.free_water, hot.chem_flag, hot.chem_rec, hot.flag1, hot.flag2, h.text.data(),
      hot.real1, hot.stored_int, hot.vol_flag, hot.real2, hot.real3, hot.real4, hot.sh_sc,
      hot.dp_param, h.inlets.data(), h.outs.data(), hot.out_is_port, h.heats.data(),
      h.net.data(), cold.nss, cold.ss_ids, cold.ncomp.data(), cold.ids.data(), cold.nc,
      cold.options, cold.thermo, cold.phase, cold.free_water, cold.chem_flag, cold.chem_rec,
      cold.flag1, cold.flag2, c.text.data(), cold.real1, cold.stored_int, cold.vol_flag,
      cold.real2, cold.real3, cold.real4, cold.sh_sc, cold.dp_param, c.inlets.data(),
      c.outs.data(), cold.out_is_port, c.heats.data(), c.net.data(), duty_basis, flow_dir,
      zone_rec, eval_opt1, ft_method, eval_opt2, u_method, hot_flow_basis, cold_flow_basis,
      xt.data(), x1, x2, x3, in_ncomp.data(), in_complist.data(), hot.nc, nin, block, 32, 32,
      80, 32, 80, 32, 32, 32, 32, 80, 32, 32, 32, 32, 8);
  return block;
}

HtxchArgs HtxchArgs::from_bytes(const unsigned char* data, std::size_t size) {
  ByteChoices in(data, size);
  HtxchArgs a;
  // Both sides draw the same sequence of choices, hot first; reordering any draw changes what
  // every byte string decodes to.
  for (HtxchSide* s : {&a.hot, &a.cold}) {
    const auto subs = in.substreams(3, s->nc);
    std::vector<int64_t> solids;
    if (in.flag()) solids = in.window(1, s->nc);
    s->streams(subs, solids);
    // A zero choice makes the first substream's count zero or negative.
    if (in.next(4) == 0) s->absent(-in.next(2));
    s->phase = in.of(kDecodedPhases);
    s->free_water = in.next(2);
    s->sh_sc = in.next(3);
    s->dp_param = in.next(3);
    s->vol_flag = in.next(2);
    s->out_is_port = in.next(2);
    s->option(10) = in.next(2);
    s->option(11) = in.next(3);
    s->option(12) = in.next(2);
    s->option(30) = in.next(3);
    s->option(31) = in.next(3);
    s->inlet_names = {"I1", "I2", "I3", "I4"};
    s->out_names = {"O1", "O2"};
    s->heat_names = {"Q1", "Q2"};
    s->net_heat_name = "QN";
  }
  // The mixer comes after both sides because it copies the hot side's final lists and sizes its
  // rows by the larger substream count.
  a.hot_mixer(in.flag() ? 1 + in.next(3) : 0);
  a.duty_basis = in.next(3);
  a.flow_dir = in.next(3);
  a.u_method = in.next(4);
  a.ft_method = in.next(3);
  a.eval_opt1 = in.next(2);
  a.eval_opt2 = in.next(2);
  a.hot_flow_basis = in.next(4);
  a.cold_flow_basis = in.next(4);
  return a;
}

}  // namespace kesttest
