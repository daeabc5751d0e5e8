// The gain model's configuration file: what is accepted, the exact boxes of
// every fault, and where the file is looked for.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "host/kesthost_test.h"
#include "host/tavsolv.h"
#include "kesttext/fixed_text.h"
#include "kestlink/kestblk.h"
#include "models/economics/lyx.h"
#include "support/destroy_block.h"
#include "support/lyx_block.h"

namespace {

using kesttest::reading_box;

class LyxReader : public kesttest::LyxHostTest {
 protected:
  // One reader pass called directly; the boxes go to the error unit.
  struct Pass {
    int64_t errors = 0, nmv = 0, ncv = 0;
    std::string mv, cv;
  };
  static Pass read(const std::string& dir, const std::string& model, int64_t pass,
                   int64_t nmv = 0, int64_t ncv = 0) {
    char d[48], m[32], title[80], text[8];
    kest::text::put(d, 48, dir);
    kest::text::put(m, 32, model);
    int64_t options[100] = {};
    Pass p;
    p.nmv = nmv;
    p.ncv = ncv;
    std::string mv(static_cast<std::size_t>(12 * std::max<int64_t>(nmv, 1)), '?');
    std::string cv(static_cast<std::size_t>(12 * std::max<int64_t>(ncv, 1)), '?');
    const int64_t err = SARQ_INT("err", 3), std_unit = SARQ_INT("std", 3);
    nuv_lyx_read_cfg(d, m, title, pass, p.nmv, p.ncv, mv.data(), cv.data(), text, options, 100,
                     std_unit, err, p.errors, 48, 32, 80, 12, 12, 8);
    p.mv = mv;
    p.cv = cv;
    return p;
  }
};

const std::string kFailed = "!! nuv_lyx_create_cfg:\n   Error while reading the CFG file.\n";

// Files the reader refuses: these boxes in this order (both passes run, so
// each fault shows once a pass), the read-failure lines and no block.
TEST_F(LyxReader, FaultsGiveTheirExactBoxesAndNoBlock) {
  using Boxes = std::vector<std::vector<std::string>>;
  struct Case {
    const char* model;
    std::string text;
    Boxes per_pass;
  };
  const std::vector<std::string> type = {"  The model type is specified as \"LYXA GAINS\" ",
                                         "  but a LYX model was called."};
  const std::vector<std::string> no_mv = {"  Must specify at least 1 MV label"};
  const std::vector<std::string> no_cv = {"  Must specify at least 1 CV label"};
  const Case cases[] = {
      {"WRONGTYPE", "MODEL TYPE = lyxa gains\nMV LABELS = A\nCV LABELS = X\n", {type}},
      {"NOCV", "MODEL TYPE = LYX\nMV LABELS = A\n", {no_cv}},
      {"NOLABELS", "MODEL TYPE = LYX\n", {no_mv, no_cv}},
      // Labels need the word LABE..., not any second word.
      {"MVONLY", "MODEL TYPE = LYX\nMV NAMES = A\nCV LABELS = X\n",
       {{"  Invalid keywords identified on line      2", "  in field \"MV NAMES = A\"",
         "  Check the SARQ manual for valid keywords."},
        no_mv}},
      {"UNKNOWN", "MODEL TYPE = LYX\nMV LABELS = A\n  PRESSURE DROP = 5   \nCV LABELS = X\n",
       {{"  Invalid keywords identified on line      3", "  in field \"  PRESSURE DROP = 5\"",
         "  Check the SARQ manual for valid keywords."}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    kesthost::config_err_clear();
    kesthost::history_clear();
    EXPECT_EQ(from_file(c.model, c.text), 0);
    std::string expected;
    for (int pass = 1; pass <= 2; ++pass)
      for (const auto& b : c.per_pass) expected += reading_box(c.model, b);
    EXPECT_EQ(err(), expected);
    EXPECT_EQ(messages(), kFailed);
    EXPECT_EQ(kesthost::store_live_total(), live_);
    EXPECT_EQ(kesthost::blocks_live(), blocks_);
  }
}

TEST_F(LyxReader, ModelTypeIsComparedOnLyxAndABlank) {
  for (const char* value : {"LYX", "lyx", "LYX GAINS", "   lyx gains", "Lyx-1"}) {
    SCOPED_TRACE(value);
    const std::string text = std::string("MODEL TYPE = ") + value + "\nMV LABELS = A\nCV LABELS = X\n";
    const bool accepted = std::string(value) != "Lyx-1";
    const int64_t b = from_file("TYPES", text);
    EXPECT_EQ(b != 0, accepted) << err();
    if (b != 0) kesttest::destroy_block(b);
  }
}

TEST_F(LyxReader, MoreThanAHundredErrorsEndTheLoopButNotTheChecks) {
  std::string text = "MODEL TYPE = LYX\n";
  for (int k = 0; k < 105; ++k) text += "BAD STATEMENT = 1\n";
  text += "MV LABELS = A\nCV LABELS = X\n";
  EXPECT_EQ(from_file("MANY", text), 0);
  const std::string e = err();
  const auto count = [&](const std::string& what) {
    int64_t n = 0;
    for (auto p = e.find(what); p != std::string::npos; p = e.find(what, p + 1)) ++n;
    return n;
  };
  // 101 boxes a pass end the loop; the labels after them are never read, so
  // both label checks fail, after the last keyword box.
  EXPECT_EQ(count("Invalid keywords identified"), 202);
  EXPECT_EQ(count("Must specify at least 1 MV label"), 2);
  EXPECT_EQ(count("Must specify at least 1 CV label"), 2);
  EXPECT_GT(e.rfind("Must specify at least 1 CV label"), e.rfind("Invalid keywords"));
  EXPECT_EQ(messages(), kFailed);
}

TEST_F(LyxReader, FileThatCannotBeOpenedSkipsTheLabelChecks) {
  kesthost::config_err_clear();
  kesthost::history_clear();
  char keyword[] = "eolyx";
  EXPECT_EQ(KESTBLK_Create(keyword, "MISSING", tree_.dir().c_str()), 0);
  const std::string e = err();
  EXPECT_NE(e.find("  Opening \"MISSING\" configuration file."), std::string::npos) << e;
  EXPECT_EQ(e.find("Must specify"), std::string::npos);
  EXPECT_EQ(messages(), kFailed);
}

// A blank or one-character directory, or one ending in a separator, is joined
// with the model name; any other is the whole file path.
TEST_F(LyxReader, DirectoryRule) {
  tree_.write("DIRS.CFG", "MODEL TYPE = LYX\nMV LABELS = A B\nCV LABELS = X\n");
  tree_.write("sub/DIRS.CFG", "MODEL TYPE = LYX\nMV LABELS = A\nCV LABELS = X\n");
  const auto cwd = std::filesystem::current_path();
  std::filesystem::current_path(tree_.root());
  struct Case {
    std::string dir, model;
    int64_t nmv;  // 0: not opened
  };
  const std::string root = tree_.root().string();
  const Case cases[] = {
      {"", "DIRS", 2},
      {".", "DIRS", 2},
      {root + "/", "DIRS", 2},
      {root + "/sub\\", "DIRS", 1},
      {root + "/DIRS.CFG", "OTHER", 2},
      {root + "/sub", "DIRS", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("\"" + c.dir + "\"");
    kesthost::config_err_clear();
    const Pass p = read(c.dir, c.model, 1);
    if (c.nmv > 0) {
      EXPECT_EQ(p.errors, 0) << err();
      EXPECT_EQ(p.nmv, c.nmv);
    } else {
      EXPECT_EQ(p.errors, 1);
      EXPECT_NE(err().find("Opening"), std::string::npos);
    }
  }
  std::filesystem::current_path(cwd);
}

// Pass 1 counts over continuation lines and touches no list; pass 2 presets
// the lists it is given room for and reads into them.
TEST_F(LyxReader, PassOneCountsAndPassTwoFills) {
  tree_.write("PASSES.CFG",
              "MODEL TYPE = LYX\nMV LABELS = A &\n   BB, \"C C\"\nCV LABELS = X\nTITLE = t\n");
  const Pass one = read(tree_.dir(), "PASSES", 1);
  EXPECT_EQ(one.errors, 0) << err();
  EXPECT_EQ(one.nmv, 3);
  EXPECT_EQ(one.ncv, 1);
  EXPECT_EQ(one.mv, std::string(12, '?'));
  const Pass two = read(tree_.dir(), "PASSES", 2, 3, 2);
  EXPECT_EQ(two.errors, 0) << err();
  EXPECT_EQ(two.nmv, 3);
  EXPECT_EQ(two.ncv, 1);
  EXPECT_EQ(two.mv, "A           BB          C C         ");
  EXPECT_EQ(two.cv, "X" + std::string(23, ' '));
}

// A repeated label statement: the last one decides, and pass 1 leaves room
// for the longest, so pass 2 never overflows.
TEST_F(LyxReader, RepeatedLabelStatementsKeepTheLast) {
  const int64_t b = from_file("REPEAT",
                              "MODEL TYPE = LYX\nMV LABELS = A B C\nMV LABELS = D\nCV LABELS = X\n");
  ASSERT_NE(b, 0) << err();
  EXPECT_EQ(kesttest::LyxView{b}.var_names().front(), "D_MV");
  EXPECT_EQ(kesttest::LyxView{b}.var_names().size(), 4u);
  kesttest::destroy_block(b);
}

}  // namespace
