#include "platform/shell_open.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <climits>
#include <cstring>
#include <string>

extern char** environ;

namespace platform {
namespace {

std::string OwnFolder() {
  char buffer[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return "";
  buffer[n] = '\0';
  std::string path(buffer);
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

bool IsUrl(const std::string& s) {
  // scheme ":" as in "http:", "https:", "mailto:", "file:"
  size_t colon = s.find(':');
  if (colon == std::string::npos || colon < 2) return false;
  if (!std::isalpha(static_cast<unsigned char>(s[0]))) return false;
  for (size_t i = 1; i < colon; i++) {
    char c = s[i];
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.')
      return false;
  }
  return true;
}

bool IsExecutableFile(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
         access(path.c_str(), X_OK) == 0;
}

bool Exists(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0;
}

bool EndsWithExe(const std::string& s) {
  if (s.size() < 4) return false;
  std::string tail = s.substr(s.size() - 4);
  for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return tail == ".exe";
}

// Children finished since the last call are reaped so none stays a zombie.
void ReapFinishedChildren() {
  while (waitpid(-1, nullptr, WNOHANG) > 0) {
  }
}

bool Spawn(const char* program, bool search_path, const std::string& argument) {
  std::string prog(program);
  char* argv[3] = {prog.data(), nullptr, nullptr};
  std::string arg = argument;
  if (!arg.empty()) argv[1] = arg.data();
  pid_t pid = 0;
  int rc = search_path ? posix_spawnp(&pid, program, nullptr, nullptr, argv, environ)
                       : posix_spawn(&pid, program, nullptr, nullptr, argv, environ);
  return rc == 0;
}

// A program named in the program's folder: the name as given, or without
// its ".exe", which the data name programs with.
bool FindOwnProgram(const std::string& target, std::string* path) {
  if (target.find('/') != std::string::npos) {
    if (IsExecutableFile(target) && target.rfind(OwnFolder(), 0) == 0) {
      *path = target;
      return true;
    }
    return false;
  }
  std::string folder = OwnFolder();
  if (folder.empty()) return false;
  std::string candidate = folder + target;
  if (IsExecutableFile(candidate)) {
    *path = candidate;
    return true;
  }
  if (EndsWithExe(target)) {
    candidate = folder + target.substr(0, target.size() - 4);
    if (IsExecutableFile(candidate)) {
      *path = candidate;
      return true;
    }
  }
  return false;
}

}  // namespace

bool ShellOpen(const char* target) {
  if (!target || !*target) return false;
  ReapFinishedChildren();
  std::string t(target);
  std::string program;
  if (!IsUrl(t) && FindOwnProgram(t, &program)) return Spawn(program.c_str(), false, "");
  if (!IsUrl(t)) {
    // A document that is not there cannot be opened.
    if (!Exists(t)) return false;
    // A name starting with '-' must not read as an option of the opener.
    if (t[0] == '-') t = "./" + t;
  }
  return Spawn("xdg-open", true, t);
}

}  // namespace platform
