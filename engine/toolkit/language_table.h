// The screen texts of one language, looked up by key. Texts are 8-bit bytes
// and are never format strings: pass them to FormatText as the pattern.
#pragma once

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/toolkit/engine_reference.h"

class LanguageTable {
 public:
  // Shared by all language tables; each table holds one reference.
  static Engine* engine;

  // A missing or malformed file gives a usable table with what was read.
  explicit LanguageTable(const char* filename);
  LanguageTable(const LanguageTable&) = delete;
  LanguageTable& operator=(const LanguageTable&) = delete;

  // The text of the key (case-sensitive; a key defined twice gives its later
  // text). A missing key gives an empty text, so callers can always draw,
  // measure or copy the result. Valid until the table is destroyed.
  const char* Get(const char* key) const;

 private:
  struct Entry {
    std::string key;
    std::string text;
  };
  const Entry* Find(const char* key) const;

  EngineReference engine_reference_;
  std::vector<Entry> entries_;  // in file order; lookups run from the back
};
