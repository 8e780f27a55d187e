#include "platform/gl/gl_renderer.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>

#include "platform/render/camera.h"
#include "platform/render/render_texture.h"
#include "platform/render/renderer_registry.h"
#include "platform/scene/engine.h"

namespace lull {

GlRenderer::GlRenderer(Engine& engine) : cache_(engine.log(), stats_) {}

std::unique_ptr<GlRenderer> GlRenderer::Create(Engine& engine, std::string& error, int samples,
                                               const std::filesystem::path& programCache) {
  std::unique_ptr<GlRenderer> r(new GlRenderer(engine));
  r->samples_ = samples > 1 ? samples : 0;
  r->cache_.programBinaries().SetFolder(programCache);
  if (!r->scene_.Create(error) || !r->ui_.Create(error, r->cache_)) return nullptr;
  r->emptyVao_ = MakeGlVertexArray();
  r->cameras_.reserve(16);
  return r;
}

namespace {

// The texels a pass drew into, from its normalised-device bounds: whole texels around them and one
// more on every side, so rounding never leaves a touched texel outside.
TexelBox BoxOf(const DrawnArea& a, int w, int h) {
  if (a.unbounded) return {0, 0, w, h};
  if (a.none()) return {};
  auto texel = [](float ndc, int size, float round) {
    const float t = (ndc + 1.f) * 0.5f * static_cast<float>(size) + round;
    return std::clamp(static_cast<int>(round < 0 ? std::floor(t) : std::ceil(t)), 0, size);
  };
  return {texel(a.x0, w, -1.f), texel(a.y0, h, -1.f), texel(a.x1, w, 1.f), texel(a.y1, h, 1.f)};
}

}  // namespace

void GlRenderer::Render(Engine& engine, int screenW, int screenH) {
  stats_.Reset(engine.time().frameCount());
  cameras_.assign(engine.cameras().begin(), engine.cameras().end());
  Camera::SortByDepth(std::span<Camera*>(cameras_.data(), cameras_.size()));

  // Multisampling only smooths hard edges: a frame whose screen cameras draw no mesh or line goes
  // straight into the window, with no multisampled target to clear and resolve.
  bool multisample = false;
  const Camera* firstOnScreen = nullptr;
  for (const Camera* cam : cameras_) {
    if (!cam->isActiveAndEnabled() || cam->targetTexture) continue;
    if (!firstOnScreen) firstOnScreen = cam;
    if (samples_ && !multisample) multisample = ScenePass::DrawsEdges(engine, *cam);
  }
  if (multisample && (screen_.width() != screenW || screen_.height() != screenH)) {
    std::string error;
    if (!screen_.CreateMultisampled(screenW, screenH, samples_, error)) {
      engine.log().Write("Renderer: no multisampling (" + error + ")");
      samples_ = 0;
      multisample = false;
    }
  }
  stats_.multisampled = multisample;
  const GLuint screenFbo = multisample ? screen_.framebuffer() : 0;
  // Unused parts of the window (no camera clears them) show black rather than old frames; a first
  // screen camera that clears to its colour covers the whole window anyway.
  // The one colour the screen holds while its cameras only clear it (the UI folds into it).
  std::optional<Color> flat;
  if (!firstOnScreen || firstOnScreen->clearFlags != CameraClearFlags::SolidColor) {
    glBindFramebuffer(GL_FRAMEBUFFER, screenFbo);
    glViewport(0, 0, screenW, screenH);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    flat = Color{0, 0, 0, 1};
  }

  for (Camera* cam : cameras_) {
    if (!cam->isActiveAndEnabled()) continue;
    GlRenderTarget* target = nullptr;
    if (cam->targetTexture) {
      target = cache_.Target(*cam->targetTexture);
      if (!target) continue;
      target->Bind();
    } else {
      glBindFramebuffer(GL_FRAMEBUFFER, screenFbo);
      glViewport(0, 0, screenW, screenH);
    }
    GLbitfield clear = 0;
    if (cam->clearFlags == CameraClearFlags::SolidColor) {
      const Color& c = cam->backgroundColor;
      glClearColor(c.r, c.g, c.b, c.a);
      clear = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
    } else if (cam->clearFlags == CameraClearFlags::Depth) {
      clear = GL_DEPTH_BUFFER_BIT;
    }
    // Over a transparent clear, the target's content is where this pass drew; otherwise what was
    // there (or an opaque colour) fills all of it.
    const bool transparentClear = cam->clearFlags == CameraClearFlags::SolidColor && cam->backgroundColor.a <= 0;
    // Outside its content a target already holds transparent black and the cleared depth, so a
    // clear to exactly that touches only the content (nothing at all when the last frame drew none).
    const bool clearContentOnly = target && transparentClear && cam->backgroundColor == Color{0, 0, 0, 0};
    if (clear && clearContentOnly) {
      const TexelBox& box = target->content();
      if (!box.empty()) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0);
        glDepthMask(GL_TRUE);
        glClear(clear);
        glDisable(GL_SCISSOR_TEST);
      }
    } else if (clear) {
      glDepthMask(GL_TRUE);
      glClear(clear);
    }
    DrawnArea drawn;
    ScenePass::Into into;
    into.texture = target != nullptr;
    into.singleChannel = target && target->singleChannel();
    into.depthCleared = (clear & GL_DEPTH_BUFFER_BIT) != 0;
    scene_.Render(engine, *cam, into, cache_, !target || transparentClear ? &drawn : nullptr);
    if (!target) {
      if (cam->clearFlags == CameraClearFlags::SolidColor) flat = cam->backgroundColor;
      if (!drawn.none()) flat.reset();
    }
    if (target)
      target->SetContent(transparentClear ? BoxOf(drawn, target->width(), target->height())
                                          : TexelBox{0, 0, target->width(), target->height()});
    ++stats_.cameras;
  }

  if (multisample) screen_.ResolveTo(0);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, screenW, screenH);
  ui_.Render(engine, screenW, screenH, cache_, multisample || !foldUi ? std::nullopt : flat);
  glBindVertexArray(emptyVao_.get());
  glUseProgram(0);

  if (RendererRegistry* reg = engine.FindSystem<RendererRegistry>()) reg->stats() = stats_;
}

}  // namespace lull
