// The reference host's calculator services: the non-zero lists, the stack
// interpreter and the word reader, on good and bad input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/tavsolv.h"
#include "host/wikest.h"

namespace {

// Holds the equation and variable number of each nonzero written by SARQ_MATHSPR. Status starts at
// -5 so a test can see that the call wrote it.
struct Spr {
  std::vector<int64_t> eqs, vars;
  int64_t status = -5;
};

// Every operation gets option 1. conns holds three numbers per connection, and nconn is its size
// divided by 3. The refusal cases show that the first two numbers are variable positions that must
// lie in 1..nvar.
Spr spr(int64_t nvar, int64_t neq, int64_t nnz, std::vector<int64_t> nv, std::vector<int64_t> conns) {
  Spr s;
  // One guard element past nnz.
  s.eqs.assign(static_cast<std::size_t>(std::max<int64_t>(nnz, 0)) + 1, -1);
  // Both lists start filled with -1, including the guard, so any write past nnz or any write on
  // refusal shows.
  s.vars = s.eqs;
  const int64_t nops = static_cast<int64_t>(nv.size()), nconn = static_cast<int64_t>(conns.size()) / 3;
  std::vector<int64_t> opt(nv.size(), 1);
  SARQ_MATHSPR("M", nvar, neq, nnz, s.eqs.data(), s.vars.data(), nops, nv.data(), opt.data(),
               nconn, conns.data(), 0, 0, s.status, 1);
  return s;
}

// Worked through: operation 1 covers variables 1-3 (two operands and a result) and operation 2
// covers 4-6. Connection equation 3 ties variable 5 to variable 3, so nnz is 6 + 2 = 8 and the
// guard stays -1.
TEST(CalculatorHost, NonZeroListsFollowTheOperations) {
  // Two operations of two operands; operand 2 of operation 2 fed by result 1.
  const Spr s = spr(6, 3, 8, {2, 2}, {5, 3, 0});
  EXPECT_EQ(s.status, 0);
  EXPECT_EQ(s.eqs, (std::vector<int64_t>{1, 1, 1, 2, 2, 2, 3, 3, -1}));
  EXPECT_EQ(s.vars, (std::vector<int64_t>{1, 2, 3, 4, 5, 6, 5, 3, -1}));
}

TEST(CalculatorHost, NonZeroListsRefuseBadCountsAndPositions) {
  struct Case {
    const char* what;
    int64_t nvar, neq, nnz;
    std::vector<int64_t> nv, conns;
  };
  // Each case breaks one rule. For example, in "operands past nvar" two operations of two operands
  // plus a result need 6 variables, but nvar is 5.
  const Case cases[] = {
      {"nnz not nvar + 2 nconn", 6, 3, 7, {2, 2}, {5, 3, 0}},
      {"neq not nops + nconn", 6, 2, 8, {2, 2}, {5, 3, 0}},
      {"operands past nvar", 5, 3, 7, {2, 2}, {5, 3, 0}},
      {"position 0", 6, 3, 8, {2, 2}, {0, 3, 0}},
      {"position past nvar", 6, 3, 8, {2, 2}, {5, 7, 0}},
      {"negative count", 6, 2, 6, {-1, 6}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Spr s = spr(c.nvar, c.neq, c.nnz, c.nv, c.conns);
    // A refused list gets status 1 and no entry at all, the guard included.
    EXPECT_EQ(s.status, 1);
    EXPECT_EQ(s.eqs, std::vector<int64_t>(s.eqs.size(), -1));
  }
}

TEST(CalculatorHost, StackInterpreter) {
  // Column by column, capacity 3: codes, first indices, second indices.
  struct Case {
    const char* what;
    std::vector<int64_t> stack;
    int64_t count;
    double result;
    int64_t error;
  };
  const double kLeft = -99;
  // The stack holds codes, first indices and second indices, three each. In "pops", code 1 adds
  // v1+v2=3 and then v3+v4=7, and code 3 with indices 0,0 pops both sums, giving 3/7. Code 2
  // negates, code 4 subtracts and code 5 multiplies.
  const Case cases[] = {
      {"sum then div, top", {1, 3, 0, 1, 3, 0, 2, 4, 0}, 2, 0.75, 0},
      {"pops", {1, 1, 3, 1, 3, 0, 2, 4, 0}, 3, 3.0 / 7.0, 0},
      {"sign", {2, 0, 0, 4, 0, 0, 0, 0, 0}, 1, -4, 0},
      {"dif and mul", {4, 5, 0, 4, 0, 0, 1, 2, 0}, 2, 3 * 2, 0},
      {"index at the result", {1, 0, 0, 1, 0, 0, 5, 0, 0}, 1, kLeft, 1},
      {"negative index", {1, 0, 0, -1, 0, 0, 2, 0, 0}, 1, kLeft, 1},
      {"pop from empty", {1, 0, 0, 0, 0, 0, 1, 0, 0}, 1, kLeft, 1},
      {"division by 0", {4, 3, 0, 1, 1, 0, 1, 0, 0}, 2, kLeft, 1},
      {"unknown code", {9, 0, 0, 1, 0, 0, 2, 0, 0}, 1, kLeft, 1},
      {"no instruction", {1, 0, 0, 1, 0, 0, 2, 0, 0}, 0, kLeft, 1},
      // Rows past the capacity are not read: the count is cut to 3.
      {"count past capacity", {1, 1, 1, 1, 1, 1, 2, 2, 2}, 9, 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Values 1, 2, 3, 4, then the result; index 5 names the result itself.
    double v[6] = {1, 2, 3, 4, kLeft, 0};
    int64_t error = 0;
    const int64_t cap = 3;
    // With count 9 and capacity 3, the case "count past capacity" runs three sums of 1+2 and ends
    // with 3.
    SARQ_RPNINTRP(c.stack.data(), c.count, v, v[4], cap, error);
    EXPECT_EQ(error, c.error);
    EXPECT_DOUBLE_EQ(v[4], c.result);
  }
}

TEST(CalculatorHost, WordsDigitsAndExponential) {
  const std::string text = "  RESULT   12 x";
  char word[6];
  int64_t pos = 1;
  const int64_t len = static_cast<int64_t>(text.size());
  // The word is cut to width 4 ("RESU"), but pos moves past the whole of RESULT to 9, the blank
  // after it.
  SARQ_GETKEYW(word, 4, text.data(), pos, len, 6, len);
  EXPECT_EQ(std::string(word, 4), "RESU");
  EXPECT_EQ(pos, 9);
  SARQ_GETKEYW(word, 6, text.data(), pos, len, 6, len);
  EXPECT_EQ(std::string(word, 6), "12    ");
  // The second call reads "x" and the third finds no word: the field is blanked and pos ends at
  // len + 1.
  SARQ_GETKEYW(word, 6, text.data(), pos, len, 6, len);
  SARQ_GETKEYW(word, 6, text.data(), pos, len, 6, len);
  EXPECT_EQ(std::string(word, 6), "      ");
  EXPECT_EQ(pos, len + 1);
  // ISDIGIT looks only at the first character, and empty text gives 0.
  EXPECT_EQ(SARQ_ISDIGIT("7a", 1), 1);
  EXPECT_EQ(SARQ_ISDIGIT("a7", 1), 0);
  EXPECT_EQ(SARQ_ISDIGIT("", 0), 0);
  // STRLENB stops at the NUL and drops the trailing blanks before it, leaving 2.
  EXPECT_EQ(SARQ_STRLENB("ab  \0zz", 7), 2);
  // Arguments above 700 give the same value as 700.
  EXPECT_DOUBLE_EQ(SARQ_DEXP(1000.0), SARQ_DEXP(700.0));
}

}  // namespace
