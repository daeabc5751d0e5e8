/*
 * Implements the UAMTD fixture. SetUp empties the host's error text, units, evaluation log and nz
 * log, then records the live allocation total and block count that tests compare against
 * afterwards; TearDown turns off every host switch a test may have set.
 */
#include "uamtd_fixture.h"

#include <cstring>

#include "host/kesthost_test.h"
#include "kesttext/fixed_text.h"
#include "models/heat/uamtd_export.h"
#include "support/file_block.h"

namespace uamtdtest {

void UamtdTest::SetUp() {
  HostTest::SetUp();
  kesthost::config_err_clear();
  kesthost::units_clear();
  kesthost::eval_calls_clear();
  kesthost::nz_log_clear();
  live_ = kesthost::store_live_total();
  blocks_ = kesthost::blocks_live();
}

// Runs even after a failed assertion, so a switch left on cannot leak into the next test.
void UamtdTest::TearDown() {
  kesthost::eval_fail_next(false);
  kesthost::amax_nmz_offset(0);
  kesthost::group_fail_after_reorder(false);
  kesthost::set_method_table_absent(false);
  kesthost::set_kestinit_status(0);
  kesthost::store_fail_nth(0);
  HostTest::TearDown();
}

int64_t UamtdTest::create(const std::string& model, const std::string& text) {
  return kesttest::create_from_file(tree_, "eouamtd", model, text);
}

int64_t UamtdTest::create_export(const ExportArgs& a) {
  // Pads with blanks or cuts to the width, with no terminator; "UA1" at width 32 becomes "UA1" and
  // 29 blanks.
  const auto field = [](const std::string& s, std::size_t width) {
    std::string f(width, ' ');
    std::memcpy(f.data(), s.data(), std::min(width, s.size()));
    return f;
  };
  std::string names;
  // The names are laid end to end, 32 columns each: five names give 160 characters.
  for (const std::string& n : a.stream_names) names += field(n, 32);
  const std::string general = field(a.general_text, 8), model = field(a.model, 32),
                    dir = field(a.directory, 48), title = field(a.title, 80);
  int64_t block = -1;
  const int64_t unused = 0;
  NUV_UAMTD_BASE_CREATE(a.nslots, a.flow_dir, a.ht_method, a.bundle_flag, a.area_mode,
                        a.bundle_opt, a.dim_kind, a.nlevels, general.data(), a.ua_factor,
                        a.rad_factor, a.options.data(), names.data(), model.data(), dir.data(),
                        title.data(), unused, block);
  return block;
}

std::string UamtdTest::err() { return kesthost::config_err_text(); }

}  // namespace uamtdtest
