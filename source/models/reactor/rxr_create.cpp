// Kinetic reactor creation: the configuration path split and checked, the
// kinetics configuration filled through the reactor library, then the base
// create, which has the library size the block, makes the record, packs the
// configuration, lists the non-zeroes, writes the initial values, names the
// structure and makes the ports.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "host/nuvmalloc.h"
#include "host/quodms.h"
#include "host/tavsolv.h"
#include "host/wikest.h"
#include "host/wirxr.h"
#include "kestlink/kestblk.h"
#include "kestlink/record.h"
#include "kesttext/fixed_text.h"
#include "models/common/builder.h"
#include "models/common/common.h"
#include "models/common/output.h"
#include "models/common/units.h"
#include "models/reactor/rxr.h"
#include "models/reactor/rxr_build.h"
#include "models/reactor/rxr_config.h"
#include "models/reactor/rxr_library.h"

namespace kest::rxr {

int64_t packed_item(int64_t block, int j) { return ib0[rec::word(block, kPackedWord) + j - 1]; }

Model model_of(int64_t code) {
  switch (code) {
    case 54:
      return Model::Cstr;
    case 57:
      return Model::Tbr;
    case 58:
      return Model::Bfb;
    default:
      return Model::Pfr;
  }
}

namespace {

using rec::word;

constexpr int64_t kPathWidth = 32;
// Rounds of the sizing loop before the library is taken as never satisfied.
constexpr int kSizingRounds = 100;

// The "not generated" box on a channel, naming a block or configuration.
void not_generated(int64_t unit, const char* name) {
  const std::string shown(text::view(name, 32));
  out::box(unit, text::BoxKind::Error,
           {"  RXR model \"" + shown + "\" NOT generated. ",
            "  Processing halted due to errors or user request."},
           6);
}

// A plain line on the default output.
void default_line(const char* text) {
  std::printf("%s\n", text);
  std::fflush(stdout);
}

// The sizing work arrays in the integer store (offsets, 0 = none) and the
// real work array.
struct Work {
  int64_t lw = 0, lnz = 0, ls = 0;
  int64_t work = 0, nz[6] = {}, s[3] = {}, real = 0;

  int64_t* at(int64_t off) { return &ib0[off]; }
  // Allocates an array of at least one entry; false when the store refuses.
  static bool take(int64_t& off, int64_t n) {
    off = NUV_IMALLOC(std::max<int64_t>(n, 1));
    return off != 0;
  }
  static void drop(int64_t& off) {
    if (off != 0) NUV_IFREE(off);
    off = 0;
  }
  bool take_nz() {
    bool ok = true;
    for (int64_t& o : nz) ok = take(o, lnz) && ok;
    return ok;
  }
  void drop_nz() {
    for (int64_t& o : nz) drop(o);
  }
  void release() {
    drop(work);
    drop_nz();
    for (int64_t& o : s) drop(o);
    if (real != 0) NUV_DFREE(real);
    real = 0;
  }
};

// The three areas of the packed configuration.
struct Packed {
  int64_t ilen = 0, rlen = 0, clen = 0;
  int64_t ipos = 0, rpos = 0, cpos = 0;
  void release() {
    if (rpos != 0) NUV_DFREE(rpos);
    if (cpos != 0) NUV_CFREE(cpos);
    if (ipos != 0) NUV_IFREE(ipos);
    rpos = cpos = ipos = 0;
  }
};

}  // namespace
}  // namespace kest::rxr

using namespace kest;
using namespace kest::rxr;

// The base create's arguments from the kinetics configuration: W(n), T(n)
// and R(n) give field n as words, text or reals.
#define KEST_RXR_BASE_ARGS                                                                        \
  block, T(1), block_name, T(3), T(4), T(5), W(7), W(8), W(9), W(10), W(11), W(21), d.nc, W(22),  \
      W(23), W(24), W(25), W(26), d.n_param, W(27), W(28), W(29), W(30), W(31), W(32), W(33),     \
      W(34), W(35), W(36), W(37), W(38), W(39), W(40), W(41), W(42), W(46), W(47), W(48), W(49),  \
      W(50), W(51), W(52), W(53), W(54), W(19), W(20), W(80), T(82), W(83), W(84), R(85), W(86),  \
      W(87), W(88), W(89), W(90), W(92), W(94), W(98), W(99), W(100), W(101), W(102), W(103),     \
      W(104), W(105), T(106), W(109), W(110), T(111), W(112), W(113), W(114), W(115), W(116),     \
      W(117), W(118), W(119), W(120), W(121), W(122), W(123), T(124), T(125), T(126), T(127),     \
      W(128), W(129), W(130), W(131), W(132), W(134), W(135), W(136), W(137), W(138), 48, 32, 80, \
      32, 16, 32, 12, 20, 18, 18, 18, 18

