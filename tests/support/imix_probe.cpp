/*
 * Packs a MixerConfig into the caller-layout tables and option words of the host's inlet-mixer
 * routines, sizes the section (own mixed-stream variables plus SARQ_IMIX1NMZ) and builds it
 * (mixed-stream names, then nuv_imix1_build). run_mixer sizes first, then starts a scratch probe
 * block, builds into its arrays and finishes the probe, copying counts, history and values out.
 * Copies of a MixerSection share one const Inputs, so sizes and build read the same tables.
 */
#include "support/imix_probe.h"

#include <algorithm>
#include <memory>

#include "host/kesthost_test.h"
#include "host/wikest.h"
#include "kesttext/fixed_text.h"
#include "models/common/builder.h"
#include "models/common/common.h"
#include "models/common/imix1.h"
#include "models/common/stream_vars.h"
#include "host/kesthost_sizing.h"

namespace kest::test {

namespace {

namespace build = kest::build;
constexpr int64_t kWidth = 65;

// The component table in the caller's layout: rows are the substreams (and
// the solid row), columns the inlets and the mixed stream.
struct Table {
  // max_comp starts at 1, so every cell keeps at least one id slot even when all lists are empty.
  int64_t rows = 0, cols = 0, max_comp = 1;
  std::vector<int64_t> ncomp, comp_ids;

  explicit Table(const MixerConfig& c) {
    rows = c.nsub + (c.solid ? 1 : 0);
    cols = static_cast<int64_t>(c.streams.size());
    for (const auto& stream : c.streams)
      for (const auto& row : stream) max_comp = std::max<int64_t>(max_comp, std::ssize(row));
    // Both tables are column-major, and each (row, stream) cell owns max_comp id slots. Example:
    // nsub 1 with a solid row, two inlets and the mixed stream give rows 2, cols 3, six counts,
    // inlet 2's solid row at count index 1 + 1*2 = 3. Rows a stream does not list keep count 0.
    ncomp.assign(static_cast<std::size_t>(rows * cols), 0);
    comp_ids.assign(static_cast<std::size_t>(rows * cols * max_comp), 0);
    for (int64_t m = 0; m < cols; ++m)
      for (int64_t s = 0; s < rows && s < std::ssize(c.streams[m]); ++s) {
        const auto& ids = c.streams[m][s];
        ncomp[s + m * rows] = std::ssize(ids);
        std::copy(ids.begin(), ids.end(), comp_ids.begin() + s * max_comp + m * max_comp * rows);
      }
  }
  // Columns count from 1; column cols is the mixed stream.
  const int64_t* count_column(int64_t m) const { return &ncomp[(m - 1) * rows]; }
  const int64_t* id_column(int64_t m) const { return &comp_ids[(m - 1) * rows * max_comp]; }
};

}  // namespace

// A variable index of 0 or past the names gives "?" rather than an out-of-range read.
std::vector<std::string> MixerResult::terms(int64_t e) const {
  std::vector<std::string> out;
  for (const auto& z : nz)
    if (z.eqn == e)
      out.push_back(z.var >= 1 && z.var < std::ssize(var_names) ? var_names[z.var] : "?");
  return out;
}

// Everything one mixer section needs, packed from its configuration.
struct MixerSection::Inputs {
  MixerConfig config;
  Table t;
  std::array<int64_t, 100> options;
  std::vector<int64_t> thermo;
  std::string names;
  int64_t solid_flag = 0;
  int64_t own_vars = 0;  // the mixed stream and its solid part

