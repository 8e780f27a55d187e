/*
 * Carries the UI's accessible text to the page's script and the script's actions back. Frame asks
 * AccessiblePage for controls, reading and announcements, and hands each to a Module hook if the
 * script has set one. lull_a11y_act takes the way back through gLayer, so it does nothing until
 * Attach has run.
 */
#include "platform/web/web_accessibility.h"

#include <emscripten.h>

#include "platform/scene/engine.h"
#include "platform/ui/ui_system.h"

namespace lull {

namespace {
// The page's one layer, named by Attach, for the exported function below.
WebAccessibility* gLayer = nullptr;
Engine* gEngine = nullptr;
}  // namespace

WebAccessibility::WebAccessibility() {
  said_.reserve(512);
  pending_.reserve(512);
}

void WebAccessibility::Attach(Engine& engine) {
  gLayer = this;
  gEngine = &engine;
}

void WebAccessibility::Frame(Engine& engine, double nowMs) {
  if (++frame_ % kEveryFrames != 0) return;
  UiSystem& ui = engine.System<UiSystem>();
  if (page_.Describe(ui))
    EM_ASM(
        {
          if (Module['lullA11yControls']) Module['lullA11yControls']($0, UTF8ToString($1));
        },
        page_.generation(), page_.controls().c_str());
  if (page_.DescribeReading(ui))
    EM_ASM(
        {
          if (Module['lullA11yReading']) Module['lullA11yReading'](UTF8ToString($0));
        },
        page_.reading().c_str());
  while (page_.TakeAnnouncement(ui, said_)) pending_.assign(said_);
  // After an announcement at 0 ms, texts taken at 1000 and 2000 ms wait here, the second replacing
  // the first, and it goes out on the first working frame from 3000 ms on. The very low start
  // value of lastAnnounceMs_ lets the first text out at once.
  if (!pending_.empty() && nowMs - lastAnnounceMs_ >= kAnnounceGapMs) {
    EM_ASM(
        {
          if (Module['lullA11yAnnounce']) Module['lullA11yAnnounce'](UTF8ToString($0));
        },
        pending_.c_str());
    pending_.clear();
    lastAnnounceMs_ = nowMs;
  }
}

}  // namespace lull

extern "C" {
// 0: press (a button, a switch), 1: set a slider to `value`. 1 when it was done.
EMSCRIPTEN_KEEPALIVE int lull_a11y_act(int generation, int index, int action, float value) {
  if (!lull::gLayer) return 0;
  return lull::gLayer->page().Act(
             generation, index,
             action == 1 ? lull::AccessiblePage::Action::SetValue : lull::AccessiblePage::Action::Press, value)
             ? 1
             : 0;
}
}
