// The stream-price block's sizing and evaluation in the reference host, the
// hierarchy names of objects and the component names by identifier.
#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "components.h"
#include "eval_recorder.h"
#include "eval_rows.h"
#include "host/kesthost_test.h"
#include "host/quodms.h"
#include "host/vellhier.h"
#include "host/wikest.h"

namespace {

using kesthost::EvalCall;

// Function-local static, so the id-to-name table exists on first use from any caller;
// hier_name_set fills it, hier_names_clear empties it, and VELLHIER_GETNAME_F reads it.
std::map<int64_t, std::string>& hier_names() {
  static std::map<int64_t, std::string> m;
  return m;
}

// Fills a fixed-width field with no terminator: all len characters are blanked first, then at most
// len characters of s are copied in. For example, "FEED" into len 6 gives "FEED  ", and
// "FEEDSTOCK" into len 4 gives "FEED". A len of 0 or below leaves out untouched.
void put_text(char* out, int64_t len, const std::string& s) {
  if (len <= 0) return;
  std::memset(out, ' ', static_cast<std::size_t>(len));
  std::memcpy(out, s.data(), std::min<std::size_t>(s.size(), static_cast<std::size_t>(len)));
}

// Where each stream's variables and equations sit (positions from 1, 0 for
// none), laid out group by group as the variable and equation lists run.
struct Layout {
  // Positions for one stream; a field stays 0 when the stream's basis has no such variable or
  // equation. A basis-1 stream has no flow, aux or mw and is priced on its moles; a basis-0 stream
  // has only cost, moles and cost_eq.
  struct Stream {
    int64_t basis = 0, ncomp = 0;
    int64_t cost = 0, moles = 0, price = 0, flow = 0, aux = 0, mw = 0, first_comp = 0;
    int64_t cost_eq = 0, mw_eq = 0, mass_eq = 0, vol_eq = 0, avg_eq = 0, std_eq = 0;
  };
  // One entry per stream, in input order; nvar, neq and nnz are the totals for the whole block.
  std::vector<Stream> s;
  int64_t nvar = 0, neq = 0, nnz = 0;

