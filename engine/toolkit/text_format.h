// Fills a pattern from a data file (a language text) with values, without
// ever treating the pattern as a printf format: "%s" and "%d" each take the
// next argument and print it in its own form (text or decimal number), "%%"
// gives "%", and everything else, including a placeholder left without an
// argument, is copied as it stands.
//
//   char line[64];
//   FormatText(line, sizeof line, Language->Get("WelcomeStr"), {PlayerName});
#pragma once

#include <cstddef>
#include <initializer_list>

#include "engine/core/engine.h"

class TextArg {
 public:
  TextArg(const char* text) : text_(text ? text : "") {}
  TextArg(int number) : number_(number), is_number_(true) {}
  TextArg(long number) : number_(number), is_number_(true) {}
  TextArg(long long number) : number_(number), is_number_(true) {}

  bool IsNumber() const { return is_number_; }
  const char* Text() const { return text_; }
  long long Number() const { return number_; }

 private:
  const char* text_ = "";
  long long number_ = 0;
  bool is_number_ = false;
};

// Writes at most size - 1 bytes and a NUL (nothing when size is 0); a null
// pattern gives an empty text. Returns the length written.
size_t FormatText(char* out, size_t size, const char* pattern,
                  std::initializer_list<TextArg> args);
