// Sound fields of the engine: the audio layer's module and the stream list.
#pragma once

struct SoundState {};
