// The stirred tank's naming: every variable and equation once, in one list.
#pragma once
#include "models/reactor/rxr_names.h"

namespace kest::rxr {

void name_cstr(const Inputs& in, Namer& n);

}  // namespace kest::rxr
