// The engine's random generator: a linear congruential generator modulo 2^32
// whose sequence the game's data and tests rely on.
#include "engine/core/engine_impl.h"
#include "platform/clock.h"

namespace {

uint32_t Advance(uint32_t& state) {
  state = state * 214013u + 2531011u;
  return state;
}

}  // namespace

void EngineImpl::Random_SetSeed(int seed) {
  random_state = seed != 0 ? static_cast<uint32_t>(seed) : platform::Milliseconds();
}

int EngineImpl::Random_Int(int min, int max) {
  uint32_t state = Advance(random_state);
  if (max < min) return min;
  uint32_t x = state ^ (state >> 15);
  // The full int range has 2^32 values: the count wraps to 0.
  uint32_t count = static_cast<uint32_t>(max) - static_cast<uint32_t>(min) + 1u;
  uint32_t offset = count != 0 ? x % count : x;
  return static_cast<int>(static_cast<uint32_t>(min) + offset);
}

float EngineImpl::Random_Float(float min, float max) {
  uint32_t v = Advance(random_state) >> 16;
  const float c = 1.0f / 65535.0f;
  double result = static_cast<double>(min) +
                  (static_cast<double>(v) * static_cast<double>(c)) *
                      (static_cast<double>(max) - static_cast<double>(min));
  return static_cast<float>(result);
}
