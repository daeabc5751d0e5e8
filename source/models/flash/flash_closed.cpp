// The closed flash formulation: the host evaluates the flash as one property
// flash; this names its variables and equations, has the host record their
// non-zeroes, and adds the flow bases the phases carry.
#include <string>

#include "host/wikest.h"
#include "kesttext/fixed_text.h"
#include "models/common/flash_names.h"
#include "models/flash/flash.h"
#include "models/flash/flash_internal.h"

namespace {

using namespace kest::flash::detail;
using kest::build::kNzA;
using kest::build::kNzB;

constexpr int64_t kWordWidth = 16;

// The ten 16-character words of the variable and the equation names. Each
// call hands out fresh copies: the namer works in their sixth entry.
std::string word_table(const char* const (&words)[10]) {
  std::string t;
  for (const char* w : words) t += kest::text::fit(w, kWordWidth);
  return t;
}
constexpr const char* kVarWords[10] = {"MOLES", "TEMP", "PRES",    "ENTH", "MVOL",
                                       "",      "MASS", "VOLUME", "MOLE_WT", "Z"};
constexpr const char* kEqnWords[10] = {"MOLE_RATE", "TEMPERATURE", "PRESSURE",
                                       "ENTHALPY",  "MOLAR_VOLUME", "",
                                       "MASS_RATE", "VOLUME_RATE", "MOLE_WEIGHT", "Z"};

}  // namespace

extern "C" void nuv_flash_build_closed(
    int64_t& neqn, int64_t& nnz, const int64_t* ncomp, const int64_t* comp_ids,
    int64_t* thermo_rec, const int64_t& phase, const int64_t& water_comp, const int64_t& opt7,
    const int64_t& opt29, const int64_t& mass_flag, const int64_t& vol_flag,
    const int64_t& opt4, const int64_t& h_eqn, const int64_t& v_eqn, const char* flash_name,
    const char* liq_buf, const char* vap_buf, const char* wat_buf, char* var_names,
    int64_t* var_types, double* /*var_init*/, char* spec_letters, int64_t* port_codes,
    const int64_t& outlet_ports, char* eqn_names, int64_t* nz_vars, int64_t* nz_eqns,
    const int64_t& feed_moles, const int64_t& feed_temp, const int64_t& feed_pres,
    const int64_t& feed_enth, const int64_t& feed_mvol, const int64_t& feed_comp,
    int64_t flash_name_len, int64_t liq_len, int64_t vap_len, int64_t wat_len,
    int64_t /*var_names_len*/, int64_t /*spec_letters_len*/, int64_t /*eqn_names_len*/) {
  const int64_t n = ncomp[0];
  // 1. Abbreviations of the first substream; working copies of the counters.
  const Abbrevs abbr(n, comp_ids, n);
  int64_t eq_copy = neqn, nz_copy = nnz;

  // 2. Names and letters of the phase variables, names of the flash
  // equations; the host records their non-zeroes.
  std::string var_words = word_table(kVarWords);
  std::string eqn_words = word_table(kEqnWords);
  const int64_t one = 1;
  int64_t no_ports = -1;
  const std::string liq = kest::text::fit(kest::text::view(liq_buf, liq_len), kBufWidth);
  const std::string vap = kest::text::fit(kest::text::view(vap_buf, vap_len), kBufWidth);
  const std::string wat = kest::text::fit(kest::text::view(wat_buf, wat_len), kBufWidth);
  nuv_flash_names(one, ncomp[0], phase, water_comp, opt7, no_ports, eq_copy, abbr.data(),
                  var_words.data(), eqn_words.data(), flash_name, liq.data(), vap.data(),
                  wat.data(), port_codes, outlet_ports, spec_letters, var_names, eqn_names,
                  word(5), word(8), var_types, word(14), word(15), word(16), word(17), word(18),
                  word(19), word(20), word(21), word(25), word(26), word(27), word(28), word(29),
                  word(30), word(31), word(32), word(47), word(48), word(49), word(50), word(51),
                  word(52), word(7), word(56), word(57), kAbbrevWidth, kWordWidth, kWordWidth,
                  flash_name_len, kBufWidth, kBufWidth, kBufWidth, 1, 65, 65);
  // Without equations (a negative counter) there is nothing to record.
  if (neqn >= 0)
    SARQ_FLASHAS(ncomp, comp_ids, thermo_rec, phase, water_comp, opt7, opt29, opt4, h_eqn, v_eqn,
                 neqn, nz_copy, nz_vars, nz_eqns, feed_moles, feed_temp, feed_pres, feed_enth,
                 feed_mvol, feed_comp, word(5), word(8), word(14), word(15), word(16), word(17),
                 word(18), word(19), word(20), word(21), word(25), word(26), word(27), word(28),
                 word(29), word(30), word(31), word(32), word(47), word(48), word(49), word(50),
                 word(51), word(52), word(7), word(56), word(57));

  // 3. Components of the mass balances: vapour 1..last, liquid first..n.
  const kest::flash::Range range = kest::flash::thermo_range(thermo_rec, n);

  // 4. Flow bases of each phase.
  Writer w(var_names, var_types, spec_letters, port_codes, eqn_names, nz_vars, nz_eqns, eq_copy,
           nz_copy);
  kest::build::Builder& b = w.b();
  struct PhaseWords {
    const std::string& buffer;
    int mass, volume, moles, mvol;
  };
  const PhaseWords phases[] = {{vap, 12, 13, 14, 18}, {liq, 23, 24, 25, 29}, {wat, 45, 46, 47, 51}};
  // A flow-basis variable at its layout word and its equation; the equation
  // is returned (0 without equations) for its further terms.
  auto basis = [&](const std::string& name, int at_word, int64_t type) -> int64_t {
    if (word(at_word) != 0) {
      b.name_variable(word(at_word), name, type);
      b.spec(word(at_word), 'B');
    }
    if (neqn < 0) return 0;
    const int64_t e = w.equation(name);
    w.nz(kNzA, e, at(at_word));
    return e;
  };
  if (mass_flag > 0) {
    for (int p = 0; p < (water_comp > 0 ? 3 : 2); ++p) {
      const PhaseWords& ph = phases[p];
      const std::string prefix = trimmed(ph.buffer) + " ";
      if (const int64_t e = basis(prefix + "MASS", ph.mass, kest::build::kTypeMassFlow)) {
        w.nz(kNzB, e, at(ph.moles));
        if (p == 0)
          for (int64_t k = 1; k <= range.last; ++k) w.nz(kNzB, e, at(19, k - 1));
        else if (p == 1)
          for (int64_t k = range.first; k <= n; ++k) w.nz(kNzB, e, at(30, k - 1));
        else
          w.nz(kNzB, e, at(52));
      }
      if (vol_flag <= 0) continue;
      if (const int64_t e = basis(prefix + "VOLUME", ph.volume, kest::build::kTypeVolumeFlow))
        w.nz(kNzB, e, {at(ph.moles), at(ph.mvol)});
    }
  }

  // 5. The counters go back to the caller.
  neqn = eq_copy;
  nnz = nz_copy;
}
