/*
 * Splits the bytes of a .fnt file into lines and turns each Bitmap or Char line into a
 * FontFileLine, kept in file order so a reader can tie each Char line to the Bitmap line before
 * it. Parsing stops at the first NUL byte. A first line other than [ZEFFONT] gives header_ok false
 * and no lines; lines of neither kind, or that fail to parse, are dropped without notice.
 */
#include "engine/toolkit/font_file.h"

#include <climits>

namespace {

// Each line, the header included, is cut to this many characters before it is read.
constexpr size_t kMaxLine = 255;
constexpr size_t kMaxPath = 259;

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r' || c == '\n';
}

// A cursor over one line with the few scanf-like steps the format needs.
class LineScanner {
 public:
  explicit LineScanner(std::string_view line) : s_(line) {}

  void SkipBlanks() {
    while (pos_ < s_.size() && IsBlank(s_[pos_])) ++pos_;
  }
  bool Expect(char c) {
    if (pos_ < s_.size() && s_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }
  // A run of non-blank characters, empty at the end of the line.
  std::string_view Word() {
    size_t start = pos_;
    while (pos_ < s_.size() && !IsBlank(s_[pos_])) ++pos_;
    return s_.substr(start, pos_ - start);
  }
  bool AtEnd() const { return pos_ >= s_.size(); }
  char Next() { return s_[pos_++]; }
  // Like %d: blanks, an optional sign, at least one digit. Clamped to int.
  bool Int(int* out) {
    SkipBlanks();
    bool negative = false;
    if (pos_ < s_.size() && (s_[pos_] == '-' || s_[pos_] == '+'))
      negative = s_[pos_++] == '-';
    if (pos_ >= s_.size() || s_[pos_] < '0' || s_[pos_] > '9') return false;
    // value stops growing once past INT_MAX, so long digit runs cannot overflow the long long; the
    // clamps below then turn -99999999999 into INT_MIN.
    long long value = 0;
    while (pos_ < s_.size() && s_[pos_] >= '0' && s_[pos_] <= '9') {
      if (value <= INT_MAX) value = value * 10 + (s_[pos_] - '0');
      ++pos_;
    }
    if (negative) value = -value;
    if (value > INT_MAX) value = INT_MAX;
    if (value < INT_MIN) value = INT_MIN;
    *out = static_cast<int>(value);
    return true;
  }

 private:
  std::string_view s_;
  size_t pos_ = 0;
};

bool StartsWith(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

bool ReadBitmapLine(std::string_view line, std::string_view font_path,
                    FontFileLine* out) {
  // The caller matched the line's start against Bitmap, so its first 6 characters are that word.
  LineScanner scan(line.substr(6));
  scan.SkipBlanks();
  if (!scan.Expect('=')) return false;
  scan.SkipBlanks();
  // The name ends at the first blank, so a texture name with spaces keeps only its first part.
  std::string_view name = scan.Word();
  if (name.empty()) return false;
  // The folder runs to the last backslash, or to the last slash only when there is no backslash at
  // all.
  size_t slash = font_path.rfind('\\');
  if (slash == std::string_view::npos) slash = font_path.rfind('/');
  std::string path;
  if (slash != std::string_view::npos) path.assign(font_path.substr(0, slash + 1));
  path.append(name);
  if (path.size() > kMaxPath) path.resize(kMaxPath);
  out->kind = FontFileLine::Bitmap;
  out->texture_path = std::move(path);
  return true;
}

bool ReadCharLine(std::string_view line, FontFileLine* out) {
  size_t eq = line.find('=');
  if (eq == std::string_view::npos) return false;
  LineScanner scan(line.substr(eq + 1));
  scan.SkipBlanks();
  int code;
  // A quoted code is the single byte between the quotes, so "A" gives 65; an unquoted word is read
  // as hexadecimal.
  if (scan.Expect('"')) {
    if (scan.AtEnd()) return false;
    code = static_cast<unsigned char>(scan.Next());
    if (!scan.Expect('"')) return false;
  } else {
    std::string_view word = scan.Word();
    if (word.empty()) return false;
    code = ParseFontHexCode(word);
  }
  int values[6];
  // All six values must follow, each after a comma; text after the sixth is ignored.
  for (int& v : values) {
    scan.SkipBlanks();
    if (!scan.Expect(',') || !scan.Int(&v)) return false;  // too few values
  }
  // Checked after the values, so ParseFontHexCode's -1 and 256 both end in a refused line.
  if (code < 0 || code > 255) return false;
  out->kind = FontFileLine::Char;
  out->code = code;
  out->x = values[0];
  out->y = values[1];
  out->width = values[2];
  out->height = values[3];
  out->pre = values[4];
  out->post = values[5];
  return true;
}

}  // namespace

int ParseFontHexCode(std::string_view word) {
  int code = 0;
  for (char ch : word) {
    int c = static_cast<unsigned char>(ch);
    // The font tools treated bytes as signed: anything above 0x7F is below '0'.
    if (c > 0x7F) return -1;
    // Letters fold onto 10 and up: 'f' (0x66) and 'F' (0x46) both reach 0x3F, digit 15, so ff
    // reads as 255 and any letter past f counts as 15.
    if (c > '`') c -= 0x27;
    if (c > '@') c -= 7;
    int digit = c - '0';
    if (digit < 0) return -1;
    if (digit > 15) digit = 15;
    // Once above 255 the code is refused anyway; stop growing it.
    code = code > 255 ? 256 : code * 16 + digit;
  }
  return code > 255 ? 256 : code;
}

FontFile ParseFontFile(std::string_view data, std::string_view font_path) {
  FontFile file;
  size_t nul = data.find('\0');
  if (nul != std::string_view::npos) data = data.substr(0, nul);

  bool first = true;
  size_t pos = 0;
  while (pos < data.size()) {
    while (pos < data.size() && (data[pos] == '\r' || data[pos] == '\n')) ++pos;
    if (pos >= data.size()) break;
    size_t end = data.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = data.size();
    std::string_view line = data.substr(pos, end - pos);
    pos = end;
    if (line.size() > kMaxLine) line = line.substr(0, kMaxLine);

    if (first) {
      first = false;
      // The header must match exactly, so trailing blanks on it fail the whole file.
      if (line != "[ZEFFONT]") return file;
      file.header_ok = true;
      continue;
    }
    FontFileLine entry;
    bool ok = false;
    if (StartsWith(line, "Bitmap"))
      ok = ReadBitmapLine(line, font_path, &entry);
    else if (StartsWith(line, "Char"))
      ok = ReadCharLine(line, &entry);
    if (ok) file.lines.push_back(std::move(entry));
  }
  return file;
}
