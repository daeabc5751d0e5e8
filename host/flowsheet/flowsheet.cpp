// The reference host's flowsheet, and the block library's inquiries that
// answer from it (ids, first indexes, matrix lists, pattern set-up).
#include "host/flowsheet.h"

#include <map>
#include <optional>
#include <sstream>

#include "host/kesthost_test.h"
#include "matrix_lists.h"
#include "host/nuvblk.h"
#include "host/quodms.h"
#include "placement.h"
#include "slots.h"
#include "host/zelkutils.h"

namespace {

// What the host knows of a block it placed in a flowsheet.
struct Placed {
  // The flowsheet that placed the block. add always sets it, and placement::forget relies on it
  // being non-null.
  kesthost::Flowsheet* flowsheet = nullptr;
  // No value means nuvblk_blkid answers null. add starts every block with "B" and its position.
  std::optional<std::string> id;
};

// Allocated once and never deleted, so the map is not destroyed at program exit and stays usable
// from destructors that run then.
std::map<int64_t, Placed>& placed() {
  static auto* m = new std::map<int64_t, Placed>;
  return *m;
}

// The pointer returned stays valid only until the block's entry is erased.
const Placed* find(int64_t block) {
  auto it = placed().find(block);
  return it == placed().end() ? nullptr : &it->second;
}

struct BlockCalls {
  std::vector<kesthost::PatIniCall> pat_ini;
};
BlockCalls& block_calls() {
  static auto* c = new BlockCalls;
  return *c;
}

// Maps a request step to its block slot. The destroy slot has no step and is looked up directly in
// destroy_blocks.
int slot_of(kesthost::Step step) {
  using kesthost::Step;
  switch (step) {
    case Step::Dim: return NUV_SLOT_DIM;
    case Step::Ini: return NUV_SLOT_INI;
    case Step::Res: return NUV_SLOT_RES;
    case Step::Jac: return NUV_SLOT_JAC;
    case Step::PreSolve: return NUV_SLOT_PRESOLVE;
    case Step::Initialize: return NUV_SLOT_INITIALIZE;
    case Step::Report: return NUV_SLOT_REPORT;
    case Step::Pattern: return NUV_SLOT_PATTERN;
  }
  // Reached only for a value outside the listed steps; no slot has this number.
  return -1;
}

// Entry of index h of a list of count entries.
template <class T>
T at(const std::vector<T>& v, int64_t count, int64_t h) {
  // Indexes are 1-based. An index of 0, a negative index or one past count gives a default value:
  // an empty string, a null pointer or 0.
  return h >= 1 && h <= count ? v[static_cast<size_t>(h - 1)] : T{};
}

}  // namespace

