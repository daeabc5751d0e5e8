// The block bridge: type keywords, block creation, the block record's base
// create and destroy, the directory store, fixed-width text conversions and
// the method-table entries. Exported entries carry KEST_EXPORT in their
// definitions; everything else here is internal to the library.
#pragma once
#include <cstdint>

#include "host/nuvblk.h"
#include "kestlink/export.h"

// ---- type keywords -------------------------------------------------------------

namespace kest::blk {
constexpr int kTypeCount = 25;
constexpr int kModelNameSize = 32;  // model-name buffer: 31 characters and NUL
constexpr int kDirSize = 48;        // directory buffer: 47 characters and NUL
constexpr int kWrapperTypes = 23;   // types 1-23 are built by create wrappers
constexpr int64_t kWrapperValue = 4;
}  // namespace kest::blk

// A heap copy (malloc; the caller frees it) of the lower-case keyword, or of
// the description, of type n ("Unknown" outside 1-25), cut to 31 characters.
// False, with *out untouched, when out is null or *out is already set, or when
// no copy can be made.
KEST_EXPORT bool KESTType2TypeString(int n, char** out);
bool KESTType2Description(int n, char** out);
// Lower-cases the keyword in place and returns its type number, 0 when none
// matches over the first 8 characters.
int KESTTypeString2Type(char* keyword);
// Prints the list of type keywords and descriptions to the history device.
void kestblk_list_types();

// ---- block creation ------------------------------------------------------------

// Creates a block of the keyword's type from its configuration. The keyword is
// lower-cased in place; dir may be null. Returns the block index, 0 for none.
KEST_EXPORT int64_t KESTBLK_Create(char* keyword, const char* model, const char* dir);
// The front end of KESTBLK_Create: type number, model-name buffer (32 bytes)
// and directory buffer (48 bytes), and the banner.
bool kestblk_create_prepare(char* keyword, const char* model, const char* dir, int* type,
                            char* model_buf, char* dir_buf);

// The create wrapper of a type: directory buffer, model-name buffer, the value
// 4; returns the block index or 0.
using kest_create_wrapper_t = int64_t (*)(char* dir, char* model, int64_t value);
namespace kest::blk {
// The create wrappers of types 1-23 (element n-1 for type n); null where the
// type's family is not in the library, which sends the type down the generic
// path. Mutable so that tests can stand in for a family.
kest_create_wrapper_t* create_wrappers();
}  // namespace kest::blk

// The generic path for types without a create wrapper. Always 0 in this
// library: no model methods exist for such a type.
int64_t kestmdl_create(int type, const char* model_buf, const char* dir_buf);
// Prints the install message of the generic path; changes nothing.
void kestmdl_install_mthds(int64_t block);

// ---- block record ---------------------------------------------------------------

int64_t kestblk_base_create(int64_t words, const char* name, int64_t nvars, int64_t neqns,
                            int64_t nnz);
KEST_EXPORT int64_t KESTBLK_BASE_CREATE_F(const int64_t& words, const char* name,
                                          const int64_t& nvars, const int64_t& neqns,
                                          const int64_t& nnz, int64_t name_len);
void kestblk_base_destroy(int64_t block);
KEST_EXPORT void KESTBLK_BASE_DESTROY_F(const int64_t& block);
// Fills the library's slots of the block's method table (when word 17 holds
// one), with `destroy` in slot 8.
void kestblk_install_methods(int64_t block, void (*destroy)(int64_t));

bool kestblk_setdir(int64_t block, const char* dir);
KEST_EXPORT int64_t KESTBLK_SETDIR_F(const int64_t& block, const char* dir, int64_t dir_len);

// ---- fixed-width texts ------------------------------------------------------------

// NUL-terminated form of a fixed-width text: null for no text (four leading
// NULs), the text itself when it is terminated within its length, else a heap
// copy without trailing blanks. Release with kestblk_fstr_release.
const char* kestblk_fstr_to_cstr(const char* text, int64_t len);
void kestblk_fstr_release(const char* input, const char* converted);
// Removes trailing blanks in place.
void kestblk_trim_blanks(char* text);
// Records the text's length in *len and *padded_len; unless size is 8 (the
// caller had no buffer size) or the length plus one, blank-fills the text to
// size - 1 characters, terminates it there and records size - 1 as the padded
// length.
void kestblk_cstr_to_fstr(char* text, int64_t size, int64_t* len, int64_t* padded_len);
// Puts NUL at position len when that byte is not NUL already.
void kestblk_fstr_terminate(char* text, int64_t len);

