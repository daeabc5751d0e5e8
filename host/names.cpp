// Name services of the model-equation library.
#include "host/wikest.h"
#include "kesttext/fixed_text.h"

KESTHOST_C void SARQ_BLNK2BAR(char* text, int64_t text_len) {
  const std::string_view name = kest::text::view(text, text_len);
  const size_t first = name.find_first_not_of(' ');
  if (first == std::string_view::npos) return;
  // view() has already dropped the trailing blanks.
  for (size_t i = first; i < name.size(); ++i)
    if (text[i] == ' ') text[i] = '_';
}
