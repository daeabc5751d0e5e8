// The first call of each furnace proxy in a process: it looks its routine up
// even when the host has not cleared bit 0 of its word, because nothing was
// looked up yet; afterwards the word has all bits set and the next call does
// not look again. (A program of its own: the proxies' state lasts as long as
// the process.)
#include <gtest/gtest.h>

#include "models/reactor/spyro.h"
#include "host/ferexec.h"
#include "host/kesthost_test.h"
#include "host/quodms.h"
#include "host/tavsolv.h"
#include "support/host_fixture.h"

namespace {

class SpyroFirstCall : public kest::test::HostTest {};

TEST_F(SpyroFirstCall, LooksUpOnceThenKeepsTheHandle) {
  const int64_t err = SARQ_INT("ERR", 3);
  struct Case {
    const char* name;
    int word;
    const char* message;
  };
  const Case cases[] = {
      {"NUV_SPYRO_CREATE_CFG", 11, " SPYRO CREATE_CFG NOT FOUND "},
      {"NUV_SPYROMAK", 9, " SPYRO MAK NOT FOUND "},
      {"NUV_SPYRO", 8, " SPYRO NOT FOUND "},
      {"NUV_SPYRO_DESTROY", 10, " SPYRO DESTROY NOT FOUND "},
  };
  // The host asks for no lookup: bit 0 of every word is set.
  for (const Case& c : cases) FEREXEC_REINIT[c.word - 1] = 1;
  kesthost::routine_lookups_clear();
  char dir[48] = "", model[32] = "F";
  int64_t value = 4, block = 0, mode = 2, error = 0, zero = 0, flag = 0;
  auto call = [&](int k) {
    switch (k) {
      case 0: nuv_spyro_create_cfg_proxy(dir, model, value, block, 47, 1); break;
      case 1: nuv_spyro_init_proxy(block, mode, error); break;
      case 2:
        mode = 2;
        nuv_spyro_mdl_proxy(block, zero, zero, zero, nullptr, nullptr, nullptr, nullptr, nullptr,
                            zero, nullptr, nullptr, zero, &flag, mode, &error);
        break;
      default: nuv_spyro_destroy_proxy(block); break;
    }
  };
  for (int k = 0; k < 4; ++k) {
    const Case& c = cases[k];
    SCOPED_TRACE(c.name);
    kesthost::unit_clear(err);
    call(k);
    EXPECT_EQ(kesthost::routine_lookups(c.name), 1);
    EXPECT_EQ(FEREXEC_REINIT[c.word - 1], ~int32_t{0});
    call(k);
    EXPECT_EQ(kesthost::routine_lookups(c.name), 1) << "the second call looked again";
    EXPECT_EQ(kesthost::unit_text(err), std::string(c.message) + "\n" + c.message + "\n");
  }
  EXPECT_EQ(block, 0);
}

}  // namespace
