#include "ui/ui_intstructions.h"

#include <cmath>

#include "platform/ui/rect_transform.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "core/shared_state.h"
#include "core/touch_sensor.h"
#include "localization/localization_manager.h"
#include "platform/math/mathf.h"
#include "platform/scene/engine.h"
#include "platform/scene/inspector.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "ui/ui_flow.h"
#include "util/tween_utils.h"
#include "platform/scene/wiring.h"

namespace lull {

namespace {

constexpr std::string_view kCloseEyes = "id_tutorial_05";  // the step that asks to close the eyes
constexpr float kWhiteAboveSize = 15;                      // size units beyond which a text without a step is bright
// Menu fade below which the menu's texts are too faint to be read under the instruction: the
// instruction shows from there (the overlay's ease-in-out is 0.032 at 0.2).
constexpr float kMenuClear = 0.2f;
// How fast (per second) the text gives way to the hint.
constexpr float kYieldRate = 8;
constexpr float kPauseGiveWayRate = 2;  // per second of real time: the text's return after a pause

Color WithAlpha(Color c, float a) {
  c.a = a;
  return c;
}

}  // namespace

float UIIntstructions::motionSpeed() const {
  const TouchSensor* sensor = engine().singletons().Get<TouchSensor>();
  return sensor ? std::min(0.5f, sensor->maxSpeed * 0.1f) : 0.5f;
}

void UIIntstructions::OnActivate() {
  text = GetComponent<Text>();
  if (text) {
    text->SetText("");
    text->SetColor(Color::clear());
  }
  if (circle) circle->SetColor(Color::clear());
  if (dot) {
    dot->SetColor(Color::clear());
    circlePos = dot->transform().localPosition;
  }
}

std::string_view UIIntstructions::Localized(std::string_view id) const {
  return LocalizationManager::TextOf(engine(), id);
}

void UIIntstructions::OnFrame() {
  Engine& e = engine();
  const float dt = e.time().deltaTime();
  const float t = e.time().time();
  const ParticleEmissionState* emission = engine().singletons().Get<ParticleEmissionState>();
  const float s = emission ? emission->size() : 0.f;
  TouchSensor* sensor = engine().singletons().Get<TouchSensor>();
  const UIFlow* flow = engine().singletons().Get<UIFlow>();
  const bool enableInstructions = flow ? flow->enableInstructions : true;
  const float menuAlpha = flow ? flow->menuAlpha() : 0.f;
  const bool showingMenu = flow && flow->showingMenu();
  const bool showingStats = flow && flow->showingStats();
  const bool calm = flow && flow->reduceMotion;
  const Color bright = flow ? flow->textBright : Color::white();
  const Color hint = flow ? flow->textColor() : Color::white();

  // 1.
  showCircle = false;
  std::string_view id;
  bool white = s > kWhiteAboveSize;
  bool follow = false;

  // 2. Later steps overwrite earlier ones; a step the size has passed is marked done.
  for (Instruction& in : instructions) {
    if (in.minSize <= s && s <= in.maxSize && !in.hasBeenShown) {
      showCircle = in.showCircle;
      white = in.forceWhite;
      follow = in.followTouch;
      id = in.text;
    } else if (s > in.maxSize) {
      in.hasBeenShown = true;
      white = in.forceWhite;
      follow = in.followTouch;
    }
  }

  // 3. With guidance switched off, steps that lead the finger say nothing, and their guide goes as
  //    soon as the menu starts to fade.
  if (follow && !enableInstructions) {
    if (menuAlpha < 1) showCircle = false;
    id = {};
  }

  // 4. A timed session has ended.
  if (sensor && sensor->HasDurationEnded()) {
    for (Instruction& in : instructions) in.hasBeenShown = true;
    id = durationEnd;
    white = true;
    follow = false;
  }

  // 5.
  std::string_view message;
  if (!id.empty()) {
    if (id == kCloseEyes) {
      if (!closeSended) {
        e.analytics().SendEvent("guide_close_eyes");
        closeSended = true;
      }
    } else {
      closeSended = false;
    }
    message = Localized(id);
  }

  // 6. The old text fades out before the new one takes its place and fades in.
  if (text) {
    if (message.empty() || message != text->text()) {
      fade = mathf::MoveTowards(fade, 0, dt);
      if (fade == 0) {
        forceWhite = white;
        followTouch = follow;
        text->SetText(message);
      }
    } else {
      fade = mathf::MoveTowards(fade, 1, dt);
    }
  }

  // 7. Back on the menu with the text gone, the guidance starts over with the next session.
  if (showingMenu && fade == 0)
    for (Instruction& in : instructions) in.hasBeenShown = false;

  // 8.
  if (showingStats) showCircle = false;
  circleFade = mathf::MoveTowards(circleFade, showCircle ? 1.f : 0.f, dt);

  // 9. Rises over the first second of every four, then rests at 1. Calm motion holds the
  //    attention ring still at its brightest.
  const float k = calm ? 0.5f : mathf::Clamp01(std::fmod(t, 4.f));

  // 10.
  if (introText) {
    const float pulse = calm ? 1.f : mathf::Clamp01(0.5f * std::sin(2 * t) + 0.5f);
    const float a = enableInstructions ? mathf::Lerp(mathf::Clamp01(introMinAlpha), 1.f, pulse) : 0.f;
    introText->SetColor(WithAlpha(introText->color(), a));
  }

  // 11. One message at a time: the text gives way to the screen flow's hint (wanted or showing in
  //     its place), and it appears only as the menu's own texts have all but gone (and goes before
  //     they return).
  if (text) {
    const bool hintShows = flow && flow->hintClaimsPlace();
    yield_ = mathf::MoveTowards(yield_, hintShows ? 0.f : 1.f, kYieldRate * dt);
    const float clearOfMenu = mathf::Clamp01(1 - menuAlpha / kMenuClear);
    // The pause overlay is the one message while it shows: the instruction goes at once and
    // returns on real time once the overlay and its camera are back.
    const PauseStatsState* pause = e.singletons().Get<PauseStatsState>();
    const bool overlay = pause && (pause->show() || pause->zoomed());
    pauseGiveWay_ =
        overlay ? 0.f : mathf::MoveTowards(pauseGiveWay_, 1.f, kPauseGiveWayRate * e.time().unscaledDeltaTime());
    const Color base = forceWhite ? bright : hint;
    text->SetColor(WithAlpha(base, base.a * fade * clearOfMenu * yield_ * pauseGiveWay_));
  }

  // 12. The guide: a figure-eight twice as wide as high, crossing its centre twice per turn.
  const float w = t * motionSpeed();
  if (dot) {
    dot->SetColor(WithAlpha(bright, bright.a * circleFade));
    dot->transform().localPosition =
        circlePos + Vec3{2 * motionRadius * std::cos(w), motionRadius * std::sin(2 * w), 0};
  }
  if (attention) {
    attention->SetColor(WithAlpha(bright, bright.a * circleFade * (1 - 2 * std::fabs(k - 0.5f)) * menuAlpha));
    attention->transform().localScale = Vec3::one() * (1 - k);
  }
  if (circle) {
    const float open = circleFade * (1 - menuAlpha);
    circle->SetColor(WithAlpha(bright, bright.a * open));
    // Calm motion opens the circle without the elastic overshoot.
    circle->transform().localScale = Vec3::one() * (calm ? open : TweenUtils::Elastic(0, 1, open, 1));
  }

  // 13. This switches the sensor's guided mode on and off.
  if (sensor) sensor->Follow(dot ? dot->transform().position() : Vec3{}, showCircle);

  // 14.
  Transform& self = transform();
  if (followTouch && sensor) {
    const Vec2 centre = TouchSensor::referenceScreenCenter();
    Vec3 goal = sensor->curMouse() + mouseOffset - Vec3{centre.x, centre.y, 0};
    // The text follows the finger but stays whole on screen: near an edge (or on a narrow screen,
    // where the guide's figure-eight is nearly as wide as the screen) it would run off it.
    if (const RectTransform* rt = GetComponent<RectTransform>()) {
      const Rect r = rt->rect();
      const float roomX = centre.x - std::fabs(r.width) * 0.5f, roomY = centre.y - std::fabs(r.height) * 0.5f;
      goal.x = roomX > 0 ? mathf::Clamp(goal.x, -roomX, roomX) : 0.f;
      goal.y = roomY > 0 ? mathf::Clamp(goal.y, -roomY, roomY) : 0.f;
    }
    self.localPosition = mathf::Lerp(self.localPosition, goal, dt);
  } else {
    self.localPosition = origin;
  }
}

void UIIntstructions::Inspect(Inspector& in) {
  in.Field("mouseOffset", mouseOffset);
  in.Field("origin", origin);
  in.Field("dot", dot);
  in.Field("circle", circle);
  in.Field("attention", attention);
  in.Field("motionRadius", motionRadius);
  in.Field("instructions", instructions);
  in.Field("durationEnd", durationEnd);
  in.Field("introText", introText);
  in.Field("introMinAlpha", introMinAlpha);
  in.Property("motionSpeed", motionSpeed());
  in.Property("fade", fade);
  in.Property("circleFade", circleFade);
  in.Property("showCircle", showCircle);
  in.Property("forceWhite", forceWhite);
  in.Property("followTouch", followTouch);
  in.Property("closeSended", closeSended);
  in.Property("text", text ? text->text() : std::string());
}

void UIIntstructions::Needs(Wiring& w) const {
  w.Need<TouchSensor>("TouchSensor");
  w.Need<ParticleEmissionState>("ParticleEmissionState");
  w.Need<UIFlow>("UIFlow");
  w.Need<PauseStatsState>("PauseStatsState");
}

}  // namespace lull
