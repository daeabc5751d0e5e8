// The reference reactor library's routines after sizing: the user-model
// pass, the library's own copies of the configuration's records, initial
// values, packing of a block's configuration and evaluation. They do nothing
// of a real reactor model; they write values that tell the callers' argument
// positions apart and record their calls on the host's evaluation recorder.
#include <algorithm>
#include <cstring>
#include <deque>
#include <string>

#include "host/kesthost_test.h"
#include "host/kestrxr_test.h"
#include "host/tavsolv.h"
#include "host/wirxr.h"
#include "kesttext/fixed_text.h"
#include "rxr_common.h"

namespace kestrxr {

namespace {
// Keeps the reference reactor library's shared switches in one function-local static, reached
// through sw(), so that the test-facing setters and the library routines act on the same state.
// The sizing routines take scripted answers from the front of the queue and append one SizingCall
// per call, which the host reads back through sizing_calls(). PROCUSER reads a one-shot failure
// flag, the index routines read the finds-nothing and no-nonzeroes switches, and the RXR_SET_*
// entry points keep one copied word or the mechanism name from each record they are given.
// reset_switches() clears the queue, the call log and the three flags, but leaves the copied
// mechanism name and words as they are.
struct Switches {
  std::deque<SizingAnswer> script;
  std::vector<SizingCall> sizing;
  bool fail_procuser = false;
  bool finds_nothing = false, no_nonzeroes = false;
  char mech[16] = {};
  int64_t thermo_word1 = 0, genopt_word5 = 0, comp_id1 = 0;
};
Switches& sw() {
  static Switches s;
  return s;
}
}  // namespace

// Pops the oldest scripted answer into answer; with an empty queue it returns false and answer is
// left untouched.
bool next_scripted(SizingAnswer& answer) {
  if (sw().script.empty()) return false;
  answer = sw().script.front();
  sw().script.pop_front();
  return true;
}
void note_sizing(const SizingCall& call) { sw().sizing.push_back(call); }
bool index_switched_to_nothing() { return sw().finds_nothing; }
bool nonzeroes_switched_off() { return sw().no_nonzeroes; }

// Replaces any answers still queued; they are consumed one per sizing call, in the order given.
KESTHOST_API void script_sizing(std::vector<SizingAnswer> answers) {
  sw().script.assign(answers.begin(), answers.end());
}
// Returns a copy, so the log keeps growing until sizing_calls_clear() or reset_switches() is
// called.
KESTHOST_API std::vector<SizingCall> sizing_calls() { return sw().sizing; }
KESTHOST_API void sizing_calls_clear() { sw().sizing.clear(); }
KESTHOST_API void procuser_fail_next(bool fail) { sw().fail_procuser = fail; }
KESTHOST_API void index_finds_nothing(bool on) { sw().finds_nothing = on; }
KESTHOST_API void size_without_nonzeroes(bool on) { sw().no_nonzeroes = on; }
// The mechanism name and the three copied record words are not reset here.
KESTHOST_API void reset_switches() {
  sw().script.clear();
  sw().sizing.clear();
  sw().fail_procuser = false;
  sw().finds_nothing = sw().no_nonzeroes = false;
}

}  // namespace kestrxr

namespace {

using kesthost::EvalCall;

// Takes the fifth word of the option record as the model code, or 0 when no record is passed.
int64_t code_of(const int64_t* ropt) { return ropt != nullptr ? ropt[4] : 0; }

// Initial values: mode "B" 100 + k and mode "R" 200 + k for variable k, so
// that the two sources can be told apart.
void initial_values(const char* routine, const char* mode, double* values, int64_t segments,
                    int64_t nc, int64_t model, int64_t nvar, int64_t neq, int64_t std_unit,
                    int64_t err_unit, int64_t& status, const void* first_item) {
  // A null mode counts as a blank, and anything other than 'R' (blank included) gives the 100
  // base.
  const char m = mode != nullptr ? mode[0] : ' ';
  EvalCall c{routine,
             {static_cast<int64_t>(m), nvar, neq, segments, nc, model, std_unit, err_unit},
             {values, first_item}};
  int64_t own = 0;
  // When the recorder refuses the call, status is 1 and values are not written at all.
  if (!kesthost::eval_record(std::move(c), own)) {
    status = 1;
    return;
  }
  status = 0;
  const double base = m == 'R' ? 200.0 : 100.0;
  // Worked example: mode "R" with nvar = 3 writes 201, 202, 203 into values[0..2]; mode "B" writes
  // 101, 102, 103.
  for (int64_t k = 1; k <= nvar; ++k) values[k - 1] = base + static_cast<double>(k);
  // A negative nvar writes nothing, so zero written elements are reported rather than a negative
  // count.
  kesthost::eval_written(std::max<int64_t>(nvar, 0));
}

}  // namespace

