// The arguments of the economics blocks that host code creates
// (NUV_GLOBALPARAM_BASE_CREATE, NUV_STREAMPRICE_BASE_CREATE,
// NUV_UTILITY_BASE_CREATE), with plain defaults. Free of the test framework, so that the benchmarks build these
// blocks with it too.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kesttest {

// The texts and options every host-code creation takes.
struct HostCodeTexts {
  std::string name = "E1", directory, title = "Economics test", text = "GENTEXT";
  int64_t options[100] = {};
};

struct GlobalParamArgs : HostCodeTexts {
  int64_t words = 0;  // the record gets at least 65
  int64_t count = 0;
  double value = 0.0;
  // The block index NUV_GLOBALPARAM_BASE_CREATE returned.
  int64_t create();

  // Arguments decoded from arbitrary bytes (for fuzzing through the
  // host-code route): record size, parameter count (0 included), value and
  // option words 5 and 31.
  static GlobalParamArgs from_bytes(const unsigned char* data, std::size_t size);
};

// Priced streams: each with its basis, host identifier and listed
// components (host component numbers); the component-number table is made
// N x NCOMP from them as the creation expects it.
struct StreamPriceArgs : HostCodeTexts {
  int64_t words = 0;  // the record gets at least 69
  double value = 0.0;
  struct Stream {
    int64_t basis;
    int64_t id;
    std::vector<int64_t> components;
  };
  std::vector<Stream> streams;
  // Names the streams in the host's hierarchy ("S<id>" unless given).
  void name_streams() const;
  // Passed as N instead of the streams' number when set (a count the
  // creation must refuse).
  bool count_given = false;
  int64_t count = 0;
  // The block index NUV_STREAMPRICE_BASE_CREATE returned.
  int64_t create() const;

  // Arguments decoded from arbitrary bytes: up to three streams with their
  // bases (0 and outside included) and component windows, a count given
  // short of the streams (never past them), value and option words 5, 31.
  // The caller names the streams (name_streams()).
  static StreamPriceArgs from_bytes(const unsigned char* data, std::size_t size);
};

// n streams of alternating mass and standard-volume bases with `ncomp`
// components each (1 .. ncomp), identifiers from 1, named in the hierarchy.
StreamPriceArgs priced_streams(int64_t n, int64_t ncomp);

// A utility and its consumers: the host's utility data (found by the two
// identifiers) and the creation's own arguments.
struct UtilityArgs : HostCodeTexts {
  int64_t words = 0;  // the record gets at least 75
  int64_t id1 = 7, id2 = 3;
  int64_t generation_type = 1, price_type = 2;
  std::vector<std::string> consumers;  // names as the host gives them
  int64_t int1 = 11, int2 = 12;
  double real1 = 1.5, real2 = 2.5, real3 = 3.5;
  int64_t usage_type = 10;
  int64_t co2_option = 0;
  int64_t basis = 1;
  // Passed as n instead of the consumers' number when set.
  bool count_given = false;
  int64_t count = 0;
  // Makes the host's utility data under the two identifiers.
  void publish() const;
  // The block index NUV_UTILITY_BASE_CREATE returned (after publish()).
  int64_t create() const;

  // Arguments decoded from arbitrary bytes: consumers (0 included, one name
  // blank), generation and price types, usage type, CO2 option, basis, a
  // count given short of the consumers (never past them). The caller
  // publishes the host's utility data (publish()) and clears it after.
  static UtilityArgs from_bytes(const unsigned char* data, std::size_t size);
};

// A utility of n consumers named "C<j>", emissions with the factor from a
// mass composition.
UtilityArgs utility_consumers(int64_t n);

}  // namespace kesttest
