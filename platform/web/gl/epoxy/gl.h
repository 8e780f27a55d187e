// The desktop renderer (platform/sdl) reaches OpenGL 3.3 core through libepoxy's header. In the
// browser the same code draws on WebGL2, which is OpenGL ES 3.0: this header stands where
// libepoxy's does in the web build and bridges the three places where the two differ for what the
// renderer uses.
//
// - Shaders are written as "#version 330 core". GLSL ES 3.00 accepts the same bodies (the renderer
//   sticks to their common part) once the first line says "#version 300 es" and a default float
//   precision is given, so the source is rewritten on its way to the driver.
// - glBindFragDataLocation does not exist in ES; a shader with a single output writes location 0
//   there without being told, which is what the renderer binds it to.
// - epoxy_gl_version() is how the window checks for 3.3; the context is WebGL2, which offers all
//   of 3.3 that the renderer calls, so it answers 33.
#pragma once

#include <GLES3/gl3.h>

#include <cstring>
#include <string>
#include <string_view>

#include "platform/web/gl/es_shader_source.h"

namespace lull::web {

inline void ShaderSource(GLuint shader, GLsizei count, const GLchar* const* strings, const GLint* lengths) {
  std::string joined;
  for (GLsizei i = 0; i < count; ++i)
    joined.append(strings[i], lengths && lengths[i] >= 0 ? static_cast<size_t>(lengths[i]) : std::strlen(strings[i]));
  std::string es = EsShaderSource(joined);
  const GLchar* text = es.c_str();
  const GLint len = static_cast<GLint>(es.size());
  ::glShaderSource(shader, 1, &text, &len);
}

}  // namespace lull::web

#define glShaderSource ::lull::web::ShaderSource

inline void glBindFragDataLocation(GLuint, GLuint, const GLchar*) {}
inline int epoxy_gl_version() { return 33; }
