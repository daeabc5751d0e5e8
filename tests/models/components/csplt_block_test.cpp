// The component splitter block's life: the record of both creation routes,
// allocation failures, handed chemistry records, the registration group, the
// model routine and the starting values.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "csplt_fixture.h"
#include "host/kesthost_test.h"
#include "host/nuvmalloc.h"
#include "host/wikest.h"
#include "kestlink/kestblk.h"
#include "kestlink/record.h"
#include "kesttext/fixed_text.h"
#include "models/components/csplt.h"
#include "support/block_vars.h"
#include "support/allocation_sweep.h"
#include "support/destroy_block.h"
#include "support/english_units.h"

extern "C" void NUV_CSPLIT_REG_MTHDS_F(const int64_t& block);

namespace {

namespace rec = kest::rec;
using cspltest::Config;
using kesthost::Store;

class CspltBlock : public cspltest::CspltTest {};

const std::vector<std::string> kThree = {"PROPANE", "NBUTANE", "NPENTANE"};

Config two_outlets() {
  Config c;
  c.feed = kThree;
  c.outlets = {kThree, kThree};
  return c;
}

// The export sizes its record by nslots (at least 95 words, the rest zero),
// stores model 8 and the zone, and no directory.
TEST_F(CspltBlock, ExportRecord) {
  for (auto [slots, words] : {std::pair<int64_t, int64_t>{60, 95}, {120, 120}}) {
    Config c = two_outlets();
    c.nslots = slots;
    c.maxout = 4;  // copies sized by maxout, loops by nout
    const int64_t b = create_export(c);
    ASSERT_NE(b, 0) << err();
    EXPECT_EQ(kesthost::store_allocation_size(Store::Int, b), words);
    for (int64_t w = 95; w < words; ++w) EXPECT_EQ(rec::word(b, static_cast<int>(w)), 0);
    EXPECT_EQ(rec::word(b, rec::kModel), 8);
    EXPECT_EQ(rec::word(b, 93), 4);
    EXPECT_EQ(kesthost::store_allocation_size(Store::Int, rec::word(b, 70)), 4);
    EXPECT_EQ(kesthost::store_allocation_size(Store::Int, rec::word(b, 69)), 75 * 5);
    EXPECT_EQ(rec::word(b, 85), 1);
    EXPECT_EQ(rec::word(b, 86), 1);
    EXPECT_EQ(rec::word(b, rec::kDir), 0);
    kesttest::destroy_block(b);
  }
}

// Every allocation of both routes failed in turn (the shared sweep): no
// block, nothing left (the fixture counts), units restored on the file
// route; among them the ports' own allocations.
TEST_F(CspltBlock, EachAllocationFailing) {
  const std::string file = "MODEL TYPE = CSPLIT\nOUTLET STREAMS = 2\nOUTLET STREAM 1 PHASE = VL\n"
                           "STREAM COMPONENTS = PROPANE NBUTANE NPENTANE\n";
  Config handed;
  kesttest::sweep_routes(
      {{"file", {}, [&] { return create("FAIL", file); }},
       {"host code", {}, [&] { return create_export(two_outlets()); }},
       {"host code, chemistry records handed",
        [&] {
          handed = two_outlets();
          const int64_t shared = kesthost::chemistry_record_create(kesthost::chemistry_builtin());
          handed.chem_rec = {shared, shared};
          handed.options[24] = kesthost::chemistry_record_create(kesthost::chemistry_builtin());
        },
        [&] { return create_export(handed); }}},
      399, "!! nuv_csplt_base_create:\n   Error while creating ports.\n");
}

// Chemistry records handed over (option word 25, two outlets sharing one):
// freed once by a failing creation and by the destroy.
TEST_F(CspltBlock, HandedChemistryRecords) {
  for (bool fail : {true, false}) {
    Config c = two_outlets();
    const int64_t shared = kesthost::chemistry_record_create(kesthost::chemistry_builtin());
    c.chem_rec = {shared, shared};
    c.options[24] = kesthost::chemistry_record_create(kesthost::chemistry_builtin());
    ASSERT_NE(shared, 0);
    if (fail) kesthost::csplt_nmz_offset(1);
    const int64_t b = create_export(c);
    kesthost::csplt_nmz_offset(0);
    EXPECT_EQ(b == 0, fail);
    if (b != 0) kesttest::destroy_block(b);
  }
}

// Grouping failing by host code: no block.
TEST_F(CspltBlock, GroupingFailing) {
  kesthost::group_fail_after_reorder(true);
  EXPECT_EQ(create_export(two_outlets()), 0);
  kesthost::group_fail_after_reorder(false);
  EXPECT_NE(history().find("!! nuv_csplt_base_create:\n   Error while grouping non-zeroes."),
            std::string::npos)
      << history();
}

// The group: block 0 is refused with its message, a block gets the three
// callbacks; KESTBLK_Create reaches the group by the type keyword.
TEST_F(CspltBlock, RegistrationGroup) {
  const int64_t none = 0;
  NUV_CSPLIT_REG_MTHDS_F(none);
  EXPECT_NE(history().find("!! nuv_csplit_reg_mthds: Invalid block pointer"), std::string::npos)
      << history();
  const int64_t b = create("REG", "MODEL TYPE = CSPLIT\nOUTLET STREAMS = 1\n"
                                  "STREAM COMPONENTS = PROPANE\n");
  ASSERT_NE(b, 0) << err();
  EXPECT_NE(rec::word(b, rec::kInitCb), 0);
  EXPECT_NE(rec::word(b, rec::kModelCb), 0);
  EXPECT_NE(rec::word(b, rec::kDir), 0);
  kesttest::destroy_block(b);
}

// The model routine by mode: residuals, Jacobian and report through the
// host; a failing evaluation sets the mode to -1 and the error flag to 1;
// other modes call nothing.
TEST_F(CspltBlock, ModelRoutine) {
  int64_t b = create_export(two_outlets());
  ASSERT_NE(b, 0) << err();
  int64_t nv = rec::word(b, rec::kNumVars), ne = rec::word(b, rec::kNumEqns),
          nz = rec::word(b, rec::kNumNz);
  std::vector<double> values(static_cast<std::size_t>(nv), 1.0), res(static_cast<std::size_t>(ne)),
      jac(static_cast<std::size_t>(nz)), work(16);
  std::vector<int64_t> rows(static_cast<std::size_t>(ne + 1)), cols(static_cast<std::size_t>(nz)),
      groups(static_cast<std::size_t>(nv));
  for (int64_t e = 0; e <= ne; ++e) rows[static_cast<std::size_t>(e)] = 1 + e;
  int64_t ng = 0, ws = 16, flag = 0;
  const auto call = [&](int64_t mode, int64_t& error) {
    nuv_csplt_mdl(b, nv, ne, nz, values.data(), res.data(), jac.data(), rows.data(), cols.data(),
                  ng, groups.data(), work.data(), ws, &flag, mode, &error);
    return mode;
  };
  for (int64_t mode : {2, 7, 5, 10, 3}) {
    kesthost::eval_calls_clear();
    int64_t error = 0;
    EXPECT_EQ(call(mode, error), mode);
    EXPECT_EQ(error, 0);
    const auto calls = kesthost::eval_calls();
    if (mode == 2 || mode == 7 || mode == 5) {
      ASSERT_EQ(calls.size(), 1u) << mode;
      EXPECT_EQ(calls[0].name, mode == 2 ? "SARQ_CSPLTRES" : mode == 7 ? "SARQ_CSPLTJAC"
                                                                        : "SARQ_CSPLTRPT");
    } else {
      EXPECT_TRUE(calls.empty()) << mode;
    }
  }
  EXPECT_EQ(res[static_cast<std::size_t>(ne - 1)], 0.5 * static_cast<double>(ne));
  for (int64_t mode : {2, 7}) {
    kesthost::eval_fail_next();
    int64_t error = 0;
    EXPECT_EQ(call(mode, error), -1);
    EXPECT_EQ(error, 1);
  }
  kesttest::destroy_block(b);
}

// Starting values of three components (0.5, 0.3, 0.2; 100 moles) over two
// outlets: as each lists all, half of each flow, the feed's fractions, splits
// of one half; as they share none, the flows go whole to the outlet listing
// them. A feed of 0 leaves nothing to normalise by: the outlets get no flow
// and the unnormalised fractions 0, every value finite.
TEST_F(CspltBlock, StartingValues) {
  struct Split {
    std::vector<std::vector<std::string>> outlets;
    std::vector<double> moles;
    std::vector<std::vector<double>> fractions, splits;
    double feed_moles = 100.0;
  };
  const std::vector<Split> splits = {
      {{kThree, kThree}, {50, 50}, {{0.5, 0.3, 0.2}, {0.5, 0.3, 0.2}},
       {{0.5, 0.5, 0.5}, {0.5, 0.5, 0.5}}},
      {{{"PROPANE"}, {"NBUTANE", "NPENTANE"}}, {50, 50}, {{1.0}, {0.6, 0.4}}, {{}, {}}},
      {{kThree, kThree}, {0, 0}, {{0, 0, 0}, {0, 0, 0}}, {{0.5, 0.5, 0.5}, {0.5, 0.5, 0.5}},
       0.0},
  };
  for (const Split& s : splits) {
    Config c;
    c.feed = kThree;
    c.outlets = s.outlets;
    c.phase = {1, -1};
    const int64_t b = create_export(c);
    ASSERT_NE(b, 0) << err();
    const int64_t nv = rec::word(b, rec::kNumVars);
    std::vector<double> v(static_cast<std::size_t>(nv), -7.0);
    const std::vector<double> feed = {s.feed_moles, 300, 50, -1000, 2, 0.5, 0.3, 0.2};
    std::copy(feed.begin(), feed.end(), v.begin());
    int64_t status = 0;
    nuv_csplt_init_work(nv, v.data(), rec::word(b, 63), rec::iarray(b, 66), rec::iarray(b, 67),
                        rec::iarray(b, 74), rec::iarray(b, 81), rec::word(b, 93),
                        rec::word(b, 94), rec::iarray(b, 69), rec::iarray(b, 70),
                        rec::iarray(b, 71), rec::iarray(b, rec::kOptions), rec::word(b, 84),
                        rec::delem(rec::word(b, 87), 1), rec::delem(rec::word(b, 88), 1),
                        rec::delem(rec::word(b, 89), 1), 0, 0, status);
    EXPECT_EQ(status, 0);
    for (std::size_t k = 0; k < v.size(); ++k) EXPECT_TRUE(std::isfinite(v[k])) << k + 1;
    int64_t q = 3 + 6 + 1;  // outlet 1's MOLES
    double duty = s.feed_moles * -1000.0;
    for (std::size_t k = 0; k < 2; ++k) {
      const std::size_t n = s.fractions[k].size(), d = s.splits[k].size();
      EXPECT_DOUBLE_EQ(v[static_cast<std::size_t>(q - 1)], s.moles[k]);
      EXPECT_DOUBLE_EQ(v[static_cast<std::size_t>(q)], 300);
      EXPECT_DOUBLE_EQ(v[static_cast<std::size_t>(q + 1)], 50);
      for (std::size_t l = 0; l < n; ++l)
        EXPECT_NEAR(v[static_cast<std::size_t>(q + 4) + l], s.fractions[k][l], 1e-12);
      EXPECT_EQ(v[static_cast<std::size_t>(q + 4) + n], 0.0);      // Delta temp
      EXPECT_EQ(v[static_cast<std::size_t>(q + 5) + n], 0.0);      // Delta pres
      for (std::size_t i = 0; i < d; ++i)
        EXPECT_DOUBLE_EQ(v[static_cast<std::size_t>(q + 6) + n + i], s.splits[k][i]);
      EXPECT_NE(v[static_cast<std::size_t>(q - 2)], -7.0);         // MASS
      EXPECT_NE(v[static_cast<std::size_t>(q + 2)], -7.0);         // ENTH
      duty -= v[static_cast<std::size_t>(q + 2)] * s.moles[k];
      q += static_cast<int64_t>(n + d) + 8;
    }
    EXPECT_NEAR(v[static_cast<std::size_t>(nv - 1)], duty * rec::delem(rec::word(b, 89), 1),
                1e-9 * std::abs(duty));
    kesttest::destroy_block(b);
  }
}

// Mass and volume flows start in the units the file names (LB/H and no
// volume when it names none), the duty in MM BTU/H: converted back, every
// basis gives the same physical flows, mole flow times the outlet's
// molecular weight and times its molar volume, and the feed's enthalpy flow
// less the outlets'. Initialised under the library's default units, as the
// bridge does.
TEST_F(CspltBlock, StartingFlowsInTheFileUnits) {
  const struct {
    const char *mass, *volume;
  } bases[] = {{nullptr, nullptr}, {"LB/H", "CFM"}, {"KG/H", "M3/H"}, {"KG/S", "GPM"}};
  const auto to = [](const char* from, const char* unit, double value) {
    double r = value;
    int64_t status = 0;
    SARQ_EUCX(kesthost::unit_code(from), kesthost::unit_code(unit), value, r, status);
    EXPECT_EQ(status, 0) << from << " to " << unit;
    return r;
  };
  for (const auto& u : bases) {
    SCOPED_TRACE(u.mass ? u.mass : "no units");
    std::string text = "MODEL TYPE = CSPLIT\nOUTLET STREAMS = 2\n"
                       "STREAM COMPONENTS = PROPANE NBUTANE NPENTANE\n"
                       "OUTLET STREAM 1 PHASE = VAPOR\nOUTLET STREAM 2 PHASE = LIQUID\n";
    if (u.mass)
      text += std::string("MASS FLOW UNITS = ") + u.mass + "\nVOLUME FLOW UNITS = " + u.volume +
              "\n";
    int64_t b = create("UNITS", text);
    ASSERT_NE(b, 0) << err();
    ASSERT_NE(rec::word(b, rec::kInit), 0);
    kesttest::BlockVars x(b, rec::darray(b, rec::kInit));
    const std::vector<double> feed = {100, 100, 50, -1000, 2, 0.5, 0.3, 0.2};
    for (std::size_t k = 0; k < feed.size(); ++k) x.data()[k] = feed[k];
    {
      const kesttest::EnglishUnits english;
      int64_t mode = 2, status = -1;
      nuv_csplt_init(b, mode, status);
      EXPECT_EQ(status, 0);
    }
    EXPECT_EQ(x.has("Strm 2_VOLUME"), u.volume != nullptr);
    double enthalpy_flow = 100 * -1000.0;
    for (const std::string p : {"Strm 2", "Strm 3"}) {
      const double moles = x[p + "_MOLES"];
      EXPECT_DOUBLE_EQ(moles, 50.0) << p;
      const int64_t ids[3] = {cspltest::comp("PROPANE"), cspltest::comp("NBUTANE"),
                              cspltest::comp("NPENTANE")};
      const double z[3] = {x[p + "_C3H8"], x[p + "_NC4"], x[p + "_NC5"]};
      double mw = 0.0;
      SARQ_STREAMMW(3, ids, z, mw);
      ASSERT_GT(mw, 40.0);
      EXPECT_NEAR(u.mass ? to(u.mass, "LB/H", x[p + "_MASS"]) : x[p + "_MASS"], moles * mw,
                  1e-9 * moles * mw)
          << p;
      if (u.volume) {
        ASSERT_GT(x[p + "_MVOL"], 0.0);
        EXPECT_NEAR(to(u.volume, "FT3/H", x[p + "_VOLUME"]), moles * x[p + "_MVOL"],
                    1e-9 * moles * x[p + "_MVOL"])
            << p;
      }
      enthalpy_flow -= moles * x[p + "_ENTH"];
    }
    EXPECT_NEAR(x["Heat Duty"] * 1e6, enthalpy_flow, 1e-9 * std::abs(enthalpy_flow));
    kesttest::destroy_block(b);
  }
}

// No value array: status 1. A layout the starting values are not written
// for (heat streams): nothing written, status 0.
TEST_F(CspltBlock, StartingValuesNotWritten) {
  Config c = two_outlets();
  c.options[29] = 1;
  int64_t b = create_export(c);
  ASSERT_NE(b, 0) << err();
  const int64_t saved = rec::word(b, rec::kInit);
  int64_t mode = 0, status = 0;
  rec::word(b, rec::kInit) = 0;
  nuv_csplt_init(b, mode, status);
  EXPECT_EQ(status, 1);
  const int64_t nv = rec::word(b, rec::kNumVars);
  const int64_t area = NUV_DMALLOC(nv);
  ASSERT_NE(area, 0);
  for (int64_t k = 1; k <= nv; ++k) rec::delem(area, k) = -7.0;
  rec::word(b, rec::kInit) = area;
  nuv_csplt_init(b, mode, status);
  EXPECT_EQ(status, 0);
  for (int64_t k = 1; k <= nv; ++k) EXPECT_EQ(rec::delem(area, k), -7.0) << k;
  rec::word(b, rec::kInit) = saved;
  int64_t a = area;
  NUV_DFREE(a);
  kesttest::destroy_block(b);
}

}  // namespace
