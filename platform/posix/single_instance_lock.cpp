// The single-instance lock: flock on a lock file. The lock belongs to the
// open file, so the system drops it when the holder ends however it ends;
// the file is opened close-on-exec, so a program the holder starts does not
// keep it held. The file itself stays: removing it could let two holders
// lock two different files of the same name.
#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <new>

#include "platform/process.h"

namespace platform {

struct InstanceLock {
  int fd;
};

namespace {

bool IsUsableName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find('/') == std::string::npos && name.find('\0') == std::string::npos;
}

std::string LockFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && runtime[0] == '/') {
    struct stat st {};
    if (stat(runtime, &st) == 0 && S_ISDIR(st.st_mode)) {
      std::string folder(runtime);
      if (folder.back() != '/') folder += '/';
      return folder;
    }
  }
  return RunningProgramFolder();
}

}  // namespace

InstanceLockResult TakeInstanceLock(const std::string& name, InstanceLock** lock) {
  if (lock) *lock = nullptr;
  if (!lock || !IsUsableName(name)) return InstanceLockResult::Unavailable;
  std::string folder = LockFolder();
  if (folder.empty()) return InstanceLockResult::Unavailable;
  std::string path = folder + name + ".lock";
  int fd;
  do {
    fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return InstanceLockResult::Unavailable;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    bool held = errno == EWOULDBLOCK;
    close(fd);
    return held ? InstanceLockResult::HeldByAnother : InstanceLockResult::Unavailable;
  }
  *lock = new (std::nothrow) InstanceLock{fd};
  if (!*lock) {
    close(fd);
    return InstanceLockResult::Unavailable;
  }
  return InstanceLockResult::Taken;
}

void ReleaseInstanceLock(InstanceLock* lock) {
  if (!lock) return;
  close(lock->fd);  // closing the only descriptor drops the lock
  delete lock;
}

}  // namespace platform
