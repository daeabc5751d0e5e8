// Two-stream heat exchanger creation by host code: sizing, the record with
// both sides' configuration, the structure, grouping and ports.
#include <algorithm>
#include <vector>

#include "host/htxch_sides.h"
#include "host/nuvmalloc.h"
#include "host/wikest.h"
#include "kestlink/export.h"
#include "kestlink/kestblk.h"
#include "kestlink/record.h"
#include "models/common/builder.h"
#include "models/common/common.h"
#include "models/common/create_sequence.h"
#include "models/common/output.h"
#include "models/heat/htxch.h"
#include "models/heat/htxch_build.h"
#include "models/heat/htxch_export.h"

// Declares the registration routine that is handed to the creation sequence as its
// register_methods step.
KEST_EXPORT void NUV_HTXCH_REG_MTHDS_F(const int64_t& block);

namespace kest::htxch {
namespace {

using rec::word;

// Names this routine in history messages and in the creation steps.
constexpr const char* kRoutine = "nuv_htxch_base_create";
// Copy sizes. Each side's options copy holds 100 words and its thermo copy 75 words. Each side
// text holds 80 characters. The exchanger text holds 8 characters, and store_zone caps its length
// to that.
constexpr int64_t kOptionWords = 100, kThermoWords = 75, kSideText = 80, kXchWidth = 8;

// One side's items as the creation receives them.
struct SideItems {
  // The store copies nss + 1 entries of ncomp and (nss + 1) * maxcomp entries of complist. It
  // sizes both on nss, not on the count of non-empty substreams.
  int64_t nss, ss_ids;
  const int64_t* ncomp;
  const int64_t* complist;
  int64_t maxcomp;
  const int64_t* options;
  int64_t* thermo;
  // flag1 and flag2 are stored by their lowest bit only.
  int64_t phase, free_water, chem_flag, chem_rec, flag1, flag2;
  const char* text;
  int64_t text_len;
  double real1;
  int64_t stored_int, vol_flag;
  double real2, real3, real4;
  int64_t sh_sc, dp_param;
  const char* inlet_names;
  const char* out_names;
  int64_t out_is_port;
  const char* heat_names;
  const char* net_heat_name;
  int64_t inlet_len, out_len, heat_len, net_len;

