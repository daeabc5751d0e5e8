// The equilibrium-reactor structure: feed (optionally through the inlet
// mixer), pressure drop and heat, the outlet with its vapour and liquid
// products (single-phase outlet) or its flash, the outlet fugacities, the
// reactions with their extents, approach temperatures and equilibrium
// constants, and the net generation. The host's layout places every section;
// this builder names, letters and connects the variables there.
#include <algorithm>
#include <string>
#include <vector>

#include "host/wikest.h"
#include "kesttext/fixed_text.h"
#include "models/common/builder.h"
#include "models/common/imix1.h"
#include "models/common/stream_vars.h"
#include "models/flash/flash.h"
#include "models/reactor/reactor_sections.h"
#include "models/reactor/requil.h"

namespace kest::requil {
namespace {

using build::Builder;
using reactor::kFF;
using reactor::kFT;
using reactor::kTT;
using reactor::number_text;

// This is the width of every name text the builder reads and writes.
constexpr int64_t kText = 32;

// The entry point fills this with the block's inputs, with nss, max_comp and nrc already clamped
// to at least 0.
struct In {
  int64_t nss, strm_class;
  char* comp_names;
  const int64_t *counts, *lists;
  int64_t max_comp;
  const int64_t *inlet_counts, *inlet_lists;
  int64_t* thermo;
  int64_t phase, phase_option, chem, chem_rec, volume_option;
  const int64_t* options;
  const char *inlet_names, *outlet_names, *heat_in_names, *heat_out_name;
  int64_t nrc;
  const int64_t *numbers, *flags;
  const double* coefs;
  int64_t err_unit;

