// Exchanger sides on the reference host: what a side's builder asks the host
// before it lays the side out. All arguments by reference.
#pragma once
#include "host/hostapi.h"

// The phase code and chemistry flag of an exchanger side's outlet flash: a
// side that ends at a saturation point of degrees of superheat (sh_sc 2 or
// more) leaves as vapour (1), one of degrees of subcooling (sh_sc 1) as
// liquid (-1); any other side keeps its configured phase. The chemistry flag
// is passed on; free water and the chemistry record are not read.
KESTHOST_C void SARQ_HTXCHPHASE(const int64_t& phase, const int64_t& free_water,
                                const int64_t& chem_flag, const int64_t& chem_rec,
                                const int64_t& sh_sc, int64_t& out_phase, int64_t& out_chem);
