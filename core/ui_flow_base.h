// The members of the screen flow that the layers below it read every frame: the settings that shape a
// session, the menu fade and the current page. UIFlow (ui/) derives from it and drives them; the touch
// sensor and the session logic read them through UIFlowBase::Instance().
// Surface: enableInstructions, duration, useDuration, scrollRect; menuAlpha(), showingMenu(),
// showingStats(); Instance(). A derived class calls OnActivate/OnTeardown/Inspect of this base.
#pragma once

#include "core/singleton.h"
#include "platform/scene/component.h"

namespace lull {

class ScrollRect;

class UIFlowBase : public Component, public Singleton<UIFlowBase> {
 public:
  bool enableInstructions = true;  // guided instructions are switched on in the settings
  float duration = 10;             // chosen session length, minutes; 31 or more means unlimited
  bool useDuration = true;         // a session length applies (duration < 31)
  // The two-page scroll view: vertical normalized position 1 has the content at its top (menu page).
  ScrollRect* scrollRect = nullptr;

  // The menu fade: 0 hidden (the user exercises), 1 fully shown.
  float menuAlpha() const { return alpha; }
  // The menu page is current and its overlay at least partly visible.
  bool showingMenu() const { return showMenu && alpha > 0; }
  // The statistics page is current, or the menu page is being dragged away from its rest.
  bool showingStats() const;

  void OnActivate() override;
  void OnTeardown() override;
  void Inspect(Inspector& in) override;

 protected:
  float alpha = 0;        // menu fade, 0..1
  bool showMenu = false;  // the menu page is current (false: the statistics page)
};

}  // namespace lull
