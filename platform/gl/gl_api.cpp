#include "platform/gl/gl_api.h"

#include <cstdio>

namespace lull {

int GlContextVersion() {
#if defined(LULL_GL_ES)
  // "OpenGL ES 3.0 (WebGL 2.0 ...)": ES names its version after the prefix.
  const char* text = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  int major = 0, minor = 0;
  if (!text || std::sscanf(text, "OpenGL ES %d.%d", &major, &minor) != 2) return 0;
  return major * 10 + minor;
#else
  return epoxy_gl_version();
#endif
}

}  // namespace lull
