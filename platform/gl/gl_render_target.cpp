/*
 * Builds offscreen framebuffers of two sorts: Create gives one that draws into a texture,
 * CreateMultisampled one with multisampled storage that ResolveTo copies into another framebuffer.
 * Both build in local handles and move them into the members only once the driver reports the
 * framebuffer complete, so after a failure the size stays 0 by 0. They need a current context.
 */
#include "platform/gl/gl_render_target.h"

#include <algorithm>
#include <cstdio>

namespace lull {

bool GlRenderTarget::Create(int width, int height, RenderTextureFormat format, int depthBits, std::string& error) {
  fbo_.Reset();
  color_.Reset();
  depth_.Reset();
  width_ = height_ = 0;

  // Read after the old framebuffer is deleted: if that one was bound, GL has already gone back to
  // 0, so no dead name is restored below.
  GLint previous = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
  GlTexture color = MakeGlTexture();
  glBindTexture(GL_TEXTURE_2D, color.get());
  switch (format) {
    case RenderTextureFormat::DefaultHDR:
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA16F, width, height, 0, GL_RGBA, GL_HALF_FLOAT, nullptr);
      break;
    case RenderTextureFormat::RHalf:
      glTexImage2D(GL_TEXTURE_2D, 0, GL_R16F, width, height, 0, GL_RED, GL_HALF_FLOAT, nullptr);
      break;
    case RenderTextureFormat::ARGB32:
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
      break;
  }
  // The default minifying filter reads mipmaps, and only level 0 exists here; without this line
  // the texture would be incomplete and could not be sampled properly.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

  GlRenderbuffer depth;
  if (depthBits > 0) {
    depth = MakeGlRenderbuffer();
    glBindRenderbuffer(GL_RENDERBUFFER, depth.get());
    // 16 or fewer bits give a 16-bit buffer, anything above gives 24, so a request for 32 also
    // gets 24.
    glRenderbufferStorage(GL_RENDERBUFFER, depthBits > 16 ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT16, width, height);
  }

  GlFramebuffer fbo = MakeGlFramebuffer();
  glBindFramebuffer(GL_FRAMEBUFFER, fbo.get());
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color.get(), 0);
  if (depth) glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth.get());
  GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  // Rebinds both the draw and the read target to the earlier draw framebuffer, before the check,
  // so success and failure leave the same binding.
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "framebuffer %dx%d incomplete (status 0x%x)", width, height, status);
    error = buf;
    return false;
  }
  fbo_ = std::move(fbo);
  color_ = std::move(color);
  depth_ = std::move(depth);
  width_ = width;
  height_ = height;
  singleChannel_ = format == RenderTextureFormat::RHalf;
  // The content area starts as the whole target, so 640 by 360 gives {0, 0, 640, 360}.
  content_ = {0, 0, width, height};
  return true;
}

bool GlRenderTarget::CreateMultisampled(int width, int height, int samples, std::string& error) {
  fbo_.Reset();
  color_.Reset();
  depth_.Reset();
  colorSamples_.Reset();
  width_ = height_ = 0;
  GLint maxSamples = 1;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  // Asking for 8 samples where the driver allows 4 gives 4; zero or less gives 1.
  samples = std::max(1, std::min(samples, static_cast<int>(maxSamples)));

  GLint previous = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
  GlRenderbuffer color = MakeGlRenderbuffer();
  glBindRenderbuffer(GL_RENDERBUFFER, color.get());
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
  GlRenderbuffer depth = MakeGlRenderbuffer();
  glBindRenderbuffer(GL_RENDERBUFFER, depth.get());
  // Depth must have the same sample count as colour, or the framebuffer is incomplete.
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
  GlFramebuffer fbo = MakeGlFramebuffer();
  glBindFramebuffer(GL_FRAMEBUFFER, fbo.get());
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color.get());
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth.get());
  GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    char buf[112];
    std::snprintf(buf, sizeof buf, "multisampled framebuffer %dx%d (%d samples) incomplete (status 0x%x)", width,
                  height, samples, status);
    error = buf;
    return false;
  }
  fbo_ = std::move(fbo);
  colorSamples_ = std::move(color);
  depth_ = std::move(depth);
  width_ = width;
  height_ = height;
  content_ = {0, 0, width, height};
  return true;
}

void GlRenderTarget::ResolveTo(GLuint dst) const {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_.get());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, dst);
  // Resolving samples needs source and destination rectangles of equal size, so dst should be as
  // large as this target. An enabled scissor test clips the copy.
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  // Moves the read binding off this target too; the viewport is left as it was.
  glBindFramebuffer(GL_FRAMEBUFFER, dst);
}

void GlRenderTarget::Bind() const {
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_.get());
  // Binding a framebuffer does not change the viewport, so it is set here, to the full size and
  // not to content_.
  glViewport(0, 0, width_, height_);
}

}  // namespace lull
