// The splitter's host sizing against a count made here from the splitter's
// structure, list by list: the inlet totals, inlet and TRUE streams, each
// outlet's totals, substreams, limit, key and ratio variables, and the
// equations of each with the positions they touch. A block is then made from
// each configuration, so the builder's own count agrees as well.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "host/kesthost_test.h"
#include "host/wikest.h"
#include "support/destroy_block.h"
#include "support/mixer_block.h"
#include "support/split_args.h"

namespace {

using kesttest::comp_id;
using kesttest::SplitArgs;

struct Counts {
  int64_t vars = 0, eqns = 0, nnz = 0;
};

bool has_variable(int64_t code) {
  switch (code) {
    case 2: case 4: case 5: case 6: case 8: case 9: case 10:
    case 12: case 13: case 14: case 16: case 17: case 18:
      return true;
    default:
      return false;
  }
}

bool is_key(int64_t code) { return code == 4 || code == 8 || code == 12 || code == 16; }

// The counts of a heat or work splitter: inlets, their total, outlet flows
// and ratios; the inlet summation, the flow equations or the flow summation.
Counts heat_counts(const SplitArgs& a) {
  const int64_t nh = a.options[27];
  const int64_t m = nh >= 2 ? nh : 0, n = a.outlets, r = a.vector[3] == 1;
  Counts c;
  c.vars = m + 1 + n * (1 + r);
  if (m > 0) {
    c.eqns += 1;
    c.nnz += m + 1;
  }
  if (r) {
    c.eqns += n + 1;
    c.nnz += 3 * n + n;
  } else {
    c.eqns += 1;
    c.nnz += n + 1;
  }
  return c;
}

Counts material_counts(const SplitArgs& a) {
  const int64_t S = a.nsub, n = a.outlets;
  const int64_t V = a.volume_unit > 0;
  const int64_t W = V && a.options[9] == 1;
  const int64_t R = a.vector[3] == 1;
  const bool per_substream = a.vector[4] != 0;
  const int64_t phase = a.options[21], chem = a.options[23];
  const bool true_stream = chem != 0 && (phase == -1 || phase == 0 || phase == -2 || phase == 3);
  auto comps = [&](int64_t s) { return a.counts[static_cast<size_t>(s - 1)]; };
  int64_t all_comps = 0;
  for (int64_t s = 1; s <= S; ++s) all_comps += comps(s);
  Counts c;

  // Inlet: totals when several substreams, its stream, the TRUE stream.
  if (S > 1) {
    c.vars += 2 + V + W;
    c.eqns += 2 + V + W;
    c.nnz += 1 + (S + all_comps);          // mass: each substream's moles and fractions
    if (V) c.nnz += 1 + 2 * S;             // volume: moles and molar volume
    if (W) c.nnz += 1 + (S + all_comps);   // standard volume as mass
    c.nnz += 1 + S;                        // moles
  }
  for (int64_t s = 1; s <= S; ++s) c.vars += comps(s) + 5;
  if (true_stream) c.vars += comps(1) + 5;

  const int64_t slots = per_substream ? S : 1;
  auto code_of = [&](int64_t k, int64_t slot) {
    return a.codes[static_cast<size_t>(per_substream ? (k - 1) * S + slot - 1 : k - 1)];
  };
  auto group_of = [&](int64_t k, int64_t slot) {
    return a.key_groups[static_cast<size_t>(per_substream ? (k - 1) * S + slot - 1 : k - 1)];
  };
  auto rank_of = [&](int64_t k) { return a.ranks[static_cast<size_t>(k - 1)]; };

  for (int64_t k = 1; k <= n; ++k) {
    if (S > 1) {
      c.vars += 2 + V + W;
      c.eqns += 2 + V + W;
      c.nnz += (2 + V + W) * (S + 1);
    }
    for (int64_t s = 1; s <= S; ++s) {
      const int64_t nc = comps(s);
      c.vars += 1 + V + W + nc + 5;
      // MASS_RATE, VOLUME_RATE, STDVOL_RATE, MOLE_RATE (ratios), the four
      // properties and one per component.
      c.eqns += 1 + V + W + R + 4 + nc;
      c.nnz += (2 + nc) + 3 * V + W * (2 + nc) + 3 * R + 8 + 2 * nc;
    }
    for (int64_t slot = 1; slot <= slots; ++slot) {
      const int64_t code = code_of(k, slot);
      if (R) c.vars += 1;
      if (!has_variable(code)) continue;
      c.vars += 1;
      c.eqns += 1;
      if (is_key(code)) {
        const int64_t g = group_of(k, slot);
        c.nnz += 1;
        if (per_substream) {
          c.nnz += 1 + a.member_counts[static_cast<size_t>(g - 1)];
        } else {
          for (int64_t s = 1; s <= S; ++s) {
            const int64_t members = a.member_counts[static_cast<size_t>((g - 1) * S + s - 1)];
            if (members != 0) c.nnz += 1 + members;
          }
        }
        continue;
      }
      c.nnz += 3;
      for (int64_t i = 1; i <= n; ++i) {
        if (i == k || std::llabs(rank_of(i)) >= std::llabs(rank_of(k))) continue;
        // A residual fraction leaves out lower-ranked residual outlets of
        // a rank below zero.
        if (code == 2 && !(rank_of(i) > 0 || code_of(i, 1) != 2)) continue;
        c.nnz += 1;
      }
    }
  }
  if (n > 1) {
    if (per_substream) {
      c.eqns += S;
      c.nnz += S * (R ? n : n + 1);
    } else {
      c.eqns += 1;
      c.nnz += R ? n : n + 1;
    }
  }
  return c;
}

Counts expected(const SplitArgs& a) { return a.vector[1] == 0 ? material_counts(a) : heat_counts(a); }

// A list of at least one element, so that its address is always valid.
const int64_t* data_of(const std::vector<int64_t>& v) {
  static const int64_t zero = 0;
  return v.empty() ? &zero : v.data();
}

Counts host(const SplitArgs& a) {
  Counts c;
  SARQ_SPLITNMZ(a.nsub, a.subset, a.outlets, data_of(a.counts), a.volume_unit, a.options,
                a.vector, data_of(a.codes), data_of(a.key_groups), data_of(a.member_counts),
                data_of(a.starts), data_of(a.member_data), data_of(a.ranks), c.vars, c.eqns,
                c.nnz);
  return c;
}

struct Row {
  const char* what;
  void (*set)(SplitArgs&);
};

const char* const kNames[] = {"METHANE", "ETHANE", "PROPANE", "N-BUTANE", "WATER"};

void one_substream(SplitArgs& a, int64_t outlets, int64_t ncomp) {
  a.outlets = outlets;
  std::vector<int64_t> ids;
  for (int64_t j = 0; j < ncomp; ++j) ids.push_back(comp_id(kNames[j]));
  a.lists({ids});
}

void two_substreams(SplitArgs& a, int64_t outlets) {
  a.nsub = 2;
  a.outlets = outlets;
  a.subset = kesthost::substream_set_create(kesthost::stream_class_add({"MIXED", "CISOLID"}));
  a.lists({{comp_id("METHANE"), comp_id("ETHANE"), comp_id("PROPANE")},
           {comp_id("N-BUTANE"), comp_id("WATER")}});
}

// Key groups: group 1 over components 1 and 2 (member counts per substream
// when the split codes are per outlet only).
void key_group(SplitArgs& a, bool per_substream) {
  a.group_count = 1;
  a.member_count = 2;
  a.starts = {1};
  a.members = {1, 2};
  a.member_data = {0, 0};
  a.member_counts = per_substream ? std::vector<int64_t>{2}
                                  : std::vector<int64_t>(static_cast<size_t>(a.nsub), 0);
  if (!per_substream) a.member_counts[0] = 2;
}

const Row kRows[] = {
    {"file-like, three outlets, ratios", [](SplitArgs& a) { one_substream(a, 3, 3); }},
    {"one outlet", [](SplitArgs& a) { one_substream(a, 1, 4); }},
    {"no ratios", [](SplitArgs& a) { one_substream(a, 3, 2); a.vector[3] = 0; }},
    {"volume flows",
     [](SplitArgs& a) { one_substream(a, 2, 3); a.volume_unit = 2; }},
    {"volume and standard volume flows",
     [](SplitArgs& a) { one_substream(a, 2, 3); a.volume_unit = 2; a.option(10) = 1; }},
    {"standard volume asked without a volume unit",
     [](SplitArgs& a) { one_substream(a, 2, 3); a.option(10) = 1; }},
    {"two substreams",
     [](SplitArgs& a) { two_substreams(a, 3); a.volume_unit = 2; a.option(10) = 1; }},
    {"two substreams, per-substream ratios, no ratios",
     [](SplitArgs& a) {
       two_substreams(a, 2);
       a.vector[4] = 1;
       a.vector[3] = 0;
       a.codes.assign(4, 1);
       a.key_numbers.assign(4, 0);
       a.key_groups.assign(4, 0);
     }},
    {"true-species inlet",
     [](SplitArgs& a) { one_substream(a, 2, 3); a.option(22) = 0; a.option(24) = 1; }},
    {"limits ranked",
     [](SplitArgs& a) {
       one_substream(a, 4, 3);
       a.codes = {5, 9, 13, 17};
       a.ranks = {3, 1, 4, 2};
       a.volume_unit = 2;
       a.option(10) = 1;
     }},
    {"cumulative limits and unlisted codes",
     [](SplitArgs& a) {
       one_substream(a, 4, 2);
       a.codes = {6, 10, 3, 18};
       a.ranks = {-2, -1, -4, -3};
     }},
    {"residual fractions",
     [](SplitArgs& a) {
       one_substream(a, 4, 3);
       a.codes = {2, 2, 1, 2};
       a.ranks = {-3, 1, 2, -4};
     }},
    {"key components per outlet, two substreams",
     [](SplitArgs& a) {
       two_substreams(a, 3);
       a.codes = {4, 8, 12};
       a.key_numbers = {1, 1, 1};
       a.key_groups = {1, 1, 1};
       key_group(a, false);
       a.member_counts = {2, 0};
     }},
    {"key component per substream",
     [](SplitArgs& a) {
       two_substreams(a, 2);
       a.vector[4] = 1;
       a.codes = {16, 1, 4, 1};
       a.key_numbers = {1, 0, 1, 0};
       a.key_groups = {1, 0, 1, 0};
       key_group(a, true);
       a.ranks = {-1, -2};
       a.order = {-1, -2};
     }},
    {"heat, one inlet, ratios",
     [](SplitArgs& a) { one_substream(a, 2, 1); a.vector[1] = 1; }},
    {"heat, three inlets, no ratios",
     [](SplitArgs& a) { one_substream(a, 4, 1); a.vector[1] = 1; a.vector[3] = 0; a.option(28) = 3; }},
    {"work, two inlets, ratios",
     [](SplitArgs& a) { one_substream(a, 3, 1); a.vector[1] = 2; a.option(28) = 2; }},
};

class SplitSizing : public kesttest::MixerHostTest {
 protected:
  void TearDown() override {
    kesthost::stream_classes_reset();
    MixerHostTest::TearDown();
  }
};

TEST_F(SplitSizing, HostCountsAgreeWithTheStructureListByList) {
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.what);
    SplitArgs a;
    row.set(a);
    const Counts want = expected(a), got = host(a);
    EXPECT_EQ(got.vars, want.vars);
    EXPECT_EQ(got.eqns, want.eqns);
    EXPECT_EQ(got.nnz, want.nnz);
    // The builder reaches the same counts, or the creation fails.
    const int64_t block = a.create();
    EXPECT_NE(block, 0);
    if (block != 0) kesttest::destroy_block(block);
  }
}

}  // namespace
