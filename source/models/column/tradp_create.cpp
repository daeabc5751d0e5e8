// Tray pressure-drop creation from the configuration file, and destruction.
#include <algorithm>
#include <cstring>
#include <string>

#include "host/nuvmalloc.h"
#include "host/tavsolv.h"
#include "host/wikest.h"
#include "kesttext/fixed_text.h"
#include "kestlink/kestblk.h"
#include "kestlink/record.h"
#include "models/column/dp_common.h"
#include "models/column/tradp.h"
#include "models/common/builder.h"
#include "models/common/cfg_frame.h"
#include "models/common/common.h"
#include "models/common/create_sequence.h"
#include "models/common/output.h"
#include "models/common/units.h"

// Declared here because the create step receives it as the method registration routine.
KEST_EXPORT void NUV_TRADP_REG_MTHDS_F(const int64_t& block);

namespace kest::tradp {
namespace {

using rec::word;

using out::unit_of;

// The model zone's copies, released in the destroy's order: the component
// indices and the thermodynamic record, the reals 74 to 125, the option
// text.
void release_zone(int64_t block) {
  using create::Store;
  // The real words kTrays to kLastWord are released one by one, because store_zone copies each
  // real as its own one-element vector.
  std::vector<create::ZoneArray> arrays = {{kIds, Store::Int}, {kThermo, Store::Int}};
  for (int k = kTrays; k <= kLastWord; ++k) arrays.push_back({k, Store::Real});
  arrays.push_back({kOptionText, Store::Char});
  create::release_zone(block, arrays);
}

// The zone copies go first, and the base destroy runs after them.
void release(int64_t block) {
  release_zone(block);
  KESTBLK_BASE_DESTROY_F(block);
}

// The configuration as the reader leaves it.
struct Config : dp::ConfigHead {
  double trays = 0.0;
  int64_t passes = 0, tray_type = 0, pattern = 0, dcalc = 0, gcalc = 0;
  // Holds the 15 geometric quantities up to slot area, then open K2, partial K2 and valve K3, in
  // the read call's parameter order.
  double geometry[18] = {};  // items 14-31 (words 75-92)
  // Downcomer depth, elevation and area, in that order.
  double downcomer[3] = {};  // items 33-35 (words 93-95)
  double factors[kFactors] = {};  // items 37-66 (words 96-125)
  // The unit codes of the 18 quantities, in Quantity order.
  int64_t codes[kUnitCodes] = {};
};

// Fills the model zone; false when an allocation returned 0.
bool store_zone(int64_t block, const Config& c, const int64_t* ids, int64_t max_comp) {
  // A zero offset marks a failed copy. Each copy is still attempted after a failure, because the
  // copy call is evaluated before keep runs.
  bool ok = true;
  const auto keep = [&](int k, int64_t offset) {
    word(block, k) = offset;
    ok = ok && offset != 0;
  };
  // Zeroed so the word does not keep an earlier value.
  word(block, kUnused63) = 0;
  word(block, kMaxComp) = max_comp;
  word(block, kCount) = c.count;
  // No components: a one-element list holding 0.
  keep(kIds, KEST_COPY_IVECTOR(ids, c.count));
  keep(kThermo, KEST_COPY_IVECTOR(c.thermo, kThermoWords));
  keep(kOptionText, KEST_COPY_CVECTOR(c.option_text, cfg::kGeneralTextWidth,
                                      cfg::kGeneralTextWidth));
  word(block, kTrayType) = c.tray_type;
  word(block, kPattern) = c.pattern;
  word(block, kPasses) = c.passes;
  word(block, kDcalc) = c.dcalc;
  word(block, kGcalc) = c.gcalc;
  const int64_t one = 1;
  // 1 tray count + 18 geometry + 3 downcomer + 30 factors make 52 words, the reals released by
  // release_zone.
  keep(kTrays, KEST_COPY_DVECTOR(&c.trays, one));
  for (int k = 0; k < 18; ++k) keep(kGeometry + k, KEST_COPY_DVECTOR(&c.geometry[k], one));
  for (int k = 0; k < 3; ++k) keep(kDowncomer + k, KEST_COPY_DVECTOR(&c.downcomer[k], one));
  for (int k = 0; k < kFactors; ++k)
    keep(kPropertyFactors + k, KEST_COPY_DVECTOR(&c.factors[k], one));
  return ok;
}

// The builder on the record's own arrays.
void build_structure(const build::Arrays& a, const build::Limits& l, const char* text80,
                     const Config& c, char* names, const int64_t* ids, const char* dir,
                     const char* model, int64_t std_unit, int64_t err_unit, int64_t& errors) {
  // The 18 unit codes are passed in Quantity order, right after the tray type.
  const int64_t* u = c.codes;
  nuv_tradp_build(dir, model, text80, names, c.count, ids, c.dcalc, c.gcalc, c.tray_type, u[0],
                  u[1], u[2], u[3], u[4], u[5], u[6], u[7], u[8], u[9], u[10], u[11], u[12], u[13],
                  u[14], u[15], u[16], u[17], c.options, l.vars, l.eqns, l.nz, a.init, a.lower,
                  a.upper, a.aux, a.nz_vars, a.nz_eqns, a.var_names, a.eqn_names,
                  a.class_letters, a.spec_letters, a.port_codes, a.spec_quals, a.var_types,
                  std_unit, err_unit, errors, cfg::kDirWidth, cfg::kModelWidth, cfg::kLineWidth,
                  cfg::kNameWidth, 1, 1, 1, 1, 1);
}

}  // namespace
}  // namespace kest::tradp

