// The connector's structure: a heat or work connection, or the material
// form that ties each outlet substream to the inlet substream of the same
// name (or, without one, to the inlet's temperature and pressure).
#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/wikest.h"
#include "kesttext/fixed_text.h"
#include "models/common/builder.h"
#include "models/common/common.h"
#include "models/common/stream_vars.h"
#include "models/streams/clchng.h"

namespace kest::clchng {
namespace {

using build::Builder;

// Width of a generated name piece, while kSubName is the width of a host substream name.
constexpr int64_t kText = 32;
constexpr int64_t kSubName = 16;
// Non-zeroes with both leading flags false.
constexpr build::NzAttr FF = build::kNzB;

// One side of the connector.
struct Side {
  // Substream count, substream set, per-substream component counts, and ids stored column by
  // column with stride limit.
  int64_t nsub, set;
  const int64_t* counts;
  const int64_t* ids;
  int64_t limit;
  // Substream numbers are 1-based.
  int64_t count(int64_t s) const { return counts[s - 1]; }
  // A non-positive limit makes every substream start at ids. With limit 10, substream 3 starts at
  // ids + 20.
  const int64_t* ids_of(int64_t s) const { return ids + std::max<int64_t>(limit, 0) * (s - 1); }
};

struct BuildInput {
  int64_t in_class, out_class;
  Side in, out;
  const int64_t* options;
  std::string in_name, out_name;  // 32 characters, trailing blanks dropped
  int64_t message_unit;
  // Option word 30 set to 1 selects the given stream names over the generic labels.
  bool given() const { return options[30] == 1; }
};

// Class 1 is heat and any other non-zero class is work, each with its own variable type.
std::string energy_word(int64_t cls) { return cls == 1 ? "Heat" : "Work"; }
int64_t energy_type(int64_t cls) { return cls == 1 ? 13 : 19; }

// The energy form has two variables, one per port, and a single connecting equation. Only the
// inlet variable is marked 'N'.
void energy_form(Builder& b, const BuildInput& in) {
  const std::string w1 = energy_word(in.in_class), w2 = energy_word(in.out_class);
  const int64_t v1 = b.variable(in.given() ? in.in_name + " " + w1 : "Inlet " + w1,
                                energy_type(in.in_class));
  b.port(v1, build::energy_inlet(1));
  b.spec(v1, 'N');
  const int64_t v2 = b.variable(in.given() ? in.out_name + " " + w2 : "Outlet " + w2,
                                energy_type(in.out_class));
  b.port(v2, build::energy_outlet(2));
  b.equation("Connection", FF, {v1, v2});
}

// One side's stream variables from `first` and their port code.
void stream(Builder& b, int64_t& nvar, const Side& s, int64_t first, const std::string& name,
            int64_t code) {
  const int64_t one = 1, zero = 0;
  // nuv_stream_vars appends after nvar, so setting it to first - 1 places this side's variables
  // from first.
  nvar = first - 1;
  const std::string prefix = text::fit(name, kText);
  nuv_stream_vars(s.nsub, one, s.set, prefix.data(), s.counts, s.ids, s.limit, zero, zero, nvar,
                  b.arrays().var_names, b.arrays().var_types, kText, 65);
  // Each substream with components owns count + 5 consecutive variables, and empty substreams take
  // no positions. Counts {3, 0, 2} mark first to first+7, then the next 7.
  int64_t p = first;
  for (int64_t k = 1; k <= s.nsub; ++k) {
    if (s.count(k) == 0) continue;
    for (int64_t v = p; v < p + s.count(k) + 5; ++v) b.port(v, code);
    p += s.count(k) + 5;
  }
}

void material_form(Builder& b, int64_t& nvar, const BuildInput& in) {
  int64_t work = 0;
  // Fills CLCHNG_IDX with the positions read below and returns the total variable count in work.
  // nvar is set to that total after both streams are laid out.
  SARQ_CLCHNGIDX(work, in.in.nsub, in.in.set, in.in.counts, in.out.nsub, in.out.set,
                 in.out.counts);
  stream(b, nvar, in.in, CLCHNG_IDX[1], in.given() ? in.in_name : "INLET",
         build::material_inlet(1));
  stream(b, nvar, in.out, CLCHNG_IDX[13], in.given() ? in.out_name : "OUTLET",
         build::material_outlet(2));
  nvar = work;

  // Only the first 16 characters of a given outlet name enter equation names.
  const std::string base = (in.given() ? in.out_name.substr(0, 16) : "OUTLET") + " ";
  for (int64_t k = 1; k <= in.out.nsub; ++k) {
    const int64_t bk = in.out.count(k);
    if (bk < 1) continue;  // a substream without components has no equations
    char sub[kSubName];
    SARQ_INQ_SSNAME(in.out.set, k, sub, kSubName);
    const std::string sname = text::str(sub, kSubName);
    // The MIXED substream adds no substream part to its equation names.
    const std::string prefix = sname == "MIXED" ? base : base + sname + "_";
    std::vector<char> abbr(static_cast<std::size_t>(bk * kText), ' ');
    int64_t abbr_errors = 0;
    SARQ_COMPABBR(bk, in.out.ids_of(k), abbr.data(), abbr_errors, kText);
    int64_t m = 0;
    // m is the inlet substream matched to outlet substream k, below 1 when none matches;
    // CLCHNG_IDX is refilled for this pair.
    SARQ_CLCHNGIDX1(m, in.in.nsub, in.in.set, in.in.counts, k, in.out.nsub, in.out.set,
                    in.out.counts);
    const int64_t* x = CLCHNG_IDX;
    const bool matched = m >= 1;
    // Without a matched inlet, enthalpy and molar volume depend on the outlet's own temperature,
    // pressure and composition instead.
    const auto own_state = [&](int64_t e) {
      b.nz(FF, e, x[20]);
      b.nz(FF, e, x[21]);
      for (int64_t c = 1; c <= bk; ++c) b.nz(FF, e, x[24] + c - 1);
    };
    int64_t e = b.equation(prefix + "MOLE_RATE");
    b.nz(FF, e, x[19]);
    if (matched) b.nz(FF, e, x[7]);
    b.equation(prefix + "TEMPERATURE", FF, {x[20], x[8]});
    b.equation(prefix + "PRESSURE", FF, {x[21], x[9]});
    e = b.equation(prefix + "ENTHALPY");
    b.nz(FF, e, x[22]);
    if (matched) b.nz(FF, e, x[10]); else own_state(e);
    e = b.equation(prefix + "MOLAR_VOLUME");
    b.nz(FF, e, x[23]);
    if (matched) b.nz(FF, e, x[11]); else own_state(e);
    // The matched inlet positions of each id, found once per substream.
    std::unordered_map<int64_t, std::vector<int64_t>> inlet_of;
    if (matched)
      for (int64_t y = 1; y <= in.in.count(m); ++y) inlet_of[in.in.ids_of(m)[y - 1]].push_back(y);
    const int64_t first_in = x[12];
    for (int64_t c = 1; c <= bk; ++c) {
      e = b.equation(prefix + text::str(abbr.data() + (c - 1) * kText, kText));
      b.nz(FF, e, x[24] + c - 1);
      if (!matched) continue;
      if (auto it = inlet_of.find(in.out.ids_of(k)[c - 1]); it != inlet_of.end())
        for (int64_t y : it->second) b.nz(FF, e, first_in + y - 1);
    }
  }
}

void structure(const BuildInput& in, const build::Arrays& a, const build::Limits& lim,
               int64_t& errors) {
  int64_t nvar = 0, neq = 0, nnz = 0;
  Builder b(a, lim, nvar, neq, nnz);
  b.preset('B');
  // All variable names are blanked first, so unused slots stay empty.
  for (int64_t v = 1; v <= lim.vars; ++v) text::put_element(a.var_names, v, 65, "");
  // In the energy form the mismatch report shows the stored variable limit rather than a count.
  int64_t shown = lim.vars;
  if (in.in_class != 0) {
    energy_form(b, in);
  } else {
    material_form(b, nvar, in);
    shown = nvar;
  }
  // The structure is accepted only when equations and non-zeroes exactly fill their limits and the
  // builder skipped nothing.
  if (neq == lim.eqns && nnz == lim.nz && b.skipped() == 0) return;
  // Otherwise the sparsity is dumped, a mismatch box is written and errors grows by 1.
  build::Structure s{nvar, neq, nnz, a.var_names, a.port_codes, a.eqn_names, a.nz_eqns,
                     a.nz_vars};
  s.stored = lim;
  build::dump_sparsity(s, in.message_unit);
  build::BoxLayout box;
  box.leading_empty = false;
  box.trailing_empty = 0;
  build::mismatch_box(in.message_unit, {shown, neq, nnz}, {lim.vars, lim.eqns, lim.nz}, box);
  ++errors;
}

}  // namespace
}  // namespace kest::clchng

