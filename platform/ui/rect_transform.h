// The rectangle of a UI element, placed relative to its parent's rectangle by anchors, a pivot, an
// anchored position and a size delta (all in canvas units). It sits next to the object's Transform:
// Transform.localPosition is the pivot's position relative to the parent's pivot, and the two stay
// consistent whichever of them code writes. Rotation and scale of the Transform apply on screen.
// Surface: anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition()/SetAnchoredPosition,
// offsetMin/offsetMax/SetOffsets, rect(), GetWorldCorners, screenRect, screenCenter,
// ScreenPointToLocal, ContainsScreenPoint, canvas().
#pragma once

#include <cstdint>

#include "platform/math/math_types.h"
#include "platform/scene/component.h"

namespace lull {

class Canvas;

class RectTransform : public Component {
  LULL_COMPONENT(RectTransform)
 public:
  Vec2 anchorMin{0.5f, 0.5f};  // fractions of the parent's rect (0,0 = its bottom-left corner)
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};    // fraction of this rect that sits at the Transform's position
  Vec2 sizeDelta{100, 100};  // canvas units added to the span between the anchors

  // The pivot's offset from the anchor reference point (the pivot's place between the anchors).
  // Reading it first takes up a direct write of Transform.localPosition.
  Vec2 anchoredPosition() const;
  void SetAnchoredPosition(Vec2 p);
  // Edges relative to the anchors: offsetMin = lower-left corner - anchorMin's point, and so on.
  Vec2 offsetMin() const;
  Vec2 offsetMax() const;
  void SetOffsets(Vec2 min, Vec2 max);
  // Anchors spanning the whole parent (and the given edge offsets).
  void Stretch(Vec2 offsetMin = {}, Vec2 offsetMax = {});

  // This element's rectangle in its own local space: the pivot is the origin. Width or height is
  // negative when stretched anchors meet a size delta larger than the parent.
  Rect rect() const;
  // The parent's rect (the canvas rect for a child of the canvas; empty without a UI parent).
  Rect parentRect() const;

  // Corners in screen pixels (z: world depth), bottom-left, top-left, top-right, bottom-right,
  // after rotation and scale.
  void GetWorldCorners(Vec3 (&corners)[4]) const;
  // The screen-aligned box around the corners, and the rect's centre, in screen pixels.
  Rect screenRect() const;
  Vec2 screenCenter() const;
  // Where a screen point lands on this element's plane, in its local coordinates; false when the
  // element is seen edge-on.
  bool ScreenPointToLocal(Vec2 screenPoint, Vec2& local) const;
  bool ContainsScreenPoint(Vec2 screenPoint) const;

  // The root canvas this element is drawn on, or null.
  Canvas* canvas() const;

  // Brings localPosition up to date with the anchors and the parent's size (ancestors first).
  void SyncChain() const;

  void Inspect(Inspector& in) override;

  // A screen point on a plane given by an element's world-to-local matrix (world = screen pixels).
  static bool ScreenToLocal(const Matrix4x4& worldToLocal, Vec2 screenPoint, Vec2& local);

 private:
  friend class UiSystem;
  friend class LayoutGroup;
  // Reconciles anchoredPosition and localPosition for a known parent rect: a coordinate of
  // localPosition written since the last reconciliation wins, otherwise anchoredPosition does.
  void Sync(const Rect& parentRect) const;
  // Sync for an element known to lie below a root canvas (so no canvas places it).
  void SyncBelowCanvas(const Rect& parentRect) const;
  Rect RectIn(const Rect& parentRect) const;
  Vec2 ReferencePoint(const Rect& parentRect) const;
  bool drivenByCanvas() const { return links().drivenBy != nullptr; }
  // Where this element sits: the components of its own object and its parent that its rect
  // depends on, found once for each shape of the hierarchy.
  struct Links {
    uint64_t version = UINT64_MAX;  // the scene's structure version they were found at
    Canvas* drivenBy = nullptr;     // a root canvas on this object places it
    const RectTransform* parent = nullptr;
    Canvas* parentCanvas = nullptr;  // the parent's canvas when the parent has no RectTransform
    Canvas* root = nullptr;          // the outermost canvas at or above this object
  };
  const Links& links() const;

  // localPosition (0, 0) before any reconciliation means "not set": the anchors place the element.
  mutable Vec2 anchored_{0, 0};
  mutable Vec2 written_{0, 0};  // localPosition x, y as last reconciled
  // An active layout group may sit on this element or below it (the UI pass clears it when it
  // finds none; a group's activation sets it on its way up).
  mutable bool layoutBelow_ = true;
  mutable Links links_;
};

}  // namespace lull
