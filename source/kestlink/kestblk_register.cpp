#include <cstring>
#include <string>

#include "host/nuvblk.h"
#include "host/vellblk.h"
#include "host/wiq3utils.h"
#include "host/zelkutils.h"
#include "kesttext/fixed_text.h"
#include "kestlink/kestblk_messages.h"
#include "kestlink/kestblk_names.h"
#include "kestlink/kestblk.h"
#include "kestlink/record.h"

namespace {

using namespace kest::rec;

constexpr int64_t kVarNameRead = 63;  // a variable name's last two characters are not used
constexpr int64_t kEqnNameRead = kNameWidth;

// Every array registration reads must exist: a block its family kept after
// a failed build may name none, and an address is never formed from 0.
bool arrays_present(int64_t blk, int32_t nv, int32_t ne) {
  if (nv > 0)
    for (int w : {kLower, kUpper, kSolveScale, kVarNames, kSpecQual, kSpec, kPhysType})
      if (word(blk, w) == 0) return false;
  return ne <= 0 || word(blk, kEqnNames) != 0;
}

// The host name of a name element; the element's text ends at its first NUL
// within `read` characters.
void host_name(char* out, const char* block_id, const char* element, int64_t read) {
  const std::string name(kest::text::view(element, read));
  kestblk_make_name(out, block_id, kest::names::kSeparator, name.c_str(), true);
}

// The normalised name goes back into the record, so that registering again
// gives the same host names. Without the separator (no block id) the
// element keeps what it has.
void write_back(char* element, const char* full) {
  const char* sep = std::strstr(full, kest::names::kSeparator);
  if (sep == nullptr) return;
  kest::text::put(element, kNameWidth, sep + std::strlen(kest::names::kSeparator), '\0');
}

}  // namespace

KEST_EXPORT void KESTBLK_Ini(int64_t blk, int64_t* error) {
  NuvVarList* vars = nullptr;
  NuvEqnList* eqns = nullptr;
  NuvJac* jac = nullptr;
  if (blk != 0) blk_inq_matrix(blk, &vars, &eqns, &jac);
  const int32_t nv = blk ? word32(blk, kNumVars) : 0;
  const int32_t ne = blk ? word32(blk, kNumEqns) : 0;
  if (blk == 0 || vars == nullptr || eqns == nullptr || !arrays_present(blk, nv, ne)) {
    kest::bridge::internal_error("KESTBLK_Ini", error);
    return;
  }
  const int64_t vfirst = word32(blk, kVarFirst);
  const int64_t efirst = word32(blk, kEqnFirst);
  double* value = nuvvarlst_vec_value(vars);
  double* lower = nuvvarlst_vec_lower(vars);
  double* upper = nuvvarlst_vec_upper(vars);
  double* scale = nuvvarlst_vec_scale(vars);
  double* solve_scale = nuvvarlst_vec_solveScale(vars);
  int64_t* vstatus = nuvvarlst_vec_status(vars);
  int64_t* estatus = nuveqnlst_vec_status(eqns);
  double* residual = nuveqnlst_vec_residual(eqns);
  double* escale = nuveqnlst_vec_scale(eqns);
  const char* block_id = nuvblk_blkid(blk);
  auto* owner = pointer_word<ORVEOBlock>(blk, kOwner);

  char full[kest::names::kNameBuffer];
  for (int64_t j = 1; j <= nv; ++j) {
    const int64_t h = vfirst + j - 1;
    char* element = kest::text::element(carray(blk, kVarNames), j, kNameWidth);
    host_name(full, block_id, element, kVarNameRead);
    write_back(element, full);
    // An index the list turns away has no entries to write.
    if (nuvvarlst_addvar(vars, h, full) == 0) continue;
    nuvvarlst_set_var_blockptr_int(vars, h, owner);
    const auto i = h - 1;
    value[i] = 0.0;
    lower[i] = delem(word(blk, kLower), j);
    upper[i] = delem(word(blk, kUpper), j);
    scale[i] = 1.0;
    const double s = delem(word(blk, kSolveScale), j);
    const auto type = static_cast<int32_t>(ielem(word(blk, kPhysType), j));
    if (s >= kNotGiven) {
      const int64_t type64 = type;
      VELLBLK_SET_XSOLVSCL_F(type64, solve_scale[i]);
    } else {
      solve_scale[i] = s;
    }
    vstatus[i] = 0;
    varSetSpec(&vstatus[i], KESTBLK_Var_Spec(celem(word(blk, kSpec), j), celem(word(blk, kSpecQual), j)));
    varSetPhysicalType(&vstatus[i], type);
  }
  word(blk, kVarLast) = vfirst + nv - 1;

  for (int64_t i = 1; i <= ne; ++i) {
    const int64_t h = efirst + i - 1;
    host_name(full, block_id, kest::text::element(carray(blk, kEqnNames), i, kNameWidth), kEqnNameRead);
    if (nuveqnlst_addeqn(eqns, h, full) == 0) continue;
    residual[h - 1] = kNotGiven;
    escale[h - 1] = 1.0;
    estatus[h - 1] = 0;
    nuveqnlst_set_eqn_blockptr(eqns, h, owner);
    u3incr_c(&estatus[h - 1]);
    u3rpmt_c(&estatus[h - 1], 0);
  }
  word(blk, kEqnFirst) = efirst;
  word(blk, kEqnLast) = efirst + ne - 1;

  nuvblk_pat_ini(blk, word(blk, kNzFirst), error);
  if (!KESTBLK_BuildPorts(blk, vars, vfirst) && error) *error += 1;
}

KEST_EXPORT void KESTBLK_INI_F(const int64_t& blk, int64_t& error) { KESTBLK_Ini(blk, &error); }
