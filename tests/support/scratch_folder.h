// A fresh folder under the system's temporary folder, removed with its
// content when the object goes.
#pragma once

#include <sys/types.h>

#include <ostream>
#include <string>

namespace test_support {

// Who may change the scratch tree's folders, besides their owner.
enum class FolderLayout {
  Private,      // folders 0755: what umask 022 leaves
  OwnGroup,     // folders 0775 and files 0664 of the user's own group: umask 002
  SharedGroup,  // folders 0775 of a group another account has as its primary
};

// For test names: "Private", "OwnGroup", "SharedGroup".
const char* LayoutName(FolderLayout layout);
inline void PrintTo(FolderLayout layout, std::ostream* out) {
  *out << LayoutName(layout);
}

class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  // The folder's path with a trailing '/'.
  const std::string& path() const { return path_; }
  // path() + relative, after creating the folders of relative.
  std::string Make(const std::string& relative) const;

  // Puts the tree made so far, and every folder Make adds later, in layout;
  // OwnGroup also sets the process's umask to 002 while the object lives,
  // so that files the program makes are 0664 as well. False when the layout
  // cannot be had here (SharedGroup needs root and the user nobody). Where
  // the user's primary group has another member, or is not known to be the
  // user's alone, OwnGroup is not what it claims: the running test is marked
  // skipped with that reason (from a set-up, its body never runs).
  bool UseLayout(FolderLayout layout);

 private:
  void Apply(const std::string& folder) const;

  std::string path_;
  gid_t group_ = 0;
  bool group_writable_ = false;
  bool umask_set_ = false;
  mode_t old_umask_ = 0;
};

}  // namespace test_support
