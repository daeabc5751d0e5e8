/*
 * Exercises the host's registries and block records: a factory library that holds factories under
 * unique, case-sensitive names and deletes the ones it still holds when it goes away; the default
 * flag of a model library; block records made in the shared integer store with a method table and
 * a host token; and the unit-code tables. The block tests run under a host fixture and read record
 * words straight from ib0 at the returned offset, so each test creates and destroys its own
 * records.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/kesthost_test.h"
#include "host/nuvblk.h"
#include "host/quodms.h"
#include "host/zelkcore.h"
#include "support/host_fixture.h"

namespace {

// A factory that counts its own destruction.
class FakeFactory : public ORVBlkFactory {
 public:
  FakeFactory(const char* name, int* deleted) : name_(name), deleted_(deleted) {}
  // Each destruction bumps a counter the test owns, so the test can tell which factories the
  // library deleted.
  ~FakeFactory() override { ++*deleted_; }
  void Destroy() override { delete this; }
  ORVEOBlock* CreateBlock(const char*, value_t*) override { return nullptr; }
  const char* Name() override { return name_; }
  const char* ErrorText() override { return "fake"; }
  ORVModelLibrary* ModelLibrary() override { return nullptr; }

 private:
  const char* name_;
  int* deleted_;
};

TEST(FactoryLib, AddLookupRemove) {
  int deleted = 0;
  // Three factories, two sharing one name, all on one counter: the test deletes a and twin itself,
  // and only b is left for the library.
  auto* a = new FakeFactory("EOMIXER", &deleted);
  auto* twin = new FakeFactory("EOMIXER", &deleted);
  auto* b = new FakeFactory("EOSPLIT", &deleted);
  {
    ORVFactoryLib lib;
    EXPECT_EQ(lib.AddFactory(a), nullptr);
    EXPECT_EQ(lib.AddFactory(b), nullptr);
    // A name already taken: the registered factory comes back, the new one
    // stays the caller's.
    EXPECT_EQ(lib.AddFactory(twin), a);
    EXPECT_EQ(lib.Count(), 2);
    EXPECT_EQ(lib.Lookup("EOMIXER"), a);
    // Lookup is exact and case-sensitive: another case, a prefix or null all give nullptr.
    EXPECT_EQ(lib.Lookup("eomixer"), nullptr);
    EXPECT_EQ(lib.Lookup("EOMIXE"), nullptr);
    EXPECT_EQ(lib.Lookup(nullptr), nullptr);
    // Remove returns the factory the first time and nullptr once it is gone, and the library no
    // longer deletes it.
    EXPECT_EQ(lib.Remove(a), a);
    EXPECT_EQ(lib.Remove(a), nullptr);
    EXPECT_EQ(lib.Lookup("EOMIXER"), nullptr);
    // Removal closes the gap: b moves to index 0 and index 1 is past the end.
    EXPECT_EQ(lib.At(0), b);
    EXPECT_EQ(lib.At(1), nullptr);
    EXPECT_EQ(deleted, 0);
  }
  // The library deletes what it still holds, nothing else.
  EXPECT_EQ(deleted, 1);
  delete a;
  delete twin;
  EXPECT_EQ(deleted, 3);
}

class ModelLib : public ORVModelLibrary {
 public:
  const char* Name() override { return "n"; }
  const char* Version() override { return "v"; }
  const char* Notice() override { return ""; }
  const char* Description() override { return ""; }
};

TEST(ModelLibraryBase, DefaultFlagIsOne) {
  ModelLib m;
  // A subclass that overrides only the four text methods gets 1 from DefaultFlag.
  EXPECT_EQ(m.DefaultFlag(), 1);
}

using BlockRecords = kest::test::HostTest;

TEST_F(BlockRecords, RecordIsZeroedWithHostWordsAndDefaultMethods) {
  const int64_t blk = nuvblk_base_create(70);
  ASSERT_NE(blk, 0);
  EXPECT_TRUE(kesthost::block_is_live(blk));
  EXPECT_EQ(kesthost::store_allocation_size(kesthost::Store::Int, blk), 70);
  // Words 17 and 21 are the only non-zero words of a fresh 70-word record: 17 holds the method
  // table's address, 21 the host token.
  for (int k = 0; k < 70; ++k)
    if (k != 17 && k != 21) {
      EXPECT_EQ(ib0[blk + k], 0) << "word " << k;
    }
  EXPECT_EQ(ib0[blk + 21], kesthost::block_host_token(blk));
  auto* table = reinterpret_cast<nuv_method_t*>(static_cast<intptr_t>(ib0[blk + 17]));
  ASSERT_NE(table, nullptr);
  for (int s = 0; s < NUV_METHOD_SLOTS; ++s) {
    EXPECT_NE(table[s], nullptr);
    EXPECT_EQ(table[s], kesthost::block_method_default(s));
  }
  // Slot 19's default is nuvblk_base_typical_register.
  EXPECT_EQ(table[19], reinterpret_cast<nuv_method_t>(&nuvblk_base_typical_register));
  nuvblk_base_destroy(blk);
  EXPECT_FALSE(kesthost::block_is_live(blk));
}

TEST_F(BlockRecords, RecordOnAReusedRangeStartsAfresh) {
  const int64_t old = nuvblk_base_create(70);
  ASSERT_NE(old, 0);
  const int64_t one = 1;
  NUVBLK_SET_DERIV_TYPE_F(old, one);
  ib0[old + 40] = 7;
  nuvblk_base_destroy(old);
  // The store hands the released range out again (after any smaller free
  // range that fits as well).
  std::vector<int64_t> made;
  // At most 8 records are made, so a range that never comes back fails the assertion below instead
  // of looping; every record made is destroyed at the end.
  while (made.size() < 8 && (made.empty() || made.back() != old))
    made.push_back(nuvblk_base_create(70));
  ASSERT_EQ(made.back(), old);
  EXPECT_TRUE(kesthost::block_is_live(old));
  // The word written at 40 and the derivative type set before destruction both read as zero in the
  // new record.
  EXPECT_EQ(ib0[old + 40], 0);
  EXPECT_EQ(kesthost::deriv_type(old), 0);
  for (int64_t b : made) nuvblk_base_destroy(b);
}

TEST_F(BlockRecords, TooShortOrFailedRecordGivesZero) {
  EXPECT_EQ(nuvblk_base_create(21), 0);
  EXPECT_EQ(nuvblk_base_create(-5), 0);
  // The next store request fails, so even a size of 63, which succeeds elsewhere, gives 0.
  kesthost::store_fail_nth(1);
  EXPECT_EQ(nuvblk_base_create(63), 0);
  nuvblk_base_destroy(0);  // nothing to do
}

TEST_F(BlockRecords, HostBlockObjectDestroysThroughSlotEight) {
  // Static, so the captureless lambda, turned into a plain function pointer by the unary plus, can
  // record the block it was called with.
  static int64_t destroyed = 0;
  const int64_t blk = nuvblk_base_create(63);
  ASSERT_NE(blk, 0);
  auto* table = reinterpret_cast<nuv_method_t*>(static_cast<intptr_t>(ib0[blk + 17]));
  table[8] = reinterpret_cast<nuv_method_t>(+[](int64_t b) {
    destroyed = b;
    nuvblk_base_destroy(b);
  });
  // Deleting the NUVBlock calls slot 8 with its block index; the replacement records that index
  // and destroys the record itself.
  ORVEOBlock* obj = new NUVBlock(blk);
  EXPECT_EQ(dynamic_cast<NUVBlock*>(obj)->BlockIndex(), blk);
  delete obj;
  EXPECT_EQ(destroyed, blk);
}

TEST(BlockRecordsDeath, DestroyingAnUnknownBlockIsAHardError) {
  // An offset that no create call returned aborts with a message naming an unknown block.
  EXPECT_DEATH(nuvblk_base_destroy(123456789), "unknown block");
}

TEST(Units, CodesNamesAndClassesRoundTrip) {
  for (const char* name : {"F", "K", "PSIA", "LBMOL/H", "MM BTU/H", "FT3/LBMOL", "FRAC"}) {
    const int64_t code = kesthost::unit_code(name);
    ASSERT_NE(code, 0) << name;
    EXPECT_STREQ(kesthost::unit_name(code), name);
  }
  // F and K have different codes but share one unit class.
  EXPECT_EQ(kesthost::unit_class(kesthost::unit_code("F")), kesthost::unit_class(kesthost::unit_code("K")));
  EXPECT_EQ(kesthost::unit_code("FURLONG"), 0);
  EXPECT_EQ(kesthost::unit_name(0), nullptr);
}

}  // namespace
