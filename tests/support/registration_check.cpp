/*
 * Checks a registration pair on fresh base blocks, once with the host's method table and once
 * without, then checks that both entries reject block 0 without writing to a live block.
 */
#include "support/registration_check.h"

#include <gtest/gtest.h>

#include <vector>

#include "host/kesthost_test.h"
#include "host/nuvblk.h"
#include "kestlink/kestblk.h"
#include "kestlink/record.h"

namespace kesttest {

void expect_registration(void (*exported)(const int64_t&), void (*plain)(int64_t),
                         const std::string& routine, int64_t words) {
  namespace rec = kest::rec;
  for (bool absent : {false, true}) {
    SCOPED_TRACE(absent);
    kesthost::set_method_table_absent(absent);
    const int64_t block = kestblk_base_create(words, "G", 1, 1, 1);
    ASSERT_NE(block, 0);
    auto* table = rec::pointer_word<nuv_method_t>(block, rec::kMethods);
    // The destroy slot is read before registering so a change can be seen; without a table there
    // is nothing to compare.
    const nuv_method_t slot8 = table ? table[NUV_SLOT_DESTROY] : nullptr;
    exported(block);
    const int64_t init = rec::word(block, rec::kInitCb), mdl = rec::word(block, rec::kModelCb);
    EXPECT_NE(init, 0);
    EXPECT_NE(mdl, 0);
    if (table != nullptr) {
      EXPECT_NE(table[NUV_SLOT_DESTROY], slot8);
    }
    // Clearing both callbacks makes the plain entry's writes visible and comparable with the
    // exported entry's.
    rec::word(block, rec::kInitCb) = rec::word(block, rec::kModelCb) = 0;
    plain(block);
    EXPECT_EQ(rec::word(block, rec::kInitCb), init);
    EXPECT_EQ(rec::word(block, rec::kModelCb), mdl);
    kestblk_base_destroy(block);
  }
  kesthost::set_method_table_absent(false);
  const int64_t block = kestblk_base_create(words, "G", 1, 1, 1);
  // Every word of a live block is kept so the two block-0 calls, each expected to log one line,
  // can be shown to leave it unchanged.
  const std::vector<int64_t> before(&rec::word(block, 0), &rec::word(block, 0) + words);
  kesthost::history_clear();
  const int64_t zero = 0;
  exported(zero);
  plain(0);
  const std::string line = "!! " + routine + ": Invalid block pointer\n";
  EXPECT_EQ(kesthost::history_text(), line + line);
  EXPECT_EQ(std::vector<int64_t>(&rec::word(block, 0), &rec::word(block, 0) + words), before);
  kestblk_base_destroy(block);
}

}  // namespace kesttest