  explicit Inputs(const MixerConfig& c) : config(c), t(c), options(c.options), thermo(100, 0) {
    const int64_t mixed = t.cols;
    // Word 28 gets the inlet count (all streams but the mixed one), word 31 whether names were
    // given.
    options[27] = t.cols - 1;
    options[30] = c.names.empty() ? 0 : 1;
    thermo[12] = thermo[13] = -1;
    solid_flag = c.solid ? 1 : 0;
    for (const std::string& n : c.names) names += kest::text::fit(n, 32);
    // Without names one blank 32-character field is passed.
    if (names.empty()) names.assign(32, ' ');
    const std::vector<int64_t> mixed_counts(t.count_column(mixed), t.count_column(mixed) + c.nsub);
    // The solid part's count is the solid row of the mixed column; the substream counts are that
    // column's first nsub entries.
    const int64_t nsolid = c.solid ? t.ncomp[c.nsub + (mixed - 1) * t.rows] : 0;
    own_vars = kesthost::stream_block_vars(mixed_counts, 0, 0) +
               kesthost::solid_counts(nsolid, false, false).variables;
  }
};

MixerSection::MixerSection(const MixerConfig& config)
    : in_(std::make_shared<const Inputs>(config)) {}

int64_t MixerSection::own_vars() const { return in_->own_vars; }

void MixerSection::sizes(int64_t& nvar, int64_t& neqn, int64_t& nnz) const {
  const Inputs& in = *in_;
  nvar += in.own_vars;
  SARQ_IMIX1NMZ(in.config.nsub, in.config.strm_class, in.solid_flag, in.t.ncomp.data(),
                in.t.comp_ids.data(), in.t.max_comp, in.thermo.data(), in.options.data(), nvar,
                neqn, nnz);
}

void MixerSection::build(const kest::build::Arrays& a, int64_t& nvar, int64_t& neqn, int64_t& nnz,
                         int64_t& port_count, int64_t& status) const {
  const Inputs& in = *in_;
  const MixerConfig& c = in.config;
  const Table& t = in.t;
  // The caller's mixed stream, then room for its solid part.
  const int64_t mixed_first = nvar + 1, first = 1, off = 0;
  const int64_t end = nvar + in.own_vars;
  nuv_stream_vars(c.nsub, first, c.strm_class, "MIX", t.count_column(t.cols),
                  t.id_column(t.cols), t.max_comp, off, off, nvar, a.var_names, a.var_types, 3,
                  kWidth);
  // nvar jumps to the end of the own block whatever the naming advanced, keeping the solid part's
  // positions ahead of the mixer's variables.
  nvar = end;
  std::vector<char> abbr_area(static_cast<std::size_t>(32 * t.max_comp), ' ');
  // The call takes pointers to modifiable data, which the shared const Inputs cannot give, hence
  // the copy.
  std::vector<int64_t> thermo = in.thermo;
  nuv_imix1_build(nvar, neqn, nnz, &mixed_first, c.nsub, c.strm_class, in.solid_flag,
                  t.ncomp.data(), t.comp_ids.data(), t.max_comp, thermo.data(),
                  in.options.data(), in.names.data(), abbr_area.data(), port_count,
                  a.var_names, a.var_types, a.init, a.spec_letters, a.port_codes, a.eqn_names,
                  a.nz_vars, a.nz_eqns, status, 32, 32, 1, 1, 1);
}

MixerResult run_mixer(const MixerConfig& c) {
  MixerResult r;
  const MixerSection section(c);
  r.own_vars = section.own_vars();
  int64_t sv = 0, se = 0, sz = 0;
  section.sizes(sv, se, sz);
  // The extra counts reach only the sized figures, so a test can make them differ from what the
  // build records.
  r.sized_vars = sv + c.extra_vars;
  r.sized_eqns = se + c.extra_eqns;
  r.sized_nz = sz + c.extra_nz;

  const int64_t block = start_probe(r, 'B');
  if (block == 0) return r;
  const build::Arrays a = build::arrays_of(block);
  const build::Limits lim = build::limits_of(block);
  // -3.0 marks every initial value the build leaves unwritten.
  std::fill(a.init, a.init + lim.vars, -3.0);

  int64_t nvar = 0, neqn = 0, nnz = 0;
  r.port_count = c.port_count;
  r.abbr_status = c.abbr_status;
  section.build(a, nvar, neqn, nnz, r.port_count, r.abbr_status);
  r.nvar = nvar;
  r.neqn = neqn;
  r.nnz = nnz;
  r.history = kesthost::history_text();
  std::copy(std::begin(FLASHENT_IDX), std::end(FLASHENT_IDX), r.layout.begin());

  r.init.assign(1, 0.0);
  r.scales.assign(1, 0.0);
  // Positions stop at min(nvar, lim.vars), so a build counting more variables than the block holds
  // is not read past its arrays.
  for (int64_t i = 1; i <= std::min(nvar, lim.vars); ++i) {
    r.init.push_back(a.init[i - 1]);
    r.scales.push_back(a.scales[i - 1]);
  }
  finish_probe(block, r);
  return r;
}

}  // namespace kest::test
