// The motor's structure, its creation and release, and its registration
// group.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "host/nuvblk.h"
#include "kesttext/fixed_text.h"
#include "models/machines/motor.h"
#include "motor_fixture.h"
#include "support/allocation_sweep.h"
#include "support/mixer_block.h"

extern "C" void NUV_MOTOR_REG_MTHDS_F(const int64_t& block);
extern "C" void nuv_motor_reg_mthds(int64_t block);
extern "C" int64_t nuv_motor_create_c(char* dir, char* model, int64_t value);

namespace {

namespace rec = kest::rec;
using kesthost::Store;

const char* kOnlyType = "MODEL TYPE = MOTOR\n";

class MotorBlock : public kesttest::MotorTest {};

// A file with only MODEL TYPE: the ten variables, four equations and
// thirteen non-zeroes as the host routines expect them.
TEST_F(MotorBlock, StructureOfAPlainMotor) {
  kesthost::nz_log_clear();
  const int64_t b = from_file("PLAIN", kOnlyType);
  ASSERT_NE(b, 0) << history() << err();
  EXPECT_EQ(rec::word(b, rec::kNumVars), 10);
  EXPECT_EQ(rec::word(b, rec::kNumEqns), 4);
  EXPECT_EQ(rec::word(b, rec::kNumNz), 13);
  struct Var {
    const char* name;
    char spec;
    int64_t type, port;
  };
  const Var vars[] = {
      {"MOTOR_POWER", 'B', 19, 1},   {"MOTOR_SPEED", 'N', 28, 3},  {"OUTPUT_SPEED", 'B', 28, 4},
      {"GEARBOX_RATIO", 'N', 44, 0}, {"VOLTAGE", 'N', 113, 5},     {"CURRENT", 'B', 114, 6},
      {"POWER_FACTOR", 'N', 0, 0},   {"EFFICIENCY", 'N', 0, 0},    {"OUTPUT_POWER", 'N', 19, 2},
      {"TORQUE", 'B', 52, 0},
  };
  const kesttest::BlockView v{b};
  for (int64_t k = 1; k <= 10; ++k) {
    const Var& x = vars[k - 1];
    SCOPED_TRACE(x.name);
    EXPECT_EQ(v.var_name(k), x.name);
    EXPECT_EQ(v.spec(k), x.spec);
    EXPECT_EQ(v.type(k), x.type);
    EXPECT_EQ(v.port(k), x.port);
    EXPECT_EQ(rec::delem(rec::word(b, rec::kLower), k), -1e20);
    EXPECT_EQ(rec::delem(rec::word(b, rec::kUpper), k), 1e20);
    EXPECT_EQ(rec::delem(rec::word(b, rec::kReal31), k), 2e20);
    EXPECT_EQ(rec::celem(rec::word(b, rec::kClass), k), 'S');
    EXPECT_EQ(rec::celem(rec::word(b, rec::kSpecQual), k), ' ');
  }
  EXPECT_EQ(v.eqn_names(),
            (std::vector<std::string>{"Output speed", "Current amps", "Output power", "Torque"}));
  // Non-zeroes per equation, in recorded order, and the variable that carries
  // the flag -1 (the one the equation determines).
  const std::vector<std::vector<int64_t>> rows = {{2, 4, 3}, {1, 5, 6, 7}, {1, 8, 9}, {9, 10, 2}};
  const int64_t flagged[] = {3, 1, 9, 9};
  for (int64_t e = 1; e <= 4; ++e) EXPECT_EQ(v.nz_of(e), rows[e - 1]) << e;

  std::vector<kesthost::NzLogEntry> log;
  for (const auto& n : kesthost::nz_log())
    if (n.origin == "SARQ_NEXT_NZ") log.push_back(n);
  ASSERT_EQ(log.size(), 13u);
  for (const auto& n : log) {
    SCOPED_TRACE(n.index);
    EXPECT_EQ(n.a1, 0);
    EXPECT_EQ(n.a2, n.var == flagged[n.eqn - 1] ? -1 : 0);
    EXPECT_EQ(n.a3, 1);
    EXPECT_EQ(n.a4, 0);
    EXPECT_TRUE(n.written);
  }
  kesttest::destroy_block(b);
}

// The record: its size, model number, the factor and text copies and the
// directory stored last.
TEST_F(MotorBlock, RecordKeepsItsZone) {
  const int64_t b = from_file("ZONE", "MODEL TYPE = MOTOR\nOPTION TEXT = DRIVE1\n");
  ASSERT_NE(b, 0) << history() << err();
  EXPECT_EQ(kesthost::store_allocation_size(Store::Int, b), 73);
  EXPECT_EQ(rec::word(b, 22), 14);
  for (int k = 63; k <= 66; ++k)
    EXPECT_EQ(kesthost::store_allocation_size(Store::Real, rec::word(b, k)), 1) << k;
  ASSERT_EQ(kesthost::store_allocation_size(Store::Char, rec::word(b, 67)), 8);
  EXPECT_EQ(std::string(rec::carray(b, 67), 8), "DRIVE1  ");
  EXPECT_NE(rec::word(b, rec::kDir), 0);
  kesttest::destroy_block(b);
}

// The builder's own check: arrays sized for other counts are never written
// past; a mismatch writes the sparsity box (the variables' number twice) and
// counts one error.
TEST_F(MotorBlock, BuilderCheckAgainstTheCounts) {
  struct Case {
    int64_t nvar, neqn, nnz;
    int64_t made_eqns, made_nz;  // shown on the box; 0: no box
  };
  const Case cases[] = {
      {10, 4, 13, 0, 0},   // the motor's own counts
      {10, 4, 12, 4, 13},  // one non-zero more than sized
      {10, 4, 14, 4, 13},
      {10, 3, 13, 4, 13},
      {9, 4, 13, 4, 13},   // the tenth variable would lie past the arrays
  };
  const int64_t unit = 61;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nvar * 10000 + c.neqn * 100 + c.nnz);
    const auto n = [](int64_t k) { return static_cast<std::size_t>(k); };
    std::vector<double> init(n(c.nvar)), lower(n(c.nvar)), upper(n(c.nvar)), aux(n(c.nvar));
    std::vector<int64_t> nz_vars(n(c.nnz)), nz_eqns(n(c.nnz)), ports(n(c.nvar)), types(n(c.nvar));
    std::vector<char> var_names(n(65 * c.nvar)), eqn_names(n(65 * c.neqn)), cls(n(c.nvar)),
        spec(n(c.nvar)), qual(n(c.nvar));
    char work[80];
    int64_t options[100] = {};
    const int64_t u = 0;
    int64_t errors = 0;
    kesthost::unit_clear(unit);
    nuv_motor_build(" ", " ", work, u, u, u, u, u, options, c.nvar, c.neqn, c.nnz, init.data(),
                    lower.data(), upper.data(), aux.data(), nz_vars.data(), nz_eqns.data(),
                    var_names.data(), eqn_names.data(), cls.data(), spec.data(), ports.data(),
                    qual.data(), types.data(), u, unit, errors, 48, 32, 80, 1, 1, 1, 1, 1);
    if (c.made_nz == 0) {
      EXPECT_EQ(errors, 0);
      EXPECT_EQ(kesthost::unit_text(unit), "");
      continue;
    }
    EXPECT_EQ(errors, 1);
    const auto field = [](int64_t k) { return kest::text::int_field(k, 7); };
    const std::vector<std::string> expected = {
        "",
        "     +---------------------- ERROR ---------------------+",
        "",
        "       Sparsity generated does not match the calculated",
        "       sizes:",
        "",
        "             Variables = " + field(c.nvar) + " should be " + field(c.nvar),
        "             Equations = " + field(c.made_eqns) + " should be " + field(c.neqn),
        "             Nonzeros  = " + field(c.made_nz) + " should be " + field(c.nnz),
        "",
        "       Action : Contact Morvane for assistance.",
        "",
        "     +--------------------------------------------------+",
        "",
        ""};
    // The box closes the unit's text (a structure listing may precede it);
    // lines compared without their trailing blanks.
    std::vector<std::string> got;
    const std::string text = kesthost::unit_text(unit);
    for (std::size_t p = 0, q; (q = text.find('\n', p)) != std::string::npos; p = q + 1) {
      const std::string line = text.substr(p, q - p);
      const auto end = line.find_last_not_of(' ');
      got.push_back(end == std::string::npos ? "" : line.substr(0, end + 1));
    }
    ASSERT_GE(got.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(got.end() - static_cast<std::ptrdiff_t>(expected.size()),
                                       got.end()),
              expected);
  }
}

