// An offscreen framebuffer: one colour texture (RGBA16F for high-dynamic-range targets, R16F for
// single-channel ones, RGBA8 otherwise) and an optional depth renderbuffer, sized in pixels. The colour texture is
// sampled linearly with clamped edges, so a material can read it as "_MainTex". Or a multisampled one that the screen's
// cameras draw into for smooth 3D edges, resolved into the window afterwards.
//
// A target also remembers which part of it the last frame drew into over a transparent clear
// (content), so what shows it can leave the rest alone.
//
// Public surface: GlRenderTarget (Create, CreateMultisampled, ResolveTo, framebuffer, colorTexture, width,
// height, Bind, Abandon, content, SetContent), TexelBox.
#pragma once

#include <string>

#include "platform/render/render_texture.h"
#include "platform/gl/gl_handle.h"

namespace lull {

// A rectangle of whole texels: columns x0 ≤ x < x1, rows y0 ≤ y < y1 (row 0 at the bottom).
struct TexelBox {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x1 <= x0 || y1 <= y0; }
  bool operator==(const TexelBox&) const = default;
};

class GlRenderTarget {
 public:
  // (Re)makes the framebuffer; false, with `error` set and the target empty, when the driver
  // reports it incomplete. depthBits: 0, 16 or 24.
  bool Create(int width, int height, RenderTextureFormat format, int depthBits, std::string& error);
  // A multisampled target of RGBA8 colour and 24-bit depth renderbuffers (drawn into, then resolved
  // with ResolveTo; it cannot be sampled). samples is clamped to what the driver offers.
  bool CreateMultisampled(int width, int height, int samples, std::string& error);
  // Copies (resolving the samples) the whole target into the framebuffer `dst` of the same size.
  void ResolveTo(GLuint dst) const;

  GLuint framebuffer() const { return fbo_.get(); }
  GLuint colorTexture() const { return color_.get(); }
  // Only red: what is drawn into it keeps one channel (see RenderTextureFormat::RHalf).
  bool singleChannel() const { return singleChannel_; }
  int width() const { return width_; }
  int height() const { return height_; }
  explicit operator bool() const { return static_cast<bool>(fbo_); }

  // The texels that may differ from transparent black after the last frame: the whole target unless
  // the last camera cleared it to a transparent colour and said where it drew.
  const TexelBox& content() const { return content_; }
  void SetContent(const TexelBox& box) { content_ = box; }

  // Binds the framebuffer for drawing and sets the viewport to the whole target.
  void Bind() const;
  // Forgets the GL names without deleting them (their context is gone).
  void Abandon() {
    fbo_.Release();
    color_.Release();
    depth_.Release();
    colorSamples_.Release();
  }

 private:
  GlFramebuffer fbo_;
  GlTexture color_;
  GlRenderbuffer depth_;
  GlRenderbuffer colorSamples_;
  int width_ = 0, height_ = 0;
  bool singleChannel_ = false;
  TexelBox content_;
};

}  // namespace lull
