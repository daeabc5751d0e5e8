// The method-table entries of a block placed in a flowsheet: placement and
// registration, the evaluation entries, initialisation and their guards.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "host/flowsheet.h"
#include "host/kesthost_test.h"
#include "host/nuvmalloc.h"
#include "host/wikest.h"
#include "host/wiq3utils.h"
#include "host/zelkutils.h"
#include "kestlink/kestblk.h"
#include "kestlink/record.h"
#include "support/host_fixture.h"
#include "support/test_block.h"

namespace rec = kest::rec;
using kesthost::Flowsheet;
using kesthost::Step;

namespace {

// Preset into every host value, so a write outside a block's slice shows as a changed value.
constexpr double kSentinel = -777.0;

// Three variables, two equations and three (equation, variable) non-zeros in block-local indexes.
// The odd spacing checks name normalisation: "  flow  rate  " becomes "_FLOW_RATE", with each run
// of blanks turned into one underscore, trailing blanks dropped and the text upper-cased.
testblk::Spec middle_spec() {
  testblk::Spec s;
  s.name = "MIDDLE";
  s.vars = {
      {"Inert Solids Fraction", 0.0, 1.0, 1e35, 'B', 'B', 11},
      {"  flow  rate  ", -5.0, 5.0, 5.0, 'O', ' ', 20},
      {"Min Inlet Pres", 1.0, 2.0, 1e35, 'P', 'P', 22},
  };
  s.eqns = {"mass balance", "energy  balance"};
  s.nz = {{1, 1}, {1, 2}, {2, 3}};
  return s;
}

// Three blocks in a flowsheet; the middle one is the block under test.
// Left: 2 variables, 1 equation, 1 non-zero; right: 3, 2, 2.
class PlacedBlocks : public kest::test::HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    build(Flowsheet::Options{});
  }

  // Rebuilds the flowsheet with the given list options. Earlier block objects are destroyed first,
  // and the store total is taken before any block is made so the final destroy test can compare
  // with it. The recorders are cleared before placement and the block calls after, so each test
  // sees only its own calls.
  void build(Flowsheet::Options options, testblk::Spec mid = middle_spec()) {
    objects_.clear();
    flowsheet_ = std::make_unique<Flowsheet>(options);
    live_before_ = kesthost::store_live_total();
    left = testblk::make(testblk::simple(2, 1, "left"));
    middle = testblk::make(mid);
    right = testblk::make(testblk::simple(3, 2, "right"));
    ASSERT_NE(left, 0);
    ASSERT_NE(middle, 0);
    ASSERT_NE(right, 0);
    // The option record the pre-solve marks.
    const int64_t words = rec::kOptionWords;
    // Only the middle block gets an option record of kOptionWords words.
    rec::word(middle, rec::kOptions) = NUV_IMALLOC(words);
    for (int64_t b : {left, middle, right}) {
      objects_.push_back(std::make_unique<NUVBlock>(b));
      flowsheet_->add(b);
    }
    kesthost::history_clear();
    kesthost::u3_calls_clear();
    kesthost::block_calls_clear();
    place_error = flowsheet_->place();
    testblk::clear_calls();
  }

  // Block objects go before the flowsheet they were added to; the HostTest teardown runs last.
  void TearDown() override {
    objects_.clear();
    flowsheet_.reset();
    HostTest::TearDown();
  }

  // Linear search of the owned block objects; nullptr when none has that index.
  NUVBlock* object(int64_t b) const {
    for (const auto& o : objects_)
      if (o->BlockIndex() == b) return o.get();
    return nullptr;
  }
  // The host value vector is 0-based, so host index h is values()[h-1].
  double* values() const { return nuvvarlst_vec_value(flowsheet_->variables()); }
  // celem is 1-based, so variable j's kNameWidth-wide slot starts at (j-1)*kNameWidth+1.
  std::string var_element(int64_t b, int64_t j) const {
    return std::string(&rec::celem(rec::word(b, rec::kVarNames), (j - 1) * rec::kNameWidth + 1),
                       rec::kNameWidth);
  }

  std::unique_ptr<Flowsheet> flowsheet_;
  std::vector<std::unique_ptr<NUVBlock>> objects_;
  int64_t left = 0, middle = 0, right = 0;
  int64_t place_error = -1;
  int64_t live_before_ = 0;
};

