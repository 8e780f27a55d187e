#include "core/fps_counter.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "platform/scene/engine.h"
#include "platform/scene/inspector.h"
#include "platform/ui/text.h"

namespace lull {

namespace {
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kYellow{1, 235.f / 255, 4.f / 255, 1};
constexpr Color kGreen{0, 1, 0, 1};
}  // namespace

void FPSCounter::Inspect(Inspector& in) {
  in.Field("updateInterval", updateInterval);
  in.Property("fps", fps());
}

void FPSCounter::OnActivate() {
  engine().singletons().Register(*this);
  uiText = GetComponent<Text>();
  timeleft = updateInterval;
}

void FPSCounter::OnTeardown() { engine().singletons().Unregister(*this); }

void FPSCounter::OnFrame() {
  float dt = engine().time().unscaledDeltaTime();
  // A frame of no time has no rate (and would add infinity): it is left out of the interval
  // altogether, neither counted nor measured.
  if (dt <= 0) return;
  timeleft -= dt;
  accum += 1 / dt;
  ++frames;
  if (timeleft <= 0) FinishInterval();
}

void FPSCounter::FinishInterval() {
  // The mean of the instantaneous rates, not frames over elapsed time.
  fps_ = accum / static_cast<float>(frames);
  int n = std::snprintf(format.data(), format.size(), "%.2f FPS", static_cast<double>(fps_));
  formatLength = n < 0 ? 0 : static_cast<uint32_t>(std::min<size_t>(static_cast<size_t>(n), format.size() - 1));
  color = fps_ < 10 ? kRed : (fps_ < 30 ? kYellow : kGreen);
  if (uiText) {
    uiText->SetText(std::string_view(format.data(), formatLength));
    uiText->SetColor(color);
  }
  timeleft = updateInterval;
  accum = 0;
  frames = 0;
}

void FPSCounter::OnOverlay() {
  if (uiText || formatLength == 0) return;
  Overlay& overlay = engine().overlay();
  overlay.color = color;
  // Screen pixels from the top-left corner.
  overlay.DrawLabel(Rect(10, 10, 200, 20), std::string_view(format.data(), formatLength));
}

}  // namespace lull