  // Reads word kOptionChemRec (1-based) of the options. This is a chemistry handle the block comes
  // to own. With no options the result is 0, which release_all passes over.
  int64_t option_chem() const { return options ? options[kOptionChemRec - 1] : 0; }
};

// Everything the export receives, gathered by value or pointer. Each text has its length next to
// it.
struct Items {
  int64_t nslots;
  const char* aux_text;
  int64_t aux_len;
  const char* blkname;
  int64_t blkname_len;
  const char* title;
  int64_t title_len;
  char* abbrev;
  int64_t abbrev_len;
  SideItems hot, cold;
  int64_t duty_basis, flow_dir, zone_rec, eval_opt1, ft_method, eval_opt2, u_method,
      hot_flow_basis, cold_flow_basis;
  const char* xch_text;
  int64_t xch_text_len;
  double x1, x2, x3;
  const int64_t* in_ncomp;
  const int64_t* in_complist;
  // in_maxcomp and nin, together with the larger side nss, size the inlet component copies.
  int64_t in_maxcomp, nin;
};

// The handles the block is handed to own, in the words that keep them (the
// options' chemistry records live in the option copies).
struct Handles {
  // Taken before anything is stored, so the handles can be released by value however far the
  // record got.
  int64_t hot_set, cold_set, hot_chem, cold_chem, zones, hot_opt_chem, cold_opt_chem;
};

// Frees the zone record's real array (element kZoneReals) before the record itself. The handle is
// then zeroed, so a second call on the same variable does nothing.
void free_zone_record(int64_t& zones) {
  if (zones == 0) return;
  int64_t& reals = rec::ielem(zones, kZoneReals);
  if (reals != 0) NUV_DFREE(reals);
  reals = 0;
  NUV_IFREE(zones);
  zones = 0;
}

// Each distinct non-zero handle once: sets, chemistry records, the zone record.
void release_all(const Handles& h) {
  // Handles already freed. If both sides use one substream set, or one chemistry record sits in
  // two words, it is freed only once.
  std::vector<int64_t> done;
  const auto once = [&](int64_t v) {
    if (v == 0 || std::find(done.begin(), done.end(), v) != done.end()) return false;
    done.push_back(v);
    return true;
  };
  // Chemistry records go first, then sets, then the zone record. This is the order release() uses.
  for (int64_t c : {h.hot_opt_chem, h.hot_chem, h.cold_opt_chem, h.cold_chem}) {
    int64_t v = c;
    if (once(v)) NUV_FREE_CHEMISTRY(v);
  }
  for (int64_t s : {h.hot_set, h.cold_set}) {
    int64_t v = s;
    if (once(v)) NUV_IFREE(v);
  }
  int64_t z = h.zones;
  if (once(z)) free_zone_record(z);
}

// Clamps negative counts to 0, for example nin -1 becomes 0.
int64_t positive(int64_t n) { return n > 0 ? n : 0; }

// Writes the handed handles first, so the release step can find them even if a later copy fails.
// It returns false when any copy with a positive count came back as offset 0.
bool store_zone(int64_t b, const Items& c) {
  word(b, kHotSsIds) = c.hot.ss_ids;
  word(b, kColdSsIds) = c.cold.ss_ids;
  word(b, kHotChemRec) = c.hot.chem_rec;
  word(b, kColdChemRec) = c.cold.chem_rec;
  word(b, kZoneRec) = c.zone_rec;
  bool ok = true;
  // A zero offset counts as a failure only when something was to be copied (n > 0).
  const auto keep = [&](int k, int64_t off, int64_t n) {
    word(b, k) = off;
    ok = ok && (off != 0 || n <= 0);
  };
  // A null vector or a count of 0 or less stores 0 without failing.
  const auto ints = [&](int k, const int64_t* v, int64_t n) {
    keep(k, n > 0 && v ? KEST_COPY_IVECTOR(v, n) : 0, v ? n : 0);
  };
  // Each scalar is kept as a one-element real vector.
  const auto real = [&](int k, double v) { keep(k, KEST_COPY_DVECTOR(&v, 1), 1); };
  // n is the stored width and len the caller's length. A null text stores 0 without failing.
  const auto chars = [&](int k, const char* t, int64_t n, int64_t len) {
    keep(k, t ? KEST_COPY_CVECTOR(t, n, len) : 0, t ? n : 0);
  };
  // base is the side's first word (kHotNss or kColdNss). Words base + 2 to base + 16 sit at fixed
  // offsets from it, while the volume-flag and the three-real words are placed separately.
  const auto side = [&](const SideItems& s, int base, int vol_word, int real_words) {
    word(b, base) = s.nss;
    // base + 1 holds the handed substream set already.
    ints(base + 2, s.ncomp, s.nss + 1);
    // Example: nss 2 and maxcomp 10 copy 30 component ids.
    ints(base + 3, s.complist, (s.nss + 1) * s.maxcomp);
    word(b, base + 4) = s.maxcomp;
    ints(base + 5, s.options, kOptionWords);
    ints(base + 6, s.thermo, kThermoWords);
    word(b, base + 7) = s.phase;
    word(b, base + 8) = s.free_water;
    word(b, base + 9) = s.chem_flag;
    // base + 10 holds the handed chemistry record already.
    word(b, base + 11) = (s.flag1 & 1) != 0 ? 1 : 0;
    word(b, base + 12) = (s.flag2 & 1) != 0 ? 1 : 0;
    chars(base + 13, s.text, kSideText, s.text_len);
    real(base + 14, s.real1);
    word(b, base + 15) = s.sh_sc;
    word(b, base + 16) = s.dp_param;
    word(b, vol_word - 1) = s.stored_int;
    word(b, vol_word) = s.vol_flag;
    real(real_words, s.real2);
    real(real_words + 1, s.real3);
    real(real_words + 2, s.real4);
  };
  side(c.hot, kHotNss, kHotVolFlag, kHotEvalReal2);
  side(c.cold, kColdNss, kColdVolFlag, kColdEvalReal2);
  word(b, kDutyBasis) = c.duty_basis;
  word(b, kFlowDir) = c.flow_dir;
  word(b, kEvalOpt1) = c.eval_opt1;
  word(b, kUMethod) = c.u_method;
  word(b, kHotFlowBasis) = c.hot_flow_basis;
  word(b, kColdFlowBasis) = c.cold_flow_basis;
  word(b, kFtMethod) = c.ft_method;
  word(b, kEvalOpt2) = c.eval_opt2;
  real(kXchEvalReal1, c.x1);
  real(kXchEvalReal2, c.x2);
  real(kXchEvalReal3, c.x3);
  // Example: a text of length 12 is stored as its first 8 characters.
  chars(kXchText, c.xch_text, kXchWidth, std::min<int64_t>(c.xch_text_len, kXchWidth));
  // The inlet arrays are sized on the larger side. Example: hot nss 2, cold nss 1 and nin 3 give
  // (2 + 1) * (3 + 1) = 12 counts, and 12 * in_maxcomp ids.
  const int64_t m = std::max(c.hot.nss, c.cold.nss);
  const int64_t nin = positive(c.nin);
  ints(kInNcomp, c.in_ncomp, (m + 1) * (nin + 1));
  ints(kInComplist, c.in_complist, (m + 1) * c.in_maxcomp * (nin + 1));
  // The raw nin is stored, even though a negative nin sized the copies as 0.
  word(b, kNin) = c.nin;
  word(b, kInMaxcomp) = c.in_maxcomp;
  return ok;
}

// Passes both sides, the exchanger items, the record's sizes and its structure arrays to the host
// builder. The trailing 32s are the widths of nine name texts, and the 1s the widths of five
// letter arrays.
void build_structure(int64_t b, const Items& c, int64_t std_unit, int64_t err_unit,
                     int64_t& errors) {
  const build::Arrays a = build::arrays_of(b);
  const build::Limits l = build::limits_of(b);
  const SideItems& h = c.hot;
  const SideItems& k = c.cold;
  constexpr int64_t kName = 32, kLetter = 1;
  nuv_htxch_build(
      c.aux_text, c.blkname, c.title, c.abbrev, h.nss, h.ss_ids, h.ncomp, h.complist, h.maxcomp,
      h.options, h.thermo, h.phase, h.free_water, h.chem_flag, h.chem_rec, h.vol_flag, h.sh_sc,
      h.dp_param, h.inlet_names, h.out_names, h.out_is_port, h.heat_names, h.net_heat_name,
      k.nss, k.ss_ids, k.ncomp, k.complist, k.maxcomp, k.options, k.thermo, k.phase,
      k.free_water, k.chem_flag, k.chem_rec, k.vol_flag, k.sh_sc, k.dp_param, k.inlet_names,
      k.out_names, k.out_is_port, k.heat_names, k.net_heat_name, c.duty_basis, c.flow_dir,
      c.ft_method, c.zone_rec, c.u_method, c.hot_flow_basis, c.cold_flow_basis, c.in_ncomp,
      c.in_complist, c.in_maxcomp, l.vars, l.eqns, l.nz, a.init, a.lower, a.upper, a.aux,
      a.scales, a.nz_vars, a.nz_eqns, a.var_names, a.eqn_names, a.class_letters,
      a.spec_letters, a.port_codes, a.spec_quals, a.var_types, std_unit, err_unit, errors,
      c.aux_len, c.blkname_len, c.title_len, kName, kName, kName, kName, kName, kName, kName,
      kName, kName, kLetter, kLetter, kLetter, kLetter, kLetter);
}

// Numbers above 999 have no place in a variable name.
bool numbers_fit(int64_t zone_rec) {
  // Without a zone record there is nothing to check.
  if (zone_rec == 0) return true;
  // The inquiry fills HTXCH_ZONE_IDX. Entries 2 to 4 are the counts checked against 999.
  SARQ_HTXCH_INQ_ZONE(zone_rec);
  for (int k : {2, 3, 4})
    if (HTXCH_ZONE_IDX[k] > 999) {
      out::history(kRoutine, "more than 999 zones or points");
      return false;
    }
  return true;
}

// handed is the only source used to free handles, whichever path the creation takes.
int64_t create(const Items& c) {
  const Handles handed{c.hot.ss_ids,       c.cold.ss_ids, c.hot.chem_rec,
                       c.cold.chem_rec,    c.zone_rec,    c.hot.option_chem(),
                       c.cold.option_chem()};
  // The block owns the handles from the call on. A refusal here must therefore free them itself.
  if (!numbers_fit(c.zone_rec)) {
    release_all(handed);
    return 0;
  }
  const int64_t std_unit = out::unit_of("std"), err_unit = out::unit_of("err");
  int64_t nvar = 0, neq = 0, nnz = 0;
  const SideItems& h = c.hot;
  const SideItems& k = c.cold;
  // The host's sizing returns the variable, equation and nonzero counts that the record needs.
  SARQ_HTXCHNMZ(h.nss, h.ss_ids, h.ncomp, h.complist, h.maxcomp, h.options, h.thermo, h.phase,
                h.free_water, h.chem_flag, h.chem_rec, h.vol_flag, h.sh_sc, h.dp_param, k.nss,
                k.ss_ids, k.ncomp, k.complist, k.maxcomp, k.options, k.thermo, k.phase,
                k.free_water, k.chem_flag, k.chem_rec, k.vol_flag, k.sh_sc, k.dp_param,
                c.duty_basis, c.flow_dir, c.zone_rec, c.ft_method, c.u_method, c.hot_flow_basis,
                c.cold_flow_basis, c.in_ncomp, c.in_maxcomp, c.in_complist, nvar, neq, nnz);
  // The record gets at least kRecordWords words even when nslots asks for fewer.
  const create::Record r{.words = std::max(c.nslots, kRecordWords),
                         .model = c.blkname,
                         .model_len = c.blkname_len,
                         .nvar = nvar,
                         .neqn = neq,
                         .nnz = nnz,
                         .title = c.title,
                         .title_len = c.title_len,
                         .directory = c.aux_text,
                         .dir_len = c.aux_len,
                         .options = h.options};
  // Set by the release step, so the fallback after run() does not free the handles a second time.
  bool released = false;
  const create::Steps steps{
      .routine = kRoutine,
      .model_number = kModelNumber,
      .store_zone = [&](int64_t b) { return store_zone(b, c); },
      .register_methods = NUV_HTXCH_REG_MTHDS_F,
      .build = [&](int64_t b, int64_t& e) { build_structure(b, c, std_unit, err_unit, e); },
      .release =
          [&](int64_t b) {
            released = true;
            // Handles are released once, by value, whichever words the
            // creation reached; the record's own release then finds 0.
            word(b, kHotSsIds) = 0;
            word(b, kColdSsIds) = 0;
            word(b, kHotChemRec) = 0;
            word(b, kColdChemRec) = 0;
            word(b, kZoneRec) = 0;
            // An option copy's chemistry word is zeroed only where that copy exists.
            for (int o : {kHotOptions, kColdOptions})
              if (word(b, o) != 0) rec::ielem(word(b, o), kOptionChemRec) = 0;
            release_all(handed);
            // Frees the copies, then the record itself.
            release(b);
          },
  };
  int64_t errors = 0;
  const int64_t block = create::run(r, {}, steps, errors);
  // A refused record: nothing took the handles over.
  if (block == 0 && !released) release_all(handed);
  return block;
}

}  // namespace
}  // namespace kest::htxch

