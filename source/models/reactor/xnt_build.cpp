// The extent-of-reaction structure: feed (optionally through the inlet
// mixer), pressure drop and heat, the product and its outlet flash, the
// reactions with their extents, conversions and net generation, optional
// series stages and heats of reaction. The host's layout places every
// section; this builder names, letters and connects the variables there.
#include <algorithm>
#include <string>
#include <vector>

#include "host/quodms.h"
#include "host/wikest.h"
#include "host/wikest_xnt.h"
#include "kesttext/fixed_text.h"
#include "models/common/builder.h"
#include "models/common/imix1.h"
#include "models/common/stream_vars.h"
#include "models/flash/flash.h"
#include "models/reactor/reactor_sections.h"
#include "models/reactor/xnt.h"

namespace kest::xnt {
namespace {

using build::Builder;
using reactor::kFF;
using reactor::kFT;
using reactor::kTT;
using reactor::number_text;

// Width of every fixed-width name entry in the component, inlet, outlet and heat name lists;
// text_of and SARQ_COMPABBR both step through those lists at this stride, since the trailing text
// lengths that nuv_xnt_build receives are ignored.
constexpr int64_t kText = 32;

// The scalar inputs and array pointers of one build, gathered so that the helpers and lambdas
// below share them; the accessors take the 1-based positions the arrays are indexed by.
struct In {
  int64_t nss, subset;
  char* comp_names;
  const int64_t *counts, *lists, *imix_list, *imix_table;
  int64_t ncomp;
  int64_t* thermo;
  int64_t phase, water, chem, chem_rec, sign, volume_unit;
  const int64_t* options;
  const char *inlet_names, *outlet_names;
  int64_t outlet_switch;
  const char *heat_in_names, *heat_out_names;
  int64_t nrc, nrc2;
  const int64_t *exclusions, *order;
  int64_t series, heat_option;
  const int64_t *cons_ptr, *cons_rxn, *prod_ptr, *prod_rxn, *keys, *flags;
  int64_t err_unit;

