// A choice of a few options side by side, one of them marked (a segmented control): the settings
// card's pace cues ("Off / Sound / Sound + vibration"). Each segment is a button with a label; the
// chosen one is filled with the accent, the others show the card through. An option can be left
// out (SetOptionShown) where a device cannot offer it; the rest share the row.
//
// Surface: SegmentedChoice (segments, labels, onChoose, chosen, Show, SetOptionShown, optionShown,
// SetCaption);
// BuildSegmentedChoice(builder, parent, top, height, left, right, keys).
#pragma once

#include <functional>
#include <initializer_list>
#include <vector>

#include "platform/scene/component.h"

namespace lull {

class Button;
class Image;
class SceneObject;
class Text;
class UiBuilder;

class SegmentedChoice : public Component {
  LULL_COMPONENT(SegmentedChoice)
 public:
  std::vector<Image*> segments;  // each option's ground, left to right; not owned
  std::vector<Text*> labels;     // each option's text; not owned
  // Called with an option's index when its segment is tapped (before it is marked).
  std::function<void(int)> onChoose;

  // Marks option `index` as the chosen one (display only; nothing is called).
  void Show(int index);
  int chosen() const { return chosen_; }
  // Shows or leaves out option `index`; the shown ones share the row's width.
  void SetOptionShown(int index, bool shown);
  bool optionShown(int index) const;
  // Names the options, for a screen reader, as one choice captioned `caption` (not owned).
  void SetCaption(const Text& caption);
  // A tap on option `index` (bound to its button).
  void Choose(int index);

  void Inspect(Inspector& in) override;

 private:
  int chosen_ = -1;
};

// A row `height` units high, `top` below the parent's top edge and inset by `left` and `right`,
// with one segment per string id.
SegmentedChoice& BuildSegmentedChoice(UiBuilder& b, SceneObject& parent, float top, float height, float left,
                                      float right, std::initializer_list<const char*> keys);

}  // namespace lull