using kest::htxch::Items;
using kest::htxch::SideItems;

// Builds a SideItems from one prefixed parameter set of the export. The order must match
// SideItems' members. The *_len names are the export's trailing length arguments.
#define HTXCH_SIDE_ITEMS(p)                                                                     \
  SideItems {                                                                                  \
    p##nss, p##ss_ids, p##ncomp, p##complist, p##maxcomp, p##options, p##thermo, p##phase,    \
        p##free_water, p##chem_flag, p##chem_rec, p##flag1, p##flag2, p##text, p##text_len,    \
        p##real1, p##stored_int, p##vol_flag, p##real2, p##real3, p##real4, p##sh_sc,          \
        p##dp_param, p##inlet_names, p##out_names, p##out_is_port, p##heat_names,              \
        p##net_heat_name, p##inlet_len, p##out_len, p##heat_len, p##net_len                    \
  }

KEST_EXPORT void NUV_HTXCH_BASE_CREATE(
    const int64_t& nslots, const char* aux_text, const char* blkname, const char* title,
    char* abbrev, HTXCH_SIDE_CREATE_PARAMS(hot_), HTXCH_SIDE_CREATE_PARAMS(cold_),
    const int64_t& duty_basis, const int64_t& flow_dir, const int64_t& zone_rec,
    const int64_t& eval_opt1, const int64_t& ft_method, const int64_t& eval_opt2,
    const int64_t& u_method, const int64_t& hot_flow_basis, const int64_t& cold_flow_basis,
    const char* xch_text, const double& x1, const double& x2, const double& x3,
    const int64_t* in_ncomp, const int64_t* in_complist, const int64_t& in_maxcomp,
    const int64_t& nin, int64_t& blk, int64_t aux_len, int64_t blkname_len, int64_t title_len,
    int64_t abbrev_len, int64_t hot_text_len, int64_t hot_inlet_len, int64_t hot_out_len,
    int64_t hot_heat_len, int64_t hot_net_len, int64_t cold_text_len, int64_t cold_inlet_len,
    int64_t cold_out_len, int64_t cold_heat_len, int64_t cold_net_len, int64_t xch_text_len) {
  // Cleared first, so every failure path leaves blk at 0.
  blk = 0;
  const Items items{nslots,
                    aux_text,
                    aux_len,
                    blkname,
                    blkname_len,
                    title,
                    title_len,
                    abbrev,
                    abbrev_len,
                    HTXCH_SIDE_ITEMS(hot_),
                    HTXCH_SIDE_ITEMS(cold_),
                    duty_basis,
                    flow_dir,
                    zone_rec,
                    eval_opt1,
                    ft_method,
                    eval_opt2,
                    u_method,
                    hot_flow_basis,
                    cold_flow_basis,
                    xch_text,
                    xch_text_len,
                    x1,
                    x2,
                    x3,
                    in_ncomp,
                    in_complist,
                    in_maxcomp,
                    nin};
  // Returns 0 when the creation is refused. The handles are released in that case too.
  blk = kest::htxch::create(items);
}
