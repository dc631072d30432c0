/*
 * Applies the header's single-character ASCII case folding to whole strings; strings of different
 * lengths never compare equal.
 */
#include "platform/text_case.h"

namespace platform {

bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  return true;
}

std::string UpperAscii(std::string text) {
  for (char& c : text) c = UpperAscii(c);
  return text;
}

}  // namespace platform
