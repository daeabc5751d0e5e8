// Creation of a curve-based compressor by host code, and its destruction.
#include <algorithm>
#include <vector>

#include "host/nuvmalloc.h"
#include "host/tavsolv.h"
#include "host/wikest.h"
#include "host/zelkutils.h"
#include "kestlink/kestblk.h"
#include "kestlink/record.h"
#include "models/common/builder.h"
#include "models/common/common.h"
#include "models/common/create_sequence.h"
#include "models/common/output.h"
#include "models/compressor/compr.h"
#include "models/compressor/compr_export.h"

// Handed to the creation sequence as its register_methods step.
KEST_EXPORT void NUV_COMPR_REG_MTHDS_F(const int64_t& block);

namespace kest::compr {
namespace {

using rec::word;

// The handles a block takes over, as the caller handed them: they stand in
// for the record's words while those are not (yet) filled.
struct Handles {
  // The curve handles are those of the head, efficiency and surge arrays, in that order.
  int64_t inlet_chem = 0, chem = 0, curves[3] = {0, 0, 0};
};

// Releases each handle once: a handle equal to one already released is
// skipped.
struct Released {
  std::vector<int64_t> seen;
  // Returns false for zero or for a handle already seen; otherwise it records the handle and
  // returns true.
  bool first(int64_t h) {
    if (h == 0 || std::find(seen.begin(), seen.end(), h) != seen.end()) return false;
    seen.push_back(h);
    return true;
  }
};

// Frees the reals referred to by element 1 of the curve data, if there are any, then the integer
// record itself.
void free_curve_data(int64_t h) {
  const int64_t reals = rec::ielem(h, 1);
  if (reals != 0) NUV_DFREE(reals);
  NUV_IFREE(h);
}

// The chemistry records (the inlet's, then the block's), the curve data
// handles, the compressor's arrays and the record.
void release(int64_t block, const Handles& given) {
  Released r;
  const int64_t opts = word(block, rec::kOptions);
  int64_t inlet = opts != 0 ? rec::ielem(opts, 25) : given.inlet_chem;
  if (r.first(inlet)) NUV_FREE_CHEMISTRY(inlet);
  int64_t own = word(block, 90) != 0 ? word(block, 90) : given.chem;
  if (r.first(own)) NUV_FREE_CHEMISTRY(own);
  for (int k = 0; k < 3; ++k) {
    const int64_t copy = word(block, 75 + k);
    const int64_t h = copy != 0 ? rec::ielem(copy, 8) : given.curves[k];
    if (r.first(h)) free_curve_data(h);
  }
  // Cleared after its chemistry record is freed, so the record no longer refers to it.
  word(block, 90) = 0;
  using create::Store;
  // Each zone word is released according to its storage kind: integer, real or character.
  create::release_zone(block, {{86, Store::Int},  {74, Store::Real}, {84, Store::Real},
                               {75, Store::Int},  {76, Store::Int},  {77, Store::Int},
                               {78, Store::Int},  {70, Store::Real}, {71, Store::Real},
                               {72, Store::Real}, {73, Store::Real}, {79, Store::Int},
                               {80, Store::Real}, {81, Store::Real}, {82, Store::Real},
                               {83, Store::Real}, {65, Store::Char}, {64, Store::Int},
                               {85, Store::Char}, {99, Store::Int},  {98, Store::Int}});
  // The base record is destroyed last, after the zone's arrays.
  KESTBLK_BASE_DESTROY_F(block);
}

// Handles no record took over.
void release_unowned(const Handles& h) {
  Released r;
  // Here the block's own chemistry record is freed before the inlet's, which is the reverse of the
  // order in release.
  int64_t inlet = h.inlet_chem, own = h.chem;
  if (r.first(own)) NUV_FREE_CHEMISTRY(own);
  if (r.first(inlet)) NUV_FREE_CHEMISTRY(inlet);
  for (int64_t c : h.curves)
    if (r.first(c)) free_curve_data(c);
}

}  // namespace
}  // namespace kest::compr

using namespace kest;
using namespace kest::compr;

