/*
 * Parses Internet shortcut text and checks the address it yields. ShortcutAddress walks the text
 * line by line and tracks whether it is inside the first section whose name matches
 * InternetShortcut, ignoring case. It returns the trimmed value of that section's first URL key.
 * IsWebAddress then accepts only http or https addresses that have a host and no spaces or control
 * characters.
 */
#include "launcher/internet_shortcut.h"

#include <cctype>
#include <string_view>

namespace launcher {
namespace {

// Characters are cast to unsigned char before tolower, so bytes above 127 are handled as the C
// library requires.
bool SameWithoutCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); i++)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// Only spaces and tabs are trimmed; line ends have already been split off by the caller.
std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

}  // namespace

std::string ShortcutAddress(const std::string& text) {
  std::string_view rest(text);
  if (rest.starts_with("\xEF\xBB\xBF")) rest.remove_prefix(3);  // a UTF-8 mark
  bool in_section = false;
  while (!rest.empty()) {
    // Lines end with CR LF, LF or a lone CR.
    size_t end = rest.find_first_of("\r\n");
    std::string_view line = Trimmed(rest.substr(0, end));
    // With no line end left, the whole remainder was this line, and the loop ends after it.
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    if (line.empty() || line.front() == ';') continue;
    if (line.front() == '[') {
      size_t close = line.find(']');
      // A line that opens with '[' but has no ']' is ignored and does not change the current
      // section.
      if (close == std::string_view::npos) continue;
      if (in_section) return "";  // the first section of that name ended
      in_section =
          SameWithoutCase(Trimmed(line.substr(1, close - 1)), "InternetShortcut");
      continue;
    }
    // Keys are compared after trimming, so "  url = x" gives "x". Outside the section, URL lines
    // are ignored.
    size_t equals = line.find('=');
    if (in_section && equals != std::string_view::npos &&
        SameWithoutCase(Trimmed(line.substr(0, equals)), "URL"))
      return std::string(Trimmed(line.substr(equals + 1)));
  }
  return "";
}

bool IsWebAddress(const std::string& address) {
  std::string_view rest(address);
  if (rest.size() >= 7 && SameWithoutCase(rest.substr(0, 7), "http://"))
    rest.remove_prefix(7);
  else if (rest.size() >= 8 && SameWithoutCase(rest.substr(0, 8), "https://"))
    rest.remove_prefix(8);
  else
    return false;
  if (rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#')
    return false;  // no host
  // Bytes are read as unsigned, so UTF-8 bytes above 127 pass; only space, control characters and
  // DEL fail.
  for (unsigned char c : rest)
    if (c <= ' ' || c == 0x7f) return false;
  return true;
}

}  // namespace launcher
