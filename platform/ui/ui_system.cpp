/*
 * Walks the root canvases to arrange layout and, on the way, either collects graphics for hit
 * testing or emits draw items. A frame begins with a hit walk; the pointer press, keyboard focus
 * and the selected handler's update then run in that order, the first two against the list left in
 * hits_. Drawing is a walk of its own into the caller's vector. Press, drag and selection are held
 * as plain handler pointers, so a handler that goes away must be passed to Forget, and a scene
 * unload drops them all.
 */
#include "platform/ui/ui_system.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/font_library.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/pointer_event_handler.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/raycast_filter.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"

namespace lull {
namespace {

bool Live(const Component& c) { return c.isActivated() && c.isActiveAndEnabled(); }

// The nearest handler on the object or above it that satisfies `pred`.
template <class Pred> PointerEventHandler* FindHandler(SceneObject* o, Pred pred) {
  // The nearest object wins, and on one object the earlier component. A handler that pred turns
  // down does not stop the search.
  for (; o; o = o->parent())
    for (auto& c : o->components()) {
      auto* h = dynamic_cast<PointerEventHandler*>(c.get());
      if (h && Live(*c) && pred(*h)) return h;
    }
  return nullptr;
}

// `g` as a T. The object's remembered lookup answers without a cast unless the object holds
// another T besides g.
template <class T> const T* As(const Graphic& g) {
  const T* first = g.object().GetComponent<T>();
  if (!first) return nullptr;
  if (first == &g) return first;
  return dynamic_cast<const T*>(&g);
}

bool Degenerate(const Matrix4x4& m) {
  // The determinant of the upper 3×3 block also vanishes when only z is scaled to nothing, which
  // LocalPoint does not notice: scale (1, 1, 0) gives 0 here and 1 there.
  float det = m(0, 0) * (m(1, 1) * m(2, 2) - m(1, 2) * m(2, 1)) - m(0, 1) * (m(1, 0) * m(2, 2) - m(1, 2) * m(2, 0)) +
              m(0, 2) * (m(1, 0) * m(2, 1) - m(1, 1) * m(2, 0));
  return std::fabs(det) < 1e-12f;
}

// Where a screen point lands on an element's plane (its local z = 0), in local units. The point's
// ray runs along z, so only the x and y rows of the affine matrix take part; false edge-on.
bool LocalPoint(const Matrix4x4& m, Vec2 s, Vec2& local) {
  const float a = m(0, 0), b = m(0, 1), c = m(1, 0), d = m(1, 1);
  const float det = a * d - b * c;
  if (std::fabs(det) < 1e-12f) return false;
  const float x = s.x - m(0, 3), y = s.y - m(1, 3);
  // The inverse of the 2×2 block applied to the point less the translation: with scale 2 and
  // translation (10, 20), the point (14, 26) leaves (4, 6) and lands on (2, 3).
  local = {(d * x - b * y) / det, (a * y - c * x) / det};
  return true;
}

// parent × TRS(position, rotation, scale). Unrotated elements (nearly every one) skip the
// rotation: the sums are the general product's, term by term and in its order, without the terms
// that are zero, so both ways give the same bits.
Matrix4x4 ChildWorld(const Matrix4x4& p, const Transform& t) {
  const Quat& q = t.localRotation;
  if (q.x != 0 || q.y != 0 || q.z != 0) return p * Matrix4x4::TRS(t.localPosition, q, t.localScale);
  const Vec3 s = t.localScale, v = t.localPosition;
  Matrix4x4 r;
  for (int row = 0; row < 4; ++row) {
    // Adding to 0.f turns a product of -0 into +0, as a sum begun at zero does; without it the two
    // ways could differ in the sign bit.
    r(row, 0) = 0.f + p(row, 0) * s.x;
    r(row, 1) = 0.f + p(row, 1) * s.y;
    r(row, 2) = 0.f + p(row, 2) * s.z;
    r(row, 3) = 0.f + p(row, 0) * v.x + p(row, 1) * v.y + p(row, 2) * v.z + p(row, 3);
  }
  return r;
}

void Corners(const Matrix4x4& m, const Rect& r, Vec2 (&out)[4]) {
  out[0] = m.MultiplyPoint3x4({r.xMin(), r.yMin(), 0}).xy();
  out[1] = m.MultiplyPoint3x4({r.xMin(), r.yMax(), 0}).xy();
  out[2] = m.MultiplyPoint3x4({r.xMax(), r.yMax(), 0}).xy();
  out[3] = m.MultiplyPoint3x4({r.xMax(), r.yMin(), 0}).xy();
}

}  // namespace

UiSystem::UiSystem(Engine& engine) : engine_(engine) {
  canvases_.reserve(8);
  hits_.reserve(256);
  // Texts measure themselves during this system's own pass; the font library must not be created
  // then, in the middle of the engine's walk over its facilities.
  engine.System<FontLibrary>();
}

// --- canvases ---

void UiSystem::RegisterCanvas(Canvas& c) {
  // A second registration keeps the first number. A canvas that was unregistered and comes back
  // gets a new one, and so goes above others of equal sortOrder.
  if (std::find(canvases_.begin(), canvases_.end(), &c) != canvases_.end()) return;
  c.order_ = canvasCounter_++;
  canvases_.push_back(&c);
}

void UiSystem::UnregisterCanvas(Canvas& c) { std::erase(canvases_, &c); }

void UiSystem::SortCanvases() {
  // Insertion sort: stable, allocation-free and the list is tiny and almost always sorted.
  for (size_t i = 1; i < canvases_.size(); ++i)
    for (size_t j = i; j > 0; --j) {
      Canvas* a = canvases_[j - 1];
      Canvas* b = canvases_[j];
      if (a->sortOrder < b->sortOrder || (a->sortOrder == b->sortOrder && a->order_ < b->order_)) break;
      std::swap(canvases_[j - 1], canvases_[j]);
    }
}

// --- the pass ---

void UiSystem::Walk(Pass pass) {
  SortCanvases();
  // Layout and draw walks leave the last hit list in place for HitTest.
  if (pass == Pass::Hit) hits_.clear();
  for (Canvas* c : canvases_) {
    // Only a root canvas starts a walk. Visit does not look for canvases, so one further down is
    // treated as a plain element of the tree.
    if (!c->isActiveAndEnabled() || !c->isRootCanvas()) continue;
    c->UpdateTransform();
    Node root;
    root.scale = c->scaleFactor();
    // Widths everywhere first, then heights (see LayoutGroup) together with hit testing or drawing:
    // a group places only its own children, so a parent's heights are final before its children
    // are visited.
    LayoutWidths(c->object(), {}, c);
    Visit(c->object(), root, pass, c);
  }
}

void UiSystem::LayoutWidths(SceneObject& o, const Rect& parentRect, const Canvas* root) {
  if (o.isDestroyed() || !o.activeSelf()) return;
  Rect rect;
  if (root) {
    rect = root->rect();
  } else if (const RectTransform* rt = o.GetComponent<RectTransform>()) {
    // A branch without a layout group below it keeps the widths its anchors give it.
    if (!rt->layoutBelow_) return;
    rt->SyncBelowCanvas(parentRect);
    rect = rt->RectIn(parentRect);
  }
  // Children are placed before the descent, because each child's rect is read when its own turn
  // comes.
  if (LayoutGroup* lg = o.GetComponent<LayoutGroup>(); lg && lg->isActiveAndEnabled()) lg->ArrangeAxis(rect, 0);
  for (Transform* ch : o.transform().children()) LayoutWidths(ch->object(), rect, nullptr);
}

bool UiSystem::Visit(SceneObject& o, const Node& parent, Pass pass, const Canvas* root) {
  if (o.isDestroyed() || !o.activeSelf()) return false;
  Node n = parent;
  const Transform& t = o.transform();
  const RectTransform* rt = root ? nullptr : o.GetComponent<RectTransform>();
  if (root) {
    n.rect = root->rect();
  } else if (rt) {
    rt->SyncBelowCanvas(parent.rect);
    n.rect = rt->RectIn(parent.rect);
  } else {
    // Without a RectTransform there is no area: children resolve against an empty rect, not
    // against the one further up.
    n.rect = {};
  }
  LayoutGroup* lg = o.GetComponent<LayoutGroup>();
  bool layout = lg && lg->isActiveAndEnabled();
  if (layout) lg->ArrangeAxis(n.rect, 1);
  if (pass != Pass::Layout) {
    // The root may sit under other objects, so its full matrix is asked for; below it each matrix
    // is built from the parent's on the way down.
    n.world = root ? t.localToWorldMatrix() : ChildWorld(parent.world, t);
    if (const CanvasGroup* g = o.GetComponent<CanvasGroup>(); g && g->isActiveAndEnabled()) {
      // Nested groups multiply, so 0.5 inside 0.5 shows at 0.25. A group that ignores its parents
      // starts afresh at its own 0.5 and may take hits again inside a group that does not block.
      if (g->ignoreParentGroups) {
        n.alpha = g->alpha;
        n.blocks = g->blocksRaycasts;
      } else {
        n.alpha *= g->alpha;
        n.blocks = n.blocks && g->blocksRaycasts;
      }
    }
    // An object's graphics are added before its children's, so children are drawn over them and
    // are hit first.
    o.ForEachComponent<Graphic>([&](Graphic& g) {
      if (!Live(g)) return;
      if (pass == Pass::Hit) hits_.push_back({&g, n.world, n.rect, n.blocks, n.alpha});
      else
        Emit(g, n);
    });
  }
  // Visit has to stand left of the ||: the other way round, the first child with a layout group
  // would keep its later siblings from being visited.
  for (Transform* ch : t.children()) layout = Visit(ch->object(), n, pass, nullptr) || layout;
  // True when an enabled layout group sits here or below. LayoutWidths has already run for this
  // canvas, so it uses the flag on the next walk to skip branches.
  if (rt) rt->layoutBelow_ = layout;
  return layout;
}

void UiSystem::Emit(Graphic& g, const Node& n) {
  const Color& c = g.color();
  const Color& tint = g.tint();
  Color col{c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a * n.alpha};
  const Text* text = As<Text>(g);
  bool caret = text && caretField_ && caretField_->textComponent == text;
  if (col.a > 0) {
    UiDrawItem& it = drawOut_->emplace_back();
    it.graphic = &g;
    Corners(n.world, n.rect, it.corners);
    it.rectSize = n.rect.size();
    it.pixelsPerUnit = n.scale;
    it.color = col;
    if (text) {
      it.kind = UiDrawKind::Text;
      it.text = text;
      it.string = text->shownText();
      it.font = &text->resolvedFont();
      it.fontStyle = text->fontStyle();
      // The same rounding as Text::pixelSize, with the scale carried down the walk instead of
      // looked up from the canvas.
      it.pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(text->fontSize()) * n.scale)));
      it.alignment = text->alignment();
      it.wrapWidth = text->wrapping() ? std::max(0.f, n.rect.width) : 0.f;
      it.lineSpacing = text->lineSpacing();
      it.version = text->version();
      it.shapeVersion = text->shapeVersion();
    } else if (const auto* raw = As<RawImage>(g)) {
      it.kind = UiDrawKind::RawImage;
      it.texture = raw->texture;
      it.material = raw->material;
      it.uvRect = raw->uvRect;
    } else {
      // A graphic of no known type is still drawn, with the item's default shape and its own
      // colour.
      it.kind = UiDrawKind::Image;
      if (const auto* img = As<Image>(g)) {
        it.shape = img->shape;
        it.cornerRadius = img->cornerRadius;
        it.thickness = img->thickness;
        it.texture = img->texture;
      }
    }
  }
  // Stands outside the alpha test above because the caret takes the text's colour without the
  // state tint, so it can show where a transparent tint hides the text. Emitted after the text, it
  // lies over it.
  if (caret) EmitCaret(n, Color{c.r, c.g, c.b, c.a * n.alpha});
}

