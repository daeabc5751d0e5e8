// The mixer family: configuration reader, structure builder, creation,
// destruction, model routine and initial values.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "kestlink/export.h"

namespace kest::mixer {

constexpr int64_t kRecordWords = 87;
constexpr int64_t kModelNumber = 3;
constexpr int64_t kThermoWords = 75;

// The items a mixer configuration file yields (one reader call fills them;
// the caller keeps them between the two passes).
struct Config {
  int64_t inlet_count = 0;
  int64_t max_stream = 1;          // M
  int64_t limit = 0;               // component limit
  std::vector<char> names;         // limit x 32: work list / outlet abbreviations
  int64_t default_count = 0;
  std::vector<int64_t> default_ids;  // limit
  std::vector<int64_t> ids;        // limit x (M + 1), pass 2
  std::vector<int64_t> counts;     // M + 1, pass 2
  int64_t balance_sign = -1;
  int64_t thermo[kThermoWords] = {};
  int64_t phase = 0;
  int64_t free_water = 0;
  int64_t thermo_check = 0;
  bool extended_flash = true;
  char thermo_text[80];
  char general_text[8];
  char title[80];
  int64_t mass_unit = 0;
  int64_t volume_unit = 0;
  double mass_factor = 0.0;
  double volume_factor = 0.0;
  double duty_factor = 0.0;
  int64_t options[100] = {};
  int64_t stream_class = 0;
  int64_t errors = 0;

  explicit Config(int64_t component_limit);
  // Slot s (1-based) of the pass-2 lists.
  int64_t* slot_ids(int64_t s) { return ids.data() + limit * (s - 1); }
};

// One pass of the reader over <directory><model>.CFG (directory 48 and model
// 32 characters, blank-padded). Pass 2 needs M from pass 1 in cfg.max_stream.
void read_cfg(const char* directory, const char* model, int64_t pass, Config& cfg,
              int64_t std_unit, int64_t err_unit);

}  // namespace kest::mixer

namespace kest::mixer {

// The configuration a mixer is built from, as both creation routes hand it
// over (arrays by their first element, the slot layout of the record).
struct BuildInput {
  int64_t nsub = 1;
  int64_t subset = 0;
  int64_t inlets = 0;        // N
  int64_t max_stream = 0;    // M (the outlet is slot M + 1)
  const int64_t* counts = nullptr;
  const int64_t* ids = nullptr;
  int64_t limit = 0;
  int64_t* thermo = nullptr;
  int64_t phase = 0;
  int64_t free_water = 0;
  int64_t chem_flag = 0;
  int64_t chem_rec = 0;
  int64_t sign = -1;
  int64_t volume_unit = 0;
  const int64_t* options = nullptr;
  int64_t strm_class = 0;
  int64_t flash_option = 0;
  // The seven name texts (32 characters each; null = blank): inlet names,
  // outlet name, three phase-stream names, heat-stream names, outlet heat.
  const char* inlet_names = nullptr;
  const char* outlet_name = nullptr;
  const char* phase_names = nullptr;
  const char* heat_names = nullptr;
  const char* outlet_heat_name = nullptr;
  int64_t message_unit = 0;
};

// Builds the structure into the block's arrays; adds to errors when the
// self-check fails. Returns the counts made.
void build(int64_t block, const BuildInput& in, int64_t& errors);

// Creation from <model>.CFG (the create routine of the registration group).
void create_cfg(char* dir, char* model, int64_t& value, int64_t& block, int64_t dir_len,
                int64_t model_len);
void destroy(int64_t& block);
void mdl(int64_t& block, int64_t& nvars, int64_t& neqns, int64_t& nnz, double* values,
         double* residuals, double* jacobian, int64_t* row_ptr, int64_t* nz_var,
         int64_t& ngroups, int64_t* groups, double* work, int64_t& work_size, int64_t* flag,
         int64_t& mode, int64_t* error);

}  // namespace kest::mixer

// ---- initial values -----------------------------------------------------------

// Init entry behind the mixer's init callback: with a value array (word 43)
// the status becomes 0 and the mixed stream and the outlet flash get starting
// values from the inlets; without one the status becomes 1. The mode is not
// read. Heat and work mixers and more than one substream get nothing.
extern "C" void nuv_mixer_init(int64_t& block, int64_t& mode, int64_t& status);

// The starting values themselves, from the record's items: values holds the
// block's nvar values (variable k at element k); nothing past nvar is read or
// written. Failures add to the status.
extern "C" void nuv_mixer_init_work(const int64_t& nvar, double* values, const int64_t& inlets,
                                    int64_t* thermo, const int64_t& phase,
                                    const int64_t& free_water, const int64_t* ids,
                                    const int64_t* counts, const int64_t& max_stream,
                                    const int64_t& limit, const int64_t& volume_unit,
                                    const double& mass_factor, const double& volume_factor,
                                    const int64_t* options, const int64_t& std_unit,
                                    const int64_t& err_unit, int64_t& status);
