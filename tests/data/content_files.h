// Reading the content the build installed beside the test programs (the
// working folder of every test), and the numbers of its plain-text files.
#pragma once

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/ini_file.h"

namespace content_test {

inline std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)),
                     std::istreambuf_iterator<char>());
}

inline bool Exists(const std::string& path) { return std::ifstream(path).good(); }

// The whitespace-separated words of a file; `numbers` is false when a word
// is not a plain decimal number.
struct Words {
  std::vector<std::string> words;
  bool numbers = true;
};

inline Words ReadNumberWords(const std::string& path) {
  Words w;
  std::istringstream in(Slurp(path));
  for (std::string word; in >> word;) {
    size_t i = word[0] == '-' ? 1 : 0;
    bool digits = i < word.size();
    int dots = 0;
    for (; i < word.size(); ++i) {
      if (word[i] == '.')
        ++dots;
      else if (word[i] < '0' || word[i] > '9')
        digits = false;
    }
    if (!digits || dots > 1) w.numbers = false;
    w.words.push_back(word);
  }
  return w;
}

inline std::string IniValue(const std::string& path, const std::string& section,
                            const std::string& key) {
  std::string value;
  if (!platform::IniReadValue(path, section, key, &value)) return "";
  return value;
}

}  // namespace content_test