namespace kesthost {

Flowsheet::Flowsheet() : Flowsheet(Options{}) {}
Flowsheet::Flowsheet(Options options) : options_(options) {}

// Erasing its own placement entries means nuvblk_blkid and blk_inq_matrix stop finding these
// blocks. No block's destroy function is called here.
Flowsheet::~Flowsheet() {
  for (int64_t b : blocks_) placed().erase(b);
  release_lists();
}

void Flowsheet::release_lists() {
  lists::release(vars_);
  lists::release(eqns_);
  lists::release(jac_);
  // The pointers are nulled so that the accessors and dump see no lists and answer with their
  // defaults.
  vars_ = nullptr;
  eqns_ = nullptr;
  jac_ = nullptr;
}

int Flowsheet::add(int64_t block) {
  // A block of 0, or one already placed in any flowsheet, is refused with 0. Otherwise the result
  // is its 1-based position: the third block gets 3 and the id "B3".
  if (block == 0 || placed().count(block)) return 0;
  blocks_.push_back(block);
  const int n = static_cast<int>(blocks_.size());
  placed()[block] = Placed{this, "B" + std::to_string(n)};
  return n;
}

void Flowsheet::set_id(int64_t block, const char* id) {
  auto it = placed().find(block);
  // Only a block placed in this flowsheet can be renamed. A null id clears the name.
  if (it == placed().end() || it->second.flowsheet != this) return;
  it->second.id = id ? std::optional<std::string>(id) : std::nullopt;
}

// Rebuilds the layout from scratch. Each block is sized in list order, its first variable,
// equation and non-zero index are stored in its words 0, 2 and 4, and the lists are made. Then
// every block gets Ini, and only after that does any block get Pattern. The error codes of all
// calls are summed.
int64_t Flowsheet::place() {
  int64_t total = 0;
  release_lists();
  nvar_ = neqn_ = nnz_ = 0;
  for (int64_t b : blocks_) {
    int nv = 0, ne = 0, nz = 0;
    int64_t err = 0;
    auto dim = slots::get<slots::DimFn>(b, NUV_SLOT_DIM);
    if (dim) dim(b, &nv, &ne, &nz, &err);
    // A block without a sizing slot is logged with -1 and adds nothing. Its start indexes equal
    // those of the block after it.
    log_.push_back({Step::Dim, b, dim ? err : -1});
    total += dim ? err : 0;
    // For blocks of 3 and then 2 variables, the first starts at 1 and the second at 4, and nvar_
    // ends at 5.
    ib0[b + 0] = nvar_ + 1;
    ib0[b + 2] = neqn_ + 1;
    ib0[b + 4] = nnz_ + 1;
    nvar_ += nv;
    neqn_ += ne;
    nnz_ += nz;
  }
  // A list the options do not ask for stays null, and Pattern functions then receive a null
  // Jacobian.
  if (options_.variables) vars_ = lists::make_variables(nvar_);
  if (options_.equations) eqns_ = lists::make_equations(neqn_);
  if (options_.jacobian) jac_ = lists::make_jacobian(nnz_);
  for (int64_t b : blocks_) total += request(Step::Ini, b);
  for (int64_t b : blocks_) total += request(Step::Pattern, b);
  return total;
}

// Calls the block's function for one step through the signature that step uses. A missing function
// is logged with -1 and counts as 0 in the result.
int64_t Flowsheet::request(Step step, int64_t block) {
  int64_t err = 0;
  bool called = false;
  const int s = slot_of(step);
  if (step == Step::Dim) {
    int nv = 0, ne = 0, nz = 0;
    if (auto fn = slots::get<slots::DimFn>(block, s)) {
      // The counts reported here are discarded; only place updates the start indexes and totals.
      fn(block, &nv, &ne, &nz, &err);
      called = true;
    }
  } else if (step == Step::Pattern) {
    if (auto fn = slots::get<slots::PatternFn>(block, s)) {
      fn(block, jac_, &err);
      called = true;
    }
  } else if (auto fn = slots::get<slots::RequestFn>(block, s)) {
    fn(block, &err);
    called = true;
  }
  log_.push_back({step, block, called ? err : -1});
  return called ? err : 0;
}

int64_t Flowsheet::request_all(Step step) {
  int64_t total = 0;
  for (int64_t b : blocks_) total += request(step, b);
  return total;
}

// Removes every occurrence of the block from the list. Its placement entry is left to the caller
// (placement::forget erases it).
void Flowsheet::drop(int64_t block) { std::erase(blocks_, block); }

void Flowsheet::destroy_blocks() {
  // The placement entries are erased and the list is cleared before any destroy function runs. A
  // destroy function that calls placement::forget then finds nothing to change, and the loop runs
  // over this copy.
  const std::vector<int64_t> doomed = blocks_;
  for (int64_t b : doomed) placed().erase(b);
  blocks_.clear();
  for (int64_t b : doomed)
    if (auto fn = slots::get<slots::DestroyFn>(b, NUV_SLOT_DESTROY)) fn(b);
}

std::string Flowsheet::var_name(int64_t h) const { return vars_ ? at(vars_->names, vars_->count, h) : std::string(); }
ORVEOBlock* Flowsheet::var_block(int64_t h) const { return vars_ ? at(vars_->blocks, vars_->count, h) : nullptr; }
std::string Flowsheet::eqn_name(int64_t h) const { return eqns_ ? at(eqns_->names, eqns_->count, h) : std::string(); }
ORVEOBlock* Flowsheet::eqn_block(int64_t h) const { return eqns_ ? at(eqns_->blocks, eqns_->count, h) : nullptr; }
int64_t Flowsheet::nz_equation(int64_t k) const { return jac_ ? at(jac_->equation, jac_->count, k) : 0; }
int64_t Flowsheet::nz_variable(int64_t k) const { return jac_ ? at(jac_->variable, jac_->count, k) : 0; }
std::vector<int64_t> Flowsheet::refused_variables() const { return vars_ ? vars_->refused : std::vector<int64_t>{}; }
std::vector<int64_t> Flowsheet::refused_equations() const { return eqns_ ? eqns_->refused : std::vector<int64_t>{}; }
std::vector<int64_t> Flowsheet::refused_nonzeroes() const { return jac_ ? jac_->refused : std::vector<int64_t>{}; }

void Flowsheet::preset_values(double v) {
  // Sets every variable's value to v, but only when the variable list yields a value array.
  if (double* x = nuvvarlst_vec_value(vars_))
    for (int64_t h = 0; h < vars_->count; ++h) x[h] = v;
}

std::string Flowsheet::dump() const {
  std::ostringstream out;
  // Values are printed with 10 significant digits. The three counts are printed even when a list
  // is absent, as 0.
  out.precision(10);
  out << "variables " << (vars_ ? vars_->count : 0) << "\n";
  if (vars_) {
    const double* x = nuvvarlst_vec_value(vars_);
    for (int64_t h = 1; h <= vars_->count; ++h) {
      const auto i = static_cast<size_t>(h - 1);
      out << "  " << h << " " << vars_->names[i] << " value=" << x[i] << " lower=" << vars_->lower[i]
          << " upper=" << vars_->upper[i] << " scale=" << vars_->scale[i]
          << " solve_scale=" << vars_->solve_scale[i] << " spec=" << varInqSpec(&vars_->status[i])
          << " type=" << varInqPhysicalType(&vars_->status[i]) << "\n";
    }
  }
  out << "equations " << (eqns_ ? eqns_->count : 0) << "\n";
  if (eqns_)
    for (int64_t h = 1; h <= eqns_->count; ++h) {
      const auto i = static_cast<size_t>(h - 1);
      out << "  " << h << " " << eqns_->names[i] << " residual=" << eqns_->residual[i]
          << " scale=" << eqns_->scale[i] << "\n";
    }
  out << "nonzeroes " << (jac_ ? jac_->count : 0) << "\n";
  if (jac_)
    for (int64_t k = 1; k <= jac_->count; ++k) {
      const auto i = static_cast<size_t>(k - 1);
      out << "  " << k << " eqn=" << jac_->equation[i] << " var=" << jac_->variable[i] << "\n";
    }
  // Each block's ports, kept under the block's host word.
  for (int64_t blk : blocks_) {
    // Ports are read from the block's host word at offset 21. A block with no ports gets no
    // section.
    const std::string ports = ports_dump(ib0[blk + 21]);
    if (ports.empty()) continue;
    const char* id = nuvblk_blkid(blk);
    out << "ports of " << (id ? id : "?") << "\n";
    std::istringstream lines(ports);
    // Each port line is indented by two spaces under its block heading, which shows "?" for a
    // block without an id.
    for (std::string line; std::getline(lines, line);) out << "  " << line << "\n";
  }
  return out.str();
}

std::vector<PatIniCall> pat_ini_calls() { return block_calls().pat_ini; }

}  // namespace kesthost

