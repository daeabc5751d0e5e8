/*
 * Checks the factory table that kest_new_factory builds and what each factory hands out. Each type
 * number from 1 to 25 gives a factory whose Name is the upper-cased keyword from
 * KESTType2TypeString and whose ErrorText follows one pattern, and numbers outside that range give
 * nullptr. The default factory's texts and Destroy are checked, along with the model-library
 * object a factory returns. CreateBlock is run under the HostTest fixture: types 24 and 25 give no
 * block after one kestinit call, a directory is taken only from a VALUE_TEXT value, and a created
 * block comes back as an NUVBlock whose deletion releases the host record.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "host/kesthost_test.h"
#include "host/nuvblk.h"
#include "kestlink/factory.h"
#include "kestlink/kestblk.h"
#include "support/host_fixture.h"
#include "support/stand_in_family.h"

namespace {

// Returns an empty string when KESTType2TypeString fails; otherwise the returned keyword is
// copied, freed with std::free and upper-cased. The unsigned char cast keeps std::toupper defined
// for bytes above 127.
std::string upper_keyword(int n) {
  char* kw = nullptr;
  if (!KESTType2TypeString(n, &kw)) return {};
  std::string s(kw);
  std::free(kw);
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

TEST(FactoryTable, EachTypeHasItsFactoryUnderItsUpperCaseKeyword) {
  // Every type from 1 to 25 is checked, and each message streams n so a failing type is named. The
  // Name is compared with upper_keyword(n), so the factory table and the keyword table must agree.
  for (int n = 1; n <= 25; ++n) {
    std::unique_ptr<KESTBlkFactory> f(kest_new_factory(n));
    ASSERT_NE(f, nullptr) << n;
    EXPECT_EQ(std::string(f->Name()), upper_keyword(n)) << n;
    // Three types word their failure text their own way.
    std::string failure = "KEST " + std::string(f->Name()) + " block create failure";
    // The default expectation is "KEST " + Name + " block create failure"; only types 5, 21 and 25
    // replace it.
    if (n == 5) failure = "KEST CSPLIT block create failure";
    if (n == 21) failure = "EOSPYRO block create failure";
    if (n == 25) failure = "KEST StreamPrice block create failure";
    EXPECT_EQ(std::string(f->ErrorText()), failure) << n;
  }
  // 0 and 26 bound the table on both sides, and -1 checks that a negative number is also turned
  // away.
  EXPECT_EQ(kest_new_factory(0), nullptr);
  EXPECT_EQ(kest_new_factory(26), nullptr);
  EXPECT_EQ(kest_new_factory(-1), nullptr);
}

TEST(FactoryTable, DefaultFactoryAndDestroy) {
  KESTBlkFactory* f = new KESTBlkFactory;
  EXPECT_STREQ(f->ErrorText(), "Generic KEST Failure.  Run and hide, now.");
  EXPECT_STREQ(f->Name(), "");
  f->Destroy();  // deletes: the sanitizer build would report a leak otherwise
  ORVBlkFactory* g = kest_new_factory(3);
  g->Destroy();  // through the base class, as the unload does
}

TEST(ModelLibraryObject, DescribesTheLibrary) {
  std::unique_ptr<KESTBlkFactory> f(kest_new_factory(1));
  std::unique_ptr<ORVModelLibrary> lib(f->ModelLibrary());
  EXPECT_STREQ(lib->Name(), "KEST Model Library");
  EXPECT_STREQ(lib->Version(), "11.1");
  EXPECT_GT(std::strlen(lib->Notice()), 0u);
  // For the stock library, Description equals Name; the subclass below shows that Description
  // reads the virtual Name rather than a fixed text.
  EXPECT_STREQ(lib->Description(), lib->Name());
  EXPECT_EQ(lib->DefaultFlag(), 1);

  // Description asks the object's own Name.
  struct Renamed : KESTModelLibrary {
    const char* Name() override { return "Renamed"; }
  } renamed;
  // The call goes through an ORVModelLibrary reference, so the override is reached by virtual
  // dispatch.
  EXPECT_STREQ(static_cast<ORVModelLibrary&>(renamed).Description(), "Renamed");
}

using FactoryCreate = kest::test::HostTest;

TEST_F(FactoryCreate, TypesWithoutWrapperGiveNoBlock) {
  for (int n : {24, 25}) {
    std::unique_ptr<KESTBlkFactory> f(kest_new_factory(n));
    // The count is read before CreateBlock, so exactly one kestinit call per creation is required,
    // and its last flag must be 0.
    const int64_t calls = kesthost::kestinit_calls();
    EXPECT_EQ(f->CreateBlock("util1", nullptr), nullptr);
    EXPECT_EQ(kesthost::kestinit_calls(), calls + 1);
    EXPECT_EQ(kesthost::kestinit_last_flag(), 0);
    // Its own keyword was not lower-cased by the creation.
    EXPECT_EQ(std::string(f->Name()), upper_keyword(n));
  }
}

TEST_F(FactoryCreate, DirectoryComesFromATextContextOnly) {
  kest::test::StandInFamily family(3, false);
  std::unique_ptr<KESTBlkFactory> f(kest_new_factory(3));
  const char name[] = "mix1";
  value_t number;
  number.kind = VALUE_INTEGER;
  number.text = "/ignored";
  // An integer-kind value is ignored even though its text is set: the history reports the current
  // directory, and the directory handed on is 47 blanks and a NUL, 48 bytes in all.
  EXPECT_EQ(f->CreateBlock(name, &number), nullptr);
  EXPECT_NE(history().find("Model: MIX1 From: Current Directory\n"), std::string::npos);
  EXPECT_EQ(family.dir, std::string(47, ' ') + '\0');

  kesthost::history_clear();
  value_t text;
  text.kind = VALUE_TEXT;
  text.text = "/data/flowsheet";
  EXPECT_EQ(f->CreateBlock(name, &text), nullptr);
  // With VALUE_TEXT the directory is upper-cased, so "/data/flowsheet" arrives as
  // "/DATA/FLOWSHEET". The checks that follow show this is done on a copy, and that the factory's
  // own Name is not lower-cased either.
  EXPECT_EQ(family.dir.substr(0, 15), "/DATA/FLOWSHEET");
  EXPECT_STREQ(text.text, "/data/flowsheet");  // the caller's texts stay as they were
  EXPECT_STREQ(name, "mix1");
  EXPECT_STREQ(f->Name(), "EOMIXER");
  // Two CreateBlock calls, two calls reaching the family object.
  EXPECT_EQ(family.calls, 2);
}

TEST_F(FactoryCreate, ABlockComesBackAsAHostBlockThatOwnsTheRecord) {
  kest::test::StandInFamily family(3, true);
  std::unique_ptr<KESTBlkFactory> f(kest_new_factory(3));
  ORVEOBlock* obj = f->CreateBlock("mix1", nullptr);
  ASSERT_NE(obj, nullptr);
  // dynamic_cast proves the concrete type, and BlockIndex must be the record the family reported
  // making.
  auto* blk = dynamic_cast<NUVBlock*>(obj);
  ASSERT_NE(blk, nullptr);
  EXPECT_EQ(blk->BlockIndex(), family.block);
  EXPECT_TRUE(kesthost::block_is_live(family.block));
  delete obj;  // the record and its arrays go with it (the fixture checks)
  EXPECT_FALSE(kesthost::block_is_live(family.block));
}

}  // namespace
