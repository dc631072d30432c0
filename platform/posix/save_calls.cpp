/*
 * Keeps the one save-call table, starting with the system's fsync, rename and unlink.
 */
#include "platform/posix/save_calls.h"

#include <unistd.h>

#include <cstdio>

namespace platform {

SaveCalls& CurrentSaveCalls() {
  // Made on the first call; every caller gets this same table to read or change.
  static SaveCalls calls = {::fsync, ::rename, ::unlink};
  return calls;
}

}  // namespace platform
