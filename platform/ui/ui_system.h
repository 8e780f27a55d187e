// The UI's engine facility: the event system and the layout/draw pass over every canvas.
// At the start of each frame it lays the canvases out, hit-tests the primary pointer (the first
// touch, else the mouse; other touches are ignored) and sends presses, clicks, drags and keyboard
// input to the controls; it keeps the current selection. After the late frame the renderer asks it
// for the draw list. Reach it with engine.System<UiSystem>().
// Surface: dragThreshold, currentSelectedGameObject, SetSelectedGameObject, IsPointerOverGameObject,
// isDragging, Raycast, RaycastGraphic, ScreenCenterOf, BuildDrawList, RebuildLayout, canvases,
// RegisterCanvas/UnregisterCanvas (canvases do it), Forget (pointer handlers do it).
#pragma once

#include <array>
#include <vector>

#include "platform/math/math_types.h"
#include "platform/scene/engine_system.h"
#include "platform/ui/focus_navigator.h"
#include "platform/ui/ui_draw_item.h"

namespace lull {

class Canvas;
class Engine;
class Graphic;
class InputField;
class PointerEventHandler;
class SceneObject;
struct PointerEvent;

class UiSystem : public EngineSystem {
 public:
  explicit UiSystem(Engine& engine);

  float dragThreshold = 10;  // screen pixels a press must travel before it becomes a drag

  // The selected control's object (a control being pressed, dragged or edited), or null.
  SceneObject* currentSelectedGameObject() const { return selected_; }
  // Selects an object that carries a selectable control; any other object (or null) clears it.
  void SetSelectedGameObject(SceneObject* o);
  // The primary pointer was over a raycast target at the start of this frame.
  bool IsPointerOverGameObject() const { return pointerOver_; }
  bool isDragging() const;

  // The topmost graphic under a screen point that takes hits, and its object; null when none.
  // Draw order decides: later canvases (sortOrder) and later siblings and children are on top.
  // Skipped: inactive objects, disabled graphics, raycastTarget off, a CanvasGroup that does not
  // block raycasts, and graphics or RaycastFilters that refuse the point.
  Graphic* RaycastGraphic(Vec2 screenPoint);
  SceneObject* Raycast(Vec2 screenPoint);
  // An element's centre in screen pixels (the point a scripted tap presses).
  static Vec2 ScreenCenterOf(const SceneObject& o);

  // Every visible graphic in draw order (see UiDrawItem). Clears `out` and reuses its storage.
  void BuildDrawList(std::vector<UiDrawItem>& out);
  // Runs the layout pass now: anchors, sizes and layout groups of every canvas.
  void RebuildLayout();

  // Keyboard focus: Tab, Shift-Tab, Return, Space and the arrows over the controls on screen.
  FocusNavigator& focus() { return focus_; }
  // The controls the Tab walk reaches on the page shown (visible, interactable, in the focus
  // scope), in no particular order; appends to `out`.
  void GatherFocusable(std::vector<FocusNavigator::Candidate>& out) const;
  const FocusNavigator& focus() const { return focus_; }

  const std::vector<Canvas*>& canvases() const { return canvases_; }
  void RegisterCanvas(Canvas& c);
  void UnregisterCanvas(Canvas& c);
  // Drops every reference to a handler that is deactivating (press, drag and selection state).
  void Forget(PointerEventHandler* h);

  void OnFrameBegin() override;
  void OnSceneUnload(Scene&) override;

 private:
  enum class Pass { Layout, Hit, Draw };
  struct Node {
    Matrix4x4 world;  // element to screen pixels
    Rect rect;        // the element's rect, local space
    float alpha = 1;
    bool blocks = true;
    float scale = 1;  // canvas scale factor
  };
  struct HitEntry {
    Graphic* graphic;
    Matrix4x4 world;
    Rect rect;
    bool blocks;
    float alpha;
  };
  static constexpr int kChain = 8;  // drag handlers remembered from the pressed object upward
  struct Press {
    bool active = false;
    int pointerId = 0;  // finger id, -1 for the mouse
    Vec2 pressPos, lastPos;
    PointerEventHandler* pressTarget = nullptr;
    PointerEventHandler* dragTarget = nullptr;
    std::array<PointerEventHandler*, kChain> chain{};
    bool dragging = false;
    bool noDrag = false;  // passed the threshold with nothing to drag
  };

  void Walk(Pass pass);
  // The layout along x, through the branches that hold a layout group.
  void LayoutWidths(SceneObject& o, const Rect& parentRect, const Canvas* root);
  // The layout along y, then the hit or draw walk; true when the branch holds an active layout group.
  bool Visit(SceneObject& o, const Node& parent, Pass pass, const Canvas* root);
  void Emit(Graphic& g, const Node& n);
  void EmitCaret(const Node& textNode, const Color& color);
  Graphic* HitTest(Vec2 p) const;
  void SortCanvases();

  void ProcessPointer();
  void BeginPress(Vec2 pos, int id);
  void MovePress(Vec2 pos);
  void EndPress(Vec2 pos, bool canceled);
  PointerEvent MakeEvent(Vec2 pos, Vec2 delta) const;
  // The controls a Tab may reach: interactable, seen (not fully transparent) and in scope.

  Engine& engine_;
  std::vector<Canvas*> canvases_;
  long canvasCounter_ = 0;
  std::vector<HitEntry> hits_;
  std::vector<UiDrawItem>* drawOut_ = nullptr;
  const InputField* caretField_ = nullptr;  // focused input field whose caret is drawn

  Press press_;
  SceneObject* selected_ = nullptr;
  PointerEventHandler* selectedHandler_ = nullptr;
  bool pointerOver_ = false;
  FocusNavigator focus_;
};

}  // namespace lull
