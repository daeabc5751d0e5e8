// The motor's configuration file as the factory path reads it: the exact
// boxes of every fault, what reaches the block record, and the factors.
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "models/machines/motor.h"
#include "motor_fixture.h"

namespace {

namespace rec = kest::rec;
using kesttest::motor_box;

const char* kHead = "MODEL TYPE = MOTOR\n";
// The create routine's two history lines after a failed read.
const char* kReadFailure = "!! nuv_motor_create_cfg:\n   Error while reading the CFG file.\n";

std::vector<std::string> units_reasons(const std::string& what, const std::string& line,
                                       const std::string& statement) {
  return {"  Invalid " + what + " specified on line " + line,
          "  in field \"" + statement + "\".", "  Check the SARQ manual for valid units."};
}

std::vector<std::string> keyword_reasons(const std::string& line, const std::string& statement) {
  return {"  Invalid keywords identified on line " + line, "  in field \"" + statement + "\"",
          "  Check the SARQ manual for valid keywords."};
}

class MotorReader : public kesttest::MotorTest {};

// Files the reader rejects: exactly these boxes, in this order, the two
// history lines, and no block.
TEST_F(MotorReader, FaultsGiveTheirExactBoxesAndNoBlock) {
  struct Case {
    const char* model;
    std::string text;
    std::vector<std::vector<std::string>> boxes;
  };
  const Case cases[] = {
      {"PUMPTYPE", "MODEL TYPE =   pump\n",
       {{"  The model type is specified as \"PUMP\" ", "  but a MOTOR model was called."}}},
      {"MOTORPOWER", std::string(kHead) + "MOTOR POWER UNITS = RPM\n",
       {units_reasons("MOTOR POWER UNITS", "     2", "MOTOR POWER UNITS = RPM")}},
      {"OUTPOWER", std::string(kHead) + "OUTPUT POWER UNITS = FT LBF\n",
       {units_reasons("OUTPUT POWER UNITS", "     2", "OUTPUT POWER UNITS = FT LBF")}},
      {"MOTORSPEED", std::string(kHead) + "MOTOR SPEED UNITS = HP\n",
       {units_reasons("MOTOR SPEED UNITS", "     2", "MOTOR SPEED UNITS = HP")}},
      {"OUTSPEED", std::string(kHead) + "OUTPUT SPEED UNITS = KW\n",
       {units_reasons("OUTPUT SPEED UNITS", "     2", "OUTPUT SPEED UNITS = KW")}},
      // A speed unit for the torque, then a unit the host does not know:
      // every fault of a file is reported, one box each.
      {"TORQUE", std::string(kHead) + "TORQUE UNITS = RPM\nTORQUE UNITS = FURLONG\n",
       {units_reasons("TORQUE UNITS", "     2", "TORQUE UNITS = RPM"),
        units_reasons("TORQUE UNITS", "     3", "TORQUE UNITS = FURLONG")}},
      // A blank unit is no unit (not the reference unit).
      {"BLANKUNIT", std::string(kHead) + "MOTOR POWER UNITS =\n",
       {units_reasons("MOTOR POWER UNITS", "     2", "MOTOR POWER UNITS =")}},
      // MOTOR with another second word, and a torque statement with a third
      // word, are no motor statements: the general reader refuses them.
      {"MOTORX", std::string(kHead) + "MOTOR X UNITS = HP\nTORQUE UNITS NOW = N M\n",
       {keyword_reasons("     2", "MOTOR X UNITS = HP"),
        keyword_reasons("     3", "TORQUE UNITS NOW = N M")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    kesthost::config_err_clear();
    kesthost::history_clear();
    EXPECT_EQ(from_file(c.model, c.text), 0);
    std::string expected;
    for (const auto& reasons : c.boxes) expected += motor_box("Reading", c.model, reasons);
    EXPECT_EQ(err(), expected);
    EXPECT_TRUE(history().ends_with(kReadFailure)) << history();
  }
}

TEST_F(MotorReader, MissingFileWritesTheOpeningBoxOnly) {
  EXPECT_EQ(create_in("ABSENT", tree_.dir()), 0);
  EXPECT_EQ(err(), motor_box("Opening", "ABSENT", {}));
  EXPECT_TRUE(history().ends_with(kReadFailure)) << history();
}

// A library that reports itself not ready fails the creation, but the file
// is still read through, so its faults are reported; a failed close is one
// more error with its own box.
TEST_F(MotorReader, LibraryStatusAndClosingFailure) {
  kesthost::set_kestinit_status(1);
  EXPECT_EQ(from_file("NOTREADY", std::string(kHead) + "TORQUE UNITS = RPM\n"), 0);
  kesthost::set_kestinit_status(0);
  EXPECT_EQ(err(), motor_box("Reading", "NOTREADY",
                             units_reasons("TORQUE UNITS", "     2", "TORQUE UNITS = RPM")));
  EXPECT_TRUE(history().ends_with(kReadFailure)) << history();

  kesthost::config_err_clear();
  kesthost::config_fail_next_close();
  EXPECT_EQ(from_file("NOCLOSE", kHead), 0);
  EXPECT_EQ(err(), motor_box("Closing", "NOCLOSE", {}));
}

// After the 101st error no statement is interpreted: the faults that follow
// get no box.
TEST_F(MotorReader, ReadingStopsAfterMoreThanHundredErrors) {
  std::string text = kHead;
  for (int i = 0; i < 101; ++i) text += "FOO BAR = " + std::to_string(i) + "\n";
  text += "TORQUE UNITS = RPM\nMOTOR POWER UNITS = RPM\n";
  EXPECT_EQ(from_file("MANY", text), 0);
  const std::string head = "  Invalid keywords identified on line ";
  int boxes = 0;
  for (auto p = err().find(head); p != std::string::npos; p = err().find(head, p + 1)) ++boxes;
  EXPECT_EQ(boxes, 101);
  EXPECT_NE(err().find(head + "   102"), std::string::npos);
  EXPECT_EQ(err().find("Invalid TORQUE UNITS"), std::string::npos);
  EXPECT_EQ(err().find("Invalid MOTOR POWER UNITS"), std::string::npos);
}

// A directory that does not end in a separator is the file itself.
TEST_F(MotorReader, DirectoryNamingTheFileItself) {
  const std::string path = tree_.write("sub/ANYNAME.CFG", "MODEL TYPE = MOTOR\n").string();
  ASSERT_LT(path.size(), 48u);
  const int64_t b = create_in("MOTORX", path);
  ASSERT_NE(b, 0) << history() << err();
  kesttest::destroy_block(b);
}

// Unit statements that are taken: the codes of the named units reach words
// 68-72; the last occurrence wins; a fourth word is not looked at.
TEST_F(MotorReader, UnitsReachTheRecord) {
  struct Case {
    const char* model;
    const char* lines;
    const char* units[5];  // motor power, output power, motor speed, output speed, torque
  };
  const Case cases[] = {
      {"DEFAULTS", "", {"HP", "HP", "RPM", "RPM", "FT LBF"}},
      {"KW", "MOTOR POWER UNITS = KW\n", {"KW", "HP", "RPM", "RPM", "FT LBF"}},
      {"DUTY", "MOTOR POWER UNITS = mm btu/h\nOUTPUT POWER UNITS = MM BTU/H\n",
       {"MM BTU/H", "MM BTU/H", "RPM", "RPM", "FT LBF"}},
      {"LAST",
       "MOTOR SPEED UNITS = RPS\nMOTOR SPEED UNITS = RPM\nOUTPUT SPEED UNITS = RPS\n"
       "TORQUE UNITS = N M\n",
       {"HP", "HP", "RPM", "RPS", "N M"}},
      {"FOURTH", "OUTPUT POWER UNITS OF SHAFT = KW\n", {"HP", "KW", "RPM", "RPM", "FT LBF"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    const int64_t b = from_file(c.model, std::string("model type = motor\n") + c.lines);
    ASSERT_NE(b, 0) << history() << err();
    for (int k = 0; k < 5; ++k)
      EXPECT_EQ(rec::word(b, kest::motor::kMotorPowerUnit + k), kesthost::unit_code(c.units[k]))
          << c.units[k];
    kesttest::destroy_block(b);
  }
  EXPECT_EQ(err(), "");
}

// The four factors against hand values: 1 HP is 0.7457 kW; torque in FT LBF
// is 5252 x HP / RPM; a motor in RPM driving an output in RPS divides by 60;
// 1 MM Btu/h is 393.01 HP.
TEST_F(MotorReader, FactorsAgainstHandValues) {
  struct Case {
    const char* model;
    const char* lines;
    double speed, electrical, power, torque_constant;
  };
  const Case cases[] = {
      {"HANDDEF", "", 1.0, 0.7457, 1.0, 5252.1},
      {"HANDRPS", "OUTPUT SPEED UNITS = RPS\n", 60.0, 0.7457, 1.0, 5252.1},
      {"HANDDUTY", "MOTOR POWER UNITS = MM BTU/H\n", 1.0, 293.07, 1.0 / 393.01,
       5252.1 * 393.01},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    const int64_t b = from_file(c.model, std::string(kHead) + c.lines);
    ASSERT_NE(b, 0) << history() << err();
    const auto factor = [&](int k) { return rec::delem(rec::word(b, k), 1); };
    const auto near = [](double got, double want) { return std::abs(got / want - 1.0) < 2e-4; };
    EXPECT_PRED2(near, factor(kest::motor::kSpeedFactor), c.speed);
    EXPECT_PRED2(near, factor(kest::motor::kElectricalFactor), c.electrical);
    EXPECT_PRED2(near, factor(kest::motor::kPowerFactor), c.power);
    // Torque = P / (N x factor x 2 pi) = constant x P / N.
    EXPECT_PRED2(near, 1.0 / (factor(kest::motor::kTorqueFactor) * 2.0 * 3.141592654),
                 c.torque_constant);
    kesttest::destroy_block(b);
  }
}

}  // namespace

namespace {

std::string fixture(const std::string& name) {
  std::ifstream in(kesttest::motor_fixture_dir() + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The fixtures the fuzz seeds start from: the good one makes a block in the
// units it names, the faulty one reports each of its four faults.
TEST_F(MotorReader, Fixtures) {
  const int64_t b = from_file("GOOD", fixture("GOOD.CFG"));
  ASSERT_NE(b, 0) << history() << err();
  const char* units[] = {"KW", "MM BTU/H", "RPM", "RPS", "N M"};
  for (int k = 0; k < 5; ++k)
    EXPECT_EQ(rec::word(b, kest::motor::kMotorPowerUnit + k), kesthost::unit_code(units[k]));
  kesttest::destroy_block(b);
  EXPECT_EQ(from_file("ERRORS", fixture("ERRORS.CFG")), 0);
  const std::string top = "+---------------------- ERROR ---------------------+";
  int boxes = 0;
  for (auto p = err().find(top); p != std::string::npos; p = err().find(top, p + 1)) ++boxes;
  EXPECT_EQ(boxes, 4) << err();
}

}  // namespace
