// The starting-value side of an embedded two-phase flash: where its variables
// sit in a block's closed flash layout, the block's values by position, and
// the work array the host's thermodynamic routines fill.
#pragma once
#include <cstdint>

#include "host/nuvmalloc.h"
#include "kestlink/record.h"

namespace kest::init {

// The block's values by position from 1: positions outside 1..n are neither
// read (they give 0) nor written.
class Values {
 public:
  Values(double* x, int64_t n) : x_(x), n_(n) {}
  bool has(int64_t p) const { return x_ != nullptr && p >= 1 && p <= n_; }
  double operator()(int64_t p) const { return has(p) ? x_[p - 1] : 0.0; }
  void set(int64_t p, double v) {
    if (has(p)) x_[p - 1] = v;
  }
  // Only for positions known to be in range.
  double& at(int64_t p) { return x_[p - 1]; }

 private:
  double* x_;
  int64_t n_;
};

// The work array of the host routines, in the typed store for the call only:
// element 1, two 20-value property blocks (liquid, vapour), three sections of
// one value per component and one of one value per variable.
class Work {
 public:
  Work(int64_t nvar, int64_t d) : d_(d), offset_(NUV_DMALLOC(nvar + 3 * d + 41)) {}
  ~Work() {
    if (offset_ != 0) NUV_DFREE(offset_);
  }
  Work(const Work&) = delete;
  Work& operator=(const Work&) = delete;

  bool ok() const { return offset_ != 0; }
  double* element(int64_t i) const { return &rec::delem(offset_, i); }
  double* liquid() const { return element(2); }
  double* vapour() const { return element(22); }
  double* section(int k) const { return element(42 + (k - 1) * d_); }  // k = 1..4

 private:
  int64_t d_;
  int64_t offset_;
};

// A phase stream of the closed flash layout starting at `first`: its flow
// bases ([MASS, [VOLUME]], none without a mass flag), MOLES, TEMP, PRES, ENTH,
// MVOL and the components.
struct PhaseStream {
  int64_t mass = 0;  // 0: the stream carries no MASS
  int64_t base = 0;  // the last flow basis (the position before MOLES)
  int64_t volume() const { return base; }
  int64_t moles() const { return base + 1; }
  int64_t temp() const { return base + 2; }
  int64_t pres() const { return base + 3; }
  int64_t enth() const { return base + 4; }
  int64_t mvol() const { return base + 5; }
  int64_t comp() const { return base + 6; }
};

// Flow bases of a phase stream: MASS from mass flag 1, VOLUME with it when
// the volume flag is set.
inline int64_t flow_bases(int64_t mass_flag, int64_t volume_flag) {
  return mass_flag >= 1 ? 1 + (volume_flag > 0 ? 1 : 0) : 0;
}

inline PhaseStream phase_stream(int64_t first, int64_t bases) {
  return {bases > 0 ? first : 0, first + bases - 1};
}

// Where the flash's variables sit when the section starts at `first` (d
// components): the phase fraction, the Murphree efficiency (option word 7 = 1
// only), phase streams A and B, each followed by its sum and fugacities, and
// with free water the one-component water stream and the water fraction,
// water vapour pressure and hydrocarbon vapour fraction.
struct FlashPlaces {
  int64_t fraction = 0, murphree = 0;  // murphree 0: none
  PhaseStream a, b, water;
  bool with_water = false;
  int64_t sum_a = 0, fug_a = 0, sum_b = 0, fug_b = 0;
  int64_t water_fraction = 0, water_vp = 0, hc_fraction = 0;
  int64_t last = 0;
};

inline FlashPlaces flash_places_at(int64_t first, int64_t d, int64_t mass_flag,
                                   int64_t volume_flag, bool murphree, bool with_water) {
  const int64_t bases = flow_bases(mass_flag, volume_flag);
  FlashPlaces f;
  f.fraction = first;
  f.murphree = murphree ? first + 1 : 0;
  f.a = phase_stream(first + 1 + (murphree ? 1 : 0), bases);
  f.sum_a = f.a.base + d + 6;
  f.fug_a = f.a.base + d + 7;
  f.b = phase_stream(f.a.base + 2 * d + 7, bases);
  f.sum_b = f.b.base + d + 6;
  f.fug_b = f.b.base + d + 7;
  f.last = f.b.base + 2 * d + 6;
  f.with_water = with_water;
  if (with_water) {
    f.water = phase_stream(f.b.base + 2 * d + 7, bases);
    f.water_fraction = f.water.base + 7;
    f.water_vp = f.water.base + 8;
    f.hc_fraction = f.water.base + 9;
    f.last = f.hc_fraction;
  }
  return f;
}

// The same for a section right after its fed stream, whose mole flow is at p
// (MOLES .. MVOL, then the d components).
inline FlashPlaces flash_places(int64_t p, int64_t d, int64_t mass_flag, int64_t volume_flag,
                                bool murphree, bool with_water) {
  return flash_places_at(p + d + 5, d, mass_flag, volume_flag, murphree, with_water);
}

}  // namespace kest::init
