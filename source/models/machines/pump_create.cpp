// Pump creation by host code and destruction.
#include <algorithm>
#include <cstring>

#include "host/nuvmalloc.h"
#include "host/tavsolv.h"
#include "host/wikest.h"
#include "kestlink/kestblk.h"
#include "kestlink/record.h"
#include "models/common/common.h"
#include "models/common/builder.h"
#include "models/common/create_sequence.h"
#include "models/common/output.h"
#include "models/machines/pump.h"
#include "models/machines/pump_export.h"

KEST_EXPORT void NUV_PUMP_REG_MTHDS_F(const int64_t& block);

namespace kest::pump {
namespace {

using rec::word;

using out::unit_of;

// Releases the handed-over chemistry records (the inlet side's named by
// option word 25, then the outlet's), the pump's arrays and the record.
// `inlet_chem` stands in for option word 25 when the option record was never
// stored. A handle equal to one already released is not released again.
void release(int64_t block, int64_t inlet_chem) {
  // Option word 25 is read 1-based through rec::ielem, so it is the value the creator reads as
  // options[24]. When word kOptions is 0, no options record was stored, and the caller's
  // inlet_chem is used instead; destroy passes 0 there.
  int64_t first = word(block, rec::kOptions) != 0 ? rec::ielem(word(block, rec::kOptions), 25)
                                                  : inlet_chem;
  // The first handle's value is held apart from `first`, which goes to the release call, so the
  // test below compares against the handle as it was read.
  const int64_t kept_first = first;
  if (first != 0) NUV_FREE_CHEMISTRY(first);
  // Word 73 holds chem_rec, the outlet side's chemistry record, which the creation sequence stored
  // with NUV_FREE_CHEMISTRY as its release routine.
  int64_t second = word(block, 73);
  // When both sides name one record, say 7 in option word 25 and 7 in word 73, only the first
  // release runs, so the record is freed once.
  if (second != 0 && second != kept_first) NUV_FREE_CHEMISTRY(second);
  using create::Store;
  // Each pair gives a zone word and how its array was stored. The list covers every word
  // store_zone fills with a copied array, plus word 66, which the sequence fills with strm_class.
  create::release_zone(block, {{63, Store::Char},  {66, Store::Int},   {67, Store::Int},
                               {68, Store::Int},   {69, Store::Int},   {80, Store::Real},
                               {81, Store::Real},  {82, Store::Real},  {83, Store::Real},
                               {84, Store::Real},  {85, Store::Real},  {86, Store::Real},
                               {87, Store::Real},  {88, Store::Real},  {89, Store::Real},
                               {90, Store::Real},  {91, Store::Real},  {115, Store::Real},
                               {112, Store::Real}, {96, Store::Real},  {101, Store::Real},
                               {109, Store::Real}, {97, Store::Real},  {102, Store::Real},
                               {110, Store::Real}, {98, Store::Real},  {103, Store::Real},
                               {111, Store::Real}, {114, Store::Char}, {117, Store::Int},
                               {118, Store::Int}});
  // The base record goes last, because the releases above still read the array offsets held in its
  // words.
  KESTBLK_BASE_DESTROY_F(block);
}

}  // namespace
}  // namespace kest::pump

using namespace kest;
using namespace kest::pump;