  Layout() = default;
  Layout(int64_t n, const int64_t* bases, const int64_t* counts) { lay_out(n, bases, counts); }
  // Lays the block out anew (the stream list's storage reused).
  void lay_out(int64_t n, const int64_t* bases, const int64_t* counts) {
    // A negative stream count gives an empty block with all totals 0.
    n = std::max<int64_t>(n, 0);
    s.assign(static_cast<std::size_t>(n), Stream{});
    int64_t nb[5] = {}, s2 = 0, s4 = 0;
    for (int64_t i = 0; i < n; ++i) {
      Stream& t = s[static_cast<std::size_t>(i)];
      // Bases outside 1..4 become 0, so such a stream carries no price. Negative component counts
      // become 0, so they take no positions.
      t.basis = bases[i] >= 1 && bases[i] <= 4 ? bases[i] : 0;
      t.ncomp = std::max<int64_t>(counts[i], 0);
      // nb, s2 and s4 are used only for the nnz count at the end.
      ++nb[t.basis];
      if (t.basis == 2) s2 += t.ncomp;
      if (t.basis == 4) s4 += t.ncomp;
    }
    // Variable groups: COST, MOLES, the four prices, MASS, VOLUME, MVOL,
    // STDVOL, AVGSTDVOL, MW, mass-basis components, stdvol components.
    int64_t p = 0;
    // Worked example: two streams with bases {1, 2} and counts {0, 3} get COST 1 and 2, MOLES 3
    // and 4, and prices 5 and 6.
    for (Stream& t : s) t.cost = ++p;
    for (Stream& t : s) t.moles = ++p;
    // Prices are numbered basis by basis, not stream by stream, so a basis-2 stream listed before
    // a basis-1 stream still gets its price after it.
    for (int64_t b = 1; b <= 4; ++b)
      for (Stream& t : s)
        if (t.basis == b) t.price = ++p;
    for (Stream& t : s)
      if (t.basis == 2) t.flow = ++p;
    for (Stream& t : s)
      if (t.basis == 3) t.flow = ++p;
    for (Stream& t : s)
      if (t.basis == 3) t.aux = ++p;
    for (Stream& t : s)
      if (t.basis == 4) t.flow = ++p;
    for (Stream& t : s)
      if (t.basis == 4) t.aux = ++p;
    for (Stream& t : s)
      if (t.basis == 2) t.mw = ++p;
    // All basis-2 component blocks come first, then all basis-4 ones, each ncomp positions long. A
    // stream with ncomp 0 still gets a first_comp, but it takes no positions.
    for (int64_t b : {2, 4})
      for (Stream& t : s)
        if (t.basis == b) {
          t.first_comp = p + 1;
          p += t.ncomp;
        }
    // In the {1, 2} / {0, 3} example, the second stream gets MASS 7, MW 8 and components 9..11, so
    // nvar is 11, as the SARQ_STREAMPRICENMZ formula also gives.
    nvar = p;
    // Equation groups: COST, MW, MASS, VOLUME, AVGSTDVOL, STDVOL.
    int64_t e = 0;
    for (Stream& t : s) t.cost_eq = ++e;
    for (Stream& t : s)
      if (t.basis == 2) t.mw_eq = ++e;
    for (Stream& t : s)
      if (t.basis == 2) t.mass_eq = ++e;
    for (Stream& t : s)
      if (t.basis == 3) t.vol_eq = ++e;
    for (Stream& t : s)
      if (t.basis == 4) t.avg_eq = ++e;
    for (Stream& t : s)
      if (t.basis == 4) t.std_eq = ++e;
    neq = e;
    // Count of non-zeroes per equation: a cost row holds 1 entry, or 3 when the stream has a
    // price. An MW or AVGSTDVOL row holds ncomp + 1, and a mass, volume or stdvol row holds 3. The
    // example therefore gives 2 + 2 + 6 + 3 = 13.
    nnz = n + 2 * nb[1] + 6 * nb[2] + s2 + 5 * nb[3] + 6 * nb[4] + s4;
  }
};

// Per-component property of component (i, j): mole weight or liquid molar
// volume; 0 for an unknown component.
double property(int64_t n, const int64_t* numbers, int64_t i, int64_t j, bool volume) {
  // component_numbers is read column by column with n rows: entry (stream i, component j) sits at
  // (j - 1) n + i - 1.
  const kesthost::comp::Component* c = kesthost::comp::by_id(numbers[(j - 1) * n + i - 1]);
  if (c == nullptr) return 0.0;
  return volume ? c->vliq : c->mw;
}

using kesthost::eval::Row;

// The rows of one evaluation into r (its storage reused), with or without
// their derivatives.
void rows(std::vector<Row>& r, bool derivatives, const Layout& l, const double* x, int64_t n,
          const int64_t* numbers) {
  // One fresh row per equation, so nothing carries over from the last call; the derivatives flag
  // is handed to each row's derivative store.
  r.assign(static_cast<std::size_t>(l.neq), Row{});
  for (Row& w : r) w.d.keep = derivatives;
  // Positions run from 1, so position p reads x[p - 1].
  const auto v = [&](int64_t p) { return x[p - 1]; };
  const auto row = [&](int64_t e) -> Row& { return r[static_cast<std::size_t>(e - 1)]; };
  for (std::size_t k = 0; k < l.s.size(); ++k) {
    const Layout::Stream& t = l.s[k];
    const auto i = static_cast<int64_t>(k) + 1;
    // COST - PRICE FLOW; a basis-0 stream stops after COST, so its row is just the COST value.
    Row& c = row(t.cost_eq);
    c.value = v(t.cost);
    c.d[t.cost] = 1.0;
    if (t.basis == 0) continue;
    // Basis 1 prices the stream by its moles; the other bases price it by the flow variable the
    // layout gave them.
    const int64_t flow = t.basis == 1 ? t.moles : t.flow;
    c.value -= v(t.price) * v(flow);
    c.d[t.price] = -v(flow);
    c.d[flow] = -v(t.price);
    // Basis 2 averages component mole weights into MW; basis 4 averages liquid molar volumes into
    // AVGSTDVOL. Each average is weighted by the stream's component variables, and an unknown
    // component weighs 0.
    if (t.basis == 2 || t.basis == 4) {
      const bool vol = t.basis == 4;
      const int64_t avg = vol ? t.aux : t.mw;
      Row& a = row(vol ? t.avg_eq : t.mw_eq);
      a.value = v(avg);
      a.d[avg] = 1.0;
      for (int64_t j = 1; j <= t.ncomp; ++j) {
        const double p = property(n, numbers, i, j, vol);
        a.value -= p * v(t.first_comp + j - 1);
        a.d[t.first_comp + j - 1] = -p;
      }
      Row& m = row(vol ? t.std_eq : t.mass_eq);
      // FLOW - MOLES AVG; for example, MOLES 2 and MW 18 make the residual zero at a MASS of 36.
      m.value = v(t.flow) - v(t.moles) * v(avg);
      m.d[t.flow] = 1.0;
      m.d[t.moles] = -v(avg);
      m.d[avg] = -v(t.moles);
    } else if (t.basis == 3) {
      Row& m = row(t.vol_eq);
      // Basis 3 has no component sum; VOLUME is MOLES times the MVOL variable.
      m.value = v(t.flow) - v(t.aux) * v(t.moles);
      m.d[t.flow] = 1.0;
      m.d[t.aux] = -v(t.moles);
      m.d[t.moles] = -v(t.aux);
    }
  }
}

}  // namespace

