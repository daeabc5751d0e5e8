// Pieces of an exchanger side that the reference host answers for.
#include "host/htxch_sides.h"

KESTHOST_C void SARQ_HTXCHPHASE(const int64_t& phase, const int64_t&, const int64_t& chem_flag,
                                const int64_t&, const int64_t& sh_sc, int64_t& out_phase,
                                int64_t& out_chem) {
  out_phase = sh_sc >= 2 ? 1 : sh_sc == 1 ? -1 : phase;
  out_chem = chem_flag;
}
