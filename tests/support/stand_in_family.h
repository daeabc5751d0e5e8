// Stands in for a model family's create wrapper while a test runs: records
// what KESTBLK_Create hands the wrapper and, when asked, builds a real base
// record so that the block's whole life can be followed.
#pragma once
#include <cstdint>
#include <string>

#include "kestlink/kestblk.h"

namespace kest::test {

class StandInFamily {
 public:
  // Takes over the wrapper of type n (1-23) until destruction.
  StandInFamily(int type, bool build_record);
  ~StandInFamily();
  StandInFamily(const StandInFamily&) = delete;
  StandInFamily& operator=(const StandInFamily&) = delete;

  int calls = 0;
  std::string dir;    // the directory buffer, all 48 bytes (NUL included)
  std::string model;  // the model-name buffer, all 32 bytes
  int64_t value = 0;
  int64_t block = 0;  // what the wrapper returned

 private:
  static int64_t wrapper(char* dir, char* model, int64_t value);
  int type_;
  bool build_;
  kest_create_wrapper_t saved_;
};

}  // namespace kest::test