// ---- method-table entries ----------------------------------------------------------

// Sizes: the low 32 bits of words 23-25; block 0 adds 1 to the error flag.
KEST_EXPORT void KESTBLK_Dim(int64_t block, int* nvars, int* neqns, int* nnz, int64_t* error);
// Registers the block's variables and equations in the lists of its matrix
// under their host names, records the block's ranges, sets up its pattern and
// attaches its ports.
KEST_EXPORT void KESTBLK_Ini(int64_t block, int64_t* error);
KEST_EXPORT void KESTBLK_INI_F(const int64_t& block, int64_t& error);
// Residuals, Jacobian, pre-solve and report through the model callback
// (word 61) with modes 2, 7, 10 and 5.
KEST_EXPORT void KESTBLK_Res(int64_t block, int64_t* error);
KEST_EXPORT void KESTBLK_Jac(int64_t block, int64_t* error);
KEST_EXPORT void KESTBLK_PreSolve(int64_t block, int64_t* error);
KEST_EXPORT void KESTBLK_Report(int64_t block, int64_t* error);
// Initial values through the init callback (word 60), written straight into
// the host's values.
KEST_EXPORT void KESTBLK_Initialize(int64_t block, int64_t* error);
// Copies the block's non-zero pattern into the host's Jacobian.
KEST_EXPORT void KESTBLK_selfpat(int64_t block, NuvJac* jacobian, int64_t* error);
KEST_EXPORT int KESTBLK_IsOfType(int64_t block, const char* name);
// Destroy of the generic path: word 59's callback, then the record.
KEST_EXPORT void KESTBLK_Destroy(int64_t block);

// Calls the block's init callback (word 60) with (block, mode, error).
void kestmdl_mdlmak(int64_t block, int64_t mode, int64_t* error);
// The model callback (word 61) with the sixteen arguments of an evaluation,
// forwarded unchanged.
using kest_mdl_callback_t = void (*)(int64_t block, int64_t nvars, int64_t neqns, int64_t nnz,
                                     double* values, double* residuals, double* jacobian,
                                     int64_t* row_ptr, int64_t* nz_var, int64_t ngroups,
                                     int64_t* groups, double* work, int64_t work_size,
                                     int64_t* flag, int64_t mode, int64_t* error);
using kest_init_callback_t = void (*)(int64_t block, int64_t mode, int64_t* error);
using kest_destroy_callback_t = void (*)(int64_t block);
void kestmdl_mdl(int64_t block, int64_t nvars, int64_t neqns, int64_t nnz, double* values,
                 double* residuals, double* jacobian, int64_t* row_ptr, int64_t* nz_var,
                 int64_t ngroups, int64_t* groups, double* work, int64_t work_size, int64_t* flag,
                 int64_t mode, int64_t* error);
// Word 59's callback with the messages of KESTBLK_Destroy; the record stays.
void kestmdl_destroy(int64_t block);
// The arguments an evaluation hands the model callback: the counts, the
// slices of the lists that exist (the others left unchanged), the three array
// addresses and the group count.
void kestmdl_mdl_args(int64_t block, int64_t* nvars, int64_t* neqns, int64_t* nnz,
                      double** values, double** residuals, double** jacobian, int64_t** row_ptr,
                      int64_t** nz_var, int64_t* ngroups, int64_t** groups);
// The default-unit switch (mode 1 install, 2 restore); true when it reported
// no error.
bool kestblk_set_default_units(int64_t mode);

// ---- ports -----------------------------------------------------------------------

// Creates the block's host ports from its port codes and its port table
// (words 14 and 15); false for block 0, a block without variables or no table.
bool KESTBLK_CreatePorts(int64_t block);
// The same for the model families: 1 or 0.
KEST_EXPORT int64_t KESTBLK_CREATEPORTS_F(const int64_t& block);
// Attaches the block's variables (host indexes from first_var) to its ports
// and gives material ports their component lists; always true.
bool KESTBLK_BuildPorts(int64_t block, NuvVarList* variables, int64_t first_var);
