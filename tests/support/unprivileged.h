// Runs a piece of a test as a user without privileges. Root writes into
// read-only folders, so a test of a refused write that runs as root forks a
// child, gives the child the files under a folder, and drops to the "nobody"
// user in it; as any other user the piece runs in this process.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace test_support {

enum class Unprivileged {
  Passed,       // the piece returned true
  Failed,       // it returned false (or the child died)
  Unavailable,  // as root, but no unprivileged user could be had
};

// Runs piece; as root first hands every file under folder to the user.
Unprivileged RunUnprivileged(const std::string& folder,
                             const std::function<bool()>& piece);

// As root, a child running as "nobody" that, while the object lives, holds
// flock on each of paths and on everything directly in those that are
// folders, each opened however that user may (for writing, else for reading).
// The folders above each path are made searchable for it; the paths
// themselves keep their modes. As any other user nothing runs.
class ForeignLockHolder {
 public:
  explicit ForeignLockHolder(const std::vector<std::string>& paths);
  ~ForeignLockHolder();
  ForeignLockHolder(const ForeignLockHolder&) = delete;
  ForeignLockHolder& operator=(const ForeignLockHolder&) = delete;

  // Whether the child holds its locks.
  bool running() const { return held_ >= 0; }
  // How many locks it took.
  int held() const { return held_; }

 private:
  pid_t child_ = -1;
  int release_fd_ = -1;
  int held_ = -1;
};

}  // namespace test_support
