// Children of tests that go when the test program goes: a test stopped at
// its time limit is killed with SIGKILL, and a child left waiting for it
// would run on for good.
#pragma once

#include <sys/types.h>

namespace test_support {

// fork(), but the child gets SIGKILL when the thread that forked it ends,
// and ends at once when that parent was gone before the child could ask.
// The tie is made in the child right after the fork.
pid_t ForkTiedChild();

// In such a child, after a change of its user or group (which unties it):
// ties it again. False when the parent is gone.
bool TieAgain();

}  // namespace test_support
