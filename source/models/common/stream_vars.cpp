#include "models/common/stream_vars.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/ferutil.h"
#include "host/quodms.h"
#include "host/wikest.h"
#include "kesttext/fixed_text.h"
#include "kestlink/record.h"
#include "models/common/builder.h"
#include "models/common/output.h"

namespace {

using kest::build::Builder;
using kest::build::kNzA;
using kest::build::kNzB;
using kest::build::kNzC;

constexpr int64_t kSubstreamWidth = 24;  // substream names as asked for here
constexpr int64_t kHeadWidth = 40;       // prefix and substream name together
constexpr int64_t kAbbrWidth = 32;       // abbreviations as the host gives them
constexpr int64_t kAbbrNameWidth = 16;   // ... as they enter variable names
constexpr int64_t kAbbrEqnWidth = 12;    // ... as they enter equation names

// Characters of a routine's own: in place up to N, from the heap beyond,
// since every stream of a block asks for its own few.
template <size_t N>
class Scratch {
 public:
  explicit Scratch(size_t n)
      : heap_(n > N ? std::make_unique_for_overwrite<char[]>(n) : nullptr),
        data_(n > N ? heap_.get() : local_) {}
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  char* data() { return data_; }
  const char* data() const { return data_; }

 private:
  char local_[N];
  std::unique_ptr<char[]> heap_;
  char* data_;
};

// Names a variable of a name array of the caller's width. Positions outside
// the block being built are not written.
class VarNamer {
 public:
  VarNamer(char* names, int64_t width, int64_t* types)
      : names_(names), width_(width), types_(types),
        limit_(kest::build::current_limits().vars) {}

  void name(int64_t v, std::string_view text, int64_t type) const {
    if (v < 1 || v > limit_) return;
    kest::text::put_element(names_, v, width_, text);
    types_[v - 1] = type;
  }

  // Names a run of variables sharing a head: the head is laid out once,
  // blank-padded to the width, and each name is that field with its
  // quantity written after the head (cut at the width like any name).
  class Run {
   public:
    Run(const VarNamer& namer, std::string_view head)
        : namer_(namer),
          size_(static_cast<size_t>(std::max<int64_t>(namer.width_, 0))),
          field_(size_),
          head_(std::min(head.size(), size_)) {
      std::fill_n(field_.data(), size_, ' ');
      std::copy_n(head.data(), head_, field_.data());
    }

    void name(int64_t v, std::string_view quantity, int64_t type) const {
      if (char* f = start(v, type)) {
        const size_t n = std::min(quantity.size(), size_ - head_);
        if (n > 0) std::memcpy(f + head_, quantity.data(), n);
      }
    }

    // The same with the quantity a fixed-width text of kAbbrNameWidth
    // characters, taken up to its first NUL and blank-padded. Its trailing
    // blanks land on the field's own, so the name reads as with the text
    // trimmed, without looking for where the blanks start (this runs once
    // per component of every stream).
    void name_fixed(int64_t v, const char* text, int64_t type) const {
      char* f = start(v, type);
      if (f == nullptr) return;
      constexpr size_t kWidth = kAbbrNameWidth;
      static_assert(kAbbrNameWidth <= kAbbrWidth, "the text is read from a host abbreviation");
      const size_t room = size_ - head_;
      const size_t n = kest::text::nul_free_prefix(text, kWidth);
      // Nearly always the whole text goes in as it is, copied straight
      // across: through a buffer filled piecewise the copy would wait for
      // the pieces to land.
      if (room >= kWidth && n == kWidth) {
        std::memcpy(f + head_, text, kWidth);
        return;
      }
      char piece[kWidth];
      std::memcpy(piece, text, n);
      std::memset(piece + n, ' ', kWidth - n);
      std::memcpy(f + head_, piece, std::min(room, kWidth));
    }

   private:
    // Variable v's field laid out with the head and its type set; nullptr
    // when v is outside the block or names have no width.
    char* start(int64_t v, int64_t type) const {
      if (v < 1 || v > namer_.limit_) return nullptr;
      namer_.types_[v - 1] = type;
      if (size_ == 0) return nullptr;
      char* f = kest::text::element(namer_.names_, v, namer_.width_);
      // The block record's own width, copied as a constant, is by far the
      // most common.
      if (size_ == kest::rec::kNameWidth)
        std::memcpy(f, field_.data(), kest::rec::kNameWidth);
      else
        std::memcpy(f, field_.data(), size_);
      return f;
    }

    const VarNamer& namer_;
    size_t size_;
    Scratch<kest::rec::kNameWidth> field_;
    size_t head_;
  };

 private:
  char* names_;
  int64_t width_;
  int64_t* types_;
  int64_t limit_;
};

// The abbreviations of count components, 32 characters each as the host
// writes them. The work area holds at least max_comp slots and always one per
// component asked for; only the slots of the components asked for are read.
class Abbreviations {
 public:
  Abbreviations(const int64_t& count, const int64_t* ids, int64_t max_comp)
      : area_(static_cast<size_t>(std::max<int64_t>({max_comp, count, 1}) * kAbbrWidth)) {
    int64_t status = 0;  // not examined: an unknown component reads blank
    SARQ_COMPABBR(count, ids, area_.data(), status, kAbbrWidth);
  }

