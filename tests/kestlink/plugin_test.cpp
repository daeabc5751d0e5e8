/*
 * Exercises the plug-in entry points: version lookup by interface name, enumeration of the
 * interface table by index, the identity string, and init/unload, which add and remove block
 * factories in a factory library. The version query and the enumeration must agree, and the table
 * must stay sorted because the query bisects it. Init and unload move one load counter that
 * persists across tests, so any test that leaves it changed restores it. Every message must reach
 * the caller's device, which the fixture checks against an empty history.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/kesthost_test.h"
#include "host/zelkcore.h"
#include "kestlink/plugin.h"
#include "support/host_fixture.h"

namespace {

struct Version {
  const char* name;
  int major;
  int minor;
};

TEST(InterfaceVersion, FindsEveryInterface) {
  // ORVBLKFACTORY is at 11.1, ORVPIPE at 3.0, and the other three at 11.0.
  const Version table[] = {{"ORVBLKFACTORY", 11, 1}, {"ORVBLKSUPPORT", 11, 0},
                           {"ORVBLOCK", 11, 0},      {"ORVDLL", 11, 0},
                           {"ORVPIPE", 3, 0}};
  for (const Version& v : table) {
    int major = -1, minor = -1;
    EXPECT_EQ(orvdll_kestlink_version(v.name, &major, &minor), 0) << v.name;
    EXPECT_EQ(major, v.major) << v.name;
    EXPECT_EQ(minor, v.minor) << v.name;
  }
}

TEST(InterfaceVersion, UnknownNamesLeaveTheOutputsAlone) {
  // Lookup is exact and case-sensitive, with no prefix or extension matches, and covers names
  // sorting before or after every entry. A miss returns 1 and writes neither output.
  for (const char* name : {"orvblock", "ORVBLOCKX", "ORVBLOC", "", "ORVA", "ORVZZZ", "\xff"}) {
    int major = -1, minor = -2;
    EXPECT_EQ(orvdll_kestlink_version(name, &major, &minor), 1) << name;
    EXPECT_EQ(major, -1);
    EXPECT_EQ(minor, -2);
  }
}

// A null name or output pointer gives 1, and neither output is written.
TEST(InterfaceVersion, NullPointersAreRefused) {
  int major = -1, minor = -2;
  EXPECT_EQ(orvdll_kestlink_version(nullptr, &major, &minor), 1);
  EXPECT_EQ(orvdll_kestlink_version("ORVDLL", nullptr, &minor), 1);
  EXPECT_EQ(orvdll_kestlink_version("ORVDLL", &major, nullptr), 1);
  EXPECT_EQ(major, -1);
  EXPECT_EQ(minor, -2);
}

TEST(InterfaceEnumeration, ListsTheSortedTableAndRefusesOtherIndexes) {
  std::string previous;
  // Indexes 0 to 4 must yield strictly ascending names, each one returning the same version the
  // name query finds.
  for (int i = 0; i < 5; ++i) {
    const char* name = nullptr;
    int major = -1, minor = -1;
    ASSERT_EQ(orvdll_kestlink_interface(i, &name, &major, &minor), 0);
    ASSERT_NE(name, nullptr);
    EXPECT_LT(previous, std::string(name)) << "the version query bisects this table";
    previous = name;
    // Each enumerated entry is what the version query finds.
    int m2 = 0, n2 = 0;
    EXPECT_EQ(orvdll_kestlink_version(name, &m2, &n2), 0);
    EXPECT_EQ(m2, major);
    EXPECT_EQ(n2, minor);
  }
  // Out-of-range indexes on both sides return 1 and leave the name and outputs as they were.
  for (int i : {-1, 5}) {
    const char* name = "untouched";
    int major = -1, minor = -1;
    EXPECT_EQ(orvdll_kestlink_interface(i, &name, &major, &minor), 1);
    EXPECT_STREQ(name, "untouched");
    EXPECT_EQ(major, -1);
  }
  // Null outputs at a valid index are accepted and return 0.
  EXPECT_EQ(orvdll_kestlink_interface(0, nullptr, nullptr, nullptr), 0);
}

TEST(Identity, NamesTheLibraryAndVersion) {
  EXPECT_STREQ(orvdll_kestlink_identity(), "KEST model library version 11.1");
}

// Plug-in entries with a print device of their own; every message must go
// there, none to the history.
class PluginEntry : public kest::test::HostTest {
 protected:
  // A fresh device per test means printed() shows only this test's messages.
  void SetUp() override {
    HostTest::SetUp();
    device_ = kesthost::device_create();
  }
  void TearDown() override {
    // Checked before the device is destroyed, so any message that slipped to the history fails the
    // test that printed it.
    EXPECT_EQ(history(), "") << "plug-in messages belong on the caller's device";
    kesthost::device_destroy(device_);
    HostTest::TearDown();
  }
  std::string printed() const { return kesthost::device_text(device_); }
  static std::vector<std::string> names(const ORVFactoryLib& lib) {
    std::vector<std::string> out;
    for (int i = 0; i < lib.Count(); ++i) out.emplace_back(lib.At(i)->Name());
    return out;
  }
  NuvDevice* device_ = nullptr;
};

// A null library makes init return 1 and unload -2, each printing its message when a device is
// given.
TEST_F(PluginEntry, NoFactoryLibrary) {
  EXPECT_EQ(orvdll_kestlink_init(device_, nullptr), 1);
  EXPECT_EQ(printed(), "No factory library\n");
  kesthost::device_clear(device_);
  EXPECT_EQ(orvdll_kestlink_unload(device_, nullptr), -2);
  EXPECT_EQ(printed(), "Unable to remove block factory from library.\n");
  // Without a device nothing is printed; results are the same.
  EXPECT_EQ(orvdll_kestlink_init(nullptr, nullptr), 1);
  EXPECT_EQ(orvdll_kestlink_unload(nullptr, nullptr), -2);
  // The load counter did not move: one init and one unload bring it back to 0.
  ORVFactoryLib lib;
  // These return 0 only because the failed calls above left the counter where it was.
  EXPECT_EQ(orvdll_kestlink_init(nullptr, &lib), 0);
  EXPECT_EQ(orvdll_kestlink_unload(nullptr, &lib), 0);
}

// Init registers the factories in this fixed order and prints nothing. Unload then empties the
// library.
TEST_F(PluginEntry, InitRegistersTheTwentyFiveFactoriesUnderTheirKeywords) {
  ORVFactoryLib lib;
  ASSERT_EQ(orvdll_kestlink_init(device_, &lib), 0);
  EXPECT_EQ(printed(), "");
  const std::vector<std::string> expected = {
      "EOSTRM",  "EOSPLIT", "EOMIXER",  "EOCOMPR",  "EOCSPLIT", "EOMEAS",   "EOANLZR",
      "EOCALC",  "EOUAMTD", "EOMOTOR",  "EOHUMID",  "EOTIER",   "EOVALVE",  "EOXNTRXN",
      "EOMSRC",  "EOTURBIN", "EOCMAP",  "EOFLANGE", "EOTRAYDP", "EOPACKDP", "EOSPYRO",
      "EORXR",   "EOLYX",   "EOUTILITY", "EOSTRPRI"};
  EXPECT_EQ(names(lib), expected);
  EXPECT_EQ(orvdll_kestlink_unload(device_, &lib), 0);
  EXPECT_EQ(lib.Count(), 0);
}

TEST_F(PluginEntry, InitTwiceUnloadTwice) {
  ORVFactoryLib lib;
  ASSERT_EQ(orvdll_kestlink_init(device_, &lib), 0);
  const std::vector<ORVBlkFactory*> first = [&] {
    std::vector<ORVBlkFactory*> v;
    for (int i = 0; i < lib.Count(); ++i) v.push_back(lib.At(i));
    return v;
  }();
  // The second init rejects every name with one message each and keeps the first instances. The
  // counter is now 2.
  ASSERT_EQ(orvdll_kestlink_init(device_, &lib), 0);
  std::string expected;
  for (const std::string& n : names(lib))
    expected += "!!Cannot add factory " + n +
                " because a factory by that name already exists.\n";
  EXPECT_EQ(printed(), expected);
  ASSERT_EQ(lib.Count(), 25);
  for (int i = 0; i < 25; ++i) EXPECT_EQ(lib.At(i), first[i]) << "the registered one stays";

  kesthost::device_clear(device_);
  // Unload returns 1 because the counter drops from 2 to 1, yet it still removes every factory.
  // The next unload finds nothing and returns 0 silently.
  EXPECT_EQ(orvdll_kestlink_unload(device_, &lib), 1);  // one initialisation remains
  EXPECT_EQ(lib.Count(), 0);
  EXPECT_EQ(orvdll_kestlink_unload(device_, &lib), 0);
  EXPECT_EQ(printed(), "");
}

TEST_F(PluginEntry, UnloadWithoutInitRemovesNothing) {
  ORVFactoryLib lib;
  // Unload with no prior init leaves the library empty and returns 0.
  EXPECT_EQ(orvdll_kestlink_unload(device_, &lib), 0);  // the counter goes to -1
  EXPECT_EQ(printed(), "");
  // Restore the counter for the other tests; the library deletes the factories.
  EXPECT_EQ(orvdll_kestlink_init(device_, &lib), 0);
  EXPECT_EQ(lib.Count(), 25);
}

TEST_F(PluginEntry, UnloadTakesOutOnlyItsOwnNames) {
  ORVFactoryLib lib;
  ASSERT_EQ(kestlink_autoload(device_, &lib), 0);
  ORVBlkFactory* mixer = lib.Lookup("EOMIXER");
  ASSERT_NE(mixer, nullptr);
  // A factory of another library under another name survives the unload.
  class Other : public ORVBlkFactory {
   public:
    // The library owns added factories, so destruction deletes the object.
    void Destroy() override { delete this; }
    ORVEOBlock* CreateBlock(const char*, value_t*) override { return nullptr; }
    const char* Name() override { return "OTHER"; }
    const char* ErrorText() override { return ""; }
    ORVModelLibrary* ModelLibrary() override { return nullptr; }
  };
  // A null return is taken here to mean the factory was accepted.
  ASSERT_EQ(lib.AddFactory(new Other), nullptr);
  EXPECT_EQ(kestlink_autounload(device_, &lib), 0);
  ASSERT_EQ(lib.Count(), 1);
  EXPECT_STREQ(lib.At(0)->Name(), "OTHER");
}

}  // namespace
