// Tray pressure-drop blocks for tests: a host test with four light
// components, creation from a file, the reader's 90 items in one place.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "host/kesthost_test.h"
#include "host/wikest.h"
#include "models/column/tradp.h"
#include "models/column/dp_fixture.h"

namespace kesttest {

class TradpTest : public DpHostTest {
 protected:
  TradpTest() : DpHostTest("eotraydp") {}
  void TearDown() override {
    kesthost::tradp_nmz_offset(0, 0, 0);
    DpHostTest::TearDown();
  }
};

// The reader's items, in its order.
struct TradpItems : DpItemsHead {
  double trays = 0;
  int64_t passes = 0, tray_type = 0, pattern = 0;
  std::array<double, 18> q{};  // items 14-28, then 33-35
  double open_k2 = 0, partial_k2 = 0, valve_k3 = 0;
  int64_t dcalc = 0, gcalc = 0;
  std::array<double, 30> f{};      // items 37-66
  std::array<int64_t, 18> code{};  // items 67-84

  // Item k (14-28, 33-35) of the geometry; factor k (37-66); unit code of item k.
  double& item(int k) { return q[static_cast<std::size_t>(k <= 28 ? k - 14 : k - 33 + 15)]; }
  double& factor(int k) { return f[static_cast<std::size_t>(k - 37)]; }
  int64_t& unit_code(int k) { return code[static_cast<std::size_t>(k <= 28 ? k - 14 : k - 33 + 15)]; }

  void read(const std::string& dir, const std::string& model, int64_t pass = 2) {
    Call c = prepare(dir, model);
    double* g = q.data();
    double* x = f.data();
    int64_t* u = code.data();
    nuv_tradp_read_cfg(c.dir, c.model, title, pass, names.data(), count, ids.data(), max_comp,
                       thermo, trays, passes, tray_type, pattern, g[0], g[1], g[2], g[3], g[4],
                       g[5], g[6], g[7], g[8], g[9], g[10], g[11], g[12], g[13], g[14], open_k2,
                       partial_k2, valve_k3, dcalc, g[15], g[16], g[17], gcalc, x[0], x[1], x[2],
                       x[3], x[4], x[5], x[6], x[7], x[8], x[9], x[10], x[11], x[12], x[13], x[14],
                       x[15], x[16], x[17], x[18], x[19], x[20], x[21], x[22], x[23], x[24], x[25],
                       x[26], x[27], x[28], x[29], u[0], u[1], u[2], u[3], u[4], u[5], u[6], u[7],
                       u[8], u[9], u[10], u[11], u[12], u[13], u[14], u[15], u[16], u[17],
                       option_text, options, c.size, c.std_unit, c.err_unit, errors, 48, 32, 80,
                       32, 8);
  }
};

}  // namespace kesttest
