// Host names of variables and equations, spec codes, and registration cases
// that turn on names: long names, long and missing block ids.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "host/flowsheet.h"
#include "host/kesthost_test.h"
#include "host/nuvblk.h"
#include "host/vellblk.h"
#include "kestlink/kestblk.h"
#include "kestlink/kestblk_names.h"
#include "kestlink/record.h"
#include "support/host_fixture.h"
#include "support/test_block.h"

namespace rec = kest::rec;

namespace {

std::string make(const char* id, const char* name, const char* sep = ".BLK.", bool normalise = true) {
  char out[kest::names::kNameBuffer];
  std::memset(out, 'x', sizeof out);
  kestblk_make_name(out, id, sep, name, normalise);
  return out;
}

// Whitespace runs collapse to one underscore, trailing whitespace is dropped, and only the name
// part is upper-cased. For example "a  b  " becomes "B1.BLK.A_B". A null id or null name yields an
// empty string, and a 40-character id is cut to 32 characters before the separator.
TEST(HostNames, NormalisingAndCutting) {
  const std::string id40(40, 'I');
  struct Case {
    const char* id;
    const char* name;
    std::string expect;
  };
  const Case cases[] = {
      {"B1", "Inert Solids Fraction", "B1.BLK.INERT_SOLIDS_FRACTION"},
      {"B1", "a  b  ", "B1.BLK.A_B"},
      {"B1", " lead", "B1.BLK._LEAD"},
      {"B1", "tab\there \n", "B1.BLK.TAB_HERE"},
      {"mixedId", "x", "mixedId.BLK.X"},  // only the name part is upper-cased
      {id40.c_str(), "x", std::string(32, 'I') + ".BLK.X"},
      {nullptr, "x", ""},
      {"B1", nullptr, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(make(c.id, c.name), c.expect) << (c.name ? c.name : "null");
  // With a null separator, id and name are joined by a single "." ("B1.A_B").
  EXPECT_EQ(make("B1", "a b", nullptr), "B1.A_B");
  // With normalisation off, the name is copied as given, with its spaces and lower case kept.
  EXPECT_EQ(make("B1", "a b", ".BLK.", false), "B1.BLK.a b");
  // A 2000-character name brings the whole result down to kMaxName characters, while the "B1.BLK."
  // prefix stays whole, so the cut falls in the name part.
  const std::string longname(2000, 'n');
  const std::string built = make("B1", longname.c_str());
  EXPECT_EQ(built.size(), kest::names::kMaxName);
  EXPECT_EQ(built.substr(0, 8), "B1.BLK.N");
}

// " a \t b  c  " becomes "_a_b_c": the leading space becomes one underscore, each inner run one
// more, and trailing whitespace is dropped. The length 6 counts that result, and a null input
// gives "" and 0. No upper-casing happens here.
TEST(HostNames, UnderscoresAlone) {
  char out[32];
  kestblk_spaces_to_underscores(out, " a \t b  c  ");
  EXPECT_STREQ(out, "_a_b_c");
  EXPECT_EQ(kestblk_named_length(" a \t b  c  "), 6);
  kestblk_spaces_to_underscores(out, nullptr);
  EXPECT_STREQ(out, "");
  EXPECT_EQ(kestblk_named_length(nullptr), 0);
}

// The qualifier must equal the letter exactly, and case counts: 'B'/'b' gives 0. Per the table, O
// gives 5 when matched and 3 otherwise, P gives 6 or 4, and N gives 1 either way.
TEST(SpecCodes, QualifierMustEqualTheLetter) {
  struct Case {
    char spec, qualifier;
    int code;
  };
  const Case cases[] = {{'B', 'B', 2}, {'B', ' ', 0}, {'B', 'b', 0}, {'O', 'O', 5}, {'O', 'B', 3},
                        {'P', 'P', 6}, {'P', ' ', 4}, {'N', 'N', 1}, {'N', ' ', 1}, {'X', 'X', 1}};
  for (const Case& c : cases)
    EXPECT_EQ(KESTBLK_Var_Spec(c.spec, c.qualifier), c.code) << c.spec << "/" << c.qualifier;
}

// The entry takes the host's default scale for the type, which for 11 is not 1.0 and differs
// between 20 and 22. A type such as 999 gets 1.0.
TEST(SolveScale, TheHostChoosesPerType) {
  double entry = 0;
  kestblk_set_solve_scale(11, &entry);
  EXPECT_EQ(entry, kesthost::default_solve_scale(11));
  EXPECT_NE(kesthost::default_solve_scale(11), 1.0);
  EXPECT_NE(kesthost::default_solve_scale(20), kesthost::default_solve_scale(22));
  kestblk_set_solve_scale(999, &entry);
  EXPECT_EQ(entry, 1.0);
}

// Each test builds a NUVBlock from a spec and adds it to a fresh flowsheet. It sets the id only
// when asked, then places the block. error_ holds place's result and stays -1 until place runs.
class Registration : public kest::test::HostTest {
 protected:
  void place(const testblk::Spec& spec, const char* id, bool set) {
    block_ = std::make_unique<NUVBlock>(testblk::make(spec));
    flowsheet_ = std::make_unique<kesthost::Flowsheet>();
    flowsheet_->add(block_->BlockIndex());
    if (set) flowsheet_->set_id(block_->BlockIndex(), id);
    error_ = flowsheet_->place();
  }
  // Both objects are released before HostTest's own teardown runs its checks.
  void TearDown() override {
    block_.reset();
    flowsheet_.reset();
    HostTest::TearDown();
  }
  // Elements are 1-based and kNameWidth wide, so j=2 starts at kNameWidth+1. All kNameWidth bytes
  // are returned, padding NULs included.
  std::string element(int64_t j) const {
    return std::string(&rec::celem(rec::word(block_->BlockIndex(), rec::kVarNames),
                                   (j - 1) * rec::kNameWidth + 1),
                       rec::kNameWidth);
  }
  std::unique_ptr<NUVBlock> block_;
  std::unique_ptr<kesthost::Flowsheet> flowsheet_;
  int64_t error_ = -1;
};

// A 65-character name ends up as its first 63 characters, upper-cased, in the host name. The
// record element holds those 63 characters followed by two NULs.
TEST_F(Registration, AFullWidthNameKeepsItsFirst63Characters) {
  testblk::Spec s;
  const std::string full = std::string(60, 'a') + "bcdef";  // 65 characters, no NUL
  s.vars = {{full}};
  place(s, nullptr, false);
  EXPECT_EQ(error_, 0);
  const std::string upper = std::string(60, 'A') + "BCD";
  EXPECT_EQ(flowsheet_->var_name(1), "B1.BLK." + upper);
  EXPECT_EQ(element(1), upper + std::string(2, '\0'));
}

// The 40-character id is cut to 32 in both variable and equation names. The record element gets
// only the name part, "V_VAR_2", padded with NULs to 65.
TEST_F(Registration, ALongIdIsCutInEveryName) {
  const std::string id(40, 'Q');
  place(testblk::simple(2, 1, "v"), id.c_str(), true);
  const std::string cut = std::string(32, 'Q') + ".BLK.";
  EXPECT_EQ(flowsheet_->var_name(1), cut + "V_VAR_1");
  EXPECT_EQ(flowsheet_->eqn_name(1), cut + "V_EQN_1");
  EXPECT_EQ(element(2), "V_VAR_2" + std::string(65 - 7, '\0'));
}

// With a null id set, the host names are empty. The record keeps the spec's original text,
// space-padded and not normalised.
TEST_F(Registration, WithoutAnIdNamesAreEmptyAndTheRecordKeepsItsNames) {
  place(testblk::simple(1, 1, "v"), nullptr, true);
  EXPECT_EQ(error_, 0);
  EXPECT_EQ(flowsheet_->var_name(1), "");
  EXPECT_EQ(element(1).substr(0, 9), "v var 1  ");
}

// The host name keeps the whole id. What goes back into the record is what follows the first
// ".BLK." in the built name, "Y.BLK.V_VAR_1", so the id's trailing part is carried along.
TEST_F(Registration, AnIdHoldingTheSeparatorWritesBackFromItsFirstOccurrence) {
  place(testblk::simple(1, 0, "v"), "X.BLK.Y", true);
  EXPECT_EQ(flowsheet_->var_name(1), "X.BLK.Y.BLK.V_VAR_1");
  EXPECT_EQ(element(1).substr(0, 14), std::string("Y.BLK.V_VAR_1") + '\0');
}

}  // namespace
