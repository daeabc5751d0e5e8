// The multi-stream heat exchanger created by host code: the host's sizing
// and the builder agree over a table of configurations, each block placed in
// a flowsheet, evaluated and destroyed; names, letters, ports and equation
// order; the curve section with its reversal and own points; refusals, a
// sizing one non-zero short, shared handles, failing evaluations and
// failing allocations; the registration group.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "host/flowsheet.h"
#include "host/kesthost_test.h"
#include "host/nuvblk.h"
#include "host/tavsolv.h"
#include "host/wikest.h"
#include "kestlink/kestblk.h"
#include "kestlink/record.h"
#include "models/heat/mheatx.h"
#include "support/allocation_sweep.h"
#include "support/host_fixture.h"
#include "support/mheatx_args.h"
#include "support/mixer_block.h"
#include "support/model_modes.h"

extern "C" void NUV_MHEATX_REG_MTHDS_F(const int64_t& block);
extern "C" void nuv_mheatx_reg_mthds(int64_t block);

namespace {

namespace rec = kest::rec;
using kesttest::BlockView;
using kesttest::MheatxArgs;

class Mheatx : public kest::test::HostTest {
 protected:
  void SetUp() override {
    kesthost::chemistry_builtin();
    HostTest::SetUp();
    ASSERT_TRUE(kesthost::components_use({"METHANE", "ETHANE", "PROPANE", "NBUTANE", "WATER"}));
    kesthost::units_clear();
    live_ = kesthost::store_live_total();
    blocks_ = kesthost::blocks_live();
  }
  void TearDown() override {
    kesthost::mheatx_nmz_offset(0);
    kesthost::eval_fail_next(false);
    kesthost::store_fail_nth(0);
    kesthost::stream_classes_reset();
    kesthost::chemistry_clear();
    kesthost::components_use_all();
    HostTest::TearDown();
  }
  std::string err() const { return kesthost::unit_text(SARQ_INT("err", 3)); }
  void expect_clean(const std::string& where) const {
    EXPECT_EQ(kesthost::store_live_total(), live_) << where;
    EXPECT_EQ(kesthost::blocks_live(), blocks_) << where;
  }
  static void destroy(int64_t b) {
    int64_t blk = b;
    nuv_mheatx_destroy(blk);
  }
  int64_t live_ = 0, blocks_ = 0;
};

int64_t chem() { return kesthost::chemistry_record_create(kesthost::chemistry_builtin()); }

struct Case {
  const char* what;
  std::function<void(MheatxArgs&)> set;
};

// Configurations over which the host's sizing and the builder must agree.
const std::vector<Case>& cases() {
  static const std::vector<Case> all = {
      {"N 1, H 0, n 0", [](MheatxArgs& a) { a = MheatxArgs::of(1, {}, 0); }},
      {"N 2, H 1, n 0", [](MheatxArgs& a) { a = MheatxArgs::of(2, {1}, 0); }},
      {"N 3, H 2, n 0, cold side", [](MheatxArgs& a) {
         a = MheatxArgs::of(3, {1, -1}, 0);
         a.side_sign = -1;
       }},
      {"N 1, H 1, n 1", [](MheatxArgs& a) { a = MheatxArgs::of(1, {-1}, 1); }},
      {"N 2, H 2, n 3", [](MheatxArgs& a) { a = MheatxArgs::of(2, {1, -1}, 3); }},
      {"N 3, H 0, n 3, own points", [](MheatxArgs& a) {
         a = MheatxArgs::of(3, {}, 3);
         a.hot_own = 1;
         a.cold_own = 1;
       }},
      {"N 2, H 2, n 3, own points, cold side", [](MheatxArgs& a) {
         a = MheatxArgs::of(2, {1, -1}, 3);
         a.side_sign = -1;
         a.hot_own = 1;
         a.cold_own = 1;
       }},
      {"reversed heat streams on both sides", [](MheatxArgs& a) {
         a = MheatxArgs::of(2, {1, -1, -1}, 3);
         a.reverse_heat = 1;
       }},
      {"reversed, own points, cold side", [](MheatxArgs& a) {
         a = MheatxArgs::of(1, {1, -1}, 3);
         a.side_sign = -1;
         a.reverse_heat = 1;
         a.hot_own = 1;
       }},
      {"no stream supplies the cold points", [](MheatxArgs& a) {
         a = MheatxArgs::of(1, {1}, 1);
         a.cold_own = 1;
       }},
      {"outlet split, phases 1, 0, -2, 3", [](MheatxArgs& a) {
         a = MheatxArgs::of(4, {1}, 0);
         const int64_t phases[4] = {1, 0, -2, 3};
         for (int i = 0; i < 4; ++i) {
           a.streams[static_cast<size_t>(i)].phase = phases[i];
           a.streams[static_cast<size_t>(i)].outlet_split = 1;
         }
       }},
      {"phases 0 with free water, 3, zones", [](MheatxArgs& a) {
         a = MheatxArgs::of(2, {-1}, 3);
         a.streams[0].phase = 0;
         a.streams[0].free_water = 3;  // water is the third component
         a.streams[0].subs = {{1, 2, 5}};
         a.streams[1].phase = 3;
         a.streams[1].outlet_split = 1;
       }},
      {"shared substream set and chemistry record", [](MheatxArgs& a) {
         a = MheatxArgs::of(2, {1}, 1);
         const int64_t cls = kesthost::stream_class_add({"MIXED", "SECOND"});
         const int64_t set = kesthost::substream_set_create(cls);
         const int64_t rec = chem();
         for (auto& s : a.streams) {
           s.subs = {{1, 2}, {3, 4}};
           s.ss_ids = set;
           s.chem_rec = rec;
         }
       }},
      {"separate substream sets and chemistry records", [](MheatxArgs& a) {
         a = MheatxArgs::of(2, {-1}, 3);
         const int64_t cls = kesthost::stream_class_add({"MIXED", "SECOND"});
         for (auto& s : a.streams) {
           s.subs = {{1, 2}, {3}};
           s.ss_ids = kesthost::substream_set_create(cls);
           s.chem_rec = chem();
         }
         a.streams[1].dp_param = 1;
       }},
      {"heat stream of the side, option words 10, 30", [](MheatxArgs& a) {
         a = MheatxArgs::of(2, {1}, 0);
         a.streams[0].option(30) = 1;
         a.streams[0].option(11) = 1;
         a.streams[0].option(12) = 1;
         a.streams[1].option(10) = 1;
       }},
      {"chemistry on one stream, vapour-liquid", [](MheatxArgs& a) {
         a = MheatxArgs::of(2, {1}, 3);
         a.streams[1].phase = 0;
         a.streams[1].chem_flag = 1;
         a.streams[1].chem_rec = chem();
       }},
      {"zone record without intervals", [](MheatxArgs& a) {
         a = MheatxArgs::of(2, {}, 0);
         a.zones = MheatxArgs::zone_record(3);
       }},
  };
  return all;
}

// Every case created, placed, evaluated (residuals, Jacobian, a report) and
// destroyed: no sparsity box, every equation and non-zero written, nothing
// left over.
TEST_F(Mheatx, SizingAndBuilderAgreeOverTheTable) {
  std::vector<int64_t> blocks;
  for (const Case& c : cases()) {
    MheatxArgs a;
    c.set(a);
    blocks.push_back(a.create());
    ASSERT_NE(blocks.back(), 0) << c.what << "\n" << history() << err();
    // The host's ranges leave no position without a name.
    const BlockView v{blocks.back()};
    int64_t unnamed = 0;
    for (int64_t i = 1; i <= rec::word(blocks.back(), 23); ++i)
      unnamed += v.var_name(i).empty() ? 1 : 0;
    EXPECT_EQ(unnamed, 0) << c.what;
  }
  {
    kesthost::Flowsheet fs;
    for (int64_t b : blocks) fs.add(b);
    ASSERT_EQ(fs.place(), 0);
    // No initialisation callback: the bridge reports the missing entry.
    kesthost::history_clear();
    EXPECT_EQ(fs.request_all(kesthost::Step::Initialize), 0);
    const std::string h = history();
    std::size_t complaints = 0;
    for (auto at = h.find("kestmdl_mdlmak: Attempt to call an undefined function");
         at != std::string::npos; at = h.find("kestmdl_mdlmak", at + 1))
      ++complaints;
    EXPECT_EQ(complaints, blocks.size()) << h;
    kesthost::eval_calls_clear();
    EXPECT_EQ(fs.request_all(kesthost::Step::Res), 0);
    EXPECT_EQ(fs.request_all(kesthost::Step::Jac), 0);
    EXPECT_EQ(fs.request_all(kesthost::Step::Report), 0);
    const auto calls = kesthost::eval_calls();
    ASSERT_EQ(calls.size(), 2 * blocks.size());
    for (std::size_t i = 0; i < blocks.size(); ++i) {
      EXPECT_EQ(calls[i].name, "SARQ_MHEATXRES");
      EXPECT_EQ(calls[i].written, rec::word(blocks[i], 24)) << cases()[i].what;
      EXPECT_EQ(calls[blocks.size() + i].name, "SARQ_MHEATXJAC");
      EXPECT_EQ(calls[blocks.size() + i].written, rec::word(blocks[i], 25)) << cases()[i].what;
    }
    fs.destroy_blocks();
  }
  EXPECT_EQ(err().find("Sparsity"), std::string::npos) << err();
  expect_clean("table");
}

// N = 2, H = 1, n = 0: the sides, their duties, the connection of the
// outlet temperatures, then the four duty equations with their non-zeroes,
// letters, types and the heat port after every material port.
TEST_F(Mheatx, TwoStreamsOneHeatStreamWithoutIntervals) {
  MheatxArgs a = MheatxArgs::of(2, {1}, 0);
  const int64_t b = a.create();
  ASSERT_NE(b, 0) << history() << err();
  const BlockView v{b};
  const std::vector<std::string> names = v.eqn_names();
  ASSERT_GE(names.size(), 5u);
  EXPECT_EQ(std::vector<std::string>(names.end() - 5, names.end()),
            (std::vector<std::string>{"S2_OUT_TEMP_CXN", "Hot Duty", "Cold Duty", "Duty Leakage",
                                      "Overall Energy Balance"}));
  EXPECT_EQ(v.eqn("S1_OUT_TEMP_CXN"), 0);
  const int64_t hot = v.var("HOT DUTY"), cold = v.var("COLD_DUTY"), leak = v.var("LEAK_DUTY"),
                frac = v.var("FRAC_LEAK"), heat = v.var("H1 HEAT"), d1 = v.var("S1_DUTY"),
                d2 = v.var("S2_DUTY");
  for (int64_t x : {hot, cold, leak, frac, heat, d1, d2}) ASSERT_NE(x, 0);
  EXPECT_EQ(v.nz_of(v.eqn("Hot Duty")), (std::vector<int64_t>{hot, heat, d1, d2}));
  EXPECT_EQ(v.nz_of(v.eqn("Cold Duty")), (std::vector<int64_t>{cold}));
  EXPECT_EQ(v.nz_of(v.eqn("Duty Leakage")), (std::vector<int64_t>{frac, leak, cold}));
  EXPECT_EQ(v.nz_of(v.eqn("Overall Energy Balance")), (std::vector<int64_t>{hot, cold, leak}));
  EXPECT_EQ(v.nz_of(v.eqn("S2_OUT_TEMP_CXN")),
            (std::vector<int64_t>{v.var("S2_OUT_TEMP"), v.var("S1_OUT_TEMP")}));
  EXPECT_EQ(v.spec(hot), 'B');
  EXPECT_EQ(v.spec(cold), 'B');
  EXPECT_EQ(v.spec(leak), 'N');
  EXPECT_EQ(v.spec(d1), 'N');
  EXPECT_EQ(v.type(frac), 44);
  EXPECT_EQ(v.type(d2), 13);
  // Every variable a name; the heat port numbered after the material ones.
  int64_t max_material = 0;
  for (int64_t i = 1; i <= rec::word(b, 23); ++i) {
    EXPECT_FALSE(v.var_name(i).empty()) << i;
    const int64_t code = v.port(i) < 0 ? -v.port(i) : v.port(i);
    if (code > 100 && code < 200) max_material = std::max(max_material, code - 100);
  }
  EXPECT_GE(max_material, 4);  // two inlets, two outlets
  EXPECT_GT(v.port(heat), 200 + max_material);
  EXPECT_LT(v.port(heat), 300);
  destroy(b);
  expect_clean("n 0");
}

// n = 1 (two points): no interpolated duties, composites and approaches at
// points 1 and 2 only, one interval. n = 3: the interpolated families, the
// bounded duties and the interior composite equations.
TEST_F(Mheatx, CurveSectionNamesAndOrder) {
  {
    MheatxArgs a = MheatxArgs::of(1, {-1}, 1);
    const int64_t b = a.create();
    ASSERT_NE(b, 0) << history() << err();
    const BlockView v{b};
    const std::vector<std::string> names = v.eqn_names();
    const std::vector<std::string> tail = {
        "MIN APPR TEMP", "LMTD",          "UA",             "Hot NTU",       "Cold NTU",
        "HOT_PT_1_TEMP", "HOT_PT_2_TEMP", "COLD_PT_1_TEMP", "COLD_PT_2_TEMP", "PT_1_APPR_TEMP",
        "PT_2_APPR_TEMP", "PT_1_LMTD",    "PT_1_INC_UA",    "PT_1_UA",       "PT_1_INC_DUTY",
        "PT_1_DUTY"};
    ASSERT_GE(names.size(), tail.size());
    EXPECT_EQ(std::vector<std::string>(names.end() - static_cast<long>(tail.size()), names.end()),
              tail);
    EXPECT_EQ(v.var("S1 INTERP_PT_2_DUTY"), 0);
    EXPECT_NE(v.var("PT_0_APPR_TEMP"), 0);
    EXPECT_EQ(v.var("PT_2_APPR_TEMP"), 0);
    EXPECT_EQ(v.nz_of(v.eqn("PT_1_APPR_TEMP")),
              (std::vector<int64_t>{v.var("PT_0_APPR_TEMP"), v.var("HOT_PT_1_Temp"),
                                    v.var("COLD_PT_1_Temp")}));
    // Hot ends: the material stream's own points; cold ends: the curve.
    const std::vector<int64_t> hot1 = v.nz_of(v.eqn("HOT_PT_1_TEMP")),
                               hot2 = v.nz_of(v.eqn("HOT_PT_2_TEMP"));
    ASSERT_EQ(hot1.size(), 2u);
    ASSERT_EQ(hot2.size(), 2u);
    EXPECT_EQ(hot2[0], v.var("HOT_PT_2_Temp"));
    EXPECT_EQ(hot2[1], hot1[1] + 1);
    EXPECT_EQ(v.nz_of(v.eqn("COLD_PT_1_TEMP")),
              (std::vector<int64_t>{v.var("COLD_PT_1_Temp"), v.var("C1 PT_1_Temp")}));
    EXPECT_EQ(v.nz_of(v.eqn("PT_1_DUTY")),
              (std::vector<int64_t>{v.var("PT_1_Duty"), v.var("PT_1_INC_DUTY")}));
    // One plain port carries the heat stream's four curve variables.
    const int64_t code = v.port(v.var("C1 PT_1_Duty"));
    EXPECT_GT(code, 0);
    EXPECT_LT(code, 100);
    for (const char* n : {"C1 PT_2_Duty", "C1 PT_1_Temp", "C1 PT_2_Temp"})
      EXPECT_EQ(v.port(v.var(n)), code) << n;
    EXPECT_EQ(v.type(v.var("C1 PT_2_Temp")), 22);
    EXPECT_EQ(v.type(v.var("UA")), 50);
    destroy(b);
  }
  {
    MheatxArgs a = MheatxArgs::of(2, {1}, 3);
    const int64_t b = a.create();
    ASSERT_NE(b, 0) << history() << err();
    const BlockView v{b};
    const int64_t interp = v.var("S2 INTERP_PT_3_DUTY");
    ASSERT_NE(interp, 0);
    // Interpolated along the whole curve: the hot composite, then (duty,
    // temperature) of each of the four points.
    const std::vector<int64_t> nz = v.nz_of(v.eqn("S2 INTERP_PT_3_DUTY"));
    ASSERT_EQ(nz.size(), 2u + 8u);
    EXPECT_EQ(nz[0], interp);
    EXPECT_EQ(nz[1], v.var("HOT_PT_3_Temp"));
    EXPECT_EQ(nz[3], nz[2] + 4);  // the temperatures follow the P duties
    EXPECT_EQ(nz[4], nz[2] + 1);
    EXPECT_EQ(v.nz_of(v.eqn("S2 INTERP_BOUND_PT_3_DUTY")),
              (std::vector<int64_t>{v.var("S2 INTERP_BOUND_PT_3_DUTY"), interp, nz[2] + 3}));
    EXPECT_EQ(v.nz_of(v.eqn("HOT_PT_2_TEMP")),
              (std::vector<int64_t>{v.var("HOT DUTY"), v.var("S1 INTERP_BOUND_PT_2_DUTY"),
                                    v.var("S2 INTERP_BOUND_PT_2_DUTY"),
                                    v.var("C1 INTERP_BOUND_PT_2_DUTY")}));
    EXPECT_EQ(v.nz_of(v.eqn("PT_3_UA")),
              (std::vector<int64_t>{v.var("PT_3_UA"), v.var("PT_3_INC_UA"), v.var("PT_2_UA")}));
    EXPECT_EQ(v.nz_of(v.eqn("UA")), (std::vector<int64_t>{v.var("UA"), v.var("PT_3_UA")}));
    destroy(b);
  }
  expect_clean("curves");
}

// Reversal touches only heat streams on the side opposite the material
// streams; own points take the stream's own duty and stop.
TEST_F(Mheatx, ReversalAndOwnPoints) {
  MheatxArgs a = MheatxArgs::of(1, {1, -1}, 3);
  a.reverse_heat = 1;
  a.hot_own = 1;
  a.cold_own = 1;
  const int64_t b = a.create();
  ASSERT_NE(b, 0) << history() << err();
  const BlockView v{b};
  // H1 is hot like the material stream: point 2 is its curve duty 2. H2 is
  // cold, reversed: point 2 is its curve duty P + 1 - 2 = 3.
  EXPECT_EQ(v.nz_of(v.eqn("C1 INTERP_PT_2_DUTY")),
            (std::vector<int64_t>{v.var("C1 INTERP_PT_2_DUTY"), v.var("C1 PT_2_Duty")}));
  EXPECT_EQ(v.nz_of(v.eqn("C2 INTERP_PT_2_DUTY")),
            (std::vector<int64_t>{v.var("C2 INTERP_PT_2_DUTY"), v.var("C2 PT_3_Duty")}));
  // The material stream on its own points: its zone-point duty 2, which
  // its bounded duty's point P follows at P - 2 = 2 positions.
  const std::vector<int64_t> own = v.nz_of(v.eqn("S1 INTERP_PT_2_DUTY"));
  ASSERT_EQ(own.size(), 2u);
  EXPECT_EQ(v.nz_of(v.eqn("S1 INTERP_BOUND_PT_2_DUTY"))[2], own[1] + 2);
  const std::vector<int64_t> hot3 = v.nz_of(v.eqn("HOT_PT_3_TEMP"));
  ASSERT_EQ(hot3.size(), 2u);
  EXPECT_EQ(hot3[0], v.var("HOT_PT_3_Temp"));
  // The bounded duty reads curve duty P in stored order.
  EXPECT_EQ(v.nz_of(v.eqn("C2 INTERP_BOUND_PT_2_DUTY"))[2], v.var("C2 PT_4_Duty"));
  // Cold composite on the first cold heat stream's points, reversed.
  EXPECT_EQ(v.nz_of(v.eqn("COLD_PT_1_TEMP")),
            (std::vector<int64_t>{v.var("COLD_PT_1_Temp"), v.var("C2 PT_4_Temp")}));
  destroy(b);
  expect_clean("reversal");
}

// A 20-character heat name is kept whole; a stream name over 16 characters
// gives "_DUTY" and "_Outlet" from its first 16, the interpolated names the
// whole name.
TEST_F(Mheatx, LongNames) {
  MheatxArgs a = MheatxArgs::of(1, {1}, 2);
  a.heats[0].name = "HEATSTREAMNAME20CHRS";
  a.streams[0].name = "A_VERY_LONG_STREAM_NAME";
  a.streams[0].outlet_split = 1;
  const int64_t b = a.create();
  ASSERT_NE(b, 0) << history() << err();
  const BlockView v{b};
  EXPECT_NE(v.var("HEATSTREAMNAME20CHRS HEAT"), 0);
  EXPECT_NE(v.var("A_VERY_LONG_STRE_DUTY"), 0);
  EXPECT_NE(v.var("A_VERY_LONG_STREAM_NAME INTERP_PT_2_DUTY"), 0);
  EXPECT_NE(v.var("A_VERY_LONG_STRE_Outlet Delta T"), 0);
  destroy(b);
  expect_clean("names");
}

// Refused before a record exists, every handed record released: a mixer,
// named heat streams, intervals without the matching zone points, too many
// intervals, a zone record with cross-link points; a port code out of its
// class fails the build (the create cleans up).
TEST_F(Mheatx, Refusals) {
  struct R {
    const char* what;
    std::function<void(MheatxArgs&)> set;
    const char* line;
  };
  const std::vector<R> refusals = {
      {"mixer", [](MheatxArgs& a) { a.streams[1].option(21) = 1; },
       "   STREAM OPTIONS NOT SUPPORTED."},
      {"named heat streams",
       [](MheatxArgs& a) {
         a.streams[0].option(30) = 1;
         a.streams[0].option(31) = 1;
         a.streams[0].option(11) = 2;
       },
       "   STREAM OPTIONS NOT SUPPORTED."},
      {"no zone record", [](MheatxArgs& a) { a.nint = 2; }, "   INVALID NUMBER OF INTERVALS."},
      {"zone points not n + 1",
       [](MheatxArgs& a) {
         a.nint = 2;
         a.zones = MheatxArgs::zone_record(4);
       },
       "   INVALID NUMBER OF INTERVALS."},
      {"n above 998",
       [](MheatxArgs& a) {
         a.nint = 999;
         a.zones = MheatxArgs::zone_record(1000);
       },
       "   INVALID NUMBER OF INTERVALS."},
      {"no material stream",
       [](MheatxArgs& a) {
         a.streams.clear();
         a.zones = MheatxArgs::zone_record(2);
       },
       "   INVALID NUMBER OF STREAMS."},
      {"cross links",
       [](MheatxArgs& a) {
         kesthost::HtxchZones z;
         z.npts = 3;
         z.hot_end1 = 2;
         a.zones = kesthost::htxch_zone_record_create(z);
       },
       "   ZONE RECORD NOT SUPPORTED."},
  };
  for (const R& r : refusals) {
    kesthost::history_clear();
    MheatxArgs a = MheatxArgs::of(2, {1}, 0);
    r.set(a);
    if (a.streams.size() == 2) {
      const int64_t cls = kesthost::stream_class_add({"MIXED", "SECOND"});
      a.streams[0].ss_ids = kesthost::substream_set_create(cls);
      a.streams[1].chem_rec = chem();
    }
    const int64_t blocks = kesthost::blocks_live();
    EXPECT_EQ(a.create(), 0) << r.what;
    EXPECT_EQ(kesthost::blocks_live(), blocks) << r.what;
    EXPECT_EQ(history(), std::string("!! NUV_MHEATX_BASE_CREATE:\n") + r.line + "\n") << r.what;
    expect_clean(r.what);
  }
  // Heat codes past 299 and curve ports reaching 100: one error each.
  for (auto [H, n, what] : {std::tuple<int64_t, int64_t, const char*>{100, 0, "heat"},
                            {50, 1, "curve"}}) {
    kesthost::history_clear();
    MheatxArgs a = MheatxArgs::of(1, std::vector<int64_t>(static_cast<size_t>(H), 1), n);
    a.streams[0].chem_rec = chem();
    EXPECT_EQ(a.create(), 0) << what;
    EXPECT_EQ(history(), "!! nuv_mheatx_build:\n   port code out of its class\n") << what;
    expect_clean(what);
  }
}

// A sizing one non-zero short: the listing, the box (the expected variable
// count twice), one error, no block, nothing left.
TEST_F(Mheatx, SizingOneShortFailsTheCreation) {
  kesthost::mheatx_nmz_offset(-1);
  MheatxArgs a = MheatxArgs::of(2, {1}, 1);
  a.streams[0].chem_rec = chem();
  EXPECT_EQ(a.create(), 0);
  const std::string e = err();
  EXPECT_NE(e.find("Sparsity generated does not match"), std::string::npos) << e;
  // The structure listing comes first.
  EXPECT_LT(e.find("Hot Duty"), e.find("Sparsity generated")) << e;
  const auto at = e.find("Variables = ");
  ASSERT_NE(at, std::string::npos);
  const std::string line = e.substr(at, e.find('\n', at) - at);
  const std::string first = line.substr(12, 7), second = line.substr(line.size() - 7);
  EXPECT_EQ(first, second) << line;
  EXPECT_EQ(history().find("GROUPING"), std::string::npos);
  expect_clean("one short");
}

// The record: max(89, nslots) words, model 5, no init callback; scalars,
// flags by their lowest bit and one-element copies for H = 0.
TEST_F(Mheatx, RecordOfTheCreation) {
  using namespace kest::mheatx;
  for (auto [slots, words] : {std::pair<int64_t, int64_t>{50, 89}, {120, 120}}) {
    MheatxArgs a = MheatxArgs::of(2, {}, 0);
    a.nslots = slots;
    a.flag1 = 3;
    a.flag2 = 2;
    a.side_sign = -1;
    a.streams[1].code = 42;
    const int64_t b = a.create();
    ASSERT_NE(b, 0) << history() << err();
    EXPECT_EQ(kesthost::store_allocation_size(kesthost::Store::Int, b), words);
    EXPECT_EQ(rec::word(b, rec::kModel), 5);
    EXPECT_EQ(rec::word(b, rec::kInitCb), 0);
    EXPECT_NE(rec::word(b, rec::kModelCb), 0);
    EXPECT_EQ(rec::word(b, kEvalFlag1), 1);
    EXPECT_EQ(rec::word(b, kEvalFlag2), 0);
    EXPECT_EQ(rec::word(b, kSideSign), -1);
    EXPECT_EQ(rec::word(b, kNstream), 2);
    EXPECT_EQ(rec::ielem(rec::word(b, kStreamCodes), 2), 42);
    EXPECT_EQ(kesthost::store_allocation_size(kesthost::Store::Int, rec::word(b, kHeatSign)), 1);
    EXPECT_EQ(rec::ielem(rec::word(b, kHeatSign), 1), 0);
    EXPECT_EQ(kesthost::store_allocation_size(kesthost::Store::Int, rec::word(b, kOptions)),
              200);
    EXPECT_EQ(rec::word(b, 52), 0);  // no directory
    destroy(b);
  }
  expect_clean("record");
}

// The model routine by mode: residuals and Jacobian through the host, a
// failing one as error 1 and mode -1; report and pre-solve evaluate nothing
// but set the derivative flag and word 9 of the first option copy. The
// per-call arrays have one element at least (H = 0, n = 0).
TEST_F(Mheatx, ModelRoutineByMode) {
  MheatxArgs a = MheatxArgs::of(1, {}, 0);
  a.streams[0].option(5) = 3;
  const int64_t b = a.create();
  ASSERT_NE(b, 0) << history() << err();
  kesttest::expect_modes(nuv_mheatx_mdl, b,
                         {{2, false, 2, 0, 1},
                          {2, true, -1, 1, 1},
                          {7, true, -1, 1, 1},
                          {5, false, 5, -1, 0},
                          {10, false, 10, -1, 0}});
  EXPECT_EQ(rec::ielem(rec::word(b, kest::mheatx::kOptions), 9), 10);
  // A work area the store refuses: no host call, error 1, mode -1.
  kesthost::store_fail_nth(1);
  kesttest::expect_modes(nuv_mheatx_mdl, b, {{2, false, -1, 1, 0}});
  kesthost::store_fail_nth(0);
  {
    kesthost::Flowsheet fs;
    fs.add(b);
    ASSERT_EQ(fs.place(), 0);
    kesthost::eval_calls_clear();
    EXPECT_EQ(fs.request(kesthost::Step::Jac, b), 0);
    const auto calls = kesthost::eval_calls();
    ASSERT_EQ(calls.size(), 1u);
    // The chemistry work size of a stream without chemistry is 1.
    EXPECT_EQ(calls[0].scalars[17], 1);
    fs.destroy_blocks();
  }
  {
    // The largest of the streams' sizes: one stream with chemistry.
    MheatxArgs c = MheatxArgs::of(2, {}, 0);
    c.streams[1].phase = 0;
    c.streams[1].chem_flag = 1;
    c.streams[1].chem_rec = chem();
    const int64_t cb = c.create();
    ASSERT_NE(cb, 0) << history() << err();
    kesthost::Flowsheet fs;
    fs.add(cb);
    ASSERT_EQ(fs.place(), 0);
    kesthost::eval_calls_clear();
    EXPECT_EQ(fs.request(kesthost::Step::Jac, cb), 0);
    const auto calls = kesthost::eval_calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_GT(calls[0].scalars[17], 1);
    fs.destroy_blocks();
  }
  expect_clean("model");
}

// Each store allocation of the creation failing in turn: no block, nothing
// left, each handed record released exactly once (the store aborts on a
// repeated free).
TEST_F(Mheatx, EveryAllocationFailingInTurn) {
  const int64_t cls = kesthost::stream_class_add({"MIXED", "SECOND"});
  int64_t round = 0;
  bool grouping = false, ports = false;
  const int64_t k = kesttest::sweep_allocation_failures(
      [&] {
        kesthost::store_fail_nth(0);
        MheatxArgs a = MheatxArgs::of(3, {1, -1}, 2);
        const int64_t set = kesthost::substream_set_create(cls);
        a.streams[0].ss_ids = set;
        a.streams[1].ss_ids = set;
        a.streams[2].ss_ids = kesthost::substream_set_create(cls);
        a.streams[0].chem_rec = chem();
        a.streams[2].chem_rec = a.streams[0].chem_rec;
        for (auto& s : a.streams) s.subs = {{1, 2}, {3}};
        kesthost::history_clear();
        kesthost::store_fail_nth(++round);
        return a.create();
      },
      600, [&](int64_t) {
        const std::string h = history();
        grouping |= h.find("!! NUV_MHEATX_BASE_CREATE:\n   ERROR WHILE GROUPING NON-ZEROES.") !=
                    std::string::npos;
        ports |= h.find("!! NUV_MHEATX_BASE_CREATE:\n   ERROR WHILE CREATING PORTS.") !=
                 std::string::npos;
      });
  EXPECT_GT(k, 20);
  EXPECT_LE(k, 600);
  // Rounds failing in the grouping and in the ports say so.
  EXPECT_TRUE(grouping);
  EXPECT_TRUE(ports);
  expect_clean("sweep");
}

// Destroy frees each distinct handle once: a set and a chemistry record
// shared by two streams, another pair of their own, the zone record with
// its real array.
TEST_F(Mheatx, DestroyFreesSharedHandlesOnce) {
  const int64_t cls = kesthost::stream_class_add({"MIXED", "SECOND"});
  MheatxArgs a = MheatxArgs::of(3, {1}, 1);
  const int64_t set = kesthost::substream_set_create(cls), rec1 = chem();
  a.streams[0].ss_ids = a.streams[1].ss_ids = set;
  a.streams[0].chem_rec = a.streams[1].chem_rec = rec1;
  a.streams[2].ss_ids = kesthost::substream_set_create(cls);
  a.streams[2].chem_rec = chem();
  for (auto& s : a.streams) s.subs = {{1, 2}, {3}};
  const int64_t b = a.create();
  ASSERT_NE(b, 0) << history() << err();
  destroy(b);
  expect_clean("destroy");
  int64_t zero = 0;
  nuv_mheatx_destroy(zero);
  expect_clean("destroy 0");
}

// Outlet modes: an internal (split) outlet gets a plain code and its phase
// streams the outlet names m and N + m as material outlets; a port outlet
// keeps its name and prefixes its phase streams. Phase 3 names the first
// phase stream after the outlet, the two liquids from the list.
TEST_F(Mheatx, OutletModesNameThePhaseStreams) {
  MheatxArgs a = MheatxArgs::of(3, {}, 0);
  a.streams[0].phase = 0;
  a.streams[0].outlet_split = 1;
  a.streams[1].phase = 0;
  a.streams[2].phase = 3;
  a.streams[2].outlet_split = 1;
  const int64_t b = a.create();
  ASSERT_NE(b, 0) << history() << err();
  const BlockView v{b};
  const auto plain = [](int64_t c) { return c > 0 && c < 100; };
  const auto outlet = [](int64_t c) { return c < -100 && c > -200; };
  const std::vector<std::pair<std::string, std::function<bool(int64_t)>>> expected = {
      {"S1_Outlet_MOLES", plain},   {"S1_OUT_MOLES", outlet},  {"S1_OUT2_MOLES", outlet},
      {"S2_OUT_MOLES", outlet},     {"S2_OUT_VAP_MOLES", plain}, {"S2_OUT_LIQ_MOLES", plain},
      {"S3_Outlet_MOLES", plain},   {"S3_OUT_MOLES", outlet},  {"S3_OUT2_MOLES", outlet}};
  for (const auto& [name, in_class] : expected) {
    const int64_t at = v.var(name);
    ASSERT_NE(at, 0) << name;
    EXPECT_TRUE(in_class(v.port(at))) << name << " " << v.port(at);
  }
  EXPECT_NE(v.var("S2_OUT Vap MASS"), 0);
  EXPECT_NE(v.var("S3_Outlet Vap MASS"), 0);
  EXPECT_EQ(v.var("S1_Outlet Vap MASS"), 0);
  destroy(b);
  expect_clean("outlet modes");
}

// The group: model and destroy callbacks, word 60 left 0; block 0 writes one
// line per entry and touches nothing.
TEST_F(Mheatx, RegistrationGroup) {
  for (bool absent : {false, true}) {
    SCOPED_TRACE(absent);
    // Without the host's method table (word 17 = 0) words 61 and 60 are
    // handled all the same.
    kesthost::set_method_table_absent(absent);
    const int64_t block = kestblk_base_create(89, "G", 1, 1, 1);
    ASSERT_NE(block, 0);
    auto* table = rec::pointer_word<nuv_method_t>(block, rec::kMethods);
    EXPECT_EQ(table == nullptr, absent);
    const nuv_method_t slot8 = table ? table[NUV_SLOT_DESTROY] : nullptr;
    NUV_MHEATX_REG_MTHDS_F(block);
    const int64_t mdl = rec::word(block, rec::kModelCb);
    EXPECT_NE(mdl, 0);
    EXPECT_EQ(rec::word(block, rec::kInitCb), 0);
    if (table != nullptr) {
      EXPECT_NE(table[NUV_SLOT_DESTROY], slot8);
    }
    rec::word(block, rec::kModelCb) = 0;
    nuv_mheatx_reg_mthds(block);
    EXPECT_EQ(rec::word(block, rec::kModelCb), mdl);
    EXPECT_EQ(rec::word(block, rec::kInitCb), 0);
    kestblk_base_destroy(block);
  }
  kesthost::set_method_table_absent(false);
  kesthost::history_clear();
  const int64_t zero = 0;
  NUV_MHEATX_REG_MTHDS_F(zero);
  nuv_mheatx_reg_mthds(0);
  EXPECT_EQ(history(), "!! nuv_mheatx_reg_mthds: Invalid block pointer\n"
                       "!! nuv_mheatx_reg_mthds: Invalid block pointer\n");
}

}  // namespace
