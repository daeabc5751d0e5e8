// Reads a configuration text statement by statement through the host's
// SARQ_KEYWORD, keeping the raw arrays so a test can hand a statement on to
// the other host readers exactly as a library reader would.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "support/temp_tree.h"

namespace kesttest {

constexpr int64_t kCfgUnit = 41;

// SARQ_OPEN of <dir><name>.<ext> on kCfgUnit; returns the status.
int64_t open_cfg(const std::string& dir, const std::string& name, const char* ext = "CFG",
                 const char* mode = "STATUS=OLD,READONLY");
// SARQ_CLOSE of kCfgUnit with STATUS=KEEP; returns the status.
int64_t close_cfg();

struct Statement {
  char words[5 * 4];
  char line[80];
  int64_t end_of_file = 0, value_first = 0, value_last = 0, paren_first = 0, paren_last = 0;
  int64_t keyword_first = 0, keyword_end = 0, line_length = 0;
  int64_t line_no = 0;

  bool eof() const { return (end_of_file & 1) != 0; }
  std::string word(int k) const { return std::string(words + 4 * (k - 1), 4); }
  std::vector<std::string> word_list(int n) const;
  std::string text() const { return std::string(line, 80); }
  // The value columns' text, and the parenthesis columns' text.
  std::string value() const;
  std::string paren() const;
};

// The next statement of kCfgUnit (SARQ_KEYWORD with the given counters).
Statement read_statement(int64_t& line_no, int64_t& errors, int64_t word_count = 4);

class StatementFile {
 public:
  // Writes text as T.CFG in a fresh tree and opens it.
  explicit StatementFile(const std::string& text);
  ~StatementFile();

  Statement next(int64_t word_count = 4);
  int64_t close();

  int64_t line_no = 0;
  int64_t errors = 0;

 private:
  TempTree tree_;
  bool open_ = false;
};

}  // namespace kesttest
