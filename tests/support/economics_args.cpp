/*
 * Fills the arguments of the three economics creations: global parameter, stream price and
 * utility. Each create() passes the name, directory, title and text blank-padded to 32, 48, 80 and
 * 8 characters, with those widths last, and returns the block index. Stream-price creation needs
 * the streams named in the host hierarchy (name_streams), and utility creation needs the host's
 * utility data (publish); priced_streams and utility_consumers do this before returning. Each
 * from_bytes decodes a configuration through ByteChoices.
 */
#include "support/economics_args.h"

#include <algorithm>

#include "host/kesthost_test.h"
#include "host/quodms.h"
#include "models/economics/globalparam.h"
#include "models/economics/streamprice.h"
#include "models/economics/utility.h"
#include "support/byte_choices.h"

namespace kesttest {

namespace {

// A blank-padded fixed-width copy of a text.
std::string fixed(const std::string& s, std::size_t width) {
  // For example, "E1" at width 8 becomes "E1" followed by six blanks.
  std::string out = s.substr(0, width);
  out.resize(width, ' ');
  return out;
}

}  // namespace

int64_t GlobalParamArgs::create() {
  const std::string n = fixed(name, 32), d = fixed(directory, 48), t = fixed(title, 80),
                    g = fixed(text, 8);
  const int64_t unused = 0;
  // Returned as -1 if the routine does not write it.
  int64_t block = -1;
  NUV_GLOBALPARAM_BASE_CREATE(words, n.data(), d.data(), t.data(), g.data(), options, unused, block,
                              value, count, 32, 48, 80, 8);
  return block;
}

void StreamPriceArgs::name_streams() const {
  for (const Stream& s : streams) kesthost::hier_name_set(s.id, "S" + std::to_string(s.id));
}

int64_t StreamPriceArgs::create() const {
  const auto count = static_cast<int64_t>(streams.size());
  const int64_t ncomp = DMS_NCOMP();
  // numbers is stream-major by column: component j of stream i sits at j * count + i, and
  // components past DMS_NCOMP() are dropped. It keeps one entry even with no streams. For example,
  // with two streams, stream 2's second component lands at index 3.
  std::vector<int64_t> bases, ids, counts, numbers(static_cast<std::size_t>(std::max<int64_t>(count * ncomp, 1)), 0);
  for (int64_t i = 0; i < count; ++i) {
    const Stream& s = streams[static_cast<std::size_t>(i)];
    bases.push_back(s.basis);
    ids.push_back(s.id);
    counts.push_back(static_cast<int64_t>(s.components.size()));
    for (std::size_t j = 0; j < s.components.size() && static_cast<int64_t>(j) < ncomp; ++j)
      numbers[j * static_cast<std::size_t>(count) + static_cast<std::size_t>(i)] = s.components[j];
  }
  // A trailing zero gives each array count + 1 entries, so none is empty when there are no
  // streams.
  bases.push_back(0);
  ids.push_back(0);
  counts.push_back(0);
  const std::string nm = fixed(name, 32), d = fixed(directory, 48), t = fixed(title, 80),
                    g = fixed(text, 8);
  // When count_given is set, this count replaces the real stream count, while the arrays stay
  // sized by the real streams.
  const int64_t unused = 0, streams_n = count_given ? this->count : count;
  int64_t block = -1;
  NUV_STREAMPRICE_BASE_CREATE(words, streams_n, nm.data(), d.data(), t.data(), g.data(), options,
                              unused, block, value, bases.data(), ids.data(), counts.data(),
                              numbers.data(), 32, 48, 80, 8);
  return block;
}

StreamPriceArgs priced_streams(int64_t n, int64_t ncomp) {
  StreamPriceArgs a;
  std::vector<int64_t> comps;
  for (int64_t j = 1; j <= ncomp; ++j) comps.push_back(j);
  // Odd identifiers get basis 2 and even ones basis 4; each stream lists components 1..ncomp.
  for (int64_t i = 1; i <= n; ++i) a.streams.push_back({i % 2 == 1 ? 2 : 4, i, comps});
  a.name_streams();
  return a;
}

void UtilityArgs::publish() const {
  // Registers the generation type, price type and consumer names under the identifier pair that
  // create passes.
  kesthost::utility_add(id1, id2, {generation_type, price_type, consumers});
}

int64_t UtilityArgs::create() const {
  const std::string nm = fixed(name, 32), d = fixed(directory, 48), t = fixed(title, 80),
                    g = fixed(text, 8);
  const int64_t unused = 0,
                n = count_given ? count : static_cast<int64_t>(consumers.size());
  int64_t block = -1;
  NUV_UTILITY_BASE_CREATE(words, id2, n, nm.data(), d.data(), t.data(), g.data(), int1, int2,
                          real1, real2, real3, options, unused, block, usage_type, id1,
                          co2_option, basis, 32, 48, 80, 8);
  return block;
}

UtilityArgs utility_consumers(int64_t n) {
  UtilityArgs a;
  for (int64_t j = 1; j <= n; ++j) a.consumers.push_back("C" + std::to_string(j));
  // Publishes before returning so that a later create finds the utility data.
  a.co2_option = 2;
  a.basis = 2;
  a.publish();
  return a;
}

GlobalParamArgs GlobalParamArgs::from_bytes(const unsigned char* data, std::size_t size) {
  ByteChoices in(data, size);
  static constexpr int64_t kWords[] = {0, 65, 80, 10};
  GlobalParamArgs a;
  a.words = in.of(kWords);
  a.count = in.next(5);
  // The value is one less than the decoded number.
  a.value = static_cast<double>(in.next(5)) - 1.0;
  // Zero-based: option words 5 and 31.
  a.options[4] = in.next(2);
  a.options[30] = in.next(3);
  return a;
}

StreamPriceArgs StreamPriceArgs::from_bytes(const unsigned char* data, std::size_t size) {
  ByteChoices in(data, size);
  static constexpr int64_t kBases[] = {2, 3, 4, 0, 1, 5};
  StreamPriceArgs a;
  // The record size is a multiple of 80.
  a.words = in.next(2) * 80;
  const int64_t n = in.next(4);
  for (int64_t i = 1; i <= n; ++i) {
    const int64_t basis = in.of(kBases);
    // Each stream's identifier is its 1-based position, and its components come from a byte
    // window.
    a.streams.push_back({basis, i, in.window(in.next(4), 3)});
  }
  if (in.flag()) {
    a.count_given = true;
    a.count = in.next(n + 1) - 1;  // -1 .. n - 1
  }
  a.value = static_cast<double>(in.next(3));
  a.options[4] = in.next(2);
  a.options[30] = in.next(3);
  return a;
}

UtilityArgs UtilityArgs::from_bytes(const unsigned char* data, std::size_t size) {
  ByteChoices in(data, size);
  static constexpr int64_t kGeneration[] = {1, 6, 0};
  UtilityArgs a;
  a.words = in.next(2) * 90;
  const int64_t n = in.next(4);
  for (int64_t j = 1; j <= n; ++j)
    a.consumers.push_back(in.next(5) == 0 ? "" : "C" + std::to_string(j));
  a.generation_type = in.of(kGeneration);
  a.price_type = in.next(3);
  a.usage_type = in.next(14);
  a.co2_option = in.next(4);
  a.basis = in.next(4);
  if (in.flag()) {
    a.count_given = true;
    a.count = in.next(n + 1) - 1;  // -1 .. n - 1
  }
  a.options[4] = in.next(2);
  a.options[30] = in.next(3);
  return a;
}

}  // namespace kesttest