using namespace kest;

extern "C" void nuv_clchng_build(
    const int64_t* classes, const int64_t& in_nsub, const int64_t& in_set,
    const int64_t* in_counts, const int64_t* in_ids, const int64_t& in_limit,
    const int64_t& out_nsub, const int64_t& out_set, const int64_t* out_counts,
    const int64_t* out_ids, const int64_t& out_limit, const int64_t* options,
    const char* in_name, const char* out_name, const int64_t& nvar, const int64_t& neq,
    const int64_t& nnz, double* init, double* lower, double* upper, double* aux, double* scales,
    int64_t* nz_vars, int64_t* nz_eqns, char* var_names, char* eqn_names, char* class_letters,
    char* spec_letters, int64_t* port_codes, char* spec_quals, int64_t* var_types,
    const int64_t&, const int64_t& message_unit, int64_t& errors, int64_t, int64_t, int64_t,
    int64_t, int64_t, int64_t, int64_t) {
  // Stream names are read as 32-character texts with trailing blanks dropped.
  const clchng::BuildInput in{
      .in_class = classes[0],
      .out_class = classes[1],
      .in = {in_nsub, in_set, in_counts, in_ids, in_limit},
      .out = {out_nsub, out_set, out_counts, out_ids, out_limit},
      .options = options,
      .in_name = text::str(in_name, clchng::kNameWidth),
      .out_name = text::str(out_name, clchng::kNameWidth),
      .message_unit = message_unit};
  const build::Arrays arrays{init,      lower,         upper,        aux,        scales,
                             nz_vars,   nz_eqns,       var_names,    eqn_names,  class_letters,
                             spec_letters, port_codes, spec_quals,   var_types};
  clchng::structure(in, arrays, {nvar, neq, nnz}, errors);
}
