// Not built yet: every operation answers none.
#include "engine/core/engine_impl.h"

bool EngineImpl::Gfx_BeginScene(TargetHandle /*target*/) { return false; }
void EngineImpl::Gfx_EndScene() {}
void EngineImpl::Gfx_Clear(uint32_t /*color*/) {}
void EngineImpl::Gfx_DrawLine(float /*x1*/, float /*y1*/, float /*x2*/, float /*y2*/, uint32_t /*color*/, float /*z*/) {}
void EngineImpl::Gfx_DrawTriangle(const Triangle* /*triple*/) {}
void EngineImpl::Gfx_DrawQuad(const Quad* /*quad*/) {}
Vertex* EngineImpl::Gfx_OpenBatch(PrimitiveType /*prim*/, TextureHandle /*tex*/, int /*blend*/, int* /*max_prim*/) { return nullptr; }
void EngineImpl::Gfx_CloseBatch(int /*primitives*/) {}
void EngineImpl::Gfx_SetClipRect(int /*x*/, int /*y*/, int /*w*/, int /*h*/) {}
void EngineImpl::Gfx_SetViewTransform(float /*x*/, float /*y*/, float /*dx*/, float /*dy*/, float /*rot*/, float /*hscale*/, float /*vscale*/) {}
bool EngineImpl::InitGraphics() { return false; }
bool EngineImpl::CreateDeviceObjects() { return false; }
void EngineImpl::ResetDevice() {}
void EngineImpl::DoneGraphics() {}
void EngineImpl::FlushBatch(bool /*ending*/) {}
void EngineImpl::ApplyBlendMode(int /*blend*/) {}
void EngineImpl::SetProjection(int /*width*/, int /*height*/) {}
int EngineImpl::FormatRank(platform::PixelFormat /*format*/) { return 0; }
void EngineImpl::SetWindowed(bool /*windowed*/) {}
void EngineImpl::SetFrameRateLimit(int /*limit*/) {}
