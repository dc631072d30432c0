// Not built yet: every operation answers none.
#include "engine/core/engine_impl.h"

void EngineImpl::Random_SetSeed(int /*seed*/) {}
int EngineImpl::Random_Int(int /*min*/, int /*max*/) { return 0; }
float EngineImpl::Random_Float(float /*min*/, float /*max*/) { return 0; }
