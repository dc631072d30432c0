/*
 * Fills the GlFunctions table through the caller's lookup function. LoadClipControl calls query
 * functions that Load has already fetched, so Load must run first.
 */
#include "platform/opengl/functions.h"

#include <cstring>

namespace platform {

bool GlFunctions::Load(void* (*get_proc)(const char* name)) {
  bool all = true;
// #name places the entry's name after "gl", so GetString is looked up as "glGetString"; one miss
// clears all, but the remaining entries still load.
#define TOLMARIC_GL_LOAD(type, name)                   \
  name = reinterpret_cast<type>(get_proc("gl" #name)); \
  if (!name) all = false;
  TOLMARIC_GL_FUNCTIONS(TOLMARIC_GL_LOAD)
#undef TOLMARIC_GL_LOAD
  return all;
}

void GlFunctions::LoadClipControl(void* (*get_proc)(const char* name)) {
  ClipControl = nullptr;
  GLint major = 0, minor = 0;
  GetIntegerv(GL_MAJOR_VERSION, &major);
  GetIntegerv(GL_MINOR_VERSION, &minor);
  // Version 4.6 qualifies at once, while 4.4 or 3.3 falls through to the extension scan below.
  bool offered = major > 4 || (major == 4 && minor >= 5);
  GLint count = 0;
  GetIntegerv(GL_NUM_EXTENSIONS, &count);
  for (GLint i = 0; i < count && !offered; i++) {
    const auto* name =
        reinterpret_cast<const char*>(GetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
    offered = name && std::strcmp(name, "GL_ARB_clip_control") == 0;
  }
  if (offered)
    ClipControl = reinterpret_cast<PFNGLCLIPCONTROLPROC>(get_proc("glClipControl"));
}

}  // namespace platform