  // Option words are numbered from 1, so opt(30) reads options[29].
  int64_t opt(int k) const { return options[k - 1]; }
  // Gives the component count of substream s (from 1), with a negative count read as 0.
  int64_t n(int64_t s) const { return std::max<int64_t>(counts[s - 1], 0); }
  // The component lists are stored max_comp wide, one row per substream.
  const int64_t* list(int64_t s) const { return lists + (s - 1) * max_comp; }
  std::string num(int64_t r) const { return number_text(numbers[r - 1], true); }
  // A coefficient that is not a number is a term as well.
  bool term(int64_t c, int64_t s, int64_t r) const {
    // The component index runs fastest, then the substream, then the reaction. For example, with
    // max_comp 3 and nss 2, c=2, s=2, r=1 reads index 1 + 3 + 0 = 4.
    const double x = coefs[(c - 1) + (s - 1) * max_comp + (r - 1) * nss * max_comp];
    return !(x == 0.0);
  }
};

// Returns text k (from 1) of a 32-wide list, trimmed.
std::string text_of(const char* list, int64_t k) {
  return std::string(text::trim(text::view(list + (k - 1) * kText, kText)));
}

std::string substream_name(const In& in, int64_t s) {
  char name[16];
  // The host returns the substream name in 16 characters.
  SARQ_INQ_SSNAME(in.strm_class, s, name, 16);
  return std::string(text::trim(text::view(name, 16)));
}
// An empty or MIXED substream name adds no name part to variable or equation names.
bool is_mixed(const std::string& ss) { return ss.empty() || ss == "MIXED"; }

// Abbreviation k in 12 characters, blank-padded: the fugacity equations keep
// the padding inside their names.
std::string padded_comp(const char* names, int64_t k) {
  // This is not trimmed: a short abbreviation is padded with blanks to 12 and a long one is cut to
  // 12.
  std::string s = text::str(names + (k - 1) * kText, kText);
  s.resize(12, ' ');
  return s;
}

// The host's layout (SARQ_REQUILIDX) must run first, because every later section reads positions
// from REQUIL_IDX. After it come the inlet mixer, port codes, variable names, the outlet
// equations, the flash, the fugacity rows, the reactions, the net generation and finally the
// self-check. The counters nvar, neqn and nnz are shared with the host builders called in between.
void structure(const In& in, const build::Arrays& A, const build::Limits& lim, int64_t& errors) {
  int64_t nvar = 0, neqn = 0, nnz = 0;
  Builder b(A, lim, nvar, neqn, nnz);
  b.preset('B');
  const bool o30 = in.opt(30) == 1;
  const int64_t o31 = in.opt(31), o15 = in.opt(15);
  const int64_t ow11 = std::max<int64_t>(in.opt(11), 0), ow12 = std::max<int64_t>(in.opt(12), 0);
  // v is 1 with the volume option on, which adds VOLUME_RATE rows and one more flow word per
  // substream block.
  const int64_t v = in.volume_option > 0 ? 1 : 0;
  // A single-phase outlet (phase 1 or -1) has separate vapour and liquid products, entrainment and
  // fugacity variables.
  const bool single = in.phase == 1 || in.phase == -1;
  const bool flash = SARQ_ISFLASH(in.phase, in.phase_option, in.chem) != 0;
  const int64_t one = 1, zero = 0;

  // Name texts.
  std::string ph_vap = "Vap", ph_liq = "Liq", ph_wat = "Wat";
  std::string eq_vap = "Veq", eq_liq = "Leq", eq_wat = "Weq";
  std::string prod_vap = "Vap", prod_liq = "Liq";
  const std::string outlet = "Outlet";
  // With option 31 at 1, names are built from the outlet port names; otherwise the short default
  // texts are kept.
  if (o31 == 1) {
    if (single && flash) {
      ph_vap = outlet + " Vap";
      ph_liq = outlet + " Liq";
      ph_wat = outlet + " Wat";
    } else {
      ph_vap = text_of(in.outlet_names, 1);
      ph_liq = text_of(in.outlet_names, 2);
    }
    // Product prefixes are cut to 16 characters.
    prod_vap = text_of(in.outlet_names, 1).substr(0, 16);
    prod_liq = text_of(in.outlet_names, 2).substr(0, 16);
    eq_vap = outlet + " Veq";
    eq_liq = outlet + " Leq";
    eq_wat = outlet + " Weq";
  }

  // Layout.
  {
    int64_t unused = 0;
    // The host fills the index table REQUIL_IDX that the rest of the builder reads, and its first
    // argument is discarded.
    SARQ_REQUILIDX(unused, in.nss, in.strm_class, in.counts, in.inlet_counts, in.inlet_lists,
                   in.max_comp, in.thermo, in.phase, in.phase_option, in.chem, in.chem_rec,
                   in.options, in.volume_option, in.nrc, in.flags);
  }
  const int64_t* idx = REQUIL_IDX;
  // refresh rewrites the table's per-substream entries for substream s, so it must run before any
  // entry tied to a substream is read.
  const auto refresh = [&](int64_t s) {
    SARQ_REQUILIDX1(s, in.nss, in.strm_class, in.volume_option, in.counts, in.lists,
                    in.max_comp, in.nrc);
  };

  // Inlet mixer.
  int64_t port = 0;
  // The mixer builds from REQUIL_IDX[1] onward, advances nvar, neqn and nnz, and returns the last
  // port number it used in port.
  nuv_imix1_build(nvar, neqn, nnz, &REQUIL_IDX[1], in.nss, in.strm_class, one, in.inlet_counts,
                  in.inlet_lists, in.max_comp, in.thermo, in.options, in.inlet_names,
                  in.comp_names, port, A.var_names, A.var_types, A.init, A.spec_letters,
                  A.port_codes, A.eqn_names, A.nz_vars, A.nz_eqns, errors, kText, kText, 65, 1,
                  65);
  // w is the variable count after the mixer. When it is zero the mixer made no variables, so the
  // feed port code gets 100 added.
  const int64_t w = nvar;
  const int64_t P = port;

  // Ports: feed, outlet, products, heat streams. A substream's block in the
  // outlet and the products skips its flow bases.
  std::vector<int64_t> subs;
  for (int64_t s = 1; s <= in.nss; ++s)
    if (in.n(s) > 0) subs.push_back(s);
  const auto mark = [&](int64_t from, int64_t count, int64_t code) {
    for (int64_t q = from; q < from + count; ++q) b.port(q, code);
  };
  if (!subs.empty()) {
    // For example, P = 3 gives feed code 4 with mixer variables and 104 without them.
    const int64_t feed_code = w > 0 ? P + 1 : 100 + P + 1;
    // The first substream's feed block starts at idx[7]. Later substreams follow after idx[1] + n1
    // + 5, each block n + 5 words long.
    mark(idx[7], in.n(subs[0]) + 5, feed_code);
    int64_t q = idx[1] + in.n(subs[0]) + 5;
    for (std::size_t k = 1; k < subs.size(); ++k) {
      mark(q, in.n(subs[k]) + 5, feed_code);
      q += in.n(subs[k]) + 5;
    }
  }
  // Each substream skips 1 + v flow words and then marks n + 5. For example, v = 1 and n = 3 skip
  // 2 words and mark 8.
  const auto mark_stream = [&](int64_t first, int64_t code) {
    int64_t q = first;
    for (int64_t s : subs) {
      q += 1 + v;
      mark(q, in.n(s) + 5, code);
      q += in.n(s) + 5;
    }
  };
  mark_stream(idx[32], P + 2);
  int64_t counter = P + 2;
  if (single) {
    // The product ports get negative codes.
    mark_stream(idx[62], -(100 + P + 3));
    mark_stream(idx[78], -(100 + P + 4));
    counter = P + 4;
  }
  // The counter moves past the phase ports the host counts for this phase setting.
  counter += SARQ_NPHASE(in.phase, in.phase_option);
  if (o30) {
    // The heat port number is never below 12. Heat inlet k gets 200 + H + k, and the heat outlet
    // gets the negative code after the last inlet.
    const int64_t H = std::max<int64_t>(counter + 1, 12);
    b.port(idx[21], H);
    for (int64_t k = 1; k <= ow11; ++k) b.port(idx[20] + k - 1, 200 + H + k);
    if (ow12 > 0) b.port(idx[23], -(200 + H + ow11 + 1));
  }

  // Feed and its true-species stream.
  const std::string feed = (o31 != 0 && w == 0) ? text_of(in.inlet_names, 1) : "Inlet";
  // nvar is set just before the first feed variable, because nuv_stream_vars writes from nvar + 1
  // and advances it.
  nvar = idx[1] - 1;
  nuv_stream_vars(in.nss, one, in.strm_class, feed.data(), in.counts, in.lists, in.max_comp,
                  zero, zero, nvar, A.var_names, A.var_types, static_cast<int64_t>(feed.size()),
                  65);
  // The feed's true-species stream at idx[7] is named only when the host's check on options 22 and
  // 24 is true.
  if (SARQ_ISTRUE(in.opt(22), in.opt(24)) != 0) {
    const std::string t = feed + " TRUE";
    nvar = idx[7] - 1;
    nuv_stream_vars(one, one, in.strm_class, t.data(), in.counts, in.lists, in.max_comp, zero,
                    zero, nvar, A.var_names, A.var_types, static_cast<int64_t>(t.size()), 65);
  }
  // Pressure drop and heat.
  b.name_variable(idx[19], o31 == 1 ? "PDrop" : "Reactor DP", build::kTypePressureDrop);
  b.spec(idx[19], 'N');
  if (o30)
    for (int64_t k = 1; k <= ow11; ++k) {
      const int64_t q = idx[20] + k - 1;
      b.name_variable(q,
                      o31 != 0 ? text_of(in.heat_in_names, k) + " Heat" : "Heat " + number_text(k, false),
                      13);
      b.spec(q, 'N');
    }
  b.name_variable(idx[21], "Heat Duty", 13);
  b.spec(idx[21], 'N');
  // NET DUTY is named only with both heat inlets and a heat outlet, the same case in which
  // heat_streams writes the Net Duty row.
  if (ow11 > 0 && ow12 > 0) b.name_variable(idx[22], "NET DUTY", 13);
  if (o30 && ow12 > 0)
    b.name_variable(idx[23], (o31 != 0 ? text_of(in.heat_out_name, 1) : outlet) + " Heat", 13);

  // Outlet, its true-species stream and the products.
  const auto stream = [&](int64_t first, const std::string& prefix, int64_t nsub) {
    nvar = first - 1;
    nuv_stream_vars(nsub, one, in.strm_class, prefix.data(), in.counts, in.lists, in.max_comp,
                    one, v, nvar, A.var_names, A.var_types, static_cast<int64_t>(prefix.size()),
                    65);
  };
  stream(idx[24], outlet, in.nss);
  if (SARQ_ISTRUE(in.phase, in.chem) != 0) stream(idx[32], outlet + " TRUE", in.nss);
  if (single) {
    stream(idx[62], prod_vap, in.nss);
    stream(idx[78], prod_liq, in.nss);
  }

  // part is indexed by substream number, so slot 0 stays unused.
  std::vector<std::string> part(static_cast<std::size_t>(in.nss + 1));
  for (int64_t s : subs) {
    const std::string ss = substream_name(in, s);
    part[static_cast<std::size_t>(s)] = is_mixed(ss) ? "" : ss + "_";
  }
  const auto abbreviations = [&](int64_t s) {
    const int64_t count = in.n(s);
    // Writes the abbreviations of substream s into comp_names. comp and padded_comp read that
    // buffer, so each substream's names are built right after this call.
    SARQ_COMPABBR(count, in.list(s), in.comp_names, errors, kText);
  };
  const auto comp = [&](int64_t k) { return reactor::comp_part(in.comp_names, k); };

  // Entrainment of liquid into the vapour, one per substream.
  if (single && o15 == 2)
    for (std::size_t j = 0; j < subs.size(); ++j)
      b.name_variable(idx[61] + static_cast<int64_t>(j),
                      outlet + "_LIQ_" + part[static_cast<std::size_t>(subs[j])] +
                          "ENTRAIN_IN_VAP",
                      build::kTypeDimensionless);
  // Outlet fugacities of the first substream.
  const int64_t n1 = in.n(1);
  // Fugacity variables exist only for a single-phase outlet whose first substream has components.
  // Phase 1 uses the vapour entry 59 and phase -1 uses the liquid entry 60.
  if (single && n1 > 0) {
    abbreviations(1);
    const int64_t first = in.phase == 1 ? idx[59] : idx[60];
    for (int64_t c = 1; c <= n1; ++c)
      b.name_variable(first + c - 1,
                      outlet + " " + std::string(text::trim(text::view(
                                         in.comp_names + (c - 1) * kText, kText))) +
                          " fug",
                      build::kTypeDimensionless);
  }
  // Reactions.
  for (int64_t r = 1; r <= in.nrc; ++r)
    b.name_variable(idx[94] + r - 1, "RXN_EXT_" + in.num(r), build::kTypeMoleFlow);
  {
    int64_t j = 0;
    // j counts only reactions not flagged -1, so their approach temperatures and log K values are
    // packed together. With flags {0, -1, 0}, reaction 3 uses slot j = 2.
    for (int64_t r = 1; r <= in.nrc; ++r) {
      if (in.flags[r - 1] == -1) continue;
      ++j;
      b.name_variable(idx[95] + j - 1, "RXN_APPR_TEMP_" + in.num(r), 31);
      b.name_variable(idx[96] + j - 1, "RXN_LOG_KEQ_" + in.num(r), build::kTypeDimensionless);
    }
  }
  // Net generation.
  {
    int64_t q = idx[97];
    for (int64_t s : subs) {
      abbreviations(s);
      for (int64_t c = 1; c <= in.n(s); ++c, ++q)
        b.name_variable(q, "NET_GEN_" + part[static_cast<std::size_t>(s)] + comp(c),
                        build::kTypeMoleFlow);
    }
  }

  // Outlet equations per substream.
  const reactor::ProductEntries pe{13, 18, 48, 49, 50, 51, 52, 53, 54, 55, 27, 28, 98};
  int64_t h_eqn = 0, v_eqn = 0;
  for (int64_t s : subs) {
    const std::string ss = substream_name(in, s);
    const bool mixed = is_mixed(ss);
    // A named substream gets phase -4, which gives it its own flash decision below.
    const reactor::Substream sub{s,
                                 in.n(s),
                                 mixed ? outlet + " " : outlet + "_" + ss + "_",
                                 part[static_cast<std::size_t>(s)],
                                 mixed ? in.phase : -4,
                                 s == subs.front(),
                                 in.comp_names};
    refresh(s);
    abbreviations(s);
    const bool flashed = SARQ_ISFLASH(sub.phase, in.phase_option, in.chem) != 0;
    const reactor::PropertyRows rows = reactor::product_equations(b, idx, pe, sub, v, flashed);
    // h_eqn and v_eqn keep the rows of the last flashed substream, and these are later handed to
    // the flash builder.
    if (flashed) {
      h_eqn = rows.enthalpy;
      v_eqn = rows.volume;
    }
  }
  // Enthalpy balance, pressure drop, heat streams.
  {
    const int64_t e = b.equation("Enthalpy balance");
    b.nz(kFT, e, idx[21]);
    for (int64_t s : subs) {
      refresh(s);
      // Entries 13, 16, 50 and 53 are per-substream, so they are read after refresh for each
      // substream.
      for (int k : {13, 16, 50, 53}) b.nz(kFF, e, idx[k]);
    }
  }
  // Links the pressure entries 3 and 28 with the drop at idx[19].
  b.equation("Reactor DP", kTT, {idx[3], idx[19], idx[28]});
  reactor::heat_streams(b, o30, ow11, ow12 > 0, idx[20], idx[21], idx[23], idx[22]);

  // Product equations of a single-phase outlet.
  if (single)
    for (std::size_t j = 0; j < subs.size(); ++j) {
      const int64_t s = subs[j];
      const std::string& pt = part[static_cast<std::size_t>(s)];
      const bool mixed = pt.empty();
      refresh(s);
      abbreviations(s);
      const int64_t entrain = idx[61] + static_cast<int64_t>(j);
      // The terms after a product's own rate: the outlet's rate and, with
      // entrainment, the entrained fraction.
      const auto vap_tail = [&](int64_t e, int k) {
        // For a mixed substream at phase 1, the vapour product adds only the outlet rate.
        // Otherwise it adds the rate and the entrained fraction when entrainment (option 15 = 2)
        // is on, and nothing without it.
        if (in.phase == 1 && mixed) {
          b.nz(kFT, e, idx[k]);
        } else if (o15 == 2) {
          b.nz(kFT, e, idx[k]);
          b.nz(kFT, e, entrain);
        }
      };
      const auto liq_tail = [&](int64_t e, int k) {
        // The liquid product adds the outlet rate at phase -1 or for a named substream, plus the
        // entrained fraction when entrainment is on.
        if (in.phase == -1 || !mixed) {
          b.nz(kFT, e, idx[k]);
          if (o15 == 2) b.nz(kFT, e, entrain);
        }
      };
      // base is 70 for the vapour and 86 for the liquid. Entries base + 3 to base + 6 are tied to
      // the outlet entries 43 to 46, and the compositions at base + 7 to those at entry 47.
      const auto product = [&](const std::string& prefix, int base, const auto& tail) {
        const std::string p = prefix + "_" + pt;
        int64_t e = b.equation(p + "MASS_RATE");
        b.nz(kFT, e, idx[base]);
        tail(e, 40);
        if (v) {
          e = b.equation(p + "VOLUME_RATE");
          b.nz(kFT, e, idx[base + 1]);
          tail(e, 41);
        }
        e = b.equation(p + "MOLE_RATE");
        b.nz(kFT, e, idx[base + 2]);
        tail(e, 42);
        const char* props[] = {"TEMPERATURE", "PRESSURE", "ENTHALPY", "MOLAR_VOLUME"};
        for (int q = 0; q < 4; ++q) {
          e = b.equation(p + props[q]);
          b.nz(kFT, e, idx[base + 3 + q]);
          b.nz(kFT, e, idx[43 + q]);
        }
        for (int64_t c = 1; c <= in.n(s); ++c) {
          e = b.equation(p + comp(c));
          b.nz(kFT, e, idx[base + 7] + c - 1);
          b.nz(kFF, e, idx[47] + c - 1);
        }
      };
      product(prod_vap, 70, vap_tail);
      product(prod_liq, 86, liq_tail);
    }

  // Outlet flash.
  if (flash) {
    // With products present, the flash port comes after their two ports.
    int64_t flash_port = single ? P + 4 : P + 2;
    nvar = idx[56] - 1;
    const int64_t outlet_flag = single ? 0 : 1;
    char name[kText], liq[40], vap[40], wat[40], leq[40], veq[40], weq[40];
    text::put(name, kText, outlet);
    text::put(liq, 40, ph_liq);
    text::put(vap, 40, ph_vap);
    text::put(wat, 40, ph_wat);
    text::put(leq, 40, eq_liq);
    text::put(veq, 40, eq_vap);
    text::put(weq, 40, eq_wat);
    const int64_t L = 65;
    // The entry after the last substream (counts[nss] and its list row) is also passed to the
    // flash builder.
    nuv_flash_build(nvar, neqn, nnz, in.nss, in.strm_class, in.counts, in.lists, in.max_comp,
                    in.counts[in.nss], in.lists + in.nss * in.max_comp, in.thermo, in.phase,
                    in.phase_option, in.chem, in.chem_rec, flash_port, one, in.volume_option,
                    in.options, zero, in.opt(15), in.opt(16), in.opt(19), in.opt(17), in.opt(18),
                    in.opt(20), h_eqn, v_eqn, name, liq, vap, wat, leq, veq, weq, A.var_names,
                    A.var_types, A.init, A.spec_letters, A.port_codes, outlet_flag, A.eqn_names,
                    A.nz_vars, A.nz_eqns, idx[26], idx[27], idx[28], idx[29], idx[30], idx[31],
                    idx[32], idx[33], idx[34], idx[35], idx[36], idx[37], idx[38], idx[39], zero,
                    idx[34], idx[37], idx[38], idx[39], kText, 40, 40, 40, 40, 40, 40, L, one, L);
  }

  // Outlet fugacity equations: named here, their non-zeroes from the host's
  // fixed pattern.
  if (single && n1 > 0) {
    abbreviations(1);
    // The names take up the next equation numbers, and neqn is then restored so that SARQ_FUGAS
    // writes those same rows' non-zeroes and advances neqn itself.
    const int64_t before = neqn;
    for (int64_t c = 1; c <= n1; ++c)
      b.equation(outlet + " " + padded_comp(in.comp_names, c) + " fug");
    neqn = before;
    const int64_t comp_at = in.phase == 1 ? idx[57] : idx[58];
    const int64_t fug_at = in.phase == 1 ? idx[59] : idx[60];
    SARQ_FUGAS(in.opt(4), in.counts, in.lists, in.thermo, in.phase, idx[27], idx[28], comp_at,
               fug_at, neqn, nnz, A.nz_eqns, A.nz_vars);
  }

  // Equilibria of the reactions not marked -1.
  {
    // The host's vapour test decides whether the equilibria read the vapour or the liquid
    // composition and fugacities.
    const bool vapour = SARQ_ISVAPOR(in.phase) != 0;
    const int64_t comp_at = vapour ? idx[57] : idx[58];
    const int64_t fug_at = vapour ? idx[59] : idx[60];
    int64_t j = 0;
    for (int64_t r = 1; r <= in.nrc; ++r) {
      if (in.flags[r - 1] == -1) continue;
      ++j;
      b.equation("RXN LOG KEQ " + in.num(r), kTT, {idx[96] + j - 1, idx[95] + j - 1, idx[27]});
      const int64_t e = b.equation("RXN EQUIL " + in.num(r), kTT, {idx[96] + j - 1, idx[28]});
      for (int64_t c = 1; c <= n1; ++c) {
        // Only components of the first substream with a coefficient in reaction r enter its
        // equilibrium row.
        if (!in.term(c, 1, r)) continue;
        b.nz(kTT, e, comp_at + c - 1);
        b.nz(kTT, e, fug_at + c - 1);
      }
    }
  }

  // Net generation.
  for (int64_t s : subs) {
    refresh(s);
    abbreviations(s);
    const std::string prefix = "Net Gen " + part[static_cast<std::size_t>(s)];
    for (int64_t c = 1; c <= in.n(s); ++c) {
      const int64_t e = b.equation(prefix + comp(c));
      b.nz(kTT, e, idx[98] + c - 1);
      // Each component's net generation row takes the extent of every reaction that has a
      // coefficient for it in this substream.
      for (int64_t r = 1; r <= in.nrc; ++r)
        if (in.term(c, s, r)) b.nz(kTT, e, idx[94] + r - 1);
    }
  }

  // The variable count is the layout's; the check compares equations and
  // non-zeroes.
  nvar = lim.vars;
  build::CheckOptions co;
  co.unit = in.err_unit;
  co.compare_vars = false;
  build::self_check(b, {lim.vars, lim.eqns, lim.nz}, co, errors);
}

}  // namespace
}  // namespace kest::requil

