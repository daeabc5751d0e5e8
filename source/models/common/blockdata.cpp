// The block's common data (title and option record), the general option
// defaults and the output channels.
#include "host/nuvblk.h"
#include "host/quodms.h"
#include "host/tavsolv.h"
#include "kesttext/fixed_text.h"
#include "kestlink/record.h"
#include "models/common/builder.h"
#include "models/common/common.h"

namespace {
using namespace kest::rec;
}  // namespace

KEST_EXPORT void NUV_BLDCMN(const int64_t& block, const char* title, const char* /*directory*/,
                            const int64_t* options, int64_t& errors, int64_t /*title_len*/,
                            int64_t /*directory_len*/) {
  const int64_t blk = block;
  // Every create calls this right after the record exists: from here on the
  // builder helpers know the limits of the block being built.
  kest::build::set_current_block(blk);
  if (word(blk, kTitle) != 0 || word(blk, kOptions) != 0) {
    ++errors;
    return;
  }
  // The title is always 80 characters, whatever length came with it.
  char trimmed[kTitleWidth];
  const int64_t width = kTitleWidth;
  SARQ_LTRIM(trimmed, width, title, title ? kTitleWidth : 0);
  const int64_t title_chars = kTitleWidth;
  word(blk, kTitle) = KEST_COPY_CVECTOR(trimmed, title_chars, kTitleWidth);
  if (word(blk, kTitle) == 0) ++errors;
  const int64_t option_words = kOptionWords;
  word(blk, kOptions) = KEST_COPY_IVECTOR(options, option_words);
  if (word(blk, kOptions) == 0) ++errors;
  const int64_t type = options[4] == 1 ? 1 : 2;
  NUVBLK_SET_DERIV_TYPE_F(blk, type);
}

KEST_EXPORT void NUV_EXTRACT_NAMES(const int64_t& block, char* id, char* directory,
                                   int64_t& /*errors*/, int64_t id_len, int64_t directory_len) {
  constexpr int64_t kIdWidth = 32;
  NUVBLK_ID(block, id, id_len < kIdWidth ? id_len : kIdWidth);
  // A block without a stored directory (word 52 = 0) answers a blank one.
  const int64_t dir = word(block, kDir);
  const int64_t width = directory_len < kDirWidth ? directory_len : kDirWidth;
  kest::text::put(directory, width, dir == 0 ? std::string_view() : std::string_view(&cb0[dir], kDirWidth));
}

KEST_EXPORT void NUV_GENCFG(char* text1, char* text2, char* text3, int64_t* options,
                            int64_t& /*status*/, int64_t text1_len, int64_t text2_len,
                            int64_t text3_len) {
  auto set = [&](int first, int last, int64_t value) {
    for (int k = first; k <= last; ++k) options[k - 1] = value;
  };
  set(1, 1, 1);
  set(2, 4, 0);
  set(5, 6, 1);
  set(7, 7, 0);
  set(8, 8, 1);
  set(10, 25, 0);
  set(26, 29, 1);
  set(30, 33, 0);
  kest::text::put(text1, text1_len, " ");
  kest::text::put(text2, text2_len, " ");
  kest::text::put(text3, text3_len, "FULL");
}

extern "C" void nuv_get_luns(int64_t& report_unit, int64_t& message_unit1,
                             int64_t& message_unit2) {
  int64_t flag = 0;
  SARQ_GETSARQEXE(flag);
  int64_t lun[14] = {};
  SARQ_GETOPTLUN(lun[0], lun[1], lun[2], lun[3], lun[4], lun[5], lun[6], lun[7], lun[8], lun[9],
                 lun[10], lun[11], lun[12], lun[13]);
  int64_t uio[4] = {};
  SARQ_GETOPTUIO(uio[0], uio[1], uio[2], uio[3]);
  if (flag & 1) {
    report_unit = DMS_FLES[14];
    message_unit2 = DMS_FLES[13];
  } else {
    report_unit = lun[9];
    message_unit2 = uio[0];
  }
  message_unit1 = uio[1];
}
