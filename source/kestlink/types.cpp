// Type keywords and block creation by keyword.
#include <cstdlib>
#include <cstring>

#include "host/zelkutils.h"
#include "kesttext/fixed_text.h"
#include "kestlink/kestblk.h"

namespace {

// Each row is one block type: the keyword matched on input, and the description printed in
// listings and creation messages.
struct TypeEntry {
  const char* keyword;
  const char* description;
};

// Type n is element n-1.
constexpr TypeEntry kTypes[kest::blk::kTypeCount] = {
    {"eostrm", "Stream"},
    {"eosplit", "Splitter"},
    {"eomixer", "Mixer/Flash"},
    {"eocompr", "Centrifugal Compressor"},
    {"eocsplit", "Component Splitter"},
    {"eomeas", "Measurement"},
    {"eoanlzr", "Analyzer"},
    {"eocalc", "Calculator"},
    {"eouamtd", "UAMTD Heat Transfer"},
    {"eomotor", "3-Phase Motor"},
    {"eohumid", "Relative Humidity"},
    {"eotier", "Tier Rate"},
    {"eovalve", "Valve"},
    {"eoxntrxn", "Extent of Reaction"},
    {"eomsrc", "Multiple Source"},
    {"eoturbin", "Turbine"},
    {"eocmap", "Component Mapper"},
    {"eoflange", "KEST/Nuvarel Flange"},
    {"eotraydp", "Tray DP"},
    {"eopackdp", "Packed DP"},
    {"eospyro", "Spyro"},
    {"eorxr", "Reactor"},
    {"eolyx", "LYX Gains"},
    {"eoutility", "Utility"},
    {"eostrpri", "StreamPrice"},
};
// Used in place of the keyword or description when a type number lies outside the table.
constexpr const char* kUnknown = "Unknown";
// Only the first 8 characters are compared, so any input that begins "eoutilit" matches the
// 9-character keyword "eoutility".
constexpr std::size_t kKeywordCompare = 8;
// A longer keyword or description is cut to 31 characters plus a terminator.
constexpr std::size_t kTypeTextMax = 31;

// Type numbers are 1-based: 0 and negatives give null, and entry(1) is the "eostrm" row.
const TypeEntry* entry(int n) {
  return n >= 1 && n <= kest::blk::kTypeCount ? &kTypes[n - 1] : nullptr;
}

// A malloc'd copy of text cut to 31 characters into *out (see the header).
bool type_text(const char* text, char** out) {
  // Refuses a null out, or one that already holds a pointer, so an earlier copy is never
  // overwritten; the caller frees the copy with free.
  if (out == nullptr || *out != nullptr) return false;
  const std::size_t n = strnlen(text, kTypeTextMax);
  // An empty text returns false and leaves *out unchanged.
  if (n == 0) return false;
  char* copy = static_cast<char*>(std::malloc(n + 1));
  if (copy == nullptr) return false;
  kest::text::copy_cstr(copy, n + 1, std::string_view(text, n));
  *out = copy;
  return true;
}

}  // namespace

// An unknown n still yields a copy of "Unknown", so the call fails only on a bad out or a failed
// allocation.
KEST_EXPORT bool KESTType2TypeString(int n, char** out) {
  const TypeEntry* e = entry(n);
  return type_text(e ? e->keyword : kUnknown, out);
}

bool KESTType2Description(int n, char** out) {
  const TypeEntry* e = entry(n);
  return type_text(e ? e->description : kUnknown, out);
}

// The search picks the first type, in table order, whose 8-character prefix matches.
// stred_lower_case changes the caller's buffer in place first, so the keyword must be writable.
int KESTTypeString2Type(char* keyword) {
  if (keyword == nullptr) return 0;
  stred_lower_case(keyword);
  for (int n = 1; n <= kest::blk::kTypeCount; ++n)
    if (std::strncmp(keyword, kTypes[n - 1].keyword, kKeywordCompare) == 0) return n;
  return 0;
}

void kestblk_list_types() {
  nuvprintf(nuvHisDev, "\nRegistered EOModel types are...\n");
  nuvprintf(nuvHisDev, "\nKeyword     \tDescription");
  nuvprintf(nuvHisDev, "\n=======     \t=======================");
  for (const TypeEntry& e : kTypes) nuvprintf(nuvHisDev, "\n%s    \t%s", e.keyword, e.description);
  nuvprintf(nuvHisDev, "\n\n");
}

// On success model_buf holds the upper-cased model name and dir_buf the directory over its blank
// fill. *type is set before the unknown-keyword check, so a caller also sees 0 on that failure.
bool kestblk_create_prepare(char* keyword, const char* model, const char* dir, int* type,
                            char* model_buf, char* dir_buf) {
  if (keyword == nullptr || model == nullptr || model_buf == nullptr || dir_buf == nullptr)
    return false;
  const int n = KESTTypeString2Type(keyword);
  if (type != nullptr) *type = n;
  if (n == 0) {
    nuvprintf(nuvHisDev, "\nUnknown KEST model type %s\n", keyword);
    kestblk_list_types();
    nuvprintf(nuvHisDev, "\n");
    nuvprintf(nuvHisDev, "\n");
    return false;
  }
  // Starts null, as type_text requires, and is freed just before the successful return.
  char* description = nullptr;
  if (!KESTType2Description(n, &description)) {
    nuvprintf(nuvHisDev, "\nError converting type to string\n");
    return false;
  }
  kest::text::copy_cstr(model_buf, kest::blk::kModelNameSize, model);
  stred_upper_case(model_buf);
  if (dir != nullptr) {
    // Over the blanks, without a terminator of its own: the buffer stays
    // blank-padded to 47 characters.
    const std::size_t n_dir = strnlen(dir, kest::blk::kDirSize - 1);
    std::memcpy(dir_buf, dir, n_dir);
  }
  // Runs even when dir is null, when dir_buf holds only its blank fill.
  stred_upper_case(dir_buf);
  nuvprintf(nuvHisDev, "\nCreating a KEST %s Model...\n", description);
  if (dir != nullptr)
    nuvprintf(nuvHisDev, "Model: %s From: %s\n", model_buf, dir_buf);
  else
    nuvprintf(nuvHisDev, "Model: %s From: Current Directory\n", model_buf);
  std::free(description);
  return true;
}

// Returns the block from a create wrapper or from kestmdl_create, or 0 when prepare rejects the
// keyword, model or buffers.
KEST_EXPORT int64_t KESTBLK_Create(char* keyword, const char* model, const char* dir) {
  char model_buf[kest::blk::kModelNameSize];
  char dir_buf[kest::blk::kDirSize];
  // The last byte of each buffer is its terminator; prepare copies the directory without one, so
  // this fill is what ends it.
  std::memset(model_buf, ' ', sizeof model_buf - 1);
  model_buf[sizeof model_buf - 1] = '\0';
  std::memset(dir_buf, ' ', sizeof dir_buf - 1);
  dir_buf[sizeof dir_buf - 1] = '\0';
  int type = 0;
  if (!kestblk_create_prepare(keyword, model, dir, &type, model_buf, dir_buf)) return 0;
  // type is at least 1 here, because prepare fails on 0. Types up to kWrapperTypes index
  // create_wrappers(), and a null slot falls through to kestmdl_create.
  if (type <= kest::blk::kWrapperTypes) {
    if (kest_create_wrapper_t wrapper = kest::blk::create_wrappers()[type - 1])
      return wrapper(dir_buf, model_buf, kest::blk::kWrapperValue);
  }
  return kestmdl_create(type, model_buf, dir_buf);
}
