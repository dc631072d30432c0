// Runs a piece of a test as a user without privileges. Root writes into
// read-only folders, so a test of a refused write that runs as root forks a
// child, gives the child the files under a folder, and drops to the "nobody"
// user in it; as any other user the piece runs in this process.
#pragma once

#include <functional>
#include <string>

namespace test_support {

enum class Unprivileged {
  Passed,       // the piece returned true
  Failed,       // it returned false (or the child died)
  Unavailable,  // as root, but no unprivileged user could be had
};

// Runs piece; as root first hands every file under folder to the user.
Unprivileged RunUnprivileged(const std::string& folder,
                             const std::function<bool()>& piece);

}  // namespace test_support
