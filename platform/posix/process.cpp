// Starting programs with posix_spawn and an argument vector, and collecting
// their ends with waitpid on their own process ids only: waiting on "any
// child" would take the exit status that another part of the process is
// waiting for.
#include "platform/process.h"

#include <errno.h>
#include <limits.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>

extern char** environ;

namespace platform {
namespace {

// Programs started without waiting whose end has not been collected yet.
std::mutex started_mutex;
std::vector<pid_t> started_programs;

void CollectEndedPrograms() {
  std::lock_guard<std::mutex> hold(started_mutex);
  std::erase_if(started_programs, [](pid_t pid) {
    pid_t result;
    do {
      result = waitpid(pid, nullptr, WNOHANG);
    } while (result < 0 && errno == EINTR);
    // Ended, or not ours to wait for any more (SIGCHLD ignored, say).
    return result != 0;
  });
}

bool Spawn(const std::string& path, const std::vector<std::string>& arguments,
           pid_t* pid) {
  if (path.empty() || path[0] != '/') return false;
  std::vector<std::string> copies;
  copies.reserve(arguments.size() + 1);
  copies.push_back(path);
  copies.insert(copies.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  argv.reserve(copies.size() + 1);
  for (std::string& s : copies) argv.push_back(s.data());
  argv.push_back(nullptr);
  return posix_spawn(pid, path.c_str(), nullptr, nullptr, argv.data(), environ) == 0;
}

bool IsExecutableFile(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
         access(path.c_str(), X_OK) == 0;
}

}  // namespace

ProgramStatus RunProgramAndWait(const std::string& path,
                                const std::vector<std::string>& arguments) {
  CollectEndedPrograms();
  ProgramStatus status;
  pid_t pid = 0;
  if (!Spawn(path, arguments, &pid)) return status;
  int raw = 0;
  pid_t result;
  do {
    result = waitpid(pid, &raw, 0);
  } while (result < 0 && errno == EINTR);
  if (result != pid) {
    // The system kept no status for it (SIGCHLD ignored): it ended, how is
    // not known.
    status.end = ProgramStatus::End::Exited;
    status.code = -1;
  } else if (WIFSIGNALED(raw)) {
    status.end = ProgramStatus::End::Killed;
    status.code = WTERMSIG(raw);
  } else {
    status.end = ProgramStatus::End::Exited;
    status.code = WEXITSTATUS(raw);
  }
  return status;
}

bool StartProgram(const std::string& path, const std::vector<std::string>& arguments) {
  CollectEndedPrograms();
  pid_t pid = 0;
  if (!Spawn(path, arguments, &pid)) return false;
  std::lock_guard<std::mutex> hold(started_mutex);
  started_programs.push_back(pid);
  return true;
}

std::string FindOnSearchPath(const std::string& name) {
  if (name.empty() || name.find('/') != std::string::npos) return "";
  const char* path = std::getenv("PATH");
  if (!path) return "";
  std::string folders(path);
  size_t start = 0;
  while (start <= folders.size()) {
    size_t end = folders.find(':', start);
    if (end == std::string::npos) end = folders.size();
    std::string folder = folders.substr(start, end - start);
    // An empty or relative entry means the current folder: never searched.
    if (!folder.empty() && folder[0] == '/') {
      if (folder.back() != '/') folder += '/';
      if (IsExecutableFile(folder + name)) return folder + name;
    }
    start = end + 1;
  }
  return "";
}

std::string RunningProgramFolder() {
  char buffer[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return "";
  std::string path(buffer, static_cast<size_t>(n));
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

}  // namespace platform
