// Registration groups: one description per model family binds the family's
// create, destroy, init and model routines to the bridge. The description
// yields the create wrapper, the three callbacks and the installation
// (NUV_<TYPE>_REG_MTHDS_F and nuv_<fam>_reg_mthds forward to `install`).
#pragma once
#include <cstdint>
#include <cstring>

#include "host/nuvblk.h"
#include "host/zelkutils.h"
#include "kestlink/kestblk.h"
#include "kestlink/record.h"

namespace kest::reg {

// The family routines, all arguments by reference, text lengths last.
using create_fn = void (*)(char* dir, char* model, int64_t& value, int64_t& block,
                           int64_t dir_len, int64_t model_len);
using destroy_fn = void (*)(int64_t& block);
using init_fn = void (*)(int64_t& block, int64_t& mode, int64_t& error);
using mdl_fn = void (*)(int64_t& block, int64_t& nvars, int64_t& neqns, int64_t& nnz,
                        double* values, double* residuals, double* jacobian, int64_t* row_ptr,
                        int64_t* nz_var, int64_t& ngroups, int64_t* groups, double* work,
                        int64_t& work_size, int64_t* flag, int64_t& mode, int64_t* error);

// What the registration does with the init word (60).
enum class InitWord { Install, Leave, Zero };

// A group description: `word` is the family word of the messages; `create`
// may be null (types without a create wrapper); `extra_slot` >= 0 installs
// `extra` in that method-table slot as well.
struct Group {
  const char* word;
  create_fn create;
  destroy_fn destroy;
  InitWord init_word;
  init_fn init;
  mdl_fn mdl;
  int extra_slot = -1;
  nuv_method_t extra = nullptr;
};

// The entries a description yields. G is a reference to a constexpr Group.
template <const Group& G>
struct Entries {
  // Create wrapper: measures both texts, forwards their addresses with a
  // local copy of the value and a block index starting at 0, re-terminates
  // the texts at the measured lengths and returns the block index.
  static int64_t create_c(char* dir, char* model, int64_t value) {
    const auto dir_len = static_cast<int64_t>(std::strlen(dir));
    const auto model_len = static_cast<int64_t>(std::strlen(model));
    int64_t local_value = value;
    int64_t block = 0;
    G.create(dir, model, local_value, block, dir_len, model_len);
    if (dir[dir_len] != '\0') dir[dir_len] = '\0';
    if (model[model_len] != '\0') model[model_len] = '\0';
    return block;
  }

  static void destroy_c(int64_t block) { G.destroy(block); }

  static void init_c(int64_t block, int64_t mode, int64_t* error) {
    G.init(block, mode, *error);
  }

  // Scalars go as addresses of local copies, so a mode of -1 written by the
  // model routine stays here; the error flag is the only way back.
  static void mdl_c(int64_t block, int64_t nvars, int64_t neqns, int64_t nnz, double* values,
                    double* residuals, double* jacobian, int64_t* row_ptr, int64_t* nz_var,
                    int64_t ngroups, int64_t* groups, double* work, int64_t work_size,
                    int64_t* flag, int64_t mode, int64_t* error) {
    G.mdl(block, nvars, neqns, nnz, values, residuals, jacobian, row_ptr, nz_var, ngroups,
          groups, work, work_size, flag, mode, error);
  }

  static void install(int64_t block) {
    if (block == 0) {
      nuvprintf(nuvHisDev, "!! nuv_%s_reg_mthds: ", G.word);
      nuvprintf(nuvHisDev, "Invalid block pointer\n");
      return;
    }
    if (auto* table = rec::pointer_word<nuv_method_t>(block, rec::kMethods)) {
      table[NUV_SLOT_DESTROY] = reinterpret_cast<nuv_method_t>(&destroy_c);
      if (G.extra_slot >= 0) table[G.extra_slot] = G.extra;
    }
    if (G.init_word == InitWord::Install)
      rec::set_code_word(block, rec::kInitCb, static_cast<kest_init_callback_t>(&init_c));
    else if (G.init_word == InitWord::Zero)
      rec::word(block, rec::kInitCb) = 0;
    rec::set_code_word(block, rec::kModelCb, static_cast<kest_mdl_callback_t>(&mdl_c));
  }
};

}  // namespace kest::reg