namespace kesthost {
// A later name for the same id replaces the earlier one.
void hier_name_set(int64_t id, const std::string& name) { hier_names()[id] = name; }
void hier_names_clear() { hier_names().clear(); }
}  // namespace kesthost

// An unknown id gives an all-blank field.
KESTHOST_C void VELLHIER_GETNAME_F(const int64_t& id, char* name, int64_t name_len) {
  const auto it = hier_names().find(id);
  put_text(name, name_len, it == hier_names().end() ? std::string() : it->second);
}

KESTHOST_C int64_t DMS_NCOMP() { return kesthost::comp::count(); }

KESTHOST_C void DMS_COMPNAME(const int64_t& id, char* name, int64_t name_len) {
  const kesthost::comp::Component* c = kesthost::comp::by_id(id);
  // An unknown component id gives an all-blank field rather than an error.
  put_text(name, name_len, c == nullptr ? std::string() : std::string(c->name));
}

// Counts the sizes straight from the bases, without building a Layout. The formulas must agree
// with Layout::lay_out, or the residual and Jacobian calls would fill a block of another size. The
// unnamed arguments are not read.
KESTHOST_C void SARQ_STREAMPRICENMZ(const int64_t*, const int64_t& n, const int64_t* bases,
                                    int64_t& nvar, int64_t& neq, int64_t& nnz, const int64_t*,
                                    const int64_t* component_counts) {
  // All three sizes are 0 for an empty or negative stream count.
  nvar = neq = nnz = 0;
  if (n < 1) return;
  int64_t nb[5] = {}, s2 = 0, s4 = 0;
  for (int64_t i = 0; i < n; ++i) {
    const int64_t b = bases[i] >= 1 && bases[i] <= 4 ? bases[i] : 0;
    ++nb[b];
    if (b == 2) s2 += std::max<int64_t>(component_counts[i], 0);
    if (b == 4) s4 += std::max<int64_t>(component_counts[i], 0);
  }
  // For bases {1, 2} with 3 components on the second stream: nvar = 4 + 1 + 3 + 3 = 11, neq = 2 +
  // 2 = 4.
  nvar = 2 * n + nb[1] + 3 * (nb[2] + nb[3] + nb[4]) + s2 + s4;
  neq = n + 2 * nb[2] + nb[3] + 2 * nb[4];
  nnz = n + 2 * nb[1] + 6 * nb[2] + s2 + 5 * nb[3] + 6 * nb[4] + s4;
}

