// Capsules and power-ups: capsules thrown from destroyed objects or tossed
// up by bricks, their fall and catch, and the timed bonuses they give.
//
// Offers: ThrowCapsule, TossCapsule. Depends on the shared state and the
// level objects.
#pragma once

#include <stdint.h>

// A capsule of `type` (71..95; anything else throws 71) flies off from
// (x, y); nothing when the object slots are full.
void ThrowCapsule(float x, float y, int16_t type);
// A capsule of `type` tossed straight up from (x, y).
void TossCapsule(float x, float y, int16_t type);
