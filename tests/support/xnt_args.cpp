/*
 * Builds the argument lists of NUV_XNT_BASE_CREATE from an XntArgs, and also builds XntArgs as a
 * simple reaction chain or decoded from fuzz bytes. create() flattens the substreams into rows of
 * ncomp ids and each reaction's reactant and product entries into 1-based pointer arrays. It then
 * derives per-position usage lists, pads every array to a minimum size, fills the inlet-mixer
 * tables when feeds is set, and pads the names to fixed widths before calling the host. xnt_chain
 * and from_bytes only fill fields, and create() must be called afterwards.
 */
#include "support/xnt_args.h"

#include <algorithm>

#include "support/byte_choices.h"


// The last ten by-value integers are the widths of the character arguments in call order: names,
// thermo text, general text, inlet, outlet, heat-in and heat-out names, model, directory and
// title.
extern "C" void NUV_XNT_BASE_CREATE(
    const int64_t&, const int64_t&, const int64_t&, const char*, const int64_t*, const int64_t*,
    const int64_t&, const int64_t*, const int64_t*, const int64_t&, const int64_t&, int64_t*,
    const int64_t&, const int64_t&, const int64_t&, const int64_t&, const int64_t&,
    const int64_t&, const int64_t&, const int64_t&, const double&, const double&, const double&,
    const char*, const char*, const int64_t*, const int64_t&, const int64_t&, const int64_t&,
    const int64_t*, const int64_t&, const int64_t&, const int64_t*, const int64_t*,
    const int64_t*, const int64_t*, const int64_t*, const int64_t*, const double*,
    const double*, const int64_t*, const double*, const int64_t*, const int64_t*,
    const int64_t*, const int64_t*, const int64_t*, const int64_t*, const int64_t*, const char*,
    const char*, const int64_t&, const char*, const char*, const int64_t&, const int64_t&,
    const char*, const char*, const char*, const int64_t&, int64_t&, int64_t, int64_t, int64_t,
    int64_t, int64_t, int64_t, int64_t, int64_t, int64_t, int64_t);