  // Option k is options[k - 1], so opt(30) reads the thirtieth word.
  int64_t opt(int k) const { return options[k - 1]; }
  // A negative component count reads as 0, so such a substream never enters `subs` and the
  // per-substream loops skip it.
  int64_t n(int64_t s) const { return std::max<int64_t>(counts[s - 1], 0); }
  // Each substream's component list starts ncomp entries after the previous one; with ncomp 10,
  // substream 3 starts at lists + 20.
  const int64_t* list(int64_t s) const { return lists + (s - 1) * ncomp; }
  // A reaction gets heat-of-reaction variables and equations only when heat_option is non-negative
  // and its exclusion word is 0.
  bool included(int64_t r) const { return heat_option >= 0 && exclusions[r - 1] == 0; }
  std::string num(int64_t r) const { return number_text(order[r - 1], false); }
  std::string snum(int64_t r) const { return number_text(order[r - 1], true); }
  // A negative order word selects the COMBUST forms of the reaction's names.
  bool combust(int64_t r) const { return order[r - 1] < 0; }
};

// Returns the k-th entry, counted from 1, trimmed; k = 2 reads characters 32 to 63.
std::string text_of(const char* list, int64_t k) {
  return std::string(text::trim(text::view(list + (k - 1) * kText, kText)));
}

// The host fills a 16-character name, which is trimmed before it is compared with "MIXED".
std::string substream_name(const In& in, int64_t s) {
  char name[16];
  SARQ_INQ_SSNAME(in.subset, s, name, 16);
  return std::string(text::trim(text::view(name, 16)));
}
// A mixed substream adds no name part and uses the plain outlet prefix in its product names.
bool is_mixed(const std::string& ss) { return ss.empty() || ss == "MIXED"; }

// Builder writes through the three counters, and nvar is reset to a section's start before each
// call that lays out stream variables there, so positions come from the host's layout rather than
// from call order.
void structure(const In& in, const build::Arrays& A, const build::Limits& lim, int64_t& errors) {
  int64_t nvar = 0, neqn = 0, nnz = 0;
  Builder b(A, lim, nvar, neqn, nnz);
  b.preset('B');
  // Option 30 adds the heat-stream ports and the EXT and CONV name forms; option 31 takes names
  // from the user's name lists. Options 11 and 12, clamped to 0, give the heat-in count and
  // whether there is a heat outlet.
  const bool o30 = in.opt(30) == 1, o31 = in.opt(31) == 1;
  const int64_t ow11 = std::max<int64_t>(in.opt(11), 0), ow12 = std::max<int64_t>(in.opt(12), 0);
  // With a volume unit each product substream block skips one extra slot, and v is also passed to
  // nuv_stream_vars for the product.
  const int64_t v = in.volume_unit > 0 ? 1 : 0;
  const bool series = in.series == 1;

  // Name texts.
  std::string ph[3] = {"Vap", "Liq", o31 ? "Wat" : "Water"}, eq[3] = {"Veq", "Leq", "Weq"};
  // Only phases -2 and 3 relabel the three phase and equation texts; every other phase keeps the
  // vapour, liquid and water labels.
  if (in.phase == -2) {
    ph[0] = "Liq1"; ph[1] = "Liq2"; ph[2] = "Water";
    eq[0] = "Leq1"; eq[1] = "Leq2"; eq[2] = "Weq";
  } else if (in.phase == 3) {
    ph[0] = "Vap"; ph[1] = "Liq1"; ph[2] = "Liq2";
    eq[0] = "Veq"; eq[1] = "Leq1"; eq[2] = "Leq2";
  }
  std::string outlet = "Prod";
  // With outlet_switch 1 the first outlet name prefixes every phase label; otherwise the outlet
  // names replace the phase labels themselves, the first two or the last two depending on the
  // phase and free-water case.
  if (o31) {
    if (in.outlet_switch == 1) {
      outlet = text_of(in.outlet_names, 1);
      for (auto& p : ph) p = outlet + " " + p;
    } else {
      outlet = "Outlet";
      if (in.phase == -2 || (in.phase == 0 && in.water == 0)) {
        ph[0] = text_of(in.outlet_names, 1);
        ph[1] = text_of(in.outlet_names, 2);
      } else {
        ph[0] = outlet + " " + ph[0];
        ph[1] = text_of(in.outlet_names, 1);
        ph[2] = text_of(in.outlet_names, 2);
      }
    }
    for (auto& e : eq) e = outlet + " " + e;
  }

  // Layout.
  int64_t status = 0;
  // Fills the host's layout table XNT_IDX; the status it returns is not read.
  SARQ_XNTIDX(status, in.nss, in.subset, in.counts, in.imix_list, in.imix_table, in.ncomp,
              in.thermo, in.phase, in.water, in.chem, in.chem_rec, in.options, in.volume_unit,
              in.nrc, in.nrc2, in.series, in.heat_option, in.flags);
  const int64_t* idx = XNT_IDX;
  // Updates the layout for substream s; the idx entries read afterwards for per-substream sections
  // belong to the substream last refreshed, so each substream's rows are built right after its
  // refresh.
  const auto refresh = [&](int64_t s) {
    SARQ_XNTIDX1(s, in.nss, in.subset, in.volume_unit, in.counts, in.lists, in.ncomp, in.nrc,
                 in.series);
  };

  // Inlet mixer.
  int64_t port = 0;
  {
    // A named constant because the mixer builder takes every argument by reference.
    const int64_t one = 1;
    nuv_imix1_build(nvar, neqn, nnz, &XNT_IDX[1], in.nss, in.subset, one, in.imix_list,
                    in.imix_table, in.ncomp, in.thermo, in.options, in.inlet_names,
                    in.comp_names, port, A.var_names, A.var_types, A.init, A.spec_letters,
                    A.port_codes, A.eqn_names, A.nz_vars, A.nz_eqns, errors, kText, kText, 65, 1,
                    65);
  }
  // nvar is still 0 before the mixer builder, so any variable it adds shows that a mixer is
  // present; `port` then holds the port count it used.
  const bool mixer = nvar > 0;
  const int64_t P = port;

  // Ports of the feed, the product and the heat streams.
  std::vector<int64_t> subs;
  // Only substreams that have components take part, kept in order; subs[0] is the first such one.
  for (int64_t s = 1; s <= in.nss; ++s)
    if (in.n(s) > 0) subs.push_back(s);
  // Feed ports are numbered after the mixer's: P + 1 with a mixer, otherwise P + 101, so with no
  // mixer (P = 0) the feed code is 101.
  const int64_t feed_code = mixer ? P + 1 : P + 101;
  if (!subs.empty()) {
    const auto mark = [&](int64_t from, int64_t count) {
      for (int64_t p = from; p < from + count; ++p) {
        b.spec(p, 'N');
        b.port(p, feed_code);
      }
    };
    // Each feed substream block covers its component count plus 5 entries; the first is marked
    // from idx[7], the later ones from idx[1] onward after the first block, so with 3 components
    // the second starts at idx[1] + 8.
    mark(idx[7], in.n(subs[0]) + 5);
    int64_t p = idx[1] + in.n(subs[0]) + 5;
    for (std::size_t k = 1; k < subs.size(); ++k) {
      mark(p, in.n(subs[k]) + 5);
      p += in.n(subs[k]) + 5;
    }
  }
  // With outlet_switch 1 the product code is negated past 100; with P = 0, bport is 2 and the code
  // is -102.
  const int64_t bport = P + 2;
  const int64_t product_code = in.outlet_switch == 1 ? -(100 + bport) : bport;
  {
    // Each product substream block first skips 1 + v slots and then ports its count plus 5
    // entries.
    int64_t p = idx[32];
    for (int64_t s : subs) {
      p += 1 + v;
      for (int64_t q = p; q < p + in.n(s) + 5; ++q) b.port(q, product_code);
      p += in.n(s) + 5;
    }
  }
  if (o30) {
    // The duty port is bport + 1 + the phase count, but never below 12; with c = 12 and two heat
    // inlets they get 213 and 214 and the heat outlet -215.
    const int64_t c = std::max<int64_t>(12, bport + 1 + SARQ_NPHASE(in.phase, in.water));
    b.port(idx[21], c);
    for (int64_t j = 1; j <= ow11; ++j) b.port(idx[20] + j - 1, c + 200 + j);
    if (ow12 > 0) b.port(idx[23], -(200 + c + ow11 + 1));
  }

  // Feed.
  const std::string feed = (!o31 || mixer) ? "Inlet" : text_of(in.inlet_names, 1);
  const int64_t one = 1, zero = 0;
  // nuv_stream_vars continues from nvar, so this makes the feed variables start exactly at idx[1].
  nvar = idx[1] - 1;
  nuv_stream_vars(in.nss, one, in.subset, feed.data(), in.counts, in.lists, in.ncomp, zero, zero,
                  nvar, A.var_names, A.var_types, static_cast<int64_t>(feed.size()), 65);
  // The TRUE copy of the feed is laid out at idx[7] only when SARQ_ISTRUE reports it for options
  // 22 and 24.
  if (SARQ_ISTRUE(in.opt(22), in.opt(24)) != 0) {
    const std::string t = feed + " TRUE";
    nvar = idx[7] - 1;
    nuv_stream_vars(one, one, in.subset, t.data(), in.counts, in.lists, in.ncomp, zero, zero,
                    nvar, A.var_names, A.var_types, static_cast<int64_t>(t.size()), 65);
  }
  b.name_variable(idx[19], o31 ? "PDrop " : "Reactor DP ", build::kTypePressureDrop);
  b.spec(idx[19], 'N');
  if (o30)
    for (int64_t j = 1; j <= ow11; ++j) {
      b.name_variable(idx[20] + j - 1,
                      o31 ? text_of(in.heat_in_names, j) + " Heat" : "Heat " + std::to_string(j),
                      13);
      b.spec(idx[20] + j - 1, 'N');
    }
  // Without option 30 the name follows the sign: a negative sign names a heat loss.
  b.name_variable(idx[21], o30 ? "Heat Duty " : (in.sign < 0 ? "Heat loss " : "Heat gain "), 13);
  b.spec(idx[21], 'N');
  // NET DUTY is named whenever both heat counts are positive, independently of option 30.
  if (ow11 > 0 && ow12 > 0) b.name_variable(idx[22], "NET DUTY", 13);
  if (o30 && ow12 > 0)
    b.name_variable(idx[23], (o31 ? text_of(in.heat_out_names, 1) : std::string("Outlet")) + " Heat",
                    13);

  // Product.
  nvar = idx[24] - 1;
  // The product stream variables start at idx[24]; the TRUE product copy below starts at idx[32].
  nuv_stream_vars(in.nss, one, in.subset, outlet.data(), in.counts, in.lists, in.ncomp, one, v,
                  nvar, A.var_names, A.var_types, static_cast<int64_t>(outlet.size()), 65);
  if (SARQ_ISTRUE(in.phase, in.chem) != 0) {
    const std::string t = outlet + " TRUE";
    nvar = idx[32] - 1;
    nuv_stream_vars(in.nss, one, in.subset, t.data(), in.counts, in.lists, in.ncomp, one, v, nvar,
                    A.var_names, A.var_types, static_cast<int64_t>(t.size()), 65);
  }

  // Substream name parts and abbreviations.
  std::vector<std::string> part(static_cast<std::size_t>(in.nss + 1));
  for (int64_t s : subs) {
    const std::string ss = substream_name(in, s);
    part[static_cast<std::size_t>(s)] = is_mixed(ss) ? "" : ss + "_";
  }
  // Writes abbreviations of substream s's components into comp_names, which comp(k) then reads, so
  // it runs before each substream's names are composed.
  const auto abbreviations = [&](int64_t s) {
    const int64_t count = in.n(s);
    SARQ_COMPABBR(count, in.list(s), in.comp_names, errors, kText);
  };
  const auto comp = [&](int64_t k) { return reactor::comp_part(in.comp_names, k); };

  // Series stages.
  if (series && in.nrc > 1) {
    int64_t p = idx[51];
    for (int64_t s : subs)
      for (int64_t r = 1; r < in.nrc; ++r, ++p) {
        b.name_variable(p, "SERIES_RXN_" + in.snum(r) + "_" + part[s] + "MOLES",
                        build::kTypeMoleFlow);
        b.spec(p, 'N');
      }
    p = idx[52];
    for (int64_t s : subs) {
      abbreviations(s);
      for (int64_t r = 1; r < in.nrc; ++r)
        for (int64_t k = 1; k <= in.n(s); ++k, ++p) {
          b.name_variable(p, "SERIES_RXN_" + in.snum(r) + "_" + part[s] + comp(k),
                          build::kTypeMoleFraction);
          b.spec(p, 'N');
        }
    }
  }
  // Reactions, net generation, conversions, heats.
  const auto rxn_name = [&](int64_t r) {
    if (!o30) return "Rxn Rate " + in.num(r);
    return (in.combust(r) ? "EXT COMBUST RXN " : "EXT RXN ") + in.num(r);
  };
  // One extent variable per reaction, consecutive from idx[53].
  for (int64_t r = 1; r <= in.nrc; ++r)
    b.name_variable(idx[53] + r - 1, rxn_name(r), build::kTypeMoleFlow);
  {
    // Net generation from idx[58]: one per component of each substream, or nrc times that in
    // series mode, stage by stage.
    int64_t p = idx[58];
    for (int64_t s : subs) {
      abbreviations(s);
      if (!series) {
        for (int64_t k = 1; k <= in.n(s); ++k, ++p)
          b.name_variable(p, "Net Gen " + part[s] + comp(k), build::kTypeMoleFlow);
      } else {
        for (int64_t r = 1; r <= in.nrc; ++r)
          for (int64_t k = 1; k <= in.n(s); ++k, ++p)
            b.name_variable(p, "SERIES_RXN_" + in.snum(r) + "_NET_GEN_" + part[s] + comp(k),
                            build::kTypeMoleFlow);
      }
    }
  }
  // The key reactant's substream and the components before it.
  const auto key_place = [&](int64_t r, int64_t& s_key, int64_t& m) {
    const int64_t key = in.keys[r - 1];
    s_key = 0;
    m = 0;
    for (int64_t s = 1; s <= in.nss; ++s) {
      if (key >= 1 && m + in.n(s) >= key) {
        s_key = s;
        return;
      }
      m += in.n(s);
    }
  };
  {
    // Conversion variables are packed from idx[55], one per reaction whose flag is non-zero.
    int64_t p = idx[55];
    for (int64_t r = 1; r <= in.nrc; ++r) {
      if (in.flags[r - 1] == 0) continue;
      int64_t s = 0, m = 0;
      key_place(r, s, m);
      std::string name = !o30 ? "Ext of Rxn " + in.num(r)
                              : (in.combust(r) ? "CONV COMBUST RXN " : "CONV RXN ") + in.num(r);
      name += " ";
      // The key's component id is looked up and abbreviated on its own, so the name ends with the
      // key's substream part and abbreviation.
      if (s > 0) {
        char abbr[kText];
        const int64_t id = in.list(s)[in.keys[r - 1] - m - 1];
        SARQ_COMPABBR(one, &id, abbr, errors, kText);
        name += part[s] + reactor::comp_part(abbr, 1);
      }
      b.name_variable(p, name, build::kTypeDimensionless);
      b.spec(p, 'N');
      ++p;
    }
  }
  // HEAT RXN variables are packed from idx[56] over the included reactions; the specified SPC HEAT
  // variables from idx[57] exist only when heat_option is positive.
  if (in.heat_option >= 0) {
    int64_t p = idx[56], q = idx[57];
    for (int64_t r = 1; r <= in.nrc; ++r) {
      if (!in.included(r)) continue;
      b.name_variable(p++, (in.combust(r) ? "HEAT COMBUST RXN " : "HEAT RXN ") + in.num(r),
                      build::kTypeMolarEnthalpy);
      if (in.heat_option > 0) {
        b.name_variable(q, (in.combust(r) ? "SPC HEAT COMBUST RXN " : "SPC HEAT RXN ") + in.num(r),
                        build::kTypeMolarEnthalpy);
        b.spec(q++, 'N');
      }
    }
  }

  // Product substream equations.
  const reactor::ProductEntries pe{13, 18, 40, 41, 42, 43, 44, 45, 46, 47, 27, 28, 58};
  // Rows handed to the outlet flash builder; each flashing substream overwrites them, so the last
  // one's rows are used.
  int64_t h_eqn = 0, v_eqn = 0;
  for (int64_t s : subs) {
    const std::string ss = substream_name(in, s);
    const bool mixed = is_mixed(ss);
    // A non-mixed substream gets phase -4 and the prefix outlet_NAME_; only the first substream in
    // subs is flagged first.
    const reactor::Substream sub{s,
                                 in.n(s),
                                 mixed ? outlet + " " : outlet + "_" + ss + "_",
                                 part[s],
                                 mixed ? in.phase : -4,
                                 s == subs.front(),
                                 in.comp_names};
    refresh(s);
    abbreviations(s);
    const bool flash = SARQ_ISFLASH(sub.phase, in.water, in.chem) != 0;
    if (!series) {
      const reactor::PropertyRows rows = reactor::product_equations(b, idx, pe, sub, v, flash);
      if (flash) {
        h_eqn = rows.enthalpy;
        v_eqn = rows.volume;
      }
      continue;
    }
    // Series: the stage balances take the places of the mole rate and the
    // component rows.
    const auto stage_moles = [&] {
      for (int64_t r = 1; r <= in.nrc; ++r) {
        int64_t a = 0, bb = 0, c = 0, d = 0;
        SARQ_XNT_SERIES_IDX(s, r, in.nrc, in.counts, a, bb, c, d);
        const int64_t e = b.equation("SERIES_RXN_" + in.snum(r) + "_" + part[s] + "MOLES");
        b.nz(kTT, e, a);
        b.nz(kTT, e, c);
        for (int64_t k = 0; k < sub.count; ++k) b.nz(kTT, e, idx[58] + (r - 1) * sub.count + k);
      }
    };
    // One row per stage and component: the stage's a and c, the component's entries bb + k - 1 and
    // d + k - 1, and the stage's net generation for that component.
    const auto stage_components = [&] {
      for (int64_t r = 1; r <= in.nrc; ++r) {
        int64_t a = 0, bb = 0, c = 0, d = 0;
        SARQ_XNT_SERIES_IDX(s, r, in.nrc, in.counts, a, bb, c, d);
        for (int64_t k = 1; k <= sub.count; ++k) {
          const int64_t e = b.equation("SERIES_RXN_" + in.snum(r) + "_" + part[s] + comp(k));
          b.nz(kTT, e, a);
          b.nz(kTT, e, bb + k - 1);
          b.nz(kTT, e, c);
          b.nz(kTT, e, d + k - 1);
          b.nz(kFF, e, idx[58] + (r - 1) * sub.count + k - 1);
        }
      }
    };
    const reactor::PropertyRows rows = reactor::product_equations(
        b, idx, pe, sub, v, flash, stage_moles, stage_components);
    if (flash) {
      h_eqn = rows.enthalpy;
      v_eqn = rows.volume;
    }
  }

  // Enthalpy balance.
  {
    // The duty plus four per-substream sections read after each refresh; with heat_option positive
    // each included reaction adds its extent and its two heat variables, found by the packed count
    // j.
    const int64_t e = b.equation("Enthalpy balance");
    b.nz(kFT, e, idx[21]);
    for (int64_t s : subs) {
      refresh(s);
      for (int k : {13, 16, 42, 45}) b.nz(kFF, e, idx[k]);
    }
    if (in.heat_option > 0) {
      int64_t j = 0;
      for (int64_t r = 1; r <= in.nrc; ++r) {
        if (!in.included(r)) continue;
        ++j;
        b.nz(kFF, e, idx[53] + r - 1);
        b.nz(kFF, e, idx[57] + j - 1);
        b.nz(kFF, e, idx[56] + j - 1);
      }
    }
  }
  b.equation("Reactor DP", kTT, {idx[3], idx[19], idx[28]});
  reactor::heat_streams(b, o30, ow11, ow12 > 0, idx[20], idx[21], idx[23], idx[22]);

  // Outlet flash.
  if (SARQ_ISFLASH(in.phase, in.water, in.chem) != 0) {
    nvar = idx[48] - 1;
    int64_t flash_port = bport;
    const int64_t outlet_flag = in.outlet_switch != 1 ? 1 : 0;
    const int64_t L = 65;
    nuv_flash_build(nvar, neqn, nnz, in.nss, in.subset, in.counts, in.lists, in.ncomp,
                    in.counts[in.nss], in.lists + in.nss * in.ncomp, in.thermo, in.phase,
                    in.water, in.chem, in.chem_rec, flash_port, one, in.volume_unit, in.options,
                    zero, in.opt(15), in.opt(16), in.opt(19), in.opt(17), in.opt(18), in.opt(20),
                    h_eqn, v_eqn, outlet.data(), ph[1].data(), ph[0].data(), ph[2].data(),
                    eq[1].data(), eq[0].data(), eq[2].data(), A.var_names, A.var_types, A.scales,
                    A.spec_letters, A.port_codes, outlet_flag, A.eqn_names, A.nz_vars, A.nz_eqns,
                    idx[26], idx[27], idx[28], idx[29], idx[30], idx[31], idx[32], idx[33],
                    idx[34], idx[35], idx[36], idx[37], idx[38], idx[39], zero, idx[34], idx[37],
                    idx[38], idx[39], static_cast<int64_t>(outlet.size()),
                    static_cast<int64_t>(ph[1].size()), static_cast<int64_t>(ph[0].size()),
                    static_cast<int64_t>(ph[2].size()), static_cast<int64_t>(eq[1].size()),
                    static_cast<int64_t>(eq[0].size()), static_cast<int64_t>(eq[2].size()), L, one,
                    L);
  }

  // Reaction equations.
  {
    // j counts only flagged reactions, so idx[55] + j - 1 is the same packed conversion variable
    // named above.
    int64_t j = 0;
    for (int64_t r = 1; r <= in.nrc; ++r) {
      if (in.flags[r - 1] == 0) continue;
      ++j;
      int64_t s = 0, m = 0;
      key_place(r, s, m);
      const int64_t key = in.keys[r - 1];
      refresh(s);
      const int64_t e = b.equation(series ? "EXT RXN " + in.snum(r) : rxn_name(r));
      if (!series) {
        b.nz(kTT, e, idx[13]);
        // After refresh(s) the key component is at position key - m - 1 of its substream's
        // section.
        b.nz(kTT, e, idx[18] + key - m - 1);
      } else {
        int64_t a = 0, bb = 0, c = 0, d = 0;
        SARQ_XNT_SERIES_IDX(s, r, in.nrc, in.counts, a, bb, c, d);
        b.nz(kTT, e, a);
        b.nz(kTT, e, bb + key - m - 1);
      }
      b.nz(kTT, e, idx[53] + r - 1);
      b.nz(kTT, e, idx[55] + j - 1);
    }
  }
  // Net generation.
  {
    // m adds up the counts of earlier substreams, so i = m + k is the component's index into the
    // consumption and production pointers; component i's entries run from ptr[i - 1] up to ptr[i]
    // - 1.
    int64_t m = 0;
    for (int64_t s = 1; s <= in.nss; ++s) {
      const int64_t n = in.n(s);
      if (n == 0) continue;
      refresh(s);
      abbreviations(s);
      for (int64_t k = 1; k <= n; ++k) {
        const int64_t i = m + k;
        if (!series) {
          const int64_t e = b.equation("Net Gen " + part[s] + comp(k));
          b.nz(kTT, e, idx[58] + k - 1);
          for (int64_t x = in.cons_ptr[i - 1]; x < in.cons_ptr[i]; ++x)
            b.nz(kTT, e, idx[53] - 1 + in.cons_rxn[x - 1]);
          for (int64_t x = in.prod_ptr[i - 1]; x < in.prod_ptr[i]; ++x)
            b.nz(kTT, e, idx[53] - 1 + in.prod_rxn[x - 1]);
          continue;
        }
        // In series mode each stage's row takes only those entries of the component that name
        // reaction r.
        for (int64_t r = 1; r <= in.nrc; ++r) {
          const int64_t e =
              b.equation("SERIES_RXN_" + in.snum(r) + "_NET_GEN_" + part[s] + comp(k));
          b.nz(kTT, e, idx[58] + (r - 1) * n + k - 1);
          for (int64_t x = in.cons_ptr[i - 1]; x < in.cons_ptr[i]; ++x)
            if (in.cons_rxn[x - 1] == r) b.nz(kTT, e, idx[53] - 1 + r);
          for (int64_t x = in.prod_ptr[i - 1]; x < in.prod_ptr[i]; ++x)
            if (in.prod_rxn[x - 1] == r) b.nz(kTT, e, idx[53] - 1 + r);
        }
      }
      m += n;
    }
  }
  // One single-entry heat-of-reaction equation per included reaction, on the packed idx[56] + j -
  // 1.
  if (in.heat_option >= 0) {
    int64_t j = 0;
    for (int64_t r = 1; r <= in.nrc; ++r) {
      if (!in.included(r)) continue;
      ++j;
      b.equation((in.combust(r) ? "HEAT_OF_RXN_COMB_" : "HEAT_OF_RXN_") + in.num(r), kTT,
                 {idx[56] + j - 1});
    }
  }

  // The variable count is the layout's; the check compares equations and
  // non-zeroes.
  nvar = lim.vars;
  build::CheckOptions co;
  co.unit = in.err_unit;
  co.compare_vars = false;
  co.debug_word = 62;
  build::self_check(b, {lim.vars, lim.eqns, lim.nz}, co, errors);
}

}  // namespace
}  // namespace kest::xnt

