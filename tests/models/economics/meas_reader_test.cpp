// The measurement block's configuration file: the capacity the first pass
// finds, what the second pass fills and defaults, the exact boxes of every
// fault and the information boxes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/kesthost_test.h"
#include "host/wikest.h"
#include "support/destroy_block.h"
#include "support/meas_block.h"

namespace {

using kesttest::meas_read;
using kesttest::reading_box;

// Each test writes a model's configuration file into the base fixture's tree and reads it back;
// err() and the other helpers used below come from that base.
class MeasReader : public kesttest::MeasHostTest {
 protected:
  // The file is written as model + ".CFG" before the read, so each call reads exactly the given
  // text; p picks the pass and capacity is the table room that pass gets.
  kesttest::MeasRead pass(const std::string& model, const std::string& text, int64_t p,
                          int64_t capacity) {
    tree_.write(model + ".CFG", text);
    return meas_read(tree_.dir(), model, p, capacity);
  }
  // Pass 1, then pass 2 with the capacity pass 1 found.
  kesttest::MeasRead both(const std::string& model, const std::string& text) {
    // Pass 1 always runs with room for one element, and the count it returns becomes pass 2's
    // capacity; for example, two measurements by two sources give 4.
    const int64_t d = pass(model, text, 1, 1).count;
    // The error text is cleared between the passes, so err() afterwards holds only the second
    // pass's boxes; UnitInformationBoxes relies on this to see each box once.
    kesthost::config_err_clear();
    return pass(model, text, 2, d);
  }
};

// Builds the same box as an error and swaps its ERROR banner for the INFORMATION one; if the
// banner were missing, find would give npos and replace would throw std::out_of_range.
std::string info_box(const std::string& model, const std::vector<std::string>& reasons) {
  std::string s = reading_box(model, reasons);
  const std::string error = "---------------------- ERROR ---------------------";
  s.replace(s.find(error), error.size(), "----------------- INFORMATION --------------------");
  return s;
}

// Every file except the TYPE fault starts with this line; the TYPE case shows that any other model
// type is refused.
const std::string kHead = "MODEL TYPE = MEASUREMENT\n";

// The first pass sizes the tables: the largest count or index, times the
// largest source count or index when there are several sources.
TEST_F(MeasReader, FirstPassCapacity) {
  struct Case {
    const char* what;
    std::string text;
    int64_t capacity;
  };
  // The capacity is the largest count or index, times the source count or index. For example,
  // three measurements by two sources give 6, an undeclared source index 3 over two measurements
  // gives 2 x 3 = 6, and an index 5 over a count of 3 gives 5.
  const Case cases[] = {
      {"one measurement", "NUMBER OF MEASUREMENTS = 1\n", 1},
      {"no count statement", "DESCRIPTION = Flow\n", 1},
      {"plant units (5) of 3", "NUMB MEAS = 3\nPLANT UNITS (5) = KG/H\n", 5},
      {"two by two with tagnames",
       "NUMBER OF MEASUREMENTS = 2\nNUMBER OF DATA SOURCES = 2\nTAGNAME (1,1) = A\n"
       "TAGNAME (2,2) = B\n",
       4},
      {"three by two with tagnames",
       "NUMBER OF MEASUREMENTS = 3\nNUMBER OF DATA SOURCES = 2\nTAGNAME (3,2) = C\n", 6},
      {"source index beyond the count",
       "NUMBER OF MEASUREMENTS = 2\nDESCRIPTION (1,3) = X\n", 6},
      {"weighted error index", "NUMBER OF MEASUREMENTS = 1\nWEIGHTED ERROR (4) = YES\n", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case is read as pass 1 only, with room for one element, just as both() does.
    const auto r = pass("CAP", kHead + c.text, 1, 1);
    EXPECT_EQ(r.errors, 0) << err();
    EXPECT_EQ(r.count, c.capacity);
    // The one-element scratch tables are not written.
    EXPECT_EQ(r.descriptions[0], "????????????????");
  }
}

// A file with the type and the count only: the presets, the default
// descriptions and no message.
TEST_F(MeasReader, PresetsAndDefaultDescriptions) {
  // Only the type and the count are given, so every value below is a preset or a default.
  const auto r = both("PLAIN", kHead + "NUMBER OF MEASUREMENTS = 2\n");
  EXPECT_EQ(r.errors, 0);
  EXPECT_EQ(err(), "");
  EXPECT_EQ(r.count, 2);
  // The total is the count times the sources, here 2 x 1.
  EXPECT_EQ(r.total, 2);
  EXPECT_EQ(r.sources, 1);
  EXPECT_EQ(r.multiplier, 1);
  EXPECT_EQ(r.plant_calc, 0);
  EXPECT_EQ(r.kinds, (std::vector<int64_t>{0, 0}));
  EXPECT_EQ(r.factor_a, (std::vector<double>{1.0, 1.0}));
  EXPECT_EQ(r.factor_b, (std::vector<double>{0.0, 0.0}));
  // -999 marks a unit index that no statement set; StatementValues shows it for a measurement with
  // no units.
  EXPECT_EQ(r.plant_index, (std::vector<int64_t>{-999, -999}));
  EXPECT_EQ(r.model_index, (std::vector<int64_t>{-999, -999}));
  EXPECT_EQ(r.descriptions, (std::vector<std::string>{"Measurement 1", "Measurement 2"}));
  EXPECT_EQ(r.tagnames, (std::vector<std::string>{"", ""}));
}

// Descriptions and tagnames of several sources: element (s - 1) M + i, filled
// in the second reading; blank ones defaulted from source 1, a blank source-1
// tagname from the first later source that has one.
TEST_F(MeasReader, PerSourceTablesAndTheirDefaults) {
  // The count statement comes last, yet six elements are filled, because pass 1 finds the capacity
  // before pass 2 fills anything. Using (s - 1) M + i with M = 3: DESCRIPTION (3,2) lands in
  // element 6 and TAGNAME (1,2) in element 4. DESCRIPTION (2) with no source fills element 2, and
  // element 5 copies it. FI101 also fills the blank source-1 element 1.
  const auto r = both("SRC", kHead +
                                 "NUMBER OF DATA SOURCES = 2\n"
                                 "DESCRIPTION (3,2) = X\n"
                                 "DESCRIPTION (2) = Steam\n"
                                 "TAGNAME (1,2) = FI101\n"
                                 "TAGNAME (2,1) = FC202\n"
                                 "NUMBER OF MEASUREMENTS = 3\n");
  EXPECT_EQ(r.errors, 0) << err();
  ASSERT_EQ(r.descriptions.size(), 6u);
  EXPECT_EQ(r.descriptions, (std::vector<std::string>{"Measurement 1", "Steam", "Measurement 3",
                                                      "Measurement 1", "Steam", "X"}));
  EXPECT_EQ(r.tagnames, (std::vector<std::string>{"FI101", "FC202", "", "FI101", "FC202", ""}));
}

TEST_F(MeasReader, StatementValues) {
  // The model type is given in mixed case and still accepted. The option words show what the
  // reader takes: "no" gives 0 and "Yellow" gives 1, while the fault cases refuse "Y" and "maybe".
  // The "&" joins the next line into LINK ATTRIBUTE, and a DESCRIPTION with no index sets
  // measurement 1.
  const auto r = both("VALUES", "MODEL TYPE = Measure\n"
                                "NUMBER OF MEASUREMENTS = 4\n"
                                "MULTIPLIER PARAMETER = no\n"
                                "PLANT CALCULATED VALUE = Yellow\n"
                                "WEIGHTED ERROR (1) = Large\n"
                                "WEIGHTED ERROR (2) = Q\n"
                                "WEIGHTED ERROR (3) = squared\n"
                                "WEIGHTED ERROR (4) = YES\n"
                                "PLANT UNITS (1) = LB/H\n"
                                "MODEL UNITS (1) = KG/H\n"
                                "CONVERSION FACTOR A (1) = 2.5\n"
                                "PLANT UNITS (2) = LB/H\n"
                                "MODEL UNITS (2) = KG/H\n"
                                "PLANT UNITS (3) = LB/H\n"
                                "MODEL UNITS (3) = system\n"
                                "CONVERSION FACTOR B (3) = 4\n"
                                "LINK ATTRIBUTE = A &\n"
                                "   B\n"
                                "MEASUREMENT PARAMETER = anything\n"
                                "DESCRIPTION = Feed\n");
  EXPECT_EQ(r.errors, 0) << err();
  EXPECT_EQ(r.multiplier, 0);
  EXPECT_EQ(r.plant_calc, 1);
  // Read from the weighted-error words in order: "Large" gives 1, "Q" gives 0, "squared" gives 2
  // and "YES" gives 1.
  EXPECT_EQ(r.kinds, (std::vector<int64_t>{1, 0, 2, 1}));
  EXPECT_EQ(r.factor_a, (std::vector<double>{2.5, 1.0, 1.0, 1.0}));
  EXPECT_EQ(r.factor_b, (std::vector<double>{0.0, 0.0, 4.0, 0.0}));
  // A factor leaves both units unresolved; looked-up units get their codes;
  // a SYSTEM model unit takes the plant unit's code and name, the plant
  // index staying unresolved.
  int64_t lbh = 0, kgh = 0, status = 0;
  // The expected codes are looked up through the host rather than written as numbers, and the
  // status must be 0 for the comparisons to mean anything.
  SARQ_EUCINDEX("LB/H", lbh, status, 4);
  SARQ_EUCINDEX("KG/H", kgh, status, 4);
  ASSERT_EQ(status, 0);
  // Measurement 4 names no units and keeps -999 in both indexes. Measurement 3 has factor B and a
  // SYSTEM model unit, so its plant index is 0 and its model index is the LB/H code.
  EXPECT_EQ(r.plant_index, (std::vector<int64_t>{0, lbh, 0, -999}));
  EXPECT_EQ(r.model_index, (std::vector<int64_t>{0, kgh, lbh, -999}));
  EXPECT_EQ(r.model_units[2], "LB/H");
  EXPECT_EQ(r.descriptions[0], "Feed");
  EXPECT_EQ(err(), "");
}

// Faulty files through the creation: the boxes of the second pass (the first
// pass reports only the model type), the read-failure lines and no block.
TEST_F(MeasReader, FaultsGiveTheirExactBoxesAndNoBlock) {
  struct Case {
    const char* model;
    std::string text;
    std::vector<std::vector<std::string>> boxes;
    bool first_pass_too = false;
  };
  // Formats the quoted-field line that most boxes carry, ending in a period; the KEYS box writes
  // its field line without the period.
  const auto field = [](const std::string& s) { return "  in field \"" + s + "\"."; };
  const Case cases[] = {
      {"TYPE", "MODEL TYPE = CALC\n",
       {{"  The model type is specified as \"MODEL TYPE = CALC\" ",
         "  but a MEASUREMENT model was called."}},
       true},
      {"MULT", kHead + "MULTIPLIER PARAMETER = Y\n",
       {{"  Invalid MULTIPLIER PARAMETER option on line      2",
         field("MULTIPLIER PARAMETER = Y"), "", "  Valid options are YES or NO."}}},
      {"PCALC", kHead + "PLANT CALCULATED VALUE = maybe\n",
       {{"  Invalid PLANT CALCULATED VALUE option on line      2",
         field("PLANT CALCULATED VALUE = maybe"), "", "  Valid options are YES or NO."}}},
      {"SUPP", kHead + "SUPPRESS MESSAGES = 1\n",
       {{"  Invalid SUPPRESS MESSAGES option on line      2", field("SUPPRESS MESSAGES = 1"),
         "  Valid options are YES or NO."}}},
      {"TWICE", kHead + "NUMBER OF MEASUREMENTS = 2\nNUMB MEAS = 2\n",
       {{"  Too many measurements (  4) in model/plant", "  on line      3",
         field("NUMB MEAS = 2"), "", "  Maximum measurements allowed:      2"}}},
      {"NONE", kHead + "NUMBER OF MEASUREMENTS = 0\n",
       {{"  Too many measurements (  0) in model/plant", "  on line      2",
         field("NUMBER OF MEASUREMENTS = 0"), "", "  Maximum measurements allowed:      1"}}},
      {"NOSRC", kHead + "NUMBER OF DATA SOURCES = 0\n",
       {{"  Invalid NUMBER OF DATA SOURCES (  0) on line      2",
         field("NUMBER OF DATA SOURCES = 0"), "", "  At least 1 data source is required."}}},
      {"LARGEST", kHead + "NUMBER OF MEASUREMENTS = 3\nPLANT UNITS (5) = KG/H\n",
       {{"  The largest plant unit index (  5) is greater",
         "  than the number of measurements (  3)."}}},
      {"CHECKS", kHead + "NUMBER OF MEASUREMENTS = 1\nCONVERSION FACTOR B (2) = 1\n"
                         "TAGNAME (2) = x\nWEIGHTED ERROR (3) = Y\n",
       {{"  The largest tagname index (  2) is greater",
         "  than the number of measurements (  1)."},
        {"  The largest conversion factor B index (  2) is",
         "  greater than the number of measurements (  1)."},
        {"  The largest weighted error index (  3) is",
         "  greater than the number of measurements (  1)."}}},
      {"INDEX", kHead + "DESCRIPTION (0) = x\nMODEL UNITS (-1) = KG/H\n",
       {{"  Invalid description index (  0) on line      2", field("DESCRIPTION (0) = x"), "",
         "  Maximum measurements allowed:   1"},
        {"  Invalid model unit index ( -1) on line      3", field("MODEL UNITS (-1) = KG/H"),
         "", "  Maximum index allowed:   1"}}},
      // The second reading checks sources; the description box breaks its
      // first line, the tagname box does not.
      {"SOURCE", kHead + "NUMBER OF MEASUREMENTS = 2\nNUMBER OF DATA SOURCES = 2\n"
                         "DESCRIPTION (1,3) = x\nTAGNAME (2,3) = y\n",
       {{"  Invalid description data source index (  3) ", "  on line      4",
         field("DESCRIPTION (1,3) = x"), "", "  Maximum data sources allowed:   2"},
        {"  Invalid tagname data source index (  3) on line      5",
         field("TAGNAME (2,3) = y"), "", "  Maximum data sources allowed:   2"}}},
      {"KEYS", kHead + "PRESSURE DROP = 5\n",
       {{"  Invalid keywords identified on line      2", "  in field \"PRESSURE DROP = 5\"",
         "  Check the SARQ manual for valid keywords."}}},
  };
  // The error text and the history are cleared for each case, so the expectations see only that
  // model's output.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    kesthost::config_err_clear();
    kesthost::history_clear();
    // A return of 0 means no block was made; make() drives both passes through the creation
    // routine.
    EXPECT_EQ(make(c.model, c.text), 0);
    std::string expected;
    // Only the TYPE fault is boxed in pass 1 as well; for the others, pass 1 writes nothing, so
    // the boxes appear once.
    for (int p = c.first_pass_too ? 1 : 2; p <= 2; ++p)
      for (const auto& b : c.boxes) expected += reading_box(c.model, b);
    EXPECT_EQ(err(), expected);
    // The creation routine adds one read-failure message whatever the fault, after the reader's
    // boxes.
    EXPECT_EQ(messages(), "!! nuv_meas_create_cfg:\n   Error while reading the CFG file.\n");
    // The live store total must equal the fixture's baseline, so a refused file leaves no
    // allocation behind.
    EXPECT_EQ(kesthost::store_live_total(), live_);
  }
}

// Pass 2 given less room than measurements times sources: the box, and no
// second reading.
TEST_F(MeasReader, TooSmallACapacityForTheSources) {
  // Pass 2 is called directly with room 3, less than 2 x 2 = 4, so the count check fails before
  // the per-source statements are read.
  const auto r = pass("ROOM", kHead + "NUMBER OF MEASUREMENTS = 2\nNUMBER OF DATA SOURCES = 2\n"
                                      "DESCRIPTION (1,2) = B\n",
                      2, 3);
  EXPECT_EQ(r.errors, 1);
  EXPECT_EQ(err(), reading_box("ROOM", {"  Too many measurements and data sources specified.",
                                        "            Number of measurements:      2",
                                        "            Number of data sources:      2",
                                        "    Maximum measurements available:      3",
                                        "        Maximum measurements total:      3",
                                        "",
                                        "  Measurements required = measurements * data sources",
                                        "",
                                        "  Run REDIZIVI to increase the maximum measurements."}));
}

// Unit information: boxed without an error, and only they are removed by
// SUPPRESS MESSAGES.
TEST_F(MeasReader, UnitInformationBoxes) {
  // Measurement 1 gives only a plant unit, measurement 2 an unknown plant unit and measurement 3
  // an unknown model unit, so each one raises a different information box.
  const std::string units = "NUMBER OF MEASUREMENTS = 3\n"
                            "PLANT UNITS (1) = KG/H\n"
                            "PLANT UNITS (2) = FURLONG\n"
                            "MODEL UNITS (2) = KG/H\n"
                            "PLANT UNITS (3) = KG/H\n"
                            "MODEL UNITS (3) = PARSEC/H\n";
  const std::string tail = "  User conversion factors will be used.";
  const std::string shown =
      info_box("INFO", {"  Only one engineering unit has been specified for ",
                        "  measurement   1.", "", tail}) +
      info_box("INFO", {"  Unknown engineering units (FURLONG) specified for",
                        "  plant units   2.", "", tail}) +
      info_box("INFO", {"  Unknown engineering units (PARSEC/H) specified for",
                        "  model units   3.", "", tail});
  struct Case {
    std::string suppress;
    std::string err;
    int64_t errors;
  };
  // The error count stays 0 in every case, since information boxes are not errors; only "Yes"
  // removes them, and "no" behaves like the statement being absent.
  const Case cases[] = {
      {"", shown, 0},
      {"SUPPRESS MESSAGES = Yes\n", "", 0},
      {"SUPPRESS MESSAGES = no\n", shown, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.suppress);
    kesthost::config_err_clear();
    // The error text is cleared before both() as well, so the previous case's boxes do not carry
    // over.
    const auto r = both("INFO", kHead + c.suppress + units);
    EXPECT_EQ(r.errors, c.errors);
    EXPECT_EQ(err(), c.err);
  }
}

TEST_F(MeasReader, MissingFileIsTheOpeningBox) {
  // No file is written for ABSENT, so the read fails at opening; only the opening line is matched,
  // not the whole box.
  const auto r = meas_read(tree_.dir(), "ABSENT", 1, 1);
  EXPECT_EQ(r.errors, 1);
  EXPECT_NE(err().find("  Opening \"ABSENT\" configuration file."), std::string::npos) << err();
}

}  // namespace
