// Kills a piece of a test at an exact point of its file writes: a child runs
// the piece under trace and is killed as its n-th rename returns, which is
// where a crash leaves a group of whole-file replaces half landed.
#pragma once

#include <functional>

namespace test_support {

enum class KilledAtRename {
  Killed,       // the child made its n-th rename and died right after it
  Finished,     // it ended with fewer renames
  Unavailable,  // the system lets no process be traced
};

KilledAtRename KillAtRename(const std::function<void()>& piece, int n);

}  // namespace test_support
