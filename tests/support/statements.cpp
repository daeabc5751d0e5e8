/*
 * Opens a written configuration on unit kCfgUnit through the host's file routines and reads it
 * back one statement at a time with SARQ_KEYWORD. StatementFile writes the text to a scratch tree
 * and opens it on construction. It closes the file on destruction unless close() ran first, and
 * next() passes its running line number and error count to read_statement.
 */
#include "support/statements.h"

#include <gtest/gtest.h>

#include <cstring>

#include "host/tavsolv.h"
#include "kesttext/fixed_text.h"

namespace kesttest {

int64_t open_cfg(const std::string& dir, const std::string& name, const char* ext,
                 const char* mode) {
  // Directory and name go in fixed 48- and 32-byte fields, and an empty name is passed with length
  // 1.
  char d[48], n[32];
  kest::text::put(d, 48, dir);
  kest::text::put(n, 32, name);
  int64_t status = 0;
  SARQ_OPEN(kCfgUnit, d, n, ext, mode, status, 48, name.empty() ? 1 : 32,
            static_cast<int64_t>(std::strlen(ext)), static_cast<int64_t>(std::strlen(mode)));
  return status;
}

int64_t close_cfg() {
  int64_t status = 0;
  SARQ_CLOSE(kCfgUnit, "STATUS=KEEP", status, 11);
  return status;
}

std::vector<std::string> Statement::word_list(int n) const {
  std::vector<std::string> out;
  for (int k = 1; k <= n; ++k) out.push_back(word(k));
  return out;
}

std::string Statement::value() const {
  // The reader's positions count from 1, and a last position before the first gives an empty
  // value.
  return value_last >= value_first
             ? std::string(line + value_first - 1, static_cast<size_t>(value_last - value_first + 1))
             : std::string();
}

std::string Statement::paren() const {
  return paren_first >= 1 && paren_last >= paren_first
             ? std::string(line + paren_first - 1, static_cast<size_t>(paren_last - paren_first + 1))
             : std::string();
}

StatementFile::StatementFile(const std::string& text) {
  tree_.write("T.CFG", text);
  open_ = open_cfg(tree_.dir(), "T") == 0;
  EXPECT_TRUE(open_);
}

StatementFile::~StatementFile() {
  if (open_) close_cfg();
}

Statement StatementFile::next(int64_t word_count) { return read_statement(line_no, errors, word_count); }

Statement read_statement(int64_t& line_no, int64_t& errors, int64_t word_count) {
  Statement s;
  // These start at -7 so a test can tell which positions the reader set.
  s.value_first = s.value_last = s.paren_first = s.paren_last = s.keyword_first = -7;
  SARQ_KEYWORD(kCfgUnit, word_count, s.words, s.end_of_file, s.line, s.value_first, s.value_last,
               s.paren_first, s.paren_last, s.keyword_first, s.keyword_end, s.line_length, line_no,
               errors, 4, 80);
  s.line_no = line_no;
  return s;
}

int64_t StatementFile::close() {
  // open_ is cleared first so that the destructor does not close the unit a second time.
  open_ = false;
  return close_cfg();
}

}  // namespace kesttest
