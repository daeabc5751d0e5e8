// The reference host's layout and sizing of one exchanger side, shared by
// the two-stream and the multi-stream exchanger (host-internal).
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/htxch_sides.h"
#include "host/kesthost_sizing.h"
#include "host/wikest.h"
#include "layout_internal.h"

namespace kesthost::htxch {

using detail::positive;
using detail::word;

// One side's configuration as the exchanger hands it on.
struct Side {
  int64_t nss = 0, ss_ids = 0;
  const int64_t* ncomp = nullptr;
  const int64_t* complist = nullptr;
  int64_t maxcomp = 0;
  const int64_t* options = nullptr;
  const int64_t* thermo = nullptr;
  int64_t phase = 0, free_water = 0, chem_flag = 0, chem_rec = 0, vol_flag = 0, sh_sc = 0,
          dp_param = 0;
  const int64_t* in_ncomp = nullptr;
  const int64_t* in_complist = nullptr;
  int64_t duty_basis = 0, flow_basis = 0;
  int64_t zones = 0;      // the zone record, 0 = none
  bool hot = true;        // which side's dew and bubble points
  int64_t zone_opt = 0;   // the flow arrangement

  bool present() const { return ncomp != nullptr && ncomp[0] > 0; }
  int64_t n(int64_t k) const { return positive(ncomp[k - 1]); }
  int64_t opt(int k) const { return word(options, k); }
  int64_t solids() const { return positive(ncomp[positive(nss)]); }
  int64_t vol() const { return vol_flag > 0 ? 1 : 0; }
  // The outlet flash's phase code and chemistry flag.
  std::pair<int64_t, int64_t> outlet_phase() const {
    int64_t p = 0, c = 0;
    SARQ_HTXCHPHASE(phase, free_water, chem_flag, chem_rec, sh_sc, p, c);
    return {p, c};
  }
  bool mixed(int64_t k) const {
    char name[16];
    SARQ_INQ_SSNAME(ss_ids, k, name, 16);
    const std::string_view v(name, 16);
    return v.substr(0, v.find_last_not_of(' ') + 1) == "MIXED";
  }
  const int64_t* solid_ids() const {
    return complist ? complist + positive(nss) * positive(maxcomp) : nullptr;
  }
};

// A side laid out from position start + 1: its words 30-180 and what the
// per-substream words are taken from.
struct SideLayout {
  std::array<int64_t, 201> w{};
  std::vector<int64_t> in_block, out_block;  // per substream: MOLES / MASS, 0 = absent
  int64_t last = 0;                           // the last position of the side
  int64_t first = 0;                          // its first position
  // Zone points: enthalpy and molar volume of (point, substream).
  int64_t zone_enth = 0, zone_mvol = 0, zone_true = 0, true_len = 0, ns = 0;
  std::vector<int64_t> sub_index;  // per substream: its place among those with components
};

// The side laid out from position start + 1.
SideLayout side_layout(int64_t start, const Side& s);
// Equations and non-zeroes of one side, from its equation lists.
Counts side_counts(const Side& s);
// Makes (l, s) the side that SARQ_HX1IDX1, SARQ_HX1_ZONE_IDX and
// SARQ_HX1_ZONE_IDX1 answer for, as SARQ_HTXCH_COPY_COMMON does for a side
// of the last two-stream layout.
void select_side(const SideLayout& l, const Side& s);

}  // namespace kesthost::htxch
