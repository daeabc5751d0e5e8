/*
 * Builds the argument set for NUV_COMPR_BASE_CREATE from a ComprArgs and decodes such sets from
 * fuzz bytes. The constructor sets the inlet option and calls mixer(0). mixer() keeps the mixer
 * tables and option words 21 and 28 in step with the component list. create() pads each text to
 * the fixed widths the call takes, passes those widths last and returns the block index.
 * from_bytes() sets the fields from bytes in a fixed order, then calls mixer() again once the
 * component list has changed.
 */
#include "support/compr_args.h"

#include <algorithm>
#include <cstring>

#include "models/compressor/compr_export.h"

namespace kesttest {

namespace {
// Lays the texts end to end in blank-filled slots of `width`, cutting longer texts short; the
// buffer has at least `count` slots, so a callee that reads more names than were given sees
// blanks. For example, {"FEED1"} at width 32 with count 2 gives 64 characters, the second slot all
// blanks.
std::vector<char> padded(const std::vector<std::string>& texts, std::size_t width,
                         std::size_t count = 1) {
  std::vector<char> out(std::max(texts.size(), count) * width, ' ');
  for (std::size_t i = 0; i < texts.size(); ++i)
    std::memcpy(out.data() + i * width, texts[i].data(), std::min(texts[i].size(), width));
  return out;
}
}  // namespace

ComprArgs::ComprArgs() {
  std::fill(std::begin(thermo), std::end(thermo), -1);
  option(22) = 1;  // the inlet side: a vapour without chemistry
  mixer(0);
}

void ComprArgs::mixer(int64_t feeds) {
  // A negative feed count becomes 0, meaning no mixer.
  m = std::max<int64_t>(feeds, 0);
  // mix1 gets one entry per mixer stream (m + 1), each holding the block's component count; mix2
  // gets NC entries per stream, each filled with the ids. For example, m = 2 with ids {1,2,3} and
  // NC = 3 gives 1,2,3 three times.
  mix1.assign(static_cast<std::size_t>(m + 1), nc());
  mix2.assign(static_cast<std::size_t>((m + 1) * NC), 0);
  for (int64_t col = 0; col <= m; ++col)
    std::copy(ids.begin(), ids.end(), mix2.begin() + col * NC);
  option(21) = m > 0 ? 1 : 0;
  option(28) = m;
}

int64_t ComprArgs::create() {
  // Sized for at least one 32-character slot even with NC = 0, because the creation writes the
  // abbreviations back into it.
  abbr.assign(static_cast<std::size_t>(std::max<int64_t>(NC, 1)) * 32, ' ');
  const auto dir = padded({directory}, 48), nm = padded({name}, 32), ttl = padded({title}, 80),
             gen = padded({general_text}, 8),
             // one name per mixer feed: the mixer reads as many as it has feeds
             inl = padded({inlet_name}, 32, static_cast<std::size_t>(std::max<int64_t>(m, 1))),
             outl = padded(outlet_names, 32, 2),
             work = padded(work_names, 32,
                           static_cast<std::size_t>(std::max<int64_t>(option(13), 1)));
  work_outlet = padded({work_outlet_name}, 32);
  // Pads the table with zeros to at least the head curve's speed-curve count and the surge
  // record's element 5, each taken as at least 1, so the callee can read that many entries.
  std::vector<int64_t> numbers = curve_numbers;
  numbers.resize(std::max<std::size_t>(
      {numbers.size(), static_cast<std::size_t>(std::max<int64_t>(head[6], 1)),
       static_cast<std::size_t>(std::max<int64_t>(surge[4], 1))}), 0);
  const int64_t n = nc();
  // create returns -7 if the routine leaves this untouched.
  int64_t block = -7;
  NUV_COMPR_BASE_CREATE(block, words, nm.data(), dir.data(), ttl.data(), gen.data(), n,
                        abbr.data(), ids.data(), settings[0], settings[1], settings[2],
                        settings[3], settings[4], a, b, c, d, head, eff, surge, ploss,
                        numbers.data(), reals, thermo, options, phase, free_water, chem_flag,
                        chem_rec, inl.data(), outl.data(), outlet_count, work.data(),
                        work_outlet.data(), setting, NC, mix1.data(), mix2.data(), m, 32, 48, 80,
                        8, 32, 32, 64, 32, 32);
  return block;
}

ComprArgs ComprArgs::from_bytes(const unsigned char* data, std::size_t size) {
  std::size_t at = 0;
  // Bytes are read in order; once they run out, every read gives 0.
  const auto next = [&]() -> int64_t { return at < size ? data[at++] : 0; };
  const auto pick = [&](std::initializer_list<int64_t> values) {
    const int64_t v = next();
    // Picks the choice at byte modulo choice count; for example, byte 7 among five values picks
    // the third.
    return *(values.begin() + v % static_cast<int64_t>(values.size()));
  };
  ComprArgs x;
  x.a = next() % 12;
  x.b = next() % 4;
  x.c = pick({-2, -1, 0, 1, 2});
  // Sets d in 1..12, but drops it to 0 when the next byte is a multiple of 8.
  x.d = 1 + next() % 12;
  if (next() % 8 == 0) x.d = 0;
  // Fills record elements 1, 2, 5, 6 and 7, plus element 3 for the head curve only; elements 4 and
  // 8 stay 0.
  const auto curve = [&](int64_t* rec, bool head) {
    rec[0] = pick({0, 1, 2});
    rec[1] = next() % 5;
    if (head) rec[2] = 1 + next() % 6;
    rec[4] = next() % 7;
    rec[5] = next() % 2;
    rec[6] = next() % 4;
  };
  curve(x.head, true);
  curve(x.eff, false);
  curve(x.surge, false);
  curve(x.ploss, false);
  x.surge[0] = pick({0, 1, 2, 3});
  // Host code keeps the other curves' speed curves within the head's.
  x.eff[6] = std::min(x.eff[6], x.head[6]);
  if (x.eff[6] > 1 && x.eff[6] != x.head[6]) x.eff[6] = 1;
  x.surge[6] = x.head[6];
  // For surge form 3, element 5 may not exceed the head's speed-curve count (at least 1).
  if (x.surge[0] == 3) x.surge[4] = std::min<int64_t>(x.surge[4], std::max<int64_t>(x.head[6], 1));
  x.phase = pick({1, -1, 0, -2, 3});
  x.free_water = next() % 2;
  x.option(22) = pick({1, -1, 0});
  x.mixer(next() % 3);
  x.option(13) = next() % 3;
  x.option(14) = next() % 2;
  x.option(31) = next() % 3;
  x.option(30) = next() % 2;
  x.outlet_count = 1 + next() % 2;
  const int64_t nc = 1 + next() % 4;
  x.ids.clear();
  for (int64_t k = 1; k <= nc; ++k) x.ids.push_back(k);
  x.NC = nc;
  // Runs mixer again because the call above sized the tables for the three default components,
  // before the list changed.
  x.mixer(x.m);
  // Writes max(head speed curves, 1) + 6 numbers, each the next byte times 37 plus its index.
  x.curve_numbers.assign(static_cast<std::size_t>(std::max<int64_t>(x.head[6], 1) + 6), 0);
  for (std::size_t k = 0; k < x.curve_numbers.size(); ++k)
    x.curve_numbers[k] = static_cast<int64_t>(next()) * 37 + static_cast<int64_t>(k);
  for (int k = 0; k < x.option(13); ++k) x.work_names.push_back("W" + std::to_string(k + 1));
  x.work_outlet_name = next() % 2 ? "NET" : "SHAFT";
  return x;
}

}  // namespace kesttest
