// Texture and render-target fields of the engine.
#pragma once

struct TextureState {};
