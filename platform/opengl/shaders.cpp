// The vertex shader moves everything by half a pixel, because the engine's
// projection expects pixel centres on integer coordinates (the convention of
// the device the data were made for), while OpenGL puts them at .5.
#include "platform/opengl/shaders.h"

#include <string>

#include "platform/failure.h"

namespace platform {
namespace {

// The attribute locations 0, 1 and 2 are the ones VertexStream::Create points at the position
// floats, the four colour bytes and the uv floats. The colour arrives normalized to 0 to 1, and
// the .bgra swizzle swaps its first and third components.
const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec4 color_bgra;
layout(location = 2) in vec2 uv;
uniform mat4 view_projection;
uniform vec2 pixel;  // one pixel of the viewport in clip units / 2
out vec4 color;
out vec2 texcoord;
void main() {
  vec4 p = view_projection * vec4(position, 1.0);
  // Half a pixel right and down, y flipped so row 0 is the top.
  p.x += pixel.x * p.w;
  p.y = -p.y + pixel.y * p.w;
  // Depth runs 0 to 1 in the engine, -1 to 1 here.
  p.z = p.z * 2.0 - p.w;
  gl_Position = p;
  color = color_bgra.bgra;
  texcoord = uv;
}
)";

// There is no #version line here: CreateShaderPrograms puts the version and the three #defines in
// front of this text, because #version has to come first in a shader.
const char* kFragmentShader = R"(
in vec4 color;
in vec2 texcoord;
uniform sampler2D tex;
out vec4 frag;
void main() {
#if TEXTURED
  vec4 t = texture(tex, texcoord);
#else
  vec4 t = vec4(1.0);
#endif
#if COLOR_ADD
  vec4 c = vec4(min(t.rgb + color.rgb, vec3(1.0)), t.a * color.a);
#else
  vec4 c = t * color;
#endif
  // Alpha 0 is never drawn, also not with additive blending. Blending with
  // the source's alpha leaves such a pixel as it was anyway; only its depth
  // would be written, so only programs that write depth need the discard
  // (which costs every pixel of the others).
#if DISCARD_ZERO_ALPHA
  if (c.a < 0.5 / 255.0) discard;
#endif
  frag = c;
}
)";

// Returns 0 when compilation fails. In that case the shader is deleted and the failure reason
// carries the driver's log, cut to 1024 bytes.
GLuint Compile(GlFunctions& gl, GLenum type, const char* source) {
  GLuint s = gl.CreateShader(type);
  gl.ShaderSource(s, 1, &source, nullptr);
  gl.CompileShader(s);
  GLint ok = 0;
  gl.GetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = "";
    gl.GetShaderInfoLog(s, sizeof log, nullptr, log);
    SetFailureReason(std::string("a shader does not compile: ") + log);
    gl.DeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

// One vertex shader is compiled once and attached to all eight programs. The loop stops at the
// first fragment shader that fails to compile or program that fails to link, so later entries keep
// id 0.
bool CreateShaderPrograms(GlFunctions& gl, ShaderProgram programs[kShaderPrograms]) {
  GLuint vs = Compile(gl, GL_VERTEX_SHADER, kVertexShader);
  if (!vs) return false;
  bool ok = true;
  for (int variant = 0; variant < kShaderPrograms && ok; variant++) {
    std::string source = "#version 330 core\n#define TEXTURED ";
    // Each bit of variant turns on one define. For example, variant 5 (bits 1 and 4) is textured,
    // multiplies the colour and discards alpha 0.
    source += (variant & 1) ? "1" : "0";
    source += "\n#define COLOR_ADD ";
    source += (variant & 2) ? "1" : "0";
    source += "\n#define DISCARD_ZERO_ALPHA ";
    source += (variant & 4) ? "1" : "0";
    source += kFragmentShader;
    GLuint fs = Compile(gl, GL_FRAGMENT_SHADER, source.c_str());
    if (!fs) {
      ok = false;
      break;
    }
    ShaderProgram& p = programs[variant];
    p.id = gl.CreateProgram();
    gl.AttachShader(p.id, vs);
    gl.AttachShader(p.id, fs);
    gl.LinkProgram(p.id);
    // Deleting after linking only flags the shader for deletion; it is freed with the program it
    // is attached to.
    gl.DeleteShader(fs);
    GLint linked = 0;
    gl.GetProgramiv(p.id, GL_LINK_STATUS, &linked);
    if (!linked) {
      char log[1024] = "";
      gl.GetProgramInfoLog(p.id, sizeof log, nullptr, log);
      SetFailureReason(std::string("the shader program does not link: ") + log);
      ok = false;
      break;
    }
    // Uniform1i acts on the current program, so the program is made current first. The sampler is
    // tied to texture unit 0, and the last program created stays current.
    gl.UseProgram(p.id);
    p.view_projection = gl.GetUniformLocation(p.id, "view_projection");
    p.pixel = gl.GetUniformLocation(p.id, "pixel");
    gl.Uniform1i(gl.GetUniformLocation(p.id, "tex"), 0);
  }
  gl.DeleteShader(vs);
  return ok;
}

}  // namespace platform