KESTHOST_C void PROCUSER(char* f2, int64_t* f23, char*, int64_t*, int64_t* f9, int64_t*, int64_t*,
                         int64_t*, int64_t*, int64_t*, int64_t*, int64_t*, int64_t*, int64_t*,
                         char*, char*, char*, char*, int64_t*, int64_t*, int64_t*, int64_t*,
                         int64_t* f138, int64_t*, int64_t* f137, int64_t f2_len, int64_t, int64_t,
                         int64_t, int64_t, int64_t) {
  // The three integers are *f23, the first element of f9 and *f137, the same word later given to
  // error_box as its first argument.
  kesthost::eval_note(EvalCall{"PROCUSER", {*f23, f9[0], *f137}, {f2}});
  // The record text is cut to the hidden length f2_len rather than read up to a terminator.
  kestrxr::record("PROCUSER", std::string(kest::text::view(f2, f2_len)));
  // The failure is one-shot: the flag is cleared before reporting, so the next PROCUSER call
  // succeeds unless the switch is set again.
  if (kestrxr::sw().fail_procuser) {
    kestrxr::sw().fail_procuser = false;
    kestrxr::error_box(*f137, *f138, {"  User model data refused."});
  }
}

// Stores the name blank-padded to exactly 16 characters with no terminator; a negative length
// copies nothing and a length above 16 keeps only the first 16.
KESTHOST_C void RXR_SET_MECHID(const char* mech, int64_t mech_len) {
  auto& m = kestrxr::sw().mech;
  std::fill(std::begin(m), std::end(m), ' ');
  std::memcpy(m, mech, static_cast<size_t>(std::clamp<int64_t>(mech_len, 0, 16)));
  kesthost::eval_note(EvalCall{"RXR_SET_MECHID", {mech_len}, {mech}});
}
// Only the first thermo word is kept; the whole record is only passed on to the recorder.
KESTHOST_C void RXR_SET_THERMO(const int64_t* thermo) {
  kestrxr::sw().thermo_word1 = thermo[0];
  kesthost::eval_note(EvalCall{"RXR_SET_THERMO", {thermo[0]}, {thermo}});
}
// Keeps the fifth option word and reports it with the sixth.
KESTHOST_C void RXR_SET_GENOPT(const int64_t* options) {
  kestrxr::sw().genopt_word5 = options[4];
  kesthost::eval_note(EvalCall{"RXR_SET_GENOPT", {options[4], options[5]}, {options}});
}
KESTHOST_C void RXR_SET_COMP_ID(const int64_t* ids) {
  kestrxr::sw().comp_id1 = ids[0];
  kesthost::eval_note(EvalCall{"RXR_SET_COMP_ID", {ids[0]}, {ids}});
}

// Expands into one initial-value entry point per tubular model; the named positions are the only
// ones read, and segments is given to the recorder as the first item address.
#define KEST_RXR_INI_DEF(name)                                                                   \
  KESTHOST_C void name(                                                                          \
      const char* mode, double* values, const int64_t* segments, void*, void*, void*,            \
      const int64_t* nc, void*, void*, void*, void*, void*, void*, void*, void*, void*,          \
      const int64_t* ropt, void*, void*, void*, void*, void*, void*, void*, void*, void*, void*, \
      void*, void*, void*, void*, void*, void*, void*, void*, void*, void*, void*, void*, void*, \
      void*, void*, void*, void*, void*, void*, void*, void*, void*, void*, void*, void*, void*, \
      void*, void*, void*, void*, void*, const int64_t& nvar, const int64_t& neq, void*, void*,  \
      void*, void*, void*, void*, void*, void*, void*, const int64_t& std_unit,                  \
      const int64_t& err_unit, int64_t& status, int64_t) {                                       \
    initial_values(#name, mode, values, *segments, *nc, code_of(ropt), nvar, neq, std_unit,      \
                   err_unit, status, segments);                                                  \
  }
