/*
 * Tests how component lists are planned for a block's port variables, whose names run
 * "<block>.BLK.<rest>". own_list reads compositions after a stream's state variables (from
 * position 5 when its second argument is 2) or flows from position 0 (argument 1), turning each
 * name's ending into a component number through a ComponentIndex lookup. For a substream the calls
 * go in order: substream_names finds names from mole-flow totals, substream_range locates the
 * substream's slice, range_length counts its entries after the leading state variables, and
 * substream_list builds its list. A failure gives made false and a message naming the variable.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "host/kesthost_test.h"
#include "kestlink/kestblk_complist.h"

namespace {

using namespace kest::ports;

// A small component table: abbreviation -> number.
ComponentIndex table(std::map<std::string, int64_t> rows) {
  // An abbreviation missing from the table maps to 0, which the extraction reports as NoIndex.
  return [rows](std::string_view s) {
    auto it = rows.find(std::string(s));
    return it == rows.end() ? int64_t{0} : it->second;
  };
}
// Both N_C4 and C4 are present, so the tests can show the shorter ending C4 (12) is chosen first.
const ComponentIndex kGas = table({{"CH4", 5}, {"C2H6", 6}, {"C", 9}, {"N_C4", 11}, {"C4", 12}});

// Host names of a block B1; mole flows get the physical type 11.
PortVars vars(std::vector<std::string> names) {
  PortVars v;
  for (auto& n : names) {
    // A name counts as a mole flow only when it contains _MOLES; only those get kMoleFlowType,
    // which substream_names requires of a total.
    const bool flow = n.size() >= 6 && n.find("_MOLES") != std::string::npos;
    v.names.emplace_back("B1.BLK." + n);
    v.types.push_back(flow ? kMoleFlowType : 0);
  }
  return v;
}

// Five state variables, then two compositions at positions 5 and 6.
const std::vector<std::string> kFeed = {"FEED_MOLES", "FEED_TEMP", "FEED_PRES", "FEED_ENTH",
                                        "FEED_MVOL",  "FEED_CH4",  "FEED_C2H6"};

TEST(PortComponentList, StateStreamListsItsCompositionsFromPositionFive) {
  // Argument 2 selects the layout with compositions from position 5; the ids are kGas's numbers
  // for CH4 and C2H6.
  const ListPlan p = own_list(vars(kFeed), 2, kGas);
  ASSERT_TRUE(p.made) << p.message;
  EXPECT_EQ(p.ids, (std::vector<int32_t>{5, 6}));
  EXPECT_EQ(p.positions, (std::vector<int>{5, 6}));
}

TEST(PortComponentList, SubstreamOfTheStreamGetsItsOwnList) {
  auto names = kFeed;
  for (const char* n : {"FEED_CISOLID_MOLES", "FEED_CISOLID_TEMP", "FEED_CISOLID_PRES", "FEED_CISOLID_ENTH",
                        "FEED_CISOLID_MVOL", "FEED_CISOLID_C", "FEED_CISOLID_CH4"})
    names.push_back(n);
  const PortVars v = vars(names);

  // The list ends before FEED_CISOLID_MOLES at position 7, so the substream's names are not read
  // as the stream's compositions.
  const ListPlan own = own_list(v, 2, kGas);  // stops before the substream's total
  ASSERT_TRUE(own.made);
  EXPECT_EQ(own.ids, (std::vector<int32_t>{5, 6}));

  const auto subs = substream_names(v, "FEED", "B1");
  ASSERT_EQ(subs, (std::vector<std::string>{"CISOLID"}));
  // The range runs from the substream's total at 7 to its last name at 13, so range_length(r, 5)
  // is 13 - 7 + 1 - 5 = 2 compositions.
  const Range r = substream_range(v, subs[0]);
  EXPECT_EQ(r.first, 7);
  EXPECT_EQ(r.last, 13);
  EXPECT_EQ(range_length(r, 5), 2);
  // Compositions start at first + 5 = 12; FEED_CISOLID_C gives C (9) and FEED_CISOLID_CH4 gives
  // CH4 (5).
  const ListPlan sub = substream_list(v, subs[0], r.first, range_length(r, 5), 2, kGas);
  ASSERT_TRUE(sub.made) << sub.message;
  EXPECT_EQ(sub.ids, (std::vector<int32_t>{9, 5}));
  EXPECT_EQ(sub.positions, (std::vector<int>{12, 13}));
}

TEST(PortComponentList, FailuresGiveTheirMessageAndNoList) {
  struct Case {
    const char* what;
    std::vector<std::string> tail;  // after the five state variables
    std::string message;
  } cases[] = {
      {"unknown component", {"FEED_CH4", "FEED_XYZ"},
       "!!!KESTBLK_CreateComponentList: Unable to find component index for XYZ\n"
       "   variable 'B1.BLK.FEED_XYZ'\n"},
      // The first text tried is the shortest ending.
      {"no index names the shortest text", {"FEED_N_XX"},
       "!!!KESTBLK_CreateComponentList: Unable to find component index for XX\n"
       "   variable 'B1.BLK.FEED_N_XX'\n"},
      {"separator only before the window", {"FEED_" + std::string(33, 'A')},
       "!!!KESTBLK_CreateComponentList: Unable to extract component name from 'B1.BLK.FEED_" +
           std::string(33, 'A') + "'\n"},
  };
  // Each case keeps the five state variables and appends its tail, so the compositions read start
  // at position 5.
  for (const auto& c : cases) {
    auto names = kFeed;
    names.resize(5);
    names.insert(names.end(), c.tail.begin(), c.tail.end());
    const ListPlan p = own_list(vars(names), 2, kGas);
    EXPECT_FALSE(p.made) << c.what;
    EXPECT_EQ(p.message, c.message) << c.what;
  }
  // A position the host list has no name for.
  PortVars v = vars(kFeed);
  // Resetting the name at position 6 leaves no text to extract from, and the message quotes an
  // empty name.
  v.names[6].reset();
  const ListPlan p = own_list(v, 2, kGas);
  EXPECT_FALSE(p.made);
  EXPECT_EQ(p.message, "!!!KESTBLK_CreateComponentList: Unable to extract component name from ''\n");
}

TEST(PortComponentList, CompositionTakesTheShortestKnownEndingWithinTheWindow) {
  struct Case {
    std::string name;
    ComponentIndex index;
    Extracted::Kind kind;
    int64_t found;
    std::string tried;
  } cases[] = {
      {"B1.BLK.FEED_N_C4", kGas, Extracted::Found, 12, "C4"},
      {"B1.BLK.FEED_N_C4", table({{"N_C4", 11}}), Extracted::Found, 11, "N_C4"},
      {"B1.BLK.FEED.CH4", kGas, Extracted::Found, 5, "CH4"},
      // A 32-character ending is still seen; its separator is the 33rd
      // character from the end.
      {"B1.BLK.F_" + std::string(32, 'Q'), table({{std::string(32, 'Q'), 3}}), Extracted::Found, 3,
       std::string(32, 'Q')},
      {"B1.BLK.F_" + std::string(33, 'Q'), table({{std::string(33, 'Q'), 3}}), Extracted::CannotExtract, 0, ""},
      {"B1.BLK.F_X_Y", kGas, Extracted::NoIndex, 0, "Y"},
      {"NOSEPARATOR", kGas, Extracted::CannotExtract, 0, ""},
  };
  // A dot ends the component text as an underscore does; with only N_C4 in the table the longer
  // ending N_C4 (11) is found, and when nothing matches, as in F_X_Y, tried keeps the shortest
  // ending Y.
  for (const auto& c : cases) {
    const Extracted e = composition_component(c.name, c.index);
    EXPECT_EQ(e.kind, c.kind) << c.name;
    EXPECT_EQ(e.index, c.found) << c.name;
    EXPECT_EQ(e.tried, c.tried) << c.name;
  }
}

TEST(PortComponentList, FlowNameEndsWithComponentAndFlow) {
  struct Case {
    std::string name;
    Extracted::Kind kind;
    int64_t found;
  } cases[] = {
      {"B1.BLK.S1_CH4_FLOW", Extracted::Found, 5}, {"B1.BLK.S1_XX_FLOW", Extracted::NoIndex, 0},
      {"B1.BLK.TOTAL_FLOW", Extracted::CannotExtract, 0}, {"B1.BLK.S1_CH4_FLOWS", Extracted::CannotExtract, 0},
      {"B1.BLK.S1_CH4_TEMP", Extracted::CannotExtract, 0}, {"_FLOW", Extracted::CannotExtract, 0},
  };
  for (const auto& c : cases) {
    // S1_XX_FLOW reaches the lookup and fails there, while TOTAL_FLOW straight after the block
    // prefix, a bare _FLOW and names not ending in _FLOW give CannotExtract with index 0.
    const Extracted e = flow_component(c.name, kGas);
    EXPECT_EQ(e.kind, c.kind) << c.name;
    EXPECT_EQ(e.index, c.found) << c.name;
  }
}

TEST(PortComponentList, FlowPortReadsAndMapsItsFlowsFromPositionZero) {
  const PortVars three = vars({"S1_CH4_FLOW", "S1_C2H6_FLOW", "S1_TEMP", "S1_PRES", "S1_ENTH"});
  // Five names of which the last three are state variables leave two flows, read at positions 0
  // and 1.
  const ListPlan p = own_list(three, 1, kGas);
  ASSERT_TRUE(p.made) << p.message;
  EXPECT_EQ(p.ids, (std::vector<int32_t>{5, 6}));
  EXPECT_EQ(p.positions, (std::vector<int>{0, 1}));

  // Flows followed by four state variables: the count reaches a state
  // variable, which names no flow.
  const PortVars four = vars({"S2_CH4_FLOW", "S2_TOTAL_FLOW", "S2_TEMP", "S2_PRES", "S2_ENTH"});
  // The same count of two reaches S2_TOTAL_FLOW, whose text TOTAL is looked up and not found.
  const ListPlan q = own_list(four, 1, kGas);
  EXPECT_FALSE(q.made);
  EXPECT_EQ(q.message,
            "!!!KESTBLK_CreateComponentList: Unable to find component index for TOTAL\n"
            "   variable 'B1.BLK.S2_TOTAL_FLOW'\n");

  // A substream of a flow port: its flows follow its three leading variables.
  const PortVars sub = vars({"S1_CH4_FLOW", "S1_TEMP", "S1_PRES", "S1_ENTH", "S1_CI_MOLES", "S1_CI_TEMP",
                             "S1_CI_PRES", "S1_CI_C_FLOW"});
  // A flow port's substream leads with three variables, so range_length takes 3: 7 - 4 + 1 - 3 = 1
  // flow, read at first + 3 = 7.
  const Range r = substream_range(sub, "CI");
  EXPECT_EQ(range_length(r, 3), 1);
  const ListPlan s = substream_list(sub, "CI", r.first, range_length(r, 3), 1, kGas);
  ASSERT_TRUE(s.made) << s.message;
  EXPECT_EQ(s.ids, (std::vector<int32_t>{9}));
  EXPECT_EQ(s.positions, (std::vector<int>{7}));
}

TEST(PortComponentList, SubstreamNamesAreOnlyThoseActuallyFormed) {
  PortVars v = vars({"FEED_MOLES",             // the stream's total
                     "FEED_CISOLID_MOLES",     // a substream
                     "VAP_MOLES",              // a phase total
                     "FEED_TEMP",              // no _MOLES
                     "PROD.FEED_MOLES",        // contains the stream's own total
                     "OTHER_X_MOLES",          // no ".FEED_"
                     "FEED__MOLES",            // empty
                     "FEED_" + std::string(31, 'S') + "_MOLES",
                     "FEED_" + std::string(32, 'L') + "_MOLES",
                     "FEED_NC_MOLES"});
  v.types[9] = 0;  // not a mole flow
  // Only CISOLID and the 31-character name remain: the 32-character name, the empty FEED__MOLES,
  // FEED_NC_MOLES without the mole-flow type and the names without the "FEED_" form or repeating
  // the stream's own total are all dropped.
  EXPECT_EQ(substream_names(v, "FEED", "B1"), (std::vector<std::string>{"CISOLID", std::string(31, 'S')}));
  // A null prefix forms no names at all.
  EXPECT_TRUE(substream_names(v, nullptr, "B1").empty());

  // Prefix equal to the block id: the text after "<id>.BLK.".
  const PortVars own = vars({"MOLES", "CISOLID_MOLES", "LIQ_MOLES", "NC_MOLES"});
  // With the block id as prefix, names are read after "B1.BLK."; LIQ is left out while CISOLID and
  // NC are kept.
  EXPECT_EQ(substream_names(own, "B1", "B1"), (std::vector<std::string>{"CISOLID", "NC"}));
  // A block id that itself contains "_MOLES" forms no name.
  PortVars odd;
  odd.names.emplace_back("X_MOLES.BLK.CI_MOLES");
  odd.types.push_back(kMoleFlowType);
  EXPECT_TRUE(substream_names(odd, "X_MOLES", "X_MOLES").empty());
}

TEST(PortComponentList, SubstreamRangeEndsBeforeTheNextTotal) {
  const PortVars v = vars({"F_MOLES", "F_A_MOLES", "F_A_T", "F_A_P", "F_A_H", "F_A_V", "F_A_CH4", "F_B_MOLES",
                           "F_B_T"});
  // A runs from its total at 1 to 6, one before B's total at 7, giving 6 - 1 + 1 - 5 = 1
  // composition; B's two names give 2 - 5, at most 0.
  const Range a = substream_range(v, "A");
  EXPECT_EQ(a.first, 1);
  EXPECT_EQ(a.last, 6);
  EXPECT_EQ(range_length(a, 5), 1);
  const Range b = substream_range(v, "B");
  EXPECT_EQ(b.first, 7);
  EXPECT_EQ(b.last, 8);
  EXPECT_LE(range_length(b, 5), 0);
  const Range none = substream_range(v, "Z");
  EXPECT_EQ(none.first, -1);
  EXPECT_EQ(range_length(none, 5), 0);
  // An unknown or empty substream name gives first -1, for which range_length returns 0.
  EXPECT_EQ(substream_range(v, "").first, -1);

  // A composition that does not carry the substream's name stops its list.
  const PortVars w = vars({"F_A_MOLES", "F_A_T", "F_A_P", "F_A_H", "F_A_V", "F_CH4"});
  // With first 0 and one composition expected, position 5 is read; F_CH4 lacks the substream's A,
  // so the list stops with an extraction message.
  const ListPlan p = substream_list(w, "A", 0, 1, 2, kGas);
  EXPECT_FALSE(p.made);
  EXPECT_EQ(p.message,
            "\t\t\t\t\t!!!KESTBLK_CreateComponentList: Unable to extract component name from 'B1.BLK.F_CH4'\n");
  const PortVars x = vars({"F_A_MOLES", "F_A_T", "F_A_P", "F_A_H", "F_A_V", "F_A_QQ"});
  // Substream messages carry leading tabs, five on an extraction failure and six on both lines of
  // a lookup failure, where the own-list messages have none.
  EXPECT_EQ(substream_list(x, "A", 0, 1, 2, kGas).message,
            "\t\t\t\t\t\t!!!KESTBLK_CreateComponentList: Unable to find component index for QQ\n"
            "\t\t\t\t\t\tvariable 'B1.BLK.F_A_QQ'\n");
}

}  // namespace

namespace {

TEST(ComponentIndexCall, PadsTheNameForTheCallAndTerminatesItAgain) {
  ASSERT_TRUE(kesthost::components_use({"METHANE", "ETHANE"}));
  kesthost::compindx_clear();
  char name[16] = "C2H6";
  int64_t result = 0;
  // The 16-wide buffer is blank-padded for the call, and afterwards its terminator is put back, so
  // name reads C2H6 again.
  EXPECT_EQ(kestblk_component_index(name, true, &result, 16), 2);
  EXPECT_EQ(result, 2);
  EXPECT_STREQ(name, "C2H6");
  char other[8] = "CH4";  // width 8: passed as it is
  EXPECT_EQ(kestblk_component_index(other, false, &result, 8), 1);
  const auto calls = kesthost::compindx_calls();
  ASSERT_EQ(calls.size(), 2u);
  // compindx_calls records that the boolean reached the lookup as flag -1 for true and 0 for
  // false.
  EXPECT_EQ(calls[0].flag, -1);
  EXPECT_EQ(calls[1].flag, 0);
  kesthost::components_use_all();
}

}  // namespace
