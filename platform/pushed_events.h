// The queue of events that tests push for the next window poll (internal).
#pragma once

#include <deque>

#include "platform/window.h"

namespace platform {

std::deque<Event>& PushedEvents();

}  // namespace platform
