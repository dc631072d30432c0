// Ini operations on the file of EngineState::IniFile. Numbers are read and
// written in the C locale's form whatever the user's locale is. A write that
// cannot land leaves one log line and nothing else; so does a file of a
// killed group that its recovery may not land, and a group that lands one
// by one without a journal. Journals of group saves are put and looked for
// only at or below the program's folder.
#include <algorithm>
#include <charconv>
#include <climits>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine_impl.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "platform/ini_file.h"

namespace {

// The held writes of the selected file while a group is open, else null.
// A file the group could not open stays in the list, so its later writes
// go nowhere, as each of them would alone.
platform::IniEdit* HeldEdit(EngineImpl& engine, bool add) {
  IniState& ini = engine.ini;
  if (ini.group_depth == 0 || (ini.held.empty() && !add)) return nullptr;
  // A file whose folder is missing is held under its name as given, so that
  // the group's end reports it like any other save that cannot land.
  std::string resolved;
  if (!platform::ResolvePathForWrite(ini.file, &resolved)) resolved = ini.file;
  for (platform::IniEdit& edit : ini.held)
    if (edit.resolved_path() == resolved) return &edit;
  if (!add) return nullptr;
  ini.held.emplace_back().Open(resolved);
  return &ini.held.back();
}

// A save that cannot land is never shown to the player, but it is not lost
// in silence: one log line names the file and the reason.
void LogUnsaved(EngineImpl& engine, const std::string& file, const std::string& reason) {
  engine.System_Log("Can't write ini file %s: %s", file.c_str(),
                    reason.empty() ? "unknown reason" : reason.c_str());
}

std::string SavesFolder(const EngineImpl& engine) {
  return engine.res.app_path[0] ? engine.res.app_path : platform::ProgramFolder();
}

// A group of saves a killed process left half landed is finished first;
// what of it may not land is logged as a save of its own would be.
void FinishInterrupted(EngineImpl& engine) {
  std::vector<platform::UnlandedFile> unlanded;
  platform::FinishInterruptedWrites(engine.ini.file, SavesFolder(engine), &unlanded);
  for (const platform::UnlandedFile& file : unlanded)
    LogUnsaved(engine, file.path, file.reason);
}

// Commits edits as one save and logs what did not land, each file once,
// and once why a group landed one by one.
void Commit(EngineImpl& engine, std::vector<platform::IniEdit>& edits) {
  std::vector<std::string> failures;
  platform::SaveNotes notes;
  platform::CommitTogether(edits, SavesFolder(engine), &failures, &notes);
  for (const platform::UnlandedFile& file : notes.older)
    LogUnsaved(engine, file.path, file.reason);
  for (size_t i = 0; i < edits.size(); ++i)
    if (!failures[i].empty()) LogUnsaved(engine, edits[i].resolved_path(), failures[i]);
  if (!notes.one_by_one.empty())
    engine.System_Log("Saved %zu files one by one: %s", notes.one_by_one_files,
                      notes.one_by_one.c_str());
  platform::ClearFailureReason();
}

bool ReadValue(EngineImpl& engine, const char* section, const char* key,
               std::string* value) {
  if (engine.ini.file[0] == '\0' || !section || !key) return false;
  FinishInterrupted(engine);
  if (platform::IniEdit* held = HeldEdit(engine, false); held && held->IsOpen())
    return held->Lookup(section, key, value);
  return platform::IniReadValue(engine.ini.file, section, key, value);
}

void WriteValue(EngineImpl& engine, const char* section, const char* key,
                std::string_view value) {
  if (engine.ini.file[0] == '\0' || !section || !key) return;
  FinishInterrupted(engine);
  if (engine.ini.group_depth > 0) {
    if (platform::IniEdit* held = HeldEdit(engine, true))
      held->Update(section, key, value);
    return;
  }
  // A save of one file, too, first settles an older group's claim on it.
  std::vector<platform::IniEdit> edit(1);
  edit[0].Open(engine.ini.file);
  edit[0].Update(section, key, value);
  Commit(engine, edit);
}

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view SkipSpace(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  return s;
}

// As the C library's atoi: blanks, a sign, then digits up to the first other
// character; no digits give 0. Values beyond int saturate.
int ParseInt(std::string_view s) {
  s = SkipSpace(s);
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  long long value = 0;
  for (char c : s) {
    if (c < '0' || c > '9') break;
    value = value * 10 + (c - '0');
    if (value > static_cast<long long>(INT_MAX) + 1) break;
  }
  if (negative) value = -value;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

// As atof in the C locale: blanks, a sign, then the longest number; text
// without a number gives 0.
float ParseFloat(std::string_view s) {
  s = SkipSpace(s);
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) return 0.0f;
  double value = 0.0;
  auto result = std::from_chars(s.data(), s.data() + s.size(), value);
  if (result.ec == std::errc::result_out_of_range) {
    // Beyond double as well: a huge number reads as infinite, a tiny one as 0.
    std::string_view text(s.data(), static_cast<size_t>(result.ptr - s.data()));
    size_t exponent = text.find_first_of("eE");
    bool tiny = exponent != std::string_view::npos
                    ? text.substr(exponent + 1, 1) == "-"
                    : text.substr(0, text.find('.')).find_first_not_of('0') ==
                          std::string_view::npos;
    value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
  } else if (result.ec != std::errc()) {
    return 0.0f;
  }
  if (negative) value = -value;
  // Beyond float's range the conversion would be undefined: it becomes infinite.
  if (value > std::numeric_limits<float>::max())
    return std::numeric_limits<float>::infinity();
  if (value < -std::numeric_limits<float>::max())
    return -std::numeric_limits<float>::infinity();
  return static_cast<float>(value);
}

}  // namespace

