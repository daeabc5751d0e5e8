// Puts the host's unit set in force to the default (English) set for a test,
// as block creation and initialisation do, and back to the start-up set.
#pragma once
#include "host/kesthost_test.h"
#include "host/wikest.h"

namespace kesttest {

struct EnglishUnits {
  EnglishUnits() {
    for (int cls = 2; cls <= 32; ++cls) SARQ_UNITSDEF[cls] = SARQ_UNITSDEF[cls + 31];
  }
  ~EnglishUnits() { kesthost::units_reset(); }
};

}  // namespace kesttest
