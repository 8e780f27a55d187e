// Settings the program's command line hands to its scenes (the desktop entry point fills them before
// a scene is built); the simulator and the tests leave the defaults.
// Surface: AppOptions (newsletterUrl, showFps, storeNotices); reach it with engine.System<AppOptions>().
#pragma once

#include <string>

#include "platform/scene/engine_system.h"

namespace lull {

class Engine;

class AppOptions : public EngineSystem {
 public:
  explicit AppOptions(Engine&) {}

  // The web form the newsletter sign-up posts to (--newsletter-url). Empty: no form is configured,
  // and a sign-up fails at once without a request.
  std::string newsletterUrl;
  // The developer's frame-rate readout shows from the start (--show-fps); F3 switches it anyway.
  bool showFps = false;
  // The data folder may be held by another window (the desktop's store waits for its lock): the
  // menu and the statistics page get lines that say when this window's sessions are not saved yet.
  bool storeNotices = false;
};

}  // namespace lull
