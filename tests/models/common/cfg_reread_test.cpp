// The reading frame's second reading of a file, asked for by a family at the
// end of the first: which statements act in it, where its line numbers start,
// and a file that cannot be opened again.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "host/kesthost_test.h"
#include "host/tavsolv.h"
#include "kesttext/fixed_text.h"
#include "models/common/cfg_frame.h"
#include "support/temp_tree.h"

namespace {

namespace cfg = kest::cfg;

struct Items {
  bool again = true;
  std::filesystem::path remove_before_again;  // when set, gone before the second reading
  std::vector<std::pair<int, int64_t>> every, once;  // (reading, line) of each statement
  int end_calls = 0;
};

Items& items(cfg::Reader& r) { return r.items<Items>(); }

void on_every(cfg::Reader& r) { items(r).every.push_back({r.reading(), r.line_no()}); }
void on_once(cfg::Reader& r) { items(r).once.push_back({r.reading(), r.line_no()}); }
void end_of_reading(cfg::Reader& r) {
  Items& t = items(r);
  t.end_calls += 1;
  if (!t.remove_before_again.empty()) std::filesystem::remove(t.remove_before_again);
  if (t.again) r.read_again();
}

constexpr cfg::Row kRows[] = {
    {{"EVER", ""}, 2, cfg::kBothPasses | cfg::kRereadToo, on_every},
    {{"ONCE", ""}, 2, cfg::kBothPasses, on_once},
};

const cfg::Description& description() {
  static const cfg::Description d = [] {
    cfg::Description x;
    x.family = "TEST";
    x.type_prefixes = {"TEST"};
    x.word_count = 3;
    x.rows = kRows;
    x.end_of_reading = end_of_reading;
    return x;
  }();
  return d;
}

class Reread : public ::testing::Test {
 protected:
  void SetUp() override { kesthost::config_err_clear(); }
  void TearDown() override { EXPECT_EQ(kesthost::config_open_units(), 0); }
  int64_t read(Items& t, const std::string& text) {
    tree_.write("R.CFG", text);
    char dir[48], model[32], title[80], general[8];
    int64_t options[100] = {};
    kest::text::put(dir, 48, tree_.dir());
    kest::text::put(model, 32, "R");
    int64_t errors = 0;
    cfg::Args a;
    a.directory = dir;
    a.model = model;
    a.title = title;
    a.pass = 2;
    a.general_text = general;
    a.options = options;
    a.std_unit = SARQ_INT("STD", 3);
    a.err_unit = SARQ_INT("ERR", 3);
    a.errors = &errors;
    cfg::read(description(), a, &t);
    return errors;
  }
  kesttest::TempTree tree_;
};

const std::string kText = "MODEL TYPE = OTHER\nEVERY = 1\nONCE = 2\nODD = 3\nEVERY = 4\n";

// Only rows marked for it act in the second reading, whose lines count from
// 1 again; the model type and unknown statements are reported once.
TEST_F(Reread, SecondReadingActsOnlyOnMarkedRows) {
  Items t;
  const int64_t errors = read(t, kText);
  EXPECT_EQ(t.end_calls, 1);
  EXPECT_EQ(t.every, (std::vector<std::pair<int, int64_t>>{{1, 2}, {1, 5}, {2, 2}, {2, 5}}));
  EXPECT_EQ(t.once, (std::vector<std::pair<int, int64_t>>{{1, 3}}));
  EXPECT_EQ(errors, 2);
  const std::string e = kesthost::config_err_text();
  EXPECT_EQ(e.find("model type"), e.rfind("model type")) << e;
  EXPECT_EQ(e.find("Invalid keywords"), e.rfind("Invalid keywords")) << e;
}

TEST_F(Reread, WithoutTheRequestTheFileIsReadOnce) {
  Items t;
  t.again = false;
  read(t, kText);
  EXPECT_EQ(t.every, (std::vector<std::pair<int, int64_t>>{{1, 2}, {1, 5}}));
}

// A file gone before the second reading: the opening box, one error more, and
// no unit left open.
TEST_F(Reread, FileThatCannotBeReopenedIsTheOpeningBox) {
  Items t;
  t.remove_before_again = tree_.root() / "R.CFG";
  const int64_t errors = read(t, "MODEL TYPE = TEST\nEVERY = 1\n");
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(t.every, (std::vector<std::pair<int, int64_t>>{{1, 2}}));
  EXPECT_NE(kesthost::config_err_text().find("  Opening \"R\" configuration file."),
            std::string::npos);
}

}  // namespace