TEST_F(PlacedBlocks, PlacementSetsRangesAndRegistersUnderHostNames) {
  EXPECT_EQ(place_error, 0);
  EXPECT_EQ(kesthost::history_text(), "");
  // The left block holds 2 variables, 1 equation and 1 non-zero, so the middle's ranges are
  // variables 3..5, equations 2..3 and non-zeros 2..4.
  EXPECT_EQ(rec::word(middle, rec::kVarFirst), 3);
  EXPECT_EQ(rec::word(middle, rec::kVarLast), 5);
  EXPECT_EQ(rec::word(middle, rec::kEqnFirst), 2);
  EXPECT_EQ(rec::word(middle, rec::kEqnLast), 3);
  EXPECT_EQ(rec::word(middle, rec::kNzFirst), 2);
  EXPECT_EQ(rec::word(middle, rec::kNzLast), 4);

  // Host names are "B2.BLK." followed by the normalised variable or equation name.
  EXPECT_EQ(flowsheet_->var_name(3), "B2.BLK.INERT_SOLIDS_FRACTION");
  EXPECT_EQ(flowsheet_->var_name(4), "B2.BLK._FLOW_RATE");
  EXPECT_EQ(flowsheet_->var_name(5), "B2.BLK.MIN_INLET_PRES");
  EXPECT_EQ(flowsheet_->eqn_name(2), "B2.BLK.MASS_BALANCE");
  EXPECT_EQ(flowsheet_->eqn_name(3), "B2.BLK.ENERGY_BALANCE");
  // The record keeps the normalised name, NUL-filled; equation names stay.
  EXPECT_EQ(var_element(middle, 1), "INERT_SOLIDS_FRACTION" + std::string(65 - 21, '\0'));
  // Equation names keep their case and spacing in the record.
  EXPECT_EQ(std::string(&rec::celem(rec::word(middle, rec::kEqnNames), 1), 12), "mass balance");

  ORVEOBlock* owner = object(middle);
  for (int64_t h = 3; h <= 5; ++h) EXPECT_EQ(flowsheet_->var_block(h), owner) << h;
  for (int64_t h = 2; h <= 3; ++h) EXPECT_EQ(flowsheet_->eqn_block(h), owner) << h;

  NuvVarList* v = flowsheet_->variables();
  const double* lower = nuvvarlst_vec_lower(v);
  const double* upper = nuvvarlst_vec_upper(v);
  const double* scale = nuvvarlst_vec_scale(v);
  const double* solve = nuvvarlst_vec_solveScale(v);
  const int64_t* status = nuvvarlst_vec_status(v);
  struct Expect {
    int64_t h;
    double lower, upper, solve;
    int spec, type;
  };
  // spec and type are what varInqSpec and varInqPhysicalType read from the status word. A 5.0
  // solve scale is kept; for 1e35 the host default for the physical type is expected.
  const Expect table[] = {
      {3, 0.0, 1.0, kesthost::default_solve_scale(11), 2, 11},
      {4, -5.0, 5.0, 5.0, 3, 20},
      {5, 1.0, 2.0, kesthost::default_solve_scale(22), 6, 22},
  };
  for (const Expect& e : table) {
    const auto i = e.h - 1;
    EXPECT_EQ(values()[i], 0.0) << e.h;
    EXPECT_EQ(lower[i], e.lower) << e.h;
    EXPECT_EQ(upper[i], e.upper) << e.h;
    EXPECT_EQ(scale[i], 1.0) << e.h;
    EXPECT_EQ(solve[i], e.solve) << e.h;
    EXPECT_EQ(kesthost::varInqSpec(&status[i]), e.spec) << e.h;
    EXPECT_EQ(varInqPhysicalType(&status[i]), e.type) << e.h;
  }
  NuvEqnList* eq = flowsheet_->equations();
  for (int64_t h = 2; h <= 3; ++h) {
    // Each equation's residual starts at 1e35 and its scale at 1.0.
    EXPECT_EQ(nuveqnlst_vec_residual(eq)[h - 1], 1e35);
    EXPECT_EQ(nuveqnlst_vec_scale(eq)[h - 1], 1.0);
  }
  // Each equation's status entry went to both status utilities, in order.
  std::vector<kesthost::U3Call> middle_calls;
  // Host equations 2 and 3 are status entries 1 and 2. Their four calls are 'i' then 'r' (flag 0)
  // for each, ending on host equation 3.
  for (const auto& c : kesthost::u3_calls())
    if (c.status == &nuveqnlst_vec_status(eq)[1] || c.status == &nuveqnlst_vec_status(eq)[2])
      middle_calls.push_back(c);
  ASSERT_EQ(middle_calls.size(), 4u);
  EXPECT_EQ(middle_calls[0].routine, 'i');
  EXPECT_EQ(middle_calls[1].routine, 'r');
  EXPECT_EQ(middle_calls[1].flag, 0);
  EXPECT_EQ(middle_calls[3].status, &nuveqnlst_vec_status(eq)[2]);

  bool pat_ini_seen = false;
  // The last pattern-initialisation call for the middle block must start at non-zero 2.
  for (const auto& c : kesthost::pat_ini_calls())
    if (c.block == middle) pat_ini_seen = c.first_nz == 2;
  EXPECT_TRUE(pat_ini_seen);

  // The pattern, in host indexes.
  const int64_t expect_nz[][2] = {{2, 3}, {2, 4}, {3, 5}};
  for (int64_t k = 2; k <= 4; ++k) {
    EXPECT_EQ(flowsheet_->nz_equation(k), expect_nz[k - 2][0]) << k;
    EXPECT_EQ(flowsheet_->nz_variable(k), expect_nz[k - 2][1]) << k;
  }
}

