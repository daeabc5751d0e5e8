// A hand-built block for the bridge and flowsheet tests: a base-created
// record with its arrays written directly, grouping words set by hand and
// recording init and model callbacks in words 60 and 61.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace testblk {

struct Var {
  std::string name;
  double lower = -1e20;
  double upper = 1e20;
  double solve_scale = 1e35;
  char spec = 'N';
  char qualifier = ' ';
  int64_t type = 0;
  int64_t port = 0;  // port code
};

struct Nz {
  int64_t eqn;
  int64_t var;
};

struct Spec {
  std::string name = "TESTBLK";
  std::vector<Var> vars;
  std::vector<std::string> eqns;
  std::vector<Nz> nz;
  bool grouped = true;    // word 41 = 1 and the group arrays filled
  bool callbacks = true;  // words 60 and 61 hold the recording callbacks
};

// A block built from the description; 0 when the base create failed.
int64_t make(const Spec& spec);
// A spec of nv variables "V<j> name", ne equations and a diagonal pattern
// (equation i, variable i).
Spec simple(int nv, int ne, const std::string& tag = "X");

// What the model callback was given.
struct ModelCall {
  int64_t block, nv, ne, nz;
  double *values, *residuals, *jacobian;
  int64_t *row_ptr, *nz_var;
  int64_t ngroups;
  int64_t* groups;
  double* work;
  int64_t work_size;
  int64_t flag_on_entry;
  int64_t mode;
  int64_t* error;
  int64_t option9;      // option word 9 as the callback saw it (-1: no record)
  int64_t unit_word2;   // current unit code of class 2 during the call
};
std::vector<ModelCall>& model_calls();

// What the init callback was given; it writes 1000 + j into element j of
// word 43's array for each of the block's variables.
struct InitCall {
  int64_t block, mode, word43;
};
std::vector<InitCall>& init_calls();

void clear_calls();

// The recording callbacks, for tests that install them by hand.
void model_callback(int64_t block, int64_t nv, int64_t ne, int64_t nz, double* values,
                    double* residuals, double* jacobian, int64_t* row_ptr, int64_t* nz_var,
                    int64_t ngroups, int64_t* groups, double* work, int64_t work_size,
                    int64_t* flag, int64_t mode, int64_t* error);
void init_callback(int64_t block, int64_t mode, int64_t* error);

}  // namespace testblk
