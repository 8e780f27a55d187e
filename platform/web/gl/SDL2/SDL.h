// Stands before SDL's own <SDL2/SDL.h> in the browser build of the desktop backend (platform/sdl),
// as epoxy/gl.h does for libepoxy's header. The desktop window asks SDL for an OpenGL 3.3 core,
// forward-compatible context; a page offers OpenGL ES 3.0 (WebGL2), and SDL's EGL layer refuses a
// desktop profile there. So the context attributes are turned into the ES 3.0 request on their
// way to SDL. The renderer resolves its multisampled scene target (RGBA8) into the window's
// framebuffer, which ES allows only between equal formats, so the canvas gets an alpha channel
// too (the renderer writes opaque pixels there, so the page shows nothing through). Every other
// attribute passes unchanged.
#pragma once
// A stand-in for a system header: #include_next is what it is for.
#pragma GCC system_header

#include_next <SDL2/SDL.h>

namespace lull::web {

inline int GlAttribute(SDL_GLattr attr, int value) {
  switch (attr) {
    case SDL_GL_CONTEXT_PROFILE_MASK:
      value = SDL_GL_CONTEXT_PROFILE_ES;
      break;
    case SDL_GL_CONTEXT_MAJOR_VERSION:
      value = 3;
      break;
    case SDL_GL_CONTEXT_MINOR_VERSION:
      value = 0;
      break;
    case SDL_GL_CONTEXT_FLAGS:
      value = 0;
      break;  // forward-compatible means nothing in ES
    case SDL_GL_ALPHA_SIZE:
      value = 8;
      break;
    default:
      break;
  }
  return SDL_GL_SetAttribute(attr, value);
}

}  // namespace lull::web

#define SDL_GL_SetAttribute ::lull::web::GlAttribute
