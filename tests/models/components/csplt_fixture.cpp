/*
 * Builds the host-code creation input for component splitter tests and wraps both creation routes.
 * arrays_of turns a Config of component names per feed, outlet and inlet into flat, fixed-stride
 * integer arrays, resolving each name to an id through SARQ_COMPLOAD. CspltTest creates blocks
 * either from a file text or from those arrays. SetUp clears the host's error, unit, evaluation
 * and non-zero logs, and TearDown switches off the failure injections a test may have turned on.
 */
#include "csplt_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "host/kesthost_test.h"
#include "host/wikest.h"
#include "support/file_block.h"

namespace cspltest {

// The name is blank-padded to a 32-character field and cut at 32. A failing lookup fails the test
// but still returns whatever id came back.
int64_t comp(const std::string& name) {
  std::string f(32, ' ');
  std::memcpy(f.data(), name.data(), std::min<std::size_t>(32, name.size()));
  int64_t id = 0, status = 0;
  SARQ_COMPLOAD(f.data(), id, status, 32);
  EXPECT_EQ(status, 0) << name;
  return id;
}

namespace {
// For example, "FEED" at width 32 becomes "FEED" plus 28 blanks, while a longer string is
// truncated.
std::string field(const std::string& s, std::size_t width) {
  std::string f(width, ' ');
  std::memcpy(f.data(), s.data(), std::min(width, s.size()));
  return f;
}
}  // namespace

// maxout falls back to nout when zero or negative, and nss is 2 only when feed2 is given. ncmax is
// the longest feed, feed2 or inlet list, but never below 4.
Arrays arrays_of(const Config& c) {
  Arrays a;
  a.nout = static_cast<int64_t>(c.outlets.size());
  a.maxout = c.maxout > 0 ? c.maxout : a.nout;
  a.nss = c.feed2.empty() ? 1 : 2;
  a.stream_class = c.feed2.empty() ? 0 : 2;
  std::size_t longest = std::max(c.feed.size(), c.feed2.size());
  for (const auto& in : c.inlets) longest = std::max(longest, in.size());
  a.ncmax = static_cast<int64_t>(std::max<std::size_t>(longest, 4));
  // Slot 0 is the feed and slots 1..maxout are outlets. m is at least 1, so the per-outlet arrays
  // are never empty.
  const int64_t per = a.nss + 1, slots = a.maxout + 1, m = std::max<int64_t>(a.maxout, 1);
  a.counts.assign(static_cast<std::size_t>(per * slots), 0);
  a.lists.assign(static_cast<std::size_t>(a.ncmax * per * slots), 0);
  // Each slot has per columns of ncmax ids. For example, with nss 1 (per 2), outlet 2's first
  // stream count goes to counts[4] and its ids start at lists[4*ncmax].
  const auto put = [&](int64_t k, int64_t s, const std::vector<std::string>& names) {
    a.counts[static_cast<std::size_t>(per * k + s - 1)] = static_cast<int64_t>(names.size());
    for (std::size_t l = 0; l < names.size(); ++l)
      a.lists[static_cast<std::size_t>(a.ncmax * (per * k + s - 1)) + l] = comp(names[l]);
  };
  put(0, 1, c.feed);
  if (a.nss == 2) put(0, 2, c.feed2);
  for (int64_t k = 1; k <= a.nout; ++k) {
    put(k, 1, c.outlets[static_cast<std::size_t>(k - 1)]);
    if (a.nss == 2 && static_cast<std::size_t>(k) <= c.outlets2.size())
      put(k, 2, c.outlets2[static_cast<std::size_t>(k - 1)]);
  }
  // Distribution from the lists.
  a.dist_type.assign(static_cast<std::size_t>(a.ncmax * a.nss), 0);
  a.ndist.assign(static_cast<std::size_t>(m), 0);
  // dist_type counts how many outlets list each feed component, and ndist counts an outlet's
  // components that reach two or more outlets. With both outlets listing all three components,
  // each dist_type is 2 and each ndist is 3. With PROPANE alone in outlet 1, every dist_type is 1
  // and every ndist is 0.
  for (int64_t s = 1; s <= a.nss; ++s) {
    const auto& fl = s == 1 ? c.feed : c.feed2;
    for (std::size_t j = 0; j < fl.size(); ++j)
      for (int64_t k = 1; k <= a.nout; ++k) {
        const auto& ol = s == 1 ? c.outlets[static_cast<std::size_t>(k - 1)]
                                : (static_cast<std::size_t>(k) <= c.outlets2.size()
                                       ? c.outlets2[static_cast<std::size_t>(k - 1)]
                                       : std::vector<std::string>{});
        if (std::find(ol.begin(), ol.end(), fl[j]) != ol.end())
          a.dist_type[static_cast<std::size_t>(a.ncmax * (s - 1)) + j] += 1;
      }
    for (int64_t k = 1; k <= a.nout; ++k) {
      const auto& ol = s == 1 ? c.outlets[static_cast<std::size_t>(k - 1)]
                              : (static_cast<std::size_t>(k) <= c.outlets2.size()
                                     ? c.outlets2[static_cast<std::size_t>(k - 1)]
                                     : std::vector<std::string>{});
      for (const auto& name : ol) {
        const auto it = std::find(fl.begin(), fl.end(), name);
        if (it == fl.end()) continue;
        // Names missing from the feed list were skipped above, so only shared feed components are
        // counted.
        if (a.dist_type[static_cast<std::size_t>(a.ncmax * (s - 1) + (it - fl.begin()))] >= 2)
          a.ndist[static_cast<std::size_t>(k - 1)] += 1;
      }
    }
  }
  // Given values are padded with dflt up to m entries, and extras beyond m are dropped.
  const auto per_outlet = [&](const std::vector<int64_t>& v, int64_t dflt) {
    std::vector<int64_t> out(static_cast<std::size_t>(m), dflt);
    for (std::size_t k = 0; k < v.size() && k < out.size(); ++k) out[k] = v[k];
    return out;
  };
  a.phase = per_outlet(c.phase, 1);
  a.free_water = per_outlet(c.free_water, 0);
  a.has_flow = per_outlet(c.has_flow, 0);
  a.has_mass = per_outlet(c.has_mass, 0);
  a.has_ss = per_outlet(c.has_ss, 0);
  a.chem_flag.assign(static_cast<std::size_t>(m), 0);
  a.chem_rec = per_outlet(c.chem_rec, 0);
  // Each outlet gets a block of ncmax*nss entries, and unset entries stay -1.
  a.flow_basis.assign(static_cast<std::size_t>(a.ncmax * a.nss * m), -1);
  a.mass_frac.assign(static_cast<std::size_t>(a.ncmax * a.nss * m), 0);
  a.ss_spec.assign(static_cast<std::size_t>(a.nss * m), 0);
  for (std::size_t k = 0; k < c.flow_basis.size(); ++k)
    for (std::size_t j = 0; j < c.flow_basis[k].size(); ++j)
      a.flow_basis[static_cast<std::size_t>(a.ncmax * a.nss) * k + j] = c.flow_basis[k][j];
  for (std::size_t k = 0; k < c.mass_frac.size(); ++k)
    for (std::size_t j = 0; j < c.mass_frac[k].size(); ++j)
      a.mass_frac[static_cast<std::size_t>(a.ncmax * a.nss) * k + j] = c.mass_frac[k][j];
  for (std::size_t k = 0; k < c.ss_spec.size(); ++k)
    for (std::size_t s = 0; s < c.ss_spec[k].size(); ++s)
      a.ss_spec[static_cast<std::size_t>(a.nss) * k + s] = c.ss_spec[k][s];
  // Thermodynamic records as a file's check completes them.
  a.thermo.assign(static_cast<std::size_t>(75 * slots), -1);
  // Each slot's record is 75 words. Word 13 copies the slot's first-stream component count, and
  // the other set words are fixed.
  for (int64_t k = 0; k < slots; ++k) {
    int64_t* t = a.thermo.data() + 75 * k;
    t[0] = 2;
    t[60] = 1;
    t[12] = 1;
    t[13] = a.counts[static_cast<std::size_t>(per * k)];
  }
  a.options = c.options;
  a.volume_unit = c.volume_unit;
  // The inlet mixer's table: inlets 1..N, then the mixed stream (the feed).
  a.ninlet = std::max<int64_t>(static_cast<int64_t>(c.inlets.size()), 1);
  a.in_counts.assign(static_cast<std::size_t>((a.ninlet + 1) * per), 0);
  a.in_lists.assign(static_cast<std::size_t>(a.ncmax * per * (a.ninlet + 1)), 0);
  if (!c.inlets.empty()) {
    // These option words are set only when inlets are given.
    a.options[20] = 1;
    a.options[27] = a.ninlet;
    const auto in_put = [&](int64_t col, const std::vector<std::string>& names) {
      a.in_counts[static_cast<std::size_t>(per * col)] = static_cast<int64_t>(names.size());
      for (std::size_t l = 0; l < names.size(); ++l)
        a.in_lists[static_cast<std::size_t>(a.ncmax * per * col) + l] = comp(names[l]);
    };
    for (int64_t k = 0; k < a.ninlet; ++k) in_put(k, c.inlets[static_cast<std::size_t>(k)]);
    in_put(a.ninlet, c.feed);
  }
  a.names = std::string(static_cast<std::size_t>(32 * a.ncmax), ' ');
  a.feed_name = field(c.feed_name, 32);
  a.heat_name = field(c.heat_name, 32);
  // Outlets without a given name get a blank 32-character field.
  for (int64_t k = 0; k < m; ++k)
    a.outlet_names += field(static_cast<std::size_t>(k) < c.outlet_names.size()
                                ? c.outlet_names[static_cast<std::size_t>(k)]
                                : std::string(),
                            32);
  return a;
}

// Host logs are cleared after HostTest::SetUp, so each test starts with empty histories.
void CspltTest::SetUp() {
  // The built-in chemistry's own data lives from its first use on.
  kesthost::chemistry_builtin();
  HostTest::SetUp();
  kesthost::config_err_clear();
  kesthost::units_clear();
  kesthost::eval_calls_clear();
  kesthost::nz_log_clear();
}

void CspltTest::TearDown() {
  // Injections are reset before the base teardown, so a test that stops early cannot leave them on
  // for the next.
  kesthost::eval_fail_next(false);
  kesthost::csplt_nmz_offset(0);
  kesthost::store_fail_nth(0);
  HostTest::TearDown();
}

int64_t CspltTest::create(const std::string& model, const std::string& text) {
  return kesttest::create_from_file(tree_, "eocsplit", model, text);
}

// The Config is converted on every call, so changes to it between calls take effect.
int64_t CspltTest::create_export(const Config& c) { return create_export(arrays_of(c), c.nslots); }

int64_t CspltTest::create_export(const Arrays& a, int64_t nslots) { return a.create(nslots); }

// This is the configuration error text gathered since SetUp cleared it.
std::string CspltTest::err() { return kesthost::config_err_text(); }

}  // namespace cspltest
