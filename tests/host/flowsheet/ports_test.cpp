/*
 * Tests the reference host's port and component-list objects: list reference counts, port
 * variables and substreams, ports grouped by host word, and the text dump, followed by a
 * component-name lookup test. The fixture snapshots the live list and port counts in SetUp, and
 * TearDown expects them back, so each test must release its own list references. Every port it
 * creates must end up under kWord, because TearDown frees the ports through
 * release_block_ports(kWord). A port created without a host word is held under word 0 until
 * set_host_word moves it.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "host/kesthost_test.h"
#include "host/wikest.h"
#include "host/zelkcore.h"

namespace {

constexpr int64_t kWord = 987654321;  // a host word no real block uses

class HostPorts : public ::testing::Test {
 protected:
  // Snapshotting the counts, rather than expecting zero, lets the leak check hold whatever earlier
  // tests left alive.
  void SetUp() override {
    lists_ = kesthost::complists_live();
    ports_ = kesthost::ports_live();
  }
  void TearDown() override {
    kesthost::release_block_ports(kWord);
    // Clears any refusal a test chose so it cannot carry into the next test.
    kesthost::port_refuse_puts({});
    EXPECT_EQ(kesthost::complists_live(), lists_);
    EXPECT_EQ(kesthost::ports_live(), ports_);
  }
  // Tying the port to kWord here is what lets TearDown free it.
  static orv_port* material(const char* name) {
    orv_port* p = orvport_create(name, orv_port_attr::ORV_PORT_MATERIAL, orv_port_attr::ORV_PORT_IN,
                                 IORVPortMaterial::ORV_BASIS_TOTAL);
    p->set_host_word(kWord);
    return p;
  }
  int64_t lists_ = 0, ports_ = 0;
};

TEST_F(HostPorts, ListIsFreedWhenItsLastReferenceGoes) {
  const int32_t ids[] = {4, 2, 9};
  // The caller holds the first reference, so the AddRef and Release pair below leaves the count at
  // 1 and the list alive; only the last Release frees it.
  orv_std_complist* list = create_orv_std_complist(3, ids);
  EXPECT_EQ(kesthost::complists_live(), lists_ + 1);
  EXPECT_EQ(list->ref_count(), 1);
  ASSERT_EQ(list->count(), 3);
  EXPECT_EQ(list->component(2), 9);
  list->AddRef();
  list->Release();
  EXPECT_EQ(list->ref_count(), 1);
  EXPECT_EQ(kesthost::complists_live(), lists_ + 1);
  list->Release();
  EXPECT_EQ(kesthost::complists_live(), lists_);

  // With a null id array the list is empty even though a count of 2 was asked for.
  orv_std_complist* empty = create_orv_std_complist(2, nullptr);
  EXPECT_EQ(empty->count(), 0);
  empty->Release();
}

TEST_F(HostPorts, RecordsVariablesAndRefusesChosenIndexes) {
  orv_port* p = orvport_create("50B", orv_port_attr::ORV_PORT_ENERGY, orv_port_attr::ORV_PORT_IN,
                               IORVPortMaterial::ORV_BASIS_NONE);
  p->set_host_word(kWord);
  EXPECT_STREQ(p->name(), "50B");
  EXPECT_EQ(p->type(), 2);
  EXPECT_EQ(p->direction(), 1);
  EXPECT_EQ(p->basis(), 0);
  p->set_var_count(2);
  EXPECT_EQ(p->var_count(), 2);
  EXPECT_EQ(p->var_at(1), 0);
  // The put carrying 11 is refused and leaves slot 1 at 0. A put at position 3 grows the port to
  // four slots, zero-filling slot 2, and a negative position is refused.
  kesthost::port_refuse_puts({11});
  EXPECT_EQ(p->put_var(0, 10), 0);
  EXPECT_NE(p->put_var(1, 11), 0);
  EXPECT_EQ(p->put_var(3, 12), 0);  // past the count: the port grows
  EXPECT_NE(p->put_var(-1, 13), 0);
  const auto v = kesthost::port_view(p);
  EXPECT_EQ(v.vars, (std::vector<int64_t>{10, 0, 0, 12}));
  EXPECT_EQ(v.host_word, kWord);
  // Reading past the count gives 0 rather than an error.
  EXPECT_EQ(p->var_at(7), 0);
}

TEST_F(HostPorts, PortHoldsOneReferencePerListAndDropsReplacedOnes) {
  orv_port* p = material("1");
  const int32_t a[] = {1, 2}, b[] = {3};
  orv_std_complist* first = create_orv_std_complist(2, a);
  // The port takes its own reference, so after the test's Release the port holds the only one.
  p->set_component_list(first);
  first->Release();
  EXPECT_EQ(first->ref_count(), 1);
  p->map_component(0, 5);
  p->map_component(1, 6);
  auto v = kesthost::port_view(p);
  EXPECT_EQ(v.components, (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(v.map, (std::vector<int>{5, 6}));

  orv_std_complist* second = create_orv_std_complist(1, b);
  p->set_component_list(second);
  second->Release();
  // Replacing the list releases the port's reference to the first list, which frees it, and clears
  // the component map.
  EXPECT_EQ(kesthost::complists_live(), lists_ + 1);  // the first one is gone
  v = kesthost::port_view(p);
  EXPECT_EQ(v.components, (std::vector<int32_t>{3}));
  EXPECT_TRUE(v.map.empty());

  p->set_substream_count(2);
  p->set_substream_name(1, "CISOLID");
  p->set_substream_value(1, 2);
  orv_std_complist* sub = create_orv_std_complist(2, a);
  p->set_substream_component_list(1, sub);
  sub->Release();
  p->map_substream_component(1, 1, 14);
  p->set_substream_name(5, "OUTSIDE");  // ignored
  EXPECT_EQ(p->substream_count(), 2);
  EXPECT_STREQ(p->substream_name(1), "CISOLID");
  EXPECT_EQ(p->substream_name(2), nullptr);
  v = kesthost::port_view(p);
  EXPECT_EQ(v.substreams[1].value, 2);
  EXPECT_EQ(v.substreams[1].components, (std::vector<int32_t>{1, 2}));
  // Component 0 of the substream was never mapped, so it reads -1.
  EXPECT_EQ(v.substreams[1].map, (std::vector<int>{-1, 14}));
  EXPECT_EQ(v.substreams[0].list, nullptr);

  // Shrinking to one substream frees substream 1's list; substream 0 never had one, so only the
  // second main list stays live.
  p->set_substream_count(1);  // dropping a substream drops its list
  EXPECT_EQ(kesthost::complists_live(), lists_ + 1);
  // TearDown frees the port and with it the last list.
}

TEST_F(HostPorts, HostWordMovesThePortToItsBlockAndTheBlockFreesIt) {
  orv_port* p = orvport_create("2", orv_port_attr::ORV_PORT_MATERIAL, orv_port_attr::ORV_PORT_OUT,
                               IORVPortMaterial::ORV_BASIS_TOTAL);
  auto unowned = kesthost::block_ports(0);
  EXPECT_NE(std::find(unowned.begin(), unowned.end(), p), unowned.end());
  p->set_host_word(kWord);
  orv_port* q = material("1");
  // Ports under a word come back in creation order: p, moved here first, then q.
  EXPECT_EQ(kesthost::block_ports(kWord), (std::vector<orv_port*>{p, q}));
  unowned = kesthost::block_ports(0);
  EXPECT_EQ(std::find(unowned.begin(), unowned.end(), p), unowned.end());
  EXPECT_EQ(kesthost::ports_live(), ports_ + 2);
  kesthost::release_block_ports(kWord);
  EXPECT_EQ(kesthost::ports_live(), ports_);
  EXPECT_TRUE(kesthost::block_ports(kWord).empty());
}

TEST_F(HostPorts, PrefixCanBeSetPerPort) {
  orv_port* p = material("1");
  kesthost::port_set_prefix(p, "FEED");
  EXPECT_STREQ(p->stream_prefix(), "FEED");
  // A null prefix clears the per-port one, leaving what the host word gives, nothing for kWord.
  kesthost::port_set_prefix(p, nullptr);
  EXPECT_EQ(p->stream_prefix(), nullptr);  // a host word that names no block
}

TEST_F(HostPorts, DumpListsEveryPortWithItsListsAndSubstreams) {
  orv_port* p = material("1");
  p->set_var_count(2);
  p->put_var(0, 7);
  p->put_var(1, 8);
  const int32_t ids[] = {3, 4};
  orv_std_complist* l = create_orv_std_complist(2, ids);
  p->set_component_list(l);
  l->Release();
  p->map_component(0, 5);
  p->map_component(1, 6);
  p->set_substream_count(1);
  p->set_substream_name(0, "CISOLID");
  p->set_substream_value(0, 2);
  // Material, in and total print as type 1, direction 1 and basis 2; a substream with no list
  // prints "components none".
  EXPECT_EQ(kesthost::ports_dump(kWord),
            "port 1 type 1 direction 1 basis 2\n"
            "  variables 7 8\n"
            "  components 3 4 at 5 6\n"
            "  substream CISOLID value 2\n"
            "    components none\n");
}

}  // namespace

namespace {

TEST(ComponentIndex, AbbreviationOfTheSimulationsListAnyCase) {
  // The lookup returns the name's 1-based position in this list, ignoring case, trailing blanks
  // and anything after a NUL. "CH", "C3H8" and an all-blank name all give 0.
  ASSERT_TRUE(kesthost::components_use({"ETHANE", "METHANE"}));
  kesthost::compindx_clear();
  struct Case {
    const char* name;
    int64_t len;
    int64_t id;
  } cases[] = {
      {"CH4", 3, 2},      {"c2h6    ", 8, 1}, {"CH4\0XX  ", 8, 2},  // ends at the NUL
      {"C3H8", 4, 0},     {"CH", 2, 0},       {"        ", 8, 0},
  };
  for (const auto& c : cases) {
    int64_t result = -9;
    const int64_t flag = -1;
    EXPECT_EQ(SARQ_COMPINDX(c.name, flag, result, c.len), c.id) << c.name;
    EXPECT_EQ(result, c.id) << c.name;
  }
  // Calls are logged in order, with the name trimmed. The final line restores the full component
  // set for later tests.
  const auto calls = kesthost::compindx_calls();
  ASSERT_EQ(calls.size(), 6u);
  EXPECT_EQ(calls[2].name, "CH4");
  EXPECT_EQ(calls[1].name, "c2h6");
  EXPECT_EQ(calls[0].flag, -1);
  kesthost::components_use_all();
}

}  // namespace
