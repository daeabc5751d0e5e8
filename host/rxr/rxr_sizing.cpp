// Discretisation tables, index and sizing routines of the reference reactor
// library. Sizes come from rxr_counts.cpp; the non-zero pattern is a fixed
// one (two per equation), enough for the block's structure to be listed,
// grouped and checked.
#include <algorithm>
#include <string>

#include "host/kesthost_test.h"
#include "host/kestrxr_test.h"
#include "host/quodms.h"
#include "host/wirxr.h"
#include "rxr_common.h"

namespace {

using kestrxr::Config;
using kestrxr::Model;

// Sizes a reactor block in three steps that the host calls in order: the VIDX index routines turn
// a clamped Config into counts, returned in RESULT1/RESULT2 and the A, B and C tables; DUIDX and
// DU_INI build the discretisation tables D1 and D2; the ASDR and NMAS routines then combine those
// tables into NVAR and NEQ and call size_block. size_block either takes the next scripted answer,
// reports a work-array or capacity shortfall, or writes a fixed two-per-equation non-zero pattern
// into NZ1/NZ2 and the counts into T1, which KML_RXRDTOB later packs. Each sizing call appends a
// SizingCall record to the shared log and honours the finds-nothing and no-nonzeroes switches set
// by the host.
Config config(int64_t nc, int64_t nr, const int64_t* f47, const int64_t* f48, int64_t na,
              const int64_t* ropt, const int64_t* kopt, const int64_t* rxn, const int64_t* user) {
  Config c;
  c.nc = std::clamp<int64_t>(nc, 0, kestrxr::kMaxComponents);
  c.nr = std::clamp<int64_t>(nr, 0, 900);
  c.na = std::clamp<int64_t>(na, 0, kestrxr::kMaxGroups);
  c.ropt = ropt;
  c.kopt = kopt;
  c.rxn = rxn;
  c.user = user;
  c.stoich_vars = f47 ? *f47 : 0;
  c.stoich_eqns = f48 ? *f48 : 0;
  return c;
}

// Any prefix other than "TBR" or "BFB" is sized as the plug-flow model.
Model model_of(const char* prefix) {
  const std::string p(prefix);
  return p == "TBR" ? Model::Tbr : p == "BFB" ? Model::Bfb : Model::Pfr;
}

void index(const char* prefix, int64_t nc, int64_t nr, const int64_t* f47, const int64_t* f48,
           int64_t na, int64_t& result1, const int64_t* ropt, const int64_t* kopt,
           const int64_t* rxn, const int64_t* user, int64_t& sizing, int64_t& wide,
           int64_t& result2, int64_t* a, int64_t* b, int64_t* c) {
  // With the switch on, a configuration that holds nothing to size.
  const auto s = kestrxr::index_switched_to_nothing()
                     ? kestrxr::Sizes{}
                     : kestrxr::sizes(model_of(prefix),
                                      config(nc, nr, f47, f48, na, ropt, kopt, rxn, user));
  // The total sizing count is the sum of the block-wide count and the per-point count, and these
  // two are also echoed in result2 and result1.
  wide = s.wide;
  sizing = s.wide + s.point;
  result1 = s.point;
  result2 = s.wide;

  // A[0..3] hold the inlet, initial, general and outlet equation counts that tubular_sizing
  // combines into NEQ.
  a[0] = s.inlet;
  a[1] = s.initial;
  a[2] = s.general;
  a[3] = s.outlet;
  b[0] = s.point;
  c[0] = s.wide;
  kestrxr::record((std::string(prefix) + "VIDX").c_str(),
                  "sizing=" + std::to_string(sizing) + " wide=" + std::to_string(wide));
}

// The fixed pattern: equation e touches variable ((e-1) mod nvar)+1 and, when
// different, variable (7e mod nvar)+1.
int64_t pattern(int64_t nvar, int64_t neq, int64_t* nz1, int64_t* nz2, int64_t capacity) {
  // Counts every entry but stores only the first capacity of them, so a call with capacity 0 just
  // measures the pattern.
  int64_t n = 0;
  auto put = [&](int64_t e, int64_t v) {
    if (n < capacity) {
      nz1[n] = e;
      nz2[n] = v;
    }
    ++n;
  };
  // With no variables there is no pattern; this also keeps the modulo below from dividing by zero.
  if (nvar < 1) return 0;
  for (int64_t e = 1; e <= neq; ++e) {
    // Worked example: nvar = 3, neq = 2 gives (1,1), (1,2), (2,2), (2,3), four entries; with nvar
    // = 1 both columns coincide and each equation gets one entry.
    const int64_t v1 = (e - 1) % nvar + 1, v2 = (7 * e) % nvar + 1;
    put(e, v1);
    if (v2 != v1) put(e, v2);
  }
  return n;
}

// Entries of the store allocation starting at p (-1 outside the store or
// when no allocation starts there).
int64_t room_of(const int64_t* p) {
  // The pointer's distance from ib0, in int64_t elements, is the position looked up in the integer
  // store.
  const int64_t pos = p - ib0;
  return kesthost::store_allocation_size(kesthost::Store::Int, pos);
}

// Sizing common to the four models: status 10 when the work array is below
// `need_lw`, 20 when the capacity is below the pattern's count, unless a
// scripted answer comes first. On success T1 holds the counts (NNZ, NVAR,
// NEQ) for the packing routine. Nothing is written past `capacity` entries.
void size_block(const char* routine, int64_t nvar, int64_t neq, int64_t& nnz, int64_t* nz[6],
                int64_t* t1, int64_t lw, int64_t need_lw, int64_t capacity, int64_t& status) {
  kestrxr::SizingCall call;
  call.lw = lw;
  call.nnz_in = nnz;
  // Records the room behind all six non-zero arrays before anything is written, for the host to
  // check.
  for (int k = 0; k < 6; ++k) call.nz_room[k] = room_of(nz[k]);
  kestrxr::SizingAnswer scripted;
  // A scripted status 0 leaves the answer to the routine's own judgement.
  if (kestrxr::next_scripted(scripted) && scripted.status != 0) {
    status = scripted.status;
    // Only a scripted status 20 replaces the returned count; other scripted statuses leave nnz as
    // it came in.
    if (status == 20) nnz = scripted.nnz;
  } else if (lw < need_lw) {
    status = 10;
  } else if (kestrxr::nonzeroes_switched_off()) {
    nnz = 0;
    t1[0] = 0;
    t1[1] = nvar;
    t1[2] = neq;
  } else {
    // The first pass, with capacity 0, only counts, so nothing is written when the arrays turn out
    // too small.
    const int64_t needed = pattern(nvar, neq, nz[0], nz[1], 0);
    if (needed > capacity) {
      // On a capacity shortfall the required count is returned in nnz for the caller to enlarge
      // the arrays and call again.
      nnz = needed;
      status = 20;
    } else {
      // The success branches leave status as it was passed in.
      nnz = pattern(nvar, neq, nz[0], nz[1], capacity);
      t1[0] = nnz;
      t1[1] = nvar;
      t1[2] = neq;
    }
  }
  call.status = status;
  kestrxr::note_sizing(call);
  kestrxr::record(routine, "nvar=" + std::to_string(nvar) + " neq=" + std::to_string(neq) +
                               " nnz=" + std::to_string(nnz) + " lw=" + std::to_string(lw) +
                               " status=" + std::to_string(status));
}

}  // namespace

