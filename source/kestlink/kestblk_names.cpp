/*
 * Builds a block's host names by joining the block id, a separator and the name, optionally
 * collapsing white-space runs to one underscore and upper-casing the name part. underscored is the
 * shared step behind that normalising, the plain copy and the length query. Two small entries pass
 * a solve-scale request to the host and map spec letters to host codes.
 */
#include "kestlink/kestblk_names.h"

#include <cctype>
#include <cstring>

#include "host/vellblk.h"
#include "kesttext/fixed_text.h"

namespace kest::names {

namespace {
bool is_space(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
}  // namespace

std::string underscored(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  std::size_t i = 0;
  while (i < name.size()) {
    if (!is_space(name[i])) {
      out += name[i++];
      continue;
    }
    std::size_t j = i;
    while (j < name.size() && is_space(name[j])) ++j;
    // A run that reaches the end adds nothing, while a leading run still adds one: "  a b "
    // becomes "_a_b".
    if (j < name.size()) out += '_';
    i = j;
  }
  return out;
}

}  // namespace kest::names

void kestblk_make_name(char* out, const char* block_id, const char* separator, const char* name,
                       bool normalise) {
  if (out == nullptr) return;
  out[0] = '\0';
  if (block_id == nullptr || name == nullptr) return;
  // strnlen stops at kIdWidth, so an id with no NUL in its first 32 bytes is cut to 32 characters.
  std::string full(block_id, strnlen(block_id, kest::names::kIdWidth));
  full += separator ? separator : ".";
  if (normalise) {
    std::string part = kest::names::underscored(name);
    for (char& c : part) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    full += part;
  } else {
    full += name;
  }
  kest::text::copy_cstr(out, kest::names::kNameBuffer, full);
}

void kestblk_spaces_to_underscores(char* out, const char* name) {
  if (out == nullptr) return;
  const std::string s = name ? kest::names::underscored(name) : std::string();
  std::memcpy(out, s.c_str(), s.size() + 1);
}

int64_t kestblk_named_length(const char* name) {
  return name ? static_cast<int64_t>(kest::names::underscored(name).size()) : 0;
}

void kestblk_set_solve_scale(int type, double* entry) {
  if (entry == nullptr) return;
  const int64_t t = type;
  VELLBLK_SET_XSOLVSCL_F(t, *entry);
}

KEST_EXPORT int KESTBLK_Var_Spec(char spec, char qualifier) {
  const bool same = qualifier == spec;
  switch (spec) {
    // Example: spec 'O' with qualifier 'O' gives 5, with any other qualifier 3; letters other than
    // B, O and P give 1 whatever the qualifier.
    case 'B': return same ? 2 : 0;
    case 'O': return same ? 5 : 3;
    case 'P': return same ? 6 : 4;
    default: return 1;
  }
}
