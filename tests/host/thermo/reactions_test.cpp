// The host's reaction services: atom counts from formulas, the reaction-line
// parser, the stream-position lookups and the atom balance.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "host/kesthost_test.h"
#include "host/tavsolv.h"
#include "host/wikest.h"
#include "host/wikest_xnt.h"
#include "support/host_fixture.h"
#include "support/temp_tree.h"

namespace {

class Reactions : public kest::test::HostTest {
 protected:
  // Removes pseudo components and restores the full component list before the base teardown, so
  // rows one test adds are gone for the next.
  void TearDown() override {
    kesthost::components_remove_pseudo();
    kesthost::components_use_all();
    HostTest::TearDown();
  }
  // SARQ_COMPLOAD takes a blank-padded 32-character field, so the name is padded (or cut) to
  // exactly 32 before the copy.
  static int64_t id(const char* name) {
    int64_t i = 0, status = 0;
    char buf[32];
    std::string n(name);
    n.resize(32, ' ');
    std::copy(n.begin(), n.end(), buf);
    SARQ_COMPLOAD(buf, i, status, 32);
    return i;
  }
};

TEST_F(Reactions, AtomCountsFromTheFormula) {
  kesthost::components_add_reaction_rows();
  struct Case {
    const char* name;
    std::array<double, 5> chons;
    int64_t status;
  };
  // Ammonia's 1 lands in the fourth slot and H2S's in the fifth; NACL and HELIUM give all zeros
  // with status 0, while the unknown "A" gives status 1.
  const Case cases[] = {
      {"METHANE", {1, 4, 0, 0, 0}, 0}, {"METHANOL", {1, 4, 1, 0, 0}, 0},
      {"AMMONIA", {0, 3, 0, 1, 0}, 0}, {"H2S", {0, 2, 0, 0, 1}, 0},
      {"NACL", {0, 0, 0, 0, 0}, 0},    {"SAND", {0, 0, 2, 0, 0}, 0},
      {"HELIUM", {0, 0, 0, 0, 0}, 0},  {"A", {0, 0, 0, 0, 0}, 1},
  };
  for (const Case& c : cases) {
    std::array<double, 5> got{};
    // Status starts at 9, so each check proves the call writes it.
    int64_t status = 9;
    SARQ_CHONS(id(c.name), got[0], got[1], got[2], got[3], got[4], status);
    EXPECT_EQ(got, c.chons) << c.name;
    EXPECT_EQ(status, c.status) << c.name;
  }
  // "Carbon dioxide" finds CO2; existing names keep their ids.
  EXPECT_EQ(id("Carbon dioxide"), id("CO2"));
  EXPECT_EQ(id("METHANE"), 1);
}

TEST_F(Reactions, ParserSplitsLinesAtTheDelimiters) {
  kesttest::TempTree tree;
  tree.write("EQ.CFG",
             "A : 2 * A + B => C\n"
             "  SINGLE WORD LINE  \n"
             "X + Y + Z => W\n");
  // The directory is padded to the 48-character width and the name to 32 blanks, matching the
  // trailing length arguments of SARQ_OPEN.
  int64_t unit = SARQ_INT("CFG", 3), status = 0;
  std::string dir = tree.dir();
  dir.resize(48, ' ');
  char name[32];
  std::fill(std::begin(name), std::end(name), ' ');
  std::copy_n("EQ", 2, name);
  SARQ_OPEN(unit, dir.data(), name, "CFG", "STATUS=OLD,READONLY", status, 48, 32, 3, 19);
  ASSERT_EQ(status, 0);
  // Four delimiters sit in 4-character slots, each with its true length in lengths; a token's code
  // is the 1-based number of the delimiter after it, 0 at line end.
  const char delims[] = ":   +   *   =>  ";
  const int64_t lengths[4] = {1, 1, 1, 2};
  int64_t line = 0, count = 0;
  // The -5 and '#' fills make slots the parser never writes visible; each text slot is 32
  // characters wide.
  std::vector<int64_t> codes(8, -5);
  std::vector<char> texts(8 * 32, '#');
  const auto parse = [&](int64_t limit) {
    SARQ_PARSEEQ2(unit, line, 4, delims, lengths, codes.data(), texts.data(), count, limit,
                  status, 4, 32);
  };
  const auto text = [&](int k) {
    // Slots are 1-based; trailing blanks are cut, and an all-blank slot gives an empty string
    // because npos + 1 is 0.
    std::string s(texts.data() + (k - 1) * 32, 32);
    return s.substr(0, s.find_last_not_of(' ') + 1);
  };
  // "A : 2 * A + B => C" gives tokens A, 2, A, B, C with codes 1 (:), 3 (*), 2 (+), 4 (=>) and 0.
  parse(8);
  EXPECT_EQ(status, 0);
  ASSERT_EQ(count, 5);
  // "=>" is taken whole, before its single characters could match.
  EXPECT_EQ(std::vector<int64_t>(codes.begin(), codes.begin() + 5),
            (std::vector<int64_t>{1, 3, 2, 4, 0}));
  EXPECT_EQ(text(1), "A");
  EXPECT_EQ(text(2), "2");
  EXPECT_EQ(text(4), "B");
  EXPECT_EQ(text(5), "C");
  // A line without delimiters is one token with code 0, its inner blanks kept and its outer ones
  // cut.
  parse(8);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(codes[0], 0);
  EXPECT_EQ(text(1), "SINGLE WORD LINE");
  // More tokens than the limit: all counted, the first stored, status 1.
  codes.assign(8, -5);
  parse(2);
  EXPECT_EQ(count, 4);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(codes[2], -5);
  // Past the last line the count is 0 and the status -1.
  parse(8);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(status, -1);
  SARQ_CLOSE(unit, "STATUS=KEEP", status, 11);
}

}  // namespace
