// Packed-column pressure-drop creation from the configuration file, and
// destruction.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "host/nuvmalloc.h"
#include "host/tavsolv.h"
#include "host/wikest.h"
#include "kesttext/fixed_text.h"
#include "kestlink/kestblk.h"
#include "kestlink/record.h"
#include "models/column/dp_common.h"
#include "models/column/pacdp.h"
#include "models/common/builder.h"
#include "models/common/cfg_frame.h"
#include "models/common/common.h"
#include "models/common/create_sequence.h"
#include "models/common/output.h"
#include "models/common/units.h"

// Declared here so that its address can be handed to the creation sequence as the block's method
// registration.
KEST_EXPORT void NUV_PACDP_REG_MTHDS_F(const int64_t& block);

namespace kest::pacdp {
namespace {

using rec::word;

using out::unit_of;

// The model zone's copies, released in the destroy's order: the reals 98
// down to 69, the component indices' and thermodynamic record's integers (67
// before 66), the title and option texts.
void release_zone(int64_t block) {
  using create::Store;
  std::vector<create::ZoneArray> arrays;
  // Each real word holds the offset of a one-element copy made by store_zone, so every word from
  // kPackingType to kLastReal is released, whether or not an item or factor was mapped to it.
  for (int k = kLastReal; k >= kPackingType; --k) arrays.push_back({k, Store::Real});
  arrays.push_back({kThermo, Store::Int});
  arrays.push_back({kIds, Store::Int});
  arrays.push_back({kTitleCopy, Store::Char});
  arrays.push_back({kOptionText, Store::Char});
  create::release_zone(block, arrays);
}

void release(int64_t block) {
  // The zone's offsets are read through the block's words, so they are released before the record
  // itself is destroyed.
  release_zone(block);
  KESTBLK_BASE_DESTROY_F(block);
}

// The configuration as the reader leaves it, in the reader's order.
struct Config : dp::ConfigHead {
  // In the reader's order: depth, diameter, packing type, packing factor, void fraction, surface
  // area, packing diameter, material, then the crimp height, base, side and angle; kWordOfItem
  // maps each to its zone word.
  double items[12] = {};          // items 10-21
  double factors[kFactors] = {};  // items 22-39
  int64_t codes[kUnitCodes] = {};  // items 40-47
};

// Word of each of the reader's items 10-21.
constexpr int kWordOfItem[12] = {kDepth,           kDiameter,      kPackingType, kPackingFactor,
                                 kVoidFraction,    kSurfaceArea,   kPackingDiameter,
                                 kMaterial,        kCrimpHeight,   kCrimpHeight + 1,
                                 kCrimpHeight + 2, kCrimpHeight + 3};
// Word of each of the reader's factors 22-39: the liquid volume-flow factor
// (item 36) is kept in word 98, the crimp factors after it in 95-97.
constexpr int kWordOfFactor[kFactors] = {81, 82, 83, 84, 85, 86, 87, 88, 89,
                                         90, 91, 92, 93, 94, 98, 95, 96, 97};

// Fills the model zone, the title's copy first; false when an allocation
// returned 0.
bool store_zone(int64_t block, const Config& c, const int64_t* ids, int64_t max_comp) {
  // Every copy is attempted and its offset stored even when it is 0, so one failed allocation does
  // not stop the rest; ok only records that some allocation returned 0.
  bool ok = true;
  const auto keep = [&](int k, int64_t offset) {
    word(block, k) = offset;
    ok = ok && offset != 0;
  };
  keep(kTitleCopy, KEST_COPY_CVECTOR(c.title, cfg::kTitleWidth, cfg::kTitleWidth));
  word(block, kMaxComp) = max_comp;
  word(block, kCount) = c.count;
  // No components: a one-element list holding 0.
  keep(kIds, KEST_COPY_IVECTOR(ids, c.count));
  keep(kThermo, KEST_COPY_IVECTOR(c.thermo, kThermoWords));
  keep(kOptionText, KEST_COPY_CVECTOR(c.option_text, cfg::kGeneralTextWidth,
                                      cfg::kGeneralTextWidth));
  const int64_t one = 1;
  // Indexed by zone word; a word that neither table maps stays 0.0 and is still copied.
  double reals[kLastReal + 1] = {};
  for (int k = 0; k < 12; ++k) reals[kWordOfItem[k]] = c.items[k];
  // For example, factor index 14 (item 36, the liquid volume-flow factor) lands in word 98, and
  // indexes 15-17 (items 37-39) in words 95-97.
  for (int k = 0; k < kFactors; ++k) reals[kWordOfFactor[k]] = c.factors[k];
  // One allocation per word, each holding a single double.
  for (int k = kPackingType; k <= kLastReal; ++k) keep(k, KEST_COPY_DVECTOR(&reals[k], one));
  // The eight unit codes are stored in the record words themselves, not as copies.
  for (int k = 0; k < kUnitCodes; ++k) word(block, kUnitCodeWords + k) = c.codes[k];
  return ok;
}

// The builder on the record's own arrays.
void build_structure(const build::Arrays& a, const build::Limits& l, const char* text80,
                     const Config& c, char* names, const int64_t* ids, const char* dir,
                     const char* model, int64_t std_unit, int64_t err_unit, int64_t& errors) {
  const int64_t* u = c.codes;
  // c.items[2] is item 12, which the reader sets to 1.0 for dumped or 2.0 for structured packing,
  // and to 1.0 when the file names no type; it selects the layout the builder writes.
  const int64_t type = rounded_type(c.items[2]);
  // The unit codes go over in the order of items 40-47: depth, diameter, surface, packing factor,
  // packing diameter, crimp height, base, side.
  nuv_pacdp_build(dir, model, text80, names, c.count, ids, type, u[0], u[1], u[2], u[3], u[4],
                  u[5], u[6], u[7], c.options, l.vars, l.eqns, l.nz, a.init, a.lower, a.upper,
                  a.aux, a.nz_vars, a.nz_eqns, a.var_names, a.eqn_names, a.class_letters,
                  a.spec_letters, a.port_codes, a.spec_quals, a.var_types, std_unit, err_unit,
                  errors, cfg::kDirWidth, cfg::kModelWidth, cfg::kLineWidth, cfg::kNameWidth, 1,
                  1, 1, 1, 1);
}

}  // namespace
}  // namespace kest::pacdp