KESTHOST_C void DUIDX(const int64_t& segments, const int64_t& first_intervals, const int64_t& a,
                      const int64_t& b, int64_t* d1) {
  // Worked example: segments 0 and first_intervals 4 give D1 = {1, 5, a, b}; both counts are held
  // at 1 or more.
  d1[0] = std::max<int64_t>(segments, 1);
  d1[1] = std::max<int64_t>(first_intervals + 1, 1);
  d1[2] = a;
  d1[3] = b;
  kestrxr::record("DUIDX", "segments=" + std::to_string(segments) +
                               " first=" + std::to_string(first_intervals));
}

KESTHOST_C void DU_INI(const int64_t& segments, const int64_t* intervals, const int64_t&,
                       const int64_t&, const int64_t*, int64_t* d2) {
  // Segments above kMaxSegments are ignored and a negative count reads no intervals.
  const int64_t s = std::clamp<int64_t>(segments, 0, kestrxr::kMaxSegments);
  int64_t total = 0;
  for (int64_t i = 1; i <= s; ++i) {
    const int64_t n = std::max<int64_t>(intervals[i - 1], 0);
    // Intervals of segment i go to D2[i+1], right after the two totals.
    d2[1 + i] = n;
    total += n;
  }
  // Worked example: intervals 3 and 4 over 2 segments give D2[0] = 9, one more than the intervals
  // per segment, and D2[1] = 7.
  d2[0] = total + s;
  d2[1] = total;
  kestrxr::record("DU_INI", "points=" + std::to_string(d2[0]));
}

