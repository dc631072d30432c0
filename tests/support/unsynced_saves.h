// While the object lives, the syncs of the game's whole-file and group
// writes return at once. For tests of kill -9 only: the system keeps what a
// killed process wrote whether it was synced or not, while each sync waits
// for the disk, which on a busy machine is most of a save's time. What the
// syncs are for, a power cut, is tested by the order of the save calls
// (tests/platform/file_group_test.cpp), and every other test syncs.
#pragma once

namespace test_support {

class UnsyncedSaves {
 public:
  UnsyncedSaves();
  ~UnsyncedSaves();
  UnsyncedSaves(const UnsyncedSaves&) = delete;
  UnsyncedSaves& operator=(const UnsyncedSaves&) = delete;

 private:
  int (*sync_)(int fd);
};

}  // namespace test_support
