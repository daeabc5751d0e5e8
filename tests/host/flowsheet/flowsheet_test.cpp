// The reference host's flowsheet and lists, the block library's inquiries,
// recording defaults and block-object operations.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/flowsheet.h"
#include "host/kesthost_test.h"
#include "host/nuvblk.h"
#include "host/quodms.h"
#include "host/vellblk.h"
#include "host/wiq3utils.h"
#include "host/zelkutils.h"
#include "support/host_fixture.h"

using kesthost::Flowsheet;
using kesthost::Step;

namespace {

// Method-table entries of a bare host block that report fixed sizes and
// record which slot was called.
struct Seen {
  // Records the slot numbers in call order, and the Jacobian the pattern slot was given.
  std::vector<int> slots;
  NuvJac* jacobian = nullptr;
};
// This is global because the entries are plain function pointers with nowhere else to record.
// SetUp resets it.
Seen g_seen;

// Returns S as the error flag, so a request's flag names the slot that ran.
template <int S>
void entry(int64_t /*block*/, int64_t* error) {
  g_seen.slots.push_back(S);
  *error = S;
}
// Every sized block reports 2 variables, 1 equation and 3 nonzeroes.
void dim_2_1_3(int64_t /*block*/, int* nv, int* ne, int* nz, int64_t* /*error*/) {
  g_seen.slots.push_back(0);
  *nv = 2;
  *ne = 1;
  *nz = 3;
}
void pattern(int64_t /*block*/, NuvJac* jac, int64_t* /*error*/) {
  g_seen.slots.push_back(26);
  g_seen.jacobian = jac;
}
int type_query(int64_t /*block*/, const char* name) {
  g_seen.slots.push_back(29);
  // Answers 1 only for names beginning with 'Y'.
  return name[0] == 'Y' ? 1 : 0;
}

nuv_method_t* table_of(int64_t blk) {
  // The method table pointer is kept as an integer in word 17 of the block's ib0 record.
  return reinterpret_cast<nuv_method_t*>(static_cast<intptr_t>(ib0[blk + 17]));
}

// A host block whose slots are the recording entries above.
int64_t sized_block() {
  // Slots left unset keep whatever nuvblk_base_create put there.
  const int64_t blk = nuvblk_base_create(63);
  nuv_method_t* t = table_of(blk);
  t[0] = reinterpret_cast<nuv_method_t>(&dim_2_1_3);
  t[1] = reinterpret_cast<nuv_method_t>(&entry<1>);
  t[3] = reinterpret_cast<nuv_method_t>(&entry<3>);
  t[4] = reinterpret_cast<nuv_method_t>(&entry<4>);
  t[5] = reinterpret_cast<nuv_method_t>(&entry<5>);
  t[15] = reinterpret_cast<nuv_method_t>(&entry<15>);
  t[18] = reinterpret_cast<nuv_method_t>(&entry<18>);
  t[26] = reinterpret_cast<nuv_method_t>(&pattern);
  t[29] = reinterpret_cast<nuv_method_t>(&type_query);
  return blk;
}

class HostFlowsheet : public kest::test::HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    g_seen = {};
    kesthost::block_calls_clear();
  }
  // The absent-table switch is cleared here, so a test that sets it cannot leave later blocks
  // without a table.
  void TearDown() override {
    kesthost::set_method_table_absent(false);
    kesthost::block_calls_clear();
    HostTest::TearDown();
  }
};

