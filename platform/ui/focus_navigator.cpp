#include "platform/ui/focus_navigator.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/input.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_system.h"

namespace lull {
namespace {

// Canvas units a control scrolled into view keeps from the viewport's edge.
constexpr float kViewMargin = 24;

float PixelsPerUnit(const SceneObject& o) {
  const RectTransform* rt = o.GetComponent<RectTransform>();
  const Canvas* c = rt ? rt->canvas() : nullptr;
  return c ? c->scaleFactor() : 1.f;
}

// Both in one row: their centres lie within half the lower box's height of each other.
bool SameRow(const Rect& a, const Rect& b) {
  const float half = std::min(a.height, b.height) * 0.5f;
  return std::fabs(a.center().y - b.center().y) < half;
}

// a comes before b in reading order (screen y grows upward).
bool Before(const Rect& a, const Rect& b) {
  if (SameRow(a, b)) return a.xMin() < b.xMin();
  return a.center().y > b.center().y;
}

}  // namespace

FocusNavigator::FocusNavigator() { scratch_.reserve(64); }

bool FocusNavigator::InScope(const SceneObject& o) const {
  if (scope_.empty()) return true;
  for (const SceneObject* p = &o; p; p = p->parent())
    for (const SceneObject* root : scope_)
      if (p == root) return true;
  return false;
}

void FocusNavigator::SortReadingOrder(std::vector<Candidate>& c) {
  // Insertion sort: "same row" is not transitive, so the order a general sort needs does not hold;
  // comparing neighbours only keeps every pair of rows and every row's left-to-right order.
  for (size_t i = 1; i < c.size(); ++i)
    for (size_t j = i; j > 0 && Before(c[j].box, c[j - 1].box); --j) std::swap(c[j], c[j - 1]);
}

Selectable* FocusNavigator::Next(std::span<const Candidate> candidates, bool backwards) const {
  if (candidates.empty()) return nullptr;
  const size_t n = candidates.size();
  for (size_t i = 0; i < n; ++i)
    if (candidates[i].control == focused_) return candidates[backwards ? (i + n - 1) % n : (i + 1) % n].control;
  return backwards ? candidates[n - 1].control : candidates[0].control;
}

void FocusNavigator::Focus(UiSystem& ui, Selectable& control) {
  focused_ = &control;
  ringShown_ = true;
  ui.SetSelectedGameObject(&control.object());
  BringIntoView(control);
}

void FocusNavigator::Forget(const Selectable* c) {
  if (focused_ == c) {
    focused_ = nullptr;
    ringShown_ = false;
  }
}

void FocusNavigator::Update(const Input& in, UiSystem& ui, std::span<const Candidate> candidates) {
  // A focus the selection no longer holds (a press elsewhere, a control that went away) is gone.
  if (focused_ && ui.currentSelectedGameObject() != &focused_->object()) {
    focused_ = nullptr;
    ringShown_ = false;
  }
  if (in.GetKeyDown(Key::Tab)) {
    if (Selectable* next = Next(candidates, in.GetKey(Key::Shift))) Focus(ui, *next);
    return;
  }
  if (!ringShown()) return;
  if (in.GetKeyDown(Key::Return) || in.GetKeyDown(Key::Space)) Press(*focused_);
  Step(*focused_, in);
}

void FocusNavigator::Press(Selectable& c) const {
  if (!c.IsInteractable()) return;
  if (auto* b = dynamic_cast<Button*>(&c)) b->Press();
  else if (auto* t = dynamic_cast<Toggle*>(&c))
    t->SetIsOn(!t->isOn());
}

void FocusNavigator::Step(Selectable& c, const Input& in) const {
  auto* s = dynamic_cast<Slider*>(&c);
  if (!s || !s->IsInteractable()) return;
  int dir = 0;
  const bool horizontal =
      s->direction == Slider::Direction::LeftToRight || s->direction == Slider::Direction::RightToLeft;
  const bool reversed =
      s->direction == Slider::Direction::RightToLeft || s->direction == Slider::Direction::TopToBottom;
  // The arrow along the slider moves the handle that way on screen; the other pair means more/less.
  if (in.GetKeyDown(Key::Right)) dir += horizontal && reversed ? -1 : 1;
  if (in.GetKeyDown(Key::Left)) dir -= horizontal && reversed ? -1 : 1;
  if (in.GetKeyDown(Key::Up)) dir += !horizontal && reversed ? -1 : 1;
  if (in.GetKeyDown(Key::Down)) dir -= !horizontal && reversed ? -1 : 1;
  if (dir == 0) return;
  // From the step grid's nearest point, so a value a drag left between steps lands on the grid
  // and repeated steps do not gather rounding.
  const float step = s->keyStep(), lo = std::min(s->minValue, s->maxValue);
  if (step <= 0) return;
  const float n = std::round((s->value() - lo) / step) + static_cast<float>(dir);
  s->SetValue(lo + n * step);
}

void FocusNavigator::BringIntoView(Selectable& c) {
  auto* scroll = c.object().GetComponentInParent<ScrollRect>();
  const RectTransform* rt = c.object().GetComponent<RectTransform>();
  if (!scroll || !scroll->content || !rt) return;
  const RectTransform* view = scroll->viewport ? scroll->viewport : scroll->object().GetComponent<RectTransform>();
  if (!view) return;
  const float ppu = PixelsPerUnit(c.object());
  const Rect box = rt->screenRect(), port = view->screenRect();
  const float margin = kViewMargin * ppu;
  float move = 0;  // pixels the content moves up
  if (box.yMin() < port.yMin() + margin) move = port.yMin() + margin - box.yMin();
  else if (box.yMax() > port.yMax() - margin)
    move = port.yMax() - margin - box.yMax();
  if (move == 0) return;
  const Vec2 p = scroll->content->anchoredPosition();
  scroll->content->SetAnchoredPosition({p.x, p.y + move / ppu});
  scroll->StopMovement();
}

void FocusNavigator::EmitRing(std::vector<UiDrawItem>& out) const {
  if (!ringShown()) return;
  const RectTransform* rt = focused_->object().GetComponent<RectTransform>();
  if (!rt) return;
  const float ppu = PixelsPerUnit(focused_->object());
  const Rect box = rt->screenRect();
  auto frame = [&](float inset, float width, const Color& color) {
    const float x0 = box.xMin() - inset, x1 = box.xMax() + inset;
    const float y0 = box.yMin() - inset, y1 = box.yMax() + inset;
    const Rect bars[4] = {
        {x0, y1 - width, x1 - x0, width},  // top
        {x0, y0, x1 - x0, width},          // bottom
        {x0, y0, width, y1 - y0},          // left
        {x1 - width, y0, width, y1 - y0},  // right
    };
    for (const Rect& b : bars) {
      UiDrawItem& it = out.emplace_back();
      it.kind = UiDrawKind::Image;
      it.corners[0] = {b.xMin(), b.yMin()};
      it.corners[1] = {b.xMin(), b.yMax()};
      it.corners[2] = {b.xMax(), b.yMax()};
      it.corners[3] = {b.xMax(), b.yMin()};
      it.rectSize = {b.width / ppu, b.height / ppu};
      it.pixelsPerUnit = ppu;
      it.color = color;
    }
  };
  const float gap = ringGap * ppu, w = std::max(1.f, ringWidth * ppu);
  // The dark halo lies on both sides of the light ring.
  frame(gap + 3 * w, 3 * w, ringHalo);
  frame(gap + 2 * w, w, ringColor);
}

}  // namespace lull
