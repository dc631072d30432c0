// Why the last refused platform call on this thread failed, in the words of
// whoever refused it: SDL's error text, a shader's or program's log, a
// decoder's message, the system's text for errno. The engine keeps its own
// fixed message as the last error and writes this reason to the log after it.
#pragma once

#include <string>

namespace platform {

void SetFailureReason(std::string reason);
// what, then the system's text for the current errno ("open x: No such file").
void SetFailureReasonFromErrno(const std::string& what);
void ClearFailureReason();
const std::string& FailureReason();
// The reason, cleared as it is taken; "" when nothing failed since the last.
std::string TakeFailureReason();

}  // namespace platform