// Each add returns the placement number, and 0 for a repeat or block 0. place() calls slot 0 on
// every block, then slot 1, then slot 26, and returns the sum of the slot-1 flags (2*1). Block a
// takes variables 1-2, equation 1 and nonzeroes 1-3, so b's record holds starts 3, 2 and 4 in
// words 0, 2 and 4.
TEST_F(HostFlowsheet, PlacementSizesRangesListsAndOrder) {
  NUVBlock a(sized_block()), b(sized_block());
  Flowsheet fs;
  EXPECT_EQ(fs.add(a.BlockIndex()), 1);
  EXPECT_EQ(fs.add(b.BlockIndex()), 2);
  EXPECT_EQ(fs.add(a.BlockIndex()), 0);  // already placed
  EXPECT_EQ(fs.add(0), 0);
  EXPECT_EQ(fs.place(), 2 * 1);          // slot 1 leaves its number in the flag
  EXPECT_EQ(g_seen.slots, (std::vector<int>{0, 0, 1, 1, 26, 26}));
  EXPECT_EQ(g_seen.jacobian, fs.jacobian());
  EXPECT_EQ(fs.num_variables(), 4);
  EXPECT_EQ(fs.num_equations(), 2);
  EXPECT_EQ(fs.num_nonzeroes(), 6);
  EXPECT_EQ(ib0[b.BlockIndex() + 0], 3);
  EXPECT_EQ(ib0[b.BlockIndex() + 2], 2);
  EXPECT_EQ(ib0[b.BlockIndex() + 4], 4);
  EXPECT_EQ(nuvblk_inq_vstart(b.BlockIndex()), 3);
  EXPECT_EQ(nuvblk_inq_estart(b.BlockIndex()), 2);
  EXPECT_STREQ(nuvblk_blkid(a.BlockIndex()), "B1");
  EXPECT_STREQ(nuvblk_blkid(b.BlockIndex()), "B2");

  // Requests reach their slots and the flags are kept.
  const struct {
    Step step;
    int slot;
  } requests[] = {{Step::Res, 3}, {Step::Jac, 4}, {Step::PreSolve, 5}, {Step::Initialize, 15},
                  {Step::Report, 18}};
  fs.clear_log();
  // Each request returns its slot's flag, which is the slot number. request_all(Res) sums 3 from
  // each of the two blocks, giving 6.
  for (const auto& r : requests) EXPECT_EQ(fs.request(r.step, b.BlockIndex()), r.slot);
  ASSERT_EQ(fs.log().size(), 5u);
  EXPECT_EQ(fs.log()[3].step, Step::Initialize);
  EXPECT_EQ(fs.log()[3].error, 15);
  EXPECT_EQ(fs.request_all(Step::Res), 6);
}

// The value vector is a real store allocation of nvar (2) words whose base is b0[p]. A null list
// gives p 0.
TEST_F(HostFlowsheet, ValueVectorIsAStoreAllocationFromIndexOne) {
  NUVBlock a(sized_block());
  Flowsheet fs;
  fs.add(a.BlockIndex());
  fs.place();
  int64_t p = 0;
  nuvvarlst_lbx_c(fs.variables(), &p);
  ASSERT_NE(p, 0);
  EXPECT_EQ(kesthost::store_allocation_size(kesthost::Store::Real, p), 2);
  EXPECT_EQ(&b0[p], nuvvarlst_vec_value(fs.variables()));
  nuvvarlst_lbx_c(nullptr, &p);
  EXPECT_EQ(p, 0);
}

// One block gives 2 variables, 1 equation and 3 nonzeroes. Any index outside 1..n returns 0,
// writes nothing and is logged in the refused list in call order.
TEST_F(HostFlowsheet, ListsRefuseIndexesOutsideThemWithoutWriting) {
  NUVBlock a(sized_block());
  Flowsheet fs;
  fs.add(a.BlockIndex());
  fs.place();
  ORVEOBlock* owner = &a;
  EXPECT_EQ(nuvvarlst_addvar(fs.variables(), 2, "V2"), 1);
  EXPECT_EQ(nuvvarlst_addvar(fs.variables(), 3, "V3"), 0);
  EXPECT_EQ(nuvvarlst_addvar(fs.variables(), 0, "V0"), 0);
  EXPECT_EQ(nuvvarlst_set_var_blockptr_int(fs.variables(), 3, owner), 0);
  EXPECT_EQ(nuveqnlst_addeqn(fs.equations(), 1, "E1"), 1);
  EXPECT_EQ(nuveqnlst_addeqn(fs.equations(), 2, "E2"), 0);
  EXPECT_EQ(nuveqnlst_set_eqn_blockptr(fs.equations(), 1, owner), 1);
  EXPECT_EQ(nuvjac_set_nz_eqnnum(fs.jacobian(), 4, 1), 0);
  EXPECT_EQ(nuvjac_set_nz_varnum(fs.jacobian(), 3, 2), 1);
  EXPECT_EQ(fs.var_name(2), "V2");
  EXPECT_EQ(fs.eqn_block(1), owner);
  EXPECT_EQ(fs.nz_variable(3), 2);
  EXPECT_EQ(fs.refused_variables(), (std::vector<int64_t>{3, 0, 3}));
  EXPECT_EQ(fs.refused_equations(), (std::vector<int64_t>{2}));
  EXPECT_EQ(fs.refused_nonzeroes(), (std::vector<int64_t>{4}));
  EXPECT_EQ(nuvvarlst_addvar(nullptr, 1, "x"), 0);
  EXPECT_EQ(nuvvarlst_vec_value(nullptr), nullptr);
  EXPECT_EQ(nuvjac_vec_bj(nullptr), nullptr);

  // The dump lists the counts, then each entry with its number, name and value or links.
  const std::string dump = fs.dump();
  EXPECT_THAT(dump, ::testing::HasSubstr("variables 2\n"));
  EXPECT_THAT(dump, ::testing::HasSubstr("  2 V2 value=0"));
  EXPECT_THAT(dump, ::testing::HasSubstr("  1 E1 residual="));
  EXPECT_THAT(dump, ::testing::HasSubstr("  3 eqn=0 var=2\n"));
}

