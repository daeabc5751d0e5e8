// The kinetic reactor block's model, init and destroy routines: each hands
// the reactor library the block's packed items by position.
#include <algorithm>
#include <cstdio>

#include "host/nuvmalloc.h"
#include "host/quodms.h"
#include "host/tavsolv.h"
#include "host/wirxr.h"
#include "kestlink/kestblk.h"
#include "kestlink/record.h"
#include "models/common/common.h"
#include "models/reactor/rxr.h"
#include "models/reactor/rxr_library.h"

namespace kest::rxr {
namespace {

using rec::word;

// The packed items of a block as the library's arguments: integer items,
// real items and the character area.
struct Items {
  // block is the block handle. Each accessor turns item number j into an offset through
  // packed_item and indexes the matching host base array: ib0 for integers, b0 for reals and cb0
  // for characters.
  int64_t block;
  int64_t* i(int j) const { return &ib0[packed_item(block, j)]; }
  double* r(int j) const { return &b0[packed_item(block, j)]; }
  char* c(int j) const { return &cb0[packed_item(block, j)]; }
};

// The two work arrays of one call: 10 reals and one integer per variable.
struct CallWork {
  // rlen and ilen are the requested lengths. roff and ioff are the offsets the allocators
  // returned, with 0 meaning nothing is held.
  int64_t rlen = 0, ilen = 0, roff = 0, ioff = 0;
  // False when either allocation returned 0 (the other then released).
  bool take(int64_t nvar) {
    rlen = 10 * nvar;
    ilen = nvar;
    // At least one element is requested, so nvar 0 asks for a size of 1 rather than 0.
    roff = NUV_DMALLOC(std::max<int64_t>(rlen, 1));
    // The integer array is requested only after the real one succeeded. On failure, release frees
    // whichever array was obtained.
    ioff = roff != 0 ? NUV_IMALLOC(std::max<int64_t>(ilen, 1)) : 0;
    if (ioff != 0) return true;
    release();
    return false;
  }
  void release() {
    if (roff != 0) NUV_DFREE(roff);
    if (ioff != 0) NUV_IFREE(ioff);
    // Zeroing both offsets makes a second release do nothing.
    roff = ioff = 0;
  }
  double* reals() const { return &b0[roff]; }
  int64_t* ints() const { return &ib0[ioff]; }
};

// Writes the text and a newline to standard output and flushes at once.
void default_line(const char* text) {
  std::printf("%s\n", text);
  std::fflush(stdout);
}

}  // namespace
}  // namespace kest::rxr

using namespace kest;
using namespace kest::rxr;

// Fills blank id and directory buffers from the block and sizes the work arrays from nvars. It
// then passes the host's arrays and the block's packed items, by number, to the library's
// RXR_INTERFACE. A library that cannot be opened, a missing routine or a failed allocation prints
// one line and sets *error to 1 without calling anything.
extern "C" void nuv_rxr_mdl(int64_t& block, int64_t& nvars, int64_t& neqns, int64_t& nnz,
                            double* values, double* residuals, double* jacobian, int64_t* row_ptr,
                            int64_t* nz_var, int64_t& ngroups, int64_t* groups, double* work,
                            int64_t& work_size, int64_t* flag, int64_t& mode, int64_t* error) {
  char id[32], dir[48];
  // The buffers are blank-padded, not null-terminated. Their lengths travel as the trailing 48 and
  // 32, in the same order as dir and id.
  std::fill(std::begin(id), std::end(id), ' ');
  std::fill(std::begin(dir), std::end(dir), ' ');
  NUV_EXTRACT_NAMES(block, id, dir, *error, 32, 48);
  int64_t std_unit = SARQ_INT("STD", 3), err_unit = SARQ_INT("ERR", 3);
  // The flag is the library's alone: what the extraction counted is dropped.
  *error = 0;
  const lib::Table* t = lib::table();
  CallWork w;
  if (t == nullptr || t->rxr_interface == nullptr || !w.take(nvars)) {
    default_line("Error in allocating work space for evaluation");
    *error = 1;
    return;
  }
  const Items it{block};
  // Arguments are positional. Changing an item number or the order here changes what the library
  // receives in that slot.
  t->rxr_interface(
      nvars, neqns, nnz, values, residuals, jacobian, row_ptr, nz_var, ngroups, groups, work,
      work_size, flag, mode, dir, id, rec::carray(block, rec::kTitle), it.c(74), it.i(1), it.i(2),
      it.i(3), it.i(4), it.i(5), it.i(6), it.i(7), it.i(8), it.i(12), it.i(13), it.i(14),
      rec::iarray(block, rec::kOptions), it.i(15), it.i(16), it.i(17), it.i(18), it.i(19), it.i(20),
      it.i(21), it.r(58), it.r(59), it.i(22), it.i(23), it.i(24), it.i(25), it.i(26), it.i(27),
      it.i(28), it.i(29), it.r(60), it.i(30), it.i(31), it.i(32), it.i(33), it.r(61), it.i(34),
      it.i(36), it.i(37), it.i(38), it.i(68), it.r(69), it.i(70), it.i(71), it.i(39), it.i(40),
      it.i(41), it.i(42), it.i(43), it.i(44), it.i(45), it.i(46), it.i(47), it.i(48), it.i(49),
      it.i(50), it.i(51), it.i(52), it.i(53), it.i(54), it.i(55), it.i(56), it.i(57), it.i(72),
      it.i(73), w.ilen, w.ints(), w.rlen, w.reals(), std_unit, err_unit, *error, 48, 32, 1, 1);
  // A failed residual or Jacobian evaluation reaches the host as 1.
  if ((mode == 2 || mode == 7) && *error != 0) *error = 1;
  // This is the only allocated path left to free, because take releases its own arrays when it
  // fails.
  w.release();
}