TEST_F(PlacedBlocks, NeighboursKeepTheirOwnEntries) {
  EXPECT_EQ(flowsheet_->var_name(1), "B1.BLK.LEFT_VAR_1");
  EXPECT_EQ(flowsheet_->var_name(2), "B1.BLK.LEFT_VAR_2");
  EXPECT_EQ(flowsheet_->var_name(6), "B3.BLK.RIGHT_VAR_1");
  EXPECT_EQ(flowsheet_->eqn_name(1), "B1.BLK.LEFT_EQN_1");
  EXPECT_EQ(flowsheet_->eqn_name(4), "B3.BLK.RIGHT_EQN_1");
  EXPECT_EQ(flowsheet_->nz_equation(1), 1);
  // Non-zero 5 is the right block's first, local variable 1, shifted past the 5 earlier variables
  // to host 6.
  EXPECT_EQ(flowsheet_->nz_variable(5), 6);
  EXPECT_EQ(rec::word(right, rec::kVarFirst), 6);
  EXPECT_EQ(rec::word(right, rec::kNzLast), 6);

  // Registering the middle block again touches only its own values, and
  // gives the same names.
  flowsheet_->preset_values(kSentinel);
  // Only the middle's slice, hosts 3..5, is reset to 0; the neighbours keep the sentinel.
  EXPECT_EQ(flowsheet_->request(Step::Ini, middle), 0);
  for (int64_t h : {1, 2, 6, 7, 8}) EXPECT_EQ(values()[h - 1], kSentinel) << h;
  for (int64_t h : {3, 4, 5}) EXPECT_EQ(values()[h - 1], 0.0) << h;
  EXPECT_EQ(flowsheet_->var_name(4), "B2.BLK._FLOW_RATE");
  EXPECT_EQ(flowsheet_->eqn_name(3), "B2.BLK.ENERGY_BALANCE");
  EXPECT_TRUE(flowsheet_->refused_variables().empty());
  EXPECT_THAT(flowsheet_->dump(), ::testing::HasSubstr("B2.BLK.MIN_INLET_PRES"));
}