extern "C" void nuv_rxr_base_create(KEST_RXR_BASE_PARAMS) {
  const lib::Table* t = lib::table();
  int64_t two = 2;
  if (t == nullptr || !lib::problem().empty()) {
    KESTBLK_SETDEFAULTUNITS_F(two, *f138);
    return;
  }
  int64_t& status = *f138;
  // Sizing state: discretisation and index tables, the sizing tables, the
  // real scratch and the naming routines' two areas.
  std::vector<int64_t> ta(20032, 0), tb(20, 0), tc(20032, 0);
  int64_t d1[20] = {}, d2[100] = {}, tt[7][20] = {};
  double real_scratch[2] = {};
  char area80[80];
  std::fill(std::begin(area80), std::end(area80), ' ');
  int64_t area5[5] = {};
  int64_t real_len = 1, point = 0, sizing = 0, wide = 0, result1 = 0, result2 = 0;
  int64_t nvar = 0, neq = 0, nnz = 0;
  const int64_t one = 1, zero = 0;

  t->duidx(*f98, f99[0], one, one, d1);
  t->du_ini(*f98, f100, zero, zero, d1, d2);

  const Model model = model_of(f7[4]);
  const bool tank = model == Model::Cstr;
  if (!tank) {
    auto vidx = model == Model::Tbr ? t->tbrvidx : model == Model::Bfb ? t->bfbvidx : t->pfrvidx;
    vidx(nc, *f23, f26, f47, f48, nparam, *f109, result1, f7, f8, f27, f9, sizing, wide, result2,
         ta.data(), tb.data(), tc.data());
    point = sizing - wide;
  } else {
    t->cstrvidx(nc, *f23, f26, f47, f48, nparam, *f109, result1, f7, f8, f27, f9, nvar, result2,
                ta.data(), tb.data(), tc.data());
  }

  Work k;
  const int64_t s = sizing;
  switch (model) {
    case Model::Pfr:
      k.lw = 30 * s, k.ls = 2 * s;
      break;
    case Model::Bfb:
      k.lw = 10 * s, k.ls = 5 * s;
      break;
    case Model::Tbr:
      k.lw = 10 * s, k.ls = 2 * s;
      break;
    case Model::Cstr:
      k.lw = 20 * nvar, k.ls = 20 * nvar;
      break;
  }
  k.lnz = tank ? 100 * nvar : 10 * d1[0] * d1[1] * s;
  k.lw = std::max<int64_t>(k.lw, 1);
  k.lnz = std::max<int64_t>(k.lnz, 1);
  bool allocated = Work::take(k.work, k.lw) && k.take_nz();
  for (int64_t& o : k.s) allocated = Work::take(o, k.ls) && allocated;

  // The sizing loop: the library asks for a longer work array (10) or more
  // non-zero room (20, with the count it needs); both grow by at least one.
  // The non-zero count going in is the capacity of the six lists.
  auto asdr = model == Model::Tbr ? t->tbrasdr : model == Model::Bfb ? t->bfbasdr : t->pfrasdr;
  // The stirred tank's count goes in as the capacity too: without it the
  // library could not know how much of the lists it may write.
  for (int round = 1; allocated; ++round) {
    int64_t* nz[6];
    for (int i = 0; i < 6; ++i) nz[i] = k.at(k.nz[i]);
    int64_t* s1 = k.at(k.s[0]);
    int64_t* s2 = k.at(k.s[1]);
    int64_t* s3 = k.at(k.s[2]);
    status = 0;
    nnz = k.lnz;
    if (tank) {
      t->cstrnmas(nc, *f23, f26, *f46, f47, f48, nparam, *f109, f10, f11, f7, f8, f27, f28, f29,
                  f30, f31, f32, f33, f34, f35, f36, f37, f38, f39, f40, f41, f42, f50, f51, f52,
                  f53, f113, f114, f9, f20, f85, nvar, neq, nnz, tt[0], nz[0], nz[1], ta.data(),
                  tb.data(), tc.data(), tt[1], tt[2], nz[2], nz[3], tt[3], nz[4], nz[5], tt[4], s1,
                  tt[5], s2, tt[6], s3, k.lw, k.at(k.work), real_len, real_scratch, *f136, *f137,
                  status);
      break;  // no retry for the stirred tank
    }
    asdr(nc, *f23, f26, *f46, f47, f48, nparam, *f109, result1, f10, f11, f7, f8, f27, f28, f29,
         f30, f31, f32, f33, f34, f35, f36, f37, f38, f39, f40, f41, f42, f50, f51, f52, f53, f113,
         f114, f9, f20, f85, point, wide, nvar, neq, ta.data(), tb.data(), tc.data(), nnz, tt[0],
         nz[0], nz[1], tt[1], tt[2], nz[2], nz[3], tt[3], nz[4], nz[5], tt[4], s1, tt[5], s2, tt[6],
         s3, d1, d2, k.lw, k.at(k.work), real_len, real_scratch, *f136, *f137, status);
    if ((status != 10 && status != 20) || round == kSizingRounds) break;
    if (status == 10) {
      Work::drop(k.work);
      const auto grown = static_cast<int64_t>(1.1f * static_cast<float>(k.lw));
      k.lw = std::max(grown, k.lw + 1);
      allocated = Work::take(k.work, k.lw);
    } else {
      k.drop_nz();
      const auto grown = static_cast<int64_t>(1.1f * static_cast<float>(nnz));
      k.lnz = std::max(grown, k.lnz + 1);
      allocated = k.take_nz();
    }
  }
  if (!allocated) status = std::max<int64_t>(status, 0) + 1;
  if (status == 0) {
    real_len = 2 * nvar;
    k.real = NUV_DMALLOC(std::max<int64_t>(real_len, 1));
    if (k.real == 0) status = 1;
  }
  if (status != 0) {
    not_generated(*f137, name);
    KESTBLK_SETDEFAULTUNITS_F(two, *f138);
    k.release();
    return;
  }

  // The record. Grouping keeps the library's order of the non-zeroes.
  f11[5] = 0;
  const int64_t words = kRecordWords;
  block = KESTBLK_BASE_CREATE_F(words, name, nvar, neq, nnz, 32);
  Packed p;
  auto fail = [&] {
    if (block != 0) {
      p.release();
      word(block, kPackedWord) = 0;
      KESTBLK_BASE_DESTROY_F(block);
    }
    block = 0;
    KESTBLK_SETDEFAULTUNITS_F(two, *f138);
    k.release();
  };
  if (block == 0) return fail();
  const int64_t title_len = 80, dir_len = 48, option_words = 100;
  word(block, rec::kTitle) = KEST_COPY_CVECTOR(f3, title_len, 80);
  word(block, rec::kDir) = KEST_COPY_CVECTOR(f1, dir_len, 48);
  word(block, rec::kOptions) = KEST_COPY_IVECTOR(f11, option_words);
  if (word(block, rec::kTitle) == 0 || word(block, rec::kDir) == 0 ||
      word(block, rec::kOptions) == 0)
    return fail();

  // The packed configuration: sizes, then the three areas, then the copy.
  auto pack = [&](const char* mode, int64_t* istore, double* rstore, char* cstore) {
    t->rxrdtob(mode, p.ilen, p.ipos, istore, p.rlen, p.rpos, rstore, p.clen, p.cpos, cstore, f5, nc,
               *f23, f26, f46, f47, f48, nparam, f109, f112, f49, result1, result2, point, wide,
               f10, f7, f8, f27, f28, f29, f30, f31, f34, f35, f36, f37, f38, f39, f40, f41, f50,
               f51, f52, f53, f113, f110, f114, f9, f80, ta.data(), tb.data(), tc.data(), tt[0],
               k.at(k.nz[0]), k.at(k.nz[1]), tt[1], tt[2], k.at(k.nz[2]), k.at(k.nz[3]), tt[3],
               k.at(k.nz[4]), k.at(k.nz[5]), tt[4], k.at(k.s[0]), tt[5], k.at(k.s[1]), tt[6], f32,
               f33, f42, f54, f87, f88, f89, f90, f92, f94, f84, f85, f132, f134, d1, d2, f135,
               *f138, 1, 1, 16);
  };
  static char one_char = ' ';
  pack("I", k.at(k.work), real_scratch, &one_char);
  p.ipos = NUV_IMALLOC(std::max<int64_t>(p.ilen, 1));
  if (p.ipos != 0) p.rpos = NUV_DMALLOC(std::max<int64_t>(p.rlen, 1));
  if (p.rpos != 0) p.cpos = NUV_CMALLOC(std::max<int64_t>(p.clen, 1));
  if (p.cpos == 0) {
    default_line("Error in allocating configuration space");
    *f138 += 1;
    return fail();
  }
  word(block, kPackedWord) = p.ipos;
  pack("L", &ib0[1], &b0[1], &cb0[1]);

  NUV_RXR_REG_MTHDS_F(block);

  const build::Arrays a = build::arrays_of(block);
  std::fill(a.init, a.init + std::max<int64_t>(nvar, 0), 0.0);
  // Every creation starts its own count.
  int64_t count = 0;
  const int64_t* nz1 = k.at(k.nz[0]);
  const int64_t* nz2 = k.at(k.nz[1]);
  const int64_t minus = -1, three = 3;
  for (int64_t i = 1; i <= nnz; ++i)
    SARQ_NEXT_NZ(minus, minus, three, zero, nz1[i - 1], count, a.nz_eqns, a.nz_vars, nz2[i - 1]);

  NUV_SARQGROUP(block, *f138);
  if (*f138 != 0) return fail();

  // Initial values in mode "B" into the word-43 array; the status is not
  // looked at here (the host's set-up copies whatever was written).
  int64_t ini_status = 0;
  const int64_t item38 = packed_item(block, 38), item55 = packed_item(block, 55);
  if (!tank) {
    auto ini = model == Model::Tbr ? t->tbrini : model == Model::Bfb ? t->bfbini : t->pfrini;
    ini("B", a.init, f98, f99, &point, &wide, &nc, f23, f26, f46, f47, f48, &nparam, f109, f10, f11,
        f7, f8, f27, f28, f29, f30, f31, f32, f33, f34, f35, f36, f37, f38, f39, f40, f41, f42, f50,
        f51, f52, f53, f54, f113, f114, f9, &ib0[item38], f84, f85, f104, f105, f87, f88, f89, f90,
        f92, f94, f130, f131, f132, f134, f135, nvar, neq, ta.data(), tb.data(), tc.data(), tt[5],
        &ib0[item55], &k.lw, k.at(k.work), &real_len, &b0[k.real], *f136, *f137, ini_status, 1);
  } else {
    t->cstrini("B", a.init, &nc, f23, f26, f46, f47, f48, &nparam, f109, f10, f11, f7, f8, f27, f28,
               f29, f30, f31, f32, f33, f34, f35, f36, f37, f38, f39, f40, f41, f42, f50, f51, f52,
               f53, f54, f113, f114, f9, &ib0[item38], f84, f85, f104, f105, f87, f88, f89, f90,
               f92, f94, f130, f131, f132, f134, f135, nvar, neq, ta.data(), tb.data(), tc.data(),
               tt[5], &ib0[item55], &k.lw, k.at(k.work), &real_len, &b0[k.real], *f136, *f137,
               ini_status, 1);
  }

  // The naming routine. The record's texts were not stored through
  // NUV_BLDCMN, so the block being built is made known here.
  build::set_current_block(block);
  int64_t nr = *f23, ns = *f46, na = *f109, debug = *f21, segments = *f98;
#define KEST_RXR_NAMING_HEAD                                                                       \
  f1, name, area80, f7, f8, f5, f10, f11, f9, nc, f22, nr, f24, f25, f26, f27, f28, f29, f30, f31, \
      f32, f33, f34, f35, f36, f37, f38, f39, ns, f47, f48, f50, f51, f52, f53, f54, f19, area5,   \
      f20, f80, f82, f83, f85, f86, f88, f89, f90, f92, f94, f106, na, f110, f111, f113, f114,     \
      f125, f126, f127, debug
#define KEST_RXR_NAMING_TAIL                                                                       \
  nvar, neq, nnz, a.init, a.lower, a.upper, a.aux, a.nz_vars, a.nz_eqns, a.var_names, a.eqn_names, \
      a.class_letters, a.spec_letters, a.port_codes, a.spec_quals, a.var_types, *f136, *f137,      \
      *f138, 48, 32, 80, 16, 32, 12, 20, 18, 18, 18, 1, 1, 1, 1, 1
  switch (model) {
    case Model::Cstr:
      nuv_rxr_build_cstr(KEST_RXR_NAMING_HEAD, KEST_RXR_NAMING_TAIL);
      break;
    case Model::Tbr:
      nuv_rxr_build_tbr(KEST_RXR_NAMING_HEAD, point, wide, segments, f99, KEST_RXR_NAMING_TAIL);
      break;
    case Model::Bfb:
      nuv_rxr_build_bfb(KEST_RXR_NAMING_HEAD, point, wide, segments, f99, KEST_RXR_NAMING_TAIL);
      break;
    case Model::Pfr:
      nuv_rxr_build_pfr(KEST_RXR_NAMING_HEAD, point, wide, segments, f99, KEST_RXR_NAMING_TAIL);
      break;
  }
#undef KEST_RXR_NAMING_HEAD
#undef KEST_RXR_NAMING_TAIL

  // A block without its ports cannot be evaluated in a flowsheet: it is not
  // handed back.
  if (KESTBLK_CREATEPORTS_F(block) == 0) {
    out::line(*f137, "ERROR WHILE CREATING PORTS");
    *f138 += 1;
    return fail();
  }
  KESTBLK_SETDEFAULTUNITS_F(two, *f138);
  k.release();
}

