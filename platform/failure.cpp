#include "platform/failure.h"

#include <cerrno>
#include <cstring>

namespace platform {
namespace {
thread_local std::string failure_reason;
}  // namespace

void SetFailureReason(std::string reason) { failure_reason = std::move(reason); }

void SetFailureReasonFromErrno(const std::string& what) {
  const int error = errno;
  char text[256];
  // The GNU strerror_r: the text may or may not be written into the buffer.
  const char* said = strerror_r(error, text, sizeof text);
  failure_reason = what + ": " + said;
}

void ClearFailureReason() { failure_reason.clear(); }

const std::string& FailureReason() { return failure_reason; }

std::string TakeFailureReason() {
  std::string reason = std::move(failure_reason);
  failure_reason.clear();
  return reason;
}

}  // namespace platform
