// The mixer's registration group.
#include "kestlink/reg_group.h"
#include "models/streams/mixer.h"

namespace kest::reg {
// Install mode with no extra slot: the destroy slot, word 60 and word 61 are the only places
// written.
inline constexpr Group kMixer{"mixer", &nuv_mixer_create_cfg, &nuv_mixer_destroy,
                              InitWord::Install, &nuv_mixer_init, &nuv_mixer_mdl};
using MixerEntries = Entries<kMixer>;
}  // namespace kest::reg

// Reference entry; block 0 is rejected with the mixer message.
KEST_EXPORT void NUV_MIXER_REG_MTHDS_F(const int64_t& block) {
  kest::reg::MixerEntries::install(block);
}
// Value entry for the same install.
KEST_EXPORT void nuv_mixer_reg_mthds(int64_t block) { kest::reg::MixerEntries::install(block); }
// The block index comes back from create's out-argument, or 0 if create left it unset.
KEST_EXPORT int64_t nuv_mixer_create_c(char* dir, char* model, int64_t value) {
  return kest::reg::MixerEntries::create_c(dir, model, value);
}
