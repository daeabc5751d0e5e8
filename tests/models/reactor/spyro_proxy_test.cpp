// The furnace proxies: lookups by name and their re-initialisation words, the
// messages and results when a routine is missing, and the 80 arguments each
// proxy hands on.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "kestlink/kestblk.h"
#include "kestlink/record.h"
#include "models/reactor/spyro_support.h"
#include "support/host_fixture.h"

namespace {

namespace rec = kest::rec;
using namespace spyrotest;

constexpr int32_t kAllBits = ~int32_t{0};

// Every test starts with the stand-in model's routines registered and bit 0
// of every proxy's word cleared, so each proxy looks its routine up afresh.
class SpyroProxy : public kest::test::HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    for (const Routine& r : kRoutines) {
      kesthost::routine_register(r.name, r.routine);
      reinit_word(r.word) = 0;
    }
    kesthost::routine_lookups_clear();
    kesthost::units_clear();
    DMS_EOSPYRO = 0;
  }
  void TearDown() override {
    for (const Routine& r : kRoutines) kesthost::routine_register(r.name, r.routine);
    HostTest::TearDown();
  }

  // A furnace block made through the create proxy.
  static int64_t create() {
    char dir[48], model[32] = "FURNACE1";
    std::memset(dir, ' ', 47);
    dir[47] = '\0';
    int64_t value = 4, block = 0;
    nuv_spyro_create_cfg_proxy(dir, model, value, block, 47, 8);
    return block;
  }
};

// One call of each proxy with nothing to find.
struct MissingCase {
  int routine;  // index into kRoutines
  const char* message;
};
const MissingCase kMissing[] = {
    {0, " SPYRO CREATE_CFG NOT FOUND "},
    {1, " SPYRO MAK NOT FOUND "},
    {2, " SPYRO NOT FOUND "},
    {3, " SPYRO DESTROY NOT FOUND "},
};

TEST_F(SpyroProxy, MissingRoutineGivesTheMessageAndNoResult) {
  for (const MissingCase& c : kMissing) {
    const Routine& r = kRoutines[c.routine];
    SCOPED_TRACE(r.name);
    kesthost::routine_unregister(r.name);
    reinit_word(r.word) = 0;
    kesthost::units_clear();
    kesthost::routine_lookups_clear();
    const int64_t before = kesthost::store_live_total();
    switch (c.routine) {
      case 0: {
        DMS_EOSPYRO = 0;
        EXPECT_EQ(create(), 0);
        EXPECT_EQ(DMS_EOSPYRO, 1) << "set even though nothing was found";
        break;
      }
      case 1: {
        int64_t block = 77, mode = 2, error = 0;
        nuv_spyro_init_proxy(block, mode, error);
        EXPECT_EQ(error, 1) << "an initialisation that did nothing reported success";
        EXPECT_EQ(mode, 2);
        break;
      }
      case 2: {
        // Residuals and Jacobian set the error flag; report and pre-solve
        // only give mode -1.
        for (int64_t mode_in : {2, 7, 5, 10}) {
          SCOPED_TRACE(mode_in);
          int64_t block = 77, zero = 0, flag = 0, mode = mode_in, error = 0;
          nuv_spyro_mdl_proxy(block, zero, zero, zero, nullptr, nullptr, nullptr, nullptr,
                              nullptr, zero, nullptr, nullptr, zero, &flag, mode, &error);
          EXPECT_EQ(mode, -1);
          EXPECT_EQ(error, mode_in == 2 || mode_in == 7 ? 1 : 0);
        }
        // Without an error flag the mode still comes back as -1.
        int64_t block = 77, zero = 0, flag = 0, mode = 2;
        nuv_spyro_mdl_proxy(block, zero, zero, zero, nullptr, nullptr, nullptr, nullptr, nullptr,
                            zero, nullptr, nullptr, zero, &flag, mode, nullptr);
        EXPECT_EQ(mode, -1);
        break;
      }
      default: {
        reinit_word(kRoutines[0].word) = 0;  // the creation was missing above
        const int64_t block = create();
        ASSERT_NE(block, 0);
        kesthost::units_clear();
        const int64_t live = kesthost::store_live_total();
        int64_t copy = block;
        nuv_spyro_destroy_proxy(copy);
        EXPECT_TRUE(kesthost::block_is_live(block)) << "released without the external model";
        EXPECT_EQ(kesthost::store_live_total(), live);
        KESTBLK_BASE_DESTROY_F(block);
        break;
      }
    }
    EXPECT_EQ(kesthost::store_live_total(), before) << "a proxy allocated";
    const int calls = c.routine == 2 ? 5 : 1;
    std::string expected;
    for (int i = 0; i < calls; ++i) expected += std::string(c.message) + "\n";
    EXPECT_EQ(kesthost::unit_text(err_unit()), expected);
    EXPECT_EQ(kesthost::routine_lookups(r.name), 1);
    EXPECT_EQ(reinit_word(r.word), kAllBits);
    kesthost::routine_register(r.name, r.routine);
  }
}

