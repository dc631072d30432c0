// Names compared the way the original file system and ini functions compare
// them: ASCII letters without regard to case, every other byte as it is.
#pragma once

#include <string>
#include <string_view>

namespace platform {

constexpr char LowerAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}
constexpr char UpperAscii(char c) {
  return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

bool EqualNoCase(std::string_view a, std::string_view b);
std::string UpperAscii(std::string text);

}  // namespace platform