void UiSystem::EmitCaret(const Node& n, const Color& color) {
  Rect r;
  if (color.a <= 0 || !caretField_->caretVisible() || !caretField_->CaretLocalRect(r)) return;
  UiDrawItem& it = drawOut_->emplace_back();
  it.kind = UiDrawKind::Image;
  Corners(n.world, r, it.corners);
  it.rectSize = r.size();
  it.pixelsPerUnit = n.scale;
  it.color = color;
}

void UiSystem::BuildDrawList(std::vector<UiDrawItem>& out) {
  out.clear();
  if (out.capacity() < 256) out.reserve(256);
  const auto* field = dynamic_cast<const InputField*>(selectedHandler_);
  caretField_ = field && field->isFocused() ? field : nullptr;
  // Set for the length of this walk only. Emit writes through drawOut_ without a check, so a draw
  // pass has to be started from here.
  drawOut_ = &out;
  Walk(Pass::Draw);
  // Comes after the walk, so the ring lies over every canvas.
  focus_.EmitRing(out);
  drawOut_ = nullptr;
  caretField_ = nullptr;
}

void UiSystem::RebuildLayout() { Walk(Pass::Layout); }

// --- hit testing ---

Graphic* UiSystem::HitTest(Vec2 p) const {
  // Backwards, since the last entry is drawn on top; the first graphic that accepts the point
  // wins, and one that refuses lets it through to what lies beneath.
  for (auto it = hits_.rbegin(); it != hits_.rend(); ++it) {
    const HitEntry& h = *it;
    if (!h.blocks || !h.graphic->raycastTarget || Degenerate(h.world)) continue;
    Vec2 local;
    if (!LocalPoint(h.world, p, local)) continue;
    const Rect r = h.graphic->HitRect(h.rect);
    if (local.x < r.xMin() || local.x > r.xMax() || local.y < r.yMin() || local.y > r.yMax()) continue;
    if (!h.graphic->IsRaycastLocationValid(p)) continue;
    bool refused = false;
    h.graphic->object().ForEachComponent<RaycastFilter>([&](RaycastFilter& f) {
      auto* c = dynamic_cast<const Component*>(&f);
      // The graphic's own answer was taken above, so it is left out here. One refusal by another
      // live filter is enough.
      if (c && c != h.graphic && Live(*c) && !f.IsRaycastLocationValid(p)) refused = true;
    });
    if (!refused) return h.graphic;
  }
  return nullptr;
}

