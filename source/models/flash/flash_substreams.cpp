// Further substreams of a flash (solids and other non-MIXED substreams): their
// variables in every phase stream, equations that give them the feed's
// temperature and pressure and their own flow bases, enthalpy and molar
// volume, and the balance that ties one routed phase to the feed's substream;
// with a true-species stream, the equations that tie it to the feed.
#include <algorithm>
#include <string>

#include "host/wikest.h"
#include "kesttext/fixed_text.h"
#include "models/common/stream_vars.h"
#include "models/flash/flash.h"
#include "models/flash/flash_internal.h"

namespace {

using namespace kest::flash::detail;
using kest::build::kNzA;

// Picks which phase stream's block carries the feed substream's mole flow and composition. The
// other phase streams get the feed's temperature and pressure only.
enum class Route { Vapour, Liquid, Third };

// Positions of one substream block of a stream, by the first-substream
// positions plus an offset.
struct Block {
  // Positions of one block, in layout order. A stream's MASS and VOLUME words sit just before its
  // MOLES word, and TEMP, PRES, ENTH, MVOL and COMP follow it.
  int64_t mass, volume, moles, temp, pres, enth, mvol, comp;
};

// Reads eight consecutive words from first_word, each shifted by offset. For example, first_word
// 12 gives mass at word 12, moles at 14 and the first component at 19, all moved by offset.
Block layout_block(int first_word, int64_t offset) {
  return Block{at(first_word, offset),     at(first_word + 1, offset), at(first_word + 2, offset),
               at(first_word + 3, offset), at(first_word + 4, offset), at(first_word + 5, offset),
               at(first_word + 6, offset), at(first_word + 7, offset)};
}

}  // namespace

