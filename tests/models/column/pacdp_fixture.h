// Packed-column pressure-drop blocks for tests: a host test with four light
// components, creation from a file, the reader's 53 items in one place.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "host/kesthost_test.h"
#include "host/wikest.h"
#include "models/column/pacdp.h"
#include "models/column/dp_fixture.h"

namespace kesttest {

class PacdpTest : public DpHostTest {
 protected:
  // Runs the host test for the block type eopackdp.
  PacdpTest() : DpHostTest("eopackdp") {}
  void SetUp() override {
    DpHostTest::SetUp();
    kesthost::dp_gradient_calls_clear();
  }
  // Undoes the sizing skew and the forced gradient, so neither carries over into the next test.
  void TearDown() override {
    kesthost::pacdp_nmz_offset(0, 0, 0);
    kesthost::dp_gradient_force(false);
    kesthost::dp_gradient_calls_clear();
    DpHostTest::TearDown();
  }
};

// The reader's items, in its order.
struct PacdpItems : DpItemsHead {
  // Reader items 10 to 39 are reals and items 40 to 47 are unit codes. The accessors below take
  // item numbers and subtract the first of each range, so factor(22) is f[0]; there is no bounds
  // check.
  std::array<double, 12> items{};  // items 10-21
  std::array<double, 18> f{};      // items 22-39
  std::array<int64_t, 8> code{};   // items 40-47

  double& item(int k) { return items[static_cast<std::size_t>(k - 10)]; }
  double& factor(int k) { return f[static_cast<std::size_t>(k - 22)]; }
  int64_t& unit_code(int k) { return code[static_cast<std::size_t>(k - 40)]; }

  // Reads the configuration for prepare's directory and model into this object's fields; pass
  // defaults to 2.
  void read(const std::string& dir, const std::string& model, int64_t pass = 2) {
    Call c = prepare(dir, model);
    double* i = items.data();
    double* x = f.data();
    int64_t* u = code.data();
    nuv_pacdp_read_cfg(c.dir, c.model, title, pass, names.data(), count, ids.data(), max_comp,
                       thermo, i[0], i[1], i[2], i[3], i[4], i[5], i[6], i[7], i[8], i[9], i[10],
                       i[11], x[0], x[1], x[2], x[3], x[4], x[5], x[6], x[7], x[8], x[9], x[10],
                       x[11], x[12], x[13], x[14], x[15], x[16], x[17], u[0], u[1], u[2], u[3],
                       u[4], u[5], u[6], u[7], option_text, options, c.size, c.std_unit,
                       c.err_unit, errors, 48, 32, 80, 32, 8);
  }
};

}  // namespace kesttest
