// The electrolyte-chemistry section of a flash: log equilibrium constants,
// extents, generation, the salts' variables, and the equilibrium,
// dissociation, salt and generation equations.
#include <algorithm>
#include <string>

#include "models/common/common.h"
#include "models/flash/flash.h"
#include "models/flash/flash_chem.h"

namespace {

using namespace kest::flash::detail;

// Writes k into a three-character buffer. The reported digit count is clamped to 0..3 so the
// string never reads past it; for example, k = 12 gives "12".
std::string number(int64_t k) {
  char text[3];
  int64_t digits = 0;
  NUV_INT2STR(k, text, digits, static_cast<int64_t>(sizeof text));
  return std::string(text, static_cast<std::size_t>(std::clamp<int64_t>(digits, 0, 3)));
}

}  // namespace

// Appends the chemistry section to a formulation being built; the unnamed parameters keep the
// shared argument order and are not read.
extern "C" void nuv_chem_build(
    int64_t& neqn, int64_t& nnz, const int64_t& ncomp, const int64_t* comp_ids,
    const int64_t* /*thermo_rec*/, const int64_t& phase, const int64_t& nr, const int64_t& na,
    const int64_t& nb, const int64_t& nc, const int64_t* keys, const double* coef,
    const int64_t& opt35, const int64_t& opt32, const char* flash_name, char* var_names,
    int64_t* var_types, double* var_init, char* spec_letters, char* eqn_names, int64_t* nz_vars,
    int64_t* nz_eqns, const int64_t& /*feed_moles*/, const int64_t& feed_temp,
    const int64_t& feed_pres, const int64_t& /*feed_enth*/, const int64_t& /*feed_mvol*/,
    const int64_t& /*feed_comp*/, int64_t flash_name_len, int64_t /*var_names_len*/,
    int64_t /*spec_letters_len*/, int64_t /*eqn_names_len*/) {
  // The context works on the caller's neqn and nnz, and finish at the end completes the section.
  ChemContext c(neqn, nnz, ncomp, comp_ids, flash_name, flash_name_len,
                ChemArrays{var_names, var_types, var_init, spec_letters, eqn_names, nz_vars,
                           nz_eqns});
  const int64_t n = c.n();
  // Reactions are numbered in blocks: 1..A equilibrium, A+1..A+B dissociation, and A+B+1..A+B+C
  // salts.
  const Reactions r{nr, na, nb, nc, keys, coef};
  const bool ext = opt32 == 1;
  // Negative counts become 0, so their loops run no times.
  const int64_t A = std::max<int64_t>(0, na), B = std::max<int64_t>(0, nb),
                C = std::max<int64_t>(0, nc);
  // The reactions that have extents; a longer count of reactions is not
  // scanned past them.
  const int64_t with_extent = A + B + C;
  // Example: A = 2, B = 1, C = 3 give 6 reactions with extents; nr = 10 scans 6 of them, while nr
  // = 4 scans only 4.
  const int64_t scanned = std::min(std::max<int64_t>(0, nr), with_extent);
  // Composition in the equilibrium equations: the raw one unless the block
  // keeps log compositions (option word 35 = 2), whose group is laid out
  // only then.
  const int cw = opt35 == 2 ? 34 : 33;
  // Coefficients are stored n per reaction, so reaction 2, component 3 with n = 4 reads coef[6]. A
  // null table or a reaction beyond nr gives 0.
  auto coefficient = [&](int64_t k, int64_t j) {
    return coef && k <= std::max<int64_t>(0, nr) ? coef[(k - 1) * n + j - 1] : 0.0;
  };
  // The name of salt i's key component, or an empty string when that key is outside 1..n.
  auto salt_ab = [&](int64_t i) {
    const int64_t s = r.salt_key(i);
    return s >= 1 && s <= n ? c.ab(s) : std::string();
  };
  // The raw composition of a key component; 0 (nothing recorded) and an
  // assertion line when the key is no component.
  auto raw_of_key = [&](int64_t key) -> int64_t {
    if (key >= 1 && key <= n) return F(33, key);
    assertion("key component in 1..ncomp", __LINE__);
    return 0;
  };

  // Variables.
  if (ext)
    for (int64_t i = 1; i <= C; ++i)
      c.var(F(36, i), c.flash("Extended " + salt_ab(i) + " Fraction"), 44);
  for (int64_t i = 1; i <= C; ++i) c.var(F(37, i), c.flash(salt_ab(i) + " Fraction"), 44);
  if (ext)
    for (int64_t i = 1; i <= C; ++i) {
      c.var(F(38, i), c.flash(salt_ab(i) + " Slack"), 44);
      c.initial(F(38, i), 0.001);
    }
  for (int64_t i = 1; i <= C; ++i) c.var(F(39, i), c.flash(salt_ab(i) + " Moles"), 11);
  for (int64_t i = 1; i <= C; ++i) c.var(F(40, i), c.flash(salt_ab(i) + " Enth"), 39);
  for (int64_t i = 1; i <= C; ++i) c.var(F(41, i), c.flash(salt_ab(i) + " Mvol"), 43);
  for (int64_t k = 1; k <= A; ++k) c.var(F(42, k), c.flash("LOG_KEQ_" + number(k)), 44);
  // Salt log K variables take the slots after the equilibrium ones but are named by reaction
  // number. With A = 2 and B = 1, salt 1 fills slot 3 as LOG_KEQ_4, and dissociation reactions get
  // no log K variable.
  for (int64_t i = 1; i <= C; ++i)
    c.var(F(42, A + i), c.flash("LOG_KEQ_" + number(A + B + i)), 44);
  for (int64_t k = 1; k <= with_extent; ++k) c.var(F(43, k), c.flash("EXT_" + number(k)), 11);
  for (int64_t j = 1; j <= n; ++j) c.var(F(44, j), c.flash("GEN_" + c.ab(j)), 11);

  // Equilibrium reactions.
  for (int64_t k = 1; k <= A; ++k) {
    // Each equilibrium reaction's log K equation ties its variable to the feed temperature word.
    c.nz(kNzE, c.eqn(c.flash("LOG_KEQ_" + number(k))), {F(42, k), feed_temp});
    const int64_t e = c.eqn(c.flash("Chem Equilibrium " + number(k)));
    c.nz(kNzE, e, F(42, k));
    // Only components with a nonzero coefficient in reaction k enter, each with its chosen
    // composition word and its log activity.
    for (int64_t j = 1; j <= n; ++j)
      if (coefficient(k, j) != 0.0) c.nz(kNzE, e, {F(cw, j), F(35, j)});
  }
  // Dissociation reactions.
  for (int64_t k = A + 1; k <= A + B; ++k)
    c.nz(kNzE, c.eqn(c.flash("Dissociation " + number(k))), raw_of_key(r.key(k)));
  // Salts.
  for (int64_t i = 1; i <= C; ++i) {
    const int64_t k = A + B + i;
    const int64_t s = r.salt_key(i);
    const std::string ab = salt_ab(i);
    c.nz(kNzE, c.eqn(c.flash("LOG_KEQ_" + number(k))), {F(42, A + i), feed_temp});
    int64_t e = c.eqn(c.flash("Salt Equilibrium " + number(k)));
    // With extended fractions the salt equilibrium uses the salt's slack; otherwise it uses the
    // fraction itself.
    c.nz(kNzE, e, {F(42, A + i), ext ? F(38, i) : F(37, i)});
    // The salt's own key component is left out of its equilibrium equation.
    for (int64_t j = 1; j <= n; ++j)
      if (j != s && coefficient(k, j) != 0.0) c.nz(kNzE, e, {F(cw, j), F(35, j)});
    c.nz(kNzE, c.eqn(c.flash(ab + " Dissociation")), raw_of_key(s));
    if (ext)
      c.nz(kNzE, c.eqn(c.flash("Extended " + ab + " Fraction")), {F(36, i), F(37, i), F(38, i)});
    e = c.eqn(c.flash(ab + " Fraction"));
    c.nz(kNzE, e, F(37, i));
    // Every salt's moles enter each salt fraction, plus word 25, word 14 unless phase is -1, and
    // word 47 for phase 3.
    for (int64_t m = 1; m <= C; ++m) c.nz(kNzE, e, F(39, m));
    c.nz(kNzE, e, F(25));
    if (phase != -1) c.nz(kNzE, e, F(14));
    if (phase == 3) c.nz(kNzE, e, F(47));
    if (ext) c.nz(kNzE, c.eqn(c.flash(ab + " Slack")), {F(37, i), F(38, i)});
    c.nz(kNzE, c.eqn(c.flash(ab + " Enthalpy")), {F(40, i), feed_temp, feed_pres});
    c.nz(kNzE, c.eqn(c.flash(ab + " Molar Volume")), {F(41, i), feed_temp, feed_pres});
  }
  // Generation of each component by the reactions.
  for (int64_t j = 1; j <= n; ++j) {
    const int64_t e = c.eqn(c.flash("GEN_" + c.ab(j)));
    c.nz(kNzE, e, F(44, j));
    // Only the scanned reactions' extents can generate a component; reactions past that count add
    // no term.
    for (int64_t k = 1; k <= scanned; ++k)
      if (coefficient(k, j) != 0.0) c.nz(kNzE, e, F(43, k));
  }
  c.finish();
}