TEST_F(PlacedBlocks, RegistrationBeyondTheListsWritesNothing) {
  // A range the host's lists do not hold: every index is turned away and no
  // host vector is written past its end.
  flowsheet_->preset_values(kSentinel);
  // Variables 7..9 against a list of 8 refuse only 9; equations 5..6 against 5 refuse only 6. Host
  // variable 8 still gets the middle's second name and value 0, and host 6 keeps the sentinel.
  rec::word(middle, rec::kVarFirst) = 7;  // variables 7..9 of 8
  rec::word(middle, rec::kEqnFirst) = 5;  // equations 5..6 of 5
  EXPECT_EQ(flowsheet_->request(Step::Ini, middle), 0);
  EXPECT_EQ(flowsheet_->refused_variables(), (std::vector<int64_t>{9}));
  EXPECT_EQ(flowsheet_->refused_equations(), (std::vector<int64_t>{6}));
  EXPECT_EQ(flowsheet_->var_name(8), "B2.BLK._FLOW_RATE");
  EXPECT_EQ(values()[7], 0.0);
  EXPECT_EQ(values()[5], kSentinel);
}

struct EvalCase {
  Step step;
  int64_t mode;
  bool work;
};

TEST_F(PlacedBlocks, EvaluationsHandTheModelTheBlocksSlices) {
  // Each step and the mode number the model must receive; only Jac passes a work array, of 500000
  // entries.
  const EvalCase cases[] = {
      {Step::Res, 2, false}, {Step::Jac, 7, true}, {Step::Report, 5, false}, {Step::PreSolve, 10, false}};
  // Taken before the loop so each step can be shown to restore unit word 2.
  const int64_t units_before = SARQ_UNITSDEF[2];
  for (const EvalCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    testblk::clear_calls();
    kesthost::history_clear();
    EXPECT_EQ(flowsheet_->request(c.step, middle), 0);
    ASSERT_EQ(testblk::model_calls().size(), 1u);
    const testblk::ModelCall& m = testblk::model_calls()[0];
    EXPECT_EQ(m.block, middle);
    EXPECT_EQ(m.mode, c.mode);
    EXPECT_EQ(m.nv, 3);
    EXPECT_EQ(m.ne, 2);
    EXPECT_EQ(m.nz, 3);
    EXPECT_EQ(m.flag_on_entry, 0);
    EXPECT_EQ(m.work != nullptr, c.work);
    EXPECT_EQ(m.work_size, c.work ? 500000 : 0);
    // The slices start at the block's firsts: values()[2] for host variable 3, residual and
    // Jacobian entry [1] for host equation 2 and non-zero 2.
    EXPECT_EQ(m.values, &values()[2]);
    EXPECT_EQ(m.residuals, &nuveqnlst_vec_residual(flowsheet_->equations())[1]);
    EXPECT_EQ(m.jacobian, &nuvjac_vec_bj(flowsheet_->jacobian())[1]);
    EXPECT_EQ(m.row_ptr, rec::iarray(middle, rec::kRowPtr));
    EXPECT_EQ(m.nz_var, rec::iarray(middle, rec::kNzVar));
    EXPECT_EQ(m.ngroups, 1);
    EXPECT_EQ(m.groups, rec::iarray(middle, rec::kGroup));
    EXPECT_NE(m.error, nullptr);
    // The model ran in the default units; the caller's came back.
    EXPECT_EQ(m.unit_word2, SARQ_UNITSDEF[2 + 31]);
    EXPECT_EQ(SARQ_UNITSDEF[2], units_before);
    if (c.step == Step::PreSolve) {
      EXPECT_EQ(m.option9, 10);
    }
    EXPECT_EQ(kesthost::history_text(), "");
  }
}

