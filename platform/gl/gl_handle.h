// Move-only owners of OpenGL object names (buffers, vertex arrays, textures, framebuffers,
// renderbuffers, programs, shaders). Each frees its name in the destructor, so a GL object lives
// exactly as long as the C++ value that holds it. Destroy them while the context is current.
//
// Public surface: GlHandle<Kind> (get, Reset, Release, explicit bool), and the aliases GlBuffer,
// GlVertexArray, GlTexture, GlFramebuffer, GlRenderbuffer, GlProgram, GlShader with their Make*.
#pragma once

#include "platform/gl/gl_api.h"

#include <utility>

namespace lull {

template <class Kind> class GlHandle {
 public:
  GlHandle() = default;
  explicit GlHandle(GLuint name) : name_(name) {}
  ~GlHandle() { Reset(); }
  GlHandle(GlHandle&& o) noexcept : name_(std::exchange(o.name_, 0)) {}
  GlHandle& operator=(GlHandle&& o) noexcept {
    if (this != &o) {
      Reset();
      name_ = std::exchange(o.name_, 0);
    }
    return *this;
  }
  GlHandle(const GlHandle&) = delete;
  GlHandle& operator=(const GlHandle&) = delete;

  GLuint get() const { return name_; }
  explicit operator bool() const { return name_ != 0; }
  void Reset(GLuint name = 0) {
    if (name_) Kind::Delete(name_);
    name_ = name;
  }
  // Gives up ownership without deleting (the context is gone and took the object with it).
  GLuint Release() { return std::exchange(name_, 0); }

 private:
  GLuint name_ = 0;
};

namespace gl_kind {
struct Buffer {
  static void Delete(GLuint n) { glDeleteBuffers(1, &n); }
};
struct VertexArray {
  static void Delete(GLuint n) { glDeleteVertexArrays(1, &n); }
};
struct Texture {
  static void Delete(GLuint n) { glDeleteTextures(1, &n); }
};
struct Framebuffer {
  static void Delete(GLuint n) { glDeleteFramebuffers(1, &n); }
};
struct Renderbuffer {
  static void Delete(GLuint n) { glDeleteRenderbuffers(1, &n); }
};
struct Program {
  static void Delete(GLuint n) { glDeleteProgram(n); }
};
struct Shader {
  static void Delete(GLuint n) { glDeleteShader(n); }
};
}  // namespace gl_kind

using GlBuffer = GlHandle<gl_kind::Buffer>;
using GlVertexArray = GlHandle<gl_kind::VertexArray>;
using GlTexture = GlHandle<gl_kind::Texture>;
using GlFramebuffer = GlHandle<gl_kind::Framebuffer>;
using GlRenderbuffer = GlHandle<gl_kind::Renderbuffer>;
using GlProgram = GlHandle<gl_kind::Program>;
using GlShader = GlHandle<gl_kind::Shader>;

// A fresh object of one kind, named by the driver's glGen* for it.
template <typename Handle, typename Gen> Handle MakeGlObject(Gen gen) {
  GLuint n = 0;
  gen(1, &n);
  return Handle(n);
}
inline GlBuffer MakeGlBuffer() { return MakeGlObject<GlBuffer>(glGenBuffers); }
inline GlVertexArray MakeGlVertexArray() { return MakeGlObject<GlVertexArray>(glGenVertexArrays); }
inline GlTexture MakeGlTexture() { return MakeGlObject<GlTexture>(glGenTextures); }
inline GlFramebuffer MakeGlFramebuffer() { return MakeGlObject<GlFramebuffer>(glGenFramebuffers); }
inline GlRenderbuffer MakeGlRenderbuffer() { return MakeGlObject<GlRenderbuffer>(glGenRenderbuffers); }

}  // namespace lull
