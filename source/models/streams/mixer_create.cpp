// Mixer creation (from a configuration file and by host code) and
// destruction.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "host/nuvmalloc.h"
#include "host/tavsolv.h"
#include "host/wikest.h"
#include "host/zelkutils.h"
#include "kestlink/kestblk.h"
#include "kestlink/record.h"
#include "models/common/common.h"
#include "models/common/units.h"
#include "models/streams/cfg_frame.h"
#include "models/streams/mixer.h"
#include "models/streams/mixer_export.h"

KEST_EXPORT void NUV_MIXER_REG_MTHDS_F(const int64_t& block);

namespace kest::mixer {
namespace {

using rec::word;

enum Zone : int {
  kNsub = 63, kSubset = 64, kInlets = 65, kCounts = 66, kIds = 67, kThermo = 68, kPhase = 69,
  kFreeWater = 70, kChemFlag = 71, kChemRec = 72, kThermoCheck = 73, kExtended = 74,
  kSign = 75, kClass = 76, kGeneralText = 77, kThermoText = 78, kMassUnit = 79,
  kVolumeUnit = 80, kMassFactor = 81, kVolumeFactor = 82, kDutyFactor = 83, kMaxStream = 84,
  kLimit = 85, kFlashOption = 86,
};

int64_t unit_of(const char* name) {
  return SARQ_INT(name, static_cast<int64_t>(std::strlen(name)));
}

void history(const char* routine, const char* reason) {
  const std::string a = std::string("!! ") + routine + ":";
  const std::string b = std::string("   ") + reason;
  NUVHIS_WRITELN(a.data(), static_cast<int64_t>(a.size()));
  NUVHIS_WRITELN(b.data(), static_cast<int64_t>(b.size()));
}

// Releases the mixer's arrays and then the record (failure clean-up and
// destroy alike).
void release(int64_t block) {
  NUV_FREE_CHEMISTRY(word(block, kChemRec));
  const auto free_word = [&](int k, void (*fn)(const int64_t&)) {
    if (word(block, k) != 0) fn(word(block, k));
    word(block, k) = 0;
  };
  free_word(kSubset, NUV_IFREE);
  free_word(kCounts, NUV_IFREE);
  free_word(kIds, NUV_IFREE);
  free_word(kClass, NUV_IFREE);
  free_word(kThermo, NUV_IFREE);
  free_word(kThermoText, NUV_CFREE);
  free_word(kMassFactor, NUV_DFREE);
  free_word(kVolumeFactor, NUV_DFREE);
  free_word(kDutyFactor, NUV_DFREE);
  free_word(kGeneralText, NUV_CFREE);
  KESTBLK_BASE_DESTROY_F(block);
}

// Everything a creation route stores in the model zone.
struct Zone63 {
  int64_t nsub, subset, inlets;
  const int64_t* counts;
  const int64_t* ids;
  int64_t limit, max_stream, sign, strm_class;
  const int64_t* thermo;
  int64_t phase, free_water, chem_flag, chem_rec, thermo_check, extended, flash_option;
  const char* thermo_text;
  const char* general_text;
  int64_t mass_unit, volume_unit;
  double mass_factor, volume_factor, duty_factor;
};

// Fills the model zone; false when an allocation returned 0.
bool store_zone(int64_t block, const Zone63& z) {
  word(block, rec::kModel) = kModelNumber;
  word(block, kNsub) = z.nsub;
  word(block, kSubset) = z.subset;
  word(block, kInlets) = z.inlets;
  bool ok = true;
  const auto keep = [&](int k, int64_t off) {
    word(block, k) = off;
    ok = ok && off != 0;
  };
  keep(kClass, KEST_COPY_IVECTOR(&z.strm_class, 1));
  keep(kThermo, KEST_COPY_IVECTOR(z.thermo, kThermoWords));
  word(block, kPhase) = z.phase;
  word(block, kFreeWater) = z.free_water;
  word(block, kChemFlag) = z.chem_flag;
  word(block, kChemRec) = z.chem_rec;
  word(block, kThermoCheck) = z.thermo_check != 0 ? 1 : 0;
  word(block, kExtended) = z.extended != 0 ? 1 : 0;
  word(block, kSign) = z.sign;
  keep(kGeneralText, KEST_COPY_CVECTOR(z.general_text, 8, 8));
  keep(kThermoText, KEST_COPY_CVECTOR(z.thermo_text, 80, 80));
  word(block, kMassUnit) = z.mass_unit;
  word(block, kVolumeUnit) = z.volume_unit;
  keep(kMassFactor, KEST_COPY_DVECTOR(&z.mass_factor, 1));
  keep(kVolumeFactor, KEST_COPY_DVECTOR(&z.volume_factor, 1));
  keep(kDutyFactor, KEST_COPY_DVECTOR(&z.duty_factor, 1));
  // The outlet sits in slot M + 1, so M + 1 slots are kept (not N + 1): the
  // host routines and the init read the outlet there.
  const int64_t slots = (z.nsub + 1) * (std::max(z.max_stream, z.inlets) + 1);
  keep(kCounts, KEST_COPY_IVECTOR(z.counts, slots));
  if (z.strm_class == 0) keep(kIds, KEST_COPY_IVECTOR(z.ids, z.limit * slots));
  word(block, kLimit) = z.limit;
  word(block, kMaxStream) = z.max_stream;
  word(block, kFlashOption) = z.flash_option;
  return ok;
}

// Registration, structure, grouping and ports; the block index, or 0 after
// the clean-up.
int64_t finish(int64_t block, const BuildInput& in, int64_t& errors) {
  NUV_MIXER_REG_MTHDS_F(block);
  build(block, in, errors);
  if (errors == 0) {
    int64_t g = 0;
    NUV_SARQGROUP(block, g);
    if (g != 0) {
      errors += g;
      history("nuv_mixer_base_create", "Error while grouping non-zeroes.");
    } else if (KESTBLK_CREATEPORTS_F(block) == 0) {
      errors += 1;
      history("nuv_mixer_base_create", "Error while creating ports.");
    }
  }
  if (errors != 0) {
    release(block);
    return 0;
  }
  return block;
}

}  // namespace

void create_cfg(char* dir, char* model, int64_t&, int64_t& block, int64_t dir_len,
                int64_t model_len) {
  block = 0;
  const int64_t std_unit = unit_of("std"), err_unit = unit_of("err");
  int64_t errors = 0;
  const int64_t one = 1, two = 2;
  KESTBLK_SETDEFAULTUNITS_F(one, errors);
  errors = 0;

  char dirbuf[48], modelbuf[32];
  std::memset(dirbuf, ' ', sizeof dirbuf);
  std::memset(modelbuf, ' ', sizeof modelbuf);
  std::memcpy(dirbuf, dir, static_cast<std::size_t>(std::clamp<int64_t>(dir_len, 0, 48)));
  std::memcpy(modelbuf, model, static_cast<std::size_t>(std::clamp<int64_t>(model_len, 0, 32)));

  Config c(NUV_MAXCOMP());
  c.max_stream = 0;
  read_cfg(dirbuf, modelbuf, 1, c, std_unit, err_unit);
  // Only the second pass's count decides (a wrong model type is boxed twice).
  read_cfg(dirbuf, modelbuf, 2, c, std_unit, err_unit);
  if (c.errors != 0) {
    cfg::report_read_failure("nuv_mixer_create_cfg");
    KESTBLK_SETDEFAULTUNITS_F(two, errors);
    return;
  }
  // Spread into two positions per slot (one substream and its solid part).
  const int64_t m = c.max_stream;
  std::vector<int64_t> counts(static_cast<std::size_t>(2 * (m + 1)), 0);
  std::vector<int64_t> ids(static_cast<std::size_t>(2 * c.limit * (m + 1)), 0);
  for (int64_t s = 0; s <= m; ++s) {
    counts[2 * s] = c.counts[s];
    std::copy_n(c.ids.begin() + c.limit * s, c.limit, ids.begin() + 2 * c.limit * s);
  }
  const int64_t nsub = 1, subset = 0, chem = 0, flash_option = 0;
  int64_t nvar = 0, neqn = 0, nnz = 0;
  SARQ_MIXERNMZ(c.options, c.thermo, c.phase, c.free_water, chem, chem, nsub, subset,
                c.inlet_count, m, counts.data(), ids.data(), c.limit, c.volume_unit,
                c.stream_class, flash_option, nvar, neqn, nnz);
  const int64_t words = kRecordWords;
  const int64_t b = KESTBLK_BASE_CREATE_F(words, modelbuf, nvar, neqn, nnz, 32);
  if (b != 0) {
    NUV_BLDCMN(b, c.title, dirbuf, c.options, errors, 80, 48);
    const Zone63 z{nsub, subset, c.inlet_count, counts.data(), ids.data(), c.limit, m,
                   c.balance_sign, c.stream_class, c.thermo, c.phase, c.free_water, chem, chem,
                   c.thermo_check, c.extended_flash ? 1 : 0, flash_option, c.thermo_text,
                   c.general_text, c.mass_unit, c.volume_unit, c.mass_factor, c.volume_factor,
                   c.duty_factor};
    if (!store_zone(b, z)) errors += 1;
    BuildInput in;
    in.nsub = nsub;
    in.inlets = c.inlet_count;
    in.max_stream = m;
    in.counts = counts.data();
    in.ids = ids.data();
    in.limit = c.limit;
    in.thermo = c.thermo;
    in.phase = c.phase;
    in.free_water = c.free_water;
    in.sign = c.balance_sign;
    in.volume_unit = c.volume_unit;
    in.options = c.options;
    in.strm_class = c.stream_class;
    in.message_unit = err_unit;
    if (errors != 0) {
      release(b);
    } else {
      block = finish(b, in, errors);
    }
  }
  KESTBLK_SETDEFAULTUNITS_F(two, errors);
  if (block != 0) KESTBLK_SETDIR_F(block, dirbuf, 48);
}

void destroy(int64_t& block) {
  if (block == 0) return;
  release(block);
}

}  // namespace kest::mixer

