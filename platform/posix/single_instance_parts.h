// The pieces of the single-instance locks (one lock file, or a folder's set
// of them): the held lock and the small steps of opening and locking a file,
// which both kinds share, and the folder lock's lookup of a file in the
// system's list of locks.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

#include "platform/process.h"

namespace platform {

struct InstanceLock {
  int fd;  // the lock file's descriptor, holding the lock
};

// One flock taken (fd >= 0) or not.
struct LockAttempt {
  InstanceLockResult result;
  int fd;
};

// A file name of one part, not "." or "..".
bool IsUsableLockName(const std::string& name);
std::string WithSlash(std::string folder);

// open(2), close-on-exec, no controlling terminal, never waiting (a pipe in
// a lock file's place is refused, not waited on), retried on EINTR.
int OpenRetrying(const std::string& path, int flags, mode_t mode);

// Takes the lock on an open descriptor, or closes it.
LockAttempt LockDescriptor(int fd);

// A lock kept for the caller, or Unavailable when it cannot be kept.
InstanceLockResult KeepLock(int fd, InstanceLock** lock);

// The system's list of the locks it holds ("/proc/locks"); tests point it at
// a file of their own.
std::string& LocksListPath();

// Reads the list whole, without waiting and up to a bound; false when it
// cannot be read or is longer.
bool ReadLocksList(const std::string& path, std::string* list);

// Whether a list in that list's form names a flock (not a waiter) on the file
// of this device and inode.
bool LocksListNamesFlock(std::string_view list, dev_t device, ino_t inode);

}  // namespace platform
