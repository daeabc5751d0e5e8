// The reference reactor library's reader, checker and sizing as the harness
// reaches them, and the kinetics configuration they fill.
#include <gtest/gtest.h>

#include "host/wikest.h"
#include "models/reactor/rxr_config.h"
#include "rxr_case.h"

namespace {

using kesttest::rxr::Case;
using kesttest::rxr::run_text;
namespace cfg = kest::rxr::cfg;

TEST(RxrConfig, RoomsAndTextWidths) {
  EXPECT_EQ(cfg::room(27).count, 21600);
  EXPECT_EQ(cfg::room(114).count, 90000);
  EXPECT_EQ(cfg::width(106), 12);
  EXPECT_EQ(cfg::width(111), 20);
  EXPECT_EQ(cfg::field(78), cfg::field(19));
  EXPECT_EQ(cfg::field(79), cfg::field(20));
  EXPECT_EQ(*cfg::words(97), 20);
  // The loop pairs kTextFields and kTextWidths entry by entry up to kTexts, so both arrays need at
  // least kTexts entries and must stay in the same order.
  for (int k = 0; k < cfg::kTexts; ++k)
    EXPECT_EQ(cfg::width(cfg::kTextFields[k]), cfg::kTextWidths[k]);
}

// Each row is a statement the reader must refuse, after the same MODEL 51 line; the first gives 25
// segment counts against a limit of 24, and the second gives 9 intervals against a limit of 8.
TEST(RxrReader, RefusesWhatTheConfigurationCannotHold) {
  struct Row {
    const char* text;
    const char* reason;
  };
  const Row rows[] = {
      {"SEGMENTS 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\n", "Between 1 and 24 segments"},
      {"SEGMENTS 2 9\n", "A segment has 0 to 8 intervals"},
      {"COMPONENTS UNOBTAINIUM\n", "Unknown component"},
      {"COMPONENTS H2O\nREACTION R1 0 0 0 0 0 0 0 : METHANE > H2O\n", "is not in the list"},
      {"REACTION R1 0 0 : H2O\n", "Invalid REACTION statement"},
      {"VARSTOICH NOPE 1\n", "Unknown reaction"},
      {"OPTION 101 1\n", "Invalid OPTION statement"},
      {"FROBNICATE\n", "Unknown statement"},
  };
  for (const auto& row : rows) {
    // run_text returns a Case holding the reader's result and its error text; each refusal must
    // leave read false, count at least one error, and name its reason.
    const Case c = run_text(std::string("MODEL 51\n") + row.text);
    EXPECT_FALSE(c.r.read) << row.text;
    EXPECT_GE(c.r.errors, 1) << row.text;
    EXPECT_NE(c.err.find(row.reason), std::string::npos) << row.text << c.err;
    // The framed ERROR banner is checked on every row, so each refusal must be written in this
    // same form.
    EXPECT_NE(c.err.find("      +---------------------- ERROR"), std::string::npos);
  }
}

// Every row must be read; only the check may fail, with reasons summed across words, e.g. USER 5
// 200 plus USER 17 101 gives 301 port variables, one past the 300 that USER 2 300 shows is still
// accepted.
TEST(RxrChecker, RefusesUserCountsBeyondTheListsAndAcceptsNoComponents) {
  struct Row {
    const char* text;
    bool checked;
    const char* reason;
  };
  const Row rows[] = {
      {"USER 1 1\nUSER 2 301\n", false, "Number of user variables 301 outside 0..300"},
      {"USER 1 1\nUSER 5 200\nUSER 17 101\n", false, "Number of user port variables 301"},
      {"USER 1 1\nUSER 8 -1\n", false, "negative"},
      {"USER 1 41\n", false, "Number of user groups 41 outside 0..40"},
      {"USER 1 1\nUSER 2 300\n", true, ""},
      {"", true, ""},  // no components at all
  };
  for (const auto& row : rows) {
    const Case c = run_text(std::string("MODEL 54\n") + row.text);
    EXPECT_TRUE(c.r.read) << row.text << c.err;
    EXPECT_EQ(c.r.checked, row.checked) << row.text << c.err;
    // An empty reason is found at position 0 of any string, so the passing rows test only the read
    // and checked flags here.
    EXPECT_NE(c.err.find(row.reason), std::string::npos) << row.text << c.err;
    // A configuration that passes the check must also leave no pauses.
    if (row.checked) {
      EXPECT_EQ(c.pauses, 0) << row.text << c.err;
    }
  }
}

// The reference library is selected before run is called with a directory and a name; a file that
// is not there gives exactly one error and no read.
TEST(RxrReader, MissingFileIsAnError) {
  kesttest::rxr::use_reference_library();
  const auto r = kesttest::rxr::run("/nonexistent/", "NOFILE");
  EXPECT_FALSE(r.read);
  EXPECT_EQ(r.errors, 1);
}

// One configuration uses every statement, and the assertions then read the filled records by word
// position, e.g. KINETICS 1 2 3 132 265 lands in words 0, 8, 9, 12 and 13 of record 8.
TEST(RxrReader, FillsTheFieldsTheNamingReads) {
  const Case c = run_text(
      "TITLE A tube\nMODEL 52\nHEAT MODE 41\nCATALYST 2\nBASIS 263\nPARTICLES 1\nKINETICS 1 2 3 "
      "132 265\n"
      "OPTION 6 1\nDEBUG 7\nCOMPONENTS METHANE H2O\n"
      "REACTION R1 411 2 1 2 1 1 242 : METHANE > H2O\nVARSTOICH R1 3\nGROUP G1\nUSER 1 1\n"
      "USERVAR V\nSEGMENTS 3 2\n");
  ASSERT_TRUE(c.r.named) << c.err;
  EXPECT_EQ(kest::text::str(cfg::text(3), 80), "A tube");
  const int64_t* ropt = cfg::words(7);
  EXPECT_EQ(ropt[3], 41);
  EXPECT_EQ(ropt[4], 52);
  EXPECT_EQ(ropt[13], 2);
  EXPECT_EQ(ropt[25], 263);
  EXPECT_EQ(ropt[29], 1);
  const int64_t* kopt = cfg::words(8);
  EXPECT_EQ((std::vector<int64_t>{kopt[0], kopt[8], kopt[9], kopt[12], kopt[13]}),
            (std::vector<int64_t>{1, 2, 3, 132, 265}));
  EXPECT_EQ(cfg::words(11)[5], 1);
  EXPECT_EQ(*cfg::words(21), 7);
  EXPECT_EQ(cfg::words(19)[0], 2);
  // METHANE is stored as CH4 in a 32-character slot, so the second component starts 32 characters
  // further on.
  EXPECT_EQ(kest::text::str(cfg::text(82), 32), "CH4");  // kept under its identifier
  EXPECT_EQ(kest::text::str(cfg::text(82) + 32, 32), "H2O");
  EXPECT_EQ(cfg::words(83)[0], 3);
  EXPECT_EQ(cfg::reals(85)[0], 1.0);  // carbon of methane
  EXPECT_EQ(cfg::reals(85)[1], 4.0);
  EXPECT_EQ(*cfg::words(23), 1);
  // The seven numbers after REACTION R1 land in words 1, 2, 4, 6, 7, 9 and 23 of the reaction
  // record, not in adjacent words.
  const int64_t* rec = cfg::words(27);
  EXPECT_EQ((std::vector<int64_t>{rec[1], rec[2], rec[4], rec[6], rec[7], rec[9], rec[23]}),
            (std::vector<int64_t>{411, 2, 1, 2, 1, 1, 242}));
  EXPECT_EQ(cfg::words(28)[0], 1);
  EXPECT_EQ(cfg::words(28)[1], 2);
  EXPECT_EQ(cfg::words(30)[0], 1);
  EXPECT_EQ(cfg::words(31)[0], 2);
  EXPECT_EQ(*cfg::words(46), 1);
  EXPECT_EQ(cfg::words(51)[0], 3);
  EXPECT_EQ(*cfg::words(109), 1);
  EXPECT_EQ(*cfg::words(98), 2);
  EXPECT_EQ(cfg::words(99)[1], 2);
  EXPECT_EQ(kest::text::str(cfg::text(125), 18), "V");
  EXPECT_EQ(cfg::derived().n_param, 1);
  EXPECT_EQ(cfg::derived().nc, 2);
}

// A component may be given by the host's name, alias or identifier, in any
// case; it is kept under its identifier, what the host's port component
// lists look up, and a reaction may name it by any of the same words.
TEST(RxrReader, ComponentsByNameAliasOrIdentifierKeepTheIdentifier) {
  struct Row {
    const char* listed;   // on the COMPONENTS line, with WATER after it
    const char* reacted;  // the same component in the reaction
    const char* kept;
  };
  const Row rows[] = {
      {"METHANE", "CH4", "CH4"},  {"c1", "methane", "CH4"},        {"ch4", "C1", "CH4"},
      {"H2S", "HYDROGEN-SULFIDE", "H2S"}, {"Hydrogen-Sulfide", "h2s", "H2S"},
  };
  // WATER always comes second, so its slot holds H2O whichever word named the first component.
  for (const Row& row : rows) {
    const Case c = run_text(std::string("MODEL 54\nCOMPONENTS ") + row.listed +
                            " WATER\nREACTION R1 0 0 0 0 0 0 0 : " + row.reacted + " > H2O\n");
    ASSERT_TRUE(c.r.read) << row.listed << c.err;
    EXPECT_EQ(kest::text::str(cfg::text(82), 32), row.kept) << row.listed;
    // Word 83 holds the length of the kept identifier, e.g. 3 for CH4 or H2S.
    EXPECT_EQ(cfg::words(83)[0], static_cast<int64_t>(std::string(row.kept).size()));
    EXPECT_EQ(kest::text::str(cfg::text(82) + 32, 32), "H2O");
    int64_t id = 0;
    const int64_t flag = 0;
    // The host's component lookup must give a non-zero id for the kept identifier, and the reader
    // must store that same id in word 86.
    SARQ_COMPINDX(row.kept, flag, id, static_cast<int64_t>(std::string(row.kept).size()));
    EXPECT_NE(id, 0);
    EXPECT_EQ(cfg::words(86)[0], id) << row.listed;
    EXPECT_EQ(cfg::words(30)[0], 1) << row.reacted;  // the reactant: the first component
    EXPECT_EQ(cfg::words(31)[0], 2);
  }
}

// The second run names no kinetics and no options, so finding 132 and 9 still in place shows the
// reader leaves unwritten records alone, while the reaction count and n_param drop to 0.
TEST(RxrReader, SecondReadKeepsWhatItDoesNotWrite) {
  const Case first = run_text(
      "MODEL 54\nKINETICS 1 1 0 132 0\nOPTION 3 9\nCOMPONENTS H2O\n"
      "REACTION R1 0 0 0 2 0 0 0 : H2O > H2O\n");
  ASSERT_TRUE(first.r.named) << first.err;
  EXPECT_EQ(cfg::derived().n_param, 1);
  const Case second = run_text("MODEL 54\nCOMPONENTS H2O\n");
  ASSERT_TRUE(second.r.named) << second.err;
  EXPECT_EQ(cfg::words(8)[12], 132);  // kinetics record kept
  EXPECT_EQ(cfg::words(11)[2], 9);    // option record kept
  EXPECT_EQ(*cfg::words(23), 0);      // no reactions now
  EXPECT_EQ(cfg::derived().n_param, 0);
  EXPECT_GE(second.var("REFERENCE_TEMP"), 0);
}

TEST(RxrSizing, StatusesWhenTheArraysAreTooSmall) {
  const Case c = run_text("MODEL 54\nCOMPONENTS H2O\n");
  ASSERT_TRUE(c.r.named) << c.err;
  const auto* t = kest::rxr::lib::table();
  ASSERT_NE(t, nullptr);
  // The stirred tank's sizing takes NEQ from the index table, NVAR as given.
  const int64_t nvar = c.r.nvar, one = 1, zero = 0;
  int64_t neq = 0, nnz = 3, lw = nvar, real_len = 1, status = 0;
  // a[0] carries the reader's equation count, because the sizing reads NEQ from this table rather
  // than from its neq argument.
  std::vector<int64_t> a(20032), tab(20), nz1(200), nz2(200), work(200);
  a[0] = c.r.neq;
  double scratch[2] = {};
  int64_t* w = cfg::words(20);  // any room for the lists it does not read
  auto call = [&] {
    // status is reset on every call, so each expectation sees only that call's result.
    status = 0;
    t->cstrnmas(one, zero, w, zero, w, w, zero, zero, w, w, cfg::words(7), w, w, w, w, w, w, w, w,
                w, w, w, w, w, w, w, w, w, w, w, w, w, w, w, w, w, cfg::reals(85), nvar, neq, nnz,
                tab.data(), nz1.data(), nz2.data(), a.data(), tab.data(), tab.data(), tab.data(),
                tab.data(), work.data(), work.data(), tab.data(), work.data(), work.data(),
                tab.data(), work.data(), tab.data(), work.data(), tab.data(), work.data(), lw,
                work.data(), real_len, scratch, zero, zero, status);
  };
  // nnz starts at 3, below what is needed, so the call returns 20 and writes the needed count back
  // into nnz.
  call();
  EXPECT_EQ(status, 20);
  EXPECT_EQ(nnz, c.r.nnz);  // the count it needs
  // nnz now holds the needed count, so this call can fail only on lw, which is one short of nvar.
  lw = nvar - 1;
  call();
  EXPECT_EQ(status, 10);
  // With lw equal to nvar the sizing succeeds, and its nnz and neq must match the reader's own
  // counts.
  lw = nvar;
  call();
  EXPECT_EQ(status, 0);
  EXPECT_EQ(nnz, c.r.nnz);
  EXPECT_EQ(neq, c.r.neq);
}

}  // namespace