// Every allocation of the create path failed in turn: no block, nothing
// live, the units restored; the port failure is reported under the base
// create's name.
TEST_F(MotorBlock, EveryAllocationFailureLeavesNothing) {
  tree_.write("FAILS.CFG", kOnlyType);
  bool ports_seen = false;
  const int64_t k = kesttest::sweep_allocation_failures(
      [&] { return create_in("FAILS", tree_.dir()); }, 99, [&](int64_t) {
        if (history().find("!! nuv_motor_base_create:\n   Error while creating ports.\n") !=
            std::string::npos)
          ports_seen = true;
      });
  EXPECT_LT(k, 100);
  EXPECT_GT(k, 7);  // the record, the common arrays and five zone copies at least
  EXPECT_TRUE(ports_seen);
}

TEST_F(MotorBlock, GroupingFailureLeavesNothing) {
  kesthost::group_fail_after_reorder(true);
  const int64_t live = kesthost::store_live_total();
  EXPECT_EQ(from_file("GROUPS", kOnlyType), 0);
  EXPECT_EQ(kesthost::store_live_total(), live);
  EXPECT_NE(history().find("!! nuv_motor_base_create:"), std::string::npos) << history();
}

TEST_F(MotorBlock, DestroyOfBlockZeroDoesNothing) {
  const int64_t live = kesthost::store_live_total();
  int64_t zero = 0;
  nuv_motor_destroy(zero);
  EXPECT_EQ(kesthost::store_live_total(), live);
  EXPECT_EQ(history(), "");
}