// A null block, or one whose init word is 0, is refused with error 1. Otherwise the initialiser is
// chosen from the fifth word of integer item 15 and run on the block's init array.
extern "C" void nuv_rxr_init(int64_t& block, int64_t&, int64_t& error) {
  int64_t std_unit = SARQ_INT("STD", 3), err_unit = SARQ_INT("ERR", 3);
  if (block == 0 || rec::word(block, rec::kInit) == 0) {
    error = 1;
    return;
  }
  error = 0;
  const lib::Table* t = lib::table();
  CallWork w;
  if (t == nullptr || !w.take(rec::word(block, rec::kNumVars))) {
    default_line("Error in allocating work space for initialization");
    // error was set to 0 just above, so this leaves it at 1.
    error += 1;
    return;
  }
  const Items it{block};
  double* values = rec::darray(block, rec::kInit);
  // nvar and neq are references to the block record's own words, not local copies.
  int64_t& nvar = rec::word(block, rec::kNumVars);
  int64_t& neq = rec::word(block, rec::kNumEqns);
  double* rw = w.reals();
  int64_t status = 0;
  const Model model = model_of(it.i(15)[4]);
  if (model == Model::Cstr) {
    // A missing initialiser is skipped: status stays 0, so error stays 0 as well.
    if (t->cstrini != nullptr)
      t->cstrini("R", values, it.i(1), it.i(2), it.i(3), it.i(4), it.i(5), it.i(6), it.i(7),
                 it.i(8), it.i(14), rec::iarray(block, rec::kOptions), it.i(15), it.i(16), it.i(17),
                 it.i(18), it.i(19), it.i(20), it.i(21), it.r(58), it.r(59), it.i(22), it.i(23),
                 it.i(24), it.i(25), it.i(26), it.i(27), it.i(28), it.i(29), it.r(60), it.i(30),
                 it.i(31), it.i(32), it.i(33), it.r(61), it.i(34), it.i(36), it.i(37), it.i(38),
                 it.i(68), it.r(69), rw, rw, rw, rw, rw, rw, rw, rw, rw, rw, it.i(70), it.i(71),
                 it.i(73), nvar, neq, it.i(39), it.i(40), it.i(41), it.i(54), it.i(55), &w.ilen,
                 w.ints(), &w.rlen, rw, std_unit, err_unit, status, 1);
  } else {
    // Any model other than Tbr or Bfb uses pfrini.
    auto ini = model == Model::Tbr ? t->tbrini : model == Model::Bfb ? t->bfbini : t->pfrini;
    // The first two words of item 57 go as two separate arguments.
    int64_t* spline = it.i(57);
    if (ini != nullptr)
      ini("R", values, spline, spline + 1, it.i(12), it.i(13), it.i(1), it.i(2), it.i(3), it.i(4),
          it.i(5), it.i(6), it.i(7), it.i(8), it.i(14), rec::iarray(block, rec::kOptions), it.i(15),
          it.i(16), it.i(17), it.i(18), it.i(19), it.i(20), it.i(21), it.r(58), it.r(59), it.i(22),
          it.i(23), it.i(24), it.i(25), it.i(26), it.i(27), it.i(28), it.i(29), it.r(60), it.i(30),
          it.i(31), it.i(32), it.i(33), it.r(61), it.i(34), it.i(36), it.i(37), it.i(38), it.i(68),
          it.r(69), rw, rw, rw, rw, rw, rw, rw, rw, rw, rw, it.i(70), it.i(71), it.i(73), nvar, neq,
          it.i(39), it.i(40), it.i(41), it.i(54), it.i(55), &w.ilen, w.ints(), &w.rlen, rw,
          std_unit, err_unit, status, 1);
  }
  // The library's failure is the host's: the values it left are not good.
  if (status != 0) error = 1;
  w.release();
}

// If the packed word is set, the real, character and integer areas are freed and the word is
// cleared, so a repeated call skips them. The base destroy then runs in every case.
extern "C" void nuv_rxr_destroy(int64_t& block) {
  if (block == 0) return;
  if (const int64_t ipos = rec::word(block, kPackedWord); ipos != 0) {
    // The real and character positions are looked up before the integer area is freed.
    const int64_t rpos = packed_item(block, 58), cpos = packed_item(block, 74);
    if (rpos != 0) NUV_DFREE(rpos);
    if (cpos != 0) NUV_CFREE(cpos);
    NUV_IFREE(ipos);
    rec::word(block, kPackedWord) = 0;
  }
  KESTBLK_BASE_DESTROY_F(block);
}