TEST_F(PlacedBlocks, InitializeLendsWord43AndWritesOnlyTheBlocksValues) {
  flowsheet_->preset_values(kSentinel);
  // The kInit words of the middle and left blocks are kept, to show Initialize lends the word only
  // during the call.
  const int64_t kept = rec::word(middle, rec::kInit);
  const int64_t neighbour43 = rec::word(left, rec::kInit);
  int64_t p = 0;
  // p comes from nuvvarlst_lbx_c. The word lent to the model is 3 + p - 1, host variable 3 offset
  // by p.
  nuvvarlst_lbx_c(flowsheet_->variables(), &p);
  EXPECT_EQ(flowsheet_->request(Step::Initialize, middle), 0);
  ASSERT_EQ(testblk::init_calls().size(), 1u);
  EXPECT_EQ(testblk::init_calls()[0].mode, 2);
  EXPECT_EQ(testblk::init_calls()[0].word43, 3 + p - 1);
  EXPECT_EQ(rec::word(middle, rec::kInit), kept);
  EXPECT_EQ(rec::word(left, rec::kInit), neighbour43);
  // The model writes 1000+j into local variable j, host index 2+j, at values()[j+1].
  for (int64_t j = 1; j <= 3; ++j) EXPECT_EQ(values()[3 + j - 2], 1000.0 + j) << j;
  for (int64_t h : {1, 2, 6, 7, 8}) EXPECT_EQ(values()[h - 1], kSentinel) << h;
}

TEST_F(PlacedBlocks, MissingCallbacksAreReportedWithoutTouchingTheFlag) {
  const int64_t kept = rec::word(middle, rec::kInit);
  // With both callback words cleared, each entry reports an undefined function under its routine
  // name. The error flag and the kInit word stay as they were, and no model is called.
  rec::word(middle, rec::kModelCb) = 0;
  rec::word(middle, rec::kInitCb) = 0;
  int64_t error = 0;
  kesthost::history_clear();
  KESTBLK_Res(middle, &error);
  EXPECT_EQ(kesthost::history_text(), "!! kestmdl_mdl: Attempt to call an undefined function\n");
  kesthost::history_clear();
  KESTBLK_Initialize(middle, &error);
  EXPECT_EQ(kesthost::history_text(), "!! kestmdl_mdlmak: Attempt to call an undefined function\n");
  EXPECT_EQ(error, 0);
  EXPECT_EQ(rec::word(middle, rec::kInit), kept);
  EXPECT_TRUE(testblk::model_calls().empty());
}

TEST_F(PlacedBlocks, BlockZeroIsRefusedBeforeAnyStoreAccess) {
  using Entry = void (*)(int64_t, int64_t*);
  struct Case {
    Entry entry;
    const char* routine;
  };
  const Case cases[] = {{&KESTBLK_Res, "kestmdl_mdl"},
                        {&KESTBLK_Jac, "kestmdl_mdl"},
                        {&KESTBLK_Report, "kestmdl_mdl"},
                        {&KESTBLK_PreSolve, "kestmdl_mdl"},
                        {&KESTBLK_Initialize, "kestmdl_mdlmak"}};
  // ib0's first 64 words and each block's kInit word are kept to show block 0 is refused before
  // any store word is read or written. The error stays at 7 and the units are unchanged.
  std::vector<int64_t> first(ib0, ib0 + 64);
  const int64_t units_before = SARQ_UNITSDEF[2];
  std::vector<int64_t> words43;
  for (int64_t b : {left, middle, right}) words43.push_back(rec::word(b, rec::kInit));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.routine);
    kesthost::history_clear();
    int64_t error = 7;
    c.entry(0, &error);
    EXPECT_EQ(kesthost::history_text(),
              std::string("!! ") + c.routine + ": Called with invalid block pointer\n");
    EXPECT_EQ(error, 7);
    EXPECT_EQ(SARQ_UNITSDEF[2], units_before);
  }
  EXPECT_EQ(std::vector<int64_t>(ib0, ib0 + 64), first);
  EXPECT_TRUE(kesthost::store_guard_untouched());
  std::vector<int64_t> after;
  for (int64_t b : {left, middle, right}) after.push_back(rec::word(b, rec::kInit));
  EXPECT_EQ(after, words43);
  EXPECT_TRUE(testblk::model_calls().empty());
}

