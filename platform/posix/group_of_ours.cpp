#include "platform/posix/group_of_ours.h"

#include <grp.h>
#include <pwd.h>

#include <algorithm>
#include <cerrno>
#include <set>

namespace platform {
namespace {

// The records' buffers grow to this and no further.
constexpr size_t kMaxBuffer = 1u << 20;

bool Lists(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

GroupRecord LiveGroup(gid_t gid, std::vector<char>& buffer) {
  GroupRecord record;
  group entry, *found = nullptr;
  int error;
  while ((error = getgrgid_r(gid, &entry, buffer.data(), buffer.size(), &found)) ==
             ERANGE &&
         buffer.size() < kMaxBuffer)
    buffer.resize(buffer.size() * 2);
  // An entry that cannot be read is as good as none: it counts against.
  if (error != 0 || !found) return record;
  record.found = true;
  for (char** member = found->gr_mem; member && *member; ++member)
    record.members.push_back(*member);
  return record;
}

AccountsSeen LiveAccounts(uid_t user, gid_t gid, const GroupRecord& group,
                          std::vector<char>& buffer) {
  AccountsSeen seen;
  setpwent();
  for (;;) {
    passwd entry, *found = nullptr;
    int error = getpwent_r(&entry, buffer.data(), buffer.size(), &found);
    if (error == ERANGE && buffer.size() < kMaxBuffer) {
      buffer.resize(buffer.size() * 2);
      continue;
    }
    // The end of the list, or a list that cannot be read: the same answer
    // here, told apart only by whether the user's own account was seen.
    if (error == ENOENT || (error == 0 && !found)) {
      seen.whole = true;
      break;
    }
    if (error != 0) break;
    if (found->pw_uid == user || found->pw_gid == gid ||
        Lists(group.members, found->pw_name))
      seen.accounts.push_back({found->pw_name, found->pw_uid, found->pw_gid});
  }
  endpwent();
  return seen;
}

}  // namespace

bool GroupIsUsersAlone(uid_t user, gid_t group, const AccountsSeen& accounts,
                       const GroupRecord& entry) {
  if (!accounts.whole || !entry.found) return false;
  std::set<std::string> own_names, other_names;
  bool own_seen = false, primary = false;
  for (const AccountRecord& account : accounts.accounts) {
    if (account.uid != user) {
      if (account.primary_group == group) return false;
      other_names.insert(account.name);
      continue;
    }
    own_seen = true;
    own_names.insert(account.name);
    primary = primary || account.primary_group == group;
  }
  if (!own_seen) return false;
  bool listed = false;
  for (const std::string& member : entry.members) {
    if (!own_names.count(member) || other_names.count(member)) return false;
    listed = true;
  }
  return primary || listed;
}

bool GroupIsUsersAloneHere(uid_t user, gid_t group) {
  std::vector<char> buffer(16 * 1024);
  GroupRecord entry = LiveGroup(group, buffer);
  return GroupIsUsersAlone(user, group, LiveAccounts(user, group, entry, buffer), entry);
}

}  // namespace platform
