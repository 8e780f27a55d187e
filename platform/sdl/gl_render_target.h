// An offscreen framebuffer: one colour texture (RGBA16F for high-dynamic-range targets, RGBA8
// otherwise) and an optional depth renderbuffer, sized in pixels. The colour texture is sampled
// linearly with clamped edges, so a material can read it as "_MainTex".
//
// Public surface: GlRenderTarget (Create, framebuffer, colorTexture, width, height, Bind, Abandon).
#pragma once

#include <string>

#include "platform/sdl/gl_handle.h"

namespace lull {

class GlRenderTarget {
 public:
  // (Re)makes the framebuffer; false, with `error` set and the target empty, when the driver
  // reports it incomplete. depthBits: 0, 16 or 24.
  bool Create(int width, int height, bool hdr, int depthBits, std::string& error);

  GLuint framebuffer() const { return fbo_.get(); }
  GLuint colorTexture() const { return color_.get(); }
  int width() const { return width_; }
  int height() const { return height_; }
  explicit operator bool() const { return static_cast<bool>(fbo_); }

  // Binds the framebuffer for drawing and sets the viewport to the whole target.
  void Bind() const;
  // Forgets the GL names without deleting them (their context is gone).
  void Abandon() {
    fbo_.Release();
    color_.Release();
    depth_.Release();
  }

 private:
  GlFramebuffer fbo_;
  GlTexture color_;
  GlRenderbuffer depth_;
  int width_ = 0, height_ = 0;
};

}  // namespace lull