KEST_EXPORT void NUV_COMPR_BASE_CREATE(
    int64_t& block, const int64_t&, const char* name, const char* directory, const char* title,
    const char* general_text, const int64_t& nc, char* abbr, const int64_t* ids,
    const int64_t& s1, const int64_t& s2, const int64_t& s3, const int64_t& s4,
    const int64_t& s5, const int64_t& a, const int64_t& b, const int64_t& c, const int64_t& d,
    const int64_t* head, const int64_t* eff, const int64_t* surge, const int64_t* ploss,
    const int64_t* curve_numbers, const double* reals, int64_t* thermo, const int64_t* options,
    const int64_t& phase, const int64_t& water, const int64_t& chem, const int64_t& chem_rec,
    const char* inlet_name, const char* outlet_names, const int64_t& outlet_count,
    const char* work_names, char* work_outlet_name, const int64_t& setting, const int64_t& NC,
    const int64_t* mix1, const int64_t* mix2, const int64_t& m, int64_t, int64_t, int64_t,
    int64_t, int64_t, int64_t, int64_t, int64_t, int64_t) {
  // The block stays zero until the sequence returns one, so every early return reports no block.
  block = 0;
  const int64_t std_unit = out::unit_of("std"), err_unit = out::unit_of("err");
  // These handles are taken from the caller's arrays, from the same positions that release reads
  // back from the record's copies.
  const Handles handles{options[24], chem_rec, {head[7], eff[7], surge[7]}};

  // The interval path divides the compression into option d intervals.
  if ((a == 9 || a == 10) && d < 1) {
    NUVHIS_WRITELN("!! nuv_compr_create:", 20);
    NUVHIS_WRITELN("   Option d must be at least 1 for method codes 9 and 10.", 57);
    release_unowned(handles);
    return;
  }

  int64_t nvar = 0, neqn = 0, nnz = 0;
  // Both sizing calls add to the same nvar, neqn and nnz counters, which then size the record.
  SARQ_COMPRNMZ(nc, ids, thermo, options, phase, water, chem, chem_rec, a, b, c, d, head, eff,
                surge, ploss, nvar, neqn, nnz);
  const int64_t one = 1, zero = 0;
  SARQ_IMIX1NMZ(one, zero, zero, mix1, mix2, NC, thermo, options, nvar, neqn, nnz);

  // m is clamped at zero: mix1 keeps cols words, and mix2 keeps cols × NC words.
  const int64_t cols = std::max<int64_t>(m, 0) + 1;
  // Every word is written even after a copy or allocation fails. The lambda returns false if any
  // kept offset came back as zero.
  const auto store_zone = [&](int64_t bk) {
    bool ok = true;
    const auto keep = [&](int k, int64_t off) {
      word(bk, k) = off;
      ok = ok && off != 0;
    };
    const int64_t eight = kCurveWords;
    word(bk, 63) = nc;
    keep(64, KEST_COPY_IVECTOR(ids, nc));
    keep(65, KEST_COPY_CVECTOR(abbr, kNameWidth * NC, kNameWidth * NC));
    word(bk, 66) = a;
    word(bk, 67) = b;
    word(bk, 68) = c;
    word(bk, 69) = d;
    keep(75, KEST_COPY_IVECTOR(head, eight));
    keep(76, KEST_COPY_IVECTOR(eff, eight));
    keep(77, KEST_COPY_IVECTOR(surge, eight));
    keep(78, KEST_COPY_IVECTOR(ploss, eight));
    // head[6] gives the number of curve numbers, with at least one word.
    keep(79, KEST_COPY_IVECTOR(curve_numbers, std::max<int64_t>(1, head[6])));
    // For example, head[4] = 5 and head[6] = 3 give 15 reals for the head data. A zero product
    // still allocates one real.
    const int64_t sizes[4] = {std::max<int64_t>(1, head[4] * head[6]),
                              std::max<int64_t>(1, eff[4] * eff[6]),
                              std::max<int64_t>(1, surge[4]), std::max<int64_t>(1, ploss[4])};
    for (int k = 0; k < 4; ++k) keep(70 + k, NUV_DMALLOC(sizes[k]));
    // Words 80 to 83 are allocated with the same four sizes as words 70 to 73.
    for (int k = 0; k < 4; ++k) keep(80 + k, NUV_DMALLOC(sizes[k]));
    const int64_t fourteen = 14, six = 6;
    keep(74, KEST_COPY_DVECTOR(reals, fourteen));
    keep(84, NUV_DMALLOC(six));
    keep(85, KEST_COPY_CVECTOR(general_text, 8, 8));
    keep(86, KEST_COPY_IVECTOR(thermo, kThermoWords));
    word(bk, 87) = phase;
    word(bk, 88) = water;
    word(bk, 89) = chem;
    word(bk, 91) = s1;
    word(bk, 92) = s2;
    word(bk, 93) = s3;
    word(bk, 94) = s4;
    word(bk, 95) = s5;
    keep(98, KEST_COPY_IVECTOR(mix1, cols));
    keep(99, KEST_COPY_IVECTOR(mix2, cols * NC));
    word(bk, 96) = NC;
    word(bk, 97) = setting;
    word(bk, 100) = m;
    return ok;
  };
  // Fills the block's arrays through nuv_compr_build and counts problems in errors.
  const auto build_structure = [&](int64_t bk, int64_t& errors) {
    const build::Arrays x = build::arrays_of(bk);
    const int64_t stage = 0, t = kNameWidth;
    int64_t vs = 0, es = 0, zs = 0;
    nuv_compr_build(name, stage, a, b, c, d, nc, abbr, ids, NC, s1, s2, s3, s4, s5, head, eff,
                    surge, ploss, curve_numbers, mix1, mix2, thermo, options, phase, water, chem,
                    chem_rec, inlet_name, outlet_names, outlet_count, work_names,
                    work_outlet_name, vs, es, zs, nvar, neqn, nnz, x.init, x.lower, x.upper,
                    x.aux, x.scales, x.nz_vars, x.nz_eqns, x.var_names, x.eqn_names,
                    x.class_letters, x.spec_letters, x.port_codes, x.spec_quals, x.var_types,
                    std_unit, err_unit, errors, t, t, t, t, t, t, 1, 1, 1, 1, 1);
  };
  // Set once the sequence has run the release step, which frees every handle through release.
  bool released = false;
  const create::Record r{.words = kRecordWords,
                         .model = name,
                         .model_len = kNameWidth,
                         .nvar = nvar,
                         .neqn = neqn,
                         .nnz = nnz,
                         .title = title,
                         .title_len = 80,
                         .directory = directory,
                         .dir_len = 48,
                         .options = options};
  const create::Steps steps{
      .routine = "nuv_compr_create",
      .model_number = kModelNumber,
      .store_zone = store_zone,
      .register_methods = NUV_COMPR_REG_MTHDS_F,
      .build = build_structure,
      .release =
          [&](int64_t bk) {
            released = true;
            release(bk, handles);
          },
      .grouping_failure = "Error while grouping nonzeroes.",
  };
  int64_t errors = 0;
  // Word 90 is registered with chem_rec and its free routine, so a refused record frees the
  // block's own chemistry record, as the comment below relies on.
  block = create::run(r, {{90, chem_rec, NUV_FREE_CHEMISTRY}}, steps, errors);
  // A refused record: the sequence released the block's own chemistry
  // record; the other handles are released here unless equal to it.
  if (block == 0 && !released) {
    // The block's own chemistry handle is dropped, and so is any handle equal to chem_rec or to
    // one kept earlier. For example, if the inlet's record is chem_rec, inlet_chem becomes 0, and
    // release_unowned frees each remaining handle once.
    Handles rest = handles;
    Released seen;
    seen.first(chem_rec);
    rest.chem = 0;
    if (!seen.first(rest.inlet_chem)) rest.inlet_chem = 0;
    for (int64_t& h : rest.curves)
      if (!seen.first(h)) h = 0;
    release_unowned(rest);
  }
}

extern "C" void nuv_compr_destroy(int64_t& block) {
  // A zero block is a no-op. With all-zero Handles, only handles stored in the record's words are
  // released.
  if (block == 0) return;
  release(block, Handles{});
}
