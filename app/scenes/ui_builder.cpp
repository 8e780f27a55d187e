/*
 * Creates UI objects in a scene, places them by anchors and assembles them into controls. The Make
 * methods share one path: Node creates the object, it is anchored to its parent's top edge,
 * AddImage gives it a graphic that catches presses, the control component is added, and child
 * parts are built and handed to it by pointer. Texts pass through AddText, which records them in
 * the builder's only growing state. The placement helpers are static and need an object that
 * already has a RectTransform, as Node provides.
 */
#include "app/scenes/ui_builder.h"

#include "app/scenes/palette.h"
#include "localization/ui_localizer.h"
#include "platform/assert.h"
#include "platform/scene/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

namespace lull {

namespace pal = palette;

SceneObject& UiBuilder::Node(std::string name, SceneObject& parent) {
  SceneObject& o = scene_.CreateObject(std::move(name), &parent);
  o.AddComponent<RectTransform>();
  return o;
}

RectTransform& UiBuilder::Rt(SceneObject& o) {
  RectTransform* rt = o.GetComponent<RectTransform>();
  LULL_ASSERT(rt, "a UI element placed before it has a RectTransform: create it with Node()");
  return *rt;
}

RectTransform& UiBuilder::TopBand(SceneObject& o, float top, float height, float left, float right) {
  RectTransform& rt = Rt(o);
  rt.anchorMin = {0, 1};
  rt.anchorMax = {1, 1};
  rt.pivot = {0.5f, 1};
  // The offsets are the lower left and upper right corners, measured from the parent's top
  // corners. A band with top -57, height 56 and 16 on both sides gets {16, -113} and {-16, -57};
  // right is negated because inward from the right edge is negative x.
  rt.SetOffsets({left, top - height}, {-right, top});
  return rt;
}

RectTransform& UiBuilder::Fill(SceneObject& o, float inset) {
  RectTransform& rt = Rt(o);
  rt.Stretch({inset, inset}, {-inset, -inset});
  return rt;
}

RectTransform& UiBuilder::Centered(SceneObject& o, Vec2 position, Vec2 size) {
  RectTransform& rt = Rt(o);
  // With both anchors on one point the size no longer depends on the parent, so sizeDelta is the
  // actual size.
  rt.anchorMin = rt.anchorMax = rt.pivot = {0.5f, 0.5f};
  rt.sizeDelta = size;
  rt.SetAnchoredPosition(position);
  return rt;
}

Text& UiBuilder::AddText(SceneObject& o, int size, Color color, TextAnchor align, bool raycast) {
  Text& t = o.AddComponent<Text>();
  t.SetFontSize(size);
  t.SetColor(color);
  t.SetAlignment(align);
  t.SetWrapping(true);
  t.raycastTarget = raycast;
  // The list holds plain pointers and nothing here removes them, so texts() is usable only while
  // the texts it names still exist.
  texts_.push_back(&t);
  return t;
}

Text& UiBuilder::Label(std::string name, SceneObject& parent, float top, float height, int size, Color color,
                       TextAnchor align, bool raycast) {
  SceneObject& o = Node(std::move(name), parent);
  TopBand(o, top, height);
  return AddText(o, size, color, align, raycast);
}

UILocalizer& UiBuilder::Localize(Text& text, std::string key, bool required) {
  UILocalizer& loc = text.object().AddComponent<UILocalizer>();
  // Until the language file has arrived the element shows its id; the first load replaces it.
  text.SetText(key);
  // The key is moved only now, because SetText above still had to read it.
  loc.key = std::move(key);
  loc.required = required;
  return loc;
}

Text& UiBuilder::Localized(std::string name, SceneObject& parent, std::string key, float top, float height, int size,
                           Color color, TextAnchor align, bool raycast) {
  Text& t = Label(std::move(name), parent, top, height, size, color, align, raycast);
  Localize(t, std::move(key));
  return t;
}

Image& UiBuilder::AddImage(SceneObject& o, ImageShape shape, Color color, bool raycast) {
  Image& img = o.AddComponent<Image>();
  img.shape = shape;
  img.SetColor(color);
  img.raycastTarget = raycast;
  return img;
}

Button& UiBuilder::MakeButton(std::string name, SceneObject& parent, std::string key, float top, float height,
                              float left, float right) {
  SceneObject& o = Node(std::move(name), parent);
  TopBand(o, top, height, left, right);
  Image& bg = AddImage(o, ImageShape::RoundedRect, pal::kButton, true);
  // Half the height as radius makes the ends full semicircles, so the radius has to follow the
  // height.
  bg.cornerRadius = height * 0.5f;
  Button& b = o.AddComponent<Button>();
  b.targetGraphic = &bg;
  SceneObject& label = Node("Label", o);
  Fill(label, 8);
  // The label does not catch the pointer (raycast defaults to false), so presses land on the
  // background.
  Text& t = AddText(label, pal::kTypeBody, pal::kMoon, TextAnchor::MiddleCenter);
  Localize(t, std::move(key));
  return b;
}

void UiBuilder::PadHit(SceneObject& control, float below, float above, float sides) {
  control.ForEachComponent<Graphic>([&](Graphic& g) {
    // The order is left, below, right, above. Graphics that do not take presses are skipped, and
    // only those on the control's own object are visited, so a control must have its
    // press-catching image there, as the Make methods arrange. The values replace earlier padding
    // rather than adding to it.
    if (g.raycastTarget) g.hitPadding = {sides, below, sides, above};
  });
}

Slider& UiBuilder::MakeSlider(std::string name, SceneObject& parent, float top, float height, float left, float right,
                              SceneObject** fillOut) {
  constexpr float kTrack = 8, kHandle = 34;
  SceneObject& o = Node(std::move(name), parent);
  TopBand(o, top, height, left, right);
  // The whole band takes the press, not only the thin track.
  Image& hit = AddImage(o, ImageShape::Rect, Color::clear(), true);
  Slider& s = o.AddComponent<Slider>();

  SceneObject& track = Node("Background", o);
  RectTransform& trt = Rt(track);
  trt.anchorMin = {0, 0.5f};
  trt.anchorMax = {1, 0.5f};
  // The anchors share one height, so y is the track's real thickness, while x 0 means the full
  // width of the band.
  trt.sizeDelta = {0, kTrack};
  Image& trackImg = AddImage(track, ImageShape::RoundedRect, pal::kLine, false);
  trackImg.cornerRadius = kTrack * 0.5f;

  // The fill and the handle travel inside areas inset by half a handle, so the handle's centre
  // reaches both ends of the track and its edge never leaves the band.
  SceneObject& fillArea = Node("Fill Area", o);
  RectTransform& fart = Rt(fillArea);
  fart.anchorMin = {0, 0.5f};
  fart.anchorMax = {1, 0.5f};
  fart.SetOffsets({kHandle * 0.5f, -kTrack * 0.5f}, {-kHandle * 0.5f, kTrack * 0.5f});
  SceneObject& fill = Node("Fill", fillArea);
  RectTransform& frt = Rt(fill);
  // The fill starts half a handle left of its area, which brings it back to the band's edge (17 -
  // 17 = 0), and ends where its right anchor is. In a band 300 wide the area is 266, so an anchor
  // at one half puts the fill's end at 17 + 133 = 150, under the handle's centre.
  frt.Stretch({-kHandle * 0.5f, 0}, {0, 0});
  Image& fillImg = AddImage(fill, ImageShape::RoundedRect, pal::kAccent, false);
  fillImg.cornerRadius = kTrack * 0.5f;

  SceneObject& slide = Node("Handle Slide Area", o);
  Fill(slide);
  Rt(slide).SetOffsets({kHandle * 0.5f, 0}, {-kHandle * 0.5f, 0});
  SceneObject& handle = Node("Handle", slide);
  RectTransform& hrt = Rt(handle);
  // The y value is relative to the space between the handle's anchors. Once these span the full
  // height of the slide area, a band 44 high gives 34 - 44 = -10, so the handle is 34 high and
  // stays round.
  hrt.sizeDelta = {kHandle, kHandle - height};
  Image& handleImg = AddImage(handle, ImageShape::Circle, pal::kMoon, false);

  s.fillRect = &frt;
  s.handleRect = &hrt;
  s.targetGraphic = &handleImg;
  (void)hit;
  if (fillOut) *fillOut = &fill;
  return s;
}

Toggle& UiBuilder::MakeToggle(std::string name, SceneObject& parent, float top, float height, float right,
                              SceneObject** checkOut) {
  // A switch: a pill-shaped track that turns to the accent colour while on, and a round knob that
  // sits at the track's left end while off and at its right end while on.
  constexpr float kTrackW = 72, kTrackH = 40, kKnob = 30;
  // This is (72 - 40) / 2 = 16, the centre of the track's rounded end. The knob's edge then lies
  // at 16 + 15 = 31 of 36, leaving the same 5 units at the end as above and below it.
  constexpr float kKnobX = (kTrackW - kTrackH) * 0.5f;  // knob centre from the track centre
  SceneObject& o = Node(std::move(name), parent);
  RectTransform& rt = Rt(o);
  rt.anchorMin = rt.anchorMax = {1, 1};
  rt.pivot = {1, 1};
  // The press area is 16 wider than the track, which is centred in it, so the visible switch ends
  // 8 units before the band's right margin.
  rt.sizeDelta = {kTrackW + 16, height};
  rt.SetAnchoredPosition({-right, top});
  AddImage(o, ImageShape::Rect, Color::clear(), true);
  Toggle& t = o.AddComponent<Toggle>();

  SceneObject& track = Node("Track", o);
  Centered(track, {0, 0}, {kTrackW, kTrackH});
  Image& trackImg = AddImage(track, ImageShape::RoundedRect, pal::kLine, false);
  trackImg.cornerRadius = kTrackH * 0.5f;
  // The accent track: the toggle's graphic, drawn only while on.
  SceneObject& on = Node("On", track);
  Fill(on);
  Image& onImg = AddImage(on, ImageShape::RoundedRect, pal::kAccent, false);
  onImg.cornerRadius = kTrackH * 0.5f;
  SceneObject& knob = Node("Knob", track);
  // The knob is placed from the toggle's current state, since the listener below moves it only on
  // later changes.
  RectTransform& krt = Centered(knob, {t.isOn() ? kKnobX : -kKnobX, 0}, {kKnob, kKnob});
  Image& knobImg = AddImage(knob, ImageShape::Circle, pal::kMoon, false);

  RectTransform* knobRt = &krt;
  // The listener holds the knob's RectTransform by pointer; the knob is a descendant of the
  // toggle's own object.
  t.onValueChanged.AddListener([knobRt](bool isOn) { knobRt->SetAnchoredPosition({isOn ? kKnobX : -kKnobX, 0}); });
  t.targetGraphic = &knobImg;
  t.graphic = &onImg;
  if (checkOut) *checkOut = &knob;
  return t;
}

InputField& UiBuilder::MakeInputField(std::string name, SceneObject& parent, std::string placeholderKey, float top,
                                      float height, float left, float right) {
  SceneObject& o = Node(std::move(name), parent);
  TopBand(o, top, height, left, right);
  Image& bg = AddImage(o, ImageShape::RoundedRect, Color{1, 1, 1, 0.10f}, true);
  bg.cornerRadius = 14;
  InputField& f = o.AddComponent<InputField>();
  f.targetGraphic = &bg;

  SceneObject& textObj = Node("Text", o);
  Fill(textObj, 0);
  // Fill has set the stretch over the parent; this only replaces its offsets. The placeholder
  // below uses the same numbers, so typed text begins exactly where the hint did.
  Rt(textObj).SetOffsets({20, 4}, {-20, -4});
  Text& text = AddText(textObj, pal::kTypeBody, pal::kMoon, TextAnchor::MiddleLeft);
  text.SetWrapping(false);
  text.SetText("");

  SceneObject& phObj = Node("Placeholder", o);
  Fill(phObj, 0);
  Rt(phObj).SetOffsets({20, 4}, {-20, -4});
  Text& ph = AddText(phObj, pal::kTypeBody, pal::kDim, TextAnchor::MiddleLeft);
  ph.SetWrapping(false);
  Localize(ph, std::move(placeholderKey));

  f.textComponent = &text;
  f.placeholder = &ph;
  return f;
}

}  // namespace lull
