// Files and folders: the program's folder, names looked up without regard to
// case, whole-file reads, whole-file writes that never leave a damaged file,
// writes of several files that land together, and folder searches with
// wildcards.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The folder of the running program with a trailing '/', "" when unknown.
std::string ProgramFolder();

bool PathExists(const std::string& path);
bool IsFolder(const std::string& path);

// Finds an existing file or folder for path, first as written, then folder by
// folder without regard to ASCII case. Returns false when nothing matches.
bool ResolvePath(const std::string& path, std::string* resolved);

// Like ResolvePath, but the last name need not exist: the folders are looked
// up, and the last name is taken from an existing entry of another case or
// else kept as written. False when a folder is missing.
bool ResolvePathForWrite(const std::string& path, std::string* resolved);

// A file opened for reading the whole of it.
class InputFile {
 public:
  InputFile() = default;
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  // Opens a regular file (not a folder) for reading.
  bool Open(const std::string& path);
  void Close();
  uint64_t Size() const { return size_; }
  // Reads exactly n bytes from the start of the file.
  bool ReadAll(void* buffer, uint64_t n);

 private:
  int fd_ = -1;
  uint64_t size_ = 0;
};

// Reads the whole file into out. False when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::string* out);

// Writes data as the new content of path: a temporary file in the same folder
// is written, synced and renamed over the old one, so the file holds either
// the old or the new content, never a mix. Creates no folders. A link stays a
// link: its target is written, and made when it does not exist yet. False,
// with the failure reason set, when nothing could be written.
bool WriteWholeFile(const std::string& path, std::string_view data);

// One file's new content for WriteFilesTogether.
struct FileContent {
  std::string path;
  std::string data;
};

// A file a recovery of an older group could not land, and the reason.
struct UnlandedFile {
  std::string path;
  std::string reason;
};

// What a save has to say beyond each file's own failure, for the log.
struct SaveNotes {
  // Why two or more files that were written landed one by one, without a
  // journal (see below); "" when they were journaled or fewer were written.
  // The engine logs it once per save: "Saved <n> files one by one: <why>".
  std::string one_by_one;
  // How many files were written then.
  size_t one_by_one_files = 0;
  // Files an older group's journal named, not among this save's, that its
  // recovery before this save could not land.
  std::vector<UnlandedFile> older;
};

// Writes several files as one save, so that the files that can be written
// land together even when the process dies on the way. First an older
// group's journal that may name them is finished as recovery finishes it
// (see FinishInterruptedWrites), or, when it is no journal of ours, removed
// where it names them, so that it can never put older content over this
// save. Then each file is written to a synced temporary beside it (through
// its links, as WriteWholeFile); with two or more, a journal of their
// renames is put in the deepest folder common to them, the renames are made
// and the journal removed, and a journal a dead writer left is finished by
// the next FinishInterruptedWrites or save of its files. A journal is put
// only where such a look finds it and acts on it: when that folder is each
// file's own folder or the one above it, lies at or below saves_folder (the
// program's folder, for the game), holds nothing else of the journal's name
// and, like the files' folders, only this user can change, and when no path
// it would name holds a line break. Only this user can change a folder of
// this user that is not writable by all and is writable by its group only
// where that group has no member but this user (no other account has it as
// its primary group and its member list names no one else), as umask 002
// leaves a user's folders. Elsewhere, or when the journal cannot be written,
// the files land one by one, each whole, and notes->one_by_one says why.
//
// A file that cannot be written (read-only, no folder, no room) costs only
// itself: the others land without it. So does one whose rename the system
// refuses, even midway: it keeps what it held and the files renamed before
// it stay new. (*failures)[i] is then file i's reason, "" for each file that
// landed. True when every file landed. One file is WriteWholeFile after the
// look at older journals, whatever its name holds. notes may be null.
bool WriteFilesTogether(const std::vector<FileContent>& files,
                        const std::string& saves_folder,
                        std::vector<std::string>* failures, SaveNotes* notes = nullptr);

// Finishes a group write a dead writer left half done that may have named
// path's file: its journal lies in the folder of the file or the one above
// it, at or below saves_folder. Only a whole journal this user made, in a
// folder only this user can change (as above), whose writer no longer holds
// its lock and whose temporaries are regular files of this user with one
// name each, is acted on; anything else of its name is left as it is, and
// so is every file it names. Of a journal of ours every rename a single-file
// save would make is made; a temporary whose target may not be replaced
// (read-only, no file) is removed, its target keeps what it held and is
// added to *unlanded (when not null) with the reason; then the journal is
// removed. Each path and folder is looked at once in a process.
void FinishInterruptedWrites(const std::string& path, const std::string& saves_folder,
                             std::vector<UnlandedFile>* unlanded = nullptr);

// Matches a name against a wildcard of '*' and '?' without regard to ASCII
// case; "*.*" matches every name, as on the system the data were made on.
bool WildcardMatch(std::string_view pattern, std::string_view name);

struct FoundEntry {
  std::string name;  // the bare name, without its folder
  bool is_folder = false;
};

// A search of one folder for the names that match a wildcard, in name order.
class FileSearch {
 public:
  // pattern is a path whose last part may hold wildcards; its folders are
  // looked up without regard to case. False when nothing matches.
  bool Start(const std::string& pattern);
  // The next match, false at the end.
  bool Next(FoundEntry* entry);
  void Close();
  bool Running() const { return running_; }

 private:
  std::vector<FoundEntry> entries_;
  size_t next_ = 0;
  bool running_ = false;
};

}  // namespace platform
