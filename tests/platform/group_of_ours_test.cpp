// Whether a group has no member but the user, judged from the records a
// walk of the password list and the group's entry give.
#include "platform/posix/group_of_ours.h"

#include <gtest/gtest.h>

namespace {

using platform::AccountRecord;
using platform::AccountsSeen;
using platform::GroupRecord;

constexpr uid_t kPia = 1000;   // the user judged for
constexpr gid_t kPias = 1000;  // her private group, the one judged
constexpr gid_t kUsers = 100;

const AccountRecord pia{"pia", kPia, kPias};
const AccountRecord pia_in_users{"pia", kPia, kUsers};
const AccountRecord ola{"ola", 1001, 1001};
const AccountRecord root{"root", 0, 0};

TEST(GroupIsUsersAlone, CountsOnlyWhatTheRecordsShow) {
  struct Row {
    const char* name;
    AccountsSeen accounts;
    GroupRecord group;
    bool alone;
  } rows[] = {
      {"her primary group, listing no one", {true, {root, pia, ola}}, {true, {}}, true},
      {"a group that lists only her",
       {true, {root, pia_in_users}},
       {true, {"pia"}},
       true},
      {"her primary group, listing her", {true, {pia}}, {true, {"pia"}}, true},
      {"her primary group under a second name of hers",
       {true, {pia_in_users, {"pia2", kPia, kPias}}},
       {true, {"pia"}},
       true},
      {"another account's primary group too",
       {true, {pia, {"ola", 1001, kPias}}},
       {true, {}},
       false},
      {"another account's primary group only",
       {true, {pia_in_users, {"ola", 1001, kPias}}},
       {true, {}},
       false},
      {"another member listed", {true, {pia, ola}}, {true, {"pia", "ola"}}, false},
      {"a member listed whom the walk never saw", {true, {pia}}, {true, {"kai"}}, false},
      {"her name, which another uid goes by too",
       {true, {pia, {"pia", 1001, 1001}}},
       {true, {"pia"}},
       false},
      // The system ends a list it cannot read as it ends a whole one.
      {"the list unreadable", {true, {}}, {true, {}}, false},
      {"the walk stopped on an error", {false, {pia}}, {true, {}}, false},
      {"no group entry", {true, {pia}}, {false, {}}, false},
      // As where her account comes from a service that lists no one.
      {"her own entry not seen", {true, {root, ola}}, {true, {}}, false},
      {"a group she is not in, with no member at all",
       {true, {root, pia_in_users}},
       {true, {}},
       false},
  };
  for (const Row& row : rows)
    EXPECT_EQ(platform::GroupIsUsersAlone(kPia, kPias, row.accounts, row.group),
              row.alone)
        << row.name;
}

}  // namespace