KEST_RXR_INI_DEF(PFRINI)
KEST_RXR_INI_DEF(TBRINI)
KEST_RXR_INI_DEF(BFBINI)
#undef KEST_RXR_INI_DEF

KESTHOST_C void CSTRINI(const char* mode, double* values, const int64_t* nc, void*, void*, void*,
                        void*, void*, void*, void*, void*, void*, const int64_t* ropt, void*, void*,
                        void*, void*, void*, void*, void*, void*, void*, void*, void*, void*, void*,
                        void*, void*, void*, void*, void*, void*, void*, void*, void*, void*, void*,
                        void*, void*, void*, void*, void*, void*, void*, void*, void*, void*, void*,
                        void*, void*, void*, void*, void*, void*, const int64_t& nvar,
                        const int64_t& neq, void*, void*, void*, void*, void*, void*, void*, void*,
                        void*, const int64_t& std_unit, const int64_t& err_unit, int64_t& status,
                        int64_t) {
  // The stirred-tank routine has no segment argument, so it passes 0 segments and hands nc as the
  // first item address in place of segments.
  initial_values("CSTRINI", mode, values, 0, *nc, code_of(ropt), nvar, neq, std_unit, err_unit,
                 status, nc);
}

namespace {

// One item of the packed configuration: words (or reals, or characters)
// copied from a source, or from a list of parts.
struct Part {
  // Address of the first word, real or character to copy.
  const void* from;
  // Element count; a negative count is treated as zero.
  int64_t n;
};
// Selects the store an item is packed into, and doubles as the index into the size and
// next-position arrays.
enum class Area { Int, Real, Char };
// The item number gives the slot in the directory at the head of the integer store that receives
// the item's starting position.
struct Item {
  int number;
  Area area;
  std::vector<Part> parts;
  // Never less than 1, so an item with no elements still takes one element and every item gets its
  // own starting position.
  int64_t size() const {
    int64_t s = 0;
    for (const Part& p : parts) s += std::max<int64_t>(p.n, 0);
    return std::max<int64_t>(s, 1);
  }
};

}  // namespace

