// The steps every family's creation shares once its configuration is known:
// the block record, the common data, the model zone, the group's callbacks,
// the structure, grouping and ports. Two rules hold on every route:
//  - a creation that fails once the record exists releases everything the
//    record holds and gives no block (a block that cannot be evaluated is
//    never handed back as a success);
//  - what a creation was handed to own (a substream set, a chemistry record)
//    is released on every failing path, also when the record is refused, so
//    its caller never has to guess whether it still owns it.
#pragma once
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>

namespace kest::create {

// The typed store an array of the model zone lives in.
enum class Store { Int, Real, Char };

// One word of the model zone holding a store offset, and its store.
struct ZoneArray {
  int word;
  Store store;
};

// Frees the arrays of the listed zone words in the order given (each only
// when its offset is not 0) and zeroes the words. The family's destroy order.
void release_zone(int64_t block, std::span<const ZoneArray> arrays);
inline void release_zone(int64_t block, std::initializer_list<ZoneArray> arrays) {
  release_zone(block, std::span<const ZoneArray>(arrays.begin(), arrays.size()));
}

// Something the creation was handed to own: its offset, the zone word the
// block keeps it in and the routine that releases it (the block's destroy
// releases it from that word).
struct Handed {
  int word;
  int64_t offset;
  void (*release)(int64_t& offset);
};

// An integer-store array handed over (a substream set): released with
// NUV_IFREE. A chemistry record is released with NUV_FREE_CHEMISTRY.
void release_int_array(int64_t& offset);

// Releases handed objects that no record took over (each distinct non-zero
// offset once).
void release_handed(std::span<const Handed> handed);

// The block record's size, name and counts, and its common data.
struct Record {
  int64_t words;          // at least the family's zone
  const char* model;      // fixed width, model_len characters
  int64_t model_len;
  int64_t nvar, neqn, nnz;  // the host's sizing
  const char* title;      // fixed width, title_len characters
  int64_t title_len;
  const char* directory;  // fixed width, dir_len characters (not stored)
  int64_t dir_len;
  const int64_t* options;  // the general option record (100 words)
};

// What a family plugs into the sequence.
struct Steps {
  const char* routine;      // names the failure lines: "!! <routine>:"
  int64_t model_number;     // word 22
  // Fills the model zone; false when an allocation returned 0. Handed
  // objects are already in their words.
  std::function<bool(int64_t block)> store_zone;
  // The group's registration routine (NUV_<TYPE>_REG_MTHDS_F).
  void (*register_methods)(const int64_t& block);
  // The structure builder with its self-check; adds to errors.
  std::function<void(int64_t block, int64_t& errors)> build;
  // Releases the model zone and the record: the family's destroy.
  std::function<void(int64_t block)> release;
  // Runs once the grouping succeeded, before the ports: keeps what only a
  // grouped block may hold; false when an allocation returned 0.
  std::function<bool(int64_t block)> after_grouping = nullptr;
  // Families whose blocks may have no equations group only when there are
  // some.
  bool group_needs_equations = false;
  // Null: a grouping failure writes no lines of its own.
  const char* grouping_failure = "Error while grouping non-zeroes.";
  const char* ports_failure = "Error while creating ports.";
  // Blocks that host code connects by variable (no port codes) make none.
  bool make_ports = true;
};

// Runs the sequence: the record (KESTBLK_BASE_CREATE_F), the handed objects
// into their words, the common data (NUV_BLDCMN), word 22, the zone, the
// callbacks, the structure, grouping (only with a zero error count) and
// ports. The block index, or 0 with everything released.
int64_t run(const Record& record, std::span<const Handed> handed, const Steps& steps,
            int64_t& errors);
inline int64_t run(const Record& record, std::initializer_list<Handed> handed,
                   const Steps& steps, int64_t& errors) {
  return run(record, std::span<const Handed>(handed.begin(), handed.size()), steps, errors);
}

// The end of a creation from a configuration file: the units switched back
// (mode 2) and, with a block, its directory stored.
void end_file_route(int64_t block, const char* directory, int64_t dir_len);

}  // namespace kest::create
