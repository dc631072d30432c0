// Writes of several files that land together: a journal of the renames still
// to make lets the next process finish a group its writer did not.
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <mutex>
#include <set>

#include "platform/failure.h"
#include "platform/files.h"
#include "platform/posix/temporary_file.h"

namespace platform {
namespace {

constexpr const char* kJournalName = ".pending-save";
constexpr const char* kJournalHead = "pending save";
// A journal lies at most this many folders above a file of its group, so a
// look at as many ancestors of a file's folder finds it.
constexpr int kJournalReach = 8;
// A journal is a few lines; anything longer is no journal of ours.
constexpr off_t kMaxJournalSize = 1 << 20;

// The folder's canonical absolute path ending in '/'; false when it is missing.
bool CanonicalFolder(const std::string& folder, std::string* out) {
  char* real = realpath(folder.empty() ? "." : folder.c_str(), nullptr);
  if (!real) {
    SetFailureReasonFromErrno("find folder " + folder);
    return false;
  }
  *out = real;
  free(real);
  if (out->back() != '/') out->push_back('/');
  return true;
}

std::string CommonFolder(const std::string& a, const std::string& b) {
  size_t end = 0;
  for (size_t i = 0; i < a.size() && i < b.size() && a[i] == b[i]; ++i)
    if (a[i] == '/') end = i + 1;
  return a.substr(0, end);
}

std::string ParentFolder(const std::string& folder) {
  size_t slash = folder.find_last_of('/', folder.size() - 2);
  return folder.substr(0, slash + 1);
}

int Depth(const std::string& folder) {
  int depth = 0;
  for (char c : folder) depth += c == '/';
  return depth;
}

bool ParseCount(std::string_view text, long long* value) {
  if (text.empty() || text.size() > 9) return false;
  *value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    *value = *value * 10 + (c - '0');
  }
  return true;
}

struct Pair {
  std::string temp, target;
};

struct Journal {
  long long pid = 0;
  std::vector<Pair> pairs;
};

// "pending save", "pid N", then a temporary's and its target's path per
// pair, then "end" and the number of pairs: a journal without its end line
// or with another count is not whole.
std::string JournalText(long long pid, const std::vector<Pair>& pairs) {
  std::string text = std::string(kJournalHead) + "\npid " + std::to_string(pid) + "\n";
  for (const Pair& pair : pairs) text += pair.temp + "\n" + pair.target + "\n";
  return text + "end " + std::to_string(pairs.size()) + "\n";
}

bool ParseJournal(std::string_view text, Journal* journal) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    size_t end = text.find('\n');
    if (end == std::string_view::npos) return false;  // cut short
    lines.push_back(text.substr(0, end));
    text.remove_prefix(end + 1);
  }
  if (lines.size() < 5 || lines.size() % 2 == 0 || lines[0] != kJournalHead) return false;
  long long count = 0;
  if (lines[1].substr(0, 4) != "pid " || !ParseCount(lines[1].substr(4), &journal->pid) ||
      lines.back().substr(0, 4) != "end " ||
      !ParseCount(lines.back().substr(4), &count) ||
      static_cast<size_t>(count) * 2 + 3 != lines.size())
    return false;
  for (size_t i = 2; i + 1 < lines.size(); i += 2)
    journal->pairs.push_back({std::string(lines[i]), std::string(lines[i + 1])});
  return true;
}

// A pair as the writer makes it: both files in one folder of the journal's
// tree, named plainly, the temporary named as a temporary of its target.
bool PairFits(const std::string& journal_folder, const Pair& pair) {
  std::string folder, name, temp_folder, temp_name;
  SplitLast(pair.target, &folder, &name);
  SplitLast(pair.temp, &temp_folder, &temp_name);
  if (folder != temp_folder ||
      folder.compare(0, journal_folder.size(), journal_folder) != 0)
    return false;
  if (folder.find("/./") != std::string::npos ||
      folder.find("/../") != std::string::npos ||
      folder.find("//") != std::string::npos || name == "." || name == "..")
    return false;
  long long pid = 0;
  if (name.empty() || !IsTemporaryOf(temp_name, name, &pid)) return false;
  // No link among its folders leads out of the tree.
  std::string real;
  return CanonicalFolder(folder, &real) && real == folder;
}