using namespace kest;
using namespace kest::tradp;

// block is 0 until create_from_file returns, so a failed create leaves 0.
extern "C" void nuv_tradp_create_cfg(char* dir, char* model, int64_t&, int64_t& block,
                                     int64_t dir_len, int64_t model_len) {
  block = 0;
  Config c;
  const dp::FileCreate file{
      .routine = "nuv_tradp_create_cfg",
      .base_routine = "nuv_tradp_base_create",
      .words = kRecordWords,
      .model_number = kModelNumber,
      .register_methods = NUV_TRADP_REG_MTHDS_F,
      .release = release,
      .read =
          [&](char* dirbuf, char* modelbuf, char* names, int64_t* ids, int64_t m, int64_t std_unit,
              int64_t err_unit, int64_t& read_errors) {
            double* g = c.geometry;
            double* f = c.factors;
            int64_t* u = c.codes;
            // Pass 2 also reads the pass-2-only rows (tray type, pattern, calculation flags) and
            // lets after_file settle the defaults and factors.
            const int64_t pass = 2, options_size = kOptionWords;
            nuv_tradp_read_cfg(
                dirbuf, modelbuf, c.title, pass, names, c.count, ids, m, c.thermo, c.trays,
                c.passes, c.tray_type, c.pattern, g[0], g[1], g[2], g[3], g[4], g[5], g[6], g[7],
                g[8], g[9], g[10], g[11], g[12], g[13], g[14], g[15], g[16], g[17], c.dcalc,
                c.downcomer[0], c.downcomer[1], c.downcomer[2], c.gcalc, f[0], f[1], f[2], f[3],
                f[4], f[5], f[6], f[7], f[8], f[9], f[10], f[11], f[12], f[13], f[14], f[15], f[16],
                f[17], f[18], f[19], f[20], f[21], f[22], f[23], f[24], f[25], f[26], f[27], f[28],
                f[29], u[0], u[1], u[2], u[3], u[4], u[5], u[6], u[7], u[8], u[9], u[10], u[11],
                u[12], u[13], u[14], u[15], u[16], u[17], c.option_text, c.options, options_size,
                std_unit, err_unit, read_errors, cfg::kDirWidth, cfg::kModelWidth, cfg::kTitleWidth,
                cfg::kNameWidth, cfg::kGeneralTextWidth);
          },
      .sizing =
          [&](int64_t& nvar, int64_t& neqn, int64_t& nnz) {
            // Sizes the arrays from the same count, type and flags that the build later receives.
            SARQ_TRADPNMZ(c.count, c.tray_type, c.dcalc, c.gcalc, nvar, neqn, nnz);
          },
      .store_zone = [&](int64_t b, const int64_t* ids,
                        int64_t m) { return store_zone(b, c, ids, m); },
      .build =
          [&](const build::Arrays& a, const build::Limits& l, const char* text80, char* names,
              const int64_t* ids, const char* dirbuf, const char* modelbuf, int64_t std_unit,
              int64_t err_unit, int64_t& errors) {
            build_structure(a, l, text80, c, names, ids, dirbuf, modelbuf, std_unit, err_unit,
                            errors);
          },
  };
  block = dp::create_from_file(file, c, dir, dir_len, model, model_len);
}

// A zero block is ignored, so destroying after a failed create is a no-op.
extern "C" void nuv_tradp_destroy(int64_t& block) {
  if (block == 0) return;
  release(block);
}
