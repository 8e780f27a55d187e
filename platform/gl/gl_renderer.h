// The desktop renderer: after each engine frame it draws every active camera in depth order (into
// its render texture's framebuffer, or the window), then the UI canvas and the overlay on top, and
// publishes what it did (draw calls, texture uploads, ...) as RenderStats, both here and in the
// engine's RendererRegistry. Needs the window's GL context current from creation to destruction.
//
// Public surface: GlRenderer (Create, Render, stats, cache).
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/render_stats.h"
#include "platform/gl/gpu_cache.h"
#include "platform/gl/scene_pass.h"
#include "platform/gl/ui_pass.h"

namespace lull {

class Camera;
class Engine;

class GlRenderer {
 public:
  // Null, with `error` saying why, when a built-in program does not build. In a frame where a camera
  // that draws on the screen draws a mesh or a line, the screen's cameras draw into a multisampled
  // target of `samples` per pixel (smooth 3D edges), resolved into the window before the UI; in
  // other frames, and with 0 or 1, they draw straight into the window.
  // `programCache`: the folder where linked programs are kept between launches (empty: none).
  static std::unique_ptr<GlRenderer> Create(Engine& engine, std::string& error, int samples = 4,
                                            const std::filesystem::path& programCache = {});

  // Over a screen its cameras only cleared, the UI's full-screen shades and the insides of its
  // panels become clears (see UiBackdrop); false draws them all as quads (the same picture).
  bool foldUi = true;

  // Draws the engine's current state into the default framebuffer of screenW × screenH pixels.
  void Render(Engine& engine, int screenW, int screenH);
  // The figures of the last Render.
  const RenderStats& stats() const { return stats_; }
  // The GL objects behind the engine's textures and render textures.
  GpuCache& cache() { return cache_; }

 private:
  explicit GlRenderer(Engine& engine);

  RenderStats stats_;
  GpuCache cache_;
  ScenePass scene_;
  UiPass ui_;
  GlVertexArray emptyVao_;
  GlRenderTarget screen_;  // multisampled stand-in for the window while cameras draw
  int samples_ = 0;
  std::vector<Camera*> cameras_;
};

}  // namespace lull
