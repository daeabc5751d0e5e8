// The packed-column pressure-drop configuration file: statements to items,
// unit codes, boxes and conversion factors.
#include <cmath>
#include <string>

#include "models/column/pacdp_fixture.h"

namespace kesttest {
namespace {

constexpr double kFt = 0.3048;

class PacdpReader : public PacdpTest {
 protected:
  PacdpItems read(const std::string& text, const std::string& head =
                                               "MODEL TYPE = PACKED DP\nPACKING TYPE = DUMPED\n") {
    tree_.write("PDP.CFG", head + text);
    PacdpItems it;
    it.read(tree_.dir(), "PDP");
    return it;
  }
};

// One statement: the item it sets, the value it ends with, the unit-code item
// (0: none) and the error count.
struct Case {
  const char* statement;
  int item;
  double value;
  int code_item;
  int64_t errors;
};

TEST_F(PacdpReader, StatementsToItems) {
  const Case cases[] = {
      {"PACKED DEPTH = 12", 10, 12.0, 40, 0},
      {"PACKED DEPTH (M) = 3", 10, 3.0 / kFt, 40, 0},
      {"COLUMN DIAMETER (M) = 1.5", 11, 1.5 / kFt, 41, 0},
      {"PACKING DIAMETER (MM) = 304.8", 16, 1.0, 44, 0},
      {"CRIMP HEIGHT (IN) = 6", 18, 0.5, 45, 0},
      {"CRIMP BASE = 0.08", 19, 0.08, 46, 0},
      {"CRIMP SIDE (M) = 0.3048", 20, 1.0, 47, 0},
      // Per length: a value per metre becomes a value per foot; 0 stays 0.
      {"PACKING FACTOR (M) = 100", 13, 100 * kFt, 43, 0},
      {"PACKING FACTOR (M) = 0", 13, 0.0, 43, 0},
      {"PACKING FACTOR = 30", 13, 30.0, 43, 0},
      {"SPECIFIC SURFACE AREA (M) = 200", 15, 200 * kFt, 42, 0},
      // An area is not a length: one box, the host's failed conversion counted
      // too; the value as read.
      {"SPECIFIC SURFACE AREA (FT2) = 50", 15, 50.0, 42, 2},
      // The angle's unit is read and ignored.
      {"CRIMP ANGLE (RAD) = 45", 21, 45.0, 0, 0},
      {"CRIMP ANGLE = 0.7", 21, 0.7, 0, 0},
      {"VOID FRACTION = 0.95", 14, 0.95, 0, 0},
      {"PACKING MATERIAL = METALLIC", 17, 2.0, 0, 0},
      {"PACKING MATERIAL = ceramic", 17, 1.0, 0, 0},
      {"PACKING MATERIAL = Plastic", 17, 3.0, 0, 0},
      {"PACKING TYPE = structured", 12, 2.0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    kesthost::units_clear();
    PacdpItems it = read(std::string(c.statement) + "\n");
    EXPECT_NEAR(it.item(c.item), c.value, 1e-12 * std::fabs(c.value));
    if (c.code_item != 0) {
      EXPECT_EQ(it.unit_code(c.code_item), unit_code("FT"));
    }
    EXPECT_EQ(it.errors, c.errors);
    const std::string e = err();
    if (c.errors == 0) {
      EXPECT_EQ(e, "");
    } else {
      EXPECT_NE(e.find("       Invalid keywords identified on line      3\n"
                       "       in field \"" + std::string(c.statement) + "\"\n"),
                std::string::npos)
          << e;
    }
  }
}

TEST_F(PacdpReader, BoxesOfThePackedReader) {
  const struct {
    const char* text;
    const char* lines;
  } cases[] = {
      {"MODEL TYPE = TRAY DP\n",
       "       The model type is specified as \"MODEL TYPE = TRAY DP\" \n"
       "       but a PACKED COLUMN DP model was called.\n"},
      {"MODEL TYPE = PACKED\nPACKING TYPE = random\n",
       "       Invalid PACKING TYPE option on line      2.\n\n"
       "       Valid option are DUMPED and STRUCTURED.\n"},
      {"MODEL TYPE = PACKED\nPACKING MATERIAL = glass\n",
       "       Invalid PACKING MATERIAL option on line      2.\n\n"
       "       Valid option are CERAMIC, METAL and PLASTIC.\n"},
      {"MODEL TYPE = PACKED\nCRIMP ANGLE (RAD) = 1 2\n",
       "       Invalid number of \"CRIMP ANGLE\" values or non-numeric\n\n"
       "       on line      2.  One numeric value expected.\n"},
      {"MODEL TYPE = PACKED\nVOID FRACTION = much\n",
       "       Invalid number of \"VOID FRACTION\" values or non-numeric\n\n"},
      {"MODEL TYPE = PACKED\nFROBNICATE = 3\n",
       "       Invalid keywords identified on line      2\n"
       "       in field \"FROBNICATE = 3\"\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    kesthost::units_clear();
    kesthost::config_err_clear();
    const PacdpItems it = read("", c.text);
    EXPECT_EQ(it.errors, 1);
    EXPECT_NE(err().find(c.lines), std::string::npos) << err();
  }
  // A faulty packing type leaves the item as it was (no default after an
  // error).
  kesthost::units_clear();
  EXPECT_EQ(read("", "MODEL TYPE = PACKED\nPACKING TYPE = random\n").item(12), 0.0);
}

TEST_F(PacdpReader, NoPackingTypeReadsAsDumped) {
  PacdpItems it = read("STREAM COMPONENTS = METHANE ETHANE\n", "MODEL TYPE = PACKED DP\n");
  EXPECT_EQ(it.errors, 0);
  EXPECT_EQ(it.item(12), 1.0);
  EXPECT_EQ(it.count, 2);
}

TEST_F(PacdpReader, GenericReaderIsAskedFirst) {
  kesthost::thermcfg_takes_title(true);
  PacdpItems it = read("TITLE = Packed section\n");
  EXPECT_EQ(it.errors, 0);
  EXPECT_EQ(kest::text::str(it.title, 80), "Packed section");
  EXPECT_NE(it.thermo[73], 3);  // the thermodynamic reader never saw the line
  // The three options every packed block's properties need.
  EXPECT_EQ(it.thermo[70], 75);
  EXPECT_EQ(it.thermo[71], 1);
  EXPECT_EQ(it.thermo[72], 1);
}

TEST_F(PacdpReader, MissingFileLeavesDefaults) {
  PacdpItems it;
  it.read(tree_.dir(), "NOFILE");
  EXPECT_EQ(it.errors, 1);
  EXPECT_NE(err().find("       Opening \"NOFILE\" configuration file.\n"), std::string::npos);
  for (int k = 10; k <= 21; ++k) EXPECT_EQ(it.item(k), 0.0) << k;
  for (int k = 31; k <= 39; ++k) EXPECT_EQ(it.factor(k), 0.0) << k;
  EXPECT_EQ(it.factor(27), 1.0);
  EXPECT_EQ(it.factor(28), 1.0);
  EXPECT_EQ(it.factor(22), 0.0);
  for (int k = 40; k <= 47; ++k) EXPECT_EQ(it.unit_code(k), unit_code("FT")) << k;
  EXPECT_EQ(kesthost::config_open_units(), 0);
}

TEST_F(PacdpReader, ConversionFactors) {
  PacdpItems it = read("PACKING FACTOR (M) = 100\nCOLUMN DIAMETER (M) = 2\n");
  ASSERT_EQ(it.errors, 0);
  // Each unit against its own definition: 1, except the head, taken from FT
  // with exponent 2, which leaves one power of the foot.
  for (int k : {22, 23, 24, 26, 27, 28, 29, 30}) EXPECT_DOUBLE_EQ(it.factor(k), 1.0) << k;
  EXPECT_DOUBLE_EQ(it.factor(25), kFt);
  // The packing data: every code ended as FT's; the reciprocal ones 1 too.
  for (int k : {31, 32, 33, 34, 35, 37, 38, 39}) EXPECT_DOUBLE_EQ(it.factor(k), 1.0) << k;
  // GPM per FT3/H.
  EXPECT_NEAR(it.factor(36), 7.480519480519481 / 60.0, 1e-12);
}

}  // namespace
}  // namespace kesttest
