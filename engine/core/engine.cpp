// Not built yet: every operation answers none.
#include "engine/core/engine_impl.h"

void EngineImpl::Release() {
  if (--EngineRefCount > 0) return;
  EngineSingleton = nullptr;
  delete this;
}
const char* EngineImpl::System_GetErrorText() { return nullptr; }
void EngineImpl::System_Log(const char* /*format*/, ...) {}
bool EngineImpl::System_ShellOpen(const char* /*target*/) { return false; }
void EngineImpl::State_SetBool(EngineState /*state*/, bool /*value*/) {}
void EngineImpl::State_SetFunc(EngineState /*state*/, EngineCallback /*value*/) {}
void EngineImpl::State_SetWindow(EngineState /*state*/, WindowHandle /*value*/) {}
void EngineImpl::State_SetInt(EngineState /*state*/, int /*value*/) {}
void EngineImpl::State_SetString(EngineState /*state*/, const char* /*value*/) {}
bool EngineImpl::State_GetBool(EngineState /*state*/) { return false; }
EngineCallback EngineImpl::State_GetFunc(EngineState /*state*/) { return nullptr; }
WindowHandle EngineImpl::State_GetWindow(EngineState /*state*/) { return 0; }
int EngineImpl::State_GetInt(EngineState /*state*/) { return 0; }
const char* EngineImpl::State_GetString(EngineState /*state*/) { return nullptr; }
void EngineImpl::PostError(const char* /*message*/) {}

EngineImpl* EngineSingleton = nullptr;
int EngineRefCount = 0;

EngineImpl::EngineImpl() {}

Engine* CreateEngine(int version) {
  if (version != EngineInterfaceVersion) return nullptr;
  if (!EngineSingleton) EngineSingleton = new EngineImpl();
  EngineRefCount++;
  return EngineSingleton;
}
