// The system's list of held locks, read for a lock file this user may not
// open. A line reads "1: FLOCK  ADVISORY  WRITE 1234 08:01:5678 0 EOF": its
// kind, and the file as device major and minor (hex) and inode (decimal);
// a waiter's line has "->" before the kind.
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <charconv>

#include "platform/posix/single_instance_parts.h"

namespace platform {
namespace {

// Far above the list of any machine that runs the game.
constexpr size_t kMaxListBytes = 8u << 20;

std::string_view NextField(std::string_view* line) {
  size_t start = line->find_first_not_of(" \t");
  if (start == std::string_view::npos) return {};
  line->remove_prefix(start);
  size_t end = line->find_first_of(" \t");
  std::string_view field = line->substr(0, end);
  line->remove_prefix(end == std::string_view::npos ? line->size() : end);
  return field;
}

template <typename T>
bool ParseWhole(std::string_view text, int base, T* value) {
  if (text.empty()) return false;
  auto result = std::from_chars(text.data(), text.data() + text.size(), *value, base);
  return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

// "MAJ:MIN:INODE" of the line's file.
bool ParseFile(std::string_view field, unsigned* major_number, unsigned* minor_number,
               unsigned long long* inode) {
  size_t first = field.find(':');
  size_t second = first == std::string_view::npos ? first : field.find(':', first + 1);
  if (second == std::string_view::npos) return false;
  return ParseWhole(field.substr(0, first), 16, major_number) &&
         ParseWhole(field.substr(first + 1, second - first - 1), 16, minor_number) &&
         ParseWhole(field.substr(second + 1), 10, inode);
}

}  // namespace

std::string& LocksListPath() {
  static std::string path = "/proc/locks";
  return path;
}

bool ReadLocksList(const std::string& path, std::string* list) {
  int fd;
  do {
    fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return false;
  struct stat st;
  bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  list->clear();
  char buffer[16384];
  while (ok) {
    ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      ok = got == 0;
      break;
    }
    list->append(buffer, static_cast<size_t>(got));
    ok = list->size() <= kMaxListBytes;
  }
  close(fd);
  return ok;
}

bool LocksListNamesFlock(std::string_view list, dev_t device, ino_t inode) {
  while (!list.empty()) {
    size_t end = list.find('\n');
    std::string_view line = list.substr(0, end);
    list.remove_prefix(end == std::string_view::npos ? list.size() : end + 1);
    NextField(&line);  // the lock's number
    if (NextField(&line) != "FLOCK") continue;
    for (int skipped = 0; skipped < 3; skipped++) NextField(&line);  // type, mode, pid
    unsigned major_number = 0, minor_number = 0;
    unsigned long long number = 0;
    if (ParseFile(NextField(&line), &major_number, &minor_number, &number) &&
        major_number == major(device) && minor_number == minor(device) && number == inode)
      return true;
  }
  return false;
}

}  // namespace platform
