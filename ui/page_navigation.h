// The keyboard's and the wheel's way between the two pages of the screen flow: Page Down and the
// wheel turned toward the user open the statistics page (and, there, move its content on), Page Up
// and the wheel turned away move back up and, at the page's top, return to the menu. It also keeps
// the Tab walk on the page shown: the focus navigator's scope is menuScope or statsScope, or
// sheetScope while a sheet is open (when the pages stay where they are).
// Plain data owned by UIFlow, which runs it each frame after the back key.
// Surface: menuScope, statsScope, sheetScope, wheelStep, Frame.
#pragma once

#include <vector>

namespace lull {

class Engine;
class SceneObject;
class UIFlow;

class PageNavigation {
 public:
  std::vector<SceneObject*> menuScope;   // the subtrees whose controls a Tab reaches on the menu page
  std::vector<SceneObject*> statsScope;  // the same on the statistics page
  std::vector<SceneObject*> sheetScope;  // the same while a sheet lies over the menu (UIFlow::sheetOpen)
  float wheelStep = 90;  // canvas units the statistics page moves per notch; Page Up/Down: a screen less this

  void Frame(Engine& engine, UIFlow& flow);

 private:
  // Moves the statistics page's content by `units` (positive: further down the page), within the
  // page; false when it already stood at the page's top and was asked to go up.
  static bool MoveStats(UIFlow& flow, float units);
};

}  // namespace lull
