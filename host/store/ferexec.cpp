// The external-model executive's flags.
#include "host/ferexec.h"

int32_t FEREXEC_REINIT[16] = {};