Graphic* UiSystem::RaycastGraphic(Vec2 screenPoint) {
  // Walks anew, so the answer fits the scene as it stands now, at the price of a full pass; it
  // also replaces the list that later hit tests read.
  Walk(Pass::Hit);
  return HitTest(screenPoint);
}

SceneObject* UiSystem::Raycast(Vec2 screenPoint) {
  Graphic* g = RaycastGraphic(screenPoint);
  return g ? &g->object() : nullptr;
}

Vec2 UiSystem::ScreenCenterOf(const SceneObject& o) {
  if (const RectTransform* rt = o.GetComponent<RectTransform>()) return rt->screenCenter();
  return o.transform().position().xy();
}

// --- selection ---

void UiSystem::SetSelectedGameObject(SceneObject* o) {
  PointerEventHandler* h = nullptr;
  if (o) {
    for (auto& c : o->components()) {
      auto* cand = dynamic_cast<PointerEventHandler*>(c.get());
      if (cand && Live(*c) && cand->WantsSelection()) {
        h = cand;
        break;
      }
    }
    // An object without a live handler that wants selection counts as null, so asking for it
    // clears the selection.
    if (!h) o = nullptr;
  }
  if (o == selected_) return;
  PointerEventHandler* old = selectedHandler_;
  // The new state is stored before any callback, so a handler that asks sees it. OnDeselect may
  // itself change the selection; the check before OnSelect then keeps an overtaken handler from
  // being told it is selected.
  selected_ = o;
  selectedHandler_ = h;
  if (old) old->OnDeselect();
  if (h && selectedHandler_ == h) h->OnSelect();
}

