// The keys the game looks up in its language table, with what each text is
// handed when the game uses it as a printf-style format (most texts are
// drawn as they stand). Every language file holds every key of this table;
// a key added here without its text in the files fails the content tests.
#pragma once

#include <span>

enum class TextFormat {
  None,     // drawn as it stands
  Integer,  // a format with one %d
  Text,     // a format with one %s
};

struct TextKey {
  const char* key;
  TextFormat format;
};

extern const std::span<const TextKey> TextKeys;