TEST_F(HostFlowsheet, SwitchesLeaveListsOutAndInquiriesAnswerFromTheFlowsheet) {
  NUVBlock a(sized_block());
  // With only the first switch on, the variable list exists and the equation list and Jacobian are
  // null. e and j start non-null so the null results show the inquiry wrote them.
  Flowsheet fs({true, false, false});
  fs.add(a.BlockIndex());
  fs.place();
  NuvVarList* v = nullptr;
  NuvEqnList* e = reinterpret_cast<NuvEqnList*>(1);
  NuvJac* j = reinterpret_cast<NuvJac*>(1);
  blk_inq_matrix(a.BlockIndex(), &v, &e, &j);
  EXPECT_EQ(v, fs.variables());
  EXPECT_NE(v, nullptr);
  EXPECT_EQ(e, nullptr);
  EXPECT_EQ(j, nullptr);
  blk_inq_matrix(a.BlockIndex(), nullptr, nullptr, nullptr);  // any out-pointer may be null
  EXPECT_EQ(blk_inq_matrix_varlst(a.BlockIndex()), v);
  // The pattern slot was called with a null Jacobian.
  EXPECT_EQ(g_seen.jacobian, nullptr);

  // Ids: any text, a long one kept whole, none; unknown blocks have none.
  const std::string long_id(40, 'L');
  fs.set_id(a.BlockIndex(), long_id.c_str());
  EXPECT_EQ(std::string(nuvblk_blkid(a.BlockIndex())), long_id);
  fs.set_id(a.BlockIndex(), nullptr);
  EXPECT_EQ(nuvblk_blkid(a.BlockIndex()), nullptr);
  EXPECT_EQ(nuvblk_blkid(12345), nullptr);
  EXPECT_EQ(blk_inq_matrix_varlst(12345), nullptr);
}

TEST_F(HostFlowsheet, PresetValuesAndDestroyingBlocks) {
  const int64_t blk = sized_block();
  // Slot 8 is set to base destroy, so destroy_blocks frees the record and empties the block list.
  table_of(blk)[8] = reinterpret_cast<nuv_method_t>(&nuvblk_base_destroy);
  Flowsheet fs;
  fs.add(blk);
  fs.place();
  fs.preset_values(-3.0);
  // preset_values fills the vector from index 1.
  EXPECT_EQ(nuvvarlst_vec_value(fs.variables())[1], -3.0);
  fs.destroy_blocks();
  EXPECT_FALSE(kesthost::block_is_live(blk));
  EXPECT_TRUE(fs.blocks().empty());
}

