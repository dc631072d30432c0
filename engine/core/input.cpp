// Not built yet: every operation answers none.
#include "engine/core/engine_impl.h"

void EngineImpl::Input_GetMousePos(float* /*x*/, float* /*y*/) {}
void EngineImpl::Input_SetMousePos(float /*x*/, float /*y*/) {}
int EngineImpl::Input_GetWheel() { return 0; }
bool EngineImpl::Input_IsKeyDown(KeyCode /*key*/) { return false; }
const char* EngineImpl::Input_GetKeyName(KeyCode /*key*/) { return nullptr; }
KeyCode EngineImpl::Input_GetLastKey() { return 0; }
int EngineImpl::Input_GetLastChar() { return 0; }
bool EngineImpl::Input_PopEvent(InputEvent* /*event*/) { return false; }
void EngineImpl::QueueInputEvent(int /*type*/, int /*key*/, int /*scan*/, int /*flags*/, int /*x*/, int /*y*/, int /*chr*/) {}
void EngineImpl::ClearInputQueue() {}