// Makes the renames a journal lists whose temporaries are still there, and
// removes it. A journal that is not whole or lists anything the writer would
// not have is removed without acting on it; a running writer's is its own.
void FinishJournal(const std::string& folder) {
  const std::string path = folder + kJournalName;
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) return;
  std::string text;
  Journal journal;
  bool whole = S_ISREG(st.st_mode) && st.st_size <= kMaxJournalSize &&
               ReadWholeFile(path, &text) && ParseJournal(text, &journal);
  if (whole && journal.pid != getpid() && ProcessRuns(journal.pid)) return;
  for (const Pair& pair : journal.pairs) whole = whole && PairFits(folder, pair);
  std::set<std::string> folders;
  if (whole) {
    for (const Pair& pair : journal.pairs) {
      struct stat temp;
      if (lstat(pair.temp.c_str(), &temp) != 0 || !S_ISREG(temp.st_mode)) continue;
      if (rename(pair.temp.c_str(), pair.target.c_str()) != 0) continue;
      std::string target_folder, name;
      SplitLast(pair.target, &target_folder, &name);
      folders.insert(target_folder);
    }
  }
  for (const std::string& renamed : folders) SyncFolder(renamed);
  if (!S_ISDIR(st.st_mode)) unlink(path.c_str());
  SyncFolder(folder);
}

void RemoveTemporaries(const std::vector<Pair>& pairs) {
  for (const Pair& pair : pairs) unlink(pair.temp.c_str());
}

}  // namespace

bool WriteFilesTogether(const std::vector<FileContent>& files, size_t* failed) {
  *failed = files.size();
  if (files.empty()) return true;
  if (files.size() == 1) {
    if (WriteWholeFile(files[0].path, files[0].data)) return true;
    *failed = 0;
    return false;
  }
  std::vector<Pair> pairs;
  std::vector<std::string> folders;
  std::string common;
  for (size_t i = 0; i < files.size(); ++i) {
    TemporaryFile file;
    std::string folder, name, temp_folder, temp_name;
    if (files[i].path.find('\n') != std::string::npos) {
      SetFailureReason("a line break in the name " + files[i].path);
    } else if (WriteTemporary(files[i].path, files[i].data, &file)) {
      SplitLast(file.target, &temp_folder, &name);
      SplitLast(file.temp, &temp_folder, &temp_name);
      if (CanonicalFolder(file.folder, &folder)) {
        pairs.push_back({folder + temp_name, folder + name});
        folders.push_back(folder);
        common = i == 0 ? folder : CommonFolder(common, folder);
        continue;
      }
      unlink(file.temp.c_str());
    }
    RemoveTemporaries(pairs);
    *failed = i;
    return false;
  }
  for (const std::string& folder : folders) {
    if (Depth(folder) - Depth(common) > kJournalReach) {
      SetFailureReason("the files lie too far apart to be saved together");
      RemoveTemporaries(pairs);
      return false;
    }
  }
  // The journal is written whole like any file; a link in its place is
  // replaced, not followed.
  const std::string journal = common + kJournalName;
  struct stat st;
  if (lstat(journal.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) unlink(journal.c_str());
  if (!WriteWholeFile(journal, JournalText(getpid(), pairs))) {
    RemoveTemporaries(pairs);
    return false;
  }
  // From here on the group lands: what this process does not rename, the
  // next one that reads these files does.
  bool all = true;
  for (size_t i = 0; i < pairs.size(); ++i) {
    if (rename(pairs[i].temp.c_str(), pairs[i].target.c_str()) == 0) continue;
    if (all) {
      SetFailureReasonFromErrno("rename " + pairs[i].temp + " to " + pairs[i].target);
      *failed = i;
    }
    all = false;
  }
  for (const std::string& folder : std::set<std::string>(folders.begin(), folders.end()))
    SyncFolder(folder);
  if (!all) return false;
  unlink(journal.c_str());
  SyncFolder(common);
  return true;
}

void FinishInterruptedWrites(const std::string& path) {
  static std::mutex mutex;
  static std::set<std::string> seen_paths, seen_folders;
  static pid_t seen_by = 0;
  std::lock_guard<std::mutex> lock(mutex);
  // A forked child is a process of its own: it looks again.
  if (seen_by != getpid()) {
    seen_paths.clear();
    seen_folders.clear();
    seen_by = getpid();
  }
  if (!seen_paths.insert(path).second) return;
  std::string target, folder, name;
  if (!FollowLinks(path, &target)) target = path;
  SplitLast(target, &folder, &name);
  std::string real;
  if (!CanonicalFolder(folder, &real)) {
    ClearFailureReason();
    seen_paths.erase(path);  // its folder may yet be made
    return;
  }
  for (int up = 0; up <= kJournalReach; ++up) {
    if (seen_folders.insert(real).second) FinishJournal(real);
    if (real == "/") break;
    real = ParentFolder(real);
  }
  ClearFailureReason();
}

}  // namespace platform
