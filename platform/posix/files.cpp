#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "platform/failure.h"
#include "platform/posix/save_calls.h"
#include "platform/posix/temporary_file.h"
#include "platform/process.h"
#include "platform/text_case.h"

namespace platform {
namespace {

bool LessNoCase(const std::string& a, const std::string& b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    unsigned char ca = static_cast<unsigned char>(LowerAscii(a[i]));
    unsigned char cb = static_cast<unsigned char>(LowerAscii(b[i]));
    if (ca != cb) return ca < cb;
  }
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;  // names that differ only in case: a fixed order
}

std::string JoinPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  if (folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

// Finds the entry of folder whose name equals name without regard to case.
// Several such entries: the first in name order, so the choice is stable.
bool FindNoCase(const std::string& folder, const std::string& name, std::string* found) {
  DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return false;
  bool any = false;
  while (dirent* entry = readdir(dir)) {
    std::string candidate = entry->d_name;
    if (!EqualNoCase(candidate, name)) continue;
    if (!any || candidate < *found) *found = candidate;
    any = true;
  }
  closedir(dir);
  return any;
}

}  // namespace

bool WriteAllTo(int fd, std::string_view data) {
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

void SplitLast(const std::string& path, std::string* folder, std::string* name) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) {
    folder->clear();
    *name = path;
  } else {
    *folder = path.substr(0, slash + 1);
    *name = path.substr(slash + 1);
  }
}

void SyncFolder(const std::string& folder) {
  int fd =
      open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  CurrentSaveCalls().sync(fd);  // best effort: the rename itself already happened
  close(fd);
}

std::string ProgramFolder() { return RunningProgramFolder(); }

bool PathExists(const std::string& path) {
  struct stat st;
  return !path.empty() && stat(path.c_str(), &st) == 0;
}

bool IsFolder(const std::string& path) {
  struct stat st;
  return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool ResolvePath(const std::string& path, std::string* resolved) {
  if (path.empty()) return false;
  if (PathExists(path)) {
    *resolved = path;
    return true;
  }
  std::string result = path[0] == '/' ? "/" : "";
  size_t pos = 0;
  while (pos <= path.size()) {
    size_t slash = path.find('/', pos);
    if (slash == std::string::npos) slash = path.size();
    std::string part = path.substr(pos, slash - pos);
    pos = slash + 1;
    if (part.empty()) continue;
    std::string exact = JoinPath(result, part);
    if (part == "." || part == ".." || PathExists(exact)) {
      result = exact;
      continue;
    }
    std::string found;
    if (!FindNoCase(result, part, &found)) return false;
    result = JoinPath(result, found);
  }
  if (!PathExists(result)) return false;
  *resolved = result;
  return true;
}

bool ResolvePathForWrite(const std::string& path, std::string* resolved) {
  std::string folder, name;
  SplitLast(path, &folder, &name);
  if (name.empty()) return false;
  std::string real_folder;
  if (!folder.empty()) {
    if (!ResolvePath(folder, &real_folder) || !IsFolder(real_folder)) return false;
  }
  std::string exact = JoinPath(real_folder, name);
  std::string found;
  if (!PathExists(exact) && FindNoCase(real_folder, name, &found))
    exact = JoinPath(real_folder, found);
  *resolved = exact;
  return true;
}

InputFile::~InputFile() { Close(); }

bool InputFile::Open(const std::string& path) {
  Close();
  // Non-blocking, so that a pipe in a file's place is refused below instead
  // of waiting for a writer; for a regular file the flag changes nothing.
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    SetFailureReasonFromErrno("open " + path);
    return false;
  }
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    SetFailureReason(path + " is not a file");
    close(fd);
    return false;
  }
  posix_fadvise(fd, 0, 0, POSIX_FADV_RANDOM);
  fd_ = fd;
  size_ = static_cast<uint64_t>(st.st_size);
  return true;
}

void InputFile::Close() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  size_ = 0;
}