// A list left out of the matrix: the entries that need it refuse, the others
// go on with a null slice.
struct ListCase {
  const char* name;
  Flowsheet::Options options;
  Step step;
  bool called;
  const char* message;
};

TEST_F(PlacedBlocks, EntriesThatNeedAMissingListRefuse) {
  // Options are in the order variables, equations, jacobian. Only Res can do without the Jacobian,
  // and it is given a null slice; every other combination is refused with an internal error and
  // error 1.
  const ListCase cases[] = {
      {"res without jacobian", {true, true, false}, Step::Res, true, ""},
      {"jac without jacobian", {true, true, false}, Step::Jac, false, "Internal Error: KESTBLK_Jac\n"},
      {"res without equations", {true, false, true}, Step::Res, false, "Internal Error: KESTBLK_Res\n"},
      {"report without variables", {false, true, true}, Step::Report, false,
       "Internal Error: KESTBLK_Report\n"},
      {"presolve without variables", {false, true, true}, Step::PreSolve, false,
       "Internal Error: KESTBLK_PreSolve\n"},
      {"initialize without variables", {false, true, true}, Step::Initialize, false,
       "Internal Error: KESTBLK_Initialize\n"},
  };
  for (const ListCase& c : cases) {
    SCOPED_TRACE(c.name);
    build(c.options);
    // Read after the rebuild, so a refused call can be shown to leave kInit untouched.
    const int64_t kept = rec::word(middle, rec::kInit);
    kesthost::history_clear();
    const int64_t error = flowsheet_->request(c.step, middle);
    EXPECT_EQ(kesthost::history_text(), c.message);
    EXPECT_EQ(error, c.called ? 0 : 1);
    EXPECT_EQ(testblk::model_calls().size() + testblk::init_calls().size(), c.called ? 1u : 0u);
    if (c.called) {
      EXPECT_EQ(testblk::model_calls()[0].jacobian, nullptr);
    }
    EXPECT_EQ(rec::word(middle, rec::kInit), kept);
  }
}

TEST_F(PlacedBlocks, RegistrationWithoutAListIsAnInternalError) {
  build({true, false, true});
  // Without an equation list all three blocks' registrations are refused, so place reports 3. The
  // middle's kVarLast stays 0 and host variable 3 has no name.
  EXPECT_EQ(place_error, 3);  // every block's registration refused
  EXPECT_THAT(kesthost::history_text(), ::testing::HasSubstr("Internal Error: KESTBLK_Ini\n"));
  EXPECT_EQ(rec::word(middle, rec::kVarLast), 0);
  EXPECT_EQ(flowsheet_->var_name(3), "");
}

TEST_F(PlacedBlocks, PatternWithoutJacobianIsAnInternalError) {
  // Without a Jacobian every block's self-pattern step is refused.
  build({true, true, false});
  EXPECT_EQ(place_error, 3);
  EXPECT_THAT(kesthost::history_text(), ::testing::HasSubstr("Internal Error: KESTBLK_selfpat\n"));
}