using namespace kest;
using namespace kest::pacdp;

extern "C" void nuv_pacdp_create_cfg(char* dir, char* model, int64_t&, int64_t& block,
                                     int64_t dir_len, int64_t model_len) {
  // The caller sees block 0 until create_from_file hands back a block.
  block = 0;
  // Every lambda below captures c by reference; sizing, store_zone and build read what read left
  // in it, so c must live until create_from_file returns.
  Config c;
  const dp::FileCreate file{
      .routine = "nuv_pacdp_create_cfg",
      .base_routine = "nuv_pacdp_base_create",
      .words = kRecordWords,
      .model_number = kModelNumber,
      .register_methods = NUV_PACDP_REG_MTHDS_F,
      .release = release,
      .read =
          [&](char* dirbuf, char* modelbuf, char* names, int64_t* ids, int64_t m, int64_t std_unit,
              int64_t err_unit, int64_t& read_errors) {
            double* it = c.items;
            double* f = c.factors;
            int64_t* u = c.codes;
            // Pass 2 reads every row, including the packing type and material, which are read on
            // pass 2 only.
            const int64_t pass = 2, options_size = kOptionWords;
            // The items, factors and codes are bound by reference to c's arrays, so the reader
            // fills c directly in its own order.
            nuv_pacdp_read_cfg(
                dirbuf, modelbuf, c.title, pass, names, c.count, ids, m, c.thermo, it[0], it[1],
                it[2], it[3], it[4], it[5], it[6], it[7], it[8], it[9], it[10], it[11], f[0], f[1],
                f[2], f[3], f[4], f[5], f[6], f[7], f[8], f[9], f[10], f[11], f[12], f[13], f[14],
                f[15], f[16], f[17], u[0], u[1], u[2], u[3], u[4], u[5], u[6], u[7], c.option_text,
                c.options, options_size, std_unit, err_unit, read_errors, cfg::kDirWidth,
                cfg::kModelWidth, cfg::kTitleWidth, cfg::kNameWidth, cfg::kGeneralTextWidth);
          },
      .sizing = [&](int64_t& nvar, int64_t& neqn,
                    int64_t& nnz) { SARQ_PACDPNMZ(c.count, c.items[2], nvar, neqn, nnz); },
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
  // The block, or 0 on failure, comes from the shared creation sequence, which calls the reader,
  // sizing, zone store and builder given above.
  block = dp::create_from_file(file, c, dir, dir_len, model, model_len);
}

extern "C" void nuv_pacdp_destroy(int64_t& block) {
  // Block 0 has no zone or record, so there is nothing to release.
  if (block == 0) return;
  release(block);
}
