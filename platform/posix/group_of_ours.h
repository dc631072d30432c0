// Whether a group has no member but one user: the private group that a
// user's folders are writable by under umask 002. Judged from the account
// and group records alone, so that what counts is plain; the live lookup
// only gathers them.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace platform {

struct AccountRecord {
  std::string name;
  uid_t uid = 0;
  gid_t primary_group = 0;
};

// What a walk of the password list saw: every account of the user's uid,
// of the group as primary group, or of a name the group lists (or more).
struct AccountsSeen {
  // The walk ended as at the list's end, not on an error. (The system
  // ends a list it cannot read the same way: no account is seen then.)
  bool whole = false;
  std::vector<AccountRecord> accounts;
};

struct GroupRecord {
  bool found = false;  // the group has an entry
  std::vector<std::string> members;
};

// True only when the walk was whole and saw an account of user; the group
// has an entry; user belongs to it, as primary group or listed; no other
// account seen has it as primary group; and it lists no name but user's
// (a name that another uid also goes by counts as another's). Whatever was
// not seen counts against.
bool GroupIsUsersAlone(uid_t user, gid_t group, const AccountsSeen& accounts,
                       const GroupRecord& entry);

// The same for the live records of the system. It walks the process's one
// cursor of the password list: never while anything else walks it.
bool GroupIsUsersAloneHere(uid_t user, gid_t group);

}  // namespace platform
