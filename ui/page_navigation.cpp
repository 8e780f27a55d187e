#include "ui/page_navigation.h"

#include <algorithm>

#include "platform/scene/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/ui_system.h"
#include "ui/ui_flow.h"

namespace lull {

void PageNavigation::Frame(Engine& engine, UIFlow& flow) {
  const bool stats = flow.showingStats();
  if (flow.sheetOpen && !sheetScope.empty()) {
    engine.System<UiSystem>().focus().SetScope(sheetScope);
    return;
  }
  if (!menuScope.empty() || !statsScope.empty())
    engine.System<UiSystem>().focus().SetScope(stats ? statsScope : menuScope);

  const Input& in = engine.input();
  const float wheel = in.mouseScrollDelta().y;
  const bool pageDown = in.GetKeyDown(Key::PageDown), pageUp = in.GetKeyDown(Key::PageUp);
  const bool down = pageDown || wheel < 0, up = pageUp || wheel > 0;
  if (!down && !up) return;
  const float page = Canvas::kReferenceHeight - wheelStep;
  if (!stats) {
    // While a session runs the menu is hidden and the wheel belongs to nothing here.
    if (down && flow.showingMenu()) flow.OnShowStats();
    return;
  }
  if (down) MoveStats(flow, pageDown ? page : -wheel * wheelStep);
  else if (!MoveStats(flow, pageUp ? -page : -wheel * wheelStep))
    flow.OnShowMenu();
}

bool PageNavigation::MoveStats(UIFlow& flow, float units) {
  ScrollRect* scroll = flow.scrollRect;
  RectTransform* content = scroll ? scroll->content : nullptr;
  if (!content) return true;
  // The statistics page rests with the content moved up by the arrow's distance from its top
  // (UIFlow::kArrowRestY); its end is where the content's bottom meets the screen's.
  const float rest = -UIFlow::kArrowRestY;
  const float end = std::max(rest, content->rect().height - Canvas::kReferenceHeight);
  const Vec2 p = content->anchoredPosition();
  if (units < 0 && p.y <= rest + 1) return false;
  content->SetAnchoredPosition({p.x, std::clamp(p.y + units, rest, end)});
  scroll->StopMovement();
  return true;
}

}  // namespace lull