// Works in two passes over substreams 2..nsub: it first names every present substream's variables
// in each phase stream, then, unless neqn is negative, appends their equations.
extern "C" void nuv_flash_build_substreams(
    const int64_t& /*nvar*/, int64_t& neqn, int64_t& nnz, const int64_t& nsub,
    const int64_t& strm_class, const int64_t* ncomp, const int64_t* comp_ids,
    const int64_t& max_comp, const int64_t* thermo_rec, const int64_t& phase,
    const int64_t& water_comp, const int64_t& chem_flag, const int64_t& mass_flag,
    const int64_t& vol_flag, const int64_t& ss_route, const char* flash_name,
    const char* liq_buf, const char* vap_buf, const char* wat_buf, char* var_names,
    int64_t* var_types, double* /*var_init*/, char* spec_letters, char* eqn_names,
    int64_t* nz_vars, int64_t* nz_eqns, const int64_t& feed_moles, const int64_t& feed_temp,
    const int64_t& feed_pres, const int64_t& /*feed_enth*/, const int64_t& /*feed_mvol*/,
    const int64_t& feed_comp, const int64_t& in_mass, const int64_t& in_volume,
    const int64_t& in_moles, const int64_t& in_temp, const int64_t& in_pres,
    const int64_t& in_enth, const int64_t& in_mvol, const int64_t& in_comp,
    int64_t flash_name_len, int64_t liq_len, int64_t vap_len, int64_t wat_len,
    int64_t /*var_names_len*/, int64_t /*spec_letters_len*/, int64_t /*eqn_names_len*/) {
  const int64_t bases = flow_bases(mass_flag, vol_flag);
  const int64_t n1 = ncomp[0];
  const bool w = water_comp > 0;
  // Reads thermo_rec 1-based and gives 0 when it is null, so with no record the route tests that
  // use it fail and the choice falls to the phase and ss_route tests.
  const auto tw = [&](int k) { return thermo_rec ? thermo_rec[k - 1] : 0; };
  // Liquid unless a case below applies. Vapour needs phase 0, word 26 zero, one first-substream
  // component and word 62 equal to 1. Third needs phase 3 with word 63 equal to 1, or phase -1
  // with either free water and ss_route 1 or no water component and ss_route 0.
  Route route = Route::Liquid;
  if (phase == 0 && tw(26) == 0 && n1 == 1 && tw(62) == 1)
    route = Route::Vapour;
  else if ((phase == 3 && tw(63) == 1) ||
           (phase == -1 && ((w && ss_route == 1) || (water_comp == 0 && ss_route == 0))))
    route = Route::Third;
  // With a single substream there are no further substreams, so nothing is named or written.
  if (nsub < 2) return;

  const bool vap = SARQ_ISVAPOR(phase) != 0;
  const bool liq = SARQ_ISLIQUID(phase) != 0;
  // The third slot exists with free water or with phase 3.
  const bool third = w || phase == 3;
  const bool truesp = SARQ_ISTRUE(phase, chem_flag) != 0;
  const std::string vap_name = trimmed(kest::text::view(vap_buf, vap_len));
  const std::string liq_name = trimmed(kest::text::view(liq_buf, liq_len));
  const std::string wat_name = trimmed(kest::text::view(wat_buf, wat_len));
  // With free water the third stream's first block holds the water alone, so later blocks sit n1-1
  // positions earlier. For example, with n1 = 4 an offset of 10 becomes 7.
  const auto third_offset = [&](int64_t o) { return w ? o - n1 + 1 : o; };

  // Variables of every present substream in each phase stream.
  for (int64_t s = 2; s <= nsub; ++s) {
    // A substream with no components has no block in any stream; both passes skip it.
    if (ncomp[s - 1] == 0) continue;
    const int64_t o = substream_offset(s, ncomp, bases);
    struct Stream {
      bool exists;
      const std::string& name;
      int moles_word;
      int64_t offset;
    };
    const Stream streams[] = {{vap, vap_name, 14, o}, {liq, liq_name, 25, o},
                              {third, wat_name, 47, third_offset(o)}};
    for (const Stream& st : streams) {
      if (!st.exists || word(st.moles_word) == 0) continue;
      // Start of this substream's names. For example, MOLES word 100, offset 10 and bases 2 give
      // 100+10-2-1 = 107.
      int64_t pos = word(st.moles_word) + st.offset - bases - 1;
      const std::string prefix = padded_buffer(st.name);
      const int64_t one = 1;
      nuv_stream_vars(one, s, strm_class, prefix.data(), ncomp, comp_ids, max_comp, mass_flag,
                      vol_flag, pos, var_names, var_types, kBufWidth, 65);
    }
  }

  // Equations; none for a build that writes no equations.
  if (neqn < 0) return;
  // Equations and non-zeroes go through this one writer, which advances neqn and nnz as they are
  // appended.
  Writer wr(var_names, var_types, spec_letters, nullptr, eqn_names, nz_vars, nz_eqns, neqn, nnz);
  const std::string fname = trimmed(kest::text::view(flash_name, flash_name_len));
  const std::string true_prefix = (fname + "_TRUE").substr(0, kBufWidth);
  for (int64_t s = 2; s <= nsub; ++s) {
    const int64_t n = ncomp[s - 1];
    if (n == 0) continue;
    const int64_t o = substream_offset(s, ncomp, bases);
    const std::string ss = substream_name(strm_class, s, 32);
    const Abbrevs abbr(n, &comp_ids[(s - 1) * max_comp], std::max(max_comp, n));
    // Only the feed's moles, temperature, pressure and composition are given positions; block
    // reads no other feed field.
    const Block feed{0, 0, shifted(feed_moles, o), shifted(feed_temp, o), shifted(feed_pres, o),
                     0, 0, shifted(feed_comp, o)};

    // One stream's block: x = its positions, routed = whether it carries the
    // feed's flow and composition.
    auto block = [&](const std::string& name, const Block& x, bool routed) {
      // For example, name "V" and substream "NC" give the prefix "V_NC ", cut to kBufWidth before
      // trimming.
      const std::string prefix = trimmed((name + "_" + ss).substr(0, kBufWidth)) + " ";
      auto eq = [&](const std::string& q, std::initializer_list<int64_t> vars) {
        const int64_t e = wr.equation(prefix + q);
        wr.nz(kNzA, e, vars);
        return e;
      };
      // MASS_RATE ties mass to moles and every component. VOLUME_RATE needs both flags at least 1.
      if (mass_flag >= 1) {
        const int64_t e = eq("MASS_RATE", {x.mass, x.moles});
        for (int64_t i = 1; i <= n; ++i) wr.nz(kNzA, e, shifted(x.comp, i - 1));
        if (vol_flag >= 1) eq("VOLUME_RATE", {x.volume, x.moles, x.mvol});
      }
      // Only the routed stream's mole balance takes the feed's moles; the others keep their own
      // moles alone.
      const int64_t e = eq("MOLE_RATE", {x.moles});
      if (routed) wr.nz(kNzA, e, feed.moles);
      // Every block, routed or not, takes the feed substream's temperature and pressure.
      eq("TEMPERATURE", {x.temp, feed.temp});
      eq("PRESSURE", {x.pres, feed.pres});
      for (const auto& [q, v] : {std::pair<const char*, int64_t>{"ENTHALPY", x.enth},
                                 std::pair<const char*, int64_t>{"MOLAR_VOLUME", x.mvol}}) {
        // Enthalpy and molar volume each depend on the block's temperature, pressure and all n
        // components.
        const int64_t eh = eq(q, {v, x.temp, x.pres});
        for (int64_t i = 1; i <= n; ++i) wr.nz(kNzA, eh, shifted(x.comp, i - 1));
      }
      for (int64_t i = 1; i <= n; ++i) {
        const int64_t ec = eq(std::string(abbr[i]), {shifted(x.comp, i - 1)});
        if (routed) wr.nz(kNzA, ec, shifted(feed.comp, i - 1));
      }
    };
    // Vapour and liquid blocks start at words 12 and 23. The third starts at 45 with its shifted
    // offset. At most one of the three is routed, the one that route names.
    if (vap) block(vap_name, layout_block(12, o), route == Route::Vapour);
    if (liq) block(liq_name, layout_block(23, o), route == Route::Liquid);
    if (third) block(wat_name, layout_block(45, third_offset(o)), route == Route::Third);
    // A true-species stream adds a block at the inlet positions. It is named from the flash name
    // plus "_TRUE" and is always routed to the feed.
    if (truesp) {
      const Block in{shifted(in_mass, o),  shifted(in_volume, o), shifted(in_moles, o),
                     shifted(in_temp, o),  shifted(in_pres, o),   shifted(in_enth, o),
                     shifted(in_mvol, o),  shifted(in_comp, o)};
      block(true_prefix, in, true);
    }
  }
}
