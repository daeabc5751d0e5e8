// The calculator: a list of arithmetic operations, each on its own operand
// variables and writing its own result variable; an operand may be bound to
// another operation's result (an internal connection), and operation 1 may
// instead be an instruction stack the host interprets.
//
// The family routines take every argument by reference; fixed-width texts
// come by their first character, their lengths last, by value, in the order
// of the texts.
#pragma once
#include <cstdint>

namespace kest::math {

constexpr int64_t kRecordWords = 79;
constexpr int64_t kModelNumber = 11;
constexpr int64_t kOptionWords = 100;
constexpr int64_t kVarDescWidth = 30;
constexpr int64_t kResultDescWidth = 30;
constexpr int64_t kOpDescWidth = 65;

// The model zone of the record.
enum Zone : int {
  kTitleCopy = 63,       // characters (80)
  kOpCount = 64,         // nops
  kOperandCounts = 65,   // integers: NV(1..nops)
  kConnCount = 66,       // nconn
  kConnections = 67,     // integers: 3 conncap, converted triples
  kOpCodes = 68,         // integers: OPT(1..nops)
  kInstructions = 69,    // integers: 3 instrcap, column by column
  kInstrCount = 70,      // ninstr
  kGeneralText = 71,     // characters (8)
  kInstrCapacity = 72,
  kOpCapacity = 73,
  kConnCapacity = 74,
  kOperandCapacity = 75,
  kOperandDescs = 76,    // characters: 30 nopcap maxvars
  kResultDescs = 77,     // characters: 30 nopcap
  kOpDescs = 78,         // characters: 65 nopcap
};

// Operation codes; 0 is the interpreted stack, 5 has no formula.
struct Operation {
  int64_t code;
  const char* label;   // as the default descriptions use it
  bool needs_two;      // refused with fewer than two operands
};
// The label and the two-operand rule of a code (null label: none).
const Operation* operation(int64_t code);

// The code of an OPERATION statement's value, -1 when no mnemonic matches.
int64_t mnemonic_code(const char* value, int64_t length);

// The result of operation `code` over its n operands x[0..n-1]: the one
// table of formulas. Codes without a formula give `unchanged`.
double evaluate(int64_t code, const double* x, int64_t n, double unchanged);

// The block's sizes from its operand counts.
struct Sizes {
  int64_t nvar, neq, nnz;
};
Sizes sizes(int64_t nops, const int64_t* nv, int64_t nconn);

}  // namespace kest::math

// One pass of the reader over <directory><model>.CFG. Widths: directory 48,
// model 32, title 80, operand and result descriptions 30, operation
// descriptions 65, general text 8. Pass 1 counts into nops, maxvars, nconn and
// ninstr (capacities 1 on entry, the arrays scratch); pass 2 fills arrays of
// the capacities given and makes every check. The error count starts at 0.
extern "C" void nuv_math_read_cfg(const char* directory, const char* model, char* title,
                                  const int64_t& pass, int64_t& nops, int64_t* nv, int64_t* opt,
                                  int64_t& nconn, int64_t* connections, char* vdesc,
                                  char* rdesc, char* odesc, int64_t* instructions,
                                  int64_t& ninstr, int64_t& nopcap, int64_t& maxvars,
                                  int64_t& conncap, int64_t& instrcap, char* general_text,
                                  int64_t* options, const int64_t& options_len,
                                  const int64_t& std_unit, const int64_t& err_unit,
                                  int64_t& errors, int64_t directory_len, int64_t model_len,
                                  int64_t title_len, int64_t vdesc_len, int64_t rdesc_len,
                                  int64_t odesc_len, int64_t general_len);

// Builds the structure into the block's arrays (sized for nvar, neq and nnz)
// and converts the connections in place to (operand position, result
// position, 0). The host lists the non-zeroes; its refusal adds 1 to errors.
extern "C" void nuv_math_build(const char* directory, const char* model, char* scratch,
                               const int64_t& nops, const int64_t* nv, const int64_t* opt,
                               const int64_t& nconn, int64_t* connections, const char* vdesc,
                               const char* rdesc, const char* odesc, const int64_t& nopcap,
                               const int64_t* options, const int64_t& nvar, const int64_t& neq,
                               const int64_t& nnz, double* values, double* lower, double* upper,
                               double* aux, int64_t* nz_vars, int64_t* nz_eqns, char* var_names,
                               char* eqn_names, char* class_letters, char* spec_letters,
                               int64_t* port_codes, char* spec_quals, int64_t* var_types,
                               const int64_t& std_unit, const int64_t& err_unit, int64_t& errors,
                               int64_t directory_len, int64_t model_len, int64_t scratch_len,
                               int64_t vdesc_len, int64_t rdesc_len, int64_t odesc_len);

// Creation from <model>.CFG; block 0 on any failure. `value` is not read.
extern "C" void nuv_math_create_cfg(char* dir, char* model, int64_t& value, int64_t& block,
                                    int64_t dir_len, int64_t model_len);
// Releases the model zone and the record; nothing for block 0.
extern "C" void nuv_math_destroy(int64_t& block);
// Residuals (mode 2), Jacobian (7) and report (5) through the host; a failed
// residual or Jacobian sets the error flag to 1 and the mode to -1.
extern "C" void nuv_math_mdl(int64_t& block, int64_t& nvar, int64_t& neq, int64_t& nnz,
                             double* x, double* f, double* bj, int64_t* row_ptr,
                             int64_t* columns, int64_t& ngroups, int64_t* groups, double* work,
                             int64_t& work_size, int64_t* iflag, int64_t& mode, int64_t* error);
// Init entry: error flag 1 without a value base, else the results computed.
extern "C" void nuv_math_init(int64_t& block, int64_t& mode, int64_t& error);
// Computes every result from its operands' current values, or hands an
// interpreted operation 1 to the host's interpreter. Only result values are
// written, and only inside the nvar values.
extern "C" void nuv_math_init_work(const int64_t& nvar, double* values, const int64_t& nops,
                                   const int64_t* nv, const int64_t* opt, const int64_t& nconn,
                                   const int64_t* connections, const int64_t* instructions,
                                   const int64_t& ninstr, const int64_t& nopcap,
                                   const int64_t& maxvars, const int64_t& conncap,
                                   const int64_t& instrcap, const int64_t* options,
                                   const int64_t& std_unit, const int64_t& err_unit,
                                   int64_t& error);