// A routine registered after a failed lookup is found only once the host
// clears bit 0; other bits of the word do not matter, and with bit 0 set no
// lookup happens.
TEST_F(SpyroProxy, LooksUpAgainOnlyWhenBitZeroIsCleared) {
  kesthost::routine_unregister("NUV_SPYRO");
  int64_t block = 5, n = 0, flag = 0, error = 0;
  auto mdl = [&](int64_t mode) {
    nuv_spyro_mdl_proxy(block, n, n, n, nullptr, nullptr, nullptr, nullptr, nullptr, n,
                        nullptr, nullptr, n, &flag, mode, &error);
    return mode;
  };
  EXPECT_EQ(mdl(10), -1);
  kesthost::routine_register("NUV_SPYRO", &NUV_SPYRO);
  reinit_word(8) = 1;  // bit 0 set, the other bits clear: no lookup
  EXPECT_EQ(mdl(10), -1);
  EXPECT_EQ(kesthost::routine_lookups("NUV_SPYRO"), 1);
  EXPECT_EQ(kesthost::unit_text(err_unit()), " SPYRO NOT FOUND \n SPYRO NOT FOUND \n");
  reinit_word(8) = kAllBits & ~1;  // only bit 0 cleared
  EXPECT_EQ(mdl(10), 10) << "the routine registered meanwhile was not looked up";
  EXPECT_EQ(kesthost::routine_lookups("NUV_SPYRO"), 2);
  EXPECT_EQ(reinit_word(8), kAllBits);
  EXPECT_EQ(furnace_model_seen(2)[15], reinterpret_cast<intptr_t>(&error));
  // Kept: unregistering does not reach the proxy until the next lookup.
  kesthost::routine_unregister("NUV_SPYRO");
  EXPECT_EQ(mdl(10), 10);
  EXPECT_EQ(kesthost::routine_lookups("NUV_SPYRO"), 2);
  reinit_word(8) = 0;
  EXPECT_EQ(mdl(10), -1);
  EXPECT_EQ(kesthost::routine_lookups("NUV_SPYRO"), 3);
}

std::vector<intptr_t> seen(int routine) {
  const intptr_t* a = furnace_model_seen(routine);
  return std::vector<intptr_t>(a, a + 80);
}

intptr_t at(const void* p) { return reinterpret_cast<intptr_t>(p); }

// Positions [from, to) all hold one address that is none of the arguments.
void expect_fill(const std::vector<intptr_t>& args, size_t from, size_t to) {
  ASSERT_LT(from, to);
  const intptr_t fill = args[from];
  EXPECT_NE(fill, 0);
  for (size_t k = from; k < to; ++k) EXPECT_EQ(args[k], fill) << "position " << k + 1;
  for (size_t k = 0; k < from; ++k) EXPECT_NE(args[k], fill) << "position " << k + 1;
}

