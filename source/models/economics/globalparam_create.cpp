// Global-parameter creation by host code, its model and init entries and its
// release.
#include <algorithm>

#include "host/nuvblk.h"
#include "host/wikest.h"
#include "kestlink/kestblk.h"
#include "kestlink/record.h"
#include "models/common/builder.h"
#include "models/common/common.h"
#include "models/common/create_sequence.h"
#include "models/common/output.h"
#include "models/economics/globalparam.h"

// Declared here so the creation steps below can pass it on as the method-registration step.
KEST_EXPORT void NUV_GLOBALPARAM_REG_MTHDS_F(const int64_t& block);

using namespace kest;
using namespace kest::globalparam;

// Creates a global-parameter block from the host's arguments. SARQ_GLOBALPARAMNMZ turns `count`
// into the block's sizes, and create::run then drives the zone, registration, build and release
// steps. The unnamed integer arguments are never read.
KEST_EXPORT void NUV_GLOBALPARAM_BASE_CREATE(const int64_t& record_words, const char* name,
                                             const char* directory, const char* title,
                                             const char* text, const int64_t* options,
                                             const int64_t&, int64_t& block, const double& value,
                                             const int64_t& count, int64_t, int64_t, int64_t,
                                             int64_t) {
  block = 0;
  const int64_t std_unit = out::unit_of("std"), err_unit = out::unit_of("err");
  int64_t nvar = 0, neq = 0, nnz = 0;
  // nvar, neq and nnz start at 0 and take the sizes the host gives for `count` parameters; these
  // fix the sizes of the record's arrays below.
  SARQ_GLOBALPARAMNMZ(count, nvar, neq, nnz);
  // A requested word count below kMinRecordWords is raised to it, and a larger one is kept; 32, 48
  // and 80 are the model, directory and title widths.
  const create::Record r{.words = std::max(record_words, kMinRecordWords),
                         .model = name,
                         .model_len = 32,
                         .nvar = nvar,
                         .neqn = neq,
                         .nnz = nnz,
                         .title = title,
                         .title_len = 80,
                         .directory = directory,
                         .dir_len = 48,
                         .options = options};
  const create::Steps steps{
      .routine = "nuv_globalparam_base_create",
      .model_number = kModelNumber,
      .store_zone =
          [&](int64_t b) {
            // The parameter count goes into the record's model zone, and returning true means this
            // step never fails creation.
            rec::word(b, kParameterCount) = count;
            return true;
          },
      .register_methods = NUV_GLOBALPARAM_REG_MTHDS_F,
      .build =
          [&](int64_t b, int64_t& errors) {
            const build::Arrays a = build::arrays_of(b);
            const build::Limits l = build::limits_of(b);
            // The arrays and limits come from the block that run has just made, so nothing is
            // written past the sizes found above.
            nuv_globalparam_build(record_words, count, l.vars, l.eqns, l.nz, a.init, a.lower,
                                  a.upper, a.aux, a.nz_vars, a.nz_eqns, a.port_codes,
                                  a.var_types, a.var_names, a.eqn_names, a.class_letters,
                                  a.spec_letters, a.spec_quals, std_unit, err_unit, errors, name,
                                  directory, title, text, options, b, value, 1, 1, 1, 1, 1, 32,
                                  48, 80, 8);
          },
      .release = [](int64_t b) { KESTBLK_BASE_DESTROY_F(b); },
      .grouping_failure = nullptr,
      .make_ports = false,
  };
  // This error count stays local: the caller only sees the block that run returns.
  int64_t errors = 0;
  block = create::run(r, {}, steps, errors);
}

// Only block and error are used. The names are fetched into local buffers, and then the error flag
// is cleared whatever the lookup wrote to it.
extern "C" void nuv_globalparam_mdl(int64_t& block, int64_t&, int64_t&, int64_t&, double*,
                                    double*, double*, int64_t*, int64_t*, int64_t&, int64_t*,
                                    double*, int64_t&, int64_t*, int64_t&, int64_t* error) {
  char id[32], dir[48];
  NUV_EXTRACT_NAMES(block, id, dir, *error, 32, 48);
  *error = 0;
}

// status is 1 when the record has no init word (no value base) and 0 otherwise; the id fetched
// afterwards is not used further.
extern "C" void nuv_globalparam_init(int64_t& block, int64_t&, int64_t& status) {
  if (rec::word(block, rec::kInit) == 0) {
    status = 1;
    return;
  }
  status = 0;
  char id[32];
  NUVBLK_ID(block, id, 32);
}

extern "C" void nuv_globalparam_destroy(int64_t& block) {
  // A zero block is skipped, so destroying one twice after zeroing is harmless.
  if (block != 0) KESTBLK_BASE_DESTROY_F(block);
}
