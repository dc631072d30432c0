// Files and folders: the program's folder, names looked up without regard to
// case, whole-file reads, whole-file writes that never leave a damaged file,
// writes of several files that land together, and folder searches with
// wildcards.
#pragma once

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

// Writes several files so that they land together or not at all, even when
// the process dies on the way: every file is written to a synced temporary
// beside it, a journal of the renames is put in the deepest folder common to
// them, then the renames are made and the journal removed; a journal a dead
// process left is finished by FinishInterruptedWrites. One file is a plain
// WriteWholeFile. False, with the reason set, when nothing landed; *failed is
// then the index of the file at fault, files.size() when it was none of them.
bool WriteFilesTogether(const std::vector<FileContent>& files, size_t* failed);

// Finishes a group write that a dead process left half done, whose journal
// lies in the folder of path's file or one of its nearest ancestors. Each
// path and folder is looked at once in a process.
void FinishInterruptedWrites(const std::string& path);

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
