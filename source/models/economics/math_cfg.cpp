// The calculator's configuration file on the common reading frame: operations
// and their mnemonics, operand counts, descriptions, internal connections and
// the instruction stack. Statements whose first word is OPER, NUMB, VARI or
// RESU carry numbers in their keyword words, so those rows match the first
// word only and their handlers read the rest; every other statement goes to
// the host's generic reader.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "host/tavsolv.h"
#include "kesttext/fixed_text.h"
#include "models/common/cfg_frame.h"
#include "models/economics/math.h"

namespace kest::math {
namespace {

using cfg::Reader;

// What one reader call fills. In pass 1 the arrays are not touched.
struct Items {
  // The counts are references into the caller's variables, so each pass updates them in place. The
  // pointer members are flat arrays sized by the capacities, and pass 1 leaves them alone because
  // it only gets one-element scratch.
  int64_t& nops;
  // Operand count of each operation, indexed by operation number minus 1; presets start every
  // entry at 1 in pass 2.
  int64_t* nv;
  // Operation code of each operation: 0 until a mnemonic sets it, and negative when mnemonic_code
  // did not recognise the text.
  int64_t* opt;
  int64_t& nconn;
  // Flat list of nconn triples: target operation i, its operand j, and the source operation k
  // whose result feeds it.
  int64_t* conns;  // triples (i, j, k)
  // Operand descriptions of kVarDescWidth characters each, with the operation index varying
  // fastest; vdesc_of computes the slot.
  char* vdesc;
  char* rdesc;
  char* odesc;
  // The instruction code is in column 0, the first operand index in column 1 and the second in
  // column 2; each column is instrcap long.
  int64_t* instr;  // three columns of instrcap
  int64_t& ninstr;
  // Capacities fixed by the caller for pass 2; statements that would go past them are refused
  // there.
  int64_t nopcap, conncap, instrcap;
  // Pass 1 raises this to the largest operand number or count it meets; pass 2 uses it as the
  // upper limit for operand numbers.
  int64_t& maxvars;
};

// The Items handed to cfg::read, as the reader returns them to each handler.
Items& items(Reader& r) { return r.items<Items>(); }

// ---- messages ---------------------------------------------------------------------

// The reader's message layouts. In a line, %L is the line number (6
// columns), %F the quoted field, %1 and %2 the message's numbers in the
// widths of the table.
enum Msg {
  // Each enumerator indexes kTable in layout, so the order of the enumerators must match the order
  // of the table rows.
  kExpecting,
  kTooManyVarsSpecified,
  kTooManyOperations,
  kTooManyVariables,
  kInvalidOperationType,
  kInvalidConnection,
  kTooManyConnections,
  kInvalidStatement,
  kOperandIndices,
  kDescriptionIndex,
  kNoOperation,
  kNoOperations,
  kInsufficientOperands,
  kUndefinedSource,
  kUndefinedOperand,
  kOperandCount,
};

struct Layout {
  std::vector<const char*> lines;
  // Field widths for %1 and %2; they stay 0 where a message does not use that number.
  int w1 = 0, w2 = 0;
};

const Layout& layout(Msg m) {
  static const Layout kTable[] = {
      {{"  Invalid keywords identified on line %L", "  in field \"%F\"",
        "  Expecting operation or variable number."}},
      {{"  Too many variables specified (%1) on line %L", "  in field \"%F\".",
        "  Maximum variables allowed: %2"}, 3, 3},
      {{"  Too many operations, %1, on line %L", "  in field \"%F\" ",
        "  The maximum number of operations is %2."}, 2, 3},
      {{"  Too many variables %1, in operation line %L", "  in field \"%F\" ",
        "  The maximum number of variables is %2."}, 2, 3},
      {{"  Invalid operation type \"%F\" specified.", "  Check the SARQ manual for valid keywords."}},
      {{"  Invalid internal connection, line %L", "  in field \"%F\" ",
        "  Result of an operation cannot be connected",
        "   to a variable used in the same operation."}},
      {{"  Too many internal connections%1, line %L", "  in field \"%F\" ",
        "  The maximum number of connections is %2."}, 2, 3},
      {{"  Invalid operation statement, line %L", "  in field \"%F\" ",
        "  Statement not understood."}},
      {{"  Invalid number of operand indices on line %L", "  in field \"%F\"",
        "  The expected number of operands is %1."}, 3},
      {{"  Invalid description index (%1) on line %L", "  in field \"%F\".",
        "  Maximum index allowed: %2"}, 3, 3},
      {{"  No arithmetic operation specified for", "  Operation # %1"}, 3},
      {{"  No arithmetic operation(s) specified for", "  operation 1 - or - ",
        "  interpreted operation instruction stack."}},
      {{"  Insufficient number of operands for", "   specified operation # %1 minimum of 2"}, 3},
      {{"  Invalid internal connection to operation %1", "  Operation %1 is not defined."}, 3},
      {{"  Invalid internal connection to operation %1", "  Variable %2 is not defined."}, 3, 3},
      {{"  Invalid number of variables (%1) on line %L", "  in field \"%F\".",
        "  At least 1 variable is required."}, 3},
  };
  // A Msg value indexes the table directly, with no range check.
  return kTable[m];
}

// Expands every line of the layout, then passes all lines to r.error together as one message. For
// example, kTooManyOperations with a=5 and b=3 writes 5 in 2 columns and 3 in 3 columns.
void message(Reader& r, Msg m, int64_t a = 0, int64_t b = 0) {
  const Layout& l = layout(m);
  std::vector<std::string> reasons;
  for (const char* line : l.lines) {
    std::string s;
    for (const char* p = line; *p != '\0'; ++p) {
      // A '%' at the very end of a line is copied as it stands.
      if (*p != '%' || p[1] == '\0') {
        s += *p;
        continue;
      }
      switch (*++p) {
        case 'L': s += text::int_field(r.line_no(), 6); break;
        case 'F': s += r.statement(); break;
        case '1': s += text::int_field(a, l.w1); break;
        case '2': s += text::int_field(b, l.w2); break;
        // An unknown letter after '%' is copied without the '%' itself, so "%%" gives a single
        // "%".
        default: s += *p;
      }
    }
    reasons.push_back(std::move(s));
  }
  r.error(reasons);
}

// ---- statement items ------------------------------------------------------------

// A keyword word holding a number: true with its value when its first
// character is a digit and the number is at least 1.
bool number_word(const std::string& w, int64_t& n) {
  // Only the first character is tested for a digit; SARQ_ATOI then reads the whole word. A word
  // "0" gives false, although n is still written.
  if (SARQ_ISDIGIT(w.data(), 1) == 0) return false;
  n = SARQ_ATOI(w.data(), cfg::kWordWidth);
  return n >= 1;
}

bool blank(const std::string& w) { return text::view(w.data(), cfg::kWordWidth).empty(); }
bool is(const std::string& w, std::string_view k) { return text::view(w.data(), cfg::kWordWidth) == k; }

// The value, left-trimmed, into a field of `width`.
void put_value(Reader& r, char* field, int64_t width) {
  const std::string v = r.value();
  char trimmed[cfg::kLineWidth];
  SARQ_LTRIM(trimmed, cfg::kLineWidth, v.data(), static_cast<int64_t>(v.size()));
  // text::put writes the left-trimmed value into the fixed-width field.
  text::put(field, width, text::view(trimmed, cfg::kLineWidth));
}

char* vdesc_of(Items& c, int64_t i, int64_t j) {
  // Slot of operand j of operation i. With nopcap=3, i=2 and j=2 the offset is (1*3 + 1) *
  // kVarDescWidth, the fifth slot, because all operations' first operands come before any second
  // operand.
  return c.vdesc + ((j - 1) * c.nopcap + (i - 1)) * kVarDescWidth;
}

// Operation i in this pass: pass 1 raises nops; pass 2 refuses a number past
// the capacity (false: the statement is dropped), then raises nops.
bool take_operation(Reader& r, int64_t i) {
  Items& c = items(r);
  // Pass 1 cannot check capacity, because the capacities are only derived from the counts it
  // produces. Its nops becomes nopcap for pass 2.
  if (r.pass() == 2 && i > c.nopcap) {
    message(r, kTooManyOperations, i, c.nopcap);
    return false;
  }
  // nops only grows. presets start it at 1, so it is never below 1.
  c.nops = std::max(c.nops, i);
  return true;
}

// Operand j of operation i: pass 1 raises maxvars; pass 2 refuses an operand
// past maxvars, then raises NV(i).
bool take_operand(Reader& r, int64_t i, int64_t j) {
  Items& c = items(r);
  // Pass 1 does not touch nv, which is only one-element scratch in that pass.
  if (r.pass() == 1) {
    c.maxvars = std::max(c.maxvars, j);
    return true;
  }
  if (j > c.maxvars) {
    message(r, kTooManyVariables, j, c.maxvars);
    return false;
  }
  // Naming operand j means the operation has at least j operands. The index i-1 is within nopcap
  // because every caller runs take_operation first.
  c.nv[i - 1] = std::max(c.nv[i - 1], j);
  return true;
}

// NUMBER OF [OPERATION i] VARIABLES = n.
void set_operand_count(Reader& r, int64_t i) {
  Items& c = items(r);
  // Pass 1 accepts any n and only raises maxvars. Range errors are reported in pass 2 only.
  const int64_t n = r.integer();
  if (r.pass() == 1) {
    c.maxvars = std::max(c.maxvars, n);
    return;
  }
  if (n < 1) {
    message(r, kOperandCount, n);
    return;
  }
  if (n > c.maxvars) {
    message(r, kTooManyVarsSpecified, n, c.maxvars);
    return;
  }
  // An explicit count replaces NV(i) outright, so it can lower the count. A later operand
  // statement can still raise it through take_operand.
  c.nv[i - 1] = n;
}

// ---- handlers -----------------------------------------------------------------------

void on_number(Reader& r) {
  const std::string w2 = r.word(2), w3 = r.word(3), w4 = r.word(4), w5 = r.word(5);
  // NUMBER OF VARIABLES with no operation number refers to operation 1.
  if (is(w2, "OF") && is(w3, "VARI")) {
    set_operand_count(r, 1);
    return;
  }
  // NUMBER OF OPERATION i VARIABLES, with i in the fourth word.
  if (is(w2, "OF") && is(w3, "OPER") && is(w5, "VARI")) {
    int64_t i = 0;
    if (!number_word(w4, i)) {
      message(r, kExpecting);
      return;
    }
    if (take_operation(r, i)) set_operand_count(r, i);
    return;
  }
  // Any other NUMB statement goes to the host's generic reader.
  r.hand_over();
}

// OPERATION i VARIABLE j = k or = RESULT k.
void connection(Reader& r, int64_t i, int64_t j) {
  Items& c = items(r);
  // Both numbers are recorded or checked before the value is parsed, so pass 1 sizes for them even
  // when the connection itself is refused.
  if (!take_operation(r, i) || !take_operand(r, i, j)) return;
  const std::string v = r.value();
  const int64_t length = static_cast<int64_t>(v.size());
  char word[40];
  int64_t position = 1, k = 0;
  // The first keyword of the value decides the form: a leading digit means a bare operation
  // number, and RESU means that RESULT and a number follow.
  SARQ_GETKEYW(word, 40, v.data(), position, length, 40, length);
  bool understood = true;
  if (SARQ_ISDIGIT(word, 1) != 0) {
    // In the bare form the whole value is converted, not only the first keyword.
    k = SARQ_ATOI(v.data(), length);
  } else if (text::view(word, 4) == "RESU") {
    SARQ_GETKEYW(word, 40, v.data(), position, length, 40, length);
    understood = SARQ_ISDIGIT(word, 1) != 0;
    // In the RESULT form only the first four characters of the second keyword are converted.
    if (understood) k = SARQ_ATOI(word, 4);
  } else {
    understood = false;
  }
  if (!understood) {
    r.errors() += 1;
    message(r, kInvalidStatement);
    return;
  }
  if (k < 1) {
    message(r, kExpecting);
    return;
  }
  // An operation's result may not feed one of its own operands.
  if (k == i) {
    message(r, kInvalidConnection);
    return;
  }
  // Pass 1 counts every accepted connection, so the conncap derived from that count holds all of
  // them in pass 2.
  if (r.pass() == 2 && c.nconn + 1 > c.conncap) {
    message(r, kTooManyConnections, c.nconn + 1, c.conncap);
    return;
  }
  c.nconn += 1;
  // In pass 1 conns is scratch, so the connection is only counted.
  if (r.pass() == 1) return;
  // The n-th connection occupies elements 3(n-1) to 3(n-1)+2.
  int64_t* t = c.conns + 3 * (c.nconn - 1);
  t[0] = i;
  t[1] = j;
  t[2] = k;
}

void on_operation(Reader& r) {
  Items& c = items(r);
  const std::string w2 = r.word(2), w3 = r.word(3), w4 = r.word(4), w5 = r.word(5);
  // OPERATION DESCRIPTION with no number describes operation 1, the first slot of odesc.
  if (is(w2, "DESC") && blank(w3)) {
    if (r.pass() == 2) put_value(r, c.odesc, kOpDescWidth);
    return;
  }
  int64_t i = 1;
  // The forms OPERATION [i] = mnemonic and OPERATION i DESCRIPTION = text.
  if (blank(w3) || is(w3, "DESC")) {
    // When words 2 and 3 are both blank, the statement is OPERATION = mnemonic and i stays 1.
    // Otherwise word 2 must hold an operation number of at least 1.
    if (!(blank(w3) && blank(w2)) && !number_word(w2, i)) {
      message(r, kExpecting);
      return;
    }
    // Pass 1 only records the operation number.
    if (!take_operation(r, i) || r.pass() == 1) return;
    if (is(w3, "DESC")) {
      put_value(r, c.odesc + (i - 1) * kOpDescWidth, kOpDescWidth);
      return;
    }
    const std::string v = r.value();
    char trimmed[cfg::kLineWidth];
    SARQ_LTRIM(trimmed, cfg::kLineWidth, v.data(), static_cast<int64_t>(v.size()));
    // mnemonic_code reads the first four characters. The code is stored even when it is -1, so an
    // unrecognised mnemonic leaves a negative code as well as a message.
    const int64_t code = mnemonic_code(trimmed, 4);
    c.opt[i - 1] = code;
    if (code < 0) message(r, kInvalidOperationType);
    return;
  }
  // OPERATION i VARIABLE j = source is a connection, and OPERATION i VARIABLE j DESCRIPTION = text
  // is an operand description.
  if (is(w3, "VARI") && (is(w5, "DESC") || blank(w5))) {
    int64_t j = 0;
    // Either word may be the one that is not a number; a word that holds no
    // number of at least 1 names nothing.
    const bool i_digit = SARQ_ISDIGIT(w2.data(), 1) != 0, j_digit = SARQ_ISDIGIT(w4.data(), 1) != 0;
    // A word that does not start with a digit gives 0, which the check below rejects.
    i = i_digit ? SARQ_ATOI(w2.data(), cfg::kWordWidth) : 0;
    j = j_digit ? SARQ_ATOI(w4.data(), cfg::kWordWidth) : 0;
    if (i < 1 || j < 1) {
      message(r, kExpecting);
      return;
    }
    // With no fifth word, the value names the source of a connection.
    if (blank(w5)) {
      connection(r, i, j);
      return;
    }
    if (!take_operation(r, i) || !take_operand(r, i, j) || r.pass() == 1) return;
    put_value(r, vdesc_of(c, i, j), kVarDescWidth);
    return;
  }
  message(r, kInvalidStatement);
}

// VARIABLE j DESCRIPTION, VARIABLE DESCRIPTION [(j)]: operation 1's operands.
void on_variable(Reader& r) {
  // Operand descriptions of operation 1. Both forms return in pass 1, so these statements never
  // raise maxvars; j is checked against the maxvars found in pass 1.
  Items& c = items(r);
  const std::string w2 = r.word(2), w3 = r.word(3);
  int64_t j = 1;
  if (is(w3, "DESC")) {
    if (r.pass() == 1) return;
    if (SARQ_ISDIGIT(w2.data(), 1) == 0) {
      message(r, kExpecting);
      return;
    }
    j = SARQ_ATOI(w2.data(), cfg::kWordWidth);
  } else if (is(w2, "DESC") && blank(w3)) {
    if (r.pass() == 1) return;
    char word[cfg::kWordWidth];
    std::fill(std::begin(word), std::end(word), ' ');
    // Fills the word from the parenthesised text. Without parentheses the word stays blank and j
    // stays 1.
    r.paren_text(word, cfg::kWordWidth);
    if (text::length(word, cfg::kWordWidth) > 0) j = SARQ_ATOI(word, cfg::kWordWidth);
  } else {
    r.hand_over();
    return;
  }
  // The limit is maxvars, not NV(1), so a description may name an operand that operation 1 does
  // not have.
  if (j < 1 || j > c.maxvars) {
    message(r, kDescriptionIndex, j, c.maxvars);
    return;
  }
  put_value(r, vdesc_of(c, 1, j), kVarDescWidth);
}

void on_result(Reader& r) {
  Items& c = items(r);
  const std::string w2 = r.word(2), w3 = r.word(3);
  // RESULT DESCRIPTION with no number describes operation 1's result.
  if (is(w2, "DESC") && blank(w3)) {
    if (r.pass() == 2) put_value(r, c.rdesc, kResultDescWidth);
    return;
  }
  // Only RESULT i DESCRIPTION is handled here; any other RESU statement goes to the host's generic
  // reader.
  if (!is(w3, "DESC")) {
    r.hand_over();
    return;
  }
  int64_t i = 0;
  if (!number_word(w2, i)) {
    message(r, kExpecting);
    return;
  }
  if (!take_operation(r, i) || r.pass() == 1) return;
  put_value(r, c.rdesc + (i - 1) * kResultDescWidth, kResultDescWidth);
}

// SUM = a b, DIF = a b, MUL = a b, DIV = a b, SIG = a.
void instruction(Reader& r, int64_t code) {
  // Appends one row to the instruction stack. These instruction codes are not operation codes: MUL
  // is 5 here, while the mnemonic MUL maps to operation 6.
  Items& c = items(r);
  // Pass 1 counts every row. Pass 2 stores rows only while fewer than instrcap are stored.
  const bool fits = r.pass() == 1 || c.ninstr < c.instrcap;
  // A file grown between the passes keeps the rows pass 1 sized for.
  if (fits) c.ninstr += 1;
  const int64_t row = c.ninstr - 1;
  if (r.pass() == 2 && fits) c.instr[row] = code;
  int64_t values[2] = {0, 0}, count = 0, status = 0;
  // Reads at most two operand indices from the value.
  r.integers(values, count, 2, status);
  if (r.pass() == 1) return;
  // SIG (code 2) takes one operand; the other instructions take two.
  const int64_t expected = code == 2 ? 1 : 2;
  // A wrong operand count is reported, but the indices that were read are still stored.
  if (count != expected || status != 0) message(r, kOperandIndices, expected);
  if (!fits) return;
  // Column 1 starts at instrcap and column 2 at 2*instrcap, in the same row as the code.
  if (count >= 1) c.instr[c.instrcap + row] = values[0];
  if (count >= 2 && code != 2) c.instr[2 * c.instrcap + row] = values[1];
}

void on_sum(Reader& r) { instruction(r, 1); }
void on_sig(Reader& r) { instruction(r, 2); }
void on_div(Reader& r) { instruction(r, 3); }
void on_dif(Reader& r) { instruction(r, 4); }
void on_mul(Reader& r) { instruction(r, 5); }

// ---- presets and closing checks ------------------------------------------------------

void presets(Reader& r) {
  Items& c = items(r);
  // Every pass starts its counts again; nops starts at 1, so there is always at least one
  // operation.
  c.nops = 1;
  c.nconn = 0;
  c.ninstr = 0;
  if (r.pass() == 1) {
    // Pass 1 starts the operand maximum at 1. Pass 2 keeps the maximum that pass 1 found, and the
    // caller has raised it to at least 1.
    c.maxvars = 1;
    return;
  }
  // Arrays are filled in pass 2 only. Descriptions become all blanks so that defaults can tell
  // which ones the file left unset.
  std::fill_n(c.nv, c.nopcap, int64_t{1});
  std::fill_n(c.opt, c.nopcap, int64_t{0});
  std::memset(c.rdesc, ' ', static_cast<std::size_t>(c.nopcap * kResultDescWidth));
  std::memset(c.odesc, ' ', static_cast<std::size_t>(c.nopcap * kOpDescWidth));
  // Sized by the maxvars from pass 1, the same product the work area is allocated with.
  std::memset(c.vdesc, ' ', static_cast<std::size_t>(c.nopcap * c.maxvars * kVarDescWidth));
  std::fill_n(c.conns, 3 * c.conncap, int64_t{0});
  std::fill_n(c.instr, 3 * c.instrcap, int64_t{0});
}

bool needs_two(int64_t code) {
  const Operation* o = operation(code);
  // A code with no table entry, such as a negative one, needs no second operand.
  return o != nullptr && o->needs_two;
}

// Reports each operation whose operation type needs two operands but which has fewer than 2.
void operand_check(Reader& r) {
  Items& c = items(r);
  for (int64_t i = 1; i <= c.nops; ++i)
    if (needs_two(c.opt[i - 1]) && c.nv[i - 1] < 2) message(r, kInsufficientOperands, i);
}

// Fills blank descriptions. For operation 2 with the Ratio operation, a blank operand 1 becomes
// "Oper 2 Var 1", the operation description "Op 2 Ratio Operation" and the result description "Op
// 2 Ratio Result".
void defaults(Items& c) {
  std::string label;
  for (int64_t i = 1; i <= c.nops; ++i) {
    const std::string op = std::to_string(i);
    for (int64_t j = 1; j <= c.nv[i - 1]; ++j) {
      char* d = vdesc_of(c, i, j);
      // A zero length means the field is still the blanks that presets wrote.
      if (SARQ_STRLENB(d, kVarDescWidth) == 0)
        text::put(d, kVarDescWidth, "Oper " + op + " Var " + std::to_string(j));
    }
    const Operation* o = operation(c.opt[i - 1]);
    if (o != nullptr) label = o->label;
    const std::string prefix = "Op " + op + " " + label;
    char* od = c.odesc + (i - 1) * kOpDescWidth;
    char* rd = c.rdesc + (i - 1) * kResultDescWidth;
    if (SARQ_STRLENB(od, kOpDescWidth) == 0) text::put(od, kOpDescWidth, prefix + " Operation");
    if (SARQ_STRLENB(rd, kResultDescWidth) == 0) text::put(rd, kResultDescWidth, prefix + " Result");
  }
}

void after_file(Reader& r) {
  // The closing checks need the contents of pass 2, so pass 1 skips them.
  if (r.pass() != 2) return;
  Items& c = items(r);
  // When the first stack row has both operand indices nonzero, operation 1 becomes interpreted
  // (code 0) even if a mnemonic set it. A first-row SIG leaves column 2 at zero and so does not do
  // this.
  if (c.ninstr >= 1 && c.instr[c.instrcap] != 0 && c.instr[2 * c.instrcap] != 0) c.opt[0] = 0;
  // A single operation needs either a mnemonic or an instruction stack.
  if (c.nops == 1) {
    if (c.opt[0] != 0)
      operand_check(r);
    else if (c.ninstr == 0)
      message(r, kNoOperations);
  } else {
    // With several operations, every one still at code 0 is reported. Negative codes were already
    // reported when they were read.
    for (int64_t i = 1; i <= c.nops; ++i)
      if (c.opt[i - 1] == 0) message(r, kNoOperation, i);
    // The operand check covers every operation, but runs only when operation 1 is not interpreted.
    if (c.opt[0] != 0) operand_check(r);
  }
  // Connections name operations and operands the whole file defines.
  for (int64_t n = 0; n < c.nconn; ++n) {
    const int64_t* t = c.conns + 3 * n;
    // t[0] is at most nops, because take_operation raised nops when the connection was read.
    if (t[2] > c.nops)
      message(r, kUndefinedSource, t[2]);
    else if (t[1] > c.nv[t[0] - 1])
      message(r, kUndefinedOperand, t[0], t[1]);
  }
  defaults(c);
  // The title defaults after the descriptions, so that a blank operation 1
  // description has already become its default.
  char* title = r.args().title;
  // The title takes operation 1's description only for a single operation or an interpreted
  // operation 1, and only when the file left the title blank.
  if ((c.nops == 1 || c.opt[0] == 0) && SARQ_STRLEN(title, cfg::kTitleWidth) == 0) {
    const char* od = c.odesc;
    text::put(title, cfg::kTitleWidth, text::view(od, kOpDescWidth));
  }
}

// The first four rows match on the first word only, and their handlers decode the words that hold
// numbers.
constexpr cfg::Row kRows[] = {
    {{"NUMB"}, 1, cfg::kBothPasses, on_number},
    {{"OPER"}, 1, cfg::kBothPasses, on_operation},
    {{"VARI"}, 1, cfg::kBothPasses, on_variable},
    {{"RESU"}, 1, cfg::kBothPasses, on_result},
    {{"SUM", "", ""}, 3, cfg::kBothPasses, on_sum, 3},
    {{"DIF", "", ""}, 3, cfg::kBothPasses, on_dif, 3},
    {{"MUL", "", ""}, 3, cfg::kBothPasses, on_mul, 3},
    {{"DIV", "", ""}, 3, cfg::kBothPasses, on_div, 3},
    {{"SIG", "", ""}, 3, cfg::kBothPasses, on_sig, 3},
};

const cfg::Description& description() {
  // Built once, on first use, and shared by every later read.
  static const cfg::Description d = [] {
    cfg::Description x;
    x.family = "MATH";
    x.type_prefixes = {"MATH", "CALC"};
    x.word_count = 5;
    x.two_pass = true;
    x.unknown_in_pass1 = true;
    x.rows = kRows;
    x.presets = presets;
    x.after_file = after_file;
    return x;
  }();
  return d;
}

}  // namespace
}  // namespace kest::math

