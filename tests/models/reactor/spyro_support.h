// The furnace proxies and the stand-in furnace model compiled into this
// program, and what the tests share about them.
#pragma once
#include <cstdint>
#include <string>

#include "host/ferexec.h"
#include "host/kesthost_test.h"
#include "host/quodms.h"
#include "host/tavsolv.h"
#include "models/reactor/spyro.h"

// The stand-in furnace model's routines.
extern "C" void NUV_SPYRO_CREATE_CFG(DMS_CALL_PARAMS(a));
extern "C" void NUV_SPYROMAK(DMS_CALL_PARAMS(a));
extern "C" void NUV_SPYRO(DMS_CALL_PARAMS(a));
extern "C" void NUV_SPYRO_DESTROY(DMS_CALL_PARAMS(a));
// The 80 arguments routine 0 (create), 1 (init), 2 (model) or 3 (destroy) got
// last.
extern "C" const intptr_t* furnace_model_seen(int routine);
// The value the last creation received by address (what it held then).
extern "C" int64_t furnace_model_create_value();

namespace spyrotest {

struct Routine {
  const char* name;
  dms_routine_t routine;
  int word;  // the proxy's re-initialisation word, counted from 1
};
inline const Routine kRoutines[4] = {
    {"NUV_SPYRO_CREATE_CFG", &NUV_SPYRO_CREATE_CFG, 11},
    {"NUV_SPYROMAK", &NUV_SPYROMAK, 9},
    {"NUV_SPYRO", &NUV_SPYRO, 8},
    {"NUV_SPYRO_DESTROY", &NUV_SPYRO_DESTROY, 10},
};

inline int32_t& reinit_word(int word) { return FEREXEC_REINIT[word - 1]; }
inline int64_t err_unit() { return SARQ_INT("ERR", 3); }
inline int64_t std_unit() { return SARQ_INT("STD", 3); }

}  // namespace spyrotest
