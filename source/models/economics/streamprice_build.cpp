// The stream-price block's structure: per stream its cost, molar flow and
// basis variables group by group, its equations, and its non-zeroes stream
// by stream.
#include <algorithm>
#include <string>
#include <vector>

#include "host/quodms.h"
#include "host/vellhier.h"
#include "kesttext/fixed_text.h"
#include "models/common/builder.h"
#include "models/economics/streamprice.h"

namespace kest::streamprice {
namespace {

// Buffer widths for the host's stream and component names.
constexpr int64_t kStreamName = 89;
constexpr int64_t kCompName = 10;

std::string trimmed(const char* text, int64_t width) {
  // Clamping keeps a negative or oversized length from reaching outside the buffer.
  const int64_t len = std::clamp<int64_t>(DMS_STRLEN(text, width), 0, width);
  return std::string(text, static_cast<std::size_t>(len));
}

std::string stream_name(int64_t id) {
  char buffer[kStreamName];
  VELLHIER_GETNAME_F(id, buffer, kStreamName);
  return trimmed(buffer, kStreamName);
}

std::string component_name(int64_t number) {
  char buffer[kCompName];
  DMS_COMPNAME(number, buffer, kCompName);
  return trimmed(buffer, kCompName);
}

// Any code outside 1 to 4 becomes 0. Such a stream gets only its cost and moles.
int64_t basis_of(int64_t code) { return code >= 1 && code <= 4 ? code : 0; }

}  // namespace
}  // namespace kest::streamprice

using namespace kest;
using namespace kest::streamprice;