void UiSystem::Forget(PointerEventHandler* h) {
  if (!h) return;
  if (press_.pressTarget == h) press_.pressTarget = nullptr;
  if (press_.dragTarget == h) {
    press_.dragTarget = nullptr;
    press_.noDrag = true;
  }
  // Entries are nulled in place and not closed up, because a callback may lead here while
  // BeginPress is looping over the chain.
  for (auto& c : press_.chain)
    if (c == h) c = nullptr;
  if (selectedHandler_ == h) {
    // Cleared without OnDeselect: the handler is on its way out and gets no more calls.
    selectedHandler_ = nullptr;
    selected_ = nullptr;
  }
  focus_.Forget(dynamic_cast<const Selectable*>(h));
}

// Forget can null the target while dragging stays set, so both are asked.
bool UiSystem::isDragging() const { return press_.dragging && press_.dragTarget; }

// --- the pointer ---

PointerEvent UiSystem::MakeEvent(Vec2 pos, Vec2 delta) const {
  PointerEvent e;
  e.position = pos;
  e.delta = delta;
  e.pressPosition = press_.pressPos;
  return e;
}

void UiSystem::OnFrameBegin() {
  Walk(Pass::Hit);
  ProcessPointer();
  std::vector<FocusNavigator::Candidate>& candidates = focus_.scratch();
  // The list is gathered only in a frame where Tab goes down; in others the navigator is handed
  // whatever the scratch list last held.
  if (engine_.input().GetKeyDown(Key::Tab)) {
    candidates.clear();
    GatherFocusable(candidates);
    FocusNavigator::SortReadingOrder(candidates);
  }
  focus_.Update(engine_.input(), *this, candidates);
  // Read last, as the steps above may have changed or cleared the selection.
  if (selectedHandler_) selectedHandler_->OnUpdateSelected();
}