using namespace kest;

extern "C" void nuv_requil_build(
    const char*, const int64_t& nss, const int64_t& strm_class, char* comp_names,
    const int64_t* counts, const int64_t* lists, const int64_t& max_comp,
    const int64_t* inlet_counts, const int64_t* inlet_lists, int64_t* thermo,
    const int64_t& phase, const int64_t& phase_option, const int64_t& chem_flag,
    const int64_t& chem_rec, const int64_t&, const int64_t& volume_option,
    const int64_t* options, const char* inlet_names, const char* outlet_names,
    const char* heat_in_names, const char* heat_out_name, const int64_t& nrc,
    const int64_t* numbers, const int64_t* flags, const double* coefs, const int64_t& nvar,
    const int64_t& neqn, const int64_t& nnz, double* init, double* lower, double* upper,
    double* aux, double* scales, int64_t* nz_vars, int64_t* nz_eqns, char* var_names,
    char* eqn_names, char* class_letters, char* spec_letters, int64_t* port_codes,
    char* spec_quals, int64_t* var_types, const int64_t&, const int64_t& err_unit,
    int64_t& errors, int64_t, int64_t, int64_t, int64_t, int64_t, int64_t, int64_t, int64_t,
    int64_t, int64_t, int64_t) {
  // Negative counts are clamped to 0, so the loops over substreams, components and reactions then
  // do nothing.
  const requil::In in{.nss = std::max<int64_t>(nss, 0),
                      .strm_class = strm_class,
                      .comp_names = comp_names,
                      .counts = counts,
                      .lists = lists,
                      .max_comp = std::max<int64_t>(max_comp, 0),
                      .inlet_counts = inlet_counts,
                      .inlet_lists = inlet_lists,
                      .thermo = thermo,
                      .phase = phase,
                      .phase_option = phase_option,
                      .chem = chem_flag,
                      .chem_rec = chem_rec,
                      .volume_option = volume_option,
                      .options = options,
                      .inlet_names = inlet_names,
                      .outlet_names = outlet_names,
                      .heat_in_names = heat_in_names,
                      .heat_out_name = heat_out_name,
                      .nrc = std::max<int64_t>(nrc, 0),
                      .numbers = numbers,
                      .flags = flags,
                      .coefs = coefs,
                      .err_unit = err_unit};
  const build::Arrays arrays{init,      lower,        upper,        aux,        scales,
                             nz_vars,   nz_eqns,      var_names,    eqn_names,  class_letters,
                             spec_letters, port_codes, spec_quals,  var_types};
  // The caller's array sizes become the limits that the builder never writes past.
  requil::structure(in, arrays, {nvar, neqn, nnz}, errors);
}
