/*
 * Keeps the current sync call, replaces it with one that returns 0 at once, and restores it on
 * destruction.
 */
#include "tests/support/unsynced_saves.h"

#include "platform/posix/save_calls.h"

namespace test_support {

UnsyncedSaves::UnsyncedSaves() : sync_(platform::CurrentSaveCalls().sync) {
  platform::CurrentSaveCalls().sync = [](int) { return 0; };
}

UnsyncedSaves::~UnsyncedSaves() { platform::CurrentSaveCalls().sync = sync_; }

}  // namespace test_support
