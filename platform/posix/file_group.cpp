// Writes of several files that land together. Every file that can be written
// goes to a synced temporary beside it; a journal of the renames still to
// make, locked by its writer while it works, lets a later process finish a
// group whose writer died between its renames.
//
// The journal ".pending-save" lies in the deepest folder common to the
// group's files, which is each file's own folder or the one above it, at or
// below the saves folder its caller names; those folders are the only ones
// recovery looks in. Its lines: "pending save", "pid N" (the writer's, for a
// person reading it: whether the writer runs is told by its lock), the
// absolute paths of a temporary and of its target per file, then "end" and
// the number of files.
//
// The order of a group write, so that a journal on disk is always true: the
// temporaries written and synced, their folders synced; the journal written
// to a temporary of its own, locked, synced, renamed into place, its folder
// synced; the renames; their folders synced; the journal removed.
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <utility>

#include "platform/failure.h"
#include "platform/files.h"
#include "platform/posix/group_of_ours.h"
#include "platform/posix/save_calls.h"
#include "platform/posix/temporary_file.h"

namespace platform {
namespace {

using std::chrono::milliseconds;

constexpr const char* kJournalName = ".pending-save";
constexpr const char* kJournalHead = "pending save";
// A journal is two lines per file; anything longer is no journal of ours.
constexpr off_t kMaxJournalSize = 64 * 1024;
// How long a save waits for another process's group write to end.
constexpr milliseconds kWriterWait{1000};

// This process's group writes and recoveries one at a time; other processes
// are kept apart by the journal's lock.
std::mutex& GroupMutex() {
  static std::mutex mutex;
  return mutex;
}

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
  if (folder.size() < 2) return folder;
  size_t slash = folder.find_last_of('/', folder.size() - 2);
  return folder.substr(0, slash + 1);
}

bool Within(const std::string& folder, const std::string& top) {
  return !top.empty() && folder.compare(0, top.size(), top) == 0;
}

// The answer for a group, looked up once per process and user: the
// password list is long on some systems and a save looks at a few folders.
bool GroupOfOursAloneCached(gid_t gid) {
  static std::map<std::pair<uid_t, gid_t>, bool> known;  // under GroupMutex
  static pid_t known_by = 0;
  // A forked child is a process of its own: it looks again.
  if (known_by != getpid()) {
    known.clear();
    known_by = getpid();
  }
  auto key = std::make_pair(geteuid(), gid);
  auto it = known.find(key);
  // The password list's one cursor is the process's: walked only under
  // GroupMutex, and nothing else in the program walks it.
  if (it == known.end())
    it = known.emplace(key, GroupIsUsersAloneHere(key.first, gid)).first;
  return it->second;
}

// Whether folder carries an access list, or may: its group bits are then the
// list's mask, and who else may write is in the list.
bool MayHaveAccessList(const std::string& folder) {
  if (lgetxattr(folder.c_str(), "system.posix_acl_access", nullptr, 0) >= 0) return true;
  // None, or a file system that keeps none; any other error proves nothing.
  return errno != ENODATA && errno != ENOTSUP && errno != EOPNOTSUPP;
}

// Whether no one but this user can add, remove or rename names in folder:
// it is this user's, not writable by all, with no access list, and writable
// by its group only where that group has no member but this user. One rule
// for the writer's journals and for the journals recovery obeys.
bool OnlyOursCanChange(const std::string& folder) {
  struct stat st;
  if (lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid() ||
      (st.st_mode & S_IWOTH) != 0 || MayHaveAccessList(folder))
    return false;
  return (st.st_mode & S_IWGRP) == 0 || GroupOfOursAloneCached(st.st_gid);
}

// The folders a journal that names a file of folder may lie in: that folder
// and the one above it, as far as they lie at or below top.
std::vector<std::string> JournalFolders(const std::string& folder,
                                        const std::string& top) {
  if (!Within(folder, top)) return {};
  if (folder == top) return {folder};
  return {folder, ParentFolder(folder)};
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

std::string JournalText(const std::vector<Pair>& pairs) {
  std::string text =
      std::string(kJournalHead) + "\npid " + std::to_string(getpid()) + "\n";
  for (const Pair& pair : pairs) text += pair.temp + "\n" + pair.target + "\n";
  return text + "end " + std::to_string(pairs.size()) + "\n";
}

// A journal without its end line or with another count is not whole.
bool ParseJournal(std::string_view text, std::vector<Pair>* pairs) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    size_t end = text.find('\n');
    if (end == std::string_view::npos) return false;  // cut short
    lines.push_back(text.substr(0, end));
    text.remove_prefix(end + 1);
  }
  if (lines.size() < 5 || lines.size() % 2 == 0 || lines[0] != kJournalHead) return false;
  long long pid = 0, count = 0;
  if (lines[1].substr(0, 4) != "pid " || !ParseCount(lines[1].substr(4), &pid) ||
      lines.back().substr(0, 4) != "end " ||
      !ParseCount(lines.back().substr(4), &count) ||
      static_cast<size_t>(count) * 2 + 3 != lines.size())
    return false;
  for (size_t i = 2; i + 1 < lines.size(); i += 2)
    pairs->push_back({std::string(lines[i]), std::string(lines[i + 1])});
  return true;
}