extern "C" void nuv_streamprice_build(
    const int64_t&, const int64_t* bases, const int64_t& n_in, const int64_t& nvar,
    const int64_t& neq, const int64_t& nnz, double*, double* lower, double* upper, double* aux,
    int64_t* nz_vars, int64_t* nz_eqns, int64_t* port_codes, int64_t* var_types,
    char* var_names, char* eqn_names, char* class_letters, char* spec_letters, char* spec_quals,
    const int64_t&, const int64_t& err_unit, int64_t& errors, const char*, const char*,
    const char*, const char*, const int64_t*, const int64_t&, const double&,
    const int64_t* stream_ids, const int64_t* component_counts,
    const int64_t* component_numbers, int64_t, int64_t, int64_t, int64_t, int64_t, int64_t,
    int64_t, int64_t, int64_t) {
  // The value and fifth slots are null, so this build fills bounds and names but no start values.
  const build::Arrays a{nullptr,      lower,      upper,      aux,       nullptr,
                        nz_vars,      nz_eqns,    var_names,  eqn_names, class_letters,
                        spec_letters, port_codes, spec_quals, var_types};
  // Negative sizes become 0, so the builder writes nothing past the arrays it was given.
  const build::Limits lim{std::max<int64_t>(nvar, 0), std::max<int64_t>(neq, 0),
                          std::max<int64_t>(nnz, 0)};
  int64_t made_vars = 0, made_eqns = 0, made_nz = 0;
  build::Builder b(a, lim, made_vars, made_eqns, made_nz);
  b.preset('B');

  // A negative stream count builds nothing.
  const int64_t n = std::max<int64_t>(n_in, 0);
  const auto idx = [](int64_t i) { return static_cast<std::size_t>(i); };
  // Streams per basis and components of the mass and standard-volume ones.
  int64_t count[5] = {}, s2 = 0;
  for (int64_t i = 0; i < n; ++i) {
    const int64_t k = basis_of(bases[i]);
    ++count[k];
    // Only mass-basis component counts are summed. The standard-volume components sit after all of
    // them, so their total is never needed.
    if (k == 2) s2 += std::max<int64_t>(component_counts[i], 0);
  }
  const int64_t n1 = count[1], n2 = count[2], n3 = count[3], n4 = count[4];
  // First position less one of every variable group, in list order.
  const int64_t price_start[5] = {0, 2 * n, 2 * n + n1, 2 * n + n1 + n2, 2 * n + n1 + n2 + n3};
  const int64_t mass0 = price_start[4] + n4, volume0 = mass0 + n2, mvol0 = volume0 + n3,
                stdvol0 = mvol0 + n3, avg0 = stdvol0 + n4, mw0 = avg0 + n4, comp2_0 = mw0 + n2,
                comp4_0 = comp2_0 + s2;
  // First position less one of every equation group.
  const int64_t mw_eq0 = n, mass_eq0 = n + n2, volume_eq0 = n + 2 * n2,
                avg_eq0 = volume_eq0 + n3, stdvol_eq0 = avg_eq0 + n4;

  // Where each stream's items landed, for the non-zero pass.
  struct Places {
    int64_t basis = 0, price = 0, flow = 0, aux = 0, mw = 0, comp = 0, ncomp = 0;
    int64_t eq_a = 0, eq_b = 0;  // MASS and MW / VOLUME / STDVOL and AVGSTDVOL
  };
  std::vector<Places> at(idx(n));
  int64_t seen[5] = {}, comp2 = comp2_0, comp4 = comp4_0;
  for (int64_t i = 1; i <= n; ++i) {
    Places& p = at[idx(i - 1)];
    const std::string s = stream_name(stream_ids[i - 1]);
    b.name_variable(i, s + ".COST", 119);
    b.name_variable(n + i, s + ".MOLES", 11);
    b.spec(n + i, 'N');
    p.basis = basis_of(bases[i - 1]);
    if (p.basis == 0) continue;
    // k is the stream's rank within its basis, which selects its slot in every group of that
    // basis.
    const int64_t k = ++seen[p.basis];
    static const char* const kPrice[5] = {"", ".MOLE_PRICE", ".MASS_PRICE", ".VOLUME_PRICE",
                                          ".STDVOL_PRICE"};
    static const int64_t kPriceType[5] = {0, 125, 29, 55, 55};
    p.price = price_start[p.basis] + k;
    b.name_variable(p.price, s + kPrice[p.basis], kPriceType[p.basis]);
    b.spec(p.price, 'N');
    // The cursor is shared across streams, so each basis's component variables pack end to end in
    // list order.
    const auto components = [&](int64_t& next) {
      p.ncomp = std::max<int64_t>(component_counts[i - 1], 0);
      p.comp = next + 1;
      for (int64_t j = 1; j <= p.ncomp; ++j) {
        const int64_t v = ++next;
        // Component numbers are stored column by column with leading dimension n: component j of
        // stream i is at (j - 1) n + i.
        b.name_variable(v, s + "." + component_name(component_numbers[(j - 1) * n + i - 1]), 0);
        b.spec(v, 'N');
      }
    };
    if (p.basis == 2) {
      p.flow = mass0 + k;
      b.name_variable(p.flow, s + ".MASS", 10);
      b.spec(p.flow, 'N');
      p.mw = mw0 + k;
      b.name_variable(p.mw, s + ".MW", 0);
      components(comp2);
    } else if (p.basis == 3) {
      p.flow = volume0 + k;
      b.name_variable(p.flow, s + ".VOLUME", 12);
      p.aux = mvol0 + k;
      b.name_variable(p.aux, s + ".MVOL", 43);
    } else if (p.basis == 4) {
      p.flow = stdvol0 + k;
      b.name_variable(p.flow, s + ".STDVOL", 12);
      p.aux = avg0 + k;
      b.name_variable(p.aux, s + ".AVGSTDVOL", 43);
      components(comp4);
    }
  }

  // Equations, each at its group position.
  int64_t named = 0;
  const auto equation = [&](int64_t e, const std::string& text) {
    b.name_equation(e, text);
    ++named;
  };
  // Ranks restart so this pass gives each stream the same k as the variable pass did.
  std::fill(std::begin(seen), std::end(seen), 0);
  for (int64_t i = 1; i <= n; ++i) {
    Places& p = at[idx(i - 1)];
    const std::string s = stream_name(stream_ids[i - 1]);
    equation(i, s + ".COST");
    if (p.basis == 0) continue;
    const int64_t k = ++seen[p.basis];
    if (p.basis == 2) {
      p.eq_a = mass_eq0 + k;
      p.eq_b = mw_eq0 + k;
      equation(p.eq_a, s + ".MASS");
      equation(p.eq_b, s + ".MW");
    } else if (p.basis == 3) {
      p.eq_a = volume_eq0 + k;
      equation(p.eq_a, s + ".VOLUME");
    } else if (p.basis == 4) {
      p.eq_a = stdvol_eq0 + k;
      p.eq_b = avg_eq0 + k;
      equation(p.eq_a, s + ".STDVOL");
      equation(p.eq_b, s + ".AVGSTDVOL");
    }
  }
  // The equation count is the number named, not the highest position.
  made_eqns = named;

  // Non-zeroes stream by stream.
  const auto nz = [&](int64_t e, int64_t v) { b.nz(build::kNzE, e, v); };
  for (int64_t i = 1; i <= n; ++i) {
    const Places& p = at[idx(i - 1)];
    const int64_t moles = n + i;
    // Each stream's cost equation always touches its own cost variable.
    nz(i, i);
    switch (p.basis) {
      case 1:
        nz(i, p.price);
        nz(i, moles);
        break;
      case 2:
        nz(i, p.price);
        nz(i, p.flow);
        nz(p.eq_a, moles);
        nz(p.eq_a, p.flow);
        nz(p.eq_a, p.mw);
        nz(p.eq_b, p.mw);
        // The MW equation reaches the stream's components through their contiguous block starting
        // at p.comp.
        for (int64_t j = 0; j < p.ncomp; ++j) nz(p.eq_b, p.comp + j);
        break;
      case 3:
        nz(i, p.price);
        nz(i, p.flow);
        nz(p.eq_a, p.flow);
        nz(p.eq_a, p.aux);
        nz(p.eq_a, moles);
        break;
      case 4:
        nz(i, p.price);
        nz(i, p.flow);
        nz(p.eq_a, p.flow);
        nz(p.eq_a, moles);
        nz(p.eq_a, p.aux);
        nz(p.eq_b, p.aux);
        for (int64_t j = 0; j < p.ncomp; ++j) nz(p.eq_b, p.comp + j);
        break;
      default:
        break;
    }
  }

  build::CheckOptions co;
  co.unit = err_unit;
  // Variables are placed, not counted: the sized count shows on both sides,
  // unless a name fell past the arrays' end.
  co.compare_vars = false;
  co.list_on_mismatch = false;
  co.box.trailing_empty = 2;
  // Equations and non-zeroes are checked against the sized limits; a mismatch is reported on the
  // error unit and adds to errors.
  build::self_check(b, {lim.vars, lim.eqns, lim.nz}, co, errors);
}
