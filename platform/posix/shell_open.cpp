#include "platform/shell_open.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <string>

#include "platform/files.h"
#include "platform/process.h"
#include "platform/text_case.h"

namespace platform {
namespace {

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

bool EndsWithExe(const std::string& s) {
  return s.size() >= 4 && EqualNoCase(std::string_view(s).substr(s.size() - 4), ".exe");
}

// A program named in the program's folder: the name as given, or without
// its ".exe", which the data name programs with.
bool FindOwnProgram(const std::string& target, std::string* path) {
  if (target.find('/') != std::string::npos) {
    if (IsExecutableFile(target) && target.rfind(RunningProgramFolder(), 0) == 0) {
      *path = target;
      return true;
    }
    return false;
  }
  std::string folder = RunningProgramFolder();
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

// Started without waiting: the process layer collects their ends, each by
// its own id, so no other child's exit status is taken on the way.
bool ShellOpen(const char* target) {
  if (!target || !*target) return false;
  std::string t(target);
  std::string program;
  if (!IsUrl(t) && FindOwnProgram(t, &program)) return StartProgram(program, {});
  if (!IsUrl(t)) {
    // A document that is not there cannot be opened.
    if (!PathExists(t)) return false;
    // A name starting with '-' must not read as an option of the opener.
    if (t[0] == '-') t = "./" + t;
  }
  std::string opener = FindOnSearchPath("xdg-open");
  return !opener.empty() && StartProgram(opener, {t});
}

}  // namespace platform
