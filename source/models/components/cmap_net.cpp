// The component mapper's option check, mapping network and atom check.
#include <algorithm>
#include <string>
#include <vector>

#include "host/wikest.h"
#include "kesttext/fixed_text.h"
#include "models/common/output.h"
#include "models/components/cmap.h"
#include "models/components/cmap_export.h"

namespace kest::cmap {
namespace {

// The length is clamped to 0..32 before the name is cut out and wrapped in double quotes.
std::string quoted(const char* model, int64_t len) {
  return "\"" + text::str(model, std::clamp<int64_t>(len, 0, 32)) + "\"";
}

void box(const std::vector<std::string>& body) {
  out::box(out::unit_of("ERR"), text::BoxKind::Error, body);
}

}  // namespace
}  // namespace kest::cmap

using namespace kest;

KEST_EXPORT void NUV_CMAPOPT_CHK(const char* model_name, const int64_t& ncin,
                                 const int64_t& ncout, const int64_t& npairs, int64_t* map_opts,
                                 int64_t& use_default, int64_t& errors, int64_t model_len) {
  // One-based view of the options, so w[1] is option word 1.
  int64_t* w = map_opts - 1;  // w[k] is word k
  // In REORDER mode, inlet and outlet counts must match and no pairs may be given. Each breach
  // adds one error. Words 2..10 are cleared whatever the outcome.
  if (w[1] == 1) {
    use_default = 1;
    const std::string name = cmap::quoted(model_name, model_len);
    if (ncin != ncout) {
      errors += 1;
      cmap::box({"  Reading " + name + " model.", "",
                 "  REORDER mode of model requires NCIN = NCOUT",
                 "   NCIN = " + text::int_field(ncin, 3) + " NCOUT = " + text::int_field(ncout, 3) +
                     "."});
    }
    if (npairs != 0) {
      errors += 1;
      cmap::box({"  Reading " + name + " configuration file.",
                 "  Executing in REORDER mapping mode does",
                 "  NOT allow component mapping specifications."});
    }
    std::fill(w + 2, w + 11, 0);
    return;
  }
  enum { WFRA = 2, MFRA = 3, VFRA = 4, SG = 5, MW = 6, ATOM = 7, VABP = 8, MABP = 9 };
  // Closes the options over their dependencies in one pass. Each rule runs before any rule that
  // reads what it sets, so VABP alone ends with MFRA, VFRA, SG, MW and WFRA all set.
  if (w[VABP] > 0) w[MFRA] = w[VFRA] = w[SG] = w[MW] = 1;
  if (w[MABP] > 0) w[MFRA] = 1;
  if (w[ATOM] > 0) w[MFRA] = 1;
  if (w[MW] > 0) w[MFRA] = 1;
  if (w[SG] > 0) w[WFRA] = 1;
  if (w[VFRA] > 0) w[VFRA] = 1;
  if (w[MFRA] > 0) w[WFRA] = 1;
}

