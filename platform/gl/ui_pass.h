// Draws the UI canvas over the cameras' picture from UiSystem's draw list, then the overlay
// labels: procedural images as signed-distance shapes with one-pixel soft edges (one shader for
// every shape), raw images through their material (or as a plain texture), text from the glyph
// atlas, each tinted by its draw item's colour (group opacity included). Quads of a frame go up
// in one buffer upload and draw in runs that share a texture: shapes join any run, so the calls
// per frame are bounded by texture changes and material images, not by element count.
// A material image showing a render texture covers only the part its camera drew into, when its
// shader declares "_MainTex_Content" (see assets/shaders/README.md): the rest would come out
// transparent, at the price of a full-screen shader run. Over a screen the cameras only cleared, a
// translucent rectangle over all of it is folded into that flat colour (UiBackdrop): a clear, and
// the rectangle drawn only over what the UI drew beneath it.
//
// Public surface: UiPass (Create, Render, drawItemCount).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/gl/gl_shader_program.h"
#include "platform/gl/quad_stream.h"
#include "platform/gl/text_atlas.h"
#include "platform/gl/ui_backdrop.h"
#include "platform/ui/ui_draw_item.h"

namespace lull {

class Engine;
class GpuCache;
class Material;

// One corner of a UI quad (see builtin_shaders.h for the attribute slots).
struct UiVertex {
  float x, y;  // screen pixels
  float u, v;  // texture (or atlas) coordinates
  float r, g, b, a;
  float lx, ly;                     // canvas units from the rect centre
  float hx, hy, radius, thickness;  // shape, canvas units
  float kind;                       // UiShapeKind, + kUiTexturedFlag when textured
  static void Describe();
};

class UiPass {
 public:
  bool Create(std::string& error, GpuCache& cache);
  // Screen size in pixels; the default framebuffer is bound. `flatScreen`: the one colour the
  // screen holds when the cameras only cleared it (see UiBackdrop), none otherwise.
  void Render(Engine& engine, int screenW, int screenH, GpuCache& cache, std::optional<Color> flatScreen = {});
  int drawItemCount() const { return static_cast<int>(items_.size()); }

 private:
  struct Batch {
    const Material* material = nullptr;  // null: the built-in UI program
    GLuint texture = 0;                  // 0: none needed yet (shapes only)
    int first = 0, count = 0;
    GLuint mainTex = 0;               // material runs: the raw image's own texture, bound as _MainTex
    float content[4] = {0, 0, 1, 1};  // material runs: "_MainTex_Content", see EmitRawImage
  };
  // Prepares the text of every item and label; false when nothing is there to draw.
  void PrepareTexts(Engine& engine, int screenH);
  void AddQuad(GLuint texture, const Material* material);
  // `clip` (screen pixels, non-empty): only the part of an axis-aligned image inside it.
  void EmitImage(const UiDrawItem& item, GpuCache& cache, const TexelBox* clip = nullptr);
  // An image wholly outside the screen: nothing of it would show.
  static bool OffScreen(const UiDrawItem& item, int screenW, int screenH);
  // A translucent untextured rectangle over the whole screen, folded into the backdrop.
  bool FoldIntoBackdrop(const UiDrawItem& item, GpuCache& cache);
  // An untextured panel over nothing drawn yet: its inside cleared, the rest drawn (UiBackdrop::Fill).
  bool FillIntoBackdrop(const UiDrawItem& item, GpuCache& cache);
  void ClearBackdrop() const;
  void EmitRawImage(const UiDrawItem& item, GpuCache& cache);
  void EmitText(const UiDrawItem& item, const TextAtlas::Entry& e);
  void EmitLabels(Engine& engine, int screenH);

  std::optional<GlShaderProgram> program_;
  GLint mvpLoc_ = -1, texLoc_ = -1;
  QuadStream<UiVertex> stream_;
  TextAtlas atlas_;
  std::vector<UiDrawItem> items_;
  std::vector<const TextAtlas::Entry*> textEntries_;   // per item (null for non-text)
  std::vector<const TextAtlas::Entry*> labelEntries_;  // per overlay label
  std::vector<Batch> batches_;
  UiBackdrop backdrop_;
};

}  // namespace lull