  // Component k (from 1), cut to width characters, without trailing blanks.
  std::string_view cut(int64_t k, int64_t width) const {
    return kest::text::view(area_.data() + (k - 1) * kAbbrWidth, std::min(width, kAbbrWidth));
  }
  // Component k's field as the host wrote it.
  const char* field(int64_t k) const { return area_.data() + (k - 1) * kAbbrWidth; }

 private:
  Scratch<128 * kAbbrWidth> area_;  // up to 128 components in place
};

}  // namespace

extern "C" void nuv_stream_vars(const int64_t& nsub, const int64_t& first,
                                const int64_t& strm_class, const char* prefix,
                                const int64_t* ncomp, const int64_t* comp_ids,
                                const int64_t& max_comp, const int64_t& mass_flag,
                                const int64_t& vol_flag, int64_t& nvar, char* var_names,
                                int64_t* var_types, int64_t prefix_len, int64_t var_names_len) {
  using namespace kest::build;
  const VarNamer namer(var_names, var_names_len, var_types);
  const std::string_view pfx = kest::text::view(prefix, prefix_len);

  for (int64_t s = first; s < first + nsub; ++s) {
    const int64_t& nc = ncomp[s - 1];
    if (nc == 0) continue;

    std::string head;
    if (!pfx.empty()) head.append(pfx).push_back('_');
    if (strm_class != 0) {
      char substream[kSubstreamWidth];
      SARQ_INQ_SSNAME(strm_class, s, substream, kSubstreamWidth);
      const std::string_view name = kest::text::view(substream, kSubstreamWidth);
      if (name != "MIXED") head.append(name).push_back('_');
    }
    head = kest::text::fit(head, kHeadWidth);
    head.resize(static_cast<size_t>(DMS_STRLEN(head.data(), kHeadWidth)));

    const VarNamer::Run run(namer, head);
    auto append = [&](std::string_view quantity, int64_t type) { run.name(++nvar, quantity, type); };
    if (mass_flag >= 1) {
      append("MASS", kTypeMassFlow);
      if (vol_flag >= 1) append("VOLUME", kTypeVolumeFlow);
      if (mass_flag >= 3) append("STDVOL", kTypeVolumeFlow);
    }
    append("MOLES", kTypeMoleFlow);
    append("TEMP", kTypeTemperature);
    append("PRES", kTypePressure);
    append("ENTH", kTypeMolarEnthalpy);
    append("MVOL", kTypeMolarVolume);

    const Abbreviations abbr(nc, comp_ids + (s - 1) * max_comp, max_comp);
    for (int64_t k = 1; k <= nc; ++k) run.name_fixed(++nvar, abbr.field(k), kTypeMoleFraction);
  }
}

