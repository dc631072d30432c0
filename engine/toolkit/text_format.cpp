/*
 * Fills a pattern into a bounded buffer. The Output writer copies bytes until one slot is left for
 * the terminator, and FormatText walks the pattern once, consuming the arguments strictly in
 * order.
 */
#include "engine/toolkit/text_format.h"

#include <cstdio>

namespace {

class Output {
 public:
  Output(char* out, size_t size) : out_(out), size_(size) {}
  void Put(char c) {
    // One byte is kept for the NUL. With size 4, at most three characters land, and later ones are
    // dropped while len_ stops growing.
    if (len_ + 1 < size_) out_[len_++] = c;
  }
  void Put(const char* s) {
    while (*s) Put(*s++);
  }
  size_t Finish() {
    // len_ is at most size_ - 1 here, so the terminator always fits; a zero size writes nothing
    // and returns 0.
    if (size_ > 0) out_[len_] = '\0';
    return len_;
  }

 private:
  char* out_;
  size_t size_;
  size_t len_ = 0;
};

}  // namespace

size_t FormatText(char* out, size_t size, const char* pattern,
                  std::initializer_list<TextArg> args) {
  Output text(out, size);
  if (!pattern) return text.Finish();
  const TextArg* next = args.begin();
  for (const char* p = pattern; *p; ++p) {
    if (*p != '%') {
      text.Put(*p);
      continue;
    }
    char kind = p[1];
    if (kind == '%') {
      text.Put('%');
      ++p;
    } else if ((kind == 's' || kind == 'd') && next != args.end()) {
      if (next->IsNumber()) {
        char digits[24];
        // 24 bytes hold any long long in decimal, since the longest, with its sign, is 20
        // characters.
        std::snprintf(digits, sizeof digits, "%lld", next->Number());
        text.Put(digits);
      } else {
        text.Put(next->Text());
      }
      ++next;
      ++p;
    } else {
      text.Put('%');
    }
  }
  return text.Finish();
}