using namespace kest::mixer;

KEST_EXPORT void NUV_MIXER_BASE_CREATE(
    const int64_t& words, const int64_t& nsub, const int64_t& subset, const int64_t& inlets,
    const char* comp_names, const int64_t* counts, const int64_t* ids, const int64_t& limit,
    const int64_t& max_stream, const int64_t& sign, const int64_t& strm_class, int64_t* thermo,
    const int64_t&, const int64_t& phase, const int64_t& free_water, const int64_t& chem_flag,
    const int64_t& chem_rec, const int64_t& thermo_check, const int64_t& extended,
    const int64_t& flash_option, const char* thermo_text, const char* general_text,
    const int64_t& mass_unit, const int64_t& volume_unit, const double& mass_factor,
    const double& volume_factor, const double& duty_factor, const int64_t* options,
    const int64_t&, const char* inlet_names, const char* outlet_name, const char* phase_names,
    const char* heat_names, const char* outlet_heat_name, const char*, const char*,
    const char* model, const char* directory, const char* title, const int64_t&, int64_t& block,
    const int64_t&, int64_t, int64_t, int64_t, int64_t, int64_t, int64_t, int64_t, int64_t,
    int64_t, int64_t model_len, int64_t dir_len, int64_t title_len) {
  (void)comp_names;
  block = 0;
  const int64_t err_unit = unit_of("err");
  int64_t nvar = 0, neqn = 0, nnz = 0;
  SARQ_MIXERNMZ(options, thermo, phase, free_water, chem_flag, chem_rec, nsub, subset, inlets,
                max_stream, counts, ids, limit, volume_unit, strm_class, flash_option, nvar,
                neqn, nnz);
  const int64_t size = std::max(words, kRecordWords);
  int64_t b = KESTBLK_BASE_CREATE_F(size, model, nvar, neqn, nnz, model_len);
  if (b == 0) return;
  int64_t errors = 0;
  NUV_BLDCMN(b, title, directory, options, errors, title_len, dir_len);
  const Zone63 z{nsub, subset, inlets, counts, ids, limit, max_stream, sign, strm_class,
                 thermo, phase, free_water, chem_flag, chem_rec, thermo_check, extended,
                 flash_option, thermo_text, general_text, mass_unit, volume_unit, mass_factor,
                 volume_factor, duty_factor};
  if (!store_zone(b, z)) errors += 1;
  BuildInput in;
  in.nsub = nsub;
  in.subset = subset;
  in.inlets = inlets;
  in.max_stream = max_stream;
  in.counts = counts;
  in.ids = ids;
  in.limit = limit;
  in.thermo = thermo;
  in.phase = phase;
  in.free_water = free_water;
  in.chem_flag = chem_flag;
  in.chem_rec = chem_rec;
  in.sign = sign;
  in.volume_unit = volume_unit;
  in.options = options;
  in.strm_class = strm_class;
  in.flash_option = flash_option;
  in.inlet_names = inlet_names;
  in.outlet_name = outlet_name;
  in.phase_names = phase_names;
  in.heat_names = heat_names;
  in.outlet_heat_name = outlet_heat_name;
  in.message_unit = err_unit;
  if (errors != 0) {
    kest::mixer::destroy(b);
    return;
  }
  block = finish(b, in, errors);
}
