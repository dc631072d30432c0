// The temporary file a whole-file write fills beside its target before it
// renames it over the target; shared by single writes and group writes.
#pragma once

#include <string>
#include <string_view>

namespace platform {

struct TemporaryFile {
  std::string folder;  // the target's folder: "" or ending in '/'
  std::string target;  // the file the temporary replaces, links followed
  std::string temp;    // written and synced, beside target
};

// The end of the chain of links that starts at path (path itself when it is
// no link), which need not exist. False, with the reason, for a chain that
// loops or cannot be read.
bool FollowLinks(const std::string& path, std::string* target);

// Makes a new empty temporary of name in folder (which is "" or ends in '/'),
// after removing those a dead writer left, and opens it for writing with the
// given mode. The open file, or -1 with the reason set.
int CreateTemporary(const std::string& folder, const std::string& name, int mode,
                    std::string* temp);

// Finds the file a write of path replaces (through its links), refuses one
// that is no file or is read-only, and writes data to a new synced temporary
// beside it. False, with the reason set and no temporary left, on failure.
bool WriteTemporary(const std::string& path, std::string_view data, TemporaryFile* out);

// Whether entry is the name of a temporary of a write of name; *pid is then
// the writer's process id.
bool IsTemporaryOf(std::string_view entry, std::string_view name, long long* pid);

// Whether the process pid still runs (another user's counts).
bool ProcessRuns(long long pid);

// Writes all of data to fd; false, with errno set, when that fails.
bool WriteAllTo(int fd, std::string_view data);

void SplitLast(const std::string& path, std::string* folder, std::string* name);

// Syncs a folder, so that the names made and renamed in it survive a power
// cut; best effort.
void SyncFolder(const std::string& folder);

}  // namespace platform
