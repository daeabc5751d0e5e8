/*
 * Turns a StreamArgs description into the flat arrays that NUV_STREAM_BASE_CREATE takes, and
 * decodes a StreamArgs from fuzz bytes. create() lays each substream's ids into a row of L entries
 * and puts the solid ids in one extra final row. It pads every text to a fixed blank-filled width
 * and fills in defaults for units, unit texts and composition before making the host call.
 * from_bytes only fills fields; the caller still calls create().
 */
#include "support/stream_args.h"

#include <algorithm>
#include <cstring>

#include "models/common/common.h"
#include "models/streams/stream_export.h"
#include "support/byte_choices.h"

namespace kesttest {

namespace {
// Lays texts end to end in slots of width characters, blank-filled and cut at width; an empty list
// still yields one blank slot. For example, {"Mfrac"} at width 16 gives "Mfrac" followed by 11
// blanks.
std::vector<char> padded(const std::vector<std::string>& texts, std::size_t width) {
  std::vector<char> out(std::max<std::size_t>(texts.size(), 1) * width, ' ');
  for (std::size_t i = 0; i < texts.size(); ++i)
    std::memcpy(out.data() + i * width, texts[i].data(), std::min(texts[i].size(), width));
  return out;
}
}  // namespace

StreamArgs::StreamArgs() { std::fill(std::begin(thermo), std::end(thermo), -1); }

int64_t StreamArgs::create() {
  // A limit of 0 or less takes the simulation's component count, and the result also sets the row
  // width L of the id layout.
  const int64_t lim = limit > 0 ? limit : NUV_MAXCOMP();
  const auto L = static_cast<std::size_t>(lim);
  const auto N = static_cast<std::size_t>(std::max<int64_t>(nsub, 0));
  // counts has one entry per substream plus one for the solids, and ids is N+1 rows of L entries,
  // with substream k starting at k*L. With N=1, L=5 and ids {1,2,3}, the first row is 1,2,3,0,0
  // and the solid row follows it.
  std::vector<int64_t> counts(N + 1, 0), ids((N + 1) * L, 0);
  for (std::size_t k = 0; k < N && k < substreams.size(); ++k) {
    counts[k] = static_cast<int64_t>(substreams[k].size());
    std::copy(substreams[k].begin(), substreams[k].end(), ids.begin() + k * L);
  }
  // The solid ids go in the last row, index N, and their number goes in counts[N].
  counts[N] = static_cast<int64_t>(solids.size());
  std::copy(solids.begin(), solids.end(), ids.begin() + N * L);
  std::vector<int64_t> units = comp_units;
  // Units and unit texts are cut or padded to one per substream, with at least one slot; missing
  // entries become 1 and "Mfrac".
  units.resize(std::max<std::size_t>(N, 1), 1);
  std::vector<std::string> texts = unit_texts;
  texts.resize(std::max<std::size_t>(N, 1), "Mfrac");
  std::vector<double> x = composition;
  const int64_t n1 = substreams.empty() ? 0 : static_cast<int64_t>(substreams[0].size());
  // With no composition given, the first substream's components share equal fractions; for
  // example, three ids get 1/3 each, and the rest of the L entries are 0.
  if (x.empty())
    for (int64_t i = 0; i < n1; ++i) x.push_back(1.0 / static_cast<double>(n1));
  x.resize(L, 0.0);
  // One flat array of N*L+1 ones is passed for all three data arguments.
  const std::vector<double> data(N * L + 1, 1.0);
  std::vector<char> names(L * 32, ' ');
  const auto unit_text = padded(texts, 16), thermo_text = padded({""}, 80),
             general_text = padded({""}, 8), name = padded({model}, 32),
             dir = padded({directory}, 48), ttl = padded({title}, 80);
  // The trailing numbers are the widths of the character arguments in order: dir 48, name 32,
  // title 80, names 32, unit text 16, thermo text 80, general text 8.
  int64_t block = 0;
  NUV_STREAM_BASE_CREATE(words, dir.data(), name.data(), ttl.data(), nsub, subset, names.data(),
                         counts.data(), ids.data(), lim, thermo, phase, free_water, chem_flag,
                         thermo_check, extended, chem_rec, units.data(), unit_text.data(),
                         mass_unit, volume_unit, mass_factor, volume_factor, comp_factor,
                         thermo_text.data(), general_text.data(), options, pass_through,
                         normalise, strm_class, data.data(), data.data(), data.data(), basis,
                         flow, temp, pres, x.data(), errors, block, 48, 32, 80, 32, 16, 80, 8);
  return block;
}

// Each field is drawn from the bytes in a fixed order, so the same input always decodes to the
// same configuration, and reordering the draws changes what every stored fuzz input means.
StreamArgs StreamArgs::from_bytes(const unsigned char* data, std::size_t size) {
  ByteChoices in(data, size);
  static constexpr int64_t kUnits[] = {1, 2, 3, 5, 7, 9, 10, 11, 12, 0};
  StreamArgs a;
  // The host lays the lists out by the simulation's component count.
  const int64_t ids = std::min<int64_t>(NUV_MAXCOMP(), 5);
  a.substreams = in.substreams(3, ids);
  a.nsub = static_cast<int64_t>(a.substreams.size());
  // The draw is taken less one, so a draw of 0 gives -1, which means no set is handed.
  a.handed_kind = in.next(4) - 1;
  // Draws one unit code per substream from kUnits.
  for (int64_t s = 0; s < a.nsub; ++s) a.comp_units.push_back(in.of(kUnits));
  // Solids are drawn only when the flag draw says so.
  if (in.flag()) a.solids = in.window(1 + in.next(2), ids);
  a.phase = in.of(kDecodedPhases);
  a.free_water = in.next(2);
  a.basis = in.next(4);
  a.pass_through = in.next(2);
  a.normalise = in.next(2);
  a.volume_unit = in.next(2);
  a.option(5) = in.next(2);
  a.option(10) = in.next(2);
  a.option(31) = in.next(3);
  return a;
}

}  // namespace kesttest
