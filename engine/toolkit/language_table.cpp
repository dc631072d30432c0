/*
 * Loads a resource through the engine and copies it into a string so the resource can be freed at
 * once. The parsed entries are kept in file order for a linear search from the back.
 */
#include "engine/toolkit/language_table.h"

#include <string_view>

#include "engine/toolkit/language_file.h"

Engine* LanguageTable::engine = nullptr;

LanguageTable::LanguageTable(const char* filename) {
  engine = engine_reference_.get();
  // Without a file name or an engine the table stays empty, and Get returns an empty text for
  // every key.
  if (!filename || !engine) return;
  uint32_t size = 0;
  void* data = engine->Resource_Load(filename, &size);
  if (!data) return;
  std::string text(static_cast<const char*>(data), size);
  engine->Resource_Free(data);

  LanguageFile file = ParseLanguageFile(text);
  if (file.bad_format)
    engine->System_Log("Language table %s has incorrect format.", filename);
  entries_.reserve(file.entries.size());
  for (LanguageFileEntry& e : file.entries)
    entries_.push_back({std::move(e.key), std::move(e.text)});
}

const LanguageTable::Entry* LanguageTable::Find(const char* key) const {
  if (!key) return nullptr;
  std::string_view wanted(key);
  for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
    if (it->key == wanted) return &*it;
  return nullptr;
}

const char* LanguageTable::Get(const char* key) const {
  const Entry* entry = Find(key);
  return entry ? entry->text.c_str() : "";
}