KESTHOST_C void SARQ_STREAMPRICERES(const char* id, const double* x, double* f, const int64_t& n,
                                    const int64_t* bases, const int64_t* stream_ids,
                                    const int64_t* options, const int64_t& mu1,
                                    const int64_t& mu2, int64_t& error,
                                    const int64_t* component_counts,
                                    const int64_t* component_numbers, int64_t) {
  // The scalars and pointers are handed to the recorder as given; the trailing unnamed length is
  // not passed.
  EvalCall c{"SARQ_STREAMPRICERES",
             {n, mu1, mu2},
             {id, x, f, bases, stream_ids, options, component_counts, component_numbers}};
  // When the recorder declines the call, nothing is evaluated and f is left as it was.
  if (!kesthost::eval::record(std::move(c), error)) return;
  // Kept between requests, so a request of a large block takes no memory.
  static Layout l;
  static std::vector<Row> r;
  // Re-laid out on every call, since the bases and counts may differ from the last request.
  l.lay_out(n, bases, component_counts);
  rows(r, false, l, x, n, component_numbers);
  // f must hold at least neq values; residual e goes to f[e - 1] in equation order.
  for (std::size_t e = 0; e < r.size(); ++e) f[e] = r[e].value;
  kesthost::eval::written(l.neq);
}

KESTHOST_C void SARQ_STREAMPRICEJAC(const char* id, const int64_t& nvar, const int64_t& neq,
                                    const double* x, const double* f, double* bj,
                                    const int64_t* row_ptr, const int64_t* columns,
                                    const int64_t& ngroups, const int64_t* groups,
                                    int64_t& zero_flag, double* work, const int64_t& work_size,
                                    const int64_t& constant, const int64_t& n,
                                    const int64_t* bases, const int64_t* stream_ids,
                                    const int64_t* options, const int64_t& mu1,
                                    const int64_t& mu2, int64_t& error,
                                    const int64_t* component_counts,
                                    const int64_t* component_numbers, int64_t) {
  EvalCall c{"SARQ_STREAMPRICEJAC",
             {nvar, neq, ngroups, zero_flag, work_size, constant, n, mu1, mu2},
             {id, x, f, bj, row_ptr, columns, groups, work, bases, stream_ids, options,
              component_counts, component_numbers}};
  if (!kesthost::eval::record(std::move(c), error)) return;
  // Built fresh on each call, unlike the residual routine's kept layout.
  const Layout l(n, bases, component_counts);
  std::vector<Row> r;
  rows(r, true, l, x, n, component_numbers);
  int64_t written = 0;
  // row_ptr and columns are a compressed row pattern from 1: row j's entries are row_ptr[j - 1] ..
  // row_ptr[j] - 1, and each names a variable position. Rows past the block's own equation count
  // are skipped, and a null row_ptr writes nothing.
  if (row_ptr != nullptr)
    for (int64_t j = 1; j <= std::min(neq, l.neq); ++j) {
      const Row& row = r[static_cast<std::size_t>(j - 1)];
      for (int64_t k = row_ptr[j - 1]; k < row_ptr[j]; ++k) {
        const auto it = row.d.find(columns[k - 1]);
        // A pattern column the equation does not involve is written as 0.
        bj[k - 1] = it == row.d.end() ? 0.0 : it->second;
        ++written;
      }
    }
  // Reports how many Jacobian entries were written, which can differ from nnz.
  kesthost::eval::written(written);
}
