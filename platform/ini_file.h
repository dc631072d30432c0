// Ini files of sections and "key=value" lines, read and written in place of
// the original platform's profile functions: section and key names match
// without regard to ASCII case, the first match counts, and a write changes
// one line and keeps every other line, comment and section as it was.
//
// Lines are trimmed of blanks; "[name]" opens a section; ";" and "#" start
// comment lines; a value in matching quotes loses them. Lines before the
// first section belong to none and are never found.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct SaveNotes;  // files.h

// Finds key in section of an ini text; false when either is missing.
bool IniLookup(std::string_view text, std::string_view section, std::string_view key,
               std::string* value);

// The ini text with key of section set to value: the key's line is replaced,
// a missing key is added at the end of its section, a missing section at the
// end of the text. Line breaks in the names or value end them, so a value can
// never add lines of its own.
std::string IniUpdate(std::string_view text, std::string_view section,
                      std::string_view key, std::string_view value);

// The same on files. A missing file reads as empty. A write creates the file
// but no folders and replaces the file whole (see WriteWholeFile).
bool IniReadValue(const std::string& path, std::string_view section, std::string_view key,
                  std::string* value);
bool IniWriteValue(const std::string& path, std::string_view section,
                   std::string_view key, std::string_view value);

// One ini file's text held in memory while several writes gather, then put
// on disk in one whole-file replace, so the file holds all of them or none.
class IniEdit {
 public:
  // Reads the file; a missing file starts empty. False, and every later
  // call refused, when its folder is missing or the file cannot be read.
  bool Open(const std::string& path);
  bool IsOpen() const { return open_; }
  // The file's path with its names as found on disk (as given when its
  // folder is missing).
  const std::string& resolved_path() const { return resolved_; }
  bool Lookup(std::string_view section, std::string_view key, std::string* value) const;
  void Update(std::string_view section, std::string_view key, std::string_view value);
  // Replaces the file with the text, when anything was updated. False, with
  // the failure reason set (the open's own where the open failed), when
  // that fails; the file then keeps what it held.
  bool Commit();

 private:
  friend bool CommitTogether(std::vector<IniEdit>& edits, const std::string& saves_folder,
                             std::vector<std::string>* failures, SaveNotes* notes);

  std::string resolved_, text_, failure_;
  bool open_ = false, changed_ = false;
};

// Commits the edits that hold updates as one save (see WriteFilesTogether):
// the files that can be written land together, and an edit whose file
// cannot be written or could not be opened costs only itself, even when its
// rename fails midway. (*failures)[i] is then edit i's reason, "" for each
// edit that landed or had nothing to land. True when every edit landed.
// *notes (when not null) says what else the save has for the log: why two
// or more files landed one by one, and what an older group could not land.
bool CommitTogether(std::vector<IniEdit>& edits, const std::string& saves_folder,
                    std::vector<std::string>* failures, SaveNotes* notes = nullptr);

}  // namespace platform