TEST_F(HostFlowsheet, NewRecordsHaveRecordingDefaultsOrNoTable) {
  const int64_t blk = nuvblk_base_create(63);
  // Word 20 stays 0 until a NUVBlock object stores its own address there.
  EXPECT_EQ(ib0[blk + 20], 0);
  NUVBlock obj(blk);
  EXPECT_EQ(ib0[blk + 20], static_cast<int64_t>(reinterpret_cast<intptr_t>(static_cast<ORVEOBlock*>(&obj))));
  int nv = 9, ne = 9, nz = 9;
  int64_t error = 0;
  obj.Dim(&nv, &ne, &nz, &error);
  obj.Ini(&error);
  obj.Res(&error);
  obj.Jac(&error);
  obj.PreSolve(&error);
  obj.Init(&error);
  obj.Report(&error);
  obj.Pattern(nullptr, &error);
  // The default stub entries record the slot and block but leave nv at 9 and error at 0.
  EXPECT_EQ(nv, 9);
  EXPECT_EQ(error, 0);
  std::vector<int> slots;
  for (const auto& c : kesthost::method_stub_calls()) {
    EXPECT_EQ(c.block, blk);
    slots.push_back(c.slot);
  }
  EXPECT_EQ(slots, (std::vector<int>{0, 1, 3, 4, 5, 15, 18, 26}));
  EXPECT_EQ(obj.IsOfType("NUVBLK"), 1);
  EXPECT_EQ(obj.IsOfType("OTHER"), 0);
  EXPECT_EQ(kesthost::isof_type_names(), (std::vector<std::string>{"NUVBLK", "OTHER"}));
  nuvblk_base_typical_register(blk, &error);
  EXPECT_EQ(kesthost::typical_register_calls(), (std::vector<int64_t>{blk}));

  // Without a table, word 17 is 0 and word 21 holds the host token. Calls then do nothing and
  // IsOfType gives 0.
  kesthost::set_method_table_absent(true);
  const int64_t bare = nuvblk_base_create(63);
  kesthost::set_method_table_absent(false);
  EXPECT_EQ(ib0[bare + 17], 0);
  EXPECT_EQ(ib0[bare + 21], kesthost::block_host_token(bare));
  NUVBlock bare_obj(bare);
  bare_obj.Res(&error);  // no table: nothing to call
  EXPECT_EQ(bare_obj.IsOfType("NUVBLK"), 0);
  nuvblk_base_destroy(bare);
}

TEST_F(HostFlowsheet, BlockObjectOperationsReachTheirSlots) {
  NUVBlock obj(sized_block());
  int nv = 0, ne = 0, nz = 0;
  int64_t error = 0;
  obj.Dim(&nv, &ne, &nz, &error);
  EXPECT_EQ(nv + ne + nz, 6);
  for (auto op : {&NUVBlock::Ini, &NUVBlock::Res, &NUVBlock::Jac, &NUVBlock::PreSolve,
                  &NUVBlock::Init, &NUVBlock::Report})
    (obj.*op)(&error);
  obj.Pattern(nullptr, &error);
  EXPECT_EQ(obj.IsOfType("Y"), 1);
  // The slots come in call order, from Dim through IsOfType. Destroy then zeroes the block index.
  EXPECT_EQ(g_seen.slots, (std::vector<int>{0, 1, 3, 4, 5, 15, 18, 26, 29}));
  obj.Destroy();
  EXPECT_EQ(obj.BlockIndex(), 0);
}

TEST(StatusWords, SpecAndTypeLiveSideBySide) {
  int64_t status = 0;
  // Spec and physical type share one status word. Setting either one keeps the other, and a
  // negative type survives.
  varSetPhysicalType(&status, -7);
  varSetSpec(&status, 6);
  EXPECT_EQ(varInqPhysicalType(&status), -7);
  EXPECT_EQ(kesthost::varInqSpec(&status), 6);
  varSetSpec(&status, 2);
  varSetPhysicalType(&status, 22);
  EXPECT_EQ(varInqPhysicalType(&status), 22);
  EXPECT_EQ(kesthost::varInqSpec(&status), 2);
}

TEST(SolveScales, DefaultOneAndOwnScalesForSomeTypes) {
  double s = 0;
  // Type 5 gets the default scale of 1. Types 11, 20 and 22 each get their own scale, all
  // distinct.
  VELLBLK_SET_XSOLVSCL_F(int64_t{5}, s);
  EXPECT_EQ(s, 1.0);
  std::vector<double> own;
  for (int64_t t : {11, 20, 22}) {
    VELLBLK_SET_XSOLVSCL_F(t, s);
    own.push_back(s);
  }
  EXPECT_NE(own[0], 1.0);
  EXPECT_NE(own[0], own[1]);
  EXPECT_NE(own[1], own[2]);
  EXPECT_NE(own[0], own[2]);
}

TEST(StatusUtilities, RecordTheirCalls) {
  kesthost::u3_calls_clear();
  int64_t st = 0;
  // Each utility logs a letter for the routine, and the reporting one also logs the status pointer
  // it was given.
  u3incr_c(&st);
  u3rpmt_c(&st, 0);
  const auto calls = kesthost::u3_calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].routine, 'i');
  EXPECT_EQ(calls[1].routine, 'r');
  EXPECT_EQ(calls[1].status, &st);
  kesthost::u3_calls_clear();
}

}  // namespace