KESTHOST_C void KML_RXRDTOB(
    const char* mode, int64_t& ilen, const int64_t& ipos, int64_t* istore, int64_t& rlen,
    const int64_t& rpos, double* rstore, int64_t& clen, const int64_t& cpos, char* cstore,
    const char* mech, const int64_t& nc, const int64_t& nr, const int64_t* f26, const int64_t* f46,
    const int64_t* f47, const int64_t* f48, const int64_t& nparam, const int64_t* f109,
    const int64_t* f112, const int64_t* f49, const int64_t& result1, const int64_t& result2,
    const int64_t& point_size, const int64_t& wide, const int64_t* thermo, const int64_t* ropt,
    const int64_t* kopt, const int64_t* rxn, const int64_t* f28, const int64_t* f29,
    const int64_t* f30, const int64_t* f31, const int64_t* f34, const int64_t* f35,
    const int64_t* f36, const int64_t* f37, const int64_t* f38, const int64_t* f39,
    const int64_t* f40, const int64_t* f41, const int64_t* f50, const int64_t* f51,
    const int64_t* f52, const int64_t* f53, const int64_t* f113, const int64_t* f110,
    const int64_t* f114, const int64_t* user, const int64_t* f80, const int64_t* a,
    const int64_t* b, const int64_t* c, const int64_t* t1, const int64_t* nz1, const int64_t* nz2,
    const int64_t* t2, const int64_t* t3, const int64_t* nz3, const int64_t* nz4, const int64_t* t4,
    const int64_t* nz5, const int64_t* nz6, const int64_t* t5, const int64_t* s1, const int64_t* t6,
    const int64_t* s2, const int64_t* t7, const int64_t* f32, const int64_t* f33,
    const int64_t* f42, const int64_t* f54, const int64_t* f87, const int64_t* f88,
    const int64_t* f89, const int64_t*, const int64_t*, const int64_t*, const int64_t* f84,
    const double* f85, const int64_t* f132, const int64_t* f134, const int64_t* d1,
    const int64_t* d2, const int64_t* f135, int64_t& errors, int64_t mode_len, int64_t, int64_t) {
  using kestrxr::kMaxComponents;
  // Mode 'I' only reports the lengths needed; mode 'L' packs the data; any other mode, or an empty
  // mode, counts as an error.
  const char m = mode_len > 0 ? mode[0] : ' ';
  // Sizes the library keeps: per reaction, per variable-stoichiometry
  // reaction and per component, within the rooms of the fields.
  const int64_t per_rxn = std::clamp<int64_t>(4 * std::max<int64_t>(nr, 1), 1, 900);
  // Per variable-stoichiometry reaction, four words for each counted in f46, with at least one
  // such reaction assumed and a ceiling of 200; for example *f46 = 3 gives 12.
  const int64_t per_vs = std::clamp<int64_t>(4 * std::max<int64_t>(*f46, 1), 1, 200);
  // For example nr = 3 gives per_rxn = 12, nr = 0 gives 4 and nr = 300 reaches the 900 ceiling;
  // per_comp is nc bounded by the component limit.
  const int64_t per_comp = std::clamp<int64_t>(std::max<int64_t>(nc, 1), 1, kMaxComponents);
  // The first count in T1 is the non-zero count written by the sizing pass, and it sizes items 43
  // and 44.
  const int64_t nnz = std::max<int64_t>(t1[0], 1);
  // Item 57: the number of segments, then the intervals of each.
  int64_t spline[25] = {};
  // With the d2 layout written by DU_INI this difference is the segment count: segments 2 with
  // intervals 3 and 4 give d2 = {9, 7, 3, 4}, so spline[0] = 2.
  spline[0] = d2[0] - d2[1];
  // Copies 24 per-segment interval counts, unused trailing entries included.
  for (int i = 0; i < 24; ++i) spline[1 + i] = d2[2 + i];
  // Packs the three counts from T1 (NNZ, NVAR, NEQ) with a zero fourth word.
  int64_t placed[4] = {t1[0], t1[1], t1[2], 0};
  // Local copies, because the packed items need addresses of two adjacent words.
  int64_t results[2] = {result1, result2};
  const std::vector<Item> items = {
      {1, Area::Int, {{&nc, 1}}},
      {2, Area::Int, {{&nr, 1}}},
      {3, Area::Int, {{f26, 1}}},
      {4, Area::Int, {{f46, 1}}},
      {5, Area::Int, {{f47, 1}}},
      {6, Area::Int, {{f48, 1}}},
      {7, Area::Int, {{&nparam, 1}}},
      {8, Area::Int, {{f109, 1}}},
      {9, Area::Int, {{f112, 1}}},
      {10, Area::Int, {{f49, 1}}},
      {11, Area::Int, {{results, 2}}},
      {12, Area::Int, {{&point_size, 1}}},
      {13, Area::Int, {{&wide, 1}}},
      {14, Area::Int, {{thermo, 76}}},
      {15, Area::Int, {{ropt, 40}}},
      {16, Area::Int, {{kopt, 16}}},
      {17, Area::Int, {{rxn, 24 * std::clamp<int64_t>(nr, 1, 900)}}},
      {18, Area::Int, {{f28, per_rxn}}},
      {19, Area::Int, {{f29, per_rxn}}},
      {20, Area::Int, {{f30, per_rxn}}},
      {21, Area::Int, {{f31, per_rxn}}},
      {22, Area::Int, {{f34, std::min<int64_t>(per_rxn, 204)}}},
      {23, Area::Int, {{f35, per_rxn}}},
      {24, Area::Int, {{f36, per_rxn}}},
      {25, Area::Int, {{f37, std::min<int64_t>(per_rxn, 204)}}},
      {26, Area::Int, {{f38, per_rxn}}},
      {27, Area::Int, {{f39, per_rxn}}},
      {28, Area::Int, {{f40, per_rxn}}},
      {29, Area::Int, {{f41, per_rxn}}},
      {30, Area::Int, {{f50, per_vs}}},
      {31, Area::Int, {{f51, per_vs}}},
      {32, Area::Int, {{f52, per_vs}}},
      {33, Area::Int, {{f53, per_vs}}},
      {34, Area::Int, {{f113, 8}}},
      {35, Area::Int, {{f110, 8}}},
      {36, Area::Int, {{f114, 8}}},
      {37, Area::Int, {{user, 412}}},
      {38, Area::Int, {{f80, 3200}}},
      {39, Area::Int, {{a, 32}}},
      {40, Area::Int, {{b, 20}}},
      {41, Area::Int, {{c, 32}}},
      {42, Area::Int, {{t1, 20}}},
      {43, Area::Int, {{nz1, nnz}}},
      {44, Area::Int, {{nz2, nnz}}},
      {45, Area::Int, {{t2, 20}}},
      {46, Area::Int, {{t3, 20}}},
      {47, Area::Int, {{nz3, 1}}},
      {48, Area::Int, {{nz4, 1}}},
      {49, Area::Int, {{t4, 20}}},
      {50, Area::Int, {{nz5, 1}}},
      {51, Area::Int, {{nz6, 1}}},
      {52, Area::Int, {{t5, 20}}},
      {53, Area::Int, {{s1, 1}}},
      {54, Area::Int, {{t6, 20}}},
      {55, Area::Int, {{s2, 1}}},
      {56, Area::Int, {{t7, 20}}},
      {57, Area::Int, {{spline, 25}}},
      {58, Area::Real, {{f32, per_rxn}}},
      {59, Area::Real, {{f33, per_rxn}}},
      {60, Area::Real, {{f42, per_rxn}}},
      {61, Area::Real, {{f54, per_vs}}},
      {62, Area::Int, {{d1, 20}}},
      {63, Area::Int, {{d2, 100}}},
      {64, Area::Int, {{f87, 1}}},
      {65, Area::Int, {{f88, per_rxn}}},
      {66, Area::Int, {{f89, per_rxn}}},
      {67, Area::Int, {{f87, 1}}},
      {68, Area::Int, {{f84, per_comp}}},
      {69, Area::Real, {{f85, std::min<int64_t>(1088, 8 * per_comp)}}},
      {70, Area::Int, {{f132, 12}}},
      {71, Area::Int, {{f134, 6}}},
      {72, Area::Int, {{placed, 4}}},
      {73, Area::Int, {{f135, 1}}},
      {74, Area::Char, {{mech, 16}}},
  };
  // The integer total starts at kRxrPackedItems to leave room for the directory of item starting
  // positions ahead of the data.
  int64_t sizes[3] = {kRxrPackedItems, 0, 0};
  // These totals use the same Item::size() as the layout loop below, which is what keeps the 'I'
  // lengths and the 'L' layout consistent.
  for (const Item& it : items) sizes[static_cast<int>(it.area)] += it.size();
  if (m == 'I') {
    ilen = sizes[0];
    rlen = sizes[1];
    clen = sizes[2];
    kestrxr::record("KML_RXRDTOB", "I ilen=" + std::to_string(ilen) + " rlen=" +
                                       std::to_string(rlen) + " clen=" + std::to_string(clen));
    return;
  }
  // The caller must pass back lengths at least as large as the 'I' pass reported and positive
  // starting positions; otherwise errors is increased by one and no store is written.
  if (m != 'L' || ipos <= 0 || rpos <= 0 || cpos <= 0 || ilen < sizes[0] || rlen < sizes[1] ||
      clen < sizes[2]) {
    errors += 1;
    return;
  }
  // Element p of each store argument is store position p.
  int64_t next[3] = {ipos + kRxrPackedItems, rpos, cpos};
  for (const Item& it : items) {
    const int k = static_cast<int>(it.area);
    const int64_t at = next[k];
    // Records each item's start in the directory: item 1 goes to position ipos and item n to
    // position ipos + n - 1, so with ipos = 1 item 1's data start at 1 + kRxrPackedItems.
    istore[ipos + it.number - 2] = at;
    int64_t pos = at;
    for (const Part& p : it.parts) {
      const int64_t n = std::max<int64_t>(p.n, 0);
      // Integer and real elements are both copied as 8-byte words; characters are copied one byte
      // each.
      if (it.area == Area::Int)
        std::memcpy(&istore[pos - 1], p.from, static_cast<size_t>(n) * 8);
      else if (it.area == Area::Real)
        std::memcpy(&rstore[pos - 1], p.from, static_cast<size_t>(n) * 8);
      else
        std::memcpy(&cstore[pos - 1], p.from, static_cast<size_t>(n));
      pos += n;
    }
    if (pos == at) {  // an empty item keeps one zero element
      if (it.area == Area::Char)
        cstore[pos - 1] = ' ';
      else
        istore[pos - 1] = 0;
    }
    // Advances by size() rather than by the elements copied, so an empty item still takes its one
    // element.
    next[k] += it.size();
  }
  kestrxr::record("KML_RXRDTOB", "L ipos=" + std::to_string(ipos) + " rpos=" +
                                     std::to_string(rpos) + " cpos=" + std::to_string(cpos));
}

