// Processes: starting other programs, the single-instance lock and the modal
// message box. The game and the launcher use these and nothing else from the
// platform's process side.
//
// Programs are named by their full path and get an argument vector, never a
// command line: nothing is looked up on the search path unless a caller asks
// for it by name (FindOnSearchPath), and no argument passes through a shell.
// A call reaps only the children it started itself, so a caller's own
// children keep their exit status for the caller's own wait.
//
// Tests drive the real calls: they write small scripts into a temporary
// folder and start those, point XDG_RUNTIME_DIR at a temporary folder for
// the lock, and take the message box's standard-error form by running
// without a display.
#pragma once

#include <string>
#include <vector>

namespace platform {

// How a started program ended.
struct ProgramStatus {
  enum class End {
    NotStarted,  // no such program, not executable, or not a full path
    Exited,      // ended on its own; code is its exit code
    Killed,      // ended by a signal; code is the signal's number
  };
  End end = End::NotStarted;
  int code = 0;
};

// Starts the program at `path` (a full path) with `arguments` after its own
// name, the caller's environment and current folder, and waits for it to end
// however long that takes.
ProgramStatus RunProgramAndWait(const std::string& path,
                                const std::vector<std::string>& arguments);

// Starts the program like RunProgramAndWait without waiting. True when it was
// started (not whether it then succeeds). Its end is collected by a later
// start, so it never lingers as a zombie for long.
bool StartProgram(const std::string& path, const std::vector<std::string>& arguments);

// The full path of the first executable `name` in the folders of PATH
// (relative entries skipped), "" when there is none.
std::string FindOnSearchPath(const std::string& name);

// The folder of the running program with a trailing '/', "" when unknown.
std::string RunningProgramFolder();

// One copy of a program per user at a time: an advisory lock on the file
// `name`.lock in the user's runtime folder (XDG_RUNTIME_DIR), or else on
// `name`-<user number>.lock in the system's temporary folder. The system
// drops it when the holder ends, however it ends, and programs the holder
// starts do not inherit it. A lock file that is not the user's own, or that
// others may open, is Unavailable.
struct InstanceLock;
enum class InstanceLockResult {
  Taken,          // *lock holds the lock until ReleaseInstanceLock
  HeldByAnother,  // another holder has it
  Unavailable,    // no lock file could be opened (or the name is unusable)
};
InstanceLockResult TakeInstanceLock(const std::string& name, InstanceLock** lock);
// The same kind of lock for the copies that may write the files in `folder`,
// whoever runs them and wherever their runtime folders are: on the file
// `name`.lock there, which only users who may write the folder can open.
// Where something else has that name (a file others may open, a folder, a
// pipe) it is left as it is and never locked, and the copies use the first
// of `name`.2.lock to `name`.4.lock that serves: a mere reader of the folder
// cannot keep a copy out. Unavailable where this user may not write the
// folder (it has nothing to guard there) or no lock file can be made.
InstanceLockResult TakeFolderLock(const std::string& folder, const std::string& name,
                                  InstanceLock** lock);
// Releases a lock from TakeInstanceLock or TakeFolderLock; null is ignored.
void ReleaseInstanceLock(InstanceLock* lock);

// A modal box with an error icon and one OK button, `caption` in its title
// and `text` in its body (UTF-8; ASCII is fine). Without a display the two
// go to standard error as "caption: text".
void ShowMessageBox(const std::string& caption, const std::string& text);

}  // namespace platform
