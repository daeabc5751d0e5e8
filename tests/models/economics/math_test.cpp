// The calculator: its reader's statements and boxes, the structure of made
// blocks, the operation table, the init, the model routine and the failures
// of the creation.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "host/kesthost_test.h"
#include "host/tavsolv.h"
#include "host/wikest.h"
#include "kestlink/kestblk.h"
#include "kestlink/record.h"
#include "kesttext/fixed_text.h"
#include "models/common/common.h"
#include "models/economics/math.h"
#include "support/allocation_sweep.h"
#include "support/destroy_block.h"
#include "support/english_units.h"
#include "support/math_block.h"

namespace {

namespace rec = kest::rec;
namespace m = kest::math;
using kesttest::LyxView;
using kesttest::port_codes;
using kesttest::reading_box;
using kesttest::zone_ints;
using Lines = std::vector<std::string>;

// The single history message a failed read leaves behind. expect_boxes and the allocation sweep
// compare messages() against it exactly, so any extra history line fails them.
const char* kFailed = "!! nuv_math_create_cfg:\n   Error while reading the CFG file.\n";
// One SUM of three operands. It gives three operand variables plus one result, one equation and
// four nonzeroes.
const char* kSum3 = "MODEL TYPE = MATH\nOPERATION = SUM\nNUMBER OF VARIABLES = 3\n";
// Two operations of two operands each, with operand 2 of operation 2 tied to result 1. This gives
// 3 + 3 variables, one equation per operation plus one for the connection, and 3 + 3 + 2 = 8
// nonzeroes.
const char* kChained =
    "MODEL TYPE = CALC\nOPERATION 1 = SUM\nOPERATION 2 = PRODUCT\n"
    "NUMBER OF OPERATION 1 VARIABLES = 2\nNUMBER OF OPERATION 2 VARIABLES = 2\n"
    "OPERATION 2 VARIABLE 2 = RESULT 1\n";

// Tests that build blocks from configuration text through from_file. expect_boxes is the shared
// check for files that must fail to build.
class MathTest : public kesttest::MathHostTest {
 protected:
  // A file that must fail: every box of both passes (pass-2 boxes given
  // apart), the read-failure lines and nothing left.
  void expect_boxes(const std::string& model, const std::string& text, const std::vector<Lines>& both,
                    const std::vector<Lines>& pass2) {
    SCOPED_TRACE(model);
    // Clearing both first makes err() and messages() hold only what this one creation wrote.
    kesthost::config_err_clear();
    kesthost::history_clear();
    EXPECT_EQ(from_file(model, text), 0);
    std::string expected;
    // Reading runs twice, so every box in both is written once per pass. The expected text is the
    // full list, then the full list again, then the boxes only pass 2 produces.
    for (const Lines& b : both) expected += reading_box(model, b);
    for (const Lines& b : both) expected += reading_box(model, b);
    for (const Lines& b : pass2) expected += reading_box(model, b);
    EXPECT_EQ(err(), expected);
    // Exactly one history message is allowed: the read failure, with nothing from later creation
    // steps.
    EXPECT_EQ(messages(), kFailed);
    // Store totals and live blocks back at the fixture's values mean the failed creation released
    // all it had taken.
    EXPECT_EQ(kesthost::store_live_total(), live_);
    EXPECT_EQ(kesthost::blocks_live(), blocks_);
  }
};

// ---- the operation table ----------------------------------------------------------

TEST(MathOperations, EveryCodeAndItsGuards) {
  // One row per formula: the operation code, its operands and the value evaluate must return.
  struct Case {
    int64_t code;
    std::vector<double> x;
    double expected;
  };
  // Worked rows: code 3 divides in turn, 6/2/1 = 2, and a zero divisor gives 1e21. Code 4
  // subtracts the rest from the first, 10 - 1 - 2 = 7. Code 15 with 800 gives exp(700). Code 17
  // gives 100 times the ratio, 6/3 → 200, and 1e23 for a zero divisor. Code 19 takes the last
  // operand as x and the others as rising coefficients, 1 + 2·2 + 3·4 = 17, while {5, 9} leaves
  // just 5.
  const Case cases[] = {
      {1, {1, 2, 6}, 9},
      {2, {5}, -5},
      {3, {6, 2, 1}, 2},
      {3, {6, 0}, 1e21},
      {4, {10, 1, 2}, 7},
      {6, {2, 3, 4}, 24},
      {7, {1, 2, 6}, 3},
      {8, {2, 10}, 1024},
      {9, {-3}, 9},
      {10, {16}, 4},
      {11, {4}, 0.25},
      {11, {0}, 1e21},
      {12, {1000}, 3},
      {13, {2}, 100},
      {14, {std::exp(2.0)}, 2},
      {15, {1}, std::exp(1.0)},
      {15, {800}, std::exp(700.0)},
      {16, {-3}, -9},
      {17, {6, 3}, 200},
      {17, {6, 0}, 1e23},
      {18, {2, 8}, 4},
      {18, {7}, 7},
      {19, {1, 2, 3, 2}, 17},
      {19, {5, 9}, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // The last argument is the value returned for a code with no formula, as the 42 below shows.
    const double v = m::evaluate(c.code, c.x.data(), static_cast<int64_t>(c.x.size()), -1);
    // The tolerance is 1e-12 absolute up to magnitude 1 and relative beyond, so both 1e21 and 0.25
    // are checked tightly.
    EXPECT_NEAR(v, c.expected, 1e-12 * std::max(1.0, std::fabs(c.expected)));
  }
  // No formula: the interpreted code, code 5 and unknown codes keep the result.
  const double x[] = {1, 2};
  // Each of these codes returns the incoming 42 unchanged instead of computing from x.
  for (int64_t code : {0, 5, 20, -1}) EXPECT_EQ(m::evaluate(code, x, 2, 42), 42) << code;
  // A not-a-number denominator divides.
  const double nan_rest[] = {6, std::nan("")};
  // The zero-divisor guard does not catch NaN, so 6 / NaN comes out NaN rather than the 1e21 of a
  // zero divisor.
  EXPECT_TRUE(std::isnan(m::evaluate(3, nan_rest, 2, 0)));
}

TEST(MathOperations, Mnemonics) {
  // Matching ignores case and leading blanks and accepts several spellings per code, but not every
  // shortening. SU, L, LNX and empty text give -1, and so does DIV. LOG means code 14, like LN,
  // not LOG10's 12.
  const std::pair<const char*, int64_t> cases[] = {
      {"SUMMATION", 1}, {"sum", 1},   {"  SUM", 1},  {"SIGN", 2},   {"DIFF", 4},  {"MULT", 6},
      {"RATIO", 3},     {"PROD", 6},  {"AVG", 7},    {"AVERAGE", 7}, {"POWER", 8}, {"SQRT", 10},
      {"SQR", 9},       {"SQUARE", 9}, {"INV", 11},  {"LOG10", 12}, {"LOGE", 14}, {"LOG", 14},
      {"LN", 14},       {"ALOG", 13}, {"EXP", 15},   {"RSQ", 16},   {"PCT", 17},  {"GEOM", 18},
      {"POLY", 19},     {"L", -1},    {"LNX", -1},   {"", -1},      {"DIV", -1},  {"SU", -1},
  };
  // mnemonic_code receives an explicit character count, taken here from the text without its
  // terminator.
  for (const auto& [text, code] : cases)
    EXPECT_EQ(m::mnemonic_code(text, static_cast<int64_t>(std::string(text).size())), code)
        << text;
}

// ---- structure ----------------------------------------------------------------------

TEST_F(MathTest, OneSumOfThreeOperands) {
  const int64_t b = from_file("SUM3", kSum3);
  ASSERT_NE(b, 0);
  const LyxView v{b};
  // Four variables: the three operands plus the result.
  EXPECT_EQ(rec::word(b, rec::kNumVars), 4);
  EXPECT_EQ(rec::word(b, rec::kNumEqns), 1);
  EXPECT_EQ(rec::word(b, rec::kNumNz), 4);
  EXPECT_EQ(rec::word(b, rec::kModel), 11);
  EXPECT_EQ(v.var_names(), (Lines{"OPER_1_VAR_1", "OPER_1_VAR_2", "OPER_1_VAR_3",
                                  "OP_1_SUMMATION_RESULT"}));
  EXPECT_EQ(v.eqn_names(), (Lines{"Op 1 Summation Operation"}));
  // Operands are N and the result B. Only the operands get port codes, 1 to 3, while the result's
  // is 0.
  EXPECT_EQ(v.spec_letters(), "NNNB");
  EXPECT_EQ(port_codes(b), (std::vector<int64_t>{1, 2, 3, 0}));
  EXPECT_EQ(v.phys_types(), std::vector<int64_t>(4, 0));
  // With no TITLE statement the title here matches the generated equation name.
  EXPECT_EQ(kest::text::str(rec::carray(b, rec::kTitle), 80), "Op 1 Summation Operation");
  EXPECT_EQ(zone_ints(b, m::kOpCodes, 1), (std::vector<int64_t>{1}));
  // Pairs are (equation, variable): every nonzero lies in equation 1, covering the three operands
  // and the result.
  EXPECT_EQ(v.nonzeroes(),
            (std::vector<std::pair<int64_t, int64_t>>{{1, 1}, {1, 2}, {1, 3}, {1, 4}}));
  kesttest::destroy_block(b);
  // After destroy the store total is back at the fixture's starting value, so the block held
  // nothing else.
  EXPECT_EQ(kesthost::store_live_total(), live_);
}

TEST_F(MathTest, TwoOperationsWithAConnection) {
  const int64_t b = from_file("CHAIN", kChained);
  ASSERT_NE(b, 0);
  const LyxView v{b};
  // Variables go per operation, operands then result: 1, 2 and result 3 for operation 1, then 4, 5
  // and result 6 for operation 2.
  EXPECT_EQ(rec::word(b, rec::kNumVars), 6);
  EXPECT_EQ(rec::word(b, rec::kNumEqns), 3);
  EXPECT_EQ(rec::word(b, rec::kNumNz), 8);
  // The connection equation's name writes both numbers in five-wide fields.
  EXPECT_EQ(v.eqn_names()[2], "Result    1 ==> Oper    2 Var    2");
  // With two operations the port codes sit on the results, numbered by operation, and the operands
  // carry none.
  EXPECT_EQ(port_codes(b), (std::vector<int64_t>{0, 0, 1, 0, 0, 2}));
  EXPECT_EQ(v.phys_types(), std::vector<int64_t>(6, 0));
  // Variable 5 is B instead of N because the connection equation fixes it from result 1.
  EXPECT_EQ(v.spec_letters(), "NNBNBB");
  // Stored as target variable, source variable and 0: operand 2 of operation 2 is variable 5, and
  // result 1 is variable 3.
  EXPECT_EQ(zone_ints(b, m::kConnections, 3), (std::vector<int64_t>{5, 3, 0}));
  EXPECT_EQ(rec::word(b, m::kConnCount), 1);
  // Operation 1's variables, operation 2's, then the connection's two.
  EXPECT_EQ(v.nonzeroes(), (std::vector<std::pair<int64_t, int64_t>>{
                               {1, 1}, {1, 2}, {1, 3}, {2, 4}, {2, 5}, {2, 6}, {3, 5}, {3, 3}}));
  kesttest::destroy_block(b);
}

TEST_F(MathTest, ManyOperationsKeepDistinctNamesAndStopPortsAt99) {
  std::string text = "MODEL TYPE = MATH\n";
  // Each SUM without a count gets one operand, so 101 operations make 202 variables.
  for (int i = 1; i <= 101; ++i) text += "OPERATION " + std::to_string(i) + " = SUM\n";
  const int64_t b = from_file("MANY", text);
  ASSERT_NE(b, 0);
  const LyxView v{b};
  const Lines names = v.var_names();
  ASSERT_EQ(names.size(), 202u);
  // Index 198 is 2·99, the first of operation 100's pair; wider numbers still give distinct names.
  EXPECT_EQ(names[198], "OPER_100_VAR_1");
  EXPECT_EQ(names[199], "OP_100_SUMMATION_RESULT");
  EXPECT_EQ(names[200], "OPER_101_VAR_1");
  const std::vector<int64_t> ports = port_codes(b);
  // Index 2·98+1 = 197 is result 99 with port 99. From result 100 on, at 199 and 201, the code is
  // 0.
  EXPECT_EQ(ports[197], 99);   // result of operation 99
  EXPECT_EQ(ports[199], 0);    // result of operation 100
  EXPECT_EQ(ports[201], 0);
  kesttest::destroy_block(b);
}

TEST_F(MathTest, DescriptionsAreCutUpperCasedAndDefaultsFillTheRest) {
  // The file mixes forms: DIF, a description for operation 1 given without its number, an
  // over-long description, and operation 2 with both a result and an operation description.
  const int64_t b = from_file(
      "DESC",
      "MODEL TYPE = MATH\nTITLE = Mine\nOPERATION 1 = DIF\nNUMBER OF OPERATION 1 VARIABLES = 2\n"
      "OPERATION 1 VARIABLE 2 DESCRIPTION = a description longer than thirty chars\n"
      "VARIABLE 1 DESCRIPTION = first one\nOPERATION 2 = SQRT\n"
      "RESULT 2 DESCRIPTION = root\nOPERATION 2 DESCRIPTION = the root\n");
  ASSERT_NE(b, 0);
  const LyxView v{b};
  // Variable descriptions are upper-cased, blanks become underscores, and they are cut to 30
  // characters. Undescribed variables keep their generated names.
  EXPECT_EQ(v.var_names(), (Lines{"FIRST_ONE", "A_DESCRIPTION_LONGER_THAN_THIR",
                                  "OP_1_DIFFERENCE_RESULT", "OPER_2_VAR_1", "ROOT"}));
  // The operation description is kept as written, not upper-cased, while operation 1 keeps the
  // generated name.
  EXPECT_EQ(v.eqn_names(), (Lines{"Op 1 Difference Operation", "the root"}));
  EXPECT_EQ(kest::text::str(rec::carray(b, rec::kTitle), 80), "Mine");
  kesttest::destroy_block(b);
}

// ---- statements ---------------------------------------------------------------------

TEST_F(MathTest, ConnectionFormsCountsAndInterpretedStack) {
  // One row per file: the expected variable count, connection count and stored operation codes.
  struct Case {
    const char* what;
    std::string text;
    int64_t nvar, nconn;
    std::vector<int64_t> codes;
  };
  const std::string two = "MODEL TYPE = MATH\nOPERATION 1 = SUM\nOPERATION 2 = SUM\n";
  // "raised" gives 2 + 4 = 6 variables as operation 2 grows to three operands, and "set again"
  // gives 2 + 5 = 7 after the count of 4. The stack file gives four operands plus one result and
  // operation code 0, the interpreted one.
  const Case cases[] = {
      {"result form", two + "OPERATION 2 VARIABLE 1 = RESULT 1\n", 4, 1, {1, 1}},
      {"number form", two + "OPERATION 2 VARIABLE 1 = 1\n", 4, 1, {1, 1}},
      // A connection to operand 3 raises the count; a later count sets it.
      {"raised", two + "OPERATION 2 VARIABLE 3 = 1\n", 6, 1, {1, 1}},
      {"set again",
       two + "OPERATION 2 VARIABLE 3 = 1\nNUMBER OF OPERATION 2 VARIABLES = 4\n", 7, 1, {1, 1}},
      {"stack", "MODEL TYPE = MATH\nOPERATION = SUM\nNUMBER OF VARIABLES = 4\nSUM = 1 2\nDIV = 3 4\n",
       5, 0, {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int64_t b = from_file("CONN", c.text);
    ASSERT_NE(b, 0) << err();
    EXPECT_EQ(rec::word(b, rec::kNumVars), c.nvar);
    EXPECT_EQ(rec::word(b, m::kConnCount), c.nconn);
    // kOpCount gives how many codes to read from the zone.
    EXPECT_EQ(zone_ints(b, m::kOpCodes, rec::word(b, m::kOpCount)), c.codes);
    kesttest::destroy_block(b);
  }
  // cases[4] is the stack file, built again to read its instruction zone.
  const int64_t b = from_file("STACK", cases[4].text);
  ASSERT_NE(b, 0);
  EXPECT_EQ(rec::word(b, m::kInstrCount), 2);
  // Codes, first indices, second indices.
  EXPECT_EQ(zone_ints(b, m::kInstructions, 6), (std::vector<int64_t>{1, 3, 1, 3, 2, 4}));
  kesttest::destroy_block(b);
}

TEST_F(MathTest, FaultsGiveTheirExactBoxes) {
  const std::string head = "MODEL TYPE = MATH\n";
  // Builds the three-line box for a statement without a usable operation or variable number; the
  // line number sits in a six-wide field.
  const auto expecting = [](int line, const std::string& field) {
    return Lines{"  Invalid keywords identified on line " + kest::text::int_field(line, 6),
                 "  in field \"" + field + "\"", "  Expecting operation or variable number."};
  };
  // Result 2 feeding an operand of operation 2 itself is refused while reading, so its box appears
  // in both passes.
  expect_boxes("SELF", head + "OPERATION 1 = SUM\nOPERATION 2 = SUM\nOPERATION 2 VARIABLE 1 = 2\n",
               {{"  Invalid internal connection, line      4",
                 "  in field \"OPERATION 2 VARIABLE 1 = 2\" ",
                 "  Result of an operation cannot be connected",
                 "   to a variable used in the same operation."}},
               {});
  // RATIO with the default single operand fails its minimum of 2, a check reported only in pass 2.
  expect_boxes("RATIO1", head + "OPERATION 1 = SUM\nOPERATION 2 = SUM\nOPERATION 3 = RATIO\n", {},
               {{"  Insufficient number of operands for",
                 "   specified operation #   3 minimum of 2"}});
  // A count with neither an OPERATION statement nor instructions fails the closing check of pass
  // 2.
  expect_boxes("NOOP", head + "NUMBER OF VARIABLES = 2\n", {},
               {{"  No arithmetic operation(s) specified for", "  operation 1 - or - ",
                 "  interpreted operation instruction stack."}});
  expect_boxes("NOOP2", head + "OPERATION 1 = SUM\nOPERATION 2 DESCRIPTION = nothing\n", {},
               {{"  No arithmetic operation specified for", "  Operation #   2"}});
  // Instructions in a several-operation file make operation 1 interpreted.
  expect_boxes("STACK2", head + "OPERATION 1 = SUM\nOPERATION 2 = SUM\nSUM = 1 2\n", {},
               {{"  No arithmetic operation specified for", "  Operation #   1"}});
  expect_boxes("LNX", head + "OPERATION = LNX\n", {},
               {{"  Invalid operation type \"OPERATION = LNX\" specified.",
                 "  Check the SARQ manual for valid keywords."}});
  // SIG takes one operand index, so two are refused.
  expect_boxes("SIG2", head + "SIG = 1 2\n", {},
               {{"  Invalid number of operand indices on line      2",
                 "  in field \"SIG = 1 2\"", "  The expected number of operands is   1."}});
  // A non-numeric operation number is refused while reading, hence once in each pass.
  expect_boxes("NODIGIT", head + "OPERATION = SUM\nOPERATION X DESCRIPTION = a\n",
               {expecting(3, "OPERATION X DESCRIPTION = a")}, {});
  // Numbers below 1 name nothing: refused as a missing number.
  expect_boxes("ZERO", head + "OPERATION = SUM\nOPERATION 0 = SUM\nOPERATION 1 VARIABLE 0 = 2\n",
               {expecting(3, "OPERATION 0 = SUM"), expecting(4, "OPERATION 1 VARIABLE 0 = 2")},
               {});
  // An unknown word after the operation number is refused in both passes. The trailing blank after
  // the quoted field is part of the expected text.
  expect_boxes("BADSTMT", head + "OPERATION = SUM\nOPERATION 1 FOO = 3\n",
               {{"  Invalid operation statement, line      3", "  in field \"OPERATION 1 FOO = 3\" ",
                 "  Statement not understood."}},
               {});
  // A count of 0 is refused, and the box quotes it in a three-wide field.
  expect_boxes("COUNT0", head + "OPERATION = SUM\nNUMBER OF VARIABLES = 0\n", {},
               {{"  Invalid number of variables (  0) on line      3",
                 "  in field \"NUMBER OF VARIABLES = 0\".", "  At least 1 variable is required."}});
  // The connection names operation 7, which the file never defines; this shows only in pass 2.
  expect_boxes("UNDEF", head + "OPERATION = SUM\nOPERATION 1 VARIABLE 2 = 7\n", {},
               {{"  Invalid internal connection to operation   7",
                 "  Operation   7 is not defined."}});
  // Index 5 exceeds the single operand of the only operation, so the box gives 1 as the maximum.
  expect_boxes("VDESC", head + "OPERATION = SUM\nVARIABLE DESCRIPTION (5) = x\n", {},
               {{"  Invalid description index (  5) on line      3",
                 "  in field \"VARIABLE DESCRIPTION (5) = x\".", "  Maximum index allowed:   1"}});
  // A model type other than MATH is refused in both passes.
  expect_boxes("TYPE", "MODEL TYPE = MIXER\nOPERATION = SUM\n",
               {{"  The model type is specified as \"MIXER\" ", "  but a MATH model was called."}},
               {});
}

TEST_F(MathTest, SourceWordFaultCountsTwiceInEachPass) {
  kesthost::config_err_clear();
  // An unknown source word in a connection fails the creation, and each pass writes the same
  // single box.
  EXPECT_EQ(from_file("SRC", "MODEL TYPE = MATH\nOPERATION 1 = SUM\nOPERATION 2 = SUM\n"
                             "OPERATION 2 VARIABLE 1 = FOO 1\n"),
            0);
  const Lines box = {"  Invalid operation statement, line      4",
                     "  in field \"OPERATION 2 VARIABLE 1 = FOO 1\" ", "  Statement not understood."};
  EXPECT_EQ(err(), reading_box("SRC", box) + reading_box("SRC", box));
  // Directly: the error count of one pass is 2.
  char d[48], mdl[32], title[80], text[8];
  kest::text::put(d, 48, tree_.dir());
  kest::text::put(mdl, 32, "SRC");
  int64_t options[100] = {}, nops = 0, nv[1], opt[1], nconn = 0, conns[3], instr[3], ninstr = 0;
  int64_t nopcap = 1, maxvars = 1, conncap = 1, instrcap = 1, errors = 0;
  char vd[30], rd[30], od[65];
  const int64_t err_unit = SARQ_INT("err", 3), std_unit = SARQ_INT("std", 3);
  // The trailing lengths give each character argument's size: directory 48, model 32, title 80,
  // descriptions 30, 30 and 65, text 8.
  nuv_math_read_cfg(d, mdl, title, 1, nops, nv, opt, nconn, conns, vd, rd, od, instr, ninstr,
                    nopcap, maxvars, conncap, instrcap, text, options, 100, std_unit, err_unit,
                    errors, 48, 32, 80, 30, 30, 65, 8);
  // The single bad statement adds 2 to the count, though only one box is written per pass.
  EXPECT_EQ(errors, 2);
  // Pass 1 counts both operations despite a capacity of 1, and it does not count the bad
  // connection.
  EXPECT_EQ(nops, 2);
  EXPECT_EQ(nconn, 0);
}

// A file grown between the passes: pass 2 with pass 1's capacities (here
// 1 each) reports what does not fit and writes nothing past the arrays.
TEST_F(MathTest, PassTwoNeverWritesPastTheCapacities) {
  // Capacities of 1 meet two operations, three connections, two instructions and a count of 5.
  tree_.write("GROWN.CFG",
              "MODEL TYPE = MATH\nOPERATION 1 = SUM\nOPERATION 2 = SUM\nOPERATION 1 VARIABLE 1 = 2\n"
              "OPERATION 1 VARIABLE 1 = 3\nOPERATION 1 VARIABLE 2 DESCRIPTION = x\n"
              "OPERATION 1 VARIABLE 2 = 2\nSUM = 1 2\nSUM = 1 2\n"
              "NUMBER OF OPERATION 1 VARIABLES = 5\n");
  char d[48], mdl[32], title[80], text[8];
  kest::text::put(d, 48, tree_.dir());
  kest::text::put(mdl, 32, "GROWN");
  int64_t options[100] = {}, nops = 0, nconn = 0, ninstr = 0, errors = 0;
  int64_t nopcap = 1, maxvars = 1, conncap = 1, instrcap = 1;
  // One element each, then guards that must stay untouched.
  std::vector<int64_t> nv(2, -7), opt(2, -7), conns(4, -7), instr(4, -7);
  std::string vd(31, '#'), rd(31, '#'), od(66, '#');
  const int64_t err_unit = SARQ_INT("err", 3), std_unit = SARQ_INT("std", 3);
  nuv_math_read_cfg(d, mdl, title, 2, nops, nv.data(), opt.data(), nconn, conns.data(), vd.data(),
                    rd.data(), od.data(), instr.data(), ninstr, nopcap, maxvars, conncap, instrcap,
                    text, options, 100, std_unit, err_unit, errors, 48, 32, 80, 30, 30, 65, 8);
  EXPECT_GT(errors, 0);
  // Only the first of each kind is stored: one operation, one connection, one instruction.
  EXPECT_EQ(nops, 1);
  EXPECT_EQ(nconn, 1);
  EXPECT_EQ(ninstr, 1);
  // The guards still hold -7 and '#', so nothing was written beyond capacity.
  EXPECT_EQ(nv[1], -7);
  EXPECT_EQ(opt[1], -7);
  EXPECT_EQ(conns[3], -7);
  EXPECT_EQ(instr[3], -7);
  EXPECT_EQ(vd[30], '#');
  EXPECT_EQ(rd[30], '#');
  EXPECT_EQ(od[65], '#');
  EXPECT_EQ(nv[0], 1);  // 5 is more than maxvars: not stored
}

TEST_F(MathTest, MoreThanAHundredErrorsEndTheLoopButTheChecksRun) {
  std::string text = "MODEL TYPE = MATH\nNUMBER OF VARIABLES = 2\n";
  // 120 lines, each with a non-numeric operation number and so each an error.
  for (int k = 0; k < 120; ++k) text += "OPERATION X = SUM\n";
  kesthost::config_err_clear();
  EXPECT_EQ(from_file("LIMIT", text), 0);
  const std::string e = err();
  // 101 boxes in pass 2, then the closing check's own box.
  std::size_t boxes = 0;
  // Each box holds one ERROR header, so counting headers counts boxes.
  for (std::size_t p = e.find("ERROR"); p != std::string::npos; p = e.find("ERROR", p + 1)) ++boxes;
  // The count is 101 boxes from each pass plus the closing check's box, which appears because no
  // operation was ever set.
  EXPECT_EQ(boxes, 101u + 101u + 1u);
  EXPECT_NE(e.find("No arithmetic operation(s)"), std::string::npos);
}

// ---- init and model routine -------------------------------------------------------------

TEST_F(MathTest, InitComputesFromOperandsOwnValuesAndHandsAStackToTheHost) {
  // The operands are numbers without a unit: made and started under the
  // English unit set, the block computes the same results.
  int64_t block = 0, mode = 0, error = 7;
  // The block is made and started once under its own units and once under the English set, and the
  // results must match.
  for (bool english : {false, true}) {
    SCOPED_TRACE(english ? "English" : "own units");
    std::optional<kesttest::EnglishUnits> units;
    if (english) units.emplace();
    const int64_t b = from_file("INIT", kChained);
    ASSERT_NE(b, 0);
    double* values = rec::darray(b, rec::kInit);
    // Operation 1 starts with operands 1 and 2 and result 0; operation 2 starts with operands 3
    // and 5 and result 0.
    const double start[] = {1, 2, 0, 3, 5, 0};
    std::copy(std::begin(start), std::end(start), values);
    block = b;
    // error starts at 7, so a success must overwrite it with 0.
    error = 7;
    // Init computes each result from the operands' present values: 1 + 2 = 3, and 3 · 5 = 15.
    nuv_math_init(block, mode, error);
    EXPECT_EQ(error, 0);
    // Operation 2 takes its operand's own 5, not operation 1's new 3.
    EXPECT_EQ(std::vector<double>(values, values + 6), (std::vector<double>{1, 2, 3, 3, 5, 15}));
    const int64_t base = rec::word(b, rec::kInit);
    // A zero value base makes init fail with error 1. The word is restored before destroy_block,
    // so the block is released as built.
    rec::word(b, rec::kInit) = 0;
    error = 0;
    nuv_math_init(block, mode, error);
    EXPECT_EQ(error, 1);
    rec::word(b, rec::kInit) = base;
    kesttest::destroy_block(b);
  }

  // One operation of four operands, with no OPERATION statement, computed by the two instructions.
  const int64_t s = from_file("ISTACK", "MODEL TYPE = MATH\nNUMBER OF VARIABLES = 4\n"
                                        "SUM = 1 2\nDIV = 3 4\n");
  ASSERT_NE(s, 0);
  double* values = rec::darray(s, rec::kInit);
  // The fifth value, the result, starts at -1 and must be overwritten.
  const double x[] = {1, 2, 3, 4, -1};
  std::copy(std::begin(x), std::end(x), values);
  block = s;
  nuv_math_init(block, mode, error);
  EXPECT_EQ(error, 0);
  // 0.75 = 3 / 4, from the DIV instruction on operands 3 and 4.
  EXPECT_EQ(values[4], 0.75);
  EXPECT_EQ(std::vector<double>(values, values + 4), (std::vector<double>{1, 2, 3, 4}));
  kesttest::destroy_block(s);
}

// Runs the model routine on the kChained block, with values that satisfy every equation.
class MathModel : public MathTest {
 protected:
  void SetUp() override {
    MathTest::SetUp();
    block_ = from_file("MODEL", kChained);
    ASSERT_NE(block_, 0);
    // 1 + 2 = 3, 4 · 3 = 12, and operand 5 equals result 1 (3), so all three residuals are zero.
    x_ = {1, 2, 3, 4, 3, 12};
    // Residuals and Jacobian start at -9, so a missing or failed write shows.
    f_.assign(3, -9.0);
    bj_.assign(8, -9.0);
    kesthost::eval_calls_clear();
  }
  void TearDown() override {
    if (block_ != 0) kesttest::destroy_block(block_);
    MathTest::TearDown();
  }
  int64_t call(int64_t mode, int64_t& error) {
    // 6 variables, 3 equations and 8 nonzeroes, as kChained makes. The row pointers, nonzero
    // variables and groups come from the block's own arrays.
    int64_t b = block_, nvar = 6, neq = 3, nnz = 8, groups = rec::word(block_, rec::kGroupCount);
    int64_t work_size = 4, flag = -5;
    double work[4] = {};
    nuv_math_mdl(b, nvar, neq, nnz, x_.data(), f_.data(), bj_.data(),
                 rec::iarray(block_, rec::kRowPtr), rec::iarray(block_, rec::kNzVar), groups,
                 rec::iarray(block_, rec::kGroup), work, work_size, &flag, mode, &error);
    // The returned mode is its value after the call; a failed evaluation turns it into -1.
    return mode;
  }
  // The names of the host routines called since the last eval_calls_clear, in call order.
  std::vector<std::string> names() const {
    std::vector<std::string> n;
    for (const auto& c : kesthost::eval_calls()) n.push_back(c.name);
    return n;
  }
  int64_t block_ = 0;
  std::vector<double> x_, f_, bj_;
};

TEST_F(MathModel, ResidualsAndJacobianThroughTheHost) {
  int64_t error = 4;
  // Mode 2 asks for residuals and mode 7 for the Jacobian, each through one host evaluation.
  EXPECT_EQ(call(2, error), 2);
  EXPECT_EQ(error, 0);
  // result - sum, result - product, operand - source.
  EXPECT_EQ(f_, (std::vector<double>{0, 0, 0}));
  EXPECT_EQ(call(7, error), 7);
  EXPECT_EQ(error, 0);
  const auto calls = kesthost::eval_calls();
  ASSERT_EQ(calls.size(), 2u);
  // The residual call writes neq = 3 values, and the Jacobian call writes nnz = 8.
  EXPECT_EQ(calls[0].written, 3);
  EXPECT_EQ(calls[1].written, 8);
  // d(x6 - x4 x5)/dx4 = -x5.
  const int64_t* rows = rec::iarray(block_, rec::kRowPtr);
  const int64_t* cols = rec::iarray(block_, rec::kNzVar);
  // Row pointers are 1-based: entries rows[1] to rows[2]-1 belong to equation 2, and cols[k-1]
  // gives their variable numbers.
  for (int64_t k = rows[1]; k < rows[2]; ++k)
    if (cols[k - 1] == 4) {
      // x5 is 3, so d(x6 - x4·x5)/dx4 = -3.
      EXPECT_NEAR(bj_[static_cast<std::size_t>(k - 1)], -3, 1e-6);
    }
}

TEST_F(MathModel, FailuresAndOtherModes) {
  int64_t report = 0, mu1 = 0, mu2 = 0;
  // Fetches the unit numbers; mu2 then mu1 must be passed to the error routine.
  nuv_get_luns(report, mu1, mu2);
  // The next host evaluation fails. Mode 2 then returns -1 with error 1, and the error routine
  // runs after the failed residual.
  kesthost::eval_fail_next(true);
  int64_t error = 0;
  EXPECT_EQ(call(2, error), -1);
  EXPECT_EQ(error, 1);
  EXPECT_EQ(names(), (std::vector<std::string>{"SARQ_MATHRES", "SARQ_MATHERR"}));
  // The second message unit first.
  EXPECT_EQ(kesthost::eval_calls()[1].scalars[0], mu2);
  EXPECT_EQ(kesthost::eval_calls()[1].scalars[1], mu1);
  kesthost::eval_calls_clear();
  kesthost::eval_fail_next(true);
  // A failed Jacobian also returns -1 with error 1, but calls no error routine.
  EXPECT_EQ(call(7, error), -1);
  EXPECT_EQ(error, 1);
  EXPECT_EQ(names(), (std::vector<std::string>{"SARQ_MATHJAC"}));
  // Neither failure wrote any residual or Jacobian value.
  EXPECT_EQ(f_, std::vector<double>(3, -9.0));
  EXPECT_EQ(bj_, std::vector<double>(8, -9.0));
  kesthost::eval_calls_clear();
  error = 5;
  // Mode 5 calls the report routine and leaves error as it came.
  EXPECT_EQ(call(5, error), 5);
  EXPECT_EQ(error, 5);
  // Modes 10, 0 and 3 call nothing and leave both mode and error unchanged.
  for (int64_t mode : {10, 0, 3}) {
    error = 6;
    EXPECT_EQ(call(mode, error), mode);
    EXPECT_EQ(error, 6);
  }
  EXPECT_EQ(names(), (std::vector<std::string>{"SARQ_MATHRPT"}));
}

// ---- creation failures --------------------------------------------------------------------

TEST_F(MathTest, EveryAllocationFailedInTurnLeavesNothing) {
  bool read_seen = false, ports_seen = false;
  // Each allocation of the kChained creation fails in turn. After each attempt the history is
  // inspected, and both the read failure and the port failure must be seen at least once.
  const int64_t k = kesttest::sweep_allocation_failures(
      [&] { return from_file("ALLOC", kChained); }, 299, [&](int64_t) {
        const std::string h = messages();
        if (h == kFailed) read_seen = true;
        if (h.find("!! nuv_math_base_create:\n   Error while creating ports.\n") != std::string::npos)
          ports_seen = true;
      });
  // The sweep's result must lie between 16 and 299.
  EXPECT_LT(k, 300);
  EXPECT_GT(k, 15);
  EXPECT_TRUE(read_seen);
  EXPECT_TRUE(ports_seen);
}

TEST_F(MathTest, FailedGroupingReleasesTheBlockQuietly) {
  // Grouping fails after reordering. Creation returns 0, writes no history message and leaves
  // nothing allocated.
  kesthost::group_fail_after_reorder(true);
  EXPECT_EQ(from_file("GROUP", kSum3), 0);
  EXPECT_EQ(messages(), "");
  EXPECT_EQ(kesthost::store_live_total(), live_);
}

TEST_F(MathTest, DestroyOfBlockZeroDoesNothing) {
  int64_t zero = 0;
  // Block 0 is ignored, with no history written.
  nuv_math_destroy(zero);
  EXPECT_EQ(history(), "");
}

}  // namespace

namespace {

// The builder on arrays of its own: a connection that names no operation
// converts to zeros, which the host's lists refuse (one error, no list
// written); a good one is listed.
TEST(MathBuild, ConnectionsAreConvertedAndBadOnesRefused) {
  // conn holds operation, operand and source operation; converted is what the builder leaves in
  // conn afterwards.
  struct Case {
    const char* what;
    std::vector<int64_t> conn;
    std::vector<int64_t> converted;
    int64_t errors;
  };
  // Operand 2 of operation 2 is variable 2 + 1 + 2 = 5, and result 1 is variable 3. Source 3 and
  // operand 3 do not exist, since there are two operations of two operands each.
  const Case cases[] = {
      {"good", {2, 2, 1}, {5, 3, 0}, 0},
      {"no such source", {2, 2, 3}, {0, 0, 0}, 1},
      {"no such operand", {2, 3, 1}, {0, 0, 0}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Same shape as kChained: SUM and PRODUCT with two operands each, giving 6 variables, 3
    // equations and 8 nonzeroes.
    const int64_t nops = 2, nv[] = {2, 2}, opt[] = {1, 6}, nconn = 1, nopcap = 2;
    const int64_t nvar = 6, neq = 3, nnz = 8;
    std::vector<int64_t> conn = c.conn;
    std::string vdesc(2 * 2 * 30, ' '), rdesc(2 * 30, ' '), odesc(2 * 65, ' ');
    std::vector<double> values(nvar), lower(nvar), upper(nvar), aux(nvar);
    // The nonzero lists are one longer than nnz and filled with -1, so the last entry catches a
    // write past the end.
    std::vector<int64_t> nz_vars(nnz + 1, -1), nz_eqns(nnz + 1, -1), ports(nvar), types(nvar);
    std::string names(65 * nvar, ' '), eqns(65 * neq, ' '), cls(nvar, ' '), spec(nvar, ' '),
        qual(nvar, ' ');
    char scratch[80];
    int64_t errors = 0;
    const int64_t unit = SARQ_INT("err", 3);
    nuv_math_build("", "M", scratch, nops, nv, opt, nconn, conn.data(), vdesc.data(),
                   rdesc.data(), odesc.data(), nopcap, nullptr, nvar, neq, nnz, values.data(),
                   lower.data(), upper.data(), aux.data(), nz_vars.data(), nz_eqns.data(),
                   names.data(), eqns.data(), cls.data(), spec.data(), ports.data(), qual.data(),
                   types.data(), unit, unit, errors, 48, 32, 80, 30, 30, 65);
    EXPECT_EQ(errors, c.errors);
    EXPECT_EQ(conn, c.converted);
    EXPECT_EQ(nz_vars[nnz], -1);
    if (c.errors != 0) {
      // A refused connection leaves the whole nonzero list unwritten.
      EXPECT_EQ(nz_vars, std::vector<int64_t>(nnz + 1, -1));
    }
  }
}

}  // namespace
