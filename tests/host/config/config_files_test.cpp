/*
 * Tests configuration-file reading. open_text writes a file into a temporary tree and opens it on
 * the configuration unit, and next() reads one statement through kesttest::read_statement, copying
 * its columns into a Stmt. The line number and the error count live in fixture members and are
 * passed on each read, so they advance across statements and across the list readers that ListFile
 * calls. Faults become boxed messages in an error text cleared in SetUp. TearDown requires that no
 * unit be left open, so every test closes what it opens.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/kesthost_test.h"
#include "host/tavsolv.h"
#include "kesttext/fixed_text.h"
#include "support/statements.h"

namespace {

using kesttest::kCfgUnit;
using kesttest::Statement;

// Returns 0 when the file opens and 1 when it does not. By default it opens an existing file with
// extension CFG, read-only.
int64_t open_file(const std::string& dir, const std::string& name, const char* ext = "CFG",
                  const char* mode = "STATUS=OLD,READONLY") {
  return kesttest::open_cfg(dir, name, ext, mode);
}
int64_t close_file() { return kesttest::close_cfg(); }

// One statement with the texts its columns name.
struct Stmt {
  // Keyword words are upper-cased, cut to four characters and blank-padded, and a word that is
  // missing comes back as four blanks.
  std::vector<std::string> words;
  bool eof = false;
  std::string line;
  int64_t line_no = 0;
  std::string value;
  // These are 1-based columns. An empty value has value_first = value_last + 1.
  int64_t value_first = 0, value_last = 0;
  std::string paren;
  int64_t paren_first = 0;
  // This is the column of the first keyword character, or 0 when the statement has no keyword, as
  // in "= 3".
  int64_t keyword_first = 0;
  int64_t line_length = 0;
};

class ConfigFile : public ::testing::Test {
 protected:
  void SetUp() override { kesthost::config_err_clear(); }
  void TearDown() override { EXPECT_EQ(kesthost::config_open_units(), 0); }

  // Open text as a file and keep it open for next().
  void open_text(const std::string& text) {
    tree_.write("T.CFG", text);
    // The file is found from the directory, the model name "T" and the default extension.
    ASSERT_EQ(open_file(tree_.dir(), "T"), 0);
  }

  Stmt next(int64_t word_count = 4) {
    // Passing line_no_ and errors_ by reference carries them over to the next statement.
    const Statement r = kesttest::read_statement(line_no_, errors_, word_count);
    Stmt s;
    s.words = r.word_list(static_cast<int>(word_count));
    s.eof = r.eof();
    s.line = r.text();
    s.line_no = r.line_no;
    s.value_first = r.value_first;
    s.value_last = r.value_last;
    s.value = r.value();
    s.paren_first = r.paren_first;
    s.paren = r.paren();
    s.keyword_first = r.keyword_first;
    s.line_length = r.line_length;
    return s;
  }

  kesttest::TempTree tree_;
  int64_t line_no_ = 0;
  int64_t errors_ = 0;
};

TEST_F(ConfigFile, SplitsStatementsIntoWordsValueAndParenthesis) {
  open_text(
      "! a comment line\r\n"
      "MODEL TYPE = Mixer \r\n"
      "\r\n"
      "   # another comment, with = and (\n"
      "temp\tunit (  deg c ) = 25\t\n"
      "Number of inlet streams\n"
      "Temperature Unit =\n"
      "  ABCDEFGH IJ KLMNOP QR ST UV = 12345 ! kept\n"
      "= 3\n"
      "LAST LINE = x");
  struct Want {
    std::vector<std::string> words;
    int64_t line_no;
    std::string value;
    std::string paren;
    int64_t keyword_first;
  };
  // Comment lines starting with ! or #, and blank lines, are skipped. The value keeps the blank
  // after "=" and any trailing "! kept" text. A line without "=" has an empty value, and two
  // leading blanks move keyword_first to 3.
  const Want want[] = {
      {{"MODE", "TYPE", "    ", "    "}, 2, " Mixer", "", 1},
      {{"TEMP", "UNIT", "    ", "    "}, 5, " 25", "  deg c ", 1},
      {{"NUMB", "OF  ", "INLE", "STRE"}, 6, "", "", 1},
      {{"TEMP", "UNIT", "    ", "    "}, 7, "", "", 1},
      {{"ABCD", "IJ  ", "KLMN", "QR  "}, 8, " 12345 ! kept", "", 3},
      {{"    ", "    ", "    ", "    "}, 9, " 3", "", 0},
      {{"LAST", "LINE", "    ", "    "}, 10, " x", "", 1},
  };
  for (const auto& w : want) {
    const Stmt s = next();
    SCOPED_TRACE(s.line);
    ASSERT_FALSE(s.eof);
    EXPECT_EQ(s.words, w.words);
    EXPECT_EQ(s.line_no, w.line_no);
    EXPECT_EQ(s.value, w.value);
    EXPECT_EQ(s.paren, w.paren);
    EXPECT_EQ(s.keyword_first, w.keyword_first);
    // Every statement comes back padded to 80 columns.
    EXPECT_EQ(s.line_length, 80);
    EXPECT_EQ(s.value_first, s.value.empty() ? s.value_last + 1 : s.value_first);
  }
  const Stmt end = next();
  EXPECT_TRUE(end.eof);
  // At end of file the line number stays at the last line read, 10, even though that line has no
  // newline.
  EXPECT_EQ(end.line_no, 10);
  EXPECT_EQ(errors_, 0);
  EXPECT_EQ(close_file(), 0);
}

TEST_F(ConfigFile, LineComesBackAsWrittenWithTabsAsBlanks) {
  open_text("Feed\tNames = Methane Water\r\n");
  const Stmt s = next(3);
  // The tab becomes one blank and the CR is dropped, so 26 characters are followed by 54 blanks of
  // padding.
  EXPECT_EQ(s.line, std::string("Feed Names = Methane Water") + std::string(54, ' '));
  EXPECT_EQ(s.words, (std::vector<std::string>{"FEED", "NAME", "    "}));
  // "=" sits at column 12, so the value runs from column 13 to 26.
  EXPECT_EQ(s.value_first, 13);  // the blank after "=" belongs to the value
  EXPECT_EQ(s.value_last, 26);
  EXPECT_EQ(close_file(), 0);
}

TEST_F(ConfigFile, FaultyLinesAreBoxedCountedAndSkipped) {
  const std::string long_line = "DESCRIPTION = " + std::string(67, 'x');  // 81 characters
  open_text("A = 1\n" + long_line + "\nB\x01 = 2\nDENSITY (KG/M3 = YES\nC (X) = 3\n" +
            "! " + std::string(100, '!') + "\n");
  EXPECT_EQ(next().words[0], "A   ");
  const Stmt c = next();
  EXPECT_EQ(c.words[0], "C   ");
  EXPECT_EQ(c.line_no, 5);
  EXPECT_EQ(errors_, 3);
  EXPECT_TRUE(next().eof);
  const std::string box_head =
      "\n     +---------------------- ERROR ---------------------+\n\n"
      "       Reading \"T.CFG\" configuration file.\n\n";
  const std::string box_foot = "\n     +--------------------------------------------------+\n";
  EXPECT_EQ(kesthost::config_err_text(),
            box_head + "       Line longer than 80 characters on line      2\n" + box_foot +
                box_head + "       Invalid character on line      3\n" + box_foot + box_head +
                "       Parenthesis not closed on line      4\n" + box_foot);
  EXPECT_EQ(close_file(), 0);
}

TEST_F(ConfigFile, EightyCharactersAndTrailingBlanksAreNoFault) {
  // This is 4 + 76 = 80 characters followed by six blanks, and trailing blanks beyond column 80
  // are not counted as overlong.
  open_text("V = " + std::string(76, 'y') + "      \n");
  const Stmt s = next();
  EXPECT_EQ(s.value_last, 80);
  EXPECT_EQ(errors_, 0);
  EXPECT_EQ(close_file(), 0);
}

// A list statement and its continuation lines, as the list readers see them.
class ListFile : public ConfigFile {
 protected:
  std::vector<std::string> names(const Stmt& s, int64_t max, int64_t& status, int64_t& count) {
    // The buffer holds 32 characters per name plus one spare slot filled with '#'. The check at
    // 562 finds that slot untouched when nothing was written past max names. A negative max is
    // clamped to zero slots.
    std::vector<char> buf(static_cast<size_t>(std::max<int64_t>(max, 0) * 32 + 32), '#');
    const int64_t len = 80;
    // Reading starts from the statement's value columns. Continuation lines are read from the same
    // unit, so line_no_ advances to the last line consumed.
    SARQ_READNAME(kCfgUnit, s.line.data(), len, line_no_, s.value_first, s.value_last, buf.data(),
                  count, max, status, 80, 32);
    std::vector<std::string> out;
    for (int64_t k = 0; k < count; ++k) out.push_back(kest::text::str(buf.data() + 32 * k, 32));
    EXPECT_EQ(buf[static_cast<size_t>(max * 32)], '#') << "wrote past the maximum";
    return out;
  }
};

TEST_F(ListFile, NamesRunOverContinuationLinesPastComments) {
  // A trailing & continues the list past comment and blank lines. Quotes, double or single, keep
  // blanks and commas inside a name. Commas and blanks separate names.
  open_text(
      "FEED NAMES = Methane, water &\n"
      "! between the lines\n"
      "\n"
      "   \"n butane\" 'A,B'  &\n"
      "   C3\n"
      "NEXT = 1\n");
  int64_t status = 0, count = -1;
  const auto got = names(next(), 10, status, count);
  EXPECT_EQ(got, (std::vector<std::string>{"Methane", "water", "n butane", "A,B", "C3"}));
  EXPECT_EQ(count, 5);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(line_no_, 5);
  const Stmt after = next();
  EXPECT_EQ(after.words[0], "NEXT");
  EXPECT_EQ(after.line_no, 6);
  EXPECT_EQ(close_file(), 0);
}

TEST_F(ListFile, ListFaultsAddToTheStatusAndStoreNoMoreThanTheMaximum) {
  const std::string long_name(33, 'N');
  open_text("L = A B &\n C D E\nM = " + long_name + " X\nN = \"open\n");
  // Only the first three names are stored. Dropping D and E counts one fault, which is added to
  // the starting 2.
  int64_t status = 2, count = 0;  // the status is only added to
  EXPECT_EQ(names(next(), 3, status, count), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(status, 3);
  status = 0;
  const auto m = names(next(), 5, status, count);
  // A 33-character name is cut to 32 and still stored, with one fault.
  EXPECT_EQ(m, (std::vector<std::string>{long_name.substr(0, 32), "X"}));
  EXPECT_EQ(status, 1);
  status = 0;
  // An unclosed quote still yields the name "open", with one fault.
  EXPECT_EQ(names(next(), 5, status, count), (std::vector<std::string>{"open"}));
  EXPECT_EQ(status, 1);
  const std::string err = kesthost::config_err_text();
  EXPECT_NE(err.find("       More than      3 names listed on line      2\n"), std::string::npos);
  EXPECT_NE(err.find("       Name longer than 32 characters on line      3\n"), std::string::npos);
  EXPECT_NE(err.find("       Quote not closed on line      4\n"), std::string::npos);
  EXPECT_EQ(close_file(), 0);
}

TEST_F(ListFile, ContinuationIntoTheEndOfTheFileIsAFault) {
  // The continuation finds only a comment and then end of file. That gives status 1, and line_no_
  // reaches 2 because the comment line was consumed.
  open_text("L = A &\n! only a comment\n");
  int64_t status = 0, count = 0;
  EXPECT_EQ(names(next(), 3, status, count), (std::vector<std::string>{"A"}));
  EXPECT_EQ(status, 1);
  EXPECT_EQ(line_no_, 2);
  EXPECT_TRUE(next().eof);
  EXPECT_EQ(close_file(), 0);
}

TEST_F(ListFile, UnconsumedContinuationLineIsAStatementOfItsOwn) {
  open_text("L = A &\nB C\n");
  EXPECT_EQ(next().words[0], "L   ");
  const Stmt s = next();
  EXPECT_EQ(s.words[0], "B   ");
  EXPECT_EQ(s.words[1], "C   ");
  EXPECT_EQ(close_file(), 0);
}

TEST_F(ListFile, RealsTakeEAndDExponentsAndCountFaults) {
  // The values are 1.5, -2D3 = -2000 and 4e-1 = 0.4, then .5, abc, 7 and 8 on the continuation
  // line. With a maximum of 3 only the first three are stored and v[3] keeps its 0.
  open_text("X = 1.5, -2D3 4e-1 &\n  .5 abc 7 8\n");
  const Stmt s = next();
  double v[4] = {0, 0, 0, 0};
  double guard = -1;
  int64_t count = 0, status = 0;
  SARQ_READDBLE(kCfgUnit, s.line.data(), 80, line_no_, s.value_first, s.value_last, v, count, 3,
                status, 80);
  EXPECT_EQ(count, 3);
  EXPECT_DOUBLE_EQ(v[0], 1.5);
  EXPECT_DOUBLE_EQ(v[1], -2000.0);
  EXPECT_DOUBLE_EQ(v[2], 0.4);
  EXPECT_EQ(v[3], 0.0);
  EXPECT_EQ(guard, -1);
  EXPECT_EQ(status, 2);  // "abc", and the values past the third
  EXPECT_EQ(line_no_, 2);
  EXPECT_EQ(close_file(), 0);
}

TEST_F(ConfigFile, ParenthesisTextIsTrimmedAndBoundedTo16) {
  struct Case {
    const char* line;
    const char* want;
    int64_t errors;
  };
  const Case cases[] = {
      {"DENSITY (  kg/m3  ) = YES", "kg/m3", 0},
      {"DENSITY = YES", "", 0},
      {"DENSITY () = YES", "", 0},
      {"DENSITY (ABCDEFGHIJKLMNOPQ) = YES", "ABCDEFGHIJKLMNOP", 1},
  };
  std::string file;
  for (const auto& c : cases) file += std::string(c.line) + "\n";
  open_text(file);
  for (const auto& c : cases) {
    const Stmt s = next();
    char text[16 + 1];
    // The '#' in the 17th byte checks that the text is bounded to 16 characters.
    text[16] = '#';
    int64_t errors = 0;
    // When a parenthesis exists, its last text column is first + size - 1, so "()" gives an empty
    // range one column before first. With no parenthesis both are 0.
    int64_t paren_last = s.paren_first >= 1 ? s.paren_first + static_cast<int64_t>(s.paren.size()) - 1 : 0;
    SARQ_RDPAREN(s.line.data(), s.line_no, s.paren_first, paren_last, text, 1, errors, 80, 16);
    EXPECT_EQ(kest::text::str(text, 16), c.want) << c.line;
    EXPECT_EQ(errors, c.errors) << c.line;
    EXPECT_EQ(text[16], '#');
  }
  EXPECT_EQ(close_file(), 0);
}

TEST_F(ConfigFile, OpenFindsTheFileByDirectoryAndModelOrByItsOwnPath) {
  tree_.write("models/Feed.cfg", "A = 1\n");
  tree_.write("Lower/tree/mix.cfg", "A = 1\n");
  tree_.write("dup/X.CFG", "A = 1\n");
  tree_.write("dup/x.cfg", "B = 1\n");
  const std::string root = tree_.root().string();
  struct Case {
    std::string dir;
    std::string model;
    int64_t status;
  };
  const Case cases[] = {
      {root + "/models/", "FEED", 0},
      {root + "/models", "FEED", 0},          // separator added
      {root + "\\MODELS\\", "feed", 0},       // backslashes, case-insensitive components
      {root + "/LOWER/TREE/", "MIX", 0},      // upper-cased directory, lower-case tree
      {root + "/models/FEED.CFG", "", 0},     // the directory text is the file's path
      {root + "/models/FEED.CFG", "ZZZ", 1},  // with a model name it is a directory
      {root + "/models/", "MISSING", 1},
      {root + "/models/", "", 1},  // a directory is no file
      {root + "/nowhere/", "FEED", 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(open_file(c.dir, c.model), c.status) << c.dir << " " << c.model;
    // Only successful opens are closed, so TearDown finds zero units open.
    if (c.status == 0) {
      EXPECT_EQ(close_file(), 0);
    }
  }
  // Exact name first; among case-insensitive matches the first in sorted order.
  struct Pick {
    const char* model;
    const char* ext;
    const char* first_word;
  };
  // Both X.CFG and x.cfg exist. An exact match of the case wins, and "x.Cfg" matches neither
  // exactly, so the first in byte order, X.CFG, is opened, since 'X' sorts before 'x'.
  for (const Pick& p : {Pick{"x", "cfg", "B   "}, Pick{"X", "CFG", "A   "}, Pick{"x", "Cfg", "A   "}}) {
    ASSERT_EQ(open_file(root + "/DUP/", p.model, p.ext), 0);
    EXPECT_EQ(next().words[0], p.first_word) << p.model << "." << p.ext;
    EXPECT_EQ(close_file(), 0);
  }
}

TEST_F(ConfigFile, UnitFaultsAndCloseFailure) {
  // The empty file gives end of file at once and leaves the line number at 0.
  tree_.write("A.CFG", "");
  ASSERT_EQ(open_file(tree_.dir(), "A"), 0);
  // A second open while the unit is open fails, and the first open stays in place.
  EXPECT_EQ(open_file(tree_.dir(), "A"), 1);  // unit already open
  EXPECT_EQ(kesthost::config_open_units(), 1);
  EXPECT_TRUE(next().eof);  // an empty file
  EXPECT_EQ(line_no_, 0);
  // The forced close failure returns 1, yet the unit is counted closed, and a second close with
  // nothing open returns 1 too.
  kesthost::config_fail_next_close();
  EXPECT_EQ(close_file(), 1);
  EXPECT_EQ(kesthost::config_open_units(), 0);  // closed all the same
  EXPECT_EQ(close_file(), 1);                   // nothing open
  // This open fails, so the next read is on a unit that is not open and counts one error.
  EXPECT_EQ(open_file(tree_.dir(), "A", "CFG", "STATUS=NEW"), 1);
  const int64_t before = errors_;
  EXPECT_TRUE(next().eof);  // reading a unit that is not open
  EXPECT_EQ(errors_, before + 1);
}

}  // namespace