extern "C" void nuv_solid_build(
    const int64_t& /*unused1*/, int64_t& neqn, int64_t& nnz, const int64_t& s,
    const int64_t& strm_class, const char* prefix, const int64_t* ncomp, const int64_t* comp_ids,
    const int64_t& max_comp, const int64_t& /*unused10*/, const int64_t& /*unused11*/,
    const int64_t& /*unused12*/, const int64_t& ref_flag, const int64_t& inq_flag1,
    const int64_t& inq_flag2, const int64_t& enthalpy_eqn, const int64_t& volume_eqn,
    char* var_names, int64_t* var_types, const char* /*spec_letters*/,
    const int64_t* /*unused21*/, char* eqn_names, int64_t* nz_vars, int64_t* nz_eqns,
    const int64_t& var_moles, const int64_t& var_temp, const int64_t& var_pres,
    const int64_t& /*unused28*/, const int64_t& /*unused29*/, const int64_t& var_first_frac,
    const int64_t& var_sol_moles, const int64_t& var_sol_temp, const int64_t& var_sol_pres,
    const int64_t& var_sol_enth, const int64_t& var_sol_mvol, const int64_t& var_sol_first_frac,
    const int64_t& var_sum, const int64_t& var_inert, int64_t prefix_len, int64_t var_names_len,
    int64_t /*spec_letters_len*/, int64_t /*eqn_names_len*/) {
  using namespace kest::build;
  const int64_t& ns = ncomp[s];
  if (ns == 0) return;

  const int64_t mode = inq_flag1 <= 0 ? 0 : (inq_flag2 <= 0 ? 1 : 2);
  const int64_t whole = -1, unused = 0;
  int64_t length = 0;  // not needed here
  SARQ_INQ_LSTREAM(whole, ncomp, unused, mode, length);
  const int64_t* solid_ids = comp_ids + s * max_comp;
  const Abbreviations abbr(ns, solid_ids, max_comp);

  // Variables, at the positions the caller reserved.
  const VarNamer namer(var_names, var_names_len, var_types);
  const std::string_view pfx = kest::text::view(prefix, prefix_len);
  const std::string sol = pfx.empty() ? std::string("SOL") : std::string(pfx) + "_SOL";
  namer.name(var_inert,
             pfx.empty() ? std::string("Inert Solids Fraction")
                         : std::string(pfx) + "_Inert Solids Fraction",
             kTypeDimensionless);
  int64_t v = var_inert;
  const int64_t one = 1, off = 0;
  nuv_stream_vars(one, one, strm_class, sol.data(), &ns, solid_ids, max_comp, off, off, v,
                  var_names, var_types, static_cast<int64_t>(sol.size()), var_names_len);
  namer.name(var_sum, sol + "_SUM", kTypeMoleFraction);

  // The stream's own fraction of each solid component, found in its first
  // substream. A solid the stream does not carry has none: its non-zeroes on
  // the stream's fraction are left out (the block's self-check then fails).
  const int64_t count = std::max<int64_t>(ns, 0);
  std::vector<int64_t> stream_frac(static_cast<size_t>(count), 0);
  const int64_t step = 1;
  for (int64_t k = 1; k <= count; ++k) {
    const int64_t p = FERUTL_KIVEC(solid_ids[k - 1], comp_ids, step, ncomp[0]);
    if (p == 0)
      kest::out::history("nuv_solid_build", "Solid component not in stream");
    else
      stream_frac[static_cast<size_t>(k - 1)] = var_first_frac + p - 1;
  }
  auto solid_frac = [&](int64_t k) { return var_sol_first_frac + k - 1; };

  int64_t no_var = 0;
  Arrays arrays{};
  arrays.var_names = var_names;
  arrays.var_types = var_types;
  arrays.eqn_names = eqn_names;
  arrays.nz_vars = nz_vars;
  arrays.nz_eqns = nz_eqns;
  Builder b(arrays, current_limits(), no_var, neqn, nnz);

  int64_t e = b.equation("Solid Phase Fraction", kNzB, {var_inert});
  for (int64_t f : stream_frac)
    if (f != 0) b.nz(kNzB, e, f);

  b.equation("SOL_MOLE_RATE", kNzB, {var_moles, var_inert, var_sol_moles});
  b.equation("SOL_TEMPERATURE", kNzC, {var_temp, var_sol_temp});
  b.equation("SOL_PRESSURE", kNzB, {var_pres, var_sol_pres});

  // Enthalpy and molar volume; the caller's equations of the same quantity
  // get the solid one and the solid amount.
  const int64_t none = 0;
  e = b.equation("SOL_ENTHALPY", kNzB, {var_sol_temp, var_sol_pres});
  b.nz(kNzA, e, var_sol_enth);
  for (int64_t k = 1; k <= count; ++k) b.nz(kNzB, e, solid_frac(k));
  nuv_nz_pair(nnz, ref_flag, enthalpy_eqn, none, nz_vars, nz_eqns, var_sol_moles, var_sol_enth,
              none, var_inert);

  e = b.equation("SOL_MOLAR_VOLUME", kNzB, {var_sol_temp, var_sol_pres});
  b.nz(kNzA, e, var_sol_mvol);
  for (int64_t k = 1; k <= count; ++k) b.nz(kNzB, e, solid_frac(k));
  nuv_nz_pair(nnz, ref_flag, none, volume_eqn, nz_vars, nz_eqns, var_sol_moles, none,
              var_sol_mvol, var_inert);

  for (int64_t k = 1; k <= count; ++k) {
    e = b.equation("SOL_" + std::string(abbr.cut(k, kAbbrEqnWidth)));
    if (const int64_t f = stream_frac[static_cast<size_t>(k - 1)]; f != 0) b.nz(kNzB, e, f);
    b.nz(kNzB, e, var_inert);
    b.nz(kNzB, e, solid_frac(k));
  }

  e = b.equation("SOL_SUM_MF", kNzC, {var_sum});
  for (int64_t k = 1; k <= count; ++k) b.nz(kNzC, e, solid_frac(k));
}

extern "C" void nuv_nz_pair(int64_t& nnz, const int64_t& flag, const int64_t& eqn1,
                            const int64_t& eqn2, int64_t* nz_vars, int64_t* nz_eqns,
                            const int64_t& var_flagged, const int64_t& var1, const int64_t& var2,
                            const int64_t& var_unflagged) {
  using namespace kest::build;
  int64_t no_var = 0, no_eqn = 0;
  Arrays arrays{};
  arrays.nz_vars = nz_vars;
  arrays.nz_eqns = nz_eqns;
  Builder b(arrays, current_limits(), no_var, no_eqn, nnz);
  const int64_t second = flag != 0 ? var_flagged : var_unflagged;
  if (eqn1 != 0) {
    b.nz(kNzA, eqn1, var1);
    b.nz(kNzA, eqn1, second);
  }
  if (eqn2 != 0) {
    b.nz(kNzA, eqn2, var2);
    b.nz(kNzA, eqn2, second);
  }
}
