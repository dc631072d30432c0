/*
 * Parses the text after a "[LANGFILE]" magic as a run of key = "text" pairs, using a Reader cursor
 * over the bytes; ReadText handles escapes and folded lines inside the quotes. Keys and texts
 * longer than their limits are silently cut. A structural fault sets bad_format and stops reading,
 * and the entries read before it are kept.
 */
#include "engine/toolkit/language_file.h"

namespace {

constexpr size_t kMaxKey = 63;
constexpr size_t kMaxText = 8191;

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

class Reader {
 public:
  explicit Reader(std::string_view s) : s_(s) {}
  bool AtEnd() const { return pos_ >= s_.size(); }
  char Peek() const { return s_[pos_]; }
  char Take() { return s_[pos_++]; }
  // Skip clamps to the end, so skipping past a short input leaves AtEnd true rather than moving
  // the cursor out of range.
  void Skip(size_t n) { pos_ = pos_ + n < s_.size() ? pos_ + n : s_.size(); }
  void SkipSpace() {
    while (!AtEnd() && IsSpace(Peek())) ++pos_;
  }

 private:
  std::string_view s_;
  size_t pos_ = 0;
};

void Append(std::string* text, char c) {
  if (text->size() < kMaxText) text->push_back(c);
}

// Collects a quoted text after its opening quote. Returns false when the
// file ended before the closing quote.
bool ReadText(Reader* in, std::string* text) {
  while (!in->AtEnd()) {
    char c = in->Take();
    if (c == '"') return true;
    if (c == '\\') {
      if (in->AtEnd()) return false;
      char escaped = in->Take();
      Append(text, escaped == 'n' ? '\n' : escaped);
    } else if (c == '\r' || c == '\n') {
      // A folded line: the break and the white space around it become one space.
      while (!text->empty() && IsSpace(text->back())) text->pop_back();
      in->SkipSpace();
      Append(text, ' ');
    } else {
      Append(text, c);
    }
  }
  return false;
}

}  // namespace

LanguageFile ParseLanguageFile(std::string_view data) {
  LanguageFile file;
  size_t nul = data.find('\0');
  if (nul != std::string_view::npos) data = data.substr(0, nul);
  if (data.substr(0, 10) != "[LANGFILE]") {
    file.bad_format = true;
    return file;
  }
  Reader in(data);
  in.Skip(11);  // the magic and the line break after it, unread
  for (;;) {
    in.SkipSpace();
    if (in.AtEnd()) break;
    std::string key;
    while (!in.AtEnd() && !IsSpace(in.Peek()) && in.Peek() != '=') {
      char c = in.Take();
      if (key.size() < kMaxKey) key.push_back(c);
    }
    // A key that runs to the end of the data with no '=' after it ends reading without setting
    // bad_format.
    if (in.AtEnd()) break;
    in.SkipSpace();
    if (in.AtEnd() || in.Peek() != '=') {
      file.bad_format = true;
      break;
    }
    in.Take();
    in.SkipSpace();
    if (in.AtEnd() || in.Peek() != '"') {
      file.bad_format = true;
      break;
    }
    in.Take();
    LanguageFileEntry entry;
    entry.key = std::move(key);
    bool closed = ReadText(&in, &entry.text);
    // An unclosed text is still stored with what was read before reading stops, and bad_format
    // stays false.
    file.entries.push_back(std::move(entry));
    if (!closed) break;
  }
  return file;
}
