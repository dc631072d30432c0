/*
 * Forks a tied child that asks to be traced, stops itself, then runs the piece. The parent steps
 * it from one syscall stop to the next, pairing each entry with its exit and counting renames that
 * reach their exit. At the n-th such exit the child is killed before it resumes, so that rename
 * has landed and nothing after it has.
 */
#include "tests/support/kill_at_rename.h"

#include <signal.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/tied_child.h"

namespace test_support {
namespace {

// If PTRACE_TRACEME fails, the child exits with this code; the parent then sees an exit instead of
// a stop and reports Unavailable.
constexpr int kNoTrace = 77;

bool IsRename(unsigned long long nr) {
#ifdef SYS_rename
  if (nr == SYS_rename) return true;
#endif
  return nr == SYS_renameat || nr == SYS_renameat2;
}

}  // namespace

KilledAtRename KillAtRename(const std::function<void()>& piece, int n) {
  pid_t child = ForkTiedChild();
  if (child < 0) return KilledAtRename::Unavailable;
  if (child == 0) {
    if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) _exit(kNoTrace);
    // The child waits here until the parent has set its options, so no syscall of the piece runs
    // untraced.
    raise(SIGSTOP);
    piece();
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFSTOPPED(status)) return KilledAtRename::Unavailable;
  // TRACESYSGOOD sets 0x80 in syscall stops to tell them from signal stops; EXITKILL kills the
  // child if the tracer dies.
  ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
  int renames = 0, signal = 0;
  bool in_rename = false;
  for (;;) {
    if (ptrace(PTRACE_SYSCALL, child, nullptr, signal) != 0) break;
    signal = 0;
    if (waitpid(child, &status, 0) != child || WIFEXITED(status) || WIFSIGNALED(status))
      return KilledAtRename::Finished;
    if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
      signal = WSTOPSIG(status);  // the child's own signals reach it
      continue;
    }
    __ptrace_syscall_info info{};
    if (ptrace(PTRACE_GET_SYSCALL_INFO, child, sizeof info, &info) <= 0) break;
    // The exit record holds no syscall number, so in_rename carries the entry's verdict to the
    // matching exit stop.
    if (info.op == PTRACE_SYSCALL_INFO_ENTRY) {
      in_rename = IsRename(info.entry.nr);
    } else if (info.op == PTRACE_SYSCALL_INFO_EXIT && in_rename) {
      in_rename = false;
      if (++renames == n) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        return KilledAtRename::Killed;
      }
    }
  }
  // Reached when a ptrace request fails mid-run; the child is still killed and reaped.
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  return KilledAtRename::Unavailable;
}

}  // namespace test_support