void UiSystem::GatherFocusable(std::vector<FocusNavigator::Candidate>& out) const {
  for (const HitEntry& h : hits_) {
    // Working from the hit list, this takes a control only if a graphic on its own object can
    // receive the pointer. It also leaves out nearly invisible ones, which HitTest does not.
    if (!h.blocks || !h.graphic->raycastTarget || h.alpha <= 0.01f || Degenerate(h.world)) continue;
    auto* c = h.graphic->object().GetComponent<Selectable>();
    if (!c || !Live(*c) || !c->IsInteractable() || !focus_.InScope(c->object())) continue;
    // A control with several graphics on its object has several hit entries but must be one stop.
    if (std::any_of(out.begin(), out.end(), [c](const FocusNavigator::Candidate& o) { return o.control == c; }))
      continue;
    const RectTransform* rt = c->object().GetComponent<RectTransform>();
    if (!rt) continue;
    const Rect box = rt->screenRect();
    if (box.width <= 0 || box.height <= 0) continue;
    out.push_back({c, box});
  }
}

void UiSystem::ProcessPointer() {
  const Input& in = engine_.input();
  const Vec2 pos = in.pointerPosition().xy();
  // Without a touch the id is -1, which no check below takes for a finger.
  const int id = in.touchCount() > 0 ? in.GetTouch(0).fingerId : -1;
  const bool held = in.pointerHeld();
  pointerOver_ = HitTest(pos) != nullptr;
  if (press_.active && (!held || id != press_.pointerId)) {
    // Another finger taking over as the first touch ends the press without a click.
    bool sameFinger = id == press_.pointerId;
    bool canceled = !sameFinger || (id >= 0 && in.GetTouch(0).phase == TouchPhase::Canceled);
    // The last stretch is delivered before the end, so a quick move and release within one frame
    // can still become a drag.
    if (sameFinger) MovePress(pos);
    EndPress(sameFinger ? pos : press_.lastPos, canceled);
  }
  // Not an else of the block above: once EndPress has cleared the press, a pointer that went down
  // in this same frame can start the next one.
  if (!press_.active) {
    if (held && in.pointerWentDown()) BeginPress(pos, id);
  } else {
    MovePress(pos);
  }
}

void UiSystem::BeginPress(Vec2 pos, int id) {
  focus_.OnPointerPress();
  press_ = Press{};
  press_.active = true;
  press_.pointerId = id;
  press_.pressPos = press_.lastPos = pos;
  Graphic* g = HitTest(pos);
  SceneObject* hit = g ? &g->object() : nullptr;
  press_.pressTarget = FindHandler(hit, [](const PointerEventHandler& h) { return h.WantsPress(); });
  int n = 0;
  // Drag candidates are collected innermost first, up to kChain of them; which one gets the drag
  // is decided in MovePress, when the direction is known.
  for (SceneObject* o = hit; o && n < kChain; o = o->parent())
    for (auto& c : o->components()) {
      auto* h = dynamic_cast<PointerEventHandler*>(c.get());
      if (h && Live(*c) && n < kChain && (h->CanDrag(DragAxis::Horizontal) || h->CanDrag(DragAxis::Vertical)))
        press_.chain[static_cast<size_t>(n++)] = h;
    }
  // A press on a control selects it; a press anywhere else clears the selection.
  SceneObject* sel = nullptr;
  if (press_.pressTarget && press_.pressTarget->WantsSelection())
    if (auto* comp = dynamic_cast<Component*>(press_.pressTarget)) sel = &comp->object();
  // Selection callbacks may switch handlers off, and Forget then nulls them in press_; that is why
  // the chain and the press target are tested again below.
  SetSelectedGameObject(sel);
  PointerEvent e = MakeEvent(pos, {});
  e.pressedObject = hit;
  for (PointerEventHandler*& h : press_.chain)
    if (h) h->OnInitializePotentialDrag(e);
  if (press_.pressTarget) press_.pressTarget->OnPointerDown(e);
}

