// The OpenGL device's shader programs: one per set of states (textured or
// not, colour added to the texture or multiplied with it, depth written or
// not), so no pixel pays for a choice made per draw.
#pragma once

#include "platform/opengl/functions.h"

namespace platform {

// Index: 1 textured, 2 colour added, 4 depth written (alpha 0 discarded).
constexpr int kShaderPrograms = 8;

struct ShaderProgram {
  GLuint id = 0;
  GLint view_projection = -1, pixel = -1;
  unsigned generation = 0;  // the uniforms it was last given
};

// Compiles and links the programs; false with the failure reason set.
bool CreateShaderPrograms(GlFunctions& gl, ShaderProgram programs[kShaderPrograms]);

}  // namespace platform
