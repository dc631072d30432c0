// Not built yet: every operation answers none.
#include "engine/core/engine_impl.h"

void* EngineImpl::Resource_Load(const char* /*name*/, uint32_t* /*size*/) { return nullptr; }
void EngineImpl::Resource_Free(void* /*buffer*/) {}
bool EngineImpl::Resource_AddArchive(const char* /*filename*/, const char* /*password*/) { return false; }
void EngineImpl::Resource_RemoveArchive(const char* /*filename*/) {}
void EngineImpl::Resource_RemoveAllArchives() {}
const char* EngineImpl::Resource_FullPath(const char* /*name*/) { return nullptr; }
const char* EngineImpl::Resource_FindFile(const char* /*wildcard*/) { return nullptr; }
const char* EngineImpl::Resource_FindFolder(const char* /*wildcard*/) { return nullptr; }
