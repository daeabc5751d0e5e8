/*
 * Routes a section's variable names, equation names and non-zeroes into host-owned arrays through
 * Target. Each position is checked against the build's current limits, and rejected ones are
 * counted in one file-wide tally that take_skips reads and clears. named composes the fixed-width
 * names, and flash hands a FlashCall to the host's flash builder with its texts fitted to width.
 */
#include "models/compressor/compr_names.h"

#include <algorithm>

#include "host/wikest.h"
#include "kesttext/fixed_text.h"
#include "models/common/builder.h"
#include "models/flash/flash.h"

namespace kest::compr {
namespace {
int64_t g_skips = 0;
}

int64_t X(int w) { return COMPR_IDX[w]; }

int64_t take_skips() {
  const int64_t n = g_skips;
  g_skips = 0;
  return n;
}
void note_skip() { ++g_skips; }

// Zero counts as absent and is not tallied. With a variable limit of 10, v = 11 or v = -1 adds one
// skip and appends nothing.
void Target::nz(int64_t v) const {
  if (v == 0) return;
  if (v < 0 || v > build::current_limits().vars) {
    note_skip();
    return;
  }
  const int64_t zero = 0, one = 1;
  SARQ_NEXT_NZ(zero, flag, one, zero, neqn, nnz, nz_eqns, nz_vars, v);
}

// The counter advances before the range check, so an equation beyond the limit still uses up a
// number. With an equation limit of 5, the sixth call tallies a skip and returns 6.
int64_t Target::eq(std::string_view name) const {
  ++neqn;
  if (neqn >= 1 && neqn <= build::current_limits().eqns)
    text::put_element(eqn_names, neqn, kVarWidth, name);
  else
    note_skip();
  return neqn;
}

void Target::var(int64_t v, std::string_view name, int64_t type) const {
  if (v == 0) return;
  if (v < 0 || v > build::current_limits().vars) {
    note_skip();
    return;
  }
  text::put_element(var_names, v, kVarWidth, name);
  var_types[v - 1] = type;
}

// The prefix is cut or space-padded to len, then the literal follows: field "AB", len 4 and
// literal "Enth" give "AB  Enth". Anything longer than kVarWidth is truncated.
std::string named(std::string_view prefix_field, int64_t len, std::string_view literal) {
  std::string s;
  if (len > 0) {
    s = std::string(prefix_field.substr(0, std::min<std::size_t>(len, prefix_field.size())));
    s.resize(static_cast<std::size_t>(len), ' ');
  }
  s += literal;
  if (s.size() > static_cast<std::size_t>(kVarWidth)) s.resize(kVarWidth);
  return s;
}

void flash(const FlashCall& f, const Target& t, double* init, char* spec_letters,
           int64_t* port_codes) {
  int64_t running = f.entry_start;
  int64_t ports = f.ports;
  const int64_t one = 1, zero = 0;
  const std::string main = text::fit(f.main, f.main_width);
  const auto w40 = [](const std::string& s) { return text::fit(s, 40); };
  const std::string liq = w40(f.liq), vap = w40(f.vap), wat = w40(f.wat), leq = w40(f.leq),
                    veq = w40(f.veq), weq = w40(f.weq);
  const int64_t* p = f.pos;
  nuv_flash_build(running, t.neqn, t.nnz, one, zero, &f.nc, f.ids, f.NC, zero, f.ids, f.thermo,
                  f.phase, f.water, f.chem, f.chem_rec, ports, f.extras[0], f.extras[1],
                  f.options, zero, f.extras[2], f.extras[3], f.extras[4], f.extras[5],
                  f.extras[6], f.extras[7], f.h_eqn, f.v_eqn, main.data(), liq.data(),
                  vap.data(), wat.data(), leq.data(), veq.data(), weq.data(), t.var_names,
                  t.var_types, init, spec_letters, port_codes, f.outlet_ports, t.eqn_names,
                  t.nz_vars, t.nz_eqns, p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8],
                  p[9], p[10], p[11], p[12], p[13], p[14], p[15], p[16], p[17], p[18],
                  f.main_width, 40, 40, 40, 40, 40, 40, kVarWidth, 1, kVarWidth);
}

}  // namespace kest::compr