KESTHOST_C void RXR_INTERFACE(
    const int64_t& nvar, const int64_t& neq, const int64_t& nnz, double* values, double* residuals,
    double* jacobian, int64_t*, int64_t*, int64_t&, int64_t*, double*, int64_t&, int64_t* flag,
    int64_t& mode, char* dir, char* id, char* title, char* chars, const int64_t* nc, void*, void*,
    void*, void*, void*, void*, void*, void*, void*, void*, int64_t* options, const int64_t* ropt,
    void*, void*, void*, void*, void*, void*, double* f32, void*, void*, void*, void*, void*, void*,
    void*, void*, void*, void*, void*, void*, void*, void*, void*, void*, void*, void*, void*,
    void*, void*, void*, void*, void*, void*, void*, void*, void*, void*, void*, void*, void*,
    void*, void*, void*, void*, void*, void*, void*, void*, void*, const int64_t* segments, void*,
    void*, int64_t& iwork_len, int64_t* iwork, int64_t& rwork_len, double* rwork,
    const int64_t& std_unit, const int64_t& err_unit, int64_t& error, int64_t dir_len,
    int64_t id_len, int64_t, int64_t) {
  // The last integer is the flag word, or 0 when no flag pointer is passed.
  EvalCall c{"RXR_INTERFACE",
             {mode, nvar, neq, nnz, *nc, code_of(ropt), *segments, iwork_len, rwork_len, std_unit,
              err_unit, flag != nullptr ? *flag : 0},
             {values, residuals, jacobian, title, chars, nc, ropt, f32, options, iwork, rwork}};
  int64_t status = 0;
  // A refused call leaves every output unwritten and sets error to 2.
  if (!kesthost::eval_record(std::move(c), status)) {
    error = 2;  // the library's own failure code
    return;
  }
  // The first work words receive the mode and a zero whenever the work arrays have room, whatever
  // the mode.
  if (iwork_len > 0) iwork[0] = mode;
  if (rwork_len > 0) rwork[0] = 0.0;
  // Only modes 2 (residuals), 7 (Jacobian values) and 5 (report) write anything further; other
  // modes return after the work words.
  if (mode == 2) {
    for (int64_t e = 1; e <= neq; ++e)
      residuals[e - 1] = (nvar > 0 ? values[(e - 1) % nvar] : 0.0) - 0.5 * static_cast<double>(e);
    kesthost::eval_written(std::max<int64_t>(neq, 0));
  } else if (mode == 7) {
    // Jacobian entry k is 1 + k/100, so the first three are 1.01, 1.02 and 1.03.
    for (int64_t k = 1; k <= nnz; ++k) jacobian[k - 1] = 1.0 + 0.01 * static_cast<double>(k);
    kesthost::eval_written(std::max<int64_t>(nnz, 0));
  } else if (mode == 5) {
    namespace t = kest::text;
    const std::string lines[] = {
        // The title and the directory come as character arrays of their
        // stores (width 1): the library knows their widths.
        " KINETIC REACTOR " + std::string(t::view(id, id_len)) + "  " +
            std::string(t::view(title, 80)),
        "   MODEL " + std::to_string(code_of(ropt)) + "  COMPONENTS " + std::to_string(*nc) +
            "  SEGMENTS " + std::to_string(*segments) + "  DIRECTORY " +
            std::string(t::view(dir, dir_len)),
        "   VARIABLES " + std::to_string(nvar) + "  EQUATIONS " + std::to_string(neq)};
    // Each line goes out with its explicit length, so no terminator is needed.
    for (const auto& l : lines) SARQ_WRITELN(std_unit, l.data(), static_cast<int64_t>(l.size()));
    kesthost::eval_written(3);
  }
}
