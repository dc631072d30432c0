// Not built yet: every operation answers none.
#include "engine/core/engine_impl.h"

EffectHandle EngineImpl::Effect_Load(const char* /*filename*/, uint32_t /*size*/) { return 0; }
void EngineImpl::Effect_Free(EffectHandle /*eff*/) {}
ChannelHandle EngineImpl::Effect_Play(EffectHandle /*eff*/) { return 0; }
ChannelHandle EngineImpl::Effect_PlayControlled(EffectHandle /*eff*/, int /*volume*/, int /*pan*/, float /*pitch*/, bool /*loop*/) { return 0; }
MusicHandle EngineImpl::Music_Load(const char* /*filename*/, uint32_t /*size*/) { return 0; }
void EngineImpl::Music_Free(MusicHandle /*mus*/) {}
ChannelHandle EngineImpl::Music_Play(MusicHandle /*mus*/, bool /*loop*/) { return 0; }
StreamHandle EngineImpl::Stream_Load(const char* /*filename*/, uint32_t /*size*/) { return 0; }
void EngineImpl::Stream_Free(StreamHandle /*stream*/) {}
ChannelHandle EngineImpl::Stream_Play(StreamHandle /*stream*/, bool /*loop*/) { return 0; }
void EngineImpl::Channel_SetPan(ChannelHandle /*chn*/, int /*pan*/) {}
void EngineImpl::Channel_SetVolume(ChannelHandle /*chn*/, int /*volume*/) {}
void EngineImpl::Channel_SetPitch(ChannelHandle /*chn*/, float /*pitch*/) {}
void EngineImpl::Channel_Pause(ChannelHandle /*chn*/) {}
void EngineImpl::Channel_Resume(ChannelHandle /*chn*/) {}
void EngineImpl::Channel_Stop(ChannelHandle /*chn*/) {}
void EngineImpl::Channel_StopAll() {}
bool EngineImpl::Channel_IsPlaying(ChannelHandle /*chn*/) { return false; }
float EngineImpl::Channel_GetLength(ChannelHandle /*chn*/) { return 0; }
float EngineImpl::Channel_GetPosition(ChannelHandle /*chn*/) { return 0; }
void EngineImpl::Channel_SetPosition(ChannelHandle /*chn*/, float /*seconds*/) {}
bool EngineImpl::InitSound() { return true; }
void EngineImpl::DoneSound() {}
void EngineImpl::ApplyEffectVolume() {}
void EngineImpl::ApplyMusicVolume() {}
