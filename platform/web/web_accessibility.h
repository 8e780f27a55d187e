// The browser's screen-reader layer beside the canvas: every few frames the page in words
// (AccessiblePage) goes to the page's script (web_page.js), which mirrors it as real controls, only
// when it changed, and the page's tables and lists the same way; the marked texts go to the page's polite live region,
// at most one every few seconds (the latest waiting wins). The script acts on a control through lull_a11y_act. Public
// surface: WebAccessibility (Attach, Frame).
#pragma once

#include <string>

#include "platform/ui/accessible_page.h"

namespace lull {

class Engine;

class WebAccessibility {
 public:
  static constexpr int kEveryFrames = 6;          // a description every sixth frame: 10 a second at 60 Hz
  static constexpr double kAnnounceGapMs = 3000;  // between two announcements

  WebAccessibility();
  // The one page the exported lull_a11y_act reaches.
  void Attach(Engine& engine);
  void Frame(Engine& engine, double nowMs);

  AccessiblePage& page() { return page_; }

 private:
  AccessiblePage page_;
  std::string said_, pending_;
  double lastAnnounceMs_ = -1e9;
  int frame_ = 0;
};

}  // namespace lull