void UiSystem::MovePress(Vec2 pos) {
  const Vec2 delta = pos - press_.lastPos;
  if (!press_.dragging && !press_.noDrag) {
    Vec2 total = pos - press_.pressPos;
    // Squares are compared to avoid a root: with a threshold of 10, a move of (6, 8) gives 100 and
    // starts a drag, vertical since 8 exceeds 6. The second test keeps a threshold of 0 from
    // starting one without movement.
    if (total.sqrMagnitude() >= dragThreshold * dragThreshold && total.sqrMagnitude() > 0) {
      DragAxis axis = std::fabs(total.x) > std::fabs(total.y) ? DragAxis::Horizontal : DragAxis::Vertical;
      DragAxis other = axis == DragAxis::Horizontal ? DragAxis::Vertical : DragAxis::Horizontal;
      PointerEventHandler* target = nullptr;
      // A handler further out that takes the main axis goes before a nearer one that takes only
      // the other axis.
      for (PointerEventHandler* h : press_.chain)
        if (h && !target && h->CanDrag(axis)) target = h;
      for (PointerEventHandler* h : press_.chain)
        if (h && !target && h->CanDrag(other)) target = h;
      if (target) {
        PointerEvent e = MakeEvent(pos, delta);
        if (press_.pressTarget && press_.pressTarget != target) {
          // The drag belongs to another handler (a scroll view above a button): the press ends here.
          PointerEventHandler* p = press_.pressTarget;
          // Cleared before the call, so EndPress sends neither a second OnPointerUp nor a click.
          press_.pressTarget = nullptr;
          p->OnPointerUp(e);
        }
        press_.dragTarget = target;
        press_.dragging = true;
        target->OnBeginDrag(e);
      } else {
        // No candidate takes either axis, so later moves of this press skip the search.
        press_.noDrag = true;
      }
    }
  }
  // Runs in the same move as OnBeginDrag, so the step that crossed the threshold is reported too.
  // A pointer at rest sends nothing.
  if (press_.dragging && press_.dragTarget && !(delta == Vec2{})) press_.dragTarget->OnDrag(MakeEvent(pos, delta));
  press_.lastPos = pos;
}

void UiSystem::EndPress(Vec2 pos, bool canceled) {
  PointerEvent e = MakeEvent(pos, {});
  e.canceled = canceled;
  if (press_.dragging && press_.dragTarget) press_.dragTarget->OnEndDrag(e);
  if (PointerEventHandler* p = press_.pressTarget) {
    p->OnPointerUp(e);
    // OnPointerUp may have led to Forget, in which case p must not be called again.
    if (!canceled && press_.pressTarget == p) {
      Graphic* g = HitTest(pos);
      SceneObject* hit = g ? &g->object() : nullptr;
      // A click needs the release over the same control, found by the same upward search as the
      // press: letting go on a label inside a button still counts.
      if (FindHandler(hit, [](const PointerEventHandler& h) { return h.WantsPress(); }) == p) p->OnPointerClick(e);
    }
  }
  press_ = Press{};
}

void UiSystem::OnSceneUnload(Scene&) {
  canvases_.clear();
  hits_.clear();
  // Dropped without OnEndDrag, OnPointerUp or OnDeselect. A pointer still held starts no press in
  // the next scene until it goes down again.
  press_ = Press{};
  selected_ = nullptr;
  selectedHandler_ = nullptr;
  pointerOver_ = false;
  focus_.Reset();
}

}  // namespace lull