KEST_EXPORT void NUV_PUMP_BASE_CREATE(
    const int64_t& words, const int64_t& a2, const int64_t& nss, const int64_t& strm_class,
    char* abbr, const int64_t* ncomp, const int64_t* comp_ids, const int64_t& nc,
    const int64_t* mix_counts, const int64_t* mix_ids, const int64_t& m, const char* directory,
    const char* name, const char* title, const char* general_text, const int64_t* options,
    int64_t* thermo, const int64_t& phase, const int64_t& free_water, const int64_t& chem_flag,
    const int64_t& chem_rec, const int64_t& logical1, const int64_t& logical2,
    const int64_t& a24, const int64_t& setting, const int64_t& a26, const int64_t& a27,
    const double& r28, const double& r29, const double& r30, const double& r31,
    const double& r32, const double& r33, const double& r34, const double& r35,
    const double& r36, const double& r37, const double& suction_area, const double& static_head,
    const int64_t& ref_switch, const int64_t& speed_switch, const double& r42,
    const int64_t& a43, const double& r44, const int64_t& a45, const int64_t& eff_basis,
    const int64_t& eff_form, const double* eff_coef, const double* eff_table1,
    const double* eff_table2, const int64_t& head_basis, const int64_t& head_form,
    const double* head_coef, const double* head_table1, const double* head_table2,
    const int64_t& npsh_switch, const int64_t& bp_phase, const int64_t& bp_water,
    const int64_t& npshr_basis, const int64_t& npshr_form, const double* npshr_coef,
    const double* npshr_table1, const double* npshr_table2, const int64_t& n1,
    const int64_t& n2, const int64_t& n3, const char* inlet_names, const char* outlet_names,
    const int64_t& outlet_count, const char* work_names, const char* work_outlet_name,
    int64_t& block) {
  // Block stays 0 until create::run returns; the refusal test at the end relies on that 0.
  block = 0;
  const int64_t std_unit = unit_of("std"), err_unit = unit_of("err");
  int64_t nvar = 0, neqn = 0, nnz = 0;
  // Both sizing calls receive nvar, neqn and nnz by reference. Their values after these calls size
  // the record and the build.
  SARQ_PUMPNMZ(options, thermo, phase, free_water, chem_flag, chem_rec, nss, strm_class, ncomp,
               comp_ids, nc, setting, speed_switch, ref_switch, eff_form, head_form, npshr_form,
               npsh_switch, bp_phase, bp_water, suction_area, static_head, nvar, neqn, nnz);
  // A named 1 for by-reference parameters: one mixer here, and the one-element real copies in
  // store_zone.
  const int64_t one = 1;
  SARQ_IMIX1NMZ(nss, strm_class, one, mix_counts, mix_ids, nc, thermo, options, nvar, neqn, nnz);

  // This is captured before the sequence runs, so the release paths have the inlet handle even
  // when the options record never gets stored.
  const int64_t inlet_chem = options[24];
  // Both dimensions carry one extra slot. For example, nss 3 and m 2 give rows 4 and cols 3, so
  // mix_counts copies 12 integers and mix_ids copies 12*nc. A negative count is clamped to 0 and
  // still yields one row.
  const int64_t rows = std::max<int64_t>(nss, 0) + 1;
  const int64_t cols = std::max<int64_t>(m, 0) + 1;
  // store_zone writes scalars into words of b and records each array copy's offset. Every copy is
  // attempted even after one fails. The result is false if any copy returned offset 0.
  const auto store_zone = [&](int64_t b) {
    bool ok = true;
    const auto keep = [&](int k, int64_t off) {
      word(b, k) = off;
      ok = ok && off != 0;
    };
    // A scalar real is stored as its own one-element array, so its word holds an offset rather
    // than the value. The model routine reads it back through da.
    const auto real = [&](int k, const double& v) { keep(k, KEST_COPY_DVECTOR(&v, one)); };
    word(b, 65) = nss;
    word(b, 64) = a2;
    keep(67, KEST_COPY_IVECTOR(ncomp, rows));
    keep(68, KEST_COPY_IVECTOR(comp_ids, rows * nc));
    word(b, 124) = nc;
    keep(117, KEST_COPY_IVECTOR(mix_counts, rows * cols));
    keep(118, KEST_COPY_IVECTOR(mix_ids, rows * nc * cols));
    word(b, 119) = m;
    keep(69, KEST_COPY_IVECTOR(thermo, kThermoWords));
    word(b, 70) = phase;
    word(b, 71) = free_water;
    word(b, 72) = chem_flag;
    // Only the low bit is kept, so 3 stores 1 and 2 stores 0; the model routine then tests for
    // exactly 1.
    word(b, 74) = logical1 & 1;
    word(b, 75) = logical2 & 1;
    word(b, 76) = a24;
    word(b, 77) = setting;
    word(b, 78) = a26;
    word(b, 79) = a27;
    // Entry k goes to word 80+k, so r28 lands in 80, suction_area (k 10) in 90 and static_head (k
    // 11) in 91.
    const double* reals[] = {&r28, &r29, &r30, &r31, &r32, &r33,
                             &r34, &r35, &r36, &r37, &suction_area, &static_head};
    for (int k = 0; k < 12; ++k) real(80 + k, *reals[k]);
    word(b, 93) = speed_switch;
    word(b, 92) = ref_switch;
    // r44 and r42 go to words 115 and 112. The model routine passes word 112 before 115.
    real(115, r44);
    real(112, r42);
    word(b, 94) = eff_basis;
    word(b, 99) = head_basis;
    word(b, 107) = npshr_basis;
    word(b, 95) = eff_form;
    word(b, 100) = head_form;
    word(b, 108) = npshr_form;
    // Each of the three correlations stores exactly four coefficients.
    const int64_t four = 4;
    keep(96, KEST_COPY_DVECTOR(eff_coef, four));
    keep(101, KEST_COPY_DVECTOR(head_coef, four));
    keep(109, KEST_COPY_DVECTOR(npshr_coef, four));
    word(b, 105) = bp_phase;
    word(b, 104) = npsh_switch;
    word(b, 106) = bp_water;
    // Each table1 holds 2*n reals and each table2 holds n. For n1 5, that is 10 and 5. The model
    // routine also passes the second half of table1, which starts n reals in.
    keep(97, KEST_COPY_DVECTOR(eff_table1, 2 * n1));
    keep(102, KEST_COPY_DVECTOR(head_table1, 2 * n2));
    keep(110, KEST_COPY_DVECTOR(npshr_table1, 2 * n3));
    keep(98, KEST_COPY_DVECTOR(eff_table2, n1));
    keep(103, KEST_COPY_DVECTOR(head_table2, n2));
    keep(111, KEST_COPY_DVECTOR(npshr_table2, n3));
    word(b, 120) = n1;
    word(b, 121) = n2;
    word(b, 122) = n3;
    word(b, 113) = a43;
    word(b, 116) = a45;
    // general_text is copied at width 8 and title at width 80, the same width the record's
    // title_len gives.
    keep(114, KEST_COPY_CVECTOR(general_text, 8, 8));
    keep(63, KEST_COPY_CVECTOR(title, 80, 80));
    return ok;
  };
  // The structure is written into the arrays found through b, sized by the nvar, neqn and nnz
  // computed above. nuv_pump_build counts its problems into errors, and t passes kNameWidth for
  // five text widths.
  const auto build_structure = [&](int64_t b, int64_t& errors) {
    const build::Arrays a = build::arrays_of(b);
    const int64_t t = kNameWidth;
    nuv_pump_build(nss, strm_class, abbr, ncomp, comp_ids, mix_counts, mix_ids, nc, thermo,
                   phase, free_water, chem_flag, chem_rec, a24, setting, a26, a27, a43, a45,
                   eff_basis, eff_form, head_basis, head_form, npsh_switch, bp_phase, bp_water,
                   npshr_basis, npshr_form, suction_area, static_head, ref_switch, speed_switch,
                   inlet_names, outlet_names, outlet_count, work_names, work_outlet_name, options,
                   nvar, neqn, nnz, a.init, a.lower, a.upper, a.aux, a.scales, a.nz_vars,
                   a.nz_eqns, a.var_names, a.eqn_names, a.class_letters, a.spec_letters,
                   a.port_codes, a.spec_quals, a.var_types, std_unit, err_unit, errors, t, t, t,
                   t, t, 65, 65, 1, 1, 1);
  };
  // Set by the release step, so the code after create::run can tell whether the sequence already
  // freed the inlet chemistry record.
  bool released = false;
  // The word count is raised to at least kRecordWords whatever the caller asks. The model name,
  // title and directory are passed at fixed widths kNameWidth, 80 and 48.
  const create::Record r{.words = std::max(words, kRecordWords),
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
      .routine = "nuv_pump_base_create",
      .model_number = kModelNumber,
      .store_zone = store_zone,
      .register_methods = NUV_PUMP_REG_MTHDS_F,
      .build = build_structure,
      .release =
          [&](int64_t b) {
            released = true;
            // The captured inlet_chem covers the case where option word 25 was never stored in
            // this block.
            release(b, inlet_chem);
          },
  };
  int64_t errors = 0;
  // Words 66 and 73 take the caller's strm_class and chem_rec handles, each paired with the
  // routine that frees it.
  block = create::run(r,
                      {{66, strm_class, create::release_int_array},
                       {73, chem_rec, NUV_FREE_CHEMISTRY}},
                      steps, errors);
  // A refused record: the handed list was released by the sequence; the
  // inlet side's chemistry record is released here unless it was among them.
  if (block == 0 && !released && inlet_chem != 0 && inlet_chem != chem_rec &&
      inlet_chem != strm_class) {
    // The handle equality tests above prevent a double release. For example, if options[24] and
    // chem_rec are both 9, the sequence already freed 9. A local copy is passed, leaving
    // inlet_chem itself const.
    int64_t h = inlet_chem;
    NUV_FREE_CHEMISTRY(h);
  }
}

// A block of 0 is ignored. Otherwise 0 is given as the fallback inlet handle, so without a stored
// options record only word 73's chemistry record is freed, then the arrays and the record.
extern "C" void nuv_pump_destroy(int64_t& block) {
  if (block == 0) return;
  release(block, 0);
}
