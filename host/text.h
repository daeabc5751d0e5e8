// Fixed-width texts as the reference host reads and writes them: a text
// handed in ends at its first NUL, then trailing blanks are dropped; a text
// handed back is written at exactly the width asked, cut or blank-padded.
#pragma once
#include <cstdint>
#include <string_view>

namespace kesthost::text {

// The text of a fixed-width field; a null field or a width below 1 is empty.
std::string_view view(const char* field, int64_t width);

// The text without leading and trailing blanks.
std::string_view trim(std::string_view s);

// Write text into a field of the given width, cut or blank-padded; a null
// field or a width below 1 is left alone.
void put(char* field, int64_t width, std::string_view text);

// ASCII comparison ignoring case.
bool iequal(std::string_view a, std::string_view b);

}  // namespace kesthost::text
