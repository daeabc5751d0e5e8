// The generic creation path, for types without a create wrapper. This
// library installs no model methods for any such type, so the path reports
// the missing methods and always ends without a block.
#include <cstdlib>
#include <cstring>

#include "host/zelkutils.h"
#include "kestlink/kestblk.h"
#include "kestlink/record.h"
#include "models/common/units.h"

namespace rec = kest::rec;

namespace {
constexpr int64_t kInitMode = 2;
}

void kestmdl_install_mthds(int64_t block) {
  if (block == 0)
    nuvprintf(nuvHisDev, "!! kestmdl_install_mthds: Called with invalid block pointer\n");
  else
    nuvprintf(nuvHisDev, "!! KESTMDL_Install_MdlMthds: Unknown model type\n");
}

int64_t kestmdl_create(int type, const char* model_buf, const char* dir_buf) {
  int64_t error = 0;
  KESTBLK_SETDEFAULTUNITS_F(1, error);
  const bool switched = error == 0;
  int64_t block = 0;
  bool ok = false;
  if (switched) {
    block = nuvblk_base_create(rec::kMinWords);
    if (block != 0) {
      for (int k = rec::kModel; k < rec::kMinWords; ++k) rec::word(block, k) = 0;
      rec::word(block, rec::kModel) = type;
      char* name = model_buf ? strdup(model_buf) : nullptr;
      rec::set_pointer_word(block, rec::kName, name);
      if ((model_buf == nullptr || name != nullptr) && kestblk_setdir(block, dir_buf)) {
        kestmdl_install_mthds(block);
        kestblk_install_methods(block, &KESTBLK_Destroy);
        int64_t init_error = 0;
        kestmdl_mdlmak(block, kInitMode, &init_error);
        ok = KESTBLK_CreatePorts(block);
      }
    }
    KESTBLK_SETDEFAULTUNITS_F(2, error);
    if (error != 0) ok = false;
  }
  if (ok) return block;
  nuvprintf(nuvHisDev, "Internal Error: KESTBLK_Create\n");
  kestblk_base_destroy(block);
  return 0;
}