// Builds the slot lists of the mapping network. Inlet rows list their outlets, outlet rows list
// their inlets, and each row ends at the pointer entry with the row's number. Split indices match
// init_work's at(23) offsets.
KEST_EXPORT void NUV_CMAP_SPARSENET(
    const char* model_name, const int64_t& reset, const int64_t& max_mapslot,
    const int64_t& ncin, const int64_t& ncout, const int64_t* in_comps, const int64_t* out_comps,
    const int64_t& npairs, const int64_t* pair_in, int64_t* in_map_ptr, int64_t* in_map_out,
    int64_t* split_base, const int64_t* pair_out, int64_t* out_map_ptr, int64_t* out_map_in,
    int64_t* out_map_split, const int64_t& id_mode, int64_t& iunit, int64_t& errors,
    int64_t model_len) {
  iunit = out::unit_of("ERR");
  // With id_mode -1, each pair holds component ids, which are converted to 1-based list positions;
  // otherwise the pairs already hold positions.
  const bool ids = id_mode == -1;
  const int64_t np = std::max<int64_t>(npairs, 0);
  const std::string reading = "  Reading " + cmap::quoted(model_name, model_len) + " model.";
  // Each pair as positions, checked before anything is built.
  std::vector<int64_t> pin(static_cast<std::size_t>(np)), pout(static_cast<std::size_t>(np));
  bool bad = false;
  // All invalid pairs are reported, one error each, before returning with nothing built.
  for (int64_t l = 0; l < np; ++l) {
    int64_t i = pair_in[l], o = pair_out[l];
    if (ids) {
      i = DMS_KIDVEC(pair_in[l], in_comps, ncin);
      o = DMS_KIDVEC(pair_out[l], out_comps, ncout);
    }
    if (i < 1 || i > ncin || o < 1 || o > ncout) {
      errors += 1;
      cmap::box({reading, "", "  Invalid component mapping pair"});
      bad = true;
    }
    pin[static_cast<std::size_t>(l)] = i;
    pout[static_cast<std::size_t>(l)] = o;
  }
  if (bad) return;
  const auto overflow = [&] {
    errors += 1;
    cmap::box({reading, "", "  Maximum mapping slots exceeded. Increase parameter",
               "  MAX_MAPSLOT in SARQ_CMAP."});
  };
  // Pairs of each inlet and of each outlet, in pair-list order.
  std::vector<std::vector<int64_t>> by_in(static_cast<std::size_t>(std::max<int64_t>(ncin, 0) + 1)),
      by_out(static_cast<std::size_t>(std::max<int64_t>(ncout, 0) + 1));
  // Index 0 is unused; pairs keep their input order within each row.
  for (int64_t l = 0; l < np; ++l) {
    by_in[static_cast<std::size_t>(pin[static_cast<std::size_t>(l)])].push_back(l);
    by_out[static_cast<std::size_t>(pout[static_cast<std::size_t>(l)])].push_back(l);
  }
  // The split counter persists across calls and restarts at 1 only when reset is 1, so split
  // indices keep increasing from one call to the next.
  static int64_t counter = 1;
  if (reset == 1) counter = 1;
  int64_t j = 1;
  for (int64_t i = 1; i <= ncin; ++i) {
    split_base[i - 1] = 0;
    const auto& row = by_in[static_cast<std::size_t>(i)];
    for (int64_t l : row) {
      // On overflow, one error is added and the arrays are left partly filled.
      if (j > max_mapslot) return overflow();
      in_map_out[j - 1] = pout[static_cast<std::size_t>(l)];
      ++j;
    }
    in_map_ptr[i] = j;
    const auto k = static_cast<int64_t>(row.size());
    // Example: inlet 1 maps to outlets 2 and 3, and inlet 2 to outlet 1. Then in_map_out = 2,3,1,
    // and inlet 1 gets split_base 1 while the counter moves to 3.
    if (k > 1) {
      split_base[i - 1] = counter;
      counter += k;
    }
  }
  j = 1;
  for (int64_t o = 1; o <= ncout; ++o) {
    for (int64_t l : by_out[static_cast<std::size_t>(o)]) {
      if (j > max_mapslot) return overflow();
      const int64_t v = pin[static_cast<std::size_t>(l)];
      out_map_in[j - 1] = v;
      if (split_base[v - 1] == 0) {
        out_map_split[j - 1] = 0;
      } else {
        // The split index is the inlet's base plus the position of this outlet in the inlet's row.
        // In the example, outlet 3 gets 1 + 1 = 2.
        int64_t place = 0;
        for (int64_t p = in_map_ptr[v - 1]; p < in_map_ptr[v]; ++p, ++place)
          if (in_map_out[p - 1] == o) break;
        out_map_split[j - 1] = split_base[v - 1] + place;
      }
      ++j;
    }
    out_map_ptr[o] = j;
  }
}

// Marks each outlet's five atom columns with '*' when the outlet, or any inlet mapped to it, has a
// positive count. The sixth character holds the number of marks as a raw value. Option word 7
// receives the total number of marks over all outlets.
KEST_EXPORT void NUV_CMAP_ATOMCHK(const char*, int64_t* map_opts, const int64_t& ncout,
                                  const double* in_chons, const double* out_chons,
                                  const int64_t* out_map_ptr, const int64_t* out_map_in,
                                  char* atom_flags, char* atom_summary, int64_t, int64_t,
                                  int64_t) {
  std::fill_n(atom_summary, cmap::kFlagWidth, ' ');
  // With no outlets, the atom option is turned off and the summary count is 0.
  if (ncout <= 0) {
    map_opts[6] = 0;
    atom_summary[5] = 0;
    return;
  }
  int64_t total = 0;
  for (int64_t o = 1; o <= ncout; ++o) {
    char* f = atom_flags + (o - 1) * cmap::kFlagWidth;
    for (int a = 0; a < 5; ++a) f[a] = out_chons[(o - 1) * 5 + a] > 0.0 ? '*' : ' ';
    for (int64_t p = out_map_ptr[o - 1]; p < out_map_ptr[o]; ++p) {
      const int64_t v = out_map_in[p - 1];
      for (int a = 0; a < 5; ++a)
        if (in_chons[(v - 1) * 5 + a] > 0.0) f[a] = '*';
    }
    const auto count = std::count(f, f + 5, '*');
    f[5] = static_cast<char>(count);
    total += count;
    // The summary is the union of all outlet flags, and its sixth character counts the columns
    // marked.
    for (int a = 0; a < 5; ++a)
      if (f[a] == '*') atom_summary[a] = '*';
  }
  map_opts[6] = total;
  atom_summary[5] = static_cast<char>(std::count(atom_summary, atom_summary + 5, '*'));
}
