// Not built yet: every operation answers none.
#include "engine/core/engine_impl.h"

void EngineImpl::System_SaveScreenshot(const char* /*filename*/) {}
TargetHandle EngineImpl::Target_Create(int /*width*/, int /*height*/, bool /*zbuffer*/) { return 0; }
void EngineImpl::Target_Free(TargetHandle /*target*/) {}
TextureHandle EngineImpl::Target_GetTexture(TargetHandle /*target*/) { return 0; }
TextureHandle EngineImpl::Texture_Create(int /*width*/, int /*height*/) { return 0; }
TextureHandle EngineImpl::Texture_Load(const char* /*filename*/, uint32_t /*size*/) { return 0; }
void EngineImpl::Texture_Free(TextureHandle /*tex*/) {}
int EngineImpl::Texture_GetWidth(TextureHandle /*tex*/, bool /*image_size*/) { return 0; }
int EngineImpl::Texture_GetHeight(TextureHandle /*tex*/, bool /*image_size*/) { return 0; }
uint32_t* EngineImpl::Texture_Lock(TextureHandle /*tex*/, bool /*read_only*/, int /*left*/, int /*top*/, int /*width*/, int /*height*/) { return nullptr; }
void EngineImpl::Texture_Unlock(TextureHandle /*tex*/) {}
bool EngineImpl::FindTargetSurface(TargetHandle /*target*/, TargetSurface* /*out*/) { return false; }
platform::TextureId EngineImpl::DeviceTexture(TextureHandle texture) { return texture; }
void EngineImpl::ReleaseTargetSurfaces() {}
void EngineImpl::RecreateTargetSurfaces() {}
void EngineImpl::FreeAllTextures() {}
