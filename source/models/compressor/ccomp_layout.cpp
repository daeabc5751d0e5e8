// Where each variable of a centrifugal compressor stage lies: the builder
// writes the stage in this order and the block's init reads it back.
#include <algorithm>

#include "models/compressor/ccomp.h"

namespace kest::ccomp {

// Form 1 gives 3 surge coefficient positions, forms 2 and 3 give one each, form 4 gives kMaxSurge,
// and any other form gives none. stage_layout reserves exactly this many positions.
int64_t surge_coefs(int64_t form) {
  switch (form) {
    case 1: return 3;
    case 2: return 1;
    case 3: return 1;
    case 4: return kMaxSurge;
    default: return 0;
  }
}

// The head table follows the same pattern as surge_coefs: 8, 4 or 1 positions for forms 1 to 3,
// kMaxHead for form 4, and 0 for anything else, including negative forms.
int64_t head_coefs(int64_t form) {
  switch (form) {
    case 1: return 8;
    case 2: return 4;
    case 3: return 1;
    case 4: return kMaxHead;
    default: return 0;
  }
}

int64_t eff_coefs(int64_t form) {
  switch (form) {
    case 1: return 8;
    case 2: return 4;
    case 3: return 1;
    case 4: return kMaxEff;
    default: return 0;
  }
}

// Power-loss forms stop at 3, which takes kMaxPloss. Form 4 falls to the default and, like any
// unknown form, gives 0 positions.
int64_t ploss_coefs(int64_t form) {
  switch (form) {
    case 1: return 2;
    case 2: return 1;
    case 3: return kMaxPloss;
    default: return 0;
  }
}

// `s` is 1-based, so every per-stage table is read at s - 1. Negative component or interval counts
// clamp to 0. Without an options array, w is 0 and both flags are false; otherwise words 12, 13
// and 29 (0-based) decide them.
StageShape stage_shape(int64_t s, const int64_t* stage_ncomp, const int64_t* stage_nint,
                       const int64_t* options, const int64_t* surge_form,
                       const int64_t* head_form, const int64_t* eff_form) {
  StageShape sh;
  sh.n = std::max<int64_t>(stage_ncomp[s - 1], 0);
  sh.N = std::max<int64_t>(stage_nint[s - 1], 0);
  sh.w = options ? std::max<int64_t>(options[12], 0) : 0;
  sh.work_out = options && options[13] >= 1;
  sh.coefs = options && options[29] == 1;
  sh.surge_form = surge_form[s - 1];
  sh.head_form = head_form[s - 1];
  sh.eff_form = eff_form[s - 1];
  return sh;
}

// Positions are 0-based and handed out in a fixed order, so inserting or reordering a take() moves
// every later row. Example with n = 3, N = 2, w = 0, no work outlet and no coefficients: inlet
// starts at 20, inlet_comps at 25, outlet at 46, and the length comes out as 54.
StageLayout stage_layout(const StageShape& s) {
  StageLayout l{};
  int64_t at = 0;
  // The next `count` positions, or -1 for a row the stage lacks.
  const auto take = [&](int64_t count) {
    // A count of zero or less returns -1 without advancing `at`. With N = 1, out_t, out_p and
    // out_h are -1, and the rows after them shift down.
    if (count <= 0) return int64_t{-1};
    const int64_t first = at;
    at += count;
    return first;
  };
  const int64_t n = std::max<int64_t>(s.n, 0), N = std::max<int64_t>(s.N, 0);
  const int64_t w = std::max<int64_t>(s.w, 0);
  l.brake_power = take(1);
  l.gas_power = take(1);
  l.power_eff = take(1);
  l.ploss_act = take(1);
  l.ploss_exp = take(1);
  l.ploss_offset = take(1);
  l.ploss_mult = take(1);
  l.work_in = take(w);
  l.work_out = take(s.work_out ? 1 : 0);
  // The net-work row exists only when there is at least one work inlet and a work outlet.
  l.work_net = take(w >= 1 && s.work_out ? 1 : 0);
  l.in_vol = take(1);
  l.surge_vol = take(1);
  l.surge_margin = take(1);
  l.head_act = take(1);
  l.head_exp = take(1);
  l.head_offset = take(1);
  l.head_mult = take(1);
  l.eff_act = take(1);
  l.eff_exp = take(1);
  l.eff_offset = take(1);
  l.eff_mult = take(1);
  // The three counts are stored even when `coefs` is off, as 0. Their take() calls then return -1
  // and reserve nothing.
  l.nsurgec = s.coefs ? surge_coefs(s.surge_form) : 0;
  l.nheadc = s.coefs ? head_coefs(s.head_form) : 0;
  l.npolyc = s.coefs ? eff_coefs(s.eff_form) : 0;
  l.base_speed = take(s.coefs ? 1 : 0);
  l.diameter = take(s.coefs ? 1 : 0);
  l.surgec = take(l.nsurgec);
  l.headc = take(l.nheadc);
  l.polyc = take(l.npolyc);
  l.temp_ratio = take(1);
  l.comp_ratio = take(1);
  l.delta_p = take(s.coefs ? 1 : 0);
  l.inlet = take(5);
  l.inlet_comps = take(n);
  l.mole_wt = take(1);
  l.out_t = take(N - 1);
  l.out_p = take(N - 1);
  l.out_h = take(N - 1);
  l.delta_h = take(N);
  l.total_dh = take(1);
  l.in_z = take(1);
  l.out_z = take(N);
  l.in_zt = take(1);
  l.out_zt = take(N);
  l.z_t = take(N);
  l.head = take(N);
  l.o_mass = take(1);
  l.outlet = take(5);
  l.outlet_comps = take(n);
  // The length is the total of all positions taken, one past the last one.
  l.length = at;
  return l;
}

}  // namespace kest::ccomp
