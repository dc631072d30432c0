// Not built yet: every operation answers none.
#include "engine/core/engine_impl.h"

bool EngineImpl::System_Initiate() { return false; }
void EngineImpl::System_Shutdown() {}
bool EngineImpl::System_Start() { return false; }
float EngineImpl::Timer_GetTime() { return 0; }
float EngineImpl::Timer_GetDelta() { return 0; }
int EngineImpl::Timer_GetFps() { return 0; }
void EngineImpl::HandleWindowEvent(const platform::Event& /*event*/) {}
void EngineImpl::SetActive(bool /*active*/) {}
void EngineImpl::ApplyWindowStyle() {}
void EngineImpl::ResizeToParent(int /*width*/, int /*height*/) {}
void EngineImpl::UpdateCursor() {}
