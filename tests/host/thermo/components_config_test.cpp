/*
 * Tests the host's name services against a chosen list of three components: SARQ_COMPLOAD for
 * lookup, SARQ_COMPNAME for fixed-width names and SARQ_WATERNDX for the water position. TearDown
 * restores the full table, so later tests see the default list again.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "host/kesthost_test.h"
#include "host/wikest.h"

namespace {

class ComponentServices : public ::testing::Test {
 protected:
  void TearDown() override { kesthost::components_use_all(); }

  // The name's length goes as the last argument, so the host reads exactly strlen characters. The
  // id starts at -1, so a call that never writes it fails every case.
  static int64_t load(const char* name, int64_t& status) {
    int64_t id = -1;
    SARQ_COMPLOAD(name, id, status, static_cast<int64_t>(std::strlen(name)));
    return id;
  }
};

TEST_F(ComponentServices, LoadFindsNamesAndAliasesAnyCase) {
  ASSERT_TRUE(kesthost::components_use({"PROPANE", "WATER", "METHANE"}));
  struct Case {
    const char* name;
    int64_t id;
  };
  // Ids follow the order given to components_use, so METHANE is 3. ETHANE is in the table but not
  // chosen, so it gets 0 like an empty or partial name.
  const Case cases[] = {{"PROPANE", 1}, {"  c3   ", 1}, {"water", 2}, {"H2O", 2}, {"Methane", 3},
                        {"ETHANE", 0},  {"", 0},        {"WAT", 0}};
  for (const auto& c : cases) {
    int64_t status = 4;  // only ever added to
    EXPECT_EQ(load(c.name, status), c.id) << c.name;
    EXPECT_EQ(status, c.id == 0 ? 5 : 4) << c.name;
  }
}

TEST_F(ComponentServices, NamesOfIdsAndWaterPosition) {
  ASSERT_TRUE(kesthost::components_use({"PROPANE", "WATER", "METHANE"}));
  const int64_t ids[] = {3, 1, 9, 2};
  char names[4 * 8 + 1];
  names[32] = '#';
  int64_t status = 0;
  // Four 8-character fields fill names[0..31] exactly. Id 9 is not in the list, so its field is
  // blank and status gains 1. The '#' at names[32] shows nothing was written past the fields.
  SARQ_COMPNAME(4, ids, names, status, 8);
  EXPECT_EQ(std::string(names, 32), "METHANE PROPANE         WATER   ");
  EXPECT_EQ(status, 1);
  EXPECT_EQ(names[32], '#');

  int64_t position = -1;
  SARQ_WATERNDX(4, ids, position);
  // The position counts from 1 within the ids passed. Water's id 2 is the fourth, and the first
  // two ids do not include it.
  EXPECT_EQ(position, 4);
  SARQ_WATERNDX(2, ids, position);
  EXPECT_EQ(position, 0);
  ASSERT_TRUE(kesthost::components_use({"PROPANE", "METHANE"}));
  const int64_t two[] = {1, 2};
  SARQ_WATERNDX(2, two, position);
  EXPECT_EQ(position, 0);  // no water in the simulation at all
}

}  // namespace
