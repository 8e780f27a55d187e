// The OpenGL the renderer draws with, fixed when the backend is built: OpenGL 3.3 core through
// libepoxy on the desktop, or OpenGL ES 3.0 (WebGL2) from the system's GLES3 header when the
// build defines LULL_GL_ES. The renderer keeps to what both offer; this header names the few
// places where they differ: the context asked of SDL, the shader language's first lines, and the
// fragment output binding (ES binds a program's single output to location 0 by itself).
//
// Public surface: GlApi, kGlApi, GlContextVersion, kGlNeeded.
#pragma once

#if defined(LULL_GL_ES)
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace lull {

enum class GlApi { Core33, Es30 };

#if defined(LULL_GL_ES)
inline constexpr GlApi kGlApi = GlApi::Es30;
#else
inline constexpr GlApi kGlApi = GlApi::Core33;
#endif

// The version the renderer needs from the current context, as major * 10 + minor.
inline constexpr int kGlNeeded = kGlApi == GlApi::Es30 ? 30 : 33;

// The current context's version as major * 10 + minor (0 when it cannot be read).
int GlContextVersion();

}  // namespace lull