TEST_F(PlacedBlocks, UngroupedOrArraylessBlocksAreRefused) {
  testblk::Spec ungrouped = middle_spec();
  // With equations but no grouping, Res refuses with error 1 and the model is never called.
  ungrouped.grouped = false;
  build({}, ungrouped);
  int64_t error = 0;
  kesthost::history_clear();
  KESTBLK_Res(middle, &error);
  EXPECT_EQ(kesthost::history_text(), "Internal Error: KESTBLK_Res\n");
  EXPECT_EQ(error, 1);
  EXPECT_TRUE(testblk::model_calls().empty());

  // A record naming no array where one is read: nothing is formed from 0.
  build({});
  struct Hole {
    int word;
    void (*entry)(int64_t, int64_t*);
    const char* message;
  };
  const Hole holes[] = {{rec::kRowPtr, &KESTBLK_Jac, "Internal Error: KESTBLK_Jac\n"},
                        {rec::kNzVar, &KESTBLK_Report, "Internal Error: KESTBLK_Report\n"},
                        {rec::kGroup, &KESTBLK_Res, "Internal Error: KESTBLK_Res\n"},
                        {rec::kVarNames, &KESTBLK_Ini, "Internal Error: KESTBLK_Ini\n"},
                        {rec::kEqnNames, &KESTBLK_Ini, "Internal Error: KESTBLK_Ini\n"}};
  for (const Hole& h : holes) {
    SCOPED_TRACE(h.word);
    const int64_t kept = rec::word(middle, h.word);
    rec::word(middle, h.word) = 0;
    kesthost::history_clear();
    error = 0;
    h.entry(middle, &error);
    rec::word(middle, h.word) = kept;
    EXPECT_EQ(kesthost::history_text(), h.message);
    EXPECT_EQ(error, 1);
  }
  EXPECT_TRUE(testblk::model_calls().empty());
}

TEST_F(PlacedBlocks, AHeatStreamWithoutEquationsIsServed) {
  testblk::Spec heat;
  // One variable, no equations and no grouping. Unlike the ungrouped block above, it is served:
  // the equation range is empty (last = first - 1), and Res calls the model with 0 groups and 0
  // non-zeros.
  heat.vars = {{"Duty"}};
  heat.grouped = false;
  build({}, heat);
  EXPECT_EQ(place_error, 0);
  EXPECT_EQ(rec::word(middle, rec::kEqnLast), rec::word(middle, rec::kEqnFirst) - 1);
  EXPECT_EQ(flowsheet_->var_name(3), "B2.BLK.DUTY");
  EXPECT_EQ(flowsheet_->request(Step::Res, middle), 0);
  ASSERT_EQ(testblk::model_calls().size(), 1u);
  EXPECT_EQ(testblk::model_calls()[0].ngroups, 0);
  EXPECT_EQ(testblk::model_calls()[0].nz, 0);
}

TEST_F(PlacedBlocks, DestroyReleasesEverything) {
  objects_.clear();  // each block object calls its destroy entry
  EXPECT_TRUE(flowsheet_->blocks().empty());
  // After destroy the host no longer maps the middle index to a block object.
  EXPECT_EQ(nuvblk_blkid(middle), nullptr);
  flowsheet_.reset();
  EXPECT_EQ(kesthost::blocks_live(), 0);
  // Records, their arrays, the option record and the value vector.
  EXPECT_EQ(kesthost::store_live_total(), live_before_);
}

TEST(BaseDestroy, ReleasesTheNameCopyBeforeTheRecord) {
  // Plain TEST, so no HostTest fixture runs around this check.
  const int64_t b = kestblk_base_create(63, "NAMED", 1, 0, 0);
  ASSERT_NE(b, 0);
  ASSERT_NE(rec::word(b, rec::kName), 0);
  KESTBLK_BASE_DESTROY_F(b);
  // The released record is never handed out again, so its words can still
  // be read: the name word was cleared (and the copy freed: the sanitizer
  // build reports a leak otherwise).
  EXPECT_EQ(ib0[b + rec::kName], 0);
  EXPECT_FALSE(kesthost::block_is_live(b));
}

}  // namespace

