#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <string>

#include "host/kesthost_test.h"
#include "host/wikest.h"
#include "kestlink/kestblk.h"
#include "support/host_fixture.h"
#include "support/stand_in_family.h"

namespace {

struct KeywordCase {
  const char* given;
  int type;
  const char* after;  // the caller's text afterwards
};

// Matching covers at most the first eight characters and ignores case. "EOSTRPRIXYZ" matches 25
// through "eostrpri", and "eoutilityzz" matches 24 through "eoutilit", but "eoutil" and "eostr"
// are too short and "eostrmx" differs within eight. The caller's text is lower-cased in every
// case, and both the empty text and null give 0.
TEST(TypeKeywords, MatchOverTheFirstEightCharactersIgnoringCase) {
  const KeywordCase cases[] = {
      {"EOMIXER", 3, "eomixer"},     {"eomixer", 3, "eomixer"},    {"EoMiXeR", 3, "eomixer"},
      {"eostrm", 1, "eostrm"},       {"eostrmx", 0, "eostrmx"},    {"eostr", 0, "eostr"},
      {"eostrpri", 25, "eostrpri"},  {"EOSTRPRIXYZ", 25, "eostrprixyz"},
      {"eoutility", 24, "eoutility"}, {"eoutilit", 24, "eoutilit"}, {"eoutilityzz", 24, "eoutilityzz"},
      {"eoutil", 0, "eoutil"},       {"eolyx", 23, "eolyx"},       {"", 0, ""},
  };
  for (const KeywordCase& c : cases) {
    std::string text = c.given;
    EXPECT_EQ(KESTTypeString2Type(text.data()), c.type) << c.given;
    EXPECT_EQ(text, c.after) << c.given;
  }
  EXPECT_EQ(KESTTypeString2Type(nullptr), 0);
}

// Each text is a fresh malloc'd copy that the caller frees. If *out is already set the call
// returns false and leaves the pointer untouched, and a null out also returns false. Numbers
// outside 1..25 still succeed, yielding "Unknown".
TEST(TypeKeywords, TextsAreFreshCopiesAndRefuseASetPointer) {
  char* out = nullptr;
  ASSERT_TRUE(KESTType2TypeString(3, &out));
  EXPECT_STREQ(out, "eomixer");
  char* const kept = out;
  EXPECT_FALSE(KESTType2TypeString(4, &out));
  EXPECT_EQ(out, kept);
  std::free(out);
  EXPECT_FALSE(KESTType2TypeString(1, nullptr));

  for (int n : {0, 26, -3}) {
    char* unknown = nullptr;
    ASSERT_TRUE(KESTType2TypeString(n, &unknown));
    EXPECT_STREQ(unknown, "Unknown");
    std::free(unknown);
  }
  char* d = nullptr;
  ASSERT_TRUE(KESTType2Description(18, &d));
  EXPECT_STREQ(d, "KEST/Nuvarel Flange");
  std::free(d);
  // Every keyword maps back to its own number.
  for (int n = 1; n <= 25; ++n) {
    char* kw = nullptr;
    ASSERT_TRUE(KESTType2TypeString(n, &kw));
    EXPECT_EQ(KESTTypeString2Type(kw), n) << kw;
    std::free(kw);
  }
}

// The expected listing: a header, then for each type its keyword, four blanks, a tab and its
// description, closed by two newlines.
std::string listing() {
  std::string s = "\nRegistered EOModel types are...\n\nKeyword     \tDescription"
                  "\n=======     \t=======================";
  for (int n = 1; n <= 25; ++n) {
    char* kw = nullptr;
    char* d = nullptr;
    KESTType2TypeString(n, &kw);
    KESTType2Description(n, &d);
    s += std::string("\n") + kw + "    \t" + d;
    std::free(kw);
    std::free(d);
  }
  return s + "\n\n";
}

// The keyword is copied into a mutable string because KESTBLK_Create lower-cases it in place.
class Create : public kest::test::HostTest {
 protected:
  int64_t create(const char* keyword, const char* model, const char* dir) {
    std::string kw = keyword;
    return KESTBLK_Create(kw.data(), model, dir);
  }
};

TEST_F(Create, UnknownKeywordPrintsTheListing) {
  EXPECT_EQ(create("EOFOO", "m", nullptr), 0);
  // The unknown keyword is echoed lower-cased, followed by the full listing and two more newlines.
  // kestblk_list_types on its own prints only the listing.
  EXPECT_EQ(history(), "\nUnknown KEST model type eofoo\n" + listing() + "\n\n");
  kesthost::history_clear();
  kestblk_list_types();
  EXPECT_EQ(history(), listing());
}

// A null model or a null keyword gives 0 without a word of output, and prepare refuses a null
// model or directory buffer.
TEST_F(Create, MissingTextsGiveNothingAndSayNothing) {
  EXPECT_EQ(create("eomixer", nullptr, "dir"), 0);
  EXPECT_EQ(KESTBLK_Create(nullptr, "m", nullptr), 0);
  char model[32], dir[48];
  int type = -1;
  std::string kw = "eomixer";
  EXPECT_FALSE(kestblk_create_prepare(kw.data(), "m", nullptr, &type, nullptr, dir));
  EXPECT_FALSE(kestblk_create_prepare(kw.data(), "m", nullptr, &type, model, nullptr));
  EXPECT_EQ(history(), "");
}

// The model buffer is blank-filled before the text is copied in with its NUL, giving "MIX1", a
// NUL, 26 blanks and a final NUL: 32 bytes. A null directory gives 47 blanks and a NUL, and the
// banner then says "Current Directory". The wrapper receives the value 4.
TEST_F(Create, WrapperGetsUpperCasedBuffersAndTheValueFour) {
  kest::test::StandInFamily family(3, false);
  EXPECT_EQ(create("eomixer", "mix1", nullptr), 0);
  ASSERT_EQ(family.calls, 1);
  // Filled with blanks first, so the text's NUL is followed by blanks.
  EXPECT_EQ(family.model, std::string("MIX1") + '\0' + std::string(26, ' ') + '\0');
  EXPECT_EQ(family.dir, std::string(47, ' ') + '\0');
  EXPECT_EQ(family.value, 4);
  EXPECT_EQ(history(), "\nCreating a KEST Mixer/Flash Model...\nModel: MIX1 From: Current Directory\n");
}

// Names are cut to 31 characters and directories to 47, upper-cased, each followed by a NUL. The
// 40-character model keeps "ABCDEFGHIJ0123456789ABCDEFGHIJ0".
TEST_F(Create, LongModelNamesAndDirectoriesAreCut) {
  kest::test::StandInFamily family(3, false);
  const std::string model40 = "abcdefghij0123456789abcdefghij0123456789";
  const std::string dir60 = "/home/user/flowsheets/plant/area5/units/mixers/feed/and/more";
  ASSERT_EQ(dir60.size(), 60u);
  EXPECT_EQ(create("eomixer", model40.c_str(), dir60.c_str()), 0);
  std::string up_model = model40.substr(0, 31), up_dir = dir60.substr(0, 47);
  for (char& c : up_model) c = static_cast<char>(std::toupper(c));
  for (char& c : up_dir) c = static_cast<char>(std::toupper(c));
  EXPECT_EQ(family.model, up_model + '\0');
  EXPECT_EQ(family.dir, up_dir + '\0');
  EXPECT_EQ(history(), "\nCreating a KEST Mixer/Flash Model...\nModel: " + up_model + " From: " +
                           up_dir + "\n");

  // A short directory keeps its blank padding, in the banner too.
  kesthost::history_clear();
  EXPECT_EQ(create("eomixer", "m", "dir"), 0);
  // "dir" becomes "DIR" plus 44 blanks plus a NUL, 48 bytes in all, and the banner prints those
  // blanks too.
  EXPECT_EQ(family.dir, "DIR" + std::string(44, ' ') + '\0');
  EXPECT_NE(history().find("Model: M From: DIR" + std::string(44, ' ') + "\n"), std::string::npos);
}

TEST_F(Create, GenericPathReportsAndLeavesNothingBehind) {
  // A snapshot of the default units, taken before the generic creates, to show that they end as
  // they started.
  const std::array<int64_t, 64> units = [] {
    std::array<int64_t, 64> a;
    std::memcpy(a.data(), SARQ_UNITSDEF, sizeof SARQ_UNITSDEF);
    return a;
  }();
  const struct {
    const char* keyword;
    const char* description;
  } generic[] = {{"eoutility", "Utility"}, {"EOSTRPRI", "StreamPrice"}};
  for (const auto& g : generic) {
    kesthost::history_clear();
    EXPECT_EQ(create(g.keyword, "u1", nullptr), 0);
    // The keyword selects the description in the banner. Installation then finds no model
    // routines, and the create ends in an internal error with no block.
    EXPECT_EQ(history(), std::string("\nCreating a KEST ") + g.description +
                             " Model...\nModel: U1 From: Current Directory\n"
                             "!! KESTMDL_Install_MdlMthds: Unknown model type\n"
                             "!! kestmdl_mdlmak: Attempt to call an undefined function\n"
                             "Internal Error: KESTBLK_Create\n");
    EXPECT_EQ(0, std::memcmp(units.data(), SARQ_UNITSDEF, sizeof SARQ_UNITSDEF))
        << "the default units must be switched off again";
  }
}

// store_fail_nth(k) makes the k-th allocation fail: k = 1 hits the record and k = 2 the directory.
// Either way installation is never reached and the internal-error line is still printed.
TEST_F(Create, GenericPathSurvivesEveryAllocationFailure) {
  const char dir[48] = "                                              ";
  // First the record, then the directory.
  for (int k : {1, 2}) {
    kesthost::history_clear();
    kesthost::store_fail_nth(k);
    EXPECT_EQ(kestmdl_create(24, "U1", dir), 0) << k;
    const std::string h = history();
    EXPECT_EQ(h.find("KESTMDL_Install"), std::string::npos) << k;
    EXPECT_NE(h.find("Internal Error: KESTBLK_Create\n"), std::string::npos) << k;
  }
}

TEST_F(Create, InstallMessageOfTheGenericPath) {
  kestmdl_install_mthds(0);
  EXPECT_EQ(history(), "!! kestmdl_install_mthds: Called with invalid block pointer\n");
  kesthost::history_clear();
  // A non-zero value that is not a known model gets a different message from block zero.
  kestmdl_install_mthds(4711);
  EXPECT_EQ(history(), "!! KESTMDL_Install_MdlMthds: Unknown model type\n");
}

}  // namespace