namespace kesttest {
namespace {

// Lays texts into blank-filled slots of width characters, cutting longer ones, with at least
// at_least slots; for example, {"V","L"} at width 32 with at_least 2 gives 64 characters.
std::string padded(const std::vector<std::string>& texts, std::size_t width, std::size_t at_least) {
  std::string out(width * std::max(texts.size(), at_least), ' ');
  for (std::size_t k = 0; k < texts.size(); ++k)
    out.replace(k * width, std::min(width, texts[k].size()), texts[k].substr(0, width));
  return out;
}

}  // namespace

XntArgs::XntArgs() {
  std::fill(std::begin(thermo), std::end(thermo), -1);
  thermo[0] = 2;
}

int64_t XntArgs::create() {
  const int64_t nss = static_cast<int64_t>(substreams.size());
  // ncomp is the longest substream's length, at least 1, and is the row width of lists; shorter
  // substreams leave zeros at the end of their rows.
  int64_t ncomp = 1;
  for (const auto& s : substreams) ncomp = std::max<int64_t>(ncomp, static_cast<int64_t>(s.size()));
  std::vector<int64_t> counts(static_cast<std::size_t>(nss + 1), 0);
  std::vector<int64_t> lists(static_cast<std::size_t>((nss + 1) * ncomp), 0);
  // total is the sum of the substream lengths, and it is the range of stream positions the usage
  // lists scan.
  int64_t total = 0;
  for (int64_t s = 0; s < nss; ++s) {
    counts[s] = static_cast<int64_t>(substreams[s].size());
    std::copy(substreams[s].begin(), substreams[s].end(), lists.begin() + s * ncomp);
    total += counts[s];
  }
  const auto nrc = static_cast<int64_t>(reactions.size());
  // The pointer arrays start at 1, and entry r+1 is one past reaction r's last 1-based entry;
  // reactant counts 2 and 1 give rptr {1, 3, 4}.
  std::vector<int64_t> rptr{1}, pptr{1}, rpos, ppos, keys, order, flags, excl, heat_data;
  std::vector<double> rcoef, pcoef, key_coef;
  for (int64_t r = 0; r < nrc; ++r) {
    const XntReaction& x = reactions[r];
    // kc is the key's reactant coefficient, and it stays 1.0 when the key is not among the
    // reactants; if the key's position repeats, the last match wins.
    double kc = 1.0;
    for (const auto& [p, c] : x.reactants) {
      rpos.push_back(p);
      rcoef.push_back(c);
      if (p == x.key) kc = c;
    }
    for (const auto& [p, c] : x.products) {
      ppos.push_back(p);
      pcoef.push_back(c);
    }
    rptr.push_back(static_cast<int64_t>(rpos.size()) + 1);
    pptr.push_back(static_cast<int64_t>(ppos.size()) + 1);
    keys.push_back(x.key);
    key_coef.push_back(kc);
    // An order of 0 takes the reaction's 1-based number instead.
    order.push_back(x.order != 0 ? x.order : r + 1);
    flags.push_back(1);
    excl.push_back(x.excluded);
    // Each reaction gets eight zero heat-data words.
    for (int k = 0; k < 8; ++k) heat_data.push_back(0);
  }
  // ncap is the larger of the reactant and product entry counts, at least 1; the entry arrays are
  // padded to it, positions with 0 and coefficients with 1.0.
  const int64_t ncap = std::max<int64_t>({static_cast<int64_t>(rpos.size()),
                                          static_cast<int64_t>(ppos.size()), 1});
  rpos.resize(ncap, 0);
  ppos.resize(ncap, 0);
  rcoef.resize(ncap, 1.0);
  pcoef.resize(ncap, 1.0);
  // Usage lists by stream position: products, then reactants.
  std::vector<int64_t> cptr{1}, crxn, centry, prptr{1}, prxn, pentry;
  // For each position i, every entry naming it is recorded as a (reaction, 1-based entry) pair,
  // products first and then reactants, so entries for i run from ptr[i-1] to ptr[i]-1. A single
  // reaction 1→2 gives crxn {1}, centry {1}, cptr {1,2,2} and prptr {1,1,2}.
  for (int64_t i = 1; i <= total; ++i) {
    for (int64_t r = 1; r <= nrc; ++r)
      for (int64_t e = pptr[r - 1]; e < pptr[r]; ++e)
        if (ppos[e - 1] == i) {
          prxn.push_back(r);
          pentry.push_back(e);
        }
    for (int64_t r = 1; r <= nrc; ++r)
      for (int64_t e = rptr[r - 1]; e < rptr[r]; ++e)
        if (rpos[e - 1] == i) {
          crxn.push_back(r);
          centry.push_back(e);
        }
    cptr.push_back(static_cast<int64_t>(crxn.size()) + 1);
    prptr.push_back(static_cast<int64_t>(prxn.size()) + 1);
  }
  // Each usage list holds at most one item per entry, so padding it to ncap only adds zeros.
  crxn.resize(ncap, 0);
  centry.resize(ncap, 0);
  prxn.resize(ncap, 0);
  pentry.resize(ncap, 0);
  // Per-reaction arrays get at least one element even when there are no reactions.
  for (auto* v : {&keys, &order, &flags, &excl}) v->resize(std::max<std::size_t>(v->size(), 1), 0);
  key_coef.resize(std::max<std::size_t>(key_coef.size(), 1), 0.0);
  heat_data.resize(std::max<std::size_t>(heat_data.size(), 8), 0);
  // The pointer arrays are extended to nss*ncomp+1 by repeating their last value, which gives
  // positions past total empty ranges.
  cptr.resize(static_cast<std::size_t>(nss * ncomp + 1), cptr.back());
  prptr.resize(static_cast<std::size_t>(nss * ncomp + 1), prptr.back());
  // The inlet-mixer lists: a column per inlet and one for the mixed stream,
  // a row per substream and the solid row; one inlet's room without a mixer.
  const int64_t inlets = std::max<int64_t>(feeds, 1), rows = nss + 1;
  // Cell (substream s, column c) lives at s + c*rows, and the solid row s = nss is left zero; with
  // feeds 0 both tables stay all zero.
  std::vector<int64_t> imix_list(static_cast<std::size_t>(rows * (inlets + 1)), 0);
  std::vector<int64_t> imix_table(static_cast<std::size_t>(rows * ncomp * (inlets + 1)), 0);
  if (feeds > 0)
    for (int64_t c = 0; c <= inlets; ++c)
      for (int64_t s = 0; s < nss; ++s) {
        // Every inlet column and the mixed column c = inlets get each substream's count and id
        // row.
        imix_list[static_cast<std::size_t>(s + c * rows)] = counts[static_cast<std::size_t>(s)];
        std::copy_n(lists.begin() + s * ncomp, ncomp, imix_table.begin() + (s + c * rows) * ncomp);
      }
  const std::string names(static_cast<std::size_t>(32 * ncomp), ' ');
  const std::string in = padded(inlet_names, 32, 1), out = padded(outlet_names, 32, 2);
  // Heat-inlet slots number at least option word 11 and at least one.
  const std::string hin = padded(heat_in_names, 32, std::max<int64_t>(options[10], 1));
  const std::string hout = padded(heat_out_names, 32, 1);
  const std::string m = padded({model}, 32, 1), d = padded({directory}, 48, 1),
                    t = padded({title}, 80, 1), thermo_text(80, ' '), general(8, ' ');
  const int64_t zero = 0;
  int64_t block = 0;
  NUV_XNT_BASE_CREATE(words, nss, subset, names.data(), counts.data(), lists.data(), ncomp,
                      imix_list.data(), imix_table.data(), inlets, sign, thermo, phase, free_water,
                      chem_flag, chem_rec, thermo_check, extended, mass_unit, volume_unit,
                      mass_factor, volume_factor, heat_factor, thermo_text.data(), general.data(),
                      options, nrc, nrc, zero, order.data(), series, heat_option,
                      heat_data.data(), excl.data(), rptr.data(), pptr.data(), rpos.data(),
                      ppos.data(), rcoef.data(), pcoef.data(), keys.data(), key_coef.data(),
                      flags.data(), cptr.data(), crxn.data(), centry.data(), prptr.data(),
                      prxn.data(), pentry.data(), in.data(), out.data(), outlet_switch,
                      hin.data(), hout.data(), nrc, ncap, m.data(), d.data(), t.data(), zero,
                      block, 32, 80, 8, 32, 32, 32, 32, 32, 48, 80);
  return block;
}

// Reaction j turns k = 1 + j mod max(n-1, 1) into min(k+1, n), with k as its key and order 0. For
// example, n = 3 and r = 3 give 1→2, 2→3 and 1→2, while n = 1 gives 1→1.
XntArgs xnt_chain(int64_t n, int64_t r) {
  XntArgs a;
  a.substreams.emplace_back();
  for (int64_t k = 1; k <= n; ++k) a.substreams[0].push_back(k);
  for (int64_t j = 0; j < r; ++j) {
    const int64_t k = 1 + j % std::max<int64_t>(n - 1, 1);
    XntReaction x;
    x.reactants = {{k, 1.0}};
    x.products = {{std::min(k + 1, n), 1.0}};
    x.key = k;
    a.reactions.push_back(x);
  }
  return a;
}

// Positions are drawn as 1 + in.next(total), and coefficients come from kCoefs, which includes a
// negative value and zero.
XntArgs XntArgs::from_bytes(const unsigned char* data, std::size_t size) {
  ByteChoices in(data, size);
  static constexpr double kCoefs[] = {1.0, 2.0, 0.5, -1.0, 0.0};
  XntArgs a;
  a.substreams = in.substreams(3, 4);
  int64_t total = 0;
  for (const auto& s : a.substreams) total += static_cast<int64_t>(s.size());
  const int64_t nrc = in.next(4);
  for (int64_t r = 0; r < nrc; ++r) {
    XntReaction x;
    for (int64_t k = in.next(3); k > 0; --k)
      x.reactants.emplace_back(1 + in.next(total), in.of(kCoefs));
    for (int64_t k = in.next(3); k > 0; --k)
      x.products.emplace_back(1 + in.next(total), in.of(kCoefs));
    // The key is 0 when there are no reactants or the draw is 0; otherwise it is the first
    // reactant's position.
    x.key = x.reactants.empty() || in.next(4) == 0 ? 0 : x.reactants.front().first;
    // A draw of 0 gives the negative entry -(r+1); any other draw leaves 0, so create() uses the
    // reaction number.
    x.order = in.next(3) == 0 ? -(r + 1) : 0;
    x.excluded = in.next(2);
    a.reactions.push_back(x);
  }
  a.series = in.next(2);
  // The draw is taken less one, so a draw of 0 gives the default -1.
  a.heat_option = in.next(3) - 1;
  a.phase = in.of(kDecodedPhases);
  a.free_water = in.next(2);
  a.outlet_switch = in.next(2);
  // A set flag gives a mixer of 1 + next(3) inlets; otherwise mixer(0) clears option words 21 and
  // 28.
  a.mixer(in.flag() ? 1 + in.next(3) : 0);
  a.option(22) = in.of(kDecodedPhases);
  a.option(11) = in.next(3);
  a.option(12) = in.next(2);
  a.option(30) = in.next(2);
  a.option(31) = in.next(2);
  // The names are fixed regardless of the bytes, and create() pads them to their slot counts.
  a.inlet_names = {"F1", "F2", "F3"};
  a.outlet_names = {"V", "L"};
  a.heat_in_names = {"H1", "H2"};
  a.heat_out_names = {"HO"};
  return a;
}

}  // namespace kesttest
