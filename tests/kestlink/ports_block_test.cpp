// Ports of a block through its life: created with the block, filled at every
// registration in a flowsheet, released with the block.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/flowsheet.h"
#include "host/kesthost_test.h"
#include "host/nuvblk.h"
#include "host/zelkcore.h"
#include "host/nuvmalloc.h"
#include "kestlink/kestblk.h"
#include "kestlink/nuvkestblock.h"
#include "kestlink/record.h"
#include "support/host_fixture.h"
#include "support/stand_in_family.h"
#include "support/test_block.h"

namespace rec = kest::rec;
using kesthost::Flowsheet;
using kesthost::Step;

namespace {

// Type given to every variable whose name contains "MOLES".
constexpr int64_t kMoleFlow = 11;

// The port code decides the port: in these tests 101 joins inlet port "1", -102 outlet port "2",
// and 0 no port.
testblk::Var var(const std::string& name, int64_t code) {
  testblk::Var v;
  v.name = name;
  v.port = code;
  if (name.find("MOLES") != std::string::npos) v.type = kMoleFlow;
  return v;
}

// An inlet with a CISOLID substream, and an outlet whose last composition is
// no component.
testblk::Spec stream_block() {
  // Fourteen inlet variables, seven for the main stream and seven for CISOLID. Then seven outlet
  // variables ending in the unknown XYZ, the phase total, and DUTY on no port.
  testblk::Spec s;
  s.name = "STRM";
  for (const char* n : {"FEED MOLES", "FEED TEMP", "FEED PRES", "FEED ENTH", "FEED MVOL", "FEED CH4",
                        "FEED C2H6", "FEED CISOLID MOLES", "FEED CISOLID TEMP", "FEED CISOLID PRES",
                        "FEED CISOLID ENTH", "FEED CISOLID MVOL", "FEED CISOLID CH4", "FEED CISOLID C2H6"})
    s.vars.push_back(var(n, 101));
  for (const char* n : {"PROD MOLES", "PROD TEMP", "PROD PRES", "PROD ENTH", "PROD MVOL", "PROD CH4", "PROD XYZ"})
    s.vars.push_back(var(n, -102));
  s.vars.push_back(var("VAP MOLES", -102));  // a phase total on the outlet
  s.vars.push_back(var("DUTY", 0));
  return s;
}

class BlockPorts : public kest::test::HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    // Only two components are active, so CH4 maps to 1 and C2H6 to 2. TearDown restores the full
    // set.
    ASSERT_TRUE(kesthost::components_use({"METHANE", "ETHANE"}));  // CH4 = 1, C2H6 = 2
  }
  void TearDown() override {
    // Clears refusals and restores components after releasing the flowsheet and block, so
    // HostTest's checks see a clean host.
    kesthost::port_refuse_puts({});
    flowsheet_.reset();
    object_.reset();
    kesthost::components_use_all();
    HostTest::TearDown();
  }
  // Makes the block and its ports, and places it in a flowsheet.
  int64_t make(const testblk::Spec& spec, bool place = true) {
    // Port creation must return 1. Passing place=false lets a test inspect or alter ports before
    // registration.
    blk_ = testblk::make(spec);
    EXPECT_NE(blk_, 0);
    object_ = std::make_unique<NUVBlock>(blk_);
    EXPECT_EQ(KESTBLK_CREATEPORTS_F(blk_), 1);
    flowsheet_ = std::make_unique<Flowsheet>();
    flowsheet_->add(blk_);
    if (place) placed_ = flowsheet_->place();
    return blk_;
  }
  // The port table stores port pointers as integers in 1-based elements.
  orv_port* port(int i) const {
    return reinterpret_cast<orv_port*>(static_cast<intptr_t>(rec::ielem(rec::word(blk_, rec::kPortTable), i)));
  }
  kesthost::PortView view(int i) const { return kesthost::port_view(port(i)); }
  // Consecutive host indexes, starting from offset "from" past the block's first host variable.
  std::vector<int64_t> hosts(int64_t from, int64_t n) const {
    std::vector<int64_t> out;
    for (int64_t k = 0; k < n; ++k) out.push_back(rec::word(blk_, rec::kVarFirst) + from + k);
    return out;
  }

  int64_t blk_ = 0;
  int64_t placed_ = -1;
  std::unique_ptr<NUVBlock> object_;
  std::unique_ptr<Flowsheet> flowsheet_;
};

