#include "support/stand_in_family.h"

#include "kestlink/record.h"

namespace kest::test {

namespace {
StandInFamily* g_active = nullptr;
}

StandInFamily::StandInFamily(int type, bool build_record)
    : type_(type), build_(build_record), saved_(blk::create_wrappers()[type - 1]) {
  blk::create_wrappers()[type - 1] = &StandInFamily::wrapper;
  g_active = this;
}

StandInFamily::~StandInFamily() {
  blk::create_wrappers()[type_ - 1] = saved_;
  g_active = nullptr;
}

int64_t StandInFamily::wrapper(char* dir, char* model, int64_t value) {
  StandInFamily& f = *g_active;
  ++f.calls;
  // Both buffers are copied at full size, padding included.
  f.dir.assign(dir, blk::kDirSize);
  f.model.assign(model, blk::kModelNameSize);
  f.value = value;
  f.block = f.build_ ? kestblk_base_create(rec::kMinWords, model, 2, 1, 1) : 0;
  return f.block;
}

}  // namespace kest::test
