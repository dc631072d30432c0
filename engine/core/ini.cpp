// Not built yet: every operation answers none.
#include "engine/core/engine_impl.h"

void EngineImpl::Ini_WriteInt(const char* /*section*/, const char* /*key*/, int /*value*/) {}
int EngineImpl::Ini_ReadInt(const char* /*section*/, const char* /*key*/, int /*def*/) { return 0; }
void EngineImpl::Ini_WriteFloat(const char* /*section*/, const char* /*key*/, float /*value*/) {}
float EngineImpl::Ini_ReadFloat(const char* /*section*/, const char* /*key*/, float /*def*/) { return 0; }
void EngineImpl::Ini_WriteString(const char* /*section*/, const char* /*key*/, const char* /*value*/) {}
const char* EngineImpl::Ini_ReadString(const char* /*section*/, const char* /*key*/, const char* /*def*/) { return nullptr; }