KESTHOST_C void SARQ_ITOA(const int64_t& value, char* text, int64_t text_len) {
  // A zero or negative length leaves the text untouched.
  if (text_len < 1) return;
  std::fill(text, text + text_len, ' ');
  // Only 0 to 9 fit the one character; any other value shows as '*', and the rest of the field
  // stays blank.
  text[0] = value >= 0 && value <= 9 ? static_cast<char>('0' + value) : '*';
}

#define KEST_RXR_VIDX_BODY(prefix)                                                                \
  index(prefix, nc, nr, f47, f48, ngroups, result1, ropt, kopt, rxn, user, sizing, wide, result2, \
        a, b, c)
KESTHOST_C void PFRVIDX(const int64_t& nc, const int64_t& nr, const int64_t*, const int64_t* f47,
                        const int64_t* f48, const int64_t&, const int64_t& ngroups,
                        int64_t& result1, const int64_t* ropt, const int64_t* kopt,
                        const int64_t* rxn, const int64_t* user, int64_t& sizing, int64_t& wide,
                        int64_t& result2, int64_t* a, int64_t* b, int64_t* c) {
  KEST_RXR_VIDX_BODY("PFR");
}
KESTHOST_C void TBRVIDX(const int64_t& nc, const int64_t& nr, const int64_t*, const int64_t* f47,
                        const int64_t* f48, const int64_t&, const int64_t& ngroups,
                        int64_t& result1, const int64_t* ropt, const int64_t* kopt,
                        const int64_t* rxn, const int64_t* user, int64_t& sizing, int64_t& wide,
                        int64_t& result2, int64_t* a, int64_t* b, int64_t* c) {
  KEST_RXR_VIDX_BODY("TBR");
}
KESTHOST_C void BFBVIDX(const int64_t& nc, const int64_t& nr, const int64_t*, const int64_t* f47,
                        const int64_t* f48, const int64_t&, const int64_t& ngroups,
                        int64_t& result1, const int64_t* ropt, const int64_t* kopt,
                        const int64_t* rxn, const int64_t* user, int64_t& sizing, int64_t& wide,
                        int64_t& result2, int64_t* a, int64_t* b, int64_t* c) {
  KEST_RXR_VIDX_BODY("BFB");
}
#undef KEST_RXR_VIDX_BODY

KESTHOST_C void CSTRVIDX(const int64_t& nc, const int64_t& nr, const int64_t*, const int64_t* f47,
                         const int64_t* f48, const int64_t&, const int64_t& ngroups,
                         int64_t& result1, const int64_t* ropt, const int64_t* kopt,
                         const int64_t* rxn, const int64_t* user, int64_t& nvar, int64_t& result2,
                         int64_t* a, int64_t* b, int64_t* c) {
  // Unlike the tubular index routines, this one ignores the finds-nothing switch and reports NVAR
  // directly.
  const auto s =
      kestrxr::sizes(Model::Cstr, config(nc, nr, f47, f48, ngroups, ropt, kopt, rxn, user));
  nvar = s.nvar;
  result1 = s.neq;
  result2 = 0;
  // A[0] carries NEQ forward to CSTRNMAS, which reads it back as its equation count.
  a[0] = s.neq;
  b[0] = 0;
  c[0] = 0;
  kestrxr::record("CSTRVIDX", "nvar=" + std::to_string(nvar));
}

namespace {
// A tubular block: NVAR = R + T·P, NEQ = inlet + initial + general·Σn +
// outlet + P·(S-1), from the index table and the discretisation tables.
void tubular_sizing(const char* routine, const int64_t& point_size, const int64_t& wide,
                    int64_t& nvar, int64_t& neq, const int64_t* a, int64_t& nnz, int64_t* nz[6],
                    int64_t* t1, const int64_t* d1, const int64_t* d2, const int64_t& lw,
                    int64_t& status) {
  // D2[0] and D2[1] are the point and interval totals written by DU_INI, and D1[0] is the segment
  // count from DUIDX.
  const int64_t points = d2[0], intervals = d2[1], segments = d1[0];
  nvar = wide + points * point_size;
  // Worked example: wide 2, point size 3, 9 points, 7 intervals and 2 segments give NVAR = 29 and
  // NEQ = A[0] + A[1] + 7·A[2] + A[3] + 3.
  neq = a[0] + a[1] + a[2] * intervals + a[3] + point_size * (segments - 1);
  // The capacity is the count coming in.
  size_block(routine, nvar, neq, nnz, nz, t1, lw, wide + point_size, nnz, status);
}
}  // namespace