bool InputFile::ReadAll(void* buffer, uint64_t n) {
  if (fd_ < 0) return false;
  char* out = static_cast<char*>(buffer);
  uint64_t done = 0;
  while (done < n) {
    ssize_t got =
        pread(fd_, out + done, static_cast<size_t>(n - done), static_cast<off_t>(done));
    if (got < 0) {
      if (errno == EINTR) continue;
      SetFailureReasonFromErrno("read");
      return false;
    }
    if (got == 0) {  // the file became shorter
      SetFailureReason("the file ended early");
      return false;
    }
    done += static_cast<uint64_t>(got);
  }
  return true;
}

bool ReadWholeFile(const std::string& path, std::string* out) {
  InputFile file;
  if (!file.Open(path)) return false;
  std::string data;
  try {
    data.resize(static_cast<size_t>(file.Size()));
  } catch (const std::exception&) {  // too long or no memory for it
    SetFailureReason(path + " is larger than the memory at hand");
    return false;
  }
  if (!file.ReadAll(data.data(), data.size())) return false;
  *out = std::move(data);
  return true;
}

namespace {

// The temporary files of a write of name are "." name ".tmp" pid "_" attempt.
std::string TemporaryPrefix(const std::string& name) { return "." + name + ".tmp"; }

}  // namespace

bool IsTemporaryOf(std::string_view entry, std::string_view name, long long* pid) {
  std::string prefix = TemporaryPrefix(std::string(name));
  if (entry.substr(0, prefix.size()) != prefix) return false;
  std::string_view tail = entry.substr(prefix.size());
  size_t underscore = tail.find('_');
  if (underscore == 0 || underscore == std::string_view::npos ||
      underscore + 1 == tail.size())
    return false;
  long long value = 0;
  for (char c : tail.substr(0, underscore)) {
    if (c < '0' || c > '9' || value > INT_MAX / 10) return false;
    value = value * 10 + (c - '0');
  }
  if (value > INT_MAX) return false;
  for (char c : tail.substr(underscore + 1))
    if (c < '0' || c > '9') return false;
  *pid = value;
  return true;
}

