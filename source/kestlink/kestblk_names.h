// Host names of a block's variables and equations: "<block id>.BLK.<NAME>",
// and a variable's spec code.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "kestlink/export.h"

namespace kest::names {

constexpr int kIdWidth = 32;          // block id kept in a host name
constexpr std::size_t kMaxName = 1024;  // longest host name
constexpr std::size_t kNameBuffer = kMaxName + 1;
constexpr const char* kSeparator = ".BLK.";

// Every run of white space followed by another character becomes one '_';
// white space at the end is dropped.
std::string underscored(std::string_view name);

}  // namespace kest::names

// Builds the host name into out (at least kNameBuffer bytes): the block id
// cut at 32, the separator ("." when null), the name (normalised when asked:
// underscores, then upper case of the name part). Cut at 1024 characters and
// always terminated; a null id or name leaves out empty.
void kestblk_make_name(char* out, const char* block_id, const char* separator, const char* name,
                       bool normalise);
// The white-space step of normalising alone; out must hold the name's length
// + 1. A null name gives an empty text.
void kestblk_spaces_to_underscores(char* out, const char* name);
// Length kestblk_spaces_to_underscores produces for the name.
int64_t kestblk_named_length(const char* name);
// Has the host store its default solve scale of the physical type in entry.
void kestblk_set_solve_scale(int type, double* entry);

// The host's spec code of a variable from its spec letter and
// qualifier letter.
KEST_EXPORT int KESTBLK_Var_Spec(char spec, char qualifier);