// A pair as the writer makes it: both files in one folder, the journal's or
// one right below it, which no link leads into and only this user can
// change, named plainly, the temporary named as a temporary of its target.
bool PairFits(const std::string& journal_folder, const Pair& pair) {
  std::string folder, name, temp_folder, temp_name;
  SplitLast(pair.target, &folder, &name);
  SplitLast(pair.temp, &temp_folder, &temp_name);
  if (folder != temp_folder ||
      (folder != journal_folder && ParentFolder(folder) != journal_folder))
    return false;
  if (folder.find("/./") != std::string::npos ||
      folder.find("/../") != std::string::npos ||
      folder.find("//") != std::string::npos || name == "." || name == "..")
    return false;
  long long pid = 0;
  if (name.empty() || !IsTemporaryOf(temp_name, name, &pid)) return false;
  std::string real;
  return CanonicalFolder(folder, &real) && real == folder && OnlyOursCanChange(folder);
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A journal opened and locked, closed (which lets the lock go) when it goes.
struct HeldJournal {
  HeldJournal() = default;
  HeldJournal(const HeldJournal&) = delete;
  HeldJournal& operator=(const HeldJournal&) = delete;
  ~HeldJournal() { Close(); }
  void Close() {
    if (fd >= 0) close(fd);
    fd = -1;
  }

  std::string folder, path;
  int fd = -1;
  std::vector<Pair> pairs;
};

enum class Found {
  Nothing,  // no file of the journal's name
  Foreign,  // something of that name that is no journal of ours: not to touch
  Busy,     // a journal whose writer is still at work
  Ours,     // a whole journal of ours, now locked by the finder
};

// One look at the journal in folder: opened without following a link or
// waiting for a writer of a pipe, read only when it is a regular file of
// this user with one name and of a journal's size in a folder only this
// user can change, and acted on only while its lock is held.
Found LookOnce(const std::string& folder, milliseconds wait, HeldJournal* held) {
  held->Close();
  held->pairs.clear();
  held->folder = folder;
  held->path = folder + kJournalName;
  struct stat named;
  if (lstat(held->path.c_str(), &named) != 0)
    return errno == ENOENT ? Found::Nothing : Found::Foreign;
  if (!S_ISREG(named.st_mode) || !OnlyOursCanChange(folder)) return Found::Foreign;
  held->fd = open(held->path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (held->fd < 0) return errno == ENOENT ? Found::Nothing : Found::Foreign;
  struct stat st;
  if (fstat(held->fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid() ||
      st.st_nlink != 1 || st.st_size > kMaxJournalSize)
    return Found::Foreign;
  auto give_up = std::chrono::steady_clock::now() + wait;
  while (flock(held->fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno != EWOULDBLOCK && errno != EINTR) return Found::Busy;  // cannot tell
    if (std::chrono::steady_clock::now() >= give_up) return Found::Busy;
    std::this_thread::sleep_for(milliseconds(5));
  }
  // Locked: its writer is gone. The name may have moved on meanwhile.
  if (lstat(held->path.c_str(), &named) != 0 || !SameFile(named, st)) return Found::Busy;
  std::string text(static_cast<size_t>(st.st_size), '\0');
  if (pread(held->fd, text.data(), text.size(), 0) != static_cast<ssize_t>(text.size()) ||
      !ParseJournal(text, &held->pairs))
    return Found::Foreign;
  for (const Pair& pair : held->pairs)
    if (!PairFits(folder, pair)) return Found::Foreign;
  return Found::Ours;
}

// A few looks, for a name that moved on to a newer journal between them.
Found LookForJournal(const std::string& folder, milliseconds wait, HeldJournal* held) {
  Found found = Found::Busy;
  for (int look = 0; look < 3 && found == Found::Busy; ++look)
    found = LookOnce(folder, look == 0 ? wait : milliseconds(0), held);
  if (found != Found::Ours) held->Close();
  return found;
}

// Whether a temporary a journal names is one this user made: a regular
// file of this user with no other name. *there: it is still there, not yet
// renamed. False also when that cannot be told.
bool TemporaryIsOurs(const Pair& pair, bool* there) {
  struct stat temp;
  *there = lstat(pair.temp.c_str(), &temp) == 0;
  if (!*there) return errno == ENOENT;  // renamed before the writer died
  return S_ISREG(temp.st_mode) && temp.st_uid == geteuid() && temp.st_nlink == 1;
}

// Whether a single-file save would replace target, judged as WriteTemporary
// judges it: missing, or a file that may be written. Else *reason says why.
bool TargetMayBeReplaced(const std::string& target, std::string* reason) {
  struct stat st;
  if (lstat(target.c_str(), &st) != 0) {
    if (errno == ENOENT) return true;
    SetFailureReasonFromErrno("look at " + target);
    *reason = FailureReason();
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    *reason = target + " is not a file";
    return false;
  }
  if ((st.st_mode & 0222) == 0 || access(target.c_str(), W_OK) != 0) {
    *reason = target + " is read-only";
    return false;
  }
  return true;
}

void RemoveJournal(HeldJournal& held) {
  CurrentSaveCalls().remove(held.path.c_str());
  SyncFolder(held.folder);
  held.Close();
}

// Lands what a held journal lists by the rule of a writer: each pair whose
// temporary is still there is renamed when a single-file save would replace
// its target; one that may not land, or whose rename the system refuses,
// loses its temporary, keeps what it held and goes to *unlanded with the
// reason. Then the journal goes. When a temporary is not one this user made
// alone, the journal is no journal of ours: nothing is touched, false.
bool FinishJournal(HeldJournal& held, std::vector<UnlandedFile>* unlanded) {
  std::vector<const Pair*> waiting;
  for (const Pair& pair : held.pairs) {
    bool there = false;
    if (!TemporaryIsOurs(pair, &there)) return false;
    if (there) waiting.push_back(&pair);
  }
  std::set<std::string> folders;
  for (const Pair* pair : waiting) {
    std::string folder, name, reason;
    SplitLast(pair->target, &folder, &name);
    if (!TargetMayBeReplaced(pair->target, &reason)) {
      CurrentSaveCalls().remove(pair->temp.c_str());
    } else if (CurrentSaveCalls().rename(pair->temp.c_str(), pair->target.c_str()) != 0) {
      SetFailureReasonFromErrno("rename " + pair->temp + " to " + pair->target);
      reason = FailureReason();
      CurrentSaveCalls().remove(pair->temp.c_str());
    }
    if (!reason.empty()) unlanded->push_back({pair->target, reason});
    folders.insert(folder);
  }
  for (const std::string& folder : folders) SyncFolder(folder);
  RemoveJournal(held);
  return true;
}

bool NamesAny(const HeldJournal& held, const std::set<std::string>& targets) {
  for (const Pair& pair : held.pairs)
    if (targets.count(pair.target)) return true;
  return false;
}

// Before a save of targets: an older journal in folder is finished as
// recovery finishes it, or, when it is no journal of ours, its claim on them
// given up with it, so that it can never put older content over this save.
// The files it could not land that this save does not write go to
// *unlanded. True when folder is then free for a journal of this save, else
// *why says what is in the way.
bool SettleJournal(const std::string& folder, const std::set<std::string>& targets,
                   std::vector<UnlandedFile>* unlanded, std::string* why) {
  HeldJournal held;
  Found found = LookForJournal(folder, kWriterWait, &held);
  if (found == Found::Nothing) return true;
  if (found == Found::Ours) {
    std::vector<UnlandedFile> older;
    if (FinishJournal(held, &older)) {
      for (UnlandedFile& file : older)
        if (!targets.count(file.path)) unlanded->push_back(std::move(file));
      return true;
    }
    if (NamesAny(held, targets)) {
      RemoveJournal(held);
      return true;
    }
    // One that may not be finished, and names none of these files: it stays
    // for its own, and this save's journal may not take its name.
    *why = "an older journal in " + folder + " that names other files";
    return false;
  }
  *why = found == Found::Busy
             ? "the journal in " + folder + " of another save still at work"
             : "a " + std::string(kJournalName) + " in " + folder + " that is not ours";
  return false;
}

// Writes the journal of pairs into folder, locked by *held from before its
// name exists until it goes. False, with nothing left, when it cannot be.
bool WriteJournal(const std::string& folder, const std::vector<Pair>& pairs,
                  HeldJournal* held) {
  std::string temp;
  held->folder = folder;
  held->path = folder + kJournalName;
  held->fd = CreateTemporary(folder, kJournalName, 0600, &temp);
  if (held->fd < 0) return false;
  SaveCalls& calls = CurrentSaveCalls();
  if (flock(held->fd, LOCK_EX | LOCK_NB) == 0 &&
      WriteAllTo(held->fd, JournalText(pairs)) && calls.sync(held->fd) == 0 &&
      calls.rename(temp.c_str(), held->path.c_str()) == 0) {
    SyncFolder(folder);
    return true;
  }
  calls.remove(temp.c_str());
  held->Close();
  return false;
}

struct Written {
  size_t file;  // index into the files
  Pair pair;    // canonical paths
};

}  // namespace

bool WriteFilesTogether(const std::vector<FileContent>& files,
                        const std::string& saves_folder,
                        std::vector<std::string>* failures, SaveNotes* notes) {
  std::lock_guard<std::mutex> lock(GroupMutex());
  SaveNotes unused;
  if (!notes) notes = &unused;
  *notes = {};
  failures->assign(files.size(), "");
  std::string top;
  if (saves_folder.empty() || !CanonicalFolder(saves_folder, &top)) top.clear();

  // The journals that may name these files go first.
  std::set<std::string> targets, scope;
  for (const FileContent& file : files) {
    std::string target, folder, name, real;
    if (!FollowLinks(file.path, &target)) continue;
    SplitLast(target, &folder, &name);
    if (!CanonicalFolder(folder, &real)) continue;
    targets.insert(real + name);
    for (const std::string& candidate : JournalFolders(real, top))
      scope.insert(candidate);
  }
  std::map<std::string, std::string> in_the_way;  // folder: why no journal there
  for (const std::string& folder : scope) {
    std::string why;
    if (!SettleJournal(folder, targets, &notes->older, &why)) in_the_way[folder] = why;
  }

  std::vector<Written> written;
  for (size_t i = 0; i < files.size(); ++i) {
    ClearFailureReason();
    TemporaryFile file;
    std::string folder, name, temp_folder, temp_name;
    if (WriteTemporary(files[i].path, files[i].data, &file)) {
      SplitLast(file.target, &temp_folder, &name);
      SplitLast(file.temp, &temp_folder, &temp_name);
      if (CanonicalFolder(file.folder, &folder)) {
        written.push_back({i, {folder + temp_name, folder + name}});
        continue;
      }
      CurrentSaveCalls().remove(file.temp.c_str());
    }
    (*failures)[i] =
        FailureReason().empty() ? "cannot write " + files[i].path : FailureReason();
  }

  // A journal only where a later start would honour it; elsewhere the files
  // land one by one, each whole, and the caller is told why.
  std::string common;
  std::set<std::string> folders;
  for (const Written& w : written) {
    std::string folder, name;
    SplitLast(w.pair.target, &folder, &name);
    folders.insert(folder);
    common = common.empty() ? folder : CommonFolder(common, folder);
  }
  std::string why;
  if (written.size() > 1) {
    if (!Within(common, top)) why = common + " is outside the saves folder";
    for (const std::string& folder : folders)
      if (why.empty() && folder != common && ParentFolder(folder) != common)
        why = "the files lie too far apart for one journal";
    // A journal is a list of lines: it cannot name such a path.
    for (const Written& w : written)
      if (why.empty() && w.pair.target.find('\n') != std::string::npos)
        why = "a line break in the name " + w.pair.target;
    if (why.empty() && !OnlyOursCanChange(common))
      why = common + " may be changed by other users";
    for (const std::string& folder : folders)
      if (why.empty() && !OnlyOursCanChange(folder))
        why = folder + " may be changed by other users";
    if (why.empty() && in_the_way.count(common)) why = in_the_way[common];
    if (why.empty() && !scope.count(common))
      why = common + " changed while the save began";
  }
  HeldJournal journal;
  bool journaled = false;
  if (written.size() > 1 && why.empty()) {
    std::vector<Pair> pairs;
    for (const Written& w : written) pairs.push_back(w.pair);
    // The temporaries' names are on disk before a journal names them.
    for (const std::string& folder : folders) SyncFolder(folder);
    ClearFailureReason();
    journaled = WriteJournal(common, pairs, &journal);
    if (!journaled)
      why = "no journal could be written in " + common +
            (FailureReason().empty() ? "" : ": " + FailureReason());
  }
  notes->one_by_one = why;
  if (!why.empty()) notes->one_by_one_files = written.size();

  for (const Written& w : written) {
    if (CurrentSaveCalls().rename(w.pair.temp.c_str(), w.pair.target.c_str()) == 0)
      continue;
    SetFailureReasonFromErrno("rename " + w.pair.temp + " to " + w.pair.target);
    (*failures)[w.file] = FailureReason();
    CurrentSaveCalls().remove(w.pair.temp.c_str());
  }
  for (const std::string& folder : folders) SyncFolder(folder);
  if (journaled) RemoveJournal(journal);

  bool all = true;
  for (const std::string& failure : *failures) all = all && failure.empty();
  ClearFailureReason();
  return all;
}

void FinishInterruptedWrites(const std::string& path, const std::string& saves_folder,
                             std::vector<UnlandedFile>* unlanded) {
  std::lock_guard<std::mutex> lock(GroupMutex());
  std::vector<UnlandedFile> unused;
  if (!unlanded) unlanded = &unused;
  static std::set<std::string> seen_paths, seen_folders;
  static pid_t seen_by = 0;
  // A forked child is a process of its own: it looks again.
  if (seen_by != getpid()) {
    seen_paths.clear();
    seen_folders.clear();
    seen_by = getpid();
  }
  const std::string key = path + '\0' + saves_folder;
  if (!seen_paths.insert(key).second) return;
  std::string target, folder, name, real, top;
  if (!FollowLinks(path, &target)) target = path;
  SplitLast(target, &folder, &name);
  if (saves_folder.empty() || !CanonicalFolder(saves_folder, &top) ||
      !CanonicalFolder(folder, &real)) {
    ClearFailureReason();
    seen_paths.erase(key);  // its folder may yet be made
    return;
  }
  for (const std::string& candidate : JournalFolders(real, top)) {
    if (!seen_folders.insert(candidate).second) continue;
    HeldJournal held;
    if (LookForJournal(candidate, milliseconds(0), &held) == Found::Ours)
      FinishJournal(held, unlanded);
  }
  ClearFailureReason();
}

}  // namespace platform