void EngineImpl::Ini_WriteInt(const char* section, const char* key, int value) {
  char text[256];
  auto result = std::to_chars(text, text + sizeof(text), value);
  WriteValue(*this, section, key, std::string_view(text, size_t(result.ptr - text)));
}

int EngineImpl::Ini_ReadInt(const char* section, const char* key, int def) {
  std::string value;
  if (!ReadValue(*this, section, key, &value) || value.empty()) return def;
  return ParseInt(value);
}

void EngineImpl::Ini_WriteFloat(const char* section, const char* key, float value) {
  char text[256];
  auto result = std::to_chars(text, text + sizeof(text), static_cast<double>(value),
                              std::chars_format::fixed, 6);
  if (result.ec != std::errc()) return;
  WriteValue(*this, section, key, std::string_view(text, size_t(result.ptr - text)));
}

float EngineImpl::Ini_ReadFloat(const char* section, const char* key, float def) {
  std::string value;
  if (!ReadValue(*this, section, key, &value) || value.empty()) return def;
  return ParseFloat(value);
}

void EngineImpl::Ini_WriteString(const char* section, const char* key,
                                 const char* value) {
  WriteValue(*this, section, key, value ? value : "");
}

const char* EngineImpl::Ini_ReadString(const char* section, const char* key,
                                       const char* def) {
  std::string value;
  if (!ReadValue(*this, section, key, &value)) value = def ? def : "";
  size_t length = std::min(value.size(), sizeof(ini.result) - 1);
  std::memcpy(ini.result, value.data(), length);
  ini.result[length] = '\0';
  return ini.result;
}

void Ini_BeginGroup() {
  if (EngineSingleton) ++EngineSingleton->ini.group_depth;
}

void Ini_EndGroup() {
  if (!EngineSingleton) return;
  IniState& ini = EngineSingleton->ini;
  if (ini.group_depth == 0 || --ini.group_depth > 0) return;
  // The files that can be written land together; each one that cannot (full
  // disk, read-only) keeps its last whole state and is logged with its reason.
  Commit(*EngineSingleton, ini.held);
  ini.held.clear();
}