// Null for a block placed nowhere or one whose id was cleared. The string lives in the placement
// entry.
KESTHOST_C const char* nuvblk_blkid(int64_t block) {
  const Placed* p = find(block);
  return p && p->id ? p->id->c_str() : nullptr;
}

// Block 0 answers 0. Any other block answers the start that place last stored in its word.
KESTHOST_C int64_t nuvblk_inq_vstart(int64_t block) { return block ? ib0[block + 0] : 0; }
KESTHOST_C int64_t nuvblk_inq_estart(int64_t block) { return block ? ib0[block + 2] : 0; }

// Each out pointer may be null and is then skipped. A block placed nowhere gets null lists.
KESTHOST_C void blk_inq_matrix(int64_t block, NuvVarList** variables, NuvEqnList** equations,
                               NuvJac** jacobian) {
  const Placed* p = find(block);
  kesthost::Flowsheet* fs = p ? p->flowsheet : nullptr;
  if (variables) *variables = fs ? fs->variables() : nullptr;
  if (equations) *equations = fs ? fs->equations() : nullptr;
  if (jacobian) *jacobian = fs ? fs->jacobian() : nullptr;
}

KESTHOST_C NuvVarList* blk_inq_matrix_varlst(int64_t block) {
  NuvVarList* v = nullptr;
  blk_inq_matrix(block, &v, nullptr, nullptr);
  return v;
}

// Only records the block and its first non-zero; the error word is not touched.
KESTHOST_C void nuvblk_pat_ini(int64_t block, int64_t first_nz, int64_t* /*error*/) {
  block_calls().pat_ini.push_back({block, first_nz});
}

namespace kesthost {
void pat_ini_calls_clear() { block_calls().pat_ini.clear(); }
}  // namespace kesthost

namespace kesthost::placement {
// A block placed nowhere is ignored. Otherwise the block leaves its flowsheet's list and loses its
// id and owner.
void forget(int64_t block) {
  auto it = placed().find(block);
  if (it == placed().end()) return;
  it->second.flowsheet->drop(block);
  placed().erase(it);
}
}  // namespace kesthost::placement