TEST_F(BlockPorts, CodesGivePortsThatHoldTheBlocksHostIndexesInBlockOrder) {
  testblk::Spec s;
  s.name = "TWO";
  // Block variables 1, 3 and 5 go to port 1, and 4, 6 and 7 to port 2. Port 1 is an inlet
  // (direction 1) and port 2 an outlet (direction 2).
  for (int64_t code : {101, 0, 101, -102, 101, -102, -102}) s.vars.push_back(var("V", code));
  make(s, false);
  ASSERT_EQ(rec::word(blk_, rec::kPortCount), 2);
  const auto a = view(1), b = view(2);
  EXPECT_EQ(std::tie(a.name, a.type, a.direction, a.basis), std::make_tuple(std::string("1"), 1, 1, 2));
  EXPECT_EQ(std::tie(b.name, b.type, b.direction, b.basis), std::make_tuple(std::string("2"), 1, 2, 2));
  EXPECT_EQ(a.vars.size(), 3u);
  EXPECT_EQ(b.vars.size(), 3u);
  EXPECT_EQ(a.host_word, rec::word(blk_, rec::kHostToken));
  EXPECT_EQ(b.host_word, rec::word(blk_, rec::kHostToken));

  // After placement, block variable k maps to host index h+k-1. Port 1 gets h, h+2 and h+4, and
  // port 2 gets h+3, h+5 and h+6.
  EXPECT_EQ(flowsheet_->place(), 0);
  const int64_t h = rec::word(blk_, rec::kVarFirst);
  EXPECT_EQ(view(1).vars, (std::vector<int64_t>{h, h + 2, h + 4}));
  EXPECT_EQ(view(2).vars, (std::vector<int64_t>{h + 3, h + 5, h + 6}));
}

TEST_F(BlockPorts, MaterialPortsGetTheirListsAndSubstreamsAtRegistration) {
  make(stream_block());
  EXPECT_EQ(placed_, 0);
  auto in = view(1);
  EXPECT_EQ(in.vars, hosts(0, 14));
  // CH4 and C2H6 are block variables 6 and 7, so the zero-based map is {5, 6}. The CISOLID pair
  // sits at {12, 13}.
  EXPECT_EQ(in.components, (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(in.map, (std::vector<int>{5, 6}));
  // The default prefix is the block id: the substream name is what follows
  // "B1.BLK.".
  ASSERT_EQ(in.substreams.size(), 1u);
  EXPECT_EQ(in.substreams[0].name, "FEED_CISOLID");
  EXPECT_EQ(in.substreams[0].value, 2);
  EXPECT_EQ(in.substreams[0].components, (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(in.substreams[0].map, (std::vector<int>{12, 13}));
  ASSERT_NE(in.list, nullptr);
  EXPECT_EQ(in.list->ref_count(), 1);
  EXPECT_EQ(in.substreams[0].list->ref_count(), 1);

  // The outlet: an unknown composition leaves it without a list, and the
  // phase total is no substream.
  const auto out = view(2);
  EXPECT_EQ(out.list, nullptr);
  EXPECT_TRUE(out.substreams.empty());
  // The unknown component XYZ is reported in the history and leaves the outlet with no list.
  EXPECT_NE(history().find("!!!KESTBLK_CreateComponentList: Unable to find component index for XYZ\n"
                           "   variable 'B1.BLK.PROD_XYZ'\n"),
            std::string::npos)
      << history();

  // With the stream's own prefix the substream is CISOLID. Registering again
  // replaces every list and leaves no extra one alive.
  const int64_t lists = kesthost::complists_live();
  kesthost::port_set_prefix(port(1), "FEED");
  EXPECT_EQ(flowsheet_->request(Step::Ini, blk_), 0);
  EXPECT_EQ(flowsheet_->request(Step::Ini, blk_), 0);
  in = view(1);
  ASSERT_EQ(in.substreams.size(), 1u);
  EXPECT_EQ(in.substreams[0].name, "CISOLID");
  EXPECT_EQ(in.substreams[0].map, (std::vector<int>{12, 13}));
  EXPECT_EQ(in.list->ref_count(), 1);
  EXPECT_EQ(in.substreams[0].list->ref_count(), 1);
  EXPECT_EQ(kesthost::complists_live(), lists);
  EXPECT_EQ(in.vars, hosts(0, 14));

  const std::string dump = flowsheet_->dump();
  EXPECT_NE(dump.find("ports of B1\n  port 1 type 1 direction 1 basis 2\n"), std::string::npos) << dump;
  EXPECT_NE(dump.find("    substream CISOLID value 2\n      components 1 2 at 12 13\n"), std::string::npos)
      << dump;
}

TEST_F(BlockPorts, DestroyReleasesPortsListsAndEveryAllocation) {
  make(stream_block());
  EXPECT_GT(kesthost::complists_live(), 0);
  flowsheet_.reset();
  // The teardown checks confirm that every port, list and allocation was freed.
  object_.reset();  // slot 8: the library's base destroy, then the host's
  // HostTest's TearDown checks the store, the ports and the lists.
}

TEST_F(BlockPorts, CodeAddedAfterCreationTouchesOnlyTheCreatedPorts) {
  testblk::Spec s;
  s.name = "GROWN";
  for (int64_t code : {101, 101, 0}) s.vars.push_back(var("V", code));
  make(s, false);
  ASSERT_EQ(rec::word(blk_, rec::kPortCount), 1);
  // The third variable moves from no port to a port sorting after port 1. The port count set at
  // creation no longer matches.
  rec::ielem(rec::word(blk_, rec::kPort), 3) = 203;  // a second port's code now; 203 sorts last
  testing::internal::CaptureStderr();
  // Placement still returns 0 but prints the assertion to stderr. Port 1 keeps its two variables,
  // and the host still sees one port.
  EXPECT_EQ(flowsheet_->place(), 0);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Assertion 'KESTBLK_BuildPorts: change in number of ports since block creation' "
                     "failed in kestblk:"),
            std::string::npos)
      << err;
  EXPECT_EQ(view(1).vars, hosts(0, 2));
  EXPECT_EQ(kesthost::block_ports(rec::word(blk_, rec::kHostToken)).size(), 1u);

  // No port table at all (a block kept after a port failure): nothing read.
  NUV_IFREE(rec::word(blk_, rec::kPortTable));
  rec::word(blk_, rec::kPortTable) = 0;
  rec::word(blk_, rec::kPortCount) = 0;
  testing::internal::CaptureStderr();
  EXPECT_EQ(flowsheet_->request(Step::Ini, blk_), 0);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("change in number of ports"), std::string::npos);
}

TEST_F(BlockPorts, MirrorCodeOnAVariableAttachesNothing) {
  testblk::Spec s;
  s.name = "MIRROR";
  s.vars = {var("W", -505)};
  make(s, false);
  ASSERT_EQ(rec::word(blk_, rec::kPortCount), 1);
  // Code -505 yields a port named "5B". At placement the count mismatch is printed, and the port's
  // slot stays 0.
  EXPECT_EQ(view(1).name, "5B");
  testing::internal::CaptureStderr();
  EXPECT_EQ(flowsheet_->place(), 0);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("KESTBLK_AddVarsToPort: number of variables mismatch"),
            std::string::npos);
  EXPECT_EQ(view(1).vars, (std::vector<int64_t>{0}));
}

