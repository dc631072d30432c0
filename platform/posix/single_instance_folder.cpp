// The lock beside a folder's files. Copies meet on a lock file in the folder
// that only users who may write the folder can open: a reader who could open
// it could hold it too, and keep out every copy that has something to guard
// there. A file in the lock's place that such a reader could open guards
// nothing; it is left as it is, never locked, and the copies use the next of
// a few names. Each lock file, once made, stays where it is.
//
// Copies that see the files alike meet on the first usable name. Where they
// do not (a writer's file closed to this user, left by a copy that ended, is
// passed over by him and used by its owner), a copy that has locked one name
// looks at the others and gives way when a copy holds one of them. Of two
// such copies the later one to lock always sees the earlier, so at most one
// runs; two that start at the same moment may both give way.
#include <errno.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/posix/single_instance_parts.h"

namespace platform {
namespace {

// The names a lock file may have, tried in order.
constexpr int kNames = 4;
// A name another copy makes at the same moment is looked at again; more
// rounds than this mean it keeps changing, which no copy does.
constexpr int kRounds = 4;

struct Folder {
  std::string path;  // ending in '/'
  struct stat st;
};

bool GroupWrites(const Folder& folder) { return folder.st.st_mode & S_IWGRP; }
bool OthersWrite(const Folder& folder) { return folder.st.st_mode & S_IWOTH; }

bool InGroup(uid_t uid, gid_t gid) {
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
    return false;
  if (found->pw_gid == gid) return true;
  std::vector<gid_t> groups(64);
  for (int tries = 0; tries < 4; tries++) {
    int count = static_cast<int>(groups.size());
    if (getgrouplist(found->pw_name, found->pw_gid, groups.data(), &count) >= 0)
      return std::find(groups.begin(), groups.begin() + count, gid) !=
             groups.begin() + count;
    groups.resize(std::max<size_t>(static_cast<size_t>(count), groups.size() * 2));
  }
  return false;
}

// Whether uid may write the folder, or may make itself able to (its owner
// and root). ACLs are not looked at: every copy must judge a file alike.
bool MayWrite(uid_t uid, const Folder& folder) {
  return uid == 0 || uid == folder.st.st_uid || OthersWrite(folder) ||
         (GroupWrites(folder) && InGroup(uid, folder.st.st_gid));
}

// Whether only users who may write the folder can open (and so lock) a file
// of this owner and mode: its owner can open it whenever he likes.
bool OpensOnlyToWriters(const struct stat& st, const Folder& folder) {
  bool group_ok = (st.st_mode & S_IRWXG) == 0 || OthersWrite(folder) ||
                  (GroupWrites(folder) && st.st_gid == folder.st.st_gid);
  bool others_ok = (st.st_mode & S_IRWXO) == 0 || OthersWrite(folder);
  return S_ISREG(st.st_mode) && MayWrite(st.st_uid, folder) && group_ok && others_ok;
}

// What is in a lock file's place.
enum class Kind {
  Missing,
  Lockable,  // a lock file for writers only, opened (fd)
  Closed,    // a lock file for writers only that this user may not open
  Foreign,   // a file a reader could open, or made by one who cannot write
  Odd,       // no plain file: a folder, pipe, link or device; never opened
  Unknown,   // cannot be looked at
};

struct Found {
  Kind kind = Kind::Unknown;
  int fd = -1;
  struct stat st {};
};

Found Look(const std::string& path, const Folder& folder) {
  Found found;
  if (lstat(path.c_str(), &found.st) != 0) {
    found.kind = errno == ENOENT ? Kind::Missing : Kind::Unknown;
    return found;
  }
  if (!S_ISREG(found.st.st_mode)) {
    found.kind = Kind::Odd;
    return found;
  }
  int fd = OpenRetrying(path, O_RDWR | O_NOFOLLOW, 0);
  if (fd < 0) {
    if (errno == ENOENT)
      found.kind = Kind::Missing;
    else
      found.kind = OpensOnlyToWriters(found.st, folder) ? Kind::Closed : Kind::Foreign;
    return found;
  }
  if (fstat(fd, &found.st) != 0) {
    close(fd);
    return found;
  }
  if (!S_ISREG(found.st.st_mode)) {
    close(fd);
    found.kind = Kind::Odd;
  } else if (OpensOnlyToWriters(found.st, folder)) {
    found.kind = Kind::Lockable;
    found.fd = fd;
  } else {
    close(fd);
    found.kind = Kind::Foreign;
  }
  return found;
}

// Whether the system lists a flock on this file: the only way to learn it
// of a file one may not open. A list that cannot be read holds nothing: the
// copy then passes over the name and runs on the next one, so where the list
// is hidden a copy behind a file closed to it goes unseen and both may run,
// rather than a lone player being kept out for nothing.
bool IsFlocked(const struct stat& st) {
  std::string list;
  return ReadLocksList(LocksListPath(), &list) &&
         LocksListNamesFlock(list, st.st_dev, st.st_ino);
}

enum class Outcome { Taken, Held, Unavailable, Again, Odd };

Outcome FromAttempt(const LockAttempt& attempt) {
  switch (attempt.result) {
    case InstanceLockResult::Taken:
      return Outcome::Taken;
    case InstanceLockResult::HeldByAnother:
      return Outcome::Held;
    case InstanceLockResult::Unavailable:
      break;
  }
  return Outcome::Unavailable;
}

// A new lock file at path that only the folder's writers may open, locked.
// It is locked while still private and only then opened to the group or
// others that may write the folder, so no one else can open it at any
// moment, and a copy that finds it open to it finds it held. Made by root in
// another user's folder it goes to that user, whose copies must meet it.
Outcome MakeLockFile(const std::string& path, const Folder& folder, int* fd_out) {
  int fd = OpenRetrying(path, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
  if (fd < 0) return errno == EEXIST ? Outcome::Again : Outcome::Unavailable;
  LockAttempt attempt = LockDescriptor(fd);
  if (attempt.result != InstanceLockResult::Taken) return FromAttempt(attempt);
  mode_t mode =
      0600 | (GroupWrites(folder) ? 0060 : 0) | (OthersWrite(folder) ? 0006 : 0);
  uid_t owner = geteuid() == 0 ? folder.st.st_uid : static_cast<uid_t>(-1);
  gid_t group = GroupWrites(folder) ? folder.st.st_gid : static_cast<gid_t>(-1);
  if (fchown(fd, owner, group) != 0) {
    // Not one of the folder's group: the group the file got may not write.
    mode &= ~static_cast<mode_t>(S_IRWXG);
    if (owner != static_cast<uid_t>(-1)) (void)!fchown(fd, owner, -1);
  }
  if (fchmod(fd, mode) != 0) {
    close(fd);
    return Outcome::Unavailable;
  }
  *fd_out = fd;
  return Outcome::Taken;
}

std::string NameOf(const std::string& name, int index) {
  return index == 0 ? name + ".lock" : name + "." + std::to_string(index + 1) + ".lock";
}

// Takes the lock file of the name at index, or says why not (Odd: the copies
// pass over this name).
Outcome LockAt(const std::string& path, const Folder& folder, int* fd_out) {
  for (int round = 0; round < kRounds; round++) {
    Found found = Look(path, folder);
    switch (found.kind) {
      case Kind::Lockable: {
        LockAttempt attempt = LockDescriptor(found.fd);
        if (attempt.result == InstanceLockResult::Taken) *fd_out = attempt.fd;
        return attempt.result == InstanceLockResult::Unavailable ? Outcome::Odd
                                                                 : FromAttempt(attempt);
      }
      case Kind::Missing: {
        Outcome made = MakeLockFile(path, folder, fd_out);
        if (made == Outcome::Again) continue;  // another copy made it first
        return made;
      }
      case Kind::Closed:
        // A writer's file this user may not open: held, or left by a copy
        // that ended.
        return IsFlocked(found.st) ? Outcome::Held : Outcome::Odd;
      case Kind::Foreign:
      case Kind::Odd:
      case Kind::Unknown:
        return Outcome::Odd;
    }
  }
  return Outcome::Held;
}

// Whether a copy holds a lock file of the folder under another name than
// the one at index.
// A file this copy may open is asked directly, which the system answers
// for sure; only a writer's file closed to it is looked up in the system's
// list, by device and inode, and a list that cannot be read names nothing.
bool AnotherNameHeld(const Folder& folder, const std::string& name, int index) {
  for (int other = 0; other < kNames; other++) {
    if (other == index) continue;
    Found found = Look(folder.path + NameOf(name, other), folder);
    if (found.kind == Kind::Lockable) {
      int probed;
      do {
        probed = flock(found.fd, LOCK_SH | LOCK_NB);
      } while (probed != 0 && errno == EINTR);
      bool held = probed != 0 && errno == EWOULDBLOCK;
      close(found.fd);  // drops the probe's own lock
      if (held) return true;
    } else if (found.kind == Kind::Closed && IsFlocked(found.st)) {
      return true;
    }
  }
  return false;
}

}  // namespace

InstanceLockResult TakeFolderLock(const std::string& folder_path, const std::string& name,
                                  InstanceLock** lock) {
  if (lock) *lock = nullptr;
  if (!lock || !IsUsableLockName(name) || folder_path.empty())
    return InstanceLockResult::Unavailable;
  Folder folder{WithSlash(folder_path), {}};
  if (stat(folder.path.c_str(), &folder.st) != 0 || !S_ISDIR(folder.st.st_mode))
    return InstanceLockResult::Unavailable;
  // A copy that cannot write the folder cannot write its files either.
  if (faccessat(AT_FDCWD, folder.path.c_str(), W_OK, AT_EACCESS) != 0)
    return InstanceLockResult::Unavailable;
  // A writer only by an ACL would make files that no copy counts.
  if (!MayWrite(geteuid(), folder)) return InstanceLockResult::Unavailable;
  for (int index = 0; index < kNames; index++) {
    int fd = -1;
    switch (LockAt(folder.path + NameOf(name, index), folder, &fd)) {
      case Outcome::Taken:
        if (AnotherNameHeld(folder, name, index)) {
          close(fd);
          return InstanceLockResult::HeldByAnother;
        }
        return KeepLock(fd, lock);
      case Outcome::Held:
        return InstanceLockResult::HeldByAnother;
      case Outcome::Odd:
        continue;
      case Outcome::Again:
      case Outcome::Unavailable:
        return InstanceLockResult::Unavailable;
    }
  }
  return InstanceLockResult::Unavailable;
}

}  // namespace platform