// Words 60 and 61 and the destroy slot as one registration left them.
struct Installed {
  int64_t init, mdl;
  nuv_method_t destroy;
  bool operator==(const Installed&) const = default;
};
Installed installed(int64_t block) {
  auto* table = rec::pointer_word<nuv_method_t>(block, rec::kMethods);
  return {rec::word(block, rec::kInitCb), rec::word(block, rec::kModelCb),
          table ? table[NUV_SLOT_DESTROY] : nullptr};
}

TEST_F(MotorBlock, RegistrationGroup) {
  for (bool absent : {false, true}) {
    SCOPED_TRACE(absent);
    kesthost::set_method_table_absent(absent);
    const int64_t block = kestblk_base_create(73, "M", 1, 1, 1);
    ASSERT_NE(block, 0);
    const Installed before = installed(block);
    NUV_MOTOR_REG_MTHDS_F(block);
    const Installed first = installed(block);
    EXPECT_NE(first.init, 0);
    EXPECT_NE(first.mdl, 0);
    if (!absent) {
      EXPECT_NE(first.destroy, before.destroy);
    }
    rec::word(block, rec::kInitCb) = 0;
    rec::word(block, rec::kModelCb) = 0;
    nuv_motor_reg_mthds(block);
    EXPECT_EQ(installed(block), first);
    rec::word(block, rec::kInitCb) = 0;
    kestblk_base_destroy(block);
  }
  EXPECT_EQ(history(), "");
  const int64_t zero = 0;
  NUV_MOTOR_REG_MTHDS_F(zero);
  EXPECT_EQ(history(), "!! nuv_motor_reg_mthds: Invalid block pointer\n");
}

// Type 10 reaches the motor through the bridge: the block's callbacks are
// the motor's, and its destroy releases everything.
TEST_F(MotorBlock, TypeTenIsTheMotor) {
  const int64_t b = from_file("TYPE10", kOnlyType);
  ASSERT_NE(b, 0) << history();
  const Installed mine = installed(b);
  const int64_t probe = kestblk_base_create(73, "P", 1, 1, 1);
  NUV_MOTOR_REG_MTHDS_F(probe);
  EXPECT_EQ(installed(probe), mine);
  rec::word(probe, rec::kInitCb) = 0;
  kestblk_base_destroy(probe);
  kesttest::destroy_block(b);
}

// The create wrapper with buffers as the bridge prepares them: each text
// ends at its first NUL, whatever follows it, and stays terminated there.
TEST_F(MotorBlock, CreateWrapperReadsBuffersUpToTheirNul) {
  tree_.write("WRAP.CFG", kOnlyType);
  char dir[48], model[32];
  std::memset(dir, ' ', 47);
  dir[47] = '\0';
  const std::string d = tree_.dir();
  ASSERT_LT(d.size(), 47u);
  std::memcpy(dir, d.data(), d.size());
  std::memset(model, 'Z', sizeof model);
  std::memcpy(model, "WRAP", 5);
  const std::vector<int64_t> units = kesttest::unit_words();
  const int64_t b = nuv_motor_create_c(dir, model, 4);
  ASSERT_NE(b, 0) << history() << err();
  EXPECT_EQ(kesttest::unit_words(), units);
  EXPECT_EQ(model[4], '\0');
  EXPECT_EQ(dir[47], '\0');
  EXPECT_EQ(kest::text::str(rec::carray(b, rec::kDir), 48), d);
  kesttest::destroy_block(b);
  std::memcpy(model, "NONE", 5);
  EXPECT_EQ(nuv_motor_create_c(dir, model, 4), 0);
}

}  // namespace