bool ProcessRuns(long long pid) {
  return pid == getpid() || kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

namespace {

// Temporary files an interrupted write of name left behind: those of a process
// that no longer runs. A live writer's file is left to it, and so is anything
// this user did not make or that is more than a name of ours (a hard link).
void RemoveStaleTemporaries(const std::string& folder, const std::string& name) {
  DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return;
  std::vector<std::string> stale;
  while (dirent* entry = readdir(dir)) {
    long long pid = 0;
    if (IsTemporaryOf(entry->d_name, name, &pid) && !ProcessRuns(pid))
      stale.emplace_back(entry->d_name);
  }
  closedir(dir);
  for (const std::string& entry_name : stale) {
    const std::string path = folder + entry_name;
    struct stat st;
    if (lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() &&
        st.st_nlink == 1)
      CurrentSaveCalls().remove(path.c_str());
  }
}

// As many links in a row as the system itself follows.
constexpr int kMaxLinks = 40;

}  // namespace

// The end of the chain of links that starts at path (path itself when it is
// no link), which need not exist; a relative target counts from its link's
// folder. False, with the reason, for a chain that loops or cannot be read.
bool FollowLinks(const std::string& path, std::string* target) {
  std::string current = path;
  for (int links = 0; links <= kMaxLinks; ++links) {
    struct stat st;
    if (lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
      *target = current;
      return true;
    }
    char text[PATH_MAX];
    ssize_t n = readlink(current.c_str(), text, sizeof text);
    if (n <= 0 || static_cast<size_t>(n) >= sizeof text) {
      if (n >= 0) errno = n == 0 ? ENOENT : ENAMETOOLONG;
      SetFailureReasonFromErrno("read link " + current);
      return false;
    }
    std::string next(text, static_cast<size_t>(n));
    if (next[0] != '/') {
      std::string folder, name;
      SplitLast(current, &folder, &name);
      next = folder + next;
    }
    current = next;
  }
  errno = ELOOP;
  SetFailureReasonFromErrno("follow " + path);
  return false;
}

int CreateTemporary(const std::string& folder, const std::string& name, int mode,
                    std::string* temp) {
  RemoveStaleTemporaries(folder, name);
  for (int attempt = 0; attempt < 100; ++attempt) {
    *temp = folder + TemporaryPrefix(name) + std::to_string(getpid()) + "_" +
            std::to_string(attempt);
    int fd = open(temp->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                  static_cast<mode_t>(mode));
    if (fd >= 0) return fd;
    if (errno != EEXIST) {
      SetFailureReasonFromErrno("create " + *temp);
      return -1;
    }
  }
  SetFailureReason("no free name for a temporary of " + folder + name);
  return -1;
}

bool WriteTemporary(const std::string& path, std::string_view data, TemporaryFile* out) {
  if (path.empty() || path.back() == '/') return false;
  // Write through a link to its target, so the link stays a link; a target
  // that does not exist yet is made, as a file of that name would be.
  std::string target;
  if (!FollowLinks(path, &target)) return false;
  struct stat st;
  bool existed = stat(target.c_str(), &st) == 0;
  if ((existed && !S_ISREG(st.st_mode)) || target.back() == '/') {
    SetFailureReason(target + " is not a file");
    return false;
  }
  // A file the user made read-only stays as it is, even where the folder
  // would let a rename replace it (and for root, who may write anything).
  if (existed && ((st.st_mode & 0222) == 0 || access(target.c_str(), W_OK) != 0)) {
    SetFailureReason(target + " is read-only");
    return false;
  }

  std::string folder, name;
  SplitLast(target, &folder, &name);
  std::string temp;
  int fd = CreateTemporary(folder, name, 0666, &temp);
  if (fd < 0) return false;
  bool ok = WriteAllTo(fd, data);
  if (ok && existed) fchmod(fd, st.st_mode & 07777);
  ok = ok && CurrentSaveCalls().sync(fd) == 0;
  ok = (close(fd) == 0) && ok;
  if (!ok) {
    SetFailureReasonFromErrno("write " + temp);
    CurrentSaveCalls().remove(temp.c_str());
    return false;
  }
  *out = {folder, target, temp};
  return true;
}

bool WriteWholeFile(const std::string& path, std::string_view data) {
  TemporaryFile file;
  if (!WriteTemporary(path, data, &file)) return false;
  if (CurrentSaveCalls().rename(file.temp.c_str(), file.target.c_str()) != 0) {
    SetFailureReasonFromErrno("rename " + file.temp + " to " + file.target);
    CurrentSaveCalls().remove(file.temp.c_str());
    return false;
  }
  SyncFolder(file.folder);
  return true;
}

bool WildcardMatch(std::string_view pattern, std::string_view name) {
  if (pattern == "*.*") return true;
  size_t p = 0, n = 0;
  size_t star = std::string_view::npos, resume = 0;
  while (n < name.size()) {
    if (p < pattern.size() &&
        (pattern[p] == '?' || LowerAscii(pattern[p]) == LowerAscii(name[n]))) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

bool FileSearch::Start(const std::string& pattern) {
  Close();
  std::string folder, name;
  SplitLast(pattern, &folder, &name);
  if (name.empty()) return false;
  std::string real_folder;
  if (!folder.empty()) {
    if (!ResolvePath(folder, &real_folder) || !IsFolder(real_folder)) return false;
  }
  DIR* dir = opendir(real_folder.empty() ? "." : real_folder.c_str());
  if (!dir) return false;
  while (dirent* entry = readdir(dir)) {
    std::string entry_name = entry->d_name;
    if (entry_name == "." || entry_name == "..") continue;
    if (!WildcardMatch(name, entry_name)) continue;
    entries_.push_back({entry_name, IsFolder(JoinPath(real_folder, entry_name))});
  }
  closedir(dir);
  if (entries_.empty()) return false;
  std::sort(entries_.begin(), entries_.end(),
            [](const FoundEntry& a, const FoundEntry& b) {
              return LessNoCase(a.name, b.name);
            });
  running_ = true;
  return true;
}

bool FileSearch::Next(FoundEntry* entry) {
  if (!running_ || next_ >= entries_.size()) return false;
  *entry = entries_[next_++];
  return true;
}

void FileSearch::Close() {
  entries_.clear();
  next_ = 0;
  running_ = false;
}

}  // namespace platform
