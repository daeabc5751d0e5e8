/*
 * Builds the argument set of the component mapper's creation from a CmapSpec in the order a
 * configuration goes through. Names are resolved to host ids, the option check and the default
 * mapping settle the pairs, and the sparse network call fills the pointer and slot arrays. The
 * host's component data and the atom check come next. create then calls the host creation on a
 * copy. cmap_lumped and from_bytes only make specs for cmap_args, so the benchmarks and the fuzz
 * route share every step.
 */
#include "support/cmap_args.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

#include "host/wikest.h"
#include "models/components/cmap_export.h"
#include "support/byte_choices.h"

namespace kesttest {

namespace {

// Pads or cuts the name to the 32-character field the host takes and asks for its id; any nonzero
// status gives 0.
int64_t id_of(const std::string& name) {
  std::string f(32, ' ');
  std::memcpy(f.data(), name.data(), std::min<std::size_t>(32, name.size()));
  int64_t id = 0, status = 0;
  SARQ_COMPLOAD(f.data(), id, status, 32);
  return status == 0 ? id : 0;
}

std::string field(const std::string& s, std::size_t width) {
  std::string f(width, ' ');
  std::memcpy(f.data(), s.data(), std::min(width, s.size()));
  return f;
}

// 1-based position of name in list, or 0 when absent, so a pair naming an unknown component gets
// position 0.
int64_t place(const std::vector<std::string>& list, const std::string& name) {
  const auto it = std::find(list.begin(), list.end(), name);
  return it == list.end() ? 0 : static_cast<int64_t>(it - list.begin()) + 1;
}

}  // namespace

CmapArgs cmap_args(const CmapSpec& s) {
  CmapArgs a;
  const auto ni = static_cast<int64_t>(s.in.size()), no = static_cast<int64_t>(s.out.size());
  // Unless given, maxcomp is the longer list with a floor of 4; mixer feeds may raise it, and
  // every per-component array is sized from it.
  a.maxcomp = s.maxcomp > 0 ? s.maxcomp : std::max<int64_t>({ni, no, 4});
  for (const auto& f : s.mixer) a.maxcomp = std::max<int64_t>(a.maxcomp, static_cast<int64_t>(f.size()));
  const int64_t mc = a.maxcomp;
  const auto n = static_cast<std::size_t>(mc);
  a.thermo.assign(150, -1);
  a.thermo[0] = 2;
  a.thermo[60] = 1;
  a.thermo[75] = 2;
  a.thermo[135] = 1;
  // One substream: the second count is 0 while the id arrays keep room for two (2 * n).
  a.ncin = {ni, 0};
  a.ncout = {no, 0};
  a.in_comps.assign(2 * n, 0);
  a.out_comps.assign(2 * n, 0);
  a.in_names.assign(32 * n, ' ');
  a.out_names.assign(32 * n, ' ');
  for (int64_t i = 0; i < ni; ++i) {
    a.in_comps[static_cast<std::size_t>(i)] = id_of(s.in[static_cast<std::size_t>(i)]);
    std::memcpy(&a.in_names[static_cast<std::size_t>(32 * i)], field(s.in[static_cast<std::size_t>(i)], 32).data(), 32);
  }
  for (int64_t j = 0; j < no; ++j) {
    a.out_comps[static_cast<std::size_t>(j)] = id_of(s.out[static_cast<std::size_t>(j)]);
    std::memcpy(&a.out_names[static_cast<std::size_t>(32 * j)], field(s.out[static_cast<std::size_t>(j)], 32).data(), 32);
  }
  a.phase = s.phase;
  a.free_water = s.free_water;
  a.options = s.options;
  a.map_opts.assign(s.map.begin(), s.map.end());
  if (a.map_opts[0] == 0) a.map_opts[0] = 2;
  // Pairs as positions: the stated ones, then the default mapping.
  std::vector<int64_t> pin, pout;
  for (const auto& [i, o] : s.pairs) {
    pin.push_back(place(s.in, i));
    pout.push_back(place(s.out, o));
  }
  const auto stated = static_cast<int64_t>(pin.size());
  int64_t use_default = s.default_mapping ? 1 : 0;
  // use_default is handed to the option check as a variable and is tested only after it.
  NUV_CMAPOPT_CHK(field("TEST", 32).data(), ni, no, stated, a.map_opts.data(), use_default,
                  a.errors, 32);
  // The default mapping adds each equal-named inlet/outlet pair not already stated; with in {A,
  // B}, out {B, C} and no stated pairs it adds (2, 1).
  if (use_default != 0)
    for (int64_t i = 1; i <= ni; ++i)
      for (int64_t j = 1; j <= no; ++j) {
        if (s.in[static_cast<std::size_t>(i - 1)] != s.out[static_cast<std::size_t>(j - 1)]) continue;
        bool seen = false;
        for (int64_t l = 0; l < stated; ++l)
          seen = seen || (pin[static_cast<std::size_t>(l)] == i && pout[static_cast<std::size_t>(l)] == j);
        if (!seen) {
          pin.push_back(i);
          pout.push_back(j);
        }
      }
  const auto np = static_cast<int64_t>(pin.size());
  // At least one map slot, so the slot arrays are never empty when there are no pairs; unused
  // slots are padded with 0.
  a.max_mapslot = std::max<int64_t>(np, 1);
  const auto slots = static_cast<std::size_t>(a.max_mapslot);
  a.pair_in = pin;
  a.pair_out = pout;
  a.pair_in.resize(slots, 0);
  a.pair_out.resize(slots, 0);
  // Both pointer arrays have n + 1 entries starting at 1; adjacent entries differ by a component's
  // slot count, as the split count below reads them.
  a.in_map_ptr.assign(n + 1, 0);
  a.out_map_ptr.assign(n + 1, 0);
  a.in_map_ptr[0] = a.out_map_ptr[0] = 1;
  a.split_base.assign(n, 0);
  a.in_map_out.assign(slots, 0);
  a.out_map_in.assign(slots, 0);
  a.out_map_split.assign(slots, 0);
  int64_t unit = 0;
  const int64_t reset = 1, positions = 0;
  NUV_CMAP_SPARSENET(field("TEST", 32).data(), reset, a.max_mapslot, ni, no, a.in_comps.data(),
                     a.out_comps.data(), np, a.pair_in.data(), a.in_map_ptr.data(),
                     a.in_map_out.data(), a.split_base.data(), a.pair_out.data(),
                     a.out_map_ptr.data(), a.out_map_in.data(), a.out_map_split.data(), positions,
                     unit, a.errors, 32);
  int64_t split_slots = 0, split = 0;
  // An inlet counts as split when its split_base is nonzero, and its slots are the difference of
  // adjacent pointers; pointers 3 and 6 give 3 slots.
  for (int64_t i = 1; i <= ni; ++i)
    if (a.split_base[static_cast<std::size_t>(i - 1)] != 0) {
      split_slots += a.in_map_ptr[static_cast<std::size_t>(i)] - a.in_map_ptr[static_cast<std::size_t>(i - 1)];
      ++split;
    }
  a.map_opts[10] = split_slots;
  a.map_opts[11] = split;
  // A nonzero word 2 becomes the inlet count with splits expanded: 4 inlets, one split over 3
  // slots, give 4 + 3 - 1 = 6.
  if (a.map_opts[1] != 0) a.map_opts[1] = ni + split_slots - split;
  // Every outlet gets factor 1 except those named in no_relative, which get 0; names not among the
  // outlets are ignored.
  a.rel_factor.assign(n, 1);
  for (const auto& name : s.no_relative)
    if (const int64_t j = place(s.out, name); j != 0) a.rel_factor[static_cast<std::size_t>(j - 1)] = 0;
  // Component data.
  const auto data = [&](auto f, std::vector<double>& in, std::vector<double>& out) {
    in.assign(n, 0.0);
    out.assign(n, 0.0);
    int64_t st = 0;
    f(ni, a.in_comps.data(), in.data(), st);
    f(no, a.out_comps.data(), out.data(), st);
  };
  data(SARQ_COMPMW, a.in_mw, a.out_mw);
  data(SARQ_COMPSPGR, a.in_sg, a.out_sg);
  data(SARQ_COMPNBP, a.in_nbp, a.out_nbp);
  // The host gives boiling points in R; the block holds them in F.
  {
    // R and F are looked up as unit indices, then each boiling point is converted in place from
    // its old value.
    char work[16];
    int64_t r = 0, f = 0, status = 0;
    SARQ_EUCINDEX("R", r, status, 1);
    SARQ_EUCDEF("F", work, f, status, 1, 16);
    for (const auto& [list, count] : {std::pair{&a.in_nbp, ni}, std::pair{&a.out_nbp, no}})
      for (int64_t k = 0; k < count; ++k) {
        double& t = (*list)[static_cast<std::size_t>(k)];
        const double from = t;
        SARQ_EUCX(r, f, from, t, status);
      }
  }
  a.in_chons.assign(5 * n, 0.0);
  a.out_chons.assign(5 * n, 0.0);
  int64_t st = 0;
  SARQ_GETCHONS(ni, a.in_comps.data(), a.in_chons.data(), st);
  SARQ_GETCHONS(no, a.out_comps.data(), a.out_chons.data(), st);
  a.atom_data.assign(5, 0.0);
  SARQ_GETATOM(a.atom_data.data(), st);
  a.atom_flags.assign(6 * n, ' ');
  a.atom_summary.assign(6, ' ');
  a.atom_summary[5] = 0;
  // The atom check runs only when map word 7 is positive; otherwise the flags stay blank.
  if (a.map_opts[6] > 0)
    NUV_CMAP_ATOMCHK(field("TEST", 32).data(), a.map_opts.data(), no, a.in_chons.data(),
                     a.out_chons.data(), a.out_map_ptr.data(), a.out_map_in.data(),
                     a.atom_flags.data(), a.atom_summary.data(), 32, 6, 6);
  a.yield_type.assign(n, 0);
  a.yield_data.assign(n, 0.0);
  // Any yield types set nyield to 1; entries beyond n are dropped.
  if (!s.yield_type.empty()) {
    a.nyield = 1;
    for (std::size_t j = 0; j < s.yield_type.size() && j < n; ++j) a.yield_type[j] = s.yield_type[j];
  }
  a.nknots = s.nknots;
  // Knot arrays keep at least one entry when nknots is 0; knot temperatures run 100, 200, ..., and
  // skew temperatures copy the outlet boiling points, already in F.
  const auto nk = static_cast<std::size_t>(std::max<int64_t>(s.nknots, 1));
  a.knots.assign(nk, 1.0);
  a.knot_temps.assign(nk, 0.0);
  for (std::size_t q = 0; q < nk; ++q) a.knot_temps[q] = 100.0 * static_cast<double>(q + 1);
  a.skew_temps = a.out_nbp;
  // The inlet mixer: feeds 1..N, then the mixed stream.
  a.nin = std::max<int64_t>(static_cast<int64_t>(s.mixer.size()), 1);
  // Columns 0 .. nin - 1 are the feeds and column nin the mixed stream; counts take two words per
  // column and ids 2 * mc, so column c starts at 2 * mc * c.
  a.mix_ncomp.assign(static_cast<std::size_t>(2 * (a.nin + 1)), 0);
  a.mix_comps.assign(static_cast<std::size_t>(2 * (a.nin + 1) * mc), 0);
  if (!s.mixer.empty()) {
    // Option words 21 and 28 switch the inlet mixer on and give its feed count; the mixed stream
    // then carries the inlet list.
    a.options[20] = 1;
    a.options[27] = a.nin;
    const auto put = [&](int64_t col, const std::vector<std::string>& names) {
      a.mix_ncomp[static_cast<std::size_t>(2 * col)] = static_cast<int64_t>(names.size());
      for (std::size_t l = 0; l < names.size(); ++l)
        a.mix_comps[static_cast<std::size_t>(2 * mc * col) + l] = id_of(names[l]);
    };
    for (int64_t k = 0; k < a.nin; ++k) put(k, s.mixer[static_cast<std::size_t>(k)]);
    put(a.nin, s.in);
  }
  a.n_out_names = s.n_out_names;
  a.title = field("", 80);
  a.thermo_text = field("", 80);
  a.gen_text = field("FULL", 8);
  a.in_stream_name = field(s.in_stream_name, 32);
  // Two outlet-stream and four heat-inlet names lie end to end in 32-character fields, blank where
  // not given.
  for (std::size_t k = 0; k < 2; ++k)
    a.out_stream_names += field(k < s.out_stream_names.size() ? s.out_stream_names[k] : "", 32);
  for (std::size_t k = 0; k < 4; ++k)
    a.heat_in_names += field(k < s.heat_in_names.size() ? s.heat_in_names[k] : "", 32);
  a.heat_out_name = field(s.heat_out_name, 32);
  return a;
}

int64_t CmapArgs::create(int64_t nslots) const {
  // The host call gets pointers into a copy, so this argument set stays as built.
  CmapArgs c = *this;
  int64_t blk = 0;
  const std::string dir(48, ' '), model = field("TESTMAP", 32), pin(32, ' ');
  NUV_CMAP_BASE_CREATE(
      nslots, dir.data(), model.data(), c.title.data(), c.thermo.data(), c.phase, c.free_water,
      c.chem_flag, c.chem_rec, c.thermo_check, c.extended, c.thermo_text.data(), c.nss, &c.nss,
      c.ncin.data(), c.ncout.data(), c.in_comps.data(), c.out_comps.data(), c.mix_ncomp.data(),
      c.mix_comps.data(), c.nin, c.maxcomp, c.in_mw.data(), c.out_mw.data(), c.in_sg.data(),
      c.out_sg.data(), c.in_nbp.data(), c.out_nbp.data(), c.in_chons.data(), c.out_chons.data(),
      c.atom_data.data(), c.in_names.data(), c.out_names.data(), c.map_opts.data(),
      c.options.data(), c.in_map_ptr.data(), c.in_map_out.data(), c.split_base.data(),
      c.out_map_ptr.data(), c.out_map_in.data(), c.out_map_split.data(), c.rel_factor.data(),
      c.atom_flags.data(), c.atom_summary.data(), &c.flow_factor, &c.duty_factor,
      c.pair_in.data(), c.pair_out.data(), pin.data(), pin.data(), c.nyield, c.yield_type.data(),
      c.yield_data.data(), c.nknots, c.knots.data(), c.knot_temps.data(), c.skew_temps.data(),
      c.in_stream_name.data(), c.out_stream_names.data(), c.n_out_names, c.heat_in_names.data(),
      c.heat_out_name.data(), c.max_mapslot, c.gen_text.data(), blk, 48, 32, 80, 80, 32, 32, 6, 6,
      32, 32, 32, 32, 32, 32, 8);
  return blk;
}

// Inlets are PSEUDO001 to n; outlet j takes the name of the first inlet of group j, the other k -
// 1 members are stated pairs onto it, and the default mapping pairs the same-named one. With n =
// 6, k = 2: outlets PSEUDO001, 003, 005, pairs (002, 001), (004, 003), (006, 005).
CmapSpec cmap_lumped(int64_t n, int64_t k) {
  CmapSpec s;
  const auto name = [](int64_t i) {
    char t[32];
    std::snprintf(t, sizeof t, "PSEUDO%03lld", static_cast<long long>(i));
    return std::string(t);
  };
  for (int64_t i = 1; i <= n; ++i) s.in.push_back(name(i));
  for (int64_t j = 1; j <= n / k; ++j) {
    s.out.push_back(name((j - 1) * k + 1));
    for (int64_t q = 2; q <= k; ++q) s.pairs.emplace_back(name((j - 1) * k + q), s.out.back());
  }
  // Map words 2 to 10 are switched on; word 1 keeps the default mode 2.
  for (int w : {2, 3, 4, 5, 6, 7, 8, 9}) s.map[static_cast<std::size_t>(w - 1)] = 1;
  s.map[9] = 1;
  return s;
}

CmapArgs CmapArgs::from_bytes(const unsigned char* data, std::size_t size) {
  ByteChoices in(data, size);
  static const char* const kPool[] = {"METHANE", "ETHANE",   "PROPANE", "NBUTANE",
                                      "N2",      "NPENTANE", "HELIUM",  "WATER"};
  CmapSpec s;
  // Each pick draws 0 to 4 names and drops repeats, so either list may be empty; stated pairs are
  // drawn only when both have names.
  const auto pick = [&](std::vector<std::string>& list) {
    for (int64_t k = in.next(5); k > 0; --k) {
      const std::string name = in.of(kPool);
      if (std::find(list.begin(), list.end(), name) == list.end()) list.push_back(name);
    }
  };
  pick(s.in);
  pick(s.out);
  for (int64_t k = in.next(3); k > 0 && !s.in.empty() && !s.out.empty(); --k) {
    const auto i = static_cast<std::size_t>(in.next(static_cast<int64_t>(s.in.size())));
    const auto o = static_cast<std::size_t>(in.next(static_cast<int64_t>(s.out.size())));
    s.pairs.emplace_back(s.in[i], s.out[o]);
  }
  // The default mapping is on three times in four, each of map words 2-10 one time in three,
  // yields and the mixer one time in four each; each mixer feed repeats the whole inlet list.
  s.default_mapping = in.next(4) != 0;
  s.map[0] = 1 + in.next(2);
  for (std::size_t w = 1; w < 10; ++w) s.map[w] = in.next(3) == 0 ? 1 : 0;
  s.phase = in.of(kDecodedPhases);
  s.free_water = in.next(3);
  s.nknots = in.next(4);
  if (in.next(4) == 0)
    for (std::size_t j = 0; j < s.out.size(); ++j) s.yield_type.push_back(1 + in.next(3));
  if (in.next(4) == 0) s.mixer.assign(static_cast<std::size_t>(1 + in.next(2)), s.in);
  s.options[10] = in.next(3);
  s.options[11] = in.next(2);
  s.options[29] = in.next(2);
  s.options[30] = in.next(2);
  s.n_out_names = 1 + in.next(2);
  s.out_stream_names = {"VAP", "LIQ"};
  s.heat_in_names = {"Q1", "Q2"};
  s.heat_out_name = "QO";
  s.in_stream_name = "FEED";
  return cmap_args(s);
}

}  // namespace kesttest
