#include "platform/small_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace platform {

namespace {

// Non-blocking, so that opening a pipe does not wait for a writer; for a
// regular file the flag changes nothing.
int OpenForReading(const std::string& path) {
  return open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

}  // namespace

bool IsReadableFile(const std::string& path) {
  if (path.empty()) return false;
  int fd = OpenForReading(path);
  if (fd < 0) return false;
  struct stat st;
  const bool regular = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  close(fd);
  return regular;
}

SmallFileRead ReadSmallFile(const std::string& path, uint64_t max_bytes,
                            std::string* out) {
  if (path.empty()) return SmallFileRead::Missing;
  int fd = OpenForReading(path);
  if (fd < 0)
    return errno == ENOENT || errno == ENOTDIR ? SmallFileRead::Missing
                                               : SmallFileRead::Failed;
  struct stat st;
  SmallFileRead result = SmallFileRead::Read;
  if (fstat(fd, &st) != 0) {
    result = SmallFileRead::Failed;
  } else if (!S_ISREG(st.st_mode)) {
    result = SmallFileRead::NotAFile;
  } else if (static_cast<uint64_t>(st.st_size) > max_bytes) {
    result = SmallFileRead::TooLong;
  }
  std::string data;
  if (result == SmallFileRead::Read) {
    // Read to the end rather than to the size seen: the file may change
    // meanwhile, and the cap holds either way.
    data.resize(static_cast<size_t>(st.st_size) + 1);
    size_t done = 0;
    for (;;) {
      if (done == data.size()) {
        if (done > max_bytes) {
          result = SmallFileRead::TooLong;
          break;
        }
        data.resize(std::min<uint64_t>(max_bytes + 1, done * 2 + 4096));
      }
      ssize_t n = read(fd, data.data() + done, data.size() - done);
      if (n < 0) {
        if (errno == EINTR) continue;
        result = SmallFileRead::Failed;
        break;
      }
      if (n == 0) break;
      done += static_cast<size_t>(n);
    }
    if (result == SmallFileRead::Read && done > max_bytes)
      result = SmallFileRead::TooLong;
    data.resize(done);
  }
  close(fd);
  if (result == SmallFileRead::Read) *out = std::move(data);
  return result;
}

}  // namespace platform
