// What the two kinds of single-instance lock share: the held lock, and the
// small steps of opening and locking a file.
#pragma once

#include <sys/types.h>

#include <string>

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

}  // namespace platform
