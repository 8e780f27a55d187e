// The "More settings" sheet over the dimmed menu: opened from the settings card's last row, it
// holds the settings that have no room on the card. A row may open a page of its own over the
// list (the reminder's editor). The Back control, the back key (Escape, the phone's and the
// browser's back) and a tap on the dimmed menu close the page that is open, else the sheet; while
// the sheet is up the back key is its own, so it never quits the program.
//
// Public surface: fields sheet, list, pages, flow; Open, Close, Back; properties isOpen, openPage.
#pragma once

#include <vector>

#include "platform/scene/component.h"

namespace lull {

class SceneObject;
class UIFlow;

class MoreSettings : public Component {
  LULL_COMPONENT(MoreSettings)
 public:
  SceneObject* sheet = nullptr;     // not owned; the dimmed overlay, shown while open
  SceneObject* list = nullptr;      // not owned; the card with the title, Back and the rows
  std::vector<SceneObject*> pages;  // not owned; the rows' own pages over the list, hidden at first
  UIFlow* flow = nullptr;           // not owned; told while the sheet holds the back key

  void Open();
  void Close();
  // One step back: the open page closes to the list, the list closes the sheet.
  void Back();

  bool isOpen() const;
  // The page over the list, or null while the list shows (or the sheet is closed).
  const SceneObject* openPage() const;

  void OnActivate() override;
  void OnLateFrame() override;
  void Inspect(Inspector& in) override;

 private:
  void TellFlow();
  void KeepToColumn();
};

}  // namespace lull