extern "C" void nuv_rxr_create_cfg(char* path, char* block_name, int64_t&, int64_t& block, int64_t,
                                   int64_t) {
  namespace cfg = kest::rxr::cfg;
  int64_t* w136 = cfg::words(136);
  int64_t* w137 = cfg::words(137);
  int64_t* w138 = cfg::words(138);
  *w136 = SARQ_INT("STD", 3);
  *w137 = SARQ_INT("ERR", 3);
  const lib::Table* t = lib::table();
  if (t == nullptr || !lib::problem().empty()) {
    out::history("nuv_rxr_create_cfg", "Reactor library not available");
    return;
  }
  // The path over its first 32 characters: the directory up to the last
  // separator, the configuration name after it.
  const std::string_view whole = text::view(path, kPathWidth);
  const int64_t significant = SARQ_STRLEN(path, kPathWidth);
  std::string_view shown = whole.substr(0, static_cast<size_t>(std::max<int64_t>(significant, 0)));
  const size_t cut = shown.find_last_of("\\/");
  const std::string_view dir =
      cut == std::string_view::npos ? std::string_view() : shown.substr(0, cut + 1);
  const std::string_view file = cut == std::string_view::npos ? shown : shown.substr(cut + 1);
  text::put(cfg::text(1), 48, dir);
  text::put(cfg::text(2), 32, file);

  int64_t result = 0, exists = 0, inquiry = 0;
  SARQ_INQUIRE(result, cfg::text(1), cfg::text(2), "CFG", "EXIST", " ", exists, inquiry, 48, 32, 3,
               5, 1);
  if ((exists & 1) == 0) {
    const std::vector<std::string> body = {"  Can not find configuration file: " +
                                           std::string(shown)};
    out::box(*w136, text::BoxKind::Error, body, 6);
    out::box(*w137, text::BoxKind::Error, body, 6);
    return;
  }
  if (inquiry != 0) return;

  cfg::reset();
  const int64_t one = 1, two = 2;
  KESTBLK_SETDEFAULTUNITS_F(one, *w138);
  auto leave = [&](bool boxed) {
    if (boxed) not_generated(*w137, cfg::text(2));
    KESTBLK_SETDEFAULTUNITS_F(two, *w138);
  };
  cfg::read(*t);
  if (*w138 != 0) return leave(true);
  t->set_mechid(cfg::text(5), 16);
  t->set_thermo(cfg::words(10));
  t->set_genopt(cfg::words(11));
  t->set_comp_id(cfg::words(86));
  auto* W = cfg::words;
  auto* T = cfg::text;
  t->procuser(T(2), W(23), T(106), W(27), W(9), W(115), W(116), W(117), W(118), W(119), W(120),
              W(121), W(122), W(123), T(124), T(125), T(126), T(127), W(128), W(129), W(130),
              W(131), W(138), W(136), W(137), 32, 12, 18, 18, 18, 18);
  if (*w138 != 0) return leave(true);
  cfg::check(*t);
  if (*w138 != 0) return leave(false);
  cfg::Derived d = cfg::derive();
  auto* R = cfg::reals;
  nuv_rxr_base_create(KEST_RXR_BASE_ARGS);
}
