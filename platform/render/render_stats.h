// What the renderer did in its last frame, filled by the GL backend (read by the FPS overlay,
// benchmarks and screenshot checks). The headless build leaves it at zero.
#pragma once

namespace lull {

struct RenderStats {
  int frame = -1;   // Time::frameCount() of the frame these figures describe
  int cameras = 0;  // cameras rendered (into textures or the screen)
  int drawCalls = 0;
  int textureUploads = 0;        // Texture uploads (new version seen)
  int renderTargetsCreated = 0;  // framebuffers (re)made for a RenderTexture version
  int particles = 0;             // particle quads drawn, all cameras
  int lines = 0;
  int meshes = 0;
  int textAtlasHeight = 0;    // rows of the text atlas texture (it grows as texts need room)
  bool multisampled = false;  // the screen's cameras drew into a multisampled target
  // Screen pixels covered by UI images drawn through a material (the costly full-screen kind).
  long long materialImagePixels = 0;
  // UI rectangles folded into the flat colour under them and panel insides cleared (UiBackdrop).
  int uiBackdropFolds = 0;

  void Reset(int frameCount) {
    *this = RenderStats{};
    frame = frameCount;
  }
};

}  // namespace lull