using namespace kest;

// Entry for one reading pass. Any pass other than 1 is run as pass 2.
extern "C" void nuv_math_read_cfg(const char* directory, const char* model, char* title,
                                  const int64_t& pass, int64_t& nops, int64_t* nv, int64_t* opt,
                                  int64_t& nconn, int64_t* connections, char* vdesc,
                                  char* rdesc, char* odesc, int64_t* instructions,
                                  int64_t& ninstr, int64_t& nopcap, int64_t& maxvars,
                                  int64_t& conncap, int64_t& instrcap, char* general_text,
                                  int64_t* options, const int64_t&, const int64_t& std_unit,
                                  const int64_t& err_unit, int64_t& errors, int64_t, int64_t,
                                  int64_t, int64_t, int64_t, int64_t, int64_t) {
  // The creation's capacities are at least 1 (max(1, count)).
  math::Items it{nops,
                 nv,
                 opt,
                 nconn,
                 connections,
                 vdesc,
                 rdesc,
                 odesc,
                 instructions,
                 ninstr,
                 std::max<int64_t>(nopcap, 1),
                 std::max<int64_t>(conncap, 1),
                 std::max<int64_t>(instrcap, 1),
                 maxvars};
  // maxvars is a reference, so in pass 2 this raises the caller's own value to at least 1.
  if (pass != 1) maxvars = std::max<int64_t>(maxvars, 1);
  cfg::Args a;
  a.directory = directory;
  a.model = model;
  a.title = title;
  a.pass = pass == 1 ? 1 : 2;
  a.general_text = general_text;
  a.options = options;
  a.std_unit = std_unit;
  a.err_unit = err_unit;
  a.errors = &errors;
  cfg::read(math::description(), a, &it);
}
