#include "platform/opengl/functions.h"

namespace platform {

bool GlFunctions::Load(void* (*get_proc)(const char* name)) {
  bool all = true;
#define TOLMARIC_GL_LOAD(type, name)                   \
  name = reinterpret_cast<type>(get_proc("gl" #name)); \
  if (!name) all = false;
  TOLMARIC_GL_FUNCTIONS(TOLMARIC_GL_LOAD)
#undef TOLMARIC_GL_LOAD
  return all;
}

}  // namespace platform
