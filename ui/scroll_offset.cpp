/*
 * Resizes one title once at start, by language, and on each scroll event places the element
 * relative to a remembered base position.
 */
#include "ui/scroll_offset.h"

#include <nlohmann/json.hpp>

#include "localization/localization_manager.h"
#include "platform/scene/engine.h"
#include "platform/scene/inspector.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/rect_transform.h"

namespace lull {

namespace {

bool WideScript(SystemLanguage l) {
  return l == SystemLanguage::Chinese || l == SystemLanguage::Japanese || l == SystemLanguage::ChineseSimplified ||
         l == SystemLanguage::ChineseTraditional;
}

}  // namespace

void ScrollOffset::OnStart() {
  // The language loaded, which a stored choice may have made another than the device's.
  const LocalizationManager* m = LocalizationManager::Of(engine());
  // Without a localization manager the device's language decides.
  if (!WideScript(m ? m->language() : engine().device().systemLanguage) || object().name() != "Title 1") return;
  if (RectTransform* r = GetComponent<RectTransform>()) r->sizeDelta = r->sizeDelta * 0.8f;
}

void ScrollOffset::OnScroll(Vec2 off) {
  Transform& t = transform();
  if (!init) {
    // Taken at the first scroll, not at start, so a placement made before then counts; later moves
    // from elsewhere are overwritten by the next scroll.
    pos = t.localPosition;
    init = true;
  }
  // Measured from pos, so repeated events don't add up: off.y 0.5 with factor 100 gives pos.y + 50
  // each time.
  t.localPosition = pos + Vec3{off.x * offsetFactor.x, off.y * offsetFactor.y, 0};
}

void ScrollOffset::Inspect(Inspector& in) {
  in.Field("offsetFactor", offsetFactor);
  in.Handler("OnScroll", [this](const nlohmann::json& a) {
    Vec2 off;
    from_json(a.at(0), off);
    OnScroll(off);
  });
}

}  // namespace lull