using namespace kest;

// The model name, the mass unit, the standard output unit and every trailing text length are
// accepted but not read.
extern "C" void nuv_xnt_build(
    const char*, const int64_t& nss, const int64_t& subset, char* comp_names,
    const int64_t* counts, const int64_t* lists, const int64_t* imix_list,
    const int64_t* imix_table, const int64_t& ncomp, int64_t* thermo, const int64_t& phase,
    const int64_t& free_water, const int64_t& chem_flag, const int64_t& chem_rec,
    const int64_t& sign, const int64_t&, const int64_t& volume_unit, const int64_t* options,
    const char* inlet_names, const char* outlet_names, const int64_t& outlet_switch,
    const char* heat_in_names, const char* heat_out_names, const int64_t& nrc,
    const int64_t& nrc2, const int64_t* exclusions, const int64_t* order, const int64_t& series,
    const int64_t& heat_option, const int64_t* cons_ptr, const int64_t* cons_rxn,
    const int64_t* prod_ptr, const int64_t* prod_rxn, const int64_t* keys, const int64_t* flags,
    const int64_t& nvar, const int64_t& neqn, const int64_t& nnz, double* init, double* lower,
    double* upper, double* aux, double* scales, int64_t* nz_vars, int64_t* nz_eqns,
    char* var_names, char* eqn_names, char* class_letters, char* spec_letters,
    int64_t* port_codes, char* spec_quals, int64_t* var_types, const int64_t&,
    const int64_t& err_unit, int64_t& errors, int64_t, int64_t, int64_t, int64_t, int64_t,
    int64_t, int64_t, int64_t, int64_t, int64_t, int64_t) {
  // Negative substream, component and reaction counts become 0, so the loops that use them do
  // nothing.
  const xnt::In in{.nss = std::max<int64_t>(nss, 0),
                   .subset = subset,
                   .comp_names = comp_names,
                   .counts = counts,
                   .lists = lists,
                   .imix_list = imix_list,
                   .imix_table = imix_table,
                   .ncomp = std::max<int64_t>(ncomp, 0),
                   .thermo = thermo,
                   .phase = phase,
                   .water = free_water,
                   .chem = chem_flag,
                   .chem_rec = chem_rec,
                   .sign = sign,
                   .volume_unit = volume_unit,
                   .options = options,
                   .inlet_names = inlet_names,
                   .outlet_names = outlet_names,
                   .outlet_switch = outlet_switch,
                   .heat_in_names = heat_in_names,
                   .heat_out_names = heat_out_names,
                   .nrc = std::max<int64_t>(nrc, 0),
                   .nrc2 = nrc2,
                   .exclusions = exclusions,
                   .order = order,
                   .series = series,
                   .heat_option = heat_option,
                   .cons_ptr = cons_ptr,
                   .cons_rxn = cons_rxn,
                   .prod_ptr = prod_ptr,
                   .prod_rxn = prod_rxn,
                   .keys = keys,
                   .flags = flags,
                   .err_unit = err_unit};
  // The caller's output arrays; nvar, neqn and nnz are passed with them as the limits of what the
  // builder may write.
  const build::Arrays arrays{init,      lower,        upper,        aux,        scales,
                             nz_vars,   nz_eqns,      var_names,    eqn_names,  class_letters,
                             spec_letters, port_codes, spec_quals,  var_types};
  xnt::structure(in, arrays, {nvar, neqn, nnz}, errors);
}
