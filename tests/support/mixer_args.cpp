/*
 * Packs a mixer configuration into the arguments of NUV_MIXER_BASE_CREATE and calls it. lists()
 * lays the component ids out by slot: inlets in slots 1..N, the outlet after the last slot.
 * create() blank-pads every text to its width. from_bytes() decodes counts, switches and lists
 * through ByteChoices and then calls lists(). lists() sizes its tables by nsub, inlets, max_stream
 * and limit, so those must be final before it runs.
 */
#include "support/mixer_args.h"

#include <algorithm>
#include <cstring>

#include "host/nuvblk.h"
#include "kestlink/kestblk.h"
#include "kestlink/record.h"
#include "models/streams/mixer_export.h"
#include "support/byte_choices.h"

namespace kesttest {

namespace {
// Blank-padded texts of `width` characters each, at least one of them.
std::vector<char> padded(const std::vector<std::string>& texts, std::size_t width) {
  // At least one slot even when there are no texts, e.g. no inlet names gives 32 blanks.
  std::vector<char> out(std::max<std::size_t>(texts.size(), 1) * width, ' ');
  for (std::size_t i = 0; i < texts.size(); ++i)
    std::memcpy(out.data() + i * width, texts[i].data(), std::min(texts[i].size(), width));
  return out;
}
}  // namespace

MixerArgs::MixerArgs() { std::fill(std::begin(thermo), std::end(thermo), -1); }

void MixerArgs::lists(const std::vector<std::vector<int64_t>>& inlet_ids,
                      const std::vector<int64_t>& outlet_ids) {
  // The slot count is max_stream when positive, else the inlet count; e.g. inlets 2 and max_stream
  // 0 put the outlet in slot 3.
  const int64_t m = max_stream > 0 ? max_stream : inlets;
  const int64_t per = nsub + 1;
  counts.assign(static_cast<std::size_t>(per * (m + 1)), 0);
  // Each slot has nsub + 1 count positions and limit ids per position, and only a slot's first
  // position is filled. E.g. with nsub 1 and limit 5, slot 2 has its count at index 2 and its ids
  // from 10.
  ids.assign(static_cast<std::size_t>(limit * per * (m + 1)), 0);
  const auto put = [&](int64_t slot, const std::vector<int64_t>& list) {
    counts[static_cast<std::size_t>(per * (slot - 1))] = static_cast<int64_t>(list.size());
    // The copy takes the whole list, so a list must hold at most limit ids.
    std::copy(list.begin(), list.end(), ids.begin() + limit * per * (slot - 1));
  };
  for (std::size_t k = 0; k < inlet_ids.size(); ++k) put(static_cast<int64_t>(k) + 1, inlet_ids[k]);
  put(m + 1, outlet_ids);
}

int64_t MixerArgs::create() {
  const int64_t m = max_stream > 0 ? max_stream : inlets;
  // Component names are all blank, limit slots wide, at least one.
  const std::vector<char> comp_names(static_cast<std::size_t>(std::max<int64_t>(limit, 1)) * 32, ' ');
  const std::vector<std::string> phases =
      phase_names.empty() ? std::vector<std::string>(3) : phase_names;
  std::vector<std::vector<char>> phase_texts;
  for (std::size_t i = 0; i < 3; ++i) phase_texts.push_back(padded({i < phases.size() ? phases[i] : ""}, 32));
  const auto inl = padded(inlet_names, 32), out = padded({outlet_name}, 32),
             heat = padded(heat_names, 32), oheat = padded({outlet_heat_name}, 32),
             thermo_text = padded({""}, 80), general_text = padded({""}, 8),
             name = padded({model}, 32), dir = padded({directory}, 48), ttl = padded({title}, 80);
  const int64_t zero = 0;
  int64_t block = 0;
  NUV_MIXER_BASE_CREATE(words, nsub, subset, inlets, comp_names.data(), counts.data(), ids.data(),
                        limit, m, sign, strm_class, thermo, zero, phase, free_water, chem_flag,
                        chem_rec, thermo_check, extended, flash_option, thermo_text.data(),
                        general_text.data(), mass_unit, volume_unit, mass_factor, volume_factor,
                        duty_factor, options, zero, inl.data(), out.data(), phase_texts[0].data(),
                        phase_texts[1].data(), phase_texts[2].data(), heat.data(), oheat.data(),
                        name.data(), dir.data(), ttl.data(), zero, block, zero, 80, 8, 32, 32, 32,
                        32, 32, 32, 32, static_cast<int64_t>(model.size()),
                        static_cast<int64_t>(directory.size()), 80);
  return block;
}

MixerArgs MixerArgs::from_bytes(const unsigned char* data, std::size_t size) {
  ByteChoices in(data, size);
  MixerArgs a;
  a.strm_class = in.next(3);  // material, heat, work
  // nsub is at least 1.
  a.nsub = 1 + in.next(3);
  a.inlets = in.next(5);
  // max_stream is either 0 or at or past the inlet count.
  a.max_stream = in.flag() ? a.inlets + in.next(3) : 0;
  // limit is at least 1, so the outlet window below always has room.
  a.limit = 1 + in.next(5);
  a.phase = in.of(kDecodedPhases);
  a.free_water = in.next(2);
  a.flash_option = in.next(3);
  // sign is 1 or -1.
  a.sign = in.flag() ? 1 : -1;
  a.volume_unit = in.next(2);
  a.extended = in.next(2);
  a.option(11) = in.next(3);
  a.option(12) = in.next(2);
  a.option(30) = in.next(3);
  a.option(31) = in.next(3);
  // Each inlet and the outlet a window of ids within the limit; the inlet
  // lists may be empty, the outlet's not.
  std::vector<std::vector<int64_t>> inlet_ids;
  for (int64_t k = 0; k < a.inlets; ++k)
    inlet_ids.push_back(in.window(in.next(a.limit + 1), a.limit));
  const auto outlet = in.window(1 + in.next(a.limit), a.limit);
  a.lists(inlet_ids, outlet);
  // Five names are set whatever the inlet count, so the padded table always has five slots.
  a.inlet_names = {"IN1", "IN2", "IN3", "IN4", "IN5"};
  a.heat_names = {"Q1", "Q2", "Q3", "Q4", "Q5"};  // a heat or work mixer names its inlets here
  a.outlet_name = "OUT";
  a.outlet_heat_name = "QOUT";
  return a;
}

}  // namespace kesttest