// Expands into one sizing entry point per tubular model; it gathers the six non-zero arrays, of
// which only the first two receive the pattern.
#define KEST_RXR_ASDR_DEF(name)                                                                   \
  KESTHOST_C void name(                                                                           \
      const int64_t&, const int64_t&, const int64_t*, const int64_t&, const int64_t*,             \
      const int64_t*, const int64_t&, const int64_t&, const int64_t&, const int64_t*,             \
      const int64_t*, const int64_t*, const int64_t*, const int64_t*, const int64_t*,             \
      const int64_t*, const int64_t*, const int64_t*, const int64_t*, const int64_t*,             \
      const int64_t*, const int64_t*, const int64_t*, const int64_t*, const int64_t*,             \
      const int64_t*, const int64_t*, const int64_t*, const int64_t*, const int64_t*,             \
      const int64_t*, const int64_t*, const int64_t*, const int64_t*, const int64_t*,             \
      const int64_t*, const int64_t*, const double*, const int64_t& point_size,                   \
      const int64_t& wide, int64_t& nvar, int64_t& neq, int64_t* a, int64_t*, int64_t*,           \
      int64_t& nnz, int64_t* t1, int64_t* nz1, int64_t* nz2, int64_t*, int64_t*, int64_t* nz3,    \
      int64_t* nz4, int64_t*, int64_t* nz5, int64_t* nz6, int64_t*, int64_t*, int64_t*, int64_t*, \
      int64_t*, int64_t*, const int64_t* d1, const int64_t* d2, const int64_t& lw, int64_t*,      \
      int64_t&, double*, const int64_t&, const int64_t&, int64_t& status) {                       \
    int64_t* nz[6] = {nz1, nz2, nz3, nz4, nz5, nz6};                                              \
    tubular_sizing(#name, point_size, wide, nvar, neq, a, nnz, nz, t1, d1, d2, lw, status);       \
  }
KEST_RXR_ASDR_DEF(PFRASDR)
KEST_RXR_ASDR_DEF(TBRASDR)
KEST_RXR_ASDR_DEF(BFBASDR)
#undef KEST_RXR_ASDR_DEF

KESTHOST_C void CSTRNMAS(
    const int64_t&, const int64_t&, const int64_t*, const int64_t&, const int64_t*, const int64_t*,
    const int64_t&, const int64_t&, const int64_t*, const int64_t*, const int64_t*, const int64_t*,
    const int64_t*, const int64_t*, const int64_t*, const int64_t*, const int64_t*, const int64_t*,
    const int64_t*, const int64_t*, const int64_t*, const int64_t*, const int64_t*, const int64_t*,
    const int64_t*, const int64_t*, const int64_t*, const int64_t*, const int64_t*, const int64_t*,
    const int64_t*, const int64_t*, const int64_t*, const int64_t*, const int64_t*, const int64_t*,
    const double*, const int64_t& nvar, int64_t& neq, int64_t& nnz, int64_t* t1, int64_t* nz1,
    int64_t* nz2, int64_t* a, int64_t*, int64_t*, int64_t*, int64_t*, int64_t* nz3, int64_t* nz4,
    int64_t*, int64_t* nz5, int64_t* nz6, int64_t*, int64_t*, int64_t*, int64_t*, int64_t*,
    int64_t*, const int64_t& lw, int64_t*, int64_t&, double*, const int64_t&, const int64_t&,
    int64_t& status) {
  // NEQ is the count that CSTRVIDX left in A[0].
  neq = a[0];
  // The count coming in is the capacity, as for the tubular models.
  int64_t* nz[6] = {nz1, nz2, nz3, nz4, nz5, nz6};
  // For the stirred tank the work array must hold at least NVAR entries.
  size_block("CSTRNMAS", nvar, neq, nnz, nz, t1, lw, nvar, nnz, status);
}