namespace {

class SmallEntries : public kest::test::HostTest {};

TEST_F(SmallEntries, SelfpatCopiesThePatternFromTheFirstNonZero) {
  // 40 non-zeroes before the block put its first at host non-zero 41.
  Flowsheet fs;
  // The preceding block holds 40 variables and 40 equations. With this block's pairs (1,2), (2,1),
  // (2,3), both shifts are 40, giving (41,42), (42,41), (42,43).
  NUVBlock before(testblk::make(testblk::simple(40, 40, "a")));
  testblk::Spec s = testblk::simple(3, 2, "b");
  s.nz = {{1, 2}, {2, 1}, {2, 3}};
  NUVBlock block(testblk::make(s));
  fs.add(before.BlockIndex());
  fs.add(block.BlockIndex());
  EXPECT_EQ(fs.place(), 0);
  const int64_t b = block.BlockIndex();
  EXPECT_EQ(rec::word(b, rec::kNzFirst), 41);
  EXPECT_EQ(rec::word(b, rec::kNzLast), 43);
  const int64_t expect[][2] = {{41, 42}, {42, 41}, {42, 43}};
  for (int64_t k = 41; k <= 43; ++k) {
    EXPECT_EQ(fs.nz_equation(k), expect[k - 41][0]) << k;
    EXPECT_EQ(fs.nz_variable(k), expect[k - 41][1]) << k;
  }
  EXPECT_TRUE(fs.refused_nonzeroes().empty());
  int64_t error = 0;
  // Block 0 with a real Jacobian is still refused, with error 1 and an internal-error message.
  KESTBLK_selfpat(0, fs.jacobian(), &error);
  EXPECT_EQ(error, 1);
  EXPECT_EQ(history(), "Internal Error: KESTBLK_selfpat\n");
}

TEST_F(SmallEntries, DimReportsSizesAndCountsBlockZero) {
  const int64_t b = testblk::make(testblk::simple(3, 2));
  int nv = -1, ne = -1, nz = -1;
  int64_t error = 4;
  // For block 0, Dim leaves the sizes untouched and adds 1 to the error count (4 to 5). A real
  // block gets its sizes without changing the count.
  KESTBLK_Dim(0, &nv, &ne, &nz, &error);
  EXPECT_EQ(error, 5);
  EXPECT_EQ(nv, -1);
  EXPECT_EQ(ne, -1);
  EXPECT_EQ(nz, -1);
  KESTBLK_Dim(b, &nv, &ne, &nz, &error);
  EXPECT_EQ(error, 5);
  EXPECT_EQ(nv, 3);
  EXPECT_EQ(ne, 2);
  EXPECT_EQ(nz, 2);
  kestblk_base_destroy(b);
}

TEST_F(SmallEntries, IsOfTypeAnswersItsOwnNameAndAsksTheHostTheRest) {
  const int64_t b = testblk::make(testblk::simple(1, 1));
  kesthost::block_calls_clear();
  kesthost::set_isof_type_answer(1);
  struct Case {
    const char* name;
    int answer;
    bool asked;
  };
  // Only the exact "KESTBLK" is answered without asking the host. A lower-case or longer name goes
  // to the host, whose answer is returned.
  const Case cases[] = {{"KESTBLK", 1, false}, {"kestblk", 1, true}, {"KESTBLKX", 1, true}};
  for (const Case& c : cases) {
    const size_t asked_before = kesthost::isof_type_names().size();
    EXPECT_EQ(KESTBLK_IsOfType(b, c.name), c.answer) << c.name;
    ASSERT_EQ(kesthost::isof_type_names().size(), asked_before + (c.asked ? 1 : 0)) << c.name;
    if (c.asked) {
      EXPECT_EQ(kesthost::isof_type_names().back(), c.name);
    }
  }
  // With the host answering 0, a foreign name gets 0.
  kesthost::set_isof_type_answer(0);
  EXPECT_EQ(KESTBLK_IsOfType(b, "OTHER"), 0);
  kesthost::block_calls_clear();
  kestblk_base_destroy(b);
}

TEST_F(SmallEntries, GenericDestroyReportsAndStillReleases) {
  // The generic destroy reports block 0 as invalid. For a real block it reports an undefined
  // function yet still releases the record.
  KESTBLK_Destroy(0);
  EXPECT_EQ(history(), "!! kestmdl_destroy: Called with invalid block pointer\n");
  kesthost::history_clear();
  const int64_t b = testblk::make(testblk::simple(2, 1));
  KESTBLK_Destroy(b);
  EXPECT_EQ(history(), "!! kestmdl_destroy: Attempt to call an undefined function\n");
  EXPECT_FALSE(kesthost::block_is_live(b));
}

}  // namespace
