// Framework core: the factory library, factory and model-library base
// classes, framework values, the equation-oriented block base, ports and
// component lists.
#pragma once
#include "host/hostapi.h"

// ---- values ------------------------------------------------------------------

// ---- factories and model libraries -----------------------------------------------

// ---- blocks --------------------------------------------------------------------

// ---- ports and component lists ------------------------------------------------------
