// The stream block's registration group.
#include "kestlink/reg_group.h"
#include "models/streams/stream.h"

namespace kest::reg {
inline constexpr Group kStream{"stream", &nuv_stream_create_cfg, &nuv_stream_destroy,
                               InitWord::Install, &nuv_stream_init, &nuv_stream_mdl};
using StreamEntries = Entries<kStream>;
}  // namespace kest::reg

KEST_EXPORT void NUV_STREAM_REG_MTHDS_F(const int64_t& block) {
  kest::reg::StreamEntries::install(block);
}
KEST_EXPORT void nuv_stream_reg_mthds(int64_t block) { kest::reg::StreamEntries::install(block); }
KEST_EXPORT int64_t nuv_stream_create_c(char* dir, char* model, int64_t value) {
  return kest::reg::StreamEntries::create_c(dir, model, value);
}
// The destroy callback the registration installs, exported by name too.
KEST_EXPORT void nuv_stream_destroy_c(int64_t block) {
  kest::reg::StreamEntries::destroy_c(block);
}
