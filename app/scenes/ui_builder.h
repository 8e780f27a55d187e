// Builds the UI elements of lull's scenes from a few placement rules and the palette: elements
// anchored to the top of their parent and stretched across it (so a column reads the same from 4:3
// to 9:21), texts (plain or localized), procedural images, buttons, sliders, toggles and an input
// field. It remembers every text it made, so a scene can switch them all to the alternate font.
// Surface: UiBuilder (Node, Rt, TopBand, Fill, Centered, AddText, Label, Localized, AddImage, Button,
// Slider, Toggle, InputField, PadHit, texts). Lengths are canvas units; y grows upward, so a band `top`
// below its parent's top edge is a negative number.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/math/math_types.h"
#include "platform/ui/image.h"
#include "platform/ui/text_anchor.h"

namespace lull {

class Button;
class InputField;
class RectTransform;
class Scene;
class SceneObject;
class Slider;
class Text;
class Toggle;
class UILocalizer;

class UiBuilder {
 public:
  explicit UiBuilder(Scene& scene) : scene_(scene) {}

  // A child object with a RectTransform.
  SceneObject& Node(std::string name, SceneObject& parent);
  static RectTransform& Rt(SceneObject& o);

  // Anchored to the parent's top edge and stretched across it: the band's top edge lies `top` below
  // the parent's top edge (0 or negative), it is `height` high and keeps `left`/`right` from the
  // parent's sides. The pivot is the band's top centre.
  static RectTransform& TopBand(SceneObject& o, float top, float height, float left = 0, float right = 0);
  // Stretched over the whole parent, inset by `inset` on every side.
  static RectTransform& Fill(SceneObject& o, float inset = 0);
  // A fixed size around a point given relative to the parent's centre.
  static RectTransform& Centered(SceneObject& o, Vec2 position, Vec2 size);

  // A text element on `o`; `raycast` makes it catch the pointer (content that drags the pages).
  Text& AddText(SceneObject& o, int size, Color color, TextAnchor align, bool raycast = false);
  // A child text element filling `parent` (or a band of it, see TopBand).
  Text& Label(std::string name, SceneObject& parent, float top, float height, int size, Color color, TextAnchor align,
              bool raycast = false);
  // A text element showing a string id through a UILocalizer.
  UILocalizer& Localize(Text& text, std::string key, bool required = true);
  Text& Localized(std::string name, SceneObject& parent, std::string key, float top, float height, int size,
                  Color color, TextAnchor align, bool raycast = false);

  static Image& AddImage(SceneObject& o, ImageShape shape, Color color, bool raycast);

  // A rounded button with a localized label; the caller binds onClick.
  Button& MakeButton(std::string name, SceneObject& parent, std::string key, float top, float height, float left,
                     float right);
  // A horizontal slider: a transparent hit area the height of the band, a thin track, a fill and a
  // round handle. `fill` receives the fill element (for HideIfNegativeSize).
  Slider& MakeSlider(std::string name, SceneObject& parent, float top, float height, float left, float right,
                     SceneObject** fill = nullptr);
  // A switch at the right end of a band: a pill track (accent while on) and a knob that moves to
  // the right end while on. `check` receives the knob.
  Toggle& MakeToggle(std::string name, SceneObject& parent, float top, float height, float right,
                     SceneObject** check = nullptr);
  // A single-line field on a rounded box with a localized placeholder.
  InputField& MakeInputField(std::string name, SceneObject& parent, std::string placeholderKey, float top, float height,
                             float left, float right);

  // Widens the area that takes a control's presses past the graphic on its own object (canvas
  // units below, above and at each side), so a thin control is finger-sized without looking bigger.
  static void PadHit(SceneObject& control, float below, float above, float sides = 0);

  // Every text made so far, in creation order.
  const std::vector<Text*>& texts() const { return texts_; }

 private:
  Scene& scene_;
  std::vector<Text*> texts_;
};

}  // namespace lull