TEST_F(BlockPorts, RefusedVariableAtRegistrationIsReported) {
  testblk::Spec s;
  s.name = "REFUSE";
  for (int64_t code : {201, 201, 201}) s.vars.push_back(var("Q", code));
  make(s, false);
  // kVarFirst is 1, so host index 2 is block variable 2. The refusal goes to the history only, and
  // that slot stays 0 while 1 and 3 are added.
  kesthost::port_refuse_puts({2});  // the block's second variable: host index 2
  testing::internal::CaptureStderr();
  EXPECT_EQ(flowsheet_->place(), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  ASSERT_EQ(rec::word(blk_, rec::kVarFirst), 1);
  EXPECT_EQ(history(), "!!!KESTBLK_AddVarsToPort: Unable to add variable 2\n");
  EXPECT_EQ(view(1).vars, (std::vector<int64_t>{1, 0, 3}));
}

using ExportedBlock = kest::test::HostTest;

TEST_F(ExportedBlock, ConstructionLowerCasesTheTypeAndFailsWithoutAFamily) {
  char type[] = "EOSTRM";
  char model[] = "S1";
  // The type array is lower-cased in place. With no family present no block is made, and an
  // unknown type prints the known types to the history.
  NUVKESTBlock stream(type, model, nullptr);
  EXPECT_STREQ(type, "eostrm");
  EXPECT_EQ(stream.BlockIndex(), 0);  // the generic path makes no block

  char unknown[] = "NOSUCHTYPE";
  kesthost::history_clear();
  NUVKESTBlock none(unknown, model, nullptr);
  EXPECT_EQ(none.BlockIndex(), 0);
  EXPECT_NE(history().find("eostrm"), std::string::npos) << history();  // the type listing
}

TEST_F(ExportedBlock, MadeBlockNamesTheObjectAsItsOwner) {
  kest::test::StandInFamily family(1, true);
  char type[] = "eostrm";
  char model[] = "S1";
  auto* object = new NUVKESTBlock(type, model, nullptr);
  ASSERT_NE(object->BlockIndex(), 0);
  EXPECT_EQ(rec::word(object->BlockIndex(), rec::kOwner),
            static_cast<int64_t>(reinterpret_cast<intptr_t>(static_cast<ORVEOBlock*>(object))));
  NUVKESTBlock copy(*object);  // copies share the block
  EXPECT_EQ(copy.BlockIndex(), object->BlockIndex());
  delete object;
  EXPECT_TRUE(kesthost::block_is_live(copy.BlockIndex()));
}

}  // namespace
