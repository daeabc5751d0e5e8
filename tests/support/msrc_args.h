// Host-code arguments of a multiple source and of a stream-class change
// connector, with their creation; free of the test framework so that the
// benchmarks use them too.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kesttest {

// A multiple source: kind 1, NS = 2 and NI = 2 unless set otherwise. The
// descriptions are "I<k>S<j>" and "O<k>", the source names "SRC<j>", the
// outlet "OUT"; capacities follow NS and NI at creation unless given.
struct MsrcArgs {
  int64_t words = 76, kind = 1, ns = 2, ni = 2;
  int64_t input_cap = 0, source_cap = 0;  // 0: NI and NS
  int64_t nsub = 0, subset = 0, max_comp = 0;
  std::vector<int64_t> counts = {0}, ids = {0};
  std::vector<int64_t> options = std::vector<int64_t>(100, 0);
  std::string model = "MS1", outlet = "OUT";
  // Material streams of the given substreams (component ids per substream)
  // in a made substream set of the class; NI becomes one stream's variables.
  void streams(const std::vector<std::vector<int64_t>>& subs, int64_t strm_class);
  // The texts are made by prepare() or the first creation and kept (change
  // no size after that).
  void prepare();
  int64_t create();

  // A configuration decoded from arbitrary bytes (for fuzzing through the
  // host-code route): kind (1-5 and outside), source and input counts (0
  // and past the limit included), capacities, material substreams and
  // their lists for kind 3, option words 5 and 31. Handles are never made
  // here: for kind 3 with nsub > 1 the caller hands a substream set.
  static MsrcArgs from_bytes(const unsigned char* data, std::size_t size);

 private:
  std::string ins_, outs_, srcs_;
  int64_t icap_ = 0, scap_ = 0;
};

// A connector: heat to work unless set otherwise.
struct ClchngArgs {
  int64_t words = 76;
  int64_t classes[2] = {1, 2};
  int64_t in_nsub = 0, in_set = 0, in_limit = 0, out_nsub = 0, out_set = 0, out_limit = 0;
  std::vector<int64_t> in_counts = {0}, in_ids = {0}, out_counts = {0}, out_ids = {0};
  std::vector<int64_t> options = std::vector<int64_t>(100, 0);
  std::vector<int64_t> thermo = std::vector<int64_t>(75, -1);
  int64_t host_list = 0;
  std::string name = "CONN", in_name = "FEED", out_name = "PROD";
  // A material side: component ids per substream, in a made set of the
  // class (0: no set).
  void inlet(const std::vector<std::vector<int64_t>>& subs, int64_t strm_class);
  void outlet(const std::vector<std::vector<int64_t>>& subs, int64_t strm_class);
  int64_t create();

  // A configuration decoded from arbitrary bytes: the two sides' classes
  // (material, heat, work), a material side's substreams and lists, option
  // words 5 and 31. Handles are never made here: the caller hands a
  // material side of more than one substream its set (the host list stays
  // 0).
  static ClchngArgs from_bytes(const unsigned char* data, std::size_t size);
};

}  // namespace kesttest
