/*
 * Reads a made block's record for tests and sets up mixer host tests. BlockView finds variables
 * and equations in the 65-character name tables, reads the per-variable port, spec and type
 * arrays, and gathers one equation's non-zeroes. Layout holds those per-variable lists so
 * expect_layout can compare a whole structure. MixerHostTest loads five components and records
 * live counts at SetUp; TearDown puts the host switches back before the base teardown.
 */
#include "support/mixer_block.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "host/wikest.h"
#include "kesttext/fixed_text.h"
#include "kestlink/kestblk.h"
#include "kestlink/record.h"

namespace kesttest {

namespace rec = kest::rec;

std::string BlockView::var_name(int64_t v) const {
  // Names are 65 characters each, so variable v starts at 65 * (v - 1), e.g. v 3 at 130.
  return kest::text::str(rec::carray(block, rec::kVarNames) + 65 * (v - 1), 65);
}
std::string BlockView::eqn_name(int64_t e) const {
  return kest::text::str(rec::carray(block, rec::kEqnNames) + 65 * (e - 1), 65);
}
int64_t BlockView::var(const std::string& name) const {
  // A linear scan returning the first match, or 0 when no name matches.
  for (int64_t v = 1; v <= rec::word(block, rec::kNumVars); ++v)
    if (var_name(v) == name) return v;
  return 0;
}
int64_t BlockView::eqn(const std::string& name) const {
  for (int64_t e = 1; e <= rec::word(block, rec::kNumEqns); ++e)
    if (eqn_name(e) == name) return e;
  return 0;
}
// Ports, spec letters and types are arrays indexed by the 1-based variable number.
int64_t BlockView::port(int64_t v) const { return rec::ielem(rec::word(block, rec::kPort), v); }
char BlockView::spec(int64_t v) const { return rec::celem(rec::word(block, rec::kSpec), v); }
int64_t BlockView::type(int64_t v) const {
  return rec::ielem(rec::word(block, rec::kPhysType), v);
}
std::vector<std::string> BlockView::eqn_names() const {
  std::vector<std::string> out;
  for (int64_t e = 1; e <= rec::word(block, rec::kNumEqns); ++e) out.push_back(eqn_name(e));
  return out;
}
Layout BlockView::layout() const {
  Layout out;
  for (int64_t v = 1; v <= rec::word(block, rec::kNumVars); ++v)
    out.add(var_name(v), spec(v), type(v), port(v));
  return out;
}
std::vector<int64_t> BlockView::nz_of(int64_t e) const {
  std::vector<int64_t> out;
  // Scans every non-zero and keeps those of equation e, so the order follows the record's list.
  for (int64_t k = 1; k <= rec::word(block, rec::kNumNz); ++k)
    if (rec::ielem(rec::word(block, rec::kNzEqn), k) == e)
      out.push_back(rec::ielem(rec::word(block, rec::kNzVar), k));
  return out;
}

Layout Layout::presets(int64_t n) {
  Layout out;
  // Each preset variable has an empty name, letter B, type 0 and port 0.
  for (int64_t k = 0; k < n; ++k) out.add("", 'B', 0);
  return out;
}
void Layout::add(const std::string& name, char spec, int64_t type, int64_t port) {
  names.push_back(name);
  specs.push_back(spec);
  types.push_back(type);
  ports.push_back(port);
}
void Layout::set(int64_t k, const std::string& name, char spec, int64_t type, int64_t port) {
  // An out-of-range k records a failure and leaves the layout unchanged, and the test goes on.
  if (k < 1 || k > size()) {
    ADD_FAILURE() << "variable " << k << " (" << name << ") outside 1.." << size();
    return;
  }
  const auto i = static_cast<std::size_t>(k - 1);
  names[i] = name;
  specs[i] = spec;
  types[i] = type;
  ports[i] = port;
}
void Layout::set_port(int64_t k, int64_t port) {
  if (k < 1 || k > size()) {
    ADD_FAILURE() << "port of variable " << k << " outside 1.." << size();
    return;
  }
  ports[static_cast<std::size_t>(k - 1)] = port;
}
void expect_layout(const Layout& got, const Layout& expected) {
  EXPECT_EQ(got.names, expected.names);
  EXPECT_EQ(got.specs, expected.specs);
  EXPECT_EQ(got.types, expected.types);
  EXPECT_EQ(got.ports, expected.ports);
}

int64_t comp_id(const char* name) {
  int64_t id = 0, status = 0;
  // The status is not looked at; the id the call leaves comes back, starting from 0.
  SARQ_COMPLOAD(name, id, status, static_cast<int64_t>(std::strlen(name)));
  return id;
}

}  // namespace kesttest


#include "host/kesthost_test.h"
#include "support/file_block.h"

namespace kesttest {

void MixerHostTest::SetUp() {
  HostTest::SetUp();
  // ASSERT_TRUE ends SetUp when the list is refused; the ids follow this order.
  ASSERT_TRUE(kesthost::components_use({"METHANE", "ETHANE", "PROPANE", "NBUTANE", "WATER"}));
  kesthost::config_err_clear();
  kesthost::units_clear();
  // Counts taken at the start, for tests to compare after destroying blocks.
  live_ = kesthost::store_live_total();
  blocks_ = kesthost::blocks_live();
}

void MixerHostTest::TearDown() {
  // Every switch a mixer test may change is reset before HostTest::TearDown runs.
  kesthost::mixer_nmz_offset(0);
  kesthost::compload_unknown_status(1);
  kesthost::group_fail_after_reorder(false);
  kesthost::set_method_table_absent(false);
  kesthost::eval_fail_next(false);
  kesthost::components_use_all();
  HostTest::TearDown();
}

MixerArgs MixerHostTest::two_inlets() {
  MixerArgs a;
  const int64_t c1 = comp_id("METHANE"), c2 = comp_id("ETHANE"), c3 = comp_id("PROPANE");
  // Fits the defaults: two inlets, nsub 1 and limit 5, so each list of at most three ids fits.
  a.lists({{c1, c2}, {c2, c3}}, {c1, c2, c3});
  return a;
}

int64_t MixerHostTest::from_file(const std::string& model, const std::string& text) {
  return create_from_file(tree_, "eomixer", model, text);
}

}  // namespace kesttest
