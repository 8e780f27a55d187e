/*
 * Draws one frame in a fixed order: clear the screen target, draw the cameras by depth, resolve
 * the samples into the window, then draw the UI there. The scene and UI passes share one GPU
 * cache, and the frame's figures gather in stats_. Create must succeed before Render, since it
 * builds both passes.
 */
#include "platform/sdl/gl_renderer.h"

#include <span>

#include "platform/render/camera.h"
#include "platform/render/render_texture.h"
#include "platform/render/renderer_registry.h"
#include "platform/scene/engine.h"

namespace lull {

GlRenderer::GlRenderer(Engine& engine) : cache_(engine.log(), stats_) {}

std::unique_ptr<GlRenderer> GlRenderer::Create(Engine& engine, std::string& error, int samples) {
  std::unique_ptr<GlRenderer> r(new GlRenderer(engine));
  // Zero means no multisampling from here on, so a request for 1 is stored as 0 too.
  r->samples_ = samples > 1 ? samples : 0;
  if (!r->scene_.Create(error) || !r->ui_.Create(error, r->cache_)) return nullptr;
  r->emptyVao_ = MakeGlVertexArray();
  r->cameras_.reserve(16);
  return r;
}

void GlRenderer::Render(Engine& engine, int screenW, int screenH) {
  stats_.Reset(engine.time().frameCount());
  // The target starts at 0 × 0, so the first Render makes it; later ones rebuild it only when the
  // size changes.
  if (samples_ && (screen_.width() != screenW || screen_.height() != screenH)) {
    std::string error;
    if (!screen_.CreateMultisampled(screenW, screenH, samples_, error)) {
      engine.log().Write("Renderer: no multisampling (" + error + ")");
      // Turning samples off for good makes this and later frames draw straight into the window,
      // instead of failing and logging every frame.
      samples_ = 0;
    }
  }
  const GLuint screenFbo = samples_ ? screen_.framebuffer() : 0;
  // Unused parts of the window (no camera clears them) show black rather than old frames.
  glBindFramebuffer(GL_FRAMEBUFFER, screenFbo);
  glViewport(0, 0, screenW, screenH);
  // glClear obeys the depth mask, so the depth clear would do nothing if an earlier pass had left
  // depth writes off.
  glDepthMask(GL_TRUE);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  // Sorting a copy leaves the engine's own camera order alone, and assign reuses the vector's
  // storage between frames.
  cameras_.assign(engine.cameras().begin(), engine.cameras().end());
  Camera::SortByDepth(std::span<Camera*>(cameras_.data(), cameras_.size()));
  for (Camera* cam : cameras_) {
    if (!cam->isActiveAndEnabled()) continue;
    bool intoTexture = cam->targetTexture != nullptr;
    if (intoTexture) {
      GlRenderTarget* target = cache_.Target(*cam->targetTexture);
      // Without a target the camera is skipped and not counted; drawing on would land in whatever
      // framebuffer is bound.
      if (!target) continue;
      target->Bind();
    } else {
      glBindFramebuffer(GL_FRAMEBUFFER, screenFbo);
      glViewport(0, 0, screenW, screenH);
    }
    // Other clear flags leave this at 0, so the camera draws over what is there. A Depth camera
    // keeps the colours of those before it but is not hidden by their geometry.
    GLbitfield clear = 0;
    if (cam->clearFlags == CameraClearFlags::SolidColor) {
      const Color& c = cam->backgroundColor;
      glClearColor(c.r, c.g, c.b, c.a);
      clear = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
    } else if (cam->clearFlags == CameraClearFlags::Depth) {
      clear = GL_DEPTH_BUFFER_BIT;
    }
    if (clear) {
      glDepthMask(GL_TRUE);
      glClear(clear);
    }
    scene_.Render(engine, *cam, intoTexture, cache_);
    ++stats_.cameras;
  }

  if (samples_) screen_.ResolveTo(0);
  // Needed even without multisampling, because the last camera may have left a texture's
  // framebuffer bound.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, screenW, screenH);
  ui_.Render(engine, screenW, screenH, cache_);
  glBindVertexArray(emptyVao_.get());
  glUseProgram(0);

  // Copied after the UI pass, when the frame's figures are final; an engine without a registry is
  // fine.
  if (RendererRegistry* reg = engine.FindSystem<RendererRegistry>()) reg->stats() = stats_;
}

}  // namespace lull
