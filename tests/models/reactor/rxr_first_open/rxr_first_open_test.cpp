// The reactor library is opened on first use, once for the process, and its
// absence or a missing routine is reported, never called through. A program
// of its own, so that nothing has opened the library before it.
#include <gtest/gtest.h>

#include <filesystem>

#include "models/reactor/rxr_library.h"
#include "support/rxr_harness.h"

namespace {

namespace lib = kest::rxr::lib;

TEST(RxrLibrary, OpenedOnFirstUseAndOnce) {
  EXPECT_FALSE(lib::tried());
  EXPECT_EQ(lib::opens(), 0);
  lib::set_path(KEST_RXR_LIBRARY_PATH);
  const lib::Table* t = lib::table();
  ASSERT_NE(t, nullptr) << lib::problem();
  EXPECT_TRUE(lib::tried());
  EXPECT_EQ(lib::opens(), 1);
  EXPECT_EQ(lib::problem(), "");
  EXPECT_NE(t->kincfg, nullptr);
  EXPECT_NE(t->cstrnmas, nullptr);
  EXPECT_EQ(lib::table(), t);
  char c = ' ';
  EXPECT_TRUE(lib::itoa(3, c));
  EXPECT_EQ(c, '3');
  EXPECT_EQ(lib::opens(), 1);
}

TEST(RxrLibrary, AbsentLibraryIsReported) {
  lib::reset();
  lib::set_path("/nonexistent/libkestrxr.so");
  EXPECT_EQ(lib::table(), nullptr);
  EXPECT_NE(lib::problem().find("cannot open the reactor library"), std::string::npos)
      << lib::problem();
  const auto r = kesttest::rxr::run("/tmp/", "NONE");
  EXPECT_FALSE(r.read);
  EXPECT_FALSE(r.named);
  EXPECT_EQ(r.problem, lib::problem());
  char c = ' ';
  EXPECT_FALSE(lib::itoa(1, c));
}

TEST(RxrLibrary, MissingRoutinesAreReportedNotCalled) {
  // The reference host, already loaded by this program, is a library without
  // any of the reactor routines.
  lib::reset();
  lib::set_path((std::filesystem::path(KEST_PLUGIN_PATH).parent_path() / "libkesthost.so").string());
  const lib::Table* t = lib::table();
  ASSERT_NE(t, nullptr) << lib::problem();
  EXPECT_EQ(t->kincfg, nullptr);
  EXPECT_NE(lib::problem().find("DMX_KINCFG"), std::string::npos);
  EXPECT_NE(lib::problem().find("CSTRNMAS"), std::string::npos);
  const auto r = kesttest::rxr::run("/tmp/", "NONE");
  EXPECT_FALSE(r.read);
  EXPECT_FALSE(r.named);
  lib::reset();
}

}  // namespace
