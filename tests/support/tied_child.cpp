#include "tests/support/tied_child.h"

#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace test_support {
namespace {

pid_t tied_parent = 0;

// The parent may have gone before the signal was asked for: then the child
// already belongs to another process, and no signal will come.
bool Tie() { return prctl(PR_SET_PDEATHSIG, SIGKILL) == 0 && getppid() == tied_parent; }

}  // namespace

pid_t ForkTiedChild() {
  pid_t parent = getpid();
  pid_t child = fork();
  if (child == 0) {
    tied_parent = parent;
    if (!Tie()) _exit(127);
  }
  return child;
}

bool TieAgain() { return Tie(); }

}  // namespace test_support
