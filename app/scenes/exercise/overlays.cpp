// Over the blob and the pages: the guide dot with its ring, and the pause overlay.
#include "app/scenes/exercise/exercise_parts.h"
#include "app/scenes/pause_hint.h"
#include "app/string_ids.h"
#include "localization/ui_localizer.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "ui/image_no_raycast.h"
#include "ui/pause_stats.h"

namespace lull::exercise {

void BuildGuide(B& b, SceneObject& canvas, Refs& r) {
  SceneObject& guide = b.Node("Guide", canvas);
  B::Fill(guide);

  auto shape = [&](const char* name, SceneObject& parent, Vec2 pos, float size, ImageShape s, float thickness) {
    SceneObject& o = b.Node(name, parent);
    B::Centered(o, pos, {size, size});
    auto& img = o.AddComponent<ImageNoRaycast>();
    img.shape = s;
    img.thickness = thickness;
    img.SetColor(Color::clear());
    return &img;
  };
  // The ring and the attention pulse are children of the dot, so they travel with it.
  r.dot = shape("Dot", guide, T::kGuideCentre, 28, ImageShape::Circle, 0);
  r.circle = shape("Circle", r.dot->object(), {0, 0}, T::kCircleDiameter, ImageShape::Ring, 3);
  r.attention = shape("Attention", r.dot->object(), {0, 0}, 340, ImageShape::Ring, 2);
}

void BuildPauseOverlay(B& b, SceneObject& canvas, Refs& r) {
  SceneObject& o = b.Node("Pause Stats", canvas);
  // A little below the centre, leaving the upper third to the instruction shown above the field.
  B::Centered(o, {0, -40}, {0, 0});
  o.AddComponent<CanvasGroup>().alpha = 0;

  // A dark card behind the figures, so they read over the grown field they sit on.
  SceneObject& backdrop = b.Node("Backdrop", o);
  B::Centered(backdrop, {0, -4}, {440, 400});
  auto& card = backdrop.AddComponent<ImageNoRaycast>();
  card.shape = ImageShape::RoundedRect;
  card.cornerRadius = 96;
  card.SetColor({pal::kNight.r, pal::kNight.g, pal::kNight.b, 0.86f});

  auto text = [&](const char* name, const char* key, float y, float h, int size, Color color) -> Text& {
    SceneObject& t = b.Node(name, o);
    B::Centered(t, {0, y}, {400, h});
    Text& txt = b.AddText(t, size, color, TextAnchor::MiddleCenter);
    if (key) b.Localize(txt, key);
    else
      txt.SetText("");
    return txt;
  };
  text("Title", ids::kOverlayTitle, 150, 44, pal::kTypeSmall + 4, pal::kMoon);
  // The caption and the figure keep apart even in the scripts whose lines run taller.
  text("Time Caption", ids::kTimeStat, 104, 34, pal::kTypeSmall, pal::kMist);
  r.pauseTime = &text("Time Text", nullptr, 46, 60, 44, pal::kMoon);
  r.pauseTime->SetWrapping(false);
  r.pauseSize = &text("Size Text", nullptr, -70, 44, pal::kTypeBody, pal::kMoon);
  // Two lines: the key's words run longer than the fingers'.
  Text& hint = text("Hint", ids::kOverlayHint, -160, 64, pal::kTypeSmall, pal::kMist);
  auto& inputHint = hint.object().AddComponent<PauseHint>();
  inputHint.label = hint.object().GetComponent<UILocalizer>();
  inputHint.keyText = ids::kOverlayHintKey;
  inputHint.touchText = ids::kOverlayHint;

  // Each line is an invisible box the overlay sizes (e × L wide, 60 high) holding a hairline along
  // its middle and a dot at its outer end.
  auto line = [&](const char* name, bool left) {
    SceneObject& l = b.Node(name, o);
    RectTransform& rt = B::Rt(l);
    rt.anchorMin = rt.anchorMax = {0.5f, 0.5f};
    rt.pivot = {left ? 1.f : 0.f, 0.5f};
    rt.sizeDelta = {0, 60};
    rt.SetAnchoredPosition({left ? -14.f : 14.f, -10});
    auto& box = l.AddComponent<ImageNoRaycast>();
    box.SetColor(Color::clear());
    SceneObject& stroke = b.Node("Stroke", l);
    RectTransform& srt = B::Rt(stroke);
    srt.anchorMin = {0, 0.5f};
    srt.anchorMax = {1, 0.5f};
    srt.sizeDelta = {0, 3};
    stroke.AddComponent<ImageNoRaycast>().SetColor({pal::kMoon.r, pal::kMoon.g, pal::kMoon.b, 0.7f});
    SceneObject& cap = b.Node("Cap", l);
    RectTransform& crt = B::Rt(cap);
    crt.anchorMin = crt.anchorMax = {left ? 0.f : 1.f, 0.5f};
    crt.sizeDelta = {12, 12};
    auto& capImg = cap.AddComponent<ImageNoRaycast>();
    capImg.shape = ImageShape::Circle;
    capImg.SetColor(pal::kPeach);
    return &box;
  };
  r.leftLine = line("Left Line", true);
  r.rightLine = line("Right Line", false);

  auto& pause = o.AddComponent<PauseStats>();
  pause.leftLine = r.leftLine;
  pause.rightLine = r.rightLine;
  pause.timeText = r.pauseTime;
  pause.sizeText = r.pauseSize;
  inputHint.pause = &pause;
  pause.zoomFactor = 1.5f;
  // In the middle of the screen, where it never sits over the guide or off to one side with the
  // field; the camera draws back until the field fits the view behind it.
  pause.followField = false;
}

}  // namespace lull::exercise