TEST_F(SpyroProxy, EachProxyHandsOnItsArgumentsInPlace) {
  // Create: directory, model name, value, block index, 48, 32, fill-ins, 48, 32.
  char dir[48], model[32] = "FURNACE1";
  std::memset(dir, ' ', 47);
  dir[47] = '\0';
  int64_t value = 9, block = 0;
  nuv_spyro_create_cfg_proxy(dir, model, value, block, 3, 2);
  ASSERT_NE(block, 0);
  std::vector<intptr_t> c = seen(0);
  EXPECT_EQ(c[0], at(dir));
  EXPECT_EQ(c[1], at(model));
  EXPECT_EQ(c[2], at(&value));
  EXPECT_EQ(c[3], at(&block));
  EXPECT_EQ(c[4], 48);
  EXPECT_EQ(c[5], 32);
  expect_fill(c, 6, 78);
  EXPECT_EQ(c[78], 48);
  EXPECT_EQ(c[79], 32);
  EXPECT_EQ(DMS_EOSPYRO, 1);

  // Init: block, mode, error flag, 77 fill-ins.
  int64_t mode = 2, error = 0;
  nuv_spyro_init_proxy(block, mode, error);
  std::vector<intptr_t> i = seen(1);
  EXPECT_EQ(i[0], at(&block));
  EXPECT_EQ(i[1], at(&mode));
  EXPECT_EQ(i[2], at(&error));
  expect_fill(i, 3, 80);
  EXPECT_NE(i[3], c[6]) << "each proxy has its own fill-in word";

  // Model: the 16 arguments as they came (pointers as they are, scalars by
  // their addresses, a missing list as 0), then 64 fill-ins.
  int64_t nv = 3, ne = 1, nz = 3, ng = 1, ws = 4, flag = 0, m = 10;
  double x[3] = {}, f[1] = {}, w[4] = {};
  int64_t rows[2] = {1, 4}, vars[3] = {1, 2, 3}, groups[3] = {1, 1, 1};
  nuv_spyro_mdl_proxy(block, nv, ne, nz, x, f, nullptr, rows, vars, ng, groups, w, ws, &flag, m,
                      &error);
  const std::vector<intptr_t> expected = {
      at(&block), at(&nv), at(&ne), at(&nz), at(x), at(f), 0, at(rows),
      at(vars), at(&ng), at(groups), at(w), at(&ws), at(&flag), at(&m), at(&error)};
  std::vector<intptr_t> md = seen(2);
  EXPECT_EQ(std::vector<intptr_t>(md.begin(), md.begin() + 16), expected);
  expect_fill(md, 16, 80);

  // Destroy: block, 79 fill-ins.
  nuv_spyro_destroy_proxy(block);
  std::vector<intptr_t> d = seen(3);
  EXPECT_EQ(d[0], at(&block));
  expect_fill(d, 1, 80);
  EXPECT_EQ(kesthost::unit_text(err_unit()), "");
}

TEST_F(SpyroProxy, HostRefusesAZeroHandle) {
  intptr_t args[80];
  for (intptr_t& a : args) a = 0;
  const int64_t none = 0;
  int64_t marker = 0;
  args[3] = at(&marker);
  testing::internal::CaptureStderr();
  DMS_DOCALL(none, DMS_CALL_ELEMENTS(args));
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Assertion 'handle != 0' failed in quodms:"), std::string::npos) << err;
  EXPECT_EQ(marker, 0);
}

// DMS_FPFNDC: the exact name (a fixed-width text: blanks after it count for
// nothing, a NUL ends it), registered routines before loaded libraries.
TEST_F(SpyroProxy, LookupByExactName) {
  struct Case {
    std::string text;
    int64_t len;
    dms_routine_t found;
  };
  const Case cases[] = {
      {"NUV_SPYRO", 9, &NUV_SPYRO},
      {"NUV_SPYRO   ", 12, &NUV_SPYRO},
      {std::string("NUV_SPYRO\0MAK", 13), 13, &NUV_SPYRO},
      {"NUV_SPYROMAK", 12, &NUV_SPYROMAK},
      {"NUV_SPYROMAK", 9, &NUV_SPYRO},  // the length decides
      {"nuv_spyro", 9, nullptr},
      {"NUV_SPYR", 8, nullptr},
      {"", 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    int64_t handle = 12345;
    DMS_FPFNDC(handle, c.text.data(), c.len);
    EXPECT_EQ(handle, static_cast<int64_t>(reinterpret_cast<intptr_t>(c.found)));
  }
  std::string why;
  EXPECT_FALSE(kesthost::model_library_load("/nonexistent/libfurnace.so", &why));
  EXPECT_NE(why.find("cannot open model library /nonexistent/libfurnace.so"), std::string::npos);
  // A loaded library answers for names nobody registered; a registered
  // routine of the same name comes first.
  ASSERT_TRUE(kesthost::model_library_load("libm.so.6", &why)) << why;
  int64_t handle = 0;
  DMS_FPFNDC(handle, "cos", 3);
  EXPECT_NE(handle, 0);
  kesthost::routine_register("cos", &NUV_SPYRO);
  DMS_FPFNDC(handle, "cos", 3);
  EXPECT_EQ(handle, static_cast<int64_t>(reinterpret_cast<intptr_t>(&NUV_SPYRO)));
  kesthost::routine_unregister("cos");
}

}  // namespace
