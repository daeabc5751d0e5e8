// Packed-column pressure-drop blocks for tests: a host test with four light
// components, creation from a file, the reader's 53 items in one place.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "host/kesthost_test.h"
#include "host/tavsolv.h"
#include "host/wikest.h"
#include "kesttext/fixed_text.h"
#include "models/column/pacdp.h"
#include "support/file_block.h"
#include "support/host_fixture.h"
#include "support/temp_tree.h"

namespace kesttest {

class PacdpTest : public kest::test::HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    ASSERT_TRUE(kesthost::components_use({"METHANE", "ETHANE", "PROPANE", "NBUTANE"}));
    kesthost::config_err_clear();
    kesthost::units_clear();
    kesthost::history_clear();
    kesthost::eval_calls_clear();
    kesthost::dp_gradient_calls_clear();
  }
  void TearDown() override {
    kesthost::pacdp_nmz_offset(0, 0, 0);
    kesthost::dp_gradient_force(false);
    kesthost::dp_gradient_calls_clear();
    kesthost::thermcfg_takes_title(false);
    kesthost::eval_fail_next(false);
    kesthost::thermo_fail_next(false);
    kesthost::store_fail_nth(0);
    kesthost::components_remove_pseudo();
    kesthost::components_use_all();
    HostTest::TearDown();
  }
  int64_t create(const std::string& model, const std::string& text) {
    return create_from_file(tree_, "eopackdp", model, text);
  }
  static std::string err() { return kesthost::unit_text(SARQ_INT("err", 3)); }

  TempTree tree_;
};

// The reader's items, in its order.
struct PacdpItems {
  char title[80];
  std::vector<char> names;
  int64_t count = 0;
  std::vector<int64_t> ids;
  int64_t max_comp = 0;
  int64_t thermo[75] = {};
  std::array<double, 12> items{};  // items 10-21
  std::array<double, 18> f{};      // items 22-39
  std::array<int64_t, 8> code{};   // items 40-47
  char option_text[8];
  int64_t options[100] = {};
  int64_t errors = 0;

  double& item(int k) { return items[static_cast<std::size_t>(k - 10)]; }
  double& factor(int k) { return f[static_cast<std::size_t>(k - 22)]; }
  int64_t& unit_code(int k) { return code[static_cast<std::size_t>(k - 40)]; }

  void read(const std::string& dir, const std::string& model, int64_t pass = 2) {
    max_comp = SARQ_CMPNAME[1];
    names.assign(static_cast<std::size_t>(32 * max_comp), ' ');
    ids.assign(static_cast<std::size_t>(max_comp), -7);
    char d[48], m[32];
    kest::text::put(d, 48, dir);
    kest::text::put(m, 32, model);
    const int64_t size = 100, std_unit = SARQ_INT("std", 3), err_unit = SARQ_INT("err", 3);
    double* i = items.data();
    double* x = f.data();
    int64_t* u = code.data();
    nuv_pacdp_read_cfg(d, m, title, pass, names.data(), count, ids.data(), max_comp, thermo,
                       i[0], i[1], i[2], i[3], i[4], i[5], i[6], i[7], i[8], i[9], i[10], i[11],
                       x[0], x[1], x[2], x[3], x[4], x[5], x[6], x[7], x[8], x[9], x[10], x[11],
                       x[12], x[13], x[14], x[15], x[16], x[17], u[0], u[1], u[2], u[3], u[4],
                       u[5], u[6], u[7], option_text, options, size, std_unit, err_unit, errors,
                       48, 32, 80, 32, 8);
  }
};

inline int64_t pacdp_unit_code(const char* name) {
  char field[16];
  kest::text::put(field, 16, name);
  int64_t code = 0, status = 0;
  SARQ_EUCINDEX(field, code, status, 16);
  return code;
}

}  // namespace kesttest
